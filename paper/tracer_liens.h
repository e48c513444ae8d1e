// Entries of other parts that the trace key, the stop, the paper labels and the time-plot line
// call: the file manager's way out, the SENT/PWM sample-period check, the customer modes'
// disk-space keeper, remote control, label hold and paper marks, and the title-block image.
#pragma once

// 1 when the Dorire disk-space rule forbids a trace (it has shown its window).
char TST_PLACE_SNEMA();
// The Diri remote control runs: the end of a paper trace leaves the direct recording open and
// the trace key neither clears the file status nor launches the mixed acquisition.
extern char TelecommandeDiri;
// The Diri mode holds its channel labels on paper while set.
extern char ArretAffNumeroDiri;
// The Diri and Vezezivo paper marks are reset when a trace is armed.
void INIT_MARQ_DIRI();
void INIT_MARQ_VEZEZIVO();
// Customer marks added to a time-plot dot line after its texts, before it is composed (head
// tick), each called only in its own mode.
void MARQ_VODOR();
void MARQUEUR_VEZEZIVO();
void MARQUEUR_DIRI();
