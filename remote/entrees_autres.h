// Entries of other subsystems that the remote commands call, declared here for them
// (acquisition to memory, calibration, status lines, memory view, mode page, software update).
#pragma once

#include <cstdint>

#include "core/type_7381_1.h"
#include "settings/etalonnage.h"

// ---- Acquisition to memory ----

// Start key of the acquisition page: launches an acquisition when none runs.
void T_ACQUISITION();
// Launches an acquisition: alarm bit 32, state "waiting for the trigger".
void LANCEMENT_ACQUISITION();
// Aborts the running acquisition: the memory block is kept, alarm bit 64, state stopped.
void ABORT_ACQUIS();
// End of a memory acquisition: alarm bit 64.
void SUITE_ACQUISITION_MEMOIRE_1();
// 1 when the memory holds a valid block; index of the current block.
extern char Valid_Bloc;
extern char NumeroBlocAcqui;

// ---- Calibration (settings) ----

// The run's choices are in settings/etalonnage.h; these start and save it.
void APPEL_ETAL_REMOTE();
void APPEL_SAUVE_ETALONNAGE();
void T_ETAL();
void CHANGER_VALIDATION_FONCTION();

// ---- Display, paper and pages ----

void INIT_MEM(char mode);
void DEMANDE_TRACER_MEM_MANUEL();
void TRIGGER_MIXTE_IHM();
void AFFICH_VALID(void (*action)(), char kind);
void REVENIR_BLOCAGE();
// Mode key: 0 direct, 1 memory, 2 go/no-go, 3 file.
void T_MODE_DM(char mode);
void MODIF_MODE_EPA();

// ---- Test log of the file timing (test option) ----

void DEMARRAGE_TEST_TEMPS_FICHIER();

// ---- Software update ----

// 0 when an update package is present on the key.
uint8_t TESTER_SI_RELEASE(char mode);
// Installs the package; non-zero on success.
uint8_t VALID_RELEASE_PRG(char mode);

// ---- Channel settings, logic inputs and function scripts ----

// The state of the logic inputs as '0'/'1' characters, input 1 first, NUL-terminated (text: at
// least 33 bytes).
void CAL_MESS_LOGIQUE(char* text);
// Rewrites the script of function channel ch from its old-style function settings.

// ---- Paper page, speeds, title block and Vodor marks ----

// Prints the header (cartridge) page.
void APPEL_CARTOUCHE();
// Sets the chart speed (speed index + 5 x unit).
void MOD_VITESSE_LOG(int code);
// Result texts of the cursor measurements, one per line.
extern char MessMath[6][20];
