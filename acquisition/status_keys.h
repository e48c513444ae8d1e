// The acquisition's keys of the status file (app/status_file.h lists them). Main thread only.
#pragma once

#include "core/texte_status.h"

// Appends the real-time ring's count and indices, the sample period and the oscilloscope's state
// and count of traces (for screen tests to wait for a new trace).
void STATUS_CLES_ACQUISITION(tTexteStatus& t);
