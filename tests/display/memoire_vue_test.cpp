// Memory view: bank choice, record limits of the three bank end states, the decimated table of
// a short window, the stepped min/max computation checked against an independent fold of the
// same bank, the slice reader against LEC_MEM, and the edge windows (past the record end, an
// empty recording read back).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "acquisition/lancement_memoire.h"
#include "app/ticks.h"
#include "customer/services.h"
#include "display/sortie.h"
#include "memoire_vue_fixture.h"
#include "paper/menu_papier.h"
#include "scripting/services.h"

namespace {

// Deterministic sample of row r, word w.
uint16_t Echantillon(int64_t r, int w) {
    uint32_t x = static_cast<uint32_t>(r * 2654435761u) ^ static_cast<uint32_t>(w * 40503u + 17u);
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return static_cast<uint16_t>(x);
}

TEST(Calbanque, CountsBackFromTheBankBeingWrittenOnceEveryBankWasUsed) {
    struct Cas {
        int sortie, derniere, enCours;
        char tour;
        int attendu;
    };
    const Cas cas[] = {
        {3, 7, 5, 0, 3},   // before the ring of banks turned: the bank asked for
        {9, 7, 5, 0, 7},   // clamped to the last bank
        {7, 7, 5, 1, 5},   // the newest bank has the highest number
        {6, 7, 5, 1, 4},
        {0, 7, 5, 1, 6},   // the oldest is the one after the bank being written
        {2, 7, 1, 1, 4},
        {0, 0, 0, 1, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << c.sortie << " " << c.derniere << " " << c.enCours);
        NbBanqueSortie = c.sortie;
        DerniereBanque = static_cast<uint8_t>(c.derniere);
        BanqueEnCours = static_cast<uint8_t>(c.enCours);
        TourCompletDesBanques = c.tour;
        CALBANQUE();
        EXPECT_EQ(BanqueSort, c.attendu);
    }
    NbBanqueSortie = 0;
    DerniereBanque = 0;
    BanqueEnCours = 0;
    TourCompletDesBanques = 0;
}

TEST_F(MemoireVueTest, RecordLimitsFollowTheWayTheBankEnded) {
    // 4 channels and the logic word: five words a row.
    struct Cas {
        char tour;
        int64_t depart, trigger;
        int64_t debut, fin;   // expected first and last word of the record
    };
    const int64_t mots = 5 * 10000;
    const Cas cas[] = {
        {0, 5 * 3000, 0, 0, 5 * 3000},         // written once from the bank start
        {1, 5 * 3000, 0, 5 * 3000, 5 * 2999},  // wrapped: from the oldest row to the one before it
        {2, 5 * 3000, 5 * 1200 + 3, 5 * 1200, 5 * 3000},   // from the trigger row, rounded down
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << "Tour_Complet " << int(c.tour));
        SauveDefbloc[0].PositionTrigger = c.trigger;
        SauveDefbloc[0].BoolZuDazi = 1;
        memoire_.assign(mots, 0);
        TabMemoireRAM = memoire_.data();
        Total_Acquisition_IHM = mots;
        tSauveDefBloc& b = SauveDefbloc[0];
        b.OnOffREC = {};
        for (int ch = 0; ch < 4; ++ch) AJOUT_ONOFF(&b.OnOffREC, ch);
        b.Tour_Complet = c.tour;
        b.SauveDepart = c.depart;
        b.SauveEchant = 200;
        INIT_MEM(0);
        EXPECT_EQ(Nb_Voie_Enreg, 5);
        EXPECT_EQ(DepartAcquisition, c.debut);
        EXPECT_EQ(FinAcquisition, c.fin);
    }
}

