// Electrical self-calibration of the analogue inputs: range set-up and waits, the voltage
// offset and gain steps, the offset DAC gain, the platinum-probe steps, the bridge excitation
// and the thermocouple sensor correction. Main thread: a run blocks the main loop but waits in
// 100 ms steps through the injectable clock and keeps the periodic display alive; the fast
// thread keeps filtering meanwhile, so the codes read after a wait are the settled live codes.
#include "acquisition/etat_partage.h"
#include "acquisition/soudure_froide.h"
#include "core/reglages_utilisateur.h"
#include "display/dispatcher.h"
#include "settings/etalonnage.h"

#include <cmath>
#include <cstring>

#include "acquisition/board_tables.h"
#include "acquisition/coef_ent.h"
#include "acquisition/filtrage.h"
#include "acquisition/temperature.h"
#include "acquisition/vareepr.h"
#include "app/coherence.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "platform/clock.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/sound.h"

// Measures the correction words of the selected inputs and stores them in CoefEnt and Coeff_PT200.
// ETAL_ENTREE builds the channel set OnOffEtal, gives those channels a plain set-up and runs the
// sequence chosen by ChoixElecV; TensionV picks the step inside the gain and probe sequences. A
// typical step sets filter and range for the whole set, waits once, then reads each channel's
// code. Order matters between runs: gain steps subtract the stored offsets, and the offset DAC and
// three-wire steps also use stored gains.
uint8_t ChoixElecV = 0;
uint8_t TensionV = 0;
uint8_t ChoixNbEntEtalonne = 0;
uint8_t EntreeEtalonne = 0;
// Reference temperature in tenths of a degree: 250 stands for 25.0, as the arithmetic in
// ETAL_CAPTEUR shows.
int16_t TempCapteur = 250;

tOn_Off_7381_1 OnOffEtal;
uint8_t EntreeEtal = 0;
uint8_t Ncalibre = 0;
int16_t ValeurOff = 0;
float ValeurVPT100 = 0;
// Last shift applied by MODIF_CAL. The start value matches none of the shifts used here (-0.5, 0,
// 0.5), so the first call takes the long settling wait.
float AncienDecalage = 1000.0f;
int16_t CptAttente = 0;
char EtalEnCours = 0;

namespace {

// Real voltage scale of the gauge board's probe steps, and the marker of its 3-wire word.
constexpr double kEchelleVPT100 = 524280.0;
constexpr double kDecalagePT1000 = 52428.0;
constexpr int16_t kMarqueur3Fils = 564;
// Words of the Pt100 and Pt1000 records written by caliber on gauge boards.
constexpr int kMotPT100 = 35;
// Seven words after the Pt100 start, so a range index from 0 to 6 stays inside its own record.
constexpr int kMotPT1000 = 42;

bool DansEtal(int ch) { return ch < NB_VOIE_ANALOGIQUE && TST_B_ONOFF(OnOffEtal, ch); }

// The current code of a voltage input, and the raw code before the per-kind calculation.
int Lecture(int ch) { return TabLecEntree[ch]; }
int LectureBrute(int ch) { return TabLecAvantCalcul[ch]; }

// Filter and wait rule of the voltage steps.
float CoupureRange(int n) { return n <= 5 ? 0.1f : 1.0f; }
// Ranges 0 to 5 are filtered with a ten times lower cutoff and so get ten times the settling time.
unsigned short AttenteRange(int n) { return n <= 5 ? 20000 : 2000; }

// Keeps the low 16 bits of the truncated value, so 40000 becomes -25536 and reads back as 40000
// when taken as unsigned. Non-finite values and those beyond 32 bits give 0, because casting them
// directly would be undefined.
int16_t Tronque16(double v) {
    if (!std::isfinite(v)) return 0;
    const double t = std::trunc(v);
    if (t > 2147483647.0 || t < -2147483648.0) return 0;
    return static_cast<int16_t>(static_cast<int32_t>(t));
}

// A real voltage of a gauge-board probe reading.
double VoltsReels(int ch) {
    return (LectureBrute(ch) - DecalCANReel[ch]) * CoefGainReel[ch] * kEchelleVPT100;
}

// The voltage range step, offsets (n = -1 for the offset pass) or gain.
void OffsetsTension() {
    // One setting and one wait serve the whole set, so the pass takes about 150 s (6 x 20 s + 15 x
    // 2 s) however many channels are selected.
    for (int n = 0; n <= 20; ++n) {
        Ncalibre = static_cast<uint8_t>(n);
        CHANGER_FILTRE(CoupureRange(n));
        MODIF_CAL(static_cast<unsigned char>(n), 0.0f);
        ATTENTE_ETAL(AttenteRange(n));
        for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
            if (!DansEtal(ch)) continue;
            const int type = TYPE_CARTE_ENTREE(ch);
            if ((type == cCarteLente || type == cCarteJauge) && n >= 16 && n <= 19) continue;
            if (n == 20 && type != cCarte1000V) continue;
            if (SLOT_CALIBRE_BRUT(ch, n) > 18) continue;   // no slot of its own: 18 is range 18's
            EntreeEtal = static_cast<uint8_t>(ch);
            // The offset is the distance from mid-scale: code 32800 stores 32. Codes 0 to 65535
            // give -32768 to 32767, which just fits the word.
            ValeurOff = static_cast<int16_t>(Lecture(ch) - 32768);
            CoefEnt[ch].Offset[VRAICALIBRE(ch, n)] = ValeurOff;
        }
    }
}

