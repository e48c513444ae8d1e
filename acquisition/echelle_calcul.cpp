// Channel limits and display format (range and zero limited by input and board kind, physical
// minimum and maximum, exponent and decimals), the inverse transfer functions, physical value to
// stream code, the re-application of a channel everywhere, the channel names and the stepping
// from one channel to the next. Main thread (TCP/IP thread during the start-up); the fast thread
// reads the arrays.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/board_tables.h"
#include "acquisition/echelle_calcul.h"
#include "acquisition/reglage_entree.h"
#include "app/coherence.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/option_vars.h"
#include "core/reglages_utilisateur.h"
#include "display/reticule.h"
#include "display/reticule_papier.h"
#include "platform/settle.h"
#include "core/varconf.h"
#include "power/services.h"
#include "settings/services.h"

float TabCalNorm[55] = {
    0, 1e-3f, 2e-3f, 5e-3f, 0.01f, 0.02f, 0.05f, 0.1f,
    0.2f, 0.5f, 1.0f, 2.0f, 5.0f, 10.0f, 20.0f, 50.0f,
    100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f, 20000.0f,
    50000.0f, 100000.0f, 200000.0f, 500000.0f, 1000000.0f, 2000000.0f, 5000000.0f, 1e7f,
    2e7f, 5e7f, 1e8f, 2e8f, 5e8f, 1e9f, 2e9f, 5e9f,
    1e10f, 2e10f, 5e10f, 1e11f, 2e11f, 5e11f, 1e12f, 2e12f,
    5e12f, 1e13f, 2e13f, 5e13f, 1e14f, 2e14f, 5e14f,
};
float VraiRangeVoie[NB_VOIE];
float VraiZeroVoie[NB_VOIE];
char ChanPlus = 0;

