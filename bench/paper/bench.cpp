// Head tick cost: GESTION_TETE + INC_MOTEUR at 200 mm/s (a dot line composed, filtered and
// written on every tick) on the emulation backing, with a two-band graticule and a busy curve
// layer. The tick runs 1600 times a second inside a 100 us sample slot.
#include <benchmark/benchmark.h>

#include <cstring>

#include "acquisition/mapping.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/reticule_papier.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "platform/bus.h"

namespace {

void BM_TickTete200mm(benchmark::State& state) {
    SetRegisterBus(nullptr);
    PCI_BAR0 = 0;
    HautReticPapierTotalmm = 10000;
    RapportPapiermm = 40;
    PosTraceImp = 250;
    std::memset(&Config.ReticEcran, 0, sizeof Config.ReticEcran);
    Config.ReticEcran.NombreDEcran = 2;
    Config.ReticEcran.PosEcranMin[0] = 400;
    Config.ReticEcran.PosEcranMax[0] = 4400;
    Config.ReticEcran.PosEcranMin[1] = 5200;
    Config.ReticEcran.PosEcranMax[1] = 9200;
    Config.DeHautEnBas = 1;
    Config.TypeReticule = 3;
    ConfBase.ModeTracer = 0;
    Config.VitessePapierExt = 0;
    INITIALISATION_DES_RETICULES();
    for (int w = 0; w < 64; w += 8) Mot_Courbe[w] = 0x00FFFF00;
    INITIALISE_MOTEUR();
    TypeTracerEnCours = 1;
    VitMoteur = c200mmSec_mot;
    INIT_MOTEUR();
    for (auto _ : state) {
        GESTION_TETE();
        INC_MOTEUR();
    }
    ARRET_MOTEUR();
}
BENCHMARK(BM_TickTete200mm);

}  // namespace
