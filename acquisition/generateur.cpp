// Emulation producer and signal generators: without an FPGA the fast thread calls
// INC_ENTREE_200_SIMUL once per sample period, which fills the next ring entry of the sample
// block with test signals. Fast thread only; the entry is published (release) after it is full.
#include <cmath>

#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/flux_rapide.h"
#include "acquisition/temps_reel.h"
#include "core/varconf.h"
#include "power/services.h"
#include "storage/services.h"

uint32_t cptfiltre = 0;
float FreqVariable = 0.0f;
uint32_t CptFreqVariable = 0;
uint32_t CptChgVit = 0;
uint32_t CptRampe = 0;
uint16_t DentDeScie = 20000;
uint32_t CptEchelon = 0;
uint32_t CptLogique = 0;
int FreqRapide = 50;
uint32_t CptEPA_1000 = 0;

namespace {

constexpr double kPi = 3.14159265358979323846;
uint16_t EchelonMonte = 0;        // channel 15
uint16_t EchelonDescend = 65535;  // channel 16
uint16_t CroisementsVoie0 = 0;    // counter word slot 0
uint16_t AncienVoie0 = 32768;     // channel 0 of the previous sample
uint32_t Alea = 0x12345678u;      // noise of channel 13 (xorshift)

uint16_t Borne(double v) {
    if (v < 0.0) return 0;
    if (v > 65535.0) return 65535;
    return static_cast<uint16_t>(v);
}

// Samples per second at the base period.
double EchantillonsParSeconde() {
    const int p = cPeriodeIT200 != 0 ? cPeriodeIT200 : 200;
    return 1000000.0 / p;
}

// Code limited to 0..65472 in steps of 4.
uint16_t CALF(double v) {
    double c = 32768.0 + v;
    if (c < 0.0) c = 0.0;
    if (c > 65472.0) c = 65472.0;
    return static_cast<uint16_t>(static_cast<uint32_t>(c) & ~3u);
}

}  // namespace

void RAZ_SIMUL_VOIE() {
    cptfiltre = 0;
    FreqVariable = 0.0f;
    CptFreqVariable = 0;
    CptChgVit = 0;
    CptRampe = 0;
    DentDeScie = 20000;
    CptEchelon = 0;
    CptLogique = 0;
    CptEPA_1000 = 0;
    EchelonMonte = 0;
    EchelonDescend = 65535;
    CroisementsVoie0 = 0;
    AncienVoie0 = 32768;
    Alea = 0x12345678u;
}

void FREQ_VARIABLE() {
    if (++CptFreqVariable > 300000) CptFreqVariable = 0;
    FreqVariable = static_cast<float>(CptFreqVariable / 500);
}

uint16_t TEST_CHG_VIT(int /*channel*/) {
    const uint32_t p = cPeriodeIT200 != 0 ? cPeriodeIT200 : 200;
    if (++CptChgVit > 5000000u / p) CptChgVit = 0;
    const double m = CptChgVit;
    const double t = p;
    return Borne(std::sin(m * m * t * t / 1e10) * 16383.0 + 32768.0);
}

void INC_ENTREE_200_SIMUL() {
    tMalloc_IT* m = Mal_IT200;
    if (m == nullptr || m->DemarrageIT.load(std::memory_order_relaxed) == 0) return;
    uint16_t e = m->EcrTabIT.load(std::memory_order_relaxed);
    e = static_cast<uint16_t>(e >= cTailleTabIT - 1 ? 0 : e + 1);
    // The entry is filled first and published after, so a reader never sees it half-written.
    SIMUL_VOIE_ENTREE(e);
    m->EcrTabIT.store(e, std::memory_order_release);
    m->CompteurIT200.fetch_add(1, std::memory_order_release);
}

void SIMUL_VOIE() {
    if (Mal_IT200 == nullptr) return;
    SIMUL_VOIE_ENTREE(Mal_IT200->EcrTabIT.load(std::memory_order_relaxed));
}

