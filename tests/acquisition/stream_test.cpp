// Real-time stream from the simulated FPGA: the programmed registers and record layout, records
// unpacked into the ring (channel codes, logic word, cold-junction and counter words), the
// record-pair rounding, the wrap of the DDR area and of the ring, bad write addresses, and a
// long stall within the free ring space, also when the device follows the program's clock.
#include <gtest/gtest.h>

#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/etat_partage.h"
#include "acquisition/lecdma.h"
#include "acquisition/mapping.h"
#include "acquisition/temps_reel.h"
#include "acquisition/temps_reel_fpga.h"
#include "buses/services.h"
#include "app/demarrage.h"
#include "fpga_fixture.h"
#include "platform/clock.h"
#include "platform/fpga_regs.h"
#include "support/boards.h"
#include "support/ticks.h"

namespace {

uint16_t Code(int ch, int64_t n) { return static_cast<uint16_t>(ch * 1000 + n); }
uint32_t Froid(int slot, int64_t n) { return static_cast<uint32_t>(0x10000 * slot + n); }
uint32_t Compteur(int slot, int k, int64_t n) { return static_cast<uint32_t>(slot * 1000000 + k * 100000 + n); }

class StreamTest : public FpgaTest {
 protected:
  void TearDown() override {
    ResetSampleStream();
    CANLIN = 0;
    FpgaTest::TearDown();
  }
  // Boards, start-up, sources that tell the sample index, the sample block, the stream.
  void Demarrer(std::initializer_list<int> kinds) {
    Boards(kinds);
    Start();
    for (int ch = 0; ch < 72; ++ch) dev.SetCodeFunction(ch, [](int c, int64_t n) { return Code(c, n); });
    dev.SetLogic([](int64_t n) { return static_cast<uint32_t>(n * 3) | 0xABCD0000u; });
    for (int slot = 0; slot < 6; ++slot) {
      dev.SetColdJunction(slot, [slot](int64_t n) { return Froid(slot, n); });
      for (int k = 0; k < 3; ++k) dev.SetCounter(slot, k, [slot, k](int64_t n) { return Compteur(slot, k, n); });
    }
    ResetSampleStream();
    StartSampleStream();
  }
  int Ecr() const { return Mal_IT200->EcrTabIT.load(); }
  // The consumer catches up.
  void Consommer() { Mal_IT200->LecTabIT.store(Mal_IT200->EcrTabIT.load()); }
  // Sample index of a ring entry from channels 0 and 1 (sources n and n >> 16).
  int64_t Echantillon(int e) const {
    return Mal_IT200->TabLecCAN[e][0] | (static_cast<int64_t>(Mal_IT200->TabLecCAN[e][1]) << 16);
  }
  void SourcesDeRang() {
    dev.SetCodeFunction(0, [](int, int64_t n) { return static_cast<uint16_t>(n & 0xFFFF); });
    dev.SetCodeFunction(1, [](int, int64_t n) { return static_cast<uint16_t>(n >> 16); });
  }
};

TEST_F(StreamTest, RegistersAndLayoutOfTheRecord) {
  Demarrer({kSimFast, 0, kSimFast, kSimTwelve});
  EXPECT_EQ(Entree_Maximum, 24);
  EXPECT_EQ(TailleBloc_TempsReel, 25);
  EXPECT_EQ(dev.WriteRegister(REG_W_TAILLE_BLOC_Temps_Reel), 25u);
  EXPECT_EQ(dev.WriteRegister(REG_W_Aux_Valid_TR), 0xFFFF00FFu);
  EXPECT_EQ(dev.WriteRegister(REG_W_Aux_Valid_TR + 1), 0u);
  EXPECT_EQ(dev.WriteRegister(REG_W_Voie_Temps_reel), 0x00FFFFFFu);
  EXPECT_EQ(dev.WriteRegister(REG_W_Voie_Temps_reel + 1), 0u);
  EXPECT_EQ(dev.WriteRegister(REG_W_Voie_Temps_reel + 2), 0x300u);
  EXPECT_EQ(dev.WriteRegister(REG_W_Nb_Bloc_Temps_reel), 115953u);
  EXPECT_EQ(dev.WriteRegister(REG_W_Addr_Depart_Temps_reel), 64000000u);
  EXPECT_EQ(LongueurXilTempsReel, 5797700u);
  EXPECT_TRUE(dev.StreamRunning());

  dev.AdvancePeriods(1000);
  LEC_ENT_PCI_NEW();
  ASSERT_EQ(Ecr(), 1000);
  EXPECT_EQ(Mal_IT200->CompteurIT200.load(), 1000);
  for (int64_t n = 0; n < 1000; ++n) {
    const int e = static_cast<int>(n) + 1;
    for (int ch = 0; ch < 24; ++ch) ASSERT_EQ(Mal_IT200->TabLecCAN[e][ch], Code(ch, n)) << n << " " << ch;
    ASSERT_EQ(Mal_IT200->TabLogique[e], static_cast<uint16_t>(n * 3)) << n;
    const int slots[3] = {0, 2, 3};
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < 3; ++j) ASSERT_EQ(LEC_FREQ32(Mal_IT200, e, 3 * k + j), Compteur(slots[k], j, n));
  }
  EXPECT_EQ(Mal_IT200->LecCarteSoudure[0], static_cast<int32_t>(Froid(0, 999)));
  EXPECT_EQ(Mal_IT200->LecCarteSoudure[2], static_cast<int32_t>(Froid(2, 999)));
  EXPECT_EQ(Mal_IT200->LecCarteSoudure[3], static_cast<int32_t>(Froid(3, 999)));
  EXPECT_EQ(Mal_IT200->LecCarteSoudure[1], 0);
  EXPECT_EQ(AncienneValeurLectureAdresseTempsReel, 64000000 + 1000 * 25);
}

