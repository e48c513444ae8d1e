// Base sample period of the software engine: the fastest speed code the per-sample chain takes
// and its period in microseconds, set at start-up from the 100 us option.
#pragma once

#include <cstdint>

#include "core/type_7381_1.h"

// Fastest speed code of the software engine: c200usec (17), or c100usec (16) with Valid_IT_100.
extern tTemps PremierEchantLogiciel;
// Base sample period in microseconds: 200, or 100 with Valid_IT_100.
extern uint8_t cPeriodeIT200;

// Fastest sample-period code allowed in power-analysis mode (c200usec).
extern tTemps EchantMin_EPA;
// Minimum sample period of the acquisition engine.
void CALCUL_ECHANT_MIN();
