// Simulated input boards: the 48-word board command area is a latch; the boards of the group
// selected by EcritureXil (7: slots 0-2, 15: slots 3-5) take the whole latch when selected and
// every later write while selected. Each board decodes its channel command words on its own
// tables (never the program's): routing, relay pulses (latched only after >= 25 ms), the
// hardware caliber found in its gain table, the offset DAC giving the centre; and it turns the
// volts of a physical-mode source into the code the channel delivers. Runs under the device
// mutex.
#include <cmath>
#include <cstdio>

#include "platform/clock.h"
#include "platform/fpga_regs.h"
#include "platform/fpga_sim_internal.h"

namespace {

// The boards' own command tables (index = hardware caliber k).
const uint32_t kGainFast[19] = {0x1c0300, 0xc0300,  0x3c0280, 0x1c0280, 0xc0280, 0x3c0240, 0x1c0240,
                                0xc0240,  0xc0220,  0x3c0248, 0x1c0248, 0x1c0228, 0xc0228, 0x1c0258,
                                0x1c0238, 0xc0238,  0x40238,  0x238,    0x38};
// Bits 26 and 27 of each entry are the relay position. Entries 15 to 18 are equal, so Lookup stops
// at 15 and a twelve-channel board never latches caliber 16, 17 or 18.
const uint32_t kGainTwelve[19] = {0xa3c0000, 0xa380000, 0xa300000, 0xa200000, 0xa400000, 0x9300000,
                                  0x9200000, 0x9400000, 0x8300000, 0x8200000, 0x8400000, 0x5400000,
                                  0x4700000, 0x4600000, 0x4400000, 0x4000000, 0x4000000, 0x4000000,
                                  0x4000000};
// Searched only after kGainTwelve has failed. 0x8300000 and 0x8200000 stand in both tables, so
// those words latch as calibers 8 and 9 of kGainTwelve, not as probe entries. 0x9fc0000 fills the
// first three places and yields 0.
const uint32_t kGainProbe[11] = {0x9fc0000, 0x9fc0000, 0x9fc0000, 0x9bc0000, 0x9b80000, 0x9b00000,
                                 0x9a00000, 0x9c00000, 0x8300000, 0x8200000, 0x8200000};
// Bits 2 and 3 hold the relay position: entries 0 to 8 need 0x4 and entries 9 to 14 need 0x8. A
// channel whose relays are still 0 therefore matches no entry.
const uint32_t kGainGauge[15] = {0x4c0344, 0xc0344, 0x40244, 0x4c0384, 0xc0384,
                                 0x40284,  0x4c0304, 0xc0304, 0x40204, 0xc0288,
                                 0xc0088,  0xc0308, 0xc0208, 0xc0008, 0x80008};
// Relay bits are 0x8 and 0x20: entries 0 to 11 need both open, 12 to 14 need 0x20 and 15 to 20
// need 0x8. The first four entries are equal, so Lookup gives 0 for all of them.
const uint32_t kGain1000V[21] = {0x1c0354, 0x1c0354, 0x1c0354, 0x1c0354, 0x1c0254, 0x1c0054, 0x80054,
                                 0x1c0294, 0xc0094,  0xc0314,  0x1c0214, 0xc0014,  0x1c0324, 0x1c0224,
                                 0xc0024,  0x1c0318, 0x1c0218, 0xc0018,  0x80018,  0x100018, 0x18};
// Entry p repeats p + 1 in bits 29-31 and in bits 13-15, and sets bit 26. For p = 1 this gives
// 0x40000000 + 0x04000000 + 0x4000 = 0x44004000.
const uint32_t kRouting[6] = {0x24002000, 0x44004000, 0x64006000,
                              0x84008000, 0xa400a000, 0xc400c000};

// Covers both copies of the channel number and bit 26, so CommandWord refuses a word whose two
// copies disagree.
constexpr uint32_t kRoutingMask = 0xE400E000;   // six-channel boards
// The filter and mode masks are cleared before the table search, so these settings can change
// without altering the caliber found.
constexpr uint32_t kFilterFast = 0x3C00000;
constexpr uint32_t kFilterGauge = 0xB00000;
constexpr uint32_t kModeGauge = 0x3000030;      // PT1000 bits, bridge and excitation bits
constexpr uint32_t kFilter1000V = 0xE00000;
constexpr int64_t kMinPulseUs = 25000;

// Gains fill words 2 to 20 and offsets words 21 to 39 of a channel's record, 19 calibers each.
// This is why a caliber index is clamped to 0..18 before it is added.
constexpr int kWordGain = 2;     // tCoefEnt word of Gain[0]
constexpr int kWordOffset = 21;  // tCoefEnt word of Offset[0]
constexpr int kWordPwm = 1;      // tCoefEnt word of CoefGainPWM

// A kind other than kSimTwelve and kSimNoBoard counts as six channels.
int ChannelsOf(int kind) { return kind == kSimTwelve ? 12 : (kind == kSimNoBoard ? 0 : 6); }

// Channels are numbered through the slots in order, and an empty slot takes no numbers. With
// twelve channels in slot 0 and six in slot 1, slot 2 starts at 18. Fitting or removing a board
// therefore renumbers the channels of the slots after it.
int FirstChannel(const SimFpgaState& s, int slot) {
    int n = 0;
    for (int i = 0; i < slot; ++i) n += ChannelsOf(s.slots[i].kind);
    return n;
}

// Lowest table index whose (masked) entry equals w, or -1.
int Lookup(const uint32_t* table, int n, uint32_t w, uint32_t ignore) {
    for (int i = 0; i < n; ++i)
        if ((table[i] & ~ignore) == (w & ~ignore)) return i;
    return -1;
}

void Error(SimFpgaState& s, int slot, const char* what, uint32_t w) {
    char t[128];
    snprintf(t, sizeof t, "board slot %d: %s (word 0x%08X)", slot, what, static_cast<unsigned>(w));
    SimError(s, t);
}

// A pulse word has been followed by another word to its slot: latch the relay when the pulse
// lasted long enough.
void EndPulse(SimFpgaState& s, int slot) {
    SimSlot& b = s.slots[slot];
    if (!b.pulsePending) return;
    // Cleared before the duration test, so a pulse that is too short is reported once and dropped,
    // leaving the relays as they were.
    b.pulsePending = false;
    // The pulse runs from StartPulse to the next word that reaches this slot, whatever its index.
    // 24999 us is refused and 25000 us is enough.
    const int64_t held = MonoMicros() - b.pulseTime;
    if (held < kMinPulseUs) {
        char t[96];
        snprintf(t, sizeof t, "board slot %d: relay pulse held %lld us", slot,
                 static_cast<long long>(held));
        SimError(s, t);
        return;
    }
    SimChannel& c = s.channels[static_cast<size_t>(b.pulseChannel)];
    const uint32_t w = b.pulseWord;
    switch (b.kind) {
    // The relay bits are kept at the places they have in the gain table, so CommandWord can OR
    // them straight into its search key. Pattern 2 shifted left by two is 0x8, and its three-bit
    // complement 5 clears that bit. Patterns 4 and 3 do the same for 0x10.
    case kSimFast:
        switch ((w >> 2) & 7) {
        case 2: c.relays |= 0x8; break;
        case 5: c.relays &= ~0x8; break;
        case 4: c.relays |= 0x10; break;
        case 3: c.relays &= ~0x10; break;
        }
        break;
    // Same scheme on four bits: 2 and its complement 13 drive 0x8, 8 and its complement 7 drive
    // 0x20. One pulse moves one relay and leaves the other as it is.
    case kSim1000V:
        switch ((w >> 2) & 15) {
        case 2: c.relays |= 0x8; break;
        case 13: c.relays &= ~0x8; break;
        case 8: c.relays |= 0x20; break;
        case 7: c.relays &= ~0x20; break;
        }
        break;
    // Here, as on the twelve-channel board, the pulse replaces both relay bits at once, so setting
    // one position releases the other.
    case kSimGauge:
        c.relays = static_cast<int>(w & 0xC);
        break;
    case kSimTwelve:
        c.relays = static_cast<int>(w & 0x0C000000);
        break;
    }
}

// Only notes the pulse. The channel keeps its caliber and relay state until EndPulse judges the
// duration, which happens when another word arrives. BoardTakes has already settled an earlier
// pulse, so there is one pending pulse per slot at most.
void StartPulse(SimFpgaState& s, int slot, int ch, uint32_t w) {
    SimSlot& b = s.slots[slot];
    b.pulsePending = true;
    b.pulseChannel = ch;
    b.pulseWord = w;
    b.pulseTime = MonoMicros();
}

void Latch(SimFpgaState& s, int slot, int ch, int k, bool probe, uint32_t w) {
    // A refused word leaves the channel on its previous caliber, and on a channel that never had
    // one, latched keeps its value.
    if (k < 0) {
        Error(s, slot, "command word not in the gain table", w);
        return;
    }
    SimChannel& c = s.channels[static_cast<size_t>(ch)];
    c.latched = true;
    c.k = k;
    // The raw word is kept, including the filter and mode bits that were masked out for the
    // search.
    c.word = w;
    c.probeTable = probe;
}

void CommandWord(SimFpgaState& s, int slot, uint32_t w) {
    const SimSlot& b = s.slots[slot];
    const int first = FirstChannel(s, slot);
    if (b.kind == kSimTwelve) {
        // The top four bits carry the channel number plus one: 1 to 12 are valid, 0 and 13 to 15
        // are refused.
        const int pos = static_cast<int>(w >> 28) - 1;
        if (pos < 0 || pos > 11) {
            Error(s, slot, "bad routing", w);
            return;
        }
        const int ch = first + pos;
        // Either relay bit makes this a pulse word, which selects no caliber. The gain word has to
        // follow with both bits at 0.
        if ((w & 0x0C000000) != 0) {
            StartPulse(s, slot, ch, w);
            return;
        }
        // The gain word does not carry the relay position, so the latched one is put in its place.
        // With relays at 0x08000000, word 0x123C0000 addresses the first channel and gives
        // 0x023C0000 | 0x08000000 = 0x0A3C0000, which is caliber 0.
        const uint32_t x = (w & ~0xFC000000u) |
                           static_cast<uint32_t>(s.channels[static_cast<size_t>(ch)].relays);
        int k = Lookup(kGainTwelve, 19, x, 0);
        bool probe = false;
        if (k < 0) {
            k = Lookup(kGainProbe, 11, x, 0);
            probe = k >= 0;
        }
        Latch(s, slot, ch, k, probe, w);
        return;
    }
    const int pos = static_cast<int>((w >> 29) & 7) - 1;
    // The range test must come first, because pos then indexes kRouting.
    if (pos < 0 || pos > 5 || (w & kRoutingMask) != kRouting[pos]) {
        Error(s, slot, "bad routing", w);
        return;
    }
    const int ch = first + pos;
    const uint32_t relays = static_cast<uint32_t>(s.channels[static_cast<size_t>(ch)].relays);
    switch (b.kind) {
    case kSimFast: {
        // Bits 2 to 4 hold the coil pattern. 2 to 5 are pulses, 7 is the rest pattern that goes
        // with a gain word, and 0, 1 and 6 are errors.
        const uint32_t f = (w >> 2) & 7;
        if (f == 2 || f == 3 || f == 4 || f == 5) return StartPulse(s, slot, ch, w);
        if (f != 7) return Error(s, slot, "unknown relay pattern", w);
        // What remains after masking is the gain part, completed by the latched relays. Word
        // 0x241C231C loses routing 0x24002000 and rest pattern 0x1C, leaving 0x1C0300, caliber 0
        // when no relay is set.
        const uint32_t x = (w & ~(kRoutingMask | kFilterFast | 0x3u | 0x1Cu)) | relays;
        Latch(s, slot, ch, Lookup(kGainFast, 19, x, 0), false, w);
        return;
    }
    case kSim1000V: {
        const uint32_t f = (w >> 2) & 15;
        if (f == 2 || f == 13 || f == 8 || f == 7) return StartPulse(s, slot, ch, w);
        if (f != 15) return Error(s, slot, "unknown relay pattern", w);
        const uint32_t x = (w & ~(kRoutingMask | kFilter1000V | 0x3u | 0x3Cu)) | relays;
        // The table entries carry bits 2 and 4 (0x14), which the key can never contain because
        // 0x3C was cleared and the relays only give 0x8 and 0x20. Without ignoring them no entry
        // would match.
        Latch(s, slot, ch, Lookup(kGain1000V, 21, x, 0x14), false, w);
        return;
    }
    case kSimGauge: {
        // One bit of the two set is a pulse, both set is the rest pattern of a gain word, and none
        // set is an error.
        const uint32_t f = (w >> 2) & 3;
        if (f == 1 || f == 2) return StartPulse(s, slot, ch, w);
        if (f != 3) return Error(s, slot, "unknown relay pattern", w);
        const uint32_t x = (w & ~(kRoutingMask | kFilterGauge | kModeGauge | 0x3u | 0xCu)) | relays;
        Latch(s, slot, ch, Lookup(kGainGauge, 15, x, 0), false, w);
        return;
    }
    default:
        return;
    }
}

// A word reaching a board: `direct` for a write while selected, else a latch take that
// changed the word.
void BoardTakes(SimFpgaState& s, int slot, int index, uint32_t value) {
    SimSlot& b = s.slots[slot];
    if (b.kind == kSimNoBoard) return;
    // Must run before the new word is decoded: a following pulse word would otherwise overwrite
    // the pending one, and a gain word would be searched with the old relay position.
    EndPulse(s, slot);
    b.words[static_cast<size_t>(index)] = value;
    if (index == 2) {
        CommandWord(s, slot, value);
    } else if (index >= 3 && index <= 5 && b.kind != kSimTwelve) {
        // Each of words 3 to 5 serves two neighbouring channels, the even one in the high half.
        // Word 4 on a board starting at channel 6 sets channels 8 and 9.
        const int first = FirstChannel(s, slot) + 2 * (index - 3);
        SimChannel& even = s.channels[static_cast<size_t>(first)];
        SimChannel& odd = s.channels[static_cast<size_t>(first + 1)];
        even.dac = static_cast<uint16_t>(value >> 16);
        odd.dac = static_cast<uint16_t>(value & 0xFFFF);
        // SimCentre returns 0 until this flag is set, so an unwritten DAC does not pass for code
        // 0.
        even.dacSet = odd.dacSet = true;
    }
}

// With any other selection value, writes stay in the latch and reach no board.
int SelectedGroup(uint32_t selection) {
    if (selection == XIL_SLOTS_0_2) return 0;
    if (selection == XIL_SLOTS_3_5) return 1;
    return -1;
}

}  // namespace

