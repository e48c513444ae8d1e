// Input board settings as the simulated boards receive them: relay pulses and their 30 ms,
// command words with routing, offset DAC words, group switches from the shadow, probe
// selection, and the filter codes of the per-sample processing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/echelle_calcul.h"
#include "acquisition/mapping.h"
#include "acquisition/reglage_entree.h"
#include "acquisition/vareepr.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "fpga_fixture.h"
#include "platform/clock.h"
#include "platform/fpga_map.h"
#include "platform/fpga_regs.h"

namespace {

// One write the boards' side saw: a selection (word -1) or a word of the command area.
struct Mot {
  int word;
  uint32_t value;
  int64_t t;
  bool operator==(const Mot& o) const { return word == o.word && value == o.value; }
};

std::ostream& operator<<(std::ostream& o, const Mot& m) {
  return o << (m.word < 0 ? "select " : "word ") << m.word << "=0x" << std::hex << m.value << std::dec;
}

class BoardTest : public FpgaTest {
 protected:
  std::vector<Mot> Mots() {
    const uint32_t b = dev.Base();
    const uint32_t sel = RegisterOffset(b, REG_W_EcritureXil);
    std::vector<Mot> out;
    for (const SimWrite& w : dev.WriteLog()) {
      if (w.offset == sel) out.push_back({-1, w.value, w.timeUs});
      if (w.offset >= b && w.offset < b + 4 * 48)
        out.push_back({static_cast<int>((w.offset - b) / 4), w.value, w.timeUs});
    }
    return out;
  }
  // Sets a channel up from scratch: limits, caliber, then its board.
  void Regler(int ch) {
    CALCUL_FLOAT(static_cast<char>(ch));
    MODIF_ENT_HARD(static_cast<char>(ch));
  }
  void Effacer() {
    dev.ClearWriteLog();
    ClearManualSleeps();
  }
};

TEST_F(BoardTest, FastBoardPulsesEachRelayOnceThenOnlyTheFinalWords) {
  Boards({kSimFast});
  Start();
  VoieTension(1, 20, 0);   // 20 V caliber: 0x1c0258, relay bits 4..2 = 110
  Effacer();
  Regler(1);
  const uint32_t cmd = TabGainTens[13] | TabVoieHard[1];
  const uint32_t paire = (uint32_t{ValeurPWMEnvoyer[0]} << 16) | ValeurPWMEnvoyer[1];
  std::vector<Mot> want = {
      {-1, 7, 0}, {2, cmd & ~0x14u, 0},   // s bit 1 set: pulse 010
      {-1, 7, 0}, {2, cmd & ~0xCu, 0},    // s bit 2 set: pulse 100
      {-1, 7, 0}, {2, cmd | 28, 0},       // idle 111
      {-1, 7, 0}, {3, paire, 0},          // offset DAC of the pair
  };
  std::vector<Mot> vus = Mots();
  EXPECT_EQ(vus, want);
  ASSERT_EQ(vus.size(), want.size());
  EXPECT_EQ(vus[3].t - vus[1].t, 30000);
  EXPECT_EQ(vus[5].t - vus[3].t, 30000);
  EXPECT_EQ(ManualSleeps(), (std::vector<int64_t>{30000, 30000}));
  EXPECT_EQ(ValeurPWMEnvoyer[1], 36128);   // centred span
  EXPECT_EQ(dev.ChannelCaliber(1), 13);
  EXPECT_EQ(dev.RelayState(1), 0x18);
  EXPECT_EQ(EtatAtt[1], 6);

  // The same set-up again: no pulse.
  Effacer();
  Regler(1);
  want = {{-1, 7, 0}, {2, cmd | 28, 0}, {-1, 7, 0}, {3, paire, 0}};
  EXPECT_EQ(Mots(), want);
  EXPECT_TRUE(ManualSleeps().empty());
  EXPECT_EQ(dev.ChannelCaliber(1), 13);

  // 1 V (0x3c0248, relay bits 010): only the relay of s bit 2 changes.
  VoieTension(1, 1, 0);
  Effacer();
  Regler(1);
  vus = Mots();
  ASSERT_EQ(vus.size(), 6u);
  EXPECT_EQ(vus[1].value, TabGainTens[9] | TabVoieHard[1] | 0xCu);   // pulse 011: clear
  EXPECT_EQ(ManualSleeps(), std::vector<int64_t>{30000});
  EXPECT_EQ(dev.ChannelCaliber(1), 9);
  EXPECT_EQ(dev.RelayState(1), 0x8);
}

TEST_F(BoardTest, ChannelOnTheSecondGroupRewritesItsShadowFirst) {
  Boards({kSimFast, 0, 0, kSimFast});
  Start();
  VoieTension(0, 10, 0);
  VoieTension(6, 20, 5);
  Regler(0);
  Effacer();
  Regler(6);
  const std::vector<Mot> vus = Mots();
  ASSERT_GE(vus.size(), 51u);
  EXPECT_EQ(vus[0], (Mot{-1, 39, 0}));
  for (int w = 0; w < 48; ++w) EXPECT_EQ(vus[1 + w].word, w);   // the group's 48 shadow words
  EXPECT_EQ(vus[49], (Mot{-1, 15, 0}));
  EXPECT_EQ(vus[50].word, 2);   // slot 3 is word 0..15 of its group
  EXPECT_EQ(PaquetVoieEnCours, 1);
  EXPECT_EQ(dev.ChannelCaliber(6), VraiCalibreEntree[6] - 1);
  EXPECT_EQ(dev.ChannelCaliber(0), VraiCalibreEntree[0] - 1);
  // Back to group 0: its shadow goes out, the board of slot 0 keeps its channel.
  Effacer();
  Regler(0);
  EXPECT_EQ(Mots()[0], (Mot{-1, 39, 0}));
  EXPECT_EQ(dev.ChannelCaliber(0), VraiCalibreEntree[0] - 1);
}

TEST_F(BoardTest, OffsetDacClampsAndPacksPairs) {
  Boards({kSimFast});
  Start();
  CoefEnt[0].CoefGainPWM = CoefEnt[1].CoefGainPWM = 5000;
  CoefEnt[0].Gain[12] = CoefEnt[1].Gain[12] = 50000;
  struct Cas {
    float pair, impair;
    uint16_t dacPair, dacImpair;
  } cas[] = {
      {100, -100, 65535, 0},
      {0, 0, 36128, 36128},
      {1, -1, 41128, 31128},
  };
  for (const Cas& c : cas) {
    MODIF_HARD_DEC(0, c.pair, 12);
    MODIF_HARD_DEC(1, c.impair, 12);
    EXPECT_EQ(ValeurPWMEnvoyer[0], c.dacPair);
    EXPECT_EQ(ValeurPWMEnvoyer[1], c.dacImpair);
    EXPECT_EQ(dev.BoardWord(0, 3), (uint32_t{c.dacPair} << 16) | c.dacImpair);
  }
  // A 1000 V board turns the offset round.
  dev.FitBoard(1, kSim1000V, SimBuildEeprom(SimEepromSpec{}));
  PresenceCarte[1] = cCarte1000V;
  NbVoieParCarte[1] = 6;
  CoefEnt[6].CoefGainPWM = 5000;
  CoefEnt[6].Gain[10] = 50000;
  MODIF_HARD_DEC(6, 1, 12);
  EXPECT_EQ(ValeurPWMEnvoyer[6], 31128);
}

TEST_F(BoardTest, ProbeSelectionTwoBitsPerChannel) {
  Boards({kSimTwelve});
  Start();
  struct Cas {
    int ch;
    char kind;
    uint32_t mot;
  } cas[] = {{5, cPT500, 0x800}, {0, cPT1000, 0x803}, {1, cPT200, 0x807}, {5, cPT100, 0x007}};
  for (const Cas& c : cas) {
    Config.TypeEntree[c.ch] = c.kind;
    CHARGER_PT200(static_cast<char>(c.ch));
    EXPECT_EQ(dev.BoardWord(0, 15), c.mot) << c.ch;
  }
}

TEST_F(BoardTest, SequencesOfEachBoardKind) {
  struct Cas {
    const char* quoi;
    int kind;
    char entree;
    float range, zero;
    int filtre;
    float coupure;
    uint32_t filtreMot;
    int pulses;
    int relais;   // latched relay bits as the device holds them
  } cas[] = {
      {"fast board, 0.5 V, filter 3", kSimFast, cTension, 0.5f, 0, 3, 100, 0x1000000, 2, 0},
      // Filter setting 4 at 10 Hz or below: the lowest hardware filter; above, by the cut-off.
      {"fast board, filter 4 at 5 Hz", kSimFast, cTension, 10, 0, 4, 5, 0x2000000, 2, 0x8},
      {"fast board, filter 4 at 10 Hz", kSimFast, cTension, 10, 0, 4, 10, 0x2000000, 2, 0x8},
      {"fast board, filter 4 at 50 Hz", kSimFast, cTension, 10, 0, 4, 50, 0x1000000, 2, 0x8},
      {"fast board, filter 5 at 5 Hz", kSimFast, cTension, 10, 0, 5, 5, 0x1000000, 2, 0x8},
      {"fast board, filter 4 at 500 Hz", kSimFast, cTension, 10, 0, 4, 500, 0x800000, 2, 0x8},
      {"gauge board, voltage", kSimGauge, cTension, 0.02f, 0, 5, 50, 0x200000, 1, 0x4},
      {"1000 V board, 0..1000", kSim1000V, cTension, 1000, 500, 0, 100, 0, 2, 0x8},
      {"twelve-channel board, +-10", kSimTwelve, cTension, 20, 0, 0, 100, 0, 1, 0x4000000},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    SimFpga d;
    SimEepromSpec spec;
    spec.kind = c.kind;
    d.FitBoard(0, c.kind, SimBuildEeprom(spec));
    InstallSimDevice(&d);
    Bitstreams();
    CannedLspci();
    XILINX();
    INIT_ATTENUATEUR();
    VoieTension(2, c.range, c.zero);
    Config.TypeEntree[2] = c.entree;
    Config.TabFiltre[2] = static_cast<char>(c.filtre);
    Config.FiltrePasseBAS[2] = c.coupure;
    d.ClearWriteLog();
    ClearManualSleeps();
    Regler(2);
    EXPECT_EQ(static_cast<int>(ManualSleeps().size()), c.pulses);
    EXPECT_EQ(d.ChannelCaliber(2), VraiCalibreEntree[2] - 1);
    EXPECT_EQ(d.RelayState(2), c.relais);
    const uint32_t dernier = ValeurHardEnvoyer[2];
    if (c.kind == kSimTwelve) {
      EXPECT_EQ(dernier >> 28, 3u);                  // routing (pos + 1) << 28
      EXPECT_EQ(dernier & 0x0C000000u, 0u);          // relay bits cleared after the pulse
    } else {
      EXPECT_EQ(dernier & 0xE400E000u, TabVoieHard[2]);
    }
    if (c.kind == kSimFast) { EXPECT_EQ(dernier & 0x3C00000u, c.filtreMot); }
    if (c.kind == kSimGauge) { EXPECT_EQ(dernier & 0xB00000u, c.filtreMot); }
    EXPECT_TRUE(d.ProtocolErrors().empty()) << d.ProtocolErrors().front();
    SetRegisterBus(nullptr);
    InstallSimDevice(&dev);
  }
}

TEST_F(BoardTest, ShortRelayPulseIsAProtocolError) {
  Boards({kSimFast});
  Start();
  // Pulse a relay, then send the idle word at once.
  const uint32_t w = TabGainTens[12] | TabVoieHard[0];
  ENVOIE_XIL_ENTREE(static_cast<int>(w & ~0x14u), 0, 2);
  AdvanceManualClock(24000);
  ENVOIE_XIL_ENTREE(static_cast<int>(w | 28), 0, 2);
  TakeProtocolError("relay pulse held 24000 us");
  EXPECT_EQ(dev.RelayState(0), 0);   // not latched
}

TEST_F(BoardTest, FilterCodesOfThePerSampleProcessing) {
  Boards({kSimFast, kSimTwelve});
  Start();
  struct Cas {
    const char* quoi;
    int ch;
    char entree;
    char mode;
    int filtre;
    float coupure;
    uint8_t filtreEntree, filtreThermo;
    char typeIT;
  } cas[] = {
      {"voltage, no filter", 0, cTension, 0, 0, 100, 0, 0, 0},
      {"voltage, filter 3", 0, cTension, 0, 3, 100, 0x81, 0, 1},
      {"voltage, filter 5 at 50 Hz", 0, cTension, 0, 5, 50, 0x82, 0, 1},
      {"voltage, RMS", 0, cTension, 1, 0, 100, 0, 0, 2},
      {"counter", 1, cCompteur, 0, 3, 100, 0x81, 0, 2},
      {"twelve-channel, filter 4", 6, cTension, 0, 4, 100, 0x82, 0, 1},
      {"PT100, filter 5", 6, cPT100, 0, 5, 100, 0x83, 0x82, 2},
      {"PT100, filter 2", 6, cPT100, 0, 2, 100, 0x81, 0x80, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    VoieTension(c.ch, c.entree == cPT100 ? 200 : 10, c.entree == cPT100 ? 50 : 0);
    Config.TypeEntree[c.ch] = c.entree;
    Config.Dc_Rms_DI[c.ch] = c.mode;
    Config.TabFiltre[c.ch] = static_cast<char>(c.filtre);
    Config.FiltrePasseBAS[c.ch] = c.coupure;
    FiltreThermo[c.ch] = 0;
    Regler(c.ch);
    EXPECT_EQ(FiltreEntree[c.ch], c.filtreEntree);
    EXPECT_EQ(FiltreThermo[c.ch], c.filtreThermo);
    EXPECT_EQ(TypeEntIT[c.ch], c.typeIT);
  }
}

}  // namespace
