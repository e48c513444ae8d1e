// Second DDR stream of the FPGA: the FFT channel sampled at 1-100 us, or the power-analysis
// inputs, written by the FPGA into a ring of its DDR RAM and copied by the fast thread into
// TabEPA_Rapide; slower FFT periods fill the same ring per sample.
#pragma once

#include <atomic>
#include <cstdint>

// DDR ring of the stream: first word, blocks of 60 words less one, words of the FFT ring.
constexpr int32_t cDepartAddrFFT = 67018864;
constexpr uint32_t cNbBlocFFT = 1499;
constexpr int32_t cLongueurFFT = 90000;
// Samples of the FFT ring in TabEPA_Rapide (two per DDR word).
constexpr int cTailleRingFFT = 2 * cLongueurFFT;

// DDR start of the stream and DDR address read up to (fast thread, after the start).
extern int32_t DepartAddrFFT;
extern int32_t AncienneValeurLectureAdressefft;
// Next sample index of the FFT ring (written by the filler, read by the spectrum).
extern std::atomic<int> CptAcquFFT;
// Write addresses outside the stream area, ignored.
extern std::atomic<long> ErreurAdresseFFT;

// Divider of Horloge_FFT for a sample period code (c1usec..c50usec; 99 otherwise).
uint32_t DIVISEUR_FFT(int code);
// Stable read of the FFT-stream write address.
uint32_t LEC_COMPTEUR_FFT_COURANT();
// FFT channel of the settings, 0 when it is not an analogue channel number.
int VOIE_FFT();

// FFT stream: starts (1) or stops (0) it with the FFT window; 1 while the FPGA samples the FFT
// channel (else the per-sample chain fills the ring).
void DEMARRAGE_FFT(char on);

// Fast power-analysis stream on (0 = off).
extern char VitesseEPA_Rapide;
void LIRE_DDRAM_EPA();
void LIRE_DDRAM_FFT();
// Fast power-analysis stream: programs it and resets the ring pointers.
void INIT_EPA_RAPIDE();
// Ring of the fast power-analysis stream: 180,000 words of rows (plus 100 spare so that a row
// that starts below 180,000 may end beyond it), the row being processed and the row the reader
// writes next.
extern uint16_t TabEPA_Rapide[180000 + 100];
extern std::atomic<int> LecTabEPA_Rapide;
extern std::atomic<int> EcrTabEPA_Rapide;
// FFT stream: starts (1) or stops (0) it with the FFT window; 1 while the FPGA samples the FFT
// channel (else the per-sample chain fills the ring).
extern std::atomic<char> HorlogeFFT_Rapide;
void ACQUISITION_FFT();
