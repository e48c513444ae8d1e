// Input calibers and coefficients: which hardware range of the board covers a channel's limits,
// where its offset sits (the centre in calibers), the coefficients from board code to measured
// value and from stream code to physical value, the counting thresholds and the per-sample
// computation an input needs. Main thread (TCP/IP thread during the start-up).
#include <cmath>

#include "acquisition/board_tables.h"
#include "acquisition/commande_xil.h"
#include "acquisition/jauge.h"
#include "acquisition/reglage_entree.h"
#include "acquisition/soudure_froide.h"
#include "acquisition/temperature.h"
#include "acquisition/thermocouple.h"
#include "acquisition/vareepr.h"
#include "buses/services.h"
#include "app/coherence.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "power/services.h"
#include "settings/etalonnage.h"

char VraiCalibreEntree[NB_VOIE_ANALOGIQUE];
float CoefGainReel[NB_VOIE];
float DecalCANReel[NB_VOIE];
int CoefDecalageRMS[NB_VOIE_ANALOGIQUE];
float CoefGainVraiDerive[NB_VOIE_ANALOGIQUE];
float VraiDecalagePWM[NB_VOIE_ANALOGIQUE];
char DemandeCalculFreq[NB_VOIE_ANALOGIQUE];
uint16_t ValeurSeuilCompteur[NB_VOIE_ANALOGIQUE];
uint16_t SeuilFreq[NB_VOIE_ANALOGIQUE];
uint16_t CentreGround[NB_VOIE_ANALOGIQUE];
float MinTensPt100 = -0.08151f;
float MaxTensPt100 = 0.290261f;

namespace {

constexpr int kCalibreMax = 28;

bool SondePlatine(char t) { return t == cPT100 || t == cPT1000 || t == cPT200 || t == cPT500; }

// Highest caliber index the board's tables cover for this input (command table and Gain/Offset).
int CalibreMaxDeCarte(char carte, char t) {
    switch (carte) {
    case cCarteLente: return SondePlatine(t) ? 10 : 19;   // probes: GainPt100[i - 4], 7 entries
    case cCarteJauge: return 15;
    case cCarte1000V: return 21;
    default: return 19;
    }
}

double Borne(double v, double lo, double hi) {
    if (std::isnan(v)) return lo;
    return v < lo ? lo : (v > hi ? hi : v);
}

// Board code of a measured value through the real coefficients.
double CodeReel(int c, double v) { return v / CoefGainReel[c] + DecalCANReel[c]; }

double Centre(double hi, double lo, int i) { return (hi + lo) / (2.0 * TabCalNorm[i]); }

}  // namespace

char CAL_DC_RMS(char ch) {
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE || !VALID_VOIE_EPA(ch)) return 0;
    const char m = Config.Dc_Rms_DI[static_cast<int>(ch)];
    return (m < 2 || Config.TypeEntree[static_cast<int>(ch)] == cTension) ? m : 0;
}

float CALCUL_RANGE_THERMO(float t) {
    if (t < 100) return 200;
    if (t < 500) return 1000;
    return 5000;
}

void COPY_COEFF_DIRECT_MEM() {
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        CoefGainMem[ch] = CoefGainDirect[ch];
        DecalCANMem[ch] = DecalCANDirect[ch];
    }
}

void CALIBRE_EPA(char ch) {
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return;
    const int reseau = RESEAU(ch);
    const char* tab = (ch & 1) ? Cal_EPA_Amp : Cal_EPA_Volt;
    const int caliber = reseau >= 0 && reseau < 6 ? tab[reseau] : 1;
    CoefGainReel[static_cast<int>(ch)] = COEFF_GAIN(ch, caliber - 1);
    DecalCANReel[static_cast<int>(ch)] = COEFF_OFFSET(ch, caliber - 1) + 32768.0f;
}