void GainTension(int n) {
    Ncalibre = static_cast<uint8_t>(n);
    CHANGER_FILTRE(CoupureRange(n));
    MODIF_CAL(static_cast<unsigned char>(n), 0.0f);
    ATTENTE_ETAL(AttenteRange(n));
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        if (!DansEtal(ch) || SLOT_CALIBRE_BRUT(ch, n) > 18) continue;
        EntreeEtal = static_cast<uint8_t>(ch);
        // The gain word is twice the deviation from the corrected zero. With offset 32, code 52800
        // gives 20000 and stores 40000; range 20 doubles again, so 10000 is enough for the same
        // word. The word is unsigned because such values exceed a signed 16-bit one.
        const double d = Lecture(ch) - (COEFF_OFFSET(ch, n) + 32768.0);
        int32_t g = static_cast<int32_t>(std::trunc(2.0 * d));
        if (n == 20) g *= 2;
        CoefEnt[ch].Gain[VRAICALIBRE(ch, n)] = static_cast<uint16_t>(g & 0xFFFF);
    }
}

// Scales the DAC gain by expected over measured deviation on range 12, so that range's offset and
// gain must already be stored. With a gain word of 40000, a doubled deviation of 40400 and a DAC
// gain of 30000, the new DAC gain is 29702.
void AffinePWM() {
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        if (!DansEtal(ch)) continue;
        const double d = 2.0 * (Lecture(ch) - (COEFF_OFFSET(ch, 12) + 32768.0));
        // A deviation of zero or below is no measurement of the reference: the gain stays.
        if (!(d > 0)) continue;
        const double g = COEFF_GAIN(ch, 12) * CoefEnt[ch].CoefGainPWM / d;
        // A result that does not fit the unsigned word is dropped and the previous gain kept.
        if (g >= 0 && g <= 65535) CoefEnt[ch].CoefGainPWM = static_cast<uint16_t>(std::trunc(g));
    }
}

// Probe kind and Coeff_PT200 slot of a Pt100 step.
char TypeSondeEtape(int step) {
    // Steps 9 and 12 share a probe kind but not a result: 9 records offsets per range, 12 fills a
    // resistance correction slot.
    switch (step) {
    case 9: case 12: return cPT1000;
    case 10: return cPT200;
    case 11: return cPT500;
    default: return cPT100;
    }
}

