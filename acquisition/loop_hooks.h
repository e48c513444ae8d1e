// Acquisition entries called by the start-up, the fast thread, the ticks and the main loop,
// and the FPGA state they share (acquisition/etats.cpp holds the shared state).
#pragma once

#include <atomic>
#include <cstdint>

// ---- FPGA state (set by discovery) ----

// 1 when no FPGA answers and the program's emulation block stands for it.
extern char Simul_Voie;
// 1 when the measurement FPGA was found.
extern char PresenceXilinx;
// Byte offsets on the register bus of the first memory region and of the register block base.
extern uint32_t BAR0;
extern uint32_t PCI_BAR0;
// FPGA error code (0 none), shown on the start page.
extern char ErreurXilinx;
// 1 for each board slot 0..5 whose EEPROM could not be read.
extern char ErreurEeprom[6];
// Set by the main thread during bulk DDR copies: the fast thread skips its FPGA reads.
extern std::atomic<char> Blocage_Lecture_DMA;
// 1 while a DMA-reader request is outstanding.
extern std::atomic<char> LecDMA;
// Oscilloscope mode on.
extern char ModeOscilloscope;
// Stops oscilloscope mode (a page leaving it).
void ARRET_SCOPE();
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

// FPGA discovery and bitstreams; without an FPGA, the emulation outcome.
void XILINX();
// Starts (1) or stops (0) the fast DMA path.
void GESTION_DMA_RAPIDE(char on);
// Recorder adjustment file.
void RECUP_CONF_APPAREIL();
// Strain-gauge zero file.
void LIRE_COEFF_JAUGE();
void INIT_FREQ();
void INIT_SOUDURE_FROIDE();
// FPGA configuration-flash update when needed.
void CHANGE_SPI_XILINX();
// Reloads the measurement FPGA with its CAN/LIN or its normal variant (ConfigCANLIN.fpgacharge).
void CHANGE_SPI_XILINX_0();
// Forces the trigger of the running acquisition.
void FORCE_DECLENCHEMENT();

// ---- Fast thread, FPGA streams ----

void LIRE_DDRAM_EPA();
void LIRE_DDRAM_FFT();
// Fast power-analysis stream: programs it and resets the ring pointers.
void INIT_EPA_RAPIDE();
// Scope step of the fast stream, once per processed row.
void OSCILLO_EPA_RAPIDE();
// Ring of the fast power-analysis stream: 180,000 words of rows (plus 100 spare so that a row
// that starts below 180,000 may end beyond it), the row being processed and the row the reader
// writes next.
extern uint16_t TabEPA_Rapide[180000 + 100];
extern std::atomic<int> LecTabEPA_Rapide;
extern std::atomic<int> EcrTabEPA_Rapide;
// FFT stream: starts (1) or stops (0) it with the FFT window; 1 while the FPGA samples the FFT
// channel (else the per-sample chain fills the ring).
void DEMARRAGE_FFT(char on);
extern std::atomic<char> HorlogeFFT_Rapide;
// Recomputes the spectrum of the FFT window (main thread).
void RECALCULER_FFT();
void RECUP_DATA_SCOPE_XIL();

// ---- Per-sample chain ----

void FILTRAGE();
void CALCUL_THERMOCOUPLE_DIRECT();
void CAL_FREQUENCE();
void CAL_RMS();
void ACQUISITION_FFT();
void IT_ACQUIS_200();
void IT_ACQUIS_GLITCH();
void ACQUIS_FIC();

// ---- 5 ms tick ----

void CALC_ALARME();
void DECLENCH_5msec();
void ENVOIE_VAL_XIL();
void CAL_PENTE();
void CALCUL_TEMPS_REEL();
void IT_ACQUIS_5ms();

// ---- Housekeeping and main loop ----

void SUITE_ACQUISITION_AUXIL();
void LANCE_TRIGGER_AUXIL();
void AUXIL_CALCUL_FFT();
void LEC_SOUDURE();
void LEC_3Fils();
void ATTENTE_SCOPE_TRES_RAPIDE();
