// Pending bodies of the page entries the input dispatch, the pop-ups and the base menu bar call
// (ui/page_links.h): each notes its call and answers false. Weak, so the page that builds one
// replaces it.
#include "platform/calllog.h"
#include "ui/page_links.h"

#define PENDING __attribute__((weak))

PENDING void T_AVANCE_PAPIER() { NoteCall("T_AVANCE_PAPIER"); }

PENDING void T_COMPLET() { NoteCall("T_COMPLET"); }
PENDING bool TESTER_MODE_EXPERT() { NoteCall("TESTER_MODE_EXPERT"); return false; }
