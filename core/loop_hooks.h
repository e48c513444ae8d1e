// Core entries that the start-up calls: older-model image sizes, attenuator tables, battery
// gauge.
#pragma once

// Attenuator tables of the input ranges.
void INIT_ATTENUATEUR();
