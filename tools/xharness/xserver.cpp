// Starts and stops private Xvfb servers. Xvfb picks a free display itself (-displayfd), so
// tests running in parallel never clash over display numbers.
#include "xharness/xserver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace xh {
namespace {

long long NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// Waits up to timeout_ms for the pid to end; true when it was reaped.
bool ReapWithin(pid_t pid, int timeout_ms) {
  long long end = NowMs() + timeout_ms;
  for (;;) {
    int status;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno == ECHILD)) return true;
    if (NowMs() >= end) return false;
    usleep(5000);
  }
}

}  // namespace

bool StartXvfb(XServer* server, int width, int height, int depth, std::string* err,
               const char* log_path, int timeout_ms) {
  *server = XServer{};
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    if (err) *err = std::string("pipe: ") + strerror(errno);
    return false;
  }
  char fdarg[16], screen[48];
  snprintf(screen, sizeof screen, "%dx%dx%d", width, height, depth);
  // The write end is duplicated to a fixed descriptor in the child, clear of 0..2.
  const int kChildFd = 3;
  snprintf(fdarg, sizeof fdarg, "%d", kChildFd);
  const char* argv[] = {"Xvfb", "-displayfd", fdarg, "-screen", "0", screen,
                        "-nolisten", "tcp", "-noreset", nullptr};
  pid_t parent = getpid();

  pid_t pid = fork();
  if (pid < 0) {
    if (err) *err = std::string("fork: ") + strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    // Child: only async-signal-safe calls until exec.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    int devnull = open("/dev/null", O_RDWR);
    int log = log_path ? open(log_path, O_WRONLY | O_CREAT | O_APPEND, 0644) : -1;
    if (log < 0) log = devnull;
    if (devnull >= 0) dup2(devnull, 0);
    if (log >= 0) {
      dup2(log, 1);
      dup2(log, 2);
    }
    // dup2 clears FD_CLOEXEC on the copy; a pipe already at that number keeps it, so clear it.
    if (fds[1] == kChildFd) {
      if (fcntl(kChildFd, F_SETFD, 0) != 0) _exit(127);
    } else if (dup2(fds[1], kChildFd) < 0) {
      _exit(127);
    }
    setpgid(0, 0);  // keeps terminal signals meant for the test runner away from it
    execvp("Xvfb", const_cast<char* const*>(argv));
    _exit(127);
  }
  close(fds[1]);

  // Xvfb writes "N\n" once it listens; EOF means it died.
  char buf[32];
  size_t used = 0;
  long long end = NowMs() + timeout_ms;
  bool ok = false;
  while (used < sizeof buf - 1) {
    long long left = end - NowMs();
    if (left <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    int r = poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    ssize_t n = read(fds[0], buf + used, sizeof buf - 1 - used);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    used += static_cast<size_t>(n);
    if (memchr(buf, '\n', used)) {
      ok = true;
      break;
    }
  }
  close(fds[0]);
  buf[used] = '\0';
  char* tail = nullptr;
  long number = ok ? strtol(buf, &tail, 10) : -1;
  if (!ok || tail == buf || number < 0 || number > 65535) {
    if (err) *err = used == 0 ? "Xvfb did not report a display (not installed, or it failed)"
                              : std::string("Xvfb reported an unreadable display: ") + buf;
    kill(pid, SIGKILL);
    ReapWithin(pid, 5000);
    return false;
  }
  server->pid = pid;
  server->display = static_cast<int>(number);
  server->width = width;
  server->height = height;
  server->depth = depth;
  return true;
}

void StopXvfb(XServer* server) {
  if (server->pid > 0) {
    // SIGTERM lets Xvfb remove its lock file and socket.
    kill(server->pid, SIGTERM);
    if (!ReapWithin(server->pid, 5000)) {
      kill(server->pid, SIGKILL);
      ReapWithin(server->pid, 5000);
    }
  }
  server->pid = -1;
  server->display = -1;
}

std::string DisplayName(const XServer& server) {
  if (server.display < 0) return std::string();
  return ":" + std::to_string(server.display);
}

}  // namespace xh
