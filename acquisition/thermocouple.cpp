// Thermocouple and platinum-probe conversions: table lookups both ways, the platinum table, the
// conversion of a channel's code into its temperature (cold-junction compensation, probe leads,
// board kind, unit), the pass over every temperature channel, and SAV_TAB_ENTREE. Fast thread
// (per sample or in the 5 ms tick); the cold junctions and 3-wire leads it reads are written
// by the main thread.
#include <algorithm>
#include <cmath>

#include "acquisition/board_tables.h"
#include "acquisition/etat_partage.h"
#include "acquisition/filtrage.h"
#include "acquisition/soudure_froide.h"
#include "acquisition/temperature.h"
#include "acquisition/thermocouple.h"
#include "acquisition/vareepr.h"
#include "buses/services.h"
#include "app/coherence.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "power/services.h"

float TemperatureDMM[NB_VOIE_ANALOGIQUE];
float ResistanceLu[NB_VOIE_ANALOGIQUE];

// Resistance of a 100-ohm probe (IEC 60751) and its temperature; 200 ohms is not a row.
const tCouplePt100 CouplePt100[cNbCouplePt100] = {
    {10, -219.415f}, {20, -196.509f}, {30, -173.118f}, {40, -149.304f}, {50, -125.122f},
    {60, -100.617f}, {70, -75.827f},  {80, -50.781f},  {90, -25.501f},  {100, 0.0f},
    {110, 25.686f},  {120, 51.571f},  {130, 77.66f},   {140, 103.958f}, {150, 130.469f},
    {160, 157.198f}, {170, 184.152f}, {180, 211.336f}, {190, 238.756f}, {210, 294.33f},
    {220, 322.498f}, {230, 350.928f}, {240, 379.628f}, {250, 408.635f}, {260, 437.889f},
    {270, 467.445f}, {280, 497.309f}, {290, 527.489f}, {300, 557.993f}, {310, 588.831f},
    {320, 620.014f}, {330, 651.554f}, {340, 683.464f}, {350, 715.758f}, {360, 748.453f},
    {370, 781.564f}, {380, 815.11f},  {391, 851.773f}, {500, 852.0f},   {0, 0.0f},
};

