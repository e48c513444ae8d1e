// Cyclic display table and its per-sample feed. SAUVE_DATA_CYCLIQUE runs on the fast thread for
// every processed sample; the resets, the freeze rotation and CALCUL_VITCYC run on the main
// thread inside a tPauseFeed, so that a reset is never lost to the feed's next increment.
#include "acquisition/etat_partage.h"
#include "acquisition/oscillo.h"
#include "acquisition/triggers.h"
#include "display/autoset.h"
#include "core/temps_base.h"
#include "core/reglages_utilisateur.h"
#include "core/pli_min_max.h"
#include "display/memoire_vue.h"
#include "display/menu_graphique_acq.h"
#include "display/tabcyc.h"

#include <cstring>
#include <thread>

#include "acquisition/echant_min.h"
#include "core/compteurs.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "customer/services.h"
#include "display/scroll.h"
#include "storage/gabarit.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "paper/services.h"
#include "power/epa_tables.h"
#include "settings/reglages_temps.h"
#include "storage/enreg_direct.h"
#include "ui/zones.h"

tTabCyc TabCyclique;
tTabCyc TabCycRef;
tTabCyc TabCycTCPIP;
uint16_t DernierCursX = 0;

uint16_t VraiLongueurCyc = cLongueurCyc;
std::atomic<uint16_t> PointeurCyclique{0};
std::atomic<char> DepassementCyclique{0};
uint16_t AncienPointeurCyclique = 0;
std::atomic<uint64_t> NbLignesEcrites{0};
std::atomic<uint64_t> NbLignesDessinees{0};
uint64_t NbLignesPerdues = 0;

uint16_t TabMinGraphe[NB_VOIE_ANALOGIQUE];
uint16_t TabMaxGraphe[NB_VOIE_ANALOGIQUE];
char DernPenteGraphe[NB_VOIE_ANALOGIQUE];
uint16_t ValGraLogDebGraphe = 0;
uint16_t ValGraLogOrGraphe = 0;
uint16_t DerniereLigneMem[98];
std::atomic<uint16_t*> TabACalculer{TabLecEntree};
std::atomic<char> SortTabACalculer{0};

double CompteurGraph = 0;
uint64_t NumColVert = 0;
uint64_t Compteur_Temps_Depart = 0;
char BaseDeTempsExterne = 0;
std::atomic<char> NouveauVecteurLCD{0};
char Alternance50ms = 0;

std::atomic<bool> FeedPause{false};
std::atomic<bool> FeedActif{false};

namespace {

// Nesting depth of tPauseFeed (main thread only).
int ProfondeurPause = 0;

// Samples per row of the customer marking mode for the paper speed codes 10 to 18.
constexpr uint16_t TabGraphDiri[9] = {1600, 800, 320, 160, 80, 64, 32, 16, 8};

uint8_t Periode() { return cPeriodeIT200 != 0 ? cPeriodeIT200 : 200; }

int32_t EtatAcquisition() { return __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED); }
int32_t EtatTracer() { return __atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED); }

// Customer marking mode: the Diri option with its configuration chosen.
bool ModeMarquage() { return DiriVudi != 0 && Config.ChoixConfigDIRI != 0; }

// The logic mark of the marking mode applies outside memory computations and memory traces.
bool MarquageLogique() {
    return ModeMarquage() && DemandeAffAuxilMem == 0 &&
           !(EtatTracer() != 0 && Config.ModeAcqui != 0);
}

// Writes the folded values into row p: the extreme opposite to the last movement, the other one
// carried over as the start of the next row; the logic word inverted where it changed.
void EcrireLigne(uint16_t p) {
    // Overwriting a row is ordered after its drawing when the chart has drawn it.
    (void)NbLignesDessinees.load(std::memory_order_acquire);
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
        ECRIRE_MOT_CYC(TabCyclique, p, ch, CALCUL_MIN_MAX(ch));
    ECRIRE_MOT_CYC(TabCyclique, p, cMotLogiqueCyc, RAZ_GRAPHE_LOG());
}

}  // namespace

