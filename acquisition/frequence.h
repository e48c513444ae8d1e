// Per-sample measurements that turn a channel's samples into a slower value: frequency from the
// boards' counter words (and a slow method on the codes), pulse counting, true RMS over whole
// signal periods, PWM duty cycle, derivative and integral, and the smoothing of frequency and
// RMS results. Every result reaches the channel's code through SAV_TAB_ENTREE. Fast thread
// (CAL_FREQUENCE and CAL_RMS once per sample, CALCUL_DERIVE from the filter stage); the resets
// are called from the main thread between acquisitions.
#pragma once

#include <cstdint>

#include "core/type.h"

// ---- Constants ----

constexpr int Hysteresis = 1000;            // slow method: codes either side of mid-scale
constexpr int cSeuilBandeFreq = 100;        // display crossings: SeuilFreq +- this
constexpr int cEcartNiveauBas = 2000;       // span below which a frequency signal is too low
constexpr int cEcartNiveauRetour = 2501;    // span from which a too-low signal is valid again
constexpr float cFreqNiveauBas = 990.0f;    // a too-low signal still reads from this frequency
constexpr int cAttenteCyclePWM = 300;       // samples before the PWM cycle start is searched
constexpr int cSansResultatPWM = 600;       // samples without a PWM result: 0 % or 100 %

// ---- Frequency and pulse counting (per channel) ----

extern int64_t CptITFreq;                                // samples seen by the edge counting
extern int32_t CptImpulsion[NB_VOIE_ANALOGIQUE];         // edges in the current window
extern int64_t DernierCoup[NB_VOIE_ANALOGIQUE];          // sample count of the last edge
extern int64_t SavDernierCoup[NB_VOIE_ANALOGIQUE];       // last edge at the end of the window
extern int64_t AncienDernierCoup[NB_VOIE_ANALOGIQUE];    // last edge of the previous window (-1 none)
extern int32_t AncienDerDiffTemps[NB_VOIE_ANALOGIQUE];   // edge position (us) at the previous result
extern double PeriodeVoie[NB_VOIE_ANALOGIQUE];           // signal period in base samples
extern uint8_t FrequenceLente[NB_VOIE_ANALOGIQUE];       // non-zero at 100 Hz and below (counts down to 1)
extern uint8_t FrequenceMoyenne[NB_VOIE_ANALOGIQUE];     // 1 below 1000 Hz
extern uint8_t PtFront[NB_VOIE_ANALOGIQUE];              // edges held off (slow signals)
extern uint32_t CompteurFreqIT[NB_VOIE_ANALOGIQUE];      // samples in the window
extern uint8_t AppelCalculFreq[NB_VOIE_ANALOGIQUE];      // a window ended: compute the result
extern float cFreqMin[NB_VOIE_ANALOGIQUE];               // lowest frequency of the window, Hz
extern uint16_t MinVoieFreq[NB_VOIE_ANALOGIQUE];         // code span over the windows
extern uint16_t MaxVoieFreq[NB_VOIE_ANALOGIQUE];
extern uint8_t NiveauTropFaible[NB_VOIE_ANALOGIQUE];
extern uint8_t LaFrequenceEstCorret[NB_VOIE_ANALOGIQUE];
extern uint8_t CompteurDeReset[NB_VOIE_ANALOGIQUE];        // 0, 1, 2: level check every third window
extern float FrequenceDMM[NB_VOIE_ANALOGIQUE];             // result, Hz (PWM channels: duty cycle, %)
extern float FreqCalculerLente[NB_VOIE_ANALOGIQUE];        // slow method's result, Hz
extern uint32_t CompteurFreqlente[NB_VOIE_ANALOGIQUE];     // samples since the last slow-method edge
extern uint8_t RechercheFront[NB_VOIE_ANALOGIQUE];         // slow method armed
extern uint32_t CompteurImpuls[NB_VOIE_ANALOGIQUE];        // pulse counts
extern uint32_t DifferenceCompteur[NB_VOIE_ANALOGIQUE];    // graph samples between threshold crossings
extern uint32_t DernierPassageSeuil[NB_VOIE_ANALOGIQUE];   // graph time of the last crossing
extern uint8_t ArmementSeuil[NB_VOIE_ANALOGIQUE];          // below the band: the next upward crossing counts

// ---- Result smoothing (frequency or RMS, per channel) ----

extern float ValeurInterpoler[NB_VOIE_ANALOGIQUE];         // target
extern float AncienValeurInterpoler[NB_VOIE_ANALOGIQUE];   // value when the target was set
extern uint32_t CptInterpol[NB_VOIE_ANALOGIQUE];           // samples since the target was set
extern uint32_t LongueurInterpol[NB_VOIE_ANALOGIQUE];      // samples to reach it

