// Record of the test probes (VKR_PROBE): counts the runs of each probed entry by name and keeps
// the last names in order, so tests can see that and when an entry ran. Any thread.
#include "platform/calllog.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace {
std::mutex g_mutex;   // guards g_calls and g_sequence
std::map<std::string, int> g_calls;
std::deque<std::string> g_sequence;
constexpr size_t kSequenceMax = 4096;
std::atomic<bool> g_enabled{true};
}  // namespace

void SetCallLogEnabled(bool on) { g_enabled.store(on, std::memory_order_relaxed); }

void NoteCall(const char* name) {
  if (!name || !g_enabled.load(std::memory_order_relaxed)) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  ++g_calls[name];
  g_sequence.emplace_back(name);
  if (g_sequence.size() > kSequenceMax) g_sequence.pop_front();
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
  g_sequence.clear();
}

std::vector<std::string> CallSequence() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return std::vector<std::string>(g_sequence.begin(), g_sequence.end());
}
