// Frequency and pulse counting (fast thread, once per sample): the boards' counter words turned
// into edge counts and edge times, the window result in Hz with its signal-level check, the slow
// method on the processed codes for signals at 10 Hz and below, threshold counting on
// twelve-channel boards, and the smoothing of frequency results. RESET_COMPTEUR_IMPULS and
// INIT_FREQ run on the main thread while the chain may run; a count lost at that moment is
// harmless.
#include "acquisition/etat_partage.h"
#include "acquisition/frequence.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "acquisition/filtrage.h"
#include "acquisition/masques_voies.h"
#include "acquisition/reglage_entree.h"
#include "acquisition/temperature.h"
#include "buses/canlin.h"
#include "buses/services.h"
#include "core/compteurs.h"
#include "core/demande_son.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "core/varconf.h"

int64_t CptITFreq = 0;
int32_t CptImpulsion[NB_VOIE_ANALOGIQUE];
int64_t DernierCoup[NB_VOIE_ANALOGIQUE];
int64_t SavDernierCoup[NB_VOIE_ANALOGIQUE];
int64_t AncienDernierCoup[NB_VOIE_ANALOGIQUE];
int32_t AncienDerDiffTemps[NB_VOIE_ANALOGIQUE];
double PeriodeVoie[NB_VOIE_ANALOGIQUE];
uint8_t FrequenceLente[NB_VOIE_ANALOGIQUE];
uint8_t FrequenceMoyenne[NB_VOIE_ANALOGIQUE];
uint8_t PtFront[NB_VOIE_ANALOGIQUE];
uint32_t CompteurFreqIT[NB_VOIE_ANALOGIQUE];
uint8_t AppelCalculFreq[NB_VOIE_ANALOGIQUE];
float cFreqMin[NB_VOIE_ANALOGIQUE];
uint16_t MinVoieFreq[NB_VOIE_ANALOGIQUE];
uint16_t MaxVoieFreq[NB_VOIE_ANALOGIQUE];
uint8_t NiveauTropFaible[NB_VOIE_ANALOGIQUE];
uint8_t LaFrequenceEstCorret[NB_VOIE_ANALOGIQUE];
uint8_t CompteurDeReset[NB_VOIE_ANALOGIQUE];
float FrequenceDMM[NB_VOIE_ANALOGIQUE];
float FreqCalculerLente[NB_VOIE_ANALOGIQUE];
uint32_t CompteurFreqlente[NB_VOIE_ANALOGIQUE];
uint8_t RechercheFront[NB_VOIE_ANALOGIQUE];
uint32_t CompteurImpuls[NB_VOIE_ANALOGIQUE];
uint32_t DifferenceCompteur[NB_VOIE_ANALOGIQUE];
uint32_t DernierPassageSeuil[NB_VOIE_ANALOGIQUE];
uint8_t ArmementSeuil[NB_VOIE_ANALOGIQUE];

float ValeurInterpoler[NB_VOIE_ANALOGIQUE];
float AncienValeurInterpoler[NB_VOIE_ANALOGIQUE];
uint32_t CptInterpol[NB_VOIE_ANALOGIQUE];
uint32_t LongueurInterpol[NB_VOIE_ANALOGIQUE];

