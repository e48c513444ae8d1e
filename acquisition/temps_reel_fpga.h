// Real-time stream, FPGA path: the state of the copy pass beside the sample block
// (acquisition/temps_reel.h declares the entries and the programmed stream state).
#pragma once

#include <cstdint>

constexpr uint32_t cTailleTabLecTempReel = 2898864;   // words of the stream area

extern int32_t NouvelleValeur;           // next copy address of the current pass
extern uint32_t NombreLecture;           // words to copy
extern uint32_t VraiNombreLecture;
extern uint32_t AdresseLecture;          // twice the buffer offset of the pass
extern uint32_t* PtrTR;
// Write addresses read out of the stream area (discarded).
extern long ErreurAdresseTempsReel;
// Mirror of the stream area: word i is DDR address DepartAddrTempsReel + i.
extern uint32_t TabLecTempReel[cTailleTabLecTempReel];

// One read of n <= 2000 words through the stream window (fast thread only, no lock).
void RECUP_MEMOIRE_XILINX_Z0(uint32_t address, uint32_t n, uint32_t* destination);
// The FPGA's write address of the stream, read until two reads agree.
uint32_t LEC_COMPTEUR_TEMPS_REEL_COURANT();
