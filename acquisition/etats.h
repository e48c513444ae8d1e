// Acquisition state shared by the fast thread, the main loop and the pages: the DMA read block,
// oscilloscope mode, the channels' current codes, re-arming and the test generator's harmonics.
#pragma once

#include <atomic>
#include <cstdint>

// Current 16-bit code of every channel (logic word at 96), and the logic-word reader's target.
constexpr int cNbTabLecEntree = 128;

// Set by the main thread during bulk DDR copies: the fast thread skips its FPGA reads.
extern std::atomic<char> Blocage_Lecture_DMA;
// Oscilloscope mode on.
extern char ModeOscilloscope;
extern uint16_t TabLecEntree[cNbTabLecEntree];
extern uint16_t* PtrLecLogique;
// 0 forbids re-arming the acquisition (paper error).
extern char RearmementPossible;
// Default harmonics of the power-network test generator wanted.
extern char AvecHarmonique;
