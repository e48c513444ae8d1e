// Simulated measurement FPGA: a register-bus backing that answers as the real device does, so the
// program's hardware path (discovery, bitstreams, board EEPROMs over I2C, board command words,
// DDR windows, the real-time stream) runs against it. Tests drive it deterministically: they fit
// boards, set signal sources, advance its virtual clock and read its logs; every departure from
// the hardware protocols is recorded in the protocol-error log.
//
// Decode (offsets from the mapping start; B = 0x40000, or 0 when the design is 210):
//   0x2000 (read)               design version
//   B + 0x0000 .. 0x00BF        board command area, 48 words (a latch; see the boards below)
//   B + 0x2000 ..               write registers 0..112 / read registers 0..60
//   B + 0x10000 + 4 i           DDR windows: i = 0x2000..0x2002 stream, 0x3000..0x3002 general
//   anything else               plain memory (writes logged)
//
// Thread safety: one internal mutex; any thread may access the bus, the DMA reader stand-in and
// the tests' queries. Signal-source callbacks run under that mutex and must not call the device.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/bus.h"
#include "platform/fpga_sim_sent.h"

// Board kinds as their EEPROM ids tell them.
enum SimBoardKind : int {
    kSimNoBoard = 0,
    kSimFast = 1,      // six channels
    kSimTwelve = 2,    // twelve multiplexed channels
    kSimGauge = 3,     // six gauge channels
    kSim1000V = 4,     // six 1000 V channels (calibers shifted by two)
};

constexpr uint32_t kSimDdrWords = 1u << 26;           // DDR RAM size in 32-bit words
constexpr uint32_t kSimPipelineMarker = 0xDEADBEEF;   // first data-word read of a window
constexpr uint32_t kSimPastCount = 0xBADC0DE5;        // a data-word read past the count
constexpr uint32_t kSimDefaultColdJunction = (10000u << 16) | 5300u;   // 23 degC: l = 10000, h = 5300

// One logged write. DataXil bytes are folded into one entry per run under the same selection:
// value = the EcritureXil selection, count = bytes, hash = SimHashBytes of them.
struct SimWrite {
    uint32_t offset;   // from the mapping start
    uint32_t value;
    int64_t timeUs;    // injectable clock (MonoMicros) at the write
    uint32_t count;    // 1, or the bytes of a DataXil run
    uint32_t hash;
};

// One programming of a DDR window and the data words read from it.
struct SimWindowTransfer {
    int window;        // 0x2000 stream window, 0x3000 general window
    uint32_t start;
    uint32_t burst;
    uint32_t count;
    uint32_t reads;    // data-word reads after the pipeline marker
};

// FNV-1a over bytes: the hash of a DataXil run.
uint32_t SimHashBytes(const uint8_t* data, size_t n);

// Centre of the caliber table the boards decode against (the 1-2-5 series, 0 at index 0).
double SimCaliberValue(int index);

// One complete packet the CAN/LIN FPGA took (64 words, tag in word 0).
struct SimCanPacket {
    int64_t timeUs;    // virtual clock
    uint32_t words[64];
};

struct SimFpgaState;

class SimFpga : public RegisterBus {
 public:
    SimFpga();
    ~SimFpga() override;
    SimFpga(const SimFpga&) = delete;
    SimFpga& operator=(const SimFpga&) = delete;

    uint32_t Read32(uint32_t offset) override;
    // One lock for the whole run of reads.
    void ReadRepeat32(uint32_t offset, uint32_t n, uint32_t* destination) override;
    void Write32(uint32_t offset, uint32_t value) override;

    // ---- Design and registers ----
    void SetDesignVersion(uint32_t version);   // default 41; 210 puts the registers at 0
    uint32_t DesignVersion() const;
    uint32_t Base() const;                      // B
    void SetReleaseVersion(uint32_t value);     // default 21 (bit 31 clear)
    void SetReadRegister(int index, uint32_t value);   // a read register no model computes
    uint32_t WriteRegister(int index) const;   // last value written to a write register
    void SetInitStuck(bool stuck);             // INIT never rises after the programming pulse
    enum class HeadMode { Normal, DoneAtStart, NeverDone };
    void SetHeadMode(HeadMode mode);

