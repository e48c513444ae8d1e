// Scale labels and time base printed on paper: a bitmap of head lines drawn on the main thread
// (values at the band divisions, channel names, logic names, cursor texts, or the time base of a
// memory trace), sent by the head tick one row per content line; in power analysis a table of
// short texts printed across the head column by column.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "paper/dot_line.h"

// ---- Label bitmap ----

// Rows drawn and sent; the table holds 75 rows more, which are cleared with it and never set.
constexpr int NB_LIGNES_BORNE_BMP = 4800;
constexpr int NB_LIGNES_TAB_BORNE = 4875;
constexpr int NB_POINTS_TETE = 2048;
// Row x, dot y: bit y % 32 of word y / 32 of row x. Allocated once for the life of the program.
extern uint32_t TabBorneBMP[NB_LIGNES_TAB_BORNE][NB_MOT_TETE];
static_assert(sizeof(TabBorneBMP) == 1248000, "the label bitmap is 1,248,000 bytes");

// 1 when the bitmap is sent (else the text table); rows to send (at most 4799); next row.
extern char TypeBorneBMP;
extern std::atomic<int> LongueurMaxBorneBMP;
extern std::atomic<int> PtCarBorneBMP;
// Cursor texts go into the bitmap (POSITION_CURS); their row, dot and the furthest row written.
extern char TypeCursBorne;
extern int PosDepXBmp;
extern int PositionYBmp;
extern int PositionXMax;
// First row of the scales; first row of the names of the band being drawn; extra rows of names.
extern int DebutX_BMP;
extern int PositionBorneNom;
extern int LongueurNomMax;
// Set by the head tick when every row (or the longest text) has been sent.
extern std::atomic<char> DemandeFinTracerBorne;

// ---- Label table (power analysis) ----

constexpr int NB_BORNES_TEXTE = 288;
constexpr int cLongMessBorneTexte = 256;
constexpr uint16_t cBorneLibre = 65535;
struct tBorneI {
    uint16_t PosBorne;        // millimetre across the head, 65535 = free
    uint16_t _pad1;
    int32_t PositionGraphe;   // display code the label stands for
    char MessBorne[cLongMessBorneTexte];
};
static_assert(offsetof(tBorneI, PosBorne) == 0, "tBorneI.PosBorne");
static_assert(offsetof(tBorneI, _pad1) == 2, "tBorneI._pad1");
static_assert(offsetof(tBorneI, PositionGraphe) == 4, "tBorneI.PositionGraphe");
static_assert(offsetof(tBorneI, MessBorne) == 8, "tBorneI.MessBorne");
static_assert(sizeof(tBorneI) == 264, "tBorneI size");
using tBorneMalloc = tBorneI[NB_BORNES_TEXTE];
static_assert(sizeof(tBorneMalloc) == 76032, "tBorneMalloc size");
// The table (allocated once; FREE_BORNES only marks it empty), the longest text, the character
// and the glyph column being printed.
extern tBorneI* BorneZAV;
extern std::atomic<int> LongueurMaxBorne;
extern int PtCarBorne;
extern int PtColBorne;
// Bounds of a power-analysis parameter used by the text labels (CALCUL_MINMAX_EPA; tests put
// their own).
extern void (*BornesParametrePapier)(float* min, float* max, char parameter);

// ---- XY plot geometry the scales read ----

// Height of the XY plot across the paper in dots; its lower edge and the paper's upper limit in
// millimetres.
extern uint16_t HauteurXY;
extern uint8_t PosXYMin;
extern uint8_t PosXYMax;

// ---- Start and end (main thread) ----

// Builds the labels: the text table in power analysis, else the bitmap.
void INIT_BORNES();
// Scales trace (kind 5): published, then the paper starts.
void LANCER_BORNES();
// Housekeeping: once everything was sent, labels emptied and the paper fed out.
void FIN_BORNES();
// Head tick, trace kind 5: the next row or glyph column into Mot_Tete.
void BORNES();

// ---- Bitmap drawing (main thread) ----

// Clears the scale-bound table of the XY page.
void INIT_TAB_BORNE();
void Pixel_BMP(int row, int dot);
// Dots dot1..dot2 of one row (either order); dotted: odd dots skipped.
void linever(int row, int dot1, int dot2, char dotted);
// One dot on rows row1..row2.
void linehor(int row1, int row2, int dot);
void line_bmp(int row1, int dot1, int row2, int dot2);
// Texts in paper-font codes. Along the paper: character k on rows row + 16k .., bit j of glyph
// column i on row + 16k + i, dot + j; returns the row after the text. Across the paper:
// column i on dot + 16k + i, bit j on row + 32 - j.
void ECR_CARAC_BMP(int row, int dot, unsigned char c);
int ECR_TEXTE_BMP(int row, int dot, const char* text);
void ECR_CARAC_VER_BMP(int row, int dot, unsigned char c);
void ECR_TEXTE_VER_BMP(int row, int dot, const char* text);
// A cursor text as the next line of the cursor block (PosDepXBmp, PositionYBmp).
void ECR_TEXTE_BORNE_BMP(const char* text);

// ---- Builders (main thread) ----

void INIT_BORNES_BMP();
void AFFICH_BORNE_TOTAL();
// Labels of one band from row DebutX_BMP; returns the rows used.
int AFF_BORNE_(char band);
// Y scales of an XY plot from a first row; returns the rows used.
int AFF_BORNE_XY(int first_row);
// Names of the logic tracks; returns the rows of the longest.
int AFFICHE_NOM_LOGIQUE();
// Name and unit of a channel: "name [unit]" (dst of cLongNomTotal bytes).
constexpr int cLongNomTotal = 64;
void CALCUL_NOM_TOTAL(char* dst, char channel);
void AJOUT_CURSEUR_APRES_BORNE();
// Cursor texts on paper (measurement cursors; pending in display/bornes_papier_pending.cpp);
// each goes through POSITION_CURS.
void INIT_BORNE_CURSEUR();
// Time base of a memory trace over `rows` points.
void INIT_BDT_BMP_FT(short rows);
void CALCUL_BDT_BMP(short rows, short dot);

// ---- Row senders (head tick) ----

void ECR_BORNES_BMP();
void ENVOIE_TEXTE_MEM_BMP();
void CALCUL_POINTS_XY();

// ---- Label table (main thread) ----

void MALLOC_BORNE();
void FREE_BORNES();
// Pads text to 24 characters, converts it to paper codes and places it in entry `entry` at
// millimetre `position` (or appends to the entry's text); with TypeCursBorne into the bitmap.
void POSITION_CURS(short entry, uint8_t position, const char* text);
void LONGUEUR_BORNES();
// Moves text right by n + 1 characters filled with blanks (within cLongMessBorneTexte).
void ShiftChaine(char* text, int n);
// Band bottom of a channel in millimetres; returns the band height in millimetres.
int CALCUL_TAILLE_ECRAN(char channel, short* low);
void CALCUL_BORNES_ET_CENTRE(char channel, short* low, short* high, short* zero);
