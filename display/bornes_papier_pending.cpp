// Pending body of the cursor texts printed after the scale labels: the cursor readouts on paper
// are built with the measurement cursors; until then no cursor line is added.
#include "display/bornes_papier.h"
#include "platform/calllog.h"

void INIT_BORNE_CURSEUR() { NoteCall("INIT_BORNE_CURSEUR"); }
