// DDR RAM reads: the general window protocol as the device sees it, the choice between the
// window and the DMA reader, the reader's request and time-out, the transfer mode, and the lock
// held by every entry.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "acquisition/lecdma.h"
#include "acquisition/mapping.h"
#include "core/startup_vars.h"
#include "fpga_fixture.h"
#include "platform/clock.h"
#include "platform/fpga_dma.h"

namespace {

class DdrTest : public FpgaTest {
 protected:
  void SetUp() override {
    FpgaTest::SetUp();
    Boards({kSimFast});
  }
  // DDR words from `start` hold a pattern that tells their address.
  void Motif(uint32_t start, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) dev.SetDdr(start + i, Valeur(start + i));
  }
  static uint32_t Valeur(uint32_t a) { return a * 2654435761u ^ 0x5A5A0000u; }
  void Lancer(SimDmaMode mode) {
    Start(static_cast<int>(mode));
    dev.ClearWindowTransfers();
  }
};

TEST_F(DdrTest, OddStartReadsThroughTheWordBeforeIt) {
  Lancer(SimDmaMode::Normal);
  Motif(990, 30);
  std::vector<int> dst(5, -7);
  EXPECT_EQ(RECUP_RAM_DMA_OU_RAM(1001, 5, dst.data()), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(static_cast<uint32_t>(dst[i]), Valeur(1001 + i)) << i;
  const std::vector<SimWindowTransfer> t = dev.WindowTransfers();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].window, 0x3000);
  EXPECT_EQ(t[0].start, 1000u);
  EXPECT_EQ(t[0].burst, 5u);
  EXPECT_EQ(t[0].count, 5u);
  EXPECT_EQ(t[0].reads, 6u);   // the dropped word at 1000, then 1001..1005
}

TEST_F(DdrTest, WindowPiecesOfTwoThousandWords) {
  Lancer(SimDmaMode::Normal);
  Motif(5000, 4001);
  struct Cas {
    int n;
    std::vector<uint32_t> morceaux;
  } cas[] = {{2000, {2000}}, {4000, {2000, 2000, 0}}, {4001, {2000, 2000, 1}}, {1999, {1999}}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.n);
    dev.ClearWindowTransfers();
    std::vector<int> dst(c.n, 0);
    RECUP_RAM_XIL_Z1(5000, c.n, dst.data());
    std::vector<uint32_t> vus;
    for (const SimWindowTransfer& t : dev.WindowTransfers()) vus.push_back(t.count);
    EXPECT_EQ(vus, c.morceaux);
    EXPECT_EQ(static_cast<uint32_t>(dst.back()), Valeur(5000 + c.n - 1));
    EXPECT_EQ(NbAT, c.n);
  }
}

TEST_F(DdrTest, EveryCountAndParityMatchesTheDeviceWithAndWithoutTheReader) {
  const int comptes[] = {1, 20, 21, 99, 100, 2000, 4000, 4001};
  for (SimDmaMode mode : {SimDmaMode::Normal, SimDmaMode::Absent}) {
    Lancer(mode);
    EXPECT_EQ(PresenceDMA, mode == SimDmaMode::Normal ? 1 : 0);
    for (int start : {70000, 70001}) {
      Motif(static_cast<uint32_t>(start), 4001);
      for (int n : comptes) {
        SCOPED_TRACE(testing::Message() << "reader " << (mode == SimDmaMode::Normal) << " start "
                                        << start << " n " << n);
        const long avant = SimDmaAnswered();
        dev.ClearWindowTransfers();
        std::vector<int> dst(n + 1, -1);
        EXPECT_EQ(RECUP_RAM_DMA_OU_RAM(start, n, dst.data()), n);
        for (int i = 0; i < n; ++i)
          ASSERT_EQ(static_cast<uint32_t>(dst[i]), Valeur(static_cast<uint32_t>(start + i))) << i;
        EXPECT_EQ(dst[n], -1);   // nothing past the request
        const bool lecteur = mode == SimDmaMode::Normal && n > 99;
        EXPECT_EQ(SimDmaAnswered() - avant, lecteur ? 1 : 0);
        EXPECT_EQ(dev.WindowTransfers().empty(), lecteur);
      }
    }
    StopSimDmaReader();
  }
}

TEST_F(DdrTest, ReaderThatNeverAnswersTimesOutWithTheBufferIntact) {
  Lancer(SimDmaMode::Never);
  ASSERT_EQ(PresenceDMA, 1);
  Struct_part->DMAFini = 1;   // stale state of an earlier request
  ClearManualSleeps();
  std::vector<int> dst(300, 1234);
  EXPECT_EQ(RECUP_RAM_DMA_OU_RAM(8000, 300, dst.data()), -1);
  for (int v : dst) ASSERT_EQ(v, 1234);
  EXPECT_EQ(ErreurLectureDMA, 1);
  EXPECT_EQ(LecDMA.load(), 0);
  const std::vector<int64_t> attentes = ManualSleeps();
  EXPECT_EQ(attentes, std::vector<int64_t>(1000, 100));
  EXPECT_EQ(SimDmaLooks(), 1000);   // one look of the reader per poll
  // Every field of the request was written; the pending flag is left for the reader.
  EXPECT_EQ(Struct_part->DMAFini, 0);
  EXPECT_EQ(Struct_part->PositionDMA, 8000);
  EXPECT_EQ(Struct_part->NombreDATA, 300);
  EXPECT_EQ(Struct_part->DemandeExterne, 1);
  EXPECT_EQ(RECUP_RAM_XIL_DMA(8000, 300, dst.data()), -1);
  EXPECT_EQ(ErreurLectureDMA, 2);
}

