// Test fixture giving each test a fresh sandbox root (VKR_KEEP_TEST_ROOT=1 keeps it), with the
// emulation bus installed and the fault rules, call log, msync record and manual clock reset.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

class TempRootTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const std::string& root() const { return root_; }
  // Host path of a system path under this test's root.
  std::string host(const char* systemPath) const;

 private:
  std::string root_;
};

// Whole-file helpers over host paths (tests only).
bool WriteHostFile(const std::string& hostPath, const std::string& data);
std::string ReadHostFile(const std::string& hostPath);
// The texts the program drew, in order: the third column of the root's drawn-text log.
std::vector<std::string> DrawnTexts(const std::string& root);
bool HostFileExists(const std::string& hostPath);
