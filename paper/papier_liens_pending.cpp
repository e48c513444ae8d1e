// Pending bodies of the BMP image of a trace: they do nothing, so the paper writes no image
// until that work lands. The head tick calls the first one, so it notes no call.
#include "paper/papier_liens.h"

#include "platform/calllog.h"

void OUVRIR_FICHIER_LENT() { NoteCall("OUVRIR_FICHIER_LENT"); }
