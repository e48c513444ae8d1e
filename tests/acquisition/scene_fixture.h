// Fixture of the ten-second scenes of the per-sample chain against recorded results: six
// twelve-channel boards at the 100 us base period with an empty set-up, the chain started as
// the fast thread starts it, batches of 39 records as the thread wakes, one hash per 1,000
// records and the comparison with the record (VKR_RECORD_FIXTURE=1 rewrites it instead).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "acquisition/echelle_calcul.h"
#include "acquisition/frequence.h"
#include "acquisition/reglage_entree.h"
#include "acquisition/soudure_froide.h"
#include "acquisition/temps_reel.h"
#include "app/demarrage.h"
#include "core/option_vars.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "fpga_fixture.h"
#include "support/ticks.h"

constexpr int kScenePeriode = 100;   // us
constexpr int kSceneParReveil = 39;
constexpr int kSceneRecords = 100000;   // 10 s

// FNV-1a over everything a scene hashes.
struct Empreinte {
  uint64_t h = 1469598103934665603ull;
  void Octets(const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
};

class SceneChaineTest : public FpgaTest {
 protected:
  void TearDown() override {
    FREE_(Mal_IT200);
    RAZ_TICKS();
    FpgaTest::TearDown();
  }

  // Six twelve-channel boards at the scene's base period, an empty set-up with one function.
  void PreparerScene() {
    Boards({kSimTwelve, kSimTwelve, kSimTwelve, kSimTwelve, kSimTwelve, kSimTwelve}, 0.01);
    dev.SetBasePeriodUs(kScenePeriode);
    Valid_IT_100 = 1;
    Start();
    CALCUL_ECHANT_MIN();
    cPeriodeIT200 = kScenePeriode;
    std::memset(&Config, 0, sizeof Config);
    Config.NombreFonctionsActives = 1;
  }

  // The chain started on the set-up as the fast thread starts it.
  void DemarrerChaine() {
    FREE_(Mal_IT200);
    RAZ_TICKS();
    StartSampleStream();
    INIT_FREQ();
    INIT_SOUDURE_FROIDE();
    RESET_DERIVE_INTEGRALE();
  }

  // One wake of the fast thread: a batch of records read and processed, every processed ring
  // entry (filtered codes) hashed; answers how many records were processed.
  int Reveil(Empreinte& e) {
    const int avant = Mal_IT200->LecTabIT.load();
    dev.AdvancePeriods(kSceneParReveil);
    LEC_ENT_PCI_NEW();
    LANCER_5MSEC();
    const int apres = Mal_IT200->LecTabIT.load();
    int n = 0;
    for (int i = avant; i != apres;) {
      i = i >= cTailleTabIT - 1 ? 0 : i + 1;
      e.Octets(TabCalEntree[i], 72 * sizeof(uint16_t));
      ++n;
    }
    return n;
  }

  // After a batch: a line "<records> <hash>" each time the records done enter a new thousand.
  static void Jalon(int faits, const Empreinte& e, int* tranche, std::vector<std::string>* lignes) {
    if (faits / 1000 == *tranche) return;
    *tranche = faits / 1000;
    char l[48];
    std::snprintf(l, sizeof l, "%d %016llx", faits, static_cast<unsigned long long>(e.h));
    lignes->push_back(l);
  }

  // The lines against the record (the first that differs names the tenth of a second where
  // the results changed); VKR_RECORD_FIXTURE=1 writes them as the record instead.
  static void ComparerAuReleve(const char* releve, const std::vector<std::string>& lignes) {
    if (const char* r = std::getenv("VKR_RECORD_FIXTURE"); r != nullptr && std::string(r) == "1") {
      std::ofstream f(releve);
      for (const auto& l : lignes) f << l << "\n";
      return;
    }
    std::ifstream f(releve);
    ASSERT_TRUE(f.good()) << releve;
    std::vector<std::string> attendues;
    for (std::string l; std::getline(f, l);)
      if (!l.empty()) attendues.push_back(l);
    ASSERT_EQ(lignes.size(), attendues.size());
    for (size_t i = 0; i < lignes.size(); ++i)
      ASSERT_EQ(lignes[i], attendues[i]) << "records up to " << lignes[i];
  }
};