void PT100Offsets() {
    for (int r = 0; r <= 6; ++r) {
        CHANGER_FILTRE(1.0f);
        // The seven probe ranges are numbers 13 to 19 of the common range table, hence r + 13 here
        // and in the other probe steps.
        MODIF_CAL(static_cast<unsigned char>(r + 13), 0.0f);
        ATTENTE_ETAL(2000);
        bool attenduJauge = false;
        for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
            if (!DansEtal(ch)) continue;
            EntreeEtal = static_cast<uint8_t>(ch);
            if (TYPE_CARTE_ENTREE(ch) != cCarteJauge) {
                ValeurOff = static_cast<int16_t>(LectureBrute(ch) - 32768);
                CoefEnt[ch].OffsetPt100[r] = ValeurOff;
                continue;
            }
            // The first gauge-board channel met on each range adds 20 s, and the gauge channels
            // after it share that wait. A set without such a board does not pay for it.
            if (!attenduJauge) {
                attenduJauge = true;
                ATTENTE_ETAL(20000);
            }
            const double v = VoltsReels(ch);
            ValeurVPT100 = static_cast<float>(v);
            CoefEnt[ch].OffsetPt100_3f[0] = kMarqueur3Fils;
            ECRIT_MOT_COEF(ch, kMotPT100 + VraiCalibreEntree[ch], Tronque16(v));
            // The first range's reading fills the whole GainPt100 array; later ranges write only
            // their own word of the record.
            if (r == 0)
                for (uint16_t& g : CoefEnt[ch].GainPt100) g = static_cast<uint16_t>(Tronque16(v));
        }
    }
}

void PT100Gain(int r) {
    CHANGER_FILTRE(1.0f);
    MODIF_CAL(static_cast<unsigned char>(r + 13), 0.0f);
    ATTENTE_ETAL(2000);
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        // Gauge boards are left out because PT100Offsets has put a scaled voltage in their
        // GainPt100, which this step would overwrite.
        if (!DansEtal(ch) || TYPE_CARTE_ENTREE(ch) == cCarteJauge) continue;
        EntreeEtal = static_cast<uint8_t>(ch);
        // The stored offset already excludes mid-scale, so the doubled difference carries an extra
        // 65536 that the mask removes. Offset 32 and code 52800 give 2 x 52768 = 105536, stored as
        // 40000.
        CoefEnt[ch].GainPt100[r] =
            static_cast<uint16_t>((2 * (LectureBrute(ch) - CoefEnt[ch].OffsetPt100[r])) & 0xFFFF);
    }
}

// Derives each channel's three-wire word from the single measurement on its board's first channel,
// scaled by the ratio of probe gain to voltage gain of both channels. For the first channel itself
// the ratios cancel and leave -Mesure3F. Needs the probe gain of r = 4 (step 5) and the voltage
// gain of range 7.
void PT100TroisFils() {
    ATTENTE_ETAL(30000);
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        if (!DansEtal(ch) || TYPE_CARTE_ENTREE(ch) == cCarteJauge) continue;
        const int f = NumeroPremiereVoie[CARTE_ENTREE(static_cast<uint8_t>(ch))];
        const double gf = CoefEnt[f].GainPt100[4];
        const double gch = COEFF_GAIN(ch, 7);
        if (gf == 0 || gch == 0) continue;   // no gain measured yet: nothing to scale
        CoefEnt[ch].OffsetPt100_3f[0] =
            Tronque16((COEFF_GAIN(f, 7) / gf) * (-Mesure3F[f] * (CoefEnt[ch].GainPt100[4] / gch)));
    }
}

