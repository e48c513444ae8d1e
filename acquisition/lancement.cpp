// Launch of an acquisition to memory: the record key, the launch and its second half (recorded
// set, bank layout, engine, pre-trigger, FPGA command block, per-sample trigger test), the
// trigger event with its date, the forced trigger and the abort. Main thread; the trigger event
// runs where its trigger source runs (5 ms tick, per-sample chain, main thread).
#include "acquisition/acquis_memoire.h"
#include "acquisition/etat_partage.h"
#include "acquisition/fin_acquisition.h"
#include "acquisition/lancement.h"

#include <cmath>
#include <mutex>

#include "acquisition/commande_xil.h"
#include "acquisition/echant_min.h"
#include "acquisition/frequence.h"
#include "acquisition/lancement_memoire.h"
#include "acquisition/mapping.h"
#include "acquisition/oscillo.h"
#include "acquisition/triggers.h"
#include "core/config_store.h"
#include "core/demande_son.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/fils.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "customer/services.h"
#include "display/ligne_status.h"
#include "display/memoire_fenetre.h"
#include "display/memoire_vue.h"
#include "display/menu_graphique_acq.h"
#include "display/scroll.h"
#include "power/epa_tables.h"
#include "power/services.h"
#include "remote/confensup.h"
#include "remote/services.h"
#include "settings/services.h"
#include "storage/acquis_fichier.h"
#include "storage/enreg_direct.h"
#include "storage/fichiers.h"
#include "storage/gabarit.h"
#include "storage/liens_acquisition.h"
#include "storage/services.h"
#include "ui/contexte_graphique.h"
#include "ui/zones.h"

char PossibiliteAcquiLente = 0;
std::atomic<char> DemandeEcranLancement{0};
double LongueurCycle = 1000.0;

namespace {

tAcquisTrans Etat() { return __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED); }

bool ModeMemoire() { return Config.ModeAcqui != 0 || Config.ModeFichier == 1; }

bool DoubleTrigger() { return Config.ModeFichier != 1 && VALID_DOUBLETRIG() == 2; }

// Orders the mixed mode's two triggers of a waiting memory: the paper's start in the main loop and
// the mixed test of the 5 ms tick.
std::mutex verrouDeclMixte;

double PeriodeUs(int code) { return CalculTempsBaseDeTemps(code); }

// Start trigger tested per sample: only without a hardware start trigger and faster than 5 ms.
char CalculDecl200Micro() {
    if (TriggerHard[0] == 1 || VraiEchantRec >= c5msec || Config.TrigDepart.Type != 1) return 0;
    const tTrigger_7381_1& t = Config.TrigDepart.Trigger;
    if (t.VoieOuLogique == 1) return 1;
    if (t.VoieTriggerSimple == 0) return VALID_ENTREE_RAPIDEXIL(t.VoieTrigger) ? 1 : 0;
    if (t.PlusOuEt == 2) return 0;
    if (TST_B_ONOFF(t.TrigComplexe[0], PREMIERE_VOIE_FONCTION) ||
        TST_B_ONOFF(t.TrigComplexe[1], PREMIERE_VOIE_FONCTION))
        return 0;
    return 1;
}

}  // namespace

void RECUP_VAL_XIL() {}
void RECUP_MEM_XIL() {}
void SAUVER_MEM_XIL() {}
void APPEL_PAGE_DBL_TRIGGER() {}

void FORCE_DECLENCHE() { ForceDeclench = 1; }

// The timing diagnostics take no measure at the trigger.
void TEST_TEMPSTRIG() {}

void FORCE_DECLENCHEMENT() { LancementTriggerManuel.store(1, std::memory_order_relaxed); }

void MOD_AUTORISE_ACQUISITION() {
    if (OnAutoriseAcquisition.exchange(1, std::memory_order_relaxed) == 0)
        COPY_HORLOGE_VERS_DATE(&BlocCourant.SauveDate, &DateTR);
}

void RESET_ATTENTION() {
    if (TestGabarit == 0) ContexteGraphique.ValiditeAffichage &= static_cast<char>(~4);
}

void CORRIGE_DATE_MILLI(tHorloge* date, int m) {
    const int d = m - (date->Millisec == 65535 ? 0 : date->Millisec);
    if (d >= 501)
        date->tmTR.tm_sec -= 1;
    else if (d <= -501)
        date->tmTR.tm_sec += 1;
    timegm(&date->tmTR);   // carries the second into minutes, hours and days
    date->Millisec = static_cast<uint16_t>(m);
}