namespace {

constexpr double kUnitesParVolt = 2e7;       // table EMF unit: 50 nV
constexpr int kDernierePt100 = cNbCouplePt100 - 2;   // the 500-ohm row
constexpr float kMaxOhmsPt100 = 400.0f;

int Table(int table) { return table < 0 ? 0 : (table >= cNbTableThermo ? cNbTableThermo - 1 : table); }

constexpr int kTableB = 4;

// Type B EMF in microvolts below its table's first point (200 degC): the ITS-90 reference
// function of 0..630.615 degC. The table's first EMF would stand for a cold junction near room
// temperature at 0.178 mV where the couple gives almost nothing, and read every hot end high.
double EmfBasB(double t) {
    static const double c[] = {0.0, -2.4650818346e-1, 5.9040421171e-3, -1.3257931636e-6,
                               1.5668291901e-9, -1.6944529240e-12, 6.2990347094e-16};
    if (t < 0) t = 0;
    double e = 0;
    for (int k = 6; k >= 0; --k) e = e * t + c[k];
    return e;
}

// EMF (table units) of table i at t degC: the end EMFs outside, linear inside.
double EmfTable(double t, int i) {
    const int16_t* T = TabTempThermo[i];
    const int32_t* E = TabTensionThermo[i];
    const int n = TabMaxThermo[i];
    if (i == kTableB && t < T[0]) return EmfBasB(t) * (kUnitesParVolt / 1e6);
    if (!(t >= T[0])) return E[0];   // NaN too
    if (t >= T[n]) return E[n];
    const int j = static_cast<int>(std::upper_bound(T, T + n + 1, t) - T) - 1;
    const double largeur = T[j + 1] - T[j];
    if (largeur <= 0) return E[j];
    return E[j] + (E[j + 1] - E[j]) * (t - T[j]) / largeur;
}

// Kind of the board carrying input ch (cPasDeCarte when none).
char CarteDe(int ch) {
    const uint8_t slot = CARTE_ENTREE(static_cast<uint8_t>(ch));
    return slot < 8 ? PresenceCarte[slot] : static_cast<char>(cPasDeCarte);
}

// Cold junction of a thermocouple channel: its own reading, else the first valid one, else 23.
double SoudureDe(int ch) {
    if (SoudureFroide[ch] > cSoudureInvalide) return SoudureFroide[ch];
    for (int k = 0; k < NB_VOIE_ANALOGIQUE; ++k)
        if (SoudureFroide[k] > cSoudureInvalide) return SoudureFroide[k];
    return cSoudureDefaut;
}

// Probe resistance (100-ohm scale) of channel ch from its measured value v (volts).
double ResistanceSonde(int ch, double v) {
    const char t = Config.TypeEntree[ch];
    const bool deuxFils = Config.PT100_123[ch] == 0;
    const double fils = RESISTANCE_FILS(ch);
    const tCoefEnt& coef = CoefEnt[ch];
    if (CarteDe(ch) == cCarteJauge) {
        int k = VraiCalibreEntree[ch] - 4;
        k = k < 0 ? 0 : (k > 6 ? 6 : k);
        double g = t == cPT100 ? coef.GainPt100[k] : 52428.0 + coef.OffsetPt100[k];
        if (g == 0) g = 52428.0;
        double r = v * 52428.0 / g * 1000.0;
        if (deuxFils) r -= fils / 10.0;
        return r;
    }
    if (!deuxFils && OFFSET_3FILS_VALIDE(coef.OffsetPt100_3f[0]))
        v -= Mesure3F[ch] * 0.1 / coef.OffsetPt100_3f[0];
    double r = 100.0 - v * 1000.0;
    double k = 0, diviseur = 10;
    if (t == cPT200) {
        k = Coeff_PT200[ch * 4 + 0];
        diviseur = 2;
    } else if (t == cPT500) {
        k = Coeff_PT200[ch * 4 + 1];
        diviseur = 5;
    } else if (t == cPT100) {
        diviseur = 1;
    } else {
        k = Coeff_PT200[ch * 4 + 2];
    }
    r = r * (k + 50000.0) / 50000.0;
    if (deuxFils) r -= fils / diviseur;
    return r;
}

}  // namespace

bool OFFSET_3FILS_VALIDE(int16_t offset) { return offset >= 25000 && offset <= 32000; }

double RESISTANCE_FILS(int ch) {
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return 0;
    return Config.ResisPT100_New[ch] / 50.0;
}

void SAV_TAB_ENTREE(int ch, double value) {
    if (ch < 0 || ch >= cNbTabLecEntree || ch >= NB_VOIE) return;
    const double code = value / CoefGainDirect[ch] + DecalCANDirect[ch];
    uint16_t v;
    if (std::isnan(code) || code <= 0) {
        v = 0;
    } else if (code >= 65535.0) {
        v = 65535;
    } else {
        v = static_cast<uint16_t>(code);
    }
    TabLecEntree[ch] = v;
}

float RECUP_TEMP(float volts, int table) {
    const int i = Table(table);
    const int16_t* T = TabTempThermo[i];
    const int32_t* E = TabTensionThermo[i];
    const int n = TabMaxThermo[i];
    const double e = volts * kUnitesParVolt;
    // First point whose EMF is above e; the segment before it (equal EMFs are passed over),
    // the first one below the table and the last one above it.
    int j = static_cast<int>(std::upper_bound(E, E + n + 1, e) - E) - 1;
    if (j < 0) j = 0;
    if (j > n - 1) j = n - 1;
    double ecart = static_cast<double>(E[j + 1]) - E[j];
    if (ecart == 0) ecart = 1000;
    return static_cast<float>(T[j] + (e - E[j]) * (T[j + 1] - T[j]) / ecart);
}

