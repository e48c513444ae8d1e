// Synchronous tick driver for unit tests: simulated samples generated and stepped through the
// per-sample chain, the 5 ms tick and the print-head tick on the manual clock, without threads.
#pragma once

#include <cstdint>

// Frees the sample block and puts every tick counter, countdown and generator counter back to
// its start value (the next StepSamples starts a fresh stream).
void ResetSampleStream();
// Starts the sample block on the fitted boards as the fast thread starts it: the block
// allocated, the boards present marked in it, the real-time reading prepared, the stream on.
void StartSampleStream();
// Drives n samples: installs the manual clock when none is, allocates and starts the sample
// block in emulation, then advances the clock by n base periods (in batches the pacing accepts)
// with one fast-thread pass per batch. Returns the samples stepped.
int64_t StepSamples(int64_t n);
