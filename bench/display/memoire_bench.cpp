// Memory view costs on a full acquisition memory (one bank of 128,000,000 samples: 8 channels x
// 16,000,000 rows; 1,000,000 samples under VKR_BENCH_SMOKE): the stepped min/max computation
// of the whole window as the main loop runs it (total, and the longest step, which is how long
// input can be held), one drag step of the active time cursor with the readout panel of 8
// channels at the window's start, middle and end and after zooming to the last 1,000 samples,
// and a zoom to a 1/1000 window at the memory's end until drawn. Headless zones, emulation off.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/etat_partage.h"
#include "acquisition/board_tables.h"
#include "acquisition/mapping.h"
#include "app/boucle.h"
#include "app/coherence.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes.h"
#include "display/curseurs.h"
#include "display/memoire_fenetre.h"
#include "display/memoire_vue.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "display/zoom.h"
#include "platform/root.h"
#include "platform/sysio.h"
#include "power/epa_tables.h"
#include "storage/lecture_rec.h"
#include "storage/services.h"
#include "support/assets.h"
#include "support/boards.h"
#include "banc_ecran.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/zones.h"
#include "platform/settle.h"

namespace {

// The hardware's settling waits (channel set-up, relay pulses) keep their length and order in
// virtual time, as in the program's other benchmarks: what is measured is the work around them.
[[maybe_unused]] const bool AttentesVirtuelles = (SetVirtualSettle(true), true);

using horloge = std::chrono::steady_clock;

double Ms(horloge::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A sandbox root, headless zones, a memory of 8 recorded channels filled with a sawtooth per
// channel, its bank described and loaded, cursors on with their readout panel.
struct Banc : BancEcran {
    std::vector<uint16_t> memoire;

    Banc() {
        if (!OuvrirEcran("memoire")) return;
        EmuleXilinx = 0;
        const bool petit = std::getenv("VKR_BENCH_SMOKE") != nullptr;
        const int64_t mots = petit ? 1000000 : 128000000;
        memoire.resize(static_cast<size_t>(mots));
        for (int64_t i = 0; i < mots; ++i)
            memoire[static_cast<size_t>(i)] = static_cast<uint16_t>((i / 8) * (i % 8 + 1) * 7);
        TabMemoireRAM = memoire.data();
        Total_Acquisition_IHM = mots;
        ModeRecuperationFichierREC = 0;
        NbBanqueAcqui = 0;
        NbBanqueSortie = 0;
        DerniereBanque = 0;
        BanqueEnCours = 0;
        TourCompletDesBanques = 0;
        ValidMem = 1234;
        Valid_Bloc = 1;
        VIDE_ONOFF(&Config.OnOffPap);
        tSauveDefBloc& b = SauveDefbloc[0];
        b = {};
        for (int ch = 0; ch < 8; ++ch) {
            AJOUT_ONOFF(&b.OnOffREC, ch);
            AJOUT_ONOFF(&Config.OnOffPap, ch);
            Config.TypeEntree[ch] = 0;
            Config.TypeFonction[ch] = 0;
            MinVoie[ch] = 0;
            MaxVoie[ch] = 65536;
        }
        Config.NumOnOff = 0;
        for (int ch = 0; ch < 96; ++ch) {
            b.CoeffCalibre[ch] = 1;
            b.Range[ch] = 10;
        }
        b.Tour_Complet = 1;   // wrapped at the bank start: the whole bank in order
        b.SauveDepart = 0;
        b.SauveEchant = 200;
        ContexteIHM.TypeIHM = cIHMGraphique;
        ContexteGraphique = {};
        ContexteGraphique.PageGraphique = cPG_Sortie;
        ContexteGraphique.TypeGraphe = cGrapheMem;
        Config.ModeVisuLCD = cVisuFt;
        INIT_SCROLLING();
        INIT_MEM(0);
        CALCUL_PLEINE_PAGE();
        ValiditeCurseur = cCurseur_Avec;
        CurseurTempsValid = 1;
        TypeCurseur = 0;
        CurseurActif = 0;
        Param_Courante = 0;
        ConfBase.NombreVoieCurseurMax = 16;
        pret = true;
    }
    ~Banc() {
        TabMemoireRAM = nullptr;
        ValiditeCurseur = cCurseur_Sans;
        ContexteGraphique = {};
    }
};

// Longest slice of the min/max pass in the last computation, and the state of the longest step.
double g_pireTranche = 0;
// Longest steps of the finishing state: its first pass draws the chart, its second the cursors
// and the time strip.
double g_pireGraphe = 0, g_pireCurseurs = 0;

// Steps the memory computation as the main loop does until it ends; total and longest step.
void Calculer(double* total, double* pire) {
    const auto t0 = horloge::now();
    LANCER_CALCUL_MEM();
    *pire = 0;
    g_pireTranche = 0;
    while (DemandeAffAuxilMem != 0) {
        const int etat = DemandeAffAuxilMem;
        const auto a = horloge::now();
        CALCUL_GRAPH_FT_MEM();
        const double d = Ms(horloge::now() - a);
        if (etat == cMemFin) {
            double& p = DemandeAffAuxilMem == cMemFin ? g_pireGraphe : g_pireCurseurs;
            p = std::max(p, d);
        }
        *pire = std::max(*pire, d);
        if (etat == cMemAmorce || etat == cMemMinMax) g_pireTranche = std::max(g_pireTranche, d);
    }
    *total = Ms(horloge::now() - t0);
}

void BM_MemoireComplete(benchmark::State& state) {
    Banc banc;
    if (!banc.pret) {
        state.SkipWithError("no sandbox root");
        return;
    }
    double total = 0, pire = 0, pireTotal = 0, pirePas = 0, pireTranche = 0;
    // The program has drawn its screens before any memory view: the fonts and glyph caches that
    // the first texts of a process load are not the view's cost.
    AFF_CURSEUR_GRAPHE();
    AFFICH_TIME_BASE_COMPLET();
    g_pireGraphe = g_pireCurseurs = 0;
    for (auto _ : state) {
        Origine_Fenetre = 0;
        Duree_Fenetre = Duree_Fenetre_Max;
        ContexteGraphique.ValiditeAffichage = 0;
        COHER_FENETRE();
        Calculer(&total, &pire);
        pireTotal = std::max(pireTotal, total);
        pirePas = std::max(pirePas, pire);
        pireTranche = std::max(pireTranche, g_pireTranche);
    }
    state.counters["longest_slice_ms"] = pireTranche;
    state.counters["total_ms"] = pireTotal;
    state.counters["longest_step_ms"] = pirePas;
    state.counters["longest_chart_ms"] = g_pireGraphe;
    state.counters["longest_cursors_ms"] = g_pireCurseurs;
    state.counters["samples"] = static_cast<double>(Total_Acquisition_IHM);
    if (PointeurCyclique.load() != VraiLongueurCyc - 1) state.SkipWithError("the table was not completed");
}
BENCHMARK(BM_MemoireComplete)->Unit(benchmark::kMillisecond)->Iterations(3);

// One drag step of time cursor 1 at column `colonne` of the chart.
void PasDeGlissement(int colonne) {
    PositionSourisX = static_cast<int16_t>(FenetreScroll.X + colonne);
    PositionSourisY = static_cast<int16_t>(FenetreScroll.Y + FenetreScroll.H - 5);
    ContexteIHM.Auto_Repeat = 2;   // held: the active cursor follows
    SOURIS_CURSEUR_GRAPHE();
}

void BM_DeplacementCurseur(benchmark::State& state) {
    Banc banc;
    if (!banc.pret) {
        state.SkipWithError("no sandbox root");
        return;
    }
    ContexteGraphique.ValiditeAffichage = 0;
    double total, pire;
    Calculer(&total, &pire);
    const int position = static_cast<int>(state.range(0));
    if (position == 3) {
        // Zoomed to the last 1,000 samples.
        Duree_Fenetre = cMaxFenetre * 1000.0 / static_cast<double>(Longueur_Acquisition);
        Origine_Fenetre = Duree_Fenetre_Max - Duree_Fenetre;
        RETOUR_ZOOM(-1);
        Calculer(&total, &pire);
    }
    const int largeur = std::max<int>(FenetreScroll.L - 2, 2);
    const int colonne = position == 0 ? 1 : position == 1 ? largeur / 2 : largeur;
    double pireMs = 0;
    int k = 0;
    for (auto _ : state) {
        const auto a = horloge::now();
        PasDeGlissement(colonne - (k++ & 1));
        pireMs = std::max(pireMs, Ms(horloge::now() - a));
    }
    state.counters["max_ms"] = pireMs;
}
BENCHMARK(BM_DeplacementCurseur)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_ZoomFinMemoire(benchmark::State& state) {
    Banc banc;
    if (!banc.pret) {
        state.SkipWithError("no sandbox root");
        return;
    }
    double pireMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CALCUL_PLEINE_PAGE();
        state.ResumeTiming();
        const auto a = horloge::now();
        Duree_Fenetre = Duree_Fenetre_Max / 1000;
        Origine_Fenetre = Duree_Fenetre_Max - Duree_Fenetre;
        RETOUR_ZOOM(-1);
        double total, pire;
        Calculer(&total, &pire);
        pireMs = std::max(pireMs, Ms(horloge::now() - a));
    }
    state.counters["max_ms"] = pireMs;
}
BENCHMARK(BM_ZoomFinMemoire)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
