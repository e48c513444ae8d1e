// Remote handlers of the recording mode, the channels switched on, the start and stop
// conditions and the running of a recording (MODe, FUNCtion, VALid, ONOff, START, STOP, RECord,
// PLOTRec). They edit Config in place, call the operations of the instrument's own pages and save.
// Main loop only.
#include <cstdio>
#include <cstring>

#include "acquisition/lancement.h"
#include "core/config_store.h"
#include "core/onoff.h"
#include "core/reglages_utilisateur.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/reticule_papier.h"
#include "paper/impression.h"
#include "paper/services.h"
#include "paper/tracer.h"
#include "paper/tracer_memoire.h"
#include "remote/commandes.h"
#include "remote/table_itf.h"
#include "remote/tcpip_log.h"
#include "remote/var_itf.h"
#include "settings/selection_voies.h"
#include "settings/services.h"
#include "ui/choix_mode.h"

tTrigger_7381_1* TriggerREMOTE = &Config.TrigDepart.Trigger;
char DecalNombreVoie = 72;
char AlarmeParser = 1;

namespace {

enum tModeItf { cModeDirect = 0, cModeMemoire = 1, cModeGabarit = 2, cModeFichier = 3, cModeEPA = 4 };

// The recording mode as the MODe query reports it.
tModeItf ModeCourant() {
    if (Config.Valid_Epa_1000 != 0) return cModeEPA;
    if (Config.ModeAcqui == 0) return cModeDirect;
    if (Config.ModeFichier == 1) return cModeFichier;
    if (Config.ValidGabarit == 1) return cModeGabarit;
    return cModeMemoire;
}

// Memory mode for the stop conditions: any recording mode other than direct (file and go/no-go
// included).
bool ModeMemoire() { return Config.ModeAcqui != 0; }

tAcquisTrans EtatAcquisition() { return __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED); }
tTracer EtatTrace() { return __atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED); }

void Erreur3() {
    if (Erreur_Itf == 0) Erreur_Itf = 3;
}

}  // namespace

// ---- MODe ----

void RECEP_MODE() {
    const int m = Argument_Itf[0];
    if (m == 5) {   // TCPTEST
        MODIF_MODE_TEST_TCPIP(1);
        DEMARRAGE_ENVOIE_TCPIP();
        return;
    }
    if (m == 6) {   // NOTEST
        MODIF_MODE_TEST_TCPIP(0);
        FIN_ENVOIE_TCPIP();
        return;
    }
    // Only while nothing is plotting or acquiring; otherwise accepted without effect.
    if (EtatTrace() != cTracer_Arret || EtatAcquisition() != cAcquisTransArret) return;
    if (m == 4)
        MODIF_MODE_EPA();
    else
        T_MODE_DM(static_cast<char>(m));
}

void ENVOIE_MODE() { Argument_Itf[0] = ModeCourant(); }

// ---- Function channels, channels switched on ----

void RECEP_VALIDFUNC() {
    Config.OnOffPap.ValiditeFonction = static_cast<char>(Argument_Itf[0]);
    CHANGER_VALIDATION_FONCTION();
    SAUVE_REMOTE();
}

void ENVOIE_VALIDFUNC() { Argument_Itf[0] = Config.OnOffPap.ValiditeFonction != 0 ? 1 : 0; }

