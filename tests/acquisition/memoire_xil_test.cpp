// FPGA engine copy of the memory acquisition against the simulated device: every 5 ms the new
// rows of the DDR ring reach the bank, a copy crossing the bank end is split and wraps the bank,
// a pass copies at most 2,095,104 samples, and the FPGA's end (status bit 0 cleared) ends the
// acquisition. The command block is written here register by register.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "acquisition/acquis_memoire.h"
#include "acquisition/etat_partage.h"
#include "acquisition/lecdma.h"
#include "acquisition/mapping.h"
#include "acquisition/triggers.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/memoire_fenetre.h"
#include "fpga_fixture.h"
#include "platform/fpga_dma.h"
#include "platform/fpga_sim_acq.h"
#include "storage/services.h"

namespace {

uint16_t ParLigne(int ch, int64_t row, int64_t) { return static_cast<uint16_t>((ch << 14) | (row & 0x3FFF)); }

class memoireXilTest : public FpgaTest {
 protected:
  void SetUp() override {
    FpgaTest::SetUp();
    Boards({kSimFast});
    Start();
    SimAcqSetPeriodSource(CalculTempsBaseDeTemps);
    SimAcqSetCodeFunction(dev, ParLigne);
    memoire_ = static_cast<uint16_t*>(std::calloc(8000000, sizeof(uint16_t)));
    avant_ = TabMemoireRAM;
    TabMemoireRAM = memoire_;
    std::memset(&BlocCourant, 0, sizeof BlocCourant);
    Config.ModeAcqui = 1;
    Config.ModeFichier = 0;
    ModeRecuperationFichierREC = 0;
    BanqueSort = 0;
  }
  void TearDown() override {
    ECR_REG(OFS_ECR(CommandeAcqu.ECR_Acquisition), 0);
    ConfBase.AcquisTrans = cAcquisTransArret;
    TypeAcquisition.store(cAcqLente);
    TabMemoireRAM = avant_;
    std::free(memoire_);
    SimAcqSetCodeFunction(dev, {});
    FpgaTest::TearDown();
  }
  void W(size_t ofs, uint32_t v) {
    ECR_REG(ofs, v);
    ATTENTE_FICTIVE();
  }
  // Engine 1 over channels 0 and 1 at speed code `code`, a ring of `lignes` rows, the bank
  // [0, fin) of the acquisition memory; state 1.
  void Lancer(int code, uint32_t lignes, int64_t fin) {
    W(OFS_ECR(CommandeAcqu.Horloge), HorlogeFpgaDuCode(code));
    W(OFS_ECR(CommandeAcqu.ValidVoieAcquis), 3);
    W(OFS_ECR(CommandeAcqu.TailleDernierBloc), 2u * 0x10001u);
    W(OFS_ECR(CommandeAcqu.NbBloc1024), lignes / 2 - 1);
    W(OFS_ECR(CommandeAcqu.NbEchantillonTotal), lignes);
    W(OFS_ECR(CommandeAcqu.NbApresDeclencheur), lignes);
    W(OFS_ECR(CommandeAcqu.AcqDefinition), 3);
    for (uint32_t v : {0u, 0x80000000u, 0u, 1u}) W(OFS_ECR(CommandeAcqu.ECR_Acquisition), v);
    CommandeAcqu_Save.ECR_Acquisition = 1;
    TypeAcquisition.store(cAcqXilinx);
    Nb_Voie_Enreg = 2;
    LongueurAcquisitionXilinx = 2 * static_cast<int64_t>(lignes);
    Sav_Pointeur_Mem_Xil = 0;
    Adr_Debut_Acquisition = 0;
    Adr_Fin_Acquisition = fin;
    Longueur_Acquisition = fin / 2;
    Ptr_Acquisition.store(0);
    FinAcquisition = 0;
    NombreApresTrigger.store(fin);
    OnAutoriseAcquisition.store(1);
    ConfBase.AcquisTrans = cAcqTransAvantDecl;
  }

