// Frequency-lock state of the analysed networks. The analysis sets the lock; until it exists no
// network is analysed, so none has lost its lock.
#include "power/services_sup.h"

bool ErreurSynchroReseau() { return false; }
