// Harmonic analysis of the power analysis: the acquisition thread keeps a ring of the analysis
// inputs' samples and, once the delay has run out, copies the newest N points of every input
// into the work rows; the extra thread (every 5 ms) windows and transforms each row and turns
// the bins round every harmonic into tenths of a percent of the fundamental, and the THD.
// Hand-over without a lock: the acquisition thread writes the rows only while AppelCalculFFT is
// 0 and publishes them by storing 1 (release); the extra thread transforms only while it reads
// 1 (acquire) and gives the rows back by storing 0 (release).
#include <cmath>

#include "acquisition/flux_rapide.h"
#include "core/compteurs.h"
#include "core/varconf.h"
#include "power/epa_calcul.h"

uint32_t Cpt_TabFFT = 0, Cpt_TabFFTA = 0, PointDep = 0, PointArr = 0;
uint32_t ErrEPA = 0;
int cNbPointsFFT = 1024;
std::atomic<char> AppelCalculFFT{0};
std::atomic<char> OnAunNouveauFFT{0};
int VoieFFTCal = 0, ReseauCalculerFFT = 0;
uint16_t TabHarmoniqueFFT[NB_LIGNE_FFT_EPA * NB_HARM_EPA];
uint16_t ThdFFT[NB_LIGNE_FFT_EPA];

namespace {
float StockageFFT[NB_LIGNE_FFT_EPA][cTailleLigneFFT];
}
float (*DataFFT)[cTailleLigneFFT] = StockageFFT;

namespace {

int PointsFFT() {
    const int n = cNbPointsFFT;
    return (n == 1024 || n == 2048 || n == 4096) ? n : 1024;
}

int LargeurLigne() {
    const int v = VoieFFTMax + 1;
    return v < 1 ? 1 : (v > NB_ENTREE_EPA ? NB_ENTREE_EPA : v);
}

}  // namespace

void RAZ_FFT_EPA() {
    Cpt_TabFFT = Cpt_TabFFTA = PointDep = PointArr = 0;
    ErrEPA = 0;
    cNbPointsFFT = 1024;
    AppelCalculFFT.store(0);
    OnAunNouveauFFT.store(0);
    AttenteDelaiFFT.store(0);
    VoieFFTCal = ReseauCalculerFFT = 0;
    for (uint16_t& h : TabHarmoniqueFFT) h = 0;
    for (uint16_t& t : ThdFFT) t = 0;
}

void ACQUISITION_FFT_EPA() {
    if (VoieFFTMax <= 0) return;
    const int largeur = LargeurLigne();
    if (VitesseEPA_Rapide == 0) {
        uint32_t pos = Cpt_TabFFT;
        if (pos + largeur > static_cast<uint32_t>(cTailleTabEPA_Rapide) + 100) pos = 0;
        for (int c = 0; c < largeur; ++c) TabEPA_Rapide[pos + c] = Valeur_Voie_EPA(static_cast<char>(c), 0);
        pos += largeur;
        Cpt_TabFFT = pos >= static_cast<uint32_t>(cTailleTabEPA_Rapide) ? 0 : pos;
    } else {
        // The newest row of the fast ring; rows are NbVoieEPARap words wide.
        Cpt_TabFFT = static_cast<uint32_t>(EcrTabEPA_Rapide.load(std::memory_order_acquire) * NbVoieEPARap);
    }
    if (AppelCalculFFT.load(std::memory_order_acquire) == 1 || AttenteDelaiFFT.load(std::memory_order_relaxed) != 0) return;

    const int r = ReseauCalculerFFT >= 0 && ReseauCalculerFFT < NB_RESEAU_EPA ? ReseauCalculerFFT : 0;
    AttenteDelaiFFT.store(Freq_Epa[r] < 30.0f ? 40 : 20, std::memory_order_relaxed);
    const int N = PointsFFT();
    // Whole rows of the ring: in fast mode a row holds NbVoieEPARap words, of which the first
    // VoieFFTMax + 1 are transformed.
    const int pas = VitesseEPA_Rapide == 0 ? largeur : (NbVoieEPARap > 0 ? NbVoieEPARap : largeur);
    long debut = static_cast<long>(Cpt_TabFFT) - static_cast<long>(pas) * N;
    if (debut < 0) {
        debut += cTailleTabEPA_Rapide;
        ++ErrEPA;
    }
    PointDep = static_cast<uint32_t>(debut);
    long pos = debut;
    for (int i = 0; i < N; ++i) {
        for (int c = 0; c < largeur; ++c) {
            DataFFT[c][2 * i] = static_cast<float>(static_cast<int>(TabEPA_Rapide[pos + c]) - 32768);
            DataFFT[c][2 * i + 1] = 0.0f;
        }
        pos += pas;
        if (pos >= cTailleTabEPA_Rapide) pos -= cTailleTabEPA_Rapide;
    }
    PointArr = static_cast<uint32_t>(pos);
    Cpt_TabFFTA = Cpt_TabFFT;
    AppelCalculFFT.store(1, std::memory_order_release);
}

