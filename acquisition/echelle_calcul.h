// Input range scaling: the attenuator tables.
#pragma once

// Attenuator tables of the input ranges.
void INIT_ATTENUATEUR();
