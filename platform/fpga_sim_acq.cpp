// Acquisition engine of the simulated measurement FPGA: command-block write log and read-back,
// ECR_Acquisition (reset pulse, run/stop, software and forced trigger, file-mode stop), rows
// written into the DDR ring by virtual time or external-clock pulse, the two hardware triggers
// (channel thresholds from the board words, logic word, OR/AND, edge/level, row filter) and
// the end after the post-trigger rows (memory kind) or at the file-mode stop bit (file kind).
// Runs under the device mutex, on whichever thread touches the device.
#include "platform/fpga_sim_acq.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "core/temps_base.h"
#include "platform/fpga_regs.h"
#include "platform/fpga_sim_acq_internal.h"
#include "platform/fpga_sim_internal.h"

namespace {

// Once the log holds this many entries, further writes still act on the engine but are no longer
// recorded.
constexpr size_t kMaxLog = 200000;
constexpr int kChannels = NB_VOIE_ANALOGIQUE;   // analogue channels a row can hold
constexpr int kLogicBit = NB_VOIE_ANALOGIQUE;   // logic word's bit in the channel mask
constexpr int kLogicBitCanLin = 54;             // the same in CAN/LIN mode
constexpr int kDefinitionMemory = 3;
constexpr int kDefinitionPaper = 4;
constexpr int kDefinitionFile = 5;
constexpr int kDefinitionDouble = 12;

// Bits of DefiniTrigger. kOr switches from AND to OR, kLogicKind tests the logic word instead of
// channel thresholds, and kLevel lets a trigger fire without first seeing its condition false.
constexpr uint32_t kArmed = 1, kOr = 2, kLogicKind = 4, kLevel = 8;
constexpr uint32_t kFilterOn = 1u << 31;

// Shared by all simulated devices, so a device mutex cannot protect it and it has its own.
SimAcqPeriodFn g_period = nullptr;
std::mutex g_periodMu;   // guards g_period

uint32_t Reg(const SimFpgaState& s, int index) { return s.writeRegs[static_cast<size_t>(index)]; }

// Reads one bit of a 96-bit mask spread over three consecutive registers, lowest bits first: bit
// 72 is bit 8 of register first + 2.
bool Bit96(const SimFpgaState& s, int first, int bit) {
    return (Reg(s, first + bit / 32) >> (bit % 32)) & 1u;
}

void Error(SimFpgaState& s, const char* what) {
    char t[160];
    snprintf(t, sizeof t, "acquisition: %s", what);
    SimError(s, t);
}

// The logic word sits at bit 54 when the real-time stream mask carries the logic channels
// there (CAN/LIN mode), else at bit 72.
int LogicBit(const SimFpgaState& s) {
    // The late position wins when both pairs are set, and it is also the answer when neither is.
    const bool late = Bit96(s, REG_W_Voie_Temps_reel, kLogicBit) ||
                      Bit96(s, REG_W_Voie_Temps_reel, kLogicBit + 1);
    const bool early = Bit96(s, REG_W_Voie_Temps_reel, 54) || Bit96(s, REG_W_Voie_Temps_reel, 55);
    return !late && early ? kLogicBitCanLin : kLogicBit;
}

// ---- Sources of a row ----

uint16_t Code(SimFpgaState& s, int ch, int64_t row, int64_t t) {
    // A code is fetched once per row and kept, so a channel tested by a trigger and then recorded
    // gives the same value both times. The stamp is row + 1 because 0 means nothing cached, which
    // is also why Start must clear the stamps when rows restart at 0.
    SimAcqModel& a = s.acq;
    if (a.rowStamp[static_cast<size_t>(ch)] == row + 1) return a.rowCode[static_cast<size_t>(ch)];
    uint16_t code;
    // Calculated channels come first: their value is what the program last wrote at the channel's
    // offset, cut to 16 bits, or 0 if nothing was written. The test's code function never replaces
    // them.
    if (a.calculated[static_cast<size_t>(ch)]) {
        const uint32_t offset = s.base + PCI_VOIES_CALCULEES_OFFSET + 4u * static_cast<uint32_t>(ch);
        auto it = s.plain.find(offset);
        code = static_cast<uint16_t>(it == s.plain.end() ? 0 : it->second);
    } else if (a.codeFn) {
        code = a.codeFn(ch, row, t);
    } else {
        // The stream source wants a period index and a time in seconds: with a base period of 1000
        // us, t = 2500 gives index 2 and 0.0025 s. A period of 0 is replaced by 1 to avoid
        // dividing by zero.
        code = SimChannelCodeAt(s, ch, t / (s.periodUs > 0 ? s.periodUs : 1),
                                static_cast<double>(t) / 1e6);
    }
    a.rowCode[static_cast<size_t>(ch)] = code;
    a.rowStamp[static_cast<size_t>(ch)] = row + 1;
    return code;
}

uint16_t LogicWord(SimFpgaState& s, int64_t row, int64_t t) {
    // Unlike Code, nothing is cached here. A row that is both tested by a logic trigger and
    // recorded calls the source twice, so the source must answer the same for the same row and
    // time.
    if (s.acq.logicFn) return s.acq.logicFn(row, t);
    if (s.logicFn) return static_cast<uint16_t>(s.logicFn(t / (s.periodUs > 0 ? s.periodUs : 1)));
    return 0;
}

// Threshold a (0 high half, 1 low half) of a channel as its board took it.
bool Threshold(const SimFpgaState& s, int ch, int a, uint16_t* code) {
    // Returns false, leaving *code unset, when the channel has no place on a board or the board
    // has not received that word. The caller then treats the channel's condition as not met.
    int slot, pos;
    if (!SimChannelPlace(s, ch, &slot, &pos)) return false;
    const SimSlot& b = s.slots[slot];
    const int index = pos + (b.kind == kSimTwelve ? 3 : 6);
    if (index < 0 || index >= static_cast<int>(b.words.size())) return false;
    const uint32_t w = b.words[static_cast<size_t>(index)];
    *code = static_cast<uint16_t>(a == 0 ? w >> 16 : w & 0xFFFF);
    return true;
}

// ---- Triggers ----

// Combined condition of trigger t on the current row; *any is false when the trigger has
// nothing to test (no channel bit and no logic kind): it never fires.
bool Condition(SimFpgaState& s, int t, int64_t row, int64_t time, bool* any) {
    const uint32_t d = Reg(s, REG_W_DefiniTrigger + t);
    if (d & kLogicKind) {
        *any = true;
        const uint32_t tl = Reg(s, REG_W_TriggerLogique + t);
        // A 1 in masque means the bit is ignored. OR needs one unmasked bit equal to voulu, AND
        // needs them all. With masque 0xFFF0, voulu 0x0005 and w 0x1234, OR gives 0xFFF1, not
        // 0xFFFF, so it holds; AND compares 0xFFF5 with 0xFFF4 and fails. With every bit masked,
        // AND always holds and OR never does.
        const uint32_t masque = tl >> 16, voulu = tl & 0xFFFF;
        const uint32_t w = s.acq.rowLogic = LogicWord(s, row, time);
        if (d & kOr) return (((w ^ voulu) | masque) & 0xFFFF) != 0xFFFF;
        return (masque | voulu) == ((w | masque) & 0xFFFF);
    }
    const bool ou = (d & kOr) != 0;
    // AND starts true and is spoiled by one failing channel; OR starts false and returns at the
    // first channel that holds.
    bool result = !ou;
    *any = false;
    for (int a = 0; a < 2; ++a) {
        // Each mask takes three registers, ordered by threshold half and then by trigger. Channel
        // 40 on the low threshold of trigger 1 is at offset 6 + 3 + 1 = 10, bit 8.
        const int valid = REG_W_ValiditeSeuil + 6 * a + 3 * t;
        const int front = REG_W_FrontSeuil + 6 * a + 3 * t;
        for (int w = 0; w < 3; ++w) {
            uint32_t bits = Reg(s, valid + w);
            while (bits != 0) {
                const int b = __builtin_ctz(bits);
                // Clears the lowest set bit, so the loop visits just the enabled channels and ends
                // when none is left.
                bits &= bits - 1;
                const int ch = 32 * w + b;
                // A channel out of range or without a threshold stays false but still counts as
                // something to test: it blocks an AND trigger and adds nothing to an OR one.
                bool c = false;
                uint16_t seuil;
                if (ch < kChannels && Threshold(s, ch, a, &seuil)) {
                    // With the front bit clear the code must be strictly above the threshold; with
                    // it set, at or below. For a threshold of 1000, a code of 1000 meets only the
                    // second case.
                    const bool dessous = Bit96(s, front, ch);
                    c = (seuil < Code(s, ch, row, time)) != dessous;
                }
                *any = true;
                if (ou && c) return true;
                if (!ou && !c) result = false;
            }
        }
    }
    return *any && result;
}

// Evaluates trigger t on the current row: true when it fires.
bool TestTrigger(SimFpgaState& s, int t, int64_t row, int64_t time) {
    SimAcqTrig& g = s.acq.trig[t];
    const uint32_t d = Reg(s, REG_W_DefiniTrigger + t);
    // Disarming forgets the edge and filter history, so a trigger armed again must see a false row
    // before it can fire on an edge.
    if (!(d & kArmed)) {
        g = SimAcqTrig();
        return false;
    }
    if (!g.armed) {
        g = SimAcqTrig();
        g.armed = true;
    }
    bool any = false;
    const bool c = Condition(s, t, row, time, &any);
    if (!any) return false;
    if (!c) {
        // One false row both satisfies the edge requirement and restarts the filter count, since
        // the filter wants consecutive rows.
        g.seenFalse = true;
        g.held = 0;
        return false;
    }
    // In edge mode, rows that were already true when the trigger was armed are not counted by the
    // filter either.
    if (!(d & kLevel) && !g.seenFalse) return false;
    ++g.held;
    const uint32_t filtre = Reg(s, REG_W_CPT_FILTRE_TRIGGER);
    // Without the filter one true row is enough. With register value 0x80000003 the trigger fires
    // on the third true row in a row; a count of 0 is raised to 1.
    int64_t need = 1;
    if (filtre & kFilterOn) need = std::max<int64_t>(1, filtre & 0x7FFFFFFF);
    return g.held >= need;
}

// Only the flag falls. The counters, position and ring layout stay, so the status registers and
// SimAcqRunRow can still describe the finished run.
void Stop(SimFpgaState& s) { s.acq.running = false; }

// Trigger 0 (or the software / forced trigger): the trigger row is the row being written, or
// the next one for a trigger from the program.
void Fire(SimFpgaState& s, int64_t row, int64_t time) {
    SimAcqModel& a = s.acq;
    a.triggered = true;
    a.triggerRow = row;
    // The double modulo keeps the result in 0 to 999999 even for a negative time: -250000 gives
    // 750000.
    a.triggerMicros = static_cast<uint32_t>(((time % 1000000) + 1000000) % 1000000);
    // Trigger 1 starts with no history, so what it saw before trigger 0 cannot count towards its
    // edge or filter.
    a.trig[1] = SimAcqTrig();
    // File mode has no post-trigger end: rows go on until ECR_Acquisition bit 2.
    if (a.definition == kDefinitionMemory) a.postLeft = Reg(s, REG_W_NbApresDeclencheur);
}

// Marks the second trigger without ending the run; both callers do that, WriteRow after storing
// the row and EcrWrite at once.
void FireSecond(SimFpgaState& s, int64_t row) {
    s.acq.second = true;
    s.acq.secondRow = row;
}

void StoreSample(SimFpgaState& s, uint16_t v) {
    SimAcqModel& a = s.acq;
    // Two samples share a DDR word, even positions in the low half, so position 5 is the high half
    // of word 2. The word is read back first to keep its other half.
    const uint32_t word = a.position / 2;
    // Such a write is counted, not blocked, so that tests can detect it.
    if (word >= SIM_ACQ_REAL_TIME_AREA) ++a.realTimeWrites;
    uint32_t w = SimDdrRead(s, word);
    w = (a.position & 1u) ? (w & 0xFFFFu) | (static_cast<uint32_t>(v) << 16) : (w & 0xFFFF0000u) | v;
    SimDdrWrite(s, word, w);
    // The position stays below the ring length, which must not be 0; RowsFlow guarantees that. The
    // wrapped flag rises as soon as the last sample is filled, before anything is overwritten.
    if (++a.position >= a.ring) {
        a.position = 0;
        a.wrapped = true;
    }
}

// One row at virtual time t.
void WriteRow(SimFpgaState& s, int64_t t) {
    SimAcqModel& a = s.acq;
    const int64_t row = a.rows;
    // The end is only noted here and applied after the samples are stored, so the last row of a
    // run is always whole.
    bool fin = false;
    if (!a.triggered) {
        // Triggers are tested before the row is stored, so the trigger row belongs to the
        // post-trigger count. The else keeps trigger 1 from being tested on the row that fired
        // trigger 0.
        if (TestTrigger(s, 0, row, t)) Fire(s, row, t);
    } else if (a.definition == kDefinitionDouble && !a.second) {
        if (TestTrigger(s, 1, row, t)) {
            FireSecond(s, row);
            fin = true;
        }
    }
    for (int ch : a.channels) StoreSample(s, Code(s, ch, row, t));
    if (a.logic) StoreSample(s, LogicWord(s, row, t));
    ++a.rows;
    // A negative count means no planned end. With NbApresDeclencheur = 3 and a hardware trigger on
    // row 10, rows 10, 11 and 12 are written and the run stops; with 0, row 10 is still written.
    if (a.postLeft >= 0 && --a.postLeft <= 0) fin = true;
    if (fin) Stop(s);
}

// Paper only (4) writes rows for a fast direct recording alone: from the program's trigger
// (ECR_Acquisition bit 1 at the trace start) until the stop bit of the trace end.
bool RowsFlow(const SimAcqModel& a) {
    return a.running && (a.definition != kDefinitionPaper || a.triggered) && a.ring > 0 &&
           (!a.channels.empty() || a.logic);
}

// Run start: the layout of a row, the ring and the clock are taken from the block now.
void Start(SimFpgaState& s) {
    SimAcqModel& a = s.acq;
    char t[160];
    // A missing reset pulse is reported but the run starts anyway. The pulse is used up here, so
    // each run needs its own.
    if (!a.resetPulse) Error(s, "run set without the reset pulse before it");
    a.resetPulse = false;
    a.running = true;
    ++a.runs;
    a.triggered = a.second = a.wrapped = false;
    a.rows = 0;
    a.postLeft = -1;
    a.triggerRow = a.secondRow = -1;
    a.triggerMicros = 0;
    a.position = 0;
    a.trig[0] = a.trig[1] = SimAcqTrig();
    a.rowStamp.fill(0);
    a.definition = static_cast<int>(Reg(s, REG_W_AcqDefinition));
    // An unknown definition is also only reported; such a run writes rows with no post-trigger
    // end.
    if (a.definition != kDefinitionMemory && a.definition != kDefinitionDouble &&
        a.definition != kDefinitionFile && a.definition != kDefinitionPaper) {
        snprintf(t, sizeof t, "AcqDefinition %d is none of 3, 4, 5, 12", a.definition);
        Error(s, t);
    }
    const int logicBit = LogicBit(s);
    a.channels.clear();
    a.calculated.fill(false);
    // Channels stop below the logic bit, so in CAN/LIN mode only channels 0 to 53 are taken and
    // bit 54 selects the logic word.
    for (int ch = 0; ch < logicBit && ch < kChannels; ++ch) {
        a.calculated[static_cast<size_t>(ch)] = Bit96(s, REG_W_ValidVoieCalcul, ch);
        if (Bit96(s, REG_W_ValidVoieAcquis, ch)) a.channels.push_back(ch);
    }
    a.logic = Bit96(s, REG_W_ValidVoieAcquis, logicBit);
    const int width = static_cast<int>(a.channels.size()) + (a.logic ? 1 : 0);
    // Computed in 64 bits because the product can exceed 32. NbBloc1024 = 9 with a last block of
    // 1024 gives 10 * 2 * 1024 = 20480 samples.
    const uint64_t ring = (static_cast<uint64_t>(Reg(s, REG_W_NbBloc1024)) + 1) * 2 *
                          (Reg(s, REG_W_TailleDernierBloc) & 0xFFFF);
    // A ring larger than the DDR, at two samples per word, becomes 0. The run then counts as
    // running, but RowsFlow lets no row through.
    a.ring = ring > 2ull * kSimDdrWords ? 0 : static_cast<uint32_t>(ring);
    if (width == 0) Error(s, "no channel in ValidVoieAcquis");
    if (a.ring == 0) {
        snprintf(t, sizeof t, "ring of %llu samples", static_cast<unsigned long long>(ring));
        // 20480 samples suit rows of 4 but not of 3, which leave 2 over. Rows are still written in
        // that case, and one of them then straddles the ring's end.
        Error(s, t);
    } else if (width > 0 && a.ring % static_cast<uint32_t>(width) != 0) {
        snprintf(t, sizeof t, "ring of %u samples is not a whole number of rows of %d", a.ring, width);
        Error(s, t);
    }
    const uint32_t horloge = Reg(s, REG_W_Horloge);
    a.external = (horloge & 16u) != 0;
    a.periodUs = 0;
    if (!a.external) {
        const int code = CodeDeHorlogeFpga(horloge & 15u);
        SimAcqPeriodFn fn;
        {
            // The lock covers only the copy of the pointer; the period function itself is called
            // outside it.
            std::lock_guard<std::mutex> lock(g_periodMu);
            fn = g_period;
        }
        if (fn == nullptr) {
            Error(s, "no period source for the speed code");
        } else {
            a.periodUs = static_cast<int64_t>(std::llround(fn(code)));
            // A period that rounds to 0 is reported and kept at 0, which makes SimAcqAdvance write
            // nothing instead of looping without moving its clock.
            if (a.periodUs < 1) {
                snprintf(t, sizeof t, "speed code %d gives no period", code);
                Error(s, t);
                a.periodUs = 0;
            }
        }
    }
    // Row 0 is due at the current time, but it is written only when the clock moves past it.
    a.nextRowUs = s.nowUs;
}

void EcrWrite(SimFpgaState& s, uint32_t value) {
    SimAcqModel& a = s.acq;
    const uint32_t before = a.ecr;
    a.ecr = value;
    // Run, file stop and triggers act on bits that have just gone from 0 to 1, so writing the same
    // value again does not repeat them.
    const uint32_t rising = value & ~before;
    // Reset acts for as long as its bit is set, and the other bits are then ignored but remembered
    // in ecr. A run bit set together with reset is therefore no longer rising when reset is
    // released, and starts nothing.
    if (value & SIM_ACQ_ECR_RESET) {
        a.resetHigh = true;
        a.running = false;
        a.triggered = a.second = a.wrapped = false;
        a.rows = 0;
        a.position = 0;
        a.postLeft = -1;
        a.triggerRow = a.secondRow = -1;
        a.triggerMicros = 0;
        a.trig[0] = a.trig[1] = SimAcqTrig();
        return;
    }
    if (a.resetHigh) {
        a.resetHigh = false;
        a.resetPulse = true;
    }
    // Clearing the run bit stops at once. After a run has ended by itself, the bit must go to 0
    // and back to 1 to start another.
    if (!(value & SIM_ACQ_ECR_RUN)) {
        a.running = false;
    } else if (!a.running && (rising & SIM_ACQ_ECR_RUN)) {
        Start(s);
    }
    if (rising & SIM_ACQ_ECR_FILE_STOP) {
        ++a.fileStops;
        a.running = false;
    }
    // This comes after the start, so one write that sets run and trigger together places the
    // trigger on row 0. It also comes after the file stop, which cancels a trigger in the same
    // write.
    if (a.running && (rising & (SIM_ACQ_ECR_TRIGGER | SIM_ACQ_ECR_FORCE))) {
        const int64_t row = a.rows;
        if (!a.triggered) {
            Fire(s, row, s.nowUs);
            // The next row is the first of the post-trigger; none left means the end now.
            if (a.postLeft == 0) a.running = false;
        } else if (a.definition == kDefinitionDouble && !a.second) {
            FireSecond(s, row);
            a.running = false;
        }
    }
}

uint32_t Status(const SimAcqModel& a) {
    return (a.running ? SIM_ACQ_RUNNING : 0) | (a.triggered ? SIM_ACQ_TRIGGERED : 0) |
           (a.wrapped ? SIM_ACQ_WRAPPED : 0);
}

// Gives the trigger row modulo NbEchantillonTotal: row 25 with a total of 10 reads 5, and a total
// of 0 leaves it unreduced. No trigger also reads 0, so the status bit is needed to tell it from
// row 0.
uint32_t TriggerRowRegister(const SimFpgaState& s) {
    const SimAcqModel& a = s.acq;
    if (a.triggerRow < 0) return 0;
    const uint32_t total = Reg(s, REG_W_NbEchantillonTotal);
    const uint64_t r = static_cast<uint64_t>(a.triggerRow);
    return static_cast<uint32_t>(total != 0 ? r % total : r);
}

}  // namespace

