// Serial devices behind register bits of the simulated FPGA: the battery converter and the 2 MB
// configuration SPI flash. The flash runs in mode 0, most significant bit first: SI is sampled on
// a rising SCK while CE# is low, SO changes after SCK falls; commands execute when CE# rises.
// Programming only clears bits; an erase or program leaves BUSY and WEL set for a settable
// number of status reads. Departures from the protocol go to the device's protocol-error log.
// Any thread, under the device mutex.
#include <algorithm>
#include <cstdio>

#include "platform/fpga_regs.h"
#include "platform/fpga_sim_internal.h"

namespace {

// Bounds the command log; once it is full, further commands still run but are no longer recorded.
constexpr size_t kMaxCommands = 1000000;

// Write register 5: byte 0 bit 0 SI, bit 2 WP#, bit 3 HOLD#; byte 1 bit 0 SCK, bit 1 CE#,
// bit 2 the external SENT flash (this flash is then not selected).
constexpr uint32_t kSI = 1u << 0;
constexpr uint32_t kSCK = 1u << 8;
// The line is active low, so a set bit means the flash is deselected.
constexpr uint32_t kCE = 1u << 9;
constexpr uint32_t kSentSelect = 1u << 10;
// Read registers: SO and the battery data, bit 1 each.
constexpr uint32_t kDataBit = 1u << 1;

// The value goes into the log in hexadecimal, byte and bit counts included: a six-byte transaction
// reads as 0x6.
void FlashError(SimFpgaState& s, const char* what, unsigned value) {
    char t[96];
    snprintf(t, sizeof t, "flash: %s 0x%X", what, value);
    SimError(s, t);
}

// OR-ing protect in cannot disturb BUSY, WEL or the 0x40 flag, because the status write masks it
// with 0xBC, which leaves bits 0, 1 and 6 clear.
uint8_t Status(const SimSpiFlash& f) {
    return static_cast<uint8_t>((f.busy ? 1 : 0) | (f.wel ? 2 : 0) | (f.aai ? 0x40 : 0) | f.protect);
}

// Bytes 1 to 3 hold the address, high byte first: 01 23 45 gives 0x012345. The caller must have
// checked that at least four bytes arrived.
uint32_t Address(const SimSpiFlash& f) {
    return (static_cast<uint32_t>(f.bytes[1]) << 16) | (static_cast<uint32_t>(f.bytes[2]) << 8) | f.bytes[3];
}

// The byte SO presents while byte `index` of the transaction is clocked (-1: none).
int OutputByte(const SimSpiFlash& f, size_t index) {
    // Index 0 is the command byte itself, during which there is nothing to answer yet.
    if (f.bytes.empty() || index == 0) return -1;
    switch (f.bytes[0]) {
    case 0x05:
        return Status(f);
    case 0x9F:
        return index <= 3 ? static_cast<int>((kSimFlashJedecId >> (8 * (3 - index))) & 0xFF) : -1;
    case 0x90:
        if (index < 4 || f.bytes.size() < 4) return -1;
        // The two identification bytes alternate with the low address bit, so an odd start address
        // returns the low ID byte first.
        return ((f.bytes[3] + index - 4) & 1) ? static_cast<int>(kSimFlashJedecId & 0xFF)
                                               : static_cast<int>(kSimFlashJedecId >> 16);
    case 0x03:
    case 0x0B: {
        // 0x0B takes one dummy byte after the address, so its data starts at index 5 instead of 4.
        const size_t first = f.bytes[0] == 0x03 ? 4 : 5;
        if (index < first || f.bytes.size() < 4) return -1;
        const uint32_t a = Address(f) + static_cast<uint32_t>(index - first);
        return a < kSimFlashBytes ? f.mem[a] : 0xFF;
    }
    default:
        return -1;
    }
}

// Mirrors a changed range of the memory image into the backing file and flushes it at once, so the
// file follows each operation. Without a file the flash lives in memory alone. The caller keeps
// start + n within the image.
void Persist(SimSpiFlash& f, uint32_t start, uint32_t n) {
    if (f.file == nullptr) return;
    if (fseek(f.file, static_cast<long>(start), SEEK_SET) != 0) return;
    fwrite(f.mem.data() + start, 1, n, f.file);
    fflush(f.file);
}

void StartBusy(SimSpiFlash& f) {
    f.busy = true;
    f.busyReadsLeft = f.busyReadsSetting;
}

// The AND models flash cells: programming can turn a 1 into 0 but not back, so 0x0F programmed
// with 0xF1 leaves 0x01. At wrongAddress one bit of the result is then flipped, to simulate a bad
// cell; a negative wrongAddress matches no cell.
void Program(SimSpiFlash& f, uint32_t address, uint8_t data) {
    uint8_t v = static_cast<uint8_t>(f.mem[address] & data);
    if (static_cast<int64_t>(address) == f.wrongAddress) v = static_cast<uint8_t>(v ^ (1u << f.wrongBit));
    f.mem[address] = v;
}

bool NeedWel(SimFpgaState& s, const char* what) {
    if (s.flash.wel) return true;
    FlashError(s, what, s.flash.bytes[0]);
    return false;
}

bool InFlash(SimFpgaState& s, uint32_t address) {
    if (address < kSimFlashBytes) return true;
    FlashError(s, "address past the end", address);
    return false;
}

// Size must be a power of two, since the start is found by masking: a 4096-byte erase at 0x12345
// clears from 0x12000. A size of the whole flash needs no address and starts at 0.
void Erase(SimFpgaState& s, uint32_t size) {
    SimSpiFlash& f = s.flash;
    if (!NeedWel(s, "erase without WEL, command")) return;
    uint32_t start = 0;
    if (size < kSimFlashBytes) {
        if (f.bytes.size() < 4) return FlashError(s, "erase without address, command", f.bytes[0]);
        const uint32_t a = Address(f);
        if (!InFlash(s, a)) return;
        start = a & ~(size - 1);
    }
    std::fill(f.mem.begin() + start, f.mem.begin() + start + size, 0xFF);
    Persist(f, start, size);
    StartBusy(f);
}

// The command of the transaction that CE# just ended.
void Execute(SimFpgaState& s) {
    SimSpiFlash& f = s.flash;
    const uint8_t op = f.bytes[0];
    switch (op) {
    case 0x05: {
        // A status read that saw at least one status byte counts down the busy time.
        if (f.busy && f.bits >= 16 && f.busyReadsSetting >= 0 && --f.busyReadsLeft <= 0) {
            f.busy = false;
            // During auto-increment programming WEL must survive, because the following 0xAD
            // commands check it again; command 0x04 ends that mode.
            if (!f.aai) f.wel = false;
        }
        return;
    }
    case 0x06: f.wel = true; return;
    case 0x04: f.wel = false; f.aai = false; return;
    case 0x50: f.ewsr = true; return;
    case 0x01:
        // Either enable will do, 0x50 or 0x06, and both are used up by the write. It completes at
        // once, without a busy period.
        if (!f.ewsr && !f.wel) return FlashError(s, "status write without enable, command", op);
        if (f.bytes.size() >= 2) f.protect = static_cast<uint8_t>(f.bytes[1] & 0xBC);
        f.ewsr = false;
        f.wel = false;
        return;
    case 0x70: f.busyOutput = true; return;
    case 0x80: f.busyOutput = false; return;
    case 0x90: case 0x9F: case 0x03: case 0x0B: return;
    case 0x02: {
        if (!NeedWel(s, "program without WEL, command")) return;
        if (f.bytes.size() < 5) return FlashError(s, "program without data, command", op);
        const uint32_t a = Address(f);
        if (!InFlash(s, a)) return;
        // Data wraps inside its 256-byte page: four bytes sent to 0x1FE land at 0x1FE, 0x1FF,
        // 0x100 and 0x101. The whole page is persisted because the wrap can touch both its ends.
        const uint32_t page = a & ~0xFFu;
        for (size_t i = 4; i < f.bytes.size(); ++i)
            Program(f, page | ((a + static_cast<uint32_t>(i - 4)) & 0xFF), f.bytes[i]);
        Persist(f, page, 256);
        StartBusy(f);
        return;
    }
    case 0xAD: {
        if (!NeedWel(s, "program without WEL, command")) return;
        // The first 0xAD carries command, three address bytes and two data bytes; the following
        // ones carry just command and data, and continue at aaiAddress.
        uint32_t a = f.aaiAddress;
        size_t first = 1;
        if (!f.aai) {
            if (f.bytes.size() != 6) return FlashError(s, "auto-increment program of bytes", static_cast<unsigned>(f.bytes.size()));
            a = Address(f);
            first = 4;
        } else if (f.bytes.size() != 3) {
            return FlashError(s, "auto-increment program of bytes", static_cast<unsigned>(f.bytes.size()));
        }
        // Checking the second byte's address covers the first one too.
        if (!InFlash(s, a + 1)) return;
        Program(f, a, f.bytes[first]);
        Program(f, a + 1, f.bytes[first + 1]);
        Persist(f, a, 2);
        f.aaiAddress = a + 2;
        f.aai = true;
        StartBusy(f);
        return;
    }
    case 0x60: case 0xC7: return Erase(s, kSimFlashBytes);
    case 0x20: return Erase(s, 4096);
    case 0x52: return Erase(s, 32768);
    case 0xD8: return Erase(s, 65536);
    default:
        FlashError(s, "unknown command", op);
        return;
    }
}

// The first byte of a transaction is its command. One arriving while busy is logged as an error
// here, and FlashLines then drops it when CE# rises; status reads are exempt.
void ByteIn(SimFpgaState& s, uint8_t b) {
    SimSpiFlash& f = s.flash;
    f.bytes.push_back(b);
    if (f.bytes.size() != 1) return;
    if (f.commands.size() < kMaxCommands) f.commands.push_back(b);
    if (f.busy && b != 0x05) FlashError(s, "command while busy:", b);
}

// Edges are found by comparing with the levels of the previous write, so a full clock pulse takes
// two register writes.
void FlashLines(SimFpgaState& s, uint32_t value) {
    SimSpiFlash& f = s.flash;
    // Selecting the external flash counts as raising CE#, so doing it in mid-transaction ends and
    // executes the command.
    const bool ce = (value & kCE) != 0 || (value & kSentSelect) != 0;
    const bool sck = (value & kSCK) != 0;
    const bool si = (value & kSI) != 0;
    if (f.ce && !ce) {
        f.bits = 0;
        f.shift = 0;
        f.bytes.clear();
        f.so = false;
    } else if (!f.ce && ce) {
        // A command takes effect only on a whole number of bytes; a partial byte discards the
        // entire transaction.
        if (f.bits % 8 != 0) {
            FlashError(s, "CE# raised inside a byte, bits", f.bits);
        } else if (!f.bytes.empty() && !(f.busy && f.bytes[0] != 0x05)) {
            Execute(s);
        }
        f.bytes.clear();
        f.bits = 0;
    }
    if (!ce) {
        if (!f.sck && sck) {
            f.shift = static_cast<uint8_t>((f.shift << 1) | (si ? 1 : 0));
            ++f.bits;
            if (f.bits % 8 == 0) ByteIn(s, f.shift);
        } else if (f.sck && !sck) {
            // After eight clocks the falling edge presents bit 7 of byte 1, and after nine bit 6,
            // ready for the next rising edge.
            const int out = OutputByte(f, f.bits / 8);
            f.so = out >= 0 && ((out >> (7 - f.bits % 8)) & 1);
        }
        // Before the first clock of a transaction SO serves as a ready line, high when not busy,
        // if command 0x70 turned this on.
        if (f.bits == 0 && f.busyOutput) f.so = !f.busy;
    }
    f.ce = ce;
    f.sck = sck;
    f.si = si;
}

// Counts clock falls while bit 0 is low; -1 marks the converter as deselected.
void BatteryLines(SimFpgaState& s, uint32_t value) {
    SimBatterie& b = s.batterie;
    const bool cs = (value & 1u) != 0;
    const bool clk = (value & 2u) != 0;
    if (b.cs && !cs) b.falls = 0;
    if (!b.cs && cs) b.falls = -1;
    if (!cs && b.clk && !clk && b.falls >= 0) ++b.falls;
    b.cs = cs;
    b.clk = clk;
}

}  // namespace

