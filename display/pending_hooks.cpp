// Pending bodies of the chart entries of other pages that the ticks, the housekeeping and the
// main loop call: the live XY plot, the bargraph minima and the text page. Each is replaced by
// its page's code.
#include "display/loop_hooks.h"
#include "platform/calllog.h"

void CAL_MINMAX_VOIE() {}
void AFF_GRA_TEXTE() { NoteCall("AFF_GRA_TEXTE"); }
