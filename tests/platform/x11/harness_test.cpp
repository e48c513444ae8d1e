// The X harness end to end: a probe client on a private Xvfb, pixels read back, XTest input
// received by the probe, the same through the vkr-xinput and vkr-xshot tools, and the
// screenshot a failing test leaves.
// gtest before the X headers: Xlib's macros (None, Bool) break gtest's own declarations.
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/xdisplay.h"
#include "tests/support/xprobe.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;

class HarnessTest : public XDisplayTest {
 protected:
  void SetUp() override {
    XDisplayTest::SetUp();
    if (HasFatalFailure()) return;
    std::string err;
    ASSERT_TRUE(probe_.Open(DisplayName(), &err)) << err;
    probe_.FillRect(100, 100, 200, 50, kRed);
  }

  uint32_t Pixel(int x, int y) {
    uint32_t rgb = 0xDEADBEEF;
    EXPECT_TRUE(xh::ReadPixel(Injector(), x, y, &rgb)) << "(" << x << ", " << y << ")";
    return rgb;
  }

  // $VKR_BUILD_DIR/tools/<name>; without the variable, beside this test's build folder.
  std::string Tool(const char* name) {
    const char* dir = getenv("VKR_BUILD_DIR");
    std::string build = dir && *dir ? dir : "";
    if (build.empty()) {
      char exe[4096];
      ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
      build = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string("./tests/x");
      build.resize(build.rfind('/'));  // build/tests
      build.resize(build.rfind('/'));  // build
    }
    return build + "/tools/" + name;
  }

  // Runs a tool against this test's display; returns its exit code.
  int RunTool(const char* name, std::vector<std::string> args, std::string* out = nullptr) {
    std::vector<std::string> argv = {Tool(name), "--display", DisplayName()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string err;
    int rc = xh::RunCapture(argv, {}, 30000, out, &err);
    if (rc != 0) printf("%s: %s", name, err.c_str());
    return rc;
  }

  // Key presses other than modifiers (Shift comes with shifted keys).
  std::vector<ProbeEvent> KeyPresses() {
    std::vector<ProbeEvent> got;
    for (const ProbeEvent& e : probe_.Of(KeyPress))
      if (!IsModifierKey(e.sym)) got.push_back(e);
    return got;
  }

  void ExpectKeys(const std::vector<KeySym>& want) {
    probe_.WaitUntil([&] { return KeyPresses().size() >= want.size(); }, 5000);
    std::vector<ProbeEvent> got = KeyPresses();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
      EXPECT_EQ(got[i].sym, want[i]) << "key " << i << " is " << XKeysymToString(got[i].sym);
  }

  XProbe probe_;
};

TEST_F(HarnessTest, ProbeDrawingReadsBackAtItsEdges) {
  EXPECT_EQ(xh::ScreenWidth(Injector()), 1280);
  EXPECT_EQ(xh::ScreenHeight(Injector()), 800);
  struct Case {
    int x, y;
    uint32_t rgb;
  } cases[] = {
      {150, 120, kRed},  {50, 50, XProbe::kBackground},   // the two named points
      {100, 100, kRed},  {299, 149, kRed},                // first and last pixel of the rectangle
      {99, 100, XProbe::kBackground}, {300, 120, XProbe::kBackground},
      {150, 150, XProbe::kBackground}, {1279, 799, XProbe::kBackground},
  };
  for (const Case& c : cases)
    EXPECT_EQ(xh::FormatRgb(Pixel(c.x, c.y)), xh::FormatRgb(c.rgb)) << c.x << ", " << c.y;

  // Off-screen reads fail instead of returning a colour.
  uint32_t rgb;
  EXPECT_FALSE(xh::ReadPixel(Injector(), 1280, 0, &rgb));
  EXPECT_FALSE(xh::ReadPixel(Injector(), 0, -1, &rgb));

  std::vector<uint32_t> region;
  ASSERT_TRUE(xh::ReadRegion(Injector(), 298, 148, 4, 3, &region));
  ASSERT_EQ(region.size(), 12u);
  EXPECT_EQ(region[0], kRed);                  // (298, 148)
  EXPECT_EQ(region[1], kRed);                  // (299, 148)
  EXPECT_EQ(region[2], XProbe::kBackground);   // (300, 148)
  EXPECT_EQ(region[4 + 1], kRed);              // (299, 149)
  EXPECT_EQ(region[8 + 1], XProbe::kBackground);  // (299, 150)
}

TEST_F(HarnessTest, XTestInputReachesTheProbe) {
  ASSERT_TRUE(xh::Click(Injector(), 640, 400));
  ASSERT_TRUE(probe_.WaitFor(ButtonRelease, 1, 5000));
  std::vector<ProbeEvent> presses = probe_.Of(ButtonPress);
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].button, 1u);
  EXPECT_EQ(presses[0].x, 640);
  EXPECT_EQ(presses[0].y, 400);
  EXPECT_EQ(probe_.Of(ButtonRelease)[0].x, 640);

  // Separate press and release with a move in between, other button.
  ASSERT_TRUE(xh::MovePointer(Injector(), 10, 20));
  ASSERT_TRUE(xh::PressButton(Injector(), 3));
  ASSERT_TRUE(xh::MovePointer(Injector(), 30, 40));
  ASSERT_TRUE(xh::ReleaseButton(Injector(), 3));
  ASSERT_TRUE(probe_.WaitFor(ButtonRelease, 2, 5000));
  ProbeEvent press = probe_.Of(ButtonPress).back(), release = probe_.Of(ButtonRelease).back();
  EXPECT_EQ(press.button, 3u);
  EXPECT_EQ(press.x, 10);
  EXPECT_EQ(press.y, 20);
  EXPECT_EQ(release.x, 30);
  EXPECT_EQ(release.y, 40);

  // Plain key, a shifted one, a name, and keysyms no key of the keymap produces
  // (bound to a spare keycode on the fly).
  ASSERT_TRUE(xh::TapKeysym(Injector(), xh::ParseKeysym("a")));
  ASSERT_TRUE(xh::TapKeysym(Injector(), XK_A));
  ASSERT_TRUE(xh::TapKeysym(Injector(), xh::ParseKeysym("Return")));
  ASSERT_TRUE(xh::TypeText(Injector(), "é!\xE2\x82\xAC"));  // é ! €
  ExpectKeys({XK_a, XK_A, XK_Return, XK_eacute, XK_exclam, 0x10020AC});
  EXPECT_EQ(probe_.Of(KeyPress)[0].text, "a");

  // Malformed UTF-8 and control characters are refused, nothing typed.
  probe_.ClearEvents();
  EXPECT_FALSE(xh::TypeText(Injector(), "\xC3"));
  EXPECT_FALSE(xh::TypeText(Injector(), "\x01"));
  EXPECT_EQ(xh::ParseKeysym("no_such_key"), static_cast<KeySym>(NoSymbol));
  EXPECT_EQ(xh::ParseKeysym(","), static_cast<KeySym>(XK_comma));
  EXPECT_EQ(xh::ParseKeysym("0x61"), static_cast<KeySym>(XK_a));
}