void RECEP_VALID() {
    const uint8_t ch = INV_CAL_Mess_NumVoie(Argument_Itf[0]);
    const bool on = Argument_Itf[1] == 1;
    tOn_Off_7381_1& set = Config.OnOffPap;
    if (ch == cVoieToutes) {
        for (int c = 0; c < NB_VOIE_ANALOGIQUE; ++c)
            on ? AJOUT_ONOFF(&set, c) : ENLEVE_ONOFF(&set, c);
        for (int c = PREMIERE_VOIE_FONCTION; c < NB_VOIE; ++c)
            (on && set.ValiditeFonction != 0) ? AJOUT_ONOFF(&set, c) : ENLEVE_ONOFF(&set, c);
    } else if (ch == cVoieLogiqueItf) {
        on ? AJOUT_ONOFF(&set, cVoieLogiqueItf) : ENLEVE_ONOFF(&set, cVoieLogiqueItf);
    } else if (!VOIE_REMOTE_EXISTE(ch)) {
        Erreur3();
        return;
    } else if (TST_B_ONOFF(set, ch) != on) {
        ONOFF_M(ch, 0);
    }
    RETIC_VEZEZIVO();
    COHER_ONOFF(&set);
    tOn_Off_7381_1* ecran = ONOFF_LCD_COURANT();
    if (ecran != nullptr && ecran != &set) *ecran = set;
    SAUVE_REMOTE();
}

void EMIS_VALID() { REPONSE_PAR(cMessVALID_Rep); }

void EMIS_REP_VALID() {
    size_t l = 0;
    MessRenvoyer[0] = '\0';
    char mot[8];
    for (int c = 0; c < NB_VOIE; ++c) {
        if (!VRAI_TST_B_ONOFF(Config.OnOffPap, c)) continue;
        MOT_VOIE_REMOTE(mot, sizeof mot, static_cast<uint8_t>(c));
        l += static_cast<size_t>(snprintf(MessRenvoyer + l, sizeof MessRenvoyer - l, "%s,", mot));
    }
    if (TST_B_ONOFF(Config.OnOffPap, cVoieLogiqueItf)) snprintf(MessRenvoyer + l, sizeof MessRenvoyer - l, "LOG");
    Argument_Itf[NumArg_Itf] = 0;
}

void RECEP_ONOFF() {
    const uint8_t ch = static_cast<uint8_t>(Entree_Courante);
    if (!VOIE_REMOTE_EXISTE(ch)) {
        Erreur3();
        return;
    }
    if (TST_B_ONOFF(Config.OnOffPap, ch) != (Argument_Itf[0] == 1)) ONOFF_M(ch, 0);
    SAUVE_REMOTE();
}

void EMIS_ONOFF() { Argument_Itf[0] = TST_B_ONOFF(Config.OnOffPap, static_cast<uint8_t>(Entree_Courante)) ? 1 : 0; }

// ---- Start and stop conditions ----

void ENVOIE_START() {
    const tTrig_7381_1& t = Config.TrigDepart;
    TriggerREMOTE = &Config.TrigDepart.Trigger;
    switch (t.Type) {
        case 1: REPONSE_PAR(cMessSTART_TRIG); break;
        case 2: REPONSE_PAR(t.Attente == 0 ? cMessSTART_WAIt : cMessSTART_DATe); break;
        case 3: REPONSE_PAR(cMessSTART_AUTO); break;
        default: REPONSE_PAR(cMessSTART_MANual); break;
    }
}

void ENVOIE_STOP() {
    const tTrig_7381_1& t = Config.TrigArret;
    TriggerREMOTE = &Config.TrigArret.Trigger;
    if (ModeMemoire()) {
        REPONSE_PAR(t.Type == 1 ? cMessSTOP_TRIG : cMessSTOP_AUTO);
        return;
    }
    switch (t.Type) {
        case 1: REPONSE_PAR(cMessSTOP_TRIG); break;
        case 2: REPONSE_PAR(t.Attente == 0 ? cMessSTOP_WAIt : cMessSTOP_DATe); break;
        case 3: REPONSE_PAR(cMessSTOP_LENGth); break;
        default: REPONSE_PAR(cMessSTOP_MANual); break;
    }
}

void RECEP_START_MANual() {
    TYPE_DECLENCHEMENT(Config.TrigDepart, 0);
    SAUVE_REMOTE();
}

void RECEP_START_TRIG() {
    TYPE_DECLENCHEMENT(Config.TrigDepart, 1);
    TriggerREMOTE = &Config.TrigDepart.Trigger;
    SAUVE_REMOTE();
}

