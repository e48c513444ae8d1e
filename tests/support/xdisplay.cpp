// Per-test Xvfb servers and the screenshot taken when a test fails.
#include "xdisplay.h"

#include <cstdlib>

ScopedXvfb::~ScopedXvfb() {
  SaveScreenIfFailed();
  Stop();
}

void ScopedXvfb::SaveScreenIfFailed() {
  if (saved_ || !Running() || !::testing::Test::HasFailure()) return;
  std::string test = CurrentTestName();
  if (test.empty()) return;
  saved_ = true;
  std::string path = SaveScreen(test);
  if (!path.empty()) fprintf(stderr, "screen of the failed test saved as %s\n", path.c_str());
}

bool ScopedXvfb::Start(int width, int height, std::string* err) {
  Stop();
  std::string why;
  if (!xh::StartXvfb(&server_, width, height, 24, &why)) {
    if (err) *err = why;
    return false;
  }
  name_ = xh::DisplayName(server_);
  saved_ = false;
  return true;
}

void ScopedXvfb::Stop() {
  if (injector_) {
    XCloseDisplay(injector_);
    injector_ = nullptr;
  }
  xh::StopXvfb(&server_);
  name_.clear();
}

Display* ScopedXvfb::Injector() {
  if (!injector_ && Running()) injector_ = xh::OpenDisplay(name_.c_str(), nullptr);
  return injector_;
}

std::string ScopedXvfb::SaveScreen(const std::string& name) {
  Display* dpy = Injector();
  if (!dpy) return std::string();
  const char* dir = getenv("VKR_TEST_ARTIFACTS");
  std::string path = std::string(dir && *dir ? dir : "test-artifacts") + "/" + name + ".png";
  std::string err;
  if (!xh::SaveScreenPng(dpy, path.c_str(), &err)) {
    fprintf(stderr, "screen not saved: %s\n", err.c_str());
    return std::string();
  }
  return path;
}

std::string CurrentTestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return std::string();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

void XDisplayTest::SetUp() {
  std::string err;
  ASSERT_TRUE(xvfb_.Start(ScreenW(), ScreenH(), &err)) << err;
  ASSERT_NE(Injector(), nullptr) << "cannot connect to " << DisplayName();
}

void XDisplayTest::TearDown() { xvfb_.SaveScreenIfFailed(); }
