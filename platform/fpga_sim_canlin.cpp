// Simulated CAN/LIN FPGA behind the measurement FPGA's register window.
// Registers: read 59 frame counts (bit 0 ReadyForTransaction while requestData is 1, bits 7-16
// FD records queued, 17 FD overflow, 18 FD empty, 19-29 classic/LIN records queued, 30
// overflow, 31 empty); read 60 bit 0 CANConfigBusy (from the rise of ApplyCANConfig until 2 ms
// after both apply bits fell), bits 1/2 the LIN 2/LIN 1 supply, bit 3 CANHalfConfigBusy, bits
// 4-31 the version. Write 74 ADDR_DEP_SENT starts the frame clock; 79 requests a deposit; 80-111
// the packet window, latched by CANConfigSync (112) bit 0 (words 0-31) and bit 1 (words 32-63).
// Frames come from a frame log, one per line, "#" comments and blank lines skipped:
//   (0.000250) can1 1A0#01020A      classic (3 hex digits: 11-bit id, 8: 29-bit)
//   (0.000300) can1 1A0#0102030405060708_F   classic, 8 bytes with a DLC of 9..F
//   (0.000500) can2 18FF50E5#R      remote
//   (0.001250) can1 321##1<hex>     CAN FD, the digit after ## holds flags (bit 0 BRS)
//   (0.002000) lin2 3C#01020304     LIN, id 0-3F, 1-8 bytes; a trailing " E" marks an error
// A frame is queued when the virtual clock passes its time (seconds from the write of
// ADDR_DEP_SENT), if its bus is enabled and it passes the acceptance filters.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/fpga_regs.h"
#include "platform/fpga_sim_internal.h"

namespace {

// The limits are the largest counts that fit the status fields, 11 bits for classic and LIN
// records and 10 bits for FD, so a full queue cannot spill into the flag bits.
constexpr size_t kMaxClassic = 2047;
constexpr size_t kMaxFd = 1023;
constexpr uint32_t kMarker = 0xFF2233AA;
// Index is the DLC, value the payload length in bytes.
const int kFdLengths[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 16, 20, 24, 32, 48, 64};

// Bits are numbered from the lowest bit of byte 0 upwards, and the first one read becomes bit 0 of
// the result. From byte 0x0C, bit 2 with width 2 gives 3. Width must not exceed 32.
uint32_t Bits(const uint8_t* p, int bit, int width) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) v |= static_cast<uint32_t>((p[(bit + i) / 8] >> ((bit + i) % 8)) & 1) << i;
    return v;
}

// Byte offsets into a packet count from the low byte of word 0, which holds on a little-endian
// host.
const uint8_t* Bytes(const std::array<uint32_t, 64>& w) { return reinterpret_cast<const uint8_t*>(w.data()); }

void Log(SimCanLinState& c, const std::string& line) {
    if (c.logPath.empty()) return;
    // Opened and closed for each line, so the file is complete up to the last event. A file that
    // cannot be opened loses the line without an error.
    FILE* f = fopen(c.logPath.c_str(), "a");
    if (!f) return;
    fputs(line.c_str(), f);
    fputc('\n', f);
    fclose(f);
}

int Dlc(int length) {
    for (int k = 0; k < 16; ++k)
        if (kFdLengths[k] == length) return k;
    // A length between two table entries also lands here: 12 gives 9, but 10 gives 15. ParseLine
    // compares the table length back to detect that.
    return 15;
}

bool BusEnabled(const SimCanLinState& c, int bus) {
    // Until a configuration packet has arrived every bus is off and frames are dropped.
    if (!c.haveConfig) return false;
    const uint8_t* b = Bytes(c.lastConfig);
    // Buses 0 and 1 are CAN, with their enable in bit 3 of byte 17 and byte 33 of the packet. The
    // LIN blocks start at bytes 180 and 216, with theirs at bit 268.
    if (bus < 2) return (b[4 + 16 * bus + 13] >> 3) & 1;
    return Bits(b + (bus == 2 ? 180 : 216), 268, 1) != 0;
}

