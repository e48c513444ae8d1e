// Simulated measurement FPGA: address decode, registers, the configuration pins of the board and
// print-head FPGAs, DDR RAM and its two access windows, and the device logs. Boards, I2C and the
// real-time stream live in their own files. Any thread (the device mutex serialises).
#include "platform/fpga_sim.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/fpga_regs.h"
#include "platform/fpga_sim_internal.h"
#include "platform/fpga_sim_tete.h"

namespace {

constexpr size_t kMaxLog = 200000;   // entries kept per log

constexpr uint32_t kDdrWindowBase = PCI_DDRAM_OFFSET;
constexpr uint32_t kRegisterBytes = 4u * REG_W_COUNT;

SimWindow* WindowAt(SimFpgaState& s, int index) {
    if (index >= 0x2000 && index <= 0x2002) return &s.windows[0];
    if (index >= 0x3000 && index <= 0x3002) return &s.windows[1];
    return nullptr;
}

void WindowWrite(SimFpgaState& s, SimWindow& w, int word, uint32_t value) {
    // The three words are written in order: start, burst, count.
    if (word != w.written) {
        char t[96];
        snprintf(t, sizeof t, "window 0x%X: word %d written out of order", w.index, word);
        SimError(s, t);
        w.written = 0;
        w.armed = false;
        if (word != 0) return;
    }
    if (word == 0) {
        w.start = value;
        w.armed = false;
        w.written = 1;
    } else if (word == 1) {
        w.burst = value;
        w.written = 2;
    } else {
        w.count = value;
        w.written = 0;
        w.armed = true;
        w.markerGiven = false;
        w.reads = 0;
        char t[128];
        if (w.start & 1u) {
            snprintf(t, sizeof t, "window 0x%X: odd start %u", w.index, w.start);
            SimError(s, t);
        }
        const uint32_t want = w.count < 20 ? w.count : 20;
        if (w.burst != want) {
            snprintf(t, sizeof t, "window 0x%X: burst %u for a count of %u", w.index, w.burst,
                     w.count);
            SimError(s, t);
        }
        if (w.index == 0x3000 && SimAcqRowsInFlight(s, w.start, w.count)) {
            snprintf(t, sizeof t, "window 0x%X: rows at word %u read while the acquisition writes them",
                     w.index, w.start);
            SimError(s, t);
        }
        if (s.transfers.size() < kMaxLog) {
            s.transfers.push_back({w.index, w.start, w.burst, w.count, 0});
            w.transfer = static_cast<int>(s.transfers.size()) - 1;
        } else {
            w.transfer = -1;
        }
    }
}

uint32_t WindowRead(SimFpgaState& s, SimWindow& w, int word) {
    if (word == 1) return w.burst;   // a read of the second word answers anything
    if (word == 2) return w.count;
    if (!w.armed) {
        char t[64];
        snprintf(t, sizeof t, "window 0x%X: data read before programming", w.index);
        SimError(s, t);
        return kSimPastCount;
    }
    if (!w.markerGiven) {
        w.markerGiven = true;
        return kSimPipelineMarker;
    }
    // The pipeline holds one word beyond the count: the odd-start read (programmed one word
    // early) takes it.
    if (w.reads >= w.count + 1) {
        char t[96];
        snprintf(t, sizeof t, "window 0x%X: read past the count of %u", w.index, w.count);
        SimError(s, t);
        return kSimPastCount;
    }
    const uint32_t address = w.start + w.reads;
    ++w.reads;
    if (w.transfer >= 0) s.transfers[static_cast<size_t>(w.transfer)].reads = w.reads;
    if (address >= kSimDdrWords) {
        SimError(s, "window read beyond the DDR RAM");
        return kSimPastCount;
    }
    return SimDdrRead(s, address);
}

// EcritureXil: programming pulse (7, 0 ..., 7) raises INIT; 23 selects the print-head FPGA;
// 7 and 15 select a board group.
void SelectionWrite(SimFpgaState& s, uint32_t value) {
    s.xilRunOpen = false;
    if (value == XIL_PULSE) {
        s.pulseSeenZero = true;
        s.initHigh = false;
    } else if (s.pulseSeenZero) {
        s.pulseSeenZero = false;
        if (!s.initStuck) s.initHigh = true;
    }
    SimBoardGroupSelected(s, value);
}

// DataXil: one configuration byte for the selected FPGA; runs are folded in the write log.
void DataXilWrite(SimFpgaState& s, uint32_t offset, uint32_t value) {
    const uint32_t select = s.writeRegs[REG_W_EcritureXil];
    if (select == XIL_HEAD) {
        ++s.headBytes;
        if (s.headMode != SimFpga::HeadMode::NeverDone) s.headDone = true;
    }
    const uint8_t byte = static_cast<uint8_t>(value);
    if (s.xilRunOpen && !s.writes.empty()) {
        SimWrite& w = s.writes.back();
        w.hash = (w.hash ^ byte) * 16777619u;
        ++w.count;
        return;
    }
    if (s.writes.size() >= kMaxLog) return;
    s.writes.push_back({offset, select, MonoMicros(), 1, (2166136261u ^ byte) * 16777619u});
    s.xilRunOpen = true;
}

void RegisterWrite(SimFpgaState& s, uint32_t offset, int index, uint32_t value) {
    s.writeRegs[static_cast<size_t>(index)] = value;
    SimCanLinWrite(s, index, value);
    SimSentWrite(s, index, value);
    SimTeteRegisterWrite(index, value);
    SimAcqRegisterWrite(s, index, value);
    SimSpiWrite(s, index, value);
    switch (index) {
    case REG_W_EcrI2C:
        SimI2cWrite(s, value);
        return;
    case REG_W_DataXil:
        DataXilWrite(s, offset, value);
        return;
    case REG_W_EcritureXil:
        SimLogWrite(s, offset, value);
        SelectionWrite(s, value);
        return;
    case REG_W_RAZ_Temps_reel:
        SimLogWrite(s, offset, value);
        SimStreamReset(s, value);
        return;
    case REG_W_Horloge_FFT:
        SimLogWrite(s, offset, value);
        SimFastClock(s, value);
        return;
    default:
        SimLogWrite(s, offset, value);
        return;
    }
}

uint32_t RegisterRead(SimFpgaState& s, int index) {
    switch (index) {
    case REG_R_VersionXilinx:
        return s.design;
    case REG_R_LectureXil: {
        SimAcqDummyRead(s);
        uint32_t v = s.readRegs[REG_R_LectureXil] & ~(LECTUREXIL_DONE | LECTUREXIL_INIT);
        if (s.initHigh) v |= LECTUREXIL_INIT;
        const bool done = s.headMode == SimFpga::HeadMode::DoneAtStart || s.headDone;
        if (done) v |= LECTUREXIL_DONE;
        return v;
    }
    case REG_R_LecI2C:
        return SimI2cRead(s);
    case REG_R_Lec_Adresse_Courant_Temps_reel:
        return SimStreamAddressRead(s);
    case REG_R_Lec_Adresse_Courant_fft:
        return SimFastAddressRead(s);
    case REG_R_Cpt_IRIG:
        return static_cast<uint32_t>((s.irigBaseMs + s.nowUs / 1000) & 0xFFFF);
    default: {
        uint32_t v = 0;
        if (SimSpiRead(s, index, &v)) return v;
        if (SimCanLinRead(s, index, &v)) return v;
        if (SimSentRead(s, index, &v)) return v;
        if (SimAcqRegisterRead(s, index, &v)) return v;
        if (index < REG_R_COUNT) return s.readRegs[static_cast<size_t>(index)];
        return 0;
    }
    }
}

}  // namespace

