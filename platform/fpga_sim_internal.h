// State of the simulated FPGA shared by its files (registers and DDR, I2C EEPROM buses, input
// boards, real-time stream). Every function here runs with the device mutex held.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/type.h"
#include "platform/fpga_sim.h"
#include "platform/fpga_sim_acq_internal.h"
#include "platform/fpga_sim_canlin.h"
#include "platform/fpga_sim_sent.h"
#include "platform/fpga_sim_mesures.h"
#include "platform/fpga_sim_spi.h"

constexpr int kSimSlots = 6;
constexpr int kSimEepromBytes = 4096;
constexpr uint32_t kSimDdrPageWords = 1u << 16;
constexpr int64_t kSimEepromWriteCycleUs = 5000;   // an EEPROM write cycle ends after this

// One DDR window (three words: start, burst, count; reads of the first give the data).
struct SimWindow {
    int index = 0;            // 0x2000 or 0x3000
    uint32_t start = 0, burst = 0, count = 0;
    int written = 0;          // words written since the last arming, in order (0..3)
    bool armed = false;
    bool markerGiven = false;
    uint32_t reads = 0;
    int transfer = -1;        // index in the transfer log
};

// One I2C bus: three EEPROMs answer 0x50 + (slot mod 3).
struct SimI2cBus {
    bool scl = false;         // master clock
    bool mda = false;         // master data (1 = released)
    bool slave = true;        // slave output (1 = released)
    enum Phase { Idle, Receive, Send, Ignore } phase = Idle;
    int clk = 0;              // clock of the byte frame, 0..8 (8 = acknowledge)
    bool risen = false;       // a rising edge since the last falling one
    uint8_t shift = 0;
    bool expectControl = false;
    bool ack = false;         // decision for the byte just received
    bool masterAck = false;
    int slot = -1;            // addressed device
    bool read = false;
    int addrBytes = 0;
    uint8_t sending = 0;
    std::vector<std::pair<uint16_t, uint8_t>> pending;   // bytes of the write cycle
};

// One channel as its board decoded it.
struct SimChannel {
    bool latched = false;
    int k = -1;               // hardware caliber index
    uint32_t word = 0;        // command word latched
    bool probeTable = false;
    int relays = 0;           // latched relay bits, in the word's own positions
    uint16_t dac = 0;
    bool dacSet = false;
    // Signal source.
    enum Mode { Code, CodeFn, Volts, VoltsFn, Probe } mode = Code;
    uint16_t code = 32768;
    SimFpga::CodeFn codeFn;
    double volts = 0;
    SimFpga::VoltsFn voltsFn;
};

struct SimSlot {
    int kind = kSimNoBoard;
    std::vector<uint8_t> eeprom = std::vector<uint8_t>(kSimEepromBytes, 0xFF);
    // The board's true analogue behaviour: the EEPROM image as fitted, changed only by the
    // tests (SetTrueWord); EEPROM writes leave it alone.
    std::vector<uint8_t> truth = std::vector<uint8_t>(kSimEepromBytes, 0xFF);
    bool eepromAbsent = false;
    int corruptAddress = -1;
    int busy = 0;                              // control bytes still refused after a write
    int64_t busySince = 0;                     // injectable clock at the write
    uint16_t pointer = 0;                      // EEPROM current address
    std::array<uint32_t, 16> words{};          // words the board took
    // Relay pulse awaiting the next word to the slot.
    bool pulsePending = false;
    int pulseChannel = 0;
    uint32_t pulseWord = 0;
    int64_t pulseTime = 0;
    SimFpga::WordFn coldJunction;
    SimFpga::WordFn counters[3];
};

struct SimStream {
    bool running = false;
    bool razHigh = false;
    uint32_t areaStart = 0;
    uint32_t blocks = 1;           // records before the wrap
    uint32_t size = 1;             // words per record
    bool logicFirst = false;
    bool logic = false;
    std::vector<int> channels;     // analogue channels of the record, in order
    std::vector<int> auxSlots;     // slots with their aux words
    int64_t startUs = 0;
    int64_t records = 0;           // records written since the start
    uint32_t faultAddress = 0;
    int faultReads = 0;
    int unstableReads = 0;
    uint32_t unstableToggle = 0;
};

// Fast stream (FFT and power analysis): samples of the masked channels into a DDR ring.
struct SimFast {
    bool running = false;
    bool held = false;             // Horloge_FFT written with bit 31
    uint32_t areaStart = 0;
    uint32_t ringWords = 60;
    uint32_t periodUs = 1;         // divider + 1
    std::vector<int> channels;     // masked channels, in increasing order
    int64_t startUs = 0;
    int64_t ticks = 0;             // sampling instants written since the start
    int64_t samples = 0;           // samples written since the start (two per word)
    int faultReads = 0;
    uint32_t faultAddress = 0;
};

