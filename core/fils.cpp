// The deferred-procedure slots and the millisecond wait (core/fils.h). Any thread.
#include "core/fils.h"

#include "platform/clock.h"

void (*ProcLente)() = nullptr;
std::atomic<char> AppelProcLente{0};
void (*ProcIHM)() = nullptr;
std::atomic<char> AppelProcIHM{0};
void (*ProcFINIHM)() = nullptr;
std::atomic<char> TacheIHMSupFin{0};

void ATTENTE_MILLISEC(uint16_t ms) {
    int64_t us = static_cast<int64_t>(ms) * 1000;
    while (us >= 1000000) {
        SleepMicros(1000000);
        us -= 1000000;
    }
    if (us > 0) SleepMicros(us);
}