// ---- Hooks of the device ----

void SimAcqBusWrite(SimFpgaState& s) {
    // Counted before the write is decoded, so the first write of the device has order 1. Closing
    // the entry stops later delay reads from being credited to an older write.
    ++s.acq.busWrites;
    s.acq.logOpen = false;
}

void SimAcqRegisterWrite(SimFpgaState& s, int index, uint32_t value) {
    const bool logged = index == REG_W_Alarme || index == REG_W_CPT_FILTRE_TRIGGER ||
                        (index >= REG_W_CommandeAcqu &&
                         index < REG_W_CommandeAcqu + REG_W_CommandeAcqu_WORDS);
    if (!logged) return;
    SimAcqModel& a = s.acq;
    // The entry stays open for delay reads until the next bus write. When the log is full none is
    // opened, but the ECR write below still takes effect.
    if (a.log.size() < kMaxLog) {
        a.log.push_back({index, value, a.busWrites, 0});
        a.logOpen = true;
    }
    if (index == REG_W_ECR_Acquisition) EcrWrite(s, value);
}

void SimAcqDummyRead(SimFpgaState& s) {
    if (s.acq.logOpen && !s.acq.log.empty()) ++s.acq.log.back().dummyReadsAfter;
}

bool SimAcqRegisterRead(SimFpgaState& s, int index, uint32_t* value) {
    const SimAcqModel& a = s.acq;
    if (index >= REG_R_CommandeAcqu && index < REG_R_CommandeAcqu + REG_W_CommandeAcqu_WORDS) {
        *value = Reg(s, index + 1);
        return true;
    }
    switch (index) {
    case REG_R_Lec_StatusAcquisition:
        *value = Status(a);
        return true;
    case REG_R_Lec_CompteurCourant:
        *value = a.position;
        return true;
    case REG_R_Lec_PositionDeclencheur:
    case SIM_ACQ_REG_LIGNE_TRIGGER:
        *value = TriggerRowRegister(s);
        return true;
    case SIM_ACQ_REG_MICROS_TRIGGER:
        *value = a.triggered ? a.triggerMicros : 0;
        return true;
    default:
        return false;
    }
}

