// Pending state of the storage entries the threads call: no recording is replayed. BOUCLE_USB
// is in storage/usb.cpp.
#include "storage/loop_hooks.h"

char Rejoue = 0;
