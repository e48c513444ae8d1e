// Count of physical analogue inputs found by board discovery.
#include "acquisition/inputs.h"

uint8_t Entree_Maximum;
