// Deterministic driver of the live chart for tests and benchmarks: per sample it writes a row of
// codes into TabLecEntree, counts the sample and runs the display-table feed; every 5 ms of
// sample time it runs the countdown step of the 5 ms tick; when the periodic-display countdown
// has run out it runs the main loop's display step. No thread and no wall clock.
#pragma once

#include <cstdint>
#include <functional>

struct PiloteGraphe {
    // Base sample period in microseconds (200 or 100).
    int periode = 200;
    // The chart follows the paper: CALC_ECRAN after samples 3, 6, 9, 12, 16, 19, 22 and 25 of
    // every 25 (the print-head tick schedule).
    bool suiviPapier = false;
    // Run the main loop's display step when Aff_Cyclique is 0.
    bool boucle = true;
    // Fills the 128 codes of sample number n (from 0 since the last ResetPiloteGraphe); the
    // default leaves TabLecEntree as it is.
    std::function<void(uint64_t n, uint16_t* codes)> signal;
    // The display step; AFF_CYCLIQUE when empty.
    std::function<void()> passe;
};

// Sample number, print-head position and 5 ms position back to 0; countdowns to 0.
void ResetPiloteGraphe();
// Drives n samples; returns the display steps run.
int64_t PiloterGraphe(PiloteGraphe& p, int64_t n);
// Samples driven since ResetPiloteGraphe.
uint64_t EchantillonsPilotes();
