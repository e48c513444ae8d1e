// Digit-by-digit number keys of the soft-key menus: a float in scientific form (kind 17) and a
// fixed-point integer (kind 18), the digit cursor, and the fine/coarse row with the two arrow
// rows of the range-style float editor. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/ihmvisu.h"

// The active float row: the float, its mantissa (x 1000, signed, at most 9999 in magnitude),
// its decimal exponent and the last value shown.
extern float* PosFloatIHM;
extern int16_t MantisseIHM;
extern signed char ExpoIHM;
extern float ValFl;

// Text of a float in scientific form ("+1.234 E+3"), its signed mantissa and exponent.
void TEXTE_COEF(float v, char* text, size_t size, int* mantissa, int* exponent);
// Text of a fixed-point row (sign, digits, decimals, then the unit).
void TEXTE_GRAND_NOMBRE(const tF_MENU_FAR* row, char* text, size_t size);
// Last cursor position of a fixed-point row: its digits, plus the sign of a signed row, less 1.
int CURSEUR_MAX_GRAND_NOMBRE(const tF_MENU_FAR* row);
// Character of the text the cursor lights (float row, fixed-point row).
int CARACTERE_CURSEUR_COEF(int cursor);
int CARACTERE_CURSEUR_GRAND_NOMBRE(const tF_MENU_FAR* row, int cursor);

// Fine/coarse row over Reglagefin, and the arrow rows it hides in coarse mode.
extern const tF_MENU_FAR Men_GrosFin;
extern tF_MENU_FAR Men_Float_Droite;
extern tF_MENU_FAR Men_Float_Gauche;
void SAUVE_REGLAGE();
void MOD_FLOAT_GAUCHE();
void MOD_FLOAT_DROITE();
