// Glitch trigger: learns one period of a mains-like signal and compares every later sample with
// it; a departure beyond the tolerance, a period grown too long or no period at all fires the
// start trigger, or the stop of a running memory acquisition or paper trace.
#pragma once

#include <atomic>
#include <cstdint>

constexpr int cNbSlotGlitch = 3;
// Longest period held (samples); the learning end fills the two cells after the period.
constexpr int cPeriodeMaxGlitch = 166;
constexpr int cTailleTabGlitch = cPeriodeMaxGlitch + 2;
// Samples a slot may spend learning before it fires.
constexpr uint16_t cAttenteFreqGlitch = 2000;

// Slot states.
enum : char { cGlitchArret = 0, cGlitchApprend = 1, cGlitchCompare = 2, cGlitchFeu = 3 };

extern char AcquisGlitch[cNbSlotGlitch];
extern char AttenteGlitch[cNbSlotGlitch];            // learning step 1..3
extern uint16_t AttenteFreqGlitch[cNbSlotGlitch];    // samples left to learn
extern int PtrGlitch[cNbSlotGlitch];                 // position in the period
extern int PtrGlitchMax[cNbSlotGlitch];              // learnt period length
extern uint8_t TabGlitch[cTailleTabGlitch][cNbSlotGlitch];
extern uint8_t ValeurGlitch[cNbSlotGlitch];
extern uint8_t AncienneValeurGlitch[cNbSlotGlitch];
extern char OnAEuLeBas[cNbSlotGlitch];               // below mid-scale seen in this period
extern int NombreDeTourGlitch[cNbSlotGlitch];        // periods compared
extern int Cpt_Periode_Glitche[cNbSlotGlitch];       // periods to the next refresh
extern char OnCopiePeriodeGlitche[cNbSlotGlitch];    // this period refreshes the learnt one
extern char PremierePeriodeDemarrage;
extern int MaxDifference;                            // tolerance (high-byte steps)
// 1 while the detector is armed: the arming stores it last (release), the per-sample step
// loads it first (acquire).
extern std::atomic<char> DeclenchGlitch;
// 1 when armed for the stop condition, 0 for the start.
extern char GlitchSurArret;

// Arms the detector from the trigger settings; called at every arming of the triggers.
void RESET_GLITCH();
// Per-sample step (fast thread).
void IT_ACQUIS_GLITCH();
void INIT_GLITCH(int s);
void CALCUL_GLITCH(int s);
