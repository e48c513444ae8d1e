// Cost of the channel pages on headless zones: the logic page's live-state refresh
// (AFFICH_VALEUR_LOGIQUE, 32 lines, run every 20 ms: budget 2 ms, a tenth of the period) and the
// selection window's layout and drawing with six boards, 24 external and 24 function channels on
// a 640 x 480 screen, where the font loop reaches its floor (budget 50 ms). Reports the 99th
// percentile in milliseconds and its ratio to the budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/board_slots.h"
#include "acquisition/board_tables.h"
#include "acquisition/etat_partage.h"
#include "acquisition/voie_externe.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/type.h"
#include "core/varconf.h"
#include "display/graphe_page.h"
#include "platform/root.h"
#include "settings/selection_voies.h"
#include "settings/services.h"
#include "support/assets.h"
#include "support/boards.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/zones.h"

namespace {

// Working root and headless screen shared by both benchmarks. The constructor prepares only the
// temporary root; no screen exists until Taille is called, because the two benchmarks ask for
// different screen types.
struct Ecran {
  std::string racine;
  int type = -1;
  Ecran() {
    char modele[] = "/tmp/vkr-bench-voies-XXXXXX";
    racine = mkdtemp(modele);
    SetRootDir(racine);
    PrepareRoot();
    CopyAssetsToRoot(racine);
  }
  // The initial type of -1 matches neither 3 nor 0, so the first call sets the screen up. Repeated
  // calls with the same type return at once, which matters because the library may run a benchmark
  // function several times while it settles the iteration count.
  void Taille(int typeEcr) {
    if (type == typeEcr) return;
    type = typeEcr;
    TypeEcr = static_cast<char>(typeEcr);
    INIT_ECRAN_SANS_X();
    DEFINI_COULEUR();
    INIT_GLOBAL_UTF_8();
  }
  ~Ecran() {
    LIBERER_ECRAN();
    std::filesystem::remove_all(racine);
  }
};

// Built on the first call and destroyed at normal program exit, which is when the temporary folder
// is removed.
Ecran& E() {
  static Ecran e;
  return e;
}

// Sorts the caller's samples in place and picks the percentile by integer index: 200 samples give
// index 198, while 100 or fewer give the last one, so a short run reports its maximum. With no
// samples, no counter is set.
void Rapport(benchmark::State& state, std::vector<double>& ms, double budget) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["p99_ms"] = p99;
  state.counters["ratio_of_budget"] = p99 / budget;
}

void BM_RafraichissementLogique(benchmark::State& state) {
  E().Taille(3);
  cVoieLogMax = 32;
  Config.OnOffPap.VarVoieSup = 1;
  Config.OnOffPap.Nb_Voie_logique = 20;
  FENETRE_LOGIQUE();
  Blocage_Fenetre_Cyclique = 0;
  std::vector<double> ms;
  uint16_t mot = 0;
  for (auto _ : state) {
    // A new word before each refresh, so no pass redraws the states of the previous one; it wraps
    // from 65535 to 0. The write stays outside the timed span.
    TabLecEntree[VOIE_LOGIQUE] = mot++;
    const auto t0 = std::chrono::steady_clock::now();
    AFFICH_VALEUR_LOGIQUE();
    const auto t1 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  Rapport(state, ms, 2.0);
}

void BM_SelectionVoies640(benchmark::State& state) {
  E().Taille(0);
  SetBoards({cCarteRapide, cCarteRapide, cCarteRapide, cCarteRapide, cCarteRapide, cCarteRapide});
  Cmd_VoieExterne = 1;
  Config.ValiditeVoieExterne = 1;
  Config.NombreMaxVoieExterne = 24;
  INIT_VOIE_EXTERNE();
  Config.NombreFonctionsActives = 24;
  NbVoieParCarte[7] = 24;
  // Config outlives each benchmark, so this clears the logic settings left by
  // BM_RafraichissementLogique before the 96 channels are added.
  Config.OnOffPap = {};
  for (int c = 0; c < 96; ++c) AJOUT_ONOFF(&Config.OnOffPap, c);
  Config.OnOffPap.ValiditeFonction = 1;
  OnOffModif = &Config.OnOffPap;
  Key_OnOff_VL = Key_OnOff_Fonc = Key_OnOff_Fonc_global = Key_OnOff_Ajout = Key_OnOff_Page = 1;
  Key_OnOff_Global = Key_OnOff_REC = 0;
  NumeroPageVisuOnOff = 0;
  PositionSauveX = 600;
  PositionSauveY = 460;
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    // Both maxima restart from zero, so that no pass inherits sizes from the one before.
    LongTotMax = HauteurTotMax = 0;
    AFFICHE_KEY_ONOFF();
    const auto t1 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  // Font left by the last pass, read before the selection is closed; it shows whether the floor
  // was reached.
  state.counters["font"] = PoliceOnOff;
  RECUP_FIN_CHOIX_ONOFF();
  Rapport(state, ms, 50.0);
}

BENCHMARK(BM_RafraichissementLogique)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionVoies640)->Unit(benchmark::kMillisecond);

}  // namespace
