// End of acquisition with the FPGA engines on the simulated device: the trigger row found in the
// bank for the FPGA engine copying as it goes and for the fast engine copied at the end (FPGA
// ring wrapped or not), the end copy of the fast engine one chunk per pass with its progress
// text, and no acquisition write into the real-time area of the DDR RAM.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/commande_xil.h"
#include "acquisition/etat_partage.h"
#include "acquisition/fin_acquisition.h"
#include "acquisition/inputs.h"
#include "acquisition/lancement.h"
#include "acquisition/mapping.h"
#include "acquisition/triggers.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "fpga_fixture.h"
#include "platform/fpga_sim_acq.h"
#include "storage/services.h"
#include "ui/contexte_ihm.h"
#include "ui/fenetres.h"

namespace {

uint16_t* g_memoire = nullptr;

class FinMoteursTest : public FpgaTest {
 protected:
  static void SetUpTestSuite() {
    g_memoire = NOUVELLE_MEMOIRE_RAM();
  }
  static void TearDownTestSuite() {
    RENDRE_MEMOIRE_RAM(g_memoire);
  }
  void TearDown() override {
    TabMemoireRAM = nullptr;
    SauveursAcquisition = SAUVEURS_PAR_DEFAUT();
    __atomic_store_n(&ConfBase.AcquisTrans, cAcquisTransArret, __ATOMIC_RELAXED);
    SuiteAcquisition.store(0);
    FpgaTest::TearDown();
  }
  // Channels 0-7 of two fast boards, 128 banks, 20 % pre-trigger, not inhibited, start on
  // channel 2 rising over its threshold at row t; channel 0 holds the row number.
  void Prepare(tTemps vitesse, int64_t t, char nbBanque = 7) {
    ASSERT_NE(g_memoire, nullptr);
    Boards({kSimFast, kSimFast});
    Start();
    RENDRE_MEMOIRE_RAM(TabMemoireRAM);   // the block discovery took: the suite's zeroed one instead
    TabMemoireRAM = g_memoire;
    for (int ch = 0; ch < Entree_Maximum; ++ch) VoieTension(ch, 10.0f, 0.0f);
    for (int ch = 0; ch < Entree_Maximum; ++ch) CALCUL_COEF(static_cast<char>(ch));
    for (int ch = 0; ch < 8; ++ch) AJOUT_ONOFF(&Config.OnOffPap, ch);
    Config.EchantREC = vitesse;
    Config.NbBanque = nbBanque;
    Config.DeclenTrigger = 20;
    Config.InhibTrigger = 0;
    Config.ModeAcqui = 1;
    Config.TrigDepart.Type = 1;
    Config.TrigDepart.Trigger.VoieTrigger = 2;
    Config.TrigEnt[2][0] = 0.0f;
    NbBanqueAcqui = -1;
    BanqueEnCours = 255;
    SauveursAcquisition.Relancer = [] {};
    SimAcqSetCodeFunction(dev, [t](int ch, int64_t row, int64_t) -> uint16_t {
      if (ch == 0) return static_cast<uint16_t>(row & 0xFFFF);
      if (ch == 2) return row >= t ? 60000 : 2000;
      return 30000;
    });
  }
  // 5 ms ticks of virtual time until the acquisition has ended, then the follow-on.
  void Acquerir(int ticks) {
    LANCEMENT_ACQUISITION();
    for (int k = 0; k < ticks && SuiteAcquisition.load() == 0; ++k) {
      dev.Advance(5000);
      DECLENCH_5msec();
    }
    ASSERT_EQ(SuiteAcquisition.load(), 1);
    for (int k = 0; k < 50 && SuiteAcquisition.load() != 0; ++k) SUITE_ACQUISITION_AUXIL();
    EXPECT_EQ(SuiteAcquisition.load(), 0);
  }
};

TEST_F(FinMoteursTest, FpgaEngineWrappedBank) {
  Prepare(c10usec, 50000);
  Acquerir(400);
  // The bank's description as the follow-on kept it.
  const tSauveDefBloc& b = SauveDefbloc[BanqueSort];
  EXPECT_EQ(b.Tour_Complet, 1);
  EXPECT_EQ(static_cast<int64_t>(b.PositionTrigger), 199984);   // 8 x 24,998 rows of pre-trigger
  EXPECT_EQ(static_cast<int64_t>(b.SauveDepart), 200016);
  EXPECT_EQ(TabMemoireRAM[(static_cast<int64_t>(b.SauveDepart) + b.PositionTrigger) % 999936], 50000);
  EXPECT_EQ(SimAcqRealTimeAreaWrites(dev), 0);
}

TEST_F(FinMoteursTest, FpgaEngineUnwrappedBank) {
  // The trigger at row 10,000, before the pre-trigger would be full: 109,994 rows, no wrap.
  Prepare(c10usec, 10000);
  Acquerir(400);
  const tSauveDefBloc& b = SauveDefbloc[BanqueSort];
  EXPECT_EQ(b.Tour_Complet, 0);
  EXPECT_EQ(static_cast<int64_t>(b.PositionTrigger), 80000);
  EXPECT_EQ(TabMemoireRAM[Adr_Debut_Acquisition + b.PositionTrigger], 10000);
  EXPECT_EQ(SimAcqRealTimeAreaWrites(dev), 0);
}

TEST_F(FinMoteursTest, FastEngineWrappedRing) {
  Prepare(c1usec, 300000);
  Acquerir(200);
  EXPECT_TRUE((LEC_REG_ACQ(5) & 4u) != 0);
  EXPECT_EQ(static_cast<int64_t>(BlocCourant.PositionTrigger), 199984);
  EXPECT_EQ(Ptr_Acquisition.load(), Adr_Debut_Acquisition + 200144);
  EXPECT_EQ(TabMemoireRAM[(static_cast<int64_t>(BlocCourant.SauveDepart) + BlocCourant.PositionTrigger) % 999936],
            static_cast<uint16_t>(300000 & 0xFFFF));
  EXPECT_EQ(SimAcqRealTimeAreaWrites(dev), 0);
}

TEST_F(FinMoteursTest, FastEngineUnwrapped) {
  Prepare(c1usec, 10000);
  Acquerir(200);
  EXPECT_EQ(BlocCourant.Tour_Complet, 0);
  EXPECT_EQ(static_cast<int64_t>(BlocCourant.PositionTrigger), 80000);
  EXPECT_EQ(TabMemoireRAM[BlocCourant.PositionTrigger], 10000);
  EXPECT_EQ(SimAcqRealTimeAreaWrites(dev), 0);
}

TEST_F(FinMoteursTest, FastEngineCopiedOneChunkPerPass) {
  // One bank, 600,000 rows of 8 words: 2,400,000 words, three chunks.
  Prepare(c1usec, 100000000, 0);
  LANCEMENT_ACQUISITION();
  ASSERT_EQ(TypeAcquisition.load(), cAcqXilinxRapide);
  dev.Advance(600000);
  ABORT_ACQUIS();
  SuiteAcquisition.store(1);
  std::vector<std::string> textes;
  std::vector<int> etats;
  EFFACER_MESSAGES_RETOUR();
  const char contexte = ContexteIHM.Contexte_Touche;
  for (int k = 0; k < 10 && SuiteAcquisition.load() != 0; ++k) {
    TexteTransfertMem[0] = '\0';
    SUITE_ACQUISITION_AUXIL();
    EXPECT_EQ(Blocage_Lecture_DMA.load(), 0);   // held during a chunk only
    etats.push_back(SuiteAcquisition.load());
    if (TexteTransfertMem[0] != '\0') {
      textes.emplace_back(TexteTransfertMem);
      // The progress is drawn: a centred window without buttons shows the text.
      EXPECT_STREQ(DERNIER_MESSAGE_RETOUR(), TexteTransfertMem);
      EXPECT_EQ(ContexteIHM.Contexte_Touche, contexte) << "a wait holds no input";
    }
  }
  EXPECT_EQ(etats, (std::vector<int>{2, 2, 0}));
  EXPECT_EQ(textes, (std::vector<std::string>{"Attente Transfert \n0%", "Attente Transfert \n42%"}));
  // The last row copied is row 599,999.
  EXPECT_EQ(TabMemoireRAM[8 * 599999], static_cast<uint16_t>(599999 & 0xFFFF));
  EXPECT_EQ(SimAcqRealTimeAreaWrites(dev), 0);
}

}  // namespace
