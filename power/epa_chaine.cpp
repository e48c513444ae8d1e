// Per-sample chain of the power analysis: sample fetch (normal ring or fast ring), the phase of
// each input's fundamental after a low-pass filter at the network frequency, the frequency of
// each network from its first voltage, and the rising crossings of the three voltages for the
// phasor diagram. Acquisition (fast) thread only; the extra thread reads Freq_Epa and the
// displays read the angles without a lock (single 32-bit stores).
#include <cmath>

#include "acquisition/etat_partage.h"
#include "acquisition/flux_rapide.h"
#include "acquisition/oscillo.h"
#include "acquisition/temps_reel.h"
#include "acquisition/vareepr.h"
#include "core/startup_vars.h"
#include "core/varconf.h"
#include "power/epa_calcul.h"
#include "power/services.h"

// Filter history per input, in counts centred on 32768. MaxX and MinX collect the swing of the
// filtered signal since the last accepted crossing; CentreY is the middle of the swing before
// that.
float ButterX[NB_LIGNE_FFT_EPA][3], ButterY[NB_LIGNE_FFT_EPA][3];
float MaxX[NB_LIGNE_FFT_EPA], MinX[NB_LIGNE_FFT_EPA], CentreY[NB_LIGNE_FFT_EPA];
float AncienValBuf[NB_LIGNE_FFT_EPA], NouveauValBuf[NB_LIGNE_FFT_EPA];
float DelaiButter[NB_LIGNE_FFT_EPA], AngleButter[NB_LIGNE_FFT_EPA], AngleDegre[NB_LIGNE_FFT_EPA];
float CoefButA = 0.0f, CoefButB = 0.0f, CoefButC = 0.0f;
uint16_t CompteurITButter = 0;

// Starts at 1, so the default frequency is marked as unmeasured until CALCUL_FREQ_EPA completes a
// measurement within range.
int Prob_Freq[NB_RESEAU_EPA] = {1, 1, 1, 1};
uint32_t NombreITFreqEPA[NB_RESEAU_EPA];
char CompteurPassageZero[NB_RESEAU_EPA];
float DifferenceFreqEPA[NB_RESEAU_EPA];
uint16_t AncienVal[NB_RESEAU_EPA];
float xv[NB_RESEAU_EPA][3], yv[NB_RESEAU_EPA][3];

// Signe_Voie holds 'n' once a voltage has been seen below 32768 and 'p' otherwise. Precedent_Voie
// and Suivant_Voie are the codes just before and after its rising crossing.
char Signe_Voie[3 * NB_RESEAU_EPA];
uint16_t Precedent_Voie[3 * NB_RESEAU_EPA], Suivant_Voie[3 * NB_RESEAU_EPA];
uint32_t Cpt_It9_Voie[3 * NB_RESEAU_EPA];
char Calc_Test_Epa[NB_RESEAU_EPA];
float TetaU[NB_RESEAU_EPA][3];

namespace {

constexpr float kDeuxPi = 6.2831855f;

float FrequenceParDefaut() {
    const int f = Config.C.FreqParDef;
    return TabFreqParDef[f >= 0 && f <= 2 ? f : 0];
}

// The fallback of 200 µs keeps the divisions by the sample period valid when the reset runs before
// a period is set.
int PeriodeBase() { return PeriodeBase_EPA > 0 ? PeriodeBase_EPA : 200; }

}  // namespace

void RAZ_CHAINE_EPA() {
    for (int c = 0; c < NB_LIGNE_FFT_EPA; ++c) {
        for (int g = 0; g < 3; ++g) ButterX[c][g] = ButterY[c][g] = 32768.0f;
        // Limits no code can reach, so the first filtered sample replaces both.
        MaxX[c] = -1e12f;
        MinX[c] = 1e12f;
        CentreY[c] = 32768.0f;
        AncienValBuf[c] = NouveauValBuf[c] = 0.0f;
        DelaiButter[c] = AngleButter[c] = AngleDegre[c] = 0.0f;
    }
    CompteurITButter = 0;
    for (int n = 0; n < NB_RESEAU_EPA; ++n) {
        Freq_Epa[n] = FrequenceParDefaut();
        Prob_Freq[n] = 1;
        NombreITFreqEPA[n] = 0;
        CompteurPassageZero[n] = 0;
        DifferenceFreqEPA[n] = 0.0f;
        // The fixed filter starts settled on the zero count: no crossing from its start-up.
        AncienVal[n] = 32768;
        for (int g = 0; g < 3; ++g) {
            // xv holds inputs already divided by the filter gain, yv holds outputs in counts. Both
            // must describe the same level of 32768 for the filter to start at rest.
            xv[n][g] = 32768.0f / 338.0353728f;
            yv[n][g] = 32768.0f;
        }
        Calc_Test_Epa[n] = 0;
        for (int p = 0; p < 3; ++p) {
            Signe_Voie[3 * n + p] = 'p';   // a full rising crossing is awaited
            Precedent_Voie[3 * n + p] = Suivant_Voie[3 * n + p] = 0;
            Cpt_It9_Voie[3 * n + p] = 0;
            TetaU[n][p] = 0.0f;
        }
    }
    // Comes last because the coefficients are derived from Freq_Epa[0], set in the loop above.
    CALCUL_COEFF_BUTTER(0);
}

