// Simulated real-time stream and virtual clock: when RAZ_Temps_reel goes 1 -> 0 the device
// starts writing one record per base period into the DDR area from Addr_Depart_Temps_reel:
// [logic word first when the logic bits of Voie_Temps_reel are 54/55], the masked channels two
// per word (even channel in the low half), [logic word after them when the bits are 72/73],
// then for each slot whose 8 bits are set in Aux_Valid_TR its cold-junction word and three
// counter words. It wraps after Nb_Bloc_Temps_reel + 1 records; read register 9 gives the next
// write address once a record is complete. Runs under the device mutex.
#include <algorithm>
#include <cstdio>

#include "platform/clock.h"
#include "platform/fpga_regs.h"
#include "platform/fpga_sim_internal.h"

namespace {

// How far one read that follows the program's clock moves the device's clock at most.
constexpr int64_t kPasHorlogeMaxUs = 100000;

bool MaskBit(const SimFpgaState& s, int first, int bit) {
    return (s.writeRegs[static_cast<size_t>(first + bit / 32)] >> (bit % 32)) & 1u;
}

void Begin(SimFpgaState& s) {
    SimStream& t = s.stream;
    t.running = true;
    t.areaStart = s.writeRegs[REG_W_Addr_Depart_Temps_reel];
    t.blocks = s.writeRegs[REG_W_Nb_Bloc_Temps_reel] + 1;
    t.startUs = s.nowUs;
    t.records = 0;
    const bool late = MaskBit(s, REG_W_Voie_Temps_reel, NB_VOIE_ANALOGIQUE) ||
                      MaskBit(s, REG_W_Voie_Temps_reel, NB_VOIE_ANALOGIQUE + 1);
    const bool early =
        !late && (MaskBit(s, REG_W_Voie_Temps_reel, 54) || MaskBit(s, REG_W_Voie_Temps_reel, 55));
    t.logic = late || early;
    t.logicFirst = early;
    t.channels.clear();
    const int last = early ? 54 : NB_VOIE_ANALOGIQUE;
    for (int ch = 0; ch < last; ++ch)
        if (MaskBit(s, REG_W_Voie_Temps_reel, ch)) t.channels.push_back(ch);
    t.auxSlots.clear();
    for (int slot = 0; slot < kSimSlots; ++slot) {
        bool all = true;
        for (int b = 0; b < 8; ++b) all = all && MaskBit(s, REG_W_Aux_Valid_TR, 8 * slot + b);
        if (all) t.auxSlots.push_back(slot);
    }
    t.size = (t.logic ? 1u : 0u) + static_cast<uint32_t>((t.channels.size() + 1) / 2) +
             4u * static_cast<uint32_t>(t.auxSlots.size());
    const uint32_t told = s.writeRegs[REG_W_TAILLE_BLOC_Temps_Reel];
    if (told != t.size) {
        char m[96];
        snprintf(m, sizeof m, "stream: record size %u programmed, the layout gives %u", told, t.size);
        SimError(s, m);
    }
    const uint64_t end = static_cast<uint64_t>(t.areaStart) + static_cast<uint64_t>(t.blocks) * t.size;
    if (t.blocks == 0 || end > kSimDdrWords) {
        SimError(s, "stream: area beyond the DDR RAM");
        t.running = false;
    }
}

uint32_t Word(const SimFpga::WordFn& fn, int64_t n, uint32_t otherwise) {
    return fn ? fn(n) : otherwise;
}

void WriteRecord(SimFpgaState& s) {
    SimStream& t = s.stream;
    const int64_t n = t.records;
    const double seconds = static_cast<double>(t.startUs + n * s.periodUs) / 1e6;
    uint32_t a = t.areaStart + static_cast<uint32_t>(n % t.blocks) * t.size;
    const uint32_t logic = Word(s.logicFn, n, 0) & 0xFFFF;
    if (t.logic && t.logicFirst) SimDdrWrite(s, a++, logic);
    s.measure.recordHas.fill(false);
    for (size_t i = 0; i < t.channels.size(); ++i) {
        const int ch = t.channels[i];
        s.measure.recordCodes[static_cast<size_t>(ch)] = SimChannelCodeAt(s, ch, n, seconds);
        s.measure.recordHas[static_cast<size_t>(ch)] = true;
    }
    for (size_t i = 0; i < t.channels.size(); i += 2) {
        uint32_t w = s.measure.recordCodes[static_cast<size_t>(t.channels[i])];
        if (i + 1 < t.channels.size())
            w |= static_cast<uint32_t>(s.measure.recordCodes[static_cast<size_t>(t.channels[i + 1])]) << 16;
        SimDdrWrite(s, a++, w);
    }
    if (t.logic && !t.logicFirst) SimDdrWrite(s, a++, logic);
    for (int slot : t.auxSlots) {
        const SimSlot& b = s.slots[slot];
        SimDdrWrite(s, a++, Word(b.coldJunction, n, SimColdJunctionWord(s, slot)));
        for (int k = 0; k < 3; ++k) {
            const uint32_t compte = SimCounterWord(s, slot, k, seconds);   // counting goes on
            SimDdrWrite(s, a++, Word(b.counters[k], n, compte));
        }
    }
    ++t.records;
}

}  // namespace

