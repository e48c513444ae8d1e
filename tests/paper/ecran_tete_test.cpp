// Paper emulation strip in the headless window image: a constant channel in the band 200..240 mm
// at 10 mm/s draws its two dots as a white pair on black in every column of the strip.
#include <gtest/gtest.h>

#include <cstring>

#include "acquisition/board_tables.h"
#include "acquisition/loop_hooks.h"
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

TEST_F(PaperStrip, ConstantChannelDrawsItsDotsInEveryColumn) {
  ASSERT_EQ(LargeurFenetre, 1480);
  TracerBandeConstante();
  ASSERT_EQ(SimTeteNombreLignes(), 220u);
  EXPECT_EQ(LignesTemulPerdues.load(), 0u);
  for (int x = 1280; x < 1480; ++x) {
    ASSERT_EQ(Pixel(x, 287), 0xFFFFFFu) << "x " << x;
    ASSERT_EQ(Pixel(x, 286), 0xFFFFFFu) << "x " << x;
    ASSERT_EQ(Pixel(x, 285), 0u) << "x " << x;
  }
}

}  // namespace