// word runs from 0 to 47, 16 per slot of the group. With slots 3-5 selected, word 18 goes to slot
// 4 as its word 2, the command word. Even an unchanged value is delivered, which lets a repeated
// write end a relay pulse.
void SimBoardAreaWrite(SimFpgaState& s, int word, uint32_t value) {
    s.latch[static_cast<size_t>(word)] = value;
    const int group = SelectedGroup(s.writeRegs[REG_W_EcritureXil]);
    if (group < 0) return;
    BoardTakes(s, group * 3 + word / 16, word % 16, value);
}

void SimBoardGroupSelected(SimFpgaState& s, uint32_t selection) {
    const int group = SelectedGroup(selection);
    if (group < 0) return;
    for (int k = 0; k < 3; ++k) {
        const int slot = group * 3 + k;
        SimSlot& b = s.slots[slot];
        if (b.kind == kSimNoBoard) continue;
        for (int index = 0; index < 16; ++index) {
            const uint32_t v = s.latch[static_cast<size_t>(k * 16 + index)];
            // Only changed words are taken, so selecting a group again does not replay its old
            // commands. Words go in rising index, so a pulse word taken at index 2 is ended by the
            // next changed word of the same pass.
            if (v != b.words[static_cast<size_t>(index)]) BoardTakes(s, slot, index, v);
        }
    }
}