void RECEP_START_AUTO() {
    TYPE_DECLENCHEMENT(Config.TrigDepart, 3);
    SAUVE_REMOTE();
}

void RECEP_STOP_MANual() {
    TYPE_DECLENCHEMENT(Config.TrigArret, 0);
    SAUVE_REMOTE();
}

void RECEP_STOP_TRIG() {
    TYPE_DECLENCHEMENT(Config.TrigArret, 1);
    TriggerREMOTE = &Config.TrigArret.Trigger;
    SAUVE_REMOTE();
}

// Outside memory mode an automatic stop does not exist: error 3, the type is stored all the same.
void RECEP_STOP_AUTO() {
    TYPE_DECLENCHEMENT(Config.TrigArret, 0);
    if (!ModeMemoire()) Erreur3();
    SAUVE_REMOTE();
}

// In memory mode a length stop does not exist: error 3, the values are stored all the same.
void RECEP_STOP_LENGth() {
    TYPE_DECLENCHEMENT(Config.TrigArret, 3);
    Config.TrigArret.DeclLongueurPapier = static_cast<uint8_t>(Argument_Itf[0]);
    if (ModeMemoire()) Erreur3();
    SAUVE_REMOTE();
}

void EMIS_STOP_LENGth() { Argument_Itf[0] = Config.TrigArret.DeclLongueurPapier; }

void RECEP_WAIT(char stop) {
    if (stop && ModeMemoire()) {
        Erreur3();
        return;
    }
    tTrig_7381_1& t = stop ? Config.TrigArret : Config.TrigDepart;
    TYPE_DECLENCHEMENT(t, 2);
    t.Attente = 0;
    t.Date.Heure = static_cast<uint8_t>(Argument_Itf[0]);
    t.Date.Minute = static_cast<uint8_t>(Argument_Itf[1]);
    t.Date.Seconde = static_cast<uint8_t>(Argument_Itf[2]);
    SAUVE_REMOTE();
}

void EMIS_WAIT(char stop) {
    const tTrig_7381_1& t = stop ? Config.TrigArret : Config.TrigDepart;
    Argument_Itf[0] = t.Date.Heure;
    Argument_Itf[1] = t.Date.Minute;
    Argument_Itf[2] = t.Date.Seconde;
    LongChaineArg = 2;
}

void RECEP_DATE(char stop) {
    tTrig_7381_1& t = stop ? Config.TrigArret : Config.TrigDepart;
    TYPE_DECLENCHEMENT(t, 2);
    t.Attente = 1;
    t.Date.Jour = static_cast<uint8_t>(Argument_Itf[0]);
    t.Date.Mois = static_cast<uint8_t>(Argument_Itf[1] - 1);
    t.Date.Annee = static_cast<uint8_t>(Argument_Itf[2]);
    t.Date.Heure = static_cast<uint8_t>(Argument_Itf[3]);
    t.Date.Minute = static_cast<uint8_t>(Argument_Itf[4]);
    t.Date.Seconde = static_cast<uint8_t>(Argument_Itf[5]);
    SAUVE_REMOTE();
}

void EMIS_DATE(char stop) {
    const tTrig_7381_1& t = stop ? Config.TrigArret : Config.TrigDepart;
    Argument_Itf[0] = t.Date.Jour;
    Argument_Itf[1] = t.Date.Mois + 1;
    Argument_Itf[2] = t.Date.Annee;
    Argument_Itf[3] = t.Date.Heure;
    Argument_Itf[4] = t.Date.Minute;
    Argument_Itf[5] = t.Date.Seconde;
    LongChaineArg = 2;
}

void RECEP_START_WAIT() { RECEP_WAIT(0); }
void EMIS_START_WAIT() { EMIS_WAIT(0); }
void RECEP_STOP_WAIT() { RECEP_WAIT(1); }
void EMIS_STOP_WAIT() { EMIS_WAIT(1); }
void RECEP_START_DATE() { RECEP_DATE(0); }
void EMIS_START_DATE() { EMIS_DATE(0); }
void RECEP_STOP_DATE() { RECEP_DATE(1); }
void EMIS_STOP_DATE() { EMIS_DATE(1); }

