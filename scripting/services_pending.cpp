// Scripting and measurement services: globals and pending bodies. Each pending body records its
// call and gives the neutral result until the script engine, store, editor and measurement code
// replace it.
#include "scripting/services.h"

#include <cstdio>

#include "core/threads.h"
#include "platform/calllog.h"

int mode_saisie_script = 0;
char Valid_Option_Math = 0;
int HauteurMath = 0;


void TOUCHE_SUPPR() { NoteCall("TOUCHE_SUPPR"); }
void AJOUT_TAB() { NoteCall("AJOUT_TAB"); }
void SAUT_LIGNE() { NoteCall("SAUT_LIGNE"); }
void MOV_UP() { NoteCall("MOV_UP"); }
void MOV_DOWN() { NoteCall("MOV_DOWN"); }
void AFF_SCRIPT_CYCLIQUE() { NoteCall("AFF_SCRIPT_CYCLIQUE"); }

void INIT_MATH() { NoteCall("INIT_MATH"); }
void VALID_CALCUL_MATH() { NoteCall("VALID_CALCUL_MATH"); }
void ACTUALISATION_MATH() { NoteCall("ACTUALISATION_MATH"); }
void ONREACTUALISE_MATH() { NoteCall("ONREACTUALISE_MATH"); }
void ECR_ZONE_MATH() { NoteCall("ECR_ZONE_MATH"); }
bool SOURIS_MATH() { NoteCall("SOURIS_MATH"); return false; }
void SAUVE_MATH_FILE() { NoteCall("SAUVE_MATH_FILE"); }
// Records the two names for the checks until the script store renames them.
__attribute__((weak)) char DernierRenommageAncien[32];
__attribute__((weak)) char DernierRenommageNouveau[32];
__attribute__((weak)) void CHANGE_NOM_VOIE_SCRIPT(const char* old, const char* nouveau) {
    NoteCall("CHANGE_NOM_VOIE_SCRIPT");
    std::snprintf(DernierRenommageAncien, sizeof DernierRenommageAncien, "%s", old ? old : "");
    std::snprintf(DernierRenommageNouveau, sizeof DernierRenommageNouveau, "%s",
                  nouveau ? nouveau : "");
}
