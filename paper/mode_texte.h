// Text (logger) mode of the paper and the text page it shares with the configuration printout:
// a block of time and channel values printed across the paper every period, the paper stopped
// between blocks. LANCEMENT_TEXTE(0) runs on the main thread when the trace is armed;
// TEST_DECL_TEXTE (5 ms tick) and TRACER_TEXTE (head tick) run on the fast thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/type_7381_1.h"

constexpr int cColonnesTexte = 128;
constexpr int cLignesTexte = 300;
constexpr int cTailleTabTexte = cColonnesTexte * cLignesTexte;   // 38,400 bytes

// The text page: 300 lines of 128 characters in paper-font codes (null while no page is in
// use). The buffer itself lives for the whole program, so the head tick never reads freed memory.
extern std::atomic<char*> TabTexte;
// Line being printed (while building: lines written), lines left to print, glyph row 0..31.
extern std::atomic<uint8_t> NbLigneTexte;
extern std::atomic<uint8_t> PtLigneTexte;
extern std::atomic<uint8_t> PtColTexte;
// Channels printed, taken from the paper set when the mode starts.
extern tOn_Off_7381_1 OnOffTexte;

// Copies a NUL-terminated text into the page at line x 128 + column, cut at the line's end.
void ECR_TAB_STRING(int column, int line, const char* text);
void ECR_TAB_CHAR(int column, int line, unsigned char c);
// 0: header block at the mode's start; 1: a value block (starts the paper).
void LANCEMENT_TEXTE(char mode);
void TRACER_TEXTE();
// The page buffer, blanked (NbLigneTexte 0), or released.
char* PAGE_TEXTE_VIERGE();
