// The running recorder on the simulated FPGA: the battery gauge at the status line's right end
// when the scene's converter reads a battery (its green fill sampled), none without one; and the
// graph page's autoset key confirmed, its progress box shown, then the graph page again with
// channel 0 set to a DC voltage range of the series and the scope time base of a sine slower
// than 1 Hz.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/echelle_voie.h"
#include "core/type_7381_1.h"
#include "core/varconfbase.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

struct Zone {
  int x = 0, y = 0, l = 0, h = 0;
  std::string text;
  bool ok = false;
  int CX() const { return x + l / 2; }
  int CY() const { return y + h / 2; }
};

std::string T(const tMessage* m, int line = 0) {
  ConfBase.Langue = 0;
  return POS_MESS_C(m, line);
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

class SimE2E : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-sim-e2e"; }
  void Demarrer(const std::string& scene) {
    if (!scene.empty()) {
      ASSERT_TRUE(WriteHostFile(root_ + "/platform/sim/scene", scene));
    }
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim"}));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    fin_ = static_cast<int>(prog_.StatusNumber("fin_status_y"));
  }
  // Status lines "<prefix>x,y,l,h,text" (soft keys "key=", controls "ctl=<kind>,").
  std::vector<Zone> Zones(const std::string& prefixe, bool genre) const {
    std::vector<Zone> v;
    const StatusText s = StatusText::OfRoot(root_);
    for (const StatusCtl& c : prefixe == "ctl=" && genre ? StatusControls(s) : StatusKeys(s))
      v.push_back({c.x, c.y, c.l, c.h, c.text, true});
    return v;
  }
  Zone Trouver(const std::string& prefixe, bool genre, const std::string& t) const {
    for (const Zone& z : Zones(prefixe, genre))
      if (Trim(z.text) == Trim(t)) return z;
    return {};
  }
  // Pixels of rgb in a region, each channel within 1 (cairo's rounding).
  std::vector<std::pair<int, int>> Pixels(uint32_t rgb, int x0, int y0, int l, int h) {
    std::vector<uint32_t> p;
    std::vector<std::pair<int, int>> v;
    if (!xh::ReadRegion(Injector(), x0, y0, l, h, &p)) return v;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < l; ++i) {
        const uint32_t e = p[static_cast<size_t>(j * l + i)];
        bool proche = true;
        for (int k : {0, 8, 16}) {
          const int d = static_cast<int>((e >> k) & 0xFF) - static_cast<int>((rgb >> k) & 0xFF);
          proche = proche && d >= -1 && d <= 1;
        }
        if (proche) v.push_back({x0 + i, y0 + j});
      }
    return v;
  }
  std::string Image() const { return ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf"); }
  int fin_ = 0;
};

constexpr uint32_t cVertJauge = 0x00C800;   // RGB(0, 200, 0)

// The main page keeps a status line of its own; the gauge ends it, left of the base bar's keys.
void OuvrirPagePrincipale(SimE2E* t, RecorderProcess& prog, Display* dpy) {
  ASSERT_TRUE(ClickUntilTaken(
      prog, dpy,
      [](int* x, int* y) {
        *x = 1170, *y = 35;
        return true;
      },
      [&] { return prog.StatusNumber("type_ihm") == cIHMMode; }))
      << prog.Stderr();
  (void)t;
}

TEST_F(SimE2E, BatteryGaugeAtTheStatusLineEnd) {
  Demarrer("battery=820\n");   // 12.3 V: on battery, full gauge
  OuvrirPagePrincipale(this, prog_, Injector());
  std::vector<std::pair<int, int>> vert;
  EXPECT_TRUE(WaitUntil(
      [&] {
        vert = Pixels(cVertJauge, 0, 0, 1280, fin_);
        return vert.size() > 40;
      },
      15000))
      << vert.size();
  xvfb_.SaveScreen("battery-gauge");
  // The fill lies inside the icon at the right end of the status line (the icon 2 pixels from
  // it, the fill 3 pixels inside the icon), within the line's height.
  int sx = 0, sy = 0, sl = 0, sh = 0;
  ASSERT_EQ(sscanf(prog_.Statut()["rect_status"].c_str(), "%d,%d,%d,%d", &sx, &sy, &sl, &sh), 4);
  int xmin = 1280, xmax = 0, ymin = 800, ymax = 0;
  for (auto [x, y] : vert) {
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
  }
  EXPECT_EQ(xmax, sx + sl - 2 - 3) << xmin << ".." << xmax;
  EXPECT_GT(xmin, sx + sl - 2 - 64);
  EXPECT_GE(ymin, sy);
  EXPECT_LT(ymax, sy + sh);
}

