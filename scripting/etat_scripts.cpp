// Run state of the function-channel scripts (no script is accepted until the engine runs one).
#include "scripting/etat_scripts.h"

char EtatScript[24];
tOn_Off_7381_1 EnregistrementScript[24];
