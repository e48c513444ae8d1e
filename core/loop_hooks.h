// Core entries of later work that the start-up calls: older-model image sizes, attenuator
// tables, battery gauge. Their owners fill the bodies in core/pending_hooks.cpp;
// the signatures stay.
#pragma once

// Checks the sizes of the older-model set-up image (start-up, step 1).
void TestVKR592();
// Attenuator tables of the input ranges.
void INIT_ATTENUATEUR();
// Battery gauge start-up.
void INIT_BATTERIE();
