// The simulated device's acquisition engine driven through its registers as the program drives
// it: command-block read-back and write log, rows in the DDR ring by virtual time and by
// external clock, ring wrap, the two hardware triggers, post-trigger end, acquisition kinds and
// protocol errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/temps_base.h"
#include "platform/clock.h"
#include "platform/fpga_regs.h"
#include "platform/fpga_sim.h"
#include "platform/fpga_sim_acq.h"

namespace {

constexpr uint32_t B = PCI_BAR0_DEFAULT;

// A device with two six-channel boards (channels 0-11), driven register by register.
struct Banc {
  SimFpga d;

  Banc() {
    SimAcqSetPeriodSource(CalculTempsBaseDeTemps);
    d.FitBoard(0, kSimFast, {});
    d.FitBoard(1, kSimFast, {});
  }

  void W(int reg, uint32_t v) { d.Write32(RegisterOffset(B, reg), v); }
  uint32_t R(int reg) { return d.Read32(RegisterOffset(B, reg)); }
  void Fictive() { (void)R(REG_R_LectureXil); }

  void Masque(int first, std::initializer_list<int> bits) {
    uint32_t w[3] = {0, 0, 0};
    for (int b : bits) w[b / 32] |= 1u << (b % 32);
    for (int k = 0; k < 3; ++k) W(first + k, w[k]);
  }
  void Canaux(std::initializer_list<int> chs) { Masque(REG_W_ValidVoieAcquis, chs); }
  // Ring of (nb + 1) x 2 x taille samples.
  void Anneau(uint32_t nb, uint32_t taille) {
    W(REG_W_TailleDernierBloc, taille * 0x10001u);
    W(REG_W_NbBloc1024, nb);
  }
  // Both thresholds of channel ch (six-channel boards: slot ch / 6, board word position + 6).
  void Seuils(int ch, uint16_t s0, uint16_t s1) {
    W(REG_W_EcritureXil, XIL_SLOTS_0_2);
    d.Write32(B + 4u * static_cast<uint32_t>(16 * (ch / 6) + ch % 6 + 6),
              (static_cast<uint32_t>(s0) << 16) | s1);
  }
  // The program's start: reset pulse, then run, one bus delay after each write.
  void Lancer() {
    W(REG_W_ECR_Acquisition, 0);
    Fictive();
    W(REG_W_ECR_Acquisition, SIM_ACQ_ECR_RESET);
    Fictive();
    W(REG_W_ECR_Acquisition, 0);
    Fictive();
    W(REG_W_ECR_Acquisition, SIM_ACQ_ECR_RUN);
    Fictive();
  }
  // Memory acquisition at speed code 10 + vitesse, of the channels given, ring of `lignes` rows.
  void Memoire(uint32_t vitesse, std::initializer_list<int> chs, uint32_t lignes, uint32_t apres) {
    W(REG_W_Horloge, vitesse);
    Canaux(chs);
    const uint32_t n = static_cast<uint32_t>(chs.size());
    Anneau(lignes / 2 - 1, n);   // (lignes / 2) x 2 x n samples
    W(REG_W_NbEchantillonTotal, lignes);
    W(REG_W_NbApresDeclencheur, apres);
    W(REG_W_AcqDefinition, 3);
  }
  uint32_t Etat() { return R(REG_R_Lec_StatusAcquisition); }
};

uint16_t ParLigne(int ch, int64_t row, int64_t) {
  return static_cast<uint16_t>((ch << 12) | (row & 0xFFF));
}

TEST(FpgaSimAcqTest, CommandBlockReadsBackAndIsLoggedWithItsBusDelays) {
  Banc b;
  for (int r = REG_W_Horloge; r <= REG_W_AcqDefinition; ++r) b.W(r, 0x1000u + static_cast<uint32_t>(r));
  for (int r = REG_R_CommandeAcqu; r < REG_R_CommandeAcqu + 42; ++r)
    EXPECT_EQ(b.R(r), 0x1000u + static_cast<uint32_t>(r + 1)) << "read register " << r;
  EXPECT_EQ(b.d.WriteRegister(REG_W_AcqDefinition), 0x1000u + REG_W_AcqDefinition);

  SimAcqClearWriteLog(b.d);
  b.W(REG_W_Alarme, 5);
  b.W(REG_W_backlight, 9);   // not a logged register
  b.W(REG_W_CPT_FILTRE_TRIGGER, 0x80000003u);
  b.Fictive();
  b.Fictive();
  b.W(REG_W_EcritureXil, XIL_SLOTS_0_2);   // a write between: the next delay is not the block's
  b.Fictive();
  b.W(REG_W_Horloge, 3);
  b.W(REG_W_ECR_Acquisition, SIM_ACQ_ECR_RESET);
  b.Fictive();
  EXPECT_EQ(b.R(REG_R_CommandeAcqu + 42), SIM_ACQ_ECR_RESET);   // read 58 = write 59
  const std::vector<SimAcqWrite> log = SimAcqWriteLog(b.d);
  struct Attendu {
    int reg;
    uint32_t value;
    int fictives;
  } attendu[] = {{REG_W_Alarme, 5, 0},
                 {REG_W_CPT_FILTRE_TRIGGER, 0x80000003u, 2},
                 {REG_W_Horloge, 3, 0},
                 {REG_W_ECR_Acquisition, SIM_ACQ_ECR_RESET, 1}};
  ASSERT_EQ(log.size(), 4u);
  for (size_t i = 0; i < log.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(log[i].reg, attendu[i].reg);
    EXPECT_EQ(log[i].value, attendu[i].value);
    EXPECT_EQ(log[i].dummyReadsAfter, attendu[i].fictives);
    if (i > 0) {
      EXPECT_GT(log[i].order, log[i - 1].order);
    }
  }
  EXPECT_EQ(log[1].order, log[0].order + 2);   // the backlight write came between
  EXPECT_TRUE(b.d.ProtocolErrors().empty());
}

TEST(FpgaSimAcqTest, RowsFollowTheVirtualClockAtTheSpeedOfTheClockCode) {
  struct Cas {
    uint32_t horloge;
    int64_t avance;
    int64_t lignes;
  } cas[] = {
      {0, 100, 100},                  // 1 us: a hundred rows in 100 us
      {0x80000003u, 105, 11},         // 10 us (bit 31 is the stream's): rows at 0, 10 .. 100
      {6, 1000, 10},                  // 100 us
      {7, 1000, 5},                   // 200 us
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.horloge);
    Banc b;
    b.d.Advance(37);   // the run starts at a time of its own
    SimAcqSetCodeFunction(b.d, ParLigne);
    b.Memoire(c.horloge, {1, 4}, 1000, 1000);
    b.Lancer();
    b.d.Advance(c.avance);
    const SimAcqEtat e = SimAcqState(b.d);
    EXPECT_EQ(e.rows, c.lignes);
    EXPECT_EQ(b.R(REG_R_Lec_CompteurCourant), static_cast<uint32_t>(2 * c.lignes));
    EXPECT_EQ(b.Etat(), SIM_ACQ_RUNNING);
    EXPECT_EQ(SimAcqSample(b.d, static_cast<uint32_t>(2 * c.lignes - 1)), ParLigne(4, c.lignes - 1, 0));
    EXPECT_TRUE(b.d.ProtocolErrors().empty());
  }
}

