// Child programs: fork/exec without a shell, output to files or pipes, bounded waits, and
// stopping the whole process group by pid.
#include "xharness/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace xh {
namespace {

long long NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

std::vector<std::string> MergedEnv(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
  for (const std::string& c : changes) {
    size_t eq = c.find('=');
    std::string key = c.substr(0, eq) + "=";
    for (size_t i = 0; i < env.size();) {
      if (env[i].compare(0, key.size(), key) == 0) {
        env.erase(env.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
    if (eq != std::string::npos) env.push_back(c);
  }
  return env;
}

// Reads what is available on a non-blocking descriptor; closes it at end of stream.
void Drain(int* fd, std::string* into) {
  if (*fd < 0) return;
  char buf[4096];
  for (;;) {
    ssize_t n = read(*fd, buf, sizeof buf);
    if (n > 0) {
      into->append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    close(*fd);
    *fd = -1;
    return;
  }
}

void CloseCaptures(Proc* proc) {
  Drain(&proc->out_fd, &proc->out);
  Drain(&proc->err_fd, &proc->err);
  if (proc->out_fd >= 0) close(proc->out_fd);
  if (proc->err_fd >= 0) close(proc->err_fd);
  proc->out_fd = proc->err_fd = -1;
}

bool TryReap(Proc* proc) {
  if (proc->exited) return true;
  if (proc->pid <= 0) return false;
  int status;
  pid_t r = waitpid(proc->pid, &status, WNOHANG);
  if (r == proc->pid) {
    proc->exited = true;
    proc->status = status;
    return true;
  }
  if (r < 0 && errno == ECHILD) {
    proc->exited = true;
    return true;
  }
  return false;
}

}  // namespace

int Proc::ExitCode() const {
  if (!exited || status < 0 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

int Proc::TermSignal() const {
  if (!exited || status < 0 || !WIFSIGNALED(status)) return 0;
  return WTERMSIG(status);
}

bool Spawn(const ProcSpec& spec, Proc* proc, std::string* err) {
  *proc = Proc{};
  if (spec.argv.empty()) {
    if (err) *err = "no program given";
    return false;
  }
  // Everything the child needs is prepared before fork.
  std::vector<std::string> env = MergedEnv(spec.env);
  std::vector<char*> argv, envp;
  for (const std::string& a : spec.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);

  int out_pipe[2] = {-1, -1}, err_pipe[2] = {-1, -1}, exec_pipe[2] = {-1, -1};
  auto close_all = [&]() {
    for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1], exec_pipe[0], exec_pipe[1]})
      if (fd >= 0) close(fd);
  };
  bool ok = pipe2(exec_pipe, O_CLOEXEC) == 0;
  if (ok && spec.stdout_path.empty() && spec.capture_stdout) ok = pipe2(out_pipe, O_CLOEXEC) == 0;
  if (ok && spec.stderr_path.empty() && spec.capture_stderr) ok = pipe2(err_pipe, O_CLOEXEC) == 0;
  if (!ok) {
    if (err) *err = std::string("pipe: ") + strerror(errno);
    close_all();
    return false;
  }
  const char* out_path = spec.stdout_path.empty() ? nullptr : spec.stdout_path.c_str();
  const char* err_path = spec.stderr_path.empty() ? nullptr : spec.stderr_path.c_str();
  const char* cwd = spec.cwd.empty() ? nullptr : spec.cwd.c_str();
  pid_t parent = getpid();

  pid_t pid = fork();
  if (pid < 0) {
    if (err) *err = std::string("fork: ") + strerror(errno);
    close_all();
    return false;
  }
  if (pid == 0) {
    // Child: async-signal-safe calls only. A failure reports its errno through exec_pipe.
    auto fail = [&](int e) {
      ssize_t w = write(exec_pipe[1], &e, sizeof e);
      (void)w;
      _exit(127);
    };
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    int devnull = open("/dev/null", O_RDWR);
    if (devnull < 0) fail(errno);
    int out = devnull, errfd = devnull;
    if (out_path) out = open(out_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    else if (out_pipe[1] >= 0) out = out_pipe[1];
    if (out < 0) fail(errno);
    if (err_path) errfd = open(err_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    else if (err_pipe[1] >= 0) errfd = err_pipe[1];
    if (errfd < 0) fail(errno);
    if (dup2(devnull, 0) < 0 || dup2(out, 1) < 0 || dup2(errfd, 2) < 0) fail(errno);
    if (cwd && chdir(cwd) != 0) fail(errno);
    execvpe(argv[0], argv.data(), envp.data());
    fail(errno);
  }

  setpgid(pid, pid);  // also here, so a stop right after Spawn finds the group
  close(exec_pipe[1]);
  exec_pipe[1] = -1;
  if (out_pipe[1] >= 0) close(out_pipe[1]);
  if (err_pipe[1] >= 0) close(err_pipe[1]);
  out_pipe[1] = err_pipe[1] = -1;
  int child_errno = 0;
  ssize_t n;
  do {
    n = read(exec_pipe[0], &child_errno, sizeof child_errno);
  } while (n < 0 && errno == EINTR);
  close(exec_pipe[0]);
  proc->pid = pid;
  proc->out_fd = out_pipe[0];
  proc->err_fd = err_pipe[0];
  if (proc->out_fd >= 0) fcntl(proc->out_fd, F_SETFL, O_NONBLOCK);
  if (proc->err_fd >= 0) fcntl(proc->err_fd, F_SETFL, O_NONBLOCK);
  if (n == static_cast<ssize_t>(sizeof child_errno)) {
    if (err) *err = spec.argv[0] + ": " + strerror(child_errno);
    WaitProc(proc, 5000);
    CloseCaptures(proc);
    return false;
  }
  return true;
}

bool WaitProc(Proc* proc, int timeout_ms) {
  long long end = NowMs() + timeout_ms;
  for (;;) {
    Drain(&proc->out_fd, &proc->out);
    Drain(&proc->err_fd, &proc->err);
    if (TryReap(proc)) {
      // A descendant may keep the pipes open: take what is there, do not wait for EOF.
      CloseCaptures(proc);
      return true;
    }
    long long left = end - NowMs();
    if (left <= 0) return false;
    int wait_ms = left < 10 ? static_cast<int>(left) : 10;
    pollfd p[2];
    nfds_t np = 0;
    if (proc->out_fd >= 0) p[np++] = pollfd{proc->out_fd, POLLIN, 0};
    if (proc->err_fd >= 0) p[np++] = pollfd{proc->err_fd, POLLIN, 0};
    if (np) {
      poll(p, np, wait_ms);
    } else {
      usleep(static_cast<useconds_t>(wait_ms) * 1000);
    }
  }
}

void StopProc(Proc* proc, int grace_ms) {
  if (proc->pid <= 0) return;
  // The group is signalled only while its leader is not reaped: until then its id cannot
  // have been reused by another process.
  if (!TryReap(proc)) {
    if (kill(-proc->pid, SIGTERM) != 0) kill(proc->pid, SIGTERM);
    if (!WaitProc(proc, grace_ms)) {
      if (kill(-proc->pid, SIGKILL) != 0) kill(proc->pid, SIGKILL);
      WaitProc(proc, 10000);
    }
  }
  CloseCaptures(proc);
}

int RunCapture(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               int timeout_ms, std::string* out, std::string* err) {
  ProcSpec spec;
  spec.argv = argv;
  spec.env = env;
  spec.capture_stdout = out != nullptr;
  spec.capture_stderr = err != nullptr;
  Proc proc;
  std::string why;
  if (!Spawn(spec, &proc, &why)) {
    if (err) *err = why;
    return -1;
  }
  bool done = WaitProc(&proc, timeout_ms);
  if (!done) StopProc(&proc);
  if (out) *out = proc.out;
  if (err) *err = proc.err;
  return done ? proc.ExitCode() : -1;
}

}  // namespace xh