uint32_t SimHashBytes(const uint8_t* data, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) h = (h ^ data[i]) * 16777619u;
    return h;
}

double SimCaliberValue(int index) {
    if (index <= 0) return 0;
    static const double serie[3] = {1, 2, 5};
    double decade = 0.001;
    for (int i = 0; i < (index - 1) / 3; ++i) decade *= 10;
    return serie[(index - 1) % 3] * decade;
}

void SimError(SimFpgaState& s, const std::string& what) {
    if (s.errors.size() < 1000) s.errors.push_back(what);
}

void SimLogWrite(SimFpgaState& s, uint32_t offset, uint32_t value) {
    s.xilRunOpen = false;
    if (s.writes.size() < kMaxLog) s.writes.push_back({offset, value, MonoMicros(), 1, 0});
}

uint32_t SimDdrRead(const SimFpgaState& s, uint32_t address) {
    if (address >= kSimDdrWords) return 0;
    const auto& page = s.ddr[address / kSimDdrPageWords];
    return page ? page[address % kSimDdrPageWords] : 0;
}

void SimDdrWrite(SimFpgaState& s, uint32_t address, uint32_t value) {
    if (address >= kSimDdrWords) {
        SimError(s, "DDR write beyond the RAM");
        return;
    }
    auto& page = s.ddr[address / kSimDdrPageWords];
    if (!page) page.reset(new uint32_t[kSimDdrPageWords]());
    page[address % kSimDdrPageWords] = value;
}

