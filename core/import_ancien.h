// Conversion of the set-up images of the two older models into Config. A converter that
// recognises its image writes the converted members over Config (members the older layout
// does not carry keep their values), runs COHERENCE and answers true; otherwise it changes
// nothing and answers false.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/type_7381_1.h"
#include "core/type_ancien.h"

// Image lengths of the older models; a buffer shorter than these is never offered.
constexpr size_t LONGUEUR_CNF_VKR7398 = 6900;
constexpr size_t LONGUEUR_CNF_VKR592 = 34008;
constexpr size_t LONGUEUR_EPA_VKR592 = 1492;

// True when the buffer (at least LONGUEUR_CNF_VKR7398 bytes) is a VKR7398 image (first byte
// 14..19), converted into Config.
bool CONVERT_VKR7398(const uint8_t* image);
// True when the buffer (at least LONGUEUR_CNF_VKR592 bytes) is a VKR592 image (TypeCnf 50),
// converted into Config.
bool CONVERT_VKR592(const uint8_t* image);

// Start-up check of the VKR592 record sizes; a mismatch is written to the event log.
void TestVKR592();

// ---- Pieces of the conversions

// 16-bit colour of a VKR7398 image as 0xRRGGBB: variant 'H' packs 5-5-5, the others 5-6-5
// (upper five green bits); each 5-bit value v becomes v * 255 / 31.
int32_t COUL_7383(int32_t colour, char variant);
// One-byte speed code of a VKR7398 image: the current code is the byte + 10.
tTemps Temps_7383(char code);
// A float to 16 bits: not finite or negative -> 0, above 65535 -> 65535, else truncated.
uint16_t FLOAT_VERS_U16(float value);
// Channel number of the current layout (unchanged).
int TRANSFERT_VOIE_VKR7395(int ch);
// One channel bit of a set of each layout (false outside the layout's channels).
bool TST_B_ONOFF_VKR592(const tOnOffVKR592& set, int ch);
bool TST_B_ONOFF_VKR7398(const tOnOff7383& set, int ch);
bool TST_B_ONOFF_VKR7395(const tOn_Off_7381_1& set, int ch);

// Triggers: single fields copied (channel fields renumbered, dropped -> 0), the four channel
// sets converted, the logic trigger copied.
void TRANSFERT_TRIGGER_VKR592(tTrigger_7381_1* nouveau, const tTrigger592& ancien);
void TRANSFERT_TRIGGER(tTrigger_7381_1* nouveau, const tTrigger_VKR7398& ancien);
// Start or stop condition of a VKR592 image.
void TRANSFERT_TRIG_VKR592(tTrig_7381_1* nouveau, const tTrig592& ancien);
// VKR592 graticule: a version byte other than 25 resets the graticule; otherwise the screen
// count, the band limits and divisions and each channel's band (renumbered) are copied.
void TRANSFERT_RETIC_VKR592(tReticEcran_7381_1* nouveau, const tReticEcran592& ancien);
// VKR7398 graticule: the screen count, then per old channel in the slot of its new number the
// band limits times the paper scale of the variant, the band, no divisions.
void TRANSFERT_RETIC(tReticEcran_7381_1* nouveau, const tReticEcran_VKR7398& ancien, char variant);
// Power-analysis blocks of both older models.
void CONVERT_CONFIG_EPA_592(tConfigEPA_7381_1* nouveau, const tConfigEPA592& ancien);
void TRANSFERT_C_EPA(tConfig_7381_1* nouveau, const tConfigEPA_VKR7398& ancien, char variant);
