// Ten seconds of the per-sample chain on the simulated device, sample by sample against the
// recorded results: six twelve-channel boards at the 100 us base period, 72 filtered voltage
// channels (second order), half of them RMS, frequency measured on every one (as the default
// set-up asks), in batches of 39 records as the fast thread wakes. Every processed ring entry
// (filtered codes) and, after each batch, the channels' codes, frequencies and RMS values go
// into one hash per 1,000 records; a line that differs names the tenth of a second where the
// results changed. VKR_RECORD_FIXTURE=1 rewrites the record instead of comparing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "acquisition/echelle_calcul.h"
#include "acquisition/etat_partage.h"
#include "acquisition/filtrage.h"
#include "acquisition/frequence.h"
#include "acquisition/reglage_entree.h"
#include "acquisition/soudure_froide.h"
#include "acquisition/temperature.h"
#include "acquisition/temps_reel.h"
#include "app/demarrage.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "app/ticks.h"
#include "core/type.h"
#include "core/varconf.h"
#include "scene_fixture.h"

namespace {

const char* const kRecord = VKR_SOURCE_DIR "/tests/acquisition/data/chaine_scene.txt";
constexpr int kPeriode = kScenePeriode;
constexpr double kPi = 3.14159265358979323846;

using ChaineSceneTest = SceneChaineTest;

TEST_F(ChaineSceneTest, TenSecondsMatchTheRecordedResults) {
  PreparerScene();
  INIT_ATTENUATEUR();
  ASSERT_EQ(Entree_Maximum, 72);
  for (int ch = 0; ch < 72; ++ch) {
    VoieTension(ch, 20, 0);
    Config.TabFiltre[ch] = 4;
    Config.FiltrePasseBAS[ch] = static_cast<float>(50 + 10 * (ch % 7));
    Config.Dc_Rms_DI[ch] = static_cast<char>(ch % 2);
    MOD_TOTAL_ENTREE(static_cast<char>(ch));
  }
  // Sines of several frequencies and amplitudes about mid-scale, one with a level too low for
  // a frequency, one clipping.
  for (int ch = 0; ch < 72; ++ch) {
    const double f = 3.0 + 23.0 * ch;
    const double a = ch == 5 ? 20 : (ch == 6 ? 40000 : 4000 + 300 * ch);
    dev.SetCodeFunction(ch, [f, a](int, int64_t s) {
      const double v = 32768 + a * std::sin(2 * kPi * f * s * kPeriode * 1e-6);
      return static_cast<uint16_t>(v < 0 ? 0 : (v > 65535 ? 65535 : v));
    });
  }
  int frequence = 0;
  for (int ch = 0; ch < 72; ++ch) frequence += DemandeCalculFreq[ch] == 1;
  EXPECT_EQ(frequence, 72);

  DemarrerChaine();

  std::vector<std::string> lignes;
  Empreinte e;
  int faits = 0, tranche = 0;
  while (faits < kSceneRecords) {
    faits += Reveil(e);
    e.Octets(TabLecEntree, 72 * sizeof(uint16_t));
    e.Octets(FrequenceDMM, sizeof FrequenceDMM);
    e.Octets(ValRMSVoie, sizeof ValRMSVoie);
    Jalon(faits, e, &tranche, &lignes);
  }
  // The scene measures something: frequencies found, RMS values on the RMS channels.
  int trouvees = 0, rms = 0;
  for (int ch = 0; ch < 72; ++ch) {
    trouvees += FrequenceDMM[ch] > 0;
    rms += ch % 2 == 1 && ValRMSVoie[ch] > 0;
  }
  EXPECT_GT(trouvees, 0);
  EXPECT_EQ(rms, 36);

  ComparerAuReleve(kRecord, lignes);
}

}  // namespace
