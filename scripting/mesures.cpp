// Automatic waveform measurements over the chart's cyclic display table. Each measurement copies
// one channel's points, classes them in a histogram to find the low and high levels, and then
// runs the step its function needs. Main thread.
#include "display/curseur_temps.h"
#include "display/scroll.h"
#include "scripting/mesures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "display/tabcyc.h"
#include "display/temps_textes.h"
#include "power/services.h"
#include "scripting/services.h"
#include "storage/services.h"
#include "ui/contexte_graphique.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/zones.h"

// Measurement happens in two passes that share the globals below: CALCUL_MATH turns a line's
// points into levels and numeric results, and CALCUL_PARA later turns those numbers into text.
// Nothing in the globals records which line they belong to, so CALCUL_PARA must run for a line
// right after CALCUL_MATH for that same line. Inside CALCUL_MATH the order is fixed too: the copy
// sets the span, the histogram sets the levels and centre, and the crossing, edge, mean, RMS and
// overshoot steps read both. Levels, crossings and the mean stay in raw codes until the text is
// made, while the RMS is worked out in physical units.
int32_t ValeurCyclique[cNbPointsMath];
int Abscisse_Dep = 1, Abscisse_Fin = 1;
int Classif[512];
int32_t Math_Min, Math_Max, Math_Low, Math_High, Math_Centre;
int32_t Ord_10P, Ord_90P;
char Recherche[2];
int32_t Classe_Max[2];
uint16_t Abscisse_Centre_M[cNbPointsMath];
uint16_t Abscisse_Centre_D[cNbPointsMath];
int IncrM, IncrD;
int Abscisse_10P_D, Abscisse_90P_D;
float Math_Freq = -1, Math_Periode = -1, Math_T_Mont = -1, Math_T_Desc = -1, P_Width = -1, N_Width = -1,
      P_Dutty_Cycle = -1, N_Dutty_Cycle = -1, P_Oversh = -1, N_Oversh = -1, Math_Moy = -1, Math_Moy_Cycle = -1,
      Math_Rms = -1, Math_Rms_Cycle = -1;
char MessMath[6][20];
// Read back from the finished text, so it holds the displayed number in the displayed unit, and 0
// when the text shows dashes.
float ResulFlCalcul[6];
double Math_Rms_Physique = 0;

namespace {

constexpr int cNbFonctionsMath = 18;

// Seconds between two chart points.
double PasPoint() { return BDT_Curseur / 1e6; }

// Signed codes (power-analysis parameters) are classed shifted by half the code range.
int32_t DecalageClasse = 0;
// 512 classes of 128 codes cover the 65536 codes. Unsigned code 40000 falls in class 312; with the
// signed shift of 32768, -32768 falls in class 0 and 0 in class 256. The clamp keeps the index
// inside Classif.
int Classe(int32_t x) { return std::clamp((x + DecalageClasse) / 128, 0, 511); }

// How many times the mean class count a class must reach to be accepted as a level, for a side
// spanning w classes. The wider the spread, the sharper the peak has to be. With 16-bit codes a
// side spans less than half of the 512 classes, so the final 0 is not reached.
int Facteur(int w) {
    if (w <= 9) return 1;
    if (w <= 84) return 2;
    if (w <= 169) return 4;
    if (w <= 254) return 6;
    return 0;
}

// The unsigned cast turns a negative set-up value into a large one, and the minimum then brings
// anything past the table to function 17.
int Fonction(int p) { return std::min<int>(static_cast<uint8_t>(Config.Param_Math[p].Fct_Math), cNbFonctionsMath - 1); }
bool Epa() { return Config.Valid_Epa_1000 == 1; }

// Line p's source: a channel, or in power analysis a parameter (0 past the parameter count).
int Voie(int p) {
    const int v = static_cast<uint8_t>(Config.Param_Math[p].N_Voie) % NB_VOIE;
    if (!Epa()) return v;
    const int n = std::min<int>(static_cast<uint8_t>(Config.C.SavNbParametres), NB_PARAM_EPA);
    return v < n ? v : 0;
}

// A power-analysis parameter that is one input as it is, and that input.
bool ParamDirect(int k) { return k >= 0 && k < NB_PARAM_EPA && BitValeur[k].GrandeurEPA() == 7; }
int VoieDirecte(int k) {
    return static_cast<int>(BitValeur[k].EntreeEPASup()) % NB_VOIE_ANALOGIQUE;
}
// The channel whose scale and unit the results of source ch take (-1: a computed parameter).
int VoieEchelle(int ch) {
    if (!Epa()) return ch;
    return ParamDirect(ch) ? VoieDirecte(ch) : -1;
}

bool EnMemoire() { return ContexteGraphique.TypeGraphe == cGrapheMem; }

const char* cSansResultat = " ---- ";

}  // namespace

