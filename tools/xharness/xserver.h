// Private X servers for tests and tools: an Xvfb started on a free display and stopped by pid.
#pragma once

#include <sys/types.h>

#include <string>

namespace xh {

// One running Xvfb. `display` is the number Xvfb chose (":N" is DisplayName()).
struct XServer {
  pid_t pid = -1;
  int display = -1;
  int width = 0;
  int height = 0;
  int depth = 0;
};

// Starts `Xvfb -displayfd <fd> -screen 0 WxHxD -nolisten tcp -noreset` and waits (up to
// timeout_ms) until it writes the display number it took. Xvfb's own output goes to log_path
// (appended) or nowhere when it is null. The server gets SIGTERM if the calling thread dies,
// so a killed test never leaves it behind. On failure returns false with a reason in *err.
bool StartXvfb(XServer* server, int width, int height, int depth, std::string* err,
               const char* log_path = nullptr, int timeout_ms = 30000);

// Stops the server (SIGTERM, then SIGKILL after a grace period) and reaps it. Safe to call twice.
void StopXvfb(XServer* server);

// ":N" for a started server, "" otherwise.
std::string DisplayName(const XServer& server);

}  // namespace xh