TEST_F(MemoireVueTest, ShortWindowIsComputedAtOnceAndTheStepsEndAtTheirFirst) {
    Banque(8 * 20000, 8, 0, 0);
    // 3,000 rows written: a window of 500 samples is fewer than the 1000 columns.
    SauveDefbloc[0].SauveDepart = 8 * 3000;
    INIT_MEM(0);
    for (int64_t r = 0; r < 3000; ++r)
        for (int w = 0; w < 8; ++w) Mot(r, w) = Echantillon(r, w);
    Origine_Fenetre = 0;
    Duree_Fenetre = cMaxFenetre * 500 / Longueur_Acquisition;
    Duree_Fenetre_Max = cMaxFenetre;
    ContexteGraphique.ValiditeAffichage = 0;
    CALCUL_GRAPHIQUE_MEM();
    ASSERT_EQ(LongueurAcq, 500);
    for (int c : {0, 1, 2, 500, 998, 999}) {
        const int64_t r = static_cast<int64_t>(c) * LongueurAcq / 1000;
        for (int w = 0; w < 8; ++w) EXPECT_EQ(TabCyclique[c][w], Echantillon(r, w)) << c << " " << w;
    }
    EXPECT_EQ(Calculer(), 1) << "the first step ends the machine";
    EXPECT_EQ(ContexteGraphique.ValiditeAffichage, 1);
}

TEST_F(MemoireVueTest, WrappedRingIsReadFromItsOldestRowAcrossTheBankEnd) {
    Banque(8 * 20000, 8, 1, 0);
    const int64_t n = Longueur_Acquisition;
    // The ring ended a third of the way: the oldest row is there, the newest just before it.
    const int64_t oldest = n / 3;
    SauveDefbloc[0].SauveDepart = Adr_Debut_Acquisition + oldest * 8;
    INIT_MEM(0);
    CALCUL_PLEINE_PAGE();
    for (int64_t r = 0; r < n; ++r)
        for (int w = 0; w < 8; ++w) Mot(r, w) = Echantillon(r, w);
    ContexteGraphique.ValiditeAffichage = 0;
    CALCUL_GRAPHIQUE_MEM();
    for (int c : {0, 1, 600, 700, 999}) {
        const int64_t r = (oldest + static_cast<int64_t>(c) * LongueurAcq / 1000) % n;
        EXPECT_EQ(TabCyclique[c][3], Echantillon(r, 3)) << "column " << c;
    }
}

// The rows the stepped pass writes, computed apart: column c folds rows [e(c-1), e(c)) with
// e(c) = (c + 1) x words / 1000 in whole rows; the row holds the extreme opposite to the last
// movement and the other one starts the next column.
std::vector<uint16_t> PliReference(int64_t rows, int64_t words, int largeur, int w) {
    std::vector<uint16_t> sortie;
    auto fin = [&](int c) { return ((c + 1) * words / 1000) / largeur; };
    uint16_t v0 = Echantillon(fin(0) - 1, w);
    uint16_t mn = v0, mx = v0;
    char pente = 0;
    int64_t debut = 0;
    for (int c = 0; c < 999; ++c) {
        const int64_t e = std::min<int64_t>(fin(c), rows);
        for (int64_t r = debut; r < e; ++r) {
            const uint16_t v = Echantillon(r, w);
            if (v > mx) {
                mx = v;
                pente = 1;
            } else if (v < mn) {
                mn = v;
                pente = 0;
            }
        }
        if (pente == 1) {
            sortie.push_back(mn);
            mn = mx;
        } else {
            sortie.push_back(mx);
            mx = mn;
        }
        debut = e;
    }
    return sortie;
}