// ---- Steps ----

void DECALAGE_TABCYCL(int ch) {
    // At least 2 rows, so that w stays a valid row after the clamp below even if the set length is
    // 0.
    const int L = std::clamp<int>(VraiLongueurCyc, 2, cLongueurCyc);
    int w = PointeurCyclique.load(std::memory_order_relaxed);
    if (w >= L) w = L - 1;
    // Clearing matters when few rows are written: CAL_CLASSE reads index 1 unconditionally and
    // then finds 0 instead of a point of the previous measurement.
    std::memset(ValeurCyclique, 0, sizeof(int32_t) * static_cast<size_t>(L + 1));
    const bool tour = DepassementCyclique.load(std::memory_order_relaxed) == 1;
    int n = 0;
    auto copie = [&](int row) { ValeurCyclique[n++] = LIRE_MOT_CYC(TabCyclique, row, ch); };
    if (tour) {
        // After a wrap the oldest row is the one following w, and row w itself is left out. With L
        // = 5 and w = 2 the rows are copied as 3, 4, 0, 1, giving L - 1 = 4 points, which is the
        // value Abscisse_Fin takes.
        for (int r = w + 1; r < L; ++r) copie(r);
        for (int r = 0; r < w; ++r) copie(r);
    } else {
        for (int r = 0; r < w; ++r) copie(r);
    }
    // Starting at 1 leaves index 0 free to mean "not found yet" in T_MONTEE.
    Abscisse_Dep = 1;
    Abscisse_Fin = tour ? L - 1 : w;
}

