// Software engine of the memory acquisition: stored points against the emulated signal
// generator (steps, the 2.5-period alternation, the 100 us base, envelope mode 2), the envelope
// modes on a table of codes, the logic-word pulse, the double trigger, the bank wrap, the
// pre-trigger count and LEC_MEM. The acquisition is set up as a launch leaves it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "acquisition/etat_partage.h"
#include "acquisition/acquis_memoire.h"
#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "acquisition/inputs.h"
#include "acquisition/mapping.h"
#include "acquisition/temps_reel.h"
#include "acquisition/triggers.h"
#include "core/config_store.h"
#include "core/date_heure.h"
#include "core/echelle_voie.h"
#include "core/temps_base.h"
#include "display/reticule.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/memoire_fenetre.h"
#include "storage/gabarit.h"
#include "storage/lecture_rec.h"
#include "storage/services.h"
#include "support/temproot.h"
#include "support/ticks.h"

namespace {

uint16_t* g_memoire = nullptr;

class memoireTest : public TempRootTest {
 protected:
  static void SetUpTestSuite() {
    g_memoire = NOUVELLE_MEMOIRE_RAM();
  }
  static void TearDownTestSuite() {
    RENDRE_MEMOIRE_RAM(g_memoire);
  }
  void SetUp() override {
    TempRootTest::SetUp();
    ResetSampleStream();
    cPeriodeIT200 = 200;
    std::memset(&Config, 0, sizeof Config);
    std::memset(&ConfBase, 0, sizeof ConfBase);
    std::memset(&BlocCourant, 0, sizeof BlocCourant);
    HorlogeSynchronise = 0;
    ASSERT_NE(g_memoire, nullptr);
    TabMemoireRAM = g_memoire;
    Total_Acquisition_IHM = 128000000;
    ModeRecuperationFichierREC = 0;
    Entree_Maximum = 18;
    NombreVoieFictive = 0;
    TypeAcquisition.store(cAcqLente);
    Valid_Decl_200_micro = 0;
    LancementTriggerManuel.store(0);
    TriggerHard[0] = TriggerHard[1] = 0;
    EchantZuDazi = 0;
    GabaritATester = 0;
    BanqueSort = 0;
    Config.ModeAcqui = 1;
  }
  void TearDown() override {
    ResetSampleStream();
    cPeriodeIT200 = 200;
    TabMemoireRAM = nullptr;
    ConfBase.AcquisTrans = cAcquisTransArret;
    std::memset(&Config, 0, sizeof Config);
    TempRootTest::TearDown();
  }

