// Repair, factory defaults and re-application of the set-up image.
#pragma once

#include "core/type_7381_1.h"

// Repairs and upgrades Config (and the ConfBase fields it checks) in place.
void COHERENCE();
// Factory set-up, saved at once.
void REINITIALISER_CONFIG();
// Re-applies the set-up to the hardware after a load.
void RESET_ETALON();
// True when the image is of this layout (TypeCnf 33).
bool VERIFICATION_CNF(const tConfig_7381_1* image);

// TypeCnf of a valid image of this layout, and the upgrade level it is brought to.
constexpr int16_t TYPE_CNF_7381_1 = 33;
constexpr char VERS_CNF_COURANTE = 6;
