// Test probes. VKR_PROBE("NAME") at the top of an entry records that the entry ran; the tests
// read the record through CallCount and CallSequence where the entry leaves no state they can
// see otherwise (an order of handlers, a page built or a hook run). A probe stays only where a
// test reads its name. The recorder program turns the record off (SetCallLogEnabled(false)).
#pragma once

#include <string>
#include <vector>

#define VKR_PROBE(name) NoteCall(name)

// Records one run of `name` (a string literal); a test's stand-in handler may call it directly.
void NoteCall(const char* name);
// Turns the record on or off (on by default; the recorder program turns it off: nobody reads it
// there and a chart noting its overlays many times a second would pay for it).
void SetCallLogEnabled(bool on);
int CallCount(const char* name);
void ClearCalls();
// Names recorded since ClearCalls, oldest first (only the last 4096 are kept).
std::vector<std::string> CallSequence();
