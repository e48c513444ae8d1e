// Pending body of the navigation form's name keeper: records its call.
#include "storage/gestionnaire_links.h"

#include "platform/calllog.h"

void SAV_NOMFICHIER() { NoteCall("SAV_NOMFICHIER"); }
