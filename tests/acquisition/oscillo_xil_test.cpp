// Oscilloscope capture by the simulated FPGA: the command block the scope writes, the arming
// once the pre-trigger is filled, the trigger on the channel's crossing or forced after a
// second, the fetch of the 1000 rows ending at the stop position (in two parts when they wrap)
// unpacked into the display table, and the captures that are not drawn (a fetch that never
// comes, a position of 0).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/commande_xil.h"
#include "acquisition/etat_partage.h"
#include "acquisition/inputs.h"
#include "acquisition/lancement_memoire.h"
#include "acquisition/mapping.h"
#include "acquisition/oscillo.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "app/ticks.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/tabcyc.h"
#include "fpga_fixture.h"
#include "platform/clock.h"
#include "platform/fpga_regs.h"
#include "platform/fpga_sim_acq.h"
#include "settings/reglages_temps.h"
#include "support/boards.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The fast thread's pass while the main thread waits for the fetch.
void PasseRapide(int64_t us) {
  AdvanceManualClock(us);
  PROCESS_IT_RAPIDE();
}

class oscilloXilTest : public FpgaTest {
 protected:
  void SetUp() override {
    FpgaTest::SetUp();
    Boards({kSimFast});
    Start();
    for (int ch = 0; ch < Entree_Maximum; ++ch) VoieTension(ch, 10.0f, 0.0f);
    for (int ch = 0; ch < Entree_Maximum; ++ch) CALCUL_COEF(static_cast<char>(ch));
    for (int ch = 0; ch < 5; ++ch) AJOUT_ONOFF(&Config.OnOffPap, ch);
    Config.OnOffPap.VarVoieSup = 0;
    Config.VoieTriggerScope = 2;
    Config.ValeurTriggerScope = 0;
    Config.FrontTriggerScope = 0;
    Config.PreDeclenchScope = 5;
    Simul_Voie = 0;
    VraiLongueurCyc = cLongueurCyc;
    Vrai_Base_De_Temps_Scope = c1msec;   // 10 us rows
    BaseDeTempsExterne = 0;
    ModeOscilloscope = 1;
    TempsTotal_DepuisDepart.store(1000);
    Blocage_Lecture_DMA.store(0);
    SimAcqSetPeriodSource(CalculTempsBaseDeTemps);
    SimAcqGuardWindowReads(dev, true);   // a fetch before the capture's end fails the test
    SetManualSleepHook(PasseRapide);
  }
  void TearDown() override {
    SetManualSleepHook(nullptr);
    ARRET_SCOPE();
    ModeOscilloscope = 0;
    Blocage_Lecture_DMA.store(0);
    SimAcqSetCodeFunction(dev, {});
    RENDRE_MEMOIRE_RAM(TabMemoireRAM);   // taken by discovery
    FpgaTest::TearDown();
  }
  // Channel 2 rises through mid-scale at run row `montee` (a 1 kHz sine from there on when
  // `sinus`); the others carry their channel and row.
  void Signal(int64_t montee, bool sinus = true) {
    SimAcqSetCodeFunction(dev, [montee, sinus](int ch, int64_t row, int64_t) -> uint16_t {
      if (ch != 2) return static_cast<uint16_t>((ch << 12) | (row & 0xFFF));
      if (row < montee) return 12000;
      if (!sinus) return 50000;
      return static_cast<uint16_t>(std::lround(32768 + 20000 * std::sin(2 * kPi * (row - montee + 1) / 100.0)));
    });
  }
  // Main-loop passes 1 ms apart until a trace is requested; the passes made.
  int Passes(int max = 400) {
    int n = 0;
    while (DemandeTraceOscilloscope.load() == 0 && n < max) {
      dev.Advance(1000);
      ATTENTE_SCOPE_TRES_RAPIDE();
      ++n;
    }
    return n;
  }
  std::vector<uint32_t> Ecritures(int reg) {
    std::vector<uint32_t> v;
    for (const SimAcqWrite& w : SimAcqWriteLog(dev))
      if (w.reg == reg) v.push_back(w.value);
    return v;
  }
  // The device's last 1000 rows (read before the trace restarts the capture) and the trigger's
  // place among them.
  void LignesDuDevice() {
    const SimAcqEtat e = SimAcqState(dev);
    lignes_.clear();
    std::vector<uint16_t> s;
    for (int k = 0; k < cLongueurCyc; ++k) {
      const int64_t r = e.rows - cLongueurCyc + k;
      ASSERT_TRUE(SimAcqRunRow(dev, r, &s)) << r;
      ASSERT_EQ(s.size(), 6u);
      lignes_.push_back(s);
    }
    EXPECT_EQ(e.triggerRow - (e.rows - cLongueurCyc), cLongueurCyc - 500);
  }
  void TableEgaleAuxLignes() {
    ASSERT_EQ(lignes_.size(), static_cast<size_t>(cLongueurCyc));
    for (int k = 0; k < cLongueurCyc; ++k)
      for (int ch = 0; ch < 6; ++ch)
        ASSERT_EQ(TabCyclique[k][ch], lignes_[k][static_cast<size_t>(ch)]) << "row " << k << " ch " << ch;
  }
  // Window programmings of the general window since the last clear.
  std::vector<SimWindowTransfer> Transferts() {
    std::vector<SimWindowTransfer> v;
    for (const SimWindowTransfer& t : dev.WindowTransfers())
      if (t.window == DDRAM_GENERAL_WINDOW) v.push_back(t);
    return v;
  }
  std::vector<std::vector<uint16_t>> lignes_;
};

