// Time cards (IRIG time-code or GPS receiver on the PCI bus): detection and set-up with the card
// maker's tools, the card as the NTP daemon's reference clock, the supervision of its
// synchronisation on the slow thread and the IRIG test log of the 5 ms tick.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

// 0 no card, 1 IRIG card, 2 GPS card (set at start-up).
extern char CarteSupMbg;
// The IRIG codes the card knows; the card's code number is the index.
constexpr int cNombreCodeIrig = 13;
extern const char Codeirig[cNombreCodeIrig][30];

// Supervision state (slow thread; the date window reads it).
extern int AttenteSyncIriGps;            // consecutive synchronised readings, at most 500
extern int TempsSyncIRIG;                // readings since the system time was last set
extern char PremiereSyncIrig;            // 1 until the system time was first set from the card
extern int NombreDesynchro;              // losses of synchronisation
extern uint16_t AncienTop;               // last pulse count read
extern std::atomic<char> ValideTopSynchro;   // 1 once the pulse count advanced by about 5 s
// IRIG test: on while the card is synchronised (slow thread), used by the 5 ms tick.
extern std::atomic<char> Test_Irig;
extern uint16_t AncienneValeurIrig;      // last level of logic input 1 (5 ms tick)
extern std::atomic<FILE*> FicResIrig;    // the test log, opened when the test starts

// Detects the card and gives it its settings; -1 when there is none or its driver fails.
int INIT_CARTE_GPSIRIG();
// Starts the card as the time source when it is the chosen one.
void LANCEMENT_IRIGPS();
// Makes the NTP daemon use the card (kind 1 IRIG, 2 GPS); -1 when the process list cannot be read.
int START_IRIGPS(char kind);
// Writes the card's NTP configuration; the result of closing the file, -1 when it does not open.
int RECREE_CONF_IRIGPS(char kind);
// Supervision step, the slow thread's procedure while a card is the source.
void VERIF_SYNCHRO_IRIGPS();
// The card's pulse counter (register read twice, a third time when the two differ).
uint16_t LEC_COMPTEUR_IRIG();
// IRIG test step of the 5 ms tick: one log line per rising edge of logic input 1.
void CAL_TEST_IRIG();
void INIT_TEST_IRIG();
// Replaces the line feeds by blanks in the first n characters of text (up to its NUL).
void SUPPR_SAUT(char* text, int n);
