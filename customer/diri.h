// Diri mode: a test bench drives the recorder through two logic inputs (a serial clock on bit
// 15 and data on bit 14 of the inverted logic word carry 7-bit command codes, each behind a
// start bit), through front keys and through remote commands; the paper carries the mode's
// symbol, tick marks, a header text along the chart, channel annotations and logic legends.
// Decoding runs in the per-sample step; the queued command runs in the main loop; the marks
// are printed by the head tick. Everything else runs on the main thread.
#pragma once

#include <atomic>
#include <cstdint>

// ---- Logic remote ----

// 1 while the logic remote is clocking; raised when it disappears.
extern std::atomic<char> PresenceTelecomDiri;
extern std::atomic<char> ErreurPresenceTelecomDiri;
// Bit counter and code being received; sample rows since the last clock edge (kept at 12).
extern uint8_t NumBitLogDiri, ValBitDiri, CptITLogique;
// Previous inverted logic word.
extern uint16_t OldTraceLogique;
// Code queued for the main loop (0 = none).
extern std::atomic<uint8_t> CommandeAuxilDiri;

// ---- Paper marks ----

// Kind 1: dot lines of the symbol left to print (0 = none), out of LignesSymboleDiri; the
// symbol is printed at the bottom edge of the paper.
extern std::atomic<uint8_t> Marqueur_Diri_1;
extern uint8_t LignesSymboleDiri;
// Kind 2: tick pattern countdown; the pattern is printed while it is above 1.
extern std::atomic<uint8_t> Marqueur_Diri_2;
constexpr uint8_t cLignesTicDiri = 9;
// Kind 3: header text along the chart at byte position PosMarqueurDiri3 (paper/services.h).
extern std::atomic<char> Marqueur_Diri_3;
extern uint8_t NbCarMarqueur_Diri_3, PtCarMarqueur_Diri_3;
// Kind 4: channel annotations (two lines per channel switched on, configuration 2).
constexpr int cNbAnnotDiri = 144;
constexpr int cLongAnnotDiri = 50;
extern char MessAnnotDiri[cNbAnnotDiri][cLongAnnotDiri];
extern int PositionMessAnnotDiri[cNbAnnotDiri];
extern int NbMessAnnotDiri;
extern std::atomic<char> Marqueur_Diri_4;
extern uint8_t NbCarMarqueur_Diri_4, PtCarMarqueur_Diri_4;
extern int MaxLongueurDiri;
// Kind 5: logic legends, one per logic track.
constexpr int cNbLogiqueDiri = 16;
constexpr int cLongLogiqueDiri = 28;
extern char MessLogiqueDiri[cNbLogiqueDiri][cLongLogiqueDiri + 1];
extern std::atomic<char> Marqueur_Diri_5;
extern uint8_t NbCarMarqueur_Diri_5, PtCarMarqueur_Diri_5;
extern int MaxLongueurDiri5;
// Marker symbol: 16 columns of 32 dots.
extern const uint32_t Police_Diri[16];
// Separator between coefficient and channel number in the annotation lines.
extern const char SeparateurAnnotDiri[];

// ---- Operations ----

// Acts on a received code (markers at once, synchronisation, else queued).
void LOGIQUE_DIRI(uint8_t code);
// Paper and memory recording: 0 start, 1 stop, 2 toggle.
void PAPIER_DIRI(int action);
void MEMOIRE_DIRI(int action);
// Live chart: 0 run, 1 freeze, 2 toggle.
void DIRI_FREEZE(int action);
// Memory plot on paper: 1 start, 2 start unless one runs (then abort), 0 abort.
void HARDCOPY_DIRI(int action);
void DIRI_PLEINE_ECRAN();
void RAZ_DIRI();
// Header printout: start, or abort when one runs.
void T_CART();
// Starts paper mark kind 1..3 (and folds the kind into the logic record).
void MARQ_DIRI(int kind);
// Annotation number text: "%8.3f" without trailing zeros or point; below 0.001 "%9.3E".
void CAL_ZK(char* dest, float value);
void INIT_LOGIQUE_DIRI();
// True while a paper plot of the memory is pending.
bool HARDCOPY_EN_COURS_DIRI();
// DATe/HOUrs with the logic remote present: the synchronised clock is set from tm and waits
// for code 127. False (nothing done) when the mode is off or the remote absent.
bool REGLE_HORLOGE_DIRI(const struct tm& t);
// Forwarding operations kept for their callers.
void TRIGGER_MIXTE_DIRECT();
void TRIGGER_MIXTE_ARRET();
void DATE_TELECOM_DIRI();
bool TST_DIRI_SI_POSSIBLE();

// The Diri remote control runs: the end of a paper trace leaves the direct recording open and
// the trace key neither clears the file status nor launches the mixed acquisition.
extern char TelecommandeDiri;
// The Diri mode holds its channel labels on paper while set.
extern char ArretAffNumeroDiri;
// The Diri and Vezezivo paper marks are reset when a trace is armed.
void INIT_MARQ_DIRI();
void MARQUEUR_DIRI();
