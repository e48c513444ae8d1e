// The periodic display pass: what each page kind refreshes, the graph page's chart on every pass
// with the page and status refreshes slowed by their counters, the clock once a second, and the
// oscilloscope mode switched off off the graph page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "acquisition/oscillo.h"
#include "core/date_heure.h"
#include "customer/services.h"
#include "graphe_fixture.h"
#include "scripting/moteur.h"

namespace {

class Dispatcher : public GrapheTest {
 protected:
    void SetUp() override {
        GrapheTest::SetUp();
        Config.ModeVisuLCD = cVisuFt;
        Config.BaseDeTempsScope = c100msec;
    }
    // Calls of the refreshes noted by the pass, in order.
    static std::vector<std::string> Appels() {
        static const char* const suivis[] = {
            "AFF_CYC_NORMAL", "AFF_TEMPS", "AFF_CYC_STATUS", "AFFICH_CYCLIQUE_ENTREE", "AFFICH_VALEUR_LOGIQUE",
            "AFFICH_CYCLIQUE_CONFIG", "AFF_SCRIPT_CYCLIQUE", "AFF_COEFFICIENT_CYC", "AFF_VALEUR_VOIE_TOT",
            "REFRESH_LED_IRIG", "T_RELEASE_OPTION", "CYC_SENTPWM", "CYC_EXT_MENU", "CYC_CAN_MENUAFF",
            "CYC_LIN_MENUCONF", "RECALCUL_PNG_FFT", "AFF_SYSTEM_PRINTER", "AFF_VALEUR_VOIE",
            "AFF_DMM_GRAPHIQUE", "CALCUL_GRAPH_FT_MEM"};
        std::vector<std::string> v;
        for (const std::string& s : CallSequence())
            for (const char* n : suivis)
                if (s == n) v.push_back(s);
        return v;
    }
};

TEST_F(Dispatcher, EachPageKindRunsItsRowOfTheTable) {
    using V = std::vector<std::string>;
    const V queue = {"RECALCUL_PNG_FFT", "AFF_TEMPS", "AFF_SYSTEM_PRINTER", "AFF_VALEUR_VOIE"};
    const V normal = {"AFF_CYC_NORMAL", "AFF_TEMPS", "AFF_CYC_STATUS"};
    auto plus = [](V a, const V& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Cas {
        int kind;
        V attendu;
        bool graphe;   // the chart step ran
    };
    std::vector<Cas> cas = {
        {0, {}, false},
        {1, {"RECALCUL_PNG_FFT"}, false},
        {2, {"AFF_TEMPS"}, false},
        {3, queue, false},
        {5, normal, false},
        {6, plus(normal, {"AFFICH_CYCLIQUE_ENTREE"}), false},
        {7, plus({"AFFICH_VALEUR_LOGIQUE"}, normal), false},
        {8, plus(normal, {"AFFICH_CYCLIQUE_CONFIG"}), false},
        {11, plus(normal, {"AFF_SCRIPT_CYCLIQUE"}), false},
        // The scope screen drawn by the chart step redraws the numeric panel with the chart.
        {18,
         {"RECALCUL_PNG_FFT", "AFF_TEMPS", "AFF_SYSTEM_PRINTER", "AFF_DMM_GRAPHIQUE", "CALCUL_GRAPH_FT_MEM",
          "AFF_DMM_GRAPHIQUE"},
         true},
        {20, plus(normal, {"AFF_COEFFICIENT_CYC"}), false},
        {26, {"AFF_TEMPS"}, false},
        {28, {"AFF_VALEUR_VOIE_TOT", "AFF_TEMPS", "AFF_CYC_STATUS"}, false},
        {31, plus(normal, {"AFFICH_CYCLIQUE_CONFIG", "REFRESH_LED_IRIG"}), false},
        {33, plus(plus({"T_RELEASE_OPTION"}, normal), queue), false},
        {35, plus({"CYC_SENTPWM"}, queue), false},
        {36, plus(normal, queue), false},   // the external channel page's hook notes nothing
        {37, plus(plus({"CYC_CAN_MENUAFF"}, normal), queue), false},
        {38, plus(normal, queue), false},
        {39, plus(plus(normal, {"CYC_LIN_MENUCONF"}), queue), false},
        {40, plus(normal, queue), false},
        {41, queue, false},
    };
    for (int k : {4, 12, 13, 14, 16, 17, 19, 21, 22, 23, 24, 32, 34}) cas.push_back({k, queue, false});
    for (int k : {9, 10, 15, 25, 27, 29, 30}) cas.push_back({k, normal, false});
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind);
        ContexteIHM.TypeIHM = static_cast<tTypeIHM>(c.kind);
        ContexteIHM.Contexte_Touche = cTch_Graphique;
        ContexteGraphique.PageGraphique = cPG_TR;
        CptAffiche.store(0);
        Cpt_Status = 0;
        oldtime = 0;
        ModeOscilloscope = 1;
        // A scope trace waits: only the graph page's chart step draws it.
        AppelOscilloscope = cOscilloTrace;
        DemandeTraceOscilloscope = 1;
        const uint32_t traces = NbTracesScope.load();
        ClearCalls();
        AFF_CYCLIQUE();
        EXPECT_EQ(Appels(), c.attendu);
        EXPECT_EQ(NbTracesScope.load() == traces + 1, c.graphe);
        AppelOscilloscope = cOscilloArret;
        DemandeTraceOscilloscope = 0;
        // Every page but the graph page turns the oscilloscope mode off when its pass reaches
        // the graph step; kind 0 and the rows ending the pass do not reach it.
        const bool atteint = RAFRAICHISSEMENT_PAGE(c.kind).Queue || c.kind > 40;
        if (c.kind != cIHMGraphique && atteint) { EXPECT_EQ(ModeOscilloscope, 0); }
        if (!atteint) { EXPECT_EQ(ModeOscilloscope, 1); }
    }
    ModeOscilloscope = 0;
}

