// Time and name texts: durations, the sample-period text of a block, the block date and
// trimmed channel names. Main thread.
#include "display/temps_textes.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/date_heure.h"
#include "core/format_valeur.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "paper/nom_voie.h"
#include "storage/services.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/string_helpers.h"

// Turns durations, a block's date and channel names into display text written in caller buffers.
// Two duration formatters work on different scales: CALCUL_VRAI_TEMPS takes microseconds and gives
// one unit with a fraction, while CALCUL_TEMPS takes seconds and spells out days, hours and
// minutes from 60 s up. CALCUL_NOM_ECHANT puts the result of the first one in brackets.
// CALCUL_TEMPS also leaves its largest unit and count in UniteTemps and TempsComprime, so they
// must be read before its next call. A null buffer makes each public function return without
// writing.
char UniteTemps;
int TempsComprime;

namespace {

// First letter of the day word of the current language.
const char* LettreJour() {
    const char* j = POS_MESS(&M_J);
    return j != nullptr ? j : "D";
}

// Removes every blank of a text.
void EnleveBlancs(char* s) {
    char* d = s;
    // d never gets ahead of p, so compacting in place overwrites only characters already read.
    for (const char* p = s; *p != '\0'; ++p)
        if (*p != ' ') *d++ = *p;
    *d = '\0';
}

// Removes trailing '0' characters.
void EnleveZerosFin(char* s) {
    // A text of zeros only would end up empty; CALCUL_VRAI_TEMPS calls this only for a non-zero
    // remainder, so a digit is left.
    size_t n = std::strlen(s);
    while (n > 0 && s[n - 1] == '0') s[--n] = '\0';
}

}  // namespace

void CALCUL_VRAI_TEMPS(char* text, double t) {
    if (text == nullptr) return;
    if (t == 0.0 || !std::isfinite(t)) {
        std::snprintf(text, cLongTexteTemps, "0s");
        return;
    }
    const double a = std::fabs(t);
    char unite[8];
    long long entier = 0;
    long long reste = 0;
    int chiffres = 3;  // digits of the remainder
    if (a < 6e7) {
        // us, ms or s: rounded to the thousandth of the unit.
        double echelle;
        if (a < 1000) {
            echelle = 1;
            std::snprintf(unite, sizeof unite, "%cs", RET_MICRO_LANGUE());
        } else if (a < 1e6) {
            echelle = 1e3;
            std::snprintf(unite, sizeof unite, "ms");
        } else {
            echelle = 1e6;
            std::snprintf(unite, sizeof unite, "s");
        }
        // Rounding the whole value to thousandths before splitting lets the fraction carry: 1999.7
        // us gives 2000 thousandths of a ms, hence 2 and 0, printed as 2ms.
        const long long milliemes = std::llround(a / echelle * 1000.0);
        entier = milliemes / 1000;
        reste = milliemes % 1000;
    } else {
        // From a minute up the remainder counts the next smaller unit, not a decimal fraction: 90
        // s gives n = 90, then 1 and 30, printed as 1.30min.
        chiffres = 2;
        double pas, base;  // microseconds of the remainder unit and of the unit
        if (a < 3.6e9) {
            pas = 1e6;
            base = 60;
            std::snprintf(unite, sizeof unite, "min");
        } else if (a < 8.64e10) {
            pas = 6e7;
            base = 60;
            std::snprintf(unite, sizeof unite, "h");
        } else {
            pas = 3.6e9;
            base = 24;
            std::snprintf(unite, sizeof unite, "%s", LettreJour());
        }
        const long long n = std::llround(a / pas);
        entier = n / static_cast<long long>(base);
        reste = n % static_cast<long long>(base);
    }
    char corps[cLongTexteTemps];
    int k = std::snprintf(corps, sizeof corps, "%3lld", entier);
    if (k < 0) k = 0;
    if (reste != 0 && k > 0 && static_cast<size_t>(k) < sizeof corps) {
        char frac[24];
        std::snprintf(frac, sizeof frac, chiffres == 3 ? "%03d" : "%02d", static_cast<int>(reste));
        // Only thousandths lose their zeros, 500 becoming 5 in 1.5ms; in 1.30min the 30 is
        // seconds, and cutting it to 3 would change the value.
        if (chiffres == 3) EnleveZerosFin(frac);
        std::snprintf(corps + k, sizeof corps - static_cast<size_t>(k), ".%s", frac);
    }
    // Sign, 22 characters of number and 7 of unit come to 30 plus the NUL, within cLongTexteTemps.
    // The blanks left by the %3lld padding are removed next.
    std::snprintf(text, cLongTexteTemps, "%s%.22s%.7s", t < 0 ? "-" : "", corps, unite);
    EnleveBlancs(text);
}

