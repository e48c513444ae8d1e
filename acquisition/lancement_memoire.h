// Launch of a memory acquisition: the sample-speed code taken from the set-up.
#pragma once

// Effective sample-speed code of the acquisition from the set-up.
void CALCUL_ECHANTILLON();
