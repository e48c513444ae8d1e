// Run state of the function-channel scripts as the recording files read it: which scripts are
// accepted and which input channels each one reads (those inputs are recorded with it).
// Changed only under the script lock verrou.
#pragma once

#include "core/type_7381_1.h"

// 1 when the script of function channel 72 + i is accepted and runs.
extern char EtatScript[24];
// Input channels read by the script of function channel 72 + i.
extern tOn_Off_7381_1 EnregistrementScript[24];
