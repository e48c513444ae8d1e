// The colour picker on a private Xvfb: the centred window with its green-blue field and red
// strip on the screen, XTest touches on the field's corner, a held touch sliding down the strip,
// the black preset, and "Retour" storing the colour, running the caller's end procedure once and
// putting the screen back.
#include <gtest/gtest.h>

#include <functional>

#include "xvfb_dispatch_fixture.h"
#include "app/threads.h"
#include "ui/menu_couleur.h"
#include "ui/selecteur_couleur.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

int NbFin = 0;
void Fin() { ++NbFin; }

class CouleurXvfb : public XvfbDispatchTest {
 protected:
  void SetUp() override {
    XvfbDispatchTest::SetUp();
    ConfBase.Langue = 0;
    NbFin = 0;
    Mot = 0x00204060;
    SavCoulIHM = &Mot;
    ProcFINIHM = Fin;
    // The page that opens the picker (a settings window) holds the window key context.
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    const tRectangle tout = {0, 0, MaxEcranX, MaxEcranY, 0, 0, 0};
    PEINDRE_ZONE_ECRAN(tout, cCairo_ZONE_GRAPHIQUE, cFond);
    AFF_ZONE_LCD(tout);
    Pump(50);
  }
  void TearDown() override {
    xvfb_.SaveScreenIfFailed();
    SavCoulIHM = nullptr;
    ProcFINIHM = nullptr;
    XvfbDispatchTest::TearDown();
  }
  // Colours drawn through cairo may come one step under the word's channels.
  static bool Proche(uint32_t a, uint32_t b) {
    for (int k = 0; k < 24; k += 8) {
      const int d = static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF);
      if (d < -1 || d > 1) return false;
    }
    return true;
  }
  static constexpr uint32_t cFond = 0x00305070;
  uint32_t Mot = 0;
};

TEST_F(CouleurXvfb, PickAColourByTouchAndReturnIt) {
  CALCUL_COULEUR_IHM();
  Pump(20);
  const tRectangle w = RectFenetreCouleur;
  ASSERT_EQ(w.X, 1280 / 2 - 300);
  ASSERT_EQ(w.Y, 800 / 2 - 250);
  const int h = HauteurCarac;
  const tGeometrieCouleur g = GEOMETRIE_COULEUR();
  // The window is shown symmetrically inside its place; around it the page stays.
  for (int y : {w.Y + w.H / 2, w.Y + w.H - h})
    for (int x : {w.X + h / 2 + 1, w.X + w.L - h / 2 - 2}) EXPECT_NE(Ecran(x, y), cFond) << x << "," << y;
  for (auto [x, y] : {std::pair<int, int>{w.X - 3, w.Y + w.H / 2}, {w.X + w.L + 2, w.Y + w.H / 2},
                      {w.X + w.L / 2, w.Y - 3}, {w.X + w.L / 2, w.Y + w.H + 2}})
    EXPECT_EQ(Ecran(x, y), cFond) << x << "," << y;
  // Field and strip pixels.
  for (auto [i, j] : {std::pair<int, int>{0, 299}, {299, 0}, {150, 200}, {30, 60}})
    EXPECT_EQ(Ecran(g.Champ.X + i, g.Champ.Y + j),
              0x200000u | static_cast<uint32_t>(i * 256 / 300) << 8 | static_cast<uint32_t>(j * 256 / 300))
        << i << "," << j;
  for (int j : {0, 150, 299})
    EXPECT_EQ(Ecran(g.Bande.X + 2, g.Bande.Y + j), static_cast<uint32_t>(j * 256 / 300) << 16) << j;

  // The field's bottom-right pixel: green and blue 255.
  ASSERT_TRUE(xh::Click(Injector(), g.Champ.X + 299, g.Champ.Y + 299));
  ASSERT_TRUE(PumpJusqua([&] { return (CouleurIHMCourante & 0xFFFF) == 0xFFFF; }));
  EXPECT_EQ(CouleurIHMCourante, 0x0020FFFFu);
  const int sx = g.Temoin.X + g.Temoin.L / 2, sy = g.Temoin.Y + g.Temoin.H / 2;
  EXPECT_TRUE(PumpJusqua([&] { return Proche(Ecran(sx, sy), 0x20FFFFu); }));

  // A held touch moving down the strip: the red follows step by step.
  ASSERT_TRUE(xh::MovePointer(Injector(), g.Bande.X + 3, g.Bande.Y + 30));
  ASSERT_TRUE(xh::PressButton(Injector(), 1));
  uint32_t rougePrecedent = 0;
  for (int y : {30, 90, 150, 210, 270}) {
    ASSERT_TRUE(xh::MovePointer(Injector(), g.Bande.X + 3, g.Bande.Y + y));
    const uint32_t rouge = static_cast<uint32_t>(y * 256 / 300);
    EXPECT_TRUE(PumpJusqua([&] { return ((CouleurIHMCourante >> 16) & 0xFF) == rouge; })) << y;
    EXPECT_GT(rouge, rougePrecedent);
    rougePrecedent = rouge;
    EXPECT_TRUE(PumpJusqua([&] { return Proche(Ecran(sx, sy) & 0xFF0000, rouge << 16); })) << y;
  }
  ASSERT_TRUE(xh::ReleaseButton(Injector(), 1));
  Pump(50);

  // The sixteenth preset is black.
  ASSERT_TRUE(xh::Click(Injector(), g.Presets[15].X + 5, g.Presets[15].Y + 5));
  ASSERT_TRUE(PumpJusqua([&] { return CouleurIHMCourante == 0; }));
  EXPECT_TRUE(PumpJusqua([&] { return Proche(Ecran(sx, sy), 0); }));
  EXPECT_EQ(Mot, 0x00204060u);

  ASSERT_TRUE(xh::Click(Injector(), g.Retour.X + g.Retour.L / 2, g.Retour.Y + g.Retour.H / 2));
  ASSERT_TRUE(PumpJusqua([&] { return NbFin > 0; }));
  Pump(50);
  EXPECT_EQ(NbFin, 1);
  EXPECT_EQ(Mot, 0u);
  for (auto [x, y] : {std::pair<int, int>{640, 400}, {g.Champ.X + 10, g.Champ.Y + 10}, {sx, sy},
                      {w.X + w.L - 30, w.Y + w.H - 30}})
    EXPECT_EQ(Ecran(x, y), cFond) << x << "," << y;
}

}  // namespace