namespace {

// Samples since the last crossing of the slow method, either way.
uint32_t SansFrontLent[NB_VOIE_ANALOGIQUE];
// Channels whose window ended (CAL_FREQUENCE takes the result and clears the bit).
tMasqueVoies FinFenetres = {{0, 0}};

double Base() { return cPeriodeIT200 != 0 ? cPeriodeIT200 : 200; }

// Samples per second and what follows from it, computed again only when the base period
// changes: the chain runs them for every channel and sample, without a division.
struct Cadence {
    int periode = -1;             // cPeriodeIT200 they were computed for
    double parSeconde = 0;        // samples per second
    double limiteSansFront = 0;   // 1.1 s of samples
    // The same limit for a whole count: n > limiteSansFront exactly when n > sansFrontMax.
    uint32_t sansFrontMax = 0;
};
Cadence LaCadence;

const Cadence& CADENCE() {
    if (LaCadence.periode != cPeriodeIT200) {
        LaCadence.parSeconde = 1000000.0 / Base();
        LaCadence.limiteSansFront = 1.1 * LaCadence.parSeconde;
        const double plancher = std::floor(LaCadence.limiteSansFront);
        LaCadence.sansFrontMax = plancher >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(plancher);
        LaCadence.periode = cPeriodeIT200;
    }
    return LaCadence;
}

double EchantillonsParSeconde() { return CADENCE().parSeconde; }

// The window length of each channel, for the cFreqMin and period it was computed with.
float FenetreFreqMin[NB_VOIE_ANALOGIQUE];
int FenetrePeriode[NB_VOIE_ANALOGIQUE];
uint32_t FenetreFreq[NB_VOIE_ANALOGIQUE];

uint32_t LongueurFenetre(int ch, int periode) {
    if (FenetreFreqMin[ch] != cFreqMin[ch] || FenetrePeriode[ch] != periode) {
        FenetreFreq[ch] = LONGUEUR_FENETRE_FREQ(ch);
        FenetreFreqMin[ch] = cFreqMin[ch];
        FenetrePeriode[ch] = periode;
    }
    return FenetreFreq[ch];
}

int Precedente(int e) { return e == 0 ? cTailleTabIT - 1 : e - 1; }

// Code of count n through the channel's stream coefficients, limited to 65535.
uint16_t CodeComptage(int ch, uint32_t n) {
    const double g = CoefGainDirect[ch];
    const double c = g > 0 ? n / g : 65535.0;
    return c >= 65535 ? 65535 : static_cast<uint16_t>(c);
}

// Edges of a frequency channel from its current and previous counter words.
void FrontsFrequence(int ch, uint16_t w, uint16_t wp) {
    if ((w & 0xFFFE) == (wp & 0xFFFE)) return;
    if ((w & 1) == 0 && FrequenceMoyenne[ch]) return;
    int d = ((w >> 1) & 127) - ((wp >> 1) & 127);
    if (d <= 0) d += 128;
    if (FrequenceMoyenne[ch]) d = 1;
    if (FrequenceLente[ch]) {
        // Slow signals: an edge counts only 3/5 of a period after the previous one.
        if (PtFront[ch] == 0 && (CptITFreq - DernierCoup[ch]) >= 0.6 * PeriodeVoie[ch]) {
            ++CptImpulsion[ch];
            DernierCoup[ch] = CptITFreq;
            FrequenceLente[ch] = 3;
        } else {
            PtFront[ch] = 5;
        }
    } else {
        CptImpulsion[ch] += d;
        DernierCoup[ch] = CptITFreq;
    }
}

// Result of a window that ended: frequency, level check, the channel's value.
void ResultatFrequence(int ch, uint16_t w) {
    CompteurDeReset[ch] = static_cast<uint8_t>((CompteurDeReset[ch] + 1) % 3);
    double f = 0;
    if (AppelCalculFreq[ch]) {
        AppelCalculFreq[ch] = 0;
        int p = w >> 8;
        if (p == static_cast<int>(Base()) - 1) p = 0;
        const bool precedent = AncienDernierCoup[ch] >= 0;
        const int64_t delta = SavDernierCoup[ch] - AncienDernierCoup[ch];
        const double T = static_cast<double>(delta) * Base() - (AncienDerDiffTemps[ch] - p);
        const int32_t fronts = CptImpulsion[ch];
        CptImpulsion[ch] = 0;
        AncienDernierCoup[ch] = SavDernierCoup[ch];
        AncienDerDiffTemps[ch] = p;
        if (!precedent) return;   // the first edge only starts the measure
        if (delta > 0 && T > 0) {
            f = fronts * 1000000.0 / T;
            if (f > 0) PeriodeVoie[ch] = EchantillonsParSeconde() / f;
        }
    }
    const float fmin = FiltreValeurFreqMin;
    if (f < 1) {
        cFreqMin[ch] = 1;
        f = 0;
    } else {
        cFreqMin[ch] = f < fmin ? static_cast<float>(f) : fmin;
    }
    if (!(f > fmin)) f = FreqCalculerLente[ch];
    FrequenceLente[ch] = f <= 100 ? 1 : 0;
    FrequenceMoyenne[ch] = f < 1000 ? 1 : 0;

    if (CompteurDeReset[ch] == 0) {
        int ecart = MaxVoieFreq[ch] >= MinVoieFreq[ch] ? MaxVoieFreq[ch] - MinVoieFreq[ch] : 0;
        if (f > 4990 && f < 5010) ecart = 2510;
        if (NiveauTropFaible[ch] && ecart >= cEcartNiveauRetour) NiveauTropFaible[ch] = 0;
        if (ecart < cEcartNiveauBas) NiveauTropFaible[ch] = 1;
        RESET_MIN_MAX_VOIE(ch);
    }
    LaFrequenceEstCorret[ch] = (!NiveauTropFaible[ch] || f >= cFreqNiveauBas) ? 1 : 0;
    if (!LaFrequenceEstCorret[ch]) f = 0;
    FrequenceDMM[ch] = static_cast<float>(f);

    if (Config.TypeEntree[ch] == cFrequence) {
        if (Config.InterpolationFreq_RMS)
            NOUVELLE_CIBLE_INTERPOLATION(ch, static_cast<float>(f), LONGUEUR_FENETRE_FREQ(ch));
        else
            SAV_TAB_ENTREE(ch, f);
    }
}

}  // namespace