struct SimFpgaState {
    uint32_t design = 41;
    uint32_t base = 0x40000;
    std::array<uint32_t, 113> writeRegs{};
    std::array<uint32_t, 61> readRegs{};
    std::map<uint32_t, uint32_t> plain;          // undecoded words
    std::array<uint32_t, 48> latch{};            // board command area
    bool initStuck = false;
    bool initHigh = false;
    bool pulseSeenZero = false;
    SimFpga::HeadMode headMode = SimFpga::HeadMode::Normal;
    bool headDone = false;
    uint32_t headBytes = 0;
    // DDR pages allocated on demand.
    std::vector<std::unique_ptr<uint32_t[]>> ddr = std::vector<std::unique_ptr<uint32_t[]>>(
        kSimDdrWords / kSimDdrPageWords);
    SimWindow windows[2];
    SimI2cBus buses[2];
    int busyPolls = 3;
    long eepromRefused = 0;                      // control bytes refused during write cycles
    SimSlot slots[kSimSlots];
    std::vector<SimChannel> channels = std::vector<SimChannel>(NB_VOIE_ANALOGIQUE);
    SimFpga::WordFn logicFn;
    SimStream stream;
    SimFast fast;
    SimMeasureState measure;   // counters, cold junctions, probes (fpga_sim_mesures.cpp)
    SimAcqModel acq;           // acquisition engine (fpga_sim_acq.cpp)
    SimCanLinState canlin;     // CAN/LIN FPGA (fpga_sim_canlin.cpp)
    SimBatterie batterie;      // battery converter (fpga_sim_spi.cpp)
    SimSpiFlash flash;         // configuration flash (fpga_sim_spi.cpp)
    SimSentState sent;         // SENT/PWM receiver (fpga_sim_sent.cpp)
    int periodUs = 200;
    int64_t nowUs = 0;
    int64_t irigBaseMs = 0;    // register 13 = (irigBaseMs + nowUs / 1000) mod 65536
    bool followClock = false;
    int64_t lastMono = 0;
    bool haveLastMono = false;
    // Logs.
    std::vector<std::string> errors;
    std::vector<SimWrite> writes;
    std::vector<SimWindowTransfer> transfers;
    bool xilRunOpen = false;   // the last write-log entry is an open DataXil run
};

// ---- fpga_sim.cpp ----
void SimError(SimFpgaState& s, const std::string& what);
void SimLogWrite(SimFpgaState& s, uint32_t offset, uint32_t value);
uint32_t SimDdrRead(const SimFpgaState& s, uint32_t address);
void SimDdrWrite(SimFpgaState& s, uint32_t address, uint32_t value);

// ---- fpga_sim_spi.cpp ----
// A write of register 5 (flash lines) or 14 (battery converter lines).
void SimSpiWrite(SimFpgaState& s, int index, uint32_t value);
// Read registers 3 (SO at bit 1) and 11 (battery data at bit 1); false for any other.
bool SimSpiRead(SimFpgaState& s, int index, uint32_t* value);
void SimFlashClose(SimFpgaState& s);

// ---- fpga_sim_i2c.cpp ----
// EcrI2C written: both buses follow their lines.
void SimI2cWrite(SimFpgaState& s, uint32_t value);
// LecI2C: bit 0 the data line of slots 0-2, bit 1 that of slots 3-5.
uint32_t SimI2cRead(const SimFpgaState& s);

// ---- fpga_sim_boards.cpp ----
// A word written to the board command area.
void SimBoardAreaWrite(SimFpgaState& s, int word, uint32_t value);
// EcritureXil changed: the selected group takes the whole latch.
void SimBoardGroupSelected(SimFpgaState& s, uint32_t selection);
// Slot and position of channel ch over the fitted boards (false when not fitted).
bool SimChannelPlace(const SimFpgaState& s, int ch, int* slot, int* pos);
int SimChannelCount(const SimFpgaState& s);
// Board coefficient field of a channel from the EEPROM bank 0 (word index inside tCoefEnt).
int SimCoefWord(const SimFpgaState& s, int slot, int pos, int word);
double SimGain(const SimFpgaState& s, int slot, int pos, int k);
double SimOffset(const SimFpgaState& s, int slot, int pos, int k);
double SimCentre(const SimFpgaState& s, int ch);
uint16_t SimChannelCodeAt(SimFpgaState& s, int ch, int64_t sample, double seconds);

// ---- fpga_sim_stream.cpp ----
// RAZ_Temps_reel written.
void SimStreamReset(SimFpgaState& s, uint32_t value);
// Moves the virtual clock to `target`, writing every record that completes on the way (at most
// one area: the older ones would have been written over, their words are left as they were).
void SimAdvanceTo(SimFpgaState& s, int64_t target);
// Read register 9.
uint32_t SimStreamAddressRead(SimFpgaState& s);
uint32_t SimStreamWriteAddress(const SimFpgaState& s);
// Sim mode: the virtual clock catches up with the program's clock, by maxStepUs at most.
void SimFollowClock(SimFpgaState& s, int64_t maxStepUs = INT64_MAX);

// ---- fpga_sim_fft.cpp ----
// Horloge_FFT written.
void SimFastClock(SimFpgaState& s, uint32_t value);
// Writes the fast samples due by `target`.
void SimFastAdvance(SimFpgaState& s, int64_t target);
// Read register 8.
uint32_t SimFastAddressRead(SimFpgaState& s);
