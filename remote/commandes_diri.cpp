// Remote commands of the Diri mode (main loop). With the mode off they are accepted and do
// nothing. Positions, numbers and lengths were range-checked by the command table.
#include <cstdio>
#include <cstring>

#include "app/coherence.h"
#include "core/varconf.h"
#include "customer/diri.h"
#include "customer/services.h"
#include "display/reticule_papier.h"
#include "paper/services.h"
#include "paper/textes.h"
#include "paper/tracer_memoire.h"
#include "remote/commandes.h"
#include "remote/var_itf.h"
#include "ui/menu_setup.h"

namespace {

bool Actif() { return DiriVudi != 0; }

void TexteTete(const char* texte) {
    std::memset(MessMarqueur_Diri, 0, sizeof MessMarqueur_Diri);
    std::snprintf(MessMarqueur_Diri, 121, "%.120s", texte);
}

// A text padded with blanks into n bytes.
void Remplir(char* dest, size_t n, const char* texte) {
    std::memset(dest, ' ', n);
    for (size_t i = 0; i < n && texte[i] != '\0'; ++i) dest[i] = texte[i];
}

}  // namespace

void RECEP_TXTMar() {
    if (Actif()) TexteTete(BufferNom);
}

void RECEP_TEXT() {
    if (!Actif()) return;
    PosMarqueurDiri3 = Argument_Itf[0];
    TexteTete(BufferNom);
    ENVOIE_TEXTE_HOR_TETE();
    DEMARRE_ANNOT_DIRI();
}

void RECEP_LINE() {
    if (Actif()) MARQ_DIRI(1);
}

void RECEP_MARQ() {
    if (!Actif()) return;
    const int n = Argument_Itf[0];
    if (n >= 1 && n <= 3) {
        MARQ_DIRI(n);
    } else if (n == 4) {
        PtCarTitre = 0;
        PtColTitre = 0;
        CalculTitre = 1;
    }
}

void RECEP_BANC() {
    if (!Actif()) return;
    MOD_CONFIG_DIRI(static_cast<char>(Argument_Itf[0]));
    SAUVE_REMOTE();
}

void RECEP_FREEZE() {
    if (Actif()) DIRI_FREEZE(Argument_Itf[0] == 1 ? 1 : 0);
}

void RECEP_ENRPAPIER() {
    if (Actif()) PAPIER_DIRI(Argument_Itf[0] == 1 ? 0 : 1);
}

void RECEP_ENRMEMOIRE() {
    if (Actif()) MEMOIRE_DIRI(Argument_Itf[0] == 1 ? 0 : 1);
}

void RECEP_HARDcopy() {
    if (Actif()) HARDCOPY_DIRI(Argument_Itf[0] == 1 ? 1 : 0);
}

void ENVOIE_HARDcopy() {
    NbMessReponse = 0;
    REPONSE_PAR(170);
}

// "1" while a memory plot is pending, else "0" (and the progress restarts), then the progress.
void EMIS_REP_HARDcopy() {
    Argument_Itf[NumArg_Itf] = 0;
    const bool enCours = HARDCOPY_EN_COURS_DIRI();
    if (!enCours) TauxEcrMem = 0;
    std::snprintf(MessRenvoyer, sizeof MessRenvoyer, "%d,%3d", enCours ? 1 : 0, static_cast<int>(TauxEcrMem));
}

void RECEP_POSLOG() {
    if (!Actif()) return;
    Config.PositionLogique = static_cast<char>(Argument_Itf[0]);
    Config.HautVoieLogique = static_cast<uint16_t>(Argument_Itf[1]);
    SAUVE_REMOTE();
    INITIALISATION_DES_RETICULES();
}

// NOMLOG n,NAME/1/0,'text': the name (10 characters) of logic input n, or its texts for the
// high and low states (8 characters; inputs 1 to 16 have room for them).
void RECEP_NOMLOG() {
    if (!Actif()) return;
    const int n = Argument_Itf[0] - 1;
    if (n < 0 || n >= 32) return;
    switch (Argument_Itf[1]) {
        case 0:
            std::memset(Config.NomVoieLog[n], 0, sizeof Config.NomVoieLog[n]);
            Remplir(Config.NomVoieLog[n], 10, BufferNom);
            break;
        case 1:
        case 2:
            if (n >= cNbLogiqueDiri) return;
            Remplir(Config.ZudaziDiri.NomMaxVoieLog[n + (Argument_Itf[1] == 2 ? cNbLogiqueDiri : 0)], 8, BufferNom);
            break;
        default: return;
    }
    SAUVE_REMOTE();
    INIT_LOGIQUE_DIRI();
}

void RECEP_NAMEFILE() {
    if (!Actif()) return;
    std::memset(Config.NomFicAuto, 0, 23);
    std::snprintf(Config.NomFicAuto, 23, "%.22s", BufferNom);
    Config.NomFicAuto[23] = 12;   // a name given here is valid as it stands
    COHER_SUP_NOM(Config.NomFicAuto, 22);
    SAUVE_REMOTE();
}
