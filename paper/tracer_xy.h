// XY plot of the acquisition memory on paper: drawn into the page bitmap TabBorneBMP row by row
// along the paper on the housekeeping pass, finished with grid, millimetre marks, scales and
// title, then sent to the head as dot lines of kind 2. Main thread.
#pragma once

#include <cstdint>

#include "core/type.h"

// Length of the plot along the paper, in bitmap rows.
extern uint16_t LargeurXY;
// 1 start drawing, 2 drawing, 3 drawn (start the paper), 0 idle.
extern uint8_t DemandeCalculMem;
// 0 before the first point: no line is drawn from an old point.
extern char DebutCalXY;
extern int32_t AncienneValeurX;
extern int32_t AncienneValeurYTot[NB_VOIE];

void INIT_XY_MEMOIRE();
void CALC_XY_MEMOIRE();
void CALC_VAL_XY_MEM();
// One sample row held in TabEntGraphe into the bitmap.
void CALCUL_FIN_XY();
