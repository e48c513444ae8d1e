// Pending bodies of the graph-page entries used by the set-up repair: each notes its call.
#include "display/graph_links.h"

#include "platform/calllog.h"

void COHER_FENETRE() { NoteCall("COHER_FENETRE"); }