namespace {

// Range and zero limits by input kind: standard, twelve-channel board, gauge board.
const float TabMinRange[10] = {0.001f, 0.001f, 20, 20, 10, 1, 10, 20, 1000, 10};
const float TabMaxRange[10] = {1000, 1000, 5000, 5000, 200000, 10, 10000000, 5000, 1000, 100};
const float TabMinZero[10] = {-500, -500, -200, -200, 0, -10, 0, -200, 1000, 0};
const float TabMaxZero[10] = {500, 500, 4000, 4000, 200000, 10, 10000000, 2000, 1000, 100};
const float TabMinRangeMux[12] = {0.001f, 0.001f, 10, 20, 10, 1, 10, 20, 10, 10, 20, 20};
const float TabMaxRangeMux[12] = {50, 50, 5000, 5000, 200000, 10, 10000000, 5000, 10, 100, 5000, 5000};
const float TabMinZeroMux[12] = {-25, -25, -2000, -2000, 0, -10, 0, -200, 0, 0, -2000, -2000};
const float TabMaxZeroMux[12] = {25, 25, 5000, 5000, 200000, 10, 10000000, 2000, 10, 100, 5000, 5000};
const float TabMinRangeJauge[8] = {0.001f, 0.001f, 20, 20, 10, 1000, 10, 20};
const float TabMaxRangeJauge[8] = {50, 50, 5000, 5000, 200000, 50000, 10000000, 5000};
const float TabMinZeroJauge[8] = {-25, -25, -200, -200, 0, -50000, 0, -200};
const float TabMaxZeroJauge[8] = {25, 25, 4000, 4000, 200000, 50000, 10000000, 4000};

struct Limites {
    float minRange, maxRange, minZero, maxZero;
};

bool Libre(char ch) { return ch >= NB_VOIE_ANALOGIQUE || VALID_VOIE_EPA(ch); }

char Fonction(char ch) {
    return ch >= 0 && ch < NB_VOIE_ANALOGIQUE && Libre(ch)
               ? Config.TypeFonction[static_cast<int>(ch)]
               : static_cast<char>(0);
}

Limites LimitesStandard(int t) {
    if (t < 0 || t > 9) t = cPT100;   // probe kinds beyond the table: as PT100
    return {TabMinRange[t], TabMaxRange[t], TabMinZero[t], TabMaxZero[t]};
}

Limites LimitesDeVoie(char ch) {
    const int c = static_cast<uint8_t>(ch);
    if (c >= NB_VOIE_ANALOGIQUE) return {1e-9f, 5e14f, -5e14f, 5e14f};
    const int t = Config.TypeEntree[c];
    const char f = Config.TypeFonction[c];
    if (f != cSansFonction || (t == cTension && Config.Dc_Rms_DI[c] >= 2)) return {1e-9f, 5e14f, -5e14f, 5e14f};
    const uint8_t slot = CARTE_ENTREE(static_cast<uint8_t>(ch));
    const char carte = slot < 8 ? PresenceCarte[slot] : static_cast<char>(cPasDeCarte);
    switch (carte) {
    case cCarteRapide:
    case cCarteVKR58:
    case cCarteVKR63:
        return LimitesStandard(t);
    case cCarteJauge:
        if (t >= 0 && t < 8) return {TabMinRangeJauge[t], TabMaxRangeJauge[t], TabMinZeroJauge[t], TabMaxZeroJauge[t]};
        return LimitesStandard(t);
    case cCarte1000V:
        if (t == cTension) return {0.1f, 4000, -2000, 2000};
        return LimitesStandard(t);
    case cCarteCANLIN:
        return {1, 100000, -100000, 50000};
    default:
        if (t < 0 || t > 11) return LimitesStandard(0);
        return {TabMinRangeMux[t], TabMaxRangeMux[t], TabMinZeroMux[t], TabMaxZeroMux[t]};
    }
}

float Borne(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

// Steps 1 to 6 of CALCUL_FLOAT: limits and display format.
void LimitesEtFormat(char ch) {
    const int c = static_cast<uint8_t>(ch);
    COPIER_RANGE(ch);
    const float r = VraiRangeVoie[c];
    const float z = VraiZeroVoie[c];
    const int p = Config.PositionEcran[c];
    const bool entree = c < NB_VOIE_ANALOGIQUE;
    const bool libre = Libre(ch);
    const char kind = entree && libre ? Config.TypeEntree[c] : static_cast<char>(cTension);
    const char f = Fonction(ch);
    if (libre) {
        MinVoie[c] = z - static_cast<float>(p + 100) * r / 200.0f;
        MaxVoie[c] = MinVoie[c] + r;
    } else {
        MinVoie[c] = -500;
        MaxVoie[c] = 500;
    }
    MinVoieMem[c] = MinVoie[c];
    if (f == cACapteurLog) {
        MaxVoie[c] = Config.CoeffFoncA[c];
        MinVoie[c] = Config.CoeffFoncA[c] -
                     static_cast<float>(Config.NombreDecadeLogarithme[c]) * Config.CoeffFoncD[c];
    }
    MaxVoieMem[c] = MaxVoie[c];

    char format;
    switch (Config.FormatageISO[c]) {
    case 1: format = cFormatExpo; break;
    case 2: format = cFormatFixe; break;
    default: format = cFormatNormal; break;
    }
    if (entree && f == cSansFonction) {
        static const char parKind[12] = {0, 0, 1, 1, 0, 3, 3, 1, 0, 0, 1, 1};
        format = kind >= 0 && kind < 12 ? parKind[static_cast<int>(kind)] : static_cast<char>(cFormatNormal);
    }
    if (f == cACapteurLog) format = cFormatExpo;
    VraiFormatISO[c] = format;

    double a = std::fmax(std::fabs(static_cast<double>(MinVoie[c])), std::fabs(static_cast<double>(MaxVoie[c])));
    if (!std::isfinite(a)) a = 1;
    int e = 0;
    for (int i = 0; i < 101 && a >= 10; ++i) {
        a /= 10;
        ++e;
    }
    while (a < 1 && e > -100) {
        a *= 10;
        --e;
    }
    int k = 0;
    while (e < 0) {
        e += 3;
        --k;
    }
    while (e > 2) {
        e -= 3;
        ++k;
    }
    int decimales = 3 - e;
    if (entree && f == cSansFonction && k == -2) {
        k = -1;
        decimales = 3;
    }
    if ((format == cFormatThermo || format == cFormatFixe) && k != 0) {
        k = 0;
        decimales = 0;
    }
    PositionPointFormatage[c] = static_cast<char>(decimales);
    ExpoFormatage[c] = static_cast<signed char>(k);
}

// A channel stepped into the numbers between the fitted inputs and the function channels goes
// on to the first function channel when stepping up with the functions shown, else back to the
// last input; never past channel 95.
int HorsDuTrou(int c, bool avance) {
    if (c >= Entree_Maximum && c < NB_VOIE_ANALOGIQUE) {
        if (avance && Config.OnOffPap.ValiditeFonction)
            c = PREMIERE_VOIE_FONCTION;
        else
            c = Entree_Maximum > 0 ? Entree_Maximum - 1 : 0;
    }
    return c > 95 ? 95 : c;
}

}  // namespace

void COHER_RANGE(char ch) {
    if (ch < 0 || ch >= NB_VOIE) return;
    const int c = ch;
    const Limites l = LimitesDeVoie(ch);
    // A value that is not a finite float takes 1 (range) or 0 (zero), not the nearest limit;
    // it is taken before the limits, so the result is always inside them.
    const float r = VraiRangeVoie[c];
    const float z = VraiZeroVoie[c];
    VraiRangeVoie[c] = Borne(std::isfinite(r) ? r : 1.0f, l.minRange, l.maxRange);
    VraiZeroVoie[c] = Borne(std::isfinite(z) ? z : 0.0f, l.minZero, l.maxZero);
}

void COPIER_RANGE(char ch) {
    if (ch < 0 || ch >= NB_VOIE) return;
    VraiRangeVoie[static_cast<int>(ch)] = Config.RangVoie[static_cast<int>(ch)];
    VraiZeroVoie[static_cast<int>(ch)] = Config.ZerPosVoie[static_cast<int>(ch)];
    COHER_RANGE(ch);
}

void SAUVER_RANGE(char ch) {
    if (ch < 0 || ch >= NB_VOIE) return;
    RANGE_VOIE(static_cast<int>(ch), VraiRangeVoie[static_cast<int>(ch)]);
    ZERO_VOIE(static_cast<int>(ch), VraiZeroVoie[static_cast<int>(ch)]);
}

void CALCUL_FLOAT(char ch) {
    if (ch < 0 || ch >= NB_VOIE) return;
    LimitesEtFormat(ch);
    CALCUL_COEF(ch);
}

void MOD_MEMOIRE_ENTREE(char ch) {
    if (ch < 0 || ch >= NB_VOIE) return;
    LimitesEtFormat(ch);
}

float CALCUL_EN_VOLT(char ch, float y) {
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE || !Libre(ch)) return y;
    const int c = ch;
    const float A = Config.CoeffFoncA[c], B = Config.CoeffFoncB[c];
    const float C = Config.CoeffFoncC[c], D = Config.CoeffFoncD[c];
    const float u = FLOAT_EGAL(A, 0) ? y - B : (y - B) / A;
    float x = y;
    switch (Config.TypeFonction[c]) {
    case cChangUnit:
        // A line of no slope (C = D or B = A) has no inverse: its abscissa B.
        if (FLOAT_EGAL(C, D) || FLOAT_EGAL(B, A))
            x = B;
        else
            x = (y - C) / ((C - D) / (B - A)) + B;
        break;
    case cAXpB: x = u; break;
    case cAIXIpB: x = std::fabs(u); break;
    case cAX2pB:
        if (FLOAT_EGAL(B, 0)) {
            // Mends sqrt(|y / A|), which ignored C of A x2 + C: the inverse must take C off first.
            x = FLOAT_EGAL(A, 0) ? 0 : std::sqrt(std::fabs((y - C) / A));
        } else if (FLOAT_EGAL(A, 0)) {
            x = 0;
        } else {
            const float R = std::sqrt(std::fabs(B * B - 4 * A * (C - y)));
            const float r1 = (R - B) / (2 * A);
            const float r2 = (-B - R) / (2 * A);
            x = std::fabs(r2) > std::fabs(r1) ? r2 : r1;
        }
        break;
    case cALogXB: x = std::exp(u); break;
    case cAVXpB: x = FLOAT_EGAL(D, 0) ? u * u - C : (u * u - C) / D; break;
    case cAExp: x = FLOAT_EGAL(C, 0) ? std::log(u) : std::log(u) / C; break;
    case cAINVXpB: x = FLOAT_EGAL(u, 0) ? 1e9f : 1 / u; break;
    default: x = y; break;
    }
    if (Config.TypeEntree[c] == cShunt) x *= Config.Shunt_New[c];
    return x;
}

