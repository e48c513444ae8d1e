// Acquisition entries the set-up repair and reset call: external channels, the external paper
// clock, the effective sample speed and its minimum, the slope history.
#pragma once

#include "core/type_7381_1.h"

// Fastest sample-period code allowed in power-analysis mode (c200usec).
extern tTemps EchantMin_EPA;

// Creates or removes the external channels (slot 6) from the set-up
// (acquisition/voie_externe.cpp).
void INIT_VOIE_EXTERNE();
// Effective sample-speed code of the acquisition from the set-up.
void CALCUL_ECHANTILLON();
// Minimum sample period of the acquisition engine.
void CALCUL_ECHANT_MIN();
