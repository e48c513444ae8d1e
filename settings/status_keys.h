// The settings' keys of the status file (app/status_file.h lists them). Main thread only.
#pragma once

#include "core/texte_status.h"

// Appends the channel the channel window shows (or last showed).
void STATUS_CLES_REGLAGES(tTexteStatus& t);
