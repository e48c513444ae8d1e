// Pointer input: the release of a press.
#pragma once

// Pointer button released.
void TOUCHE_RELEASE();
