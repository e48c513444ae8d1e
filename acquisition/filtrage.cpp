// Filter stage of the per-sample chain (fast thread): for the ring entry LecTabIT, ground
// substitution, the second-order low-pass filter and the max-hold of each analogue channel,
// the current codes in TabLecEntree, the per-sample scaled values and function channels, the
// derivative step and the logic word. Also the filter's second state set and the averaging
// filter of the numeric page (main thread).
#include "acquisition/etat_partage.h"
#include "acquisition/filtrage.h"

#include <cmath>

#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "acquisition/frequence.h"
#include "acquisition/masques_voies.h"
#include "acquisition/reglage_entree.h"
#include "acquisition/voie_externe.h"
#include "app/coherence.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/option_vars.h"
#include "scripting/services.h"
#include "core/temps_base.h"
#include "core/varconf.h"

std::atomic<tCalculTempsReel> Calcul_TempsReel_Fonction_Rapide{cCalculAffichage};
uint16_t TabCalEntree[cTailleTabIT][cNbVoieTabIT];
uint16_t TabLecAvantCalcul[NB_VOIE_ANALOGIQUE];
uint16_t TabEntTempsReel[98];

char Ground[NB_VOIE_ANALOGIQUE];
double TabFiltrage[NB_VOIE_ANALOGIQUE];
float FrequenceCoupure[NB_VOIE_ANALOGIQUE];
double ButterwX[3][NB_VOIE_ANALOGIQUE];
double ButterwY[3][NB_VOIE_ANALOGIQUE];
double CoeffButGain[NB_VOIE_ANALOGIQUE];
double CoeffButA[NB_VOIE_ANALOGIQUE];
double CoeffButB[NB_VOIE_ANALOGIQUE];
uint32_t TabMaxcompte[NB_VOIE_ANALOGIQUE];
uint16_t TabMaxencour[NB_VOIE_ANALOGIQUE];
uint16_t TabMaxold[NB_VOIE_ANALOGIQUE];

char CalcCursOuFileTxt = 0;
uint8_t NombreFiltre = 0;
uint32_t TabFiltreDMM[NB_VOIE];

namespace {

// Second state set of the filter (Filtre_BUFFER_2), primed with the first.
double Butterw2X[3][NB_VOIE_ANALOGIQUE];
double Butterw2Y[3][NB_VOIE_ANALOGIQUE];

constexpr double kPi = 3.14159265358979323846;
constexpr double kFrequenceFixe = 100.0;   // filter kinds below 4

double Base() { return cPeriodeIT200 != 0 ? cPeriodeIT200 : 200; }

double Borne(double y) { return y < 0 ? 0 : (y > 65535 ? 65535 : y); }

// One step of the recurrence on a state set; returns the unclamped output.
double Pas(double (&X)[3][NB_VOIE_ANALOGIQUE], double (&Y)[3][NB_VOIE_ANALOGIQUE], int ch,
           double x) {
    X[0][ch] = X[1][ch];
    X[1][ch] = X[2][ch];
    X[2][ch] = x / CoeffButGain[ch];
    const double y = X[2][ch] + 2 * X[1][ch] + X[0][ch] + CoeffButA[ch] * Y[1][ch] +
                     CoeffButB[ch] * Y[2][ch];
    Y[0][ch] = Y[1][ch];
    Y[1][ch] = Y[2][ch];
    Y[2][ch] = y;
    return y;
}

bool CartePresente(int ch) {
    const uint8_t slot = CARTE_ENTREE(static_cast<uint8_t>(ch));
    if (slot >= 6) return false;
    const char k = PresenceCarte[slot];
    return k != cPasDeCarte && k != cCarteCANLIN;
}

}  // namespace

uint32_t FENETRE_MAX_HOLD() {
    const double periode = CalculTempsBaseDeTemps(Config.EchantREC);
    if (!(periode >= 500.0)) return 1;
    const double w = std::ceil(periode / Base());
    return w > 4e9 ? 4000000000u : static_cast<uint32_t>(w);
}

void CALCUL_COEFFICIENT_BUTTHERWORTH(int ch) {
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return;
    double fc = kFrequenceFixe;
    if (Config.TabFiltre[ch] >= 4) fc = Config.FiltrePasseBAS[ch];
    if (!(fc > 0)) fc = kFrequenceFixe;
    FrequenceCoupure[ch] = static_cast<float>(fc);
    const double fs = 1000000.0 / Base();
    const double k = fs / (kPi * fc);
    const double a = std::sqrt(2.0) * k;
    const double gain = 1 + a + k * k;
    CoeffButGain[ch] = gain;
    CoeffButB[ch] = 2 * (k * k - 1) / gain;
    CoeffButA[ch] = (a - k * k - 1) / gain;
    const double c = Mal_IT200 != nullptr
                         ? Mal_IT200->TabLecCAN[Mal_IT200->LecTabIT.load(std::memory_order_relaxed)][ch]
                         : 32768.0;
    for (int i = 0; i < 3; ++i) {
        ButterwY[i][ch] = Butterw2Y[i][ch] = c;
        ButterwX[i][ch] = Butterw2X[i][ch] = c / gain;
    }
}

