// Measurement side of the simulated input boards, shared by the device's files: counter words
// (rising crossings of each channel's threshold per sample period), cold-junction words from a
// temperature per multiplexer position, the 3-wire step source of twelve-channel boards, the
// excitation factor of gauge channels and platinum-probe sources. Every function here runs with
// the device mutex held.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "core/type.h"

struct SimFpgaState;
struct SimChannel;

// Counting state of one channel.
struct SimCounterChannel {
    bool havePrev = false;
    double prevCode = 0;        // code at the end of the previous period
    uint8_t count = 0;          // running edge count (7 bits used)
    uint8_t position = 0;       // us position of the last edge
    uint16_t threshold = 32768; // until the boards' threshold words are decoded
};

// A platinum probe wired to a twelve-channel board input.
struct SimProbe {
    double ohms = 100;          // sensor resistance
    double leads = 0;           // lead loop resistance
    int nominal = 100;          // 100, 200, 500 or 1000 ohms at 0 degC
};

struct SimMeasureState {
    std::array<SimCounterChannel, NB_VOIE_ANALOGIQUE> counters{};
    std::array<SimProbe, NB_VOIE_ANALOGIQUE> probes{};
    std::array<std::array<double, 6>, 6> coldTemp{};    // per slot and multiplexer position
    std::array<bool, 6> coldSet{};
    std::array<std::function<uint16_t(int step)>, 6> threeWire;
    std::array<uint16_t, NB_VOIE_ANALOGIQUE> recordCodes{};             // codes of the record being written
    std::array<bool, NB_VOIE_ANALOGIQUE> recordHas{};
};

// Code of a latched channel with a physical source (volts, volts function or probe) at a time.
uint16_t SimPhysicalCode(SimFpgaState& s, int ch, int slot, int pos, double seconds);
// Counter word k (0..2) of a slot for record n starting at `seconds`; advances the counting of
// its two channels.
uint32_t SimCounterWord(SimFpgaState& s, int slot, int k, double seconds);
// Cold-junction word of a slot: (l << 16) | h for the temperature of the multiplexer position
// last selected through board word 1.
uint32_t SimColdJunctionWord(const SimFpgaState& s, int slot);
