// Board EEPROM images for the simulated FPGA and for tests: one builder lays out the record the
// boards carry (id, date, the 58-word calibration record of each channel, serial number,
// checksum, the platinum-probe block of twelve-channel boards, and the factory copy in bank 1).
// Words are stored high byte first.
#pragma once

#include <cstdint>
#include <vector>

#include "acquisition/coef_ent.h"

struct SimEepromSpec {
    int kind = 1;                  // 1 fast, 2 twelve-channel, 3 gauge, 4 1000 V
    uint16_t id = 0;               // 0: the kind's id (0x2700, 0x5678, 0xABCD, 0xFEDC) + hi-Z
    bool highImpedance = false;    // bit 0 of the id on kinds 1 and 2
    uint32_t date = 0x20240517;
    std::vector<tCoefEnt> coefs;   // per channel (missing ones: nominal)
    uint16_t serial = 1;
    bool checksumWithDate = false; // the stored checksum wrongly includes the date
    bool pt200 = false;            // twelve-channel: marker 200 and 48 probe words follow
    int16_t pt200Words[48] = {};
    bool bank1 = true;             // factory copy at 1024 (2048 on a twelve-channel board)
};

// Channels of an EEPROM kind: 12 for kind 2, else 6.
int SimEepromChannels(int kind);
// The id word of a spec.
uint16_t SimEepromId(const SimEepromSpec& spec);
// Record words in EEPROM order (id, date, coefficients, serial, checksum, [marker, probes]).
std::vector<uint16_t> SimEepromWords(const SimEepromSpec& spec);
// The 4 KB image (unused bytes 0xFF).
std::vector<uint8_t> SimBuildEeprom(const SimEepromSpec& spec);
// Nominal record (CoefGainPWM 5500, gains 52428, offsets 0, probe gains 52428, three-wire
// 28000); with spread != 0 every gain and offset is moved by an amount that differs per
// caliber and per channel (gain by up to +-spread relative, offset by up to +-40 x spread
// codes), so a wrong caliber or channel shows.
tCoefEnt SimNominalCoef(int channel, double spread);