void CALCUL_TEMPS(char* text, double t, char mode) {
    if (text == nullptr) return;
    if (!std::isfinite(t)) t = 0;
    const double a = std::fabs(t);
    char corps[cLongTexteTemps];
    if (a < 60) {
        int unite;
        double facteur;
        if (a < 0.001) {
            unite = 0;
            facteur = 1e6;
        } else if (a < 1) {
            unite = 1;
            facteur = 1e3;
        } else {
            unite = 2;
            facteur = 1;
        }
        const double v = t * facteur;
        int d;
        // Mode 0 keeps about four significant digits: 0.0125 s gives 12.50 in ms. The other modes
        // show one decimal once the fraction reaches 0.001, here 12.5, and none below.
        if (mode == 0) {
            d = a * facteur < 10 ? 3 : a * facteur < 100 ? 2 : 1;
        } else {
            const double frac = std::fabs(v - std::trunc(v));
            d = frac == 0.0 ? 0 : frac >= 0.001 ? 1 : 0;
        }
        std::snprintf(corps, sizeof corps, "%6.*f", d, v);
        const char* p = corps;
        while (*p == ' ') ++p;
        const char* u = POS_MESS_N(&M_TabPeriodeUnite, unite);
        std::snprintf(text, cLongTexteTemps, "%s%s", p, u != nullptr ? u : "");
        UniteTemps = static_cast<char>(unite + 1);
        TempsComprime = static_cast<int>(std::fabs(v));
        return;
    }
    const unsigned jours = static_cast<unsigned>(std::trunc(a / 86400));
    if (jours >= 1000) {
        std::snprintf(corps, sizeof corps, "%3u%s", jours, LettreJour());
        UniteTemps = 6;
        TempsComprime = static_cast<int>(jours);
    } else {
        double r = a - jours * 86400.0;
        // A second within a hundredth of the next one is pushed over it before the split: 119.995
        // s becomes 120.005 and reads 2min00s instead of 1min59.9s.
        if (r - std::trunc(r) > 0.99) r += 0.01;
        const unsigned heures = static_cast<unsigned>(std::trunc(r / 3600));
        r -= heures * 3600.0;
        const unsigned minutes = static_cast<unsigned>(std::trunc(r / 60));
        r -= minutes * 60.0;
        const unsigned secondes = static_cast<unsigned>(std::trunc(r));
        const unsigned dixiemes = static_cast<unsigned>(std::trunc((r - secondes) * 10));
        if (jours != 0) {
            std::snprintf(corps, sizeof corps, "%3u%s%2.2uH%2.2umin", jours, LettreJour(), heures,
                          minutes);
            UniteTemps = 6;
            TempsComprime = static_cast<int>(jours);
        } else {
            int k = 0;
            if (heures != 0) k = std::snprintf(corps, sizeof corps, "%2.2uH", heures);
            k += std::snprintf(corps + k, sizeof corps - static_cast<size_t>(k), "%2.2umin%2.2u",
                               minutes, secondes);
            if (heures == 0 && dixiemes != 0)
                k += std::snprintf(corps + k, sizeof corps - static_cast<size_t>(k), ".%u", dixiemes);
            std::snprintf(corps + k, sizeof corps - static_cast<size_t>(k), "s");
            UniteTemps = heures != 0 ? 5 : 4;
            TempsComprime = static_cast<int>(heures != 0 ? heures : minutes);
        }
    }
    const char* p = corps;
    while (*p == ' ' || *p == '0') ++p;
    std::snprintf(text, cLongTexteTemps, "%s%.30s", t < 0 ? "-" : "", p);
}

void CALCUL_NOM_ECHANT(char* text, float period) {
    if (text == nullptr) return;
    char t[cLongTexteTemps];
    if (period == 0.0f) {
        const char* ext = POS_MESS_C(&M_VitesseExt, 1);
        std::snprintf(t, sizeof t, "%s", ext != nullptr ? ext : "");
    } else {
        CALCUL_VRAI_TEMPS(t, period);
    }
    std::snprintf(text, cLongNomEchant, " (%s) ", t);
}

void RECUP_DATE_MEM(char* text, char format) {
    if (text == nullptr) return;
    tHorloge h{};
    COPY_DATE_VERS_HORLOGE(&BlocCourant.SauveDate, &h);
    // The override goes into the local copy, so the block's stored date stays as it was; 65535 is
    // no possible millisecond count.
    if (Valid_Millisec.load(std::memory_order_relaxed) == 0) h.Millisec = 65535;
    char heure[sizeof timebuf];
    char date[sizeof datebuf];
    CALCUL_DATE(&h, heure, date, format);
    std::snprintf(text, cLongDateMem, "%s %s", date, heure);
}

void CALCUL_NOM_VOIE(char* text, uint8_t ch) {
    if (text == nullptr) return;
    TR_NOM_VOIE(text, ch);
    ELIM_BLANC_TOTAL(text);
}

void TR_NOM_LOG(char* text, uint8_t input) {
    if (text == nullptr) return;
    if (input >= 32) {
        text[0] = '\0';
        return;
    }
    // The field is copied as 20 raw bytes, with no terminator assumed, so the NUL is added before
    // the trim, which needs a closed string.
    std::memcpy(text, Config.NomVoieLog[input], 20);
    text[20] = '\0';
    ELIM_BLANC_TOTAL(text);
}
