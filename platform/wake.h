// Wake-up events: a thread with nothing to do waits on its event until its next due time, and
// the threads that hand it work signal it. A signal given while the waiter is busy is kept: it
// ends the next wait at once. Any thread may signal; one thread waits.
#pragma once
#include <atomic>
#include <cstdint>

struct tWakeEvent {
  std::atomic<int> Fd{-1};   // eventfd; -1 until opened
};

// Opens the event (idempotent); false when the system refuses it.
bool OpenWakeEvent(tWakeEvent& e);
bool WakeEventOpen(const tWakeEvent& e);
// Wakes the waiter, or makes its next wait return at once. No effect on an event not open.
void SignalWakeEvent(tWakeEvent& e);
// Waits until the event is signalled, one of the `n` descriptors `inputs` is readable (or hung
// up), or `micros` have passed; then clears the event and tells whether it had been signalled.
// On the manual clock, or on an event not open, it is a sleep of `micros` (nothing else runs to
// signal it) and answers false.
bool WaitWakeEvent(tWakeEvent& e, int64_t micros, const int* inputs = nullptr, int n = 0);
