// Simulated fast stream (the FFT channel or the power-analysis inputs): Horloge_FFT written with
// bit 31 holds it, the next write without bit 31 starts it at Addr_Depart_fft with the divider
// and mask in force. Every (divider + 1) us of virtual time one sample of each masked channel,
// in increasing channel order, goes into a ring of (Nb_Bloc_fft + 1) x 60 DDR words, two
// samples per word (even sample in the low half), wrapping to the start. Read register 8 gives
// the word the next sample pair goes to. Runs under the device mutex.
#include <algorithm>
#include <cstdio>

#include "platform/fpga_regs.h"
#include "platform/fpga_sim_internal.h"

namespace {

// DDR words the fast ring may use.
constexpr uint32_t kFastAreaStart = 67018864;
constexpr uint32_t kFastAreaEnd = 67108864;   // exclusive

void Begin(SimFpgaState& s, uint32_t divider) {
    SimFast& f = s.fast;
    f.running = false;
    f.areaStart = s.writeRegs[REG_W_Addr_Depart_fft];
    f.ringWords = (s.writeRegs[REG_W_Nb_Bloc_fft] + 1) * 60u;
    f.periodUs = (divider & 0x7FFFFFFFu) + 1;
    f.channels.clear();
    for (int ch = 0; ch < NB_VOIE; ++ch)
        if ((s.writeRegs[static_cast<size_t>(REG_W_Voie_FFT + ch / 32)] >> (ch % 32)) & 1u) f.channels.push_back(ch);
    const uint64_t end = static_cast<uint64_t>(f.areaStart) + f.ringWords;
    if (f.areaStart < kFastAreaStart || end > kFastAreaEnd || s.writeRegs[REG_W_Nb_Bloc_fft] >= 0x7FFFFFFFu) {
        char m[112];
        snprintf(m, sizeof m, "fast stream: ring %u + %u words outside its DDR area", f.areaStart, f.ringWords);
        SimError(s, m);
        return;
    }
    if (f.channels.empty()) {
        SimError(s, "fast stream: started with an empty channel mask");
        return;
    }
    f.running = true;
    f.startUs = s.nowUs;
    f.ticks = 0;
    f.samples = 0;
}

void WriteSample(SimFpgaState& s, uint16_t code) {
    SimFast& f = s.fast;
    const uint32_t a = f.areaStart + static_cast<uint32_t>((f.samples / 2) % f.ringWords);
    if (f.samples % 2 == 0) {
        SimDdrWrite(s, a, code);
    } else {
        SimDdrWrite(s, a, (SimDdrRead(s, a) & 0xFFFFu) | (static_cast<uint32_t>(code) << 16));
    }
    ++f.samples;
}

}  // namespace

void SimFastClock(SimFpgaState& s, uint32_t value) {
    if (value & 0x80000000u) {
        s.fast.held = true;
        s.fast.running = false;
        return;
    }
    if (s.fast.held) {
        s.fast.held = false;
        Begin(s, value);
    }
}

void SimFastAdvance(SimFpgaState& s, int64_t target) {
    SimFast& f = s.fast;
    if (!f.running || target <= f.startUs) return;
    const int64_t due = (target - f.startUs) / f.periodUs;   // instants complete by target
    const int64_t nch = static_cast<int64_t>(f.channels.size());
    // A late catch-up keeps only the newest ring of samples.
    const int64_t parRing = std::max<int64_t>(1, 2 * static_cast<int64_t>(f.ringWords) / nch);
    if (due - f.ticks > parRing) {
        const int64_t saut = due - parRing - f.ticks;
        f.ticks += saut;
        f.samples += saut * nch;
    }
    for (; f.ticks < due; ++f.ticks) {
        const int64_t us = f.startUs + f.ticks * f.periodUs;
        for (int ch : f.channels) WriteSample(s, SimChannelCodeAt(s, ch, us, static_cast<double>(us) / 1e6));
    }
}

uint32_t SimFastAddressRead(SimFpgaState& s) {
    SimFollowClock(s);
    SimFast& f = s.fast;
    if (f.faultReads > 0) {
        --f.faultReads;
        return f.faultAddress;
    }
    if (!f.running) return s.writeRegs[REG_W_Addr_Depart_fft];
    return f.areaStart + static_cast<uint32_t>((f.samples / 2) % f.ringWords);
}

// ---- SimFpga: fast stream ----

bool SimFpga::FastStreamRunning() const {
    std::lock_guard<std::mutex> lock(mu_);
    return st_->fast.running;
}

int64_t SimFpga::FastSamplesWritten() const {
    std::lock_guard<std::mutex> lock(mu_);
    return st_->fast.samples;
}

uint32_t SimFpga::FastWriteAddress() const {
    std::lock_guard<std::mutex> lock(mu_);
    const SimFast& f = st_->fast;
    if (!f.running) return st_->writeRegs[REG_W_Addr_Depart_fft];
    return f.areaStart + static_cast<uint32_t>((f.samples / 2) % f.ringWords);
}

void SimFpga::SetFastAddressFault(uint32_t address, int reads) {
    std::lock_guard<std::mutex> lock(mu_);
    st_->fast.faultReads = reads;
    st_->fast.faultAddress = address;
}