// Splits the histogram around the middle of the extremes and looks for the most populated class on
// each side. A side without a clear peak falls back on the minimum or maximum, so Math_Low and
// Math_High are set in every case, while Recherche tells whether a real level was found.
void CAL_CLASSE() {
    std::memset(Classif, 0, sizeof Classif);
    int32_t mn = ValeurCyclique[1], mx = ValeurCyclique[1];
    // Stops at Fin - 2, the same bound as the loops that compare point k with k + 1.
    for (int k = Abscisse_Dep; k <= Abscisse_Fin - 2; ++k) {
        const int32_t v = ValeurCyclique[k];
        ++Classif[Classe(v)];
        mn = std::min(mn, v);
        mx = std::max(mx, v);
    }
    Math_Min = mn;
    Math_Max = mx;
    const int minC = Classe(mn), maxC = Classe(mx);
    // Half the sum of the shifted extremes, in classes. Extremes 10000 and 50000 give 60000 / 256
    // = 234, so the low side ends at class 229 and the high side starts at 239. The classes
    // between hold mostly edge points and are ignored. A flat signal has no class on either side
    // and keeps its minimum and maximum as levels.
    const int midC = (mx + mn + 2 * DecalageClasse) / 256;
    Recherche[0] = Recherche[1] = 0;

    // Low side: minC .. midC - 5.
    const int finBas = midC - 5;
    // Last occupied class of the low side; the mean is taken up to there, so that the empty
    // classes beyond do not pull it down.
    int e = -1;
    for (int c = minC; c <= finBas && c < 512; ++c)
        if (Classif[c] > 0) e = c;
    if (e >= 0) {
        long somme = 0;
        for (int c = minC; c <= e; ++c) somme += Classif[c];
        const int w = e - minC;
        // The divisor is the span, not the number of classes, and a span of 0 would divide by
        // zero. Counts 10, 80, 10 give w = 2, a mean of 50 and a factor of 1, so the class with 80
        // is accepted. A single occupied class equals its own sum and passes.
        const long moyenne = w == 0 ? somme : somme / w;
        for (int c = minC; c <= e; ++c)
            if (Classif[c] >= Facteur(w) * moyenne) Recherche[0] = 1;
        if (Recherche[0]) {
            int meilleure = minC;
            for (int c = minC; c <= finBas; ++c)
                if (Classif[c] > Classif[meilleure]) meilleure = c;
            // Back from class to code: class 80 gives 80 * 128 + 31 = 10271, a code inside that
            // class, and the shift is taken off again for signed codes.
            Classe_Max[0] = meilleure * 128 + 31 - DecalageClasse;
        }
    }
    // High side: midC + 5 .. maxC.
    const int debutHaut = std::max(midC + 5, 0);
    int s = -1;
    for (int c = maxC; c >= debutHaut; --c)
        if (Classif[c] > 0) s = c;
    if (s >= 0) {
        long somme = 0;
        for (int c = s; c <= maxC; ++c) somme += Classif[c];
        const int w = maxC - s;
        const long moyenne = w == 0 ? somme : somme / w;
        for (int c = debutHaut; c <= maxC; ++c)
            if (Classif[c] >= Facteur(w) * moyenne) Recherche[1] = 1;
        if (Recherche[1]) {
            // The scan runs downwards with a strict comparison, so of two equal peaks the higher
            // class wins; on the low side the lower one does.
            int meilleure = maxC;
            for (int c = maxC; c >= debutHaut; --c)
                if (Classif[c] > Classif[meilleure]) meilleure = c;
            Classe_Max[1] = meilleure * 128 - DecalageClasse;
        }
    }
    Math_High = Recherche[1] ? Classe_Max[1] : mx;
    Math_Low = Recherche[0] ? Classe_Max[0] : mn;
    Math_Centre = (Math_High + Math_Low) / 2;
    const int32_t d = Math_High - Math_Low;
    // With levels 10000 and 50000 the thresholds are 16000 and 44000 here, and 14000 and 46000 in
    // the other branch.
    if (Rise1585 == 1) {
        Ord_10P = Math_Low + d * 15 / 100;
        Ord_90P = Math_Low + d * 85 / 100;
    } else {
        Ord_10P = Math_Low + d / 10;
        Ord_90P = Math_Low + d * 90 / 100;
    }
}

namespace {

// Stores the index of the point just before each crossing. The comparison is strict on the far
// side only, so a point lying exactly on the centre is counted once: with centre 100, the points
// 90, 100, 110 give one rising crossing, at the 100. A dip that merely touches the centre and
// climbs again counts as rising with no falling partner, so the two counts can drift apart.
void CROISEMENTS() {
    IncrM = IncrD = 0;
    const int32_t c = Math_Centre;
    for (int k = Abscisse_Dep; k <= Abscisse_Fin - 2; ++k) {
        const int32_t a = ValeurCyclique[k], b = ValeurCyclique[k + 1];
        if (a <= c && c < b) Abscisse_Centre_M[IncrM++] = static_cast<uint16_t>(k);
        if (a >= c && c > b) Abscisse_Centre_D[IncrD++] = static_cast<uint16_t>(k);
    }
}

}  // namespace

void PASSAGE_CENTRE() {
    P_Width = N_Width = P_Dutty_Cycle = N_Dutty_Cycle = -1;
    CROISEMENTS();
    // Widths and duty cycles need two crossings of each kind.
    if (IncrM < 2 || IncrD < 2) return;
    const double T = PasPoint();
    const int m0 = Abscisse_Centre_M[0], m1 = Abscisse_Centre_M[1];
    const int d0 = Abscisse_Centre_D[0], d1 = Abscisse_Centre_D[1];
    // High time runs from the first rising crossing to the falling one after it. Rising at 10 and
    // 30, falling at 18 and 38: h = 8 over a period of 20 is 40 %, and l = 30 - 18 = 12 over 20 is
    // 60 %.
    const int h = (m0 < d0 ? d0 : d1) - m0;
    P_Width = static_cast<float>(h * T);
    P_Dutty_Cycle = static_cast<float>(static_cast<double>(h) / (m1 == m0 ? 1 : m1 - m0) * 100);
    const int l = (m0 > d0 ? m0 : m1) - d0;
    N_Width = static_cast<float>(l * T);
    N_Dutty_Cycle = static_cast<float>(static_cast<double>(l) / (d1 == d0 ? 1 : d1 - d0) * 100);
}

