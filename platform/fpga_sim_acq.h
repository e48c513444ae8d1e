// Acquisition engine of the simulated measurement FPGA: the command block (write registers
// 17-59 and 77), its read-back (read registers 16-58), the status, write position and trigger
// registers (read 5, 6, 7, 117, 118), rows of 16-bit samples written into the DDR ring from word
// 0 as the virtual clock advances (or per external-clock pulse), and the two hardware triggers.
// Departures from the protocol go to the device's protocol-error log.
//
// Time: a run started at t0 writes row k at t0 + k p (p from the speed code of Horloge through
// the period source) when the clock advances past that time; with Horloge bit 4 one row per
// pulse given to SimAcqExternalClock. When the device follows the program's clock, one late
// catch-up writes at most 100,000 rows and skips the older ones. AcqDefinition 3 ends
// NbApresDeclencheur rows after the trigger; 5 (file mode) writes the ring continuously, wrapping,
// until bit 2 of ECR_Acquisition is set; 4 (paper only) writes rows the same way once bit 1
// (the fast direct recording at the trace start) has come, none before. Every function here takes the device mutex.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class SimFpga;

// Read registers beyond the 61-word table that the engine answers.
constexpr int SIM_ACQ_REG_MICROS_TRIGGER = 117;   // us within the second at the trigger
constexpr int SIM_ACQ_REG_LIGNE_TRIGGER = 118;    // trigger row (as read register 6)

// Status bits of read register 5.
constexpr uint32_t SIM_ACQ_RUNNING = 1u << 0;
constexpr uint32_t SIM_ACQ_TRIGGERED = 1u << 1;
constexpr uint32_t SIM_ACQ_WRAPPED = 1u << 2;

// Bits of ECR_Acquisition (write register 59).
constexpr uint32_t SIM_ACQ_ECR_RUN = 1u << 0;
constexpr uint32_t SIM_ACQ_ECR_TRIGGER = 1u << 1;
constexpr uint32_t SIM_ACQ_ECR_FILE_STOP = 1u << 2;
constexpr uint32_t SIM_ACQ_ECR_FORCE = 1u << 30;
constexpr uint32_t SIM_ACQ_ECR_RESET = 1u << 31;

// First DDR word of the real-time stream area: acquisition rows must stay below it.
constexpr uint32_t SIM_ACQ_REAL_TIME_AREA = 64000000;

// One write to register 0, 17-59 or 77, with the reads of LectureXil (read register 1, the
// program's bus delays) that followed it before the next bus write.
struct SimAcqWrite {
    int reg;
    uint32_t value;
    uint64_t order;        // rank among every bus write of the device since its creation
    int dummyReadsAfter;
};

// What the engine holds now (for tests).
struct SimAcqEtat {
    bool running = false;
    bool triggered = false;        // trigger 0 (or a software / forced trigger) came
    bool secondTriggered = false;  // AcqDefinition 12: trigger 1 ended the run
    bool wrapped = false;
    int64_t rows = 0;              // rows written since the run start
    int64_t triggerRow = -1;       // rows written before the trigger row, -1 none
    int64_t secondTriggerRow = -1;
    uint32_t position = 0;         // next write position in samples within the ring
    uint32_t ringSamples = 0;
    int rowWidth = 0;              // samples per row
    int64_t periodUs = 0;          // 0 with the external clock
    long fileStopRequests = 0;     // ECR_Acquisition bit 2 writes
    long runs = 0;                 // runs started
};

// Period in us of a speed code (tTemps). Process-wide; the program sets it at discovery, tests
// in their set-up. Without one a run logs a protocol error and writes no row.
using SimAcqPeriodFn = float (*)(int code);
void SimAcqSetPeriodSource(SimAcqPeriodFn fn);

// Code source of the rows: a function of the channel, the row (0 at the run start) and the
// virtual time of the row, for every channel the program does not supply. Without one each
// channel's own source answers at the row's time (a code function of the stream gets the base
// period index of that time).
using SimAcqCodeFn = std::function<uint16_t(int ch, int64_t row, int64_t timeUs)>;
using SimAcqLogicFn = std::function<uint16_t(int64_t row, int64_t timeUs)>;
void SimAcqSetCodeFunction(SimFpga& d, SimAcqCodeFn fn);   // empty function: back to the boards
void SimAcqSetLogicFunction(SimFpga& d, SimAcqLogicFn fn);

// n pulses on the external-clock input at the current virtual time.
void SimAcqExternalClock(SimFpga& d, int pulses = 1);

std::vector<SimAcqWrite> SimAcqWriteLog(const SimFpga& d);
void SimAcqClearWriteLog(SimFpga& d);
// Acquisition writes at or beyond DDR word SIM_ACQ_REAL_TIME_AREA since the device's creation.
int64_t SimAcqRealTimeAreaWrites(const SimFpga& d);
SimAcqEtat SimAcqState(const SimFpga& d);
// Sample i of the ring (DDR word i / 2, even samples in the low half).
uint16_t SimAcqSample(const SimFpga& d, uint32_t i);
// Samples of run row r (the r-th row since the run start, in channel order then the logic
// word); false when the row is not written yet or the ring has overwritten it since.
bool SimAcqRunRow(const SimFpga& d, int64_t r, std::vector<uint16_t>* samples);
// Guard for captures that must wait for the end of their run: once on, a general-window
// (0x3000) programming over the ring of a memory-kind run that still writes is a protocol error.
// Off by default: the memory and file engines read rows behind the write position as they go.
void SimAcqGuardWindowReads(SimFpga& d, bool on);
