// Deterministic driver of the live chart (no thread: the caller plays the fast thread and the
// main loop in turn).
#include "acquisition/etat_partage.h"
#include "display/dispatcher.h"
#include "support/chart_feed.h"

#include "app/ticks.h"
#include "display/tabcyc.h"

namespace {

uint64_t Numero = 0;       // samples driven
int Position25 = 0;        // 1..25 in the print-head schedule
int Position5ms = 0;       // samples since the last 5 ms step

// The countdown step of the 5 ms tick.
template <typename T>
void Decompter(std::atomic<T>& c) {
    if (c.load(std::memory_order_relaxed) != 0) c.fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace

void ResetPiloteGraphe() {
    Numero = 0;
    Position25 = 0;
    Position5ms = 0;
    CptAffiche.store(0);
    Aff_Cyclique.store(0);
    AppelAuxil.store(0);
    AppelClavierX11.store(0);
    AppelMath.store(0);
}

uint64_t EchantillonsPilotes() { return Numero; }

int64_t PiloterGraphe(PiloteGraphe& p, int64_t n) {
    int64_t passes = 0;
    const int par5ms = p.periode == 100 ? 50 : 25;
    for (int64_t k = 0; k < n; ++k) {
        if (p.signal) p.signal(Numero, TabLecEntree);
        ++Numero;
        CompteurTempsGraphe.fetch_add(1, std::memory_order_relaxed);
        SAUVE_DATA_CYCLIQUE();
        if (++Position25 > 25) Position25 = 1;
        if (p.suiviPapier) {
            const int q = Position25;
            if (q == 3 || q == 6 || q == 9 || q == 12 || q == 16 || q == 19 || q == 22 || q == 25)
                CALC_ECRAN();
        }
        if (++Position5ms >= par5ms) {
            Position5ms = 0;
            Decompter(CptAffiche);
            Decompter(AppelAuxil);
            Decompter(Aff_Cyclique);
            Decompter(AppelClavierX11);
            AppelMath.store(0, std::memory_order_relaxed);
        }
        if (p.boucle && Aff_Cyclique.load(std::memory_order_relaxed) == 0) {
            Aff_Cyclique.store(4, std::memory_order_relaxed);
            if (p.passe)
                p.passe();
            else
                AFF_CYCLIQUE();
            ++passes;
        }
    }
    return passes;
}