// Rounds halves upward for both signs: 2.5 gives 3, -2.5 has floor -3 and remainder 0.5, so gives
// -2.
int ARRONDIT_REELLE(float v) {
    const float e = std::floor(v);
    return static_cast<int>(e) + (v - e >= 0.5f ? 1 : 0);
}

// Returns the code of one input at the reading position plus offset, wrapping either way round the
// ring. A missing ring or an input outside it reads as 32768, the zero count, so the filters see
// silence rather than a step to full scale.
uint16_t Valeur_Voie_EPA(char input, int offset) {
    const int c = static_cast<uint8_t>(input);
    if (VitesseEPA_Rapide == 0) {
        const tMalloc_IT* m = Mal_IT200;
        if (m == nullptr || c >= cNbVoieTabIT) return 32768;
        int e = m->LecTabIT.load(std::memory_order_relaxed) + offset;
        e %= cTailleTabIT;
        // The C++ remainder keeps the sign of the dividend: position 0 with offset -1 gives -1,
        // brought back to the last row.
        if (e < 0) e += cTailleTabIT;
        return m->TabLecCAN[e][c];
    }
    const int lignes = MaxTabEPA_Rapide;
    const int largeur = NbVoieEPARap;
    if (lignes <= 0 || largeur <= 0 || c >= largeur) return 32768;
    int l = LecTabEPA_Rapide.load(std::memory_order_relaxed) + offset;
    l %= lignes;
    if (l < 0) l += lignes;
    // The fast ring is flat, one row of NbVoieEPARap words per sample. The word index is also
    // checked against the allocated size, since rows and width are set independently of it.
    const long mot = static_cast<long>(l) * largeur + c;
    if (mot >= cTailleTabEPA_Rapide + 100) return 32768;
    return TabEPA_Rapide[mot];
}

// Rescales a raw code with the gain and offset of the range in use, so that zero falls on 32768
// and full gain spans 52428 counts. With offset 100 and gain 26214, code 33868 is 1000 counts
// above zero and becomes 32768 + 2000 = 34768. Even inputs take the voltage range, odd ones the
// current range.
double Valeur_Normer_EPA(uint16_t code, char input) {
    const int c = static_cast<uint8_t>(input);
    const int n = c / 6;
    if (n >= 6) return code;
    const int r = (c % 2 == 0 ? Cal_EPA_Volt[n] : Cal_EPA_Amp[n]) - 1;
    const double gain = COEFF_GAIN(c, r);
    if (gain == 0.0 || !std::isfinite(gain)) return code;   // coefficients not read yet
    const double off = COEFF_OFFSET(c, r);
    double y = 32768.0 + (code - (off + 32768.0)) / gain * 52428.0;
    // Written as a negated test so that NaN also becomes 0.
    if (!(y >= 0.0)) y = 0.0;
    if (y > 65535.0) y = 65535.0;
    return y;
}

// Second-order low-pass coefficients, with k approximating the cotangent of the bilinear
// transform. At 200 µs and 50 Hz, fs = 5000, k = 31.83 and CoefButC is about 1/1059. The three
// terms give unity gain at rest, so a steady 32768 stays at 32768, which the crossing test in
// CALCUL_COSPHI_FOND relies on.
void CALCUL_COEFF_BUTTER(char) {
    // One set for every input, at the frequency of network 0 (the default of the class until
    // a frequency has been measured, so the filter never sees an infinite ratio).
    float f = Freq_Epa[0];
    if (!(f >= 10.0f && f <= 1200.0f)) f = FrequenceParDefaut();
    const int fs = 1000000 / PeriodeBase();
    const float k = static_cast<float>(fs / (M_PI * f));
    const float r = static_cast<float>(std::sqrt(2.0) * k);
    CoefButC = 1.0f / (1.0f + r + k * k);
    CoefButB = 2.0f * (k * k - 1.0f);
    CoefButA = r - k * k - 1.0f;
}