void COPY_DATE_TRIGGER() {
    RECUP_DATE_TEMPS_REEL(&DateTrig);
    if (TypeAcquisition.load(std::memory_order_relaxed) != cAcqLente && ConfEnSup.Heurentp >= 2) {
        int m = static_cast<int>(std::lround(LEC_REG_ACQ(cRegLecMicroTrigger) / 1000.0));
        if (m > 999) m = 999;
        CORRIGE_DATE_MILLI(&DateTrig, m);
    }
    DateTrigDecl = DateTrig;
}

bool DECLENCH_MEMOIRE_EN_ATTENTE(bool avantDecl) {
    std::lock_guard<std::mutex> verrou(verrouDeclMixte);
    const tAcquisTrans e = Etat();
    if (e != cAcqTransAttenteDecl && !(avantDecl && e == cAcqTransAvantDecl)) return false;
    ON_A_EU_UN_DECLENCH_MEMOIRE();   // leaves the state after the trigger
    return true;
}

void ON_A_EU_UN_DECLENCH_MEMOIRE() {
    const bool doubleTrig = DoubleTrigger();
    const tTypeAcquis moteur = TypeAcquisition.load(std::memory_order_relaxed);
    // 1. Time stamp and the trigger link in the memory annotations; with a double trigger and a
    // hardware stop trigger, trigger 1 is armed now.
    TEST_TEMPSTRIG();
    LANCE_ANNOTMEM_LENT(0);
    if (doubleTrig && TriggerHard[1] == 1 && moteur != cAcqLente) {
        CommandeAcqu_Save.DefiniTrigger[1] |= cDefTrigArme;
        ECR_COMMANDE(31, CommandeAcqu_Save.DefiniTrigger[1]);
    }
    TypeSon.store(3);
    MOD_AUTORISE_ACQUISITION();
    // 2. Trigger position.
    const int64_t ptr = Ptr_Acquisition.load(std::memory_order_relaxed);
    BlocCourant.PositionTrigger = ptr;
    BlocFichierRecuperer.PositionTrigger = ptr;
    if (BanqueSort < cNbBanqueMax) SauveDefbloc[BanqueSort].PositionTrigger = ptr;
    DemandeAffStatusTracer.fetch_or(2, std::memory_order_relaxed);   // memory part of the status line
    // 3. Post-trigger share.
    int p = VraiDeclench;
    const tAcquisTrans etat = Etat();
    if (ModeMemoire()) {
        if (Config.TrigDepart.Type == 3) p = 0;
        if (doubleTrig) {
            if (etat == cAcqTransApresDecl) {
                NombreApresTrigger.store(0, std::memory_order_relaxed);
                p = 100;
            } else {
                DemDeuxiemeTrigger = 1;
                p = 0;
            }
        }
    }
    // 4. In file mode the trigger places the file in the writer's ring.
    SAV_AcquisTrans(cAcqTransApresDecl);
    if (Config.ModeFichier == 1) CALCUL_PointFlopLec();
    OnAEuLeTrigger = 1;
    // 5. Rows after the trigger the software engine still stores.
    if (TriggerHard[0] == 0 || moteur == cAcqLente || (doubleTrig && moteur == cAcqLente))
        NombreApresTrigger.store(Longueur_Acquisition * (100 - p) / 100, std::memory_order_relaxed);
    // 6. Trigger date of the bank and of a direct recording.
    COPY_DATE_TRIGGER();
    RECUP_DATE_POUR_ENTETE();   // the bank's header is dated at the trigger
    if (Config.ModeFichier == 1) CALCUL_DATE_FIC_DIRECT();
    if (GabaritATester != 0) TestGabarit = 1;
}

