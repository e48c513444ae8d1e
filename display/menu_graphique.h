// Graph page menus: the soft-key column at the right edge of the screen, chosen by page and
// display mode, with the real-time keys and their handlers (freeze, screen settings, channel
// groups, time base, autoset, the oscilloscope trigger panel, paper keys, XY keys). Main thread.
#pragma once

#include <cstdint>

#include "ui/rectangle.h"

extern tRectangle RectMenuGraphique;
// XY pen (1: points move the pen without drawing).
extern char PenUpDown;
// Colour of the paper keys.
constexpr uint32_t cCoulToucheTracer = 0xC8E6E6;   // RGB (200, 230, 230)

struct tPNG;

// Key geometry of the column and its keys (black text), for the menus that fill it.
namespace colonne {
int LargeurTouche();
int DemiTouche();
// Pitch from one key row to the next.
int Pas();
// A key at height y, x pixels into the column, l wide (0: the whole column).
tRectangle Touche(int y, int x = 0, int l = 0);
void Bouton(const tRectangle& r, const char* t1, const char* t2, tPNG* icone, void (*f)());
// The channel-group page key at height *y, outside expert mode; *y moves past it.
void BoutonPageVoies(int* y);
}  // namespace colonne

void INIT_MENU_GRAPHIQUE();
// Remote mode as the column was last built for (its first key is "Local" in remote mode): the
// periodic display rebuilds the column when the mode changed.
extern char ColonneEnRemote;
void MENU_GRAPHIQUE_GLOBAL();
void MENU_GRAPHE_TEMPS_REEL();
void MENU_GRAPHE_TEMPS_REEL_FT_TR();
void MENU_GRAPHE_TEMPS_REEL_XY();
void AFF_MENU_GRAPHIQUE();
void GRAPHIQUE_COMPLET();

// ---- Time base ----

void CHANGER_BDT_TR();
void CHOIX_BDT_RETOUR();
// Code of time-base list entry p (1 for the first time base).
int CODE_BDT_LISTE(int p);

// ---- Autoset ----

void APPEL_AUTO_TRIGGER();

// ---- Oscilloscope trigger panel ----

void AJ_DECLEN_TR(const tRectangle& rect);
void CHOIX_VOIE_DECL_RETOUR();
void CHOIX_FRONT_DECL_TR_0();
void CHOIX_FRONT_DECL_TR_1();
void MOD_POS_TRIG_TR_INC();
void MOD_POS_TRIG_TR_DEC();
void MOD_POS_PRE_TRIG_TR_INC();
void MOD_POS_PRE_TRIG_TR_DEC();
void MOD_POS_TRIG_TR();

// ---- Paper keys ----

void AJ_MENU_VITESSE_PAPIER();
void TRIGGER_MIXTE_IHM_DIRECT_NEW();
void DEMANDE_ARRET_TRACER_IHM();
void CHANGE_VITESSE_PAPIER();

// ---- Acquisition page ----

// Memory display kinds of the acquisition page (ContexteGraphique.TypeAffichageMemoire).
enum : char { cTAM_FT = 0, cTAM_Total = 1, cTAM_Partiel = 2 };
// 1 while the display-mode pop-up is open; the touch height that opened it.
extern char Appel_Zoom_Partiel;
extern short HauteurAppelAffichage;
// Acquisition state the acquisition column was last built for (-1: never): the status refresh
// rebuilds the column when the state has moved on.
extern int EtatMenuAcquisition;
// The graph-page column, built when an acquisition is launched.
void MENU_ACQ();
// The display-mode key is offered: never with the fast FPGA engine; before the trigger only to
// memory; after it to memory, or to file when the file can be read back meanwhile.
bool MODE_AFFICHAGE_ACQ_OFFERT();
// Display-mode pop-up ("Défilement", "Zoom", "Total") and its callbacks.
void MOD_AFF_FT_PARTIEL();
void CHANGE_AFFMEM_Partiel();
void CHANGE_AFFMEM_Total();
void CHANGE_AFFMEM_Retour();
// Applies the chosen display mode without clearing the chart.
void CHANGE_MODE_AFFICHAGE();
// After the second trigger (state 3) the display switches once to the slow-acquisition view.
void CHANGER_PAGE_DBL_TRIGGER();

// ---- XY keys ----

void MODIF_PENUPDOWN();
void RESET_XY();
void MOD_ENTREEX();
void M_ENTREEX_RETOUR();
void MENU_ONOFF_XY_TR();
void MENU_CHOIX_CURSEUR_XY();
void MOD_CURSEUR_XY();
void MOD_ENTREE_Y_TOUTE();

// Channel list of the oscilloscope trigger (returns through CHOIX_VOIE_DECL_RETOUR).
void CHOIX_VOIE_DECL();
