// Simulated CAN/LIN FPGA, part of the simulated measurement FPGA (shares its registers, DDR RAM
// and virtual clock). Runs under the device mutex.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/fpga_sim.h"

struct SimFpgaState;

// One frame of a frame log.
struct SimCanFrame {
    int64_t timeUs = 0;        // from the start of the mode (the write of ADDR_DEP_SENT)
    int bus = 0;               // 0 can1, 1 can2, 2 lin1, 3 lin2
    uint32_t id = 0;
    bool extended = false;
    bool remote = false;
    bool fd = false;
    bool brs = false;
    bool error = false;
    int length = 0;
    int dlc = -1;              // a classic record's DLC above 8 (its 8 bytes then), else -1
    std::array<uint8_t, 64> data{};
};

struct SimCanLinState {
    uint32_t version = 6;
    bool lin1Supply = false, lin2Supply = false;
    // Frame request.
    bool requestHigh = false;
    uint32_t depart = 0;
    bool started = false;
    int64_t startUs = 0;
    bool wrongMarkerOnce = false;
    std::deque<SimCanFrame> classic, fd;
    bool classicOverflow = false, fdOverflow = false;
    std::vector<SimCanFrame> frames;   // the frame log, in time order
    size_t next = 0;
    // Packets.
    uint32_t sync = 0;
    bool firstHalf = false;
    bool applyHigh = false;
    int64_t busyUntil = 0;
    uint32_t words[64] = {};
    std::vector<SimCanPacket> packets;
    std::array<uint32_t, 64> lastConfig{};
    bool haveConfig = false;
    std::array<uint32_t, 64> lastOutput[2]{};
    std::array<uint32_t, 19> thresholds{};
    bool flashing = false;
    std::vector<uint8_t> flash;
    std::array<uint16_t, 18> decoded{};
    std::vector<std::string> transmitted;
    int64_t lastTransmitUs[2][2] = {{0, 0}, {0, 0}};
    std::string logPath;
    // A file whose "<lin1> <lin2>" (0 or 1 each) sets the supply bits, read again at most every
    // 10 ms of device time: the running program's stand-in for the buses' supply.
    std::string supplyPath;
    int64_t supplyReadUs = -1;
};

// Register hooks of the device.
void SimCanLinWrite(SimFpgaState& s, int index, uint32_t value);
bool SimCanLinRead(SimFpgaState& s, int index, uint32_t* value);
// The virtual clock moved to `target`: frames due are queued, output frames sent.
void SimCanLinAdvance(SimFpgaState& s, int64_t target);
// Code of decoded channel i (0 before any frame).
uint16_t SimCanLinDecoded(const SimFpgaState& s, int i);
// Parses a frame log; malformed lines go to the protocol-error log.
std::vector<SimCanFrame> SimCanLinParse(SimFpgaState& s, const std::string& text);
