// Repair of the board coefficients read from the EEPROMs, and the coefficient access of the
// scaling (gain and offset of a hardware caliber). TCP/IP thread at start-up, main thread after
// a calibration; the scaling reads the coefficients from the main thread.
#include "acquisition/vareepr.h"
#include "app/coherence.h"
#include "ui/zones.h"

namespace {

constexpr uint16_t kGainNominal = 52428;

// First probe block of a channel's slot (12 per earlier twelve-channel slot, 6 for others).
int PremierPt200(int slot) {
    int n = 0;
    for (int s = 0; s < slot; ++s) n += PresenceCarte[s] == cCarteLente ? 12 : 6;
    return n;
}

// Values of array outside [min, max] put back to def, unless they are to be kept (keep set and
// not forced). 1 when any value was outside.
template <typename T>
char CoherMinMax(T min, T max, T def, T* array, int count, char keep, char force) {
    char dehors = 0;
    for (int i = 0; i < count; ++i) {
        if (array[i] >= min && array[i] <= max) continue;
        dehors = 1;
        if (!(keep != 0 && force != 1)) array[i] = def;
    }
    return dehors;
}

}  // namespace

char COHER_MINMAX(int16_t min, int16_t max, int16_t def, int16_t* array, int count, char keep,
                  char force) {
    return CoherMinMax(min, max, def, array, count, keep, force);
}

char COHER_MINMAX_UNSIGNED(uint16_t min, uint16_t max, uint16_t def, uint16_t* array, int count,
                           char keep, char force) {
    return CoherMinMax(min, max, def, array, count, keep, force);
}

void COHERENCE_EEPROM(char fix) {
    Validite_PT1000 = Emulation ? 1 : 0;
    for (int s = 0; s < 6; ++s)
        if (PresenceCarte[s] == cCarteJauge) Validite_PT1000 = 1;
    for (int ch = 0; ch < Entree_Maximum && ch < NB_VOIE_ANALOGIQUE; ++ch) {
        const int slot = CARTE_ENTREE(static_cast<uint8_t>(ch));
        if (slot > 5) continue;
        const char kind = PresenceCarte[slot];
        if (kind == cCarteCANLIN) continue;
        tCoefEnt& c = CoefEnt[ch];
        uint8_t flag = 0;
        if (COHER_MINMAX_UNSIGNED(4000, 6000, 6001, &c.CoefGainPWM, 1, 1, fix)) flag |= 1;
        int premier = 0, nombre = 19;
        uint16_t maxGain = 57670;
        if (kind == cCarteLente) nombre = 15;
        if (kind == cCarteJauge) nombre = 17;
        if (kind == cCarte1000V) {
            premier = 5;
            nombre = 14;
            maxGain = 59000;
        }
        if (COHER_MINMAX_UNSIGNED(26214, maxGain, static_cast<uint16_t>(maxGain + 1), &c.Gain[premier],
                                  nombre, 1, fix))
            flag |= 2;
        const int nombreOffset = kind == cCarteJauge ? nombre - 2 : nombre;
        if (COHER_MINMAX(-6600, 6600, 6601, &c.Offset[premier], nombreOffset, 1, fix)) flag |= 4;
        if (kind != cCarte1000V) {
            if (static_cast<uint16_t>(c.Capteur) == 0xFFFF) {   // erased word
                c.Capteur = 1001;
                flag |= 8;
            }
            if (COHER_MINMAX(-1000, 1000, 1001, &c.Capteur, 1, 1, fix)) flag |= 8;
        }
        if (kind == cCarteLente || kind == cCarteJauge) {
            if (COHER_MINMAX_UNSIGNED(26214, 57670, 57671, c.GainPt100, 7, 1, fix)) flag |= 16;
            if (COHER_MINMAX(-16000, 16000, 16001, c.OffsetPt100, 7, 1, fix)) flag |= 32;
            if (c.OffsetPt100_3f[0] < 25000 || c.OffsetPt100_3f[0] > 32000) erreurcartez2etalpt1003fil = 1;
        }
        if (PresencePt200[slot] && !Emulation) {
            const int pos = ch - NumeroPremiereVoie[slot];
            const int base = (PremierPt200(slot) + pos) * 4;
            if (base >= 0 && base + 3 <= NB_VOIE_ANALOGIQUE * 4) {
                int16_t* p = &Coeff_PT200[base];
                for (int i = 0; i < 3; ++i)
                    if (static_cast<uint16_t>(p[i]) == 0xFFFF) p[i] = 2001;
                if (COHER_MINMAX(-2000, 2000, 2001, p, 3, 1, fix)) flag |= 32;
            }
        }
        if (kind == cCarteLente) flag &= static_cast<uint8_t>(~1u);
        EtatErreurEntree[ch] = flag;
    }
}

int VRAICALIBRE(int ch, int range) {
    int k = range;
    if (ch >= 0 && ch < NB_VOIE_ANALOGIQUE) {
        const int slot = CARTE_ENTREE(static_cast<uint8_t>(ch));
        if (slot <= 5 && PresenceCarte[slot] == cCarte1000V) k = range < 2 ? 0 : range - 2;
    }
    if (k < 0) k = 0;
    if (k > 18) k = 18;
    return k;
}

float COEFF_GAIN_SANS_MODIF(int ch, int range) {
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return kGainNominal;
    const uint16_t g = CoefEnt[ch].Gain[VRAICALIBRE(ch, range)];
    return g == 0 ? kGainNominal : g;
}

float COEFF_GAIN(int ch, int range) {
    float g = COEFF_GAIN_SANS_MODIF(ch, range);
    if (range == 20 && ch >= 0 && ch < NB_VOIE_ANALOGIQUE) {
        const int slot = CARTE_ENTREE(static_cast<uint8_t>(ch));
        if (slot <= 5 && PresenceCarte[slot] == cCarte1000V) g *= 1.25f;
    }
    return g;
}

float COEFF_OFFSET(int ch, int range) {
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return 0;
    return CoefEnt[ch].Offset[VRAICALIBRE(ch, range)];
}