TEST_F(oscilloXilTest, CommandBlockOfTheCapture) {
  Valid_IT_100 = 1;
  Signal(100000);
  SimAcqClearWriteLog(dev);
  TailleBloc = 1234;   // an acquisition's block size
  RESET_SCOPE();
  Valid_IT_100 = 0;
  ASSERT_EQ(OscilloAcqXilinx.load(), 1);
  EXPECT_EQ(TailleBloc, 1234);
  EXPECT_EQ(Ecritures(REG_W_Horloge), (std::vector<uint32_t>{0, 3u | 0x80000000u}));
  // Channels 0-4 and channel 5 for an even count.
  EXPECT_EQ(NombreDeVoieScope, 6);
  EXPECT_EQ(dev.WriteRegister(REG_W_ValidVoieAcquis), 0x3Fu);
  EXPECT_EQ(dev.WriteRegister(REG_W_ValidVoieAcquis + 1), 0u);
  const int64_t l = CALCUL_TAILLE_BLOC(60000, 6);
  EXPECT_EQ(dev.WriteRegister(REG_W_NbEchantillonTotal), static_cast<uint32_t>(l));
  EXPECT_EQ(dev.WriteRegister(REG_W_NbApresDeclencheur), 500u);
  EXPECT_EQ(dev.WriteRegister(REG_W_PreDeclencheur), 524u);
  EXPECT_EQ(dev.WriteRegister(REG_W_NbBloc1024), static_cast<uint32_t>(l * 6 / (2 * TailleBloc) - 2));
  EXPECT_EQ(dev.WriteRegister(REG_W_TailleDernierBloc), static_cast<uint32_t>(TailleBloc) * 0x10001u);
  EXPECT_EQ(dev.WriteRegister(REG_W_DefiniTrigger), 2u);
  EXPECT_EQ(dev.WriteRegister(REG_W_ValiditeSeuil), 1u << 2);
  EXPECT_EQ(dev.WriteRegister(REG_W_FrontSeuil), 0u);
  EXPECT_EQ(dev.WriteRegister(REG_W_AcqDefinition), 3u);
  // The board's two thresholds of channel 2 at the level code.
  EXPECT_EQ(ValeurTrigger_Envoyer[2], static_cast<uint32_t>(ValeurTriggerScope) * 0x10001u);
  EXPECT_EQ(TriggerScopeLent, 0);
  // Cleared, then a reset pulse and the run, one bus delay after each.
  std::vector<SimAcqWrite> ecr;
  for (const SimAcqWrite& w : SimAcqWriteLog(dev))
    if (w.reg == REG_W_ECR_Acquisition) ecr.push_back(w);
  ASSERT_EQ(ecr.size(), 3u);
  EXPECT_EQ(ecr[0].value, 0u);
  EXPECT_EQ(ecr[1].value, 0x80000000u);
  EXPECT_EQ(ecr[1].dummyReadsAfter, 1);
  EXPECT_EQ(ecr[2].value, 1u);
  EXPECT_EQ(ecr[2].dummyReadsAfter, 1);
  EXPECT_TRUE(SimAcqState(dev).running);

  // Falling: the edge mask of threshold 0 holds the channel.
  Config.FrontTriggerScope = 1;
  RESET_SCOPE();
  EXPECT_EQ(dev.WriteRegister(REG_W_FrontSeuil), 1u << 2);
}

