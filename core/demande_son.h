// The beep request: engines ask for a tone list by a state, the screen's sound player (ui/sound)
// plays it. Any thread.
#pragma once

#include <atomic>

// Tone list to play next (1..11, 0 none): any thread sets it, the extra thread plays and clears it.
extern std::atomic<char> TypeSon;