void SUITE_LANCEMENT_ACQUISITION(char full) {
    ++LancementsAcquisition;
    // 1. Integrals, pulse counters, scope and time cards from zero.
    RESET_INTEGRALE();
    RESET_COMPTEUR_IMPULS();
    RESET_SCOPE();
    RAZ_CARTE_TEMPS();
    AttenteTriggerFichier.store(0, std::memory_order_relaxed);
    RESET_ANNOT_MEM();   // the annotations of the previous acquisition are dropped
    RESET_TAB_RECUP_REC();   // a recording file shown before reads back no longer: memory again
    OscilloAcqXilinx = 0;
    // 2. Recorded set and row.
    Nb_Voie_Enreg = CALCUL_NOMBRE_DE_VOIE_ENREG(&BlocCourant.OnOffREC);
    BlocCourant.OnOffREC.VarVoieSup = 0;
    BlocCourant.PositionTrigger = Etat() == cAcquisTransArret ? cTriggerAttenduDepuisArret : cTriggerAttenduEnCours;
    if (Config.Valid_Epa_1000 == 1) {
        // A last parameter of kind 8 is the logic word: its place in the row is the logic word's.
        const int n = Nb_Voie_Enreg;
        if (n >= 1 && n <= NB_PARAM_EPA && (BitValeur[n - 1].Mot & 15u) == 8u) {
            ENLEVE_ONOFF(&BlocCourant.OnOffREC, n - 1);
            BlocCourant.OnOffREC.VarVoieSup = 1;
        }
    } else if (Config.OnOffPap.VarVoieSup != 0) {
        BlocCourant.OnOffREC.VarVoieSup = cNombreLogInt;
    }
    BlocCourant.OnOffREC.Nb_Voie_logique = Config.OnOffPap.Nb_Voie_logique;
    BlocCourant.BoolZuDazi = BlocCourant.OnOffREC.VarVoieSup != 0 ? 1 : 0;
    BlocCourant.SauveEchant = Config.HorlogeRECExt == 1 ? 0.0f : CalculTempsBaseDeTemps(VraiEchantRec);
    // 3. Bank layout.
    if (Config.ModeFichier != 1) {
        CALCUL_PT_MEMOIRE(BanqueEnCours == 255 ? 0 : BanqueEnCours, Config.NbBanque);
        Ptr_Acquisition.store(Adr_Debut_Acquisition, std::memory_order_relaxed);
    } else {
        Ptr_Acquisition.store(0, std::memory_order_relaxed);
    }
    FinAcquisition = Adr_Debut_Acquisition;
    // 4. Cursor time base: the total duration over the cycle length.
    const double periode = PeriodeUs(VraiEchantRec);
    // Below ten rows of 100 ms per screen the display works as a scope.
    const double bdtScope = 10.0 * 100000.0 / LongueurCycle;
    const bool epaSansTrigger = Config.Valid_Epa_1000 == 1 && ValiditeTrigEPA == 0;
    if (full == 1 && MixteEnCours == 0) {
        DemandeEcranLancement.fetch_or(cEcranGrapheAcq, std::memory_order_relaxed);
        BDT_Curseur = periode > 0 ? periode * Longueur_Acquisition / LongueurCycle : 5000;
        if (BDT_Curseur < bdtScope) ModeOscilloscope = 1;
        if (BDT_Curseur < 400) BDT_Curseur = 400;
        if (epaSansTrigger) ContexteGraphique.TypeAffichageMemoire = 1;
    }
    // 5. Sample pacing of the software engine and the double trigger's hold.
    const bool doubleTrig = DoubleTrigger();
    CompteurMem = 1;
    const double base = cPeriodeIT200 > 0 ? cPeriodeIT200 : 200;
    CompteurMemMax = periode >= base ? static_cast<int32_t>(periode / base) : 1;
    OnAutoriseAcquisition.store(1, std::memory_order_relaxed);
    if (doubleTrig) {
        OnAutoriseAcquisition.store(0, std::memory_order_relaxed);
        EchantZuDazi = 0;
    }
    if (Config.ModeFichier == 1) OnAutoriseAcquisition.store(1, std::memory_order_relaxed);
    ChercheDeuxTrigger = 0;
    DemDeuxiemeTrigger = 0;
    // 6. Engine and slow display.
    const tTypeAcquis moteur = CHOIX_MOTEUR();
    TypeAcquisition.store(moteur, std::memory_order_relaxed);
    // An FPGA engine fills the block without the software seeing its columns: the go/no-go
    // template is then tested once the block is complete.
    if (GabaritATester != 0 && (moteur == cAcqXilinx || moteur == cAcqXilinxRapide)) GabaritATester = 2;
    AfficherAcquisLente = 0;
    DefilementReticule = 0;
    PossibiliteAcquiLente = 0;
    if (ContexteGraphique.ModeVisuLCD != 1 && Config.ModeAcqui != 0 && !epaSansTrigger) {
        if (doubleTrig || Config.ModeFichier == 1) {
            PossibiliteAcquiLente = Config.HorlogeRECExt == 1 ? 0 : 1;
        } else if (GabaritATester == 0 && BDT_Curseur >= 10000) {
            AfficherAcquisLente = 1;
            // The customer mode with its set-up keeps the chart scrolling.
            DefilementReticule = (DiriVudi != 0 && Config.ChoixConfigDIRI != 0) ? 0 : 1;
        }
    }
    if (moteur == cAcqXilinxRapide) {
        AfficherAcquisLente = 0;
    } else if (AfficherAcquisLente == 0 && BDT_Curseur < bdtScope) {
        BDT_Curseur = bdtScope;
        ModeOscilloscope = 0;
    }
    // 7. Pre-trigger.
    VraiDeclench = (Config.TrigDepart.Type == 1 && !doubleTrig) ? Config.DeclenTrigger : 0;
    if (VraiDeclench < 0) VraiDeclench = 0;
    BlocCourant.Tour_Complet = 0;
    char inhibe = Config.InhibTrigger;
    if (Config.TrigDepart.Type == 0 || Config.TrigDepart.Type == 2 || GabaritATester != 0) inhibe = 1;
    VraiInhibTrigger.store(inhibe, std::memory_order_relaxed);
    int64_t decalage = VraiDeclench;
    if (inhibe == 0) {
        if (MixteEnCours == 1)
            INIT_VAR_DECL_MIXTE();
        else
            INIT_VAR_DECLENCHEMENT();
        decalage = 0;
    }
    NombreApresTrigger.store(Adr_Debut_Acquisition + decalage * Longueur_Acquisition * Nb_Voie_Enreg / 100,
                             std::memory_order_relaxed);
    // 8. FPGA command block.
    if (moteur != cAcqLente && Config.ModeFichier != 1) COMMANDE_XIL_ACQUISITION(BlocCourant.OnOffREC);
    MoteurAcquisitionFichier = moteur;
    LongueurXilinxFichier = LongueurAcquisitionXilinx;
    // 9. Whether the trigger is tested on every 200 us sample.
    Valid_Decl_200_micro = CalculDecl200Micro();
    // 10. Software-paced rates: the pacing again from the final period.
    if (VraiEchantRec >= PremierEchantLogiciel && Config.HorlogeRECExt != 1)
        CompteurMemMax = periode >= base ? static_cast<int32_t>(periode / base) : 1;
    DecalTrigger = 0;
    OnAEuLeTrigger = 0;
    SAV_AcquisTrans(cAcqTransAvantDecl);
    if (full == 1 && MixteEnCours == 0) DemandeEcranLancement.fetch_or(cEcranPageAcq, std::memory_order_relaxed);
}

