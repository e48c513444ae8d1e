// The paper grid rebuilt while the head prints from it: the main thread rebuilds the patterns in
// a loop, alternating two graticule set-ups, while a second thread runs the head at 200 mm/s for
// 2 s. No channel is traced and no text is on, so every captured line is a grid row of one
// set-up or the other (less the dots the temperature rule takes off), never a mix of both.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "app/coherence.h"
#include "core/onoff.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/reticule_papier.h"
#include "paper/chaines.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/textes.h"
#include "paper/vecteurs.h"
#include "tete_fixture.h"

namespace {

using Rangees = std::vector<std::vector<uint32_t>>;   // 80 rows of 64 words

class PaperGridConcurrency : public TeteTest {
 protected:
  void SetUp() override {
    TeteTest::SetUp();
    INIT_VAR_IMPRIMANTE_DEBUT();
    PosTraceImp = 250;
    std::memset(&Config.ReticEcran, 0, sizeof Config.ReticEcran);
    Config.ReticEcran.NombreDEcran = 1;
    Config.DeHautEnBas = 1;
    Config.InversionGraphiqueY = 0;
    Config.Papier_A4 = 0;
    VIDE_ONOFF(&Config.OnOffPap);   // no channel on paper, no logic track
    Config.VarAnnotPapierLongueur = 0;
    NoVoiesON[0] = static_cast<char>(255);
    BanqueReticuleEnService = -1;
  }
  void TearDown() override {
    Config.TypeReticule = 0;
    TeteTest::TearDown();
  }
  // Set-up 0: a 5 mm grid on 10..60 mm; set-up 1: a 10 mm grid on 100..150 mm.
  static void Reglage(int n) {
    Config.TypeReticule = static_cast<char>(n == 0 ? 1 : 2);
    Config.ReticEcran.PosEcranMin[0] = static_cast<uint16_t>(n == 0 ? 400 : 4000);
    Config.ReticEcran.PosEcranMax[0] = static_cast<uint16_t>(n == 0 ? 2400 : 6000);
  }
  static Rangees Lignes() {
    Rangees r(80, std::vector<uint32_t>(NB_MOT_TETE));
    for (int i = 0; i < 80; ++i) {
      const uint32_t* l = PRENDRE_LIGNE_RETICULE(i);
      std::memcpy(r[i].data(), l, sizeof(tPapier));
      LACHER_RETICULE();
    }
    return r;
  }
  // True when every dot of the line is in the row.
  static bool Dans(const SimTeteLigne& l, const std::vector<uint32_t>& rangee) {
    for (int w = 0; w < NB_MOT_TETE; ++w)
      if ((l.mots[w] & ~rangee[w]) != 0) return false;
    return true;
  }
};

TEST_F(PaperGridConcurrency, EveryLineIsARowOfOneSetUpNeverAMix) {
  Reglage(0);
  INITIALISATION_DES_RETICULES();
  const Rangees a = Lignes();
  Reglage(1);
  INITIALISATION_DES_RETICULES();
  const Rangees b = Lignes();
  ASSERT_NE(a[0], b[0]);

  Demarrer(c200mmSec_mot);
  Point_Reticule = 0;
  std::atomic<bool> fin{false};
  std::thread tete([&] {
    // About 1,600 ticks a second, as the fast thread calls them.
    const auto debut = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - debut < std::chrono::seconds(2)) {
      for (int i = 0; i < 16; ++i) IT_625();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    fin = true;
  });
  int reconstructions = 0;
  while (!fin.load()) {
    Reglage(reconstructions % 2);
    INITIALISATION_DES_RETICULES();
    ++reconstructions;
  }
  tete.join();
  EXPECT_GT(reconstructions, 10);

  const std::vector<SimTeteLigne> lignes = SimTeteLignes();
  ASSERT_GT(lignes.size(), 1000u);
  // Each dot line is a content line at 200 mm/s: line i prints row i mod 80. Byte 250 carries
  // the centimetre number, the only text of this trace.
  int melanges = 0;
  for (size_t i = 0; i < lignes.size() && melanges < 5; ++i) {
    SimTeteLigne l = lignes[i];
    reinterpret_cast<uint8_t*>(l.mots)[250] = 0;
    const int r = static_cast<int>(i % 80);
    if (!Dans(l, a[r]) && !Dans(l, b[r])) {
      ++melanges;
      ADD_FAILURE() << "line " << i << " (row " << r << ") mixes both set-ups";
    }
  }
}

}  // namespace