void PT1000Offsets() {
    for (int r = 0; r <= 6; ++r) {
        CHANGER_FILTRE(1.0f);
        MODIF_CAL(static_cast<unsigned char>(r + 13), 0.0f);
        ATTENTE_ETAL(20000);
        for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
            if (!DansEtal(ch)) continue;
            EntreeEtal = static_cast<uint8_t>(ch);
            const double brut = VoltsReels(ch);
            ValeurVPT100 = static_cast<float>(brut);
            // The constant is taken off before truncation so that readings around it fit a signed
            // word: 52500 stores 72.
            const int16_t v = Tronque16(brut - kDecalagePT1000);
            CoefEnt[ch].OffsetPt100_3f[0] = kMarqueur3Fils;
            ECRIT_MOT_COEF(ch, kMotPT1000 + VraiCalibreEntree[ch], v);
            // Fills OffsetPt100 and not GainPt100, which holds the Pt100 reading on gauge boards,
            // so both results can be kept together.
            if (r == 0)
                for (int16_t& o : CoefEnt[ch].OffsetPt100) o = v;
        }
    }
}

void PT200Resistance(int slot) {
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        if (!DansEtal(ch)) continue;
        RANGE_VOIE(ch, 100);
        ZERO_VOIE(ch, 0);
        Config.PositionEcran[ch] = 0;
        // The old correction is cleared before measuring, otherwise the new one would be computed
        // from an already corrected resistance. Each channel has four slots: channel 3, slot 2 is
        // index 14.
        Coeff_PT200[ch * 4 + slot] = 0;
        MOD_TOTAL_ENTREE(static_cast<char>(ch));
        ATTENTE_ETAL(5000);
    }
    // Corrections are computed in a second pass, after each channel has been set up and has had at
    // least 10 s to settle.
    ATTENTE_ETAL(5000);
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
        if (DansEtal(ch)) Coeff_PT200[ch * 4 + slot] = CORRECTION_RESISTANCE(ResistanceLu[ch]);
}

}  // namespace

// ---- Helpers ----

int TYPE_CARTE_ENTREE(int ch) {
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return 0;
    const int slot = CARTE_ENTREE(static_cast<uint8_t>(ch));
    return slot <= 5 ? PresenceCarte[slot] : 0;
}

int SLOT_CALIBRE_BRUT(int ch, int range) {
    // On the 1000 V board ranges 0 to 2 share slot 0 and range 20 lands in slot 18. Elsewhere the
    // range is its own slot, so 19 and 20 exceed 18 and the voltage steps skip them.
    if (TYPE_CARTE_ENTREE(ch) == cCarte1000V) return range < 2 ? 0 : range - 2;
    return range;
}

// Addresses the channel's record as a row of 16-bit words, so word 35 is byte 70. The bounds keep
// the copy inside the record, and a refused write changes nothing.
bool ECRIT_MOT_COEF(int ch, int word, int16_t value) {
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE || word < 0 || word >= cMotsCoefEnt) return false;
    std::memcpy(reinterpret_cast<char*>(&CoefEnt[ch]) + word * 2, &value, sizeof value);
    return true;
}

int16_t CORRECTION_CAPTEUR(double c) {
    // The negated test also catches NaN; 1001 lies just outside the valid range and so marks a
    // failed measurement.
    if (!(c >= -1000 && c <= 1000)) return 1001;
    const int16_t t = static_cast<int16_t>(std::trunc(c));
    // -1 would be stored as 0xFFFF, the mark of an unwritten word, so a correction of -1.7 becomes
    // 0.
    return t == -1 ? 0 : t;
}

// Relative error against 100 ohms in steps of 1/50000: 101 ohms gives -495. The limit of 2000
// steps is 4 %; beyond it, ±2001 reports the side. Readings under 10 ohms or NaN return 2001.
int16_t CORRECTION_RESISTANCE(double ohms) {
    if (!(ohms >= 10)) return 2001;
    const double c = (100.0 / ohms - 1.0) * 50000.0;
    if (c > 2000) return 2001;
    if (c < -2000) return -2001;
    const int16_t t = static_cast<int16_t>(std::trunc(c));
    return t == -1 ? 1 : t;   // 0xFFFF marks an unwritten word
}

