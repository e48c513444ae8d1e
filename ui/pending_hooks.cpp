// Pending bodies of the keyboard-lock steps the housekeeping calls.
#include "ui/loop_hooks.h"

void APPEL_ATTENTE_BLOCAGE_CLAVIER() {}
void APPEl_AUXIL_BLOCAGE_CLAVIER() {}
