// Pending bodies of what the live chart and its page use of parts built elsewhere
// (display/chart_links.h): each notes its call, except those run per sample or per row on the
// fast thread, which stay silent. Weak, so the owner's definition replaces each one.
#include "display/chart_links.h"

#include <cstdio>

#include "platform/calllog.h"
#include "ui/contexte_ihm.h"

#define PENDING __attribute__((weak))

PENDING char AfficherAcquisLente = 0;



PENDING void CHOIX_VOIE_DECL() { NoteCall("CHOIX_VOIE_DECL"); }
PENDING char DemandeTracerMem = 0;

PENDING void AFF_FENETRE_BLOC() { NoteCall("AFF_FENETRE_BLOC"); }