float BUTTERWORTH(char input, float x) {
    const int c = static_cast<uint8_t>(input);
    float* X = ButterX[c];
    float* Y = ButterY[c];
    X[0] = X[1];
    X[1] = X[2];
    X[2] = x;
    Y[0] = Y[1];
    Y[1] = Y[2];
    // After the shift, index 1 is the previous sample and index 0 the one before it; Y[2] still
    // holds the previous output and must not enter the sum.
    float y = CoefButC * (x + 2.0f * X[1] + X[0] + CoefButB * Y[1] + CoefButA * Y[0]);
    if (!std::isfinite(y)) {   // never carry a non-finite state into the next samples
        y = x;
        X[0] = X[1] = Y[0] = Y[1] = x;
    }
    Y[2] = y;
    return y;
}

// Times the rising crossing of each filtered input in samples since that of input 0, and turns the
// difference into an angle. Input 0 must be handled first: it restarts the counter and sets the
// reference delay that the others subtract.
void CALCUL_COSPHI_FOND() {
    ++CompteurITButter;
    const int entrees = 6 * (NombreDeReseau + 1);
    const float ts = static_cast<float>(PeriodeBase()) * 1e-6f;
    for (int c = 0; c < entrees && c < NB_LIGNE_FFT_EPA; ++c) {
        const float x = static_cast<float>(Valeur_Normer_EPA(Valeur_Voie_EPA(static_cast<char>(c), 0), static_cast<char>(c)));
        const float y0 = ButterY[c][2];
        const float y = BUTTERWORTH(static_cast<char>(c), x);
        if (c < 6 && Debug_VKR7395 == 1) TabLecEntree[6 + c] = static_cast<uint16_t>(y < 0 ? 0 : (y > 65535 ? 65535 : y));
        if (y > MaxX[c]) MaxX[c] = y;
        if (y < MinX[c]) MinX[c] = y;
        const bool montant = y0 <= 32768.0f && y > 32768.0f;
        // After 1000 samples without a crossing of input 0, a rising slope is enough to refresh
        // the centre, even away from 32768.
        if (!montant && CompteurITButter <= 1000) continue;
        // Without a rising edge (the forced pass of a silent network) there is no crossing to
        // interpolate: the previous angle stays.
        if (!(y > y0)) continue;
        const float ancienCentre = CentreY[c];
        AncienValBuf[c] = y0;
        NouveauValBuf[c] = y;
        float t = 0.0f;
        if (c == 0) CompteurITButter = 0;
        else t = static_cast<float>(CompteurITButter);
        CentreY[c] = (MaxX[c] + MinX[c]) / 2.0f;
        MaxX[c] = -1e12f;
        MinX[c] = 1e12f;
        // The crossing is interpolated at the centre of the previous swing instead of 32768, which
        // takes a constant offset out of the timing. The fraction may therefore fall outside 0 to
        // 1.
        DelaiButter[c] = (static_cast<float>(static_cast<int>(ancienCentre)) - y0) / (y - y0) + t;
        // A lag of 25 samples at 200 µs and 50 Hz is 0.25 period, so the angle is 0.75 turn, or
        // 270 degrees; no lag gives 360. The reference is input 0 and network 0's frequency for
        // every input.
        AngleButter[c] = kDeuxPi * (1.0f - (DelaiButter[c] - DelaiButter[0]) * ts * Freq_Epa[0]);
        AngleDegre[c] = AngleButter[c] * 360.0f / kDeuxPi;
    }
}

