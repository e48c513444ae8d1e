// Spectrum of the FFT window: the N samples of the FFT ring (live page) or of the memory window,
// the window function, the transform and the magnitudes in DonneeFFT. Main thread.
#pragma once

#include <cstdint>

constexpr int cMaxPointsFFT = 32768;
// Points by Config.NombreEchantillonFFT (0..6).
extern const int TabNombreEchantillon[7];
// Interleaved real and imaginary parts (2 x N); after CALCUL_RMS_FFT float k (k < N) holds the
// magnitude of bin k.
extern float DonneeFFT[2 * cMaxPointsFFT];
// N of the last spectrum.
extern int NbSampleFFT;

// Points of the setting, its index clamped to 0..6.
int NOMBRE_POINTS_FFT();
// Window value of `type` at sample n of N (1 Hann, 2 Hamming, 3 Blackman, else 1).
double FENETRE_FFT(int type, int n, int N);

void RECUPERER_POINT_FFT();
void CALCUL_FFT_MEMOIRE();
void FENETRAGE_FFT();
void CLASSE_POINTS_FFT();
void CALCUL_POINTS_FFT();
void CALCUL_RMS_FFT();
// Recomputes the spectrum of the FFT window (main thread).
void RECALCULER_FFT();
void AUXIL_CALCUL_FFT();
