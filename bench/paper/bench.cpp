// Head tick cost: GESTION_TETE + INC_MOTEUR at 200 mm/s (a dot line composed, filtered and
// written on every tick) on the emulation backing, with 8 channels traced in two bands, the
// logic tracks, the title, centimetre numbers, annotations and channel labels on. The tick runs
// 1600 times a second inside a 100 us sample slot; "us_per_tick" is the mean cost of one tick.
// The second case adds the customer modes' marks on every line: Vodor threshold lines on the
// eight channels, Vezezivo text, symbol, arming and curvature marks, Diri header text, symbol,
// ticks and logic legends.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "acquisition/etat_partage.h"
#include "acquisition/mapping.h"
#include "app/coherence.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/option_vars.h"
#include "core/varconfbase.h"
#include "customer/diri.h"
#include "customer/services.h"
#include "customer/vezezivo.h"
#include "customer/vodor.h"
#include "display/reticule_papier.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "paper/cartouche.h"
#include "paper/chaines.h"
#include "paper/mode_texte.h"
#include "paper/tracer_memoire.h"
#include "paper/tracer_xy.h"
#include "ui/contexte_graphique.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/textes.h"
#include "paper/vecteurs.h"
#include "platform/bus.h"
#include "ui/texte.h"

namespace {

constexpr int kVoies = 8;

// Restarts every customer mark that has ended, so that each line carries all of them.
void RelancerMarques() {
    if (Marqueur_Vezezivo_Txt[0].load(std::memory_order_relaxed) == 0) LANCE_TEXTE_VEZEZIVO(0, "KM 12.5 VOIE 1");
    if (MarqSpecialVezezivo[0].load(std::memory_order_relaxed) == 0) LANCE_SPECIAL_VEZEZIVO(0, "KLMNOPQRSTUV");
    if (Marqueur_Diri_3.load(std::memory_order_relaxed) == 0) ENVOIE_TEXTE_HOR_TETE();
    if (Marqueur_Diri_1.load(std::memory_order_relaxed) == 0) MARQ_DIRI(1);
    if (Marqueur_Diri_2.load(std::memory_order_relaxed) == 0) MARQ_DIRI(2);
    if (Marqueur_Diri_5.load(std::memory_order_relaxed) == 0) {
        PtCarMarqueur_Diri_5 = NbCarMarqueur_Diri_5 = 0;
        Marqueur_Diri_5.store(1, std::memory_order_relaxed);
    }
}

void PreparerMarques() {
    Vodor = Vezezivo = DiriVudi = 1;
    for (int c = 0; c < kVoies; ++c) CHANGE_VODOR(static_cast<char>(c), 10000.0f, 50000.0f, 3, 1);
    tVarProdex& r = Config.ZudaziDiri.VarProdex;
    r.PositionMarqueurVezezivoTxt[0] = 200;
    r.PositionMarqSpecialVezezivo[0] = 220;
    r.ValidArmement = 1;
    r.PositionArmement = 221;
    CALCUL_ARMEMENT();
    r.ValidCourbure = 1;
    r.PositionCourbure = 230;
    MODCOURBURE(0);
    std::snprintf(MessMarqueur_Diri, sizeof MessMarqueur_Diri, "%s", "HEADER TEXT ALONG THE CHART");
    PosMarqueurDiri3 = 100;
    INIT_LOGIQUE_DIRI();
}

void FinirMarques() {
    Vodor = Vezezivo = DiriVudi = 0;
    INIT_MARQ_DIRI();
}

void TickTete(benchmark::State& state, bool marques) {
    SetRegisterBus(nullptr);   // the emulation block
    PCI_BAR0 = 0;
    HautReticPapierTotalmm = VraiHautReticPap = 10000;
    RapportPapiermm = 40;
    HautCaracPapmm = 160;
    MinHautVoieLogique = 120;
    PosTraceImp = 250;

    // A paper font of its own: every glyph column has dots.
    std::vector<uint32_t> police(224 * 16, 0x0FF00FF0u);
    uint32_t* const anciennePolice = PoliceVer;
    const size_t ancienneTaille = TaillePoliceVer;
    PoliceVer = police.data();
    TaillePoliceVer = police.size() * sizeof(uint32_t);

    // Two bands, channels 0..3 in the first, 4..7 in the second, on an identity scale.
    std::memset(&Config.ReticEcran, 0, sizeof Config.ReticEcran);
    Config.ReticEcran.NombreDEcran = 2;
    Config.ReticEcran.PosEcranMin[0] = 400;
    Config.ReticEcran.PosEcranMax[0] = 4400;
    Config.ReticEcran.PosEcranMin[1] = 5200;
    Config.ReticEcran.PosEcranMax[1] = 9200;
    Config.DeHautEnBas = 1;
    Config.TypeReticule = 3;
    ConfBase.ModeTracer = 0;
    Config.VitessePapierExt = 0;
    VIDE_ONOFF(&Config.OnOffPap);
    for (int c = 0; c < kVoies; ++c) {
        AJOUT_ONOFF(&Config.OnOffPap, static_cast<uint8_t>(c));
        Config.ReticEcran.VoieSpecEcran[c] = static_cast<char>(c < 4 ? 1 : 2);
        DecalCANDirect[c] = 0;
        CoefGainDirect[c] = 1;
        Config.TypeFonction[c] = cSansFonction;
        MinVoie[c] = 0;
        MaxVoie[c] = 65536;
        Config.EpaisseurLCD[c] = 1;
    }
    // Logic tracks and every text on.
    Config.OnOffPap.VarVoieSup = 1;
    Config.HautVoieLogique = 2000;
    Config.VarAnnotPapierDepart = 1;
    Config.VarNomVoie = 1;
    Config.VarNumero = 1;
    Config.TypeAnnot = 0;
    std::snprintf(Config.MessTitre, sizeof Config.MessTitre, "%s", "Benchmark of the print head tick");
    INITIALISATION_DES_RETICULES();

    INITIALISE_MOTEUR();
    TypeTracerEnCours = 1;
    VitMoteur = c200mmSec_mot;
    INIT_MOTEUR();
    INIT_CHAINES_TETE();
    // At 200 mm/s with logic tracks the paper keeps 4 channels; the benchmark traces all 8, the
    // heaviest line the head can be given.
    for (int c = 0; c < kVoies; ++c) NoVoiesON[c] = static_cast<char>(c);
    NoVoiesON[kVoies] = static_cast<char>(255);
    INIT_POS_VOIES_LOG();
    CalculTitre = 1;
    CalculAnnot = 1;
    CALC_CHAINES_TETE();
    INIT_VAR_TETE();
    for (int c = 0; c < kVoies; ++c) INIT_DATA_TETE_VOIE(static_cast<uint8_t>(c));
    if (marques) PreparerMarques();

    uint32_t n = 0;
    const auto debut = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Inputs that move every tick, so that every segment changes.
        ++n;
        for (int c = 0; c < kVoies; ++c) TabLecEntree[c] = static_cast<uint16_t>(n * (977u + 131u * c));
        TabLecEntree[96] = static_cast<uint16_t>(n >> 4);
        if (marques) RelancerMarques();
        GESTION_TETE();
        INC_MOTEUR();
    }
    const std::chrono::duration<double, std::micro> duree = std::chrono::steady_clock::now() - debut;
    state.counters["us_per_tick"] = benchmark::Counter(duree.count(), benchmark::Counter::kAvgIterations);
    ARRET_MOTEUR();
    if (marques) FinirMarques();
    PoliceVer = anciennePolice;
    TaillePoliceVer = ancienneTaille;
}
void BM_TickTete200mm(benchmark::State& state) { TickTete(state, false); }
void BM_TickTete200mmMarquesClients(benchmark::State& state) { TickTete(state, true); }
BENCHMARK(BM_TickTete200mm);
BENCHMARK(BM_TickTete200mmMarquesClients);

