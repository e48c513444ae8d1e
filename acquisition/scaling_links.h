// Entries of other parts that the board reading, the calibers and the channel re-application
// call: the event log of the version page, the screen trigger marks, and what the temperature
// and gauge branches of the calibers read (thermocouple and probe tables, gauge zeros,
// three-wire leads, the calibration flag, bus-signal descriptions).
#pragma once

#include <cstdint>

// ---- Instrument core (version page): the event log ----

// ---- Graph page: trigger marks on the screen (display/reticule.cpp) ----

// ---- Temperatures and gauges ----

// Volts of thermocouple table `table` at temperature t (degC).
float RECUP_TENSION_DU_THERMOCOUPLE(float t, char table);
// Probe voltage of a platinum probe of channel ch at temperature t (degC), on the 100-ohm
// scale the boards measure (MinTensPt100 .. MaxTensPt100).
float TENSION_PT100(char ch, float t);
// Strain-gauge zero offsets (physical units) and measured three-wire leads.
extern float Coeff_RAZ[72];
extern int32_t Mesure3F[72];
// 1 while an input calibration runs.
extern char EtalEnCours;

// ---- Vehicle buses: a bus-signal input on the bus-interface board ----

// True when channel ch carries a signed bus signal; its bit count in *bits.
bool SIGNAL_BUS_SIGNE(char ch, int* bits);