tPauseFeed::tPauseFeed() {
    if (ProfondeurPause++ > 0) return;
    FeedPause.store(true, std::memory_order_seq_cst);
    while (FeedActif.load(std::memory_order_seq_cst)) std::this_thread::yield();
}

tPauseFeed::~tPauseFeed() {
    if (--ProfondeurPause > 0) return;
    FeedPause.store(false, std::memory_order_seq_cst);
}

// ---- Folds ----

void MIN_MAX_D_UNE_VOIE(uint16_t code, int ch) {
    if (Config.Valid_Epa_1000 != 0 && !(ch < NB_PARAM_EPA && BitValeur[ch].GrandeurEPA() == 7))
        PLIER_MIN_MAX_SIGNE(code, TabMinGraphe[ch], TabMaxGraphe[ch], DernPenteGraphe[ch]);
    else
        PLIER_MIN_MAX(code, TabMinGraphe[ch], TabMaxGraphe[ch], DernPenteGraphe[ch]);
}

void MIN_MAX_LOG(const uint16_t* word) {
    uint16_t w = *word;
    if (MarquageLogique()) {
        w &= 0x3FFF;
        switch (MarqueurVideo.exchange(0, std::memory_order_relaxed)) {
            case 1: w |= 0xC000; break;
            case 2: w |= 0x4000; break;
            case 3: w |= 0x8000; break;
            default: break;
        }
    }
    PLIER_LOGIQUE(w, ValGraLogDebGraphe, ValGraLogOrGraphe);
}

void MIN_MAX_CYC(const uint16_t* codes) {
    if (Config.Valid_Epa_1000 != 0) {
        for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) MIN_MAX_D_UNE_VOIE(codes[ch], ch);
    } else {
        PLIER_LIGNE_MIN_MAX(codes, TabMinGraphe, TabMaxGraphe, DernPenteGraphe, NB_VOIE_ANALOGIQUE);
    }
    MIN_MAX_LOG(&codes[cMotLogiqueCyc]);
}

uint16_t CALCUL_MIN_MAX(int ch) {
    return FERMER_COLONNE_MIN_MAX(TabMinGraphe[ch], TabMaxGraphe[ch], DernPenteGraphe[ch]);
}

uint16_t RAZ_GRAPHE_LOG() { return FERMER_COLONNE_LOGIQUE(ValGraLogDebGraphe, ValGraLogOrGraphe); }

void RAZ_MINMAX(const uint16_t* codes) {
    tPauseFeed pause;
    // The sample row may be TabLecEntree, which the fast thread keeps writing.
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        const uint16_t c = __atomic_load_n(&codes[ch], __ATOMIC_RELAXED);
        TabMinGraphe[ch] = c;
        TabMaxGraphe[ch] = c;
    }
    ValGraLogOrGraphe = 0;
    ValGraLogDebGraphe = __atomic_load_n(&codes[cMotLogiqueCyc], __ATOMIC_RELAXED);
}

// ---- Rows ----

void SAUVE_DATA_CYC2() {
    MIN_MAX_CYC(DemandeAffAuxilMem != 0 ? DerniereLigneMem : TabACalculer.load(std::memory_order_relaxed));
    uint16_t p = PointeurCyclique.load(std::memory_order_relaxed);
    const uint16_t longueur = VraiLongueurCyc != 0 && VraiLongueurCyc <= cLongueurCyc
                                  ? VraiLongueurCyc
                                  : static_cast<uint16_t>(cLongueurCyc);
    if (p >= longueur) p = 0;
    EcrireLigne(p);
    if (GabaritATester == 1) AVANCE_GABARIT();
    if (++p >= longueur) {
        p = 0;
        DepassementCyclique.store(1, std::memory_order_relaxed);
    }
    PointeurCyclique.store(p, std::memory_order_relaxed);
    NbLignesEcrites.store(NbLignesEcrites.load(std::memory_order_relaxed) + 1,
                          std::memory_order_release);
    ATTENTE_SCOPE();
}