TEST(FpgaSimAcqTest, RowHoldsTheRecordedChannelsInOrderThenSuppliedValuesAndTheLogicWord) {
  struct Cas {
    const char* quoi;
    std::vector<int> bits;     // ValidVoieAcquis
    int calcule;               // a channel the program supplies, -1 none
    bool canLin;               // real-time stream logic channels at 54
    std::vector<int> ligne;    // channel of each sample, -1 the logic word, -2 the supplied value
  } cas[] = {
      {"channels in increasing order", {7, 0, 3}, -1, false, {0, 3, 7}},
      {"logic word at bit 72", {2, 72}, -1, false, {2, -1}},
      {"supplied channel", {1, 5, 72}, 5, false, {1, -2, -1}},
      {"CAN/LIN mode: logic at 54, no channel above", {3, 54, 60}, -1, true, {3, -1}},
      {"odd width packs across words", {0, 1, 2}, -1, false, {0, 1, 2}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    Banc b;
    int64_t vu = -1;
    SimAcqSetCodeFunction(b.d, [&vu](int ch, int64_t row, int64_t t) {
      vu = t;
      return ParLigne(ch, row, t);
    });
    SimAcqSetLogicFunction(b.d, [](int64_t row, int64_t) { return static_cast<uint16_t>(0xA000 + row); });
    b.W(REG_W_Horloge, 3);   // 10 us
    uint32_t m[3] = {0, 0, 0};
    for (int x : c.bits) m[x / 32] |= 1u << (x % 32);
    for (int k = 0; k < 3; ++k) b.W(REG_W_ValidVoieAcquis + k, m[k]);
    if (c.calcule >= 0) {
      b.Masque(REG_W_ValidVoieCalcul, {c.calcule});
      b.d.Write32(B + PCI_VOIES_CALCULEES_OFFSET + 4u * static_cast<uint32_t>(c.calcule), 4321);
    }
    if (c.canLin) b.Masque(REG_W_Voie_Temps_reel, {0, 54, 55});
    const uint32_t n = static_cast<uint32_t>(c.ligne.size());
    b.Anneau(49, n);   // 100 rows
    b.W(REG_W_AcqDefinition, 3);
    b.Lancer();
    b.d.Advance(30);   // rows 0, 1, 2
    ASSERT_EQ(SimAcqState(b.d).rows, 3);
    EXPECT_EQ(SimAcqState(b.d).rowWidth, static_cast<int>(n));
    EXPECT_EQ(vu, 20);
    for (uint32_t row = 0; row < 3; ++row)
      for (uint32_t j = 0; j < n; ++j) {
        const int quoi = c.ligne[j];
        const uint16_t voulu = quoi == -1 ? static_cast<uint16_t>(0xA000 + row)
                               : quoi == -2 ? 4321
                                            : ParLigne(quoi, row, 0);
        EXPECT_EQ(SimAcqSample(b.d, row * n + j), voulu) << "row " << row << " sample " << j;
      }
    // The packing itself: sample 2k in the low half of DDR word k.
    const uint32_t w0 = b.d.Ddr(0);
    EXPECT_EQ(w0 & 0xFFFF, SimAcqSample(b.d, 0));
    EXPECT_EQ(w0 >> 16, SimAcqSample(b.d, 1));
    EXPECT_TRUE(b.d.ProtocolErrors().empty());
  }
}

TEST(FpgaSimAcqTest, WithoutACodeFunctionEachBoardSourceAnswersAtTheRowTime) {
  Banc b;
  b.d.SetCode(0, 1234);
  b.d.SetCodeFunction(1, [](int, int64_t sample) { return static_cast<uint16_t>(sample); });
  b.d.SetBasePeriodUs(200);
  b.W(REG_W_Horloge, 6);   // 100 us rows on a 200 us base: the stream's index advances every 2 rows
  b.Canaux({0, 1});
  b.Anneau(9, 2);
  b.W(REG_W_AcqDefinition, 3);
  b.Lancer();
  b.d.Advance(600);
  const uint16_t voulus[6][2] = {{1234, 0}, {1234, 0}, {1234, 1}, {1234, 1}, {1234, 2}, {1234, 2}};
  for (uint32_t r = 0; r < 6; ++r)
    for (uint32_t j = 0; j < 2; ++j) EXPECT_EQ(SimAcqSample(b.d, 2 * r + j), voulus[r][j]) << r;
}

TEST(FpgaSimAcqTest, RingWrapsAtItsLengthAndSetsTheWrapBit) {
  Banc b;
  SimAcqSetCodeFunction(b.d, ParLigne);
  b.Memoire(3, {0, 1, 2}, 4, 4);   // 12 samples: 4 rows of 3
  b.Lancer();
  b.d.Advance(30);
  EXPECT_EQ(b.Etat(), SIM_ACQ_RUNNING);
  b.d.Advance(20);   // rows 3 and 4: row 4 overwrites row 0
  EXPECT_EQ(b.Etat(), SIM_ACQ_RUNNING | SIM_ACQ_WRAPPED);
  EXPECT_EQ(b.R(REG_R_Lec_CompteurCourant), 3u);
  for (uint32_t j = 0; j < 3; ++j) EXPECT_EQ(SimAcqSample(b.d, j), ParLigne(static_cast<int>(j), 4, 0));
  EXPECT_EQ(SimAcqSample(b.d, 11), ParLigne(2, 3, 0));
  EXPECT_EQ(SimAcqRealTimeAreaWrites(b.d), 0);

  // Clearing the run bit stops the rows; the reset pulse clears position and status.
  b.W(REG_W_ECR_Acquisition, 0);
  b.d.Advance(100);
  EXPECT_EQ(SimAcqState(b.d).rows, 5);
  EXPECT_EQ(b.Etat(), SIM_ACQ_WRAPPED);
  b.W(REG_W_ECR_Acquisition, SIM_ACQ_ECR_RESET);
  b.W(REG_W_ECR_Acquisition, 0);
  EXPECT_EQ(b.Etat(), 0u);
  EXPECT_EQ(b.R(REG_R_Lec_CompteurCourant), 0u);
  EXPECT_TRUE(b.d.ProtocolErrors().empty());
}

TEST(FpgaSimAcqTest, ExternalClockWritesOneRowPerPulse) {
  Banc b;
  SimAcqSetCodeFunction(b.d, ParLigne);
  b.Memoire((28 - 10) | 16, {5}, 100, 100);   // 1 s code with bit 4: the external clock
  b.Lancer();
  b.d.Advance(5000000);
  EXPECT_EQ(SimAcqState(b.d).rows, 0);
  SimAcqExternalClock(b.d, 3);
  b.d.Advance(10);
  SimAcqExternalClock(b.d);
  EXPECT_EQ(SimAcqState(b.d).rows, 4);
  EXPECT_EQ(SimAcqSample(b.d, 3), ParLigne(5, 3, 0));
  EXPECT_EQ(SimAcqState(b.d).periodUs, 0);
  EXPECT_TRUE(b.d.ProtocolErrors().empty());
}

// Channel codes as functions of the row for the trigger table.
using Source = std::function<uint16_t(int ch, int64_t row)>;

// Rises from 1000 to 50000 at row `at` (and stays).
Source Monte(int ch, int64_t at) {
  return [ch, at](int c, int64_t r) -> uint16_t { return c == ch && r >= at ? 50000 : 1000; };
}

TEST(FpgaSimAcqTest, HardwareTriggersFireOnTheRowTheirConditionAsks) {
  // Channel thresholds: channel 2 threshold 0 = 30000, threshold 1 = 10000; channel 3 threshold
  // 0 = 30000.
  struct Cas {
    const char* quoi;
    uint32_t defini;               // DefiniTrigger[0]
    std::vector<int> seuil0, seuil1, front0;   // ValiditeSeuil[0][0], [1][0], FrontSeuil[0][0]
    uint32_t logique;              // TriggerLogique[0]
    uint32_t filtre;               // CPT_FILTRE_TRIGGER
    Source canal;
    std::function<uint16_t(int64_t)> logic;
    int64_t ligne;                 // trigger row, -1 never within 200 rows
  } cas[] = {
      {"simple edge above threshold 0", 3, {2}, {}, {}, 0, 0, Monte(2, 50), nullptr, 50},
      {"edge true at arming waits for false once", 3, {2}, {}, {}, 0, 0,
       [](int c, int64_t r) -> uint16_t { return c == 2 && (r < 10 || r >= 20) ? 50000 : 1000; },
       nullptr, 20},
      {"level true at arming fires at once", 11, {2}, {}, {}, 0, 0,
       [](int, int64_t) -> uint16_t { return 50000; }, nullptr, 0},
      {"below (edge bit set) fires on the fall", 3, {2}, {}, {2}, 0, 0,
       [](int c, int64_t r) -> uint16_t { return c == 2 && r >= 40 ? 1000 : 50000; }, nullptr, 40},
      {"threshold 1 from the low half", 3, {}, {2}, {}, 0, 0,
       [](int c, int64_t r) -> uint16_t { return c == 2 && r >= 30 ? 20000 : 5000; }, nullptr, 30},
      {"equal to the threshold is not above", 3, {2}, {}, {}, 0, 0,
       [](int c, int64_t r) -> uint16_t { return c == 2 && r >= 30 ? 30000 : 1000; }, nullptr, -1},
      {"OR: any channel", 3, {2, 3}, {}, {}, 0, 0,
       [](int c, int64_t r) -> uint16_t { return (c == 2 && r >= 30) || (c == 3 && r >= 60) ? 50000 : 1000; },
       nullptr, 30},
      {"AND: every channel", 1, {2, 3}, {}, {}, 0, 0,
       [](int c, int64_t r) -> uint16_t { return (c == 2 && r >= 30) || (c == 3 && r >= 60) ? 50000 : 1000; },
       nullptr, 60},
      {"armed without a channel or logic kind never fires", 3, {}, {}, {}, 0, 0,
       [](int, int64_t) -> uint16_t { return 50000; }, nullptr, -1},
      {"not armed never fires", 2, {2}, {}, {}, 0, 0, Monte(2, 50), nullptr, -1},
      {"logic AND edge: bits outside the mask equal TrigL", 5, {}, {}, {}, 0x00F00005u, 0, nullptr,
       [](int64_t r) -> uint16_t { return r >= 70 ? 0x00A5 : 0x0004; }, 70},
      {"logic OR level: one unmasked bit equals TrigL", 15, {}, {}, {}, 0xFFF00005u, 0, nullptr,
       [](int64_t r) -> uint16_t { return r >= 15 ? 0x0004 : 0x000A; }, 15},
      {"logic AND, mask 0xFFFF: always true", 13, {}, {}, {}, 0xFFFF0000u, 0, nullptr,
       [](int64_t) -> uint16_t { return 0x1234; }, 0},
      {"logic OR, mask 0xFFFF: never", 15, {}, {}, {}, 0xFFFF0000u, 0, nullptr,
       [](int64_t) -> uint16_t { return 0x1234; }, -1},
      {"filter: five consecutive rows", 11, {2}, {}, {}, 0, 0x80000005u,
       [](int c, int64_t r) -> uint16_t { return c == 2 && ((r >= 10 && r < 14) || r >= 20) ? 50000 : 1000; },
       nullptr, 24},
      {"filter without bit 31 is off", 11, {2}, {}, {}, 0, 5, Monte(2, 10), nullptr, 10},
  };

  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    Banc b;
    b.Seuils(2, 30000, 10000);
    b.Seuils(3, 30000, 0);
    Source canal = c.canal ? c.canal : [](int, int64_t) -> uint16_t { return 1000; };
    SimAcqSetCodeFunction(b.d, [canal](int ch, int64_t row, int64_t) { return canal(ch, row); });
    if (c.logic) SimAcqSetLogicFunction(b.d, [c](int64_t row, int64_t) { return c.logic(row); });
    b.Memoire(3, {0, 2, 3}, 1000, 10);
    b.W(REG_W_DefiniTrigger, c.defini);
    b.Masque(REG_W_ValiditeSeuil, {});
    for (int ch : c.seuil0) b.W(REG_W_ValiditeSeuil + ch / 32, b.d.WriteRegister(REG_W_ValiditeSeuil) | 1u << ch);
    for (int ch : c.seuil1) b.W(REG_W_ValiditeSeuil + 6, b.d.WriteRegister(REG_W_ValiditeSeuil + 6) | 1u << ch);
    for (int ch : c.front0) b.W(REG_W_FrontSeuil, b.d.WriteRegister(REG_W_FrontSeuil) | 1u << ch);
    b.W(REG_W_TriggerLogique, c.logique);
    b.W(REG_W_CPT_FILTRE_TRIGGER, c.filtre);
    b.d.Advance(1234567);   // the time at the run start
    b.Lancer();
    b.d.Advance(2000);   // 200 rows
    const SimAcqEtat e = SimAcqState(b.d);
    EXPECT_EQ(e.triggerRow, c.ligne);
    if (c.ligne < 0) {
      EXPECT_EQ(b.Etat(), SIM_ACQ_RUNNING);
      EXPECT_EQ(e.rows, 200);
    } else {
      // Ten rows from the trigger row, then the end.
      EXPECT_EQ(b.Etat(), SIM_ACQ_TRIGGERED);
      EXPECT_EQ(e.rows, c.ligne + 10);
      EXPECT_EQ(b.R(REG_R_Lec_PositionDeclencheur), static_cast<uint32_t>(c.ligne));
      EXPECT_EQ(b.R(SIM_ACQ_REG_LIGNE_TRIGGER), static_cast<uint32_t>(c.ligne));
      EXPECT_EQ(b.R(SIM_ACQ_REG_MICROS_TRIGGER), static_cast<uint32_t>((1234567 + 10 * c.ligne) % 1000000));
    }
    EXPECT_TRUE(b.d.ProtocolErrors().empty());
  }
}

