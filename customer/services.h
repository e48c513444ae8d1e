// Services of the customer-specific modes used by the rest of the recorder: the Diri mode
// (logic-input remote control, labels, status line and paper markers), the Vezezivo track
// markers and the Dorire disk-space keeper.
#pragma once

#include <atomic>
#include <cstdint>

// ---- Mode flags ----

// Diri mode on (option "REZU"); changes the row pacing, the labels and the status line.
extern char DiriVudi;
// 1 when the Diri mode asks for the chart borders to be redrawn.
extern char AffBorneDiri;
// Pending video mark (0..3), folded into bits 14-15 of the next logic row and cleared there.
extern std::atomic<char> MarqueurVideo;

// ---- Diri mode ----

// Start-up of the Diri mode after the initialisation.
void INIT_DEPART_DIRI();
// Per sample row: decodes the logic-input remote control.
void TEST_LOGIQUE_DIRI();
// Housekeeping step: executes the queued Diri command.
void AUXIL_DIRI_VUDI();
// Front keys mapped to Diri commands (outside the name-entry context, codes up to 78).
void TEST_DIRI(int code);
// Restarts the Diri simulation after Config.ChoixConfigDIRI changed.
void INIT_SIMUL_DIRI();
// Prepares and starts the Diri paper annotations.
void INIT_ANNOT_DIRI();
void DEMARRE_ANNOT_DIRI();
// Name of logic input `input` as the Diri mode writes it, on `width` characters; the two
// trailing flags are the legend options (the logic-name lookup passes 1, 0).
void CALCUL_MESS_LOG(char* text, uint8_t input, uint8_t width, char flag1, char flag2);
// Upper scale annotation of the customer full-screen mode, drawn after the labels.
void AFF_BORNE_HAUT_SUP_DIRI();
// Customer status words in place of the status line in the customer full-screen mode.
void STATUS_DIRI();

// ---- Vezezivo mode ----

// Start-up when its option is read.
void INIT_VEZEZIVO();
// Per sample row: logic inputs that request marker lines.
void LOGIQUE_VEZEZIVO();
// Digit keys 48..57 select a paper text marker (outside the name-entry context).
void TEST_VEZEZIVO(int code);

// ---- Dorire mode ----

// Starts the Dorire thread when that mode is on (background start-up).
void TACHE_DORIRE();
// Extra-thread step: the Dorire warning sound.
void SON_DORIRE();
