// Call log of pending service bodies: lets tests see that an entry ran.
#pragma once

#include <string>
#include <vector>

void NoteCall(const char* name);
// Turns the log on or off (on by default; the recorder program turns it off: nobody reads it
// there and a chart noting its overlays many times a second would pay for it).
void SetCallLogEnabled(bool on);
int CallCount(const char* name);
void ClearCalls();
// Names noted since ClearCalls, oldest first (only the last 4096 are kept).
std::vector<std::string> CallSequence();
