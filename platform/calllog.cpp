// Call log: counts the runs of pending service bodies by name so tests can see that an entry
// ran. Any thread.
#include "platform/calllog.h"

#include <map>
#include <mutex>
#include <string>

namespace {
std::mutex g_mutex;   // guards g_calls
std::map<std::string, int> g_calls;
}  // namespace

void NoteCall(const char* name) {
  if (!name) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  ++g_calls[name];
}

int CallCount(const char* name) {
  if (!name) return 0;
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_calls.find(name);
  return it == g_calls.end() ? 0 : it->second;
}

void ClearCalls() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_calls.clear();
}