TEST(FpgaSimAcqTest, TwelveChannelBoardsHoldTheirThresholdsAtPositionPlusThree) {
  Banc b;
  b.d.FitBoard(0, kSimTwelve, {});   // channels 0-11 on slot 0, then the six of slot 1
  b.W(REG_W_EcritureXil, XIL_SLOTS_0_2);
  b.d.Write32(B + 4u * (5 + 3), 30000u << 16);        // channel 5: word 8 of slot 0
  b.d.Write32(B + 4u * (16 + 1 + 6), 20000u << 16);   // channel 13: word 7 of slot 1
  SimAcqSetCodeFunction(b.d, [](int ch, int64_t row, int64_t) -> uint16_t {
    if (ch == 5) return row >= 40 ? 35000 : 25000;
    return row >= 20 ? 25000 : 1000;
  });
  for (int ch : {5, 13}) {
    SCOPED_TRACE(ch);
    b.Memoire(3, {ch}, 1000, 5);
    b.W(REG_W_ValiditeSeuil, ch == 5 ? 1u << 5 : 1u << 13);
    b.W(REG_W_DefiniTrigger, 3);
    b.Lancer();
    b.d.Advance(1000);
    EXPECT_EQ(SimAcqState(b.d).triggerRow, ch == 5 ? 40 : 20);
  }
  EXPECT_TRUE(b.d.ProtocolErrors().empty());
}

