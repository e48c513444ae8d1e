// Count of physical analogue inputs found by board discovery.
#include "acquisition/inputs.h"

uint8_t Entree_Maximum = 6;   // emulation's one six-channel board until discovery runs