int MOITIE_COMPTEUR(int ch) {
    int fin = 0, rang = 0;
    for (int s = 0; s < 6; ++s) {
        const int n = static_cast<uint8_t>(NbVoieParCarte[s]);
        const char k = PresenceCarte[s];
        const bool presente = k != cPasDeCarte && k != cCarteCANLIN;
        if (ch < fin + n) return (presente && ch - fin < 6) ? 6 * rang + (ch - fin) : -1;
        fin += n;
        if (presente) ++rang;
    }
    return -1;
}

uint32_t LONGUEUR_FENETRE_FREQ(int ch) {
    const double fmin = cFreqMin[ch] > 0 ? cFreqMin[ch] : 1;
    const double n = EchantillonsParSeconde() / fmin;
    return n < 1 ? 1 : static_cast<uint32_t>(n);
}

void RESET_MIN_MAX_VOIE(int ch) {
    MinVoieFreq[ch] = 65535;
    MaxVoieFreq[ch] = 0;
}

void MIN_MAX_VOIE(int ch) {
    const uint16_t c = TabCalEntree[Mal_IT200->LecTabIT.load(std::memory_order_relaxed)][ch];
    if (c < MinVoieFreq[ch]) MinVoieFreq[ch] = c;
    if (c > MaxVoieFreq[ch]) MaxVoieFreq[ch] = c;
}

void INIT_FREQ() {
    CptITFreq = 0;
    FinFenetres = {{0, 0}};
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        CptImpulsion[ch] = 0;
        DernierCoup[ch] = SavDernierCoup[ch] = 0;
        AncienDernierCoup[ch] = -1;
        AncienDerDiffTemps[ch] = 0;
        PeriodeVoie[ch] = 0;
        FrequenceLente[ch] = FrequenceMoyenne[ch] = PtFront[ch] = 0;
        CompteurFreqIT[ch] = 0;
        AppelCalculFreq[ch] = 0;
        cFreqMin[ch] = FiltreValeurFreqMin > 0 ? FiltreValeurFreqMin : 1;
        RESET_MIN_MAX_VOIE(ch);
        NiveauTropFaible[ch] = 0;
        LaFrequenceEstCorret[ch] = 1;
        CompteurDeReset[ch] = 0;
        FrequenceDMM[ch] = FreqCalculerLente[ch] = 0;
        CompteurFreqlente[ch] = SansFrontLent[ch] = 0;
        RechercheFront[ch] = 0;
        CompteurImpuls[ch] = 0;
        DifferenceCompteur[ch] = DernierPassageSeuil[ch] = 0;
        ArmementSeuil[ch] = 0;
        ValeurInterpoler[ch] = AncienValeurInterpoler[ch] = 0;
        CptInterpol[ch] = LongueurInterpol[ch] = 0;
    }
    INIT_PWM();
    INIT_RMS();
}