TEST_F(oscilloXilTest, TriggeredCaptureIsFetchedAndUnpacked) {
  Signal(2000);
  RESET_SCOPE();
  // Armed once the pre-trigger is filled, not before.
  dev.Advance(5000);   // 500 rows
  ATTENTE_SCOPE_TRES_RAPIDE();
  EXPECT_EQ(Ecritures(REG_W_DefiniTrigger).back(), 2u);
  ASSERT_LT(Passes(), 400);
  EXPECT_EQ(Ecritures(REG_W_DefiniTrigger).back(), 1u);
  const SimAcqEtat e = SimAcqState(dev);
  EXPECT_FALSE(e.running);
  EXPECT_EQ(e.triggerRow, 2000);
  EXPECT_EQ(e.rows, 2500);

  const uint32_t traces = NbTracesScope.load();
  LignesDuDevice();
  dev.ClearWindowTransfers();
  DEMANDE_TRACESCOPE();
  EXPECT_EQ(NbTracesScope.load(), traces + 1);
  TableEgaleAuxLignes();
  EXPECT_EQ(std::memcmp(TabCycRef, TabCyclique, sizeof TabCycRef), 0);
  // 3000 words from the screen's first row on, in window transfers of at most 2000 words; the
  // scope captures again.
  const std::vector<SimWindowTransfer> t = Transferts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].start, 1500u * 6 / 2);
  EXPECT_EQ(t[0].count + t[1].count, 3000u);
  EXPECT_EQ(t[1].start, t[0].start + t[0].count);
  EXPECT_EQ(AppelOscilloscope.load(), cOscilloResetTrigger);
  EXPECT_TRUE(SimAcqState(dev).running);
}

TEST_F(oscilloXilTest, CaptureEndingNearTheRingStartIsReadInTwoParts) {
  // Ring of 9980 rows: a trigger at row 9600 stops the run 120 rows past the ring start.
  Signal(9600);
  RESET_SCOPE();
  ASSERT_LT(Passes(200), 200);
  ASSERT_EQ(SimAcqState(dev).position, 720u);
  LignesDuDevice();
  dev.ClearWindowTransfers();
  DEMANDE_TRACESCOPE();
  TableEgaleAuxLignes();
  // The ring's last 880 rows, then its first 120: 2640 words (two window transfers) and 360.
  const std::vector<SimWindowTransfer> t = Transferts();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].start, (59880u - 5280u) / 2);
  EXPECT_EQ(t[0].count + t[1].count, 2640u);
  EXPECT_EQ(t[2].start, 0u);
  EXPECT_EQ(t[2].count, 360u);
}

TEST_F(oscilloXilTest, LevelNeverReachedIsForcedAfterOneSecond) {
  Config.ValeurTriggerScope = 95;
  Signal(0, false);   // 50000 throughout: never above 95 %
  RESET_SCOPE();
  TempsTotal_DepuisDepart.store(1000 + 199);
  EXPECT_EQ(Passes(50), 50);
  EXPECT_EQ(SimAcqState(dev).triggerRow, -1);
  TempsTotal_DepuisDepart.store(1000 + 201);
  ASSERT_LT(Passes(50), 50);
  EXPECT_TRUE(SimAcqState(dev).triggered);
  const uint32_t traces = NbTracesScope.load();
  DEMANDE_TRACESCOPE();
  EXPECT_EQ(NbTracesScope.load(), traces + 1);
}

// Nothing is drawn from a fetch that never comes (the fast thread's reads are blocked) nor from
// a capture whose position is 0; the last trace stays and the scope captures again.
TEST_F(oscilloXilTest, CapturesNotDrawn) {
  for (int r = 0; r < cLongueurCyc; ++r) TabCyclique[r][0] = 1234;
  Signal(2000);
  RESET_SCOPE();
  ASSERT_LT(Passes(), 400);
  Blocage_Lecture_DMA.store(1);
  const uint32_t traces = NbTracesScope.load();
  ClearManualSleeps();
  DEMANDE_TRACESCOPE();
  const std::vector<int64_t> attentes = ManualSleeps();
  EXPECT_EQ(attentes.size(), 2000u);
  EXPECT_EQ(attentes.front(), 1000);
  EXPECT_EQ(NbTracesScope.load(), traces);
  EXPECT_EQ(TabCyclique[999][0], 1234);
  EXPECT_EQ(AppelRecupScopeXil.load(), 0);
  EXPECT_EQ(AppelOscilloscope.load(), cOscilloResetTrigger);
  Blocage_Lecture_DMA.store(0);

  // 9980 rows end exactly at the ring's end: position 0.
  Signal(9480);
  RESET_SCOPE();
  ASSERT_LT(Passes(200), 200);
  ASSERT_EQ(SimAcqState(dev).position, 0u);
  DEMANDE_TRACESCOPE();
  EXPECT_EQ(NbTracesScope.load(), traces);
  EXPECT_EQ(TabCyclique[999][0], 1234);
  EXPECT_EQ(AppelOscilloscope.load(), cOscilloResetTrigger);
}

// Stopping the scope stops the FPGA capture.
TEST_F(oscilloXilTest, StopWritesTheRunBitOff) {
  Signal(100000);
  RESET_SCOPE();
  SimAcqClearWriteLog(dev);
  ARRET_SCOPE();
  EXPECT_EQ(Ecritures(REG_W_ECR_Acquisition), (std::vector<uint32_t>{0u}));
  EXPECT_FALSE(SimAcqState(dev).running);
  EXPECT_EQ(OscilloAcqXilinx.load(), 0);
}

}  // namespace