bool Accepted(const SimCanLinState& c, const SimCanFrame& f) {
    // LIN frames are not filtered.
    if (f.bus >= 2) return true;
    const uint8_t* b = Bytes(c.lastOutput[f.bus]);
    uint32_t filtre[4], masque[4];
    bool tousZero = true;
    for (int k = 0; k < 4; ++k) {
        // Filters are in packet words 37, 39, 41 and 43, and their masks in words 45, 47, 49 and
        // 51.
        std::memcpy(&filtre[k], b + 4 * (37 + 2 * k), 4);
        std::memcpy(&masque[k], b + 4 * (45 + 2 * k), 4);
        tousZero = tousZero && filtre[k] == 0 && masque[k] == 0;
    }
    if (tousZero) return true;
    // One matching pair is enough. Filter 0x1A0 with mask 0x7F0 passes 0x1A5, and a pair with a
    // zero mask matches every identifier, so it opens the filter whatever the other pairs hold.
    for (int k = 0; k < 4; ++k)
        if ((f.id & masque[k]) == (filtre[k] & masque[k])) return true;
    return false;
}

void Decode(SimCanLinState& c, const SimCanFrame& f) {
    if (!c.haveConfig) return;
    const uint8_t* b = Bytes(c.lastConfig);
    // The 18 channel entries take 8 bytes each from byte 36 and end at byte 180. The loop does not
    // stop at a match, so one frame can feed several channels.
    for (int i = 0; i < 18; ++i) {
        const uint8_t* e = b + 36 + 8 * i;
        uint32_t pid;
        std::memcpy(&pid, e, 4);
        const int start = e[4] | e[5] << 8;
        const int length = e[6] & 0x3F;
        const int endian = e[6] >> 6;
        const bool ext = e[7] & 1, booleen = (e[7] >> 1) & 1;
        const int bus = (e[7] >> 2) & 3;
        // The identifier width is compared for CAN only; LIN has a single format.
        if (bus != f.bus || pid != f.id || (f.bus < 2 && ext != f.extended)) continue;
        // Bytes past the end of a short frame read as 0, so the signal is still updated.
        auto octet = [&](int k) -> uint32_t { return k < f.length && k < 64 ? f.data[static_cast<size_t>(k)] : 0; };
        uint32_t v = 0;
        if (booleen) {
            v = (octet(start / 8) >> (start % 8)) & 1;
        } else if (endian == 0) {
            // Little-endian signals take bits upwards from start, across byte borders.
            for (int k = 0; k < length; ++k) v |= ((octet((start + k) / 8) >> ((start + k) % 8)) & 1) << k;
        } else {
            // Big-endian signals are cut from a window of two bytes, the first one on top. Bytes
            // 12 34 with start 4 and length 8 give 0x1234 >> 4 = 0x123, masked to 0x23.
            const uint32_t w = octet(start / 8) << 8 | octet(start / 8 + 1);
            v = (w >> (start % 8)) & (length >= 32 ? 0xFFFFFFFFu : ((1u << length) - 1));
        }
        // The channel delivers 16 bits, so higher bits of a longer signal are dropped. The value
        // holds until the next matching frame.
        c.decoded[static_cast<size_t>(i)] = static_cast<uint16_t>(v);
    }
}

void Queue(SimFpgaState& s, const SimCanFrame& f) {
    SimCanLinState& c = s.canlin;
    // A frame from a disabled bus or outside the filters is neither queued nor decoded.
    if (!BusEnabled(c, f.bus) || !Accepted(c, f)) return;
    if (f.fd) {
        // When a queue is full the new frame is lost and the older ones stay. The flag holds until
        // the next deposit request.
        if (c.fd.size() >= kMaxFd) c.fdOverflow = true;
        else c.fd.push_back(f);
    } else {
        if (c.classic.size() >= kMaxClassic) c.classicOverflow = true;
        else c.classic.push_back(f);
    }
    // Runs even if the queue was full, so the decoded channels keep following the bus when nobody
    // empties the queue.
    Decode(c, f);
}

