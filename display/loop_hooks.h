// Chart entries called by the ticks, the housekeeping and the main loop. The chart code fills
// the bodies in display/pending_hooks.cpp; the signatures stay.
#pragma once

#include "core/type_7381_1.h"

// Channels shown on the chart (taken from the paper set at start-up).
extern tOn_Off_7381_1 OnOffGraOk;
// Window over the memory on the scale cMaxFenetre (1e9): origin and length.
constexpr double cMaxFenetre = 1e9;
extern double Origine_Fenetre;
extern double Duree_Fenetre;

// Per sample: folds the sample into the cyclic display table.
void SAUVE_DATA_CYCLIQUE();
// 5 ms tick: live XY points.
void CALCUL_XY_TEMPS_REEL();
// Housekeeping: end of the scale-bound bitmap build.
void FIN_BORNES();
// Main loop, before the periodic display: channel min/max for the bargraphs.
void CAL_MINMAX_VOIE();
// Periodic display pass (every 20 ms).
void AFF_CYCLIQUE();
// Opens the graph page.
void T_GRAPHIQUE();
// Text page of channel values.
void AFF_GRA_TEXTE();
