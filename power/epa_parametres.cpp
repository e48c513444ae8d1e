// Power-analysis parameter table: from each packed descriptor the parameter's name, unit,
// scale (value of one code step) and span, and from the latest results its 16-bit code, the
// form in which the acquisition, files, displays and triggers handle it; value texts.
// INIT_GLOBAL runs in the coherence pass (user-interface or remote thread); CALCUL_INST_EPA runs
// on the acquisition and user-interface threads while the results are written, without a lock.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/etat_partage.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/scroll.h"
#include "paper/nom_voie.h"
#include "power/epa_calcul.h"
#include "power/services.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/message_text.h"
#include "ui/messages.h"

// Turns packed descriptors into scales, results into codes and codes into text. INIT_PARAM fills
// the span, unit and Coef_Epa of a parameter, which CALCUL_INST_EPA, CAL_VAL_EPA and the text
// functions then rely on. For computed quantities the physical value is the signed code times
// Coef_Epa, so the scales in INIT_PARAM and the divisions in CALCUL_INST_EPA must change together.
// While a recorded graph is shown, names, units and scale come from BlocEPACourant instead of the
// live tables.
char Mes_Param[NB_PARAM_EPA][14];
// Physical value of one code step, in the unit held in UniteEpa.
float Coef_Epa[NB_PARAM_EPA];
// Latest code with its sign as a plain int; Valeur_Epa holds the same code as 16 unsigned bits.
int ValInst_EPA[NB_PARAM_EPA];

