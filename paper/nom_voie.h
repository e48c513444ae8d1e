// Channel name as shown on the pages and on paper.
#pragma once

#include <cstdint>

// The channel's name (its first 26 characters), or the power-analysis parameter name where the
// analysis takes the channel; text of at least 27 bytes.
void TR_NOM_VOIE(char* text, uint8_t ch);
