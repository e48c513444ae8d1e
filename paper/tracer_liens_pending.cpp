// Pending bodies of the entries of paper/tracer_liens.h: each records its call (except the
// head tick's) and gives the neutral answer, so a trace is never refused and no mark is added
// until the file manager, the SENT inputs and the customer modes land.
#include "paper/tracer_liens.h"

#include "platform/calllog.h"

