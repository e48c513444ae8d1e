// The measurement window's keys of the status file (app/status_file.h lists them). Main thread.
#pragma once

#include "core/texte_status.h"

// While measurements are shown on the graph page: the floating window's place and its lines as
// last drawn, for screen tests to press it and read what it shows.
void STATUS_CLES_SCRIPTS(tTexteStatus& t);
