// Simulated SENT/PWM receiver of the measurement FPGA (shares its registers, DDR RAM and virtual
// clock). Runs under the device mutex.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct SimFpgaState;

// A PWM input: frequency 1-1111 Hz (0: no edges), duty 0..1, phase 0..1 of a period.
struct SimPwmSource {
    double hz = 0, duty = 0, phase = 0;
};

// A SENT sensor: tick length 2.3-4.5 us, status and six data nibbles, the CRC (computed by the
// J2716 rule when crc < 0), and the pause after each frame in ticks.
struct SimSentSource {
    bool active = false;
    double tickUs = 3.0;
    uint8_t status = 0;
    std::array<uint8_t, 6> nibbles{};
    int crc = -1;
    int pauseTicks = 0;
};

struct SimSentState {
    uint32_t version = 11;
    std::array<uint32_t, 4> tr{};          // receiver set-up latched by the bit-90 strobe
    bool strobeHigh = false;
    bool programming = false;              // from a programming strobe to the next set-up strobe
    std::vector<uint8_t> lines;            // bits 80-87 of every strobe
    bool running = false;
    uint32_t depart = 0;
    int64_t startUs = 0;
    int64_t intervals = 0;                 // 900 us intervals done since the start
    int64_t written = 0;                   // words written since the start
    std::array<SimPwmSource, 20> pwm{};
    std::array<SimSentSource, 20> sent{};
};

constexpr uint32_t kSimSentRingWords = 120000;

// Register hooks of the device.
void SimSentWrite(SimFpgaState& s, int index, uint32_t value);
bool SimSentRead(SimFpgaState& s, int index, uint32_t* value);
// The virtual clock moved to `target`: the words of every completed 900 us interval.
void SimSentAdvance(SimFpgaState& s, int64_t target);
// Sim mode: the receiver alone catches up with the program's clock (a DDR window is being read).
void SimSentCatchUp(SimFpgaState& s);
// CRC nibble of SAE J2716 (x^4 + x^3 + x^2 + 1, seed 5, one zero nibble appended).
uint8_t SimSentCrc(const std::array<uint8_t, 6>& nibbles);
