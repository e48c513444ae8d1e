// Pending bodies of the acquisition entries used by the set-up repair: each notes its call.
#include "acquisition/acquisition_links.h"

#include "acquisition/board_tables.h"
#include "platform/calllog.h"

tTemps EchantMin_EPA = c200usec;

void INIT_VOIE_EXTERNE() {
    NoteCall("INIT_VOIE_EXTERNE");
    PresenceCarte[6] = cPasDeCarte;
    NbVoieParCarte[6] = 0;
    NumeroPremiereVoie[6] = Entree_Maximum;
    NoVoieMaxParCarte[6] = Entree_Maximum;
    NombreVoieFictive = 0;
    EntreeTotal = static_cast<uint8_t>(Entree_Maximum + 24);
}
void INIT_IMPULSEXT() { NoteCall("INIT_IMPULSEXT"); }
void CALCUL_ECHANTILLON() { NoteCall("CALCUL_ECHANTILLON"); }
void RESET_PENTE() { NoteCall("RESET_PENTE"); }