void Le32(uint32_t* w, const uint8_t* p) { *w = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

void Deposit(SimFpgaState& s, uint32_t value) {
    SimCanLinState& c = s.canlin;
    // The request holds the classic count in bits 21-31 and the FD count in bits 11-20. More than
    // is queued is cut to what is there, so the queues are never popped when empty.
    size_t nc = (value >> 21) & 0x7FF, nf = (value >> 11) & 0x3FF;
    nc = std::min(nc, c.classic.size());
    nf = std::min(nf, c.fd.size());
    // Each deposit starts again at the address from ADDR_DEP_SENT. Classic and LIN records take 6
    // words, FD records 20, classic first. Three classic and two FD records fill 18 + 40 = 58
    // words and the marker follows at offset 58.
    uint32_t a = c.depart;
    for (size_t i = 0; i < nc; ++i) {
        const SimCanFrame f = c.classic.front();
        c.classic.pop_front();
        const uint32_t t = static_cast<uint32_t>(f.timeUs);
        uint32_t w[6] = {};
        uint32_t v0, v1;
        Le32(&v0, f.data.data());
        Le32(&v1, f.data.data() + 4);
        if (f.bus >= 2) {
            w[0] = 1u << 28;
            // In a LIN record the time is split over two words and the data is shifted by one byte
            // to make room for the identifier. Data 01 02 03 04 with id 3C ends in word 5 as
            // 0x0302013C, the 04 going to the low byte of word 4.
            w[2] = (t >> 16) | (f.error ? 1u : 0u) << 16 | (f.bus == 3 ? 1u : 0u) << 23 |
                   static_cast<uint32_t>(f.length) << 24;
            w[3] = (t & 0xFFFF) << 16 | v1 >> 24;
            w[4] = (v1 & 0xFFFFFF) << 8 | v0 >> 24;
            w[5] = (v0 & 0xFFFFFF) << 8 | (f.id & 0x3F);
        } else {
            w[0] = f.bus == 1 ? 1u << 16 : 0;
            // Data words are stored in reverse order: bytes 4-7 first, then bytes 0-3.
            w[1] = v1;
            w[2] = v0;
            w[3] = t;
            // A DLC given in the log is kept as it is, so 8 bytes can be reported with a DLC of 9
            // to 15.
            w[4] = static_cast<uint32_t>(f.dlc >= 0 ? f.dlc : Dlc(f.length));
            w[5] = f.id;
        }
        for (uint32_t x : w) SimDdrWrite(s, a++, x);
    }
    for (size_t i = 0; i < nf; ++i) {
        const SimCanFrame f = c.fd.front();
        c.fd.pop_front();
        uint32_t w[20] = {};
        w[0] = f.bus == 1 ? 1u << 16 : 0;
        // The payload is laid out backwards by words: bytes 0-3 go to word 16 and bytes 60-63 to
        // word 1.
        for (int k = 0; k < 16; ++k) Le32(&w[16 - k], f.data.data() + 4 * k);
        w[17] = static_cast<uint32_t>(f.timeUs);
        w[18] = static_cast<uint32_t>(Dlc(f.length));
        w[19] = f.id;
        for (uint32_t x : w) SimDdrWrite(s, a++, x);
    }
    // The marker comes after the last record, and is written even when no record was taken. The
    // wrong value serves one deposit only.
    SimDdrWrite(s, a, c.wrongMarkerOnce ? 0x12345678u : kMarker);
    c.wrongMarkerOnce = false;
}

std::string Hex(const uint32_t* w, int n) {
    std::string out;
    char t[12];
    for (int i = 0; i < n; ++i) {
        snprintf(t, sizeof t, " %08X", w[i]);
        out += t;
    }
    return out;
}

void PacketComplete(SimFpgaState& s) {
    SimCanLinState& c = s.canlin;
    SimCanPacket p;
    p.timeUs = s.nowUs;
    std::memcpy(p.words, c.words, sizeof p.words);
    // The history stops growing at 100000 packets; later ones are still logged and executed.
    if (c.packets.size() < 100000) c.packets.push_back(p);
    Log(c, "packet" + Hex(c.words, 64));
    std::array<uint32_t, 64> w;
    std::memcpy(w.data(), c.words, sizeof c.words);
    // Word 0 is the tag. Configuration and output packets are kept whole, because BusEnabled,
    // Accepted, Decode and Transmit read them by byte offset.
    switch (c.words[0]) {
    case 0x11111111: c.lastConfig = w; c.haveConfig = true; return;
    case 0x22222222: c.lastOutput[0] = w; return;
    case 0x33333333: c.lastOutput[1] = w; return;
    case 0x44444444: std::memcpy(c.thresholds.data(), c.words, sizeof c.thresholds); return;
    // Empties both queues but leaves the overflow flags set; a deposit request clears those.
    case 0x55555555: c.classic.clear(); c.fd.clear(); return;
    // Opens a flash image and discards the previous one. Until the closing tag, packets with an
    // unlisted first word are appended as 256 bytes of data each, where they would otherwise be an
    // error.
    case 0x99999999: c.flashing = true; c.flash.clear(); return;
    case 0x88888888: c.flashing = false; return;
    default:
        if (c.flashing) {
            const uint8_t* b = reinterpret_cast<const uint8_t*>(c.words);
            c.flash.insert(c.flash.end(), b, b + 256);
        } else {
            SimError(s, "canlin: packet with an unknown tag");
        }
    }
}

void SyncWrite(SimFpgaState& s, uint32_t value) {
    // Comes first because the busy test and the new busy time both use s.nowUs.
    SimFollowClock(s);
    SimCanLinState& c = s.canlin;
    // Only rising edges act, so holding a bit high does not copy the window again.
    const bool rise0 = (value & 1) && !(c.sync & 1);
    const bool rise1 = (value & 2) && !(c.sync & 2);
    if (rise0) {
        // Writing too early is reported, yet the half is still taken.
        if (c.applyHigh || s.nowUs < c.busyUntil) SimError(s, "canlin: first half while busy");
        for (int i = 0; i < 32; ++i) c.words[i] = s.writeRegs[static_cast<size_t>(REG_W_ConfigCAN + i)];
        c.firstHalf = true;
        c.applyHigh = true;
    }
    if (rise1) {
        if (!c.firstHalf) {
            SimError(s, "canlin: second half without the first");
        } else {
            // The same 32 registers carry both halves, so the program must refill them between the
            // two rises. Clearing firstHalf makes the next packet begin with its first half again.
            for (int i = 0; i < 32; ++i) c.words[32 + i] = s.writeRegs[static_cast<size_t>(REG_W_ConfigCAN + i)];
            c.firstHalf = false;
            PacketComplete(s);
        }
    }
    // Busy lasts while an apply bit is up and for 2000 us of virtual time after both are down.
    if ((value & 3) == 0 && (c.sync & 3) != 0) {
        c.applyHigh = false;
        c.busyUntil = s.nowUs + 2000;
    }
    c.sync = value;
}

void Transmit(SimFpgaState& s, int64_t target) {
    SimCanLinState& c = s.canlin;
    const uint8_t* b = Bytes(c.lastOutput[0]);
    // The first output packet holds two periodic messages of 72 bytes each from byte 4. Bit 2 of
    // an image enables it, and bits 556-565 give its period in milliseconds.
    for (int n = 0; n < 2; ++n) {
        const uint8_t* img = b + 4 + 72 * n;
        if (!Bits(img, 2, 1)) continue;
        const int64_t periode = Bits(img, 556, 10) * 1000;
        // A zero period would keep the loop below running forever.
        if (periode <= 0) continue;
        while (c.lastTransmitUs[0][n] + periode <= target) {
            // Advancing by whole periods, not to target, keeps the rhythm however unevenly the
            // clock moves. From 0 with a period of 10000 and a target of 35000, sends are recorded
            // at 10000, 20000 and 30000.
            c.lastTransmitUs[0][n] += periode;
            char t[64];
            snprintf(t, sizeof t, "tx %" PRId64 " ports %u id %X dlc %u", c.lastTransmitUs[0][n], Bits(img, 0, 2),
                     Bits(img, 6, 32), Bits(img, 551, 4));
            c.transmitted.push_back(t);
            Log(c, t);
        }
    }
}

bool ParseHex(const std::string& t, uint32_t* v) {
    // Eight digits are the most that fit 32 bits. Checking every character also keeps out the
    // signs, spaces and 0x prefix that strtoul would accept.
    if (t.empty() || t.size() > 8) return false;
    for (char ch : t)
        if (!isxdigit(static_cast<unsigned char>(ch))) return false;
    *v = static_cast<uint32_t>(strtoul(t.c_str(), nullptr, 16));
    return true;
}

bool ParseData(const std::string& t, SimCanFrame* f) {
    // 128 digits make 64 bytes, the longest FD payload. Empty text is valid and gives length 0.
    if (t.size() % 2 || t.size() > 128) return false;
    for (size_t i = 0; i < t.size(); i += 2) {
        uint32_t v;
        if (!ParseHex(t.substr(i, 2), &v)) return false;
        f->data[i / 2] = static_cast<uint8_t>(v);
    }
    f->length = static_cast<int>(t.size() / 2);
    return true;
}

// Expects a freshly constructed frame: the flags are set where needed and never cleared.
bool ParseLine(const std::string& line, SimCanFrame* f) {
    std::istringstream in(line);
    std::string temps, bus, corps, e;
    if (!(in >> temps >> bus >> corps)) return false;
    if (in >> e) {
        if (e != "E") return false;
        f->error = true;
        if (in >> e) return false;
    }
    if (temps.size() < 3 || temps.front() != '(' || temps.back() != ')') return false;
    char* fin = nullptr;
    const std::string nombre = temps.substr(1, temps.size() - 2);
    const double sec = strtod(nombre.c_str(), &fin);
    // The whole text must be a number. Writing the test as !(sec >= 0) also refuses NaN, which a
    // plain sec < 0 would let through.
    if (fin == nombre.c_str() || *fin || !(sec >= 0) || sec > 1e6) return false;
    // Half a microsecond is added so that truncation rounds to the nearest one.
    f->timeUs = static_cast<int64_t>(sec * 1e6 + 0.5);
    static const char* noms[4] = {"can1", "can2", "lin1", "lin2"};
    f->bus = -1;
    for (int k = 0; k < 4; ++k)
        if (bus == noms[k]) f->bus = k;
    if (f->bus < 0) return false;
    const size_t diese = corps.find('#');
    if (diese == std::string::npos) return false;
    const std::string id = corps.substr(0, diese);
    std::string reste = corps.substr(diese + 1);
    if (!ParseHex(id, &f->id)) return false;
    if (f->bus >= 2) {
        if (f->id > 0x3F || !ParseData(reste, f) || f->length < 1 || f->length > 8) return false;
        return true;
    }
    // The number of digits decides the format, not the value: 1A0 is an 11-bit identifier,
    // 000001A0 a 29-bit one.
    if (id.size() == 3) {
        if (f->id > 0x7FF) return false;
    } else if (id.size() == 8) {
        if (f->id > 0x1FFFFFFF) return false;
        f->extended = true;
    } else {
        return false;
    }
    if (reste == "R") {
        f->remote = true;
        return true;
    }
    // The first # has been cut off, so a second one here marks CAN FD.
    if (!reste.empty() && reste[0] == '#') {
        if (reste.size() < 2 || !isxdigit(static_cast<unsigned char>(reste[1]))) return false;
        f->fd = true;
        f->brs = (strtoul(reste.substr(1, 1).c_str(), nullptr, 16) & 1) != 0;
        if (!ParseData(reste.substr(2), f)) return false;
        // Accepts only lengths CAN FD can carry: 12 bytes pass, while 10 bytes map to DLC 15 with
        // length 64 and are refused.
        return kFdLengths[Dlc(f->length)] == f->length;
    }
    const size_t souligne = reste.find('_');
    if (souligne != std::string::npos) {
        const std::string d = reste.substr(souligne + 1);
        if (d.size() != 1 || !isxdigit(static_cast<unsigned char>(d[0]))) return false;
        f->dlc = static_cast<int>(strtoul(d.c_str(), nullptr, 16));
        // The suffix must go before ParseData, which would reject the underscore.
        reste = reste.substr(0, souligne);
        if (f->dlc < 9) return false;
    }
    // Classic data ends at 8 bytes, and a DLC suffix demands exactly 8. A negative dlc means none
    // was given.
    return ParseData(reste, f) && f->length <= 8 && (f->dlc < 0 || f->length == 8);
}

}  // namespace

