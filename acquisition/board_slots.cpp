// Channel counts per board slot (filled by board discovery; slot 7 by the set-up load).
#include "acquisition/board_slots.h"

// Emulation before discovery: one six-channel board in slot 0, one function channel.
char NbVoieParCarte[8] = {6, 0, 0, 0, 0, 0, 0, 1};
