// Graph page controller: opening and rebuilding the page, its display modes and full-screen
// graph, freezing and restarting the live chart, the time base, the display settings and the
// band sub-menu, and the way in from the base bar. Main thread.
#pragma once

#include <cstdint>

#include "core/type_7381_1.h"

// Open sub-menu of the graph page (2 screen, 5 colours, 6 channel band, 7 labels not drawn).
extern char SousMenuGraphique;
// Channel edited in the band sub-menu, band count being edited.
extern char ParamVoieIHM;
extern char NbEcranIHM;
// Band-position diagram being edited (1/40 mm of paper).
extern uint16_t HauteurDiagramme;
extern uint16_t DebutDiagramme;
// 1 while the page is being rebuilt.
extern char OnCalculGraphe;
// Last XY point, 65535 = none (the XY trace restarts).
extern uint16_t AncPosXY_X;
// Channel names written into the graticule (MESSAGE_ENTREE buffers of the band sub-menu).
extern char MessChanPlus[8 * 27];
extern char MessChanPlus2[27];

// ---- Opening and rebuilding ----

// Opens the graph page.
void T_GRAPHIQUE();
void T_GRAPHIQUE_IHM();
void INIT_GRAPH(char keys);
void RELANCE_GRAPHE();
void T_GRAPHIQUE_AVANT();
void REAFFICHAGE__FT(char mode);
void REAFFICHAGE_FT();
void REAFFICH_FT();
void REAFFICH_GRAPHIQUE();
// Graph parameters: source of the folded codes, graticule settings in use, time base.
void CALCUL_PARAM_GRA();

// ---- Acquisition page ----

// The chart of an acquisition being launched: scrolling restarted, the status warning when the
// screen set holds channels that are not recorded, the memory graph cleared.
void INIT_GRAPHE_ACQUISITION();
// The acquisition page after a launch: graph page with its column, time strip and chart.
void DEMARRER_PAGE_ACQUISITION();
// The screen half a launch asked for (DemandeEcranLancement), in its order: the main loop's
// passes, and a screen caller that draws after a launch before it draws.
void ECRAN_LANCEMENT_ACQUISITION();
// The record key: launch when stopped; in state 2 the manual trigger, otherwise the abort.
void T_ACQUISITION();
// True when a displayed channel (screen set) is not in the recorded set.
bool ECRAN_HORS_ENREGISTREMENT(const tOn_Off_7381_1& ecran, const tOn_Off_7381_1& enreg);

// ---- Freeze ----

void MOD_FREEZE();

// ---- Display settings ----

void MOD_GRAPHE_FT();
void MOD_GRAPHE_XY();
void MOD_TYPEECRAN();
void MOD_RETICULE_LCD();
void MOD_VITESSE_RETICULE();
void MOD_VITECRAN_ACQU();
// Pointer press on the full-screen graph: toggles the full-screen graph.
void MOD_RETICULE_GRAPHIQUE();
void MOD_COULEUR_RETICULE();
void MOD_COULEUR_FondLCD();
void MOD_COULEUR_CURSEUR();
void MENU_ONOFF_GRA();
void RET_ONOFF_GRA();
void RETOUR_MENU_GRAPHIQUE_DEPART();

// ---- Bands ----

void CHANGE_VOIE_HAUT();
void CHANGE_VOIE_BAS();
void MENU_GRAPHE_RETICULE_VOIE();
void MOD_ENTREE_RETIC_SCRUTE();
void M_ENTREE_RETIC_SCRUTE_RETOUR();
void TEST_VALID_VOIE_SCOPE();
void INIT_RETICULE_ECRAN();
void MOD_NOMBRE_ECRAN();
void CHANGE_RET_AVECVOIE_LOGIQUE();
void CALCUL_DIAGRAMME();
void MOD_HAUTEUR_DIAGRAMME();

// ---- The way in from the base bar and the main page ----

// Live time chart (display/graphe_page.cpp).
void MOD_GRAPHE_SCOPE_FT();
void MOD_GRAPHE_SCOPE_XY();
void MOD_GRAPHE_SCOPE_TEXTE();
void APPEL_GRAPHE_TR();

// 1 while the graph fills the whole screen (the base menu bar is not drawn).
extern char GraphiqueComplet;
// 1 while a window or pop-up keeps the periodic display off the screen.
extern char Blocage_Fenetre_Cyclique;
