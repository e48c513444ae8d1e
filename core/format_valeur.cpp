// Value texts with units: the main, engineering and logarithmic formatters, their display-code,
// stream-code and power-analysis front ends, the unit texts, and the numeric helpers. Main
// thread. Every text is built with bounded formatting and never exceeds cLongTexteValeur bytes
// (less when a front end writes behind a leading character).
#include "core/format_valeur.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "paper/services.h"
#include "power/services.h"
#include "settings/services.h"

const char TabFormat[9] = {'p', 'n', '\xB5', 'm', ' ', 'k', 'M', 'G', 'T'};
const char M_FoncThermo[4] = "CFK";

char AffSansUnite = 0;
char SansUnite = 0;
char NombreDigit6 = 0;
char Aff_Exp_Vrai = 0;
int ExpoReel = 0;
float ValeurFloatReglage = 1.0f;
unsigned short ConsPap = 0;
uint16_t TabEntDMM[NB_VOIE];

ScopeFormatTexte::ScopeFormatTexte(char affSansUnite, char sansUnite, char nombreDigit6)
    : savAffSansUnite_(AffSansUnite), savSansUnite_(SansUnite), savNombreDigit6_(NombreDigit6) {
    AffSansUnite = affSansUnite;
    SansUnite = sansUnite;
    NombreDigit6 = nombreDigit6;
}

ScopeFormatTexte::~ScopeFormatTexte() {
    AffSansUnite = savAffSansUnite_;
    SansUnite = savSansUnite_;
    NombreDigit6 = savNombreDigit6_;
}

