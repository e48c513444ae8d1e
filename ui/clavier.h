// On-screen keyboard over the bottom quarter of the screen: AZERTY (French) or QWERTY rows in
// upper or lower case, drawn as the control table TAB_CLAVIER_CONTROLE; a key press becomes a
// program key code (ToucheFictive) that the input dispatch handles like a real key.
// Main loop thread.
#pragma once

#include <cstdint>

#include "ui/controles.h"
#include "ui/rectangle.h"

// One key: label (ISO 8859-1), width in 1/58 of the keyboard width, key code (the character, or
// 8 DEL, 13 Return, 30000 case toggle, 30003 TAB, 2100..2103 up, left, right, down). A row ends
// at a key of width 0.
struct tdefTch {
  const char* Ptchar;
  int Largeur;
  uint16_t NumeroDeLaTouche;
};

constexpr uint16_t cToucheMajMin = 30000;
constexpr uint16_t cToucheRien = 30002;
constexpr uint16_t cToucheTab = 30003;
constexpr int cUnitesClavier = 58;
constexpr int cRangsClavier = 5;

extern const tdefTch LigneAzerty_Maj1[], LigneAzerty_Maj2[], LigneAzerty_Maj3[],
    LigneAzerty_Maj4[], LigneAzerty_Maj5[];
extern const tdefTch LigneAzerty_min1[], LigneAzerty_min2[], LigneAzerty_min3[],
    LigneAzerty_min4[], LigneAzerty_min5[];
extern const tdefTch LigneQwerty_Maj1[], LigneQwerty_Maj2[], LigneQwerty_Maj3[],
    LigneQwerty_Maj4[], LigneQwerty_Maj5[];
extern const tdefTch LigneQwerty_min1[], LigneQwerty_min2[], LigneQwerty_min3[],
    LigneQwerty_min4[], LigneQwerty_min5[];
// The five rows shown for a language slot and a case (majuscule 1 = the `min` rows).
const tdefTch* const* RANGS_CLAVIER(int langue, char majuscule);

extern char Majuscule;               // 1 shows the `min` rows, 0 the `Maj` rows
extern float LargeurTouche;          // pixels per width unit
extern tRectangle RectSauveClavier;  // the keyboard area
extern int PositionClavier;          // row height in pixels
extern tControle ControleClavier;    // key template (the keypad's validation key)
extern void (*AppelToucheReturn)();  // Return key; Fonc_Return when null
extern void (*Fonc_Del)();           // optional functions of the backspace and arrow keys
extern void (*Fonc_Left)();
extern void (*Fonc_Right)();
extern void (*Fonc_Down)();

// Key context cToucheNom, edit position 0, keyboard drawn.
void AFF_CLAVIER();
// Puts the saved screen back and forgets the keyboard (and the scroll bars).
void EFFACER_CLAVIER();
void CAPS_LOCK();
// The keyboard area: x = MaxEcranX/4 - 5, y = 3/4 of MaxEcranY, to the right and bottom edges.
void GEOMETRY_CLAVIER();
// Draws the keyboard (saving the screen under it when it was not shown).
void AJOUT_CLAVIER();
// Rectangle of key `index` of row `row` (0..4) of the rows given, in the current geometry.
tRectangle RECT_TOUCHE_CLAVIER(const tdefTch* row, int rowIndex, int index);
// Function of every keyboard key.
void APPUIE_CONTROLE_CLAVIER();
void APPEL_TOUCHE_RETURN();
void APPEL_TAB();

// True when a key of the on-screen keyboard is under the pointer (its code in ToucheFictive).
bool CLAVIER_FICTIF();
void APPEL_DEL();
void APPEL_LEFT();
void APPEL_RIGHT();