void SAUVE_DATA_CYC1() {
    if (MixteEnCours != 0 || EtatAcquisition() == 0 || AfficherAcquisLente != 0) {
        SAUVE_DATA_CYC2();
    } else {
        MIN_MAX_CYC(DemandeAffAuxilMem != 0 ? DerniereLigneMem
                                            : TabACalculer.load(std::memory_order_relaxed));
    }
}

void CALC_ECRAN() { NouveauVecteurLCD.store(1, std::memory_order_relaxed); }

// ---- Feed ----

namespace {

uint16_t* Source() {
    if (SortTabACalculer.load(std::memory_order_relaxed) == 0)
        TabACalculer.store(TabLecEntree, std::memory_order_relaxed);
    return TabACalculer.load(std::memory_order_relaxed);
}

// Acquisition page: rows on an exact grid of BDT_Curseur from the acquisition start, at most
// 10 rows per sample when late.
void FeedPageAcquisition() {
    const uint16_t* codes = Source();
    const double p = Periode();
    const double rangee = BDT_Curseur / p;
    // The difference is taken in double: a float loses whole samples beyond 2^24.
    const double avance =
        CompteurGraph - static_cast<double>(CompteurTempsGraphe.load(std::memory_order_relaxed));
    if (avance > 10.0 * rangee) CompteurGraph = static_cast<double>(CompteurTempsGraphe.load());
    if (static_cast<double>(CompteurTempsGraphe.load(std::memory_order_relaxed)) < CompteurGraph) {
        MIN_MAX_CYC(codes);
        return;
    }
    if (NumColVert == 0) {
        CompteurTempsGraphe.store(0, std::memory_order_relaxed);
        Compteur_Temps_Depart = 0;
        PointeurCyclique.store(0, std::memory_order_relaxed);
        __atomic_store_n(&ContexteGraphique.FreezeEcran, 0, __ATOMIC_RELAXED);
    }
    for (int n = 0; n < 10; ++n) {
        ++NumColVert;
        CompteurGraph = static_cast<double>(NumColVert) * rangee +
                        static_cast<double>(Compteur_Temps_Depart);
        SAUVE_DATA_CYC2();
        if (static_cast<double>(CompteurTempsGraphe.load(std::memory_order_relaxed)) < CompteurGraph)
            break;
    }
}

void FeedOrdinaire() {
    if (__atomic_load_n(&ContexteGraphique.TypeGraphe, __ATOMIC_RELAXED) != cGrapheNormal ||
        __atomic_load_n(&ContexteGraphique.FreezeEcran, __ATOMIC_RELAXED) != 0)
        return;
    const uint16_t* codes = Source();
    if (BaseDeTempsExterne == 1 && NouveauVecteurLCD.load(std::memory_order_relaxed) == 1) {
        NouveauVecteurLCD.store(0, std::memory_order_relaxed);
        SAUVE_DATA_CYC2();
    }
    const double compteur = static_cast<double>(CompteurTempsGraphe.load(std::memory_order_relaxed));
    if (compteur < CompteurGraph || BaseDeTempsExterne == 1) {
        MIN_MAX_CYC(codes);
        return;
    }
    const double p = Periode();
    double t;
    if (BaseDeTempsExterne == 2)
        t = BDT_Curseur;
    else
        t = static_cast<double>(CalculTempsBaseDeTemps(Vrai_Base_De_Temps_Scope)) * 10.0 /
            (VraiLongueurCyc != 0 ? VraiLongueurCyc : cLongueurCyc);
    if (Vrai_Base_De_Temps_Scope == c50msec) {
        t += Alternance50ms ? p / 2 : -p / 2;
        Alternance50ms = Alternance50ms ? 0 : 1;
    }
    if (!(t > 0)) t = p;   // a damaged code never spins here
    while (p > t) {
        SAUVE_DATA_CYC2();
        t *= 2;
    }
    CompteurGraph = compteur + t / p;
    SAUVE_DATA_CYC2();
}

}  // namespace

