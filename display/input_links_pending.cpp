// Pending bodies of the graph-page entries the input dispatch calls (display/input_links.h):
// each notes its call. Weak, so the graph code that builds one replaces it.
#include "display/input_links.h"
#include "platform/calllog.h"

#define PENDING __attribute__((weak))

PENDING void SOURIS_CURSEUR_GRAPHE() { NoteCall("SOURIS_CURSEUR_GRAPHE"); }
PENDING void BOUGER_CURSEUR(uint16_t) { NoteCall("BOUGER_CURSEUR"); }
