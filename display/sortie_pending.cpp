// Pending body of the output view entry: notes its call until the memory view replaces it.
#include "display/sortie.h"

#include "platform/calllog.h"

void T_SORTIE() { NoteCall("T_SORTIE"); }