TEST_F(StreamTest, PartialPairsAndBlockedPassesMoveNothing) {
  Demarrer({kSimFast});
  dev.AdvancePeriods(10);
  LEC_ENT_PCI_NEW();
  ASSERT_EQ(Ecr(), 10);
  const int32_t copie = AncienneValeurLectureAdresseTempsReel;
  dev.AdvancePeriods(1);   // the write address lies inside the next record pair
  LEC_ENT_PCI_NEW();
  EXPECT_EQ(Ecr(), 10);
  EXPECT_EQ(AncienneValeurLectureAdresseTempsReel, copie);
  dev.AdvancePeriods(1);

  Mal_IT200->DemarrageIT.store(0);
  LEC_ENT_PCI_NEW();
  EXPECT_EQ(Ecr(), 10);
  Mal_IT200->DemarrageIT.store(1);
  LecDMA.store(1);
  LEC_ENT_PCI_NEW();
  EXPECT_EQ(Ecr(), 10);
  LecDMA.store(0);
  LEC_ENT_PCI_NEW();
  EXPECT_EQ(Ecr(), 12);
  EXPECT_EQ(Mal_IT200->TabLecCAN[12][5], Code(5, 11));
}

TEST_F(StreamTest, RingWrapsFromItsLastEntry) {
  Demarrer({kSimFast});
  Mal_IT200->EcrTabIT.store(24999);
  Mal_IT200->LecTabIT.store(24999);
  dev.AdvancePeriods(4);
  LEC_ENT_PCI_NEW();
  EXPECT_EQ(Ecr(), 3);
  EXPECT_EQ(Mal_IT200->TabLecCAN[0][2], Code(2, 0));
  EXPECT_EQ(Mal_IT200->TabLecCAN[3][2], Code(2, 3));
}

