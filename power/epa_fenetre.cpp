// Window results of the power analysis: per network, the samples are summed over a window of
// NbPeriodeCalcul periods of the measured frequency; at its end the mean, peak, RMS and
// fundamental RMS of every input, the powers and power factors of each phase and of the
// network, the phase correction and the energies are computed. Everything stays in input counts
// or products of counts (the parameter table scales them). Acquisition thread; the displays and
// recordings read the results between windows without a lock, each result a single store.
#include <cmath>

#include "core/demande_son.h"
#include "core/varconf.h"
#include "power/epa_calcul.h"
#include "power/services.h"

// The count runs from 1 and the window closes on sample Max + 1, so Max has to stay below 65535.
uint16_t Cpt_EPA_IT[NB_RESEAU_EPA], Cpt_EPA_IT_Max[NB_RESEAU_EPA];
float Reste_IT[NB_RESEAU_EPA];
// Window length in samples, fraction included; every sum is divided by it, so it starts at 1
// rather than 0.
float PeriodeCalcul[NB_RESEAU_EPA] = {1.0f, 1.0f, 1.0f, 1.0f};
// Delays, in samples, applied to the current in the two delayed products that give the sign of the
// angle.
int16_t NbITPeriodeReactive[NB_RESEAU_EPA], NbITPeriodeReactiveTri[NB_RESEAU_EPA];
float MoyenneEPAInst[NB_ENTREE_EPA], ValRMSEPAInst[NB_ENTREE_EPA];
int CreteEPAInst[NB_ENTREE_EPA];
float ValPowEPAInst[3 * NB_RESEAU_EPA], ValReacEPAInst[3 * NB_RESEAU_EPA], ValReacTriEPAInst[3 * NB_RESEAU_EPA];

int16_t MoyenneEPA_New[NB_ENTREE_EPA];
uint16_t CreteEPA_New[NB_ENTREE_EPA];
uint16_t ValRMSEPA_New[NB_ENTREE_EPA];
// Eight slots per network, against six for the inputs: input k of network n is at 8n + k here but
// at 6n + k in the RMS table.
int16_t ValFondEPA[8 * NB_RESEAU_EPA];
int16_t ValRMS_U_TOT[NB_RESEAU_EPA], ValRMS_I_TOT[NB_RESEAU_EPA];
// Four slots per network: phases in 0 to 2, network total in 3, so the total of network 1 is at
// index 7.
float PActive_P[4 * NB_RESEAU_EPA], PReactive_Q[4 * NB_RESEAU_EPA], PApparente_S[4 * NB_RESEAU_EPA],
    FactPuissance_FP[4 * NB_RESEAU_EPA], VraiAnglePH[4 * NB_RESEAU_EPA];
float Valreac[3 * NB_RESEAU_EPA], ValreacTri[3 * NB_RESEAU_EPA];
double SommeEnergie[NB_RESEAU_EPA][4];
int Cpt_EPA_IT_En[NB_RESEAU_EPA];
float CoefPuissance[NB_RESEAU_EPA][4];
std::atomic<char> DepassementCAN{0};

namespace {

// Longest window the 16-bit sample counter can hold.
constexpr float kFenetreMax = 65000.0f;

// Held to -1..1; NaN gives 0.
float Borne1(float v) {
    // The test is negated so that NaN enters this branch, fails both comparisons and gives 0;
    // written as v < -1 it would let NaN through.
    if (!(v >= -1.0f)) return v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : 0.0f);
    return v > 1.0f ? 1.0f : v;
}

// Round half away from zero into a 16-bit count.
int16_t Arrondi16(double v) {
    // The limits are applied before the cast because converting an out-of-range double to an
    // integer is undefined.
    if (!std::isfinite(v)) return 0;
    v = std::round(v);
    if (v > 32767.0) return 32767;
    if (v < -32768.0) return -32768;
    return static_cast<int16_t>(v);
}

uint16_t ArrondiU16(double v) {
    if (!std::isfinite(v) || v < 0.0) return 0;
    v = std::round(v);
    return v > 65535.0 ? 65535 : static_cast<uint16_t>(v);
}

