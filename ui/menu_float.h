// Float value keys (kinds cFloatValIHM and cFloatRangeIHM): the value line with its digit cursor,
// the steps by digit, by half a range unit (fine adjust) or along the 1-2-5 range table, the
// power-analysis parameter step, the application of range, zero and screen position to the
// current channel, and the range and threshold lines of the centre list. Main loop thread.
#pragma once

#include <cstdint>

#include "core/startup_vars.h"   // MaxPositionReglage: the largest digit index
#include "ui/ihmvisu.h"

// ---- Editing state ----

extern uint8_t PositionReglage;      // selected digit, 0 = leftmost digit of the shown value
extern uint8_t VraiPosit;            // character position of the selected digit (255 none)
extern uint8_t PosPoint;             // character position of the decimal point (255 none)
extern uint8_t CaracAModifier;       // the selected digit's value
extern char MessFloatModif[11];      // shown text of the cursor key
extern float VraiValeurFloatReglage; // weight of the leading digit of the cursor key's value
extern char Reglagefin;              // 1 fine adjust (steps by the range), 0 digit mode
extern int8_t IncDec;                // +1 / -1 of the last step
extern uint8_t Signe;                // 1 or 255
extern float IncFloat;               // step of the last digit step
extern int IncInc;                   // its power of ten
extern float ValeurIncDec;           // value before the step
extern float ValeurChanger;          // value after the step and the clamping

// The range editor's fields of the current channel (Entree_Courante).
extern float RangeIHM;
extern float ZeroIHM;
extern int8_t PositionEcranIHM;      // screen position in percent, -100..100

// 1-2-5 range table: 0 at index 0, then 1e-9 (index 1) to 5e14 (index 72).
constexpr int cNbCalNormGros = 73;
extern float TabCalNormGros[cNbCalNormGros];

// ---- Drawing ----

// Value line of a float key at CurseurY (the cursor key in digit mode shows its digit cursor).
void AFF_MENUFLOAT_MENU(char on, const tF_MENU_FAR* row);
// Centre-list lines: range, zero and position of the current channel; its two thresholds.
void AFF_RANGE_CENTRE();
void AFF_TRIGGER_ENT_CENTRE();

// ---- Steps (direction +1 / -1; the pressed key half is PartieDeTouche) ----

void INCDEC_FLOAT(const tF_MENU_FAR* row, int direction);
void INCDEC_RANGE(const tF_MENU_FAR* row, int direction);
void INCDEC_FLOAT_EPA(const tF_MENU_FAR* row, int direction);
// Next multiple of half a unit from a magnitude: up the one above, down the one below (or one
// step down from a multiple). A zero or invalid unit gives the magnitude back.
float DEMI_UNITE_SUIVANTE(float magnitude, float unit, int direction);
// Next entry of TabCalNormGros up or down from a value (a value within 1e-5 of an entry is
// that entry; below the first entry the first, the last entry stays).
float RANGE_SUIVANT(float value, int direction);

// ---- Application to the channel ----

// True when the channel may not be changed now (never for function channels, 72..95).
bool TST_ACQ_ENTREE_FONCTION();
void MOD_CALIBRE_FLOAT();
void MOD_CENTRE_FLOAT();
void MOD_CHANGER_CALIBRE();