int SimChannelCount(const SimFpgaState& s) { return FirstChannel(s, kSimSlots); }

// Inverse of the numbering in FirstChannel. On false, slot and pos are left unwritten, so callers
// must test the result before using them.
bool SimChannelPlace(const SimFpgaState& s, int ch, int* slot, int* pos) {
    if (ch < 0) return false;
    int first = 0;
    for (int i = 0; i < kSimSlots; ++i) {
        const int n = ChannelsOf(s.slots[i].kind);
        if (ch < first + n) {
            *slot = i;
            *pos = ch - first;
            return true;
        }
        first += n;
    }
    return false;
}

int SimCoefWord(const SimFpgaState& s, int slot, int pos, int word) {
    // The image starts with three words, then holds 58 words per channel, each stored high byte
    // first. Position 1, word 2 is at byte (3 + 58 + 2) * 2 = 126.
    const size_t a = static_cast<size_t>((3 + pos * 58 + word) * 2);
    // Reads truth, not eeprom: the board behaves by its true coefficients even where the stored
    // calibration differs.
    const std::vector<uint8_t>& e = s.slots[slot].truth;
    if (a + 1 >= e.size()) return 0;
    return (e[a] << 8) | e[a + 1];
}

double SimGain(const SimFpgaState& s, int slot, int pos, int k) {
    double factor = 1;
    if (s.slots[slot].kind == kSim1000V) {
        // A 1000 V board has 21 calibers for 19 stored gains: 0 to 2 share gain 0, 5 uses gain 3,
        // and 20 uses gain 18. The factor must be chosen before k is shifted.
        if (k == 20) factor = 1.25;
        k = k > 2 ? k - 2 : 0;
    }
    if (k < 0) k = 0;
    if (k > 18) k = 18;
    return SimCoefWord(s, slot, pos, kWordGain + k) * factor;
}

