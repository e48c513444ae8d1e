// Print-head model of the simulated measurement FPGA: motor and head control words, the 64-word
// line buffer captured as dot lines, the head FIFO reset, the acquisition command word, the
// external paper-pulse counter and the head status word; dumps of the captured paper as PBM and
// PNG. One model per process, shared by every SimFpga; any thread may call it (one mutex).
//
// Offsets (b = PCI_BAR0 of the device): b + 0x8000 motor word, b + 0x8004 head control word,
// b + 0xA000..0xA0FC line buffer (the write of word 63 captures a line), b + 0x24000 pulse
// counter, BAR0 + 0xC000 head status word; write registers 15 and 59 come from the register file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t SIM_TETE_MOTEUR = 0x8000;
constexpr uint32_t SIM_TETE_CONTROLE = 0x8004;
constexpr uint32_t SIM_TETE_LIGNE = 0xA000;
constexpr uint32_t SIM_TETE_IMPULSIONS = 0x24000;
constexpr uint32_t SIM_TETE_STATUS = 0xC000;   // from BAR0
constexpr int SIM_TETE_MOTS = 64;
constexpr int SIM_TETE_POINTS = 2048;

// One captured dot line: the head tick it was written on and the control word in force.
struct SimTeteLigne {
    uint64_t tick;
    uint32_t controle;
    uint32_t mots[SIM_TETE_MOTS];
};

// One logged word with the head tick it was written on.
struct SimTeteMot {
    uint64_t tick;
    uint32_t valeur;
};

// Clears every log, the line buffer, the counter and the status word.
void SimTeteReset();
std::vector<SimTeteLigne> SimTeteLignes();
size_t SimTeteNombreLignes();
std::vector<SimTeteMot> SimTeteMotsMoteur();
std::vector<SimTeteMot> SimTeteMotsControle();
std::vector<SimTeteMot> SimTeteMotsAcquisition();   // write register 59
uint32_t SimTeteControle();                          // last head control word
long SimTeteResetsFifo();                            // 1-then-0 writes of register 15
// Advances the pulse counter's low byte by n (wraps 255 -> 0).
void SimTeteImpulsions(int n);
void SimTeteSetStatus(uint32_t status);

// Decoding of a motor word.
inline int SimMoteurCourant1(uint32_t w) { return static_cast<int>((w >> 8) & 0xFF); }
inline int SimMoteurCourant2(uint32_t w) { return static_cast<int>((w >> 16) & 0xFF); }
inline int SimMoteurQuadrant(uint32_t w) { return static_cast<int>((w >> 24) & 3); }
inline int SimMoteurMode(uint32_t w) { return static_cast<int>((w >> 26) & 3); }

// Hooks of the device: true when the access belongs to the head model.
bool SimTeteWrite(uint32_t base, uint32_t offset, uint32_t value);
bool SimTeteRead(uint32_t base, uint32_t offset, uint32_t* value);
void SimTeteRegisterWrite(int index, uint32_t value);

// The captured lines as a picture: width = lines (time left to right), height 2048, row
// 2047 - dot, a set dot black. System paths (under the root). True when written.
bool SimTeteDumpPbm(const char* systemPath);
bool SimTeteDumpPng(const char* systemPath);
// With VKR_PAPER_DUMP=<path>: writes <path>.pbm and <path>.png; nothing without it. The model
// calls it when the process exits normally and, on a thread of its own, whenever the paper stops
// (motor word 0) after new lines, since the recorder leaves with _exit.
void SimTeteDumpEnv();
// With VKR_PAPER_DUMP: the lines captured so far and the lines of the last dump written whole
// (both PBM and PNG), for screen tests to tell when the dump holds every line; false without it.
bool SimTeteEtatVidage(long* capturees, long* videes);
