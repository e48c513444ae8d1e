// Pending bodies of the entries in storage/fichier_links.h: each records its call. Weak, so the
// owner's definition replaces it.
#include "storage/fichier_links.h"

#include "platform/calllog.h"

#define PENDING __attribute__((weak))

PENDING void CHOIX_REFERENCE_TEXTE() { NoteCall("CHOIX_REFERENCE_TEXTE"); }
PENDING void CHOIX_FIC_REFERENCE() { NoteCall("CHOIX_FIC_REFERENCE"); }