TEST_F(MemoireVueTest, LongWindowStepsThroughItsStatesAndEqualsAnIndependentFold) {
    // 2,000,000 rows of 8 channels, the ring wrapped at the bank start: the whole bank in order.
    Banque(8 * 2000000, 8, 1, 0);
    const int64_t n = Longueur_Acquisition;
    for (int64_t r = 0; r < n; ++r)
        for (int w = 0; w < 8; ++w) Mot(r, w) = Echantillon(r, w);
    ContexteGraphique.ValiditeAffichage = 0;
    CALCUL_GRAPHIQUE_MEM();
    std::memset(DernPenteGraphe, 0, sizeof DernPenteGraphe);
    LANCER_CALCUL_MEM();
    std::vector<int> etats = {DemandeAffAuxilMem};
    int pas = 0;
    while (DemandeAffAuxilMem != 0 && pas < 10000) {
        CALCUL_GRAPH_FT_MEM();
        if (etats.back() != DemandeAffAuxilMem) etats.push_back(DemandeAffAuxilMem);
        ++pas;
    }
    EXPECT_EQ(etats, (std::vector<int>{1, 4, 5, 6, 0}));
    EXPECT_EQ(TauxL, 101);
    EXPECT_EQ(ContexteGraphique.ValiditeAffichage, 1);
    EXPECT_EQ(PointeurCyclique.load(), 999);
    // Every slice reads at most 160,000 words: one column of 16,000 words per step here.
    EXPECT_LE(MaxRapide, cMaxMotsTranche);
    for (int w : {0, 3, 7}) {
        const std::vector<uint16_t> ref = PliReference(n, LongueurAcqC, 8, w);
        int differences = 0;
        for (int c = 0; c < 999; ++c)
            if (TabCyclique[c][w] != ref[c]) ++differences;
        EXPECT_EQ(differences, 0) << "channel " << w;
    }
}

// A pass held up long enough for a partial redraw after every step (a loaded machine): the
// drawing converts rows for the chart between two steps, and a column whose last rows were all
// read in the step before (here 27,776 rows of 36 words, a step ending under one row before a
// column's end) still holds what the bank's rows give.
TEST_F(MemoireVueTest, RedrawsBetweenTheStepsLeaveTheColumnsAsTheBankGives) {
    const int largeur = 36;
    const int64_t lignes = 27776;
    Banque(largeur * lignes, largeur, 1, 0);
    ASSERT_EQ(Longueur_Acquisition, lignes);
    for (int64_t r = 0; r < lignes; ++r)
        for (int w = 0; w < largeur; ++w) Mot(r, w) = Echantillon(r, w);
    ContexteGraphique.ValiditeAffichage = 0;
    CALCUL_GRAPHIQUE_MEM();
    std::memset(DernPenteGraphe, 0, sizeof DernPenteGraphe);
    LANCER_CALCUL_MEM();
    int pas = 0;
    while (DemandeAffAuxilMem != 0 && pas < 10000) {
        CALCUL_GRAPH_FT_MEM();
        TempsTotal_DepuisDepart.fetch_add(cTicksRedessin + 1);
        ++pas;
    }
    ASSERT_EQ(DemandeAffAuxilMem, 0);
    EXPECT_GT(pas, 6);
    for (int w : {0, 17, 35}) {
        const std::vector<uint16_t> ref = PliReference(lignes, LongueurAcqC, largeur, w);
        std::vector<int> differentes;
        for (int c = 0; c < 999; ++c)
            if (TabCyclique[c][w] != ref[static_cast<size_t>(c)]) differentes.push_back(c);
        EXPECT_TRUE(differentes.empty()) << "channel " << w << ": " << ::testing::PrintToString(differentes);
    }
}

TEST_F(MemoireVueTest, SliceReaderGivesWhatTheSampleReaderGives) {
    Banque(8 * 1000, 8, 0, 8 * 300);
    for (int64_t i = 0; i < 8 * 1000; ++i) memoire_[static_cast<size_t>(i)] = static_cast<uint16_t>(i * 3 + 1);
    struct Cas {
        int64_t depart, n;
    };
    // Inside, across the written end of a bank that did not wrap (65535 past it), outside the
    // memory (LEC_MEM reads the first word there).
    const Cas cas[] = {{0, 100}, {8 * 290, 200}, {-5, 10}, {8 * 1000 - 4, 10}};
    for (char tour : {0, 1}) {
        SauveDefbloc[0].Tour_Complet = tour;
        BlocCourant.Tour_Complet = tour;
        for (const Cas& c : cas) {
            std::vector<uint16_t> tranche(static_cast<size_t>(c.n));
            LEC_MEM_TRANCHE(c.depart, c.n, tranche.data());
            for (int64_t i = 0; i < c.n; ++i)
                ASSERT_EQ(tranche[static_cast<size_t>(i)], LEC_MEM(c.depart + i))
                    << "tour " << int(tour) << " from " << c.depart << " + " << i;
        }
    }
}

