// Cost of one value text (CALCUL_MESSAGE) on a -5..5 V voltage channel. A text page refresh
// writes 96 of them every 20 ms display period; the goal is 96 calls under 1 % of the period,
// that is 2 us per call or less in the release build.
#include <benchmark/benchmark.h>

#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/varconf.h"
#include "core/varconfbase.h"

namespace {

void Voie() {
    MinVoie[0] = -5;
    MaxVoie[0] = 5;
    ExpoFormatage[0] = 0;
    PositionPointFormatage[0] = 3;
    VraiFormatISO[0] = cFormatNormal;
    Config.TypeEntree[0] = cTension;
    Config.TypeFonction[0] = cSansFonction;
    ConfBase.Langue = 1;
}

void BM_CalculMessage_Tension(benchmark::State& state) {
    Voie();
    char texte[cLongTexteValeur];
    float v = -4.9f;
    for (auto _ : state) {
        CALCUL_MESSAGE(texte, v, 0, 0);
        benchmark::DoNotOptimize(texte);
        v += 0.001f;
        if (v > 4.9f) v = -4.9f;
    }
}
BENCHMARK(BM_CalculMessage_Tension);

void BM_CalculMessage_Page96(benchmark::State& state) {
    Voie();
    char texte[cLongTexteValeur];
    for (auto _ : state) {
        for (int i = 0; i < 96; ++i) {
            CALCUL_MESSAGE(texte, -4.8f + 0.1f * static_cast<float>(i), 0, 0);
            benchmark::DoNotOptimize(texte);
        }
    }
}
BENCHMARK(BM_CalculMessage_Page96);

}  // namespace