std::vector<SimCanFrame> SimCanLinParse(SimFpgaState& s, const std::string& text) {
    std::vector<SimCanFrame> out;
    std::istringstream in(text);
    std::string line;
    int numero = 0;
    while (std::getline(in, line)) {
        ++numero;
        const size_t debut = line.find_first_not_of(" \t\r");
        if (debut == std::string::npos || line[debut] == '#') continue;
        SimCanFrame f;
        if (ParseLine(line, &f)) {
            // A malformed line is reported by number and skipped; the other frames are kept.
            out.push_back(f);
        } else {
            char t[64];
            snprintf(t, sizeof t, "canlin: frame log line %d malformed", numero);
            SimError(s, t);
        }
    }
    // SimCanLinAdvance walks the list with one index and stops at the first frame not yet due, so
    // times must rise. The stable sort keeps frames of equal time in log order.
    std::stable_sort(out.begin(), out.end(),
                     [](const SimCanFrame& a, const SimCanFrame& b) { return a.timeUs < b.timeUs; });
    return out;
}

void SimCanLinWrite(SimFpgaState& s, int index, uint32_t value) {
    SimCanLinState& c = s.canlin;
    switch (index) {
    case REG_W_ADDR_DEP_SENT: {
        c.depart = value;
        c.started = true;
        c.startUs = s.nowUs;
        // A new start plays the log from its beginning, with frame times and transmit periods
        // counted from now.
        c.next = 0;
        c.lastTransmitUs[0][0] = c.lastTransmitUs[0][1] = s.nowUs;
        char t[48];
        snprintf(t, sizeof t, "addr_dep_sent %u", value);
        Log(c, t);
        return;
    }
    case REG_W_CANLIN_NombreElementsARecuperer: {
        const bool high = value & 1;
        // A deposit is made on the rise of bit 0 only. The program must write 0 before it can
        // request another.
        if (high && !c.requestHigh) {
            // Lets the clock catch up first, so that frames already due can be part of this
            // deposit.
            SimFollowClock(s);
            Deposit(s, value);
            c.classicOverflow = c.fdOverflow = false;
        }
        c.requestHigh = high;
        return;
    }
    case REG_W_CANConfigSync:
        SyncWrite(s, value);
        return;
    default:
        return;
    }
}

