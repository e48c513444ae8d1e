// Memory acquisition while acquiring: the software engine's stored points (one row per stored
// point from the per-sample chain, with the min/max envelope), the 5 ms copy of what the FPGA
// engines wrote into their DDR RAM, the pre-trigger and post-trigger counts that move
// ConfBase.AcquisTrans 1 -> 2 and 3 -> 5, and LEC_MEM, the one reader of a stored sample.
// Fast thread, except LEC_MEM (any thread: a reader may see a row being written).
#pragma once

#include <cstdint>

#include "core/type.h"

// Display-noise hysteresis of envelope mode 2, in codes.
constexpr int HysteresisBruitGraphe = 64;

// Row of the next stored point: channels 0..95, the logic word at 96.
extern uint16_t TabAcquisition[98];
// Envelope of every channel since the last stored point.
extern uint16_t TabMinAcquis[NB_VOIE];
extern uint16_t TabMaxAcquis[NB_VOIE];
extern uint8_t DernPenteAcquis[NB_VOIE];       // last movement: 1 up, 0 down
extern uint8_t AvantDernPenteAcquis[NB_VOIE];  // direction used at the last stored point
extern uint8_t DoublePenteAcquis[NB_VOIE];     // bit 0 rise, bit 1 fall seen; 4 both in the last interval
// Logic word at the interval start, and the bits that differed from it during the interval.
extern uint16_t ValGraLogDebAcquis;
extern uint16_t ValGraLogOrAcquis;
// Pending logic-word marker of the marking mode (1..3), cleared once stored.
extern char MarqueurAcquisition;
// FPGA status word read every 5 ms (bit 0 running, bit 1 triggered, bit 2 wrapped). The FPGA
// trigger row PositionPtrAcq is kept with the direct recording (storage/enreg_direct.h).
extern uint32_t Lec_StatusAcquisition;

// ---- Software engine (per sample) ----

void IT_ACQUIS_200();
void MIN_MAX_Acquis();
void CALCUL_MIN_MAX_Acquis();
void ACQUIS_LENTE();
void TRANSFER_MEM(uint16_t v);
// At launch: min = max = the current value, the logic accumulator cleared.
void RAZ_MINMAX_ACQUIS();
uint16_t ACQ_LOG_DIRI(uint16_t w);

// ---- 5 ms ----

// Pre-trigger and trigger wait, FPGA copy, end detection.
void TEST_DECL_MEM_5msec();
void ON_VA_ATTENDRE_LE_TRIGGER();
// FPGA engines: status, copy of what is new, post-trigger count.
void TEST_ACQUIS_RAPIDE();
void LIRE_DDRAM_MEMOIRE();
void VIDER_MEMOIRE_DDRAM();
void TRANSDDRAM_XILINX(int64_t words);
// FPGA write position in samples, read until two reads agree (else a third read).
uint32_t LEC_COMPTEUR_COURANT();

// ---- Readers ----

// Sample at a 64-bit index: 0 for an index outside the memory, 65535 past the acquired end of
// an unwrapped bank.
uint16_t LEC_MEM(int64_t position);
// n samples from position into dst, each exactly as LEC_MEM gives it (one slice of the memory
// view, read at once).
void LEC_MEM_TRANCHE(int64_t position, int64_t n, uint16_t* dst);

// 1 with a double-trigger acquisition (the stop trigger acts as the second trigger).
bool DOUBLE_TRIGGER();
