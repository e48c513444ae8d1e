// Channel scaling model: input kinds, transfer functions, display formats, the derived
// per-channel arrays every conversion reads, the code conversions and the channel labels.
// The arrays are written on the main thread (and the TCP/IP thread during the start-up) and
// read by the fast thread as plain memory.
#pragma once

#include <cstdint>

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
extern float MinVoie[96];
extern float MaxVoie[96];
extern float MinVoieMem[96];
extern float MaxVoieMem[96];
// Display format, decimals and power of 1000 of the unit prefix.
extern char VraiFormatISO[96];
extern char PositionPointFormatage[96];
extern signed char ExpoFormatage[96];
// Stream code to physical value: (code - DecalCANDirect) x CoefGainDirect; the Mem pair is
// frozen for the data of an acquisition.
extern float CoefGainDirect[96];
extern float DecalCANDirect[96];
extern float CoefGainMem[96];
extern float DecalCANMem[96];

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
