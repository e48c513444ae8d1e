// Cost of one display refresh's raw work on headless zones: a raw fill of the 1060 x 730 chart
// area, the chart copy from zone 2 to zone 1, and a full-screen presentation (overlays are the
// pending bodies; the recording presenter copies the pixels). Each is also reported as a
// fraction of the 20 ms display period (target: under 10 % each).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/root.h"
#include "ui/couleurs.h"
#include "ui/zones.h"

// fontconfig, reached through cairo's font selection, loses a few small blocks of its own;
// LeakSanitizer (sanitizer builds) is told to ignore them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

struct Ecran {
  std::string racine;
  Ecran() {
    char modele[] = "/tmp/vkr-bench-ui-XXXXXX";
    racine = mkdtemp(modele);
    SetRootDir(racine);
    PrepareRoot();
    INIT_ECRAN_SANS_X();
    DEFINI_COULEUR();
    FenetreScroll = {0, 70, 1060, 730, 0, 0, 0};
  }
  ~Ecran() {
    LIBERER_ECRAN();
    std::filesystem::remove_all(racine);
  }
};

Ecran& E() {
  static Ecran e;
  return e;
}

void Periode(benchmark::State& state) {
  // 100 x (total time / iterations) / 20 ms, as a rate counter inverted.
  state.counters["pct_of_20ms"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 0.020 / 100.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RemplissageZoneGraphe(benchmark::State& state) {
  E();
  uint32_t c = 0xFF000000;
  for (auto _ : state) {
    PEINDRE_ZONE_ECRAN(FenetreScroll, cCairo_ZONE_VECTEUR, c++);
    benchmark::ClobberMemory();
  }
  Periode(state);
}
BENCHMARK(BM_RemplissageZoneGraphe)->Unit(benchmark::kMicrosecond);

void BM_CopieZoneVecteur(benchmark::State& state) {
  E();
  for (auto _ : state) {
    COPY_ZONE_GRAPHIQUE(FenetreScroll, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
    benchmark::ClobberMemory();
  }
  Periode(state);
}
BENCHMARK(BM_CopieZoneVecteur)->Unit(benchmark::kMicrosecond);

void BM_PresentationPleinEcran(benchmark::State& state) {
  E();
  for (auto _ : state) {
    AFFICH_IMAGE_ZONE(&FenetreTotal);
    PutsEnregistres().clear();
    benchmark::ClobberMemory();
  }
  Periode(state);
}
BENCHMARK(BM_PresentationPleinEcran)->Unit(benchmark::kMicrosecond);


// One composed chart pass (chart copy, then the presentation with its overlays) with the
// display-settings form closed (0) and open (1): the open form is a 27 x 34 character frame in
// zone 3 blended at the lowest opacity. Goal: the blend adds at most 3 ms.
void BM_PassageAvecFormulaire(benchmark::State& state) {
  E();
  const bool ouvert = state.range(0) != 0;
  const tRectangle forme = {1, 70, static_cast<short>(27 * 19), static_cast<short>(34 * 19), 9, 0, 0};
  PEINDRE_ZONE_ECRAN(forme, cCairo_ZONE_FORME, 0x00C8C8C8);
  FenetreGlobal = forme;
  TransparenceFormeInterne = 178 / 255.0f;
  ValiditeFenetreGlobal = ouvert ? 1 : 0;
  for (auto _ : state) {
    COPY_ZONE_GRAPHIQUE(FenetreScroll, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
    AFFICH_IMAGE_ZONE(&FenetreScroll);
    PutsEnregistres().clear();
    benchmark::ClobberMemory();
  }
  ValiditeFenetreGlobal = 0;
  Periode(state);
}
BENCHMARK(BM_PassageAvecFormulaire)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
