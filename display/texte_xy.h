// Axis label of an XY plot on paper. Main thread.
#pragma once

#include <cstdint>

// `width` characters closed by a NUL (text holds width + 1): the value at code 0 at the left,
// the value at code 65536 ending at the right edge, the channel's label centred between them.
void CALCUL_TEXTE_XY(char* text, uint8_t channel, uint8_t width);
