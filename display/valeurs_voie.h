// Channel values as numbers: the value text shared by the text page, the numeric panels, the
// XY panel and the channel window header; the fixed-width writers; the minima and maxima the
// bargraph and the text page show since their last refresh. Main thread.
#pragma once

#include <cstdint>

#include "core/type.h"

// Lowest and highest stream code of each analogue channel since the last refresh of its bar.
extern uint16_t TabMinimumEcran[NB_VOIE_ANALOGIQUE];
extern uint16_t TabMaximumEcran[NB_VOIE_ANALOGIQUE];
// Display codes of those minima and maxima (CALCUL_INSTANTANE_VOIE), function channels included.
extern uint16_t TabMinimumAff[NB_VOIE];
extern uint16_t TabMaximumAff[NB_VOIE];

// Widens the minima and maxima with the current codes of TabLecEntree.
void CAL_MINMAX_VOIE();
// Display codes of the minima and maxima of the 72 analogue channels, with the function
// channels computed on each table.
void CALCUL_INSTANTANE_VOIE();

// Value text of a channel (text: at least cLongTexteValeurInst bytes): frequency, duty cycle,
// count, external value, or the display code of TabEntDMM with its unit.
constexpr int cLongTexteValeurInst = 40;
// Value text of a channel (its instantaneous value with unit).
void MESSAGE_INSTANTANE(char* text, uint8_t channel);
// Writes text at the cursor character by character, cut at its end so that it ends before the
// column limit, blanks as gaps of the width of "-", then clears the line up to limit.
void NORMER_MESSAGE_LCD(const char* text, int16_t limit);
// Cuts the middle of text (kept: start, '.', end) until it is at most width pixels wide.
void NORMER_MESSAGE_LCD_2(char* text, int16_t width);
// The channel's value at the cursor: a fixed column for '=', '<' or '>' and one for the sign,
// so the digits stay in place; up to the column limit.
void AFF_VALEUR_INST(uint8_t channel, int16_t limit);
// Short label of a channel at the cursor in cCoulMessageEntree.
void AFF_UNITE_MENU(uint8_t channel);
// Channel window header: label of Entree_Courante, then its live value.
void AFF_NOM_VOIE();
void AFF_VALEUR_VOIE();