namespace {

constexpr size_t cCap = cLongTexteValeur;

bool VoieValide(char ch) { return ch >= 0 && ch < NB_VOIE; }
bool EntreeValide(char ch) { return ch >= 0 && ch < NB_VOIE_ANALOGIQUE; }

char Fonction(char ch) { return EntreeValide(ch) ? Config.TypeFonction[static_cast<int>(ch)] : 0; }

// Appends n bytes of s (up to its NUL) to the text held in t (capacity cap, NUL included). The
// texts are a few characters long: they are measured in place rather than by library calls, which
// cost more than the text (a text export formats every value of every row).
void Ajoute(char* t, size_t cap, const char* s, size_t n) {
    size_t l = 0;
    while (l < cap && t[l] != 0) ++l;
    if (l >= cap) {   // not terminated within its capacity: end it
        t[cap - 1] = 0;
        l = cap - 1;
    }
    size_t k = 0;
    while (k < n && s[k] != 0 && l + 1 < cap) t[l++] = s[k++];
    t[l] = 0;
}
void Ajoute(char* t, size_t cap, const char* s) { Ajoute(t, cap, s, static_cast<size_t>(-1)); }
void AjouteCar(char* t, size_t cap, char c) { Ajoute(t, cap, &c, 1); }

// "E", the sign of e and the decimal digits of 3 |e|.
void AjouteExposant(char* t, size_t cap, int e) {
    char b[16];
    std::snprintf(b, sizeof b, "E%c%d", e < 0 ? '-' : '+', 3 * std::abs(e));
    Ajoute(t, cap, b);
}

// The sign slot alone.
void Signe(char* t, size_t cap, bool negatif) {
    if (cap < 2) {
        if (cap == 1) t[0] = 0;
        return;
    }
    t[0] = negatif ? '-' : ' ';
    t[1] = 0;
}

// Language slot 0..7 (anything else reads as English for the micro sign rule).
int Langue() { return ConfBase.Langue; }

void AjouteUnite(char* t, size_t cap, char ch, int e) {
    if (AffSansUnite) return;
    const bool expo = Aff_Exp_Vrai || (VoieValide(ch) && VraiFormatISO[static_cast<int>(ch)] == cFormatExpo);
    if (expo && e != 0) {
        AjouteExposant(t, cap, e);
    } else if (e + 4 >= 0 && e + 4 <= 8) {
        AjouteCar(t, cap, CalTab_Format(e + 4));
    } else {
        AjouteExposant(t, cap, e);   // beyond tera or pico: no prefix character exists
    }
    if (!SansUnite) {
        char u[16] = {};
        VRAI_UNITE(u, ch);
        Ajoute(t, cap, u);
    }
}

// Engineering and fixed forms on Entree_Courante.
void FormatBase(char* t, size_t cap, float value, char mode) {
    ExpoReel = 0;
    const char ch = Entree_Courante;
    if (!std::isfinite(value)) {
        Signe(t, cap, false);
        Ajoute(t, cap, "-----");
        if (AffSansUnite) return;
        if (mode == 1) {
            AjouteUnite(t, cap, ch, 0);
        } else if (mode == 0) {
            AjouteCar(t, cap, CalTab_Format(4));
            char u[16] = {};
            UNITE_BASE(ch, u);
            Ajoute(t, cap, u);
        }
        return;
    }
    Signe(t, cap, value < 0);
    double a = std::fabs(static_cast<double>(value));
    if (a != 0) {
        double x = a;
        int d = 0;
        for (int i = 0; i < 99 && x >= 10; ++i, ++d) x /= 10;
        for (int i = 0; i < 99 && x < 1; ++i, --d) x *= 10;
        ValeurFloatReglage = static_cast<float>(std::pow(10.0, d));
    }
    char b[64] = {};
    enum { Ingenieur, Fixe, Fini } suite = Ingenieur;
    if (mode != 2) {
        const char kind = TEST_TYPENTREE(ch);
        const bool avecFonction = (VoieValide(ch) && ch >= NB_VOIE_ANALOGIQUE) || Fonction(ch) != 0;
        if (mode == 1 && avecFonction) {
            const char f = VoieValide(ch) ? VraiFormatISO[static_cast<int>(ch)] : static_cast<char>(cFormatNormal);
            suite = (f == cFormatThermo || f == cFormatFixe) ? Fixe : Ingenieur;
        } else if (kind == 5) {   // counter: whole number
            const double n = a > INT_MAX ? static_cast<double>(INT_MAX) : a;
            std::snprintf(b, sizeof b, "%d", static_cast<int>(n));
            Ajoute(t, cap, b);
            suite = Fini;
        } else if (kind == 2) {   // temperature: five characters, a blank fifth above 1000
            std::snprintf(b, sizeof b, "%5.3f", a);
            b[5] = 0;
            if (a > 1000) b[4] = ' ';
            Ajoute(t, cap, b);
            suite = Fini;
        } else if (kind == 4) {
            suite = Fixe;
        }
    }
    if (suite == Fixe) {
        const char* f = a >= 1000 ? "%-8.0f" : a >= 100 ? "%-5.1f" : a >= 10 ? "%-5.2f" : "%-5.3f";
        std::snprintf(b, sizeof b, f, a);
        size_t l = std::strlen(b);
        while (l > 0 && b[l - 1] == ' ') b[--l] = 0;
        Ajoute(t, cap, b);
    } else if (suite == Ingenieur) {
        for (int i = 0; i < 6 && a >= 1000; ++i) {
            a /= 1000;
            ++ExpoReel;
        }
        if (a < 1)
            for (int i = 0; i < 6 && a < 1; ++i) {
                a *= 1000;
                --ExpoReel;
            }
        if (static_cast<long long>(a + 0.5) > 999) {
            a = 1;
            ++ExpoReel;
        }
        std::snprintf(b, sizeof b, "%5.3f", a);
        b[5] = 0;
        Ajoute(t, cap, b);
    }
    if (value == 0) ExpoReel = 0;
    if (AffSansUnite) return;
    if (mode == 1) {
        AjouteUnite(t, cap, ch, ExpoReel);
    } else if (mode == 2) {
        if (value != 0 && ExpoReel != 0) AjouteExposant(t, cap, ExpoReel);
    } else {
        if (ExpoReel + 4 >= 0 && ExpoReel + 4 <= 8 && !(Aff_Exp_Vrai && ExpoReel != 0))
            AjouteCar(t, cap, CalTab_Format(ExpoReel + 4));
        else
            AjouteExposant(t, cap, ExpoReel);
        char u[16] = {};
        UNITE_BASE(ch, u);
        Ajoute(t, cap, u);
    }
}

// std::pow(1000.0, e), the usual exponents taken from a table that pow filled once.
double Puissance1000(int e) {
    constexpr int cMin = -8, cMax = 8;
    static const struct tTable {
        double v[cMax - cMin + 1];
        tTable() {
            for (int i = cMin; i <= cMax; ++i) v[i - cMin] = std::pow(1000.0, i);
        }
    } table;
    return e >= cMin && e <= cMax ? table.v[e - cMin] : std::pow(1000.0, e);
}

// printf's "%#<w>.<d>f" (with zeros, "%0<w>.<d>f") of a value that is not negative, the digits
// through to_chars: the same text without the stdio machinery, which a text export pays for
// every value it writes.
// Returns the text's length.
size_t FixeSansSigne(char* b, size_t cap, double a, int w, int d, bool zeros) {
    char t[64];
    std::to_chars_result r{t, std::errc::value_too_large};
    if (std::isfinite(a) && !std::signbit(a)) r = std::to_chars(t, t + sizeof t - 1, a, std::chars_format::fixed, d);
    size_t n = static_cast<size_t>(r.ptr - t);
    const size_t pad = n < static_cast<size_t>(w) ? static_cast<size_t>(w) - n : 0;
    if (r.ec != std::errc() || pad + n + 2 > cap) {
        char fmt[16];
        std::snprintf(fmt, sizeof fmt, "%%%s%d.%df", zeros ? "0" : "#", w, d);
        std::snprintf(b, cap, fmt, a);
        return std::strlen(b);
    }
    if (!zeros && d == 0) t[n++] = '.';   // '#' keeps the point
    const size_t p = n < static_cast<size_t>(w) ? static_cast<size_t>(w) - n : 0;
    std::memset(b, zeros ? '0' : ' ', p);
    std::memcpy(b + p, t, n);
    b[p + n] = 0;
    return p + n;
}

// "%5.2E" with no sign slot: the mantissa's digits sit at indexes 2 and 3, where
// ENLEVE_ZERO_LOGARITHME trims them.
void FormatLog(char* t, size_t cap, float value, char ch) {
    if (!std::isfinite(value)) {
        Ajoute(t, cap, "-----");
    } else {
        char b[64];
        std::snprintf(b, sizeof b, "%5.2E", static_cast<double>(value));
        // A two-digit exponent with a leading zero loses the zero: E+04 -> E+4.
        char* e = std::strchr(b, 'E');
        if (e != nullptr && (e[1] == '+' || e[1] == '-') && e[2] == '0' && e[3] != 0 && e[4] == 0) {
            e[2] = e[3];
            e[3] = 0;
        }
        Ajoute(t, cap, b);
    }
    if (AffSansUnite || SansUnite) return;
    char u[16] = {};
    CALCUL_UNIT_VOIE(u, ch);
    Ajoute(t, cap, u);
}

void FormatMessage(char* t, size_t cap, float value, char ch, char mode) {
    if (cap == 0) return;
    if (!VoieValide(ch)) {   // no channel format: exponent text of the value
        FormatBase(t, cap, value, 2);
        return;
    }
    const int c = static_cast<int>(ch);
    if (Fonction(ch) == cACapteurLog) {
        const float v = std::pow(10.0f, (value - Config.CoeffFoncA[c]) / Config.CoeffFoncD[c] +
                                            Config.PosLogarithmeHaut[c]);
        FormatLog(t, cap, v, ch);
        return;
    }
    if (value < MinVoie[c] || value > MaxVoie[c]) {
        const char sav = Entree_Courante;
        Entree_Courante = ch;
        FormatBase(t, cap, value, 1);
        Entree_Courante = sav;
        return;
    }
    const int e = ExpoFormatage[c];
    if (!std::isfinite(value)) {
        Signe(t, cap, false);
        Ajoute(t, cap, "-----");
        AjouteUnite(t, cap, ch, e);
        return;
    }
    const double v = value / Puissance1000(e);
    int d = PositionPointFormatage[c];
    if (d < 0) d = 0;
    if (d > 9) d = 9;
    int w = d == 0 ? 4 : 5;
    if (NombreDigit6) {
        ++w;
        ++d;
    }
    char b[64];
    size_t l = FixeSansSigne(b, sizeof b, std::fabs(v), w, d, mode == 2);
    if (mode == 1 && std::strchr(b, '.') != nullptr) {
        while (l > 0 && b[l - 1] == '0') b[--l] = 0;
        if (l > 0 && b[l - 1] == '.') b[--l] = 0;
    }
    Signe(t, cap, v < 0);
    Ajoute(t, cap, b, l);
    AjouteUnite(t, cap, ch, e);
}

// Computed in double: the span of a channel with very wide limits does not fit a float.
float ValeurDuCode(char ch, float code) {
    const int c = static_cast<int>(ch);
    const double span = static_cast<double>(MaxVoie[c]) - MinVoie[c];
    return static_cast<float>(MinVoie[c] + code * span / 65536.0);
}

// Parameter window lo..hi of power-analysis parameter p (ZoomEPA in 1/10000 of the span).
void FenetreEPA(int p, float* lo, float* hi) {
    const float s = ValMaxEpa[p] - ValMinEpa[p];
    *lo = ValMinEpa[p] + s * Config.C.ZoomEPAMin[p] / 10000.0f;
    *hi = ValMinEpa[p] + s * Config.C.ZoomEPAMax[p] / 10000.0f;
}

// A parameter value without unit (power-analysis formatter), a blank and its unit.
void TexteParametre(char* text, int p, float v) {
    char b[128] = {};
    MESSAGE_INS_EPA_SANSUNITE(b, static_cast<char>(p), v, 0);
    b[sizeof b - 1] = 0;
    text[0] = 0;
    Ajoute(text, cCap, b);
    AjouteCar(text, cCap, ' ');
    Ajoute(text, cCap, UniteEpa[p], strnlen(UniteEpa[p], sizeof UniteEpa[p]));
}

bool ParametreEPA(char p) {
    return Config.Valid_Epa_1000 == 1 && static_cast<uint8_t>(p) < NB_PARAM_EPA;
}

unsigned short Code16(int code) {
    return static_cast<unsigned short>(code < 0 ? 0 : code > 65535 ? 65535 : code);
}

}  // namespace

