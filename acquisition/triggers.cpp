// Software triggers: conditions (one channel, several channels, logic inputs, slope), arming
// records, waits, the trigger filter, the start/stop/second/mixed tests, firing, and the slope
// history. Fast thread (5 ms tick and per-sample chain), except LANCE_TRIGGER_AUXIL (main loop).
// The main thread only sets LancementTriggerManuel, MixteEnCours and the settings; the tests here
// read them without a lock.
#include "acquisition/etat_partage.h"
#include "acquisition/triggers.h"

#include <cstring>

#include "acquisition/acquis_memoire.h"
#include "acquisition/glitch.h"
#include "acquisition/lancement.h"
#include "acquisition/mapping.h"
#include "app/boucle.h"
#include "core/compteurs.h"
#include "core/config_store.h"
#include "core/date_heure.h"
#include "core/demande_son.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/reticule.h"
#include "paper/services.h"
#include "power/epa_tables.h"
#include "power/services.h"
#include "storage/enreg_direct.h"
#include "storage/services.h"

tArmDecl ArmementDepart;
tArmDecl ArmementArret;
tArmDecl ArmementMixte;
tArmDecl ArmementAlarme;

int64_t DecompteurDepart = 0;
int64_t DecompteurArret = 0;

char FaireDeclench = 0;
char Relance_Page_Tracer = 0;
char MixteEnCours = 0;
uint32_t SavFiltreTrigger = 0;
std::atomic<char> LanceTriggerAuxil{0};
std::atomic<char> DemandeTestDeclMem{0};

uint8_t TabPtrPente[NB_VOIE][cNbPtrPenteMax];
int PtrPente = 0;
int NombrePtrPente = 1;
int NbPtrPente = 0;
int MaxNbPtrPente = 1;

namespace {

inline bool Bit(const uint32_t* set, int ch) { return (set[ch >> 5] >> (ch & 31)) & 1u; }
inline void SetBit(uint32_t* set, int ch) { set[ch >> 5] |= 1u << (ch & 31); }

tAcquisTrans Etat() { return __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED); }

// Memory-type acquisition: memory mode, paper-memory mode or file mode.
bool ModeMemoire() {
    return Config.ModeAcqui != 0 || ConfBase.ModeTracer != 0 || Config.ModeFichier != 0;
}

// Current code of a channel on the threshold scale (ValTriggerNormer): input channels are
// converted to the display scale, function channels already are on it.
uint16_t CodeSeuil(int ch) {
    const uint16_t v = TabLecEntree[ch];
    return ch < NB_VOIE_ANALOGIQUE ? CALC_CONS_DIRECT(static_cast<char>(ch), v) : v;
}

// Rest/condition side of one channel against threshold a of the trigger.
bool AuDessus(int ch, int a) { return ValTriggerNormer[ch][a] < CodeSeuil(ch); }

// Power-analysis mode: the trigger channel is a power parameter. A parameter of kind 7 is an
// input channel (bits 10-16 of its descriptor), tested as one; any other compares its
// instantaneous value, in its unit, with the physical threshold.
bool AuDessusEPA(int p, int a) {
    const uint32_t mot = BitValeur[p].Mot;
    if ((mot & 15u) == 7u) {
        const int ch = static_cast<int>((mot >> 10) & 0x7Fu);
        return ch < NB_VOIE && AuDessus(ch, a);
    }
    CALCUL_INST_EPA(static_cast<char>(p));
    const float v = static_cast<float>(Valeur_Epa[p]) * BlocEPACourant.Param[p].Coef_Ep_Mem;
    return Config.TrigEnt[p][a] < v;
}

// Ticks of a delay given as the hours, minutes and seconds of a date.
int64_t TicksDelai(const tDate& d) {
    return (static_cast<int64_t>(d.Heure) * 3600 + static_cast<int64_t>(d.Minute) * 60 +
            d.Seconde) * 200;
}

int64_t Maintenant() { return TempsTotal_DepuisDepart.load(std::memory_order_relaxed); }

