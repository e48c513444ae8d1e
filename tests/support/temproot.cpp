// Per-test sandbox root: created under $TMPDIR (or /tmp), prepared like the program's root,
// removed after the test unless VKR_KEEP_TEST_ROOT=1.
#include "support/temproot.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/bus.h"
#include "platform/calllog.h"
#include "platform/clock.h"
#include "platform/root.h"
#include "platform/sysio.h"

void TempRootTest::SetUp() {
  const char* tmp = getenv("TMPDIR");
  std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/vkr-test-XXXXXX";
  char* made = mkdtemp(&tmpl[0]);
  ASSERT_NE(made, nullptr) << "mkdtemp failed for " << tmpl;
  root_ = std::filesystem::canonical(made).string();
  SetRootDir(root_);
  ASSERT_TRUE(PrepareRoot());
  SetRegisterBus(nullptr);
  ResetEmulationBus();
  ClearFaultRules();
  ClearCalls();
  ClearLastMsync();
  InstallRealClock();
  SetSyncEnabled(true);
}

void TempRootTest::TearDown() {
  ClearFaultRules();
  InstallRealClock();
  if (root_.empty()) return;
  const char* keep = getenv("VKR_KEEP_TEST_ROOT");
  if (keep && std::string(keep) == "1") {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fprintf(stderr, "test root of %s.%s kept: %s\n", info ? info->test_suite_name() : "?",
            info ? info->name() : "?", root_.c_str());
    return;
  }
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

std::string TempRootTest::host(const char* systemPath) const { return HostPath(systemPath); }

bool WriteHostFile(const std::string& hostPath, const std::string& data) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path(), ec);
  std::ofstream f(hostPath, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(f);
}

std::string ReadHostFile(const std::string& hostPath) {
  std::ifstream f(hostPath, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool HostFileExists(const std::string& hostPath) {
  struct stat st;
  return lstat(hostPath.c_str(), &st) == 0;
}

std::vector<std::string> DrawnTexts(const std::string& root) {
  std::vector<std::string> v;
  std::istringstream f(ReadHostFile(root + "/var/log/textes.log"));
  std::string l;
  while (std::getline(f, l)) {
    std::istringstream c(l);
    std::string objet, langue, texte;
    std::getline(c, objet, '\t');
    std::getline(c, langue, '\t');
    std::getline(c, texte, '\t');
    v.push_back(texte);
  }
  return v;
}
