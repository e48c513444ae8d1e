// Vodor mode: two threshold lines per channel on the paper chart, set by the remote client.
// CHANGE_VODOR runs on the main thread (remote command); MARQ_VODOR on the fast thread (head
// tick). The head tick may see a channel's words mid-change for one dot line: harmless.
#pragma once

#include <cstdint>

#include "core/type.h"

// 1 when the channel has threshold lines.
extern char ValidVodor[NB_VOIE];
// 16-bit word of the paper text line holding the low mark [0] and the high mark [1].
extern char PosVodor[NB_VOIE][2];
// Bit patterns: words 0-1 the low mark (a word and the next), words 2-3 the high mark.
extern uint16_t ValeurPosVodor[NB_VOIE][4];

// Turns two signal values of a channel into its two marks of `width` dots (1..8) within its
// paper track; `valid` 0 switches the channel's lines off.
void CHANGE_VODOR(char channel, float low, float high, char width, char valid);
// MARQ_VODOR ORs the marks into the text line.

// Customer marks added to a time-plot dot line after its texts, before it is composed (head
// tick), each called only in its own mode.
void MARQ_VODOR();
