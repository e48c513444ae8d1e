// The status line's battery gauge.
#pragma once

// Battery gauge of the status line.
void CALCUL_BATTERIE_VER();
