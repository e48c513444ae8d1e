// Entries of other subsystems that the remote commands call, declared here for them
// (acquisition to memory, calibration, status lines, memory view, mode page, software update).
#pragma once

#include <cstdint>

#include "core/type_7381_1.h"
#include "settings/etalonnage.h"

// ---- Acquisition to memory ----

// ---- Calibration (settings) ----

// ---- Display, paper and pages ----

void TRIGGER_MIXTE_IHM();
// Mode key: 0 direct, 1 memory, 2 go/no-go, 3 file.
void T_MODE_DM(char mode);
void MODIF_MODE_EPA();

// ---- Test log of the file timing (test option) ----

// ---- Software update ----

// ---- Channel settings, logic inputs and function scripts ----

// Rewrites the script of function channel ch from its old-style function settings.

// ---- Paper page, speeds, title block and Vodor marks ----

