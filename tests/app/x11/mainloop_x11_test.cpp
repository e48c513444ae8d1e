// X11 event pump on a private Xvfb: events are queued on a window of the pump's own connection
// (XSendEvent), then APPEL_X11 is called with the countdowns set by hand.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <cstring>
#include <vector>

#include "acquisition/mapping.h"
#include "app/boucle.h"
#include "core/lumiere.h"
#include "app/ticks.h"
#include "core/varconfbase.h"
#include "platform/bus.h"
#include "platform/fpga_regs.h"
#include "support/xdisplay.h"
#include "ui/contexte_ihm.h"
#include "ui/touche.h"
#include "ui/zones.h"

namespace {

class mainloopX11Test : public XDisplayTest {
 protected:
  void SetUp() override {
    XDisplayTest::SetUp();
    dpy_ = XOpenDisplay(DisplayName());
    ASSERT_NE(dpy_, nullptr);
    win_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 200, 200, 0, 0, 0);
    XSelectInput(dpy_, win_, KeyPressMask | ButtonPressMask | ButtonReleaseMask | ExposureMask);
    XMapWindow(dpy_, win_);
    XSync(dpy_, False);
    XEvent ev;
    while (XPending(dpy_)) XNextEvent(dpy_, &ev);   // the first Expose
    DisplayX11 = dpy_;
    SetRegisterBus(nullptr);
    ResetEmulationBus();
    Simul_Voie = 1;
    PCI_BAR0 = 0;
    std::memset(&ConfBase, 0, sizeof ConfBase);
    BufferLumiere = 4;
    Info_Touche = 0;
    TchSouris = 0;
    AppelClavierX11 = 0;
  }
  void TearDown() override {
    DisplayX11 = nullptr;
    if (dpy_) XCloseDisplay(dpy_);
    XDisplayTest::TearDown();
  }
  void Touche(unsigned keycode) {
    XEvent ev = {};
    ev.xkey.type = KeyPress;
    ev.xkey.display = dpy_;
    ev.xkey.window = win_;
    ev.xkey.root = DefaultRootWindow(dpy_);
    ev.xkey.keycode = keycode;
    ev.xkey.same_screen = True;
    XSendEvent(dpy_, win_, False, KeyPressMask, &ev);
    XSync(dpy_, False);
  }
  void Bouton(int type, unsigned bouton, int x, int y) {
    XEvent ev = {};
    ev.xbutton.type = type;
    ev.xbutton.display = dpy_;
    ev.xbutton.window = win_;
    ev.xbutton.root = DefaultRootWindow(dpy_);
    ev.xbutton.button = bouton;
    ev.xbutton.x = x;
    ev.xbutton.y = y;
    ev.xbutton.same_screen = True;
    XSendEvent(dpy_, win_, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &ev);
    XSync(dpy_, False);
  }
  // The dispatch's state with no press held and no repeat going.
  void SansPression() {
    Ancienne_Touche = 0;
    Nb_Zero_Touche_Zero = 12;
    ContexteIHM.Auto_Repeat = 0;
    Cycle_Temps = 1;
    Nb_Cycles = 1;
  }
  void Pompe() {
    AppelClavierX11 = 0;
    APPEL_X11();
  }
  Display* dpy_ = nullptr;
  Window win_ = 0;
};

TEST_F(mainloopX11Test, KeyCodesThroughTheTable) {
  const KeyCode a = XKeysymToKeycode(dpy_, XK_a);
  const std::pair<unsigned, uint16_t> cas[] = {
      {67, 2000}, {76, 2009}, {95, 2010}, {96, 2011}, {111, 2100}, {116, 2103},
      {110, 6666}, {78, 6666}, {a, 'a'}};
  for (const auto& c : cas) {
    Info_Touche = 0;
    Action_Faite = 1;
    Touche(c.first);
    Pompe();
    EXPECT_EQ(Info_Touche, c.second) << "X key code " << c.first;
    EXPECT_EQ(Action_Faite, 0);
    EXPECT_EQ(AppelClavierX11.load(), 8);
  }
}

TEST_F(mainloopX11Test, RateLimitAndOnePressPerPoll) {
  Touche(67);
  AppelClavierX11 = 3;
  APPEL_X11();   // not yet allowed: the queue is left alone
  EXPECT_EQ(Info_Touche, 0);
  EXPECT_EQ(XPending(dpy_), 1);
  Pompe();
  EXPECT_EQ(Info_Touche, 2000);

  Bouton(ButtonPress, 1, 10, 11);
  Bouton(ButtonPress, 3, 20, 21);
  Pompe();
  EXPECT_EQ(TchSouris, 1001);
  EXPECT_EQ(PositionSourisX, 10);
  EXPECT_EQ(PositionSourisY, 11);
  APPEL_X11();   // within 40 ms: nothing
  EXPECT_EQ(TchSouris, 1001);
  Pompe();       // the next allowed poll reads the second press
  EXPECT_EQ(TchSouris, 1002);
  EXPECT_EQ(PositionSourisX, 20);
  Bouton(ButtonRelease, 3, 20, 21);
  Pompe();
  EXPECT_EQ(TchSouris, 0);
}

TEST_F(mainloopX11Test, KeyOnADarkScreenWakesItAndStaysPending) {
  BufferLumiere = 1;
  const KeyCode a = XKeysymToKeycode(dpy_, XK_a);
  const KeyCode b = XKeysymToKeycode(dpy_, XK_b);
  Touche(a);
  Touche(b);
  Pompe();
  EXPECT_EQ(BufferLumiere, 4);
  EXPECT_EQ(BusRead32(RegisterOffset(0, 2)), 64u);
  EXPECT_EQ(Info_Touche, 'a');
  EXPECT_EQ(XPending(dpy_), 1);   // the rest of the queue waits
  Pompe();
  EXPECT_EQ(Info_Touche, 'b');
}

