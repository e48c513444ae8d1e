// Ten seconds of the whole per-sample chain with the memory acquisition on, against recorded
// results: the scene of the filter/frequency/RMS record, plus channels in derivative and
// integral mode and threshold-free slow signals, the memory envelope in its plain mode for five
// seconds and in its noise mode for the next five (one row every two samples), and the
// measurement's inner state (code span, display crossings, slow method, windows). Every row
// stored in the bank and, after each batch, the channels' codes and that state go into one hash
// per 1,000 records. VKR_RECORD_FIXTURE=1 rewrites the record instead of comparing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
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
#include "core/demarrage.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "core/ticks.h"
#include "core/type.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "fpga_fixture.h"
#include "storage/services.h"

namespace {

const char* const kRecord = VKR_SOURCE_DIR "/tests/acquisition/data/chaine_memoire_scene.txt";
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

class ChaineMemoireSceneTest : public FpgaTest {
 protected:
  void TearDown() override {
    ConfBase.AcquisTrans = cAcquisTransArret;
    OnAutoriseAcquisition.store(0);
    if (avant_ != nullptr) TabMemoireRAM = avant_;
    Config.ModeAcqui = 0;
    // The filters of a later scene are primed afresh; no display threshold is left behind.
    std::memset(FiltreEntree, 0, sizeof FiltreEntree);
    std::memset(SeuilFreq, 0, sizeof SeuilFreq);
    FREE_(Mal_IT200);
    RAZ_TICKS();
    FpgaTest::TearDown();
  }
  uint16_t* avant_ = nullptr;   // the device's bank, given back at the end
};

TEST_F(ChaineMemoireSceneTest, TenSecondsWithTheMemoryAcquisitionMatchTheRecordedResults) {
  Boards({kSimTwelve, kSimTwelve, kSimTwelve, kSimTwelve, kSimTwelve, kSimTwelve}, 0.01);
  dev.SetBasePeriodUs(kPeriode);
  Valid_IT_100 = 1;
  Start();
  CALCUL_ECHANT_MIN();
  cPeriodeIT200 = kPeriode;
  std::memset(&Config, 0, sizeof Config);
  Config.NombreFonctionsActives = 1;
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

  FREE_(Mal_IT200);
  RAZ_TICKS();
  DEMARRAGE_IT();
  for (int s = 0; s < 6; ++s) Mal_IT200->CartePresente[s] = PresenceCarte[s];
  INIT_LEC_TEMPS_REEL();
  Mal_IT200->DemarrageIT.store(1);
  INIT_FREQ();
  INIT_SOUDURE_FROIDE();
  RESET_DERIVE_INTEGRALE();

  // The memory acquisition of every input and the logic word, one row every two samples, into a
  // bank long enough for the ten seconds.
  constexpr int kVoies = 73;
  constexpr int64_t kLignes = kRecords / 2 + 1000;
  std::vector<uint16_t> banque(static_cast<size_t>(kLignes * kVoies), 0);
  avant_ = TabMemoireRAM;
  TabMemoireRAM = banque.data();
  Config.ModeAcqui = 1;
  std::memset(&BlocCourant, 0, sizeof BlocCourant);
  for (int ch = 0; ch < 72; ++ch) BlocCourant.OnOffREC.A[ch / 32] |= 1u << (ch % 32);
  BlocCourant.OnOffREC.VarVoieSup = 1;
  Nb_Voie_Enreg = kVoies;
  Adr_Debut_Acquisition = 0;
  Longueur_Acquisition = kLignes;
  Adr_Fin_Acquisition = kLignes * kVoies;
  Total_Acquisition_IHM = kLignes * kVoies;
  Ptr_Acquisition.store(0);
  TypeAcquisition.store(cAcqLente);
  SavModeEnveloppe = 1;
  CompteurMem = 2;
  CompteurMemMax = 2;
  OnAutoriseAcquisition.store(1);
  VraiInhibTrigger.store(1);
  Valid_Decl_200_micro = 0;
  NombreApresTrigger.store(INT64_MAX / 2);
  ConfBase.AcquisTrans = cAcqTransAvantDecl;
  RAZ_MINMAX_ACQUIS();

  std::vector<std::string> lignes;
  Empreinte e;
  int faits = 0, tranche = 0;
  int64_t stockes = 0;
  while (faits < kRecords) {
    if (faits >= kRecords / 2) SavModeEnveloppe = 2;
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
    if (faits / 1000 != tranche) {
      tranche = faits / 1000;
      char l[48];
      std::snprintf(l, sizeof l, "%d %016llx", faits, static_cast<unsigned long long>(e.h));
      lignes.push_back(l);
    }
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
