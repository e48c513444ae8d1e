// Pending file-manager entries: each records its call. METTRE_DANS_POUBELLE is in
// storage/poubelle.cpp.
#include "storage/gestionnaire_links.h"

#include "platform/calllog.h"

void SAV_NOMFICHIER() { NoteCall("SAV_NOMFICHIER"); }