namespace {

// The slow method's step on the channel's processed code, with the rate of the base period.
inline void FreqTresLent(int ch, int code, const Cadence& cadence) {
    ++CompteurFreqlente[ch];
    // A signal that crosses neither way for 1.1 s has no slow frequency.
    if (++SansFrontLent[ch] > cadence.sansFrontMax) {
        FreqCalculerLente[ch] = 0;
        CompteurFreqlente[ch] = 0;
        SansFrontLent[ch] = 0;
        return;
    }
    if (RechercheFront[ch]) {
        if (code < 32768 - Hysteresis) {
            RechercheFront[ch] = 0;
            SansFrontLent[ch] = 0;
        }
    } else if (code > 32768 + Hysteresis) {
        RechercheFront[ch] = 1;
        SansFrontLent[ch] = 0;
        FreqCalculerLente[ch] = static_cast<float>(cadence.parSeconde / CompteurFreqlente[ch]);
        CompteurFreqlente[ch] = 0;
    }
}

}  // namespace

void CALCUL_FREQ_TRES_LENT(int ch) {
    if (DemandeCalculFreq[ch] == 0) return;
    FreqTresLent(ch, TabCalEntree[Mal_IT200->LecTabIT.load(std::memory_order_relaxed)][ch], CADENCE());
}

void NOUVELLE_CIBLE_INTERPOLATION(int ch, float cible, uint32_t longueur) {
    // Start from where the smoothing stands now.
    const uint32_t L = LongueurInterpol[ch];
    float actuel = ValeurInterpoler[ch];
    if (L > 0 && CptInterpol[ch] < L)
        actuel = AncienValeurInterpoler[ch] +
                 (ValeurInterpoler[ch] - AncienValeurInterpoler[ch]) * CptInterpol[ch] / L;
    AncienValeurInterpoler[ch] = actuel;
    ValeurInterpoler[ch] = cible;
    CptInterpol[ch] = 0;
    LongueurInterpol[ch] = longueur > 0 ? longueur : 1;
}

namespace {

void Interpolation(int ch) {
    const uint32_t L = LongueurInterpol[ch] > 0 ? LongueurInterpol[ch] : 1;
    if (CptInterpol[ch] < L) ++CptInterpol[ch];
    const double k = static_cast<double>(CptInterpol[ch]) / L;
    const double v = AncienValeurInterpoler[ch] + (ValeurInterpoler[ch] - AncienValeurInterpoler[ch]) * k;
    SAV_TAB_ENTREE(ch, v);
}

}  // namespace

void CALCUL_FREQ_INTERPOLATION(int ch) { Interpolation(ch); }
void CALCUL_RMS_INTERPOLATION(int ch) { Interpolation(ch); }