// Ticks a filtered trigger must hold: one test per 200 us, at least one.
uint32_t FiltreRequis() {
    const uint32_t n = Config.NbFiltreTrigger / 200;
    return n > 0 ? n : 1;
}

void EcrireBitAcquisition(uint32_t bit, bool set) {
    uint32_t& w = CommandeAcqu_Save.ECR_Acquisition;
    w = set ? (w | bit) : (w & ~bit);
    ECR_REG(OFS_ECR(CommandeAcqu.ECR_Acquisition), w);
    ATTENTE_FICTIVE();
}

}  // namespace

// ---- Conditions ----

char TEST_TRIGGER_COMPLEXE(const tTrigger_7381_1* t, tArmDecl* arming) {
    // The "all" kind holds for no tested channel at all (r or e stays 1): it fires at once. Without
    // an arming record no edge is remembered, so the "any" kind in edge mode does not fire.
    const bool tous = t->PlusOuEt == 1;
    const bool niveau = t->Front_Niveau == 1;
    char r = (tous && niveau) ? 1 : 0;
    char e = 1;
    for (int a = 0; a < 2; ++a) {
        const uint32_t* voies = t->TrigComplexe[a].A;
        const uint32_t* sens = t->FrontTrigComplexe[a].A;
        for (int w = 0; w < 3; ++w) {
            uint32_t bits = voies[w];
            while (bits != 0) {
                const int ch = w * 32 + __builtin_ctz(bits);
                bits &= bits - 1;
                if (ch >= NB_VOIE) break;
                if (ValTriggerNormer[ch][a] == 65535) continue;
                const bool repos = AuDessus(ch, a) == Bit(sens, ch);
                if (arming != nullptr && !Bit(arming->Front[a], ch)) e = 0;
                if (repos) {
                    if (arming != nullptr) SetBit(arming->AncienVal[a], ch);
                    if (tous && niveau) r = 0;
                } else if (!tous) {
                    if (niveau) return 1;
                    if (arming != nullptr && Bit(arming->AncienVal[a], ch)) return 1;
                } else if (!niveau && arming != nullptr && Bit(arming->AncienVal[a], ch)) {
                    SetBit(arming->Front[a], ch);
                }
            }
        }
    }
    if (tous && !niveau && e == 1) return 1;
    return r;
}

char TEST_TRIG_TOTAL(const tTrigger_7381_1* t, tArmDecl* arming) {
    bool c;
    if (t->VoieOuLogique == 1) {
        const uint32_t w = TabLecEntree[VOIE_LOGIQUE];
        const uint32_t l = t->TriggerLogique.TrigL & 0xFFFFu;
        const uint32_t m = t->TriggerLogique.Masque & 0xFFFFu;
        if (t->TrigLogiqueORAND == 0)
            c = (m | l) == ((w | m) & 0xFFFFu);            // every unmasked bit at its level
        else
            c = (((w ^ l) | m) & 0xFFFFu) != 0xFFFFu;     // some unmasked bit at its level
    } else if (t->VoieTriggerSimple == 0) {
        const int ch = t->VoieTrigger;
        if (ch >= NB_VOIE) return 0;
        const int a = t->NumeroTrigger != 0 ? 1 : 0;
        if (Config.Valid_Epa_1000 == 1) {
            if (ch >= NB_PARAM_EPA) return 0;
            c = AuDessusEPA(ch, a) != (t->FrontTrigEnt != 0);
        } else {
            c = AuDessus(ch, a) != (t->FrontTrigEnt != 0);
        }
    } else if (t->VoieTriggerSimple == 1) {
        if (t->PlusOuEt == 2) return TEST_PENTE(t);
        return TEST_TRIGGER_COMPLEXE(t, arming);
    } else {
        return 0;
    }
    if (t->Front_Niveau == 1) return c ? 1 : 0;
    if (arming == nullptr) return 0;
    if (arming->Valid) return c ? 1 : 0;
    // Not yet armed: a condition true now held at arming time and does not count.
    if (!c) arming->Valid = 1;
    return 0;
}

// ---- Slope ----

uint8_t OCTET_PENTE(int ch) { return static_cast<uint8_t>(CodeSeuil(ch) >> 8); }

