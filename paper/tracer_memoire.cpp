// Memory traces on paper (see tracer_memoire.h). The housekeeping pass (main thread) steps
// DemandeTracerMem 1 -> 2 -> 3 -> 0 and fills the ring TabEntMem ahead of the head; the head tick
// (fast thread) reads row PtrLecPointsMem through the curve builder and advances it in
// TEST_ARRET_TRACE_MEM. One writer and one reader: a row is written before PtrEcrPointsMem is
// published (release) and read after an acquire load of it. The extremes of a point are folded
// here, apart from the live chart's fold, which the fast thread keeps using meanwhile.
#include "customer/diri.h"
#include "customer/vezezivo.h"
#include "display/form_graphique.h"
#include "paper/impression.h"
#include "paper/menu_papier.h"
#include "paper/tracer_memoire.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "acquisition/etat_partage.h"
#include "acquisition/acquis_memoire.h"
#include "acquisition/fin_acquisition.h"
#include "acquisition/triggers.h"
#include "core/config_store.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/pli_min_max.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "paper/erreur_papier.h"
#include "core/fils.h"
#include "core/compteurs.h"
#include "core/startup_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes.h"
#include "display/bornes_papier.h"
#include "display/curseurs.h"
#include "display/graphe_page.h"
#include "display/memoire_fenetre.h"
#include "display/reticule_papier.h"
#include "display/scroll.h"
#include "display/sortie.h"
#include "display/tabcyc.h"
#include "paper/chaines.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/textes.h"
#include "paper/tracer.h"
#include "paper/tracer_xy.h"
#include "paper/vecteurs.h"
#include "storage/lecture_rec.h"
#include "storage/services.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_reset.h"
#include "ui/zones.h"

// Prints a section of the acquisition memory, of a recording read back or of the screen's cyclic
// table. A request picks the source page and sets the state; LANCER_TRACER_MEMOIRE then fixes
// source, channels and scale and has the first rows computed. SUITE_TRACER_MEMOIRE tops up the
// ring on each pass and restarts a motor that ran dry, and FERMER_TRACER_MEMOIRE stops the paper
// and puts back an interrupted live trace. A sample goes from address to row of codes, to
// extremes, to ring row. XY plots share the states but print a bitmap instead of the ring.
std::atomic<char> DemandeTracerMem{0};
uint16_t (*TabEntMem)[NB_MOTS_POINT] = nullptr;
std::atomic<uint16_t> PtrEcrPointsMem{0};
std::atomic<uint16_t> PtrLecPointsMem{0};
int64_t PointMemoire;
tOn_Off_7381_1 OnOffMem;
float NbPointExact = 1;
char Compression;
uint32_t NbPointsMem;
float Reste_NbPointsMem;
uint32_t CptPointCompression;
uint32_t CptPointExpansion;
int32_t PointPapierTrig = -1;
int32_t PointPapierTexteTrig = -1;
char AnnotTrig[180];
uint8_t TauxEcrMem;
uint8_t AncienTauxEcrMem;
char TraceMemDepuisDirect;
char SauveModeTracer;
char SauveEtatTracer;
tVitessePapier SauveVitMoteur;
uint8_t SauveTypeTracerEnCours;
std::atomic<bool> SectionMemFinie{false};
char TexteTauxMem[64];

namespace {

// Samples per millimetre of the paper scales (Echelle_Papier 0..12).
constexpr int kEchelles[13] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};

// Source of the samples: the memory (or the recording read back) or the screen's cyclic table.
bool SourceMemoire;
// Words per sample row and the end of the circular area of the source.
int64_t VoiesParLigne = 1;
// Word addresses: FinZone is the first one past the area, and a read that reaches it continues at
// DebutZone.
int64_t DebutZone;
int64_t FinZone = 999999;
// The paper runs (LANCE_TRACER done): only then does a stopped motor get restarted.
bool PapierLance;
// Last content line TEST_ARRET_TRACE_MEM looked at (head tick).
uint32_t DernierPointTeste;

// Private fold of one point.
uint16_t MinPoint[NB_VOIE_ANALOGIQUE], MaxPoint[NB_VOIE_ANALOGIQUE];
char PentePoint[NB_VOIE_ANALOGIQUE];
uint16_t LogDebPoint, LogOrPoint;

// The acquire load pairs with the release store below, so whoever sees a new state also sees what
// was prepared before it was set, in either direction between the two threads.
int Etat() { return static_cast<int>(DemandeTracerMem.load(std::memory_order_acquire)); }
void Etat(int s) { DemandeTracerMem.store(static_cast<char>(s), std::memory_order_release); }