namespace {

// What the board layout gives the measurement, rebuilt when the layout changes: the channels of
// present measurement boards, those on slow boards, whether a bus board is there, and the
// channel of each counter word (6 x the board's rank among present boards + the position; the
// first six channels of a board have one).
struct Disposition {
    char nb[6] = {-1, -1, -1, -1, -1, -1};
    char kind[6] = {};
    int fin = -1;
    alignas(16) uint8_t mesure[NB_VOIE_ANALOGIQUE] = {};
    tMasqueVoies cartesLentes = {{0, 0}};
    bool bus = false;
    int8_t voieDuMot[36] = {};
    int mots = 0;
};
Disposition LaDisposition;

const Disposition& DISPOSITION(int fin) {
    Disposition& d = LaDisposition;
    if (d.fin == fin && std::memcmp(d.nb, NbVoieParCarte, 6) == 0 && std::memcmp(d.kind, PresenceCarte, 6) == 0)
        return d;
    d = Disposition();
    std::memcpy(d.nb, NbVoieParCarte, 6);
    std::memcpy(d.kind, PresenceCarte, 6);
    d.fin = fin;
    std::memset(d.voieDuMot, -1, sizeof d.voieDuMot);
    int debut = 0, rang = 0;
    for (int s = 0; s < 6 && debut < fin; ++s) {
        const int n = static_cast<uint8_t>(NbVoieParCarte[s]);
        const char kind = PresenceCarte[s];
        const int finCarte = std::min(debut + n, fin);
        if (kind == cCarteCANLIN) {
            d.bus = true;
        } else if (kind != cPasDeCarte) {
            if (finCarte > debut) std::memset(d.mesure + debut, 0xFF, static_cast<size_t>(finCarte - debut));
            if (kind == cCarteLente) d.cartesLentes = d.cartesLentes | MASQUE_PLAGE(debut, finCarte);
            for (int ch = debut; ch < std::min(finCarte, debut + 6); ++ch)
                d.voieDuMot[6 * rang + (ch - debut)] = static_cast<int8_t>(ch);
            ++rang;
        }
        debut += n;
    }
    d.mots = 6 * rang;
    return d;
}

}  // namespace

const uint8_t* VOIES_DE_MESURE(int fin) { return DISPOSITION(fin).mesure; }

