// CAN bit timing of a 40 MHz controller: prescaler search, then the split of the time quanta
// between the two segments closest to the requested sampling point. Pure computation (any
// thread) apart from the two write-backs into the settings record.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "buses/canlin.h"

namespace {

constexpr int64_t kHorloge = 40000000;
constexpr double kTolerance = 0.001;
constexpr double kEgalite = 1e-9;   // sampling points this close count as equal

}  // namespace

TimingParams CalculateTimingParameters(int32_t* SELECTEDBITRATE, double* SELECTEDSAMPLINGPT, bool IsNominal) {
    const int F = IsNominal ? 1 : 8;
    const int32_t lo = IsNominal ? 10000 : 125000;
    const int32_t hi = IsNominal ? 1000000 : 8000000;
    int64_t R = std::min(std::max(*SELECTEDBITRATE, lo), hi);
    *SELECTEDBITRATE = static_cast<int32_t>(R);

    const int64_t tmax = 128 / F + 1;
    int choisi = 0;
    int meilleur = 0;
    double erreurMin = 10000000;
    for (int P = 1; P <= 256; ++P) {
        const int64_t N = kHorloge / (R * P);
        if (N == 0) continue;   // the bit is shorter than one quantum at this prescaler
        const int64_t T = N - 3;
        const double A = std::round(static_cast<double>(kHorloge) / static_cast<double>(N * P));
        const double erreur = std::fabs(static_cast<double>(R) - A);
        const bool tailleOk = T >= 8 && T <= tmax;
        if (erreur < static_cast<double>(R) * kTolerance && tailleOk) {
            choisi = P;
            break;
        }
        if (erreur < erreurMin && tailleOk) {
            meilleur = P;
            erreurMin = erreur;
        }
    }
    const int P = choisi ? choisi : (meilleur ? meilleur : 1);

    TimingParams r{};
    r.IsNominal = IsNominal;
    r.BRP = P - 1;
    const int T = static_cast<int>(kHorloge / (R * P) - 3);
    r.ApproxBitRate = static_cast<int32_t>(kHorloge / (static_cast<int64_t>(T + 3) * P));

    const int tseg1Lim = 256 / F - 1;
    const int tseg2Lim = 128 / F - 1;
    const int tseg1Max = std::min(T, tseg1Lim);
    const int tseg2Min = std::max(0, T - tseg1Lim);
    const double spMax = static_cast<double>(tseg1Max + 2) / (T + 3);
    const int tseg1Min = std::max(1, T - 128 / F + 1);
    const int tseg2Max = std::min(T - 1, tseg2Lim);
    const double spMin = static_cast<double>(tseg1Min + 2) / (tseg1Min + tseg2Max + 3);

    const double S = *SELECTEDSAMPLINGPT;
    if (S >= spMax) {
        r.TSEG1 = tseg1Max;
        r.TSEG2 = tseg2Min;
        r.ApproxSamplingPoint = spMax;
        r.SJW = std::min({tseg2Min, tseg1Max, tseg2Lim});
    } else if (S <= spMin) {
        r.TSEG1 = tseg1Min;
        r.TSEG2 = tseg2Max;
        r.ApproxSamplingPoint = spMin;
        r.SJW = std::min({tseg2Max, tseg1Min, tseg2Lim});
    } else {
        const int steps = std::min(T, 128 / F);
        const double delta = (spMax - spMin) / (steps - 1);
        int k = static_cast<int>(std::round((S - spMin) * steps / (spMax - spMin)) - 1);
        if (k != steps) {
            const double ek = std::fabs(spMin + k * delta - S);
            const double ek1 = std::fabs(spMin + (k + 1) * delta - S);
            if (ek >= ek1 - kEgalite) ++k;   // ties go to the later point
        }
        r.TSEG1 = tseg1Min + k;
        r.TSEG2 = tseg2Max - k;
        r.ApproxSamplingPoint = spMin + k * delta;
        r.SJW = std::min({r.TSEG2, r.TSEG1, tseg2Lim});
    }
    *SELECTEDBITRATE = r.ApproxBitRate;
    *SELECTEDSAMPLINGPT = r.ApproxSamplingPoint;
    return r;
}