uint16_t FILTRE_BUTTERWORTH(int ch, uint16_t code) {
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return code;
    // Rounding half away from zero of a value in [0, 65535]: the fraction y - trunc(y) is exact,
    // so this is lround without its call.
    const double y = Borne(Pas(ButterwX, ButterwY, ch, code));
    if (!(y > 0)) return 0;   // NaN too, as lround gave it
    const uint32_t entier = static_cast<uint32_t>(y);
    return static_cast<uint16_t>(entier + (y - entier >= 0.5 ? 1u : 0u));
}

double Filtre_BUFFER_2(int ch, double value) {
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return 0;
    return Borne(Pas(Butterw2X, Butterw2Y, ch, value));
}

void FILTRAGE_DE_BASE(int ch) {
    const int e = Mal_IT200->LecTabIT.load(std::memory_order_relaxed);
    const uint16_t brut = Mal_IT200->TabLecCAN[e][ch];
    const uint8_t f = FiltreEntree[ch];
    if (f & 0x80) {
        int ordre = f & 0x7F;
        int exposant = ordre - 1;
        if (ordre > 6) {
            ordre = 7;
            exposant = 6;
        }
        FiltreEntree[ch] = static_cast<uint8_t>(ordre);
        TabFiltrage[ch] = std::pow(10.0, exposant) * tstF;
        CALCUL_COEFFICIENT_BUTTHERWORTH(ch);
        TabCalEntree[e][ch] = brut;
    } else if (Test_Freq) {
        TabCalEntree[e][ch] = brut;
    } else {
        TabCalEntree[e][ch] = FILTRE_BUTTERWORTH(ch, brut);
    }
}

PASSE_VECTORIELLE void FILTRAGE() {
    tMalloc_IT* m = Mal_IT200;
    if (m == nullptr) return;
    const int e = m->LecTabIT.load(std::memory_order_relaxed);
    uint16_t* sortie = TabCalEntree[e];
    const uint16_t* brut = m->TabLecCAN[e];
    // Which channels take the recurrence this sample: every channel with a filter, unless the
    // filters are bypassed; the others pass their code on. Grounded channels and channels being
    // re-primed are settled apart; they keep their filter state (put back after the
    // recurrence). An unfiltered channel's state is primed again when its filter is turned on.
    alignas(16) uint16_t filtre[NB_VOIE_ANALOGIQUE];
    const bool direct = Test_Freq;
    const uint16_t actif = direct ? 0 : 0xFFFF;
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        filtre[ch] = FiltreEntree[ch] != 0 ? actif : 0;
        sortie[ch] = brut[ch];
    }
    int garde[NB_VOIE_ANALOGIQUE];
    int gardes = 0;
    POUR_CHAQUE_VOIE(MASQUE_EGAL(Ground, 1) | MASQUE_BIT_HAUT(FiltreEntree), [&](int ch) {
        if (Ground[ch] == 1 && CartePresente(ch)) {
            filtre[ch] = 0;
            sortie[ch] = CentreGround[ch];
            garde[gardes++] = ch;
        } else if (FiltreEntree[ch] & 0x80) {
            filtre[ch] = 0;
            FILTRAGE_DE_BASE(ch);
            garde[gardes++] = ch;
        }
    });
    if (!direct) {
        double etat[NB_VOIE_ANALOGIQUE][6];
        alignas(16) int32_t sorties[NB_VOIE_ANALOGIQUE];
        for (int k = 0; k < gardes; ++k)
            for (int i = 0; i < 3; ++i) {
                etat[k][i] = ButterwX[i][garde[k]];
                etat[k][3 + i] = ButterwY[i][garde[k]];
            }
        // The recurrence of Pas and the rounding of FILTRE_BUTTERWORTH on every channel at
        // once, in a loop the compiler vectorises; the output is taken where the channel
        // filters. The recurrence has the same operations in the same order. The rounding
        // half away from zero of v in [0, 65535] (NaN giving 0, as lround gave it) is
        // (trunc(2v) + 1) / 2: 2v is exact and trunc(2v) = 2 trunc(v) + (fraction >= 0.5).
        for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
            const double x1 = ButterwX[1][ch], x2 = ButterwX[2][ch];
            const double y1 = ButterwY[1][ch], y2 = ButterwY[2][ch];
            const double x = static_cast<double>(brut[ch]) / CoeffButGain[ch];
            const double y = x + 2 * x2 + x1 + CoeffButA[ch] * y1 + CoeffButB[ch] * y2;
            ButterwX[0][ch] = x1;
            ButterwX[1][ch] = x2;
            ButterwX[2][ch] = x;
            ButterwY[0][ch] = y1;
            ButterwY[1][ch] = y2;
            ButterwY[2][ch] = y;
            const double positif = y > 0.0 ? y : 0.0;   // NaN gives 0
            const double v = positif < 65535.0 ? positif : 65535.0;
            sorties[ch] = (static_cast<int32_t>(v + v) + 1) >> 1;
        }
        for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
            const uint16_t r = static_cast<uint16_t>(sorties[ch]);
            sortie[ch] = static_cast<uint16_t>((r & filtre[ch]) | (sortie[ch] & ~filtre[ch]));
        }
        for (int k = 0; k < gardes; ++k)
            for (int i = 0; i < 3; ++i) {
                ButterwX[i][garde[k]] = etat[k][i];
                ButterwY[i][garde[k]] = etat[k][3 + i];
            }
    }

    const int fin = Entree_Maximum < NB_VOIE_ANALOGIQUE ? Entree_Maximum : NB_VOIE_ANALOGIQUE;
    const bool maxHold = Config.MODEMAX == 1;
    const uint32_t w = maxHold ? FENETRE_MAX_HOLD() : 1;
    if (!maxHold) {
        // Written as selects so that the loop vectorises: counter channels (TypeEntIT 2) keep
        // the value the frequency stage gives them.
        for (int ch = 0; ch < fin; ++ch) {
            const uint16_t v = sortie[ch];
            TabLecAvantCalcul[ch] = v;
            TabLecEntree[ch] = TypeEntIT[ch] != 2 ? v : TabLecEntree[ch];
        }
    }
    for (int ch = 0; maxHold && ch < fin; ++ch) {
        uint16_t v = sortie[ch];
        {
            // Windows of exactly w samples: the last sample of a window outputs the window's
            // maximum, the others the previous window's.
            if (v > TabMaxencour[ch]) TabMaxencour[ch] = v;
            if (++TabMaxcompte[ch] >= w) {
                TabMaxold[ch] = TabMaxencour[ch];
                TabMaxcompte[ch] = 0;
                TabMaxencour[ch] = 0;
            }
            v = TabMaxold[ch];
            sortie[ch] = v;
        }
        TabLecAvantCalcul[ch] = v;
        if (TypeEntIT[ch] != 2) TabLecEntree[ch] = v;
    }

    if (Calcul_TempsReel_Fonction_Rapide == cCalculEchantillon) CALCUL_TEMPS_REEL();
    CALCUL_DERIVE();
    TabLecEntree[VOIE_LOGIQUE] = m->TabLogique[e];
}

