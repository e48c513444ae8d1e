// Power-analysis test bench: a fresh sandbox root, analysis boards in the first slots, the
// analysis switched on and repaired, and a sample ring the tests write one record at a time
// before stepping the per-sample chain; physical signals are turned into input codes with the
// coefficients the coherence pass derived (nominal calibration: zero count 32768).
#pragma once

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/flux_rapide.h"
#include "acquisition/temps_reel.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "platform/clock.h"
#include "power/epa_calcul.h"
#include "power/services.h"
#include "support/temproot.h"

// One analysis input's signal: RMS in volts (amperes for a current, as the clamp's volts with
// the default unit ratio), phase in degrees, optional harmonics (order, % of the fundamental,
// phase in degrees).
struct SignalEPA {
    double rms = 0.0;
    double phase = 0.0;
    std::vector<std::array<double, 3>> harmoniques;
    double dc = 0.0;
};

class EpaBench : public TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        InstallManualClock();
        std::memset(&Config, 0, sizeof Config);
        for (int s = 0; s < 4; ++s) Config.TypeDeCarte[s] = 4;
        cPeriodeIT200 = 200;
        Config.Valid_Epa_1000 = 1;
        RESET_CONFIG_EPA_TOTAL();
        bloc_ = std::make_unique<tMalloc_IT>();
        std::memset(static_cast<void*>(bloc_.get()), 0, sizeof(tMalloc_IT));
        Mal_IT200 = bloc_.get();
        VitesseEPA_Rapide = 0;
        NbVoieEPARap = MaxTabEPA_Rapide = PeriodeBase_EPA = 0;
    }
    void TearDown() override {
        Mal_IT200 = nullptr;
        std::memset(&Config, 0, sizeof Config);
        NombreDeReseau = SimulPince = 0;
        VitesseEPA_Rapide = 0;
        TempRootTest::TearDown();
    }

    // Star, delta (three currents) or two-wattmeter delta, one network unless said, nominal
    // 230 V and 10 A; then the coherence pass and a fresh chain.
    void Configurer(int nbPhase, int etTri, int aron, int reseaux = 1, float uNom = 230.0f, float iNom = 10.0f) {
        Config.C.NbPhase = static_cast<char>(nbPhase);
        Config.C.Et_Tri = static_cast<char>(etTri);
        Config.C.ModeAaron = static_cast<char>(aron ? 0 : 1);
        Config.C.DoubleAnalyse = static_cast<char>(reseaux - 1);
        Config.C.NbPeriodeCalcul = 2;
        for (int n = 0; n < 4; ++n) {
            Config.C1.TensionNominal[n] = uNom;
            Config.C1.CourantNominal[n] = iNom;
        }
        INIT_PARAM_EPA();
        COHER_EPA();
        Reinitialiser();
    }

    void Reinitialiser() {
        RAZ_CHAINE_EPA();
        RAZ_FENETRE_EPA();
        RAZ_FFT_EPA();
        AttenteDelaiFFT.store(1000000);   // no harmonic copy unless a test asks for one
        t_ = 0;
    }

    // Code of a physical value on analysis input e.
    static int Code(int e, double v) {
        const double c = CoefEPA[e / 6][e % 6];
        const double code = 32768.0 + v / c;
        return code < 0 ? 0 : (code > 65535 ? 65535 : static_cast<int>(std::lround(code)));
    }

    // Writes the next ring record from signals[e] at frequency f(t) and steps the chain once.
    void Echantillon(const std::vector<SignalEPA>& signaux, double f) {
        const double ts = PeriodeBase_EPA * 1e-6;
        phaseFond_ += 2.0 * M_PI * f * ts;
        tMalloc_IT* m = Mal_IT200;
        const int lec = (m->LecTabIT.load() + 1) % cTailleTabIT;
        m->LecTabIT.store(static_cast<uint16_t>(lec));
        for (size_t e = 0; e < signaux.size(); ++e) {
            const SignalEPA& s = signaux[e];
            double v = s.dc + s.rms * std::sqrt(2.0) * std::sin(phaseFond_ + s.phase * M_PI / 180.0);
            for (const auto& h : s.harmoniques)
                v += s.rms * h[1] / 100.0 * std::sqrt(2.0) * std::sin(h[0] * phaseFond_ + h[2] * M_PI / 180.0);
            m->TabLecCAN[lec][e] = static_cast<uint16_t>(Code(static_cast<int>(e), v));
        }
        ++t_;
        CALCUL_EPA_CHAQUE_IT();
    }

    void Pas(const std::vector<SignalEPA>& signaux, double f, long n) {
        for (long i = 0; i < n; ++i) Echantillon(signaux, f);
    }

    // Runs until the end of the next window of network 0.
    void JusquaFinFenetre(const std::vector<SignalEPA>& signaux, double f) {
        for (long i = 0; i < 200000; ++i) {
            Echantillon(signaux, f);
            if (Cpt_EPA_IT[0] == 0) return;
        }
    }

    std::unique_ptr<tMalloc_IT> bloc_;
    double phaseFond_ = 0.0;
    long t_ = 0;
};

// Three-phase star signals: voltages 0, -120, +120 degrees; currents lagging by phi[p].
inline std::vector<SignalEPA> Etoile(const double u[3], const double i[3], const double phi[3]) {
    std::vector<SignalEPA> s(6);
    for (int p = 0; p < 3; ++p) {
        const double a = -120.0 * p;
        s[2 * p].rms = u[p];
        s[2 * p].phase = a;
        s[2 * p + 1].rms = i[p];
        s[2 * p + 1].phase = a - phi[p];
    }
    return s;
}
