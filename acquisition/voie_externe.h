// External channels: channels without an input board, numbered right after the physical inputs
// (a pseudo board in slot 6), fed from a function channel, a cursor-measurement result or from
// outside. Set up on the main thread; values computed with the scaled values (fast thread).
#pragma once

#include <cstdint>

// Value of each external channel before the derivative or integral, and the value published.
extern float Voie_Externe_AvantFonction[24];
extern float Val_Voie_Externe[24];

// Creates slot 6 with n external channels (n limited to 24).
void AJOUT_VOIE_EXTERNE(int n);
// Values of the external channels (from CALCUL_TEMPS_REEL); nothing without external channels.
void CALCUL_VOIE_EXTERNE();
// Derivative or integral step of external channel ch (an input number).
void CALCUL_DERIVE_VOIE_EXTERNE(int ch);
// Calls between two derivative steps of the external channels for a call period in us.
int32_t RECHARGE_DERIVE_EXTERNE(double periodeAppel);

// Creates or removes the external channels (slot 6) from the set-up
// (acquisition/voie_externe.cpp).
void INIT_VOIE_EXTERNE();
