// Time texts of the measurement cursors: column time relative to the trigger, cursor times,
// delta time and frequency. Main thread.
#include "display/curseur_temps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/etat_partage.h"
#include "core/date_heure.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "display/bornes.h"
#include "display/memoire_fenetre.h"
#include "display/scroll.h"
#include "display/temps_textes.h"
#include "storage/services.h"
#include "ui/contexte_graphique.h"

// Turns cursor columns into display text. A cursor's column in CursRetX goes through
// CALCUL_POS_TEMPS, which scales its distance from the trigger by BDT_Pixel; CALCUL_CURS_TRIGGER
// then words the result as a sample count, a date through DATE_A_DELTA_T, or a relative time. The
// delta needs no trigger position, as it cancels out between two columns. PosTrigTemps and
// HeureGMT0 are side results, overwritten by each call that computes them.
double PosTrigTemps;
struct tm HeureGMT0;

namespace {

// A memory graph sampled on the external clock counts samples instead of time.
bool HorlogeExterne() {
    // The negated test also takes a NaN period as external clock, along with zero and negative
    // ones.
    return ContexteGraphique.TypeGraphe == cGrapheMem && !(BlocCourant.SauveEchant > 0.0f);
}

// "%6.3f" with its precision chosen by the size of the value.
void Format3(char* dst, size_t n, double v) {
    const double a = std::fabs(v);
    // Decimals drop as the value grows, to hold the six-character width: 2.5 gives " 2.500", 50
    // gives " 50.00".
    const int d = a < 10 ? 3 : a < 100 ? 2 : 1;
    std::snprintf(dst, n, "%6.*f", d, v);
}

}  // namespace

double CALCUL_POS_TEMPS(short column) {
    const int64_t etendue = Adr_Fin_Acquisition - Adr_Debut_Acquisition;
    double f = static_cast<double>(BlocCourant.PositionTrigger) / static_cast<double>(etendue != 0 ? etendue : 1);
    if (BlocCourant.Tour_Complet == 2) f = 0;
    const double d = Duree_Fenetre != 0.0 ? Duree_Fenetre : 1.0;
    // Trigger and window origin share the 0..cMaxFenetre scale. With the trigger at 50 %, the
    // origin at 25 % and a window of 50 %, the trigger falls at half of NbLigneReticScroll;
    // columns before it get negative times.
    PosTrigTemps = (f * cMaxFenetre - Origine_Fenetre) / d * NbLigneReticScroll;
    return (column - PosTrigTemps) * BDT_Pixel;
}

void CALCUL_CURS_TRIGGER(char* dst, char cursor) {
    if (dst == nullptr) return;
    const int i = cursor == 1 ? 1 : 0;
    const double t = CALCUL_POS_TEMPS(static_cast<short>(CursRetX[i]));
    char texte[cLongTexteTemps * 3];
    if (HorlogeExterne()) {
        CALCUL_TEMPS_EXTERNE(texte, t);
        std::snprintf(dst, cLongTexteTemps, "C%d:%.24s", i + 1, texte);
        return;
    }
    if (Config.TypeDeTemps == 1)
        DATE_A_DELTA_T(t / 1e6, texte);
    else
        CALCUL_TEMPS(texte, t / 1e6, 0);
    // The prefix must stay three characters long, like "C1:" above: AFF_RECTANGLE_V1_V2 skips
    // exactly three to show the bare time.
    std::snprintf(dst, cLongTexteTemps, "T%d=%.28s", i + 1, texte);
}

