// What the threads share with every folder: the deferred-procedure slots (a folder stores a
// procedure and raises its flag; the thread named beside the slot runs it) and the millisecond
// wait. The threads themselves are started in app/threads.h.
#pragma once

#include <atomic>
#include <cstdint>

// ---- Deferred procedures (a slot and its flag) ----

extern void (*ProcLente)();                 // slow thread, on every pass once armed
extern std::atomic<char> AppelProcLente;
extern void (*ProcIHM)();                   // IHM thread, once per flag
extern std::atomic<char> AppelProcIHM;
extern void (*ProcFINIHM)();                // housekeeping, once per flag
extern std::atomic<char> TacheIHMSupFin;

// ---- Delays ----

// Sleeps ms milliseconds in slices of at most one second.
void ATTENTE_MILLISEC(uint16_t ms);