  // Launch on the software engine in bank 0 of 128 (NbBanque 7): the recorded channels, the
  // speed, the envelope mode, the pre-trigger share; state 1.
  void Lancer(std::initializer_list<int> voies, tTemps code, char enveloppe = 0,
              char declench = 0, char logique = 0) {
    StepSamples(10);   // the generator is running: the launch sees live values
    std::memset(&BlocCourant.OnOffREC, 0, sizeof BlocCourant.OnOffREC);
    for (int ch : voies) BlocCourant.OnOffREC.A[ch / 32] |= 1u << (ch % 32);
    BlocCourant.OnOffREC.VarVoieSup = logique;
    BlocCourant.Tour_Complet = 0;
    Nb_Voie_Enreg = static_cast<int>(voies.size()) + logique;
    const int64_t banque = Total_Acquisition_IHM / 128;
    Adr_Debut_Acquisition = 0;
    Longueur_Acquisition = banque / Nb_Voie_Enreg / 8 * 8;
    Adr_Fin_Acquisition = Adr_Debut_Acquisition + Longueur_Acquisition * Nb_Voie_Enreg;
    Ptr_Acquisition.store(Adr_Debut_Acquisition);
    FinAcquisition = Adr_Debut_Acquisition;
    VraiEchantRec = code;
    SavModeEnveloppe = enveloppe;
    CompteurMem = 1;
    CompteurMemMax = static_cast<int32_t>(CalculTempsBaseDeTemps(code) / cPeriodeIT200);
    OnAutoriseAcquisition.store(1);
    VraiDeclench = declench;
    VraiInhibTrigger.store(1);
    NombreApresTrigger.store(Adr_Debut_Acquisition +
                             declench * Longueur_Acquisition * Nb_Voie_Enreg / 100);
    RAZ_MINMAX_ACQUIS();
    SAV_AcquisTrans(cAcqTransAvantDecl);
  }
  // Value of word w of stored row r.
  uint16_t Ligne(int64_t r, int w) const { return TabMemoireRAM[Adr_Debut_Acquisition + r * Nb_Voie_Enreg + w]; }
  int64_t Lignes() const { return (Ptr_Acquisition.load() - Adr_Debut_Acquisition) / Nb_Voie_Enreg; }
};

// Differences between successive stored channel-8 values (sawtooth restarts left out).
std::vector<int> Pas(const std::vector<uint16_t>& v) {
  std::vector<int> d;
  for (size_t k = 1; k < v.size(); ++k)
    if (v[k] >= v[k - 1]) d.push_back(v[k] - v[k - 1]);
  return d;
}

// 1 ms on the 200 us base: a stored point every 5 samples, channel 8 (20 codes a sample) steps
// by 100, channel 14 is constant.
TEST_F(memoireTest, StepsOfOneMillisecond) {
  Lancer({8, 14}, c1msec);
  ASSERT_EQ(CompteurMemMax, 5);
  StepSamples(5000);
  ASSERT_EQ(Lignes(), 1000);
  std::vector<uint16_t> v8;
  for (int64_t r = 0; r < Lignes(); ++r) {
    v8.push_back(Ligne(r, 0));
    ASSERT_EQ(Ligne(r, 1), 56596) << r;
  }
  const std::vector<int> d = Pas(v8);
  ASSERT_GT(d.size(), 990u);
  for (int x : d) ASSERT_EQ(x, 100);
  EXPECT_EQ(FinAcquisition, Ptr_Acquisition.load());
}

// 500 us is 2.5 base periods: stored points alternate 2 and 3 samples apart (40, 60).
TEST_F(memoireTest, HalfMillisecondAlternates) {
  Lancer({8}, c500usec);
  ASSERT_EQ(CompteurMemMax, 2);
  StepSamples(1000);
  std::vector<uint16_t> v8;
  for (int64_t r = 0; r < Lignes(); ++r) v8.push_back(Ligne(r, 0));
  EXPECT_NEAR(Lignes(), 400, 1);
  const std::vector<int> d = Pas(v8);
  ASSERT_GT(d.size(), 390u);
  for (size_t k = 0; k < d.size(); ++k) ASSERT_EQ(d[k], k % 2 == 0 ? 40 : 60) << k;
}

// 200 us on the 100 us base is a ratio of 2 that must not alternate: every step is 40.
TEST_F(memoireTest, TwoHundredMicrosecondsOnTheFastBaseDoesNotAlternate) {
  cPeriodeIT200 = 100;
  Lancer({8}, c200usec);
  ASSERT_EQ(CompteurMemMax, 2);
  StepSamples(2000);
  std::vector<uint16_t> v8;
  for (int64_t r = 0; r < Lignes(); ++r) v8.push_back(Ligne(r, 0));
  EXPECT_EQ(Lignes(), 1000);
  const std::vector<int> d = Pas(v8);
  ASSERT_GT(d.size(), 990u);
  for (int x : d) ASSERT_EQ(x, 40);
}

// Envelope mode 2 at 2 ms: the noise of channel 13 (+-16) stays inside the hysteresis, so every
// stored value is the value at launch; the logic word is stored as well.
TEST_F(memoireTest, EnvelopeModeTwoIgnoresNoise) {
  Lancer({13}, c2msec, 2, 0, 1);
  const uint16_t lancement = TabLecEntree[13];
  StepSamples(4000);
  ASSERT_EQ(Lignes(), 400);
  for (int64_t r = 0; r < Lignes(); ++r) ASSERT_EQ(Ligne(r, 0), lancement) << r;
  // A plain acquisition of the same channel does see the noise.
  Lancer({13}, c2msec, 0);
  StepSamples(4000);
  bool bruit = false;
  for (int64_t r = 1; r < Lignes(); ++r) bruit = bruit || Ligne(r, 0) != Ligne(0, 0);
  EXPECT_TRUE(bruit);
}

// Envelope modes on a table of codes: two samples per stored point, channel 0 from 1000.
TEST_F(memoireTest, EnvelopeModesOnCodes) {
  const uint16_t codes[] = {1100, 900, 1000, 800, 1010, 1010, 1050, 1050};
  struct Cas {
    char mode;
    std::vector<uint16_t> attendu;
  };
  const Cas cas[] = {
      {0, {900, 800, 1010, 1050}},
      {1, {1100, 1000, 800, 1010}},
      // Mode 2: both movements in the first interval keep the last one (down: the max); both
      // again in the second alternate (up: the min); small moves inside the hysteresis do not
      // count.
      {2, {1100, 800, 1000, 1000}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(int(c.mode));
    SavModeEnveloppe = c.mode;
    TabLecEntree[0] = 1000;
    RAZ_MINMAX_ACQUIS();
    std::vector<uint16_t> stocke;
    for (int k = 0; k < 8; ++k) {
      TabLecEntree[0] = codes[k];
      MIN_MAX_Acquis();
      if (k % 2 == 1) {
        CALCUL_MIN_MAX_Acquis();
        stocke.push_back(TabAcquisition[0]);
      }
    }
    EXPECT_EQ(stocke, c.attendu);
  }
}

// A logic pulse that comes and goes within one interval is stored inverted from the level the
// bit had at the interval start; in plain mode the current word is stored.
TEST_F(memoireTest, LogicPulseInsideAnInterval) {
  SavModeEnveloppe = 2;
  TabLecEntree[96] = 0x0001;
  RAZ_MINMAX_ACQUIS();
  for (uint16_t w : {0x0003, 0x0001}) {
    TabLecEntree[96] = w;
    MIN_MAX_Acquis();
  }
  CALCUL_MIN_MAX_Acquis();
  EXPECT_EQ(TabAcquisition[96], 0x0003);
  MIN_MAX_Acquis();   // the next interval starts from the stored word: bit 1 back to its level
  CALCUL_MIN_MAX_Acquis();
  EXPECT_EQ(TabAcquisition[96], 0x0001);
  SavModeEnveloppe = 0;
  CALCUL_MIN_MAX_Acquis();
  EXPECT_EQ(TabAcquisition[96], 0x0001);
}

// With a double trigger (triggered start and stop in memory mode) nothing is stored before the
// first trigger.
TEST_F(memoireTest, DoubleTriggerStoresNothingBeforeState3) {
  Config.TrigDepart.Type = 1;
  Config.TrigArret.Type = 1;
  ASSERT_TRUE(DOUBLE_TRIGGER());
  Lancer({8, 14}, c200usec);
  StepSamples(500);
  EXPECT_EQ(Lignes(), 0);
  ConfBase.AcquisTrans = cAcqTransApresDecl;
  NombreApresTrigger.store(1000000);
  StepSamples(500);
  EXPECT_EQ(Lignes(), 500);
}

// A row reaching the end of the bank wraps to its start and marks the bank (current
// description and its saved one) as filled round; reads then return the raw memory.
TEST_F(memoireTest, BankWrapAndLecMem) {
  BanqueSort = 3;
  SauveDefbloc[3].Tour_Complet = 0;
  BlocCourant.OnOffREC.A[0] = (1u << 2) | (1u << 5);
  Nb_Voie_Enreg = 2;
  Adr_Debut_Acquisition = 1000;
  Adr_Fin_Acquisition = 1010;   // 5 rows
  Ptr_Acquisition.store(1000);
  FinAcquisition = 1000;
  BlocCourant.Tour_Complet = 0;
  OnAutoriseAcquisition.store(1);
  ConfBase.AcquisTrans = cAcqTransAvantDecl;
  for (int r = 0; r < 4; ++r) {
    TabAcquisition[2] = static_cast<uint16_t>(100 + r);
    TabAcquisition[5] = static_cast<uint16_t>(200 + r);
    ACQUIS_LENTE();
  }
  EXPECT_EQ(Ptr_Acquisition.load(), 1008);
  EXPECT_EQ(FinAcquisition, 1008);
  EXPECT_EQ(LEC_MEM(1006), 103);
  EXPECT_EQ(LEC_MEM(1007), 203);
  EXPECT_EQ(LEC_MEM(1008), 65535);   // not acquired yet
  TabMemoireRAM[0] = 4242;
  EXPECT_EQ(LEC_MEM(-1), 4242);
  EXPECT_EQ(LEC_MEM(128000000), 4242);
  ACQUIS_LENTE();
  EXPECT_EQ(Ptr_Acquisition.load(), 1000);
  EXPECT_EQ(BlocCourant.Tour_Complet, 1);
  EXPECT_EQ(SauveDefbloc[3].Tour_Complet, 1);
  TabAcquisition[2] = 77;
  ACQUIS_LENTE();
  EXPECT_EQ(TabMemoireRAM[1000], 77);
  EXPECT_EQ(LEC_MEM(1009), 203);   // the whole bank reads once wrapped
  // Another source: the recording read back.
  ModeRecuperationFichierREC = 2;
  uint16_t* avant = TabMemLecture;
  TabMemLecture = TabMemoireRAM + 1000;
  EXPECT_EQ(LEC_MEM(0), 77);
  TabMemLecture = avant;
  ModeRecuperationFichierREC = 0;
  SauveDefbloc[3].Tour_Complet = 0;
}

// Power-analysis rows: a parameter of kind 7 stores the code of the channel in bits 10-16 of
// its word; a channel number past the processed channels stores 65535 (no value).
TEST_F(memoireTest, PowerAnalysisChannelParameters) {
  Config.Valid_Epa_1000 = 1;
  Config.C.SavNbParametres = 3;
  Config.C.SavBtValeur[0].Mot = 7u | (5u << 10);
  Config.C.SavBtValeur[1].Mot = 7u | (120u << 10);
  Config.C.SavBtValeur[2].Mot = 7u | (96u << 10);
  TabLecEntree[5] = 1234;
  TabLecEntree[96] = 0x00F0;
  Nb_Voie_Enreg = 3;
  Adr_Debut_Acquisition = 0;
  Adr_Fin_Acquisition = 300;
  Ptr_Acquisition.store(0);
  OnAutoriseAcquisition.store(1);
  ConfBase.AcquisTrans = cAcqTransAvantDecl;
  ACQUIS_LENTE();
  EXPECT_EQ(Ptr_Acquisition.load(), 3);
  EXPECT_EQ(TabMemoireRAM[0], 1234);
  EXPECT_EQ(TabMemoireRAM[1], 65535);
  EXPECT_EQ(TabMemoireRAM[2], 0x00F0);
  Config.Valid_Epa_1000 = 0;
}

// Pre-trigger at 1 ms, 20 %: state 1 until the write index reaches 20 % of the bank, then 2;
// the forced trigger at the next 5 ms tick gives 3 with the trigger at the write index; the
// post-trigger rows then run out into 5 and the follow-on is requested (0).
TEST_F(memoireTest, PreTriggerAndPostTriggerCounts) {
  Config.TrigDepart.Type = 1;
  Config.TrigDepart.Trigger.VoieTrigger = 14;   // edge above, already true: never fires alone
  MinVoie[14] = 0.0f;
  MaxVoie[14] = 65536.0f;
  CoefGainDirect[14] = 1.0f;
  DecalCANDirect[14] = 0.0f;
  ValTriggerNormer[14][0] = 30000;
  // 8 rows of 2 channels in the "bank" so the walk stays short: 20 % = 3 words.
  Lancer({8, 14}, c1msec, 0, 20);
  Longueur_Acquisition = 8;
  Adr_Fin_Acquisition = 16;
  NombreApresTrigger.store(Adr_Debut_Acquisition + 20 * 8 * 2 / 100);
  StepSamples(5);   // one row
  EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransAvantDecl);
  StepSamples(20);  // two rows: 4 words >= 3, seen at the next 5 ms tick
  EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransAttenteDecl);
  EXPECT_EQ(NombreApresTrigger.load(), 8 * 80 / 100);
  StepSamples(100);
  EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransAttenteDecl);
  LancementTriggerManuel.store(1);
  StepSamples(25);
  EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransApresDecl);
  const int64_t declenche = BlocCourant.PositionTrigger;
  EXPECT_GE(declenche, 0);
  // 6 post-trigger rows (30 samples), state 5, then 0 at the next 5 ms tick: exactly 6 x 2
  // words on from the trigger position (modulo the bank).
  StepSamples(80);
  EXPECT_EQ(ConfBase.AcquisTrans, cAcquisTransArret);
  EXPECT_EQ(SuiteAcquisition.load(), 1);
  EXPECT_EQ((Ptr_Acquisition.load() - declenche + 16) % 16, 12);
  SuiteAcquisition.store(0);
}