TEST_F(MemoireVueTest, WindowPastAnUnwrappedEndStopsAtOnceWithEmptyColumns) {
    Banque(8 * 20000, 8, 0, 8 * 3000);
    // The window starts in the second half of the bank, beyond the 3,000 rows written.
    Origine_Fenetre = cMaxFenetre / 2;
    Duree_Fenetre = cMaxFenetre / 4;
    Duree_Fenetre_Max = cMaxFenetre;
    ContexteGraphique.ValiditeAffichage = 0;
    CALCUL_GRAPHIQUE_MEM();
    EXPECT_EQ(PointeurCyclique.load(), 0);
    EXPECT_EQ(TabCyclique[1][0], 0xFFFF);
    EXPECT_EQ(TabCyclique[999][7], 0xFFFF);
    EXPECT_EQ(Calculer(), 1);
    EXPECT_EQ(DemandeAffAuxilMem, 0);
}

TEST_F(MemoireVueTest, EmptyRecordingReadBackShowsAnEmptyView) {
    Banque(8 * 1000, 8, 0, 0);
    // A recording of no sample in file mode.
    ModeRecuperationFichierREC = 1;
    PtrFicRECUP = 0;
    Longueur_Acquisition = 0;
    BlocFichierRecuperer = SauveDefbloc[0];
    Nb_Voie_Enreg = 8;
    INIT_MEM(0);
    CALCUL_PLEINE_PAGE();
    ContexteGraphique.ValiditeAffichage = 0;
    CALCUL_GRAPHIQUE_MEM();
    EXPECT_EQ(PointeurCyclique.load(), 0);
    EXPECT_LE(Calculer(), 2);
    EXPECT_EQ(DemandeAffAuxilMem, 0);
    ModeRecuperationFichierREC = 0;
}

TEST_F(MemoireVueTest, BankTextIsTheBankOverTheBankCountAndEmptyInPowerAnalysis) {
    char t[16];
    NbBanqueAcqui = 3;
    AFF_NUMERO_BLOC(t, 3);
    EXPECT_STREQ(t, "3/8");
    Config.Valid_Epa_1000 = 1;
    AFF_NUMERO_BLOC(t, 3);
    EXPECT_STREQ(t, "");
    Config.Valid_Epa_1000 = 0;
    NbBanqueAcqui = 0;
}

TEST_F(MemoireVueTest, EmptyRecordDoesNotDivideByZeroInTheWindowRules) {
    Banque(8 * 1000, 8, 0, 0);
    // Bank limits equal and a window of no length: the trigger offset stays finite.
    Adr_Fin_Acquisition = Adr_Debut_Acquisition;
    Duree_Fenetre = 0;
    SauveDefbloc[0].PositionTrigger = 40;
    BlocCourant.PositionTrigger = 40;
    COHER_FENETRE();
    EXPECT_TRUE(std::isfinite(PositionTempsDepart));
    EXPECT_GT(Duree_Fenetre, 0);
}

}  // namespace

