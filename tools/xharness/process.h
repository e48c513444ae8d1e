// Child programs for tests and tools: spawn with arguments and environment, capture output,
// wait with a time bound, stop by pid.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace xh {

struct ProcSpec {
  std::vector<std::string> argv;  // argv[0] is the program (a path, or a name looked up in PATH)
  // Changes to the inherited environment: "NAME=value" sets, "NAME" alone removes.
  std::vector<std::string> env;
  std::string cwd;          // empty: inherit
  // Output: a path sends the stream to that file (truncated); empty with capture_* true keeps it
  // in Proc::out / Proc::err; otherwise it goes to /dev/null.
  std::string stdout_path;
  std::string stderr_path;
  bool capture_stdout = false;
  bool capture_stderr = false;
};

struct Proc {
  pid_t pid = -1;
  bool exited = false;   // reaped
  int status = -1;       // raw wait status once exited
  std::string out, err;  // captured streams (capture_* only)
  int out_fd = -1, err_fd = -1;

  // Exit code when it exited normally, -1 otherwise (signalled or still running).
  int ExitCode() const;
  // Signal that ended it, 0 otherwise.
  int TermSignal() const;
};

// Starts the program in its own process group; it gets SIGTERM if the calling thread dies.
// Returns false (with *err) when it cannot be started, including a missing executable.
bool Spawn(const ProcSpec& spec, Proc* proc, std::string* err);

// Waits up to timeout_ms for the program to end, collecting captured output meanwhile.
// Returns true once it has exited (already reaped counts too).
bool WaitProc(Proc* proc, int timeout_ms);

// Ends the program's process group: SIGTERM, then SIGKILL after grace_ms. Always reaps.
void StopProc(Proc* proc, int grace_ms = 2000);

// Spawns, waits up to timeout_ms (stopping it when over), and returns the exit code
// (-1 when it could not start, was signalled or timed out). Captures stdout/stderr into the
// given strings when they are not null.
int RunCapture(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               int timeout_ms, std::string* out, std::string* err);

}  // namespace xh
