// One dot line of the print head: 64 words, 2048 dots across the paper (8 dots a millimetre);
// dot d is bit d % 32 of word d / 32.
#pragma once

#include <cstdint>

constexpr int NB_MOT_TETE = 64;
using tPapier = uint32_t[NB_MOT_TETE];
static_assert(sizeof(tPapier) == 256, "a dot line is 256 bytes");
