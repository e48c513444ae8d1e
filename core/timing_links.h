// What the key dispatch and the base menu bar use of the timing diagnostics and the time cards:
// the timer reset and readout, and the clock synchronisation state. The pending bodies
// (core/timing_links_pending.cpp) note their calls until the diagnostics replace them.
#pragma once

// Clock source state: 0 unknown, 1 time card running, 2 synchronised.
extern char HeureOK;

// Resets the timing measures.
void RESET_TIMER();
// Timing readout at the top of the screen (debug mode).
void AFF_TIMER();
