// Power-network analysis state read by the recording status line.
#pragma once

// True when a network lost its frequency lock.
bool ErreurSynchroReseau();
