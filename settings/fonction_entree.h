// Function section of the channel window and its pop-ups (kind, format, unit, coefficients),
// and the script view of a function channel. Main thread.
#pragma once

#include <cstddef>

#include "ui/rectangle.h"

// Where the channel window puts an input's function section: X, Y and the width L; H is the
// least frame height (the section fills a column taller than it needs).
extern tRectangle PlaceFonctionEntree;
// Frame height of the current input's function section laid out in a frame of width l.
int HAUTEUR_FONCTION_ENTREE(int l);

// Label of a function kind (0..9; 9, the logarithmic sensor, reads "Without").
void CAL_MESS_FONC(char* text, size_t size, int kind);
// Coefficients a kind offers (kinds 2..8), 0 for the others.
int NOMBRE_COEF_FONCTION(int kind);
// A script line as drawn in width pixels: whole when it fits, else cut and followed by " ... ".
void LIGNE_SCRIPT_VUE(char* out, size_t size, const char* line, int width);
// Reads a typed coefficient: false (value untouched) when the text is no number; a number out
// of the float range or not finite gives 0.0.
bool TEXTE_COEFFICIENT(const char* text, float* value);

// The unit line (unit button and, except for a logarithmic sensor, the format button) at (x, y).
void SOUS_CALCUL_FONCTION_1(int x, int y);
void APPEL_CHG_FONCTION_ENTREE();
void MODIF_CHG_FONCTION_ENTREE();
void APPEL_CHG_FORMAT_ENTREE();
void MODIF_CHG_FORMAT_ENTREE();
void VALIDER_CHG_UNITE_ENTREE();
void RETOUR_CHG_UNITE_ENTREE();
void APPEL_CHG_COEFC();
void APPEL_CHG_COEFD();
void APPEL_CHG_COEFX1();
void APPEL_CHG_COEFX2();
void APPEL_CHG_COEFY1();
void APPEL_CHG_COEFY2();
void VALID_CHG_COEFFICIENT();
void ANNULER_CHG_COEFFICIENT();
