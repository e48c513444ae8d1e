// Cost of the channel window's periodic rebuild (AFFICH_CYCLIQUE_ENTREE every 20 ms) on headless
// zones: a physical channel with every section (input, range, thresholds, annotation, summary,
// copy) and a function channel. Reports the 99th percentile of one rebuild in milliseconds and
// its ratio to the 5 ms budget (a quarter of the refresh period).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/board_tables.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "display/reticule.h"
#include "platform/root.h"
#include "settings/entree.h"
#include "support/assets.h"
#include "support/boards.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/zones.h"
#include "platform/settle.h"


namespace {

// The hardware's settling waits (channel set-up, relay pulses) keep their length and order in
// virtual time, as in the program's other benchmarks: what is measured is the work around them.
[[maybe_unused]] const bool AttentesVirtuelles = (SetVirtualSettle(true), true);

struct Ecran {
  std::string racine;
  Ecran() {
    char modele[] = "/tmp/vkr-bench-settings-XXXXXX";
    racine = mkdtemp(modele);
    SetRootDir(racine);
    PrepareRoot();
    CopyAssetsToRoot(racine);
    INIT_ECRAN_SANS_X();
    DEFINI_COULEUR();
    INIT_GLOBAL_UTF_8();
    SetBoards({cCarteRapide, cCarteRapide, cCarteJauge, cCarteLente, cCarte1000V});
    Config.AnnotReglable = 1;
    Config.ReticEcran.NombreDEcran = 1;
    for (int c = 0; c < 96; ++c) {
      Config.RangVoie[c] = 10;
      Config.CoeffFoncA[c] = 1;
      Config.CoeffFoncD[c] = 1;
      Config.EpaisseurLCD[c] = 2;
      Config.CouleurVoie[c] = 0x00FF0000;
      Config.TrigEnt[c][0] = 1;
      Config.TrigEnt[c][1] = -1;
      Config.AffichTriggEnt[c][0] = 1;
      Config.ReticEcran.VoieSpecEcran[c] = 1;
    }
    ConfRetic = &Config.ReticEcran;
    for (int c = 0; c < 36; ++c) MOD_TOTAL_ENTREE(static_cast<char>(c));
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

void Reconstruction(benchmark::State& state, int voie) {
  E();
  Entree_Courante = static_cast<char>(voie);
  FENETRE_ENTREE();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    AFFICH_CYCLIQUE_ENTREE();
    const auto t1 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["p99_ms"] = p99;
  state.counters["ratio_of_5ms"] = p99 / 5.0;
}

void BM_FenetreEntreePhysique(benchmark::State& state) { Reconstruction(state, 1); }
void BM_FenetreEntreeFonction(benchmark::State& state) { Reconstruction(state, 72); }

BENCHMARK(BM_FenetreEntreePhysique)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FenetreEntreeFonction)->Unit(benchmark::kMillisecond);

}  // namespace
