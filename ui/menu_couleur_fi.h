// Colour soft keys: a line of the current page edits a colour word in percent of its blue,
// green and red levels, with Annuler and Retour keys; the edited copy is written back on Retour.
// Main loop thread.
#pragma once

#include "ui/ihmvisu.h"

extern const tF_MENU_FAR Men_AbortCoul;
extern const tF_MENU_FAR Men_RetourCouleur;
extern const tF_MENU_FAR Men_Bleu;
extern const tF_MENU_FAR Men_Vert;
extern const tF_MENU_FAR Men_Rouge;
extern const tF_MENU_FAR Men_CouleurVoie;

// Empties the line, then APPEL_COULEUR_SANS_RESET.
void APPEL_COULEUR(int line);
// Working copy of the colour SavCoulIHM points to; keys 0 and 1 Annuler and Retour, the colour
// keys from key 2; the column is redrawn.
void APPEL_COULEUR_SANS_RESET(int line);
// Percents of the edited colour; with first 0 the line's title is "Couleur :"; keys first ..
// first + 3 of the line are blue, green, red and the colour swatch.
void CALCUL_IHM_COULEUR(int line, int first);
