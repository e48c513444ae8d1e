// The SENT/PWM settings page with the in-process screen on a private Xvfb: the two columns of
// cells read on the screen at computed places (light-grey headers and labels, white cells,
// enable cells blended with the background picture while the option is off), and an XTest
// touch on an enable cell then on "On" in the choice list, through the main loop's input path,
// reaching the simulated receiver's set-up word.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>

#include "../../ui/x11/xvfb_dispatch_fixture.h"
#include "acquisition/mapping.h"
#include "buses/sent.h"
#include "buses/services.h"
#include "core/option_vars.h"
#include "platform/bus.h"
#include "platform/fpga_regs.h"
#include "platform/fpga_sim.h"
#include "ui/liste_radio.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

class SentPwmX : public XvfbDispatchTest {
 protected:
  void SetUp() override {
    XvfbDispatchTest::SetUp();
    Vorizivuzor = 1;
    Emulation = 0;
    VersionSENT = VraiVersionSENT;
    ALLOC_RINGS_SENT();
    INIT_VORIZIVUZOR();
  }
  // Opens the page; the character height of its font from the name cell (11 of them wide).
  void Ouvrir() {
    T_FENETRE_VORIZIVUZOR();
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
      if (TAB_CONTROLE.Controle[i].Appuie == CHANGE_PWM_SENT_TEXTE) {
        h_ = TAB_CONTROLE.Controle[i].Rect.L / 11;
        break;
      }
    hr_ = 2 * h_ - 5;
    ASSERT_GT(h_, 10);
  }
  void TearDown() override {
    SetRegisterBus(nullptr);
    PCI_RegEcriture = PCI_RegLecture = REGISTERS_OFFSET;
    Vorizivuzor = 0;
    Emulation = 1;
    Blocage_Fenetre_Cyclique = 0;
    XvfbDispatchTest::TearDown();
  }
  // Cell fills carry a slight gradient: each channel within `tol`.
  static bool Proche(uint32_t a, uint32_t b, int tol = 8) {
    for (int s = 0; s < 24; s += 8)
      if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > tol) return false;
    return true;
  }
  // Left edge of a column and of cell k in it (widths 2, 3, 11, 3, 5, 5 character heights).
  int XCol(int col) const { return col == 0 ? 0 : 29 * h_ + 5; }
  int L(int k) const {
    static const int l[6] = {2, 3, 11, 3, 5, 5};
    return l[k] * h_;
  }
  int XCell(int col, int k) const {
    int x = XCol(col);
    for (int i = 0; i < k; ++i) x += L(i);
    return x;
  }
  int Y(int row) const { return FinStatusY + row * hr_; }
  bool PomperJusqua(const std::function<bool()>& fait) {
    for (int i = 0; i < 200 && !fait(); ++i) Pump(50);
    return fait();
  }
  int h_ = 0, hr_ = 0;
};

