// Beeps: the eleven tone lists and the player run by the extra thread. Any thread requests a
// beep by setting TypeSon.
#pragma once

#include <cstdint>

#include "core/demande_son.h"

// One tone; a list ends with Freq 0, whose Duree is a final silence.
struct tDureeSon {
  uint16_t Freq;   // Hz
  uint16_t Duree;  // ms
};
extern const tDureeSon SonBeepMoyen[], SonRecommence[], SonDeclenchement[], SonErreurFile[],
    SonErreurEeprom[], SonRAZ_IHM[], Son_Annot[], SonFinEtalonnage[], SonTouche[],
    SonEnVoieEmail[], SonRigolo[];
// The list a request plays: 1..11 their list, any other non-zero value SonRecommence.
const tDureeSon* LISTE_SON(char type);

// Extra thread, every 5 ms: takes the request (TypeSon back to 0) and plays it on the console
// speaker; nothing is played in debug mode. A request made while a list plays is taken at the
// next pass.
void APPEL_SON();