bool PageA4() { return Config.Papier_A4 != 0; }

// An index outside 0..12 falls back to entry 0, one sample per millimetre, so callers can divide
// by the result.
int ValeurEchelle() {
    const int e = Config.Echelle_Papier;
    return kEchelles[e >= 0 && e < 13 ? e : 0];
}

// The analogue channels of the traced block, in order (the row's word order).
int Voies(uint8_t* voies) {
    int n = 0;
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
        if (TST_B_ONOFF(OnOffMem, ch)) voies[n++] = static_cast<uint8_t>(ch);
    return n;
}

// A memory row carries a logic word after its channels only when BoolZuDazi is set; a row of the
// screen's table always has one.
bool LogiqueEnregistree() { return SourceMemoire ? BlocCourant.BoolZuDazi != 0 : true; }

// Folds an address past the end back into the circular area: with an area of 1000 to 1300, address
// 1350 becomes 1050. The remainder covers overshoots of more than one turn. An empty area leaves
// the address as it is, which also avoids a division by zero.
int64_t DansZone(int64_t a) {
    const int64_t etendue = FinZone - DebutZone;
    if (etendue > 0 && a >= FinZone) a = DebutZone + (a - FinZone) % etendue;
    return a;
}

// One sample row at an address: codes of the recorded channels into row[ch], logic word at 96.
void LireEchantillon(int64_t adresse, uint16_t* row) {
    // Memory rows are packed, holding just the recorded channels, so word i belongs to channel
    // voies[i]. Each word is wrapped separately because a row can straddle the end of the area.
    uint8_t voies[NB_VOIE_ANALOGIQUE];
    const int n = Voies(voies);
    if (SourceMemoire) {
        int64_t a = adresse;
        for (int i = 0; i < n; ++i) row[voies[i]] = LEC_MEM(DansZone(a++));
        row[VOIE_LOGIQUE] = LogiqueEnregistree() ? LEC_MEM(DansZone(a)) : 0;
        return;
    }
    // For the screen's table Adresse counts NB_VOIE_ANALOGIQUE words per row, so this division
    // gives back the row number. A row outside the table reads row 0.
    const int64_t r = adresse / NB_VOIE_ANALOGIQUE;
    const int ligne = static_cast<int>(r >= 0 && r < cLongueurCyc ? r : 0);
    for (int i = 0; i < n; ++i) row[voies[i]] = LIRE_MOT_CYC(TabCyclique, ligne, voies[i]);
    row[VOIE_LOGIQUE] = LIRE_MOT_CYC(TabCyclique, ligne, cMotLogiqueCyc);
}

int64_t Adresse(int64_t point) { return DansZone(DepartTracer + point * VoiesParLigne); }

void PlierVoie(uint16_t code, int ch) { PLIER_MIN_MAX(code, MinPoint[ch], MaxPoint[ch], PentePoint[ch]); }

// The value of a column: the extreme reached first, the other one carried to the next column.
uint16_t ValeurVoie(int ch) { return FERMER_COLONNE_MIN_MAX(MinPoint[ch], MaxPoint[ch], PentePoint[ch]); }

uint16_t ValeurLogique() { return FERMER_COLONNE_LOGIQUE(LogDebPoint, LogOrPoint); }

// Minimum and maximum both start at this row's code, so nothing left from an earlier trace widens
// the first point.
void RepartirDe(const uint16_t* row) {
    uint8_t voies[NB_VOIE_ANALOGIQUE];
    const int n = Voies(voies);
    for (int i = 0; i < n; ++i) MinPoint[voies[i]] = MaxPoint[voies[i]] = row[voies[i]];
    LogDebPoint = row[VOIE_LOGIQUE];
    LogOrPoint = 0;
}

}  // namespace

// The fold starts from the first sample of the section.
void INIT_MIN_MAX() {
    uint16_t row[NB_MOTS_POINT] = {};
    LireEchantillon(Adresse(0), row);
    RepartirDe(row);
}