double SimOffset(const SimFpgaState& s, int slot, int pos, int k) {
    if (s.slots[slot].kind == kSim1000V) k = k > 2 ? k - 2 : 0;
    if (k < 0) k = 0;
    if (k > 18) k = 18;
    // Offsets are signed 16-bit words, while gains are read unsigned: 0xFFFB is -5 here.
    return static_cast<int16_t>(SimCoefWord(s, slot, pos, kWordOffset + k));
}

double SimCentre(const SimFpgaState& s, int ch) {
    int slot, pos;
    if (!SimChannelPlace(s, ch, &slot, &pos)) return 0;
    const SimChannel& c = s.channels[static_cast<size_t>(ch)];
    // Zero means no shift: twelve-channel boards take no DAC words, and the other kinds need both
    // a DAC value and a caliber first.
    if (s.slots[slot].kind == kSimTwelve || !c.dacSet || !c.latched) return 0;
    const double g12 = SimGain(s, slot, pos, 12);
    const double pwm = SimCoefWord(s, slot, pos, kWordPwm);
    // DAC steps per unit on the current caliber, scaled from caliber 12. With pwm 100 and a gain
    // twice that of caliber 12, scale is 200 and code 38128 gives (38128 - 36128) / 200 = 10. A
    // missing gain gives 0 and is caught before the division.
    const double scale = g12 != 0 ? pwm * SimGain(s, slot, pos, c.k) / g12 : 0;
    if (scale == 0) return 0;
    double centre = (static_cast<double>(c.dac) - 36128.0) / scale;
    if (s.slots[slot].kind == kSim1000V) centre = -centre;
    return centre;
}

