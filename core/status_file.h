// Status file for tests and diagnostics: when VKR_STATUS_FILE names an absolute path, the main
// thread rewrites that file (under the root, by temporary file and rename) with one key=value
// per line: start-up progress, sample and tick counters, loop counters, page and run state, and
// the text line height of the screen.
#pragma once

// Rewrites the file when 200 ms of monotonic time have passed since the last write, or at once
// with force. Does nothing when VKR_STATUS_FILE is unset or not absolute.
void ECRIRE_FICHIER_STATUS(bool force);
// What the power-loss resume of the start-up decided ("none", "trace", "acquisition",
// "no_space" or "reset") and the comma list of what it called.
void STATUS_REPRISE(const char* result, const char* calls);
