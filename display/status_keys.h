// The chart's and the display pages' keys of the status file (app/status_file.h lists them).
// Main thread only.
#pragma once

#include "core/texte_status.h"

// Appends the chart, cursors, memory window and numeric panel, the form over the graph, the
// chart bands, the time-base and status-line texts, what the chart drew (graph page), the soft
// keys, the bargraph panel and the text page's grid.
void STATUS_CLES_AFFICHAGE(tTexteStatus& t);