uint16_t SimChannelCodeAt(SimFpgaState& s, int ch, int64_t sample, double seconds) {
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return 32768;
    // Past the fitted boards: the decoded channels of the CAN/LIN FPGA once it is started.
    const int fitted = SimChannelCount(s);
    // Tested before the channel's mode, so once the CAN/LIN side has started, its 18 decoded
    // values take precedence over a source set on these channels.
    if (s.canlin.started && ch >= fitted && ch < fitted + 18) return SimCanLinDecoded(s, ch - fitted);
    SimChannel& c = s.channels[static_cast<size_t>(ch)];
    switch (c.mode) {
    case SimChannel::Code:
        return c.code;
    case SimChannel::CodeFn:
        // An empty function delivers mid-scale 32768, as does a channel out of range. The function
        // runs under the device mutex, so it must not call back into SimFpga.
        return c.codeFn ? c.codeFn(ch, sample) : 32768;
    case SimChannel::Volts:
    case SimChannel::VoltsFn:
    case SimChannel::Probe:
        break;
    }
    int slot, pos;
    // A source in volts needs a caliber to become a code, so the channel stays at mid-scale until
    // its first accepted gain word.
    if (!c.latched || !SimChannelPlace(s, ch, &slot, &pos)) return 32768;
    return SimPhysicalCode(s, ch, slot, pos, seconds);
}

// ---- SimFpga: boards and sources ----

void SimFpga::FitBoard(int slot, int kind, const std::vector<uint8_t>& eeprom) {
    if (slot < 0 || slot >= kSimSlots) return;
    std::lock_guard<std::mutex> lock(mu_);
    SimSlot& b = st_->slots[slot];
    b = SimSlot();
    b.kind = kind;
    // The longer of the two images is cut: extra input is ignored, and a short input leaves the
    // rest of the slot's default image.
    for (size_t i = 0; i < eeprom.size() && i < b.eeprom.size(); ++i) b.eeprom[i] = eeprom[i];
    // Stored and true coefficients start equal. The SetTrue methods then change truth alone, which
    // simulates a board that has drifted from its calibration.
    b.truth = b.eeprom;
}

