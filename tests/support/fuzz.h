// Length of the fuzz runs: VKR_FUZZ_COUNT when set (a longer run by hand), else the test's own
// count, kept small enough for every CI run.
#pragma once

#include <cstdlib>

inline long FuzzCount(long defaut) {
  const char* c = std::getenv("VKR_FUZZ_COUNT");
  if (c == nullptr || *c == '\0') return defaut;
  const long n = std::strtol(c, nullptr, 10);
  return n > 0 ? n : defaut;
}
