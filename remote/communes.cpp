// Handlers of the common commands (*IDN?, *CLS, *ESE ...), of the status and error queries,
// of remote/local switching, keyboard lock, serial numbers, software update and remote
// calibration, the main-loop service that enters remote mode at a new connection, and the wait
// after a failed password. Main loop only, but ATTENTE_PASSW (any thread: the transport and the
// main loop's wake-up test ask it); the registers are changed through remote/statut.cpp.
#include <cstdio>
#include <cstring>

#include "acquisition/board_tables.h"
#include "acquisition/vareepr.h"
#include "app/coherence.h"
#include "core/config_store.h"
#include "core/option_vars.h"
#include "core/options.h"
#include "app/release.h"
#include "core/type.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/ligne_status.h"
#include "platform/clock.h"
#include "platform/runner.h"
#include "remote/commandes.h"
#include "remote/password.h"
#include "remote/table_itf.h"
#include "remote/tcpip_log.h"
#include "remote/var_itf.h"
#include "settings/etalonnage.h"
#include "settings/page_etalonnage.h"
#include "ui/menu_fi.h"

char BlocClavRS232 = 0;
std::atomic<char> AppelEtal{0};
char StatusErreurTCPIP = 0;
char MessageStat[256] = {};
char UpgradeOK = 0;

namespace {

// A reply argument that is the handler-filled text MessRenvoyer.
void ReponseTexte(const char* texte) {
    snprintf(MessRenvoyer, sizeof MessRenvoyer, "%s", texte);
    Argument_Itf[NumArg_Itf] = 0;
}

void ValeurEntiere(int valeur, int largeur) {
    Argument_Itf[0] = valeur;
    LongChaineArg = static_cast<char>(largeur);
}

void Calibration(uint8_t choix) {
    ChoixElecV = choix;
    ChoixNbEntEtalonne = Argument_Itf[0] == 0 ? 0 : 1;
    EntreeEtalonne = static_cast<uint8_t>(Argument_Itf[0] == 0 ? 0 : Argument_Itf[0] - 1);
    TensionV = static_cast<uint8_t>(Argument_Itf[1]);
    APPEL_ETAL_REMOTE();
}

}  // namespace

void REPONSE_PAR(uint8_t n) {
    NbMessReponse = 1;
    NumMessReponse[0] = static_cast<char>(n);
}

void SAUVE_REMOTE() { SAUVE_GLOBAL(); }

// ---- Identification ----

void EMIS_Rep_IDN() { REPONSE_PAR(cMessIDN); }

void EMIS_IDN() {
    char titre[512];
    CALCUL_TITRE_VERSION_N(titre, sizeof titre);
    snprintf(MessRenvoyer, sizeof MessRenvoyer, "%s (N:%05d)", titre, static_cast<int>(ConfApp.NumSerieAppareil));
    Argument_Itf[NumArg_Itf] = 0;
}

void EMIS_REP_OPT() { REPONSE_PAR(cMessOPT); }

void EMIS_OPT() {
    char texte[256] = {};
    size_t l = 0;
    if (ImprimanteExterne == 0) l += static_cast<size_t>(snprintf(texte, sizeof texte, "InternalPrint:OFF;"));
    for (int n = 1; n <= 6 && l < sizeof texte; ++n) {
        const char genre = PresenceCarte[n - 1];
        if (genre == cPasDeCarte) break;
        const char* nom = "";
        switch (genre) {
            case cCarteRapide: nom = "6Chan"; break;
            case cCarteLente: nom = "12Chan"; break;
            case cCarteJauge: nom = Validite_PT1000 == 1 ? "6Chan Gauge_PT1000" : "6Chan Gauge"; break;
            case cCarte1000V: nom = "6Chan 1000V"; break;
            default: break;
        }
        l += static_cast<size_t>(snprintf(texte + l, sizeof texte - l, "Board %1d=%s;", n, nom));
    }
    ReponseTexte(texte);
}

// ---- Remote and local ----

void RECEP_LOC() {
    {
        std::lock_guard<std::mutex> verrou(verrouEmission);
        pEcrBufEmis = 0;
        BufEmisPlein = false;
        UnMessageEstLa = 0;
        Emission_Bloquee = 1;
        RESET_TabRecup();
        TypeBufEmis_Itf = 0;
        CLR_SRQ_STB(16);
    }
    PASSER_EN_LOCAL();
    FIN_ENVOIE_TCPIP();
    FERMER_FENETRE_DEBUG();
}