void SimFpga::SetTrueWord(int ch, int word, int value) {
    std::lock_guard<std::mutex> lock(mu_);
    int slot, pos;
    if (word < 0 || word >= 58 || !SimChannelPlace(*st_, ch, &slot, &pos)) return;
    // Must stay the same address computation as in SimCoefWord, which reads these bytes back.
    const size_t a = static_cast<size_t>((3 + pos * 58 + word) * 2);
    std::vector<uint8_t>& e = st_->slots[slot].truth;
    if (a + 1 >= e.size()) return;
    e[a] = static_cast<uint8_t>((value >> 8) & 0xFF);
    e[a + 1] = static_cast<uint8_t>(value & 0xFF);
}

int SimFpga::TrueWord(int ch, int word) const {
    std::lock_guard<std::mutex> lock(mu_);
    int slot, pos;
    if (word < 0 || word >= 58 || !SimChannelPlace(*st_, ch, &slot, &pos)) return 0;
    return SimCoefWord(*st_, slot, pos, word);
}

// The word the board reads for caliber k: a 1000 V board shifts its calibers by two.
int SimFpga::TrueCaliberWord(int ch, int k) const {
    std::lock_guard<std::mutex> lock(mu_);
    int slot, pos;
    if (!SimChannelPlace(*st_, ch, &slot, &pos)) return 0;
    // Must follow the same shift and clamp as SimGain and SimOffset, or a test would alter another
    // caliber than the one in use.
    if (st_->slots[slot].kind == kSim1000V) k = k > 2 ? k - 2 : 0;
    return k < 0 ? 0 : (k > 18 ? 18 : k);
}

void SimFpga::SetTrueOffset(int ch, int k, int value) {
    // TrueCaliberWord takes and releases the mutex before SetTrueWord takes it again. Holding mu_
    // here would deadlock, since std::mutex is not recursive.
    SetTrueWord(ch, kWordOffset + TrueCaliberWord(ch, k), value & 0xFFFF);
}

void SimFpga::SetTrueGain(int ch, int k, int value) {
    SetTrueWord(ch, kWordGain + TrueCaliberWord(ch, k), value);
}

void SimFpga::SetTruePwmGain(int ch, int value) { SetTrueWord(ch, kWordPwm, value); }

int SimFpga::TrueOffset(int ch, int k) const {
    return static_cast<int16_t>(TrueWord(ch, kWordOffset + TrueCaliberWord(ch, k)));
}

// Gives the stored word, without the 1.25 factor that SimGain applies to caliber 20 of a 1000 V
// board.
int SimFpga::TrueGain(int ch, int k) const { return TrueWord(ch, kWordGain + TrueCaliberWord(ch, k)); }

void SimFpga::RemoveBoard(int slot) {
    if (slot < 0 || slot >= kSimSlots) return;
    std::lock_guard<std::mutex> lock(mu_);
    st_->slots[slot] = SimSlot();
}

int SimFpga::BoardKind(int slot) const {
    std::lock_guard<std::mutex> lock(mu_);
    return slot >= 0 && slot < kSimSlots ? st_->slots[slot].kind : kSimNoBoard;
}

void SimFpga::SetEepromAbsent(int slot, bool absent) {
    std::lock_guard<std::mutex> lock(mu_);
    if (slot >= 0 && slot < kSimSlots) st_->slots[slot].eepromAbsent = absent;
}

void SimFpga::SetEepromBusyPolls(int polls) {
    std::lock_guard<std::mutex> lock(mu_);
    st_->busyPolls = polls < 0 ? 0 : polls;
}

void SimFpga::SetEepromCorruptByte(int slot, int address) {
    std::lock_guard<std::mutex> lock(mu_);
    if (slot >= 0 && slot < kSimSlots) st_->slots[slot].corruptAddress = address;
}

long SimFpga::EepromRefused() const {
    std::lock_guard<std::mutex> lock(mu_);
    return st_->eepromRefused;
}

std::vector<uint8_t> SimFpga::Eeprom(int slot) const {
    std::lock_guard<std::mutex> lock(mu_);
    if (slot < 0 || slot >= kSimSlots) return {};
    // A copy of the stored image, which the SetTrue methods do not alter.
    return st_->slots[slot].eeprom;
}