void SimAcqAdvance(SimFpgaState& s, int64_t target) {
    SimAcqModel& a = s.acq;
    if (a.external || a.periodUs <= 0) return;
    // RowsFlow is checked again before each row because WriteRow can end the run. With a row due
    // at 0 and a period of 100, a target of 200 writes rows 0 and 100, and the row at 200 waits
    // for the next advance.
    while (RowsFlow(a) && a.nextRowUs < target) {
        WriteRow(s, a.nextRowUs);
        a.nextRowUs += a.periodUs;
    }
    // A stopped engine keeps its row clock moving so that a new run starts on time.
    if (a.nextRowUs < target) a.nextRowUs = target;
}

bool SimAcqRowsInFlight(const SimFpgaState& s, uint32_t startWord, uint32_t words) {
    const SimAcqModel& a = s.acq;
    if (!a.windowGuard || !a.running || a.ring == 0) return false;
    if (a.definition != kDefinitionMemory && a.definition != kDefinitionDouble) return false;
    // The ring starts at word 0, so only the start of the window matters. Rounding up covers an
    // odd length: 5 samples occupy words 0 to 2.
    return words > 0 && startWord < (a.ring + 1) / 2;
}

// ---- Test interface ----

struct SimAcqAccess {
    static std::mutex& Mu(const SimFpga& d) { return d.mu_; }
    // Hands out modifiable state even from a const device, so the caller must already hold Mu.
    static SimFpgaState& St(const SimFpga& d) { return *d.st_; }
};

