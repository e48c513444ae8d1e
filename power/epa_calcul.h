// Power-analysis computation state: the globals the coherence pass derives, the per-sample chain
// (filters, frequency, voltage crossings), the window accumulators and results, the harmonic
// hand-over and results, and the entries of each stage. Everything is indexed by the network
// number n (0..3): input 6n + k, phase sums 3n + p, results 4n + p (p = 3 the network total),
// fundamental 8n + k. Written by the acquisition thread (chain, windows), the extra thread
// (harmonics) and the coherence pass; read by the displays, files and recordings without a lock.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/echelle_voie.h"   // CoefDecalageRMS: the count that stands for zero, per input
#include "power/epa_tables.h"

constexpr int NB_ENTREE_EPA = 6 * NB_RESEAU_EPA;   // analysis inputs of four networks
constexpr int NB_LIGNE_FFT_EPA = 36;                // rows of the harmonic tables
constexpr int NB_HARM_EPA = 50;                     // harmonics 1..50
constexpr int cTailleTabEPA_Rapide = 180000;        // words of the sample ring (plus 100 spare)

// ---- Derived by the coherence pass ----

extern char NumeroReseauAfficher;                 // network shown on the real-time page
extern float CoefEPA[6][8];                       // physical value per count: [n][2p] U, [n][2p+1] I
extern float ValMaxEPAV[NB_RESEAU_EPA], ValMaxEPAI[NB_RESEAU_EPA], ValMaxEPAITot[NB_RESEAU_EPA],
    ValMaxEPAW[NB_RESEAU_EPA], ValMaxEPAWTot[NB_RESEAU_EPA], ValMaxEPAEn[NB_RESEAU_EPA],
    ValMaxEPAEnTot[NB_RESEAU_EPA];                // rounded full scales in display units
extern signed char UnitV[NB_RESEAU_EPA], UnitA[NB_RESEAU_EPA], UnitATot[NB_RESEAU_EPA],
    UnitW[NB_RESEAU_EPA], UnitWTot[NB_RESEAU_EPA], UnitEn[NB_RESEAU_EPA],
    UnitEnTot[NB_RESEAU_EPA];                     // engineering exponents (x 10^3u)
extern char PrecisionV[NB_RESEAU_EPA], PrecisionA[NB_RESEAU_EPA], PrecisionATot[NB_RESEAU_EPA],
    PrecisionW[NB_RESEAU_EPA], PrecisionWTot[NB_RESEAU_EPA], PrecisionEn[NB_RESEAU_EPA],
    PrecisionEnTot[NB_RESEAU_EPA];                // decimals shown
extern char MessUniteV[NB_RESEAU_EPA][4], MessUniteA[NB_RESEAU_EPA][4],
    MessUniteATot[NB_RESEAU_EPA][4];              // prefix letter then "V" or "A"
extern int EntMaxEPA;                             // entries of the paper header lists
extern int VoieFFTMax;                            // highest input of the harmonic computation
extern int LongTotTexteFres;                      // width of the phasor sample text

// Default frequency of each network class (FreqParDef 0, 1, 2).
extern const float TabFreqParDef[3];
// Exponents of the transformer ratio unit.
extern const int TabUniteRapportTension[5];

// ---- Per-sample chain (acquisition thread) ----

extern float ButterX[NB_LIGNE_FFT_EPA][3], ButterY[NB_LIGNE_FFT_EPA][3];   // [c][0] two back .. [c][2] newest
extern float MaxX[NB_LIGNE_FFT_EPA], MinX[NB_LIGNE_FFT_EPA], CentreY[NB_LIGNE_FFT_EPA];
extern float AncienValBuf[NB_LIGNE_FFT_EPA], NouveauValBuf[NB_LIGNE_FFT_EPA];
extern float DelaiButter[NB_LIGNE_FFT_EPA], AngleButter[NB_LIGNE_FFT_EPA], AngleDegre[NB_LIGNE_FFT_EPA];
extern float CoefButA, CoefButB, CoefButC;
extern uint16_t CompteurITButter;

extern int Prob_Freq[NB_RESEAU_EPA];              // 1 = no valid synchronisation
extern uint32_t NombreITFreqEPA[NB_RESEAU_EPA];
extern char CompteurPassageZero[NB_RESEAU_EPA];
extern float DifferenceFreqEPA[NB_RESEAU_EPA];
extern uint16_t AncienVal[NB_RESEAU_EPA];
extern float xv[NB_RESEAU_EPA][3], yv[NB_RESEAU_EPA][3];

extern char Signe_Voie[3 * NB_RESEAU_EPA];
extern uint16_t Precedent_Voie[3 * NB_RESEAU_EPA], Suivant_Voie[3 * NB_RESEAU_EPA];
extern uint32_t Cpt_It9_Voie[3 * NB_RESEAU_EPA];
extern char Calc_Test_Epa[NB_RESEAU_EPA];
extern float TetaU[NB_RESEAU_EPA][3];

// ---- Window accumulators and results (acquisition thread) ----

extern uint16_t Cpt_EPA_IT[NB_RESEAU_EPA], Cpt_EPA_IT_Max[NB_RESEAU_EPA];
extern float Reste_IT[NB_RESEAU_EPA], PeriodeCalcul[NB_RESEAU_EPA];
extern int16_t NbITPeriodeReactive[NB_RESEAU_EPA], NbITPeriodeReactiveTri[NB_RESEAU_EPA];
extern float MoyenneEPAInst[NB_ENTREE_EPA], ValRMSEPAInst[NB_ENTREE_EPA];
extern int CreteEPAInst[NB_ENTREE_EPA];
extern float ValPowEPAInst[3 * NB_RESEAU_EPA], ValReacEPAInst[3 * NB_RESEAU_EPA],
    ValReacTriEPAInst[3 * NB_RESEAU_EPA];

