// Simulated SENT/PWM receiver. TR_SENT (70-73) is taken on the rise and fall of bit 90: bits
// 0-39 channel enables (0-19 PWM, 20-39 SENT), 40-79 thresholds; bits 80-87 (programming lines)
// are logged, and a strobe with bits 81-83 and 86 set (the programming word) turns every later
// word into version x 16 until the next set-up strobe. RESET_SENT (76) 1 stops the writer and
// puts it back to the ring start; 0 runs it. The ring is 120,000 words from ADDR_DEP_SENT; read
// register 15 answers the absolute word address of the next write. A design below 29 has no
// receiver. Every 900 us (1800 ticks of 2 MHz) one PWM word per enabled PWM channel and always
// one of code 0 (rising and falling positions within the interval, bits 22/23 their presence),
// then the three parts of every SENT frame that ended in the interval (code 20 + s; bytes are
// pulse widths in ticks: sync - 256, then (12 + nibble) x tick x 2).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/clock.h"
#include "platform/fpga_regs.h"
#include "platform/fpga_sim_internal.h"

namespace {

constexpr int64_t kIntervalUs = 900;
constexpr int64_t kIntervalTicks = 1800;
constexpr uint32_t kDesignMin = 29;

bool Enabled(const SimSentState& r, int bit) { return (r.tr[static_cast<size_t>(bit / 32)] >> (bit % 32)) & 1u; }

void Put(SimFpgaState& s, uint32_t word) {
    SimSentState& r = s.sent;
    SimDdrWrite(s, r.depart + static_cast<uint32_t>(r.written % kSimSentRingWords), word);
    ++r.written;
}

// Edge n of a source, in ticks from the start (rising: offset 0, falling: offset duty).
int64_t Edge(const SimPwmSource& p, int64_t n, double offset) {
    const double period = 2e6 / p.hz;
    return std::llround((p.phase + static_cast<double>(n) + offset) * period);
}

// Position of the edge inside [a, a + 1800), -1 when none; two edges are a protocol error.
int EdgeIn(SimFpgaState& s, const SimPwmSource& p, int64_t a, double offset) {
    const double period = 2e6 / p.hz;
    int64_t n = static_cast<int64_t>(std::floor(static_cast<double>(a) / period - p.phase - offset)) - 1;
    while (Edge(p, n, offset) < a) ++n;
    const int64_t t = Edge(p, n, offset);
    if (t >= a + kIntervalTicks) return -1;
    if (Edge(p, n + 1, offset) < a + kIntervalTicks) SimError(s, "sent: PWM source above 1111 Hz");
    return static_cast<int>(t - a);
}

uint32_t PwmWord(SimFpgaState& s, int c, int64_t a) {
    const SimPwmSource& p = s.sent.pwm[static_cast<size_t>(c)];
    uint32_t w = static_cast<uint32_t>(c) << 26;
    if (p.hz <= 0) return w;
    const int r = EdgeIn(s, p, a, 0.0);
    const int f = EdgeIn(s, p, a, p.duty);
    if (r >= 0) w |= static_cast<uint32_t>(r) | 1u << 22;
    if (f >= 0) w |= static_cast<uint32_t>(f) << 11 | 1u << 23;
    return w;
}

uint8_t Width(double tickUs, int nibble) { return static_cast<uint8_t>(std::lround((12 + nibble) * tickUs * 2)); }

int64_t FrameTicks(const SimSentSource& q) {
    int units = 56 + q.pauseTicks + 12 + q.status;
    for (uint8_t n : q.nibbles) units += 12 + n;
    const int crc = q.crc < 0 ? SimSentCrc(q.nibbles) : q.crc;
    units += 12 + crc;
    return std::max<int64_t>(1, std::llround(units * q.tickUs * 2));
}

void PutFrame(SimFpgaState& s, int c, const SimSentSource& q) {
    const uint32_t code = static_cast<uint32_t>(20 + c) << 26;
    const int crc = q.crc < 0 ? SimSentCrc(q.nibbles) : q.crc;
    const uint32_t sync = static_cast<uint32_t>(std::lround(56 * q.tickUs * 2) - 256) & 0xFF;
    auto bytes = [](uint32_t b2, uint32_t b1, uint32_t b0) { return (b2 & 0xFF) << 16 | (b1 & 0xFF) << 8 | (b0 & 0xFF); };
    Put(s, code | 0u << 24 | bytes(sync, Width(q.tickUs, q.status), Width(q.tickUs, q.nibbles[0])));
    Put(s, code | 1u << 24 | bytes(Width(q.tickUs, q.nibbles[1]), Width(q.tickUs, q.nibbles[2]), Width(q.tickUs, q.nibbles[3])));
    Put(s, code | 2u << 24 | bytes(Width(q.tickUs, q.nibbles[4]), Width(q.tickUs, q.nibbles[5]), Width(q.tickUs, crc)));
}

void Interval(SimFpgaState& s, int64_t k) {
    SimSentState& r = s.sent;
    if (r.programming) {
        Put(s, r.version * 16);
        return;
    }
    const int64_t a = k * kIntervalTicks;
    for (int c = 0; c < 20; ++c)
        if (c == 0 || Enabled(r, c)) Put(s, PwmWord(s, c, a));
    for (int c = 0; c < 20; ++c) {
        const SimSentSource& q = r.sent[static_cast<size_t>(c)];
        if (!q.active || !Enabled(r, 20 + c)) continue;
        const int64_t d = FrameTicks(q);
        const int64_t frames = (a + kIntervalTicks) / d - a / d;
        for (int64_t i = 0; i < frames; ++i) PutFrame(s, c, q);
    }
}

}  // namespace

