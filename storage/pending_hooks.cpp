// Pending bodies of the storage entries the threads call: the USB thread only waits for the end
// of the run.
#include "core/startup_vars.h"
#include "platform/clock.h"
#include "storage/loop_hooks.h"

char Rejoue = 0;

void BOUCLE_USB() {
    while (FinProgramme.load(std::memory_order_relaxed) == 0) SleepMicros(20000);
}