namespace {

// The row is cleared first, so channels missing from the block read 0 instead of a value from the
// previous turn of the ring. The index is published last and wraps from 3999 to 0; publishing it
// earlier would let the head print a half-written row.
void EcrireLigne() {
    const uint16_t e = PtrEcrPointsMem.load(std::memory_order_relaxed);
    uint16_t* row = TabEntMem[e % NB_POINTS_MEM];
    std::memset(row, 0, NB_MOTS_POINT * sizeof(uint16_t));
    uint8_t voies[NB_VOIE_ANALOGIQUE];
    const int n = Voies(voies);
    for (int i = 0; i < n; ++i) row[voies[i]] = ValeurVoie(voies[i]);
    row[VOIE_LOGIQUE] = ValeurLogique();
    PtrEcrPointsMem.store(static_cast<uint16_t>(e + 1 >= NB_POINTS_MEM ? 0 : e + 1), std::memory_order_release);
}

// True once every sample has been consumed, and at once for an empty section. The head tick needs
// it to tell the real end from a ring that is only empty for the moment.
void Finie() { SectionMemFinie.store(PointMemoire >= LongueurAcq, std::memory_order_release); }

// Moves the follow-on of an acquisition past the paper trace.
void SuiteApresTrace() {
    // Only the value 5 moves to 6; any other value is left alone, so the call is harmless when no
    // acquisition is waiting for the trace.
    uint8_t cinq = 5;
    SuiteAcquisition.compare_exchange_strong(cinq, 6, std::memory_order_relaxed);
}

void AllouerAnneau() {
    if (TabEntMem == nullptr)   // kept for the life of the program: the head tick may read it
        TabEntMem = static_cast<uint16_t(*)[NB_MOTS_POINT]>(std::calloc(NB_POINTS_MEM, sizeof *TabEntMem));
}

void Progres(int64_t taux) {
    TauxEcrMem = static_cast<uint8_t>(std::clamp<int64_t>(taux, 0, 100));
}

// A new trace starts from 0 %: its window never opens with the last trace's progress.
void RazProgres() {
    TauxEcrMem = AncienTauxEcrMem = 0;
    std::snprintf(TexteTauxMem, sizeof TexteTauxMem, "%s%3d%%   ", POS_MESS(&M_TraceEnCours), 0);
}

}  // namespace

// One row is always kept back, because equal indexes already mean that the reader has caught up.
// With the reader at 10 and the writer at 3990, -3981 modulo 4000 gives 19: rows 3990 to 3999 and
// 0 to 8. The second modulo is needed because a C++ remainder keeps the minus sign.
int LIGNES_LIBRES_MEM() {
    const int lec = PtrLecPointsMem.load(std::memory_order_acquire);
    const int ecr = PtrEcrPointsMem.load(std::memory_order_relaxed);
    return ((lec - ecr - 1) % NB_POINTS_MEM + NB_POINTS_MEM) % NB_POINTS_MEM;
}

uint8_t CHOIX_VITESSE_TRACER_FT() {
    DemandePapierExtRapide = 0;
    VitesseMem = c20mmSec_mot;
    if (ConfBase.ModeTracer == 1) {
        VitesseMem = c10mmSec_mot;
        // Many words per millimetre would have to be read in time, so the paper slows down: 16
        // words per row at 10000 samples per millimetre make 160000 and select 5 mm/s, while 5000
        // samples make 80000 and stay at 10 mm/s.
        if (!PageA4() && static_cast<int64_t>(VoiesParLigne) * ValeurEchelle() > 100000) VitesseMem = c5mmSec_mot;
        return VitesseMem;
    }
    // The external clock (VitessePrinc -1) and any code outside the table take the pulse path.
    if (Config.VitessePapierExt == 1 || !VitesseValide(Config.VitessePrinc)) {
        DemandePapierExtRapide = 1;
        return c10mmSec_mot;
    }
    return static_cast<uint8_t>(Config.VitessePrinc);
}

void DEMANDE_TRACER_MEM_AUTO(char automatique) {
    // A request made during a trace is ignored, since the ring and the section bounds are in use.
    if (Etat() != 0) return;
    RazProgres();
    if (ContexteGraphique.PageGraphique != cPG_TR) {
        T_SORTIE();
        // The output view refused (nothing acquired): the screen's table is traced instead.
        if (ContexteGraphique.PageGraphique == cPG_Sortie) {
            if (automatique == 1) TR_ORIG_FEN();
            ContexteGraphique.TypeGraphe = cGrapheMem;
        }
    }
    FIN_FORM_GLOBAL();
    if (ConfBase.ChoixImprimante != 1) FEN_IMPRESSION_EN_COURS();
    if (Config.ModeVisuLCD != cVisuFt && ContexteGraphique.PageGraphique == cPG_TR) {
        // An XY plot asked for from the real-time page skips state 1: the page is finished at once
        // by CALCUL_FIN_XY, without reading the memory, and the next housekeeping pass starts the
        // paper.
        INIT_XY_MEMOIRE();
        CALCUL_FIN_XY();
        Etat(2);
        return;
    }
    Etat(1);
}

