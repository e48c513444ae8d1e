// The measurement window's keys of the status file. Main thread.
#include "scripting/status_keys.h"

#include <algorithm>

#include "core/varconfbase.h"
#include "scripting/fenetre_math.h"
#include "scripting/services.h"
#include "ui/contexte_ihm.h"
#include "ui/zones.h"

// Writes the floating measurement window's rectangle and its lines as last drawn, and adds no key
// at all unless measurements are on, that window is selected and the graph page is showing.
void STATUS_CLES_SCRIPTS(tTexteStatus& t) {
    if (Valid_Option_Math == 0 || ConfBase.FenetreMathInterne != 1 || ContexteIHM.TypeIHM != cIHMGraphique ||
        RectMath.H <= 0)
        return;
    AJOUT_STATUS(t, "fenetre_math=%d,%d,%d,%d\n", RectMath.X, RectMath.Y, RectMath.L, RectMath.H);
    for (int p = 0; p < std::clamp<int>(Valid_Option_Math, 0, 6); ++p)
        AJOUT_STATUS(t, "ligne_math=%s\n", LignesMathDessinees[p]);
}
