// Pending bodies of paper/imprimante_liens.h: each records its call; no window is shown and
// nothing is printed on an external printer until the print pages land.
#include "paper/imprimante_liens.h"

#include "platform/calllog.h"

void FEN_IMPRESSION_EN_COURS() { NoteCall("FEN_IMPRESSION_EN_COURS"); }
void CREATION_FICHIER_PRINTER() { NoteCall("CREATION_FICHIER_PRINTER"); }
void ImpressionFtVKR() { NoteCall("ImpressionFtVKR"); }
void CO_EPA() { NoteCall("CO_EPA"); }