TEST(FpgaSimAcqTest, ArmingLaterStartsTheEdgeAfresh) {
  Banc b;
  b.Seuils(2, 30000, 0);
  SimAcqSetCodeFunction(b.d, [](int ch, int64_t row, int64_t) -> uint16_t {
    return ch == 2 && (row < 100 || row >= 150) ? 50000 : 1000;
  });
  b.Memoire(3, {2}, 1000, 5);
  b.W(REG_W_DefiniTrigger, 2);   // armed later, as when the pre-trigger is full
  b.W(REG_W_ValiditeSeuil, 1u << 2);
  b.Lancer();
  b.d.Advance(500);   // rows 0-49: the condition is true, nothing armed
  b.W(REG_W_DefiniTrigger, 3);
  b.d.Advance(2000);   // true at arming: the fall at 100 and the rise at 150 fire
  EXPECT_EQ(SimAcqState(b.d).triggerRow, 150);
  EXPECT_EQ(SimAcqState(b.d).rows, 155);
}

TEST(FpgaSimAcqTest, SoftwareAndForcedTriggersTakeTheNextRow) {
  for (uint32_t bit : {SIM_ACQ_ECR_TRIGGER, SIM_ACQ_ECR_FORCE}) {
    SCOPED_TRACE(bit);
    Banc b;
    SimAcqSetCodeFunction(b.d, ParLigne);
    b.Memoire(3, {0}, 100, 4);
    b.W(REG_W_DefiniTrigger, 3);   // armed on nothing: only the program's trigger comes
    b.Lancer();
    b.d.Advance(2005);
    b.W(REG_W_ECR_Acquisition, SIM_ACQ_ECR_RUN | bit);
    EXPECT_EQ(b.Etat(), SIM_ACQ_RUNNING | SIM_ACQ_TRIGGERED | SIM_ACQ_WRAPPED);
    EXPECT_EQ(b.R(REG_R_Lec_PositionDeclencheur), 201u % 100u);   // modulo NbEchantillonTotal
    EXPECT_EQ(b.R(SIM_ACQ_REG_MICROS_TRIGGER), 2005u);
    b.d.Advance(100);
    EXPECT_EQ(SimAcqState(b.d).rows, 205);
    EXPECT_EQ(b.Etat(), SIM_ACQ_TRIGGERED | SIM_ACQ_WRAPPED);
    // A trigger bit that stays set is no new trigger.
    b.W(REG_W_ECR_Acquisition, bit);
    EXPECT_EQ(SimAcqState(b.d).triggerRow, 201);
    EXPECT_TRUE(b.d.ProtocolErrors().empty());
  }
}

