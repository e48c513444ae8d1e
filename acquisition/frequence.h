// Per-sample measurements that turn a channel's samples into a slower value: frequency from the
// boards' counter words (and a slow method on the codes), pulse counting, true RMS over whole
// signal periods, PWM duty cycle, derivative and integral, and the smoothing of frequency and
// RMS results. Every result reaches the channel's code through SAV_TAB_ENTREE. Fast thread
// (CAL_FREQUENCE and CAL_RMS once per sample, CALCUL_DERIVE from the filter stage); the resets
// are called from the main thread between acquisitions.
#pragma once

#include <cstdint>

// ---- Constants ----

constexpr int Hysteresis = 1000;            // slow method: codes either side of mid-scale
constexpr int cSeuilBandeFreq = 100;        // display crossings: SeuilFreq +- this
constexpr int cEcartNiveauBas = 2000;       // span below which a frequency signal is too low
constexpr int cEcartNiveauRetour = 2501;    // span from which a too-low signal is valid again
constexpr float cFreqNiveauBas = 990.0f;    // a too-low signal still reads from this frequency
constexpr int cAttenteCyclePWM = 300;       // samples before the PWM cycle start is searched
constexpr int cSansResultatPWM = 600;       // samples without a PWM result: 0 % or 100 %

// ---- Frequency and pulse counting (per channel) ----

extern int64_t CptITFreq;                   // samples seen by the edge counting
extern int32_t CptImpulsion[72];            // edges in the current window
extern int64_t DernierCoup[72];             // sample count of the last edge
extern int64_t SavDernierCoup[72];          // last edge at the end of the window
extern int64_t AncienDernierCoup[72];       // last edge of the previous window (-1 none)
extern int32_t AncienDerDiffTemps[72];      // edge position (us) at the previous result
extern double PeriodeVoie[72];              // signal period in base samples
extern uint8_t FrequenceLente[72];          // non-zero at 100 Hz and below (counts down to 1)
extern uint8_t FrequenceMoyenne[72];        // 1 below 1000 Hz
extern uint8_t PtFront[72];                 // edges held off (slow signals)
extern uint32_t CompteurFreqIT[72];         // samples in the window
extern uint8_t AppelCalculFreq[72];         // a window ended: compute the result
extern float cFreqMin[72];                  // lowest frequency of the window, Hz
extern uint16_t MinVoieFreq[72];            // code span over the windows
extern uint16_t MaxVoieFreq[72];
extern uint8_t NiveauTropFaible[72];
extern uint8_t LaFrequenceEstCorret[72];
extern uint8_t CompteurDeReset[72];         // 0, 1, 2: level check every third window
extern float FrequenceDMM[72];              // result, Hz (PWM channels: duty cycle, %)
extern float FreqCalculerLente[72];         // slow method's result, Hz
extern uint32_t CompteurFreqlente[72];      // samples since the last slow-method edge
extern uint8_t RechercheFront[72];          // slow method armed
extern uint32_t CompteurImpuls[72];         // pulse counts
extern uint32_t DifferenceCompteur[72];     // graph samples between threshold crossings
extern uint32_t DernierPassageSeuil[72];    // graph time of the last crossing
extern uint8_t ArmementSeuil[72];           // below the band: the next upward crossing counts

// ---- Result smoothing (frequency or RMS, per channel) ----

extern float ValeurInterpoler[72];          // target
extern float AncienValeurInterpoler[72];    // value when the target was set
extern uint32_t CptInterpol[72];            // samples since the target was set
extern uint32_t LongueurInterpol[72];       // samples to reach it

// ---- RMS (per channel) ----

extern double TabRMS[72];                   // sum of squares of the window
extern uint16_t NbCoupRms[72];              // samples left in the window
extern double OldPeriodeRMS[72];            // window length, samples (fractional)
extern double OldResteRMS[72];              // its fractional part
extern float ValRMSVoie[72];                // result

// ---- PWM (per channel) ----

extern uint8_t SauveLecPWM[72];             // previous high byte of the counter word
extern uint8_t ValPWM[72];                  // low byte of the word, this and the previous sample
extern uint8_t ValPWM_1[72];
extern uint32_t Ancien_ValPWM[72];          // low counts of the sample holding the cycle start
extern uint32_t Ancien_ValPWM_1[72];        // the same at the start of the measure
extern uint32_t TempsPWM_BAS[72];           // accumulated low counts, us
extern uint32_t TempsPWMTotal[72];          // accumulated time, us
extern uint32_t AttentePWM[72];             // samples since the last result
extern uint8_t RechercheFrontPWM[72];       // 0, 1, 2
extern uint8_t DernierIncrementPWM[72];     // last low-count increment
extern float PWM_DMM[72];                   // result, %

// ---- Derivative and integral ----

extern int32_t CptDerive;                   // samples to the next step
extern int32_t CptDeriveExt;                // calls to the next external-channel step
extern double ValeurDerive[72];             // integral: running sum
extern double SavValeurDerive[72];          // previous value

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
