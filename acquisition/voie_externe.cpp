// External channels: the pseudo board of slot 6 built from the set-up (main thread), and the
// values computed with the scaled values (fast thread, per sample or in the 5 ms tick): a
// function channel's value, optionally derived or integrated, or a cursor-measurement result.
#include "acquisition/etat_partage.h"
#include "acquisition/voie_externe.h"

#include <cmath>

#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "acquisition/filtrage.h"
#include "acquisition/frequence.h"
#include "acquisition/temperature.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "scripting/services.h"
#include "settings/services.h"

float Voie_Externe_AvantFonction[24];
float Val_Voie_Externe[24];

namespace {

constexpr double kPeriode5ms = 5000.0;   // us between two calls from the 5 ms tick

// Duration of the derivative step, us.
double PasDerive() { return CalculTempsBaseDeTemps(Config.TempsIntegrationDerive); }

// Calls between two steps in the mode that calls CALCUL_TEMPS_REEL now.
double PeriodeAppel() {
    if (Calcul_TempsReel_Fonction_Rapide == cCalculEchantillon)
        return cPeriodeIT200 != 0 ? cPeriodeIT200 : 200;
    return kPeriode5ms;
}

}  // namespace

void AJOUT_VOIE_EXTERNE(int n) {
    if (n < 0) n = 0;
    if (n > 24) n = 24;
    PresenceCarte[6] = n > 0 ? cCarteFictive : cPasDeCarte;
    NbVoieParCarte[6] = static_cast<char>(n);
    NumeroPremiereVoie[6] = Entree_Maximum;
    NoVoieMaxParCarte[6] = static_cast<uint8_t>(Entree_Maximum + n);
    NombreVoieFictive = static_cast<uint8_t>(n);
    EntreeTotal = static_cast<uint8_t>(Entree_Maximum + n + 24);
}

void INIT_VOIE_EXTERNE() {
    int n = 0;
    if (Cmd_VoieExterne && Config.ValiditeVoieExterne && Config.NombreMaxVoieExterne > 0) {
        n = Config.NombreMaxVoieExterne;
        const int possible = NOMBRE_FICTIVE_POSSIBLE();
        if (n > possible) n = possible;
    }
    AJOUT_VOIE_EXTERNE(n);
    for (int k = 0; k < n; ++k) MOD_TOTAL_ENTREE(static_cast<char>(Entree_Maximum + k));
}

int32_t RECHARGE_DERIVE_EXTERNE(double periodeAppel) {
    if (!(periodeAppel > 0)) periodeAppel = kPeriode5ms;
    const double n = std::floor(PasDerive() / periodeAppel) + 1;
    return n > 2e9 ? 2000000000 : static_cast<int32_t>(n);
}

void CALCUL_DERIVE_VOIE_EXTERNE(int ch) {
    const int k = ch - Entree_Maximum;
    if (k < 0 || k >= 24 || ch >= NB_VOIE_ANALOGIQUE) return;
    // The step lasts as many calls as the counter is reloaded with.
    const double duree = RECHARGE_DERIVE_EXTERNE(PeriodeAppel()) * PeriodeAppel();
    Val_Voie_Externe[k] = static_cast<float>(
        CALCUL_DERIVE_VOIE(ch, Voie_Externe_AvantFonction[k], 1000000.0 / duree));
}

void CALCUL_VOIE_EXTERNE() {
    const int n = NombreVoieFictive > 24 ? 24 : NombreVoieFictive;
    if (n == 0) return;
    bool pas = false;
    if (CptDeriveExt <= 0) {
        CptDeriveExt = RECHARGE_DERIVE_EXTERNE(PeriodeAppel());
        pas = true;
    }
    --CptDeriveExt;
    for (int k = 0; k < n; ++k) {
        const int ch = Entree_Maximum + k;
        if (ch >= NB_VOIE_ANALOGIQUE) break;
        switch (Config.DefVoieFictive[k]) {
        case 0: {
            tCalculTempsReel calcul = Calcul_TempsReel_Fonction_Rapide.load(std::memory_order_relaxed);
            while (calcul < cCalcul5ms &&
                   !Calcul_TempsReel_Fonction_Rapide.compare_exchange_weak(calcul, cCalcul5ms, std::memory_order_relaxed)) {
            }
            const int f = PREMIERE_VOIE_FONCTION + k;
            const double v = MinVoie[f] + (static_cast<double>(MaxVoie[f]) - MinVoie[f]) *
                                              TabLecEntree[f] / 65536.0;
            Voie_Externe_AvantFonction[k] = static_cast<float>(v);
            const char derive = Config.Dc_Rms_DI[ch];
            if (derive == 2 || derive == 3) {
                if (pas) CALCUL_DERIVE_VOIE_EXTERNE(ch);
            } else {
                Val_Voie_Externe[k] = static_cast<float>(v);
            }
            SAV_TAB_ENTREE(ch, Val_Voie_Externe[k]);
            break;
        }
        case 2:
            Val_Voie_Externe[k] = ResulFlCalcul[k < 6 ? k : 0];
            SAV_TAB_ENTREE(ch, Val_Voie_Externe[k]);
            break;
        default:   // fed from outside
            break;
        }
    }
}