void CALCUL_MESSAGE(char* text, float value, char ch, char mode) {
    text[0] = 0;
    FormatMessage(text, cCap, value, ch, mode);
}

void CALCUL_MESS_BASE(char* text, float value, char mode) {
    text[0] = 0;
    FormatBase(text, cCap, value, mode);
}

void CALCUL_MESSAGE_OU_LOG(char* text, float value, char ch, char mode) {
    if (Fonction(ch) == cACapteurLog)
        MESSAGE_LOGARITHME(text, value, ch);
    else
        CALCUL_MESSAGE(text, value, ch, mode);
}

void MESSAGE_LOGARITHME(char* text, float value, char ch) {
    text[0] = 0;
    FormatLog(text, cCap, value, ch);
}

void ENLEVE_ZERO_LOGARITHME(char* text, char ch) {
    if (Fonction(ch) != cACapteurLog) return;
    const size_t l = strnlen(text, cCap);
    if (l < 4 || l >= cCap || text[3] != '0') return;
    const size_t de = text[2] == '0' ? 2 : 3;
    std::memmove(text + de, text + 4, l - 4 + 1);
}

float RECUP_FLOAT(float code, char ch) {
    if (!VoieValide(ch)) return 0;
    const int c = static_cast<int>(ch);
    if (Config.ChoixConfigDIRI == 2) {
        const float h = RapportPapiermm != 0
                            ? static_cast<float>(HautReticPapierTotalmm) / RapportPapiermm
                            : 0.0f;
        return ((c + 1) * 15 - h + code / 65536.0f * h) * Config.CoeffFoncB[c] / 10 +
               Config.CoeffFoncA[c];
    }
    const float v = ValeurDuCode(ch, code);
    if (EntreeValide(ch) && Config.TypeEntree[c] == cCompteur) return std::round(v);
    return v;
}

