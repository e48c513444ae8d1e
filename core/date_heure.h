// Date and time keeping: the current date and its texts, the software clock stepped by the 5 ms
// tick, the three date orders, and the repair of a clock that was never set.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>

#include "core/type_7381_1.h"

// Calendar time with milliseconds (65535 = no milliseconds).
struct tHorloge {
    struct tm tmTR;
    uint16_t Millisec;
};

// Seconds and microseconds of the software clock (written by the 5 ms tick when synchronised).
struct tTempsHT {
    std::atomic<int64_t> tv_sec;
    std::atomic<int32_t> tv_usec;
};

extern tHorloge DateTR;         // now
extern tDate DateCourante;      // now, years since 2000
extern tHorloge DateTrig;       // time of the trigger
extern tDate DateModifier;      // date being edited, or set by the year repair
extern tTempsHT tvHT;
// 1 = the software clock runs from the ticks (time card, PTP or NTP).
extern std::atomic<char> HorlogeSynchronise;
// Last milliseconds read.
extern uint16_t VraiMilli;
// Whole seconds passed in the ticks, not yet turned into texts.
extern std::atomic<int> CalculDateSuivant;
// Current time and date texts.
extern char timebuf[20];
extern char datebuf[48];
// 1 until the clock is first set from the date window.
extern char PremiereFois;

// Now into h (system time, unless the software clock is synchronised).
void RECUP_DATE_TEMPS_REEL(tHorloge* h);
// Field copies; the year is shifted by 100 (years since 2000 against years since 1900).
void COPY_HORLOGE_VERS_DATE(tDate* d, const tHorloge* h);
void COPY_DATE_VERS_HORLOGE(const tDate* d, tHorloge* h);
// Advances the software clock by ms (5 ms tick).
void INC_DATE_IT(char ms);
// Main thread: one refresh per whole second counted by the ticks.
void RECUP_TEXTE_DATE_TEMPS_REEL();
// Refreshes DateTR, the texts and DateCourante; sets a clock before 2015 to the same date in 2015.
void INIT_DATE();
// Time text (hh:mm:ss, ":mmm" with milliseconds) and date text of form 0 (short month name),
// 1 (digits) or 2 (full month name) in the order of Config.FormatDate; other forms act as 1.
void CALCUL_DATE(const tHorloge* h, char* time, char* date, char form);
// DateTrig = now, then the trigger annotation of the customer mode.
void CALCUL_DATETRIG();
// Sets the system clock (and the hardware clock) from DateModifier.
void CHANGE_DATE();
