// Pending compile-window continuations (scripting/compilation_links.h): each notes its call.
// Weak, so the script editor's own definitions replace them.
#include "platform/calllog.h"
#include "scripting/compilation_links.h"

#define PENDING __attribute__((weak))

PENDING void (*RET_COMPILATION)() = nullptr;
PENDING void RETOUR_COMP_SORTIE() { NoteCall("RETOUR_COMP_SORTIE"); }
PENDING void RETOUR_COMP_FT() { NoteCall("RETOUR_COMP_FT"); }
PENDING void RETOUR_COMP_TRACE() { NoteCall("RETOUR_COMP_TRACE"); }
