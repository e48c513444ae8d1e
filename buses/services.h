// Services of vehicle-bus acquisition used by the rest of the recorder: the CAN/LIN mode and its
// settings record, the frame CSV drain, the SENT/PWM stream and files, the bus windows' refresh
// and the SENT/PWM defaults of a set-up reset.
#pragma once

#include <atomic>

#include "buses/confcanlin.h"

// ---- CAN/LIN mode ----

// CAN/LIN settings in force (byte 54, CANLINSAVECSVPLAY: CSV log running).
extern tConfig_7395_CANLIN ConfigCANLIN;
// Vehicle-bus option (set from the option file).
extern char CANLIN;
// Lock word read by the recording start and the trace and mode keys.
extern int blocagecanlin;

// Start-up of the CAN/LIN interface, and restart when the option changes.
void CANLIN_INIT();
// Fast-thread step: asks the bus FPGA to deposit frames.
void requestCANData();
// 5 ms step: reads and merges the deposited frames.
void LECT_DONNEE_CANLIN();
// Main-loop step: drains the frame CSV buffer (flush 1 writes everything out).
void CAN_BUF_SAVETRAME_VIDE_SAVE(char flush);
// Settings coherence (after a factory reset and after every change).
void coherCANLIN();
// Update of the bus FPGA's flash.
void updateFPGAFlashSPI();
// Version of the bus FPGA.
int getFPGAVersion();
// Sends the decoded channels' trigger thresholds to the bus FPGA.
void updateWaveformTriggerThresholds();
// Warning window: a CAN frame CSV log is running.
void T_FENETRE_CANLIN_WARNINGCSVCANENCOUR();
// Main-page key that opens the CAN/LIN page.
void AJOUT_TOUCHE_CANLIN();
// Periodic refresh of the bus frame window and of the LIN settings window.
void CYC_CAN_MENUAFF();
void CYC_LIN_MENUCONF();

// ---- SENT/PWM ----

// SENT/PWM receiver usable; cleared before the measurement FPGA's flash is rewritten, read by
// the fast thread.
extern std::atomic<char> ValidHARD_SENT;

// Start-up of the SENT stream (outside CAN/LIN mode).
void INIT_GLOBAL_SENT();
// Fast-thread step: reads the SENT/PWM event ring.
void LIRE_DDRAM_SENT();
// 5 ms step: SENT/PWM countdowns.
void TST_CPT_SENT();
// Main-loop step: writes the pending SENT/PWM file lines.
void ENVOIE_VALEUR_SENT_TOTAL();
// Appends the SENT values to the file row (per recorded sample).
void ENVOIE_SENT_UN_SEUL();
// Opens the SENT/PWM channel files at the start of a recording to file.
void OUVRIR_FIC_SENT();
// Closes the SENT files at the end of an acquisition.
void FERMER_FICHIER_SENT();
// Writes the SPI line shadow to the SENT receiver's flash interface.
void ENVOIE_FLASH_SENT();
// Prints the SENT error counters to standard error (crash handler).
void PRINT_ERROR_SENT();
// Hook after each temperature conversion.
void TST_THERMO_SENT();
// Periodic refresh of the SENT/PWM page.
void CYC_SENTPWM();
// Main-page key that opens the SENT/PWM settings.
void AJOUT_TOUCHE_VORIZIVUZOR();
// SENT/PWM defaults of a set-up reset.
void INIT_VORIZIVUZOR();

// True when channel ch carries a signed bus signal; its bit count in *bits.
bool SIGNAL_BUS_SIGNE(char ch, int* bits);