// Phases of the network totals: 2 for the split phase, 3 otherwise (single phase shows no total).
// The totals are means over the phases summed: dividing two phases by 3 showed a balanced
// 230 V / 10 A split-phase network as 188 V / 6.7 A.
double DiviseurTotal() { return Config.C.NbPhase == 1 ? 2.0 : 3.0; }

// NbPhase is the number of phases less one: 0, 1 and 2 give 2, 4 and 6 inputs, a voltage then a
// current for each phase.
int EntreesReseau() {
    const int m = 2 * Config.C.NbPhase + 2;
    return m < 2 ? 2 : (m > 6 ? 6 : m);
}

}  // namespace

void RAZ_FENETRE_EPA() {
    for (int n = 0; n < NB_RESEAU_EPA; ++n) {
        // With Max at 0, the first sample after a reset closes a one-sample window, and that
        // closing sizes the first real window from the measured frequency.
        Cpt_EPA_IT[n] = Cpt_EPA_IT_Max[n] = 0;
        Reste_IT[n] = 0.0f;
        PeriodeCalcul[n] = 1.0f;
        NbITPeriodeReactive[n] = NbITPeriodeReactiveTri[n] = 0;
        ValRMS_U_TOT[n] = ValRMS_I_TOT[n] = 0;
        Cpt_EPA_IT_En[n] = 0;
        for (int p = 0; p < 4; ++p) SommeEnergie[n][p] = 0.0;
    }
    for (int i = 0; i < NB_ENTREE_EPA; ++i) {
        MoyenneEPAInst[i] = ValRMSEPAInst[i] = 0.0f;
        CreteEPAInst[i] = 0;
        MoyenneEPA_New[i] = 0;
        CreteEPA_New[i] = ValRMSEPA_New[i] = 0;
    }
    for (int i = 0; i < 8 * NB_RESEAU_EPA; ++i) ValFondEPA[i] = 0;
    for (int i = 0; i < 3 * NB_RESEAU_EPA; ++i)
        ValPowEPAInst[i] = ValReacEPAInst[i] = ValReacTriEPAInst[i] = Valreac[i] = ValreacTri[i] = 0.0f;
    for (int i = 0; i < 4 * NB_RESEAU_EPA; ++i)
        PActive_P[i] = PReactive_Q[i] = PApparente_S[i] = FactPuissance_FP[i] = VraiAnglePH[i] = 0.0f;
    DepassementCAN.store(0);
}

// Clears the energies with their sample count and leaves the running window alone, so that window
// still adds its full length when it closes.
void INIT_ENERGIE_NEW() {
    for (int n = 0; n < NB_RESEAU_EPA; ++n) {
        for (int p = 0; p < 4; ++p) SommeEnergie[n][p] = 0.0;
        Cpt_EPA_IT_En[n] = 0;
    }
    TypeSon.store(4);
}

