// Pending bodies of the scaling entries the set-up repair calls (limits, range copies and the
// re-application of every channel): each notes its call until the scaling code replaces it.
#include "core/echelle_voie.h"
#include "platform/calllog.h"

void CALCUL_FLOAT(char /*ch*/) { NoteCall("CALCUL_FLOAT"); }
void COPIER_RANGE(char /*ch*/) { NoteCall("COPIER_RANGE"); }
void COHER_RANGE(char /*ch*/) { NoteCall("COHER_RANGE"); }
void SAUVER_RANGE(char /*ch*/) { NoteCall("SAUVER_RANGE"); }
void INIT_ENTREE() { NoteCall("INIT_ENTREE"); }