namespace {

// Quantity field of the descriptor; it decides how the other fields are read.
enum : uint32_t { kU = 0, kI = 1, kPuis = 2, kEnergie = 3, kFP = 4, kFreq = 5, kHarm = 6, kEntree = 7, kLogique = 8 };
// Type field for voltages and currents. Power and power factor number their types differently.
enum : uint32_t { tRms = 0, tDc = 1, tPk = 2, tCf = 3, tThd = 4, tDf = 5, tFun = 6 };

// Kept under 32767 so that a saturated code still fits in a signed 16-bit word.
constexpr int kCodeMax = 32000;

// Unit exponents count thousands: u = 1 gives 1000 and u = -1 gives 0.001.
double Puiss10(int u) { return std::pow(10.0, 3 * u); }

t_ParamEPA Desc(int k) { return BitValeur[k]; }

// Phases of the network totals: 2 for the split phase, 3 otherwise.
float PhasesTotal() { return Config.C.NbPhase == 1 ? 2.0f : 3.0f; }

void Unite(int k, const char* texte) {
    std::snprintf(UniteEpa[k], sizeof UniteEpa[k], "%s", texte);
}

// Prefix letter of exponent u followed by a unit text.
void UnitePrefixe(int k, signed char u, const char* texte) {
    char b[8];
    // Exponent 0 sits at index 4 of the prefix table and takes no letter.
    if (u == 0) std::snprintf(b, sizeof b, "%s", texte);
    else std::snprintf(b, sizeof b, "%c%s", CalTab_Format(u + 4), texte);
    Unite(k, b);
}

// A computed value into a code: truncated toward zero, held to +-32000, NaN gives 0.
int Saturer(double v) {
    if (!std::isfinite(v)) return v > 0 ? kCodeMax : (v < 0 ? -kCodeMax : 0);
    // The bounds are tested before the cast because converting a double outside the range of int
    // is undefined.
    if (v > kCodeMax) return kCodeMax;
    if (v < -kCodeMax) return -kCodeMax;
    return static_cast<int>(v);
}

// Angle a (radians) brought into -180..180 degrees.
double Degres(double a) {
    // fmod leaves a value between -360 and 360, so one turn added or removed is enough: 3 pi / 2
    // gives 270, then -90.
    double d = std::fmod(a * 180.0 / M_PI, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d;
}

// Names and units of recorded data come from the recording's block.
bool DonneesEnregistrees() {
    return ContexteIHM.TypeIHM == cIHMGraphique && ContexteGraphique.PageGraphique == 4 &&
           ContexteGraphique.TypeGraphe == cGrapheMem;
}

// Decimals shown, in keeping with the code step where that step is fixed: one for steps of 0.1,
// three for the crest factor's 0.001. Voltages, currents, powers and energies follow the precision
// tables of their network.
int Decimales(int k) {
    const t_ParamEPA d = Desc(k);
    const int x = RESEAU_PARAM(static_cast<char>(k));
    switch (d.GrandeurEPA()) {
        case kU:
        case kI:
            switch (d.TypeEPA()) {
                case tThd:
                case tDf: return 1;
                case tCf: return 3;
                default:
                    if (d.GrandeurEPA() == kU) return PrecisionV[x];
                    return d.VoieEPA() == 3 ? PrecisionATot[x] : PrecisionA[x];
            }
        case kPuis: return PrecisionWTot[x];
        case kEnergie: return PrecisionEn[x];
        case kHarm: return 1;
        default: return 3;
    }
}

// True when a power factor parameter is shown as an angle in degrees. INIT_PARAM uses it for the
// scale and the texts for their format, and CALCUL_INST_EPA tests the same conditions one by one;
// they must agree or the code would be read with the wrong step.
bool EstAngle(const t_ParamEPA& d) {
    return d.GrandeurEPA() == kFP && d.TypeEPA() != 0 && d.ChgUnite() == 1 && MOT_CONNEXION() != 258;
}

}  // namespace

// NombreDeReseau is the highest network index, not a count, so 0 means a single network. A
// descriptor naming a higher network falls back to network 0.
int RESEAU_PARAM(char k) {
    const int x = static_cast<int>(BitValeur[static_cast<uint8_t>(k) % NB_PARAM_EPA].Reseau_12());
    return x > NombreDeReseau ? 0 : x;
}

// Physical limits of the displayed range: span 0..600 with codes 2500 and 7500 gives 150 and 450.
// Either pointer may be null, and an index outside the table gives 0 and 0. A plain input takes
// its channel limits directly, without the range codes.
void CALCUL_MINMAX_EPA(float* min, float* max, char kc) {
    const int k = static_cast<uint8_t>(kc);
    if (k >= NB_PARAM_EPA) {
        if (min) *min = 0.0f;
        if (max) *max = 0.0f;
        return;
    }
    const t_ParamEPA d = Desc(k);
    if (d.GrandeurEPA() == kEntree) {
        const int e = static_cast<int>(d.EntreeEPASup()) % NB_VOIE;
        if (min) *min = MinVoie[e];
        if (max) *max = MaxVoie[e];
        return;
    }
    const float s = ValMaxEpa[k] - ValMinEpa[k];
    if (min) *min = ValMinEpa[k] + s * Config.C.ZoomEPAMin[k] / 10000.0f;
    if (max) *max = ValMinEpa[k] + s * Config.C.ZoomEPAMax[k] / 10000.0f;
}

// Converts a code into a position in the displayed range, from 0 at the bottom to 65535 at the
// top. With a range of 0..100 and a step of 0.005, code 10000 is 50, hence 32768. An empty or
// inverted range gives 0, an index outside the table 65535.
unsigned short CAL_VAL_EPA(char kc, unsigned short code) {
    const int k = static_cast<uint8_t>(kc);
    if (k >= NB_PARAM_EPA) return 65535;
    float lo = 0.0f, hi = 0.0f;
    CALCUL_MINMAX_EPA(&lo, &hi, kc);
    if (!(hi > lo)) return 0;
    // Recorded data are read with the scale they were recorded with.
    float coef = Coef_Epa[k];
    // A recorded scale of 0 counts as absent, and the live one is used.
    const float enregistre = BlocEPACourant.Param[k].Coef_Ep_Mem;
    if (DonneesEnregistrees() && enregistre != 0.0f) coef = enregistre;
    // The 16 bits are read back as signed, so 65535 stands for -1.
    const double v = static_cast<int16_t>(code) * static_cast<double>(coef);
    const double d = (v - lo) * 65536.0 / (static_cast<double>(hi) - lo);
    // Written as a negation so that a NaN also gives 0.
    if (!(d > 0)) return 0;
    if (d >= 65535) return 65535;
    return static_cast<unsigned short>(d);
}

// Chooses the energy step from the larger absolute limit of the displayed range: -1000..1000 gives
// 1000 / 32768, about 0.0305. A range of zero width at 0 gets 1 / 32768, which keeps the step
// usable as a divisor. The index must be below NB_PARAM_EPA, as the write is not checked.
void CALCUL_COEF_ENERGIE(char k) {
    float lo = 0.0f, hi = 0.0f;
    CALCUL_MINMAX_EPA(&lo, &hi, k);
    const float m = std::fmax(std::fabs(lo), std::fabs(hi));
    Coef_Epa[static_cast<uint8_t>(k)] = m > 0.0f ? m / 32768.0f : 1.0f / 32768.0f;
}

// Works out unit, step and full span from the descriptor. The results are stored together at the
// end, and energy then gets its real step from them.
void INIT_PARAM(char kc) {
    const int k = static_cast<uint8_t>(kc);
    if (k >= NB_PARAM_EPA) return;
    const t_ParamEPA d = Desc(k);
    const int x = RESEAU_PARAM(kc);
    const float* c = CoefEPA[x];
    const int p = d.VoieEPA();
    const bool total = p == 3;
    // Samples per second from a period in microseconds: the default of 200 gives 5000.
    const int fs = 1000000 / (PeriodeBase_EPA > 0 ? PeriodeBase_EPA : 200);
    for (int n = 0; n <= x; ++n) {
        float somme = 0.0f;
        for (int q = 0; q < 3; ++q) {
            // Voltage step times current step, divided by the samples per second and the 3600
            // seconds of an hour, is the energy of one sample in watt-hours. Slot 3 receives the
            // sum of the three phases.
            CoefPuissance[n][q] = CoefEPA[n][2 * q] * CoefEPA[n][2 * q + 1] / static_cast<float>(fs) / 3600.0f;
            somme += CoefPuissance[n][q];
        }
        CoefPuissance[n][3] = somme;
    }
    // Steps alternate voltage and current by phase, so the current of phase index 1 is entry 3.
    const int i = 2 * p + (d.GrandeurEPA() == kI ? 1 : 0);
    float coef = 1.0f, lo = 0.0f, hi = 0.0f;
    UniteEpa[k][0] = '\0';
    switch (d.GrandeurEPA()) {
        case kU:
        case kI: {
            float max;
            if (d.GrandeurEPA() == kU) {
                Unite(k, MessUniteV[x]);
                coef = static_cast<float>(c[i] / Puiss10(UnitV[x]));
                max = ValMaxEPAV[x];
                if (total) coef = static_cast<float>(c[0] / Puiss10(UnitV[x]));
            } else if (!total) {
                Unite(k, MessUniteA[x]);
                coef = static_cast<float>(c[i] / Puiss10(UnitA[x]));
                max = ValMaxEPAI[x];
            } else {
                Unite(k, MessUniteATot[x]);
                // The total current covers the sum of the phases, hence a step two or three times
                // that of one phase.
                coef = static_cast<float>(PhasesTotal() * c[1] / Puiss10(UnitATot[x]));
                max = ValMaxEPAITot[x];
            }
            hi = max;
            // Adjusts the RMS scale already set: DC gets a tenth of the span on both sides of zero
            // and the peak twice the span, while the ratios replace both step and unit.
            switch (d.TypeEPA()) {
                case tDc: lo = -max / 10.0f; hi = max / 10.0f; break;
                case tPk: hi = 2.0f * max; break;
                case tCf: coef = 0.001f; hi = 10.0f; UniteEpa[k][0] = '\0'; break;
                case tThd: coef = 0.1f; hi = 600.0f; Unite(k, "%"); break;
                case tDf: coef = 0.1f; hi = 100.0f; Unite(k, "%"); break;
                default: break;
            }
            break;
        }
        case kPuis: {
            static const char* const mess[4] = {"W", "VAR", "VA", "VAR"};
            const int t = d.TypeEPA() & 3;
            if (total) {
                UnitePrefixe(k, UnitWTot[x], mess[t]);
                // The factor 16384 undoes the division by 16384 in CALCUL_INST_EPA. With steps of
                // 0.01 and 0.001 and no prefix, one phase gets 0.16384 per code.
                coef = static_cast<float>(c[0] * PhasesTotal() * c[1] * 16384.0 / Puiss10(UnitWTot[x]));
                hi = ValMaxEPAWTot[x];
            } else {
                UnitePrefixe(k, UnitW[x], mess[t]);
                coef = static_cast<float>(c[2 * p] * c[2 * p + 1] * 16384.0 / Puiss10(UnitW[x]));
                hi = ValMaxEPAW[x];
            }
            lo = -hi;
            break;
        }
        case kEnergie:
            UnitePrefixe(k, total ? UnitEnTot[x] : UnitEn[x], "WH");
            hi = total ? ValMaxEPAEnTot[x] : ValMaxEPAEn[x];
            lo = -hi;
            break;
        case kFP:
            if (EstAngle(d)) {
                // 180 / 0.018 is 10000 codes, and below 1 / 0.0004 is 2500, so both forms stay
                // well inside the saturation limit.
                coef = 0.018f;
                lo = -180.0f;
                hi = 180.0f;
                Unite(k, "\xB0");
            } else {
                coef = 0.0004f;
                lo = -1.0f;
                hi = 1.0f;
            }
            break;
        case kFreq:
            // The full scale corresponds to 30000, 30000 and 20000 codes respectively, under the
            // 32000 limit.
            switch (Config.C.FreqParDef) {
                case 1: coef = 1.0f / 60.0f; hi = 500.0f; break;
                case 2: coef = 0.04f; hi = 1200.0f; break;
                default: coef = 0.005f; hi = 100.0f; break;
            }
            Unite(k, "Hz");
            break;
        case kHarm:
            coef = 0.1f;
            hi = 600.0f;
            Unite(k, "%");
            break;
        case kEntree: {
            Unite(k, "az");
            const int e = static_cast<int>(d.EntreeEPASup()) % NB_VOIE;
            lo = MinVoie[e];
            hi = MaxVoie[e];
            // The channel's limits are spread over the whole unsigned 16-bit code, so 0 is the
            // lower limit and 65535 the upper.
            coef = (hi - lo) / 65535.0f;
            break;
        }
        default:
            coef = 1.0f;
            hi = 65535.0f;
            break;
    }
    ValMinEpa[k] = lo;
    ValMaxEpa[k] = hi;
    Coef_Epa[k] = coef;
    // Must come after the three stores: it reads the span just written and replaces the
    // provisional step of 1.
    if (d.GrandeurEPA() == kEnergie) CALCUL_COEF_ENERGIE(kc);
}

void INIT_GLOBAL() {
    for (int k = 0; k < NB_PARAM_EPA; ++k) INIT_PARAM(static_cast<char>(k));
}

// Turns the latest result of one parameter into its code, stored signed in ValInst_EPA and as 16
// bits in Valeur_Epa. INIT_PARAM must have set the step first.
void CALCUL_INST_EPA(char kc) {
    const int k = static_cast<uint8_t>(kc);
    if (k >= NB_PARAM_EPA) return;
    const t_ParamEPA d = Desc(k);
    const int x = RESEAU_PARAM(kc);
    const int p = d.VoieEPA();
    const bool total = p == 3;
    // Six channels per network, voltage and current alternating: network 1, phase index 2, current
    // gives 6 + 4 + 1 = 11. The total has no channel here and borrows the first phase for DC,
    // peak, crest factor and distortion.
    const int e = 6 * x + 2 * (p > 2 ? 0 : p) + (d.GrandeurEPA() == kI ? 1 : 0);
    // A step still at 0 is replaced by 1, which avoids a division by zero.
    const float scale = Coef_Epa[k] != 0.0f ? Coef_Epa[k] : 1.0f;
    int code = 0;
    switch (d.GrandeurEPA()) {
        case kU:
        case kI: {
            const int rms = total ? (d.GrandeurEPA() == kU ? ValRMS_U_TOT[x] : ValRMS_I_TOT[x]) : ValRMSEPA_New[e];
            const double thd = ThdFFT[e];
            switch (d.TypeEPA()) {
                case tDc: code = Saturer(MoyenneEPA_New[e]); break;
                case tPk: {
                    const int16_t pk = static_cast<int16_t>(CreteEPA_New[e]);
                    // A peak whose 16 bits read as negative is beyond 32767, so it is held at the
                    // positive limit instead of changing sign.
                    code = pk < 0 ? kCodeMax : Saturer(pk);
                    break;
                }
                // Peak over RMS in steps of 0.001: 1414 over 1000 gives about 1414, read as 1.414.
                // A zero RMS gives 0.
                case tCf: code = ValRMSEPA_New[e] != 0 ? Saturer(CreteEPA_New[e] / static_cast<double>(ValRMSEPA_New[e]) / 0.001) : 0; break;
                case tThd: code = Saturer(thd); break;
                case tDf: {
                    // The distortion is in tenths of a percent of the fundamental, so dividing by
                    // 1000 gives a ratio t. The next line refers it to the whole signal: 1000
                    // gives t = 1, then the square root of 0.5, hence 707, shown as 70.7 %.
                    const double t = thd / 1000.0;
                    code = Saturer(std::sqrt(std::fabs(1.0 - 1.0 / (t * t + 1.0))) * 1000.0);
                    break;
                }
                // The fundamentals are laid out eight per network instead of six, so channel 9 of
                // network 1 is entry 8 + 3 = 11. The total uses its RMS value.
                case tFun: code = Saturer(total ? rms : ValFondEPA[8 * x + (e - 6 * x)]); break;
                default: code = Saturer(rms); break;
            }
            break;
        }
        case kPuis: {
            // Four slots per network, three phases and then the total.
            const int slot = 4 * x + p;
            double v = 0.0;
            switch (d.TypeEPA()) {
                case 0: v = PActive_P[slot]; break;
                case 1: v = PReactive_Q[slot]; break;
                case 2: v = PApparente_S[slot]; break;
                default: v = 0.0; break;
            }
            code = Saturer(v / 16384.0);
            break;
        }
        case kEnergie: {
            const signed char u = total ? UnitEnTot[x] : UnitEn[x];
            // The sum is first brought to the prefixed unit, then divided by the step that
            // CALCUL_COEF_ENERGIE chose.
            code = Saturer(SommeEnergie[x][p] / Puiss10(u) / scale);
            break;
        }
        case kFP: {
            const int slot = 4 * x + p;
            if (MOT_CONNEXION() == 258 || d.TypeEPA() == 0) {
                code = Saturer(FactPuissance_FP[slot] / scale);
                break;
            }
            double a;
            if (d.TypeEPA() == 1) {
                // Angle between current and voltage of the same phase; the total uses the first
                // phase.
                const int u = 6 * x + 2 * (total ? 0 : p);
                a = AngleButter[u + 1] - AngleButter[u];
            } else {
                // Angle between two chosen channels. With several networks the harmonic number
                // field carries the second channel's network plus 2, so 3 means network 1; a value
                // out of range falls back to network 0.
                const int x2 = NombreDeReseau != 0 ? static_cast<int>(d.NumHarm()) - 2 : x;
                const int premier = 6 * x + static_cast<int>(d.VoieHarm() % 6);
                const int second = 6 * (x2 < 0 || x2 > NombreDeReseau ? 0 : x2) + static_cast<int>(d.Voiecos2() % 6);
                a = AngleButter[premier] - AngleButter[second];
            }
            // 90 degrees gives 90 / 0.018 = 5000, and a cosine of 0.5 gives 0.5 / 0.0004 = 1250.
            code = Saturer((d.ChgUnite() == 1 ? Degres(a) : std::cos(a)) / scale);
            break;
        }
        case kFreq: code = Saturer(Freq_Epa[x] / scale); break;
        case kHarm:
            // Harmonics are numbered from 1 within each channel's row, hence the - 1. An index
            // past the end of the table reads entry 0 instead.
            code = Saturer(TabHarmoniqueFFT[(d.VoieHarm() % 6 + 6 * x) * NB_HARM_EPA + d.NumHarm() - 1 < NB_LIGNE_FFT_EPA * NB_HARM_EPA
                                                ? (d.VoieHarm() % 6 + 6 * x) * NB_HARM_EPA + d.NumHarm() - 1
                                                : 0]);
            break;
        case kEntree:
            // A plain input keeps its 16-bit code.
            code = TabLecEntree[d.EntreeEPASup() % NB_VOIE];
            Valeur_Epa[k] = static_cast<uint16_t>(code);
            ValInst_EPA[k] = code;
            return;
        case kLogique:
            code = TabLecEntree[VOIE_LOGIQUE];
            Valeur_Epa[k] = static_cast<uint16_t>(code);
            ValInst_EPA[k] = code;
            return;
        default: break;
    }
    // A negative code is stored as its 16-bit pattern, -1 becoming 65535; CAL_VAL_EPA restores the
    // sign.
    Valeur_Epa[k] = static_cast<uint16_t>(static_cast<int16_t>(code));
    ValInst_EPA[k] = code;
}

// Builds the name from the live descriptor and refreshes Mes_Param, even when buf is null. buf
// needs 32 bytes when full is nonzero and 14 otherwise. An index outside the table gives an empty
// name.
void CALCUL_NOM_PARAM(char* buf, char kc, char, char full) {
    const int k = static_cast<uint8_t>(kc);
    char nom[64] = {};
    if (k < NB_PARAM_EPA) {
        const t_ParamEPA d = Desc(k);
        const int x = RESEAU_PARAM(kc);
        char S[3] = {};
        // The network suffix, such as _A, appears only when there is more than one network.
        if (NombreDeReseau != 0) {
            S[0] = '_';
            S[1] = static_cast<char>('A' + x);
        }
        const char P = "123T"[d.VoieEPA()];
        switch (d.GrandeurEPA()) {
            case kU:
            case kI: {
                static const char types[] = "rmsdc pk cf thddf fun";
                char t[4] = {};
                // Each type takes three characters of the string, the short ones padded with a
                // space that is dropped next. Phase index 0, DC, gives U1dc, or U1_Adc with
                // several networks.
                std::memcpy(t, types + 3 * (d.TypeEPA() % 7), 3);
                if (t[2] == ' ') t[2] = '\0';
                std::snprintf(nom, sizeof nom, "%c%c%s%s", d.GrandeurEPA() == kU ? 'U' : 'I', P, S, t);
                break;
            }
            case kPuis: {
                static const char types[] = "P Q S Qc";
                // Two characters per type, so active power of phase index 0 reads "P 1".
                std::snprintf(nom, sizeof nom, "%.2s%s%c", types + 2 * (d.TypeEPA() & 3), S, P);
                break;
            }
            case kEnergie: std::snprintf(nom, sizeof nom, "E %s%c", S, P); break;
            case kFP: {
                if (MOT_CONNEXION() == 258 || d.TypeEPA() == 0) {
                    std::snprintf(nom, sizeof nom, "PF%s%c", S, P);
                    break;
                }
                char signe[4];
                if (d.ChgUnite() == 1) std::snprintf(signe, sizeof signe, "%c", ConfBase.Langue == 6 ? 'p' : '\xD8');
                else std::snprintf(signe, sizeof signe, "cos");
                if (d.TypeEPA() == 1) {
                    std::snprintf(nom, sizeof nom, "%s%s%c", signe, S, d.VoieEPA() == 3 ? '1' : P);
                } else {
                    // Same decoding of the second network as in CALCUL_INST_EPA, giving a name
                    // made of two channels separated by a slash.
                    const int x2 = NombreDeReseau != 0 ? static_cast<int>(d.NumHarm()) - 2 : x;
                    char a[16], b[16];
                    CAL_NOM_VOIE_EPA(a, static_cast<uint8_t>(6 * x + d.VoieHarm() % 6));
                    CAL_NOM_VOIE_EPA(b, static_cast<uint8_t>(6 * (x2 < 0 || x2 > 3 ? 0 : x2) + d.Voiecos2() % 6));
                    std::snprintf(nom, sizeof nom, "%s%s/%s", signe, a, b);
                }
                break;
            }
            case kFreq: std::snprintf(nom, sizeof nom, "Freq%s", S); break;
            case kHarm:
                // Even channels are voltages and odd ones currents, two per phase: channel 3 with
                // harmonic 5 gives I2.Harm.5 on a single network.
                std::snprintf(nom, sizeof nom, "%c%c%s.Harm.%u", d.VoieHarm() % 2 == 0 ? 'U' : 'I',
                              static_cast<char>('1' + d.VoieHarm() / 2), S, d.NumHarm());
                break;
            case kEntree: {
                char t[64] = {};
                TR_NOM_VOIE_NORMAL(t, static_cast<char>(d.EntreeEPASup() % NB_VOIE));
                int j = 0;
                // Spaces are removed so that more of the channel name survives the cut to 13
                // characters.
                for (int i = 0; t[i] != '\0' && j < static_cast<int>(sizeof nom) - 1; ++i)
                    if (t[i] != ' ') nom[j++] = t[i];
                nom[j] = '\0';
                break;
            }
            case kLogique: std::snprintf(nom, sizeof nom, "%s", POS_MESS(&M_V_LOG_EPA)); break;
            default: break;
        }
        std::snprintf(Mes_Param[k], sizeof Mes_Param[k], "%.13s", nom);
    }
    if (buf != nullptr) {
        if (full != 0) std::snprintf(buf, 32, "%.31s", nom);
        else std::snprintf(buf, 14, "%.13s", nom);
    }
}

// Returns a pointer to shared storage, either the recording's block or Mes_Param. The live name is
// rebuilt at each call, so copy the text if it must outlast a later update.
const char* MES_PARAM(char k) {
    const int i = static_cast<uint8_t>(k) % NB_PARAM_EPA;
    if (DonneesEnregistrees()) return BlocEPACourant.Param[i].Mes_Param;
    CALCUL_NOM_PARAM(nullptr, k, 0, 0);
    return Mes_Param[i];
}

// Unlike the name, the live unit is not rebuilt here; it is the one INIT_PARAM last stored.
const char* UNITE_EPA(char k) {
    const int i = static_cast<uint8_t>(k) % NB_PARAM_EPA;
    if (DonneesEnregistrees()) return BlocEPACourant.Param[i].UniteEpa;
    return UniteEpa[i];
}

// Formats a physical value with the parameter's decimals; buf needs 40 bytes. Plain inputs and the
// logic word leave it empty, as does an index outside the table.
void MESSAGE_INS_EPA_SANSUNITE(char* buf, char kc, float value, char format) {
    if (buf == nullptr) return;
    buf[0] = '\0';
    const int k = static_cast<uint8_t>(kc);
    if (k >= NB_PARAM_EPA) return;
    const t_ParamEPA d = Desc(k);
    if (d.GrandeurEPA() == kEntree || d.GrandeurEPA() == kLogique) return;
    char b[48];
    if (EstAngle(d)) {
        std::snprintf(b, sizeof b, format == 2 ? "%-4.1f" : "%+-4.1f", static_cast<double>(value));
    } else {
        std::snprintf(b, sizeof b, format == 2 ? "%-5.*f" : "%+-5.*f", Decimales(k), static_cast<double>(value));
    }
    // Outside format 2 a plus sign is forced and then blanked, so positive and negative numbers
    // line up: 12.34 with one decimal gives " 12.3", against "-12.3".
    if (b[0] == '+') b[0] = ' ';
    size_t n = std::strlen(b);
    while (n > 0 && b[n - 1] == ' ') b[--n] = '\0';
    std::snprintf(buf, 40, "%.39s", b);
}

void MESSAGE_INS_EPA(char* buf, char k, float value, char format) {
    MESSAGE_INS_EPA_SANSUNITE(buf, k, value, format);
    // The null test can come after the call because the function above accepts a null buffer.
    if (buf == nullptr || AffSansUnite != 0 || UNITE_EPA(k)[0] == '\0') return;
    const size_t n = std::strlen(buf);
    std::snprintf(buf + n, 40 - n, " %s", UNITE_EPA(k));
}

// Shortest form of the value: " 12.500" becomes " 12.5" and " 3.000" becomes " 3".
void MESSAGE_EPA_COMPRESSER(char* buf, char k, float value, char format) {
    MESSAGE_INS_EPA_SANSUNITE(buf, k, value, format);
    if (buf == nullptr) return;
    size_t n = std::strlen(buf);
    while (n > 0 && buf[n - 1] == ' ') buf[--n] = '\0';
    // Zeros are cut only when there is a decimal point, otherwise 100 would shrink to 1. The cut
    // stops at the point, which then goes too, so the units digit stays.
    if (std::strchr(buf, '.') != nullptr) {
        while (n > 0 && buf[n - 1] == '0') buf[--n] = '\0';
        if (n > 0 && buf[n - 1] == '.') buf[--n] = '\0';
    }
    // Plain inputs and the logic word arrive here with an empty text and show 0.
    if (n == 0 || (n == 1 && (buf[0] == ' ' || buf[0] == '-'))) std::snprintf(buf, 40, "0");
    if (AffSansUnite != 0 || UNITE_EPA(k)[0] == '\0') return;
    n = std::strlen(buf);
    std::snprintf(buf + n, 40 - n, " %s", UNITE_EPA(k));
}

// Recomputes the parameter, then writes name, value and unit for the live display; buf needs 64
// bytes.
void CAL_MESSAGE_INST_EPA(char* buf, char kc) {
    if (buf == nullptr) return;
    buf[0] = '\0';
    const int k = static_cast<uint8_t>(kc);
    if (k >= NB_PARAM_EPA) return;
    CALCUL_INST_EPA(kc);
    const t_ParamEPA d = Desc(k);
    if (d.GrandeurEPA() == kEntree) {
        char v[48] = {};
        MESSAGE_ENTREE_APRES_ETAL(v, static_cast<char>(d.EntreeEPASup() % NB_VOIE), Valeur_Epa[k]);
        // A plain input shows its channel number counted from 1 in place of a name.
        std::snprintf(buf, 64, "%u:%s", d.EntreeEPASup() + 1, v);
        return;
    }
    char nom[32];
    CALCUL_NOM_PARAM(nom, kc, 0, 0);
    if (d.GrandeurEPA() == kLogique) {
        std::snprintf(buf, 64, "%s:%04X", nom, Valeur_Epa[k]);
        return;
    }
    // A network whose frequency is flagged as doubtful shows a question mark instead of a number.
    if (d.GrandeurEPA() == kFreq && Prob_Freq[RESEAU_PARAM(kc)] != 0) {
        std::snprintf(buf, 64, "%s:?", nom);
        return;
    }
    char v[48];
    // Code times step gives the physical value: 10000 at 0.005 reads 50.
    MESSAGE_INS_EPA_SANSUNITE(v, kc, static_cast<float>(ValInst_EPA[k] * static_cast<double>(Coef_Epa[k])), 0);
    // The cuts at 13, 40 and 5 characters make at most 60 with the separators, which fits the 64
    // bytes.
    if (UniteEpa[k][0] != '\0') std::snprintf(buf, 64, "%.13s:%.40s %.5s", nom, v, UNITE_EPA(kc));
    else std::snprintf(buf, 64, "%.13s:%.40s", nom, v);
}
