// Spectrum of the FFT window: the samples (the FFT ring on the live page, the memory window
// otherwise), the window function, the transform and the magnitudes, on the main thread. The
// transform is the library's real FFT, one configuration per point count made the first time
// that count is used and kept for the run; only this file knows the library.
#include "acquisition/spectre_fft.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>

#include "acquisition/acquis_memoire.h"
#include "acquisition/etat_partage.h"
#include "acquisition/flux_rapide.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "display/fft_fenetre.h"
#include "display/memoire_fenetre.h"
#include "display/memoire_vue.h"
#include "display/scroll.h"
#include "storage/services.h"
#include "ui/contexte_graphique.h"

const int TabNombreEchantillon[7] = {512, 1024, 2048, 4096, 8192, 16384, 32768};
float DonneeFFT[2 * cMaxPointsFFT] = {};
int NbSampleFFT = 512;

namespace {

kiss_fftr_cfg Configs[7] = {};
float Entree[cMaxPointsFFT];
kiss_fft_cpx Sortie[cMaxPointsFFT / 2 + 1];

int IndexTaille() {
    const int i = Config.NombreEchantillonFFT;
    return std::clamp(i, 0, 6);
}

}  // namespace

int NOMBRE_POINTS_FFT() { return TabNombreEchantillon[IndexTaille()]; }

double FENETRE_FFT(int type, int n, int N) {
    const double x = (n - N / 2) * 2.0 * M_PI / N;
    switch (type) {
    case 1:
        return 0.5 + 0.5 * std::cos(x);
    case 2:
        return 0.54 + 0.46 * std::cos(x);
    case 3:
        // Blackman, centred: its edges fall to about 0.004.
        return 0.423 + 0.498 * std::cos(x) + 0.079 * std::cos(2.0 * x);
    default:
        return 1.0;
    }
}

void RECUPERER_POINT_FFT() {
    const int N = NOMBRE_POINTS_FFT();
    NbSampleFFT = N;
    if (ContexteGraphique.PageGraphique != cPG_TR) {
        CALCUL_FFT_MEMOIRE();
        return;
    }
    int cpt = CptAcquFFT.load(std::memory_order_acquire);
    if (cpt < 0 || cpt >= cTailleRingFFT) cpt = 0;
    int i = cpt - N;
    if (i < 0) i += cTailleRingFFT;
    for (int k = 0; k < N; ++k) {
        const uint16_t code = __atomic_load_n(&TabEPA_Rapide[i], __ATOMIC_RELAXED);
        DonneeFFT[2 * k] = static_cast<float>(static_cast<int>(code) - 32768);
        DonneeFFT[2 * k + 1] = 0.0f;
        if (++i >= cTailleRingFFT) i = 0;
    }
}

void CALCUL_FFT_MEMOIRE() {
    const int N = NbSampleFFT;
    std::fill(DonneeFFT, DonneeFFT + 2 * N, 0.0f);
    if (!TST_MEMOIRE() || Nb_Voie_Enreg <= 0) return;
    const int voie = VOIE_FFT();
    if (!TST_B_ONOFF(BlocCourant.OnOffREC, voie)) return;
    int place = 0;
    for (int ch = 0; ch < voie; ++ch)
        if (TST_B_ONOFF(BlocCourant.OnOffREC, ch)) ++place;
    const int64_t debut = Adr_Debut_Acquisition, fin = Adr_Fin_Acquisition;
    int64_t p = VraiDepartTracer + place;
    for (int k = 0; k < N; ++k) {
        if (fin > debut && p >= fin) p = debut + (p - fin) % (fin - debut);
        DonneeFFT[2 * k] = static_cast<float>(static_cast<int>(LEC_MEM(p)) - 32768);
        p += Nb_Voie_Enreg;
    }
}

void FENETRAGE_FFT() {
    const int N = NbSampleFFT;
    const int type = Config.TypeFenetreFFT;
    if (type < 1 || type > 3) return;
    for (int n = 0; n < N; ++n) DonneeFFT[2 * n] *= static_cast<float>(FENETRE_FFT(type, n, N));
}

// Hands the real parts to the transform.
void CLASSE_POINTS_FFT() {
    const int N = NbSampleFFT;
    for (int n = 0; n < N; ++n) Entree[n] = DonneeFFT[2 * n];
}

// Real transform; DonneeFFT receives the N bins of the positive-exponent transform (the
// library's forward transform conjugated, bins above N/2 the mirror of those below).
void CALCUL_POINTS_FFT() {
    const int N = NbSampleFFT;
    int t = 0;
    while (t < 6 && TabNombreEchantillon[t] != N) ++t;
    if (Configs[t] == nullptr) Configs[t] = kiss_fftr_alloc(TabNombreEchantillon[t], 0, nullptr, nullptr);
    kiss_fftr(Configs[t], Entree, Sortie);
    for (int k = 0; k <= N / 2; ++k) {
        DonneeFFT[2 * k] = Sortie[k].r;
        DonneeFFT[2 * k + 1] = -Sortie[k].i;
    }
    for (int k = N / 2 + 1; k < N; ++k) {
        DonneeFFT[2 * k] = Sortie[N - k].r;
        DonneeFFT[2 * k + 1] = Sortie[N - k].i;
    }
}

void CALCUL_RMS_FFT() {
    const int N = NbSampleFFT;
    const float demi = static_cast<float>(N / 2);
    for (int k = 0; k < N; ++k) {
        const float re = DonneeFFT[2 * k], im = DonneeFFT[2 * k + 1];
        DonneeFFT[k] = std::sqrt(re * re + im * im) / demi;
    }
}

void RECALCULER_FFT() {
    if (ContexteGraphique.ValiditeFFT == 0) return;
    RECUPERER_POINT_FFT();
    FENETRAGE_FFT();
    CLASSE_POINTS_FFT();
    CALCUL_POINTS_FFT();
    CALCUL_RMS_FFT();
}

void AUXIL_CALCUL_FFT() {
    if (ContexteGraphique.ValiditeFFT == 0) return;
    const char fige = ContexteGraphique.FreezeEcran;
    if (fige == 1) return;
    if (fige == 0) RECALCULER_FFT();
    CALCUL_GRAPHIQUE_FFT();
}