TEST_F(StreamTest, DdrAreaWrapIsCopiedInTwoPassesWithoutLossOrDouble) {
  Demarrer({kSimFast});
  SourcesDeRang();
  const int64_t bloc = 2898864 / TailleBloc_TempsReel;   // records of the area
  int64_t attendu = 0;
  bool finDeZone = false;
  while (attendu < bloc + 5000) {
    dev.AdvancePeriods(20000);
    const int avant = Ecr();
    LEC_ENT_PCI_NEW();
    if (AncienneValeurLectureAdresseTempsReel == 64000000) {
      finDeZone = true;   // this pass stopped at the end of the area
      LEC_ENT_PCI_NEW();  // the rest, from the start of the area
    }
    for (int e = (avant + 1) % 25000;; e = (e + 1) % 25000) {
      ASSERT_EQ(Echantillon(e), attendu);
      ++attendu;
      if (e == Ecr()) break;
    }
    Consommer();
  }
  EXPECT_TRUE(finDeZone);
  EXPECT_EQ(Mal_IT200->CompteurIT200.load(), attendu);
}

TEST_F(StreamTest, LongStallIsUnpackedOverTwoPasses) {
  Demarrer({kSimFast});
  SourcesDeRang();
  dev.AdvancePeriods(30000);
  LEC_ENT_PCI_NEW();
  EXPECT_EQ(Ecr(), 24998);   // the free ring space, in whole record pairs
  EXPECT_EQ(Echantillon(24998), 24997);
  LEC_ENT_PCI_NEW();
  EXPECT_EQ(Ecr(), 24998);   // nothing consumed: nothing overwritten
  Consommer();
  LEC_ENT_PCI_NEW();
  EXPECT_EQ(Mal_IT200->CompteurIT200.load(), 30000);
  int64_t n = 24998;
  for (int e = 24999;; e = (e + 1) % 25000) {
    ASSERT_EQ(Echantillon(e), n++);
    if (e == Ecr()) break;
  }
  EXPECT_EQ(n, 30000);
}

// Following the program's clock, a reader held up far longer than one pass (a loaded machine:
// here 0.3 s) finds the next records, in order and in every channel: no record between its
// copy address and the write address is left unwritten (zero codes) or from an older pass of
// the area, before or after the stall (the device's clock moved 0.1 s over it).
TEST_F(StreamTest, ReaderHeldUpBehindTheProgramClockFindsEveryRecord) {
  Demarrer({kSimTwelve, kSimTwelve, kSimTwelve});
  ASSERT_EQ(Entree_Maximum, 36);
  SourcesDeRang();
  dev.SetFollowClock(true);
  LEC_ENT_PCI_NEW();   // the device takes the program's clock from here
  int64_t attendu = 0;
  auto passe = [&](int64_t micros) {
    AdvanceManualClock(micros);
    int e = Ecr();
    LEC_ENT_PCI_NEW();
    while (e != Ecr()) {
      e = (e + 1) % 25000;
      ASSERT_EQ(Echantillon(e), attendu) << "entry " << e;
      for (int ch = 2; ch < 36; ++ch) ASSERT_EQ(Mal_IT200->TabLecCAN[e][ch], Code(ch, attendu)) << attendu << " " << ch;
      ++attendu;
    }
    Consommer();
  };
  for (int k = 0; k < 10; ++k) ASSERT_NO_FATAL_FAILURE(passe(3906));
  ASSERT_NO_FATAL_FAILURE(passe(300000));
  for (int k = 0; k < 10; ++k) ASSERT_NO_FATAL_FAILURE(passe(3906));
  EXPECT_EQ(attendu, (10 * 3906 + 100000 + 10 * 3906) / 200 / 2 * 2);
  EXPECT_EQ(Mal_IT200->CompteurIT200.load(), attendu);
}

