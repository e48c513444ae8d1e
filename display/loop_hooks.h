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

