// One fresh state for every unit test case: the program's global records (every extern record
// its headers declare, see fresh_state_records.h) and the platform stand-ins (register bus, fault
// rules, call log, msync record, clock, root, sample stream) go back to what the process had
// before its first case. The test main does it before each case, so cases of one process start
// as a process of their own would; fixtures may call it too.
#pragma once

#include <string>
#include <vector>

// Takes the start values (once; later calls do nothing). The test main calls it before the
// first case.
void CaptureFreshState();
// Puts every kept record and the platform stand-ins back to the start values.
void RestoreFreshState();
// The kept plain-data records that differ from their start value now (for
// VKR_FRESH_STATE_REPORT=1, which lists after each case the records it left changed).
std::vector<std::string> FreshStateChanges();
// How many records are kept.
size_t FreshStateRecordCount();
