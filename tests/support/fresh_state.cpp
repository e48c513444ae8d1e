#include "support/fresh_state.h"

#include <cstddef>
#include <cstdint>
#include <unordered_set>

#include "platform/bus.h"
#include "platform/calllog.h"
#include "platform/clock.h"
#include "platform/root.h"
#include "platform/settle.h"
#include "platform/sysio.h"
#include "support/fresh_state_records.h"
#include "support/ticks.h"

namespace {

struct Start {
  FreshStateRecords records;
  RegisterBus* bus = nullptr;
  bool virtualSettle = false;
};

Start* g_start = nullptr;

}  // namespace

// The words a record held before it was put back. A record of plain data may hold what the code
// allocated for it (a loaded picture, a buffer): with a process per case, that stayed reachable
// from the record until the end of the process. Kept here, it stays reachable the same way and
// the leak check at the end of the run does not count it; what no record ever held still counts.
static std::unordered_set<uintptr_t>* g_heldWords = nullptr;

void FreshStateRecords::Restore() const {
  for (const Bytes& b : bytes_) {
    const size_t n = b.start.size();
    if (std::memcmp(b.at, b.start.data(), n) == 0) continue;
    const uintptr_t base = reinterpret_cast<uintptr_t>(b.at);
    for (size_t o = (alignof(uintptr_t) - base % alignof(uintptr_t)) % alignof(uintptr_t);
         o + sizeof(uintptr_t) <= n; o += sizeof(uintptr_t)) {
      uintptr_t now = 0, then = 0;
      std::memcpy(&now, b.at + o, sizeof now);
      std::memcpy(&then, b.start.data() + o, sizeof then);
      // Only what may be an address of the heap: aligned, in the user half of the address space.
      if (now != then && now >= 0x10000 && now % alignof(std::max_align_t) == 0 && (now >> 47) == 0) {
        if (g_heldWords == nullptr) g_heldWords = new std::unordered_set<uintptr_t>;
        g_heldWords->insert(now);
      }
    }
    std::memcpy(b.at, b.start.data(), n);
  }
  for (const Object& o : objects_) o.restore();
}

std::vector<std::string> FreshStateRecords::Changed() const {
  std::vector<std::string> out;
  for (const Bytes& b : bytes_)
    if (std::memcmp(b.at, b.start.data(), b.start.size()) != 0) out.push_back(b.name);
  return out;
}

void CaptureFreshState() {
  if (g_start != nullptr) return;
  g_start = new Start;
  FreshStateListRecords(g_start->records);
  g_start->bus = CurrentRegisterBus();
  g_start->virtualSettle = VirtualSettle();
}

void RestoreFreshState() {
  if (g_start == nullptr) return;
  // The sample block first: freeing it reads the records it was made from.
  ResetSampleStream();
  ClearFaultRules();
  ClearCalls();
  ClearLastMsync();
  ClearManualSleeps();
  SetManualSleepHook(nullptr);
  InstallRealClock();
  SetSyncEnabled(true);
  SetVirtualSettle(g_start->virtualSettle);
  SetRootDir("");
  ResetEmulationBus();
  SetRegisterBus(g_start->bus);
  g_start->records.Restore();
}

std::vector<std::string> FreshStateChanges() {
  return g_start != nullptr ? g_start->records.Changed() : std::vector<std::string>{};
}

size_t FreshStateRecordCount() { return g_start != nullptr ? g_start->records.Count() : 0; }
