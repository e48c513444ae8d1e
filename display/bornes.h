// Scale labels beside the chart (values at the graticule divisions, channel numbers or names,
// logic trace labels) and the time strip under it (division times and the time base); every
// label drawn is also recorded with its position for a printout of the screen. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/rectangle.h"

// Width of the label strip (height for a vertical chart), at most half the screen.
extern int16_t LongueurBorne;
extern tRectangle RectBorne;
extern tRectangle RectTimeBase;

// Labels kept for printing the screen.
constexpr int cLongMessBorne = 256;
struct tBorneLCDImp {
    uint32_t Couleur;
    int32_t VraiPosition;   // pixel position
    float Position;         // twentieths of the chart height from the bottom
    char Message[cLongMessBorne];
};
constexpr int cNbBorneImpMax = 2000;
extern tBorneLCDImp* BorneLCDImp;
extern int PtrBorneImpLCD;

// The time strip shows absolute dates; time of the first division (us); time origin.
extern char AffAbsolue;
extern float SavDebutCompteurDivision;
extern float PositionTempsDepart;
// Labels drawn in the time strip by the last AFFICH_TIME_BASE_COMPLET (at most 10000).
extern int NbEtiquettesTemps;

// Strip width; draw 0 only measures. printing uses the printing character height.
int AFF_BORNE_LCD(char draw, char printing);
void VRAI_AFF_BORNE();
// Name style of one band; classic style of all bands; logic labels. Each returns its width.
int AFF_BORNE(int band, char draw);
int AFF_BORNE_LCD_7383(char draw, char printing);
int AFF_VLOG_LCD(char draw);
// A channel's label in its band's list (name or number); its width.
int AFFICH_ENTREE(char* text, int ch, char draw);
// Texts of a channel (at least 40 bytes).
void CALCUL_NUMERO_VOIE(char* text, int ch);
void CALCUL_NOMVOIE_TOT(char* text, int ch);
void CALCUL_NUMERO_PARAM(char* text, int ch);
// Records a label for printing in the current colour.
void CAL_POS_MESS_IMP(const char* text, int position);
// Graph controls after the display form closes.
void AJOUT_KEY_GRAPHIQUE();

// ---- Time strip ----

void AFF_TIMEBASE();
void AFFICH_TIME_BASE_COMPLET();
void AFF_TIMEBASE_UNIQUE(char mode);
// The time-base text of the strip: time per division, the paper word, or the window origin.
void TEXTE_TIMEBASE(char* texte, size_t taille);
// Time text of a code's duration with its sampling rate for codes 10 to 28 (32 bytes at least).
void CALCUL_VRAI_TEMPS_HZ(char* text, int code);
// Sample count on a memory chart without a sample period, else the time text.
void CALCUL_TEMPS_TIME_BASE(char* text, double value);
void CALCUL_TEMPS_EXTERNE(char* text, double value);
// Date and time of a recording start + seconds (date and time texts of 32 bytes at least).
void DATE_ABSOLUE(char* date, char* heure, double seconds);
bool AFFICHAGE_POSSIBLE_BDT();
// Time per division and "/div" into M_BDT (the time-base key text).
extern char M_BDT[64];
void CAL_M_BDT();