void DEMANDE_TRACER_MEM_MANUEL() {
    // Progress is reset only from idle, so a repeated key press does not put a running trace back
    // to 0 %.
    if (Etat() == 0) RazProgres();
    if (ConfBase.ChoixImprimante != 1) FEN_IMPRESSION_EN_COURS();
    ForceDeclench = 0;
    LongueurTotalPapierEcrit.store(0, std::memory_order_relaxed);
    DEMANDE_TRACER_MEM_AUTO(0);
}

void TRACER_MEMOIRE_AUXIL() {
    switch (Etat()) {
        case 1: LANCER_TRACER_MEMOIRE(); break;
        case 2: SUITE_TRACER_MEMOIRE(); break;
        case 3: FERMER_TRACER_MEMOIRE(); break;
        default: break;
    }
}

void LANCER_TRACER_MEMOIRE() {
    PapierLance = false;
    if (ConfBase.ChoixImprimante == 1) {
        T_SORTIE();
        Etat(2);
        return;
    }
    // State 0 keeps TEST_ARRET_TRACE_MEM out of the ring while it is rebuilt, and it is also the
    // right state to leave behind if the paper check below fails.
    Etat(0);
    ARRET_MOTEUR();
    if (TEST_ETAT_ERREUR_PAPIER()) {
        SuiteApresTrace();
        return;
    }
    CO_EPA();
    INIT_MARQ_DIRI();
    INIT_MARQ_VEZEZIVO();
    TraceMemDepuisDirect = 0;
    // A live trace can be running alongside a mixed acquisition. Its mode, state, speed and kind
    // are saved here, before ModeTracer is forced to 1 and the set-up stores its own kind, because
    // FERMER_TRACER_MEMOIRE restores them.
    const auto etat = static_cast<char>(__atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED));
    if (Config.ModeAcqui == 0 && Config.ModeMixte == 1 && Config.TraceAuto == 1 && etat != cTracer_Arret) {
        TraceMemDepuisDirect = 1;
        SauveModeTracer = ConfBase.ModeTracer;
        SauveEtatTracer = etat;
        SauveVitMoteur = VitMoteur.load(std::memory_order_relaxed);
        SauveTypeTracerEnCours = TypeTracerEnCours.load(std::memory_order_relaxed);
        AVANCE_PAPIER_FIN_TRACE();
        RAZ_PAGE();
        ATTENDRE_AV_PAP();
    }
    // Outside the real-time page an analysis memory (or the chart's table) holds parameter rows.
    TraceParametresEPA.store(Config.Valid_Epa_1000 == 1 && ContexteGraphique.PageGraphique != cPG_TR,
                             std::memory_order_relaxed);
    __atomic_store_n(&ConfBase.ModeTracer, 1, __ATOMIC_RELEASE);
    SourceMemoire = ContexteGraphique.TypeGraphe == cGrapheMem;
    // The recording is opened before DEBUT_DANS_MEMOIRE, and the block's channels and bounds are
    // copied after it. VoiesParLigne is never below 1, so row addresses always advance.
    if (SourceMemoire) {
        if (ModeRecuperationFichierREC == 1) OUVRIR_FICHIER_REC(1);
        DEBUT_DANS_MEMOIRE();
        OnOffMem = BlocCourant.OnOffREC;
        VoiesParLigne = Nb_Voie_Enreg > 0 ? Nb_Voie_Enreg : 1;
        DebutZone = Adr_Debut_Acquisition;
        FinZone = Adr_Fin_Acquisition;
    } else {
        Config.SortiePapier = 0;
        DepartTracer = 0;
        // The cyclic pointer is the index of the last row, so 499 means 500 rows. The whole table
        // is traced from row 0, with the channels chosen for paper.
        LongueurAcq = PointeurCyclique.load(std::memory_order_acquire) + 1;
        OnOffMem = Config.OnOffPap;
        VoiesParLigne = NB_VOIE_ANALOGIQUE;
        DebutZone = 0;
        FinZone = 999999;
    }
    FEN_IMPRESSION_EN_COURS();
    ContexteIHM.ValiditeBarreMenu = 1;   // the base menu bar is off while the memory prints
    INIT_CHAINES_TETE();
    if (Config.ModeVisuLCD != cVisuFt) {
        // On any other page no XY plot is prepared; SUITE_TRACER_MEMOIRE notices this and ends the
        // trace.
        if (ContexteGraphique.PageGraphique == cPG_Sortie) INIT_XY_MEMOIRE();
    } else {
        INIT_FT_MEMOIRE();
    }
    if (ValiditeCurseur != 0) POSITION_CURSEUR();
    // Set last. INIT_FT_MEMOIRE may already have started the paper, but the head tick leaves the
    // read index alone until this state is visible.
    Etat(2);
}