void LANCEMENT_ACQUISITION() {
    // 1. Trigger wait, sample rates and min/max from the set-up.
    if (ValidMem == 0) Valid_Bloc = 0;
    INIT_ATTENTE_TRIGGER();
    RESET_SCOPE();
    CALCUL_ECHANT_MIN();
    CALCUL_ECHANTILLON();
    TriggerHard[0] = TriggerHard[1] = 0;
    GabaritATester = Config.ValidGabarit;
    SavModeEnveloppe = (VraiEchantRec >= c2msec && Config.ModeEnveloppe == 1) ? 2 : 0;
    RAZ_MINMAX_ACQUIS();
    if (SuiteAcquisition.load(std::memory_order_relaxed) != 0) SUITE_ACQUISITION_AUXIL();
    // 2. Only from the stopped state: the coefficients and the error flags of a new acquisition.
    if (Etat() != cAcquisTransArret) return;
    StatusFloppy = cStatusRien;
    COPY_COEFF_DIRECT_MEM();
    ForceDeclench = 0;
    ForceAbortAvecDeclen = 0;
    fichiervide = 0;
    COPY_DATE_TRIGGER();
    if (MixteEnCours == 0) {
        AfficherAcquisLente = 0;
        ContexteGraphique.TypeAffichageMemoire = 0;
        if ((Config.ChoixSauveSurDisque == 1 && Config.HorlogeRECExt == 0) || Config.ModeFichier == 1)
            OUVERTURE_FICHIER_DIRECT();
    }
    SAVCONFMEM();
    RESET_NOMFICHIER();
    if (Config.ModeFichier != 1) SAUVE_ENTETE();
    SUITE_LANCEMENT_ACQUISITION(1);
    DemandeEcranLancement.fetch_or(cEcranMenuAcq, std::memory_order_relaxed);
    SET_SRQ_ALARM(32);
}

void ABORT_ACQUIS() {
    FORCE_DECLENCHE();
    RAZ_CARTE_TEMPS();
    const tAcquisTrans etat = Etat();
    if (etat != cAcquisTransArret) {
        if (Config.ModeFichier == 1 && (etat == cAcqTransAvantDecl || etat == cAcqTransAttenteDecl)) {
            ForceAbortAvecDeclen = 1;
            fichiervide = 1;
        }
        SAV_AcquisTrans(cAcqTransTermine);
    }
    ECR_ACQUISITION_BITS(0, cEcrAcqMarche);
    ATTENTE_MILLISEC(10);
}
