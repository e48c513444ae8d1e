// Electrical self-calibration of the analogue inputs: the sequences that measure the inputs
// against known conditions (short circuit, reference voltage, resistor, bridge supply, K
// thermocouple) and turn the readings into the coefficients CoefEnt. Main thread; the fast
// thread keeps sampling during the waits.
#pragma once

#include <cstdint>

#include "core/type_7381_1.h"

// ---- Choices of a run (set by the calibration page or the remote commands) ----

// Kinds of ChoixElecV.
constexpr uint8_t cEtalGain = 0;
constexpr uint8_t cEtalPWM = 1;
constexpr uint8_t cEtalCapteur = 2;
constexpr uint8_t cEtalPT100 = 3;
constexpr uint8_t cEtalJauge = 4;

extern uint8_t ChoixElecV;          // kind of calibration (cEtal...)
extern uint8_t TensionV;            // step of that kind: 0 offsets, n the gain of range n - 1
extern uint8_t ChoixNbEntEtalonne;  // 1: only EntreeEtalonne; 0: every input of Config.OnOffPap
extern uint8_t EntreeEtalonne;      // the input calibrated alone
extern int16_t TempCapteur;         // reference temperature of the sensor step, 1/10 degC

// ---- Run state ----

extern tOn_Off_7381_1 OnOffEtal;    // inputs of the run
extern uint8_t EntreeEtal;          // input being processed
extern uint8_t Ncalibre;            // range being processed
extern int16_t ValeurOff;           // last offset measured
extern float ValeurVPT100;          // last real voltage of a gauge-board probe step
extern float AncienDecalage;        // last zero shift applied by MODIF_CAL (1000 at start)
extern int16_t CptAttente;          // remaining wait, ms

// ---- Sequences ----

// Shows "Calibration in progress" and runs ETAL_ENTREE.
void ETALONNAGE();
// The whole sequence of ChoixElecV / TensionV, then beep 8 and INIT_ENTREE.
void ETAL_ENTREE();
void ETAL_GAIN();
void ETAL_PWM();
void ETAL_PT100();
void ETAL_JAUGE();
void ETAL_CAPTEUR();

// ---- Helpers of the sequences ----

// Waits ms rounded up to 100 ms steps, running the periodic display at each step.
void ATTENTE_ETAL(unsigned short ms);
// Range `range` with the zero shift `shift` (in ranges) on every input of the run; waits
// 6000 ms when the shift changed.
void MODIF_CAL(unsigned char range, float shift);
void MODIF_DECAL(float shift);
// Low-pass filter with this cut-off on every input of the run.
void CHANGER_FILTRE(float cutoff);

// Board type (PresenceCarte) of an input.
int TYPE_CARTE_ENTREE(int ch);
// Slot of Gain / Offset that range n of input ch would use, before the clamp to 18 (a value
// above 18 has no slot of its own).
int SLOT_CALIBRE_BRUT(int ch, int range);
// Word w (0..57) of input ch's coefficient record; false (nothing written) beyond the record.
bool ECRIT_MOT_COEF(int ch, int word, int16_t value);
// Clamps of the stored corrections: sensor (hundredths of a degree) and resistance.
int16_t CORRECTION_CAPTEUR(double c);
int16_t CORRECTION_RESISTANCE(double ohms);

// 1 while an input calibration runs.
extern char EtalEnCours;
