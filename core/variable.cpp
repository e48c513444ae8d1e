// Definitions of the core globals declared in core/variable.h.
#include "core/variable.h"

std::atomic<char> DemandeReinitialisation{0};