void CALCUL_COEF(char ch) {
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return;
    const int c = ch;
    const bool libre = VALID_VOIE_EPA(ch) != 0;
    const char t = libre ? Config.TypeEntree[c] : static_cast<char>(cTension);
    const char f = libre ? Config.TypeFonction[c] : static_cast<char>(cSansFonction);
    const uint8_t slot = CARTE_ENTREE(static_cast<uint8_t>(ch));
    const char carte = slot < 8 ? PresenceCarte[slot] : static_cast<char>(cPasDeCarte);
    const char mode = CAL_DC_RMS(ch);

    // 1. Limits as measured values; a value that is not finite takes the other's.
    double hi = CALCUL_EN_VOLT(ch, MaxVoie[c]);
    double lo = CALCUL_EN_VOLT(ch, MinVoie[c]);
    if (!std::isfinite(hi) && !std::isfinite(lo)) {
        hi = lo = 10;
    } else if (!std::isfinite(hi)) {
        hi = lo;
    } else if (!std::isfinite(lo)) {
        lo = hi;
    }
    // 2. Functions that need a symmetric span.
    if (f >= cAIXIpB && f <= cACapteurLog) {
        double m;
        if (f == cACapteurLog) {
            const double A = Config.CoeffFoncA[c], D = Config.CoeffFoncD[c];
            m = std::fmax(std::fabs(A), std::fabs(A - 10 * D));
        } else {
            if (f == cAINVXpB) {
                hi *= 10;
                lo *= 10;
            }
            m = std::fmax(std::fabs(hi), std::fabs(lo));
        }
        hi = m;
        lo = -m;
    }
    double pic = std::fmax(std::fabs(hi), std::fabs(lo));
    double o = 0;   // gauge offset

    // 3. By input kind.
    switch (t) {
    case cTension:
    case cShunt:
        if (mode == 1) {
            int i = 2;
            while (i < kCalibreMax && TabCalNorm[i] < pic) ++i;
            pic = TabCalNorm[i];
            hi = 2 * pic;
            lo = -2 * pic;
        }
        break;
    case cPT100:
    case cPT1000:
    case cPT200:
    case cPT500: {
        if (Config.TypeTemperature[c] == 3) {
            hi = Borne(hi / 1000, MinTensPt100, MaxTensPt100);
            lo = Borne(lo / 1000, MinTensPt100, MaxTensPt100);
        } else {
            hi = TENSION_PT100(ch, static_cast<float>(hi));
            lo = TENSION_PT100(ch, static_cast<float>(lo));
        }
        const bool deuxFils = Config.PT100_123[c] == 0;
        if (carte == cCarteLente) {
            const double courant = t == cPT100 ? 100 : t == cPT200 ? 50 : t == cPT500 ? 20 : 10;
            double fil = 0;
            if (deuxFils) {
                fil = 2.0 * Config.ResisPT100_New[c] / 100.0 * courant / 1e6;
            } else if (OFFSET_3FILS_VALIDE(CoefEnt[c].OffsetPt100_3f[0])) {
                // Only a calibration word inside its range divides (else no correction).
                fil = Mesure3F[c] * 0.1 / CoefEnt[c].OffsetPt100_3f[0];
            }
            hi += fil;
            lo += fil;
            if (hi > 0.1 && !EtalEnCours) hi += 0.1;
            const double m = std::fmax(std::fabs(hi), std::fabs(lo));
            hi = m;
            lo = -m;
        } else {
            hi += 0.1;
            lo += 0.1;
            if (deuxFils) {
                const double fil = Config.ResisPT100_New[c] * (t == cPT100 ? 2e-5 : 2e-6);
                hi += fil;
                lo += fil;
            }
        }
        break;
    }
    case cThermocouple:
        pic += 40;
        hi = RECUP_TENSION_DU_THERMOCOUPLE(static_cast<float>(pic), Config.Thermocouple[c]);
        lo = -hi;
        break;
    case cFrequence:
    case cCompteur:
    case cPWM:
        hi = std::abs(Config.TrigCompteur[c]) / 10.0 + 1;
        lo = -hi;
        break;
    case cJauge: {
        const double excitation = Config.ExcitationJauge[c] ? 5 : 2;
        const double facteur = 5e-7 * excitation * (Config.CoeffCalibreJauge[c] + 2000) / 2000;
        hi = (hi + Coeff_RAZ[c]) * facteur;
        lo = (lo + Coeff_RAZ[c]) * facteur;
        o = Coeff_RAZ[c] * facteur;
        break;
    }
    default:
        break;
    }

    // 4. Board limits.
    if (carte == cCarteLente) {
        hi = std::fmin(std::fmax(std::fabs(hi), std::fabs(lo)), 25);
        lo = -hi;
    } else if (carte == cCarteJauge) {
        hi = std::fmin(hi, 25);
        lo = std::fmax(lo, -25);
    }
    const double s = std::fabs(hi - lo);

    // 5. Caliber and centre.
    int i = 1;
    double centre = 0;
    if (carte == cCarteFictive) {
        i = 1;
    } else {
        const double plafond = carte == cCarte1000V ? 5000 : 1000;
        double cible = 0.9999 * s;
        if (s > plafond) cible = carte == cCarte1000V ? 4999.5 : 999.9;
        while (i < kCalibreMax && TabCalNorm[i] < cible) ++i;
        centre = Centre(hi, lo, i);
        while (std::fabs(centre) > 5 && i < kCalibreMax) {
            ++i;
            centre = Centre(hi, lo, i);
        }
        // Only what the board's tables cover; a clipped range then shows as clipping.
        const int max = CalibreMaxDeCarte(carte, t);
        if (i > max) {
            i = max;
            centre = Centre(hi, lo, i);
        }
    }

    // 6. Board coefficients.
    if (SondePlatine(t) && i < 4) {
        i = 4;
        centre = Centre(hi, lo, i);
    }
    VraiCalibreEntree[c] = static_cast<char>(i);
    const double T = TabCalNorm[i];
    if (SondePlatine(t) && carte == cCarteLente) {
        const int k = i - 4 > 6 ? 6 : i - 4;
        double g = CoefEnt[c].GainPt100[k];
        if (g == 0) g = 52428;
        CoefGainReel[c] = static_cast<float>(T / g);
        DecalCANReel[c] = static_cast<float>(CoefEnt[c].OffsetPt100[k] + 32768.0 - g * centre);
    } else if (t == cJauge) {
        const bool cinqVolts = Config.ExcitationJauge[c] != 0;
        const double excitation = cinqVolts ? 5 : 2;
        double g = COEFF_GAIN(ch, i - 1);
        g *= cinqVolts ? COEFF_GAIN_SANS_MODIF(ch, 16) / COEFF_GAIN_SANS_MODIF(ch, 11)
                       : COEFF_GAIN_SANS_MODIF(ch, 15) / COEFF_GAIN_SANS_MODIF(ch, 10);
        CoefGainReel[c] = static_cast<float>(T * 4e9 / ((Config.CoeffCalibreJauge[c] + 2000) * g * excitation));
        DecalCANReel[c] = static_cast<float>(COEFF_OFFSET(ch, i - 1) + 32768.0 - (centre - o / T) * g);
    } else {
        const double g = COEFF_GAIN(ch, i - 1);
        CoefGainReel[c] = static_cast<float>(T / g);
        DecalCANReel[c] = static_cast<float>(COEFF_OFFSET(ch, i - 1) + 32768.0 - g * centre);
    }
    // The offset DAC centres every kind on its span, in calibers (its unit): a caliber's value
    // in physical units would drive the DAC to its stop on every caliber above a few volts.
    VraiDecalagePWM[c] = static_cast<float>(centre);

    // 7. Thresholds.
    if (t == cPWM || t == cCompteur || t == cFrequence) {
        const double code = CodeReel(c, Config.TrigCompteur[c] / 10.0);
        if (t == cFrequence) {
            SeuilFreq[c] = static_cast<uint16_t>(Borne(code, 128, 65407));
        } else {
            ValeurSeuilCompteur[c] = static_cast<uint16_t>(Borne(code, 0, 65535));
            ENVXIL_TRIGGER(0, ch, ValeurSeuilCompteur[c]);
            ENVXIL_TRIGGER(1, ch, ValeurSeuilCompteur[c]);
        }
    }
    if (t == cShunt && Config.Shunt_New[c] != 0) CoefGainReel[c] /= Config.Shunt_New[c];

    // 8. Stream coefficients and the per-sample computation.
    switch (t) {
    case cTension:
    case cShunt:
        if (mode == 0) {
            CoefGainDirect[c] = CoefGainReel[c];
            DecalCANDirect[c] = DecalCANReel[c];
            DemandeCalculFreq[c] = 1;
        } else if (mode == 1) {
            CoefDecalageRMS[c] = static_cast<int>(COEFF_OFFSET(ch, i - 1) + 32768.0f);
            double g = pic / 65536;
            if (t == cShunt && Config.Shunt_New[c] != 0) g /= Config.Shunt_New[c];
            CoefGainDirect[c] = static_cast<float>(g);
            DecalCANDirect[c] = 0;
            DemandeCalculFreq[c] = 1;
        } else {
            const int d = static_cast<int>(Borne(Config.CalibreDerive[c], 0, 18));
            CoefGainVraiDerive[c] = static_cast<float>(TabCalNorm[1 + d] / COEFF_GAIN(ch, d));
            CoefDecalageRMS[c] = static_cast<int>(COEFF_OFFSET(ch, d) + 32768.0f);
            CoefGainDirect[c] = static_cast<float>(2 * pic / 65536);
            DecalCANDirect[c] = 32768;
            DemandeCalculFreq[c] = 0;
        }
        break;
    case cPT100:
    case cThermocouple:
    case cPT1000:
    case cPT200:
    case cPT500:
        CoefGainDirect[c] = CALCUL_RANGE_THERMO(static_cast<float>(pic)) / 65536.0f;
        DecalCANDirect[c] = 32768;
        break;
    case cFrequence: {
        double g = pic;
        if (pic < 100) g = 100;
        else if (pic < 1000) g = 1000;
        else if (pic < 10000) g = 10000;
        else if (pic < 100000) g = 100000;
        CoefGainDirect[c] = static_cast<float>(g / 65536);
        DecalCANDirect[c] = 0;
        DemandeCalculFreq[c] = 1;
        break;
    }
    case cJauge:
        CoefGainDirect[c] = CoefGainReel[c];
        DecalCANDirect[c] = DecalCANReel[c];
        break;
    case cCompteur:
        if (carte == cCarteCANLIN) {
            int bits = 16;
            const bool signe = SIGNAL_BUS_SIGNE(ch, &bits);
            CoefGainDirect[c] = 1;
            DecalCANDirect[c] = signe && bits > 0 && bits < 32 ? static_cast<float>(1u << (bits - 1)) : 0;
            DemandeCalculFreq[c] = 0;
        } else {
            float g = 1;
            if (pic > 5000000) g = 1000;
            else if (pic > 500000) g = 100;
            else if (pic > 50000) g = 10;
            CoefGainDirect[c] = g;
            DecalCANDirect[c] = 0;
            DemandeCalculFreq[c] = carte == cCarteLente ? 3 : 2;
        }
        break;
    case cPWM:
        CoefGainDirect[c] = 100.0f / 65536;
        DecalCANDirect[c] = 0;
        DemandeCalculFreq[c] = 2;
        break;
    default:   // cResistance: left as it was
        break;
    }

    // 9. An input beyond the boards present.
    if (c >= Entree_Maximum) {
        DecalCANDirect[c] = 32768;
        CoefGainDirect[c] = static_cast<float>(s / 65536);
    }
}