// Fixed low-pass filter ahead of the frequency measurement. The divisor is its gain at rest, 4 /
// (1 - 1.840359171 + 0.8521922521), about 338.035, so the output stays centred on 32768.
uint16_t CAL_FILTRE_BUTT(char n) {
    float* x = xv[static_cast<int>(n)];
    float* y = yv[static_cast<int>(n)];
    x[0] = x[1];
    x[1] = x[2];
    x[2] = static_cast<float>(Valeur_Voie_EPA(static_cast<char>(6 * n), 0)) / 338.0353728f;
    y[0] = y[1];
    y[1] = y[2];
    y[2] = x[2] + 2.0f * x[1] + x[0] - 0.8521922521f * y[0] + 1.840359171f * y[1];
    if (!std::isfinite(y[2])) y[0] = y[1] = y[2] = 0.0f;
    if (y[2] >= 65535.0f) return 65535;
    if (y[2] <= 0.0f) return 0;
    return static_cast<uint16_t>(y[2]);
}

// Measures NbPeriodeCalcul periods between rising crossings, counting samples and correcting both
// ends by interpolation.
void CALCUL_FREQ_EPA(char n) {
    const int r = static_cast<uint8_t>(n);
    ++NombreITFreqEPA[r];
    const uint16_t sortie = CAL_FILTRE_BUTT(n);
    if (r == 0 && Debug_VKR7395 == 1) TabLecEntree[12] = sortie;
    const uint16_t precedent = AncienVal[r];
    if (sortie >= 32769 && precedent < 32769) {
        ++CompteurPassageZero[r];
        const int periodes = Config.C.NbPeriodeCalcul > 0 ? Config.C.NbPeriodeCalcul : 1;
        if (CompteurPassageZero[r] >= periodes) {
            CompteurPassageZero[r] = 0;
            Prob_Freq[r] = 0;
            // The test above guarantees a denominator of at least 1 and a fraction from 0 up to,
            // but not including, 1.
            const float frac = (32768.0f - precedent) / static_cast<float>(sortie - precedent);
            // With 100 samples counted, a fraction of 0.25 now and 0.75 at the previous crossing,
            // the time is 99.5 samples: 19.9 ms at 200 µs, or 50.25 Hz for one period.
            const float T = (static_cast<float>(NombreITFreqEPA[r]) + frac - DifferenceFreqEPA[r]) *
                            static_cast<float>(PeriodeBase()) * 1e-6f;
            NombreITFreqEPA[r] = 0;
            DifferenceFreqEPA[r] = frac;
            float f = T > 0.0f ? static_cast<float>(periodes) / T : 1200.0f;
            if (f < 10.0f) {
                f = 10.0f;
                Prob_Freq[r] = 1;
            } else if (f > 1200.0f) {
                f = 1200.0f;
                Prob_Freq[r] = 1;
            }
            Freq_Epa[r] = f;
            CALCUL_COEFF_BUTTER(n);
        }
    }
    AncienVal[r] = sortie;
    // More than one second of samples, 5000 at 200 µs, without a measurement. The count keeps
    // growing until the next one, so the comparison with the default avoids recomputing the filter
    // on every sample.
    if (NombreITFreqEPA[r] > static_cast<uint32_t>(1000000 / PeriodeBase())) {
        Prob_Freq[r] = 1;
        const float defaut = FrequenceParDefaut();
        if (Freq_Epa[r] != defaut) {
            Freq_Epa[r] = defaut;
            if (r == 0) CALCUL_COEFF_BUTTER(n);
        }
    }
}

// Captures one set of rising crossings: state 0 waits for the first voltage, 1 and 2 for the other
// two, and 3 holds the result until CALC_TETA_U_EPA consumes it.
void CPT_PERIODE_TEST(char n) {
    const int r = static_cast<uint8_t>(n);
    const int b = 3 * r;
    const int u1 = Valeur_Voie_EPA(static_cast<char>(6 * r), 0);
    const int u2 = Valeur_Voie_EPA(static_cast<char>(6 * r + 2), 0);
    // 98304 is three times 32768, so the derived voltage makes the three sum to zero: 40000 and
    // 30000 give 28304, since +7232 - 2768 - 4464 = 0.
    const int u3 = SimulPince == 1 ? 98304 - u1 - u2 : Valeur_Voie_EPA(static_cast<char>(6 * r + 4), 0);
    switch (Calc_Test_Epa[r]) {
        case 0:
            if (u1 < 32768) {
                Signe_Voie[b] = 'n';
                Precedent_Voie[b] = static_cast<uint16_t>(u1);
            } else if (Signe_Voie[b] == 'n') {
                Signe_Voie[b] = 'p';
                Suivant_Voie[b] = static_cast<uint16_t>(u1);
                Cpt_It9_Voie[b] = 0;
                // The other voltages must first go below zero again, so a half-wave already under
                // way is not taken for a crossing.
                Signe_Voie[b + 1] = Signe_Voie[b + 2] = 'p';
                Calc_Test_Epa[r] = 1;
            }
            break;
        case 1:
        case 2: {
            ++Cpt_It9_Voie[b];
            const int codes[2] = {u2, u3};
            for (int p = 1; p <= 2; ++p) {
                // The derived third voltage may leave the code range: it is held inside it.
                const int code = codes[p - 1] < 0 ? 0 : (codes[p - 1] > 65535 ? 65535 : codes[p - 1]);
                if (code < 32768) {
                    Signe_Voie[b + p] = 'n';
                    Precedent_Voie[b + p] = static_cast<uint16_t>(code);
                } else if (Signe_Voie[b + p] == 'n') {
                    Signe_Voie[b + p] = 'p';
                    Suivant_Voie[b + p] = static_cast<uint16_t>(code);
                    Cpt_It9_Voie[b + p] = Cpt_It9_Voie[b];
                    ++Calc_Test_Epa[r];
                }
            }
            break;
        }
        default:
            break;
    }
}