TEST_F(HarnessTest, ToolsInjectAndRead) {
  ASSERT_EQ(RunTool("vkr-xinput", {"click", "640", "400"}), 0);
  ASSERT_TRUE(probe_.WaitFor(ButtonRelease, 1, 5000));
  ProbeEvent click = probe_.Of(ButtonPress).at(0);
  EXPECT_EQ(click.button, 1u);
  EXPECT_EQ(click.x, 640);
  EXPECT_EQ(click.y, 400);

  ASSERT_EQ(RunTool("vkr-xinput", {"press", "10", "20", "2"}), 0);
  ASSERT_EQ(RunTool("vkr-xinput", {"move", "15", "25"}), 0);
  ASSERT_EQ(RunTool("vkr-xinput", {"release", "30", "40", "2"}), 0);
  ASSERT_TRUE(probe_.WaitFor(ButtonRelease, 2, 5000));
  EXPECT_EQ(probe_.Of(ButtonPress).at(1).button, 2u);
  EXPECT_EQ(probe_.Of(ButtonPress).at(1).x, 10);
  EXPECT_EQ(probe_.Of(ButtonRelease).at(1).x, 30);
  EXPECT_EQ(probe_.Of(ButtonRelease).at(1).y, 40);

  ASSERT_EQ(RunTool("vkr-xinput", {"key", "a"}), 0);
  ASSERT_EQ(RunTool("vkr-xinput", {"type", "Hi!"}), 0);
  ExpectKeys({XK_a, XK_H, XK_i, XK_exclam});

  std::string out;
  ASSERT_EQ(RunTool("vkr-xshot", {"--pixel", "150", "120"}, &out), 0);
  EXPECT_EQ(out, "0xFF0000\n");
  ASSERT_EQ(RunTool("vkr-xshot", {"--pixel", "50", "50"}, &out), 0);
  EXPECT_EQ(out, "0x202020\n");

  // A whole-screen PNG and a region PNG, read back with cairo at computed points.
  char dir[] = "/tmp/vkr-xshot-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string full = std::string(dir) + "/sub/full.png", part = std::string(dir) + "/part.png";
  ASSERT_EQ(RunTool("vkr-xshot", {full}), 0);
  ASSERT_EQ(RunTool("vkr-xshot", {part, "--region", "90", "90", "20", "20"}), 0);
  auto png_pixel = [](const std::string& path, int x, int y, int* w, int* h) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    uint32_t v = 0xDEADBEEF;
    *w = *h = 0;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
      *w = cairo_image_surface_get_width(s);
      *h = cairo_image_surface_get_height(s);
      const unsigned char* row =
          cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
      v = reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }
    cairo_surface_destroy(s);
    return v;
  };
  int w, h;
  EXPECT_EQ(png_pixel(full, 150, 120, &w, &h), kRed);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 800);
  EXPECT_EQ(png_pixel(full, 50, 50, &w, &h), XProbe::kBackground);
  EXPECT_EQ(png_pixel(part, 9, 9, &w, &h), XProbe::kBackground);  // (99, 99)
  EXPECT_EQ(png_pixel(part, 10, 10, &w, &h), kRed);                // (100, 100)
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 20);
  unlink(full.c_str());
  unlink(part.c_str());
  rmdir((std::string(dir) + "/sub").c_str());
  rmdir(dir);

  // Errors: bad usage is 2, a pixel off the screen or a dead display is 1.
  struct Bad {
    const char* tool;
    std::vector<std::string> args;
    int rc;
  } bad[] = {
      {"vkr-xinput", {"click", "1"}, 2},       {"vkr-xinput", {"key", "no_such_key"}, 2},
      {"vkr-xinput", {"wiggle", "1", "2"}, 2}, {"vkr-xinput", {"click", "1", "2", "0"}, 2},
      {"vkr-xshot", {"--pixel", "1"}, 2},      {"vkr-xshot", {"--pixel", "1280", "0"}, 1},
      {"vkr-xshot", {}, 2},
  };
  for (const Bad& b : bad) {
    std::vector<std::string> argv = {Tool(b.tool), "--display", DisplayName()};
    argv.insert(argv.end(), b.args.begin(), b.args.end());
    EXPECT_EQ(xh::RunCapture(argv, {}, 30000, nullptr, nullptr), b.rc) << b.tool << " " << b.args.size();
  }
  EXPECT_EQ(xh::RunCapture({Tool("vkr-xshot"), "--pixel", "1", "1"}, {"DISPLAY=:65000"}, 30000,
                           nullptr, nullptr),
            1);
  // The failed attempts sent nothing.
  EXPECT_EQ(probe_.Of(ButtonPress).size(), 2u);
}