void RESET_PENTE() {
    int slots;
    switch (Config.TrigDepart.PenteTemps) {
        case c5msec: slots = 1; break;
        case c10msec: slots = 2; break;
        case c20msec: slots = 4; break;
        case c50msec: slots = 10; break;
        case c100msec: slots = 20; break;
        case c200msec: slots = 40; break;
        default: slots = cNbPtrPenteMax; break;
    }
    NombrePtrPente = slots;
    const double fenetre = CalculTempsBaseDeTemps(Config.TrigDepart.PenteTemps);
    const int ticks = static_cast<int>(fenetre / (slots * 5000.0));
    MaxNbPtrPente = ticks > 0 ? ticks : 1;
    PtrPente = 0;
    NbPtrPente = 0;
    for (int ch = 0; ch < NB_VOIE; ++ch)
        std::memset(TabPtrPente[ch], OCTET_PENTE(ch), cNbPtrPenteMax);
}

void CAL_PENTE() {
    if (NombrePtrPente < 1 || NombrePtrPente > cNbPtrPenteMax) return;
    ++NbPtrPente;
    if (NbPtrPente >= MaxNbPtrPente) {
        NbPtrPente = 0;
        PtrPente = PtrPente + 1 >= NombrePtrPente ? 0 : PtrPente + 1;
        for (int ch = 0; ch < NB_VOIE; ++ch) TabPtrPente[ch][PtrPente] = OCTET_PENTE(ch);
        return;
    }
    for (int ch = 0; ch < NB_VOIE; ++ch) {
        if (!(Config.TrigEnt[ch][0] > 0)) continue;
        const uint8_t v = OCTET_PENTE(ch);
        if (v < TabPtrPente[ch][PtrPente]) TabPtrPente[ch][PtrPente] = v;
    }
}

char TEST_PENTE(const tTrigger_7381_1* t) {
    if (NombrePtrPente < 1 || NombrePtrPente > cNbPtrPenteMax) return 0;
    const int ancien = PtrPente + 1 >= NombrePtrPente ? 0 : PtrPente + 1;
    for (int ch = 0; ch < NB_VOIE; ++ch) {
        if (!Bit(t->TrigComplexe[0].A, ch)) continue;
        const float rang = Config.RangVoie[ch];
        if (!(rang > 0 || rang < 0)) continue;
        const int d = static_cast<int>(OCTET_PENTE(ch)) - TabPtrPente[ch][ancien];
        const float limite = 256.0f * Config.TrigEnt[ch][0] / rang;
        if (limite >= 0 ? d > limite : d < limite) return 1;
    }
    return 0;
}

// ---- Arming and waits ----

void INIT_ATTENTE_TRIGGER() {
    SavFiltreTrigger = 0;
    std::memset(&ArmementDepart, 0, sizeof ArmementDepart);
    std::memset(&ArmementArret, 0, sizeof ArmementArret);
    std::memset(&ArmementMixte, 0, sizeof ArmementMixte);
    RESET_PENTE();
    RESET_GLITCH();
}

void INIT_DECL_DEPART_TEMPS() { DecompteurDepart = TicksDelai(Config.TrigDepart.Date) + Maintenant(); }

void INIT_VAR_DECLENCHEMENT() {
    INIT_ATTENTE_TRIGGER();
    INIT_DECL_DEPART_TEMPS();
    if (Config.TrigArret.Type == 2 && Etat() != cAcqTransAttenteDecl)
        DecompteurArret = TicksDelai(Config.TrigArret.Date) + Maintenant();
    RESET_COMPTEUR();
}

void INIT_VAR_DECL_MIXTE() {
    std::memset(&ArmementMixte, 0, sizeof ArmementMixte);
    RESET_PENTE();
}

char TEST_DATE(char stop) {
    const tDate& voulu = stop ? Config.TrigArret.Date : Config.TrigDepart.Date;
    tHorloge h;
    RECUP_DATE_TEMPS_REEL(&h);
    tDate d;
    COPY_HORLOGE_VERS_DATE(&d, &h);
    return d.Annee == voulu.Annee && d.Mois == voulu.Mois && d.Jour == voulu.Jour &&
           d.Heure == voulu.Heure && d.Minute == voulu.Minute && d.Seconde == voulu.Seconde;
}