// Keys typed faster than the poll rate are each delivered, in order, one per poll.
TEST_F(mainloopX11Test, KeysQueuedWithinOnePollAreEachDelivered) {
  const KeySym touches[] = {XK_a, XK_b, XK_c};
  for (KeySym k : touches) Touche(XKeysymToKeycode(dpy_, k));
  for (KeySym k : touches) {
    Pompe();
    EXPECT_EQ(Info_Touche, static_cast<uint16_t>(k));
    Info_Touche = 0;   // handled by the pass
  }
  EXPECT_EQ(XPending(dpy_), 0);
}

// Two clicks queued faster than the poll (the second press arrives with the first release):
// the dispatch sees the release, so the second press is a new press and not the first one held,
// on a repeating control (a field's "+", which sets the repeat when it acts) too.
TEST_F(mainloopX11Test, TwoClicksInOneBurstAreTwoPresses) {
  for (const bool repete : {false, true}) {
    SCOPED_TRACE(repete ? "repeating control" : "plain control");
    SansPression();
    Bouton(ButtonPress, 1, 10, 11);
    Bouton(ButtonRelease, 1, 10, 11);
    Bouton(ButtonPress, 1, 10, 11);
    Bouton(ButtonRelease, 1, 10, 11);
    int presses = 0;
    for (int passe = 0; passe < 8 && (XPending(dpy_) > 0 || passe == 0); ++passe) {
      Pompe();
      AppelTouche = 0;   // what the pass's dispatch does with it
      LECTURE_TOUCHE_PC();
      if (Info_Touche == 1001) {
        ++presses;
        if (repete) ContexteIHM.Auto_Repeat = 1;
      }
      Info_Touche = 0;
    }
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(TchSouris, 0);
    EXPECT_EQ(XPending(dpy_), 0);
  }
}

// A press on a repeating control (a "+" or "-" of a field): its release is read by the poll
// only 40 ms later, after which the dispatch's 25 ms reads would already have repeated it. A
// release already in the queue ends the press before a repeat; a press still held repeats.
TEST_F(mainloopX11Test, ATapOnARepeatingControlActsOnceAndAHeldPressRepeats) {
  for (const bool relache : {true, false}) {
    SCOPED_TRACE(relache ? "tap" : "held");
    SansPression();
    Bouton(ButtonPress, 1, 10, 11);
    if (relache) Bouton(ButtonRelease, 1, 10, 11);
    Pompe();   // the press; the next poll is 40 ms away
    int actes = 0;
    for (int lecture = 0; lecture < 4; ++lecture) {   // the dispatch's reads before that poll
      LECTURE_TOUCHE_PC();
      if (Info_Touche == 1001) {
        ++actes;
        ContexteIHM.Auto_Repeat = 1;   // what a repeating control's action sets
      }
      Info_Touche = 0;
    }
    if (relache) {
      EXPECT_EQ(actes, 1);
      EXPECT_EQ(TchSouris, 0);
    } else {
      EXPECT_GE(actes, 2);
      Bouton(ButtonRelease, 1, 10, 11);
      Pompe();
    }
    EXPECT_EQ(XPending(dpy_), 0);
  }
}

TEST_F(mainloopX11Test, ResetCornerOnlyAboveAndRightOfItsEdges) {
  const struct {
    int x, y;
    bool coin;
  } cas[] = {{991, 69, true}, {1200, 30, true}, {990, 30, false}, {1200, 70, false},
             {10, 10, false}};
  for (const auto& c : cas) {
    TchSouris = 0;
    AppelClavierX11 = 8;   // the reset poll lifts the rate limit itself
    Bouton(ButtonPress, 1, c.x, c.y);
    EXPECT_EQ(SOURIS_ENFONCER_RESET(), c.coin) << c.x << "," << c.y;
    Bouton(ButtonRelease, 1, c.x, c.y);
    Pompe();
  }
}


// A drag reads where the held press is now; when the loop lags behind the input, the press may
// have ended already (its release queued) and the button seen down be the next press elsewhere:
// the drag then keeps its last place, and follows the new press once the release is taken.
TEST_F(mainloopX11Test, ADragEndedInTheQueueDoesNotJumpToTheNextPress) {
  FenetreX11 = win_;
  auto bouton = [&](bool bas) { XTestFakeButtonEvent(dpy_, 1, bas ? True : False, CurrentTime); };
  XTestFakeMotionEvent(dpy_, -1, 150, 150, CurrentTime);
  bouton(true);
  bouton(false);
  XTestFakeMotionEvent(dpy_, -1, 20, 20, CurrentTime);
  bouton(true);
  XSync(dpy_, False);
  PositionSourisX = 150;
  PositionSourisY = 150;
  POINTEUR_TENU();
  EXPECT_EQ(PositionSourisX, 150);
  EXPECT_EQ(PositionSourisY, 150);
  XEvent ev;
  do XNextEvent(dpy_, &ev);
  while (ev.type != ButtonRelease);
  POINTEUR_TENU();
  EXPECT_EQ(PositionSourisX, 20);
  EXPECT_EQ(PositionSourisY, 20);
  bouton(false);
  XSync(dpy_, False);
  FenetreX11 = 0;
}

}  // namespace