void FENETRE_FFT_EPA() {
    const int N = PointsFFT();
    float* d = DataFFT[VoieFFTCal];
    for (int i = 0; i < N; ++i) d[2 * i] *= static_cast<float>(0.5 + 0.5 * std::cos(2.0 * M_PI * (i - N / 2) / N));
}

void CLASSE_POINTS_FFT_EPA() {
    const int n = 2 * PointsFFT();
    float* d = DataFFT[VoieFFTCal];
    int j = 0;
    for (int i = 0; i < n; i += 2) {
        if (j > i) {
            std::swap(d[j], d[i]);
            std::swap(d[j + 1], d[i + 1]);
        }
        int m = n / 2;
        while (m >= 2 && j >= m) {
            j -= m;
            m /= 2;
        }
        j += m;
    }
}

void CALCUL_POINTS_FFT_EPA() {
    const int n = 2 * PointsFFT();
    float* d = DataFFT[VoieFFTCal];
    for (int mmax = 2; n > mmax;) {
        const int pas = 2 * mmax;
        const double theta = 2.0 * M_PI / mmax;
        const double wtemp = std::sin(0.5 * theta);
        const double wpr = -2.0 * wtemp * wtemp;
        const double wpi = std::sin(theta);
        double wr = 1.0, wi = 0.0;
        for (int m = 0; m < mmax; m += 2) {
            for (int i = m; i < n; i += pas) {
                const int j = i + mmax;
                const float tr = static_cast<float>(wr * d[j] - wi * d[j + 1]);
                const float ti = static_cast<float>(wr * d[j + 1] + wi * d[j]);
                d[j] = d[i] - tr;
                d[j + 1] = d[i + 1] - ti;
                d[i] += tr;
                d[i + 1] += ti;
            }
            const double t = wr;
            wr = t * wpr - wi * wpi + wr;
            wi = wi * wpr + t * wpi + wi;
        }
        mmax = pas;
    }
}

void CALCUL_COEF_FFT_EPA() {
    const int c = VoieFFTCal;
    const int N = PointsFFT();
    const int r = ReseauCalculerFFT >= 0 && ReseauCalculerFFT < NB_RESEAU_EPA ? ReseauCalculerFFT : 0;
    const double f = Freq_Epa[r];
    const double ts = (PeriodeBase_EPA > 0 ? PeriodeBase_EPA : 200) * 1e-6;
    const float* d = DataFFT[c];
    uint16_t* entree = &TabHarmoniqueFFT[c * NB_HARM_EPA];
    const int nombre = (f > 90.0 && Config.C.FreqParDef == 0) ? 47 : 50;
    double F = 0.0;
    double somme = 0.0;
    for (int h = 1; h <= NB_HARM_EPA; ++h) {
        // Harmonic h is centred on its own nearest bin: h times a rounded fundamental bin
        // drifts off the true bins for the higher orders.
        const int b = static_cast<int>(std::lround(h * f * ts * N));
        if (h > nombre || b - 3 < 0 || b + 3 > N / 2 - 1) {
            entree[h - 1] = 0;
            continue;
        }
        const float* x = d + 2 * b - 6;
        double P = static_cast<double>(x[0]) * x[0] + static_cast<double>(x[13]) * x[13];
        for (int i = 1; i <= 12; ++i) P += 2.0 * static_cast<double>(x[i]) * x[i];
        if (h == 1) {
            const double A = std::sqrt(P);
            F = A / 100.0;
            entree[0] = A > 600.0 ? 6000 : static_cast<uint16_t>(A * 10.0);
            continue;
        }
        if (P > 0.0 && F != 0.0) {
            const double ratio = std::sqrt(P) / F;
            somme += ratio * ratio;
            entree[h - 1] = ratio > 600.0 ? 6000 : static_cast<uint16_t>(ratio * 10.0);
        } else {
            entree[h - 1] = 0;
        }
    }
    const double thd = std::sqrt(std::fabs(somme)) * 10.0;
    ThdFFT[c] = thd > 65535.0 ? 65535 : static_cast<uint16_t>(thd);
}

void FFT_EPA() {
    if (AppelCalculFFT.load(std::memory_order_acquire) != 1) return;
    if (Config.Valid_Epa_1000 != 1) return;
    const float f0 = Freq_Epa[0];
    if (!(f0 >= 10.0f && f0 <= 1200.0f)) return;   // the copy stays pending
    const int largeur = LargeurLigne();
    for (int c = 0; c < largeur; ++c) {
        VoieFFTCal = c;
        ReseauCalculerFFT = c / 6;
        FENETRE_FFT_EPA();
        CLASSE_POINTS_FFT_EPA();
        CALCUL_POINTS_FFT_EPA();
        CALCUL_COEF_FFT_EPA();
    }
    OnAunNouveauFFT.store(1, std::memory_order_release);
    cNbPointsFFT = f0 < 15.0f ? 4096 : (f0 < 30.0f ? 2048 : 1024);
    AppelCalculFFT.store(0, std::memory_order_release);
}
