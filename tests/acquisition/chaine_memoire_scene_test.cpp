// Ten seconds of the whole per-sample chain with the memory acquisition on, against recorded
// results: the scene of the filter/frequency/RMS record, plus channels in derivative and
// integral mode and threshold-free slow signals, the memory envelope in its plain mode for five
// seconds and in its noise mode for the next five (one row every two samples), and the
// measurement's inner state (code span, display crossings, slow method, windows). Every row
// stored in the bank and, after each batch, the channels' codes and that state go into one hash
// per 1,000 records. VKR_RECORD_FIXTURE=1 rewrites the record instead of comparing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "acquisition/acquis_memoire.h"
#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "acquisition/echelle_calcul.h"
#include "acquisition/etat_partage.h"
#include "acquisition/filtrage.h"
#include "acquisition/frequence.h"
#include "acquisition/mapping.h"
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
#include "core/varconfbase.h"
#include "scene_fixture.h"
#include "storage/services.h"
#include "support/acquisition_memoire.h"

namespace {

const char* const kRecord = VKR_SOURCE_DIR "/tests/acquisition/data/chaine_memoire_scene.txt";
constexpr int kPeriode = kScenePeriode;
constexpr int kRecords = kSceneRecords;
constexpr double kPi = 3.14159265358979323846;

class ChaineMemoireSceneTest : public SceneChaineTest {
 protected:
  void TearDown() override {
    // The filters of a later scene are primed afresh; no display threshold is left behind.
    std::memset(FiltreEntree, 0, sizeof FiltreEntree);
    std::memset(SeuilFreq, 0, sizeof SeuilFreq);
    SceneChaineTest::TearDown();
  }
};

TEST_F(ChaineMemoireSceneTest, TenSecondsWithTheMemoryAcquisitionMatchTheRecordedResults) {
  PreparerScene();
  Config.TempsIntegrationDerive = c10msec;
  INIT_ATTENUATEUR();
  ASSERT_EQ(Entree_Maximum, 72);
  // Filtered voltages, every third RMS, every eighth a derivative or an integral; the last
  // twelve unfiltered.
  for (int ch = 0; ch < 72; ++ch) {
    VoieTension(ch, 20, 0);
    if (ch < 60) {
      Config.TabFiltre[ch] = 4;
      Config.FiltrePasseBAS[ch] = static_cast<float>(40 + 15 * (ch % 5));
    }
    Config.Dc_Rms_DI[ch] = static_cast<char>(ch % 8 == 7 ? 2 + (ch / 8) % 2 : (ch % 3 == 0 ? 1 : 0));
    if (Config.Dc_Rms_DI[ch] >= 2) Config.CalibreDerive[ch] = 12;
    MOD_TOTAL_ENTREE(static_cast<char>(ch));
    SeuilFreq[ch] = static_cast<uint16_t>(32768 + 500 * (ch % 5));   // display crossings
  }
  // Sines from below 1 Hz (the slow method) to a few kHz, some with noise, one flat, one
  // clipping.
  for (int ch = 0; ch < 72; ++ch) {
    const double f = ch < 4 ? 0.3 + 0.4 * ch : 5.0 + 41.0 * ch;
    const double a = ch == 9 ? 0 : (ch == 10 ? 40000 : 3000 + 350 * ch);
    const int bruit = ch % 4 == 1 ? 300 : 0;
    dev.SetCodeFunction(ch, [f, a, bruit](int, int64_t s) {
      const double n = bruit != 0 ? static_cast<double>((s * 7919 + 13) % (2 * bruit + 1) - bruit) : 0;
      const double v = 32768 + a * std::sin(2 * kPi * f * s * kPeriode * 1e-6) + n;
      return static_cast<uint16_t>(v < 0 ? 0 : (v > 65535 ? 65535 : v));
    });
  }

  DemarrerChaine();

  // The memory acquisition of every input and the logic word, one row every two samples, into a
  // bank long enough for the ten seconds.
  constexpr int kVoies = 73;
  constexpr int64_t kLignes = kRecords / 2 + 1000;
  AcquisitionMemoireArmee memoire(72, kLignes, 1, 2);
  const std::vector<uint16_t>& banque = memoire.banque;
  Total_Acquisition_IHM = kLignes * kVoies;

  std::vector<std::string> lignes;
  Empreinte e;
  int faits = 0, tranche = 0;
  int64_t stockes = 0;
  while (faits < kRecords) {
    if (faits >= kRecords / 2) SavModeEnveloppe = 2;
    faits += Reveil(e);
    const int64_t p = Ptr_Acquisition.load();
    ASSERT_LE(p, kLignes * kVoies);
    e.Octets(banque.data() + stockes, static_cast<size_t>(p - stockes) * sizeof(uint16_t));
    stockes = p;
    e.Octets(TabLecEntree, 97 * sizeof(uint16_t));
    e.Octets(FrequenceDMM, sizeof FrequenceDMM);
    e.Octets(ValRMSVoie, sizeof ValRMSVoie);
    e.Octets(FreqCalculerLente, sizeof FreqCalculerLente);
    e.Octets(MinVoieFreq, sizeof MinVoieFreq);
    e.Octets(MaxVoieFreq, sizeof MaxVoieFreq);
    e.Octets(DifferenceCompteur, sizeof DifferenceCompteur);
    e.Octets(ArmementSeuil, sizeof ArmementSeuil);
    e.Octets(CompteurFreqIT, sizeof CompteurFreqIT);
    e.Octets(CompteurFreqlente, sizeof CompteurFreqlente);
    e.Octets(CptImpulsion, sizeof CptImpulsion);
    Jalon(faits, e, &tranche, &lignes);
  }
  // The scene exercises what it hashes: rows stored, slow frequencies, display crossings,
  // derivative channels moving.
  EXPECT_GT(stockes, static_cast<int64_t>(kRecords / 2 - 100) * kVoies);
  int lentes = 0, croisements = 0;
  for (int ch = 0; ch < 72; ++ch) {
    lentes += FreqCalculerLente[ch] > 0;
    croisements += DifferenceCompteur[ch] > 0;
  }
  EXPECT_GT(lentes, 0);
  EXPECT_GT(croisements, 0);

  ComparerAuReleve(kRecord, lignes);
}

}  // namespace
