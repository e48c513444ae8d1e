// Weak bodies of the per-sample engine and trigger entries the launch and the follow-on call,
// until that code is linked: each notes its call.
#include "acquisition/lancement.h"
#include "platform/calllog.h"

#define PENDING __attribute__((weak))

PENDING void INIT_ATTENTE_TRIGGER() { NoteCall("INIT_ATTENTE_TRIGGER"); }
PENDING void INIT_VAR_DECLENCHEMENT() { NoteCall("INIT_VAR_DECLENCHEMENT"); }
PENDING void INIT_VAR_DECL_MIXTE() { NoteCall("INIT_VAR_DECL_MIXTE"); }
PENDING void RAZ_MINMAX_ACQUIS() { NoteCall("RAZ_MINMAX_ACQUIS"); }
PENDING void VIDER_MEMOIRE_DDRAM() { NoteCall("VIDER_MEMOIRE_DDRAM"); }
