// Two-point sensor calibration of a channel whose function is the two-point unit change: the
// raw value measured at the sensor's minimum and maximum becomes the function's X1 and X2.
// Main thread.
#pragma once

void APPEL_ETALONNAGE_ENTREE();
void VALID_INIT_COEF();
void VALID_INIT_COEF_max();
void VALID_INIT_COEF_T(char isMax);
// Range ceiling of the auto-range search on a board type.
float PLAFOND_RANGE(int boardType);
// Settling wait after a change of the offset DAC centre, in ms (|after - before| x 1000, at
// most 10000).
int ATTENTE_PWM_MS(float before, float after);