    // ---- Boards and their EEPROMs ----
    // Fits a board in slot 0..5 with its EEPROM contents (padded with 0xFF to 4 KB).
    void FitBoard(int slot, int kind, const std::vector<uint8_t>& eeprom);
    void RemoveBoard(int slot);
    int BoardKind(int slot) const;
    void SetEepromAbsent(int slot, bool absent);   // the device never acknowledges
    // Control bytes refused after a write (3), or until 5 ms passed on the injectable clock.
    void SetEepromBusyPolls(int polls);
    long EepromRefused() const;                    // refusals so far (acknowledge polling)
    void SetEepromCorruptByte(int slot, int address);   // that byte is stored wrong (-1 none)
    std::vector<uint8_t> Eeprom(int slot) const;
    // The boards' true behaviour (gain and offset per caliber, DAC gain, probe and gauge
    // factors): a copy of the coefficient words taken at FitBoard; EEPROM writes leave it.
    // Words are those of the channel's 58-word record; calibers k are the hardware ones (a
    // 1000 V board reads caliber k from entry k - 2, 0 below 3).
    void SetTrueWord(int ch, int word, int value);
    int TrueWord(int ch, int word) const;
    void SetTrueOffset(int ch, int k, int value);
    void SetTrueGain(int ch, int k, int value);
    void SetTruePwmGain(int ch, int value);
    int TrueOffset(int ch, int k) const;
    int TrueGain(int ch, int k) const;
    // Analogue channels of the fitted boards, numbered contiguously in slot order.
    int ChannelCount() const;
    int ChannelSlot(int ch) const;       // -1 when not fitted
    int ChannelPosition(int ch) const;

    // ---- What the boards decoded ----
    int ChannelCaliber(int ch) const;    // hardware caliber index k; -1 until a word latched
    double ChannelCentre(int ch) const;  // centre c from the offset DAC, in calibers
    bool ChannelProbeTable(int ch) const;   // twelve-channel board: the probe table matched
    uint32_t BoardWord(int slot, int index) const;   // last word the board took
    int RelayState(int ch) const;        // bits of the latched relays as the word carries them

    // ---- Signal sources (per channel, code mode or physical mode) ----
    // Physical sources of gauge channels (command word bit 5 full bridge, or bit 4 2 V) see the
    // gain times the excitation factor Gain[16]/Gain[11] at 5 V, Gain[15]/Gain[10] at 2 V.
    using CodeFn = std::function<uint16_t(int ch, int64_t sample)>;
    using VoltsFn = std::function<double(double seconds)>;
    using WordFn = std::function<uint32_t(int64_t sample)>;
    void SetCode(int ch, uint16_t code);
    void SetCodeFunction(int ch, CodeFn fn);
    void SetVolts(int ch, double volts);
    void SetVoltsFunction(int ch, VoltsFn fn);
    void SetLogic(WordFn fn);
    void SetColdJunction(int slot, WordFn fn);
    void SetCounter(int slot, int k, WordFn fn);   // k = 0..2, in place of the computed words
    // Counter words are computed unless SetCounter replaces them: per channel at position p of a
    // fast, gauge or 1000 V board (half p of the three words, low half first) and per period,
    // bits 1-7 the running count of rising crossings of code 32768 (physical sources evaluated
    // every 10 us and to the us around a crossing, code sources between successive codes),
    // bit 0 an edge in the period, high byte the us position of the last edge (kept when none).
    // Cold junction of a slot at a multiplexer position (-1: all), selected by board word 1;
    // 23 degC until set.
    void SetColdJunctionTemperature(int slot, int position, double t);
    // A platinum probe (ohms, lead loop ohms, nominal 100/200/500/1000) on input ch: the board
    // sees (100 - (R + leads) / (nominal / 100)) / 1000 V; twelve-channel boards apply their
    // probe calibration to it.
    void SetProbe(int ch, double ohms, double leadOhms, int nominal);
    // Twelve-channel board: the first counter word answers the 3-wire step of board word 0.
    void SetThreeWireSource(int slot, std::function<uint16_t(int step)> fn);
    // Code channel ch carries for a sample index at a time (what the stream would hold).
    uint16_t ChannelCode(int ch, int64_t sample, double seconds);

    // ---- DDR RAM ----
    uint32_t Ddr(uint32_t address) const;
    void SetDdr(uint32_t address, uint32_t value);
    // Copies n words from address (the DMA reader's fetch).
    void CopyDdr(uint32_t address, uint32_t n, int32_t* dst);

