// Measurement side of the simulated input boards (see fpga_sim_mesures.h): what a physical
// source delivers as a code (gauge excitation factor, platinum probes on their calibration),
// the counter words of fast, gauge and 1000 V boards, the twelve-channel boards' 3-wire source,
// and the cold-junction words. Runs under the device mutex.
#include "platform/fpga_sim_mesures.h"

#include <cmath>

#include "platform/fpga_sim_internal.h"

namespace {

constexpr int kWordGainPt100 = 40;     // tCoefEnt word of GainPt100[0]
constexpr int kWordOffsetPt100 = 47;   // tCoefEnt word of OffsetPt100[0]
constexpr uint32_t kBitPontComplet = 0x20;   // gauge command word: full bridge
constexpr uint32_t kBitDeuxVolts = 0x10;     // gauge command word: 2 V excitation
constexpr double kDefaultColdJunction = 23.0;
constexpr int kPasGrossier = 10;   // us between the evaluations of a physical source's counting

int ChannelsOf(int kind) { return kind == kSimTwelve ? 12 : (kind == kSimNoBoard ? 0 : 6); }

int FirstChannel(const SimFpgaState& s, int slot) {
    int n = 0;
    for (int i = 0; i < slot; ++i) n += ChannelsOf(s.slots[i].kind);
    return n;
}

bool Physical(const SimChannel& c) {
    return c.mode == SimChannel::Volts || c.mode == SimChannel::VoltsFn || c.mode == SimChannel::Probe;
}

// A channel's code as an affine map of its source's volts: the board's calibration for the
// channel's range (or its probe calibration), the gauge excitation, the caliber and the centre.
struct Etalonnage {
    double o, g, calibre, centre;
};

Etalonnage EtalonnageDe(const SimFpgaState& s, int ch, int slot, int pos, bool probe) {
    const SimChannel& c = s.channels[static_cast<size_t>(ch)];
    const SimSlot& b = s.slots[slot];
    double g, o;
    if (probe && b.kind == kSimTwelve) {
        // The board's probe calibration stands in place of the range's gain and offset.
        int i = c.k - 3;
        i = i < 0 ? 0 : (i > 6 ? 6 : i);
        g = SimCoefWord(s, slot, pos, kWordGainPt100 + i);
        o = static_cast<int16_t>(SimCoefWord(s, slot, pos, kWordOffsetPt100 + i));
    } else {
        g = SimGain(s, slot, pos, c.k);
        o = SimOffset(s, slot, pos, c.k);
    }
    if (b.kind == kSimGauge && (c.word & (kBitPontComplet | kBitDeuxVolts)) != 0) {
        // Bridge excitation: its factor enters the gain.
        const bool deux = (c.word & kBitDeuxVolts) != 0;
        const double num = SimGain(s, slot, pos, deux ? 15 : 16);
        const double den = SimGain(s, slot, pos, deux ? 10 : 11);
        if (den != 0) g *= num / den;
    }
    return {o, g, SimCaliberValue(c.k + 1), SimCentre(s, ch)};
}

uint16_t CodeDe(const Etalonnage& e, double v) {
    const double x = 32768.0 + e.o + e.g * (v / e.calibre - e.centre);
    if (!(x >= 0)) return 0;   // NaN too
    if (x >= 65535) return 65535;
    return static_cast<uint16_t>(x);
}

// One channel's 16-bit counter word for the period starting at `seconds`.
uint16_t Count(SimFpgaState& s, int ch, int slot, int pos, double seconds) {
    SimCounterChannel& cc = s.measure.counters[static_cast<size_t>(ch)];
    const SimChannel& c = s.channels[static_cast<size_t>(ch)];
    const int base = s.periodUs;
    const double thr = cc.threshold;
    bool edge = false;
    auto step = [&](double code, int position) {
        if (cc.havePrev && cc.prevCode < thr && code >= thr) {
            edge = true;
            ++cc.count;
            cc.position = static_cast<uint8_t>(position);
        }
        cc.prevCode = code;
        cc.havePrev = true;
    };
    if (!Physical(c)) {
        if (s.measure.recordHas[static_cast<size_t>(ch)]) {
            const double code = s.measure.recordCodes[static_cast<size_t>(ch)];
            // Between successive codes, the crossing's position interpolated in the period.
            int position = 0;
            if (cc.havePrev && cc.prevCode < thr && code >= thr) {
                const double f = (thr - cc.prevCode) / (code - cc.prevCode);
                position = static_cast<int>(std::floor(f * base));
                if (position > base - 1) position = base - 1;
                if (position < 0) position = 0;
            }
            step(code, position);
        }
    } else if (c.latched) {
        if (c.mode == SimChannel::VoltsFn) {
            // Every kPasGrossier us, and every us before a point that crossed: the crossing's
            // position to the us at a tenth of the cost (signals crossing twice within
            // kPasGrossier us count once).
            // The calibration holds over the period: the source alone is evaluated at each point.
            const Etalonnage e = EtalonnageDe(s, ch, slot, pos, false);
            auto codeA = [&](double t) { return CodeDe(e, c.voltsFn ? c.voltsFn(t) : 0); };
            for (int u = 0; u < base; u += kPasGrossier) {
                const double code = codeA(seconds + u * 1e-6);
                int position = u;
                if (cc.havePrev && cc.prevCode < thr && code >= thr) {
                    for (int v = u - kPasGrossier + 1 > 0 ? u - kPasGrossier + 1 : 0; v < u; ++v) {
                        if (codeA(seconds + v * 1e-6) >= thr) {
                            position = v;
                            break;
                        }
                    }
                }
                step(code, position);
            }
        } else {
            step(SimPhysicalCode(s, ch, slot, pos, seconds), 0);
        }
    }
    return static_cast<uint16_t>((cc.position << 8) | ((cc.count & 127) << 1) | (edge ? 1 : 0));
}

}  // namespace