void SimAcqSetPeriodSource(SimAcqPeriodFn fn) {
    std::lock_guard<std::mutex> lock(g_periodMu);
    g_period = fn;
}

void SimAcqSetCodeFunction(SimFpga& d, SimAcqCodeFn fn) {
    std::lock_guard<std::mutex> lock(SimAcqAccess::Mu(d));
    SimAcqAccess::St(d).acq.codeFn = std::move(fn);
}

void SimAcqSetLogicFunction(SimFpga& d, SimAcqLogicFn fn) {
    // An empty function falls back to the device's own logic source, or to 0 if there is none.
    std::lock_guard<std::mutex> lock(SimAcqAccess::Mu(d));
    SimAcqAccess::St(d).acq.logicFn = std::move(fn);
}

void SimAcqExternalClock(SimFpga& d, int pulses) {
    std::lock_guard<std::mutex> lock(SimAcqAccess::Mu(d));
    SimFpgaState& s = SimAcqAccess::St(d);
    // All pulses share the current virtual time. Those left after the run ends, or given while the
    // internal clock is selected, are dropped.
    for (int i = 0; i < pulses && s.acq.external && RowsFlow(s.acq); ++i) WriteRow(s, s.nowUs);
}

std::vector<SimAcqWrite> SimAcqWriteLog(const SimFpga& d) {
    std::lock_guard<std::mutex> lock(SimAcqAccess::Mu(d));
    // Returns a copy, which the caller can read after the lock is released.
    return SimAcqAccess::St(d).acq.log;
}