    // ---- Real-time stream and virtual clock ----
    void SetBasePeriodUs(int us);        // 100 or 200 (default 200)
    int BasePeriodUs() const;
    void Advance(int64_t us);
    void AdvancePeriods(int64_t n);
    int64_t NowUs() const;
    // Read register 13 (Cpt_IRIG): a 16-bit millisecond count of a time card that follows the
    // virtual clock; this sets its value now.
    void SetIrigMilliseconds(uint16_t ms);
    // Sim mode: the virtual clock catches up with MonoMicros() at each read of register 9 (at
    // most one stream area per catch-up).
    void SetFollowClock(bool follow);
    bool StreamRunning() const;
    int64_t RecordsWritten() const;
    uint32_t StreamWriteAddress() const;
    // The next `reads` reads of register 9 answer `address` (out of the area).
    void SetStreamAddressFault(uint32_t address, int reads);
    // The next `reads` reads of register 9 differ from one another.
    void SetUnstableAddress(int reads);

    // ---- Fast stream (registers 7-12, read register 8) ----
    // Horloge_FFT written with bit 31 then without starts it at Addr_Depart_fft: one sample of
    // every channel of the Voie_FFT mask every (divider + 1) us of virtual time, channels in
    // increasing order, two samples per DDR word (even sample in the low half), in a ring of
    // (Nb_Bloc_fft + 1) x 60 words. A code function of a channel gets the sample's virtual time
    // in microseconds as its `sample` argument. A late catch-up writes at most one ring.
    bool FastStreamRunning() const;
    int64_t FastSamplesWritten() const;
    uint32_t FastWriteAddress() const;
    // The next `reads` reads of register 8 answer `address`.
    void SetFastAddressFault(uint32_t address, int reads);

    // ---- CAN/LIN FPGA (fpga_sim_canlin.cpp) ----
    // Frame log text (see the frame-log format there); replaces the frames not yet queued.
    void CanLinSetFrames(const std::string& text);
    void CanLinSetVersion(uint32_t version);          // default 6
    void CanLinSetLinSupply(bool lin1, bool lin2);
    void CanLinSetLinSupplyFile(const std::string& path);   // see SimCanLinState::supplyPath
    void CanLinWrongMarkerOnce();                     // the next deposit ends with a wrong marker
    std::vector<SimCanPacket> CanLinPackets() const;
    void CanLinClearPackets();
    std::vector<uint8_t> CanLinFlashImage() const;   // data payloads between erase and end
    std::vector<std::string> CanLinTransmitted() const;
    uint16_t CanLinDecodedCode(int i) const;
    int CanLinQueued(bool fd) const;
    // Appends packets, ADDR_DEP_SENT writes and transmitted frames to this file ("" = none).
    void CanLinSetLogPath(const std::string& path);

    // ---- Battery converter and configuration flash (fpga_sim_spi.cpp) ----
    void SetBatteryCode(uint16_t code);          // 10-bit code the converter presents (0: none)
    std::vector<uint8_t> Flash() const;          // the 2 MB flash
    void SetFlash(const std::vector<uint8_t>& image);   // padded with 0xFF
    // Status reads that still show busy after an erase or program (default 3; -1: stays busy).
    void SetFlashBusyReads(int reads);
    // Programming the byte at address stores that bit inverted (address -1: none).
    void SetFlashWrongBit(int64_t address, int bit);
    std::vector<uint8_t> FlashCommands() const;  // opcodes taken, in order
    void ClearFlashCommands();
    // Loads the flash from the file when it holds an image and writes each completed erase or
    // program back to it; false when the file cannot be opened.
    bool SetFlashFile(const std::string& path);

    // ---- SENT/PWM receiver (fpga_sim_sent.cpp) ----
    void SentSetVersion(uint32_t version);                       // default 11
    void SentSetPwm(int c, double hz, double duty, double phase = 0);
    void SentSetSensor(int c, const SimSentSource& source);
    void SentPutWords(const std::vector<uint32_t>& words);      // raw event words at the write position
    std::array<uint32_t, 4> SentSetup() const;                  // TR_SENT as last latched
    std::vector<uint8_t> SentProgrammingLines() const;         // bits 80-87 of every strobe
    bool SentRunning() const;

    // ---- Logs ----
    std::vector<std::string> ProtocolErrors() const;
    void ClearProtocolErrors();
    std::vector<SimWrite> WriteLog() const;
    void ClearWriteLog();
    std::vector<SimWindowTransfer> WindowTransfers() const;
    void ClearWindowTransfers();

 private:
    int TrueCaliberWord(int ch, int k) const;
    uint32_t ReadLocked(uint32_t offset);   // mu_ held
    friend struct SimAcqAccess;   // the acquisition engine's test interface (fpga_sim_acq.h)
    mutable std::mutex mu_;   // guards st_ (every register, the DDR RAM and the engines' state)
    std::unique_ptr<SimFpgaState> st_;
};
