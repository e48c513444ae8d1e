// Acquisition entries called by the start-up, the fast thread, the ticks and the main loop,
// and the FPGA state they share (acquisition/etats.cpp holds the shared state).
#pragma once

#include <atomic>
#include <cstdint>

// ---- FPGA state (set by discovery) ----

// Set by the main thread during bulk DDR copies: the fast thread skips its FPGA reads.
extern std::atomic<char> Blocage_Lecture_DMA;
// Oscilloscope mode on.
extern char ModeOscilloscope;
// When the scaled values and function channels are computed: by the periodic display pass, on
// the 5 ms tick, or every sample in the filter stage. Raised (never lowered) by the external
// channels that need their function channels.
enum tCalculTempsReel : char {
    cCalculAffichage = 0,
    cCalcul5ms = 1,
    cCalculEchantillon = 2,
};
extern std::atomic<tCalculTempsReel> Calcul_TempsReel_Fonction_Rapide;
// Fast power-analysis stream on (0 = off).
extern char VitesseEPA_Rapide;
// Current 16-bit code of every channel (logic word at 96), and the logic-word reader's target.
constexpr int cNbTabLecEntree = 128;
extern uint16_t TabLecEntree[cNbTabLecEntree];
extern uint16_t* PtrLecLogique;
// 0 forbids re-arming the acquisition (paper error).
extern char RearmementPossible;
// Default harmonics of the power-network test generator wanted.
extern char AvecHarmonique;

// ---- Start-up ----

// Strain-gauge zero file.
void LIRE_COEFF_JAUGE();
void INIT_FREQ();
void INIT_SOUDURE_FROIDE();
// FPGA configuration-flash update when needed.
void CHANGE_SPI_XILINX();
// Reloads the measurement FPGA with its CAN/LIN or its normal variant (ConfigCANLIN.fpgacharge).
void CHANGE_SPI_XILINX_0();

// ---- Fast thread, FPGA streams ----

void LIRE_DDRAM_EPA();
void LIRE_DDRAM_FFT();
// Fast power-analysis stream: programs it and resets the ring pointers.
void INIT_EPA_RAPIDE();
// Ring of the fast power-analysis stream: 180,000 words of rows (plus 100 spare so that a row
// that starts below 180,000 may end beyond it), the row being processed and the row the reader
// writes next.
extern uint16_t TabEPA_Rapide[180000 + 100];
extern std::atomic<int> LecTabEPA_Rapide;
extern std::atomic<int> EcrTabEPA_Rapide;
// FFT stream: starts (1) or stops (0) it with the FFT window; 1 while the FPGA samples the FFT
// channel (else the per-sample chain fills the ring).
extern std::atomic<char> HorlogeFFT_Rapide;

// ---- Per-sample chain ----

void FILTRAGE();
void CALCUL_THERMOCOUPLE_DIRECT();
void CAL_FREQUENCE();
void CAL_RMS();
void ACQUISITION_FFT();

// ---- 5 ms tick ----

void ENVOIE_VAL_XIL();
void CALCUL_TEMPS_REEL();

// ---- Housekeeping and main loop ----

void LEC_SOUDURE();
void LEC_3Fils();
