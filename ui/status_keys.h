// The screen's keys of the status file (app/status_file.h lists them). Main thread only.
#pragma once

#include "core/texte_status.h"

// Waits until the server has read the last chart put, then appends the page and key context,
// the open list, message and warning texts, the names and numbers being typed, the controls of
// the open page and the base bar's icons.
void STATUS_CLES_IHM(tTexteStatus& t);
