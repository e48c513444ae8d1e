// Paper graticule patterns: row selector, linear bands of each grid type, the half-millimetre
// shift of odd bands, divisions, the edge ruler, bands in either orientation, limits out of
// range, and the rebuild that waits for the bank the head is printing from.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/reticule_papier.h"
#include "paper/services.h"

namespace {

class PaperGraticule : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&Config.ReticEcran, 0, sizeof Config.ReticEcran);
    std::memset(BanquesReticule, 0, sizeof BanquesReticule);
    BanqueReticuleActive = 0;
    BanqueReticuleEnService = -1;
    Config.ReticEcran.NombreDEcran = 1;
    Config.DeHautEnBas = 1;
    Config.TypeReticule = 1;
    Config.ReticuleFinCoarse = 0;
    Config.InversionGraphiqueY = 0;
    Config.Papier_A4 = 0;
    ConfBase.ModeTracer = 0;
    RapportPapiermm = 40;
    HautReticPapierTotalmm = 10000;
    PosTraceImp = 250;
    DoubleTrait = 0;
  }
  // One band in 1/40 mm, then a rebuild.
  void Bande(int mini, int maxi) {
    Config.ReticEcran.PosEcranMin[0] = static_cast<uint16_t>(mini);
    Config.ReticEcran.PosEcranMax[0] = static_cast<uint16_t>(maxi);
    INITIALISATION_DES_RETICULES();
  }
  static const uint8_t* Motif(int kind) { return BanquesReticule[BanqueReticuleActive.load()].motif[kind]; }
};

TEST_F(PaperGraticule, RowSelectorAndTheA4MemoryTrace) {
  INITIALISATION_DES_RETICULES();
  const uint8_t* sel = BanquesReticule[BanqueReticuleActive.load()].TableauReticulePapier;
  const struct {
    int row, kind;
  } cas[] = {{0, 0},  {1, 5},  {40, 1}, {41, 6}, {8, 2},  {9, 7},  {72, 2}, {73, 7},
             {4, 3},  {5, 8},  {44, 3}, {77, 8}, {2, 4},  {3, 4},  {6, 4},  {7, 4},
             {42, 4}, {79, 4}, {48, 2}, {49, 7}};
  for (const auto& c : cas) EXPECT_EQ(sel[c.row], c.kind) << "row " << c.row;

  ConfBase.ModeTracer = 1;
  Config.Papier_A4 = 1;
  INITIALISATION_DES_RETICULES();
  sel = BanquesReticule[BanqueReticuleActive.load()].TableauReticulePapier;
  EXPECT_EQ(sel[0], 1);
  EXPECT_EQ(sel[1], 6);
  ConfBase.ModeTracer = 0;
  Config.Papier_A4 = 0;
}

// A 20 mm band at 10..30 mm (centre 20) in each grid type and variant.
TEST_F(PaperGraticule, TwentyMillimetreBandPerGridType) {
  const struct {
    int type, coarse, kind, mm;
    uint8_t octet;
  } cas[] = {
      {1, 0, 0, 15, 0x11}, {1, 0, 0, 29, 0x91}, {1, 0, 2, 16, 0x01}, {1, 0, 3, 15, 0x01},
      {1, 0, 3, 16, 0x00}, {1, 0, 3, 29, 0x80}, {1, 0, 4, 15, 0x00},
      {1, 1, 0, 15, 0x01}, {1, 1, 1, 16, 0x01}, {1, 1, 2, 16, 0x00}, {1, 1, 2, 15, 0x01},
      {1, 1, 3, 16, 0x00}, {1, 1, 3, 29, 0x80},
      {2, 0, 0, 15, 0x11}, {2, 0, 1, 16, 0x01}, {2, 0, 3, 15, 0x00}, {2, 0, 3, 20, 0x01},
      {2, 0, 3, 10, 0x01},
      {2, 1, 0, 15, 0x01}, {2, 1, 1, 16, 0x00}, {2, 1, 1, 20, 0x01}, {2, 1, 2, 10, 0x01},
      {2, 1, 3, 20, 0x00},
  };
  for (const auto& c : cas) {
    Config.TypeReticule = static_cast<char>(c.type);
    Config.ReticuleFinCoarse = static_cast<char>(c.coarse);
    Bande(400, 1200);
    EXPECT_EQ(Motif(c.kind)[c.mm], c.octet)
        << "type " << c.type << " coarse " << c.coarse << " kind " << c.kind << " mm " << c.mm;
    EXPECT_EQ(Motif(c.kind)[9], 0) << "below the band";
    EXPECT_EQ(Motif(c.kind)[30], 0) << "above the band";
    for (int k = 5; k < 10; ++k) EXPECT_EQ(Motif(k)[15], 0) << "no companion without two-dot lines";
  }
}