// Fails on purpose; run only by FailedTestLeavesAScreenshot in a child process.
TEST_F(HarnessTest, DISABLED_FailsWithRedRectangle) {
  ADD_FAILURE() << "deliberate failure";
}

TEST(HarnessArtifacts, FailedTestLeavesAScreenshot) {
  char dir[] = "/tmp/vkr-artifacts-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string out;
  int rc = xh::RunCapture({"/proc/self/exe", "--gtest_also_run_disabled_tests",
                           "--gtest_filter=HarnessTest.DISABLED_FailsWithRedRectangle"},
                          {std::string("VKR_TEST_ARTIFACTS=") + dir + "/art"}, 60000, &out,
                          nullptr);
  EXPECT_EQ(rc, 1) << out;
  std::string png = std::string(dir) + "/art/HarnessTest.DISABLED_FailsWithRedRectangle.png";
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << png << "\n" << out;
  EXPECT_EQ(cairo_image_surface_get_width(s), 1280);
  const unsigned char* row = cairo_image_surface_get_data(s) + 120 * cairo_image_surface_get_stride(s);
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(row)[150] & 0xFFFFFF, kRed);
  cairo_surface_destroy(s);
  unlink(png.c_str());
  rmdir((std::string(dir) + "/art").c_str());
  rmdir(dir);
}

}  // namespace