void SimStreamReset(SimFpgaState& s, uint32_t value) {
    if (value != 0) {
        s.stream.razHigh = true;
        s.stream.running = false;
        return;
    }
    if (s.stream.razHigh) {
        s.stream.razHigh = false;
        // Following the program's clock, the device's clock may stand behind it (nothing read
        // the device for a while): the stream starts now, not with a backlog of records.
        SimFollowClock(s);
        Begin(s);
    }
}

void SimAdvanceTo(SimFpgaState& s, int64_t target) {
    if (target <= s.nowUs) return;
    SimStream& t = s.stream;
    if (t.running) {
        const int64_t due = (target - t.startUs) / s.periodUs;   // records complete by target
        // Records older than one area would have been written over: only the newest area is.
        if (due - t.records > t.blocks) t.records = due - t.blocks;
        while (t.records < due) WriteRecord(s);
    }
    SimFastAdvance(s, target);
    SimAcqAdvance(s, target);
    SimCanLinAdvance(s, target);
    SimSentAdvance(s, target);
    s.nowUs = target;
}

uint32_t SimStreamWriteAddress(const SimFpgaState& s) {
    const SimStream& t = s.stream;
    if (!t.running) return s.writeRegs[REG_W_Addr_Depart_Temps_reel];
    return t.areaStart + static_cast<uint32_t>(t.records % t.blocks) * t.size;
}

void SimFollowClock(SimFpgaState& s, int64_t maxStepUs) {
    if (!s.followClock) return;
    const int64_t mono = MonoMicros();
    if (s.haveLastMono && mono > s.lastMono) {
        SimAdvanceTo(s, s.nowUs + std::min(mono - s.lastMono, maxStepUs));
        // The time the model took to write those records is not the device's: a read made at
        // once after this one finds the same address, as on the device. Counted as the device's,
        // on a loaded machine every read moved the address on, the program's read-until-stable
        // of the write address never settled, and its fast thread stood still for seconds.
        s.lastMono = MonoMicros();
    } else {
        s.lastMono = mono;
    }
    s.haveLastMono = true;
}

uint32_t SimStreamAddressRead(SimFpgaState& s) {
    // The program reads the stream's address at each pass of its fast thread: a program held
    // up (a loaded machine) finds the next 0.1 s of the device's time, continuous. The device's
    // clock waits for it rather than skipping records or laying a whole area over records the
    // program has not read yet.
    SimFollowClock(s, kPasHorlogeMaxUs);
    SimStream& t = s.stream;
    if (t.faultReads > 0) {
        --t.faultReads;
        return t.faultAddress;
    }
    const uint32_t a = SimStreamWriteAddress(s);
    if (t.unstableReads > 0) {
        --t.unstableReads;
        t.unstableToggle += 7;
        return a + t.unstableToggle;
    }
    return a;
}

// ---- SimFpga: stream and clock ----

void SimFpga::SetBasePeriodUs(int us) {
    std::lock_guard<std::mutex> lock(mu_);
    if (us > 0) st_->periodUs = us;
}

int SimFpga::BasePeriodUs() const {
    std::lock_guard<std::mutex> lock(mu_);
    return st_->periodUs;
}

void SimFpga::Advance(int64_t us) {
    std::lock_guard<std::mutex> lock(mu_);
    SimAdvanceTo(*st_, st_->nowUs + us);
}

void SimFpga::AdvancePeriods(int64_t n) {
    std::lock_guard<std::mutex> lock(mu_);
    SimAdvanceTo(*st_, st_->nowUs + n * st_->periodUs);
}

int64_t SimFpga::NowUs() const {
    std::lock_guard<std::mutex> lock(mu_);
    return st_->nowUs;
}

void SimFpga::SetFollowClock(bool follow) {
    std::lock_guard<std::mutex> lock(mu_);
    st_->followClock = follow;
    st_->haveLastMono = false;
}

bool SimFpga::StreamRunning() const {
    std::lock_guard<std::mutex> lock(mu_);
    return st_->stream.running;
}

int64_t SimFpga::RecordsWritten() const {
    std::lock_guard<std::mutex> lock(mu_);
    return st_->stream.records;
}

uint32_t SimFpga::StreamWriteAddress() const {
    std::lock_guard<std::mutex> lock(mu_);
    return SimStreamWriteAddress(*st_);
}

void SimFpga::SetStreamAddressFault(uint32_t address, int reads) {
    std::lock_guard<std::mutex> lock(mu_);
    st_->stream.faultAddress = address;
    st_->stream.faultReads = reads;
}

void SimFpga::SetUnstableAddress(int reads) {
    std::lock_guard<std::mutex> lock(mu_);
    st_->stream.unstableReads = reads;
}
