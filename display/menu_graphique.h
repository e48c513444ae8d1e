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

void INIT_MENU_GRAPHIQUE();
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

// ---- XY keys ----

void MODIF_PENUPDOWN();
void RESET_XY();
void MOD_ENTREEX();
void M_ENTREEX_RETOUR();
void MENU_ONOFF_XY_TR();
void MENU_CHOIX_CURSEUR_XY();
void MOD_CURSEUR_XY();
void MOD_ENTREE_CURSEUR();
void MOD_ENTREE_Y_TOUTE();
