// Scripting and measurement services: globals and pending bodies. Each pending body records its
// call and gives the neutral result until the script engine, store, editor and measurement code
// replace it.
#include "scripting/services.h"

#include "core/threads.h"
#include "platform/calllog.h"

int mode_saisie_script = 0;


void TOUCHE_SUPPR() { NoteCall("TOUCHE_SUPPR"); }
void AJOUT_TAB() { NoteCall("AJOUT_TAB"); }
void SAUT_LIGNE() { NoteCall("SAUT_LIGNE"); }
void MOV_UP() { NoteCall("MOV_UP"); }
void MOV_DOWN() { NoteCall("MOV_DOWN"); }
void AFF_SCRIPT_CYCLIQUE() { NoteCall("AFF_SCRIPT_CYCLIQUE"); }

