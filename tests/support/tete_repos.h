// The print head and its motor at rest: no feed asked or running, empty dot-line words and
// masks, no graticule bank, counters at zero (shared by the head and paper-scale fixtures).
#pragma once

#include <cstdint>

void TeteAuRepos(uint8_t typeTracer);