// Takes one sample of one network. It returns after adding to the sums until the window is full,
// then publishes the results, sizes the next window and clears the sums. The network index is not
// checked.
void CALCUL_EPA_IT(char reseau) {
    const int n = static_cast<uint8_t>(reseau);
    const int m = EntreesReseau();
    const float* c = CoefEPA[n];
    ++Cpt_EPA_IT[n];
    // Sample Max carries the fraction and the others weigh 1, so the weights add up to the exact
    // length. For 833.33 samples, Max is 833: 832 + 0.33 + 1 for sample 834 makes 833.33.
    const float w = Cpt_EPA_IT[n] == Cpt_EPA_IT_Max[n] ? Reste_IT[n] : 1.0f;
    int x[6] = {};
    int u = 0;
    for (int k = 0; k < m; ++k) {
        const int e = 6 * n + k;
        if (k < 4 || SimulPince == 0) {
            const int code = Valeur_Voie_EPA(static_cast<char>(e), 0);
            if ((k % 2 == 0) ? code <= 9 : (code < 50 || code > 64384)) DepassementCAN.store(1, std::memory_order_relaxed);
            x[k] = code - CoefDecalageRMS[e];
        } else if (k == 4) {
            // The third voltage is deduced from a zero sum in scaled units, then returned to
            // counts of its own input. With equal coefficients, 100 and -40 give -60. It needs
            // x[0] and x[2], hence the order of the loop.
            x[4] = c[4] != 0.0f ? static_cast<int>(-(x[0] * c[0] + x[2] * c[2]) / c[4]) : 0;
        } else {
            x[5] = c[5] != 0.0f ? static_cast<int>(-(x[1] * c[1] + x[3] * c[3]) / c[5]) : 0;
        }
        const float xf = static_cast<float>(x[k]);
        MoyenneEPAInst[e] += xf * w;
        ValRMSEPAInst[e] += xf * xf * w;
        const int p = k / 2;
        if (k % 2 == 0) {
            // Reads the phase's current d samples back, straight from the acquisition with its own
            // offset removed, since x[k + 1] is not computed yet.
            const auto retard = [&](int d) {
                return static_cast<float>(Valeur_Voie_EPA(static_cast<char>(e + 1), -d) - CoefDecalageRMS[e + 1]);
            };
            ValReacEPAInst[3 * n + p] += xf * retard(NbITPeriodeReactive[n]) * w;
            ValReacTriEPAInst[3 * n + p] += xf * retard(NbITPeriodeReactiveTri[n]) * w;
            // Kept for the next turn of the loop, where the current of the same phase is
            // multiplied by it.
            u = x[k];
        } else {
            ValPowEPAInst[3 * n + p] += xf * static_cast<float>(u) * w;
        }
        // The peak is measured upwards from the mean of the previous window, as the mean of this
        // one is not known yet.
        const int crete = x[k] - MoyenneEPA_New[e];
        if (crete > CreteEPAInst[e]) CreteEPAInst[e] = crete;
    }
    if (Cpt_EPA_IT[n] <= Cpt_EPA_IT_Max[n]) return;

    // End of the window.
    const double L = PeriodeCalcul[n] > 0.0f ? PeriodeCalcul[n] : 1.0;
    for (int k = 0; k < m; ++k) {
        const int e = 6 * n + k;
        MoyenneEPA_New[e] = Arrondi16(MoyenneEPAInst[e] / L);
        CreteEPA_New[e] = static_cast<uint16_t>(CreteEPAInst[e] > 65535 ? 65535 : CreteEPAInst[e]);
        ValRMSEPA_New[e] = ArrondiU16(std::sqrt(std::fabs(ValRMSEPAInst[e] / L)));
        const double t = ThdFFT[e] / 1000.0;
        // RMS² = fundamental² x (1 + t²), t being the distortion ratio. ThdFFT at 750 gives t =
        // 0.75 and a divisor of 1.25, so an RMS of 10000 counts has a fundamental of 8000.
        const int fond = static_cast<int>(ValRMSEPA_New[e] / std::sqrt(1.0 + t * t));
        ValFondEPA[8 * n + k] = static_cast<int16_t>(fond > 32767 ? 32767 : fond);
        if (k % 2 == 0) {
            const int s = 3 * n + k / 2;
            PActive_P[4 * n + k / 2] = static_cast<float>(ValPowEPAInst[s] / L);
            Valreac[s] = static_cast<float>(ValReacEPAInst[s] / L);
            ValreacTri[s] = static_cast<float>(ValReacTriEPAInst[s] / L);
        }
    }
    if (SimulPince == 1) {
        // The delayed products of phase 3 were made with the acquired current rather than the
        // deduced one, so the values of phase 1 replace them.
        Valreac[3 * n + 2] = Valreac[3 * n];
        ValreacTri[3 * n + 2] = ValreacTri[3 * n];
    }
    // Must follow the loop above, whose RMS values, active powers and delayed products it uses,
    // and precede the reset of the counter, which it reads for the energies.
    CALCUL_Q_ET_GLOBAL(reseau);
    Cpt_EPA_IT[n] = 0;

    // The next window follows the frequency measured now.
    const double f = Freq_Epa[n];
    const double ts = (PeriodeBase_EPA > 0 ? PeriodeBase_EPA : 200) * 1e-6;
    double duree;
    if (f > 0.0 && std::isfinite(f)) {
        duree = Config.C.NbPeriodeCalcul / f;
        // A period count of zero still gives a window of one period.
        if (duree <= 0.0) duree = 1.0 / f;
        const int quart = static_cast<int>(1.0 / (4.0 * f * ts));
        // In this connection the line angle is the phase angle plus 30 degrees. A delay of a sixth
        // of a period adds 60, making 90 in all, so Valreac still carries the sign of the phase
        // angle, while the quarter period gives that of the line angle. At 60 Hz and 200 µs the
        // delays are 20 and 13 samples.
        if (MOT_CONNEXION() == 258) {
            NbITPeriodeReactiveTri[n] = static_cast<int16_t>(quart > 32767 ? 32767 : quart);
            const int sixieme = static_cast<int>(1.0 / (6.0 * f * ts));
            NbITPeriodeReactive[n] = static_cast<int16_t>(sixieme > 32767 ? 32767 : sixieme);
        } else {
            NbITPeriodeReactive[n] = static_cast<int16_t>(quart > 32767 ? 32767 : quart);
        }
    } else {
        duree = PeriodeCalcul[n] > 0.0f ? PeriodeCalcul[n] : 1.0;
    }
    double longueur = duree / ts;
    // Ten periods at 0.5 Hz and 200 µs would need 100000 samples; the window is held to 65000, or
    // 13 s.
    if (longueur > kFenetreMax) longueur = kFenetreMax;
    if (longueur < 1.0) longueur = 1.0;
    PeriodeCalcul[n] = static_cast<float>(longueur);
    Cpt_EPA_IT_Max[n] = static_cast<uint16_t>(longueur);
    Reste_IT[n] = static_cast<float>(longueur - std::floor(longueur));

    // All six inputs are cleared whatever the number of phases, so no old sum remains if that
    // number is raised later.
    for (int k = 0; k < 6; ++k) {
        MoyenneEPAInst[6 * n + k] = ValRMSEPAInst[6 * n + k] = 0.0f;
        CreteEPAInst[6 * n + k] = 0;
    }
    for (int p = 0; p < 3; ++p) ValPowEPAInst[3 * n + p] = ValReacEPAInst[3 * n + p] = ValReacTriEPAInst[3 * n + p] = 0.0f;
}

