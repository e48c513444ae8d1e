// Acquisition straight to a file, acquisition side: the stored rows of the software engine and
// the FPGA memory copied into the ring of the direct recording, and the sample-count correction
// against a time card. Fast thread (the per-sample chain and the 5 ms FPGA step).
#pragma once

#include <atomic>
#include <cstdint>

// ---- Time card ----

// 16-bit millisecond count of the card last read (read register 13), the milliseconds
// accumulated and their value at the last accepted second, the samples counted since the first
// accepted second, the state of the seconds, and the correction in progress.
extern uint16_t CompteurTemps;
extern int64_t CompteurSecondeIrig;
extern int64_t AncienCompteurSecondeIrig;
extern int64_t CompteurDepartIrig;
extern char PremierFrontIrig;
extern char PremiereSync;
extern char ErreurFrontIrig;
extern int64_t NombrePointsCorriges;
extern char DemandeCorrection;
extern int32_t CorrigePeriode;
// 1 when a time card is fitted (set by the card's start-up).
extern char CarteTempsPresente;
// Steps refused so far (more than 9.999 s at once).
extern int32_t NombreFrontsRefuses;

// ---- FPGA copy ----

// Call divider of the FPGA step (every fifth call when dividing).
extern uint8_t CptSauveDMA;
// Largest difference between two FPGA positions seen (diagnostic).
extern int64_t MaxDifferenceAcq;
// FPGA copy position of a recording beside a memory acquisition, whose own copy into the memory
// moves Sav_Pointeur_Mem_Xil (cleared when the recording's ring is set up). In file and direct
// modes the recording copies from Sav_Pointeur_Mem_Xil.
extern int64_t PositionXilEnreg;
// The rows of the recording come from the FPGA (file or direct mode at an FPGA speed, or beside a
// memory acquisition of an FPGA engine).
bool ENREG_PAR_XILINX();

// Per sample while the direct acquisition runs: time-card tracking, the envelope, and at each
// stored point (with a pending correction applied) the row into the ring. A direct (paper)
// recording fed by the FPGA takes the FPGA step here every 5 ms of samples.
void ACQUIS_FIC();
// One stored row (software engine) or one FPGA step.
void SAUVE_DATA_FIC();
// FPGA step: the rows the FPGA wrote since the last step, in chunks by row width; with
// divide 1 only every fifth call.
void SAUVE_XIL_FIC(char divide);
// Copies `words` 32-bit words (2 x words samples) from the FPGA memory into the ring.
void TRANSDDRAM_XIL(int32_t words);
// Read register 13 (0 when no FPGA is mapped).
uint32_t LEC_COMPTEUR_IRIG_UNE_FOIS();
// Samples of one FPGA chunk: the limit of the row width (65,536 up to 6 words, 51,200 up to 8,
// 512,000 up to 10, else 2,048,000; 2,048,000 for a difference above 10,000,000), the smaller
// of it and d, rounded down to a multiple of 4 rows.
int64_t TAILLE_MORCEAU_XIL(int64_t d, int n);
// Time-card counters cleared (launch and abort).
void RAZ_CARTE_TEMPS();