uint8_t SimSentCrc(const std::array<uint8_t, 6>& nibbles) {
    // Bitwise polynomial division, independent of the program's table.
    uint8_t crc = 5;
    auto step = [&](uint8_t n) {
        for (int b = 3; b >= 0; --b) {
            const int top = (crc >> 3) & 1;
            crc = static_cast<uint8_t>(((crc << 1) | ((n >> b) & 1)) & 0xF);
            if (top) crc ^= 0xD;   // x^4 + x^3 + x^2 + 1 without x^4
        }
    };
    for (uint8_t n : nibbles) step(n & 0xF);
    step(0);
    return crc;
}

void SimSentWrite(SimFpgaState& s, int index, uint32_t value) {
    if (s.design < kDesignMin) {
        s.sent.running = false;
        return;
    }
    SimSentState& r = s.sent;
    if (index == REG_W_TR_SENT + 2) {
        const bool high = (value >> 26) & 1;   // bit 90
        if (high != r.strobeHigh) {
            for (int i = 0; i < 4; ++i) r.tr[static_cast<size_t>(i)] = s.writeRegs[static_cast<size_t>(REG_W_TR_SENT + i)];
            const uint8_t lines = static_cast<uint8_t>((value >> 16) & 0xFF);
            r.lines.push_back(lines);
            if (high) r.programming = (lines & 0x4E) == 0x4E;   // bits 81-83 and 86
        }
        r.strobeHigh = high;
        return;
    }
    if (index == REG_W_RESET_SENT) {
        SimFollowClock(s);
        if (value & 1) {
            r.running = false;
        } else if (!r.running) {
            r.running = true;
            r.depart = s.writeRegs[REG_W_ADDR_DEP_SENT];
            r.startUs = s.nowUs;
            r.intervals = 0;
            r.written = 0;
        }
    }
}

bool SimSentRead(SimFpgaState& s, int index, uint32_t* value) {
    if (index != REG_R_Lec_Adresse_Courant_SENT) return false;
    SimFollowClock(s);
    const SimSentState& r = s.sent;
    if (s.design < kDesignMin) {
        *value = 0;
        return true;
    }
    *value = r.running ? r.depart + static_cast<uint32_t>(r.written % kSimSentRingWords)
                       : s.writeRegs[REG_W_ADDR_DEP_SENT];
    return true;
}

void SimSentAdvance(SimFpgaState& s, int64_t target) {
    SimSentState& r = s.sent;
    if (!r.running || s.design < kDesignMin || target <= r.startUs) return;
    const int64_t due = (target - r.startUs) / kIntervalUs;
    // A late catch-up writes at most about one ring of words.
    if (due - r.intervals > 6000) r.intervals = due - 6000;
    for (; r.intervals < due; ++r.intervals) Interval(s, r.intervals);
}

void SimSentCatchUp(SimFpgaState& s) {
    if (!s.followClock || !s.haveLastMono) return;
    const int64_t mono = MonoMicros();
    if (mono > s.lastMono) SimSentAdvance(s, s.nowUs + (mono - s.lastMono));
}

// ---- SimFpga: SENT/PWM receiver ----

void SimFpga::SentSetVersion(uint32_t version) {
    std::lock_guard<std::mutex> lock(mu_);
    st_->sent.version = version;
}

void SimFpga::SentSetPwm(int c, double hz, double duty, double phase) {
    std::lock_guard<std::mutex> lock(mu_);
    if (c >= 0 && c < 20) st_->sent.pwm[static_cast<size_t>(c)] = SimPwmSource{hz, duty, phase};
}

void SimFpga::SentSetSensor(int c, const SimSentSource& source) {
    std::lock_guard<std::mutex> lock(mu_);
    if (c >= 0 && c < 20) st_->sent.sent[static_cast<size_t>(c)] = source;
}

void SimFpga::SentPutWords(const std::vector<uint32_t>& words) {
    std::lock_guard<std::mutex> lock(mu_);
    for (uint32_t w : words) Put(*st_, w);
}

std::array<uint32_t, 4> SimFpga::SentSetup() const {
    std::lock_guard<std::mutex> lock(mu_);
    return st_->sent.tr;
}

std::vector<uint8_t> SimFpga::SentProgrammingLines() const {
    std::lock_guard<std::mutex> lock(mu_);
    return st_->sent.lines;
}

bool SimFpga::SentRunning() const {
    std::lock_guard<std::mutex> lock(mu_);
    return st_->sent.running;
}
