// The paper's keys of the status file (app/status_file.h lists them). Main thread only.
#pragma once

#include "core/texte_status.h"

// Appends the paper emulation ring (next line written, lines a full ring dropped, paper dots in
// the strip's rows, next line drawn) and the paper's motion with the strip's ring.
void STATUS_CLES_PAPIER(tTexteStatus& t);
