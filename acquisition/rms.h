// RMS of the channels shown as RMS values, per sample on the fast thread.
#pragma once

// Per-sample RMS step of every channel (fast thread).
void CAL_RMS();
