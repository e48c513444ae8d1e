// Time and name texts the whole program shares: durations with their best unit, the long
// duration form, the sample-period text of a block, the block's date, and the trimmed channel
// and logic-input names (the period of a speed code is core/temps_base.h). Main thread (they
// fill caller buffers).
#pragma once

#include <cstddef>
#include <cstdint>

// Largest unit used by the last CALCUL_TEMPS (1 us, 2 ms, 3 s, 4 min, 5 h, 6 days) and its count.
extern char UniteTemps;
extern int TempsComprime;

// Every text below is written into a caller buffer of at least this many bytes.
constexpr size_t cLongTexteTemps = 32;

// Duration of t microseconds with its best unit ("0s", "200us", "1.5ms", "1.30min", "2D").
void CALCUL_VRAI_TEMPS(char* text, double t);
// Duration of t seconds: below a minute "%6.3f"-style with us/ms/s, from a minute the long form
// (days, H, min, s); mode 0 picks the decimals by size, other modes only as many as needed.
void CALCUL_TEMPS(char* text, double t, char mode);
// " (" + the period as a duration, or the external-clock word when the period is 0, + ") ";
// text of at least cLongNomEchant bytes.
constexpr size_t cLongNomEchant = cLongTexteTemps + 8;
void CALCUL_NOM_ECHANT(char* text, float period);
// Date of BlocCourant, a blank and its time (date form of CALCUL_DATE); text of at least
// cLongDateMem bytes.
constexpr size_t cLongDateMem = 68;
void RECUP_DATE_MEM(char* text, char format);

// Name of a channel as shown, leading and trailing blanks removed (27 bytes at least).
void CALCUL_NOM_VOIE(char* text, uint8_t ch);
// Name of logic input i (its 20 characters), leading and trailing blanks removed (21 bytes).
void TR_NOM_LOG(char* text, uint8_t input);
