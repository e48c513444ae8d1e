// Channel sets of two older models turned into the current numbering (recordings read back,
// set-ups imported). The new set is emptied first; each member is added under its new number.
#pragma once

#include "core/type_7381_1.h"
#include "storage/entete_ancien.h"

// Channels 0..35 keep their number, 36..41 (function channels) become 72..77.
tOn_Off_7381_1 TRANSFERT_ONOFF(const tOnOff7383& old);
// Channels 0..71 keep their number, 204..227 (function channels) become 72..95, the others are
// dropped; the flag bytes ValiditeFonction, VarVoieSup and Nb_Voie_logique are copied.
tOn_Off_7381_1 TRANSFERT_ONOFF_VKR592(const tOnOffVKR592& old);
// New number of an older model's channel, -1 when it is dropped.
int TRANSFERT_VOIE(int ch);
int TRANSFERT_VOIE_VKR592(int ch);