void SimSpiWrite(SimFpgaState& s, int index, uint32_t value) {
    if (index == REG_W_ECR_MISO) FlashLines(s, value & 0xFFFF);
    else if (index == REG_W_Batterie) BatteryLines(s, value);
}

bool SimSpiRead(SimFpgaState& s, int index, uint32_t* value) {
    if (index == REG_R_lecMISO) {
        *value = (s.readRegs[REG_R_lecMISO] & ~kDataBit) | (s.flash.so ? kDataBit : 0);
        return true;
    }
    if (index == REG_R_lec_bat_irig) {
        const SimBatterie& b = s.batterie;
        // The ten code bits come out highest first: fall 3 presents bit 9 and fall 12 bit 0.
        // Outside that span the data bit reads 0.
        const bool bit = b.falls >= 3 && b.falls <= 12 && ((b.code >> (12 - b.falls)) & 1);
        *value = (s.readRegs[REG_R_lec_bat_irig] & ~kDataBit) | (bit ? kDataBit : 0);
        return true;
    }
    return false;
}

// Takes no lock, because SetFlashFile calls it with the mutex already held. Clearing the pointer
// makes a second call harmless.
void SimFlashClose(SimFpgaState& s) {
    if (s.flash.file) fclose(s.flash.file);
    s.flash.file = nullptr;
}

