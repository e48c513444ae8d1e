// Channel scaling model: input kinds, transfer functions, display formats, the derived
// per-channel arrays every conversion reads, the code conversions and the channel labels.
// The arrays are written on the main thread (and the TCP/IP thread during the start-up) and
// read by the fast thread as plain memory.
#pragma once

#include <cstdint>

#include "core/type.h"

// Input kinds (Config.TypeEntree).
enum : char {
    cTension = 0,
    cShunt = 1,
    cPT100 = 2,
    cThermocouple = 3,
    cFrequence = 4,
    cJauge = 5,
    cCompteur = 6,
    cPT1000 = 7,
    cResistance = 8,
    cPWM = 9,
    cPT200 = 10,
    cPT500 = 11,
};

// Transfer functions (Config.TypeFonction), x the measured value, A..D the coefficients.
enum : char {
    cSansFonction = 0,   // x
    cChangUnit = 1,      // line through (A, D) and (B, C)
    cAXpB = 2,           // A x + B
    cAIXIpB = 3,         // A |x| + B
    cAX2pB = 4,          // A x^2 + B x + C
    cALogXB = 5,         // A ln(x) + B
    cAVXpB = 6,          // A sqrt|D x + C| + B
    cAExp = 7,           // A exp(C x) + B
    cAINVXpB = 8,        // A / x + B
    cACapteurLog = 9,    // x, shown on a logarithmic scale
};

// Display formats (VraiFormatISO).
enum : char { cFormatNormal = 0, cFormatThermo = 1, cFormatExpo = 2, cFormatFixe = 3 };

// ---- Derived per-channel arrays (recomputed whenever a channel changes) ----

// Physical values at display codes 0 and 65536, live and for data in memory.
extern float MinVoie[NB_VOIE];
extern float MaxVoie[NB_VOIE];
extern float MinVoieMem[NB_VOIE];
extern float MaxVoieMem[NB_VOIE];
// Display format, decimals and power of 1000 of the unit prefix.
extern char VraiFormatISO[NB_VOIE];
extern char PositionPointFormatage[NB_VOIE];
extern signed char ExpoFormatage[NB_VOIE];
// Stream code to physical value: (code - DecalCANDirect) x CoefGainDirect; the Mem pair is
// frozen for the data of an acquisition.
extern float CoefGainDirect[NB_VOIE];
extern float DecalCANDirect[NB_VOIE];
extern float CoefGainMem[NB_VOIE];
extern float DecalCANMem[NB_VOIE];

// ---- Conversions ----

// Physical value of a measured value x through the channel's transfer function; channels
// without a function (function channels included) give x.
float CAL_FONCTION(char ch, float x);
// Display code (0..65535 over MinVoie..MaxVoie) of a stream code of the live acquisition.
unsigned short CALC_CONS_DIRECT(char ch, unsigned short code);
// Display code of a code in mode 0 (live), 1 (memory) or 2 (reference curve; 65535 is the
// empty marker and stays, a computed code is capped at 65534).
unsigned short CALC_CONS_DMODE(char ch, unsigned short code, char mode);

// ---- Labels ----

// Short label of a channel into text (at least 8 bytes): "F A".."F X" for function channels,
// board letter and number within the board ("A 1") for inputs.
void Mess_Voie(char* text, char ch);

// ---- Limits and re-application (computed by the scaling code) ----

// Limits and display format of a channel, then its coefficients.
void CALCUL_FLOAT(char ch);
// Range and zero taken from Config and limited; the reverse copy into Config.
void COPIER_RANGE(char ch);
void COHER_RANGE(char ch);
void SAUVER_RANGE(char ch);
// Re-applies every channel to the boards and the derived arrays.
void INIT_ENTREE();
// Function channel i (0..23): its X and Y channels checked (no effect on this system), its
// span recomputed from its range and centre.
void COHER_FONC_XY(char i);
void CALCUL_FONC_XY(char i);

// ---- Limits, calibers and coefficients (acquisition/echelle_calcul.cpp, calibre.cpp) ----

// Caliber table: 0 at index 0, then the 1-2-5 series from 0.001 (index 1) to 5e14 (index 54).
extern float TabCalNorm[55];
// Range and zero after limiting.
extern float VraiRangeVoie[NB_VOIE];
extern float VraiZeroVoie[NB_VOIE];
// Caliber index into TabCalNorm of each input.
extern char VraiCalibreEntree[NB_VOIE_ANALOGIQUE];
// Board code to measured value: (code - DecalCANReel) x CoefGainReel.
extern float CoefGainReel[NB_VOIE];
extern float DecalCANReel[NB_VOIE];
// RMS and derivative modes: code offset of the board, and gain of the derivative caliber.
extern int CoefDecalageRMS[NB_VOIE_ANALOGIQUE];
extern float CoefGainVraiDerive[NB_VOIE_ANALOGIQUE];
// Centre of the input's span in calibers (drives the offset DAC).
extern float VraiDecalagePWM[NB_VOIE_ANALOGIQUE];
// Per-sample computation an input needs: 0 none, 1 direct, 2 counting, 3 counting on a
// twelve-channel board.
extern char DemandeCalculFreq[NB_VOIE_ANALOGIQUE];
// Counter threshold code and frequency threshold code.
extern uint16_t ValeurSeuilCompteur[NB_VOIE_ANALOGIQUE];
extern uint16_t SeuilFreq[NB_VOIE_ANALOGIQUE];
// Stream code of physical 0.
extern uint16_t CentreGround[NB_VOIE_ANALOGIQUE];
// Probe-voltage limits of a resistance read in ohms.
extern float MinTensPt100;
extern float MaxTensPt100;
// Step of the channel stepping keys: below 15 one forward, 15 and up back by 30 - ChanPlus.
extern char ChanPlus;

// Measured value of a physical value (inverse of the transfer function; x Shunt_New for a
// shunt input); channels taken by power analysis give y.
float CALCUL_EN_VOLT(char ch, float y);
// Stream code of a physical value, clamped 0..65535 (NaN gives 0).
unsigned short RECUP_CAN(char ch, float y);
// Caliber, board coefficients, thresholds and stream coefficients of input ch (< 72).
void CALCUL_COEF(char ch);
// Effective DC/RMS mode: Dc_Rms_DI below 2 or on a voltage input, else 0 (0 for power analysis).
char CAL_DC_RMS(char ch);
// Coefficients of a power-analysis input from its network's voltage or current caliber.
void CALIBRE_EPA(char ch);
// Freezes the stream coefficients of channels 0..71 for the data of an acquisition.
void COPY_COEFF_DIRECT_MEM();
// Range of a temperature display: 200 below 100, 1000 below 500, else 5000.
float CALCUL_RANGE_THERMO(float t);
// Re-applies a channel everywhere (limits, coefficients, board, trigger marks).
void MOD_TOTAL_ENTREE(char ch);
// Only the limits (memory view).
void MOD_MEMOIRE_ENTREE(char ch);
// MOD_TOTAL_ENTREE of Entree_Courante.
void MODIF_ENTREE();
// User name of a channel (at most 26 characters, trailing blanks removed) into text (27 bytes).
void TR_NOM_VOIE_NORMAL(char* text, char ch);
// Next or previous channel by ChanPlus (cleared), skipping the inputs that are not fitted.
void CHANGE_ChanPlus(char* ch);
// Same with the power-analysis parameters: epa != 0 caps the result at their number.
void CHANGE_ChanPlus_AvecEPA(char* ch, char epa);
