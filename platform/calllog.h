// Call log of pending service bodies: lets tests see that an entry ran.
#pragma once

#include <string>
#include <vector>

void NoteCall(const char* name);
int CallCount(const char* name);
void ClearCalls();
// Names noted since ClearCalls, oldest first (only the last 4096 are kept).
std::vector<std::string> CallSequence();