void SimFpga::SetBatteryCode(uint16_t code) {
    std::lock_guard<std::mutex> lock(mu_);
    st_->batterie.code = static_cast<uint16_t>(code & 0x3FF);
}

std::vector<uint8_t> SimFpga::Flash() const {
    std::lock_guard<std::mutex> lock(mu_);
    return st_->flash.mem;
}

// A shorter image leaves the rest erased at 0xFF; a longer one is cut at the flash size.
void SimFpga::SetFlash(const std::vector<uint8_t>& image) {
    std::lock_guard<std::mutex> lock(mu_);
    SimSpiFlash& f = st_->flash;
    std::fill(f.mem.begin(), f.mem.end(), 0xFF);
    std::copy(image.begin(), image.begin() + static_cast<long>(std::min<size_t>(image.size(), kSimFlashBytes)),
              f.mem.begin());
    Persist(f, 0, kSimFlashBytes);
}

void SimFpga::SetFlashBusyReads(int reads) {
    std::lock_guard<std::mutex> lock(mu_);
    st_->flash.busyReadsSetting = reads;
}

void SimFpga::SetFlashWrongBit(int64_t address, int bit) {
    std::lock_guard<std::mutex> lock(mu_);
    st_->flash.wrongAddress = address;
    st_->flash.wrongBit = bit & 7;
}

std::vector<uint8_t> SimFpga::FlashCommands() const {
    std::lock_guard<std::mutex> lock(mu_);
    return st_->flash.commands;
}

void SimFpga::ClearFlashCommands() {
    std::lock_guard<std::mutex> lock(mu_);
    st_->flash.commands.clear();
}

bool SimFpga::SetFlashFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(mu_);
    SimSpiFlash& f = st_->flash;
    SimFlashClose(*st_);
    FILE* in = fopen(path.c_str(), "rb");
    if (in) {
        std::vector<uint8_t> image(kSimFlashBytes, 0xFF);
        const size_t n = fread(image.data(), 1, image.size(), in);
        fclose(in);
        // A short file is padded with 0xFF, while an empty one leaves the current memory as it is.
        if (n > 0) f.mem = image;
    }
    // An existing file must be opened with r+b, since w+b would truncate the contents just loaded.
    f.file = fopen(path.c_str(), in ? "r+b" : "w+b");
    if (f.file == nullptr) return false;
    f.path = path;
    if (!in) Persist(f, 0, kSimFlashBytes);
    return true;
}
