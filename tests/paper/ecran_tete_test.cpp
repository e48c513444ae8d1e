// Paper emulation strip in the headless window image: the whole paper width fits the strip's 800
// rows, so a band anywhere across the paper shows its trace at the rows its dots map to.
#include <gtest/gtest.h>

#include <cstring>

#include "acquisition/board_tables.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/varconf.h"
#include "display/reticule_papier.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/vecteurs.h"
#include "support/assets.h"
#include "tete_fixture.h"
#include "ui/zones.h"

namespace {

class PaperStrip : public TeteTest {
 protected:
  void SetUp() override {
    TeteTest::SetUp();
    ASSERT_TRUE(CopyAssetsToRoot(root())) << "assets: " << AssetsDir();
    emul_ = EmulPapier;
    TypeEcr = 3;
    EmulPapier = 1;
    INIT_ECRAN_SANS_X();
    INIT_EMUL_TETE();
    PtrEcrTemul = 0;
    PtrLecTemul = 0;
  }
  void TearDown() override {
    LIBERER_ECRAN();
    EmulPapier = emul_;
    NoVoiesON[0] = static_cast<char>(255);
    TeteTest::TearDown();
  }
  static uint32_t Pixel(int x, int y) { return ImageFenetre[static_cast<long>(y) * LargeurFenetre + x] & 0xFFFFFFu; }
  char emul_ = 0;
};

// Screen row of a paper dot.
int Rang(int point, int points) {
  int r = 0;
  while (r < 799 && PREMIER_POINT_TEMUL(r + 1, points) <= point) ++r;
  return 799 - r;
}

TEST_F(PaperStrip, ConstantChannelDrawsItsDotsInEveryColumn) {
  ASSERT_EQ(LargeurFenetre, 1480);
  TracerBandeConstante();
  ASSERT_EQ(SimTeteNombreLignes(), 220u);
  EXPECT_EQ(LignesTemulPerdues.load(), 0u);
  // Dots 1760 and 1761 (mid-band: 200 mm + 20 mm) of 2000 share strip row 704: screen row 95.
  for (int x = 1280; x < 1480; ++x) {
    ASSERT_EQ(Pixel(x, 95), 0xFFFFFFu) << "x " << x;
    ASSERT_EQ(Pixel(x, 94), 0u) << "x " << x;
    ASSERT_EQ(Pixel(x, 96), 0u) << "x " << x;
  }
}

// The trough (code 0) and the crest (code 65535) of a full-scale signal in a band at the bottom,
// the middle or the top of the paper, for a 250 mm and a 100 mm paper grid: every column shows
// the trace's dots at their rows and nothing outside them.
TEST_F(PaperStrip, TheWholePaperWidthFitsTheStrip) {
  struct Cas {
    uint16_t grille;   // 1/40 mm
    uint8_t min, max;  // band, mm
  };
  for (const Cas& c : {Cas{10000, 0, 40}, Cas{10000, 105, 145}, Cas{10000, 210, 250}, Cas{4000, 0, 25},
                       Cas{4000, 75, 100}}) {
    for (uint16_t code : {uint16_t{0}, uint16_t{65535}}) {
      SCOPED_TRACE(testing::Message() << "grid " << c.grille << " band " << int(c.min) << ".." << int(c.max)
                                      << " code " << code);
      HautReticPapierTotalmm = c.grille;
      const int points = c.grille * 8 / 40;
      ASSERT_EQ(POINTS_PAPIER_TEMUL(), points);
      PtrEcrTemul = 0;
      PtrLecTemul = 0;
      std::memset(ImageFenetre, 0, sizeof(uint32_t) * LargeurFenetre * HauteurFenetre);
      TracerBande(c.min, c.max, code);
      // The two dots of a constant trace: at the band's bottom for 0, its top for 65535.
      const int bas = code == 0 ? 8 * c.min : 8 * c.max - 1;
      const int y0 = Rang(bas + 1, points), y1 = Rang(bas, points);
      for (int x = 1280; x < 1480; ++x) {
        for (int y = 0; y < 800; ++y) {
          const bool attendu = y >= y0 && y <= y1;
          if ((Pixel(x, y) == 0xFFFFFFu) != attendu) {
            ADD_FAILURE() << "x " << x << " y " << y << " expected " << (attendu ? "white" : "black");
            x = 1480;
            break;
          }
        }
      }
    }
  }
}

}  // namespace