unsigned short RECUP_CAN(char ch, float y) {
    if (ch < 0 || ch >= NB_VOIE) return 0;
    const int c = ch;
    double x = y;
    if (Fonction(ch) != cSansFonction) {
        x = CALCUL_EN_VOLT(ch, y);
        if (c < NB_VOIE_ANALOGIQUE && Config.TypeEntree[c] == cShunt && Config.Shunt_New[c] != 0)
            x /= Config.Shunt_New[c];
    }
    const double code = x / CoefGainDirect[c] + DecalCANDirect[c];
    if (std::isnan(code) || code < 0) return 0;
    if (code > 65535) return 65535;
    return static_cast<unsigned short>(code);
}

void INIT_ATTENUATEUR() {
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) EtatAtt[ch] = 255;
}

void MOD_TOTAL_ENTREE(char ch) {
    if (ch < 0 || ch >= NB_VOIE) return;
    if (ch >= NB_VOIE_ANALOGIQUE) {
        COHER_FONC_XY(static_cast<char>(ch - PREMIERE_VOIE_FONCTION));
        CALCUL_FONC_XY(static_cast<char>(ch - PREMIERE_VOIE_FONCTION));
        CALCUL_TRIG_LCD(ch);
        CALCUL_AFF_TRIGGER_IMP(ch);
        return;
    }
    COHER_ENTREE(static_cast<uint8_t>(ch));
    CALCUL_FLOAT(ch);
    CALCUL_TRIG_LCD(ch);
    MODIF_ENT_HARD(ch);
    CentreGround[static_cast<int>(ch)] = RECUP_CAN(ch, 0);
    SleepSettleMicros(20000);   // the input settles before its first reading
    if (Vezezivo) RETIC_VEZEZIVO();
    CALCUL_AFF_TRIGGER_IMP(ch);
}

