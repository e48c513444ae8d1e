// Channel name as shown on the pages and on paper.
#pragma once

#include <cstdint>

// The channel's name (its first 26 characters), or the power-analysis parameter name where the
// analysis takes the channel; text of at least 27 bytes.
void TR_NOM_VOIE(char* text, uint8_t ch);
// Analysis name of analysis input n: 'U' (even) or 'I' (odd) and the phase digit, with the
// network letter after '_' when two networks or more are analysed (U1, I2_B); at least 8 bytes.
void CAL_NOM_VOIE_EPA(char* text, uint8_t n);
// The same without the network: 'U' or 'I' and '1' + n / 2.
void CAL_NOM_VOIE_EPA_SIMPLE(char* text, uint8_t n);