TEST_F(Dispatcher, TheGraphPageRefreshesItsChartOnEveryPass) {
    T_GRAPHIQUE();
    ASSERT_EQ(ContexteIHM.TypeIHM, cIHMGraphique);
    PiloteGraphe pilote;
    PiloterGraphe(pilote, 1);   // the first pass; the next ones every 100 samples (20 ms)
    Cpt_Status = 0;
    int panneau = 0, status = 0, graphe = 0;
    for (int passe = 0; passe < 20; ++passe) {
        ClearCalls();
        PiloterGraphe(pilote, 100);   // 20 ms of samples: one pass
        panneau += CallCount("AFF_DMM_GRAPHIQUE");
        status += CallCount("AFF_CYC_STATUS");
        graphe += CallCount("CALCUL_GRAPH_FT_MEM");
    }
    EXPECT_EQ(graphe, 20);
    // The page countdown (4 ticks) allows a page refresh on every 20 ms pass, the status line
    // every fifth page refresh.
    EXPECT_EQ(panneau, 20);
    EXPECT_EQ(status, 4);

    // Passes coming faster than the page countdown only refresh the chart.
    ClearCalls();
    CptAffiche.store(2);
    AFF_CYCLIQUE();
    EXPECT_EQ(CallCount("AFF_DMM_GRAPHIQUE"), 0);
    EXPECT_EQ(CallCount("CALCUL_GRAPH_FT_MEM"), 1);
}

TEST_F(Dispatcher, TheClockIsRedrawnOncePerSecondAndNotOnTheFullScreenGraph) {
    ContexteIHM.TypeIHM = cIHMMenu;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    oldtime = 0;
    std::snprintf(timebuf, sizeof timebuf, "12:00:01");
    ClearCalls();
    AFF_TEMPS();
    AFF_TEMPS();
    EXPECT_EQ(CallCount("AFFICHE_MENU_BASE"), 1);
    timebuf[7] = '2';
    AFF_TEMPS();
    EXPECT_EQ(CallCount("AFFICHE_MENU_BASE"), 2);
    // Nor in the customer full-screen display, which has no base bar.
    DiriVudi = 1;
    Config.ChoixConfigDIRI = 1;
    GraphiqueComplet = 1;
    timebuf[7] = '3';
    AFF_TEMPS();
    EXPECT_EQ(CallCount("AFFICHE_MENU_BASE"), 2);
    DiriVudi = 0;
    Config.ChoixConfigDIRI = 0;
    GraphiqueComplet = 0;
    // The common tail leaves the clock alone on the full-screen graph.
    ContexteIHM.TypeIHM = cIHMGraphique;
    ContexteIHM.Contexte_Touche = cTch_GraphiqueTotal;
    ClearCalls();
    CptAffiche.store(0);
    AFF_CYCLIQUE();
    EXPECT_EQ(CallCount("AFF_TEMPS"), 0);
}

TEST_F(Dispatcher, AnOrdinaryPageReportsAScriptThatFailedToCompile) {
    // A function channel's script failed in a batch compile while a settings page was open: the
    // page's own refresh must report it, not only the graph page's chart step.
    ContexteIHM.TypeIHM = cIHMPapier;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    Script_ErreurCompilation[2] = 1;
    CptAffiche.store(0);
    AFF_CYCLIQUE();
    EXPECT_EQ(Script_ErreurCompilation[2], 0);
    EXPECT_EQ(ContexteIHM.Contexte_Touche, cFenetreUnique);
}

TEST_F(Dispatcher, LeavingTheGraphPageTurnsTheOscilloscopeModeOff) {
    ContexteIHM.TypeIHM = cIHMGraphique;
    ModeOscilloscope = 1;
    CptAffiche.store(3);
    AFF_CYCLIQUE();
    EXPECT_EQ(ModeOscilloscope, 1);
    ContexteIHM.TypeIHM = cIHMMenu;
    AFF_CYCLIQUE();   // the page countdown has not run out: straight to the graph step
    EXPECT_EQ(ModeOscilloscope, 0);
}

}  // namespace
