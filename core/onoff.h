// Channel sets: tests, changes and counts of the 128-bit sets of Config (paper and recording,
// the four screen pages, power analysis), the set the current screen page uses, the sets that
// are really drawn or saved, and the flag-free 96-channel masks written to the FPGA.
// Sets are changed on the main thread and read by the fast thread without a lock; the tests
// take them by value. Channel numbers come from remote commands too: out-of-range channels
// are ignored by the changes and answer false to the tests.
#pragma once

#include <cstdint>

#include "core/type.h"
#include "core/type_7381_1.h"

// ---- Tests (set by value) ----

// True when any of the 128 bits is set.
bool TST_ONOFF(tOn_Off_7381_1 set);
// Bit ch (0..96; anything else is false).
bool TST_B_ONOFF(tOn_Off_7381_1 set, int ch);
// As TST_B_ONOFF; channels above 71 count only while the function channels are on.
bool VRAI_TST_B_ONOFF(tOn_Off_7381_1 set, int ch);
// Members among 0..71.
int NB_ONOFF_ENTREE(tOn_Off_7381_1 set);
// Members among 0..95 when the set's own ValiditeFonction is 1, else among 0..71.
int NB_ONOFF_TOTAL(tOn_Off_7381_1 set);
// Members among 0..95 counted by VRAI_TST_B_ONOFF.
int VRAI_NB_ONOFF_TOTAL(tOn_Off_7381_1 set);
// ch when it is a member (0..96), else the lowest member 0..96, else 255.
uint8_t VERIFIER_SI_ENTREE_ON(tOn_Off_7381_1 set, int ch);
// The member of rank n (from 0) over 0..96; 0 when the set has fewer members.
uint8_t RECHERCHE_NUMERO_ONOFF(tOn_Off_7381_1 set, int n);

// ---- Changes (set by address) ----

// Set or clear bit ch (0..127).
void AJOUT_ONOFF(tOn_Off_7381_1* set, int ch);
void ENLEVE_ONOFF(tOn_Off_7381_1* set, int ch);
// Clear the 128 bits (flags kept).
void VIDE_ONOFF(tOn_Off_7381_1* set);
// Exactly channels 0..71, less those the hardware lacks (COHER_ONOFF).
void PLEIN_ONOFF(tOn_Off_7381_1* set);
// a's four words AND b's.
void AND_ONOFF(tOn_Off_7381_1* a, tOn_Off_7381_1 b);
// Clear 72..95 unless the function channels are on.
void ENLEVE_FONC_ONOFF(tOn_Off_7381_1* set);
// Clear the function channels from 72 + Config.NombreFonctionsActives to 95.
void ENLEVE_FONCTION_INUTILE(tOn_Off_7381_1* set);
// Removes the analogue channels that are not fitted (Entree_Maximum + NombreVoieFictive .. 71)
// and the bits 97..127; function channels and the logic group stay.
void COHER_ONOFF(tOn_Off_7381_1* set);
// Toggle channel ch (0..95) in OnOffPap (screen 0 or NumOnOff 0) or in the current screen
// set, then the effects of SUITE_CHANGEMENT_ONOFF.
void ONOFF_M(int ch, char screen);
// Annotation positions, Vezezivo graticule, and the coefficient page when it is open.
void SUITE_CHANGEMENT_ONOFF();
// Nothing to do on this system.
void MODIF_ONOFF_LOG();

// ---- Derived sets ----

// Address of the current screen set: OnOffPap (NumOnOff 0) or OnOffLCD[NumOnOff - 1].
tOn_Off_7381_1* ONOFF_LCD_COURANT();
// The set the graph page draws.
tOn_Off_7381_1 CALCUL_VRAI_ONOFF_LCD();
// The set a save of the screen's data takes.
tOn_Off_7381_1 CALCUL_SAVONOFF();

// ---- 96-channel masks ----

void INIT_96(int_96* m);
// Set bit ch (0..95; anything else is ignored).
void AJOUT_96(int_96* m, int ch);
bool TST_96(int_96 m, int ch);
