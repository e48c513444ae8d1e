// Number of physical analogue inputs fitted (set by board discovery); external channels are
// numbered right after them.
#pragma once

#include <cstdint>

extern uint8_t Entree_Maximum;