uint16_t SimPhysicalCode(SimFpgaState& s, int ch, int slot, int pos, double seconds) {
    const SimChannel& c = s.channels[static_cast<size_t>(ch)];
    double v = 0;
    bool probe = false;
    switch (c.mode) {
    case SimChannel::Volts: v = c.volts; break;
    case SimChannel::VoltsFn: v = c.voltsFn ? c.voltsFn(seconds) : 0; break;
    case SimChannel::Probe: {
        const SimProbe& p = s.measure.probes[static_cast<size_t>(ch)];
        const double scale = p.nominal / 100.0;
        v = (100.0 - (p.ohms + p.leads) / scale) / 1000.0;
        probe = true;
        break;
    }
    default: return 32768;
    }
    return CodeDe(EtalonnageDe(s, ch, slot, pos, probe), v);
}

uint32_t SimCounterWord(SimFpgaState& s, int slot, int k, double seconds) {
    const SimSlot& b = s.slots[slot];
    if (b.kind == kSimTwelve) {
        // First counter word: the 3-wire measurement of the step selected by board word 0.
        const auto& fn = s.measure.threeWire[static_cast<size_t>(slot)];
        return k == 0 && fn ? fn(static_cast<int>(b.words[0])) : 0;
    }
    if (b.kind != kSimFast && b.kind != kSimGauge && b.kind != kSim1000V) return 0;
    const int first = FirstChannel(s, slot);
    uint32_t w = 0;
    for (int h = 0; h < 2; ++h) {
        const int pos = 2 * k + h;
        w |= static_cast<uint32_t>(Count(s, first + pos, slot, pos, seconds)) << (16 * h);
    }
    return w;
}

uint32_t SimColdJunctionWord(const SimFpgaState& s, int slot) {
    double t = kDefaultColdJunction;
    if (s.measure.coldSet[static_cast<size_t>(slot)]) {
        const uint32_t sel = s.slots[slot].words[1];
        int position = 0;
        for (int p = 0; p < 6; ++p)
            if (sel == (1u << p)) position = p;
        t = s.measure.coldTemp[static_cast<size_t>(slot)][static_cast<size_t>(position)];
    }
    const long h = std::lround((421.0 - t) / 751.0 * 10000.0);
    const uint32_t hh = h < 0 ? 0 : (h > 0xFFFF ? 0xFFFF : static_cast<uint32_t>(h));
    return (10000u << 16) | hh;
}

// ---- SimFpga: measurement sources ----

void SimFpga::SetColdJunctionTemperature(int slot, int position, double t) {
    std::lock_guard<std::mutex> lock(mu_);
    if (slot < 0 || slot >= kSimSlots) return;
    SimMeasureState& m = st_->measure;
    if (!m.coldSet[static_cast<size_t>(slot)]) m.coldTemp[static_cast<size_t>(slot)].fill(kDefaultColdJunction);
    m.coldSet[static_cast<size_t>(slot)] = true;
    for (int p = 0; p < 6; ++p)
        if (position < 0 || p == position) m.coldTemp[static_cast<size_t>(slot)][static_cast<size_t>(p)] = t;
}

void SimFpga::SetProbe(int ch, double ohms, double leadOhms, int nominal) {
    std::lock_guard<std::mutex> lock(mu_);
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return;
    SimProbe& p = st_->measure.probes[static_cast<size_t>(ch)];
    p.ohms = ohms;
    p.leads = leadOhms;
    p.nominal = nominal == 200 || nominal == 500 || nominal == 1000 ? nominal : 100;
    st_->channels[static_cast<size_t>(ch)].mode = SimChannel::Probe;
}

void SimFpga::SetThreeWireSource(int slot, std::function<uint16_t(int step)> fn) {
    std::lock_guard<std::mutex> lock(mu_);
    if (slot >= 0 && slot < kSimSlots) st_->measure.threeWire[static_cast<size_t>(slot)] = std::move(fn);
}