// ---- Firing ----

void ON_A_EU_UN_DECLENCHEMENT(char stop) {
    TypeSon.store(3, std::memory_order_relaxed);
    CALCUL_DATETRIG();
    if (ModeMemoire()) {
        ON_A_EU_UN_DECLENCH_MEMOIRE();
        return;
    }
    if (stop == 0) {
        SAV_EtatTracer(cTracer_EnCours);
        OnAEuLeTrigger = 1;
        LanceTriggerAuxil.store(1, std::memory_order_relaxed);
        AppelAuxil.store(0, std::memory_order_relaxed);
    } else {
        Arret_Tracer_Chg_Tache.store(1, std::memory_order_relaxed);
    }
}

void FAIRE_DECLENCHEMENT() {
    INIT_ATTENTE_TRIGGER();
    FaireDeclench = 0;
    // The FPGA is told that the trigger came (bit 1 of the acquisition register).
    if (Config.ModeAcqui != 0 || Config.ModeFichier != 0) EcrireBitAcquisition(2u, true);
    ON_A_EU_UN_DECLENCHEMENT(0);
}

void LANCE_TRIGGER_AUXIL() {
    if (LanceTriggerAuxil.exchange(0, std::memory_order_relaxed) == 0) return;
    LANCE_TRACER();
    INIT_VAR_DECLENCHEMENT();
}

// ---- Tests ----

void TEST_DECLENCHEMENT_DEPART() {
    FaireDeclench = 0;
    const bool memoire = Config.ModeAcqui != 0;
    switch (Config.TrigDepart.Type) {
        case 3:
            if (memoire || RearmementPossible == 0) FaireDeclench = 1;
            break;
        case 1: {
            const char c = TEST_TRIG_TOTAL(&Config.TrigDepart.Trigger, &ArmementDepart);
            if (c == 0) {
                SavFiltreTrigger = 0;
            } else if (Config.FiltreTrigger == 1 && Config.TrigDepart.Trigger.VoieOuLogique == 0) {
                // The filter counts consecutive true tests of the level.
                Config.TrigDepart.Trigger.Front_Niveau = 1;
                if (++SavFiltreTrigger >= FiltreRequis()) FaireDeclench = 1;
            } else {
                FaireDeclench = 1;
            }
            break;
        }
        case 0:
            if (!memoire && RearmementPossible == 0) FaireDeclench = 1;
            break;
        case 2:
            if (Config.TrigDepart.Attente == 0) {
                if (Maintenant() > DecompteurDepart) FaireDeclench = 1;
            } else if (TEST_DATE(0)) {
                FaireDeclench = 1;
            }
            break;
        default:
            break;
    }
    if (FaireDeclench == 1) FAIRE_DECLENCHEMENT();
}

void TRIGGER_DIRECT() {
    if (LancementTriggerManuel.exchange(0, std::memory_order_relaxed) != 0) {
        FAIRE_DECLENCHEMENT();
        return;
    }
    if (TriggerHard[0] == 1) return;
    if (MixteEnCours == 1)
        TEST_DECLENCHEMENT_MIXTE();
    else
        TEST_DECLENCHEMENT_DEPART();
}

void TEST_DECL_200_micro() {
    if (Valid_Decl_200_micro == 0) return;
    const tAcquisTrans e = Etat();
    if ((e == cAcqTransAvantDecl && VraiInhibTrigger.load(std::memory_order_relaxed) == 0) ||
        e == cAcqTransAttenteDecl)
        TRIGGER_DIRECT();
}

