// Main page (PAGE_PRINCIPALE and T_MODE): four
// translucent panels over the background picture (settings grid, acquisition mode column, display
// kind, record and memory view), the mode switch and its guards. Main thread.
#pragma once

#include "ui/controles.h"
#include "ui/rectangle.h"

// The four panels of the page, computed from the screen geometry; the page and the tests use
// the same rectangles.
struct tPanneauxPrincipale {
  tRectangle Global;       // FenetreGlobal of the page
  tRectangle Principale;   // settings grid
  tRectangle Mode;         // acquisition mode column
  tRectangle Scope;        // display kind
  tRectangle Acq;          // record / stop and memory view
};
tPanneauxPrincipale RECTS_PAGE_PRINCIPALE();
// Fill and outline of the panels: 0xF0F0F0 at transparency 150.
constexpr uint32_t cCouleurPanneauPrincipale = 0x96F0F0F0;

// Working control of the page's buttons: the page sets its place, a builder or a key of another
// subsystem (AJOUT_TOUCHE_CANLIN, AJOUT_TOUCHE_VORIZIVUZOR, AJOUT_TOUCHE_VOIE_EXTERNE) fills its
// texts, icon and action; a control left without action is not added.
extern tControle ControleMenu;

// Panel builders (they add their controls to TAB_CONTROLE).
void FENETRE_PRINCIPALE(int x, int y, int l, int h);
void FENETRE_MODE(int x, int y, int l, int h);
void FENETRE_SCOPE(int x, int y, int l, int h);
void FENETRE_SCOPE_EPA(int x, int y, int l, int h);
void FENETRE_ACQ(int x, int y, int l, int h);

// Return procedures: after the script compilation (no script window visited any more), and after
// the channel selection (the saved screen area put back first).
void RETOUR_QUIT_SCRIPT();
void RETOUR_VALIDITE_CHOIX_MODE();

// Mode keys: 0 direct, 1 memory, 2 go/no-go template, 3 file (T_MODE_DM in
// ui/choix_mode.h); power-network analysis (MODIF_MODE_EPA).
void T_MODE_DIRECT();
void T_MODE_MEMOIRE();
void T_MODE_GABARIT();
void T_MODE_FICHIER();

// Memory view when idle; channel selection of the paper and recording set.
void T_SORTIE_();
void AFF_VALIDITE_CHOIX();
// Top byte of the fill, outline and text colours: 150 (greyed) or 0.
void CHANGER_CONTROLE_TRANSPARENT(tControle* c);
void CHANGER_CONTROLE_NORMAL(tControle* c);
// Clears the two set-up name lines left of the soft-key column.
void EFFACER_NOM_CONFIG();

void T_MODE();
void PAGE_PRINCIPALE();
// Paper feed key.
void T_AVANCE_PAPIER();