void SimAcqClearWriteLog(SimFpga& d) {
    std::lock_guard<std::mutex> lock(SimAcqAccess::Mu(d));
    SimAcqAccess::St(d).acq.log.clear();
    // Delay reads after this belong to no entry until the next logged write. The order count is
    // not reset, so ranks keep growing across a clear.
    SimAcqAccess::St(d).acq.logOpen = false;
}

int64_t SimAcqRealTimeAreaWrites(const SimFpga& d) {
    std::lock_guard<std::mutex> lock(SimAcqAccess::Mu(d));
    return SimAcqAccess::St(d).acq.realTimeWrites;
}

SimAcqEtat SimAcqState(const SimFpga& d) {
    std::lock_guard<std::mutex> lock(SimAcqAccess::Mu(d));
    const SimAcqModel& a = SimAcqAccess::St(d).acq;
    SimAcqEtat e;
    e.running = a.running;
    e.triggered = a.triggered;
    e.secondTriggered = a.second;
    e.wrapped = a.wrapped;
    e.rows = a.rows;
    e.triggerRow = a.triggerRow;
    e.secondTriggerRow = a.secondRow;
    e.position = a.position;
    e.ringSamples = a.ring;
    e.rowWidth = static_cast<int>(a.channels.size()) + (a.logic ? 1 : 0);
    e.periodUs = a.external ? 0 : a.periodUs;
    e.fileStopRequests = a.fileStops;
    e.runs = a.runs;
    return e;
}