// Counts in whole steps of 100 ms, so 250 waits 300. Keep ms at or below 32767: the counter is
// signed, and a larger value turns negative and ends the wait at once.
void ATTENTE_ETAL(unsigned short ms) {
    CptAttente = static_cast<int16_t>(ms);
    while (CptAttente > 0) {
        CptAttente = static_cast<int16_t>(CptAttente - 100);
        SleepMicros(100000);
        AFF_CYCLIQUE();
    }
}

void MODIF_CAL(unsigned char range, float shift) {
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        if (!DansEtal(ch)) continue;
        Config.PositionEcran[ch] = 0;
        RANGE_VOIE(ch, TabCalNorm[range + 1]);
        // The range must be set first, since the shift is a fraction of it: -0.5 on a range of 100
        // puts the zero at -50.
        ZERO_VOIE(ch, Config.RangVoie[ch] * shift);
        MOD_TOTAL_ENTREE(static_cast<char>(ch));
    }
    // The extra 6 s is spent only when the shift differs from the previous call's. A change of
    // range alone relies on the caller's own wait.
    if (!FLOAT_EGAL(shift, AncienDecalage)) {
        AncienDecalage = shift;
        ATTENTE_ETAL(6000);
    }
}

// Moves the zero without touching the range. It neither waits nor updates AncienDecalage, so
// settling is left to the caller.
void MODIF_DECAL(float shift) {
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        if (!DansEtal(ch)) continue;
        ZERO_VOIE(ch, shift * Config.RangVoie[ch]);
        MOD_TOTAL_ENTREE(static_cast<char>(ch));
    }
}

// Only writes the set-up; the sequences call it before MODIF_CAL, which then runs MOD_TOTAL_ENTREE
// on the same channels.
void CHANGER_FILTRE(float cutoff) {
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        if (!DansEtal(ch)) continue;
        Config.TabFiltre[ch] = 4;
        Config.FiltrePasseBAS[ch] = cutoff;
    }
}

// ---- Sequences ----

void ETALONNAGE() {
    TabMessage = &Tab_EtalEnCours;
    FENETRE_CENTRE(cFenetreRien);
    ETAL_ENTREE();
}

void ETAL_ENTREE() {
    // Non-zero restricts the run to EntreeEtalonne; zero takes the whole channel set of
    // Config.OnOffPap.
    if (ChoixNbEntEtalonne != 0) {
        VIDE_ONOFF(&OnOffEtal);
        AJOUT_ONOFF(&OnOffEtal, EntreeEtalonne);
    } else {
        OnOffEtal = Config.OnOffPap;
    }
    // The sensor correction is excluded because ETAL_CAPTEUR makes its own thermocouple set-up.
    // For the probe steps the Pt100 type set here is replaced by the step's own kind in
    // ETAL_PT100.
    if (ChoixElecV != cEtalCapteur) {
        for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
            if (!DansEtal(ch)) continue;
            TYPE_ENTREE(ch, ChoixElecV == cEtalPT100 ? cPT100 : cTension);
            Config.Dc_Rms_DI[ch] = 0;   // DC
            Config.PT100_123[ch] = 2;
            Config.TypeTemperature[ch] = 0;
            Config.TabFiltre[ch] = 4;
            Config.FiltrePasseBAS[ch] = 0.1f;
            Config.TypeFonction[ch] = 0;
        }
    }
    switch (ChoixElecV) {
    case cEtalGain: ETAL_GAIN(); break;
    case cEtalPWM: ETAL_PWM(); break;
    case cEtalCapteur: ETAL_CAPTEUR(); break;
    case cEtalPT100: ETAL_PT100(); break;
    case cEtalJauge: ETAL_JAUGE(); break;
    default: break;
    }
    TypeSon = 8;
    INIT_ENTREE();
}

// Step 0 measures the offsets, steps 1 to 21 the gain of ranges 0 to 20. Step 13 therefore gives
// the range 12 gain that ETAL_PWM needs.
void ETAL_GAIN() {
    if (TensionV == 0) {
        OffsetsTension();
    } else if (TensionV <= 21) {
        GainTension(TensionV - 1);
    }
}