TEST_F(SimE2E, NoBatteryNoGauge) {
  Demarrer("");
  OuvrirPagePrincipale(this, prog_, Injector());
  // The page drawn and its status line refreshed a few times.
  const long long passes = prog_.StatusNumber("main_passes");
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("main_passes") > passes + 50; }, 15000));
  EXPECT_TRUE(Pixels(cVertJauge, 0, 0, 1280, fin_).empty());
}

TEST_F(SimE2E, AutosetKeySetsChannelZeroAndTheScopeTimeBase) {
  // A set-up that autoset must change: time base 2 ms, channel 0 on the 1000 V range.
  const char* build = getenv("VKR_BUILD_DIR");
  ASSERT_NE(build, nullptr);
  const std::string poke = "VKR_ROOT=" + root_ + " " + build + "/tools/vkr-cnf poke " +
                           std::to_string(offsetof(tConfig_7381_1, BaseDeTempsScope)) + " " + std::to_string(c2msec) + " " +
                           std::to_string(offsetof(tConfig_7381_1, RangVoie) + 2) + " 0x7A " +
                           std::to_string(offsetof(tConfig_7381_1, RangVoie) + 3) + " 0x44";
  ASSERT_EQ(std::system(poke.c_str()), 0) << poke;
  Demarrer("");
  // The graph page from the main page's F(t) button.
  OuvrirPagePrincipale(this, prog_, Injector());
  ASSERT_TRUE(ClickUntil(
      [&](int* x, int* y) {
        const Zone b = Trouver("ctl=", true, T(&M_GrapheFt));
        *x = b.CX(), *y = b.CY();
        return b.ok;
      },
      [&] { return prog_.StatusNumber("type_ihm") == cIHMGraphique; }))
      << prog_.Stderr();
  const std::string autoset = T(&M_AutoSet, 0);
  ASSERT_TRUE(WaitUntil([&] { return Trouver("key=", false, autoset).ok; }, 20000));
  const size_t bdt = offsetof(tConfig_7381_1, BaseDeTempsScope);
  const std::string avant = Image();
  ASSERT_GT(avant.size(), bdt);
  ASSERT_NE(avant[bdt], 25);
  // The key asks for a confirmation box; its "Valider" starts the run.
  ASSERT_TRUE(ClickUntil(
      [&](int* x, int* y) {
        const Zone k = Trouver("key=", false, autoset);
        *x = k.CX(), *y = k.CY();
        return k.ok;
      },
      [&] { return Trouver("ctl=", true, T(&M_Valider)).ok; }));
  const Zone valider = Trouver("ctl=", true, T(&M_Valider));
  // The confirmation box is centred; the progress box, without buttons, replaces it at the same
  // centre. The status file is not written while the run holds the main loop: the screen and the
  // set-up file tell the run is on.
  uint32_t bouton = 0;
  ASSERT_TRUE(xh::ReadPixel(Injector(), valider.x + 3, valider.y + 3, &bouton));
  ASSERT_TRUE(xh::Click(Injector(), valider.CX(), valider.CY()));
  auto bandeBleue = [&] {
    std::vector<uint32_t> col;
    if (!xh::ReadRegion(Injector(), 640, 200, 1, 200, &col)) return false;
    for (uint32_t p : col) {
      const int r = (p >> 16) & 0xFF, b = p & 0xFF;
      if (b > r + 60 && b > 200) return true;
    }
    return false;
  };
  ASSERT_TRUE(WaitUntil(
      [&] {
        uint32_t p = 0;
        const std::string img = Image();
        return xh::ReadPixel(Injector(), valider.x + 3, valider.y + 3, &p) && p != bouton && bandeBleue() &&
               img.size() > bdt && img[bdt] != 25;
      },
      20000));
  xvfb_.SaveScreen("autoset-in-progress");
  // Then the graph page, and the image holds the result.
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::string img = Image();
        return img.size() > bdt && img[bdt] == 25 && prog_.StatusNumber("type_ihm") == cIHMGraphique &&
               prog_.StatusNumber("contexte_touche") != cFenetreUnique;
      },
      120000))
      << prog_.Stderr();
  xvfb_.SaveScreen("autoset-done");
  const std::string img = Image();
  EXPECT_EQ(img[offsetof(tConfig_7381_1, TypeEntree)], cTension);
  EXPECT_EQ(img[offsetof(tConfig_7381_1, Dc_Rms_DI)], 0);
  float range = 0;
  std::memcpy(&range, img.data() + offsetof(tConfig_7381_1, RangVoie), sizeof range);
  bool serie = false;
  for (int k = 7; k <= 21; ++k) serie = serie || range == TabCalNorm[k];
  // Which range of the series: the running program's passes watch 600 ms of real time after
  // each change, and on a loaded machine the stream may bring no new sample in that time (the
  // range then follows the one code read), so the smallest range holding the signal is checked
  // in virtual time, in process.
  EXPECT_TRUE(serie) << range;
}

}  // namespace
