// What the key dispatch and the base menu bar use of the timing diagnostics and the time cards:
// the timer reset and readout, and the clock synchronisation state.
#pragma once

#include <atomic>

// Clock source state: 0 manual clock, 1 source chosen but not synchronised, 2 synchronised
// (written by the time-synchronisation threads, read everywhere).
extern std::atomic<char> HeureOK;

