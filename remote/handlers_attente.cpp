// Handlers of the customer-mode commands, not built yet. Their records are in the table, so
// headers and arguments are parsed and checked; until the family is built its handlers refuse
// with error 3 and change nothing (a query then answers with empty values). Main loop only.
#include "remote/var_itf.h"

namespace {

void CommandeNonDisponible() {
    if (Erreur_Itf == 0) Erreur_Itf = 3;
    MessRenvoyer[0] = '\0';
    NbMessReponse = 0;
}

}  // namespace


// ---- Customer-mode commands ----

void EMIS_REP_HARDcopy() { CommandeNonDisponible(); }
void ENVOIE_HARDcopy() { CommandeNonDisponible(); }
void RECEP_BANC() { CommandeNonDisponible(); }
void RECEP_ENRMEMOIRE() { CommandeNonDisponible(); }
void RECEP_ENRPAPIER() { CommandeNonDisponible(); }
void RECEP_FREEZE() { CommandeNonDisponible(); }
void RECEP_HARDcopy() { CommandeNonDisponible(); }
void RECEP_LINE() { CommandeNonDisponible(); }
void RECEP_MARQ() { CommandeNonDisponible(); }
void RECEP_NAMEFILE() { CommandeNonDisponible(); }
void RECEP_NOMLOG() { CommandeNonDisponible(); }
void RECEP_POSLOG() { CommandeNonDisponible(); }
void RECEP_TEXT() { CommandeNonDisponible(); }
void RECEP_TXTMar() { CommandeNonDisponible(); }