// ---- Running a recording ----

namespace {

// A RECord ON taken while a memory or file acquisition has ended (state 5) but the fast
// thread's next tick has not yet turned that into "stopped": the query already answers OFF, so a
// client may send its next ON at once, and a start is refused in that state. The start is made
// once the tick has come (DEPART_REMOTE_DIFFERE); a RECord OFF meanwhile cancels it.
bool DepartDiffere = false;

bool FinAcquisitionEnCours() { return EtatAcquisition() == cAcqTransTermine; }

}  // namespace

void DEPART_REMOTE_DIFFERE() {
    if (!DepartDiffere || FinAcquisitionEnCours()) return;
    DepartDiffere = false;
    if (ModeCourant() != cModeDirect && EtatAcquisition() == cAcquisTransArret) T_TRACER();
}

void RECEP_RECord() {
    const int action = Argument_Itf[0];   // OFF, ON, TRIG, MEMTRIG
    const tAcquisTrans acq = EtatAcquisition();
    const bool acquisitionArretee = acq == cAcquisTransArret || acq == cAcqTransTermine;
    if (action == 3) {
        TRIGGER_MIXTE_IHM();
        return;
    }
    if (ModeCourant() == cModeDirect) {
        switch (action) {
            case 1:
                if (EtatTrace() == cTracer_Arret) T_TRACER();
                break;
            case 2: LANCE_TRACER(); break;
            default:
                if (!acquisitionArretee)
                    ABORT_ACQUIS();
                else if (EtatTrace() != cTracer_Arret)
                    ARRET_TRACER();
                break;
        }
        return;
    }
    switch (action) {
        case 1:
            if (FinAcquisitionEnCours())
                DepartDiffere = true;
            else if (acquisitionArretee)
                T_TRACER();
            break;
        case 2: FORCE_DECLENCHEMENT(); break;
        default:
            DepartDiffere = false;
            if (!acquisitionArretee) ABORT_ACQUIS();
            break;
    }
}

void ENVOIE_RECord() { REPONSE_PAR(cMessRECord_Rep); }

// OFF 0, WAIT TRIGGER 1, WAIT END 2.
void EMIS_REP_RECord() {
    const tAcquisTrans acq = EtatAcquisition();
    const bool arretee = acq == cAcquisTransArret || acq == cAcqTransTermine;
    switch (ModeCourant()) {
        case cModeEPA: Argument_Itf[0] = arretee ? 0 : 2; break;
        case cModeDirect:
            switch (EtatTrace()) {
                case cTracer_Arret: Argument_Itf[0] = 0; break;
                case cTracer_EnCours: Argument_Itf[0] = 2; break;
                case cTracer_AttenteDeclenchement: Argument_Itf[0] = 1; break;
                default: break;
            }
            break;
        default:
            if (arretee)
                Argument_Itf[0] = 0;
            else if (acq == cAcqTransAvantDecl || acq == cAcqTransAttenteDecl)
                Argument_Itf[0] = 1;
            else
                Argument_Itf[0] = 2;
            break;
    }
}

// ---- Paper plot of the memory ----

void RECEP_PLOTREC() {
    if (Argument_Itf[0] == 1)
        DEMANDE_TRACER_MEM_MANUEL();
    else if (DemandeTracerMem.load() != 0)
        ARRET_IMPRIMANTE();   // as the printing window's abort key: the plot ends at its next step
}

void EMIS_PLOTREC() { REPONSE_PAR(cMessPLOTRec_Rep); }

void EMIS_REPPLOTREC() {
    // A memory trace counts from its request to its end feed; the progress in percent.
    Argument_Itf[0] = (DemandeTracerMem.load() != 0 || (EtatTrace() != cTracer_Arret && ConfBase.ModeTracer == 1)) ? 1 : 0;
    Argument_Itf[1] = Argument_Itf[0] != 0 ? TauxEcrMem : 0;
}
