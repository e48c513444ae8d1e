// The print command under a sandbox root: it runs only to a scheduler whose socket lies inside
// the root (the test's own), from an argument list with its files mapped under the root;
// otherwise it is journalled and not run, and libcups is pointed away from the host's scheduler.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/root.h"
#include "platform/runner.h"
#include "support/canned.h"
#include "support/cups.h"
#include "support/temproot.h"

namespace {

class RunnerImpression : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    const char* s = std::getenv("CUPS_SERVER");
    avait_ = s != nullptr;
    if (s) ancien_ = s;
    unsetenv("CUPS_SERVER");
    mkdir(host("/root").c_str(), 0755);
    ASSERT_TRUE(WriteHostFile(host("/root/page.png"), "\x89PNG\r\n\x1a\npage"));
  }
  void TearDown() override {
    if (avait_)
      setenv("CUPS_SERVER", ancien_.c_str(), 1);
    else
      unsetenv("CUPS_SERVER");
    TempRootTest::TearDown();
  }
  bool avait_ = false;
  std::string ancien_;
};

// A listening-free socket file at a host path (bound, then left).
bool SocketFile(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  if (path.size() >= sizeof a.sun_path) return false;
  std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
  const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

TEST_F(RunnerImpression, WithoutTheTestSchedulerPrintingIsOnlyJournalled) {
  const std::vector<std::string> lpr = {"lpr", "/root/page.png"};
  // No server named; a socket outside the root (the host's); a plain file inside the root; a
  // path that climbs out of the root.
  EXPECT_EQ(SystemArgv(lpr), 0);
  setenv("CUPS_SERVER", "/run/cups/cups.sock", 1);
  EXPECT_EQ(SystemArgv(lpr), 0);
  ASSERT_TRUE(WriteHostFile(host("/var/run/faux.sock"), ""));
  setenv("CUPS_SERVER", host("/var/run/faux.sock").c_str(), 1);
  EXPECT_EQ(SystemArgv(lpr), 0);
  setenv("CUPS_SERVER", (root() + "/../" + std::filesystem::path(root()).filename().string() + "/x.sock").c_str(), 1);
  EXPECT_EQ(SystemArgv(lpr), 0);
  int imprimes = 0, journalises = 0;
  for (const std::string& l : ReadJournal()) {
    imprimes += l.rfind("print\t", 0) == 0;
    journalises += l == "skipped\tlpr /root/page.png";
  }
  EXPECT_EQ(imprimes, 0);
  EXPECT_EQ(journalises, 4);
}

TEST_F(RunnerImpression, LibcupsIsKeptInsideTheRoot) {
  ServeurImpressionSandbox();
  const char* s = std::getenv("CUPS_SERVER");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(std::string(s).rfind(root() + "/", 0), 0u) << s;
  // A scheduler socket inside the root is kept as it is.
  const std::string sock = root() + "/s.sock";
  ASSERT_TRUE(SocketFile(sock));
  setenv("CUPS_SERVER", sock.c_str(), 1);
  ServeurImpressionSandbox();
  EXPECT_STREQ(std::getenv("CUPS_SERVER"), sock.c_str());
  // The recorder itself (root "/") leaves the printing service's own settings alone.
  unsetenv("CUPS_SERVER");
  SetRootDir("/");
  ServeurImpressionSandbox();
  const bool touche = std::getenv("CUPS_SERVER") != nullptr;
  SetRootDir(root());
  EXPECT_FALSE(touche);
}

// With the test's scheduler, lpr runs from its words: a file name full of shell characters
// reaches the queue as one argument and nothing else runs.
TEST_F(RunnerImpression, PrintCommandRunsToTheTestScheduler) {
  TestScheduler cups;
  std::string err;
  ASSERT_TRUE(cups.Start(root(), &err)) << err;
  ASSERT_TRUE(cups.AddDefaultQueue(&err)) << err;
  setenv("CUPS_SERVER", cups.Socket().c_str(), 1);
  const std::string nom = "/root/a b;$(touch pwned).png";
  ASSERT_TRUE(WriteHostFile(host(nom.c_str()), "\x89PNG\r\n\x1a\nshell"));
  EXPECT_EQ(SystemArgv({"lpr", nom}), 0);
  EXPECT_TRUE(JournalHas("print", "lpr '/root/a b;$(touch pwned).png'"));
  ASSERT_TRUE(cups.WaitJobs(1)) << cups.ErrorLog();
  EXPECT_EQ(ReadHostFile(cups.JobFile()), "\x89PNG\r\n\x1a\nshell");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists(host("/pwned")));
  // A missing file: lpr's own failure comes back.
  EXPECT_NE(SystemArgv({"lpr", "/root/absent.png"}), 0);
  cups.Stop();
}

}  // namespace