// Memory trace preparation on the screen's table source (72 channels), as the housekeeping pass
// runs it; the head is not ticking.
void PreparerTraceMemoire(float parPoint) {
    VIDE_ONOFF(&Config.OnOffPap);
    for (int c = 0; c < 72; ++c) AJOUT_ONOFF(&Config.OnOffPap, c);
    for (int r = 0; r < cLongueurCyc; ++r)
        for (int c = 0; c < 72; ++c) ECRIRE_MOT_CYC(TabCyclique, r, c, static_cast<uint16_t>(r * 131 + c * 977));
    PointeurCyclique = cLongueurCyc - 1;
    ContexteGraphique.TypeGraphe = cGrapheNormal;
    ContexteGraphique.PageGraphique = cPG_TR;
    Config.ModeVisuLCD = cVisuFt;
    Config.Papier_A4 = 0;
    ConfBase.ChoixImprimante = 0;
    LANCER_TRACER_MEMOIRE();
    ARRET_MOTEUR();
    DemandeTracerMem = 0;
    NbPointExact = parPoint;
    Compression = 1;
}

void Rembobiner() {
    PointMemoire = 0;
    Reste_NbPointsMem = 0;
    PtrEcrPointsMem = 0;
    PtrLecPointsMem = 0;
}

// 50 points of 72 channels at 16 samples per point (one housekeeping pass of a paper trace);
// "points_per_s_over_160" compares the rate with the 160 dot lines a second the head takes at
// 10 mm/s.
void BM_CalcFtMemoire(benchmark::State& state) {
    PreparerTraceMemoire(16.0f);
    const auto debut = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Rembobiner();
        CALC_FT_MEMOIRE();
    }
    const std::chrono::duration<double> duree = std::chrono::steady_clock::now() - debut;
    state.counters["ms_per_pass"] = benchmark::Counter(duree.count() * 1000, benchmark::Counter::kAvgIterations);
    state.counters["points_per_s_over_160"] =
        static_cast<double>(state.iterations()) * 50 / duree.count() / 160.0;
}
BENCHMARK(BM_CalcFtMemoire);