uint16_t SimAcqSample(const SimFpga& d, uint32_t i) {
    std::lock_guard<std::mutex> lock(SimAcqAccess::Mu(d));
    // The index is not checked against the ring, so it can also reach DDR words outside it.
    const uint32_t w = SimDdrRead(SimAcqAccess::St(d), i / 2);
    return static_cast<uint16_t>((i & 1u) ? w >> 16 : w & 0xFFFF);
}

bool SimAcqRunRow(const SimFpga& d, int64_t r, std::vector<uint16_t>* samples) {
    std::lock_guard<std::mutex> lock(SimAcqAccess::Mu(d));
    const SimFpgaState& s = SimAcqAccess::St(d);
    const SimAcqModel& a = s.acq;
    const int64_t width = static_cast<int64_t>(a.channels.size()) + (a.logic ? 1 : 0);
    samples->clear();
    if (r < 0 || r >= a.rows || width == 0 || a.ring == 0) return false;
    // Rows the ring has passed since: the newest ring / width rows are still there.
    if ((a.rows - r) * width > static_cast<int64_t>(a.ring)) return false;
    // Samples follow each other without gaps from position 0 at the run start, so row r begins at
    // r * width modulo the ring: 6 for row 2 of that example.
    uint64_t i = static_cast<uint64_t>(r) * static_cast<uint64_t>(width) % a.ring;
    for (int64_t k = 0; k < width; ++k) {
        const uint32_t w = SimDdrRead(s, static_cast<uint32_t>(i / 2));
        samples->push_back(static_cast<uint16_t>((i & 1u) ? w >> 16 : w & 0xFFFF));
        // Wraps inside the row, for a ring that is not a whole number of rows.
        if (++i >= a.ring) i = 0;
    }
    return true;
}

void SimAcqGuardWindowReads(SimFpga& d, bool on) {
    std::lock_guard<std::mutex> lock(SimAcqAccess::Mu(d));
    SimAcqAccess::St(d).acq.windowGuard = on;
}
