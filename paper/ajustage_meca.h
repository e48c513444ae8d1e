// Mechanical adjustment of the recorder: the framed group of the calibration page where the
// paper-feed correction and, once the service key enabled it, the head's grey level are changed
// and saved in the device record. Main thread.
#pragma once

#include "ui/rectangle.h"

// 1 once the service key offered the grey-level line; never cleared while the program runs.
extern char PossibleEtalTete;

// The group in r: feed correction, grey level (when offered) and the save button.
void AJOUT_AJUSTAGE_MECANIQUE(tRectangle r);
// Increment actions of the two fields (VariableIncDec), clamped by COHER_COEFF_MECA.
void CHANGE_MOTEUR();
void CHANGE_TETE_THERMIQUE();
// Writes the device record, beeps and redraws the calibration page.
void APPEL_SAUVE_MECANIQUE();
// Height of the group in character heights (11 with the grey-level line, else 8).
int HAUTEUR_AJUSTAGE_MECANIQUE();
