// Clock: the only place that reads the time or sleeps. Tests install a manual clock whose
// sleeps advance it at once and are logged.
#pragma once
#include <cstdint>
#include <vector>

int64_t MonoMicros();
// Wall time, plus the offset a sandboxed "date -s" set (the host clock never changes).
int64_t WallMicros();
// Offset added to the wall time (microseconds); set by the command runner under a sandbox root.
void SetWallOffset(int64_t micros);
int64_t WallOffset();
void SleepMicros(int64_t n);
void SleepUntilMono(int64_t t);

// Manual clock for tests.
// Both installs clear the wall offset.
void InstallManualClock(int64_t monoStart = 0, int64_t wallStart = 0);
void InstallRealClock();
bool ManualClockInstalled();
void SetManualWall(int64_t wallMicros);
void AdvanceManualClock(int64_t micros);
std::vector<int64_t> ManualSleeps();   // durations slept, in order
void ClearManualSleeps();
// With a hook installed, a sleep on the manual clock is logged and handed to the hook, which
// moves the clock on itself (stepping whatever must run meanwhile); none: the clock jumps.
using ManualSleepHook = void (*)(int64_t micros);
void SetManualSleepHook(ManualSleepHook hook);
