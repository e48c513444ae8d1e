// Channel scaling: the derived per-channel arrays, the transfer functions, the conversion of
// stream, memory and reference-curve codes into display codes, and the channel labels.
// Main thread; the fast thread reads the arrays and calls the conversions per sample.
#include "core/echelle_voie.h"

#include <cmath>
#include <cstdio>

#include "acquisition/board_tables.h"
#include "core/format_valeur.h"
#include "core/varconf.h"
#include "power/services.h"
#include "storage/services.h"

float MinVoie[NB_VOIE];
float MaxVoie[NB_VOIE];
float MinVoieMem[NB_VOIE];
float MaxVoieMem[NB_VOIE];
char VraiFormatISO[NB_VOIE];
char PositionPointFormatage[NB_VOIE];
signed char ExpoFormatage[NB_VOIE];
float CoefGainDirect[NB_VOIE];
float DecalCANDirect[NB_VOIE];
float CoefGainMem[NB_VOIE];
float DecalCANMem[NB_VOIE];

namespace {

bool VoieValide(char ch) { return ch >= 0 && ch < NB_VOIE; }

// Function kind of an input channel; function channels and unknown channels have none.
char FonctionDe(char ch) {
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return cSansFonction;
    return Config.TypeFonction[static_cast<int>(ch)];
}

// Step 3 of the conversions: the physical value as a code over MinVoie..MaxVoie.
unsigned short CodeAffichage(char ch, float v) {
    const int c = static_cast<int>(ch);
    const double d = (static_cast<double>(v) - MinVoie[c]) * 65536.0 /
                     (static_cast<double>(MaxVoie[c]) - MinVoie[c]);
    if (std::isnan(d) || d < 0) return 0;
    if (d >= 65535) return 65535;
    return static_cast<unsigned short>(d);
}

}  // namespace

float CAL_FONCTION(char ch, float x) {
    const char f = FonctionDe(ch);
    if (f == cSansFonction || f == cACapteurLog) return x;
    if (!VALID_VOIE_EPA(ch)) return x;   // channels taken by power analysis: no function
    const int c = static_cast<int>(ch);
    const float a = Config.CoeffFoncA[c];
    const float b = Config.CoeffFoncB[c];
    const float cc = Config.CoeffFoncC[c];
    const float d = Config.CoeffFoncD[c];
    switch (f) {
    case cChangUnit:
        if (FLOAT_EGAL(b, a)) return cc;
        return cc + (x - b) * (cc - d) / (b - a);
    case cAXpB:
        return a * x + b;
    case cAIXIpB:
        return a * std::fabs(x) + b;
    case cAX2pB:
        return a * x * x + b * x + cc;
    case cALogXB:
        return a * std::log(x) + b;
    case cAVXpB:
        return a * std::sqrt(std::fabs(d * x + cc)) + b;
    case cAExp:
        return a * std::exp(cc * x) + b;
    case cAINVXpB:
        return a * (FLOAT_EGAL(x, 0.0f) ? 1e9f : 1.0f / x) + b;
    default:
        return x;
    }
}

unsigned short CALC_CONS_DIRECT(char ch, unsigned short code) {
    if (!VoieValide(ch)) return 0;
    const int c = static_cast<int>(ch);
    float v = (static_cast<float>(code) - DecalCANDirect[c]) * CoefGainDirect[c];
    v = CAL_FONCTION(ch, v);
    return CodeAffichage(ch, v);
}

unsigned short CALC_CONS_DMODE(char ch, unsigned short code, char mode) {
    if (mode == 0) return CALC_CONS_DIRECT(ch, code);
    if (!VoieValide(ch)) return 0;
    const int c = static_cast<int>(ch);
    if (mode == 2 && code == 65535) return 65535;   // empty marker of a reference curve
    float v;
    if (c >= NB_VOIE_ANALOGIQUE) {
        v = (static_cast<float>(code) - DecalCANDirect[c]) * CoefGainDirect[c];
    } else if (mode == 2) {
        v = (static_cast<float>(code) - BlocReference.DecalCAN[c]) * BlocReference.CoeffCalibre[c];
        v = CAL_FONCTION(ch, v);
    } else {
        v = (static_cast<float>(code) - DecalCANMem[c]) * CoefGainMem[c];
        v = CAL_FONCTION(ch, v);
    }
    const unsigned short d = CodeAffichage(ch, v);
    if (mode == 2 && d == 65535) return 65534;
    return d;
}

void Mess_Voie(char* text, char ch) {
    const int c = static_cast<uint8_t>(ch);
    if (c >= NB_VOIE_ANALOGIQUE) {
        std::snprintf(text, 8, "F %c", c < NB_VOIE ? 'A' + (c - PREMIERE_VOIE_FONCTION) : '?');
        return;
    }
    int slot = 7;
    for (int s = 0; s < 8; ++s) {
        if (c < NoVoieMaxParCarte[s]) {
            slot = s;
            break;
        }
    }
    const int premiere = slot == 0 ? 0 : NoVoieMaxParCarte[slot - 1];
    int numero = c - premiere + 1;
    if (numero < 0 || numero > 99) numero = 0;
    std::snprintf(text, 8, "%c%2d", 'A' + slot, numero);
}

void COHER_FONC_XY(char /*i*/) {}

void CALCUL_FONC_XY(char i) {
    if (i < 0 || i >= 24) return;
    CALCUL_FLOAT(static_cast<char>(PREMIERE_VOIE_FONCTION + i));
}