// Converts the captured crossings to angles against the first voltage. At 50 Hz, a second voltage
// 6.67 ms later lags by a third of a turn and gets 4π/3.
void CALC_TETA_U_EPA(char n) {
    const int r = static_cast<uint8_t>(n);
    if (r >= NB_RESEAU_EPA || Calc_Test_Epa[r] < 3) return;
    const int b = 3 * r;
    const double ts = PeriodeBase() * 1e-6;
    // Time from the interpolated crossing to the sample that followed it.
    auto avant = [&](int p) {
        const double d = static_cast<double>(Suivant_Voie[b + p]) - Precedent_Voie[b + p];
        return d != 0.0 ? (Suivant_Voie[b + p] - 32768.0) * ts / d : 0.0;
    };
    const double t0 = avant(0);
    const double t2 = Cpt_It9_Voie[b + 1] * ts + t0 - avant(1);
    const double t3 = Cpt_It9_Voie[b + 2] * ts + t0 - avant(2);
    const double w = 2.0 * M_PI * Freq_Epa[r];
    TetaU[r][0] = 0.0f;
    TetaU[r][1] = static_cast<float>(2.0 * M_PI - w * t2);
    TetaU[r][2] = static_cast<float>(2.0 * M_PI - w * t3);
    Calc_Test_Epa[r] = 0;
}

// Everything here works on the same sample, because the reading index moves only after the return.
// The angles come first and thus use the frequency known from earlier samples.
void CALCUL_EPA_CHAQUE_IT() {
    CALCUL_COSPHI_FOND();
    const int reseaux = NombreDeReseau + 1;
    for (int n = 0; n < reseaux && n < NB_RESEAU_EPA; ++n) {
        CALCUL_FREQ_EPA(static_cast<char>(n));
        CPT_PERIODE_TEST(static_cast<char>(n));
        CALCUL_EPA_IT(static_cast<char>(n));
    }
    ACQUISITION_FFT_EPA();
}

// Processes one sample per call with the normal ring, or everything waiting in the fast ring. The
// state is reset on the first active call, not each time the analysis is switched on again.
void CHARGE_EPA() {
    if (Config.Valid_Epa_1000 != 1 || PeriodeBase_EPA <= 0) return;
    static bool pret = false;   // acquisition thread only
    if (!pret) {
        RAZ_CHAINE_EPA();
        RAZ_FENETRE_EPA();
        pret = true;
    }
    if (VitesseEPA_Rapide == 0) {
        CALCUL_EPA_CHAQUE_IT();
        return;
    }
    if (MaxTabEPA_Rapide <= 0) return;
    int lec = LecTabEPA_Rapide.load(std::memory_order_relaxed);
    while (lec != EcrTabEPA_Rapide.load(std::memory_order_acquire)) {
        CALCUL_EPA_CHAQUE_IT();
        OSCILLO_EPA_RAPIDE();
        ++lec;
        if (lec >= MaxTabEPA_Rapide) lec = 0;
        // Stored after every sample because Valeur_Voie_EPA locates its row from this index. With
        // 1000 rows, reading at 998 and writing at 1, rows 998, 999 and 0 are processed in turn.
        LecTabEPA_Rapide.store(lec, std::memory_order_relaxed);
    }
}
