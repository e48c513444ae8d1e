// Numeric keypad: a pop-up of digit keys (and exponent keys) building a number text in
// M_Resul_Num; the page that opens it adds its own validation key (ControleClavier) and reads
// the text. Main loop thread.
#pragma once

#include <cstdint>

#include "ui/rectangle.h"

struct tKeypadNum {
  const char* Label;   // 8-bit text; a first byte 0xB6 marks UTF-8
  int Rang;            // 1..4
  int Colonne;         // 1..5
};
constexpr int cNbToucheKeypad = 14;   // 12 without the two exponent keys
extern const tKeypadNum KeypadNum[cNbToucheKeypad];

constexpr int cTailleResulNum = 20;
constexpr int cMaxDigitPossible = cTailleResulNum - 2;   // last index that leaves room for NUL
extern char M_Resul_Num[cTailleResulNum];  // byte 0 the sign (blank or '-'), then the number
extern uint8_t Digit_Resul_Num;            // index of the last character typed, 255 none yet
extern int MaxDigit;                       // largest index allowed (at most 18)
extern tRectangle Numkey;                  // the number display

// Geometry of the keys: 54 x 54 on a 58-pixel pitch from the display's left edge, three text
// lines below its top; "Annuler" at display x + 178, key top + 174, 120 x 54.
constexpr int cCoteToucheKeypad = 54;
constexpr int cPasToucheKeypad = 58;

// Opens the keypad (new_entry 1: at the pointer, text "__"; 0: at the remembered place, text
// kept); with_exponent adds "E" and the exponent-sign key.
void DEFINI_CLAVIER_NUMERIQUE(char new_entry, char with_exponent);
// The digit keys (and the exponent keys) into *Ptr_TAB_CONTROLE: w x h keys gap pixels apart
// from (x, y), each calling CLAVIER_NUMERIQUE.
void AJOUT_CLAVIER_NUMERIQUE(int x, int y, int w, int h, int gap, char with_exponent);
// Function of every keypad key (ControleAppuyer is the key).
void CLAVIER_NUMERIQUE();
void AFFICH_RESUL_NUM();
// Places FenetreGlobal at the pointer (remembered) or at the remembered place, at least 10
// pixels inside the right and bottom edges and not above twice the status line height.
void POSITIONNE_FENETRE_AVEC_SOURIS(char at_pointer);
