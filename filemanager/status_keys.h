// The file manager's keys of the status file (app/status_file.h lists them). Main thread only.
#pragma once

#include "core/texte_status.h"

// Appends the recording read back for review, the text viewer's page and the file manager's
// list (its window, caption and visible rows).
void STATUS_CLES_STOCKAGE(tTexteStatus& t);
