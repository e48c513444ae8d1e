// Remote test fixture: state reset, board set-up and the command driver.
#include "acquisition/etat_partage.h"
#include "remote_fixture.h"

#include <cstring>

#include "acquisition/board_slots.h"
#include "acquisition/board_tables.h"
#include "acquisition/inputs.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "remote/var_itf.h"

void CARTES_6_12_12() {
    const char genres[8] = {1, 2, 2, 0, 0, 0, 0, 10};
    const char voies[8] = {6, 12, 12, 0, 0, 0, 0, 1};
    int premier = 0;
    for (int s = 0; s < 8; ++s) {
        PresenceCarte[s] = genres[s];
        NbVoieParCarte[s] = voies[s];
        NumeroPremiereVoie[s] = static_cast<uint8_t>(s == 7 ? 72 : premier);
        if (s < 6) premier += voies[s];
        NoVoieMaxParCarte[s] = static_cast<uint8_t>(s == 7 ? 72 : premier);
    }
    Entree_Maximum = 30;
    NombreVoieFictive = 0;
}

void RAZ_ETAT_REMOTE_TEST() {
    RAZ_RECEPTION_ITF();
    pEcrBufRecep = 0;
    pLecBufRecep = 0;
    NbMessageInterf = 0;
    BufRecepPlein = false;
    TraitMessage = 0;
    DemandeRazReception = 0;
    {
        std::lock_guard<std::mutex> verrou(verrouEmission);
        pEcrBufEmis = 0;
        BufEmisPlein = false;
        UnMessageEstLa = 0;
    }
    TabRecupBin = 0;
    Erreur_Itf = 0;
    Erreur_Itf_Preced = 0;
    MessageVide = 0;
    Noeud_Itf = 0;
    std::memset(Sauve_Noeud_Itf, 0, sizeof Sauve_Noeud_Itf);
    std::memset(MessageDebug, 0, sizeof MessageDebug);
    LigneDebug = 0;
    RegEtatSTB = 0;
    RegValidSRQ = 0;
    RegEtatStd = 0;
    RegValidStd = 0;
    RegEtatAlarm = 0;
    RegValidAlarm = 0;
    RegValidPpoll = 0;
    ModeRemote = 1;
    AppelRem = 0;
    ValidPassw = 0;
    ModeTestTCPIP = 0;
    BlocClavRS232 = 0;
    std::memset(&Config, 0, sizeof Config);
    Config.TypeCnf = 33;
    std::memset(&ConfBase, 0, sizeof ConfBase);
    TriggerREMOTE = &Config.TrigDepart.Trigger;
    DecalNombreVoie = 72;
    AlarmeParser = 1;
    Valid_Bloc = 0;
    NumeroBlocAcqui = 0;
    ImprimanteExterne = 0;
}

int Executer(const std::string& text, int maxPasses) {
    size_t fait = 0;
    int passes = 0;
    for (;;) {
        if (fait < text.size())
            fait += static_cast<size_t>(COPIE_RECEPTION_TCPIP(text.data() + fait, static_cast<int>(text.size() - fait)));
        const int avant = passes;
        while (NbMessageInterf.load() > 0 && passes < maxPasses) {
            TRAIT_MESSAGE_INTERF();
            ++passes;
        }
        if (fait >= text.size() || passes >= maxPasses || passes == avant) break;
    }
    return passes;
}

std::string PrendreReponse() {
    static char tampon[TAILLE_BUF_EMIS + 1];
    const int n = PREND_EMISSION_TCPIP(tampon, sizeof tampon);
    FIN_EMISSION_TCPIP();
    return std::string(tampon, static_cast<size_t>(n > 0 ? n : 0));
}

std::string Question(const std::string& text) {
    Executer(text);
    return PrendreReponse();
}

void RemoteTest::SetUp() {
    TempRootTest::SetUp();
    RAZ_ETAT_REMOTE_TEST();
    CARTES_6_12_12();
}
