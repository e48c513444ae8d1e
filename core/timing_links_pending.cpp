// Pending body of the clock state (core/timing_links.h),
// weak, so the time-card code replaces it.
#include "core/timing_links.h"
#include "platform/calllog.h"

#define PENDING __attribute__((weak))

PENDING char HeureOK = 0;