void INIT_FT_MEMOIRE() {
    AllouerAnneau();
    INITIALISATION_DES_RETICULES();
    TypeTracerEnCours.store(1, std::memory_order_release);
    PointMemoire = 0;
    // Needs OnOffMem, DepartTracer and the area bounds, which LANCER_TRACER_MEMOIRE has set by
    // now.
    INIT_MIN_MAX();
    RESET_COMPTEUR();
    if (PageA4()) {
        // The page always has 4000 points, whatever the length: 10000 samples give 2.5 per point.
        // A section shorter than 4000 samples gives less than 1, and some points then take no new
        // sample and repeat the carried extremes.
        NbPointExact = static_cast<float>(LongueurAcq) / NB_POINTS_MEM;
        Compression = 1;
        INIT_BDT_BMP_FT(NB_POINTS_MEM);
    } else {
        // Sixteen points per millimetre: a scale of 50 gives 3.125 samples per point and folds
        // them, a scale of 2 gives 0.125 and spreads each sample over eight points.
        NbPointExact = static_cast<float>(ValeurEchelle()) * 0.0625f;
        Compression = ValeurEchelle() > 16 ? 1 : 0;
    }
    if (NbPointExact <= 0) NbPointExact = 1;
    LongPapier = static_cast<int32_t>(static_cast<double>(LongueurAcq) / NbPointExact);
    NbPointsMem = 0;
    Reste_NbPointsMem = 0;
    CptPointCompression = CptPointExpansion = 0;
    if (!PageA4() && SourceMemoire) {
        CALC_POS_TRIG_MEM();
    } else {
        PointPapierTrig = PointPapierTexteTrig = -1;
    }
    PtrEcrPointsMem.store(0, std::memory_order_relaxed);
    PtrLecPointsMem.store(0, std::memory_order_release);
    DernierPointTeste = 0;
    // Cleared before the first point is computed, because a very short section can set it again
    // straight away.
    SectionMemFinie.store(false, std::memory_order_relaxed);
    CALC_VAL_ENTREE_MEM();
    INIT_DATA_TETE();
    CptEpaisseur = 0;
    if (PageA4()) return;   // the page is built point by point in state 2
    // Together with the point above, up to 1001 rows are ready before the motor starts, which
    // gives the housekeeping a lead over the head. Past the end of the section the extra calls
    // write nothing.
    for (int i = 0; i < 1000; ++i) CALC_VAL_ENTREE_MEM();
    PapierLance = true;
    LANCE_TRACER();
}

