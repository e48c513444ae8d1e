// The simulated FPGA on its own bus: it must catch every departure from the hardware protocols
// (the program's tests rely on an empty protocol-error log), and its stream must keep time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/fpga_regs.h"
#include "platform/fpga_sim.h"
#include "platform/fpga_sim_eeprom.h"

namespace {

constexpr uint32_t B = PCI_BAR0_DEFAULT;

uint32_t Fenetre(int mot) { return DdramOffset(B, 0x3000 + mot); }

void Programmer(SimFpga& d, uint32_t start, uint32_t burst, uint32_t n) {
  d.Write32(Fenetre(0), start);
  d.Write32(Fenetre(1), burst);
  d.Write32(Fenetre(2), n);
}

bool UneErreur(const SimFpga& d, const std::string& part) {
  const std::vector<std::string> e = d.ProtocolErrors();
  return e.size() == 1 && e[0].find(part) != std::string::npos;
}

TEST(FpgaSimTest, WindowGivesTheMarkerThenTheWordsAndCatchesProtocolErrors) {
  SimFpga d;
  for (uint32_t a = 0; a < 40; ++a) d.SetDdr(100 + a, 7000 + a);
  Programmer(d, 100, 4, 4);
  (void)d.Read32(Fenetre(1));
  EXPECT_EQ(d.Read32(Fenetre(0)), kSimPipelineMarker);
  for (uint32_t a = 0; a < 5; ++a) EXPECT_EQ(d.Read32(Fenetre(0)), 7000 + a);   // count + the spare word
  EXPECT_TRUE(d.ProtocolErrors().empty());
  EXPECT_EQ(d.Read32(Fenetre(0)), kSimPastCount);
  EXPECT_TRUE(UneErreur(d, "read past the count"));

  struct Cas {
    const char* quoi;
    void (*faire)(SimFpga&);
    const char* erreur;
  } cas[] = {
      {"odd start", [](SimFpga& s) { Programmer(s, 101, 4, 4); }, "odd start"},
      {"burst of a long count", [](SimFpga& s) { Programmer(s, 100, 30, 30); }, "burst 30"},
      {"burst of a short count", [](SimFpga& s) { Programmer(s, 100, 20, 5); }, "burst 20"},
      {"count before start", [](SimFpga& s) { s.Write32(Fenetre(2), 5); }, "out of order"},
      {"data before programming", [](SimFpga& s) { (void)s.Read32(Fenetre(0)); }, "before programming"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    SimFpga s;
    c.faire(s);
    EXPECT_TRUE(UneErreur(s, c.erreur)) << (s.ProtocolErrors().empty() ? "none" : s.ProtocolErrors()[0]);
  }
  SimFpga s;
  Programmer(s, 100, 0, 0);   // an empty transfer is a valid one
  EXPECT_EQ(s.Read32(Fenetre(0)), kSimPipelineMarker);
  EXPECT_TRUE(s.ProtocolErrors().empty());
}

// A run of reads of one offset answers what the same reads one by one answer: the words, the
// protocol errors and the transfer log, on the data word of an armed window (marker, counted
// words, the spare word, past the count, across a DDR page, beyond the RAM), unarmed, and on
// words that are not a window's data.
TEST(FpgaSimTest, ARunOfReadsAnswersAsTheReadsOneByOne) {
  struct Cas {
    const char* quoi;
    uint32_t start, count;
    bool programme;
    uint32_t offset;
    std::vector<uint32_t> runs;   // lengths of the successive runs
  };
  const uint32_t page = 1u << 16;
  const Cas cas[] = {
      {"marker, words, spare word, past the count", 100, 6, true, Fenetre(0), {11}},
      {"a transfer taken in three runs", 100, 9, true, Fenetre(0), {1, 4, 7}},
      {"across a DDR page into an unwritten one", page - 4, 12, true, Fenetre(0), {14}},
      {"beyond the RAM", kSimDdrWords - 4, 8, true, Fenetre(0), {10}},
      {"data before programming", 0, 0, false, Fenetre(0), {3}},
      {"an empty run", 100, 4, true, Fenetre(0), {0, 2}},
      {"the window's second word", 100, 4, true, Fenetre(1), {5}},
      {"a register", 100, 4, true, RegisterOffset(B, REG_W_Nb_Bloc_Temps_reel), {3}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    SimFpga un, run;
    for (SimFpga* d : {&un, &run}) {
      for (uint32_t a = 0; a < 16; ++a) {
        if (c.start + a < page || c.start >= page) d->SetDdr(c.start + a, 0xA0000 + a);
      }
      d->Write32(RegisterOffset(B, REG_W_Nb_Bloc_Temps_reel), 77);
      if (c.programme) Programmer(*d, c.start, c.count < 20 ? c.count : 20, c.count);
    }
    for (uint32_t n : c.runs) {
      std::vector<uint32_t> attendu(n), lu(n, 0xDEAD);
      for (uint32_t i = 0; i < n; ++i) attendu[i] = un.Read32(c.offset);
      run.ReadRepeat32(c.offset, n, lu.data());
      EXPECT_EQ(lu, attendu);
    }
    EXPECT_EQ(run.ProtocolErrors(), un.ProtocolErrors());
    const std::vector<SimWindowTransfer> a = un.WindowTransfers(), b = run.WindowTransfers();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(b[i].reads, a[i].reads) << "transfer " << i;
  }
}

// Programs a stream of one six-channel board as the program does.
void Flux(SimFpga& d, uint32_t taille, uint32_t blocs) {
  d.Write32(RegisterOffset(B, REG_W_Addr_Depart_Temps_reel), 64000000);
  d.Write32(RegisterOffset(B, REG_W_Nb_Bloc_Temps_reel), blocs - 1);
  d.Write32(RegisterOffset(B, REG_W_TAILLE_BLOC_Temps_Reel), taille);
  d.Write32(RegisterOffset(B, REG_W_Voie_Temps_reel), 0x3F);
  d.Write32(RegisterOffset(B, REG_W_Voie_Temps_reel + 2), 0x300);
  d.Write32(RegisterOffset(B, REG_W_Aux_Valid_TR), 0xFF);
  d.Write32(RegisterOffset(B, REG_W_RAZ_Temps_reel), 1);
  d.Write32(RegisterOffset(B, REG_W_RAZ_Temps_reel), 0);
}

TEST(FpgaSimTest, StreamRecordsAndWriteAddress) {
  SimFpga d;
  d.FitBoard(0, kSimFast, SimBuildEeprom(SimEepromSpec{}));
  d.SetCode(4, 0x1234);
  d.SetCode(5, 0xABCD);
  Flux(d, 8, 10);
  EXPECT_TRUE(d.ProtocolErrors().empty());
  const uint32_t adresse = RegisterOffset(B, REG_R_Lec_Adresse_Courant_Temps_reel);
  EXPECT_EQ(d.Read32(adresse), 64000000u);
  d.Advance(399);   // the second record is not complete yet
  EXPECT_EQ(d.Read32(adresse), 64000008u);
  EXPECT_EQ(d.Ddr(64000002), 0xABCD1234u);   // channels 4 and 5 share a word, even channel low
  EXPECT_EQ(d.Ddr(64000004), kSimDefaultColdJunction);
  d.AdvancePeriods(9);
  EXPECT_EQ(d.Read32(adresse), 64000000u);   // the tenth record wrapped to the start
  EXPECT_EQ(d.RecordsWritten(), 10);

  // A record size the layout does not give.
  SimFpga e;
  e.FitBoard(0, kSimFast, SimBuildEeprom(SimEepromSpec{}));
  Flux(e, 9, 10);
  EXPECT_TRUE(UneErreur(e, "record size 9"));
}

// Following the program's clock, one read moves the device's clock 0.1 s at most (a program
// held up longer finds the next 0.1 s, not a jump), and writes at most one area of records.
TEST(FpgaSimTest, CatchUpWithTheProgramClockWritesAtMostOneArea) {
  InstallManualClock(0, 0);
  SimFpga d;
  d.FitBoard(0, kSimFast, SimBuildEeprom(SimEepromSpec{}));
  d.SetFollowClock(true);
  d.SetCodeFunction(0, [](int, int64_t n) { return static_cast<uint16_t>(n); });
  Flux(d, 8, 10);
  const uint32_t adresse = RegisterOffset(B, REG_R_Lec_Adresse_Courant_Temps_reel);
  (void)d.Read32(adresse);
  AdvanceManualClock(100 * 1000);   // 500 records due
  EXPECT_EQ(d.Read32(adresse), 64000000u);
  EXPECT_EQ(d.RecordsWritten(), 500);
  // Only the last area was written: record 490 sits at the start.
  EXPECT_EQ(d.Ddr(64000000) & 0xFFFF, 490u);
  AdvanceManualClock(5 * 1000 * 1000);   // held up 5 s: the device moves 0.1 s
  (void)d.Read32(adresse);
  EXPECT_EQ(d.RecordsWritten(), 1000);
  EXPECT_EQ(d.NowUs(), 200000);
  AdvanceManualClock(4000);
  (void)d.Read32(adresse);
  EXPECT_EQ(d.RecordsWritten(), 1020);
  InstallRealClock();
}

// The time the model itself takes to write records is not the device's: a read at once after
// a catch-up finds the same address however slow the writing was (on a loaded machine every
// read moved the address on, so the program's read-until-stable of it never settled).
TEST(FpgaSimTest, TheModelsWritingTimeDoesNotMoveTheDeviceClock) {
  InstallManualClock(0, 0);
  SimFpga d;
  d.FitBoard(0, kSimFast, SimBuildEeprom(SimEepromSpec{}));
  d.SetFollowClock(true);
  d.SetCodeFunction(0, [](int, int64_t n) {
    AdvanceManualClock(1000);   // each code takes 1 ms to make
    return static_cast<uint16_t>(n);
  });
  Flux(d, 8, 10);
  const uint32_t adresse = RegisterOffset(B, REG_R_Lec_Adresse_Courant_Temps_reel);
  (void)d.Read32(adresse);
  AdvanceManualClock(4000);   // 20 records due
  const uint32_t a = d.Read32(adresse);
  EXPECT_EQ(d.RecordsWritten(), 20);
  EXPECT_EQ(d.Read32(adresse), a);
  EXPECT_EQ(d.RecordsWritten(), 20);
  AdvanceManualClock(400);
  (void)d.Read32(adresse);
  EXPECT_EQ(d.RecordsWritten(), 22);
  InstallRealClock();
}

// Following the program's clock, a stream started after seconds in which nothing read the
// device starts then: it writes no records of the time before its start.
TEST(FpgaSimTest, StreamStartedAfterAQuietSpellHasNoBacklog) {
  InstallManualClock(0, 0);
  SimFpga d;
  d.FitBoard(0, kSimFast, SimBuildEeprom(SimEepromSpec{}));
  d.SetFollowClock(true);
  const uint32_t adresse = RegisterOffset(B, REG_R_Lec_Adresse_Courant_Temps_reel);
  (void)d.Read32(adresse);   // the device takes the program's clock
  AdvanceManualClock(5 * 1000 * 1000);
  Flux(d, 8, 10);
  EXPECT_EQ(d.Read32(adresse), 64000000u);
  EXPECT_EQ(d.RecordsWritten(), 0);
  AdvanceManualClock(400);
  EXPECT_EQ(d.Read32(adresse), 64000016u);
  EXPECT_EQ(d.RecordsWritten(), 2);
  InstallRealClock();
}

TEST(FpgaSimTest, BoardWordsItCannotDecodeAreProtocolErrors) {
  struct Cas {
    const char* quoi;
    uint32_t mot;
    const char* erreur;
  } cas[] = {
      {"no routing", 0x1c025C, "bad routing"},
      {"relay pattern 000", 0x24002000 | 0xc0220, "unknown relay pattern"},
      {"not a gain word", 0x24002000 | 0x12345C, "not in the gain table"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    SimFpga d;
    d.FitBoard(0, kSimFast, SimBuildEeprom(SimEepromSpec{}));
    d.Write32(RegisterOffset(B, REG_W_EcritureXil), XIL_SLOTS_0_2);
    d.Write32(B + 4 * 2, c.mot);
    EXPECT_TRUE(UneErreur(d, c.erreur)) << (d.ProtocolErrors().empty() ? "none" : d.ProtocolErrors()[0]);
    EXPECT_EQ(d.ChannelCaliber(0), -1);
  }
  // While the boards are blocked the latch changes, the boards do not.
  SimFpga d;
  d.FitBoard(0, kSimFast, SimBuildEeprom(SimEepromSpec{}));
  d.Write32(RegisterOffset(B, REG_W_EcritureXil), XIL_BLOCKED);
  d.Write32(B + 4 * 2, 0x24002000 | 0xc0220 | 28);
  EXPECT_EQ(d.Read32(B + 4 * 2), 0x24002000u | 0xc0220 | 28);
  EXPECT_EQ(d.ChannelCaliber(0), -1);
  d.Write32(RegisterOffset(B, REG_W_EcritureXil), XIL_SLOTS_0_2);   // takes the latch
  EXPECT_EQ(d.ChannelCaliber(0), 8);
  EXPECT_TRUE(d.ProtocolErrors().empty());
}

}  // namespace
