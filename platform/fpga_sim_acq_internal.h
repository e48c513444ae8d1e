// State of the simulated FPGA's acquisition engine and the hooks the device's register file and
// clock call. Every function here runs with the device mutex held.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/type.h"
#include "platform/fpga_sim_acq.h"

struct SimFpgaState;

// Edge and filter state of one hardware trigger.
struct SimAcqTrig {
    bool armed = false;       // DefiniTrigger bit 0 seen set at the last evaluation
    bool seenFalse = false;   // edge: the combined condition was false once since arming
    int64_t held = 0;         // consecutive rows the condition held
};

struct SimAcqModel {
    // ECR_Acquisition protocol.
    uint32_t ecr = 0;               // last value written
    bool resetHigh = false;         // bit 31 set, not yet cleared
    bool resetPulse = false;        // a whole reset pulse since the last run start
    // Run.
    bool running = false;
    bool triggered = false;
    bool second = false;
    bool wrapped = false;
    int definition = 0;             // AcqDefinition at the run start
    bool external = false;
    int64_t periodUs = 0;
    int64_t nextRowUs = 0;
    int64_t rows = 0;
    int64_t postLeft = -1;          // rows still to write after the trigger, -1 none
    int64_t triggerRow = -1;
    int64_t secondRow = -1;
    uint32_t triggerMicros = 0;
    uint32_t position = 0;          // samples within the ring
    uint32_t ring = 0;              // ring length in samples
    std::vector<int> channels;      // analogue channels of a row, in order
    std::array<bool, NB_VOIE_ANALOGIQUE> calculated{};
    bool logic = false;
    SimAcqTrig trig[2];
    long fileStops = 0;
    long runs = 0;
    int64_t realTimeWrites = 0;
    // Codes of the row being written (trigger channels need not be recorded).
    std::array<uint16_t, NB_VOIE_ANALOGIQUE> rowCode{};
    std::array<int64_t, NB_VOIE_ANALOGIQUE> rowStamp{};
    uint16_t rowLogic = 0;
    // Sources given by tests.
    SimAcqCodeFn codeFn;
    SimAcqLogicFn logicFn;
    // Write log.
    std::vector<SimAcqWrite> log;
    uint64_t busWrites = 0;
    bool logOpen = false;           // the last bus write is the log's last entry
    bool windowGuard = false;       // general-window reads of a memory run's ring are errors
};

// Every bus write of the device (before it is decoded).
void SimAcqBusWrite(SimFpgaState& s);
// A write register was written (after the register file took it).
void SimAcqRegisterWrite(SimFpgaState& s, int index, uint32_t value);
// A read of LectureXil: the program's bus delay.
void SimAcqDummyRead(SimFpgaState& s);
// Read registers the engine answers: 5, 6, 7, 16-58, 117, 118. False for any other.
bool SimAcqRegisterRead(SimFpgaState& s, int index, uint32_t* value);
// The virtual clock moves to `target`: rows whose time is before it are written.
void SimAcqAdvance(SimFpgaState& s, int64_t target);
// With the window guard on (SimAcqGuardWindowReads): true while a memory-kind run still writes
// its ring and [startWord, startWord + words) holds part of it.
bool SimAcqRowsInFlight(const SimFpgaState& s, uint32_t startWord, uint32_t words);