// Returns false for a register that is not handled here and leaves value untouched.
bool SimCanLinRead(SimFpgaState& s, int index, uint32_t* value) {
    SimCanLinState& c = s.canlin;
    if (index == REG_R_CANLIN_NombreElementsDisponibles) {
        SimFollowClock(s);
        uint32_t v = c.requestHigh ? 1u : 0u;
        v |= static_cast<uint32_t>(c.fd.size()) << 7;
        v |= (c.fdOverflow ? 1u : 0u) << 17;
        v |= (c.fd.empty() ? 1u : 0u) << 18;
        v |= static_cast<uint32_t>(c.classic.size()) << 19;
        v |= (c.classicOverflow ? 1u : 0u) << 30;
        v |= (c.classic.empty() ? 1u : 0u) << 31;
        *value = v;
        return true;
    }
    if (index == REG_R_CANLINData) {
        SimFollowClock(s);
        // The supply file is read at most once per 10 ms of virtual time, and at once when
        // supplyReadUs is negative.
        if (!c.supplyPath.empty() && (c.supplyReadUs < 0 || s.nowUs - c.supplyReadUs >= 10000)) {
            c.supplyReadUs = s.nowUs;
            if (FILE* f = fopen(c.supplyPath.c_str(), "r")) {
                int a = 0, b = 0;
                // Both numbers must be readable, otherwise the previous supply states stay.
                if (fscanf(f, "%d %d", &a, &b) == 2) {
                    c.lin1Supply = a == 1;
                    c.lin2Supply = b == 1;
                }
                fclose(f);
            }
        }
        // One busy state feeds both bit 0 and bit 3. With version 5, LIN 1 supplied and busy, the
        // register reads 0x50 + 4 + 1 + 8 = 0x5D.
        const bool busy = c.applyHigh || s.nowUs < c.busyUntil;
        *value = (busy ? 1u : 0u) | (c.lin2Supply ? 2u : 0u) | (c.lin1Supply ? 4u : 0u) | (busy ? 8u : 0u) |
                 (c.version << 4);
        return true;
    }
    return false;
}

