// True RMS of channels in RMS mode (fast thread, once per sample): the sum of squares of the
// processed codes about the board's zero code over a window of whole signal periods (from the
// channel's measured frequency), its root scaled into volts or amperes at each window end.
#include <algorithm>
#include <cmath>

#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/filtrage.h"
#include "acquisition/frequence.h"
#include "acquisition/masques_voies.h"
#include "acquisition/temperature.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"

double TabRMS[NB_VOIE_ANALOGIQUE];
uint16_t NbCoupRms[NB_VOIE_ANALOGIQUE];
double OldPeriodeRMS[NB_VOIE_ANALOGIQUE];
double OldResteRMS[NB_VOIE_ANALOGIQUE];
float ValRMSVoie[NB_VOIE_ANALOGIQUE];

namespace {

constexpr int kDoublementsMax = 10;
constexpr double kFenetreSansFrequence = 1000;   // samples

}  // namespace

double LONGUEUR_FENETRE_RMS(float f) {
    const double n = 1000.0 / (cPeriodeIT200 != 0 ? cPeriodeIT200 : 200);   // samples per ms
    if (!(f > 0)) return kFenetreSansFrequence;
    double L = 50 * n;
    if (f >= 10 && f < 400) {
        L = n * 1000.0 / f;   // one signal period
        int doublements = 0;
        while (L <= 20 * n && doublements < kDoublementsMax) {
            L *= 2;
            ++doublements;
        }
        while (L > 200 * n && doublements > 0) {
            L /= 2;
            --doublements;
        }
    }
    return L;
}

void INIT_RMS() {
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        TabRMS[ch] = 0;
        NbCoupRms[ch] = 0;
        OldPeriodeRMS[ch] = 0;
        OldResteRMS[ch] = 0;
        ValRMSVoie[ch] = 0;
    }
}

PASSE_VECTORIELLE void CAL_RMS() {
    tMalloc_IT* m = Mal_IT200;
    if (m == nullptr) return;
    const uint16_t* code = TabCalEntree[m->LecTabIT.load(std::memory_order_relaxed)];
    const int fin = Entree_Maximum < NB_VOIE_ANALOGIQUE ? Entree_Maximum : NB_VOIE_ANALOGIQUE;
    // Channels in RMS mode on voltage or shunt inputs of present boards: those CAL_DC_RMS
    // answers 1 to when power analysis is off; with it on, it leaves out the channels it takes.
    const uint8_t* mesure = VOIES_DE_MESURE(fin);
    alignas(16) uint8_t voie[NB_VOIE_ANALOGIQUE];
    unsigned une = 0;
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        const char t = Config.TypeEntree[ch];
        const uint8_t v = mesure[ch] & (Config.Dc_Rms_DI[ch] == 1 ? 1 : 0) & ((t == cTension || t == cShunt) ? 1 : 0);
        voie[ch] = v;
        une |= v;
    }
    if (une == 0) return;
    if (Config.Valid_Epa_1000 != 0)
        for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
            if (voie[ch] != 0 && CAL_DC_RMS(static_cast<char>(ch)) != 1) voie[ch] = 0;
    // Inside a window: the square summed, in a loop the compiler vectorises; a window's end
    // (bit 7 of the event) is finished channel by channel.
    alignas(16) uint8_t fenetreFinie[NB_VOIE_ANALOGIQUE];
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        const double x = static_cast<double>(code[ch]) - CoefDecalageRMS[ch];
        const uint16_t nb = NbCoupRms[ch];
        const unsigned choisie = voie[ch];
        const unsigned suite = choisie & static_cast<unsigned>(nb > 0);
        // x * x times 1 or 0: adding 0 leaves a sum of squares as it is.
        TabRMS[ch] += x * x * static_cast<double>(suite);
        NbCoupRms[ch] = static_cast<uint16_t>(nb - suite);
        fenetreFinie[ch] = static_cast<uint8_t>((choisie & static_cast<unsigned>(nb == 0)) << 7);
    }
    POUR_CHAQUE_VOIE(MASQUE_BIT_HAUT(fenetreFinie), [&](int ch) {
        const double x = static_cast<double>(code[ch]) - CoefDecalageRMS[ch];
        const double q = x * x;
        if (OldPeriodeRMS[ch] > 0) {
            TabRMS[ch] += OldResteRMS[ch] * q;
            const double r = std::sqrt(TabRMS[ch] / OldPeriodeRMS[ch]);
            const double v = (r + CoefDecalageRMS[ch] - DecalCANReel[ch]) * CoefGainReel[ch];
            ValRMSVoie[ch] = static_cast<float>(v);
            if (Config.InterpolationFreq_RMS) {
                const double L = OldPeriodeRMS[ch] > 0 ? OldPeriodeRMS[ch] : 20;
                NOUVELLE_CIBLE_INTERPOLATION(ch, ValRMSVoie[ch], static_cast<uint32_t>(L));
            } else {
                SAV_TAB_ENTREE(ch, v);
            }
        }
        const double L = LONGUEUR_FENETRE_RMS(FrequenceDMM[ch]);
        const double entier = std::floor(L);
        NbCoupRms[ch] = static_cast<uint16_t>(entier >= 1 ? entier - 1 : 0);
        OldPeriodeRMS[ch] = L;
        OldResteRMS[ch] = L - entier;
        TabRMS[ch] = q;
    });
    if (Config.InterpolationFreq_RMS)
        for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
            if (voie[ch] != 0) CALCUL_RMS_INTERPOLATION(ch);
}
