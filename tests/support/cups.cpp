// The test's own printing-service scheduler (see cups.h).
#include "support/cups.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Sets the mode with chmod after the file is closed, so the umask cannot take bits away: the
// filter script really gets 0755.
bool Ecrire(const std::string& path, const std::string& data, mode_t mode = 0644) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f << data;
  f.close();
  return chmod(path.c_str(), mode) == 0;
}

// A file that cannot be opened gives an empty string, so ErrorLog can be added to a message before
// any log exists.
std::string Lire(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Runs a shell command line of the test's own and returns its output and status.
std::string Sortie(const std::string& command, int* status) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) {
    if (status) *status = -1;
    return out;
  }
  char b[4096];
  size_t n;
  while ((n = fread(b, 1, sizeof b, p)) > 0) out.append(b, n);
  const int s = pclose(p);
  // The exit code when the shell ended normally (3 gives 3); -1 when a signal ended it, the same
  // value as a failed popen.
  if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return out;
}

// The environment variable wins over the path compiled in under the same name.
std::string Source() {
  const char* s = std::getenv("VKR_SOURCE_DIR");
  return s != nullptr ? s : VKR_SOURCE_DIR;
}

}  // namespace

TestScheduler::~TestScheduler() { Stop(); }

bool TestScheduler::Start(const std::string& root, std::string* err) {
  namespace fs = std::filesystem;
  // Client, JobFile and ErrorLog build their paths from root_ and socket_, so both are set before
  // anything can fail.
  root_ = root;
  const std::string c = root + "/cups";
  socket_ = c + "/cupsd.sock";
  std::error_code ec;
  for (const char* d : {"etc", "spool", "spool/tmp", "cache", "state", "log", "out", "bin/daemon", "bin/filter",
                        "bin/backend"})
    fs::create_directories(c + "/" + d, ec);
  // The scheduler runs its filters as the lp user: every folder from the root down is searchable.
  chmod(root.c_str(), 0755);
  for (const char* d : {"", "/etc", "/spool", "/cache", "/state", "/log", "/bin", "/bin/daemon", "/bin/filter",
                        "/bin/backend"})
    chmod((c + d).c_str(), 0755);
  // Sticky bit: any user may create files here but delete only their own.
  chmod((c + "/spool/tmp").c_str(), 01777);
  chmod((c + "/out").c_str(), 0777);
  // ServerBin below points at this private bin folder, so cupsd looks for its cups-exec helper
  // here.
  fs::create_symlink("/usr/lib/cups/daemon/cups-exec", c + "/bin/daemon/cups-exec", ec);
  // CUPS passes a filter the job file as sixth argument, or the data on standard input when there
  // is none; both cases are handled.
  bool ok = Ecrire(c + "/bin/filter/vkrcopie",
                   "#!/bin/sh\n# Pass-through: the job file unchanged.\n"
                   "if [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n",
                   0755);
  // FileDevice Yes is what lets AddDefaultQueue give the queue a file: destination.
  ok = ok && Ecrire(c + "/etc/cups-files.conf",
                    "ServerRoot " + c + "/etc\nServerBin " + c + "/bin\nRequestRoot " + c + "/spool\nTempDir " + c +
                        "/spool/tmp\nCacheDir " + c + "/cache\nStateDir " + c + "/state\nErrorLog " + c +
                        "/log/error_log\nAccessLog " + c + "/log/access_log\nPageLog " + c +
                        "/log/page_log\nPrintcap " + c + "/state/printcap\nFileDevice Yes\n");
  ok = ok && Ecrire(c + "/etc/cupsd.conf",
                    "Listen " + socket_ +
                        "\nBrowsing No\nLogLevel debug\nDefaultAuthType None\nWebInterface No\n"
                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                        "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n");
  if (!ok) {
    if (err) *err = "cannot write the scheduler's configuration under " + c;
    return false;
  }
  const std::string conf = c + "/etc/cupsd.conf";
  const std::string files = c + "/etc/cups-files.conf";
  int s = 0;
  // Checking before the fork reports a configuration error with cupsd's own text instead of as a
  // start that never answers.
  const std::string verif = Sortie("/usr/sbin/cupsd -t -c '" + conf + "' -s '" + files + "' 2>&1", &s);
  if (s != 0) {
    if (err) *err = "cupsd -t: " + verif;
    return false;
  }
  pid_ = fork();
  if (pid_ < 0) {
    if (err) *err = "fork failed";
    return false;
  }
  if (pid_ == 0) {
    // -f keeps cupsd in the foreground, so pid_ stays the scheduler's own pid, which Stop signals
    // and reaps.
    execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails; _exit skips the exit handlers and stdio buffers copied from
    // the test process.
    _exit(127);
  }
  for (int i = 0; i < 200; ++i) {
    if (Client("lpstat -r").find("scheduler is running") != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (err) *err = "the scheduler did not answer:\n" + ErrorLog();
  Stop();
  return false;
}

bool TestScheduler::AddDefaultQueue(std::string* err) {
  int s = 0;
  const std::string out = Client("lpadmin -p VKRTEST -E -v 'file://" + JobFile() + "' -P '" + Source() +
                                     "/tests/fixtures/cups/vkr-test.ppd' && lpadmin -d VKRTEST",
                                 &s);
  if (s != 0 && err) *err = "lpadmin: " + out + "\n" + ErrorLog();
  return s == 0;
}

void TestScheduler::Stop() {
  // Makes a second Stop harmless, and keeps kill from ever getting -1, which would signal every
  // process the test may reach.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    // WNOHANG returns 0 while the child still runs; its pid means it has ended and is reaped.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::string TestScheduler::Client(const std::string& command, int* status) const {
  // The parentheses make both redirections cover the whole command, including lists joined with &&
  // as in AddDefaultQueue.
  return Sortie("(CUPS_SERVER='" + socket_ + "'; export CUPS_SERVER; " + command + ") 2>&1 </dev/null", status);
}

int TestScheduler::CompletedJobs() const {
  const std::string out = Client("lpstat -W completed -o VKRTEST");
  int n = 0;
  // ++p steps past the start of a match so that the next search finds the following job: VKRTEST-1
  // and VKRTEST-2 give 2.
  for (size_t p = 0; (p = out.find("VKRTEST-", p)) != std::string::npos; ++p) ++n;
  return n;
}

bool TestScheduler::WaitJobs(int n) const {
  struct stat st;
  for (int i = 0; i < 200; ++i) {
    // n is the total since the scheduler started, not the new jobs: after one finished job, wait
    // for the next with 2. The file alone would not tell, as an earlier job may have left it.
    if (CompletedJobs() >= n && stat(JobFile().c_str(), &st) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::string TestScheduler::ErrorLog() const { return Lire(root_ + "/cups/log/error_log"); }