float CALCUL_TEMP_PT100(float ohms) {
    double r = ohms;
    if (r > kMaxOhmsPt100) r = kMaxOhmsPt100;
    int j = 0;
    if (r >= CouplePt100[1].Resistance) {
        // Last row whose resistance is not above r (rows below the 500-ohm one).
        while (j + 1 < kDernierePt100 && CouplePt100[j + 1].Resistance <= r) ++j;
    }
    const tCouplePt100& a = CouplePt100[j];
    const tCouplePt100& b = CouplePt100[j + 1];
    return static_cast<float>(a.Temperature + (r - a.Resistance) * (b.Temperature - a.Temperature) /
                                                  (b.Resistance - a.Resistance));
}

float RESISTANCE_PT100(float t) {
    // Over the rows up to 391 ohms (851.773 degC); the table's ends outside.
    double x = t;
    const double tMin = CouplePt100[0].Temperature;
    const double tMax = CouplePt100[kDernierePt100 - 1].Temperature;
    if (!(x >= tMin)) x = tMin;
    if (x > tMax) x = tMax;
    int j = 0;
    while (j + 2 < kDernierePt100 && CouplePt100[j + 1].Temperature <= x) ++j;
    const tCouplePt100& a = CouplePt100[j];
    const tCouplePt100& b = CouplePt100[j + 1];
    return static_cast<float>(a.Resistance + (x - a.Temperature) * (b.Resistance - a.Resistance) /
                                                 (b.Temperature - a.Temperature));
}

float FILTRAGE_THERMO(int, float value) { return value; }

float CAL_THERMOCOUPLE(int ch, uint16_t code) {
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return 0;
    const double v0 = (code - static_cast<double>(DecalCANReel[ch])) * CoefGainReel[ch];
    const char type = Config.TypeEntree[ch];
    double t, r;
    if (type == cThermocouple) {
        const int table = Table(Config.Thermocouple[ch]);
        double v = v0;
        if (Config.Compense[ch] == 0) {
            const double c = SoudureDe(ch) + CoefEnt[ch].Capteur / 100.0;
            v += EmfTable(c, table) / kUnitesParVolt;
        }
        t = RECUP_TEMP(static_cast<float>(v), table);
        r = t;
    } else {
        r = ResistanceSonde(ch, v0);
        t = CALCUL_TEMP_PT100(static_cast<float>(r));
    }
    ResistanceLu[ch] = static_cast<float>(r);
    switch (Config.TypeTemperature[ch]) {
    case 2: return static_cast<float>(t + 273.15);
    case 1: return static_cast<float>(t * 1.8 + 32.0);
    case 3: {
        double x = r;
        if (type == cPT200) x *= 2;
        else if (type == cPT500) x *= 5;
        else if (type == cPT1000) x *= 10;
        return static_cast<float>(x > 0 ? x : 0);
    }
    default: return static_cast<float>(t);
    }
}

void CALCUL_THERMOCOUPLE_DIRECT() {
    const int fin = Entree_Maximum < NB_VOIE_ANALOGIQUE ? Entree_Maximum : NB_VOIE_ANALOGIQUE;
    for (int ch = 0; ch < fin; ++ch) {
        const char t = Config.TypeEntree[ch];
        if (t != cPT100 && t != cThermocouple && t != cPT1000 && t != cPT200 && t != cPT500) continue;
        if (!VALID_VOIE_EPA(static_cast<char>(ch))) continue;
        TemperatureDMM[ch] = CAL_THERMOCOUPLE(ch, TabLecAvantCalcul[ch]);
        TST_THERMO_SENT();
        SAV_TAB_ENTREE(ch, TemperatureDMM[ch]);
    }
}

float RECUP_TENSION_DU_THERMOCOUPLE(float t, char table) {
    return static_cast<float>(EmfTable(t, Table(table)) / kUnitesParVolt);
}

// The probe delivers (R - 100) / 1000 V at R ohms on the 100-ohm scale, whatever its kind.
float TENSION_PT100(char, float t) { return (RESISTANCE_PT100(t) - 100.0f) / 1000.0f; }