void SIMUL_VOIE_ENTREE(int e) {
    tMalloc_IT* m = Mal_IT200;
    if (m == nullptr || e < 0 || e >= cTailleTabIT) return;
    if (Rejoue == 2) {
        REJOUE();
        return;
    }
    if (Config.Valid_Epa_1000 == 1 && VitesseEPA_Rapide == 0) {
        TEST_EPA_1000_ENTREE(e);
        return;
    }
    const double sps = EchantillonsParSeconde();
    if (++cptfiltre > static_cast<uint32_t>(sps * 3600.0)) cptfiltre = 0;
    const double theta = 2.0 * kPi * cptfiltre / sps;
    FREQ_VARIABLE();
    if (++CptRampe > 100000) CptRampe = 0;

    uint16_t* v = m->TabLecCAN[e];
    const double a = Config.TrigEnt[2][0];
    v[0] = Borne(std::sin(theta * a) * 21845.0 + 32768.0);
    v[1] = Borne(std::sin(theta * FreqVariable) * 21845.0 + std::sin(100.0 * theta) * 2184.0 +
                 32768.0);
    v[2] = Borne(std::sin(0.4 * theta + 1.0) * 13107.0 + 32768.0);
    v[3] = Borne(std::sin(25.0 * theta) * 19660.5 + 32768.0);
    v[4] = static_cast<uint16_t>(static_cast<int32_t>(std::sin(25.0 * theta) * 19660.5 + 32768.0));
    v[5] = Borne(std::sin(0.01 * theta) * 16383.0 + 32768.0);
    v[8] = DentDeScie;
    DentDeScie = static_cast<uint16_t>(DentDeScie + 20 > 55000 ? 20000 : DentDeScie + 20);
    v[9] = Borne((std::sin(0.01 * theta) + std::sin(25.0 * theta) / 5.0) * 13107.0 + 32768.0);
    v[10] = static_cast<uint16_t>(2000 + CptRampe / 10);
    double f11 = CptRampe / 100.0;
    if (f11 < 0.00001) f11 = 0.00001;
    v[11] = Borne(std::sin(f11 * theta) * 16383.0 + 32768.0);
    Alea ^= Alea << 13;
    Alea ^= Alea >> 17;
    Alea ^= Alea << 5;
    v[13] = static_cast<uint16_t>(32768 + static_cast<int>(Alea % 33u) - 16);
    v[14] = 56596;
    if (++CptEchelon >= 10) {
        CptEchelon = 0;
        EchelonMonte = static_cast<uint16_t>(EchelonMonte + 100u > 65535u ? 0 : EchelonMonte + 100);
        EchelonDescend = static_cast<uint16_t>(EchelonDescend < 101 ? 65535 : EchelonDescend - 100);
    }
    v[15] = EchelonMonte;
    v[16] = EchelonDescend;
    v[17] = static_cast<uint16_t>((v[1] + v[3]) / 2);
    v[18] = static_cast<uint16_t>((v[0] + v[3]) / 2);
    v[19] = v[17];
    v[20] = static_cast<uint16_t>((v[2] + v[3]) / 2);
    v[21] = v[3];
    v[22] = static_cast<uint16_t>((v[4] + v[3]) / 2);
    v[23] = static_cast<uint16_t>((v[3] + v[5]) / 2);
    // Copies taken before channels 6, 7 and 12 are generated: those three copies carry what the
    // entry held one lap of the ring earlier.
    for (int k = 0; k < 24; ++k) {
        v[24 + k] = static_cast<uint16_t>(v[k] + 100);
        v[48 + k] = static_cast<uint16_t>(v[k] - 100);
    }
    v[12] = v[0];
    v[6] = TEST_CHG_VIT(6);
    v[7] = v[6];

    m->TabLogique[e] = static_cast<uint16_t>(CptLogique++ >> 9);
    // Counter words: rising crossings of mid-scale on channel 0, and a +2 per entry counter.
    const int prev = e == 0 ? cTailleTabIT - 1 : e - 1;
    if (AncienVoie0 < 32768 && v[0] >= 32768) ++CroisementsVoie0;
    AncienVoie0 = v[0];
    m->TabLecFreq[e][0] = CroisementsVoie0;
    m->TabLecFreq[e][1] = static_cast<uint16_t>(m->TabLecFreq[prev][1] + 2);
    FreqRapide = 50;
}

void TEST_EPA_1000() {
    if (Mal_IT200 == nullptr) return;
    TEST_EPA_1000_ENTREE(Mal_IT200->EcrTabIT.load(std::memory_order_relaxed));
}

void TEST_EPA_1000_ENTREE(int e) {
    tMalloc_IT* m = Mal_IT200;
    if (m == nullptr || e < 0 || e >= cTailleTabIT) return;
    const double sps = EchantillonsParSeconde();
    if (++CptEPA_1000 > static_cast<uint32_t>(sps * 3600.0)) CptEPA_1000 = 0;

    double f = Config.TrigEnt[12][0];
    double dephasage = Config.TrigEnt[12][1] * kPi / 180.0;
    double ordre = Config.TrigEnt[13][0];
    double ratio2 = Config.TrigEnt[13][1];
    double ratio5 = Config.TrigEnt[14][0] * (m->TabLecCAN[e][12] - 32768.0) / 64000.0;
    double phase5 = Config.TrigEnt[14][1] * kPi / 180.0;
    double echelleI2 = 1.0;
    if (f < 1.0) {
        f = VitesseEPA_Rapide != 0 ? 500.0 : 50.0;
        ordre = 8.0;
        dephasage = 0.0;
        ratio2 = 0.0;
        ratio5 = 0.0;
        phase5 = 0.0;
        if (AvecHarmonique == 1) {
            ratio2 = 0.035;
            ratio5 = 0.085;
            echelleI2 = 1.2;
            phase5 = 5.0 * kPi / 180.0;
        }
    }
    const double theta = 2.0 * kPi * f * CptEPA_1000 / sps;
    // Network 0 phase 0 is written last, so it wins where the channel numbering is degenerate.
    for (int reseau = 1; reseau >= 0; --reseau) {
        for (int phase = 2; phase >= 0; --phase) {
            const double decal = phase * 2.0 * kPi / 3.0;
            const double u = std::sin(theta - decal) + ratio2 * std::sin(ordre * (theta - decal));
            const double i = std::sin(theta - decal - dephasage) +
                             ratio5 * std::sin(5.0 * (theta - decal) + phase5);
            const int cu = NUM_EPA_TENSION(static_cast<char>(phase), static_cast<char>(reseau));
            const int ci = NUM_EPA_COURANT(static_cast<char>(phase), static_cast<char>(reseau));
            const double ampI = 16000.0 * (reseau == 1 ? echelleI2 : 1.0);
            if (ci >= 0 && ci < cNbVoieTabIT) m->TabLecCAN[e][ci] = CALF(i * ampI);
            if (cu >= 0 && cu < cNbVoieTabIT) m->TabLecCAN[e][cu] = CALF(u * 26000.0);
        }
    }
}