int SimFpga::ChannelCount() const {
    std::lock_guard<std::mutex> lock(mu_);
    return SimChannelCount(*st_);
}

int SimFpga::ChannelSlot(int ch) const {
    std::lock_guard<std::mutex> lock(mu_);
    int slot, pos;
    return SimChannelPlace(*st_, ch, &slot, &pos) ? slot : -1;
}

int SimFpga::ChannelPosition(int ch) const {
    std::lock_guard<std::mutex> lock(mu_);
    int slot, pos;
    return SimChannelPlace(*st_, ch, &slot, &pos) ? pos : -1;
}

int SimFpga::ChannelCaliber(int ch) const {
    std::lock_guard<std::mutex> lock(mu_);
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return -1;
    const SimChannel& c = st_->channels[static_cast<size_t>(ch)];
    // -1 means no gain word has been accepted yet. After a refused word this still gives the last
    // accepted caliber.
    return c.latched ? c.k : -1;
}

double SimFpga::ChannelCentre(int ch) const {
    std::lock_guard<std::mutex> lock(mu_);
    return SimCentre(*st_, ch);
}

bool SimFpga::ChannelProbeTable(int ch) const {
    std::lock_guard<std::mutex> lock(mu_);
    // Tells which table the caliber indexes on a twelve-channel board: true for kGainProbe, false
    // for kGainTwelve.
    return ch >= 0 && ch < NB_VOIE_ANALOGIQUE && st_->channels[static_cast<size_t>(ch)].probeTable;
}

uint32_t SimFpga::BoardWord(int slot, int index) const {
    std::lock_guard<std::mutex> lock(mu_);
    if (slot < 0 || slot >= kSimSlots || index < 0 || index > 15) return 0;
    // The word the board has taken, which can differ from the latch while its group is not
    // selected.
    return st_->slots[slot].words[static_cast<size_t>(index)];
}

int SimFpga::RelayState(int ch) const {
    std::lock_guard<std::mutex> lock(mu_);
    // Bits are at their gain-table positions, so their meaning depends on the board kind.
    return ch >= 0 && ch < NB_VOIE_ANALOGIQUE ? st_->channels[static_cast<size_t>(ch)].relays : 0;
}

void SimFpga::SetCode(int ch, uint16_t code) {
    std::lock_guard<std::mutex> lock(mu_);
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return;
    // Each setter switches the channel's mode, so the latest source set replaces the one before.
    SimChannel& c = st_->channels[static_cast<size_t>(ch)];
    c.mode = SimChannel::Code;
    c.code = code;
}

void SimFpga::SetCodeFunction(int ch, CodeFn fn) {
    std::lock_guard<std::mutex> lock(mu_);
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return;
    SimChannel& c = st_->channels[static_cast<size_t>(ch)];
    c.mode = SimChannel::CodeFn;
    c.codeFn = std::move(fn);
}

void SimFpga::SetVolts(int ch, double volts) {
    std::lock_guard<std::mutex> lock(mu_);
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return;
    SimChannel& c = st_->channels[static_cast<size_t>(ch)];
    c.mode = SimChannel::Volts;
    c.volts = volts;
}

void SimFpga::SetVoltsFunction(int ch, VoltsFn fn) {
    std::lock_guard<std::mutex> lock(mu_);
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return;
    SimChannel& c = st_->channels[static_cast<size_t>(ch)];
    c.mode = SimChannel::VoltsFn;
    c.voltsFn = std::move(fn);
}

void SimFpga::SetLogic(WordFn fn) {
    std::lock_guard<std::mutex> lock(mu_);
    st_->logicFn = std::move(fn);
}

void SimFpga::SetColdJunction(int slot, WordFn fn) {
    std::lock_guard<std::mutex> lock(mu_);
    if (slot >= 0 && slot < kSimSlots) st_->slots[slot].coldJunction = std::move(fn);
}

void SimFpga::SetCounter(int slot, int k, WordFn fn) {
    std::lock_guard<std::mutex> lock(mu_);
    if (slot >= 0 && slot < kSimSlots && k >= 0 && k < 3)
        st_->slots[slot].counters[k] = std::move(fn);
}

uint16_t SimFpga::ChannelCode(int ch, int64_t sample, double seconds) {
    std::lock_guard<std::mutex> lock(mu_);
    return SimChannelCodeAt(*st_, ch, sample, seconds);
}
