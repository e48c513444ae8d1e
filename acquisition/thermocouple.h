// Thermocouple and platinum-probe conversions.
#pragma once

void CALCUL_THERMOCOUPLE_DIRECT();
// Volts of thermocouple table `table` at temperature t (degC).
float RECUP_TENSION_DU_THERMOCOUPLE(float t, char table);
// Probe voltage of a platinum probe of channel ch at temperature t (degC), on the 100-ohm
// scale the boards measure (MinTensPt100 .. MaxTensPt100).
float TENSION_PT100(char ch, float t);
