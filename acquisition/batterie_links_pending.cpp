// Pending body of the entry in acquisition/batterie_links.h: notes its call.
#include "acquisition/batterie_links.h"

#include "platform/calllog.h"

void AUXIL_BATTERIE() { NoteCall("AUXIL_BATTERIE"); }