void ETAL_PWM() {
    CHANGER_FILTRE(1.0f);
    MODIF_CAL(12, -0.5f);
    ATTENTE_ETAL(30000);
    AffinePWM();
    // Same range and shift again, so that the channels are set up anew after the gain change; the
    // unchanged shift avoids the 6 s wait. The second measurement then refines the first.
    MODIF_CAL(12, -0.5f);
    CHANGER_FILTRE(1.0f);
    MODIF_CAL(12, -0.5f);
    ATTENTE_ETAL(10000);
    AffinePWM();
}

// Step 0 takes offsets, 1 to 7 the gains of r = 0 to 6, 8 the three-wire word, 9 the Pt1000
// offsets and 10 to 12 resistance slots 0 to 2. The tests rely on this ascending order.
void ETAL_PT100() {
    EtalEnCours = 1;
    const char type = TypeSondeEtape(TensionV);
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
        if (DansEtal(ch)) TYPE_ENTREE(ch, type);
    if (TensionV == 0) {
        PT100Offsets();
    } else if (TensionV <= 7) {
        PT100Gain(TensionV - 1);
    } else if (TensionV == 8) {
        PT100TroisFils();
    } else if (TensionV == 9) {
        PT1000Offsets();
    } else if (TensionV <= 12) {
        PT200Resistance(TensionV - 10);
    }
    EtalEnCours = 0;
}

void ETAL_JAUGE() {
    EtalEnCours = 1;
    for (int e = 0; e <= 1; ++e) {
        // Overwrites the step chosen by the caller; TensionV is left at 1 after the run.
        TensionV = static_cast<uint8_t>(e);
        Ncalibre = static_cast<uint8_t>(10 + e);
        for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
            if (!DansEtal(ch)) continue;
            TYPE_ENTREE(ch, cTension);
            Config.ExcitationJauge[ch] = static_cast<char>(e);
            Config.DemiPontJauge[ch] = 1;
        }
        CHANGER_FILTRE(1.0f);
        MODIF_CAL(static_cast<unsigned char>(10 + e), 0.5f);
        ATTENTE_ETAL(2000);
        for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
            if (!DansEtal(ch)) continue;
            // The half-range shift moves the code by half the gain word, which is added back to
            // leave the bridge's own deviation. With offset 0 and gain 40000, code 12768 gives 0
            // and 12868 gives 100.
            const double g = Lecture(ch) - (COEFF_OFFSET(ch, 10 + e) + 32768.0) +
                             COEFF_GAIN(ch, 10 + e) * 0.5;
            CoefEnt[ch].Gain[15 + e] = static_cast<uint16_t>(static_cast<int32_t>(std::trunc(g)) & 0xFFFF);
        }
    }
    EtalEnCours = 0;
    ECRITE_COEFF_JAUGE();
}

void ETAL_CAPTEUR() {
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        if (!DansEtal(ch)) continue;
        TYPE_ENTREE(ch, cThermocouple);
        Config.Thermocouple[ch] = 1;
        Config.Compense[ch] = 0;
        Config.TypeTemperature[ch] = 0;
        Config.TabFiltre[ch] = 4;
        Config.FiltrePasseBAS[ch] = 0.3f;
        Config.TypeFonction[ch] = 0;
        RANGE_VOIE(ch, 100);
        ZERO_VOIE(ch, 0);
        // Cleared so that the temperature read after the wait does not contain the previous
        // correction.
        CoefEnt[ch].Capteur = 0;
    }
    INIT_ENTREE();
    ATTENTE_ETAL(20000);
    // The correction is in hundredths of a degree: reference 250 and a reading of 24.5 give 2500 -
    // 2450 = 50. More than 10 degrees of difference stores the failure value 1001.
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
        if (DansEtal(ch))
            CoefEnt[ch].Capteur = CORRECTION_CAPTEUR(10.0 * TempCapteur - 100.0 * TemperatureDMM[ch]);
}