void TEST_DECLENCHEMENT_ARRET() {
    const tTrig_7381_1& t = Config.TrigArret;
    bool feu = false;
    switch (t.Type) {
        case 2:
            feu = t.Attente != 0 ? TEST_DATE(1) != 0 : Maintenant() > DecompteurArret;
            break;
        case 1:
            feu = TEST_TRIG_TOTAL(&t.Trigger, &ArmementArret) != 0;
            break;
        case 3:
            feu = static_cast<uint32_t>(t.DeclLongueurPapier) * 80u <=
                  Compteur_Point.load(std::memory_order_relaxed);
            break;
        default:
            break;
    }
    if (!feu) return;
    TEST_DEMANDE_SAUVE_FILE_AUX();
    char enregistre = 2;
    SauvegardeFloppyEnCours.compare_exchange_strong(enregistre, 3, std::memory_order_relaxed);
    ON_A_EU_UN_DECLENCHEMENT(1);
}

void TEST_DECLENCHEMENT_ARRET_MEM() {
    if (Config.TrigArret.Type != 1 || Config.TrigDepart.Type == 3) return;
    if (Config.Valid_Epa_1000 != 0 && ValiditeTrigEPA == 0) return;
    if (TriggerHard[1] == 1) return;
    if (TEST_TRIG_TOTAL(&Config.TrigArret.Trigger, &ArmementArret) == 0) return;
    const bool fpga = TypeAcquisition.load(std::memory_order_relaxed) != cAcqLente;
    if (Config.ModeFichier != 0 && fpga) {
        // The FPGA ends the file itself.
        EcrireBitAcquisition(4u, true);
        return;
    }
    EcrireBitAcquisition(1u, false);
    TEST_DEMANDE_SAUVE_FILE_AUX();
    if (Config.ModeFichier != 0 && SauvegardeFloppyEnCours.load(std::memory_order_relaxed) == 2) {
        // Post-trigger rows still to store go on in state 4.
        if (NombrePosTrigger.load(std::memory_order_relaxed) != 0) {
            SAV_AcquisTrans(cAcqTransApres2iemeDecl);
            return;
        }
        SauvegardeFloppyEnCours.store(3, std::memory_order_relaxed);
    }
    SAV_AcquisTrans(cAcqTransTermine);
}

void TEST_DECLENCHEMENT_MIXTE() {
    bool c = false;
    if (Config.TrigMixte == 1)
        c = TEST_TRIG_TOTAL(&Config.TrigMixteTrigger, &ArmementMixte) != 0;
    else if (Config.TrigMixte == 0)
        c = __atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED) == cTracer_EnCours;
    if (!c) return;
    if (DECLENCH_MEMOIRE_EN_ATTENTE(true)) Relance_Page_Tracer = 1;
}

void DECLENCH_5msec() {
    const bool demande = DemandeTestDeclMem.exchange(0, std::memory_order_acq_rel) != 0;
    if (Config.ModeAcqui != 0 || ConfBase.ModeTracer != 0) {
        TEST_DECL_MEM_5msec();
        TEST_GABARIT();
        return;
    }
    const tTracer etat = __atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED);
    if (etat == cTracer_EnCours && TypeTracerEnCours.load(std::memory_order_relaxed) < 4) {
        if (Config.ModePapier == 1)
            TEST_DECL_TEXTE();
        else if (Config.ModePapier == 0)
            INC_HORLOGE_RELATIVE();
        TEST_DECLENCHEMENT_ARRET();
    } else if (etat == cTracer_AttenteDeclenchement) {
        TEST_DECLENCHEMENT_DEPART();
    }
    if (MixteEnCours == 1 || demande) TEST_DECL_MEM_5msec();
}

// ---- Second trigger ----

void DEUXIEME_TRIGGER() {
    if (DemDeuxiemeTrigger == 1) {
        DemDeuxiemeTrigger = 0;
        INIT_ATTENTE_TRIGGER();
        ChercheDeuxTrigger = 1;
    } else if (DemDeuxiemeTrigger == 2) {
        DemDeuxiemeTrigger = 0;
    }
    if (ChercheDeuxTrigger == 1 && TypeAcquisition.load(std::memory_order_relaxed) != cAcqLente)
        ChercheDeuxTrigger = 2;
}

void IT_ACQUIS_5ms() {
    if (Config.Valid_Epa_1000 != 0) return;
    const tAcquisTrans e = Etat();
    if (e == cAcquisTransArret || e == cAcqTransTermine) return;
    DEUXIEME_TRIGGER();
}