void CALCUL_Q_ET_GLOBAL(char reseau) {
    const int n = static_cast<uint8_t>(reseau);
    const float* c = CoefEPA[n];
    const uint16_t* U = &ValRMSEPA_New[6 * n];
    const int N = Config.C.NbPhase < 0 ? 0 : (Config.C.NbPhase > 2 ? 2 : Config.C.NbPhase);
    const bool triangle = MOT_CONNEXION() == 258;
    const double div = DiviseurTotal();

    // 1-2. Network voltage (counts of U1) and current (counts of I1).
    double su = std::pow(U[0] * c[0], 2) + std::pow(U[2] * c[2], 2);
    if (N == 2) su += std::pow(U[4] * c[4], 2);
    // Quadratic mean of the scaled phase voltages, brought back to counts of U1; the current below
    // is a plain mean, so 6, 9 and 12 A give 9 A.
    ValRMS_U_TOT[n] = c[0] != 0.0f ? static_cast<int16_t>(static_cast<int>(std::sqrt(su / div) / c[0])) : 0;
    double si = static_cast<double>(U[1]) * c[1] + static_cast<double>(U[3]) * c[3];
    if (N == 2) si += static_cast<double>(U[5]) * c[5];
    ValRMS_I_TOT[n] = c[1] != 0.0f ? static_cast<int16_t>(static_cast<int>(si / (div * c[1]))) : 0;

    // 3. Each phase.
    double sommeP = 0.0, sommeQ = 0.0;
    for (int p = 0; p <= N; ++p) {
        const int r = 4 * n + p;
        const double S = static_cast<double>(U[2 * p]) * U[2 * p + 1];
        PApparente_S[r] = static_cast<float>(S);
        double P = PActive_P[r];
        if (triangle) {
            // Line voltage against line current: 30 degrees from the phase angle.
            double a = std::acos(S != 0.0 ? std::fmax(-1.0, std::fmin(1.0, P / S)) : 1.0);
            if (ValreacTri[3 * n + p] >= 0.0f) a = -a;
            // With P / S = 0.5 the line angle is 60 degrees: a negative ValreacTri keeps +60 and P
            // = S cos 30 = 0.866 S, otherwise -60 gives P = 0.
            P = S * std::cos(a - M_PI / 6.0);
        }
        // Each phase is scaled by its own coefficients before the sum, as the sensors may differ.
        sommeP += c[2 * p] * P * c[2 * p + 1];
        double Q = PReactive_Q[r];
        if (std::fabs(S) >= 1e-20) {
            FactPuissance_FP[r] = Borne1(static_cast<float>(P / S));
            Q = std::sqrt(std::fabs(S * S - P * P));
            // A current lagging by φ, delayed a further quarter period, gives a mean product in
            // -sin φ: a positive Valreac therefore means a leading current and a negative Q.
            if (Valreac[3 * n + p] > 0.0f) Q = -Q;
            PReactive_Q[r] = static_cast<float>(Q);
        }
        sommeQ += Q * c[2 * p] * c[2 * p + 1];
    }

    // 4. Network totals (in products of U1 and I1 counts).
    const double D = (N + 1) * static_cast<double>(c[0]) * c[1];
    double PT = D != 0.0 ? sommeP / D : 0.0;
    double QT = D != 0.0 ? sommeQ / D : 0.0;
    double ST = std::sqrt(PT * PT + QT * QT);
    if (triangle) {
        // The products used line voltages, √3 times the phase voltages.
        PT /= std::sqrt(3.0);
        ST /= std::sqrt(3.0);
        const double signe = QT < 0.0 ? -1.0 : 1.0;
        QT = signe * std::sqrt(std::fabs(ST * ST - PT * PT));
    }
    PActive_P[4 * n + 3] = static_cast<float>(PT);
    PReactive_Q[4 * n + 3] = static_cast<float>(QT);
    PApparente_S[4 * n + 3] = static_cast<float>(ST);
    if (ST != 0.0) FactPuissance_FP[4 * n + 3] = Borne1(static_cast<float>(PT / ST));

    // 5. Phase correction of the current sensors.
    for (int p = 0; p < 4; ++p) {
        const int r = 4 * n + p;
        double a = std::acos(Borne1(FactPuissance_FP[r]));
        if (PReactive_Q[r] < 0.0f) a = -a;
        // DephasageI is in hundredths of a degree: 150 turns an angle of 60 degrees into 58.5 and
        // a factor of 0.5 into 0.522. S is unchanged; P and Q are rebuilt from the new angle.
        a -= Config.DephasageI[n] * (M_PI / 180.0) / 100.0;
        VraiAnglePH[r] = static_cast<float>(a * 360.0 / 6.2831855);
        FactPuissance_FP[r] = static_cast<float>(std::cos(a));
        const double S = PApparente_S[r];
        PActive_P[r] = static_cast<float>(S * std::cos(a));
        PReactive_Q[r] = static_cast<float>(S * std::sin(a));
    }

    // 6. Energies.
    const int s = Cpt_EPA_IT[n];
    Cpt_EPA_IT_En[n] += s;
    if (triangle) {
        SommeEnergie[n][3] += s * PT * CoefPuissance[n][3];
    } else {
        for (int p = 0; p < 3; ++p) SommeEnergie[n][p] += static_cast<double>(PActive_P[4 * n + p]) * s * CoefPuissance[n][p];
        // The total is rebuilt from the phase energies rather than accumulated, so it always
        // matches their sum.
        SommeEnergie[n][3] = SommeEnergie[n][0] + SommeEnergie[n][1] + (N == 2 ? SommeEnergie[n][2] : 0.0);
    }
}
