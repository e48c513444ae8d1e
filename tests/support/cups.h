// A printing-service scheduler of the test's own: cupsd started as a child of the test with its
// configuration, spool, logs and socket under the test's root (no TCP port, never the host's
// scheduler), a queue that writes each job to <root>/cups/out/job unchanged, and the
// client commands run against it.
#pragma once

#include <sys/types.h>

#include <string>

class TestScheduler {
 public:
  TestScheduler() = default;
  TestScheduler(const TestScheduler&) = delete;
  TestScheduler& operator=(const TestScheduler&) = delete;
  ~TestScheduler();   // stops the scheduler when it still runs

  // Lays out <root>/cups, checks the configuration and starts cupsd; true once `lpstat -r`
  // says it runs (polled every 50 ms, at most 10 s).
  bool Start(const std::string& root, std::string* err);
  // Adds the queue VKRTEST (the project's PPD) and makes it the default.
  bool AddDefaultQueue(std::string* err);
  // SIGTERM, at most 5 s, then SIGKILL; only this scheduler's pid.
  void Stop();

  const std::string& Socket() const { return socket_; }
  // "CUPS_SERVER=<socket>" for a program's environment.
  std::string ServerEnv() const { return "CUPS_SERVER=" + socket_; }
  std::string JobFile() const { return root_ + "/cups/out/job"; }
  // Output of a client command run with CUPS_SERVER set ("lpstat -W completed").
  std::string Client(const std::string& command, int* status = nullptr) const;
  // Completed jobs of the queue (lines of `lpstat -W completed`).
  int CompletedJobs() const;
  // Polls every 50 ms (at most 10 s) until n jobs are completed and the job file is there.
  bool WaitJobs(int n) const;
  std::string ErrorLog() const;

 private:
  std::string root_;
  std::string socket_;
  pid_t pid_ = -1;
};