void PASSER_EN_LOCAL() {
    ModeRemote = 0;
    // The remote mode a connection's acceptance still has to enter (AppelRem, taken by the next
    // housekeeping pass) is void once local mode is chosen after it: *LOC sent at once after
    // connecting would else be undone.
    AppelRem = 0;
}

void RECEP_REM() {
    if (ValidPassw != 1) ModeRemote = 1;
}

void APPEL_PROC_REMOTE() {
    if (AppelRem.load() == 1) {
        if (ValidPassw != 1) ModeRemote = 1;
        AppelRem = 0;
    }
    if (AppelEtal.load() == 1) {
        T_ETAL();
        AppelEtal = 0;
    }
}

void RECEP_RST() { REINITIALISER_CONFIG(); }

std::atomic<int> EchecsPassw{0};
std::atomic<int64_t> FinAttentePassw{0};

int64_t DELAI_ECHEC_PASSW(int n) {
    if (n < 1) return 0;
    return static_cast<int64_t>(500000) << (n > 6 ? 5 : n - 1);
}

bool ATTENTE_PASSW() { return MonoMicros() < FinAttentePassw.load(std::memory_order_acquire); }

void APPEL_PASSW() {
    if (TEST_PASSWORD() == 0) {
        ModeRemote = 1;
        EchecsPassw = 0;
        return;
    }
    // The password also opens VNC and FTP: each failure in a row holds the remote input longer,
    // so that the port cannot be used to try passwords at its command rate.
    const int n = EchecsPassw.load() < 1000 ? EchecsPassw.load() + 1 : 1000;
    EchecsPassw = n;
    FinAttentePassw.store(MonoMicros() + DELAI_ECHEC_PASSW(n), std::memory_order_release);
}

void ENVOIE_PASSW() {
    snprintf(BufferNom, sizeof BufferNom, "%s", ModeRemote.load() == 1 ? "OK" : "Error");
}

// ---- Registers ----

void RECEP_CLS() {
    CLR_SRQ_ALARM();
    CLR_SRQ_STD();
}

void EMIS_REP_REG() { REPONSE_PAR(static_cast<uint8_t>(NumMess_Itf - 1)); }

void EMIS_STB() { ValeurEntiere(RegEtatSTB.load(), 3); }
void RECEP_SRE() { ECRIRE_SRE(static_cast<uint8_t>(Argument_Itf[0])); }
void EMIS_SRE() { ValeurEntiere(RegValidSRQ.load(), 3); }
void EMIS_ESR() { ValeurEntiere(LIRE_ET_EFFACER_ESR(), 3); }
void RECEP_ESE() { ECRIRE_ESE(static_cast<uint8_t>(Argument_Itf[0])); }
void EMIS_ESE() { ValeurEntiere(RegValidStd.load(), 3); }

void RECEP_PRE() { RegValidPpoll = static_cast<unsigned>(ArgumentReel_Itf[0]); }

void EMIS_PRE() {
    ArgumentReel_Itf[0] = static_cast<float>(RegValidPpoll);
    LongChaineArg = static_cast<char>(128 | 5);
}

void EMIS_IST() { ValeurEntiere(Etat_ist, 1); }
void EMIS_TST() { ValeurEntiere(0, 1); }
void EMIS_OPC() { LongChaineArg = 0; }

void EMIS_ERRor() { ValeurEntiere(Erreur_Itf_Preced, 2); }

void RECEP_SRQ_ENABLE() { ECRIRE_VALID_ALARME(Argument_Itf[0]); }
void EMIS_SRQ_ENABLE() { ValeurEntiere(RegValidAlarm.load(), 5); }
void EMIS_SRQ_TYPE() { ValeurEntiere(LIRE_ET_EFFACER_ALARME(), 5); }

bool TEST_ERREUR_OPC() { return NumMess_Itf == cMessOPC && Erreur_Itf == 4; }

void RESET_TabRecup() {
    MaxTabRecup = 0;
    TabRecupValid = 0;
    TabRecupBin = 0;
}