void MESSAGE_ENTREE_APRES_ETAL(char* text, char ch, int code) {
    text[0] = 0;
    if (!VoieValide(ch)) return;
    FormatMessage(text, cCap, ValeurDuCode(ch, static_cast<float>(code)), ch, 0);
}

void MESSAGE_ENTREE_APRES_ETAL_BORNER(char* text, char ch, int code) {
    text[0] = '=';
    if (code >= 65535) {
        text[0] = '>';
        code = 65536;
    } else if (code < 1) {
        text[0] = '<';
    }
    text[1] = 0;
    FormatMessage(text + 1, cCap - 1, RECUP_FLOAT(static_cast<float>(code), ch), ch, 0);
}

void MESSAGE_ENTREE_COMPRESSER_FLOAT(char* text, char ch, float code) {
    text[0] = 0;
    if (!VoieValide(ch)) return;
    ScopeFormatTexte f(AffSansUnite, SansUnite, 0);
    FormatMessage(text, cCap, ValeurDuCode(ch, code), ch, 1);
}

void MESSAGE_ENTREE_COMPRESSER(char* text, char ch, int code) {
    MESSAGE_ENTREE_COMPRESSER_FLOAT(text, ch, static_cast<float>(code));
}

void MESSAGE_ENTREE_COMPRESSER_COMPLET(char* text, char ch, int code) {
    MESSAGE_ENTREE_COMPRESSER(text, ch, code);
    size_t j = 0;
    for (size_t i = 0; i < cCap && text[i] != 0; ++i)
        if (text[i] != ' ') text[j++] = text[i];
    text[j] = 0;
}

