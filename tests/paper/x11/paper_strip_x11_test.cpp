// Paper emulation strip on a real X window (Xvfb 1480x800x24, paper emulation on): a constant
// channel in the band 200..240 mm at 10 mm/s draws its dots as a white row on black in every
// column of the 200 pixels right of the screen, read back with XGetImage.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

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
#include "support/xdisplay.h"
#include "../tete_fixture.h"
#include "ui/couleurs.h"
#include "ui/primitives.h"
#include "ui/zones.h"
#include "xharness/xcapture.h"

namespace {

class PaperStripX : public TeteTest {
 protected:
  void SetUp() override {
    TeteTest::SetUp();
    ASSERT_TRUE(CopyAssetsToRoot(root())) << "assets: " << AssetsDir();
    std::string err;
    ASSERT_TRUE(xvfb_.Start(1480, 800, &err)) << err;
    setenv("DISPLAY", xvfb_.Name().c_str(), 1);
    emul_ = EmulPapier;
    TypeEcr = 3;
    EmulPapier = 1;
    std::snprintf(FolderPNG, sizeof FolderPNG, "png/");
    INIT_ECRAN();
    DEFINI_COULEUR();
    INIT_EMUL_TETE();
    PtrEcrTemul = 0;
    PtrLecTemul = 0;
  }
  void TearDown() override {
    xvfb_.SaveScreenIfFailed();
    LIBERER_ECRAN();
    EmulPapier = emul_;
    NoVoiesON[0] = static_cast<char>(255);
    TeteTest::TearDown();
  }
  ScopedXvfb xvfb_;
  char emul_ = 0;
};

TEST_F(PaperStripX, ConstantChannelDrawsItsDotsInEveryColumn) {
  ASSERT_NE(DisplayX11, nullptr);
  ASSERT_EQ(LargeurFenetre, 1480);
  TracerBandeConstante();
  ASSERT_EQ(SimTeteNombreLignes(), 220u);
  EXPECT_EQ(LignesTemulPerdues.load(), 0u);
  // Dots 1760 and 1761 (mid-band: 200 mm + 20 mm) of the 2000 of the paper share strip row 704,
  // screen row 95.
  XSync(DisplayX11, False);
  std::vector<uint32_t> v;
  ASSERT_TRUE(xh::ReadRegion(xvfb_.Injector(), 1280, 94, 200, 3, &v));
  ASSERT_EQ(v.size(), 600u);
  int fautes = 0;
  for (int x = 0; x < 200 && fautes < 5; ++x) {
    const uint32_t dessus = v[x], ligne = v[200 + x], dessous = v[400 + x];
    if (ligne != 0xFFFFFFu || dessus != 0u || dessous != 0u) {
      ++fautes;
      ADD_FAILURE() << "x " << 1280 + x << ": " << xh::FormatRgb(dessus) << " " << xh::FormatRgb(ligne) << " "
                    << xh::FormatRgb(dessous);
    }
  }
}

// The strip and the screen share one X graphics context, and the screen's fills skip setting a
// colour the context is believed to hold: a fill in the colour given last before the strip, or
// before the screen was opened again, keeps that colour (it was drawn black).
TEST_F(PaperStripX, ScreenFillKeepsItsColourAfterTheStripAndAReopenedScreen) {
  ASSERT_NE(DisplayX11, nullptr);
  const uint32_t gris = 0xFFE6E6E6u;
  auto remplir = [&](int x) {
    CHANGE_CAIRO(cCairo_0);
    CoulCar = CoulFond = gris;
    TESTCOLOR();
    bar(x, 100, x + 30, 130);
    XSync(DisplayX11, False);
    uint32_t rgb = 0;
    EXPECT_TRUE(xh::ReadPixel(xvfb_.Injector(), x + 15, 115, &rgb));
    return rgb;
  };
  EXPECT_EQ(remplir(100), gris & 0xFFFFFFu);
  TracerBandeConstante();
  EXPECT_EQ(remplir(200), gris & 0xFFFFFFu) << "after the strip";
  LIBERER_ECRAN();
  INIT_ECRAN();
  ASSERT_NE(DisplayX11, nullptr);
  EXPECT_EQ(remplir(300), gris & 0xFFFFFFu) << "after the screen was opened again";
}

}  // namespace