void CALCUL_TEMPS_REEL() {
    int fin = Entree_Maximum + NombreVoieFictive;
    if (fin > NB_VOIE_ANALOGIQUE) fin = NB_VOIE_ANALOGIQUE;
    for (int ch = 0; ch < fin; ++ch)
        TabEntTempsReel[ch] = CALC_CONS_DIRECT(static_cast<char>(ch), TabLecEntree[ch]);
    CAL_VALFONC_ALL(TabEntTempsReel);
    int n = Config.NombreFonctionsActives;
    if (n > 24) n = 24;
    for (int i = 0; i < n; ++i)
        TabLecEntree[PREMIERE_VOIE_FONCTION + i] = TabEntTempsReel[PREMIERE_VOIE_FONCTION + i];
    CALCUL_VOIE_EXTERNE();
}

void FILTRE_DMM() {
    if (CalcCursOuFileTxt) return;
    if (!Config.FiltrageDMM) {
        for (int ch = 0; ch < NB_VOIE; ++ch) TabEntDMM[ch] = TabEntTempsReel[ch];
        NombreFiltre = 0;
        for (uint32_t& s : TabFiltreDMM) s = 0;
        return;
    }
    for (int ch = 0; ch < NB_VOIE; ++ch) TabFiltreDMM[ch] += TabEntTempsReel[ch];
    if (NombreFiltre >= 10) {
        // Eleventh value of the cycle: the mean of the cycle, then a new cycle.
        for (int ch = 0; ch < NB_VOIE; ++ch) {
            TabEntDMM[ch] = static_cast<uint16_t>(TabFiltreDMM[ch] / 11);
            TabFiltreDMM[ch] = 0;
        }
        NombreFiltre = 0;
        // The scripts take a whole row (logic word included) and fill 72..95.
        uint16_t ligne[98] = {};
        for (int ch = 0; ch < NB_VOIE; ++ch) ligne[ch] = TabEntDMM[ch];
        ligne[VOIE_LOGIQUE] = TabEntTempsReel[VOIE_LOGIQUE];
        CAL_VALFONC_ALL(ligne);
        for (int ch = PREMIERE_VOIE_FONCTION; ch < NB_VOIE; ++ch) TabEntDMM[ch] = ligne[ch];
    } else {
        ++NombreFiltre;
    }
}