void SAUVE_DATA_CYCLIQUE() {
    FeedActif.store(true, std::memory_order_seq_cst);
    if (FeedPause.load(std::memory_order_seq_cst)) {
        FeedActif.store(false, std::memory_order_release);
        return;
    }
    if (AutoSet == 1) {
        MIN_MAX_CYC(TabLecEntree);
    } else if (!(OscilloAcqXilinx == 1 ||
                 (ModeOscilloscope != 0 &&
                  (DemandeTraceOscilloscope != 0 || AppelOscilloscope == 4)))) {
        if (EtatAcquisition() != 0 && MixteEnCours == 0 && AfficherAcquisLente == 0 &&
            __atomic_load_n(&ContexteGraphique.PageGraphique, __ATOMIC_RELAXED) == cPG_Acqu)
            FeedPageAcquisition();
        else
            FeedOrdinaire();
    }
    FeedActif.store(false, std::memory_order_release);
}

// ---- Resets ----

namespace {

// Write pointer and both counts back to 0 (caller holds the pause).
void RazPointeur() {
    PointeurCyclique.store(0, std::memory_order_relaxed);
    DepassementCyclique.store(0, std::memory_order_relaxed);
    NbLignesEcrites.store(0, std::memory_order_relaxed);
    NbLignesDessinees.store(0, std::memory_order_relaxed);
}

}  // namespace

void RESET_DATA_GRAPHIQUE() {
    tPauseFeed pause;
    uint16_t p = PointeurCyclique.load(std::memory_order_relaxed);
    if (p >= cLongueurCyc) p = 0;
    EcrireLigne(p);
}

void REMISE_A_ZERO_GRAPH_MEM() {
    tPauseFeed pause;
    RazPointeur();
    DernierCursX = 0;
    CompteurTempsGraphe.store(0, std::memory_order_relaxed);
    Compteur_Temps_Depart = 0;
    CompteurGraph = 0;
    NumColVert = 0;
    ContexteGraphique.FreezeEcran = 0;
    DemandeAffAuxilMem = 0;
    RAZ_MINMAX(Source());
    RESET_ANCIENNE_VALEUR_GRAPHE();
}

void INIT_SCROLL() {
    {
        tPauseFeed pause;
        RazPointeur();
        ContexteGraphique.FreezeEcran = 0;
        AncienPointeurCyclique = 0;
        BaseDeTempsExterne = VITESSE_PAPIER_POSSIBLE() ? 1 : 0;
    }
    DEMARRAGE_SCROLL();
}

void DEMARRER_ACQ_GRAPHIQUE() {
    {
        tPauseFeed pause;
        ContexteIHM.TypeIHM = cIHMGraphique;
        DernierCursX = 0;
        RazPointeur();
        if (Config.ModeVisuLCD == cVisuTexte) MODE_VISU(cVisuFt);
    }
    AFFICH_GRAPH_FT(0);
}

void CALCUL_VRAILONGUEURCYC() {
    tPauseFeed pause;
    VraiLongueurCyc = cLongueurCyc;
}