void MATH_FREQ() {
    Math_Freq = Math_Periode = -1;
    CROISEMENTS();
    // The kind with more crossings is used, as it spans more periods.
    const bool descente = IncrM < IncrD;
    const int nb = descente ? IncrD : IncrM;
    const uint16_t* t = descente ? Abscisse_Centre_D : Abscisse_Centre_M;
    const int n = nb - 1;
    if (n <= 0) {
        Math_Periode = 0;
    } else {
        // Averages over the whole span: crossings at 10, 30, 50, 70 give 60 points over 3 periods,
        // so 20 points each. With fewer than two crossings the period is 0, which also keeps the
        // line below from dividing by zero and is displayed as no result.
        Math_Periode = static_cast<float>((t[nb - 1] - t[0]) * PasPoint() / n);
    }
    Math_Freq = Math_Periode == 0 ? 0 : 1 / Math_Periode;
}

void T_MONTEE(char mode) {
    const double T = PasPoint();
    Abscisse_10P_D = Abscisse_90P_D = 0;
    if (mode == 0) {
        Math_T_Mont = -1;
        int t10 = 0, t90 = 0;
        for (int k = Abscisse_Dep; k <= Abscisse_Fin - 2; ++k) {
            const int32_t a = ValeurCyclique[k], b = ValeurCyclique[k + 1];
            // Overwritten at each new crossing, so after a false start the rise is timed from the
            // latest low-threshold crossing.
            if (a <= Ord_10P && Ord_10P < b) t10 = k;
            if (a <= Ord_90P && Ord_90P < b) t90 = k;
            // The high threshold must be crossed at or after the low one; an older t90 from an
            // earlier edge fails the test. Both crossed between the same two points gives a time
            // of 0.
            if (t10 != 0 && t10 <= t90) {
                Math_T_Mont = static_cast<float>((t90 - t10) * T);
                return;
            }
        }
    } else {
        Math_T_Desc = -1;
        int f10 = 0, f90 = 0;
        for (int k = Abscisse_Dep; k <= Abscisse_Fin - 2; ++k) {
            const int32_t a = ValeurCyclique[k], b = ValeurCyclique[k + 1];
            if (a >= Ord_10P && Ord_10P > b) f10 = k;
            if (a >= Ord_90P && Ord_90P > b) f90 = k;
            // On a fall the 90 % level comes first, so the roles are swapped. Only this branch
            // records the positions in Abscisse_10P_D and Abscisse_90P_D.
            if (f90 != 0 && f10 >= f90) {
                Math_T_Desc = static_cast<float>((f10 - f90) * T);
                Abscisse_10P_D = f10;
                Abscisse_90P_D = f90;
                return;
            }
        }
    }
}

// The point at to is excluded, so a span between two like crossings holds whole cycles without
// counting the closing crossing twice. The result is in codes.
void MATH_MOY(int from, int to, char mode) {
    float& r = mode == 0 ? Math_Moy : Math_Moy_Cycle;
    // A span of no points has no mean.
    if (to <= from || from < 0 || to > cNbPointsMath) {
        r = -1;
        return;
    }
    double s = 0;
    for (int k = from; k < to; ++k) s += ValeurCyclique[k];
    r = static_cast<float>(s / (to - from));
}

void CYCLE_MOY() {
    // Stays at -1 when there are not two like crossings; the mean of the whole span then goes to
    // Math_Moy, and CALCUL_PARA falls back on it.
    Math_Moy_Cycle = -1;
    CROISEMENTS();
    if (IncrD > IncrM && IncrD >= 2)
        MATH_MOY(Abscisse_Centre_D[0], Abscisse_Centre_D[IncrD - 1], 1);
    else if (IncrM >= 2)
        MATH_MOY(Abscisse_Centre_M[0], Abscisse_Centre_M[IncrM - 1], 1);
    else
        MATH_MOY(Abscisse_Dep, Abscisse_Fin, 0);
}

