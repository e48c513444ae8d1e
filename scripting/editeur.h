// On-screen script editor of a function channel: 12 lines of at most 199 characters edited in
// place in Script, a column of operator keys and six tools. Main thread.
#pragma once

#include "ui/rectangle.h"

// Text zone of the editor (computed from the screen and the editor font).
tRectangle CALCUL_REC_SAISIE();