SimFpga::SimFpga() : st_(new SimFpgaState) {
    st_->readRegs[REG_R_Release_Version] = 21;
    if (const char* log = getenv("VKR_CANLIN_LOG")) st_->canlin.logPath = log;
    st_->windows[0].index = 0x2000;
    st_->windows[1].index = 0x3000;
}

SimFpga::~SimFpga() { SimFlashClose(*st_); }

uint32_t SimFpga::Read32(uint32_t offset) {
    std::lock_guard<std::mutex> lock(mu_);
    return ReadLocked(offset);
}

void SimFpga::ReadRepeat32(uint32_t offset, uint32_t n, uint32_t* destination) {
    std::lock_guard<std::mutex> lock(mu_);
    if (n == 0) return;
    SimFpgaState& s = *st_;
    // The stream's runs on a window's data word: once the first read has shown that the window
    // answers this offset (its marker or a counted word), the counted words that remain are
    // taken from the DDR RAM page by page, as the word-by-word reads would give them. Errors
    // (past the count, beyond the RAM) and every other register go word by word.
    SimWindow* w = nullptr;
    if (offset >= s.base + kDdrWindowBase) {
        const int index = static_cast<int>((offset - s.base - kDdrWindowBase) / 4);
        if ((index & 0xF) == 0) w = WindowAt(s, index);
    }
    const bool marque = w != nullptr && w->markerGiven;
    const uint32_t lus = w != nullptr ? w->reads : 0;
    destination[0] = ReadLocked(offset);
    uint32_t i = 1;
    if (w != nullptr && w->armed && (w->markerGiven != marque || w->reads != lus)) {
        const uint32_t debut = w->start + w->reads;
        uint32_t m = std::min(n - i, w->count + 1 - std::min(w->reads, w->count + 1));
        m = debut >= kSimDdrWords ? 0 : std::min(m, kSimDdrWords - debut);
        for (uint32_t k = 0; k < m;) {
            const uint32_t a = debut + k;
            const uint32_t dans = std::min(m - k, kSimDdrPageWords - a % kSimDdrPageWords);
            const auto& page = s.ddr[a / kSimDdrPageWords];
            if (page) std::memcpy(destination + i + k, page.get() + a % kSimDdrPageWords, dans * 4u);
            else std::fill(destination + i + k, destination + i + k + dans, 0u);
            k += dans;
        }
        w->reads += m;
        if (m > 0 && w->transfer >= 0) s.transfers[static_cast<size_t>(w->transfer)].reads = w->reads;
        i += m;
    }
    for (; i < n; ++i) destination[i] = ReadLocked(offset);
}

uint32_t SimFpga::ReadLocked(uint32_t offset) {
    SimFpgaState& s = *st_;
    const uint32_t b = s.base;
    if (offset == BAR0_VERSION) return s.design;
    uint32_t tete = 0;
    if (SimTeteRead(b, offset, &tete)) return tete;
    if (offset >= b && offset < b + 4 * 48) return s.latch[(offset - b) / 4];
    if (offset >= b + REGISTERS_OFFSET && offset < b + REGISTERS_OFFSET + kRegisterBytes)
        return RegisterRead(s, static_cast<int>((offset - b - REGISTERS_OFFSET) / 4));
    uint32_t acq = 0;   // acquisition read registers past the table (117, 118)
    if (offset >= b + REGISTERS_OFFSET &&
        SimAcqRegisterRead(s, static_cast<int>((offset - b - REGISTERS_OFFSET) / 4), &acq))
        return acq;
    if (offset >= b + kDdrWindowBase) {
        const int index = static_cast<int>((offset - b - kDdrWindowBase) / 4);
        if (SimWindow* w = WindowAt(s, index)) return WindowRead(s, *w, index & 0xF);
    }
    auto it = s.plain.find(offset);
    return it == s.plain.end() ? 0 : it->second;
}