void MATH_RMS(int ch, int from, int to, char mode) {
    float& r = mode == 0 ? Math_Rms : Math_Rms_Cycle;
    // Here to is included, unlike in MATH_MOY, hence the stricter upper bound and the division by
    // to - from + 1.
    if (to < from || from < 0 || to >= cNbPointsMath) {
        r = -1;
        return;
    }
    const char dmode = EnMemoire() ? 1 : 0;
    double s = 0;
    for (int k = from; k <= to; ++k) {
        double code = ValeurCyclique[k];
        if (ch < NB_VOIE_ANALOGIQUE)
            code = CALC_CONS_DMODE(static_cast<char>(ch),
                                   static_cast<unsigned short>(ValeurCyclique[k]), dmode);
        // Each point is converted before squaring, because a scale with an offset cannot be
        // applied to an RMS of codes afterwards. On a scale of -10 to 10, code 49152 gives -10 +
        // 0.75 * 20 = 5.
        const double v = MinVoie[ch] + code * (static_cast<double>(MaxVoie[ch]) - MinVoie[ch]) / 65536.0;
        s += v * v;
    }
    Math_Rms_Physique = std::sqrt(s / (to - from + 1));
    r = static_cast<float>(Math_Rms_Physique);
}

void CYCLE_RMS(int ch) {
    // Cleared before the early return, so a computed parameter shows no result. Unlike the mean,
    // there is no fallback on the whole span.
    Math_Rms_Cycle = -1;
    // In power analysis only a parameter that is an input is measured, on that input.
    ch = VoieEchelle(ch);
    if (ch < 0) return;
    CROISEMENTS();
    if (IncrM >= IncrD) {
        if (IncrM >= 2) MATH_RMS(ch, Abscisse_Centre_M[0], Abscisse_Centre_M[IncrM - 1], 1);
    } else if (IncrD >= 2) {
        MATH_RMS(ch, Abscisse_Centre_D[0], Abscisse_Centre_D[IncrD - 1], 1);
    }
}

void OVERSHOOT(char mode) {
    // 0 rather than -1: without a level, or with a peak within 31 codes of it, the overshoot is
    // reported as 0 %.
    P_Oversh = N_Oversh = 0;
    if (mode == 1) {
        if (!Recherche[1]) return;
        const int32_t d = Classe_Max[1] - Math_Max;
        const int32_t base = Classe_Max[1] - Math_Low;
        // Percentage of the amplitude: level 38400, low 18400 and maximum 39400 give 1000 * 100 /
        // 20000 = 5 %.
        if (std::abs(d) > 31 && base != 0)
            P_Oversh = static_cast<float>(static_cast<double>(Math_Max - Classe_Max[1]) * 100 / base);
    } else {
        if (!Recherche[0]) return;
        const int32_t d = Classe_Max[0] - Math_Min;
        const int32_t base = Math_High - Classe_Max[0];
        if (std::abs(d) > 31 && base != 0) N_Oversh = static_cast<float>(static_cast<double>(d) * 100 / base);
    }
}

// ---- Entries ----

void CALCUL_MATH(char p) {
    if (p < 0 || p >= 6) return;
    const int ch = Voie(p);
    DECALAGE_TABCYCL(ch);
    // The codes of a computed power-analysis parameter are signed.
    const bool signe = Epa() && !ParamDirect(ch);
    // Set on each call and before CAL_CLASSE, since the previous line may have left the other
    // shift in place.
    DecalageClasse = signe ? 32768 : 0;
    // Reinterprets the 16 bits as signed, so 65535 becomes -1. The levels, crossings and mean that
    // follow all work on these values.
    if (signe)
        for (int k = 0; k <= Abscisse_Fin && k < cNbPointsMath; ++k)
            ValeurCyclique[k] = static_cast<int16_t>(static_cast<uint16_t>(ValeurCyclique[k]));
    CAL_CLASSE();
    // Functions 0 to 5 need only the extremes and levels CAL_CLASSE has just found, so they fall
    // to the default.
    switch (Fonction(p)) {
        case 6: OVERSHOOT(1); break;
        case 7: OVERSHOOT(0); break;
        case 8:
        case 9: MATH_FREQ(); break;
        case 10: T_MONTEE(0); break;
        case 11: T_MONTEE(1); break;
        case 12:
        case 13:
        case 14:
        case 15: PASSAGE_CENTRE(); break;
        case 16: CYCLE_MOY(); break;
        case 17: CYCLE_RMS(ch); break;
        default: break;
    }
}

