// Processor temperature governor, run by the housekeeping on the main thread. The tools are
// run through the command runner (answered from canned outputs in a sandbox).
#include "core/temperature.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/lumiere.h"
#include "core/startup_vars.h"
#include "core/compteurs.h"
#include "core/varconfbase.h"
#include "platform/runner.h"
#include "ui/texte.h"

float TempCore = 0.0f;
std::atomic<char> GouvernanceTemperature{0};

namespace {

// Number at text (after blanks), into *out; false when there is none.
bool Nombre(const char* text, float* out) {
    char* fin = nullptr;
    const double v = std::strtod(text, &fin);
    if (fin == text) return false;
    *out = static_cast<float>(v);
    return true;
}

}  // namespace

void LIRE_TEMPERATURE() {
    const bool coretemp = TypeMicro != 0;
    FILE* f = Popen(coretemp ? "sensors coretemp-isa-000 |grep Core " : "/root/uspepc -temp -g 0",
                    "r");
    if (f == nullptr) return;   // the tool could not start: keep the last value
    char ligne[101] = {};
    const bool lu = fgets(ligne, sizeof ligne, f) != nullptr;
    Pclose(f);
    if (!lu) return;
    float v = 0.0f;
    if (coretemp) {
        const size_t n = strcspn(ligne, "\n");
        if (n < 8 || n > 79) return;
        if (!Nombre(ligne + 7, &v)) return;
        TempCore = v + 2.0f;
    } else {
        if (!Nombre(ligne, &v)) return;
        TempCore = v;
    }
}

void TEST_TEMPERATURE() {
    if (__atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) != 0) return;
    if (AttenteTestTemperature.load(std::memory_order_relaxed) != 0) return;
    AttenteTestTemperature.store(4000, std::memory_order_relaxed);
    TEST_SOURIS();
    LIRE_TEMPERATURE();
    if (TempCore >= 85.0f && GouvernanceTemperature.load() == 0) {
        CHANGE_LUMIERE(2);
        System("service cpuspeed restart");
        System("cpuspeed -M 1500000 &");
        System("cpuspeed -m 1000000 &");
        GouvernanceTemperature.store(1);
    } else if (TempCore <= 70.0f && GouvernanceTemperature.load() == 1) {
        System("service cpuspeed restart");
        GouvernanceTemperature.store(0);
    }
    if (TempCore > 90.0f) {
        CHANGE_LUMIERE(0);
        System("poweroff");
    }
}