// The memory acquisition's copies get every word whatever the reader does: a reader that never
// answers is timed out and the words come through the window.
TEST_F(DdrTest, CopyOfTheMemoryGetsItsWordsWithAnyReader) {
  for (SimDmaMode mode : {SimDmaMode::Normal, SimDmaMode::Never, SimDmaMode::Absent}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Lancer(mode);
    ErreurLectureDMA = 0;
    Motif(9001, 300);
    std::vector<int> dst(301, -1);
    LIRE_DDRAM_SUR(9001, 300, dst.data());
    for (int i = 0; i < 300; ++i) ASSERT_EQ(static_cast<uint32_t>(dst[i]), Valeur(9001 + i)) << i;
    EXPECT_EQ(dst[300], -1);
    EXPECT_EQ(ErreurLectureDMA, mode == SimDmaMode::Never ? 1 : 0);
    EXPECT_EQ(dev.WindowTransfers().empty(), mode == SimDmaMode::Normal);
    StopSimDmaReader();
  }
}

TEST_F(DdrTest, SlowReaderAnswersWithinTheTimeOut) {
  Lancer(SimDmaMode::Normal);
  StartSimDmaReader(&dev, SimDmaMode::Slow, 37);
  ASSERT_EQ(init_recupdma(), 1);
  Motif(3000, 200);
  ClearManualSleeps();
  std::vector<int> dst(200, 0);
  EXPECT_EQ(RECUP_RAM_XIL_DMA(3000, 200, dst.data()), 200);
  EXPECT_EQ(static_cast<uint32_t>(dst[199]), Valeur(3199));
  EXPECT_EQ(ManualSleeps().size(), 37u);
  EXPECT_EQ(Struct_part->DemandeExterne, 0);
  EXPECT_EQ(ErreurLectureDMA, 0);
}

TEST_F(DdrTest, DebugModeLeavesTheRequestFlagAlone) {
  Lancer(SimDmaMode::Normal);
  Debug_VKR7395 = 1;
  LecDMA.store(0);
  std::vector<int> dst(150);
  for (int i = 0; i < 150; ++i) dev.SetDdr(600 + i, (i & 1) ? 0x81230000u : 0);
  EXPECT_EQ(RECUP_RAM_DMA_OU_RAM(600, 150, dst.data()), 150);
  EXPECT_EQ(LecDMA.load(), 0);
  EXPECT_EQ(Err, 0);   // every odd word carries the test pattern in its high half
  dev.SetDdr(603, 0x11110000u);
  EXPECT_EQ(RECUP_RAM_DMA_OU_RAM(600, 150, dst.data()), 150);
  EXPECT_EQ(Err, 1);
  Err = 0;
  Debug_VKR7395 = 0;
}

TEST_F(DdrTest, RequestsAboveTheRecordSizeAreSplit) {
  Lancer(SimDmaMode::Normal);
  const int n = cTailleDataDMA + 10;
  const uint32_t start = 1000000;
  for (uint32_t a : {start, start + 1, start + cTailleDataDMA - 1, start + cTailleDataDMA,
                     start + n - 1})
    dev.SetDdr(a, Valeur(a));
  std::vector<int> dst(n, -1);
  EXPECT_EQ(RECUP_RAM_XIL_DMA(static_cast<int>(start), n, dst.data()), n);
  EXPECT_EQ(SimDmaAnswered(), 2);
  for (uint32_t i : {0u, 1u, static_cast<uint32_t>(cTailleDataDMA - 1), static_cast<uint32_t>(cTailleDataDMA),
                     static_cast<uint32_t>(n - 1)})
    EXPECT_EQ(static_cast<uint32_t>(dst[i]), Valeur(start + i)) << i;
  EXPECT_EQ(dst[2], 0);   // words never written read as zero
}

TEST_F(DdrTest, TransferModeOfTheReader) {
  Lancer(SimDmaMode::Normal);
  struct Cas {
    char presence;
    uint32_t release;
    char mode;
    int attendu;
  } cas[] = {
      {1, 21, 0, 1}, {1, 21, 1, 0}, {1, 0x80000015u, 0, 2}, {1, 0x80000015u, 1, 2}, {0, 21, 0, 9},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << int(c.presence) << " " << c.release << " " << int(c.mode));
    Struct_part->TypeTransfert = 9;
    dev.SetReleaseVersion(c.release);
    PresenceDMA = c.presence;
    GESTION_DMA_RAPIDE(c.mode);
    EXPECT_EQ(Struct_part->TypeTransfert, c.attendu);
  }
  PresenceDMA = 1;
}

TEST_F(DdrTest, EveryEntryWaitsForTheLock) {
  Lancer(SimDmaMode::Normal);
  Motif(100, 200);
  struct Entree {
    const char* nom;
    void (*appel)(int*);
  } entrees[] = {
      {"window transfer", [](int* d) { RECUP_MEMOIRE_XILINX_Z1(100, 10, d); }},
      {"window read", [](int* d) { RECUP_RAM_XIL_Z1(100, 10, d); }},
      {"reader request", [](int* d) { RECUP_RAM_XIL_DMA(100, 150, d); }},
      {"path choice", [](int* d) { RECUP_RAM_DMA_OU_RAM(100, 150, d); }},
      {"transfer mode", [](int*) { GESTION_DMA_RAPIDE(1); }},
  };
  for (const Entree& e : entrees) {
    SCOPED_TRACE(e.nom);
    std::vector<int> dst(200);
    std::atomic<bool> fini{false};
    std::unique_lock<std::mutex> verrou(mutexdma);
    std::thread t([&] {
      e.appel(dst.data());
      fini = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(fini.load());
    verrou.unlock();
    t.join();
    EXPECT_TRUE(fini.load());
  }
}

}  // namespace
