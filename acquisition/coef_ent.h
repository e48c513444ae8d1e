// Calibration record of one input channel as the board EEPROMs store it (58 16-bit words, each
// stored high byte first on the EEPROM; in memory in host order). CoefEnt holds 72 of them.
#pragma once

#include <cstddef>
#include <cstdint>

struct tCoefEnt {
    int16_t Capteur;             // sensor offset
    uint16_t CoefGainPWM;        // gain of the offset DAC
    uint16_t Gain[19];           // gain per hardware caliber
    int16_t Offset[19];          // offset per hardware caliber
    uint16_t GainPt100[7];       // platinum-probe gains
    int16_t OffsetPt100[7];      // platinum-probe offsets
    int16_t OffsetPt100_3f[4];   // three-wire probe
};
static_assert(offsetof(tCoefEnt, Capteur) == 0, "tCoefEnt.Capteur");
static_assert(offsetof(tCoefEnt, CoefGainPWM) == 2, "tCoefEnt.CoefGainPWM");
static_assert(offsetof(tCoefEnt, Gain) == 4, "tCoefEnt.Gain");
static_assert(offsetof(tCoefEnt, Offset) == 42, "tCoefEnt.Offset");
static_assert(offsetof(tCoefEnt, GainPt100) == 80, "tCoefEnt.GainPt100");
static_assert(offsetof(tCoefEnt, OffsetPt100) == 94, "tCoefEnt.OffsetPt100");
static_assert(offsetof(tCoefEnt, OffsetPt100_3f) == 108, "tCoefEnt.OffsetPt100_3f");
static_assert(sizeof(tCoefEnt) == 116, "tCoefEnt is 58 words");

constexpr int cMotsCoefEnt = 58;   // 16-bit words per channel record
