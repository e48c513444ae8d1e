// Cold-junction and three-wire lead measurements of the thermocouple and probe channels.
#pragma once

#include <cstdint>

#include "core/type.h"

void INIT_SOUDURE_FROIDE();
void LEC_SOUDURE();
void LEC_3Fils();
extern int32_t Mesure3F[NB_VOIE_ANALOGIQUE];
