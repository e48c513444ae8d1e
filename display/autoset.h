// Autoset: brings every recorded input to the smallest voltage range that holds its signal and
// sets the oscilloscope time base and trigger from channel 0. Main thread; blocks for several
// seconds, refreshing the display between its waits.
#pragma once

#include "core/type.h"

// Channels 0..71 whose range is settled during a run.
extern char OnATrouver[NB_VOIE_ANALOGIQUE];

// The whole autoset (graph page's soft-key menu).
void LANCE_AUTO_TRIGGER();
// Time-base code for channel 0's frequency (Hz): 25 below 1 Hz, else the first code from 16 to
// 25 whose ten divisions cover two periods.
int CODE_BASE_AUTOSET(float hz);
// Trigger level for the codes seen: 0 when the signal crosses mid-scale, else the middle's
// offset from it in thousandths of the half-scale.
int NIVEAU_TRIGGER_AUTOSET(int mn, int mx);

// The scope state, its draw request and the FPGA capture flag, RESET_SCOPE, ATTENTE_SCOPE,
// DEMANDE_TRACESCOPE and FREEZE_SCOPE are in acquisition/oscillo.h.
// 1 while the autoset runs (the feed only folds).
extern char AutoSet;
