// Pop-up choice list: up to 250 short texts in one to four columns next to the pointer; the
// next pointer press closes it and reports the chosen index (or -1) to the page's ProcFINIHM.
// Main loop thread.
#pragma once

#include "ui/rectangle.h"

constexpr int cTailleMessRadio = 8000;   // bytes of Mess_Radio
constexpr int cLongItemRadio = 32;       // one item slot (31 characters and a NUL)
constexpr int cNbMaxRadio = 250;

// Item i at Mess_Radio + i x 32; allocated by INIT_CONTROLE_RADIO, freed when the list closes.
extern char* Mess_Radio;
extern int NombreRadio;            // items (clamped to 250 when laid out)
extern int PositionRadio;          // item shown selected; after closing the chosen index or -1
extern int NombreDeColonneRadio;   // 0 while no list is laid out
extern int NombreRadioHauteur;     // items per column
extern int HautPoliceRadio;        // row height in pixels
extern int PoliceRadio;            // font size the list was laid out with
extern tRectangle RadioRect;         // the list window
extern tRectangle RadioRectInterne;  // its item area

// Column count to 0 and Mess_Radio allocated when needed; the page then writes the items,
// NombreRadio, PositionRadio and ProcFINIHM.
void INIT_CONTROLE_RADIO();
// Lays out and draws the list at the pointer, saving the screen under it.
void AJOUTER_CONTROLE_RADIO();
// save 1 keeps the area under the list; 0 draws without saving.
void AJOUTER_CONTROLE_RADIO_(char save);
// TESTER_CONTROLE_RADIO closes the list on the next press.

void TESTER_CONTROLE_RADIO();
