// Lifetimes the harness guarantees: private Xvfb servers that never clash and never outlive
// their owner, and child programs spawned, captured, bounded in time and stopped with their
// descendants.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/xdisplay.h"

namespace {

long long NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// True while pid exists and is not a zombie.
bool Alive(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(f, line)) return false;
  size_t paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] != 'Z';
}

bool DiesWithin(pid_t pid, int ms) {
  long long end = NowMs() + ms;
  while (Alive(pid)) {
    if (NowMs() > end) return false;
    usleep(10000);
  }
  return true;
}

TEST(XvfbLifecycle, ServersGetTheirOwnDisplaysAndStopCleanly) {
  xh::XServer a, b;
  std::string err;
  ASSERT_TRUE(xh::StartXvfb(&a, 1280, 800, 24, &err)) << err;
  ASSERT_TRUE(xh::StartXvfb(&b, 1480, 800, 24, &err)) << err;
  EXPECT_NE(a.display, b.display);
  Display* da = xh::OpenDisplay(xh::DisplayName(a).c_str(), &err);
  Display* db = xh::OpenDisplay(xh::DisplayName(b).c_str(), &err);
  ASSERT_NE(da, nullptr);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(xh::ScreenWidth(da), 1280);
  EXPECT_EQ(xh::ScreenWidth(db), 1480);
  EXPECT_TRUE(xh::HasXTest(da));
  XCloseDisplay(da);
  XCloseDisplay(db);

  pid_t pid = a.pid;
  xh::StopXvfb(&a);
  xh::StopXvfb(&a);  // a second stop is harmless
  EXPECT_FALSE(Alive(pid));  // (its display may already serve a parallel test)
  EXPECT_EQ(a.pid, -1);
  EXPECT_EQ(xh::DisplayName(a), "");
  xh::StopXvfb(&b);
}

// Run only by ServerDiesWithItsOwner, in a child process: starts a server, reports its pid,
// then waits to be killed.
TEST(XvfbLifecycle, DISABLED_HoldServer) {
  ScopedXvfb x;
  ASSERT_TRUE(x.Start(320, 200));
  printf("server pid %d\n", static_cast<int>(x.ServerPid()));
  fflush(stdout);
  sleep(60);
}

TEST(XvfbLifecycle, ServerDiesWithItsOwner) {
  xh::ProcSpec spec;
  spec.argv = {"/proc/self/exe", "--gtest_also_run_disabled_tests",
               "--gtest_filter=XvfbLifecycle.DISABLED_HoldServer"};
  spec.capture_stdout = true;
  xh::Proc owner;
  std::string err;
  ASSERT_TRUE(xh::Spawn(spec, &owner, &err)) << err;
  long long end = NowMs() + 30000;
  auto reported = [&] {
    size_t at = owner.out.find("server pid ");
    return at != std::string::npos && owner.out.find('\n', at) != std::string::npos;
  };
  while (!reported() && NowMs() < end && !owner.exited) xh::WaitProc(&owner, 50);
  size_t at = owner.out.find("server pid ");
  ASSERT_NE(at, std::string::npos) << owner.out;
  pid_t server = atoi(owner.out.c_str() + at + 11);
  ASSERT_GT(server, 0);
  ASSERT_TRUE(Alive(server));

  // A test killed outright runs no destructor: the server must still go.
  kill(owner.pid, SIGKILL);
  EXPECT_TRUE(xh::WaitProc(&owner, 5000));
  EXPECT_EQ(owner.TermSignal(), SIGKILL);
  EXPECT_TRUE(DiesWithin(server, 10000)) << "Xvfb " << server << " outlived its owner";
}

TEST(ChildProgram, RunsWithEnvironmentAndCapturesBothStreams) {
  setenv("VKR_HARNESS_GONE", "still here", 1);
  std::string out, err;
  int rc = xh::RunCapture(
      {"/bin/sh", "-c", "echo \"$VKR_ROOT|${VKR_HARNESS_GONE-unset}|$DISPLAY\"; echo oops >&2; exit 3"},
      {"VKR_ROOT=/r oot", "VKR_HARNESS_GONE", "DISPLAY=:7"}, 10000, &out, &err);
  unsetenv("VKR_HARNESS_GONE");
  EXPECT_EQ(rc, 3);
  EXPECT_EQ(out, "/r oot|unset|:7\n");
  EXPECT_EQ(err, "oops\n");

  // More output than a pipe holds while the program is still writing.
  rc = xh::RunCapture({"head", "-c", "300000", "/dev/zero"}, {}, 10000, &out, nullptr);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(out.size(), 300000u);

  // A missing program is a failure to start, not an exit status.
  xh::Proc p;
  xh::ProcSpec missing;
  missing.argv = {"/nonexistent/vkr-nothing"};
  EXPECT_FALSE(xh::Spawn(missing, &p, &err));
  EXPECT_NE(err.find("vkr-nothing"), std::string::npos) << err;
  EXPECT_EQ(xh::RunCapture({"/nonexistent/vkr-nothing"}, {}, 1000, nullptr, nullptr), -1);
}

TEST(ChildProgram, OutputFilesAndWorkingFolder) {
  char dir[] = "/tmp/vkr-proc-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  xh::ProcSpec spec;
  spec.argv = {"/bin/sh", "-c", "pwd; echo e >&2"};
  spec.cwd = dir;
  spec.stdout_path = std::string(dir) + "/out.txt";
  spec.stderr_path = std::string(dir) + "/err.txt";
  xh::Proc p;
  std::string err;
  ASSERT_TRUE(xh::Spawn(spec, &p, &err)) << err;
  ASSERT_TRUE(xh::WaitProc(&p, 10000));
  EXPECT_EQ(p.ExitCode(), 0);
  std::stringstream o, e;
  o << std::ifstream(spec.stdout_path).rdbuf();
  e << std::ifstream(spec.stderr_path).rdbuf();
  EXPECT_EQ(o.str(), std::string(dir) + "\n");
  EXPECT_EQ(e.str(), "e\n");
  unlink(spec.stdout_path.c_str());
  unlink(spec.stderr_path.c_str());
  rmdir(dir);
}

TEST(ChildProgram, BoundedWaitAndStopReachDescendants) {
  // A program that ignores SIGTERM and leaves a descendant: the wait gives up on time, the
  // stop escalates to SIGKILL and ends the descendant too.
  xh::ProcSpec spec;
  spec.argv = {"/bin/sh", "-c", "trap '' TERM; sleep 60 & echo $!; wait"};
  spec.capture_stdout = true;
  xh::Proc p;
  std::string err;
  ASSERT_TRUE(xh::Spawn(spec, &p, &err)) << err;
  long long start = NowMs();
  EXPECT_FALSE(xh::WaitProc(&p, 300));
  EXPECT_LT(NowMs() - start, 3000);
  pid_t grandchild = atoi(p.out.c_str());
  ASSERT_GT(grandchild, 0) << p.out;
  ASSERT_TRUE(Alive(grandchild));

  xh::StopProc(&p, 200);
  EXPECT_TRUE(p.exited);
  EXPECT_EQ(p.TermSignal(), SIGKILL);
  EXPECT_EQ(p.ExitCode(), -1);
  EXPECT_TRUE(DiesWithin(grandchild, 5000));
  xh::StopProc(&p);  // stopping again does nothing

  // RunCapture stops a program that outruns its bound and reports it as -1.
  start = NowMs();
  EXPECT_EQ(xh::RunCapture({"sleep", "60"}, {}, 200, nullptr, nullptr), -1);
  EXPECT_LT(NowMs() - start, 5000);
}

}  // namespace