// ---- RMS (per channel) ----

extern double TabRMS[NB_VOIE_ANALOGIQUE];          // sum of squares of the window
extern uint16_t NbCoupRms[NB_VOIE_ANALOGIQUE];     // samples left in the window
extern double OldPeriodeRMS[NB_VOIE_ANALOGIQUE];   // window length, samples (fractional)
extern double OldResteRMS[NB_VOIE_ANALOGIQUE];     // its fractional part
extern float ValRMSVoie[NB_VOIE_ANALOGIQUE];       // result

// ---- PWM (per channel) ----

extern uint8_t SauveLecPWM[NB_VOIE_ANALOGIQUE];   // previous high byte of the counter word
extern uint8_t ValPWM[NB_VOIE_ANALOGIQUE];        // low byte of the word, this and the previous sample
extern uint8_t ValPWM_1[NB_VOIE_ANALOGIQUE];
extern uint32_t Ancien_ValPWM[NB_VOIE_ANALOGIQUE];        // low counts of the sample holding the cycle start
extern uint32_t Ancien_ValPWM_1[NB_VOIE_ANALOGIQUE];      // the same at the start of the measure
extern uint32_t TempsPWM_BAS[NB_VOIE_ANALOGIQUE];         // accumulated low counts, us
extern uint32_t TempsPWMTotal[NB_VOIE_ANALOGIQUE];        // accumulated time, us
extern uint32_t AttentePWM[NB_VOIE_ANALOGIQUE];           // samples since the last result
extern uint8_t RechercheFrontPWM[NB_VOIE_ANALOGIQUE];     // 0, 1, 2
extern uint8_t DernierIncrementPWM[NB_VOIE_ANALOGIQUE];   // last low-count increment
extern float PWM_DMM[NB_VOIE_ANALOGIQUE];                 // result, %

// ---- Derivative and integral ----

extern int32_t CptDerive;                            // samples to the next step
extern int32_t CptDeriveExt;                         // calls to the next external-channel step
extern double ValeurDerive[NB_VOIE_ANALOGIQUE];      // integral: running sum
extern double SavValeurDerive[NB_VOIE_ANALOGIQUE];   // previous value

// ---- Operations ----

// Start-up: every channel's frequency state cleared, windows from FiltreValeurFreqMin.
// Declared with the loop entries: INIT_FREQ, CAL_FREQUENCE, CAL_RMS.
// Edge counting of the current entry (first step of CAL_FREQUENCE).
void ITFrequence();
// Per channel 0xFF on present measurement boards (not bus boards) below channel fin, else 0;
// kept from one call to the next while the board layout stays (fast thread).
const uint8_t* VOIES_DE_MESURE(int fin);
// Slow method of channel ch on the current entry's processed code.
void CALCUL_FREQ_TRES_LENT(int ch);
void CALCUL_FREQ_INTERPOLATION(int ch);
void CALCUL_RMS_INTERPOLATION(int ch);
// 16-bit counter word of channel ch in TabLecFreq: 6 x rank of its board among the fitted
// boards + position (-1 when the channel has none).
int MOITIE_COMPTEUR(int ch);
// Window length of channel ch in samples (1,000,000 / base period / cFreqMin).
uint32_t LONGUEUR_FENETRE_FREQ(int ch);
// RMS state cleared (from INIT_FREQ).
void INIT_RMS();
// Next RMS window (fractional samples) for a measured frequency f (Hz; 0 none).
double LONGUEUR_FENETRE_RMS(float f);
// A new smoothing target for channel ch, reached after `longueur` samples.
void NOUVELLE_CIBLE_INTERPOLATION(int ch, float cible, uint32_t longueur);
// Pulse counts and the codes of pulse-counting channels to 0; beep kind 6.
void RESET_COMPTEUR_IMPULS();
void CALCUL_PWM(int ch);
// PWM state cleared (from INIT_FREQ): the first measure waits for a falling edge.
void INIT_PWM();
void RESET_MIN_MAX_VOIE(int ch);
void MIN_MAX_VOIE(int ch);
// Derivative and integral step of the filter stage.
void CALCUL_DERIVE();
// One derivative or integral step of value for channel ch (mode from Dc_Rms_DI), factor = 1 s /
// step.
double CALCUL_DERIVE_VOIE(int ch, double value, double factor);
void RESET_DERIVE_INTEGRALE();
// The same with beep kind 6.
void RESET_INTEGRALE();
// At the launch of an acquisition or trace: only with Config.RAZ_Integration on, the integrals
// and the pulse counts.
void RESET_INTEGRATION_OU_IMPULS();
// The derivative step in base samples (at least 1).
int32_t PAS_DERIVE_ECHANTILLONS();

void INIT_FREQ();
void CAL_FREQUENCE();