void MESSAGE_CALIBRE(char* text, char ch, float codes) {
    text[0] = 0;
    if (!VoieValide(ch)) return;
    const int c = static_cast<int>(ch);
    const double span = static_cast<double>(MaxVoie[c]) - MinVoie[c];
    FormatMessage(text, cCap, static_cast<float>(codes * span / 65536.0), ch, 0);
}

void AFF_FS(char* text, char ch, float codes) { MESSAGE_CALIBRE(text, ch, codes); }

void MESS_ENT_NORMAL(char ch, unsigned short code, char* text) {
    const int d = EntreeValide(ch) ? CALC_CONS_DIRECT(ch, code) : code;
    MESSAGE_ENTREE_APRES_ETAL_BORNER(text, ch, d);
}

void MESSAGE_MEMOIRE(char ch, unsigned short code, char* text) {
    ConsPap = CALC_CONS_DMODE(ch, code, 1);
    MESSAGE_ENTREE_APRES_ETAL_BORNER(text, ch, ConsPap);
}

void MESSAGE_VALEUR_ENTREE(char* text, char ch, unsigned short code, char memory) {
    if (memory)
        MESSAGE_MEMOIRE(ch, code, text);
    else
        MESS_ENT_NORMAL(ch, code, text);
}

void MESSAGE_ENTREE(char ch, char* text) {
    if (!VoieValide(ch)) {
        text[0] = 0;
        return;
    }
    MESSAGE_ENTREE_APRES_ETAL_BORNER(text, ch, TabEntDMM[static_cast<int>(ch)]);
}