TEST_F(PaperGraticule, OddBandIsShiftedHalfAMillimetreExceptItsEdges) {
  Bande(400, 1400);   // 10..35 mm
  const uint8_t* ret1mm = Motif(2);
  EXPECT_EQ(ret1mm[10], 0x11) << "bottom edge dot 1 and the shifted dot 5";
  EXPECT_EQ(ret1mm[20], 0x10);
  EXPECT_EQ(ret1mm[34], 0x90) << "top edge dot 8 not shifted";
  EXPECT_EQ(ret1mm[35], 0x00);
}

TEST_F(PaperGraticule, DivisionCountsAndDivisionLines) {
  const struct {
    int largeur, n, steps;
  } cas[] = {{50, 4, 80}, {100, 10, 200}, {130, 20, 400}, {16, 4, 24}, {20, 4, 40}, {12, 4, 16}};
  for (const auto& c : cas) {
    char n = 0;
    int steps = 0;
    CALC_DIV(&n, &steps, c.largeur, 0);
    EXPECT_EQ(n, c.n) << c.largeur << " mm";
    EXPECT_EQ(steps, c.steps) << c.largeur << " mm";
  }
  Config.ReticEcran.NombreDivision[0] = 5;
  char n = 0;
  int steps = 0;
  CALC_DIV(&n, &steps, 100, 0);
  EXPECT_EQ(n, 5);
  Config.ReticEcran.NombreDivision[0] = 0;

  Config.TypeReticule = 3;
  Bande(400, 4400);   // 10..110 mm: lines every 10 mm, sub-steps every half millimetre
  EXPECT_EQ(NombreInter[0], 10);
  EXPECT_EQ(Motif(3)[20] & 1, 1) << "division line";
  EXPECT_EQ(Motif(3)[25] & 1, 0);
  EXPECT_EQ(Motif(0)[25], 0x11) << "sub-steps at dots 1 and 5";
  EXPECT_EQ(Motif(1)[25], 0x01) << "every second sub-step";
}

TEST_F(PaperGraticule, EdgeRulerAndNoGridLines) {
  Config.TypeReticule = 0;
  Bande(400, 1200);
  const uint8_t regle[5] = {254, 248, 224, 128, 128};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(Motif(k)[251], regle[k]) << "kind " << k;
    for (int mm = 0; mm < 250; ++mm) ASSERT_EQ(Motif(k)[mm], 0) << "kind " << k << " mm " << mm;
  }
  Config.ReticEcran.TypeEcranLogarithme[0] = 1;
  Bande(400, 2400);
  EXPECT_EQ(NombreInter[0], 5);
  EXPECT_NE(Motif(0)[10], 0) << "a logarithmic band is drawn with no grid type";
  Config.ReticEcran.TypeEcranLogarithme[0] = 0;
}

// Both orientations give millimetres; limits out of range never write outside the line.
TEST_F(PaperGraticule, BandLimitsInEitherOrientationAndOutOfRange) {
  Bande(400, 2400);
  EXPECT_EQ(PosEcrMin[0], 10);
  EXPECT_EQ(PosEcrMax[0], 60);
  Config.DeHautEnBas = 0;
  Bande(400, 2400);
  EXPECT_EQ(PosEcrMin[0], 190);
  EXPECT_EQ(PosEcrMax[0], 240);
  EXPECT_EQ(Motif(2)[190] & 1, 1);
  Config.DeHautEnBas = 1;

  const struct {
    int mini, maxi;
  } cas[] = {{9000, 20000}, {60000, 65535}, {2400, 400}, {0, 0}, {10000, 10000}};
  for (const auto& c : cas) {
    for (int type = 0; type <= 3; ++type) {
      Config.TypeReticule = static_cast<char>(type);
      Bande(c.mini, c.maxi);
      for (int k = 0; k < 10; ++k)
        for (int o = 256; o < OCTETS_MOTIF_RETICULE; ++o)
          ASSERT_EQ(Motif(k)[o], 0) << c.mini << ".." << c.maxi << " kind " << k;
    }
  }
}

// The rebuild never writes the bank the head tick is composing from.
TEST_F(PaperGraticule, RebuildWaitsForTheBankInService) {
  Bande(400, 1200);
  const int active = BanqueReticuleActive.load();
  const uint32_t* ligne = PRENDRE_LIGNE_RETICULE(0);
  EXPECT_EQ(ligne, reinterpret_cast<const uint32_t*>(BanquesReticule[active].motif[0]));
  // The next rebuild goes to the other bank and returns at once.
  Bande(800, 1600);
  EXPECT_NE(BanqueReticuleActive.load(), active);
  // The one after wants the bank still in service: it waits until the head lets it go.
  std::atomic<bool> fini{false};
  std::thread t([&] {
    INITIALISATION_DES_RETICULES();
    fini = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(fini.load());
  EXPECT_EQ(BanquesReticule[active].motif[0][10], 0x11) << "the printed bank is untouched";
  LACHER_RETICULE();
  t.join();
  EXPECT_TRUE(fini.load());
  EXPECT_EQ(BanqueReticuleActive.load(), active);
}

}  // namespace
