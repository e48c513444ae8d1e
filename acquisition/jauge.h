// Strain-gauge channels: the zero file and the zero offsets it holds.
#pragma once

#include "core/type.h"

// Strain-gauge zero file.
void LIRE_COEFF_JAUGE();
// Strain-gauge zero offsets (physical units) and measured three-wire leads.
extern float Coeff_RAZ[NB_VOIE_ANALOGIQUE];
