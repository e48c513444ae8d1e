// A private Xvfb per test: ScopedXvfb for any fixture, XDisplayTest as a ready fixture. When
// the test has failed, the screen is saved as $VKR_TEST_ARTIFACTS/<Suite>.<Test>.png before
// the server stops.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xharness/xharness.h"

class ScopedXvfb {
 public:
  ScopedXvfb() = default;
  ScopedXvfb(const ScopedXvfb&) = delete;
  ScopedXvfb& operator=(const ScopedXvfb&) = delete;
  ~ScopedXvfb();  // saves the screen if the current test failed, then stops the server

  // Starts Xvfb at width x height x 24 on a display of its own choosing.
  bool Start(int width = 1280, int height = 800, std::string* err = nullptr);
  void Stop();
  bool Running() const { return server_.pid > 0; }
  pid_t ServerPid() const { return server_.pid; }

  // ":N"
  const std::string& Name() const { return name_; }
  // "DISPLAY=:N", for xh::ProcSpec::env.
  std::string DisplayEnv() const { return "DISPLAY=" + name_; }
  // A connection of the test for XTest input and screen reads (opened on first use).
  Display* Injector();

  // Saves the screen as <dir>/<name>.png, dir being $VKR_TEST_ARTIFACTS (else "test-artifacts").
  // Returns the path written, "" on failure.
  std::string SaveScreen(const std::string& name);

  // When the current test has failed, saves the screen as <Suite>.<Test>.png, once per test.
  // Call it from TearDown while the X clients under test still run; the destructor calls it
  // too, by then the clients declared after this object are gone.
  void SaveScreenIfFailed();

 private:
  xh::XServer server_;
  std::string name_;
  Display* injector_ = nullptr;
  bool saved_ = false;
};

// "<Suite>.<Test>" of the running test ('/' of parameterised names as '_'), "" outside a test.
std::string CurrentTestName();

// Fixture: one Xvfb per test, 1280x800x24 unless a subclass changes the size. The server
// stops when the fixture is destroyed, after the members of subclasses (X clients) are gone.
class XDisplayTest : public ::testing::Test {
 protected:
  virtual int ScreenW() const { return 1280; }
  virtual int ScreenH() const { return 800; }
  void SetUp() override;
  // Saves the screen of a failed test; subclasses that override it call it before stopping
  // their clients.
  void TearDown() override;

  const char* DisplayName() const { return xvfb_.Name().c_str(); }
  Display* Injector() { return xvfb_.Injector(); }

  ScopedXvfb xvfb_;
};
