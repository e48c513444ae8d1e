// Core entries that the start-up calls: older-model image sizes, attenuator tables, battery
// gauge.
#pragma once

// Checks the sizes of the older-model set-up image (start-up, step 1).
void TestVKR592();
// Attenuator tables of the input ranges.
void INIT_ATTENUATEUR();
// Battery gauge start-up.
void INIT_BATTERIE();