// ---- Status lines and error text ----

void EMIS_STAtus() {
    if (Config.ModeAcqui != 0 && __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) == cAcquisTransArret) {
        std::memset(MessageStatus, 0, sizeof MessageStatus);
        CALCUL_STATUS_TRACER();
        if (__atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED) != cTracer_Arret) APPEL_TRACE_STATUS();
    }
    REPONSE_PAR(cMessSTAtus_Rep);
}

void EMIS_STAtus_Rep() {
    // The four status lines: the first always, the others when not empty, after a line feed.
    char texte[4 * (cLongLigneStatus + 1) + 1];
    size_t l = static_cast<size_t>(snprintf(texte, sizeof texte, "%.*s", cLongLigneStatus, MessageStatus[0]));
    for (int i = 1; i < 4; ++i) {
        if (MessageStatus[i][0] == '\0') continue;
        l += static_cast<size_t>(snprintf(texte + l, sizeof texte - l, "\n%.*s", cLongLigneStatus, MessageStatus[i]));
    }
    ReponseTexte(texte);
}

void EMIS_ERSTAtus() { REPONSE_PAR(cMessERSTAtus_Rep); }

void EMIS_ERSTAtus_Rep() {
    if (StatusErreurTCPIP == 0) {
        ReponseTexte("0");
        return;
    }
    // The box's lines, one reply line each: the last one's line feed dropped, else the
    // terminator after it made an empty line that the client took for its next query's reply.
    char texte[sizeof MessageStat];
    snprintf(texte, sizeof texte, "%.*s", static_cast<int>(strnlen(MessageStat, sizeof MessageStat - 1)), MessageStat);
    const size_t l = strlen(texte);
    if (l > 0 && texte[l - 1] == '\n') texte[l - 1] = '\0';
    ReponseTexte(texte);
    StatusErreurTCPIP = 0;
}

// ---- Serial numbers ----

void RECEP_SERIal() {
    ConfApp.NumSerieAppareil = static_cast<uint16_t>(Argument_Itf[0]);
    for (int i = 0; i < 6; ++i) NumSerieCarte[i] = static_cast<uint16_t>(Argument_Itf[i + 1]);
    SAUVE_CONF_APPAREIL();
}

void EMIS_SERIal() {
    Argument_Itf[0] = ConfApp.NumSerieAppareil;
    for (int i = 0; i < 6; ++i) Argument_Itf[i + 1] = NumSerieCarte[i];
    LongChaineArg = 4;
}

// ---- Keyboard lock ----

void BLOCCLAV() {
    if (Argument_Itf[0] == 1) {
        BlocClavRS232 = 1;
        ConfBase.BlocageClavier = MOT_VALIDE;
        AFFICHE_BLOCAGE_CLAVIER();
    } else {
        BlocClavRS232 = 0;
        ConfBase.BlocageClavier = 0;
        REVENIR_BLOCAGE();
    }
    SAUVE_REMOTE();
}

// ---- Software update ----

void RECEP_UPGRADE() {
    if (Argument_Itf[0] == 1) {
        System("reboot -f");
        return;
    }
    if (TESTER_SI_RELEASE(0) != 0)
        UpgradeOK = 1;
    else
        UpgradeOK = VALID_RELEASE_PRG(0) != 0 ? 2 : 1;
}

void EMIS_UPGRADE() { REPONSE_PAR(cMessUPGrade_Rep); }

void EMISRep_UPGRADE() { ReponseTexte(UpgradeOK == 1 ? "error" : UpgradeOK == 2 ? "ok" : "null"); }

// ---- Remote calibration ----

void RECEP_ADJust_GAIn() { Calibration(0); }
void RECEP_ADJust_PWM() { Calibration(1); }
void RECEP_ADJust_PT100() { Calibration(3); }
void RECEP_ADJust_GAUge() { Calibration(4); }
// The Pt100 sequence: its step chooses the probe (9 and 12 a Pt1000).
void RECEP_ADJust_PT1000() { Calibration(3); }

void RECEP_ADJust_VALid() {
    SauvegardeUsine = static_cast<char>(Argument_Itf[0]);
    APPEL_SAUVE_ETALONNAGE();
}
