// Memory and record view: which bank is shown and its header, the window's coherence with the
// record, and the 1000-column display table computed from the samples of the window, at once
// (short windows, and a decimated preview) or a slice per main-loop pass by a small state
// machine with its progress text and dotted progress line. Main thread.
#pragma once

#include <cstdint>

#include "ui/rectangle.h"

// DemandeAffAuxilMem: 0 idle, 1 start, 2 column-by-column pass of a
// large file, 4 priming slice, 5 min/max pass, 6 finish.
enum : char {
    cMemRien = 0,
    cMemDepart = 1,
    cMemColonne = 2,
    cMemAmorce = 4,
    cMemMinMax = 5,
    cMemFin = 6,
};

// Words read at most in one slice of the min/max pass.
constexpr int64_t cMaxMotsTranche = 160000;
// 5 ms ticks between two partial redraws of the min/max pass.
constexpr int64_t cTicksRedessin = 100;

// Bank shown and its number for the user (from 1).
extern int BanqueASortirIHM;
// Progress: next column of the file pass and of the min/max pass, words of the last slice, words
// consumed, words in the window, progress in per cent (101 finished), progress last shown (255
// at the start, 200 after a partial redraw), tick of the last partial redraw, last column drawn,
// column of the dotted progress line (-1 none), highest recorded analogue channel.
extern int ColonneGrosFichier;
extern uint16_t CursGraphX;
extern int64_t MaxRapide;
extern int64_t CptLCDGraphe;
extern int64_t LongueurAcqC;
extern double TauxL;
// Last column of the reference table that holds a sample (a reference shorter than the window).
extern uint16_t PointeurCycReference;
extern double TauxEcriture;
extern int64_t SavTimerSortie;
extern uint16_t AncienSavCursGraphX;
extern int PositionCursGraphX;
extern int DerniereVoie;
// Slice buffer of the min/max pass.
extern uint16_t TabLecMem[cMaxMotsTranche];
// Set when a large file's window is left to the column-by-column pass.
extern char OnAuraiDuEcrire;
// Time of a display column in the window (microseconds; samples with an external clock).
extern float BDT_CurseurMem;

// First sub-division time of the window (the division one is SavDebutCompteurDivision).
extern float SavDebutCompteurSubDivision;
// Box of the last progress text.
extern tRectangle RectTauxLCD;

// Bank to show from NbBanqueSortie and the bank ring.
void CALBANQUE();
// Loads the header of a bank (or of the record file) and derives the record limits.
void RECUP_CONFIG_MEM(char bank, char input_kinds, char reference);
// Window start for the state machine; true when the window holds no more samples than columns.
bool TST_1000();
// Synchronous computation of the window by decimation (reference 1: the reference table).
void ENSEMBLE_GRAPHIQUE(char reference);
void CAL_COL_ENSEMBLE(char reference, int column);
// One slice of the min/max pass.
void CALCUL_GRAPH_FT0_MEM_RAPIDE();
// True when a sample source is set.
bool TST_MEMOIRE();
// Fills the 26 characters of NomFichierRecupREC with blanks.
void RESET_NOMFICHIER();
// Progress text of the memory computation at the chart's lower left.
void ECR_TAUX_LCD();

// Selects the bank to show and loads its header (input_kinds 1: the input kinds too).
void INIT_MEM(char input_kinds);

// Step state of the memory-chart computation (0 idle).
extern char DemandeAffAuxilMem;
void CALCUL_GRAPH_FT_MEM();
void LANCER_CALCUL_MEM();
// "%d/%d" of a bank (empty in power analysis); dst of at least 16 bytes.
void AFF_NUMERO_BLOC(char* dst, int bank);
// Repairs the memory display window (origin and duration).
void COHER_FENETRE();
void AFFICHAGE_LIGNE_POINTILLEE();  // dotted memory-view progress line