TEST(FpgaSimAcqTest, AcquisitionKindsDecideWhenRowsEnd) {
  struct Cas {
    const char* quoi;
    uint32_t definition;
    std::function<void(Banc&)> apres;   // after trigger 0 came at row 20
    int64_t lignes;                     // rows after 1000 us (100 rows of time)
    bool court;                         // still running
  } cas[] = {
      {"memory: post-trigger rows then the end", 3, nullptr, 25, false},
      {"file: rows go on past the post-trigger", 5, nullptr, 100, true},
      {"double: rows go on past the post-trigger", 12, nullptr, 100, true},
      {"double: trigger 1 ends it", 12,
       [](Banc& b) {
         b.W(REG_W_ValiditeSeuil + 3, 1u << 3);   // ValiditeSeuil[0][1]: channel 3
         b.W(REG_W_DefiniTrigger + 1, 3);
       },
       61, false},
      {"double: clearing the run bit ends it", 12,
       [](Banc& b) { b.W(REG_W_ECR_Acquisition, 0); }, 30, false},
      {"paper only: no rows", 4, nullptr, 0, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    Banc b;
    b.Seuils(2, 30000, 0);
    b.Seuils(3, 30000, 0);
    SimAcqSetCodeFunction(b.d, [](int ch, int64_t row, int64_t) -> uint16_t {
      return (ch == 2 && row >= 20) || (ch == 3 && row >= 60) ? 50000 : 1000;
    });
    b.Memoire(3, {2, 3}, 1000, 5);
    b.W(REG_W_AcqDefinition, c.definition);
    b.W(REG_W_ValiditeSeuil, 1u << 2);
    b.W(REG_W_DefiniTrigger, 3);
    b.Lancer();
    b.d.Advance(300);
    if (c.apres) c.apres(b);
    b.d.Advance(700);
    const SimAcqEtat e = SimAcqState(b.d);
    EXPECT_EQ(e.rows, c.lignes);
    EXPECT_EQ(e.running, c.court);
    if (c.definition != 4) {
      EXPECT_EQ(e.triggerRow, 20);
      EXPECT_TRUE(b.Etat() & SIM_ACQ_TRIGGERED);
    }
    EXPECT_TRUE(b.d.ProtocolErrors().empty());
  }
  // File-mode stop request: recorded, and the rows stop.
  Banc b;
  b.Memoire(3, {0}, 1000, 5);
  b.W(REG_W_AcqDefinition, 5);
  b.Lancer();
  b.d.Advance(100);
  b.W(REG_W_ECR_Acquisition, SIM_ACQ_ECR_RUN | SIM_ACQ_ECR_FILE_STOP);
  b.d.Advance(100);
  EXPECT_EQ(SimAcqState(b.d).rows, 10);
  EXPECT_EQ(SimAcqState(b.d).fileStopRequests, 1);
  EXPECT_EQ(b.Etat() & SIM_ACQ_RUNNING, 0u);
}

TEST(FpgaSimAcqTest, FastEngineRingAtOneMicrosecondWrapsAndKeepsTheTriggerRow) {
  // 8 channels, a 124,992-row bank: 999,936 samples (register 23 = 8,927, 56-sample blocks).
  Banc b;
  b.Seuils(2, 30000, 0);
  const int64_t T = 300000;
  SimAcqSetCodeFunction(b.d, [T](int ch, int64_t row, int64_t) -> uint16_t {
    if (ch == 2) return row >= T ? 50000 : 1000;
    return static_cast<uint16_t>(ch == 0 ? row & 0xFFFF : ch);
  });
  b.W(REG_W_Horloge, 0);
  b.Canaux({0, 1, 2, 3, 4, 5, 6, 7});
  b.W(REG_W_NbEchantillonTotal, 124992);
  b.W(REG_W_PreDeclencheur, 24998);
  b.W(REG_W_NbApresDeclencheur, 99994);
  b.W(REG_W_TailleDernierBloc, 56u * 0x10001u);
  b.W(REG_W_NbBloc1024, 8927);
  b.W(REG_W_ValiditeSeuil, 1u << 2);
  b.W(REG_W_DefiniTrigger, 3);
  b.W(REG_W_AcqDefinition, 3);
  b.Lancer();
  b.d.Advance(500000);
  EXPECT_EQ(SimAcqState(b.d).ringSamples, 999936u);
  EXPECT_EQ(b.Etat(), SIM_ACQ_TRIGGERED | SIM_ACQ_WRAPPED);
  EXPECT_EQ(SimAcqState(b.d).rows, T + 99994);
  EXPECT_EQ(b.R(SIM_ACQ_REG_LIGNE_TRIGGER), static_cast<uint32_t>(T % 124992));   // 50,016
  EXPECT_EQ(b.R(REG_R_Lec_CompteurCourant), 200144u);
  const uint32_t i = static_cast<uint32_t>((T % 124992) * 8);
  EXPECT_EQ(SimAcqSample(b.d, i), static_cast<uint16_t>(T & 0xFFFF));   // channel 0 of row T
  EXPECT_EQ(SimAcqRealTimeAreaWrites(b.d), 0);
  EXPECT_TRUE(b.d.ProtocolErrors().empty());
}

TEST(FpgaSimAcqTest, FollowingTheProgramClockALateCatchUpWritesTheNextTenthOfASecond) {
  InstallManualClock(0, 0);
  Banc b;
  b.d.SetFollowClock(true);
  SimAcqSetCodeFunction(b.d, [](int, int64_t, int64_t t) { return static_cast<uint16_t>(t / 1000); });
  b.Memoire(0, {0, 1}, 400000, 400000);   // 1 us rows
  b.Lancer();
  const uint32_t flux = RegisterOffset(B, REG_R_Lec_Adresse_Courant_Temps_reel);
  (void)b.R(REG_R_Lec_Adresse_Courant_Temps_reel);
  AdvanceManualClock(30000);   // 30,000 rows due: all written
  (void)b.d.Read32(flux);
  EXPECT_EQ(SimAcqState(b.d).rows, 30000);
  AdvanceManualClock(1000000);   // a second late: the device's clock moves 0.1 s
  (void)b.d.Read32(flux);
  EXPECT_EQ(SimAcqState(b.d).rows, 130000);
  EXPECT_EQ(SimAcqSample(b.d, 2 * 30000), 30u);   // rows go on from 30 ms, without a gap
  EXPECT_EQ(SimAcqSample(b.d, 2 * 129999), 129u);
  InstallRealClock();
}

TEST(FpgaSimAcqTest, ProtocolErrorsAreLogged) {
  struct Cas {
    const char* quoi;
    std::function<void(Banc&)> faire;
    const char* erreur;
  } cas[] = {
      {"run without the reset pulse",
       [](Banc& b) {
         b.Memoire(3, {0}, 100, 5);
         b.W(REG_W_ECR_Acquisition, SIM_ACQ_ECR_RUN);
       },
       "without the reset pulse"},
      {"a second run needs a pulse of its own",
       [](Banc& b) {
         b.Memoire(3, {0}, 100, 5);
         b.Lancer();
         b.W(REG_W_ECR_Acquisition, 0);
         b.W(REG_W_ECR_Acquisition, SIM_ACQ_ECR_RUN);
       },
       "without the reset pulse"},
      {"ring not a whole number of rows",
       [](Banc& b) {
         b.Memoire(3, {0, 1, 2}, 100, 5);
         b.Anneau(9, 4);   // 80 samples, rows of 3
         b.Lancer();
       },
       "not a whole number of rows"},
      {"unknown acquisition kind",
       [](Banc& b) {
         b.Memoire(3, {0}, 100, 5);
         b.W(REG_W_AcqDefinition, 7);
         b.Lancer();
       },
       "AcqDefinition 7"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    Banc b;
    c.faire(b);
    const std::vector<std::string> e = b.d.ProtocolErrors();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_NE(e[0].find(c.erreur), std::string::npos) << e[0];
  }
}

}  // namespace

// File mode: rows go on around the ring past any post-trigger count until the stop bit; the
// trigger row stays readable in register 6, the position in register 7, and the card counter
// (register 13) moves with the virtual clock, 16 bits wide.
TEST(FpgaSimAcqTest, FileModeWritesTheRingUntilTheStopBit) {
  Banc b;
  b.Seuils(0, 30000, 0);
  SimAcqSetCodeFunction(b.d, [](int ch, int64_t row, int64_t) -> uint16_t {
    if (ch == 0) return row >= 250 ? 50000 : 1000;
    return static_cast<uint16_t>(row & 0xFFFF);
  });
  b.Memoire(7, {0, 1}, 400, 5);   // 200 us rows (code 17), a ring of 400 rows (800 samples)
  b.W(REG_W_AcqDefinition, 5);
  b.W(REG_W_ValiditeSeuil, 1u << 0);
  b.W(REG_W_DefiniTrigger, 3);
  b.d.SetIrigMilliseconds(65500);
  b.Lancer();
  b.d.Advance(200 * 1003);   // 1,003 rows: the ring went round twice
  SimAcqEtat e = SimAcqState(b.d);
  EXPECT_TRUE(e.running);
  EXPECT_EQ(e.rows, 1003);
  EXPECT_EQ(e.triggerRow, 250);
  EXPECT_EQ(b.Etat(), SIM_ACQ_RUNNING | SIM_ACQ_TRIGGERED | SIM_ACQ_WRAPPED);
  EXPECT_EQ(b.R(REG_R_Lec_PositionDeclencheur), 250u);
  EXPECT_EQ(b.R(REG_R_Lec_CompteurCourant), static_cast<uint32_t>(2 * (1003 % 400)));
  EXPECT_EQ(SimAcqSample(b.d, 2 * (1002 % 400) + 1), 1002u) << "the newest row overwrote the oldest";
  EXPECT_EQ(b.R(REG_R_Cpt_IRIG), static_cast<uint32_t>((65500 + 200) & 0xFFFF)) << "wraps at 16 bits";
  b.W(REG_W_ECR_Acquisition, SIM_ACQ_ECR_RUN | SIM_ACQ_ECR_FILE_STOP);
  b.d.Advance(200 * 50);
  e = SimAcqState(b.d);
  EXPECT_FALSE(e.running);
  EXPECT_EQ(e.rows, 1003);
  EXPECT_EQ(e.fileStopRequests, 1);
  EXPECT_TRUE(b.d.ProtocolErrors().empty());
}

// The board threshold words are read on every row: a new threshold written during a run fires
// from the next row (the condition was false all along, so the edge is there at once).
// PreDeclencheur plays no part in the device, and clearing bit 30 triggers nothing.
TEST(FpgaSimAcqTest, ThresholdWrittenDuringARunTakesEffectFromTheNextRow) {
  Banc b;
  b.Seuils(2, 50000, 0);
  SimAcqSetCodeFunction(b.d, [](int ch, int64_t row, int64_t) -> uint16_t {
    return ch == 2 ? 40000 : static_cast<uint16_t>(row);
  });
  b.Memoire(3, {0, 2}, 1000, 10);
  b.W(REG_W_PreDeclencheur, 900);
  b.W(REG_W_DefiniTrigger, 3);
  b.W(REG_W_ValiditeSeuil, 1u << 2);
  b.Lancer();
  b.d.Advance(1005);   // rows 0-100: 40000 never above 50000
  b.W(REG_W_ECR_Acquisition, SIM_ACQ_ECR_RUN);   // bit 30 stays clear: nothing
  EXPECT_EQ(SimAcqState(b.d).triggerRow, -1);
  b.Seuils(2, 30000, 0);
  b.d.Advance(1000);
  EXPECT_EQ(SimAcqState(b.d).triggerRow, 101);
  EXPECT_EQ(SimAcqState(b.d).rows, 111);   // NbApresDeclencheur rows, whatever PreDeclencheur says
  EXPECT_TRUE(b.d.ProtocolErrors().empty());
}

// With the guard on, a general-window read of the ring while a memory run still writes it is a
// protocol error; once the run ended the same read is not.
TEST(FpgaSimAcqTest, GeneralWindowReadOfRowsStillWrittenIsAProtocolError) {
  Banc b;
  SimAcqGuardWindowReads(b.d, true);
  SimAcqSetCodeFunction(b.d, ParLigne);
  b.Memoire(3, {0, 1}, 100, 5);
  b.W(REG_W_DefiniTrigger, 3);
  b.Lancer();
  b.d.Advance(100);
  const uint32_t f = DdramOffset(B, DDRAM_GENERAL_WINDOW);
  b.d.Write32(f, 0);
  b.d.Write32(f + 4, 10);
  b.d.Write32(f + 8, 10);
  const std::vector<std::string> e = b.d.ProtocolErrors();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_NE(e[0].find("read while the acquisition writes them"), std::string::npos) << e[0];
  b.d.ClearProtocolErrors();
  b.W(REG_W_ECR_Acquisition, SIM_ACQ_ECR_RUN | SIM_ACQ_ECR_TRIGGER);
  b.d.Advance(100);
  ASSERT_EQ(b.Etat() & SIM_ACQ_RUNNING, 0u);
  b.d.Write32(f, 0);
  b.d.Write32(f + 4, 10);
  b.d.Write32(f + 8, 10);
  EXPECT_TRUE(b.d.ProtocolErrors().empty());
}

// Rows of the run by their rank: the newest ring-full is there, older ones are overwritten.
TEST(FpgaSimAcqTest, RunRowsByRankUntilTheRingPassesThem) {
  Banc b;
  SimAcqSetCodeFunction(b.d, ParLigne);
  b.Memoire(3, {0, 1, 4}, 10, 100);   // a ring of 10 rows of 3 samples
  b.Lancer();
  b.d.Advance(250);   // rows 0-24
  std::vector<uint16_t> s;
  for (int64_t r = 15; r < 25; ++r) {
    ASSERT_TRUE(SimAcqRunRow(b.d, r, &s)) << r;
    EXPECT_EQ(s, (std::vector<uint16_t>{ParLigne(0, r, 0), ParLigne(1, r, 0), ParLigne(4, r, 0)})) << r;
  }
  EXPECT_FALSE(SimAcqRunRow(b.d, 14, &s));
  EXPECT_FALSE(SimAcqRunRow(b.d, 25, &s));
  EXPECT_FALSE(SimAcqRunRow(b.d, -1, &s));
}

// At 1 us rows the device keeps up with the program's clock: one fast-thread period (3.9 ms)
// after another, every row is written.
TEST(FpgaSimAcqTest, MicrosecondRowsKeepUpWithTheFastThreadPeriod) {
  InstallManualClock(0, 0);
  Banc b;
  b.d.SetFollowClock(true);
  SimAcqSetCodeFunction(b.d, ParLigne);
  b.Memoire(0, {0, 1}, 60000, 60000);
  b.Lancer();
  const uint32_t flux = RegisterOffset(B, REG_R_Lec_Adresse_Courant_Temps_reel);
  (void)b.d.Read32(flux);
  for (int k = 1; k <= 10; ++k) {
    AdvanceManualClock(3906);
    (void)b.d.Read32(flux);
    EXPECT_EQ(SimAcqState(b.d).rows, 3906 * k);
  }
  std::vector<uint16_t> s;
  ASSERT_TRUE(SimAcqRunRow(b.d, 39059, &s));
  EXPECT_EQ(s[0], ParLigne(0, 39059, 0));
  InstallRealClock();
}