// ---- Texts ----

void CALIBRE_MESS(char* s) {
    int n = 0;
    // Stops at '-', so a minus sign or the dashes of a missing result are kept. The unsigned cast
    // keeps bytes above 127 from looking like small characters.
    while (n < 21 && s[n] != '\0' && (static_cast<unsigned char>(s[n]) < '-' || s[n] == ':' || s[n] == '='))
        ++n;
    std::string t = s + n;
    t.resize(13, ' ');
    // 13 characters and the terminator: s must have room for 14 bytes even when its text is
    // shorter.
    std::memcpy(s, t.c_str(), 14);
}

void AFF_MONT(float t, char* out) {
    if (t < 0)
        std::snprintf(out, cLongTexteTemps, "%s", cSansResultat);
    else if (t == 0)
        std::snprintf(out, cLongTexteTemps, " 0.00");
    else
        CALCUL_TEMPS(out, t, 0);
}

void MES_VALEUR_PARA(char* out, int ch, int32_t code, char mode) {
    const int e = VoieEchelle(ch);
    if (e < 0) {
        char t[40] = "";
        MESSAGE_INS_EPA(t, static_cast<char>(ch), static_cast<float>(code * static_cast<double>(Coef_Epa[ch])), 0);
        std::snprintf(out, 32, "%.31s", t);
        return;
    }
    // Clamped before the cast, which would otherwise wrap an out-of-range code round to the other
    // end of the scale.
    MESSAGE_VALEUR_ENTREE(out, static_cast<char>(e), static_cast<unsigned short>(std::clamp(code, 0, 65535)), mode);
}

// True when the physical value falls as the code rises. The lowest code is then the highest value,
// and CALCUL_PARA swaps the minimum with the maximum and the low level with the high one.
bool INVERSE_MATH(int ch) {
    ch = VoieEchelle(ch);
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return false;
    const float a = Config.CoeffFoncA[ch], b = Config.CoeffFoncB[ch];
    switch (Config.TypeFonction[ch]) {
        case 0: return false;
        case 1: {
            const float den = b - a;
            return den != 0 && (Config.CoeffFoncC[ch] - Config.CoeffFoncD[ch]) / den < 0;
        }
        default: return a < 0;
    }
}

