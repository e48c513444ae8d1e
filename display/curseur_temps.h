// Texts of the measurement cursors' times: the time of a display column relative to the trigger,
// the time of a time cursor (relative, absolute date, or a sample count with an external clock),
// and the time between the two time cursors with its inverse as a frequency. Main thread (they
// fill caller buffers of at least cLongTexteTemps bytes, display/temps_textes.h).
#pragma once

#include <ctime>

// Trigger column of the last CALCUL_POS_TEMPS, and the broken-down date of the last
// DATE_A_DELTA_T (local time).
extern double PosTrigTemps;
extern struct tm HeureGMT0;

// Time of a display column relative to the trigger, in microseconds (in samples with an
// external clock).
double CALCUL_POS_TEMPS(short column);
// Text of time cursor 0 or 1: "T1=..." relative or absolute, "C1:count" with an external clock
// on a memory graph.
void CALCUL_CURS_TRIGGER(char* dst, char cursor);
// Time between the two time cursors and its frequency text (empty from 10 s on, or with an
// external clock where the delta is "ab=count").
void CALCUL_CURS_DELTA_TEMPS(char* delta, char* frequency);
// Appends the frequency of a period of `seconds` ("%6.3f" with k or M, then "Hz"; four dashes
// for 0 or above 10 s).
void CALCUL_FREQUENCE(char* dst, float seconds);
// Absolute date and time of an offset in seconds from the record start ("date time").
void DATE_A_DELTA_T(double seconds, char* dst);
