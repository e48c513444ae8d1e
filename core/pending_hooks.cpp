// Pending bodies of the core entries the start-up calls; each notes its call.
#include "core/loop_hooks.h"
#include "platform/calllog.h"

