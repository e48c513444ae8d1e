// Derivative and integral of voltage channels (fast thread, from the filter stage): every step
// of Config.TempsIntegrationDerive the channel's value in volts is differenced or summed, and the
// result published as the channel's code. The resets run on the main thread at a launch.
#include <cmath>

#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/filtrage.h"
#include "acquisition/frequence.h"
#include "acquisition/masques_voies.h"
#include "acquisition/temperature.h"
#include "core/demande_son.h"
#include "core/echelle_voie.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "power/services.h"

int32_t CptDerive = 1;
int32_t CptDeriveExt = 0;
double ValeurDerive[NB_VOIE_ANALOGIQUE];
double SavValeurDerive[NB_VOIE_ANALOGIQUE];

namespace {

double Base() { return cPeriodeIT200 != 0 ? cPeriodeIT200 : 200; }

}  // namespace

int32_t PAS_DERIVE_ECHANTILLONS() {
    const double n = std::round(CalculTempsBaseDeTemps(Config.TempsIntegrationDerive) / Base());
    if (!(n >= 1)) return 1;
    return n > 2e9 ? 2000000000 : static_cast<int32_t>(n);
}

double CALCUL_DERIVE_VOIE(int ch, double value, double factor) {
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return value;
    double resultat = value;
    switch (Config.Dc_Rms_DI[ch]) {
    case 2: resultat = (value - SavValeurDerive[ch]) * factor; break;
    case 3:
        ValeurDerive[ch] += value;
        resultat = factor != 0 ? ValeurDerive[ch] / factor : 0;
        break;
    default: break;
    }
    SavValeurDerive[ch] = value;
    return resultat;
}

void CALCUL_DERIVE() {
    if (--CptDerive > 0) return;
    const int32_t pas = PAS_DERIVE_ECHANTILLONS();
    CptDerive = pas;
    tMalloc_IT* m = Mal_IT200;
    if (m == nullptr) return;
    const uint16_t* code = TabCalEntree[m->LecTabIT.load(std::memory_order_relaxed)];
    const double facteur = 1000000.0 / (pas * Base());   // 1 s / step
    const int fin = Entree_Maximum < NB_VOIE_ANALOGIQUE ? Entree_Maximum : NB_VOIE_ANALOGIQUE;
    // Voltage channels in derivative or integral mode.
    const tMasqueVoies voies = MASQUE_EGAL(Config.TypeEntree, cTension) &
                               (MASQUE_EGAL(Config.Dc_Rms_DI, 2) | MASQUE_EGAL(Config.Dc_Rms_DI, 3)) &
                               MASQUE_PLAGE(0, fin);
    POUR_CHAQUE_VOIE(voies, [&](int ch) {
        if (!VALID_VOIE_EPA(static_cast<char>(ch))) return;
        const double x = (static_cast<double>(code[ch]) - CoefDecalageRMS[ch]) * CoefGainVraiDerive[ch];
        SAV_TAB_ENTREE(ch, CALCUL_DERIVE_VOIE(ch, x, facteur));
    });
}

void RESET_DERIVE_INTEGRALE() {
    CptDerive = 1;
    CptDeriveExt = 0;
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) ValeurDerive[ch] = SavValeurDerive[ch] = 0;
}

void RESET_INTEGRALE() {
    RESET_DERIVE_INTEGRALE();
    TypeSon.store(6, std::memory_order_relaxed);
}

void RESET_INTEGRATION_OU_IMPULS() {
    if (!Config.RAZ_Integration) return;
    RESET_DERIVE_INTEGRALE();
    RESET_COMPTEUR_IMPULS();
}
