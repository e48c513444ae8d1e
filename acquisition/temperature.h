// Temperature and strain-gauge inputs: thermocouple and platinum-probe conversions with their
// tables, the cold-junction sensors of the boards, the 3-wire lead measurement of twelve-channel
// boards, the strain-gauge zero file, and SAV_TAB_ENTREE, by which every per-sample measurement
// publishes a physical value as a channel code. The conversions run on the fast thread (per
// sample or in the 5 ms tick); cold junction, 3-wire and zeroing run on the main thread.
// Cross-thread values (SoudureFroide, Mesure3F, Coeff_RAZ) are plain floats and integers read
// whole; a reading one sample late is harmless.
#pragma once

#include <cstdint>

#include "core/type.h"

// ---- Publishing a physical value ----

// TabLecEntree[ch] = value / CoefGainDirect[ch] + DecalCANDirect[ch], truncated and limited
// to 0..65535 (NaN gives 0).
void SAV_TAB_ENTREE(int ch, double value);

// ---- Thermocouple tables (acquisition/thermocouple_tables.cpp, generated) ----

constexpr int cNbTableThermo = 10;   // J, K, T, S, B, E, N, C, L, 9 (no letter)
constexpr int cNbPointThermo = 37;
// Index of the last point of each table.
extern const uint8_t TabMaxThermo[cNbTableThermo];
// Temperature (degC, increasing) and EMF (units of 50 nV: volts x 2e7) of each point.
extern const int16_t TabTempThermo[cNbTableThermo][cNbPointThermo];
extern const int32_t TabTensionThermo[cNbTableThermo][cNbPointThermo];

// ---- Platinum-probe table (100-ohm sensor, IEC 60751) ----

struct tCouplePt100 {
    int16_t Resistance;    // whole ohms
    float Temperature;     // degC
};
constexpr int cNbCouplePt100 = 40;   // the last row (0, 0) closes the table
extern const tCouplePt100 CouplePt100[cNbCouplePt100];

// ---- Conversions ----

// Volts of table `table` at t degC (declared with the calibers: RECUP_TENSION_DU_THERMOCOUPLE).
// Temperature (degC) of `volts` on table `table`; the end segments extend beyond the table.
float RECUP_TEMP(float volts, int table);
// Temperature (degC) of a 100-ohm probe resistance (limited to 400 ohms).
float CALCUL_TEMP_PT100(float ohms);
// Resistance (ohms, 100-ohm scale) of a platinum probe at t degC, from the probe table.
float RESISTANCE_PT100(float t);
// Value of channel ch at a processed code in the channel's unit (degC, degF, K or ohms).
float CAL_THERMOCOUPLE(int ch, uint16_t code);
// Hook on a converted temperature; returns it unchanged.
float FILTRAGE_THERMO(int ch, float value);
// Lead loop resistance in ohms of a two-wire probe (ResisPT100_New is hundredths per wire).
double RESISTANCE_FILS(int ch);
// True when a board's 3-wire calibration word can divide (25000..32000).
bool OFFSET_3FILS_VALIDE(int16_t offset);

// ---- Outputs ----

extern float TemperatureDMM[NB_VOIE_ANALOGIQUE];   // last value of each temperature channel, in its unit
extern float ResistanceLu[NB_VOIE_ANALOGIQUE];     // probe resistance (thermocouples: the temperature)

// ---- Cold junction (main thread writes, fast thread reads) ----

constexpr float cSoudureInvalide = -10.0f;             // at or below: no valid reading
constexpr float cSoudureDefaut = 23.0f;                // used when no channel has a valid reading
extern float SoudureFroide[NB_VOIE_ANALOGIQUE];        // filtered, degC
extern float VraiSoudureFroide[NB_VOIE_ANALOGIQUE];    // last raw reading, degC
extern float SommeFiltreSoudure[NB_VOIE_ANALOGIQUE];   // ten times the running mean
extern uint8_t NbLectureSoudureFausse[6];              // readings a jump is still refused
extern int ErreurLectureSoudure;                       // invalid readings counted
extern uint8_t LecVoieSoudure;                         // multiplexer position 0..5
// Reads the boards' cold-junction words (every 200 ticks of 5 ms) and moves the multiplexer.
// Declared with the loop entries: LEC_SOUDURE, INIT_SOUDURE_FROIDE.

// ---- 3-wire leads (twelve-channel boards, main thread) ----

extern uint8_t LecMesure3F;                       // step 0..12: 0 the board offset, then channel f + step - 1
extern int32_t Mesure3FMemo[NB_VOIE_ANALOGIQUE];  // measurement when the channel was last applied
extern int32_t OffsetMesure3F[6];                 // board offset
extern int32_t Lecture3F[NB_VOIE_ANALOGIQUE][3];  // last three readings per channel
extern int32_t LectureOffset3F[6][3];             // last three offset readings per board
extern int Err3f;                                 // spread readings counted
// Re-applies a three-wire channel whose measurement moved by 1000 or more.
void GERE_PT100_3FILS();

// ---- Strain gauges ----

// Rewrites the zero file "coeffjauge" (288 bytes) from Coeff_RAZ; false when it failed.
bool ECRITE_COEFF_JAUGE();
// Zeroes the current channel (Entree_Courante), or every gauge channel of the paper/record set;
// false when one was saturated. Beep kind 6.
bool INIT_CAPTEUR_JAUGE_(bool toutes);
bool APPEL_INIT_JAUGE_une();
bool APPEL_INIT_JAUGE_toutes();
