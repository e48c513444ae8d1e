// PWM duty cycle of PWM-mode channels (fast thread, once per sample). In PWM mode a channel's
// counter word carries in its high byte the running count (modulo 256) of microseconds the
// input spent low, and in its low byte the input level at the end of the period (above 251
// high). A measure runs between two falling edges at least cAttenteCyclePWM samples apart,
// corrected by the parts of the edge samples that lie after the edges.
#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/frequence.h"
#include "acquisition/temperature.h"
#include "acquisition/temps_reel.h"

uint8_t SauveLecPWM[NB_VOIE_ANALOGIQUE];
uint8_t ValPWM[NB_VOIE_ANALOGIQUE];
uint8_t ValPWM_1[NB_VOIE_ANALOGIQUE];
uint32_t Ancien_ValPWM[NB_VOIE_ANALOGIQUE];
uint32_t Ancien_ValPWM_1[NB_VOIE_ANALOGIQUE];
uint32_t TempsPWM_BAS[NB_VOIE_ANALOGIQUE];
uint32_t TempsPWMTotal[NB_VOIE_ANALOGIQUE];
uint32_t AttentePWM[NB_VOIE_ANALOGIQUE];
uint8_t RechercheFrontPWM[NB_VOIE_ANALOGIQUE];
uint8_t DernierIncrementPWM[NB_VOIE_ANALOGIQUE];
float PWM_DMM[NB_VOIE_ANALOGIQUE];

namespace {

constexpr int kNiveauHaut = 251;   // low byte above: input high

// A new measure from this sample on; `debut` is the low count after the edge that starts it
// (0 when the measure does not start on an edge).
void Relance(int ch, uint32_t debut) {
    TempsPWM_BAS[ch] = 0;
    TempsPWMTotal[ch] = 0;
    AttentePWM[ch] = 0;
    RechercheFrontPWM[ch] = 0;
    Ancien_ValPWM_1[ch] = debut;
}

void Resultat(int ch, double pourcent) {
    PWM_DMM[ch] = static_cast<float>(pourcent);
    FrequenceDMM[ch] = static_cast<float>(pourcent);
    SAV_TAB_ENTREE(ch, pourcent);
}

}  // namespace

void CALCUL_PWM(int ch) {
    tMalloc_IT* m = Mal_IT200;
    const int moitie = MOITIE_COMPTEUR(ch);
    if (m == nullptr || moitie < 0) return;
    const uint16_t w = m->TabLecFreq[m->LecTabIT.load(std::memory_order_relaxed)][moitie];
    const uint8_t haut = static_cast<uint8_t>(w >> 8);
    const uint8_t bas = static_cast<uint8_t>(haut - SauveLecPWM[ch]);
    SauveLecPWM[ch] = haut;
    DernierIncrementPWM[ch] = bas;
    TempsPWM_BAS[ch] += bas;
    TempsPWMTotal[ch] += cPeriodeIT200 != 0 ? cPeriodeIT200 : 200;
    ++AttentePWM[ch];
    ValPWM_1[ch] = ValPWM[ch];
    ValPWM[ch] = static_cast<uint8_t>(w & 0xFF);

    if (AttentePWM[ch] >= static_cast<uint32_t>(cAttenteCyclePWM)) {
        if (RechercheFrontPWM[ch] == 0 && ValPWM[ch] > kNiveauHaut) {
            RechercheFrontPWM[ch] = 1;
        } else if (RechercheFrontPWM[ch] == 1 && ValPWM[ch] < kNiveauHaut) {
            RechercheFrontPWM[ch] = 2;
        }
    }
    if (RechercheFrontPWM[ch] == 2) {
        // Falling edge in this sample: the low time after it belongs to the next measure.
        Ancien_ValPWM[ch] = bas;
        if (Ancien_ValPWM_1[ch] != UINT32_MAX) {
            const double basMesure = static_cast<double>(TempsPWM_BAS[ch]) + Ancien_ValPWM_1[ch] - bas;
            double total = static_cast<double>(TempsPWMTotal[ch]) + Ancien_ValPWM_1[ch] - bas;
            if (total <= 0) total = 200;
            double pourcent = 100.0 - 100.0 * basMesure / total;
            pourcent = pourcent < 0 ? 0 : (pourcent > 100 ? 100 : pourcent);
            Resultat(ch, pourcent);
        }
        Relance(ch, bas);
        return;
    }
    if (AttentePWM[ch] >= static_cast<uint32_t>(cSansResultatPWM)) {
        // Stuck input: low all the time (the low count still moves) or high.
        Resultat(ch, DernierIncrementPWM[ch] != 0 ? 0.0 : 100.0);
        Relance(ch, UINT32_MAX);
    }
}

// Called at start-up with the frequency state: no measure has started on an edge yet.
void INIT_PWM() {
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        SauveLecPWM[ch] = ValPWM[ch] = ValPWM_1[ch] = 0;
        Ancien_ValPWM[ch] = 0;
        DernierIncrementPWM[ch] = 0;
        PWM_DMM[ch] = 0;
        Relance(ch, UINT32_MAX);
    }
}