void SimCanLinAdvance(SimFpgaState& s, int64_t target) {
    SimCanLinState& c = s.canlin;
    // Frame times count from startUs, so nothing is due before the start.
    if (!c.started) return;
    while (c.next < c.frames.size() && c.startUs + c.frames[c.next].timeUs <= target) Queue(s, c.frames[c.next++]);
    Transmit(s, target);
}

uint16_t SimCanLinDecoded(const SimFpgaState& s, int i) {
    return i >= 0 && i < 18 ? s.canlin.decoded[static_cast<size_t>(i)] : 0;
}

// ---- SimFpga: CAN/LIN ----

void SimFpga::CanLinSetFrames(const std::string& text) {
    std::lock_guard<std::mutex> lock(mu_);
    st_->canlin.frames = SimCanLinParse(*st_, text);
    st_->canlin.next = 0;
    // Frames already past stay in the past.
    SimCanLinState& c = st_->canlin;
    // Without this skip, the next advance would queue all past frames of the new log at once. A
    // frame due exactly now counts as past.
    if (c.started)
        while (c.next < c.frames.size() && c.startUs + c.frames[c.next].timeUs <= st_->nowUs) ++c.next;
}

void SimFpga::CanLinSetVersion(uint32_t version) {
    std::lock_guard<std::mutex> lock(mu_);
    // The version has 28 bits, since the register shifts it left by 4.
    st_->canlin.version = version & 0x0FFFFFFF;
}

