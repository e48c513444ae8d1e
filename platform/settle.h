// Settling waits of the hardware (a relay pulse, an input settling after its set-up, a start-up
// step), kept apart from plain sleeps so that tests and benchmarks of the real-clock program
// can run them in virtual time: the wait keeps its length and place, nothing sleeps for it.
// Any thread may call these; the state lives with the clock (platform/clock.cpp).
#pragma once
#include <cstdint>

// Waits n microseconds for the hardware to settle. With virtual settle time on (and the real
// clock), it moves the program's monotonic and wall time on by n instead of sleeping; with the
// manual clock it is a sleep of that clock.
void SleepSettleMicros(int64_t n);
// Virtual settle time (VKR_VIRTUAL_WAITS=1, refused with the root "/"). The offset built up
// stays when it is turned off.
void SetVirtualSettle(bool on);
bool VirtualSettle();
int64_t VirtualSettleOffset();   // microseconds the settle waits moved the clock on
int64_t SettleTotalMicros();     // every settle wait of the run, slept or virtual