extern int16_t MoyenneEPA_New[NB_ENTREE_EPA];
extern uint16_t CreteEPA_New[NB_ENTREE_EPA];
extern uint16_t ValRMSEPA_New[NB_ENTREE_EPA];
extern int16_t ValFondEPA[8 * NB_RESEAU_EPA];
extern int16_t ValRMS_U_TOT[NB_RESEAU_EPA], ValRMS_I_TOT[NB_RESEAU_EPA];
extern float PActive_P[4 * NB_RESEAU_EPA], PReactive_Q[4 * NB_RESEAU_EPA], PApparente_S[4 * NB_RESEAU_EPA],
    FactPuissance_FP[4 * NB_RESEAU_EPA], VraiAnglePH[4 * NB_RESEAU_EPA];
extern float Valreac[3 * NB_RESEAU_EPA], ValreacTri[3 * NB_RESEAU_EPA];
// Energies in watt-hours per phase and total; double so that hours of windows keep adding.
extern double SommeEnergie[NB_RESEAU_EPA][4];
extern int Cpt_EPA_IT_En[NB_RESEAU_EPA];
extern float CoefPuissance[NB_RESEAU_EPA][4];
// An input code reached its limits: set by the chain, taken (exchanged to 0) by the status line.
extern std::atomic<char> DepassementCAN;

// ---- Harmonics (ring and copy: acquisition thread; transform: extra thread) ----

extern uint32_t Cpt_TabFFT, Cpt_TabFFTA, PointDep, PointArr;
extern uint32_t ErrEPA;
extern int cNbPointsFFT;                          // N of the next copy: 1024, 2048 or 4096
extern std::atomic<char> AppelCalculFFT;          // 1 = a copy waits for the transform
extern std::atomic<char> OnAunNouveauFFT;         // 1 = new results (cleared by readers)
extern int VoieFFTCal, ReseauCalculerFFT;
extern uint16_t TabHarmoniqueFFT[NB_LIGNE_FFT_EPA * NB_HARM_EPA];   // [input][h - 1], 0.1 %
extern uint16_t ThdFFT[NB_LIGNE_FFT_EPA];                          // 0.1 %
constexpr int cTailleLigneFFT = 8192;              // floats per row: 2 x the largest N
extern float (*DataFFT)[cTailleLigneFFT];          // NB_LIGNE_FFT_EPA rows, allocated once

// ---- Coherence and settings ----

int TST_NOMBRE_RESEAU_POSSIBLE();
void COHER_PARAM_EPA(char k);
void COHER_ONOFF_EPA();
void CALCUL_CALIBRE_EPA(char* rangeV, char* rangeI, float* fullV, float* fullI, char n);
void REC_MAX_V(char n);
void RECHERCHE_AU_PLUS_PRES(float* value, signed char* unit, char* precision);
void INIT_ENTREE_EPA(char n);
void INIT_PARAM_EPA();
void INIT_PUISSANCE();
// Phases shown: 1 single phase, 2 two phases or Aron delta, 3 otherwise.
int NB_PHASE_TOTAL();
// The connection word (NbPhase low byte, Et_Tri high byte); 258 = three-phase delta.
int MOT_CONNEXION();

// ---- Per-sample chain ----

void CALCUL_EPA_CHAQUE_IT();
uint16_t Valeur_Voie_EPA(char input, int offset);
double Valeur_Normer_EPA(uint16_t code, char input);
float BUTTERWORTH(char input, float x);
void CALCUL_COEFF_BUTTER(char n);
uint16_t CAL_FILTRE_BUTT(char n);
void CALCUL_COSPHI_FOND();
void CALCUL_FREQ_EPA(char n);
void CPT_PERIODE_TEST(char n);
void CALC_TETA_U_EPA(char n);
int ARRONDIT_REELLE(float v);
// Resets the filter, frequency and crossing state (program start, tests).
void RAZ_CHAINE_EPA();

// ---- Windows ----

void CALCUL_EPA_IT(char n);
void CALCUL_Q_ET_GLOBAL(char n);
// Clears every window accumulator and result; every network opens with a one-sample window.
void RAZ_FENETRE_EPA();

// ---- Harmonics ----

void ACQUISITION_FFT_EPA();
void FENETRE_FFT_EPA();
void CLASSE_POINTS_FFT_EPA();
void CALCUL_POINTS_FFT_EPA();
void CALCUL_COEF_FFT_EPA();
void RAZ_FFT_EPA();

// ---- Parameter table ----

void INIT_GLOBAL();
void INIT_PARAM(char k);
void CALCUL_COEF_ENERGIE(char k);
const char* UNITE_EPA(char k);
const char* MES_PARAM(char k);
// Network of parameter k (0 when above NombreDeReseau).
int RESEAU_PARAM(char k);

// ---- Harmonic file of a recording ----

extern std::atomic<char> FichierHarmEnCours;   // 1 while the file takes lines (5 ms tick)
extern int HandleHarm;
extern int CompteurFicHarm;                    // 5 ms ticks before the next line
extern int64_t TempsFicHarm;                   // stamp of the next line, whole seconds
void CALCUL_ENTETE_HARM(int fd);
void CAL_HARM(int fd);
