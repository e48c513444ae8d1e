// What the input dispatch and the base menu bar use of the graph page, the cursors and the
// bargraph, and the periodic-display block flag.
#pragma once

#include <cstdint>

// 1 while the graph fills the whole screen (the base menu bar is not drawn).
extern char GraphiqueComplet;
// 1 while a window or pop-up keeps the periodic display off the screen.
extern char Blocage_Fenetre_Cyclique;

// Pointer press on the chart: the nearest measurement cursor follows it.
void SOURIS_CURSEUR_GRAPHE();
// Increment or decrement key moving the active graph cursor.
void BOUGER_CURSEUR(uint16_t code);
// Pointer press on the channel on/off strip.
void SOURIS_VOIE_ONOFF();
