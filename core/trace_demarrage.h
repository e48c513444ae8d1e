// Start-up timing: with VKR_STARTUP_TRACE=1 in the environment, each start-up stage prints
// "startup <stage> <monotonic microseconds>" to stderr as it ends (any thread), so that the
// wall time between exec and the first graph page can be split by stage.
#pragma once

void TRACE_DEMARRAGE(const char* etape);
