// Pending bodies of the network entries the threads call.
#include "platform/calllog.h"
#include "remote/loop_hooks.h"

void INIT_CROND(char) { NoteCall("INIT_CROND"); }