// The measurement of every channel that asks for one, each sample. The per-channel steps run as
// passes over the 72 channels, each pass a loop of selects the compiler vectorises, in the order
// the steps take for one channel; what is rare (a slow-method edge, a display crossing, a window
// end, a counter word that moved) is finished channel by channel after its pass. Channels do not
// share state here, so a channel sees its steps in the same order and with the same values as
// when each channel was taken whole.
PASSE_VECTORIELLE void ITFrequence() {
    tMalloc_IT* m = Mal_IT200;
    if (m == nullptr) return;
    ++CptITFreq;
    const int e = m->LecTabIT.load(std::memory_order_relaxed);
    const int ep = Precedente(e);
    const int fin = Entree_Maximum < NB_VOIE_ANALOGIQUE ? Entree_Maximum : NB_VOIE_ANALOGIQUE;
    const Cadence cadence = CADENCE();
    const int periode = cPeriodeIT200;
    const bool interpolation = Config.InterpolationFreq_RMS != 0;
    const uint16_t* codes = TabCalEntree[e];
    const uint16_t* mots = m->TabLecFreq[e];
    const uint16_t* motsAvant = m->TabLecFreq[ep];
    if (cansimu) COMPTE_SIMU_CAN();

    // Channels of present measurement boards; bus boards are taken apart.
    const Disposition& dispo = DISPOSITION(fin);
    const uint8_t* mesure = dispo.mesure;
    int debut = 0, voieCan = 0;
    for (int s = 0; dispo.bus && s < 6 && debut < fin; ++s) {
        const int n = static_cast<uint8_t>(NbVoieParCarte[s]);
        if (PresenceCarte[s] == cCarteCANLIN) {
            for (int ch = debut; ch < std::min(debut + n, fin); ++ch) {
                if (Config.TypeEntree[ch] == cPWM) continue;
                if (cansimu) {
                    // Simulated bus signals: the sine table at the identifier's phase.
                    const int i = voieCan++;
                    if (i < 18) SAV_TAB_ENTREE(ch, Tabsinsimucan[tabcomptsimucan[i].phasevoie]);
                } else if (TypeEntIT[ch] == 2) {
                    // Bus signals: the code is the value and the count. The FPGA delivers the
                    // field zero-extended: a signed field is sign-extended from its width so
                    // that its code stays centred on 2^(bits-1).
                    const uint16_t brut = m->TabLecCAN[e][ch];
                    CompteurImpuls[ch] = brut;
                    int bits = 16;
                    double valeur = brut;
                    if (SIGNAL_BUS_SIGNE(static_cast<char>(ch), &bits)) {
                        const uint32_t champ = brut & ((1u << bits) - 1);
                        valeur = champ >> (bits - 1) ? static_cast<double>(champ) - std::ldexp(1.0, bits) : champ;
                    }
                    SAV_TAB_ENTREE(ch, valeur);
                }
            }
        }
        debut += n;
    }

    // Slow method on every channel asking for a measure; the general method on those not
    // counting thresholds (DemandeCalculFreq 3).
    alignas(16) uint8_t lent[NB_VOIE_ANALOGIQUE], general[NB_VOIE_ANALOGIQUE];
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        const char d = DemandeCalculFreq[ch];
        const uint8_t v = mesure[ch] & (d != 0 ? 0xFF : 0) & (Config.TypeEntree[ch] != cPWM ? 0xFF : 0);
        lent[ch] = v;
        general[ch] = v & (d != 3 ? 0xFF : 0);
    }

    // Slow method: a crossing of mid-scale with hysteresis; a rising one (bit 7 of the event)
    // gives the frequency from the samples since the previous one.
    alignas(16) uint8_t evenement[NB_VOIE_ANALOGIQUE];
    alignas(16) uint32_t avant[NB_VOIE_ANALOGIQUE];
    {
        const uint32_t sansFrontMax = cadence.sansFrontMax;
        // Written as masks (all ones on a selected channel) so that the loop vectorises.
        for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
            const uint32_t voie = 0u - static_cast<uint32_t>(lent[ch] & 1);
            const int code = codes[ch];
            const uint32_t compte = CompteurFreqlente[ch] + 1;
            const uint32_t sansFront = SansFrontLent[ch] + 1;
            const uint32_t perdu = 0u - static_cast<uint32_t>(sansFront > sansFrontMax);
            const uint32_t cherche = 0u - static_cast<uint32_t>(RechercheFront[ch] != 0);
            const uint32_t baisse = ~perdu & cherche & (0u - static_cast<uint32_t>(code < 32768 - Hysteresis));
            const uint32_t monte = ~perdu & ~cherche & (0u - static_cast<uint32_t>(code > 32768 + Hysteresis));
            CompteurFreqlente[ch] = (CompteurFreqlente[ch] & ~voie) | (compte & ~(perdu | monte) & voie);
            SansFrontLent[ch] = (SansFrontLent[ch] & ~voie) | (sansFront & ~(perdu | baisse | monte) & voie);
            RechercheFront[ch] = static_cast<uint8_t>((RechercheFront[ch] & ~(voie & (monte | baisse))) | (voie & monte & 1u));
            // The count a rising crossing divides; 0 where the slow frequency is lost.
            avant[ch] = compte & ~perdu;
            evenement[ch] = static_cast<uint8_t>(voie & (monte | perdu) & 0x80u);
        }
        POUR_CHAQUE_VOIE(MASQUE_BIT_HAUT(evenement), [&](int ch) {
            FreqCalculerLente[ch] = avant[ch] == 0 ? 0.0f : static_cast<float>(cadence.parSeconde / avant[ch]);
        });
    }

    // Threshold counting on slow boards.
    POUR_CHAQUE_VOIE(MASQUE_BIT_HAUT(lent) & ~MASQUE_BIT_HAUT(general) & dispo.cartesLentes, [&](int ch) {
        const uint16_t seuil = ValeurSeuilCompteur[ch];
        if (m->TabLecCAN[ep][ch] > seuil && m->TabLecCAN[e][ch] < seuil) {
            ++CompteurImpuls[ch];
            TabLecEntree[ch] = CodeComptage(ch, CompteurImpuls[ch]);
        }
    });

    const tMasqueVoies generales = MASQUE_BIT_HAUT(general);
    if (MASQUE_VIDE(generales)) return;
    if (interpolation)
        POUR_CHAQUE_VOIE(generales & MASQUE_EGAL(Config.TypeEntree, cFrequence),
                         [](int ch) { CALCUL_FREQ_INTERPOLATION(ch); });

    // Code span, display crossings (an upward crossing of the band above the threshold after
    // one below it; bit 7 of the event), the slow signals' countdowns.
    // Written as masks (all ones on a selected channel) so that the loops vectorise.
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        const uint16_t voie = static_cast<uint16_t>(0u - (general[ch] & 1u));
        const uint16_t code = codes[ch];
        const uint16_t mn = MinVoieFreq[ch], mx = MaxVoieFreq[ch];
        const uint16_t plusBas = static_cast<uint16_t>(voie & (0u - static_cast<unsigned>(code < mn)));
        const uint16_t plusHaut = static_cast<uint16_t>(voie & (0u - static_cast<unsigned>(code > mx)));
        MinVoieFreq[ch] = static_cast<uint16_t>((mn & ~plusBas) | (code & plusBas));
        MaxVoieFreq[ch] = static_cast<uint16_t>((mx & ~plusHaut) | (code & plusHaut));
    }
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        const uint32_t voie = 0u - static_cast<uint32_t>(general[ch] & 1u);
        const int code = codes[ch];
        const int seuil = SeuilFreq[ch];
        const uint32_t dessous = voie & (0u - static_cast<uint32_t>(code < seuil - cSeuilBandeFreq));
        const uint32_t croise = voie & ~dessous & (0u - static_cast<uint32_t>(ArmementSeuil[ch] != 0)) &
                                (0u - static_cast<uint32_t>(code > seuil + cSeuilBandeFreq));
        ArmementSeuil[ch] = static_cast<uint8_t>((ArmementSeuil[ch] & ~(dessous | croise)) | (dessous & 1u));
        evenement[ch] = static_cast<uint8_t>(croise & 0x80u);
    }
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        const unsigned voie = general[ch] & 1u;
        const uint8_t lente = FrequenceLente[ch], front = PtFront[ch];
        FrequenceLente[ch] = static_cast<uint8_t>(lente - (voie & static_cast<unsigned>(lente > 1)));
        PtFront[ch] = static_cast<uint8_t>(front - (voie & static_cast<unsigned>(front > 0)));
    }
    tMasqueVoies croisements = MASQUE_BIT_HAUT(evenement);
    if (!MASQUE_VIDE(croisements)) {
        const uint64_t t = CompteurTempsGraphe.load(std::memory_order_relaxed);
        POUR_CHAQUE_VOIE(croisements, [t](int ch) {
            DifferenceCompteur[ch] = static_cast<uint32_t>(t - DernierPassageSeuil[ch]);
            DernierPassageSeuil[ch] = static_cast<uint32_t>(t);
        });
    }

    // Counter words: the first six channels of each present board have one, at 6 x the board's
    // rank among present boards + the position. A frequency channel's edges need work only where
    // bits 1-15 of its word moved (FrontsFrequence's first test); a counting channel publishes
    // its count every sample.
    const int8_t* voieDuMot = dispo.voieDuMot;
    uint64_t motsALire = 0;
    for (int k = 0; k < dispo.mots; ++k) {
        const int ch = voieDuMot[k];
        if (ch < 0 || general[ch] == 0) continue;
        const char demande = DemandeCalculFreq[ch];
        const bool bouge = ((mots[k] ^ motsAvant[k]) & 0xFFFE) != 0;
        if (demande == 2 || (demande == 1 && bouge)) motsALire |= uint64_t{1} << k;
    }
    while (motsALire != 0) {
        const int k = __builtin_ctzll(motsALire);
        motsALire &= motsALire - 1;
        const int ch = voieDuMot[k];
        const uint16_t w = mots[k];
        const uint16_t wp = motsAvant[k];
        if (DemandeCalculFreq[ch] == 1) {
            FrontsFrequence(ch, w, wp);
        } else {
            int d = ((w >> 1) & 127) - ((wp >> 1) & 127);
            if (d < 0) d += 128;
            CompteurImpuls[ch] += static_cast<uint32_t>(d);
            TabLecEntree[ch] = CodeComptage(ch, CompteurImpuls[ch]);
        }
    }

    // Windows: their lengths computed again where the lowest frequency or the period changed,
    // then counted; a window that ends is handed to CAL_FREQUENCE.
    // Mostly nothing changed: every length kept its period and lowest frequency, bit for bit (a
    // length computed again from the same values is the same).
    uint32_t ecart = 0;
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
        ecart |= static_cast<uint32_t>(FenetrePeriode[ch] ^ periode);
    if (ecart != 0 || std::memcmp(FenetreFreqMin, cFreqMin, sizeof cFreqMin) != 0) {
        for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
            evenement[ch] = general[ch] != 0 && (FenetreFreqMin[ch] != cFreqMin[ch] || FenetrePeriode[ch] != periode) ? 0x80 : 0;
        POUR_CHAQUE_VOIE(MASQUE_BIT_HAUT(evenement), [periode](int ch) { LongueurFenetre(ch, periode); });
    }
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        const bool voie = general[ch] != 0;
        const uint32_t c = CompteurFreqIT[ch] + 1;
        const bool termine = c >= FenetreFreq[ch];
        CompteurFreqIT[ch] = voie ? (termine ? 0 : c) : CompteurFreqIT[ch];
        evenement[ch] = voie && termine ? 0x80 : 0;
    }
    POUR_CHAQUE_VOIE(MASQUE_BIT_HAUT(evenement), [](int ch) {
        MASQUE_POSER(FinFenetres, ch);
        if (DemandeCalculFreq[ch] == 1) {
            AppelCalculFreq[ch] = 1;
            SavDernierCoup[ch] = DernierCoup[ch];
        }
    });
}

