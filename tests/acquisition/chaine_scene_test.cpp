// Ten seconds of the per-sample chain on the simulated device, sample by sample against the
// recorded results: six twelve-channel boards at the 100 us base period, 72 filtered voltage
// channels (second order), half of them RMS, frequency measured on every one (as the default
// set-up asks), in batches of 39 records as the fast thread wakes. Every processed ring entry
// (filtered codes) and, after each batch, the channels' codes, frequencies and RMS values go
// into one hash per 1,000 records; a line that differs names the tenth of a second where the
// results changed. VKR_RECORD_FIXTURE=1 rewrites the record instead of comparing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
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
#include "core/demarrage.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "core/ticks.h"
#include "core/type.h"
#include "core/varconf.h"
#include "fpga_fixture.h"

namespace {

const char* const kRecord = VKR_SOURCE_DIR "/tests/acquisition/data/chaine_scene.txt";
constexpr int kPeriode = 100;
constexpr int kParReveil = 39;
constexpr int kRecords = 100000;   // 10 s
constexpr double kPi = 3.14159265358979323846;

struct Empreinte {
  uint64_t h = 1469598103934665603ull;
  void Octets(const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
};

class ChaineSceneTest : public FpgaTest {
 protected:
  void TearDown() override {
    FREE_(Mal_IT200);
    RAZ_TICKS();
    FpgaTest::TearDown();
  }
};

TEST_F(ChaineSceneTest, TenSecondsMatchTheRecordedResults) {
  Boards({kSimTwelve, kSimTwelve, kSimTwelve, kSimTwelve, kSimTwelve, kSimTwelve}, 0.01);
  dev.SetBasePeriodUs(kPeriode);
  Valid_IT_100 = 1;
  Start();
  CALCUL_ECHANT_MIN();
  cPeriodeIT200 = kPeriode;
  std::memset(&Config, 0, sizeof Config);
  Config.NombreFonctionsActives = 1;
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

  FREE_(Mal_IT200);
  RAZ_TICKS();
  DEMARRAGE_IT();
  for (int s = 0; s < 6; ++s) Mal_IT200->CartePresente[s] = PresenceCarte[s];
  INIT_LEC_TEMPS_REEL();
  Mal_IT200->DemarrageIT.store(1);
  INIT_FREQ();
  INIT_SOUDURE_FROIDE();
  RESET_DERIVE_INTEGRALE();

  std::vector<std::string> lignes;
  Empreinte e;
  int faits = 0, tranche = 0;
  while (faits < kRecords) {
    const int avant = Mal_IT200->LecTabIT.load();
    dev.AdvancePeriods(kParReveil);
    LEC_ENT_PCI_NEW();
    LANCER_5MSEC();
    const int apres = Mal_IT200->LecTabIT.load();
    for (int i = avant; i != apres;) {
      i = i >= cTailleTabIT - 1 ? 0 : i + 1;
      e.Octets(TabCalEntree[i], 72 * sizeof(uint16_t));
      ++faits;
    }
    e.Octets(TabLecEntree, 72 * sizeof(uint16_t));
    e.Octets(FrequenceDMM, sizeof FrequenceDMM);
    e.Octets(ValRMSVoie, sizeof ValRMSVoie);
    if (faits / 1000 != tranche) {
      tranche = faits / 1000;
      char l[48];
      std::snprintf(l, sizeof l, "%d %016llx", faits, static_cast<unsigned long long>(e.h));
      lignes.push_back(l);
    }
  }
  // The scene measures something: frequencies found, RMS values on the RMS channels.
  int trouvees = 0, rms = 0;
  for (int ch = 0; ch < 72; ++ch) {
    trouvees += FrequenceDMM[ch] > 0;
    rms += ch % 2 == 1 && ValRMSVoie[ch] > 0;
  }
  EXPECT_GT(trouvees, 0);
  EXPECT_EQ(rms, 36);

  if (const char* r = std::getenv("VKR_RECORD_FIXTURE"); r != nullptr && std::string(r) == "1") {
    std::ofstream f(kRecord);
    for (const auto& l : lignes) f << l << "\n";
    return;
  }
  std::ifstream f(kRecord);
  ASSERT_TRUE(f.good()) << kRecord;
  std::vector<std::string> attendues;
  for (std::string l; std::getline(f, l);)
    if (!l.empty()) attendues.push_back(l);
  ASSERT_EQ(lignes.size(), attendues.size());
  for (size_t i = 0; i < lignes.size(); ++i) ASSERT_EQ(lignes[i], attendues[i]) << "records up to " << lignes[i];
}

}  // namespace