TEST_F(SentPwmX, TwoColumnsOfCellsAndDimmedEnablesWhileTheOptionIsOff) {
  PWM_SENT->SENT_ValiditeOption = 1;
  ASSERT_NO_FATAL_FAILURE(Ouvrir());
  const uint32_t gris = LIGHTGRAY & 0xFFFFFF, blanc = WHITE & 0xFFFFFF;
  for (int col = 0; col < 2; ++col) {
    // Header row: every cell light grey (a margin above its text).
    for (int k = 0; k < 6; ++k) {
      const int x = XCell(col, k) + L(k) / 2;
      EXPECT_TRUE(Proche(Ecran(x, Y(0) + 3), gris)) << col << " " << k;
    }
    // 20 channel rows of 2h - 5: grey label, white value cell, near both ends of each row.
    const int xl = XCell(col, 0) + h_, xn = XCell(col, 4) + 5 * h_ / 2;
    for (int r = 1; r <= 20; ++r) {
      for (int y : {Y(r) + 3, Y(r) + hr_ - 4}) {
        EXPECT_TRUE(Proche(Ecran(xl, y), gris)) << col << " " << r << " " << y;
        EXPECT_TRUE(Proche(Ecran(xn, y), blanc)) << col << " " << r << " " << y;
      }
    }
    // Below the 21st row the background picture again.
    EXPECT_FALSE(Proche(Ecran(xl, Y(21) + 3), gris) && Proche(Ecran(xn, Y(21) + 3), blanc)) << col;
  }
  // Between the columns: 5 pixels of background, not a cell.
  EXPECT_FALSE(Proche(Ecran(XCol(1) - 3, Y(3) + hr_ / 2), gris));
  EXPECT_TRUE(Proche(Ecran(XCol(1) + 3, Y(3) + hr_ / 2), gris));

  // Enable cell margins: white with the option on; option off, the fill at transparency 150
  // over the background picture.
  const int xe = XCell(0, 1) + 3 * h_ / 2, ye = Y(4) + 3;
  EXPECT_TRUE(Proche(Ecran(xe, ye), blanc));
  PWM_SENT->SENT_ValiditeOption = 0;
  ASSERT_NO_FATAL_FAILURE(Ouvrir());
  const uint32_t fond = EcranTest::Tampon(cCairo_ZONE_PNG)[static_cast<long>(ye) * (Stride / 4) + xe] & 0xFFFFFF;
  ASSERT_FALSE(Proche(fond, blanc, 30)) << std::hex << fond;
  const double a = 1.0 - 150.0 / 256.0;
  uint32_t attendu = 0;
  for (int s = 0; s < 24; s += 8) {
    const double b = (fond >> s) & 0xFF;
    attendu |= static_cast<uint32_t>(b + (255.0 - b) * a + 0.5) << s;
  }
  const uint32_t lu = Ecran(xe, ye);
  EXPECT_TRUE(Proche(lu, attendu, 12)) << std::hex << lu << " " << attendu;
}

TEST_F(SentPwmX, TouchOnAnEnableCellThenOnSetsTheChannelAndTheReceiver) {
  SimFpga dev;
  SetRegisterBus(&dev);
  PCI_RegEcriture = PCI_RegLecture = dev.Base() + REGISTERS_OFFSET;
  PWM_SENT->SENT_ValiditeOption = 1;
  PWM_SENT->SENT_Validite = 0;
  ASSERT_NO_FATAL_FAILURE(Ouvrir());
  ASSERT_TRUE(PomperJusqua([] { return ContexteIHM.TypeIHM == cIHM_SENTPWM; }));
  // SENT 4 (channel 23): its enable cell in column 2, row 4.
  const int c = 23;
  ASSERT_TRUE(xh::Click(Injector(), XCell(1, 1) + 3 * h_ / 2, Y(4) + hr_ / 2));
  ASSERT_TRUE(PomperJusqua([] { return ContexteIHM.ControleRadio == cControleListe; }));
  ASSERT_EQ(NombreRadio, 2);
  EXPECT_EQ(PositionRadio, 0);
  // "On", the second item of the list.
  ASSERT_TRUE(xh::Click(Injector(), RadioRectInterne.X + RadioRectInterne.L / 2,
                        RadioRectInterne.Y + HautPoliceRadio + HautPoliceRadio / 2));
  ASSERT_TRUE(PomperJusqua([] { return ContexteIHM.ControleRadio != cControleListe; }));
  EXPECT_EQ(PWM_SENT->SENT_Validite, int64_t{1} << c);
  const std::array<uint32_t, 4> tr = dev.SentSetup();
  EXPECT_EQ(tr[0], (1u << c) | 1u);
  EXPECT_EQ(tr[1], 0u);
  EXPECT_EQ(tr[2] & 0xFFFF, 0u);
  // The page is drawn again with the cell reading "On" (white, not dimmed).
  EXPECT_EQ(Blocage_Fenetre_Cyclique, 0);
}

}  // namespace
