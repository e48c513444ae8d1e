// The capture key of the graph page in the running recorder: its confirmation box closes on its
// "Retour" button, and the page's keys answer again afterwards; a keyboard key on the box acts as
// a press at the last pointer position, so it closes the box only when that lies on the button.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>
#include <vector>

#include "support/recorder.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

class CaptureBoite : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-ui-capture"; }
  bool Clair(int x, int y) {
    uint32_t rgb = 0;
    return xh::ReadPixel(Injector(), x, y, &rgb) && (rgb & 0xFF) > 0x80 && ((rgb >> 8) & 0xFF) > 0x80;
  }
  // The box lies over the middle of the black chart: most of a grid of points there is light.
  bool BoiteOuverte() {
    int clairs = 0;
    for (int dx : {-121, -3, 117})
      for (int dy : {-37, 1, 39}) clairs += Clair(640 + dx, 400 + dy);
    return clairs >= 6;
  }
  // The time-base list of the graph page opens on its key: the page's keys answer.
  bool ListeOuverte() { return Clair(830, 460) && Clair(1150, 460) && Clair(830, 95) && Clair(1150, 95); }
  // Presses (x, y) until done() holds, each press read by the program before the next.
  bool PresserJusqua(int x, int y, const std::function<bool()>& done) { return ClickUntil(x, y, done); }
  // The box of four lines is centred; its button sits H and its own width in from the right
  // edge, H above the bottom edge. Its centre, read on the open box.
  void BoutonDeLaBoite(int H, int* x, int* y) {
    const int bas = 400 - 9 * H / 2 + 9 * H;
    const int yMarge = bas - H / 3;
    int droite = 640;
    while (droite < 1270 && Clair(droite + 1, yMarge)) ++droite;
    *x = droite - H - 50;
    *y = bas - H - 3 * H / 4;
  }
  void Demarrer(int* H) {
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
    *H = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    ASSERT_GT(*H, 0);
  }
  // The page answers: its time-base key opens the list, which its first row closes.
  void LesTouchesRepondent() {
    ASSERT_TRUE(PresserJusqua(1169, 472, [&] { return ListeOuverte(); })) << "the keys do not answer";
    ASSERT_TRUE(PresserJusqua(887, 121, [&] { return !ListeOuverte(); }));
  }
  bool BoiteTientLesTouches() { return prog_.StatusNumber("contexte_touche") == cFenetreUnique; }
  // One key tap, read by the program (a key press alone: the window takes no release).
  bool Taper(KeySym k) { return SendAndWaitRead(prog_, [&] { return xh::TapKeysym(Injector(), k); }, 1); }
};

TEST_F(CaptureBoite, TheBoxClosesOnItsButtonAndTheKeysAnswerAgain) {
  int H = 0;
  ASSERT_NO_FATAL_FAILURE(Demarrer(&H));
  // The photo key, first of the column.
  ASSERT_TRUE(PresserJusqua(1115, 107, [&] { return BoiteOuverte(); }));
  int bx = 0, by = 0;
  BoutonDeLaBoite(H, &bx, &by);
  ASSERT_TRUE(PresserJusqua(bx, by, [&] { return !BoiteOuverte(); }));
  ASSERT_TRUE(WaitUntil([&] { return !BoiteOuverte(); }, 10000)) << "the box stays";
  LesTouchesRepondent();
}

// A box closed on the graph page without a form leaves no form behind: a second capture's box
// closes back to the page as the first did, its keys answering (it once took the first box for
// an open form and left the keys held by a window that was gone).
TEST_F(CaptureBoite, ASecondCaptureClosesBackToThePageToo) {
  int H = 0;
  ASSERT_NO_FATAL_FAILURE(Demarrer(&H));
  for (int capture = 0; capture < 2; ++capture) {
    ASSERT_TRUE(PresserJusqua(1115, 107, [&] { return BoiteOuverte() && BoiteTientLesTouches(); }))
        << "capture " << capture;
    int bx = 0, by = 0;
    BoutonDeLaBoite(H, &bx, &by);
    ASSERT_TRUE(PresserJusqua(bx, by, [&] { return !BoiteOuverte(); })) << "capture " << capture;
    EXPECT_TRUE(WaitUntil([&] { return !BoiteTientLesTouches(); }, 30000)) << "capture " << capture;
    const std::vector<int> forme = prog_.StatusNumbers("form");
    EXPECT_TRUE(!forme.empty() && forme[0] == 0) << "capture " << capture << " left a form open";
  }
  LesTouchesRepondent();
}

TEST_F(CaptureBoite, ReturnAndEscapeAwayFromItsButtonLeaveTheBoxOpen) {
  int H = 0;
  ASSERT_NO_FATAL_FAILURE(Demarrer(&H));
  ASSERT_TRUE(PresserJusqua(1115, 107, [&] { return BoiteOuverte() && BoiteTientLesTouches(); }));
  int bx = 0, by = 0;
  BoutonDeLaBoite(H, &bx, &by);
  // The last press lies on the photo key, outside the box: Return and Escape leave it open;
  // so do they after a press on the box's text, away from its button.
  for (int essai = 0; essai < 2; ++essai) {
    if (essai == 1)
      ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), 600, 400 - H); }));
    for (KeySym k : {XK_Return, XK_Escape}) {
      ASSERT_TRUE(Taper(k));
      EXPECT_TRUE(BoiteTientLesTouches()) << "key " << k << " after press " << essai;
      EXPECT_TRUE(BoiteOuverte()) << "key " << k << " after press " << essai;
    }
  }
  // Its button closes it, and the page's keys answer again.
  ASSERT_TRUE(PresserJusqua(bx, by, [&] { return !BoiteOuverte() && !BoiteTientLesTouches(); }));
  LesTouchesRepondent();
}

}  // namespace
