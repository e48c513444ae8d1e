// Channel counts per board slot (filled by board discovery; slot 7 by the set-up load).
#include "acquisition/board_slots.h"

char NbVoieParCarte[8];
