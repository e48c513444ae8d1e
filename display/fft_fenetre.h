// FFT spectrum window: a movable, resizable panel over the graph page showing the magnitudes of
// DonneeFFT on a linear or logarithmic amplitude axis, with a zoomable frequency axis, drawn into
// zone 9 and blended onto the composed image at Config.OpaciteFFT. Main thread.
#pragma once

#include "ui/rectangle.h"

// The window on the screen and its plot area.
extern tRectangle FenetreFFTVisu;
extern tRectangle FenetreFFTScroll;
// Visible fraction of the frequency range and its start (0 <= min, min + zoom <= 1).
extern float ZoomT_ZoomFFT;
extern float ZoomT_MinFFT;
extern const float TabZoom[6];
// Amplitude at the top of the plot and gain from spectrum values to physical units.
extern float MaxRangeFFT;
extern float CoefFFT;
// 1 while the top-left corner is dragged (move), 0 for the bottom-right one (resize).
extern char ModifFenFFTHaut;

// Lays out and draws the window into zone 9 (while the FFT window is on).
void CALCUL_GRAPHIQUE_FFT();
// The spectrum window's place over the chart (kept clear of the cursor panel, the texts inside
// the chart and the numeric panel), and whether it differs from where it was last drawn: laid
// into the composed image, a window moved away left its old place on the chart until the chart
// is drawn again.
tRectangle PLACE_FFT();
bool FFT_A_DEPLACER();
void RETICULE_FFT();
void AFF_BORNE_FFT();
void AFFICHE_VECTEUR_FFT();
void AFF_PNG_FFT_INTERNE();
void CALCUL_RANGE_MAX_FFT();
// Position of a value as a fraction of the plot height from its top.
double POSITION_PIXEL_FFT(float value);
// Frequency label (text: at least 16 bytes).
void CALCUL_FREQUENCE_FFT(char* text, float hertz);
// Sampling period in microseconds of the spectrum shown (0 when unknown).
float PERIODE_ECHANTILLON_FFT();
// True when a pointer press was taken by the spectrum window.
bool TESTER_SOURIS_FENETRE_FFT();
void TST_TOUCHE_FFT();
void APPEL_FENETRE_FFT_DEPLACE();
// Normalises the zoom state after a change.
void NORMALISER_ZOOM_FFT();

void RECALCUL_PNG_FFT();
void AFFICH_FFT();                  // spectrum (zone 9)