// A function channel of the recorded set is not stored: the row holds only its inputs (the
// launch added the inputs its script reads), as many words as the row counts.
TEST_F(memoireTest, FunctionChannelsOfTheSetAreNotStored) {
  Lancer({8, 14}, c1msec);
  BlocCourant.OnOffREC.A[72 / 32] |= 1u << (72 % 32);
  BlocCourant.OnOffREC.A[80 / 32] |= 1u << (80 % 32);
  StepSamples(10);
  EXPECT_EQ(Ptr_Acquisition.load() - Adr_Debut_Acquisition, 2 * Nb_Voie_Enreg);
  EXPECT_EQ(Ligne(1, 1), TabLecEntree[14]);
}

// A live template test goes back to waiting for a trigger at the end of its post-trigger until
// the template test saw the block leave the template; then the acquisition ends.
TEST_F(memoireTest, LiveTemplateTestWaitsAgainUntilTheBlockLeftTheTemplate) {
  Lancer({8, 14}, c1msec);
  GabaritATester = 1;
  for (char sorti : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(sorti));
    TriggerGabarit = sorti;
    SAV_AcquisTrans(cAcqTransApresDecl);
    NombreApresTrigger.store(1);
    CompteurMem = 1;
    IT_ACQUIS_200();
    EXPECT_EQ(ConfBase.AcquisTrans, sorti ? cAcqTransTermine : cAcqTransAttenteDecl);
  }
  GabaritATester = 0;
  TriggerGabarit = 0;
}

}  // namespace
