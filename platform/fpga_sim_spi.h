// Serial devices the simulated FPGA exposes through register bits: the battery converter (write
// register 14, read register 11) and the configuration SPI flash (write register 5, read
// register 3). State only; the behaviour is in fpga_sim_spi.cpp, under the device mutex.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr uint32_t kSimFlashBytes = 2u * 1024 * 1024;
constexpr uint32_t kSimFlashJedecId = 0xBF2541;   // manufacturer, type, device

// Battery converter: after chip select falls, two falling clock edges are dummies, the next ten
// present the code, most significant bit first.
struct SimBatterie {
    uint16_t code = 0;
    bool cs = false;
    bool clk = false;
    int falls = -1;            // falling clock edges since chip select fell; -1 while deselected
};

struct SimSpiFlash {
    std::vector<uint8_t> mem = std::vector<uint8_t>(kSimFlashBytes, 0xFF);
    // Pins as last written.
    bool ce = true;            // CE# (true = deselected)
    bool sck = false;
    bool si = false;
    bool so = false;
    // Transaction since CE# fell.
    uint32_t bits = 0;         // bits clocked in
    uint8_t shift = 0;
    std::vector<uint8_t> bytes;
    // Status.
    bool busy = false;
    bool wel = false;
    bool aai = false;
    bool ewsr = false;         // status write enabled by 0x50
    bool busyOutput = false;   // 0x70
    uint8_t protect = 0;       // status bits 2-5 and 7 as written
    uint32_t aaiAddress = 0;
    int busyReadsSetting = 3;  // status reads that still show busy (-1: stays busy)
    int busyReadsLeft = 0;
    // A bit stored wrong on programming (-1: none).
    int64_t wrongAddress = -1;
    int wrongBit = 0;
    // Commands taken (opcodes, in order; kept up to a bound).
    std::vector<uint8_t> commands;
    // Backing file written after each completed erase or program (nullptr: none).
    FILE* file = nullptr;
    std::string path;
};
