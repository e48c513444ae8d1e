// Sample-clock ticks: the fast-thread pass, the stepping of every new sample through the
// per-sample chain, the 5 ms tick (which decrements the countdowns of core/compteurs.h) and the
// print-head tick, and the pacing of the simulated stream. All of it runs on the fast thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/compteurs.h"

// ---- Housekeeping period ----

// Ticks since AppelAuxil ran out by itself, not yet served (-1: it did not run out by itself).
extern std::atomic<int8_t> RetardAuxil;
// Re-arms the housekeeping period, shortened by the ticks it was served late.
void REARMER_AUXIL();

// ---- Simulated stream pacing ----

// Samples generated since the time base; largest batch generated in one pass.
extern int64_t NombredIT;
extern std::atomic<int64_t> MaxNbFoisInc200;
// Forgets the time base: the next pass only records the time.
void RAZ_BASE_SIMULATION();

// ---- The ticks ----

// One pass of the fast thread: new samples (simulated or from the FPGA), then LANCER_5MSEC.
void PROCESS_IT_RAPIDE();
// Steps every sample not yet stepped: 5 ms tick, accumulators, per-sample chain.
void LANCER_5MSEC();
// Per-sample chain over every ring record between LecTabIT and EcrTabIT.
void CALCUL_DATA_IT();
// The 5 ms tick.
void IT_5MSEC();
// The print-head tick (8 per 25 samples).
void IT_625();
// Resets every tick counter and countdown to its start value (start-up and tests).
void RAZ_TICKS();