void SimFpga::CanLinSetLinSupply(bool lin1, bool lin2) {
    std::lock_guard<std::mutex> lock(mu_);
    // With a supply file set, the next successful read of that file replaces these values.
    st_->canlin.lin1Supply = lin1;
    st_->canlin.lin2Supply = lin2;
}

void SimFpga::CanLinSetLinSupplyFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(mu_);
    st_->canlin.supplyPath = path;
    // Forces a read at the next register access instead of waiting for the 10 ms to pass.
    st_->canlin.supplyReadUs = -1;
}

void SimFpga::CanLinWrongMarkerOnce() {
    std::lock_guard<std::mutex> lock(mu_);
    st_->canlin.wrongMarkerOnce = true;
}

std::vector<SimCanPacket> SimFpga::CanLinPackets() const {
    std::lock_guard<std::mutex> lock(mu_);
    return st_->canlin.packets;
}

void SimFpga::CanLinClearPackets() {
    std::lock_guard<std::mutex> lock(mu_);
    st_->canlin.packets.clear();
}

std::vector<uint8_t> SimFpga::CanLinFlashImage() const {
    std::lock_guard<std::mutex> lock(mu_);
    // The image stays available after the closing tag, until a new flash sequence clears it.
    return st_->canlin.flash;
}

std::vector<std::string> SimFpga::CanLinTransmitted() const {
    std::lock_guard<std::mutex> lock(mu_);
    return st_->canlin.transmitted;
}

uint16_t SimFpga::CanLinDecodedCode(int i) const {
    std::lock_guard<std::mutex> lock(mu_);
    return SimCanLinDecoded(*st_, i);
}

int SimFpga::CanLinQueued(bool fd) const {
    std::lock_guard<std::mutex> lock(mu_);
    // Counts frames still waiting; those already deposited have left the queue.
    return static_cast<int>(fd ? st_->canlin.fd.size() : st_->canlin.classic.size());
}

void SimFpga::CanLinSetLogPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mu_);
    st_->canlin.logPath = path;
}
