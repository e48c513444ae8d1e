// Input board settings: a channel's caliber, filter and offset turned into the command words of
// its board (gain and attenuator relays, hardware filter, routing, offset DAC, probe selection)
// and sent through the board command area of the FPGA. Latching relays get a 30 ms pulse, only
// when they must change. Main thread and start-up.
#pragma once

#include <cstdint>

#include "core/type.h"

// Command tables (index = caliber index - 1, or filter code).
extern const uint32_t TabGainTens[19];
extern const uint32_t TabFiltreHard[8];
extern const uint32_t TabGainTensLente[19];
extern const uint32_t TabGainPT100[11];
extern const uint32_t TabGainTensJauge[15];
extern const uint32_t TabFiltreHardJauge[8];
extern const uint32_t TabGainTens1000V[21];
extern const uint32_t TabFiltreHard1000V[8];
extern const uint32_t TabVoieHard[6];
constexpr int cPWMMax = 6720;

// Shadows and state.
extern uint32_t TabXilEnvoyer[2][48];                   // last words written, per group of three slots
extern char PaquetVoieEnCours;                          // group selected: 0 slots 0-2, 1 slots 3-5
extern uint32_t ValeurHardEnvoyer[NB_VOIE_ANALOGIQUE];  // last command per channel
extern uint16_t ValeurPWMEnvoyer[NB_VOIE_ANALOGIQUE];   // offset DAC values
extern uint32_t ValeurPT200[6];                         // probe selection word per slot
extern uint8_t EtatAtt[NB_VOIE_ANALOGIQUE];             // relay state last set; 255 = unknown
extern char LeVraiCalibre;                              // caliber index - 1 in use
extern uint8_t FiltreEntree[NB_VOIE_ANALOGIQUE];        // digital filter code (bit 7 = on)
extern uint8_t FiltreThermo[NB_VOIE_ANALOGIQUE];
extern char TypeEntIT[NB_VOIE_ANALOGIQUE];              // per-sample processing: 0 none, 1 filtered, 2 special

// One board word: the slot's group is selected (rewritten from its shadow when it changes).
void ENVOIE_XIL_ENTREE(int value, char slot, int index);
// The command word with the channel's routing, as index 2 of its slot.
void COMMANDE_HARD_ENT(long cmd, char ch);
// The probe selection of the channel's slot (index 15).
void CHARGER_PT200(char ch);
// The offset DAC of a channel for a centre in calibers (index 3 + position / 2).
void MODIF_HARD_DEC(char ch, float offset, char caliber);
// The whole set-up of one physical channel (nothing for ch >= Entree_Maximum).
void MODIF_ENT_HARD(char ch);
