// Remote and network entries called by the threads. The network code fills the bodies in
// remote/pending_hooks.cpp; the signatures stay.
#pragma once

// Soft-thread start: scheduled jobs (0 = start-up).
void INIT_CROND(char mode);