  uint16_t* memoire_ = nullptr;
  uint16_t* avant_ = nullptr;
};

TEST_F(memoireXilTest, CopiesNewRowsAndSplitsAtTheBankEnd) {
  Lancer(c10usec, 1000, 600);   // 300 rows in the bank
  dev.Advance(2500);            // rows 0..249
  TEST_ACQUIS_RAPIDE();
  ASSERT_EQ(ConfBase.AcquisTrans, cAcqTransAvantDecl);
  ASSERT_EQ(Ptr_Acquisition.load(), 500);
  EXPECT_EQ(FinAcquisition, 500);
  for (int r = 0; r < 250; ++r) {
    ASSERT_EQ(TabMemoireRAM[2 * r], ParLigne(0, r, 0)) << r;
    ASSERT_EQ(TabMemoireRAM[2 * r + 1], ParLigne(1, r, 0)) << r;
  }
  dev.Advance(1000);            // rows 250..349: 50 to the bank end, 50 from its start
  TEST_ACQUIS_RAPIDE();
  EXPECT_EQ(Ptr_Acquisition.load(), 100);
  EXPECT_EQ(BlocCourant.Tour_Complet, 1);
  EXPECT_EQ(SauveDefbloc[0].Tour_Complet, 1);
  EXPECT_EQ(TabMemoireRAM[598], ParLigne(0, 299, 0));
  EXPECT_EQ(TabMemoireRAM[599], ParLigne(1, 299, 0));
  EXPECT_EQ(TabMemoireRAM[0], ParLigne(0, 300, 0));
  EXPECT_EQ(TabMemoireRAM[99], ParLigne(1, 349, 0));
  EXPECT_EQ(TabMemoireRAM[100], ParLigne(0, 50, 0));   // older rows stay after the write index
  // The FPGA ring wraps too (1000 rows): the copy goes to the ring end first.
  dev.Advance(7000);            // rows 350..1049
  TEST_ACQUIS_RAPIDE();         // 350..999
  TEST_ACQUIS_RAPIDE();         // 1000..1049 from the ring start
  const int64_t p = Ptr_Acquisition.load();
  EXPECT_EQ(p, (100 + 2 * 700) % 600);
  EXPECT_EQ(TabMemoireRAM[p - 2], ParLigne(0, 1049, 0));
  EXPECT_EQ(TabMemoireRAM[p - 1], ParLigne(1, 1049, 0));
  SauveDefbloc[0].Tour_Complet = 0;

  // The FPGA stops: status bit 0 clears and the acquisition ends.
  W(OFS_ECR(CommandeAcqu.ECR_Acquisition), 0);
  TEST_ACQUIS_RAPIDE();
  EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransTermine);
}

// A DMA request that times out leaves no row of the bank as an older acquisition wrote it.
TEST_F(memoireXilTest, ReaderThatNeverAnswersStillFillsTheBank) {
  StartSimDmaReader(&dev, SimDmaMode::Never);
  ASSERT_EQ(init_recupdma(), 1);
  Lancer(c10usec, 1000, 600);
  std::memset(memoire_, 0xA5, 600 * sizeof(uint16_t));
  dev.Advance(2500);   // rows 0..249
  TEST_ACQUIS_RAPIDE();
  ASSERT_EQ(Ptr_Acquisition.load(), 500);
  EXPECT_GE(ErreurLectureDMA, 1);
  for (int r = 0; r < 250; ++r) {
    ASSERT_EQ(TabMemoireRAM[2 * r], ParLigne(0, r, 0)) << r;
    ASSERT_EQ(TabMemoireRAM[2 * r + 1], ParLigne(1, r, 0)) << r;
  }
}

// A software trigger on an FPGA engine tells the FPGA (bit 1 of the acquisition register), and
// the rows after the trigger are counted from what the copy brought in.
TEST_F(memoireXilTest, SoftwareTriggerToldToTheFpgaThenRowsCounted) {
  Lancer(c10usec, 1000, 2000);   // a bank of 1000 rows
  Longueur_Acquisition = 1000;
  VraiDeclench = 20;
  dev.Advance(3000);             // 300 rows
  TEST_ACQUIS_RAPIDE();
  ASSERT_EQ(Ptr_Acquisition.load(), 600);
  ConfBase.AcquisTrans = cAcqTransAttenteDecl;
  LancementTriggerManuel.store(1);
  TRIGGER_DIRECT();
  EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransApresDecl);
  EXPECT_EQ(CommandeAcqu_Save.ECR_Acquisition & 3u, 3u);
  EXPECT_NE(LEC_REG_LEC(OFS_LEC(Lec_StatusAcquisition)) & SIM_ACQ_TRIGGERED, 0u);
  EXPECT_EQ(static_cast<int64_t>(BlocCourant.PositionTrigger), 600);
  dev.Advance(1000);             // 100 rows more
  TEST_ACQUIS_RAPIDE();
  EXPECT_EQ(Ptr_Acquisition.load(), 800);
  EXPECT_EQ(NombreApresTrigger.load(), 1000 * 80 / 100 - 100);
  EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransApresDecl);
}

// A pass copies at most 2,095,104 samples (whole rows); the rest comes at the next pass.
TEST_F(memoireXilTest, OnePassCopiesAtMostTheReaderBuffer) {
  Lancer(c1usec, 2000000, 7000000);
  dev.Advance(1500000);   // 1.5 M rows = 3 M samples
  TEST_ACQUIS_RAPIDE();
  EXPECT_EQ(Ptr_Acquisition.load(), 2095104);
  EXPECT_EQ(TabMemoireRAM[2095102], ParLigne(0, 1047551, 0));
  TEST_ACQUIS_RAPIDE();
  EXPECT_EQ(Ptr_Acquisition.load(), 3000000);
  EXPECT_EQ(TabMemoireRAM[2999999], ParLigne(1, 1499999, 0));
}

}  // namespace