void CALCUL_CURS_DELTA_TEMPS(char* delta, char* frequency) {
    if (delta == nullptr || frequency == nullptr) return;
    const double d = (static_cast<double>(CursRetX[1]) - static_cast<double>(CursRetX[0])) * BDT_Pixel;
    frequency[0] = '\0';
    char texte[cLongTexteTemps];
    if (HorlogeExterne()) {
        CALCUL_TEMPS_EXTERNE(texte, d);
        std::snprintf(delta, cLongTexteTemps, "ab=%.28s", texte);
        return;
    }
    CALCUL_TEMPS(delta, d / 1e6, 0);
    // The limit is 10 s in microseconds. Equal cursors pass it too and get the dashes from
    // CALCUL_FREQUENCE.
    if (std::fabs(d) < 1e7) {
        // CALCUL_FREQUENCE appends, so the opening bracket has to be in place first: 20000 µs ends
        // as " ( 50.00 Hz)".
        std::snprintf(frequency, cLongTexteTemps, " (");
        CALCUL_FREQUENCE(frequency, static_cast<float>(d / 1e6));
        const size_t n = std::strlen(frequency);
        if (n + 1 < cLongTexteTemps) {
            frequency[n] = ')';
            frequency[n + 1] = '\0';
        }
    }
}

void CALCUL_FREQUENCE(char* dst, float seconds) {
    if (dst == nullptr) return;
    // dst must already hold a terminated string; the append is cut to fit cLongTexteTemps.
    const size_t n = std::strlen(dst);
    if (n >= cLongTexteTemps) return;
    const double a = std::fabs(static_cast<double>(seconds));
    char texte[cLongTexteTemps * 2];
    if (a != 0.0 && a <= 10.0) {
        double f = 1.0 / a;
        const char* prefixe = "";
        if (f >= 1000) {
            f /= 1000;
            prefixe = "k";
            if (f >= 1000) {
                f /= 1000;
                prefixe = "M";
            }
        }
        char v[cLongTexteTemps];
        Format3(v, sizeof v, f);
        std::snprintf(texte, sizeof texte, "%s %sHz", v, prefixe);
    } else {
        std::snprintf(texte, sizeof texte, "  ---- Hz");
    }
    const size_t l = std::min(std::strlen(texte), cLongTexteTemps - 1 - n);
    std::memcpy(dst + n, texte, l);
    dst[n + l] = '\0';
}

void DATE_A_DELTA_T(double seconds, char* dst) {
    if (dst == nullptr) return;
    tHorloge h{};
    COPY_DATE_VERS_HORLOGE(&BlocCourant.SauveDate, &h);
    const int ms0 = BlocCourant.SauveDate.Millisec > 0 && BlocCourant.SauveDate.Millisec < 1000
                        ? BlocCourant.SauveDate.Millisec
                        : 0;
    const double s = ms0 / 1000.0 + (std::isfinite(seconds) ? seconds : 0.0);
    double entier = std::trunc(s);
    long ms = std::lround((s - entier) * 1000.0);
    // Start at .200 with an offset of -0.5 s: s = -0.3 truncates to 0 with -300 ms, which becomes
    // 700 ms of the second before.
    if (ms < 0) {
        // A negative remainder borrows one second.
        ms += 1000;
        entier -= 1;
    }
    // Rounding can reach 1000, as with a remainder of 0.9996.
    if (ms >= 1000) {
        ms -= 1000;
        entier += 1;
    }
    struct tm t = h.tmTR;
    // Lets mktime work out daylight saving for the start date; localtime_r then settles it again
    // for the shifted instant.
    t.tm_isdst = -1;
    time_t base = mktime(&t);
    base += static_cast<time_t>(entier);
    localtime_r(&base, &h.tmTR);
    HeureGMT0 = h.tmTR;
    h.Millisec = Valid_Millisec.load(std::memory_order_relaxed) == 1 ? static_cast<uint16_t>(ms) : 65535;
    char date[sizeof datebuf];
    char heure[sizeof timebuf];
    CALCUL_DATE(&h, heure, date, Config.FormatDate);
    char texte[sizeof date + sizeof heure + 2];
    std::snprintf(texte, sizeof texte, "%s %s", date, heure);
    std::snprintf(dst, cLongTexteTemps, "%.*s", static_cast<int>(cLongTexteTemps - 1), texte);
}