void CAL_VAL_TR_EPA(char* text, char p, int code) {
    text[0] = 0;
    if (Config.Valid_Epa_1000 != 1) {
        MESSAGE_ENTREE_APRES_ETAL(text, p, code);
        return;
    }
    if (!ParametreEPA(p)) return;
    const int k = static_cast<uint8_t>(p);
    const uint32_t kind = BitValeur[k].Mot & 0xF;
    if (kind == 8) return;
    if (kind == 7) {
        MESSAGE_ENTREE_APRES_ETAL(text, static_cast<char>(BitValeur[k].EntreeEPASup()), code);
        return;
    }
    float lo, hi;
    FenetreEPA(k, &lo, &hi);
    TexteParametre(text, k, lo + (hi - lo) * code / 65536.0f);
}

void AFF_FS_EPA(char* text, char p, float codes) {
    text[0] = 0;
    if (ParametreEPA(p)) {
        const int k = static_cast<uint8_t>(p);
        const uint32_t kind = BitValeur[k].Mot & 0xF;
        if (kind == 8) return;
        if (kind == 7) {
            MESSAGE_CALIBRE(text, static_cast<char>(BitValeur[k].EntreeEPASup()), codes);
            return;
        }
        float lo, hi;
        FenetreEPA(k, &lo, &hi);
        TexteParametre(text, k, (hi - lo) * codes / 65536.0f);
        return;
    }
    MESSAGE_CALIBRE(text, p, codes);
}

void AFF_FS_CURS(char* text, char ch, int code1, int code2, char mode) {
    text[0] = 0;
    if (ParametreEPA(ch)) {
        const int k = static_cast<uint8_t>(ch);
        const float v = std::abs(code2 - code1) * BlocEPACourant.Param[k].Coef_Ep_Mem;
        char b[128] = {};
        MESSAGE_INS_EPA(b, ch, v, 0);
        b[sizeof b - 1] = 0;
        Ajoute(text, cCap, b);
        return;
    }
    if (!VoieValide(ch)) return;
    const int d1 = CALC_CONS_DMODE(ch, Code16(code1), mode);
    const int d2 = CALC_CONS_DMODE(ch, Code16(code2), mode);
    if (Fonction(ch) == cACapteurLog) {
        const int c = static_cast<int>(ch);
        const float a = Config.CoeffFoncA[c];
        const float d = Config.CoeffFoncD[c];
        const float k = Config.PosLogarithmeHaut[c];
        const float t1 = RECUP_FLOAT(static_cast<float>(d1), ch);
        const float t2 = RECUP_FLOAT(static_cast<float>(d2), ch);
        const float v = std::fabs(std::pow(10.0f, (t1 - a) / d + k) - std::pow(10.0f, (t2 - a) / d + k));
        MESSAGE_LOGARITHME(text, v, ch);
        return;
    }
    MESSAGE_CALIBRE(text, ch, static_cast<float>(std::abs(d2 - d1)));
}

void UNITE_BASE(char ch, char* text) {
    text[0] = 0;
    if (!EntreeValide(ch)) return;
    const int c = static_cast<int>(ch);
    char* p = text;
    switch (Config.TypeEntree[c]) {
    case cTension:
        std::strcpy(p, Config.Dc_Rms_DI[c] == 2 ? "V/s" : Config.Dc_Rms_DI[c] == 3 ? "Vs" : "V");
        break;
    case cShunt:
        std::strcpy(p, "A");
        break;
    case cPT100:
    case cThermocouple:
    case cPT1000:
    case cPT200:
    case cPT500: {
        const int t = Config.TypeTemperature[c];
        if (t == 3) {
            std::strcpy(p, "Ohm");
        } else {
            p[0] = Langue() == 7 ? ' ' : '\xB0';
            p[1] = M_FoncThermo[t >= 0 && t <= 2 ? t : 0];
            p[2] = 0;
        }
        break;
    }
    case cFrequence:
        std::strcpy(p, "Hz");
        break;
    case cJauge:
        p[0] = RET_MICRO_LANGUE();
        p[1] = 'S';
        p[2] = 0;
        break;
    case cCompteur:
        std::strcpy(p, " ");
        break;
    case cPWM:
        std::strcpy(p, "%");
        break;
    default:
        break;
    }
}

