// Power-analysis run-time tables read by the displays, files, formatting and acquisition:
// per-parameter values, descriptors, units and spans, the derived network globals and the
// fast-stream sizes. All are written by the power-analysis code only.
#pragma once

#include <cstdint>

#include "core/type_7381_1.h"
#include "power/blocepa.h"

// Number of power-analysis parameters.
constexpr int NB_PARAM_EPA = 61;
// Networks of the per-network tables.
constexpr int NB_RESEAU_EPA = 4;

// ---- Per parameter (index 0..60) ----

// Latest code of each parameter (value = code x scale). The display takes the table as a sample
// row in place of TabLecEntree (72 channels and the logic word at 96), so it is as long as one.
constexpr int cTailleValeurEpa = 128;
extern uint16_t Valeur_Epa[cTailleValeurEpa];
// Working descriptors (kind in the low 4 bits: 7 a plain input, 8 the logic word).
extern t_ParamEPA BitValeur[NB_PARAM_EPA];
// Unit texts, 6 characters per parameter.
extern char UniteEpa[NB_PARAM_EPA][6];
// Full span of each parameter in its unit.
extern float ValMinEpa[NB_PARAM_EPA];
extern float ValMaxEpa[NB_PARAM_EPA];
// Names (13 characters), the physical value of one code step, and the signed code.
extern char Mes_Param[NB_PARAM_EPA][14];
extern float Coef_Epa[NB_PARAM_EPA];
extern int ValInst_EPA[NB_PARAM_EPA];
// Parameter being edited or shown.
extern uint8_t Param_Courante;

// Power-analysis block of the recording shown (read with recorded data).
extern tBlocEPASup BlocEPACourant;

// ---- Per network ----

// Measured network frequency, Hz.
extern float Freq_Epa[NB_RESEAU_EPA];
// Range index (from 1) of the voltage and current inputs of each network.
extern char Cal_EPA_Volt[6];
extern char Cal_EPA_Amp[6];

// ---- Derived by the coherence pass ----

// Number of networks analysed minus one (0 or 1).
extern char NombreDeReseau;
// 1 when the third voltage and current are derived (delta, two-wattmeter connection).
extern char SimulPince;

// ---- Fast power-analysis stream ----

// Sample period of the computation, microseconds.
extern int PeriodeBase_EPA;
// Inputs per row of the fast-stream ring.
extern int NbVoieEPARap;
// Rows in the fast-stream ring.
extern int MaxTabEPA_Rapide;
