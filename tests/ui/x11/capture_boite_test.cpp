// The capture key of the graph page in the running recorder: its confirmation box closes on its
// "Retour" button, on Return and on Escape, and the page's keys answer again afterwards.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>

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
  enum Fermeture { kBouton, kReturn, kEscape };
  // The photo key opens the box; it closes the way given, and the page's keys answer again.
  void Fermer(Fermeture f) {
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
    const int H = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    ASSERT_GT(H, 0);
    // The photo key, first of the column.
    ASSERT_TRUE(PresserJusqua(1115, 107, [&] { return BoiteOuverte(); }));
    if (f == kBouton) {
      // The box of four lines is centred; its button sits H and its own width in from the
      // right edge, H above the bottom edge.
      const int bas = 400 - 9 * H / 2 + 9 * H;
      const int yMarge = bas - H / 3;
      int droite = 640;
      while (droite < 1270 && Clair(droite + 1, yMarge)) ++droite;
      ASSERT_TRUE(PresserJusqua(droite - H - 50, bas - H - 3 * H / 4, [&] { return !BoiteOuverte(); }));
    } else {
      // A key that came while the box was still being drawn is typed again.
      xh::MovePointer(Injector(), 500, 200);
      const KeySym k = f == kReturn ? XK_Return : XK_Escape;
      // The window takes key presses only (no releases).
      ASSERT_TRUE(PressUntilTaken(
          [&] { return SendAndWaitRead(prog_, [&] { return xh::TapKeysym(Injector(), k); }, 1); },
          [&] { return !BoiteOuverte(); }));
    }
    ASSERT_TRUE(WaitUntil([&] { return !BoiteOuverte(); }, 10000)) << "the box stays";
    // The page answers: its time-base key opens the list, which its first row closes.
    ASSERT_TRUE(PresserJusqua(1169, 472, [&] { return ListeOuverte(); })) << "the keys do not answer";
    ASSERT_TRUE(PresserJusqua(887, 121, [&] { return !ListeOuverte(); }));
  }
};

TEST_F(CaptureBoite, TheBoxClosesOnItsButtonAndTheKeysAnswerAgain) { Fermer(kBouton); }
TEST_F(CaptureBoite, TheBoxClosesOnReturn) { Fermer(kReturn); }
TEST_F(CaptureBoite, TheBoxClosesOnEscape) { Fermer(kEscape); }

}  // namespace