void CAL_FREQUENCE() {
    tMalloc_IT* m = Mal_IT200;
    if (m == nullptr) return;
    ITFrequence();
    // Only PWM channels and channels whose window ended have work here.
    const tMasqueVoies aVoir = FinFenetres | MASQUE_EGAL(Config.TypeEntree, cPWM);
    if (MASQUE_VIDE(aVoir)) return;
    const int e = m->LecTabIT.load(std::memory_order_relaxed);
    const int fin = Entree_Maximum < NB_VOIE_ANALOGIQUE ? Entree_Maximum : NB_VOIE_ANALOGIQUE;
    int debut = 0, rang = 0;
    for (int s = 0; s < 6 && debut < fin; ++s) {
        const int n = static_cast<uint8_t>(NbVoieParCarte[s]);
        const char kind = PresenceCarte[s];
        const bool presente = kind != cPasDeCarte && kind != cCarteCANLIN;
        if (presente) {
            const int rangCarte = rang;
            POUR_CHAQUE_VOIE(aVoir & MASQUE_PLAGE(debut, std::min(debut + n, fin)), [&](int ch) {
                const int pos = ch - debut;
                if (Config.TypeEntree[ch] == cPWM) {
                    if (DemandeCalculFreq[ch] != 0 && pos < 6) CALCUL_PWM(ch);
                    return;
                }
                MASQUE_OTER(FinFenetres, ch);
                if (DemandeCalculFreq[ch] != 1) return;
                const uint16_t w = pos < 6 ? m->TabLecFreq[e][6 * rangCarte + pos] : 0;
                ResultatFrequence(ch, w);
            });
        }
        debut += n;
        if (presente) ++rang;
    }
}

void RESET_COMPTEUR_IMPULS() {
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        CompteurImpuls[ch] = 0;
        const char d = DemandeCalculFreq[ch];
        if ((d == 2 || d == 3) && Config.TypeEntree[ch] == cCompteur) TabLecEntree[ch] = 0;
    }
    TypeSon.store(6, std::memory_order_relaxed);
}
