// Root directory: mapping of system paths onto the host and preparation of the sandbox.
#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

#include "platform/root.h"
#include "platform/sysio.h"
#include "support/temproot.h"

class RootTest : public TempRootTest {};

TEST_F(RootTest, MapsSystemPathsUnderTheRootAndBack) {
  const std::string r = root();
  struct Case {
    const char* system;
    std::string host;
  } cases[] = {
      {"/root/vkr7395/confbase.bin", r + "/root/vkr7395/confbase.bin"},
      {"/dev/rtc", r + "/dev/rtc"},
      {"/x/../../etc", r + "/etc"},          // ".." never climbs above the root
      {"/../../../etc/passwd", r + "/etc/passwd"},
      {"//var//./tt.rec", r + "/var/tt.rec"},
      {"/var/ftp/HD/", r + "/var/ftp/HD/"},  // a trailing '/' still names a folder
      {"/", r},
      {"relative/file", "relative/file"},    // relative paths pass unchanged
      {"../up", "../up"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HostPath(c.system), c.host) << c.system;
  }
  EXPECT_EQ(SystemPath(r + "/root/vkr7395/confbase.bin"), "/root/vkr7395/confbase.bin");
  EXPECT_EQ(SystemPath(r), "/");
  // A sibling whose name starts like the root is not under it.
  EXPECT_EQ(SystemPath(r + "x/file"), r + "x/file");
  EXPECT_EQ(SystemPath("/elsewhere"), "/elsewhere");
}

TEST_F(RootTest, SystemRootLeavesPathsAlone) {
  SetRootDir("/");
  EXPECT_TRUE(RootIsSystem());
  EXPECT_EQ(HostPath("/x/../etc"), "/x/../etc");
  EXPECT_EQ(SystemPath("/var/log"), "/var/log");
  SetRootDir(root());
  EXPECT_FALSE(RootIsSystem());
}

TEST_F(RootTest, RootFromEnvironmentIsMadeAbsolute) {
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  setenv("VKR_ROOT", "some/rel/../dir/", 1);
  SetRootDir("");
  EXPECT_EQ(RootDir(), std::string(cwd) + "/some/dir");
  setenv("VKR_ROOT", "", 1);   // empty = unset
  setenv("HOME", "/home/tester", 1);
  SetRootDir("");
  EXPECT_EQ(RootDir(), "/home/tester/.local/share/vkr7395/root");
  unsetenv("VKR_ROOT");
  SetRootDir(root());
}

TEST_F(RootTest, PrepareRootCreatesTheSandboxFolders) {
  for (const char* f : {"/root/vkr7395/conf", "/root/vkr7395/zudazi", "/root/vkr7395/png",
                        "/var/ftp/HD", "/var/log", "/cle", "/folderServer", "/etc/rc.d",
                        "/platform/canned"}) {
    struct stat st;
    EXPECT_EQ(sys_stat(f, &st), 0) << f;
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << f;
  }
  EXPECT_TRUE(PrepareRoot());   // again: nothing to do, still fine
}

TEST_F(RootTest, GetcwdAnswersSystemPaths) {
  char old[PATH_MAX];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(sys_chdir("/var/ftp/HD"), 0);
  char buf[PATH_MAX];
  EXPECT_STREQ(sys_getcwd(buf, sizeof buf), "/var/ftp/HD");
  char small[4];
  EXPECT_EQ(sys_getcwd(small, sizeof small), nullptr);
  EXPECT_EQ(errno, ERANGE);
  ASSERT_EQ(chdir(old), 0);
}

using RootDeathTest = RootTest;

TEST_F(RootDeathTest, RootThatIsAFileStopsTheProgram) {
  std::string file = root() + "/plainfile";
  ASSERT_TRUE(WriteHostFile(file, "x"));
  SetRootDir(file);
  EXPECT_FALSE(PrepareRoot());
  EXPECT_EXIT(CheckRootOrExit(), ::testing::ExitedWithCode(2),
              "VKR_ROOT is not a directory: " + file);
  SetRootDir(root());
}
