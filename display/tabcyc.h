// Cyclic display table: the rows of min/max codes the live chart is drawn from, the per-sample
// feed that folds samples into rows (fast thread), the row time derived from the time base, the
// resets, and the pause handshake that lets the main thread reset the feed's state.
//
// Sharing without a lock: the feed is the only writer of the rows' words 0..71 and 96, of
// PointeurCyclique, DepassementCyclique and NbLignesEcrites; the chart (main thread) is the only
// writer of AncienPointeurCyclique, NbLignesDessinees and of the function-channel words 72..95.
// The feed publishes the count of written rows with a release store after the row's words; the
// chart takes one acquire load of it per pass and publishes what it has drawn the same way.
// Main-thread changes of the feed's own state go through tPauseFeed.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/type.h"
#include "core/type_7381_1.h"

// ---- The table ----

constexpr int cLongueurCyc = 1000;   // rows
constexpr int cNbMotCyc = 98;        // words per row: 0..71 inputs, 72..95 functions, 96 logic
constexpr int cMotLogiqueCyc = VOIE_LOGIQUE;
using tTabCyc = uint16_t[cLongueurCyc][cNbMotCyc];
static_assert(sizeof(tTabCyc) == 196000, "display table: 1000 rows of 98 words");

extern tTabCyc TabCyclique;    // live rows (fed on the fast thread)
extern tTabCyc TabCycRef;      // reference curve (reference loader, oscilloscope freeze)
extern tTabCyc TabCycTCPIP;    // every drawn row with its function channels (remote read-out)
extern uint16_t DernierCursX;  // index of the last row copied into TabCycTCPIP

// Words of a row shared between the threads are read and written as relaxed atomics.
inline uint16_t LIRE_MOT_CYC(const tTabCyc& t, int row, int word) {
    return __atomic_load_n(&t[row][word], __ATOMIC_RELAXED);
}
inline void ECRIRE_MOT_CYC(tTabCyc& t, int row, int word, uint16_t v) {
    __atomic_store_n(&t[row][word], v, __ATOMIC_RELAXED);
}

// Rows in use (1000).
extern uint16_t VraiLongueurCyc;
// Row written next and the wrap flag (1 once the pointer wrapped since the last reset).
extern std::atomic<uint16_t> PointeurCyclique;
extern std::atomic<char> DepassementCyclique;
// First row not yet drawn (owned by the chart drawing).
extern uint16_t AncienPointeurCyclique;
// Rows written since the last reset of the write pointer (feed, release) and rows the chart has
// consumed (chart, release). Their difference is the chart's backlog. Rows the chart had to skip
// because the feed had lapped them are counted in NbLignesPerdues.
extern std::atomic<uint64_t> NbLignesEcrites;
extern std::atomic<uint64_t> NbLignesDessinees;
extern uint64_t NbLignesPerdues;

// ---- Fold of the current row (fast thread) ----

extern uint16_t TabMinGraphe[NB_VOIE_ANALOGIQUE];
extern uint16_t TabMaxGraphe[NB_VOIE_ANALOGIQUE];
extern char DernPenteGraphe[NB_VOIE_ANALOGIQUE];   // 1 the maximum moved last, 0 the minimum
extern uint16_t ValGraLogDebGraphe;  // logic word at the start of the row
extern uint16_t ValGraLogOrGraphe;   // OR of the changes against it
// Last row read by the memory view's min/max pass, folded when a column is written. Its own:
// the chart's drawing converts each row it draws in TabEntGraphe, between two steps of the pass.
extern uint16_t DerniereLigneMem[98];
// Source of the folded codes (TabLecEntree, or the power-analysis row while SortTabACalculer).
extern std::atomic<uint16_t*> TabACalculer;
extern std::atomic<char> SortTabACalculer;

// ---- Row timing ----

// Sample count at which the next row is due.
extern double CompteurGraph;
// Acquisition-page chart: rows placed since its start and the sample count of its start.
extern uint64_t NumColVert;
extern uint64_t Compteur_Temps_Depart;
// 0 own time base, 1 one row per print-head dot line, 2 rows paced by BDT_Curseur samples.
extern char BaseDeTempsExterne;
// Row request of the print-head engine while the chart follows the paper.
extern std::atomic<char> NouveauVecteurLCD;
// Second delay of the 50 ms/div alternation (0 or 1).
extern char Alternance50ms;

// ---- Pause handshake (main thread) ----

// The main thread sets FeedPause and waits while FeedActif is set; the feed sets FeedActif and
// returns at once, folding nothing, while FeedPause is set. The fast thread never waits.
extern std::atomic<bool> FeedPause;
extern std::atomic<bool> FeedActif;
// RAII guard; nested guards hold the pause until the outermost one ends.
class tPauseFeed {
 public:
    tPauseFeed();
    ~tPauseFeed();
    tPauseFeed(const tPauseFeed&) = delete;
    tPauseFeed& operator=(const tPauseFeed&) = delete;
};

// ---- Feed (fast thread) ----

// Once per processed sample.
void SAUVE_DATA_CYCLIQUE();
// Fold the current sample, write one row, advance the pointer.
void SAUVE_DATA_CYC2();
// The same for the fast memory-chart computation (writes only when the slow acquisition is shown
// or no acquisition, or a mixed recording, runs).
void SAUVE_DATA_CYC1();
// Folds of one sample row (72 codes, logic word at 96), one channel, the logic word.
void MIN_MAX_CYC(const uint16_t* codes);
void MIN_MAX_D_UNE_VOIE(uint16_t code, int ch);
void MIN_MAX_LOG(const uint16_t* word);
// One channel's row value, with the carry of the row write.
uint16_t CALCUL_MIN_MAX(int ch);
// Print-head request of one row (paper-follow).
void CALC_ECRAN();

// ---- Resets (main thread, under the pause) ----

// The folded values into the row at the write pointer, without advancing.
void RESET_DATA_GRAPHIQUE();
// New fold from a sample row.
void RAZ_MINMAX(const uint16_t* codes);
// Closes a logic fold and returns its word.
uint16_t RAZ_GRAPHE_LOG();
// Restart of the acquisition-page chart.
void REMISE_A_ZERO_GRAPH_MEM();
// Write pointer, wrap flag, freeze and drawing restart.
void INIT_SCROLL();
// Graph page as the acquisition chart.
void DEMARRER_ACQ_GRAPHIQUE();
// VraiLongueurCyc = 1000.
void CALCUL_VRAILONGUEURCYC();
// Rotates a wrapped table so its oldest row is row 0 (freeze); through a private scratch buffer.
void DECALAGE_SUR_FREEZE();

// ---- Time base ----

// Lowest code, code repair, oscilloscope switch and BDT_Curseur.
void CALCUL_VITCYC();
// Code from the set-up (power page, trace or acquisition) and BaseDeTempsExterne.
void RECUP_BASEDETEMPS();
// The chart may follow the paper now.
bool VITESSE_PAPIER_POSSIBLE();
// A trace (direct mode) or an acquisition (memory mode) runs.
bool ON_EST_EN_TRACER();
bool ON_EST_EN_TRACER_OU_ACQUISITION();
// Rows per sample period of the current row time (the feed's t / P).
double LIGNES_PAR_ECHANTILLON();
