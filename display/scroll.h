// Scrolling chart: the chart geometry, the mapping of display-table rows (time per row) onto
// pixel lines (time per pixel), the image shift of the scrolling style and the sweeping write
// line, one column per channel with its thickness and colour rules, the logic traces, and the
// presentation of the chart. Main thread only; rows are read between the drawing pointer and one
// acquire snapshot of the feed's count of written rows (display/tabcyc.h).
#pragma once

#include <cstdint>

#include "core/type_7381_1.h"
#include "paper/vecteurs.h"
#include "ui/contexte_graphique.h"
#include "ui/rectangle.h"

// ---- Geometry ----

// Part of the graph area above the chart (numeric panel, math lines), presented with it.
extern tRectangle FenetreAuDessusScroll;
// Pixel lines along the time axis (width, or height for a vertical chart).
extern uint16_t NbLigneReticScroll;
// Current pixel line (from the right edge, or the top of a vertical chart), last line cleared,
// LigneScroll after the last refresh. LigneScroll, VerticScroll, DefilementReticule,
extern uint16_t AncienneLigne;
extern uint16_t PositionScroll;
// Numeric panel mode (0 off, 1 panel, 2 inside the chart) and the names-in-graticule mode.
extern char Valid_Aff_Numerique;
extern char Valid_NomDansReticule;
// 1 when the chart's layout keeps room for the memory window's scroll bar (under the time strip,
// or left of a vertical chart): every memory chart keeps it, zoomed or not, so a zoom never has
// to move the chart.
extern char PlaceBarreDeroulement;

// ---- Time mapping ----

extern double BDT_Pixel;         // us per pixel line
extern float BDT_Division;       // us per graticule division
extern float BDT_SubDivision;    // us per sub-division
extern double TempsReelAcqu;     // time of the rows placed since the last re-basing
extern double TempsReelReticule; // time of the pixel lines stepped since then
// Graticule line counter of the write-line style, next division and sub-division times.
extern uint32_t CompteurLigneReticule;
extern double TempsDivisionSuivante;
extern double TempsSubDivisionSuivante;

// ---- Drawing state ----

extern uint16_t VraiPointCyc;   // row being drawn
extern char PremierScroll;      // 0 until the first column after a restart
constexpr int cNbHistorique = 32;
extern uint16_t AncienneValeurGraphique[98][cNbHistorique];
extern uint16_t AncienneValeurReference[98][cNbHistorique];
extern uint8_t PtrValeurGraphique;
extern uint16_t AncienneValGraphGabarit[98];
// The row being drawn, converted to display codes.
extern uint16_t TabEntGraphe[98];
// Logic strip (DebutLog relative to the chart top); its trace count NbVoiesLog is shared with the
// paper tracks (paper/vecteurs.h).
extern char ValidVoieLog_LCD;
extern int16_t HauteurLog;
extern int16_t DebutLog;
extern uint16_t AncienValLogGraphe;
// Rows never drawn because the feed had lapped them; clearings of the chart that caused.
extern uint64_t NbLignesVues;
extern uint32_t NbEffacementsGraphe;

// ---- Interfaces ----

// Set by the periodic dispatcher around its chart pass: that pass's put does not wait for the
// server (the chart area is put again at the next pass), any other redraw's does.
extern bool PasseGrapheCyclique;
// Refresh of the whole chart area.
void AFF_SCROLL();
void AFF_SCROLL_PARTIEL(const tRectangle& rect);
// Draws the new rows; true when something is to be presented.
bool CALCUL_VECT();
// Redraws the whole visible table.
void AFF_ECRAN_TOTAL();
void AFFICH_GRAPH_PARTIEL(int first, int last);
// Room of the memory window's scroll bar, and that room cleared to the chart's background.
tRectangle RECT_BARRE_DEROULEMENT();
void EFFACER_SCROLLBAR();
void AFFICH_GRAPH_FT(char warning);
// Drawing restart from the oldest valid row.
void DEMARRAGE_SCROLL();
// Builds a chart; `effacer` 0 keeps the chart's pixels (outside the XY page).
void INIT_SCROLLING(char effacer = 1);
void INIT_VECTEUR_LCD();
void INIT_VECTEUR_1_LCD();
void CALCUL_AFF_NUMERIQUE();
void CALCUL_AFF_VOIE_LOG();
void CALCUL_TEMPS_RETICULE();
// Division rounded up to a readable step (write-line style).
double ARRONDI_DIVISION(double division);
void CALCUL_AFF_LIGNE_GRAPHE_SCROLL(uint16_t row);
void CALCUL_AFF_LIGNE_GRAPHE_SCROLL_0(char source, uint16_t row);
// Display codes of a row (live 0, reference 1) into TabEntGraphe, function channels written
// back for the live table.
void CALCUL_VALEUR_GRAPHIQUE_SCROLL(char source, uint16_t row);
void RESET_ANCIENNE_VALEUR_GRAPHE();
// Display code (0..65535 across its band, 65535 not drawn) of word k of an analysis parameter row:
// a plain input on its input's scale, a computed parameter on its zoom. Shared with the paper.
uint16_t CodeParametre(int k, uint16_t code, char mode);
uint16_t CodeCalibreEPA(int e, uint16_t code);
// Background colour of the chart.
uint32_t VRAICOUL_FOND();
bool VALID_AFF_PNG();
int LA_VOIE_MAX();
int LA_VOIE_MAX_SANS_FONC();
void CALCUL_SCROLLBAR();
void REAFFICH_GRAPHIQUE_TOTALE();
void DECAL_IMAGE(int k);
// Clears one pixel line of the graph zone to the chart background.
void RESET_LIGNE(int ligne);
// Lays the graticule of the next pixel line (write-line style, time based).
void RETICULE_SCROLLER(int ligne, int zone);
// The write-line graticule over the whole chart, then the line state back to its start.
void RETICULE_ECRITURE_TOTAL();
// Oscilloscope trigger wedge.
void AFF_POS_TRIG_SCOPE();
// Screen pixel of a display code in a channel's band (inversion applied), relative to the chart.
int Y_VOIE(int ch, uint16_t code);

extern tContexteGraphique ContexteGraphique;
extern uint16_t LigneScroll;      // current pixel line of the chart
extern char VerticScroll;         // 1: vertical chart
extern char DefilementReticule;   // 1: write-line style (draw into zone 1)
extern short HauteurGraphTot;     // chart height in pixels
extern short Hauteur_Num;         // height of the numeric panel above the chart
