// File-length and pre/post-trigger dialogs of the record set-up window: a number typed digit by
// digit on a keypad into working copies, written to the set-up only on "Confirm"; a touch
// outside the dialog cancels. Main thread.
#pragma once

#include <cstdint>

// Working copies while a dialog is open.
extern float SavLongLimitFile;
extern char SavLimitTotalFile;
extern char SavUniteLimitFile;
extern char TypePrePost;          // 0 pre-trigger, 1 post-trigger
extern int8_t DigitLongFic;       // the dialog's edit cursor (the keypad keeps its own)

void APPEL_LONGUEUR_FICHIER();
void MODIF_PRETRIGGER_1();
void MODIF_PRETRIGGER_2();
void MODIF_PRETRIGGER_12();
// Key 0..9 a digit, 10 left, 11 right (the pressed control's value).
void KEY_NUMERO();
void APPUI_TOUCHE_LONGUEUR(int key);
void MOD_ILLIMITE_LONGFIC();
void MOD_UNIT_LONGFIC(char unit);
void MOD_UNIT_LONGFIC0();
void MOD_UNIT_LONGFIC1();
void MOD_UNIT_LONGFIC2();
void VALID_LONGFIC();
void VALID_PRE_TRIG();
void ANNULE_LONGFIC();
void AFFICHAGE_LONG_FIC();
void AFFICHAGE_TRIGGER();
// The pre-trigger test on the working copies (skipped for the units "M" and "G").
bool SAV_PRE_TRIGGER_TROP_GRAND();
