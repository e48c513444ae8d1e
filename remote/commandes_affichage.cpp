// Remote handlers of what the screen and the paper show: the page, the screen type, the chart
// layout, the graticule and grid, colours, logic tracks, title and annotations, and the chart
// speeds of paper and memory. They edit Config, save it, and redraw through the display and paper
// code. Main loop only.
#include <cstdio>
#include <cstring>

#include "core/varconf.h"
#include "remote/commandes.h"
#include "remote/table_itf.h"
#include "remote/var_itf.h"

// ---- Annotations ----

void RECEP_ANNOT_BMP() {
    Config.ValidBMPDirect = static_cast<char>(Argument_Itf[0]);
    SAUVE_REMOTE();
}

void ENVOIE_ANNOT_BMP() { Argument_Itf[0] = Config.ValidBMPDirect != 0 ? 1 : 0; }