void CALCUL_PARA(char* label, char* fname, char* value, char p) {
    if (p < 0 || p >= 6) return;
    const int ch = Voie(p);
    const int f = Fonction(p);
    char court[16];
    const int e = VoieEchelle(ch);
    if (Epa()) {
        char nom[64] = "";
        CALCUL_NOM_PARAM(nom, static_cast<char>(ch), 0, 0);
        std::snprintf(court, sizeof court, "%.15s", nom);
    } else {
        Mess_Voie(court, static_cast<char>(ch));
    }
    // Each of the three outputs may be null. The others need 16 bytes for label, 24 for fname and
    // 14 for value.
    if (label != nullptr) std::snprintf(label, 16, "%s", court);
    if (fname != nullptr) std::snprintf(fname, 24, "%s", POS_MESS_C(&M_FoncFct_Math, f));

    char t[64] = "";
    const char memoire = EnMemoire() ? 1 : 0;
    const bool inverse = INVERSE_MATH(ch);
    const double T = PasPoint();
    (void)T;
    if (memoire && !Epa() && !TST_B_ONOFF(BlocCourant.OnOffREC, ch)) {
        std::snprintf(t, sizeof t, "%s", POS_MESS(&M_NonSauve));
    } else if (memoire && BlocCourant.SauveEchant <= 0 && ((f >= 8 && f <= 15) || f == 17)) {
        // A stored chart without saved samples gives no timing results and no RMS; extremes,
        // levels, overshoot and mean are still shown.
        std::snprintf(t, sizeof t, "%s", cSansResultat);
    } else {
        switch (f) {
            case 0: MES_VALEUR_PARA(t, ch, inverse ? Math_Max : Math_Min, memoire); break;
            case 1: MES_VALEUR_PARA(t, ch, inverse ? Math_Min : Math_Max, memoire); break;
            case 3: MES_VALEUR_PARA(t, ch, inverse ? Math_High : Math_Low, memoire); break;
            case 4: MES_VALEUR_PARA(t, ch, inverse ? Math_Low : Math_High, memoire); break;
            case 2:
            case 5: {
                const int32_t bas = f == 2 ? Math_Min : Math_Low, haut = f == 2 ? Math_Max : Math_High;
                if (e < 0)
                    MESSAGE_INS_EPA(t, static_cast<char>(ch),
                                    static_cast<float>((haut - bas) * static_cast<double>(Coef_Epa[ch])), 0);
                else
                    AFF_FS_CURS(t, static_cast<char>(e), bas, haut, memoire);
                break;
            }
            case 6:
            case 7: {
                const float v = f == 6 ? P_Oversh : N_Oversh;
                // N_Oversh goes below 0 when the minimum lies above the code standing for its
                // class, such as 10340 against 10271, and is then shown as no result.
                if (v < 0)
                    std::snprintf(t, sizeof t, "%s", cSansResultat);
                else
                    std::snprintf(t, sizeof t, " %5.2f %%", static_cast<double>(v));
                break;
            }
            case 8:
                if (Math_Periode <= 0)
                    std::snprintf(t, sizeof t, "%s", cSansResultat);
                else if (Math_Periode > 10)
                    std::snprintf(t, sizeof t, "< 0.1 Hz");
                else
                    CALCUL_FREQUENCE(t, Math_Periode);
                break;
            case 9:
                if (Math_Periode <= 0)
                    std::snprintf(t, sizeof t, "%s", cSansResultat);
                else
                    CALCUL_TEMPS(t, Math_Periode, 0);
                break;
            case 10: AFF_MONT(Math_T_Mont, t); break;
            case 11: AFF_MONT(Math_T_Desc, t); break;
            case 12:
            case 13: {
                const float v = f == 12 ? P_Width : N_Width;
                if (v < 0)
                    std::snprintf(t, sizeof t, "%s", cSansResultat);
                else
                    CALCUL_TEMPS(t, v, 0);
                break;
            }
            case 14:
            case 15: {
                const float v = f == 14 ? P_Dutty_Cycle : N_Dutty_Cycle;
                // Uneven crossings can make a width longer than the period it is divided by; such
                // a ratio is not shown.
                if (v < 0 || v > 100)
                    std::snprintf(t, sizeof t, "%s", cSansResultat);
                else
                    std::snprintf(t, sizeof t, " %5.2f %%", static_cast<double>(v));
                break;
            }
            case 16: {
                const float m = Math_Moy_Cycle >= 0 ? Math_Moy_Cycle : Math_Moy;
                if (m < 0)
                    std::snprintf(t, sizeof t, "%s", cSansResultat);
                else
                    MES_VALEUR_PARA(t, ch, static_cast<int32_t>(std::lround(m)), memoire);
                break;
            }
            default:
                // For a computed parameter e is -1, but CYCLE_RMS has left -1 in the result, so
                // the call below gets a real channel.
                if (Math_Rms_Cycle < 0)
                    std::snprintf(t, sizeof t, "%s", cSansResultat);
                else
                    CALCUL_MESSAGE(t, static_cast<float>(Math_Rms_Physique), static_cast<char>(e), 0);
                break;
        }
    }
    // Must come before the copies: it strips the leading space and guarantees the 14 bytes that
    // both of them take.
    CALIBRE_MESS(t);
    if (value != nullptr) std::memcpy(value, t, 14);
    std::memcpy(MessMath[static_cast<int>(p)], t, 14);
    ResulFlCalcul[static_cast<int>(p)] = std::strtof(t, nullptr);
}
