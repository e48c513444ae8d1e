// Pending bodies of the timing-diagnostic entries (core/timing_links.h):
// each notes its call. Weak, so the diagnostics and time-card code replace them.
#include "core/timing_links.h"
#include "platform/calllog.h"

#define PENDING __attribute__((weak))

PENDING void RESET_TIMER() { NoteCall("RESET_TIMER"); }
PENDING void AFF_TIMER() { NoteCall("AFF_TIMER"); }
