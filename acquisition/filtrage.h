// Filter stage of the per-sample chain: ground substitution, the second-order low-pass filter
// and the max-hold of every analogue channel, the current codes in TabLecEntree, the scaled
// values and function channels (per sample or in the 5 ms tick), and the averaging filter of
// the numeric page. The fast thread runs all of it except FILTRE_DMM (main thread); the
// settings it reads (FiltreEntree, Ground, Config) are written by the main thread.
#pragma once

#include <cstdint>

#include "acquisition/etat_partage.h"
#include "acquisition/temps_reel.h"
#include "core/type.h"

// When the scaled values and function channels are computed: by the periodic display pass, on
// the 5 ms tick, or every sample in the filter stage. Raised (never lowered) by the external
// channels that need their function channels.
enum tCalculTempsReel : char {
    cCalculAffichage = 0,
    cCalcul5ms = 1,
    cCalculEchantillon = 2,
};

// Global factor of the filter order (TabFiltrage).
constexpr double tstF = 1.0;

// ---- Per-entry codes ----

// Processed code per ring entry and channel, beside TabLecCAN of the sample block.
extern uint16_t TabCalEntree[cTailleTabIT][cNbVoieTabIT];
// Processed code of the current entry before the per-kind calculations.
extern uint16_t TabLecAvantCalcul[NB_VOIE_ANALOGIQUE];
// Codes of TabLecEntree converted to the display scale (CALC_CONS_DIRECT); 72..95 the
// function channels the scripts compute over this row.
extern uint16_t TabEntTempsReel[98];

// ---- Zero, filter and max-hold state ----

extern char Ground[NB_VOIE_ANALOGIQUE];                 // 1 while channel ch is zeroed (CentreGround meanwhile);
                                        // set by the channel window, read whole by the fast thread
extern double TabFiltrage[NB_VOIE_ANALOGIQUE];       // 10^(order - 1) x tstF
extern float FrequenceCoupure[NB_VOIE_ANALOGIQUE];   // cut-off of the coefficients in use, Hz
extern double ButterwX[3][NB_VOIE_ANALOGIQUE];       // inputs / gain: oldest, middle, newest
extern double ButterwY[3][NB_VOIE_ANALOGIQUE];       // outputs: oldest, middle, newest
extern double CoeffButGain[NB_VOIE_ANALOGIQUE];
extern double CoeffButA[NB_VOIE_ANALOGIQUE];
extern double CoeffButB[NB_VOIE_ANALOGIQUE];
extern uint32_t TabMaxcompte[NB_VOIE_ANALOGIQUE];   // samples in the current max-hold window
extern uint16_t TabMaxencour[NB_VOIE_ANALOGIQUE];   // maximum of the current window
extern uint16_t TabMaxold[NB_VOIE_ANALOGIQUE];      // maximum of the previous window

// ---- Numeric-page filter (main thread) ----

extern char CalcCursOuFileTxt;           // cursor or text-file calculations run: no filtering
extern uint8_t NombreFiltre;             // 0..10 in cycles of 11 calls
extern uint32_t TabFiltreDMM[NB_VOIE];   // sums of the cycle (output: TabEntDMM, with the texts)

// ---- Operations ----

// Filter stage of ring entry LecTabIT (first step of the per-sample chain). Declared with the
// loop entries: FILTRAGE.
// Max-hold window, in samples, of the recording period: ceil(period / base period), 1 below
// 500 us.
uint32_t FENETRE_MAX_HOLD();
// Filter or (re)initialisation of channel ch on the current entry.
void FILTRAGE_DE_BASE(int ch);
// One filter step of channel ch: the output rounded to a code within 0..65535.
uint16_t FILTRE_BUTTERWORTH(int ch, uint16_t code);
// Coefficients of channel ch and both filter states primed with its current raw code.
void CALCUL_COEFFICIENT_BUTTHERWORTH(int ch);
// The same filter on a second state set (no caller in the recorder): the output within 0..65535.
double Filtre_BUFFER_2(int ch, double value);
// Numeric page: the mean of the last 11 values of TabEntTempsReel, renewed every 11 calls.
void FILTRE_DMM();

extern std::atomic<tCalculTempsReel> Calcul_TempsReel_Fonction_Rapide;
void CALCUL_TEMPS_REEL();

// Per-sample filter stage of every channel (fast thread).
void FILTRAGE();