TEST_F(StreamTest, BadAndUnstableWriteAddresses) {
  Demarrer({kSimFast});
  dev.AdvancePeriods(6);
  dev.SetStreamAddressFault(100, 2);   // two reads that agree, out of the area
  ErreurAdresseTempsReel = 0;
  LEC_ENT_PCI_NEW();
  EXPECT_EQ(ErreurAdresseTempsReel, 1);
  EXPECT_EQ(Ecr(), 0);
  EXPECT_EQ(AncienneValeurLectureAdresseTempsReel, 64000000);
  dev.SetStreamAddressFault(0x7FFFFFF0u, 2);
  LEC_ENT_PCI_NEW();
  EXPECT_EQ(ErreurAdresseTempsReel, 2);
  dev.SetUnstableAddress(5);   // read until two reads agree
  LEC_ENT_PCI_NEW();
  EXPECT_EQ(ErreurAdresseTempsReel, 2);
  EXPECT_EQ(Ecr(), 6);
  EXPECT_EQ(Mal_IT200->TabLecCAN[6][4], Code(4, 5));
}

TEST_F(StreamTest, CountBelowOneRecordOnlyMovesTheCopyAddress) {
  Demarrer({kSimFast});
  const int32_t fin = 64000000 + static_cast<int32_t>(LongueurXilTempsReel / 2);
  AncienneValeurLectureAdresseTempsReel = fin - 3;   // three words before the end
  dev.AdvancePeriods(2);   // the FPGA writes from the start: seen as a wrap
  LEC_ENT_PCI_NEW();
  EXPECT_EQ(Ecr(), 0);
  EXPECT_EQ(Mal_IT200->CompteurIT200.load(), 0);
  EXPECT_EQ(AncienneValeurLectureAdresseTempsReel, 64000000);
  LEC_ENT_PCI_NEW();
  EXPECT_EQ(Ecr(), 2);
}

TEST_F(StreamTest, NoBoardAndBusLayouts) {
  // No board: the logic word alone.
  Demarrer({kSimFast});
  SetBoards({});
  for (int s = 0; s < 6; ++s) Mal_IT200->CartePresente[s] = 0;
  dev.RemoveBoard(0);
  Mal_IT200->LecCarteSoudure[0] = -5;
  INIT_LEC_TEMPS_REEL();
  EXPECT_EQ(TailleBloc_TempsReel, 1);
  EXPECT_EQ(dev.WriteRegister(REG_W_Aux_Valid_TR), 0u);
  dev.AdvancePeriods(4);
  LEC_ENT_PCI_NEW();
  EXPECT_EQ(Ecr(), 4);
  EXPECT_EQ(Mal_IT200->TabLogique[4], 9);
  EXPECT_EQ(Mal_IT200->LecCarteSoudure[0], -5);

  // CAN/LIN: the logic word first, its bits at 54 and 55 of the mask.
  Boards({kSimFast, kSimFast});   // fitting resets the boards' sources
  dev.SetCounter(1, 2, [](int64_t n) { return Compteur(1, 2, n); });
  SetBoards({1, 1});
  CANLIN = 1;
  INIT_LEC_TEMPS_REEL();
  EXPECT_EQ(positionVoiesLogiques, 54);
  EXPECT_EQ(TailleBloc_TempsReel, 1 + 6 + 8);
  EXPECT_EQ(dev.WriteRegister(REG_W_Voie_Temps_reel + 1), 0x00C00000u);
  EXPECT_EQ(dev.WriteRegister(REG_W_Voie_Temps_reel + 2), 0u);
  Mal_IT200->EcrTabIT.store(0);
  Mal_IT200->LecTabIT.store(0);
  dev.AdvancePeriods(2);
  LEC_ENT_PCI_NEW();
  ASSERT_EQ(Ecr(), 2);
  EXPECT_EQ(Mal_IT200->TabLogique[2], 3);
  EXPECT_EQ(Mal_IT200->TabLecCAN[2][11], Code(11, 1));
  EXPECT_EQ(LEC_FREQ32(Mal_IT200, 2, 5), Compteur(1, 2, 1));
}

}  // namespace