void CALC_VAL_ENTREE_MEM() {
    if (PointMemoire >= LongueurAcq) {
        Finie();
        return;
    }
    uint16_t row[NB_MOTS_POINT] = {};
    uint8_t voies[NB_VOIE_ANALOGIQUE];
    const int n = Voies(voies);
    if (Compression == 1) {
        // The fraction is carried from point to point so that the scale does not drift. At 3.125
        // samples per point, seven points take 3 samples and the eighth takes 4, which makes 25
        // samples for 8 points.
        NbPointsMem = static_cast<uint32_t>(NbPointExact);
        Reste_NbPointsMem += NbPointExact - static_cast<float>(NbPointsMem);
        if (Reste_NbPointsMem >= 1) {
            ++NbPointsMem;
            Reste_NbPointsMem -= 1;
        }
        uint32_t pris = 0;
        for (CptPointCompression = 0; CptPointCompression < NbPointsMem; ++CptPointCompression) {
            // The last point may get fewer samples than planned; PointMemoire advances by the
            // number really read and so stops exactly at LongueurAcq.
            if (PointMemoire + pris >= LongueurAcq) break;
            LireEchantillon(Adresse(PointMemoire + pris), row);
            for (int i = 0; i < n; ++i) PlierVoie(row[voies[i]], voies[i]);
            PLIER_LOGIQUE(row[VOIE_LOGIQUE], LogDebPoint, LogOrPoint);
            ++pris;
        }
        PointMemoire += pris;
    } else {
        // The number of points for a sample is chosen once, at its first point. At 0.625 samples
        // per point the inverse is 1.6, so samples take 1 or 2 points, with the remainder carried
        // as above.
        if (CptPointExpansion == 0) {
            const float inverse = 1.0f / NbPointExact;
            NbPointsMem = static_cast<uint32_t>(inverse);
            Reste_NbPointsMem += inverse - static_cast<float>(NbPointsMem);
            if (Reste_NbPointsMem >= 1) {
                ++NbPointsMem;
                Reste_NbPointsMem -= 1;
            }
            if (NbPointsMem == 0) NbPointsMem = 1;
        }
        uint16_t suivant[NB_MOTS_POINT] = {};
        LireEchantillon(Adresse(PointMemoire), row);
        const bool dernier = PointMemoire + 1 >= LongueurAcq;
        if (dernier) {
            // The last sample has no successor, so it is held flat instead of reading past the
            // section.
            std::memcpy(suivant, row, sizeof row);
        } else {
            LireEchantillon(Adresse(PointMemoire + 1), suivant);
        }
        for (int i = 0; i < n; ++i) {
            const int ch = voies[i];
            // Straight line between two samples: from 100 to 180 over 8 points gives 100, 110, up
            // to 170, and the next sample supplies 180. The signed 64-bit difference lets the
            // curve fall as well as rise.
            const int64_t v = row[ch] + (static_cast<int64_t>(suivant[ch]) - row[ch]) *
                                            static_cast<int64_t>(CptPointExpansion) / NbPointsMem;
            MinPoint[ch] = MaxPoint[ch] = static_cast<uint16_t>(v);
        }
        // Logic states are not interpolated; each point repeats the word of the sample it starts
        // from.
        LogDebPoint = row[VOIE_LOGIQUE];
        LogOrPoint = 0;
        if (++CptPointExpansion >= NbPointsMem) {
            CptPointExpansion = 0;
            ++PointMemoire;
        }
    }
    EcrireLigne();
    Finie();
}

void CALC_FT_MEMOIRE() {
    // The limit of 50 keeps a housekeeping pass short, and the free-row count keeps the writer
    // from overtaking the head.
    const int n = std::min(50, LIGNES_LIBRES_MEM());
    for (int i = 0; i < n && PointMemoire < LongueurAcq; ++i) CALC_VAL_ENTREE_MEM();
    Finie();
}

void CALC_FT_MEMOIRE_VKR58() {
    if (PointMemoire < LongueurAcq) CALC_VAL_ENTREE_MEM();
    if (PointMemoire >= LongueurAcq && !PapierLance) {
        // With every sample read, the write index is put on the last row, so the head makes 3999
        // steps from row 0 however the fractions were rounded. PapierLance makes this happen once.
        PtrEcrPointsMem.store(NB_POINTS_MEM - 1, std::memory_order_release);
        PapierLance = true;
        LANCE_TRACER();
    }
}