TEST_F(MemoireVueTest, OpeningTheViewLeavesFullScreenAndMathLinesAndGivesBackTheViewOfThePaperGrid) {
    Banque(8 * 1000, 8, 0, 8 * 500);
    struct Cas {
        char bloc;            // a valid block to show
        int pagePapier;       // view + 1 saved by the paper page's screen grid (0 none)
        tModeVisuLCD attendu; // the view once open
    };
    const Cas cas[] = {{1, 0, cVisuFt}, {1, cVisuXY + 1, cVisuXY}, {0, cVisuFt + 1, cVisuFt}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << int(c.bloc) << " " << c.pagePapier);
        Valid_Bloc = c.bloc;
        ConfBase.AcquisTrans = cAcquisTransArret;
        ConfBase.EtatTracer = cTracer_Arret;
        Config.ModeVisuLCD = cVisuFt;
        OnEstDansPagePapier = static_cast<char>(c.pagePapier);
        AffBorneDiri = 1;
        Valid_Option_Math = 3;
        T_SORTIE();
        EXPECT_EQ(AffBorneDiri, 0);
        EXPECT_EQ(OnEstDansPagePapier, 0);
        EXPECT_EQ(Config.ModeVisuLCD, c.attendu);
        if (c.bloc == 0) {
            EXPECT_EQ(Valid_Option_Math, 0) << "no block: nothing to measure";
        } else {
            EXPECT_EQ(ContexteIHM.Contexte_Touche, cTch_Graphique) << "the page's keys take the presses";
        }
        EXPECT_EQ(ContexteGraphique.PageGraphique, cPG_Sortie);
        DemandeAffAuxilMem = 0;
    }
    Config.ModeVisuLCD = cVisuFt;
    Valid_Bloc = 1;
}

TEST_F(MemoireVueTest, MemoryBlockReferenceIsReadFromItsOwnBank) {
    // Two banks of 8 channels: bank 0 (the reference) ended after 500 rows, bank 1 (shown) one
    // row before its end; every word says its bank and channel.
    Banque(2 * 8 * 1000, 8, 0, 8 * 500);
    SauveDefbloc[1] = SauveDefbloc[0];
    NbBanqueAcqui = 1;
    int64_t debut[2], lignes[2];
    for (int b = 0; b < 2; ++b) {
        CALCUL_PT_MEMOIRE(b, NbBanqueAcqui);
        debut[b] = Adr_Debut_Acquisition;
        lignes[b] = Longueur_Acquisition;
        for (int64_t r = 0; r < lignes[b]; ++r)
            for (int w = 0; w < 8; ++w)
                memoire_[static_cast<size_t>(debut[b] + r * 8 + w)] = static_cast<uint16_t>(1000 * (b + 1) + w);
    }
    ASSERT_GT(lignes[0], 600);
    SauveDefbloc[0].SauveDepart = debut[0] + 8 * 500;
    SauveDefbloc[1].SauveDepart = debut[1] + 8 * (lignes[1] - 1);
    DerniereBanque = 1;
    NbBanqueSortie = 1;
    BanqueEnCours = 1;
    INIT_MEM(0);
    ASSERT_EQ(BanqueSort, 1);
    CALCUL_PLEINE_PAGE();
    VraiBlocRef = 0;
    ENSEMBLE_GRAPHIQUE(1);
    const int64_t departRef = BlocReference.SauveDepart;
    EXPECT_EQ(departRef, debut[0] + 8 * 500) << "the reference's header is its own bank's";
    EXPECT_EQ(TabCycRef[0][3], 1003);
    EXPECT_EQ(TabCycRef[200][7], 1007);
    const double fin = 500.0 * 1000 / lignes[1];
    EXPECT_NEAR(PointeurCycReference, fin, 3) << "the shorter reference ends at its last row";
    EXPECT_EQ(TabCycRef[static_cast<int>(fin) + 100][3], 0xFFFF);
    ENSEMBLE_GRAPHIQUE(0);
    EXPECT_EQ(LIRE_MOT_CYC(TabCyclique, 0, 3), 2003);
    EXPECT_EQ(LIRE_MOT_CYC(TabCyclique, 900, 5), 2005);
    const int64_t departCourant = BlocCourant.SauveDepart, departBanque = SauveDefbloc[1].SauveDepart;
    EXPECT_EQ(departCourant, departBanque);
    NbBanqueAcqui = 0;
    DerniereBanque = 0;
    NbBanqueSortie = 0;
    BanqueEnCours = 0;
    SauveDefbloc[1] = {};
}