void MODIF_ENTREE() { MOD_TOTAL_ENTREE(Entree_Courante); }

void INIT_ENTREE() {
    const int fin = Entree_Maximum + NombreVoieFictive;
    for (int ch = 0; ch < fin && ch < NB_VOIE_ANALOGIQUE; ++ch)
        MOD_TOTAL_ENTREE(static_cast<char>(ch));
    INIT_CALCUL_TRIG_LCD();
}

void TR_NOM_VOIE_NORMAL(char* text, char ch) {
    text[0] = 0;
    if (ch < 0 || ch >= NB_VOIE) return;
    const char* nom = Config.NomVoie[static_cast<int>(ch)];
    size_t n = strnlen(nom, 26);
    while (n > 0 && nom[n - 1] == ' ') --n;
    memcpy(text, nom, n);
    text[n] = 0;
}

void CHANGE_ChanPlus(char* ch) {
    int c = static_cast<uint8_t>(*ch);
    const int pas = ChanPlus;
    ChanPlus = 0;
    const bool avance = pas < 15;
    if (avance) {
        c += 1;
    } else {
        c -= 30 - pas;
        if (c < 0) c = 0;
    }
    const int premiere = NOMBRE_VOIE_EPA();
    if (c < premiere) c = premiere;
    *ch = static_cast<char>(HorsDuTrou(c, avance));
}

void CHANGE_ChanPlus_AvecEPA(char* ch, char epa) {
    int c = static_cast<uint8_t>(*ch);
    const int pas = ChanPlus;
    ChanPlus = 0;
    const bool avance = pas <= 27;
    if (avance)
        c += pas;
    else
        c -= 30 - pas;
    if (c < 0) c = 0;
    if (epa != 0) {
        const int n = Config.C.SavNbParametres;
        if (c > n) c = n;
    } else {
        c = HorsDuTrou(c, avance);
    }
    *ch = static_cast<char>(c);
}
