// Base menu bar: the top band right of the chart and above the soft-key column, with the icon
// buttons chosen by TypeStatus, the acquisition-mode icon, the main-page key (which also
// unlocks a locked keyboard), the clock and the timing readout. Main loop thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/controles.h"
#include "ui/rectangle.h"

extern tRectangle RectMenuBase;       // the button row
extern tControle Ctrl_PRINCIPALE;     // the main-page key
extern char TypeStatus;               // button set wanted by the page
extern int AppuieSurPagePrincipale;   // presses counted during the unlock
extern int64_t Temps_Cafe;            // time of the first of the main-page presses in a row, us

// Rebuilds the button row for TypeStatus into TAB_CONTROLE_MENU.
void INIT_RECTANGLE_MENU_BASE();
// Draws the bar (nothing while the graph fills the screen).
void AFFICHE_MENU_BASE();
// Offers a pointer press to the bar; true when the bar took it.
bool TOUCHE_PAGE_PRINCIPALE();
// Button sets, right to left from rect.X; each returns its number of buttons.
int AJOUT_MENU_NORMAL(tRectangle rect);
int AJOUT_MENU_GRA_EPA(tRectangle rect);
int AJOUT_MENU_GRA_DIRECT(tRectangle rect);
int AJOUT_MENU_FIC_TEXTE(tRectangle rect);
// The clock at the left of the soft-key column top.
void AFFICH_HEURE();
// Colour of the clock for the synchronisation state.
uint32_t COULEUR_HEURE();
// Icon of the acquisition mode shown left of the main-page key.
tPNG* ICONE_MODE();
// The set-up name shown under the main-page key (26 characters at most, cut to the width), ""
// when it is not shown.
void TEXTE_NOM_CONFIG(char* out, size_t size);
// Labels and icon of the main-page key for the remote, expert and lock states.
void PREPARE_CTRL_PRINCIPALE();
// Bar keys: trace, memory view, time chart (the scripts are compiled first when a script
// window was visited last).
void LANCE_T_TRACER();
void LANCE_T_SORTIE();
void LANCE_T_SCOPE_FT();

// The bar or the column top lies in the zone (a put elsewhere need not redraw the bar).
bool MENU_BASE_DANS_ZONE(int X, int Y, int L, int H);
// Procedure the colour and logo choices return to.
extern void (*LeRetourMenu)();