void SimFpga::Write32(uint32_t offset, uint32_t value) {
    std::lock_guard<std::mutex> lock(mu_);
    SimFpgaState& s = *st_;
    const uint32_t b = s.base;
    SimAcqBusWrite(s);
    if (offset >= b && offset < b + 4 * 48) {
        SimLogWrite(s, offset, value);
        SimBoardAreaWrite(s, static_cast<int>((offset - b) / 4), value);
        return;
    }
    if (offset >= b + REGISTERS_OFFSET && offset < b + REGISTERS_OFFSET + kRegisterBytes) {
        RegisterWrite(s, offset, static_cast<int>((offset - b - REGISTERS_OFFSET) / 4), value);
        return;
    }
    if (offset >= b + kDdrWindowBase) {
        const int index = static_cast<int>((offset - b - kDdrWindowBase) / 4);
        if (SimWindow* w = WindowAt(s, index)) {
            SimSentCatchUp(s);   // the receiver writes on while the program waits
            WindowWrite(s, *w, index & 0xF, value);
            return;
        }
    }
    if (SimTeteWrite(b, offset, value)) return;
    SimLogWrite(s, offset, value);
    s.plain[offset] = value;
}

void SimFpga::SetDesignVersion(uint32_t version) {
    std::lock_guard<std::mutex> lock(mu_);
    st_->design = version;
    st_->base = version == DESIGN_VERSION_OLD ? PCI_BAR0_DESIGN_210 : PCI_BAR0_DEFAULT;
}

uint32_t SimFpga::DesignVersion() const {
    std::lock_guard<std::mutex> lock(mu_);
    return st_->design;
}

uint32_t SimFpga::Base() const {
    std::lock_guard<std::mutex> lock(mu_);
    return st_->base;
}

void SimFpga::SetReleaseVersion(uint32_t value) { SetReadRegister(REG_R_Release_Version, value); }

void SimFpga::SetIrigMilliseconds(uint16_t ms) {
    std::lock_guard<std::mutex> lock(mu_);
    st_->irigBaseMs = static_cast<int64_t>(ms) - st_->nowUs / 1000;
}

void SimFpga::SetReadRegister(int index, uint32_t value) {
    std::lock_guard<std::mutex> lock(mu_);
    if (index >= 0 && index < REG_R_COUNT) st_->readRegs[static_cast<size_t>(index)] = value;
}

uint32_t SimFpga::WriteRegister(int index) const {
    std::lock_guard<std::mutex> lock(mu_);
    return index >= 0 && index < REG_W_COUNT ? st_->writeRegs[static_cast<size_t>(index)] : 0;
}

void SimFpga::SetInitStuck(bool stuck) {
    std::lock_guard<std::mutex> lock(mu_);
    st_->initStuck = stuck;
    if (stuck) st_->initHigh = false;
}

void SimFpga::SetHeadMode(HeadMode mode) {
    std::lock_guard<std::mutex> lock(mu_);
    st_->headMode = mode;
}

uint32_t SimFpga::Ddr(uint32_t address) const {
    std::lock_guard<std::mutex> lock(mu_);
    return SimDdrRead(*st_, address);
}

void SimFpga::SetDdr(uint32_t address, uint32_t value) {
    std::lock_guard<std::mutex> lock(mu_);
    SimDdrWrite(*st_, address, value);
}

void SimFpga::CopyDdr(uint32_t address, uint32_t n, int32_t* dst) {
    std::lock_guard<std::mutex> lock(mu_);
    if (address >= kSimDdrWords || n > kSimDdrWords - address) {
        SimError(*st_, "DMA read beyond the DDR RAM");
        return;
    }
    for (uint32_t i = 0; i < n; ++i) dst[i] = static_cast<int32_t>(SimDdrRead(*st_, address + i));
}

std::vector<std::string> SimFpga::ProtocolErrors() const {
    std::lock_guard<std::mutex> lock(mu_);
    return st_->errors;
}

void SimFpga::ClearProtocolErrors() {
    std::lock_guard<std::mutex> lock(mu_);
    st_->errors.clear();
}

std::vector<SimWrite> SimFpga::WriteLog() const {
    std::lock_guard<std::mutex> lock(mu_);
    return st_->writes;
}

void SimFpga::ClearWriteLog() {
    std::lock_guard<std::mutex> lock(mu_);
    st_->writes.clear();
    st_->xilRunOpen = false;
}

std::vector<SimWindowTransfer> SimFpga::WindowTransfers() const {
    std::lock_guard<std::mutex> lock(mu_);
    return st_->transfers;
}

void SimFpga::ClearWindowTransfers() {
    std::lock_guard<std::mutex> lock(mu_);
    st_->transfers.clear();
    st_->windows[0].transfer = st_->windows[1].transfer = -1;
}