void SUITE_TRACER_MEMOIRE() {
    if (ConfBase.ChoixImprimante == 1) {
        CREATION_FICHIER_PRINTER();
        ImpressionFtVKR();
        Etat(3);
        return;
    }
    // A forced stop goes straight to the closing state, without computing more points.
    if (ForceDeclench != 0) {
        Etat(3);
        return;
    }
    const uint8_t type = TypeTracerEnCours.load(std::memory_order_relaxed);
    if (Config.ModeVisuLCD != cVisuFt) {
        // DemandeCalculMem at 0 has two meanings: before the start it means that nothing was
        // prepared, afterwards that the page is being printed. PapierLance and the trace kind tell
        // them apart.
        if (type != 2 || DemandeCalculMem == 0) {
            // Nothing was prepared (asked for outside the output page): the trace ends.
            if (!PapierLance && DemandeCalculMem == 0 && type != 2) {
                Etat(3);
                return;
            }
        }
        CALC_XY_MEMOIRE();
        if (DemandeCalculMem == 0) PapierLance = true;
    } else if (PageA4()) {
        CALC_FT_MEMOIRE_VKR58();
        Progres(PapierLance ? static_cast<int64_t>(Compteur_Point.load(std::memory_order_relaxed)) * 200 / NB_POINTS_MEM
                            : LongueurAcq > 0 ? PointMemoire * 100 / LongueurAcq : 100);
    } else {
        CALC_FT_MEMOIRE();
        // Compteur_Point advances once for two ring rows, hence 200 instead of 100. For 10000
        // samples at 3.125 per point, a count of 800 gives 50 %.
        Progres(LongueurAcq > 0 ? static_cast<int64_t>(static_cast<double>(Compteur_Point.load(std::memory_order_relaxed)) *
                                                       200 * NbPointExact / static_cast<double>(LongueurAcq))
                                : 100);
        // The head caught up with the computed rows and stopped: it starts again with new rows.
        if (PapierLance && Etat() == 2 && AvanceMoteur.load(std::memory_order_acquire) == 0 &&
            !AvancePapierRapide.load(std::memory_order_relaxed) &&
            PtrEcrPointsMem.load(std::memory_order_relaxed) != PtrLecPointsMem.load(std::memory_order_acquire))
            INIT_MOTEUR();
    }
    AppelAuxil.store(0);
    // A paper error drops the trace to idle without the closing state, but the acquisition's
    // follow-on is still released.
    if (ErreurPapier != 0) {
        ContexteIHM.ValiditeBarreMenu = 0;
        Etat(0);
        SuiteApresTrace();
        return;
    }
    if (TauxEcrMem != AncienTauxEcrMem) {
        AncienTauxEcrMem = TauxEcrMem;
        AFF_TAUX_MEM();
    }
}

void FERMER_TRACER_MEMOIRE() {
    ContexteIHM.ValiditeBarreMenu = 0;
    const uint8_t type = TypeTracerEnCours.load(std::memory_order_relaxed);
    if (ConfBase.ChoixImprimante != 1) {
        if (ForceDeclench != 0) {
            // The kind is cleared before the stop, so a forced end is not handled as a finished
            // memory trace.
            TypeTracerEnCours.store(0, std::memory_order_release);
            ARRET_TRACER();
        } else if (type == 1 || type == 2) {
            if (PtrLecPointsMem.load(std::memory_order_acquire) != PtrEcrPointsMem.load(std::memory_order_relaxed))
                return;   // the head has points left to print
            TauxEcrMem = 100;
            AFF_TAUX_MEM();
            // MixteEnCours keeps the same value across the stop, whatever ARRET_TRACER does with
            // it.
            const char mixte = MixteEnCours;
            ARRET_TRACER();
            MixteEnCours = mixte;
        }
        // Read again, because ARRET_TRACER may have changed the kind to that of its own end
        // printout.
        const uint8_t apres = TypeTracerEnCours.load(std::memory_order_relaxed);
        if (apres == 5 || (apres == 4 && Vuziduzo != 0)) {
            // The scale printout (or the title-block image) finishes the trace on its own.
            Etat(0);
            SuiteApresTrace();
            return;
        }
    }
    if (TraceMemDepuisDirect == 1) {
        TraceMemDepuisDirect = 0;
        ContexteIHM.Contexte_Touche = cValidite_Ihm;
        RAZ_PAGE();
        ATTENDRE_AV_PAP();
        // After a forced stop the live trace is not resumed. Otherwise mode, state, speed and kind
        // are all back before LANCE_TRACER, and the paper restarts only if it was running when the
        // memory trace began.
        if (ForceDeclench == 0) {
            __atomic_store_n(&ConfBase.ModeTracer, SauveModeTracer, __ATOMIC_RELEASE);
            SAV_EtatTracer(static_cast<tTracer>(SauveEtatTracer));
            VitMoteur.store(SauveVitMoteur, std::memory_order_relaxed);
            TypeTracerEnCours.store(SauveTypeTracerEnCours, std::memory_order_release);
            if (SauveEtatTracer == cTracer_EnCours) {
                INITIALISATION_DES_RETICULES();
                LANCE_TRACER();
            }
        }
    }
    Etat(0);
    // When an acquisition waits for the trace, its follow-on takes over; otherwise the graph page
    // is shown again.
    if (SuiteAcquisition.load(std::memory_order_relaxed) == 5) {
        SuiteApresTrace();
    } else {
        T_GRAPHIQUE_AVANT();
    }
    if (ErreurPapier != 0) TEST_ERREUR_PAPIER();
}