void CALCUL_UNIT_VOIE(char* text, char ch) {
    text[0] = 0;
    if (!VoieValide(ch)) return;
    const char* u = Config.UnitFonc[static_cast<int>(ch)];
    size_t l = strnlen(u, 6);
    while (l > 0 && u[l - 1] == ' ') --l;
    std::memcpy(text, u, l);
    text[l] = 0;
}

void VRAI_UNITE(char* text, char ch) {
    if (EntreeValide(ch) && Fonction(ch) == cSansFonction && Config.ChoixConfigDIRI != 2)
        UNITE_BASE(ch, text);
    else
        CALCUL_UNIT_VOIE(text, ch);
}

void AJOUTER_UNITE(char* text, char ch, int e) { AjouteUnite(text, cCap, ch, e); }

char CalTab_Format(int i) {
    if (i < 0 || i > 8) return ' ';
    const char c = TabFormat[i];
    return c == '\xB5' ? RET_MICRO_LANGUE() : c;
}

char RET_MICRO_LANGUE() { return Langue() == 6 || Langue() == 7 ? 'u' : '\xB5'; }

char TEST_TYPENTREE(char ch) {
    if (!EntreeValide(ch)) return 0;
    switch (Config.TypeEntree[static_cast<int>(ch)]) {
    case cPT100:
    case cThermocouple:
    case cPT1000:
    case cPT200:
    case cPT500:
        return 2;
    case cFrequence:
        return 3;
    case cJauge:
        return 4;
    case cCompteur:
        return 5;
    case cPWM:
        return 6;
    default:
        return 0;
    }
}

bool FLOAT_EGAL(float a, float b) { return std::fabs(a - b) < 1e-20f; }
bool F1_EGAL_F2(float a, float b) { return FLOAT_EGAL(a, b); }
bool DOUBLE_EGAL(double a, double b) { return std::fabs(a - b) < 1e-20; }
bool F1_DIFF_F2(float a, float b) { return !FLOAT_EGAL(a, b); }
bool F1_INF_F2(float a, float b) { return a < b; }
bool F1_INFEGAL_F2(float a, float b) { return a <= b; }
bool F1_SUP_F2(float a, float b) { return a > b; }
bool F1_SUPEGAL_F2(float a, float b) { return a >= b; }

void SET_Bitlonglong(long long* word, char bit, char on) {
    if (bit < 0 || bit > 63) return;
    const unsigned long long m = 1ULL << bit;
    unsigned long long w = static_cast<unsigned long long>(*word);
    w = on ? (w | m) : (w & ~m);
    *word = static_cast<long long>(w);
}

bool TestBitlonglong(long long word, char bit) {
    if (bit < 0 || bit > 63) return false;
    return (static_cast<unsigned long long>(word) >> bit) & 1ULL;
}

void MES_INTEGER(long value, char width, char* text) {
    int w = width;
    if (w < 1) {
        text[0] = 0;
        return;
    }
    if (w > static_cast<int>(cCap) - 1) w = static_cast<int>(cCap) - 1;
    unsigned long long m = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                     : static_cast<unsigned long long>(value);
    text[0] = value < 0 ? '-' : ' ';
    for (int i = w - 1; i >= 1; --i) {
        text[i] = static_cast<char>('0' + m % 10);
        m /= 10;
    }
    text[w] = 0;
}