// One point of a BMP page: 444 sample rows of 72 channels (32,000 channel-samples), the share of
// a full memory that one of the page's 4,000 points folds; read from the screen's table.
void BM_PointPageBmp(benchmark::State& state) {
    PreparerTraceMemoire(444.0f);
    for (auto _ : state) {
        Rembobiner();
        CALC_VAL_ENTREE_MEM();
    }
    state.counters["channel_samples_per_s"] =
        benchmark::Counter(444.0 * 72, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PointPageBmp);

// 10,000 sample rows of 8 channels drawn into the XY page with joined points (the drawing of one
// housekeeping pass). Arg 0: X sweeps the plot once and the 8 Y channels are sines of 3 to 10
// periods over it (a recorded sweep, the goal's case); arg 1: every row jumps anywhere (the
// worst case: each joined segment crosses about a third of the page).
void BM_TraceXY(benchmark::State& state) {
    VIDE_ONOFF(&Config.OnOffPap);
    for (int c = 0; c < 9; ++c) AJOUT_ONOFF(&Config.OnOffPap, c);
    Config.EntreeX = 0;
    Config.XYDotVecteur = 1;
    Config.TypeXY = 0;
    ContexteGraphique.PageGraphique = cPG_TR;
    CAL_HAUT_XY();
    const bool sauts = state.range(0) == 1;
    std::vector<std::array<uint16_t, 9>> rangs(10000);
    for (int i = 0; i < 10000; ++i) {
        rangs[static_cast<size_t>(i)][0] = static_cast<uint16_t>(sauts ? i * 977u : i * 65535u / 9999u);
        for (int c = 1; c < 9; ++c)
            rangs[static_cast<size_t>(i)][static_cast<size_t>(c)] =
                sauts ? static_cast<uint16_t>(i * (977u + 131u * c))
                      : static_cast<uint16_t>(32768 + 30000 * std::sin(2 * M_PI * (c + 2) * i / 10000.0));
    }
    for (auto _ : state) {
        DebutCalXY = 0;
        for (const auto& r : rangs) {
            for (int c = 0; c < 9; ++c) TabEntGraphe[c] = r[static_cast<size_t>(c)];
            TRACE_XY();
        }
    }
    state.SetLabel(sauts ? "rows jumping anywhere" : "a sweep of sines");   // time is per 10,000 rows
}
BENCHMARK(BM_TraceXY)->Arg(0)->Arg(1);

// One glyph row of a text-mode line and of a printout line (each runs once per content line in
// the head tick).
void BM_TracerTexteEtCartouche(benchmark::State& state) {
    char* page = PAGE_TEXTE_VIERGE();
    for (int i = 0; i < cTailleTabTexte; ++i) page[i] = static_cast<char>(33 + i % 90);
    const bool texte = state.range(0) == 0;
    for (auto _ : state) {
        PtLigneTexte = 200;
        NbLigneTexte = 10;
        if (texte)
            TRACER_TEXTE();
        else
            TRACER_CARTOUCHE();
    }
    state.SetLabel(texte ? "TRACER_TEXTE" : "TRACER_CARTOUCHE");
    LIBERER_TabTexte();
}
BENCHMARK(BM_TracerTexteEtCartouche)->Arg(0)->Arg(1);

}  // namespace