void CALC_POS_TRIG_MEM() {
    const double valeur = ValeurEchelle();
    const int64_t trig = Adr_Debut_Acquisition + BlocCourant.PositionTrigger;
    int64_t ecart = trig - DepartTracer;
    const int64_t etendue = Adr_Fin_Acquisition - Adr_Debut_Acquisition;
    // In a block that has wrapped, a trigger far behind the section start really lies after it.
    // With an area of 1000 words, a section at 900 and a trigger at 50, -850 becomes 150 words, or
    // 50 samples with 3 words per row.
    if (etendue > 0 && ecart < -etendue / 2 && BlocCourant.Tour_Complet == 1) ecart += etendue;
    const int64_t distance = ecart / (Nb_Voie_Enreg > 0 ? Nb_Voie_Enreg : 1);   // samples per channel
    const char* texte = POS_MESS(&M_TexteTrig);
    PointPapierTrig = static_cast<int32_t>(static_cast<double>(distance) / valeur * 8);
    if (distance < 0 || PointPapierTrig > LongPapier) {
        const double cm = std::abs(static_cast<double>(distance)) / valeur / 10;
        std::snprintf(AnnotTrig, sizeof AnnotTrig, " %s  %0.2f cm ", texte, cm);
        if (distance < 0) {
            PointPapierTrig = -1;
            PointPapierTexteTrig = 0;
        } else {
            PointPapierTrig = LongPapier + 1;
            PointPapierTexteTrig = std::max(0, LongPapier - 16 * static_cast<int>(std::strlen(AnnotTrig)));
        }
        return;
    }
    if (PointPapierTrig >= LongPapier - 95) {
        std::snprintf(AnnotTrig, sizeof AnnotTrig, "%s%c", texte, static_cast<char>(137));
        PointPapierTexteTrig = std::max(0, PointPapierTrig - 96);
    } else {
        std::snprintf(AnnotTrig, sizeof AnnotTrig, "%c%s", static_cast<char>(136), texte);
        PointPapierTexteTrig = PointPapierTrig;
    }
}

void TEST_ARRET_TRACE_MEM() {
    if (DemandeTracerMem.load(std::memory_order_acquire) == 0) return;
    const uint8_t type = TypeTracerEnCours.load(std::memory_order_relaxed);
    if (type == 1 && TabEntMem == nullptr) return;
    const uint16_t ecr = PtrEcrPointsMem.load(std::memory_order_acquire);
    uint16_t lec = PtrLecPointsMem.load(std::memory_order_relaxed);
    if (type == 1) {
        // Once per content line: the trigger text restarts the texts, the mark dashes the next line.
        const uint32_t point = Compteur_Point.load(std::memory_order_relaxed);
        if (point != DernierPointTeste) {
            // Several dot lines can share one content line; without this memory the text would be
            // restarted on each of them.
            DernierPointTeste = point;
            const int32_t suivant = static_cast<int32_t>(point);
            if (suivant == PointPapierTexteTrig) INIT_VAR_TETE();
            if (suivant == PointPapierTrig && !PageA4()) Mot_Declenchement.store(0xFC00FC00u, std::memory_order_relaxed);
        }
        lec = static_cast<uint16_t>(lec + 1 >= NB_POINTS_MEM ? 0 : lec + 1);
    } else if (type == 2) {
        // Kind 2 counts the lines of a finished page, so it does not wrap with the ring.
        ++lec;
    } else {
        return;
    }
    PtrLecPointsMem.store(lec, std::memory_order_release);
    if (lec != ecr) return;
    ARRET_MOTEUR();
    // The ring ran dry before the section ended: the motor stops but the state stays 2, and
    // SUITE_TRACER_MEMOIRE restarts it once new rows exist. A kind 2 page is complete before
    // printing, so reaching the end there is final.
    if (type == 1 && !SectionMemFinie.load(std::memory_order_acquire)) return;
    DemandeTracerMem.store(3, std::memory_order_release);
}

void ATTENDRE_AV_PAP() {
    if (EmulPapier != 0) return;
    // Waits at most 100 times 50 ms, 5 seconds, so a feed that does not end cannot hold the
    // housekeeping for good.
    for (int i = 0; i < 100 && AvancePapierRapide.load(std::memory_order_relaxed); ++i) ATTENTE_MILLISEC(50);
}

void AFF_TAUX_MEM() {
    std::snprintf(TexteTauxMem, sizeof TexteTauxMem, "%s%3d%%   ", POS_MESS(&M_TraceEnCours), TauxEcrMem);
    AFF_TAUX_FENETRE_IMPRESSION();
}