void DECALAGE_SUR_FREEZE() {
    tPauseFeed pause;
    const uint16_t longueur = VraiLongueurCyc != 0 && VraiLongueurCyc <= cLongueurCyc
                                  ? VraiLongueurCyc
                                  : static_cast<uint16_t>(cLongueurCyc);
    // A private scratch buffer: TabCycRef may hold a loaded reference curve. The row written
    // next is the oldest one of a wrapped table: it becomes row 0 and the newest row the last.
    static tTabCyc tampon;
    const uint16_t p = PointeurCyclique.load(std::memory_order_relaxed);
    const int debut = p < longueur ? p : 0;
    for (int k = 0; k < longueur; ++k)
        std::memcpy(tampon[k], TabCyclique[(debut + k) % longueur], sizeof tampon[k]);
    std::memcpy(TabCyclique, tampon, sizeof(uint16_t) * cNbMotCyc * longueur);
    DepassementCyclique.store(0, std::memory_order_relaxed);
    PointeurCyclique.store(static_cast<uint16_t>(longueur - 1), std::memory_order_relaxed);
    // Rows 0..length-2 are drawn from the start again (the drawing stops at the pointer).
    NbLignesEcrites.store(static_cast<uint64_t>(longueur - 1), std::memory_order_relaxed);
    NbLignesDessinees.store(0, std::memory_order_relaxed);
}

// ---- Time base ----

bool VITESSE_PAPIER_POSSIBLE() {
    if (Config.ModeAcqui != 0 || Config.VitRetPapier == 0) return false;
    const int32_t tracer = EtatTracer();
    return tracer == cTracer_EnCours ||
           (tracer == cTracer_AttenteDeclenchement && Config.VitessePapier_AvantDecl != cSansVitesse);
}

bool ON_EST_EN_TRACER() { return Config.ModeAcqui == 0 && EtatTracer() != cTracer_Arret; }

bool ON_EST_EN_TRACER_OU_ACQUISITION() {
    if (Config.ModeAcqui != 0) return EtatAcquisition() != cAcquisTransArret;
    return EtatTracer() != cTracer_Arret;
}

void RECUP_BASEDETEMPS() {
    tPauseFeed pause;
    DERIVER_BASE_DE_TEMPS_SCOPE();
    BaseDeTempsExterne = VITESSE_PAPIER_POSSIBLE() ? 1 : 0;
}

void CALCUL_VITCYC() {
    tPauseFeed pause;
    if (Config.Valid_Epa_1000 != 0) RECUP_BASEDETEMPS();
    BORNER_BASE_DE_TEMPS_SCOPE();
    const int32_t code = Vrai_Base_De_Temps_Scope;

    if (code <= c50msec && ContexteGraphique.FreezeEcran == 0 && BaseDeTempsExterne == 0) {
        ModeOscilloscope = 1;
        RESET_SCOPE();
    } else {
        OscilloAcqXilinx = 0;
        AppelOscilloscope = 0;
        ModeOscilloscope = 0;
    }
    // A memory chart keeps the row time of its window (the window coherence sets it): the live
    // time base would squeeze or stretch the memory's columns and give its cursors other times.
    if (ContexteGraphique.TypeGraphe != cGrapheMem) {
        BDT_Curseur = static_cast<double>(CalculTempsBaseDeTemps(code)) * 10.0 /
                      (VraiLongueurCyc != 0 ? VraiLongueurCyc : cLongueurCyc);
        if (BaseDeTempsExterne != 0) BDT_Curseur = 1.0;
    }

    if (ModeMarquage() && Config.ModeAcqui == 0) {
        ModeOscilloscope = 0;
        const int s = Config.VitessePrinc;
        double n = 0;
        if (s >= 0 && s <= 9)
            n = static_cast<double>(TabNombreITParMicroPas[s]) * 160.0;
        else if (s >= 10 && s <= 18)
            n = TabGraphDiri[s - 10];
        // Microseconds per row (the feed divides by the sample period).
        BDT_Curseur = n * 1250.0 * 0.125;
        BaseDeTempsExterne = 2;
        CompteurGraph = static_cast<double>(CompteurTempsGraphe.load(std::memory_order_relaxed));
    }
}

double LIGNES_PAR_ECHANTILLON() { return BDT_Curseur > 0 ? Periode() / BDT_Curseur : 0; }
