// CAN/LIN FPGA interface: the 64-word packet transport through the 32-word register window,
// the packets built from the settings record (configuration, output frames and filters, trigger
// thresholds, reset) and the frame request / fetch handshake.
// Threads: packet builders on the UI thread (and the display's threshold computation);
// requestCANData on the fast thread; getCANData and updateCANConfigFinished on the 5 ms tick.
// One packet and one frame request in flight at a time, guarded by configProcessIsBusy and flag.
#include <cstring>

#include "acquisition/etat_partage.h"
#include "acquisition/lecdma.h"
#include "acquisition/mapping.h"
#include "buses/canlin.h"
#include "core/option_vars.h"
#include "display/reticule.h"
#include "platform/clock.h"
#include "platform/settle.h"

// Every builder fills this buffer in place and sends it at once as two halves of 32 words. Nothing
// clears it between packets, so a packet that writes few words, such as the reset, carries the
// previous contents behind its tag.
uint32_t ConfigData[64];
std::atomic<bool> configProcessIsBusy{false};
// Hands request from one thread to the other: requestCANData fills request while this is 0 and
// then stores 1, getCANData consumes it and stores 0.
std::atomic<int> flag{0};
CANLINDataRequest request;
int numberOfCANLINFrames = 0;
int numberOfCANFDFrames = 0;
std::atomic<int64_t> lastTransactionTimestamp{0};
int DepartAddrCAN = 0;
int CANLIN_FPGAVersion = 0;

namespace {

// Word 0 of a packet, which tells the five kinds apart.
constexpr uint32_t kTagConfig = 0x11111111;
constexpr uint32_t kTagCan1 = 0x22222222;
constexpr uint32_t kTagCan2 = 0x33333333;
constexpr uint32_t kTagSeuils = 0x44444444;
constexpr uint32_t kTagReset = 0x55555555;

constexpr uint32_t kApply = 1u;       // ApplyCANConfig: first half present
constexpr uint32_t kApplyHalf = 2u;   // ApplyHalfCANConfig: second half present

// Images of the output frames and filters, refreshed by the bus 1 builder.
uint8_t g_CANSendFrame[2][72];
// Each image is a 32-bit value followed by five zero bytes.
uint8_t g_CANFilterCAN1[4][9];
uint8_t g_CANMaskCAN1[4][9];
uint8_t g_CANFilterCAN2[4][9];
uint8_t g_CANMaskCAN2[4][9];
uint32_t g_Sync = 0;   // shadow of CANConfigSync

// Whole seconds and the remainder are converted apart: 2345678 us gives 2000 + 345 = 2345 ms.
int64_t MaintenantMs() {
    const int64_t us = MonoMicros();
    return (us / 1000000) * 1000 + (us % 1000000) / 1000;
}

uint8_t* Octets() { return reinterpret_cast<uint8_t*>(ConfigData); }

// Writes `width` bits of v from bit `bit` of a little-endian bit stream.
void PutBits(uint8_t* base, int bit, int width, uint32_t v) {
    // Least significant bit first, and bits outside the field are kept, so fields may share a
    // byte. A 32-bit field at bit 6 fills bits 6-7 of byte 0, bytes 1 to 3 and bits 0-5 of byte 4.
    for (int i = 0; i < width; ++i) {
        const int b = bit + i;
        const uint8_t m = static_cast<uint8_t>(1u << (b % 8));
        if ((v >> i) & 1u) base[b / 8] |= m;
        else base[b / 8] &= static_cast<uint8_t>(~m);
    }
}

void Put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Every write of the register goes through here, so that isCANUpdateAvailable can test g_Sync
// instead of reading the register back.
void EcrireSync(uint32_t v) {
    g_Sync = v;
    ECR_REG(OFS_ECR(CANConfigSync), v);
}

// One bus's settings in a common shape for ImagePort. The rates and the sampling point are
// pointers into ConfigCANLIN because the timing calculation writes back what it reached; the rest
// are copies.
struct Bus {
    char valide, fd, brs, term, silence, manuel, alim;
    int32_t* nominal;
    int32_t* donnees;
    double* sp;
    int32_t tdco, tdcv, tension;
};

// The initialiser is positional: its order must follow the fields of Bus, where several neighbours
// share a type and a swap would compile.
Bus Bus1() {
    tConfig_7395_CANLIN& c = ConfigCANLIN;
    return {c.ValiditeVoie1Can, c.ValiditeVoie1CanFD, c.ValiditeBRSVoie1, c.Term120Voie1Can, c.SilencemodeVoie1,
            c.ValiditeParammanuelCAN1, c.AlimCAN1, &c.VitesseCanVoie1, &c.VitesseCanFDVoie1, &c.SAMPLINGPTCAN1,
            c.TDCOCAN1, c.TDCVCAN1, c.TensionCAN1};
}

Bus Bus2() {
    tConfig_7395_CANLIN& c = ConfigCANLIN;
    return {c.ValiditeVoie2Can, c.ValiditeVoie2CanFD, c.ValiditeBRSVoie2, c.Term120Voie2Can, c.SilencemodeVoie2,
            c.ValiditeParammanuelCAN2, c.AlimCAN2, &c.VitesseCanVoie2, &c.VitesseCanFDVoie2, &c.SAMPLINGPTCAN2,
            c.TDCOCAN2, c.TDCVCAN2, c.TensionCAN2};
}

// Port image tConfigCAN (16 bytes).
void ImagePort(uint8_t* p, const Bus& b) {
    std::memset(p, 0, 16);
    // Computed even without BRS, so the stored data rate and sampling point are updated either
    // way; only bytes 4 to 7 then stay 0.
    const TimingParams d = CalculateTimingParameters(b.donnees, b.sp, false);
    if (b.brs == 1) {
        p[4] = static_cast<uint8_t>(d.SJW & 0x0F);
        p[5] = static_cast<uint8_t>(d.TSEG2 & 0x0F);
        p[6] = static_cast<uint8_t>(d.TSEG1 & 0x1F);
        p[7] = static_cast<uint8_t>(d.BRP);
    }
    // The data-phase call has just written its sampling point here. It is the input of the nominal
    // calculation and is put back afterwards, so the nominal result does not replace it in the
    // settings.
    const double sp = *b.sp;
    const TimingParams n = CalculateTimingParameters(b.nominal, b.sp, true);
    *b.sp = sp;
    p[0] = static_cast<uint8_t>(n.SJW & 0x7F);
    p[1] = static_cast<uint8_t>(n.TSEG2 & 0x7F);
    p[2] = static_cast<uint8_t>(n.TSEG1);
    p[3] = static_cast<uint8_t>(n.BRP);
    int tdcv = 0, tdco = 0;
    if (b.manuel == 1) {
        tdcv = b.tdcv;
        tdco = b.tdco;
    } else if (*b.donnees > 1000000) {
        // Integer division on the data rate just written back: 2000000 gives 30 / 2 = 15, 5000000
        // gives 6. The test above keeps the divisor at 1 or more; slower rates leave the offset at
        // 0.
        tdco = 30 / (*b.donnees / 1000000);
    }
    p[8] = static_cast<uint8_t>(tdcv & 0x3F);
    p[9] = static_cast<uint8_t>(tdco & 0x7F);
    const int retry = ConfigCANLIN.Retransmissionatem ? 1 : 0;
    // Bit 2 is always set and bits 4 and 6 stay 0. FD, BRS and retransmission on, silence and
    // termination off, give 1 + 2 + 4 + 32 = 0x27.
    p[12] = static_cast<uint8_t>((b.fd & 1) | (b.brs & 1) << 1 | 1 << 2 | (b.silence & 1) << 3 | retry << 5 |
                                 (b.term & 1) << 7);
    // The code takes bits 1-2: a tension of 5 gives 0, any other value gives 2. Supply on at 12
    // with the port valid makes 1 + 4 + 8 = 13.
    const int psu = b.tension != 5 ? 2 : 0;
    p[13] = static_cast<uint8_t>((b.alim & 1) | psu << 1 | (b.valide & 1) << 3);
}

// Decoded-channel entry tConfigWaveformCAN (8 bytes).
void ImageVoie(uint8_t* p, int i) {
    const voieavisualiser& v = ConfigCANLIN.VisuVoieCan;
    Put32(p, v.ID_Can[i]);
    // A single bit goes out flagged as boolean with its endianness unchanged. A big-endian field
    // longer than 8 bits has its start moved back by 8, not below 0: start 16 and length 16 become
    // start 8 and byte 6 = 16 + 64 = 80. Every other field is sent with endian 0.
    int start = v.StartBit[i], endian = 0, booleen = 0, longueur = v.Datalength[i];
    if (longueur == 1) {
        booleen = 1;
        endian = v.endianness1[i];
    } else if (v.endianness1[i] == bigendian && longueur > 8) {
        start = start < 8 ? 0 : start - 8;
        endian = 1;
    }
    p[4] = static_cast<uint8_t>(start);
    p[5] = static_cast<uint8_t>(start >> 8);
    p[6] = static_cast<uint8_t>((longueur & 0x3F) | (endian & 3) << 6);
    // 2047 is the largest 11-bit identifier, so bit 0 marks a longer one from its value alone.
    p[7] = static_cast<uint8_t>((v.ID_Can[i] > 2047 ? 1 : 0) | booleen << 1 | (v.CANVoie1_2[i] & 3) << 2);
}

// LIN port image tConfigLIN (37 bytes).
void ImageLin(uint8_t* p, int32_t rate, char active, const int32_t* longueurs, const typeCRC* crc) {
    // 19200 gives 40000000 / 307200 = 130. The result is held within 125..4095, and a zero or
    // negative rate takes the slowest divisor instead of dividing by it.
    int64_t div = rate > 0 ? 40000000 / (16 * static_cast<int64_t>(rate)) : 4095;
    div = div < 125 ? 125 : (div > 4095 ? 4095 : div);
    PutBits(p, 0, 12, static_cast<uint32_t>(div));
    for (int k = 0; k < 8; ++k) {
        uint32_t w = 0;
        for (int j = 0; j < 8; ++j) {
            const int id = 8 * k + j;
            // Lengths 1 to 7 are coded as they are and any other as 0, which matches
            // DecodeClassique reading such lengths as 8. Enhanced checksum adds 8: length 4
            // becomes 0xC. The first identifier of each group of eight takes the top four bits of
            // the word.
            uint32_t code = longueurs[id] >= 1 && longueurs[id] <= 7 ? static_cast<uint32_t>(longueurs[id]) : 0;
            if (crc[id] == enhanced) code += 8;
            w |= (code & 0xF) << (4 * (7 - j));
        }
        PutBits(p, 12 + 32 * k, 32, w);
    }
    // The eight words end at bit 12 + 256 = 268, so the image stops in byte 33 and does not reach
    // the second LIN image, 36 bytes further on.
    PutBits(p, 268, 1, active & 1);
}

// The fields are packed without byte alignment: the 64 data bytes run from bit 39 to bit 550 and
// the period ends at bit 565. Bit 5 is left 0 by the memset.
void ImageSortie(uint8_t* p, const canvoiesortie& t) {
    std::memset(p, 0, 72);
    PutBits(p, 0, 2, static_cast<uint32_t>(t.voican + 1));
    PutBits(p, 2, 1, t.active & 1);
    PutBits(p, 3, 1, t.typeframe == remote ? 1 : 0);
    PutBits(p, 4, 1, t.FD == CANFDBRS ? 1 : 0);
    PutBits(p, 6, 32, t.ID_CAN);
    PutBits(p, 38, 1, t.ID_CAN > 2047 ? 1 : 0);
    for (int k = 0; k < 16; ++k) {
        const uint32_t w = t.trame[4 * k] | t.trame[4 * k + 1] << 8 | t.trame[4 * k + 2] << 16 |
                           static_cast<uint32_t>(t.trame[4 * k + 3]) << 24;
        PutBits(p, 39 + 32 * k, 32, w);
    }
    PutBits(p, 551, 4, static_cast<uint32_t>(CodeDLC(t.longtrame)));
    PutBits(p, 555, 1, t.FD != CAN ? 1 : 0);
    // Ten bits hold periods up to 1023; higher bits are cut off.
    PutBits(p, 556, 10, static_cast<uint32_t>(t.periode) & 0x3FF);
}

void ImagesFiltres(int bus, uint8_t (*filtres)[9], uint8_t (*masques)[9]) {
    const filtrecan& f = ConfigCANLIN.Filtrecan;
    bool aucun = true;
    // With no filter active on the bus, all four values and masks stay zero. Once one is active,
    // each unused slot gets all ones, a value that no 29-bit identifier can equal.
    for (int k = 0; k < 4; ++k) aucun = aucun && f.activationfiltre[bus][k] == 0;
    for (int k = 0; k < 4; ++k) {
        std::memset(filtres[k], 0, 9);
        std::memset(masques[k], 0, 9);
        if (aucun) continue;
        const bool actif = f.activationfiltre[bus][k] != 0;
        Put32(filtres[k], actif ? f.filtre[bus][k] : 0xFFFFFFFFu);
        Put32(masques[k], actif ? f.masque[bus][k] : 0xFFFFFFFFu);
    }
}

void updateconffiltreCAN() {
    ImagesFiltres(0, g_CANFilterCAN1, g_CANMaskCAN1);
    ImagesFiltres(1, g_CANFilterCAN2, g_CANMaskCAN2);
}

void updateconfsendCAN() {
    for (int n = 0; n < 2; ++n) ImageSortie(g_CANSendFrame[n], ConfigCANLIN.voiecansortie[n]);
}

void PaquetSortiesFiltres(uint32_t tag, uint8_t (*filtres)[9], uint8_t (*masques)[9]) {
    ConfigData[0] = tag;
    uint8_t* b = Octets();
    std::memcpy(b + 4, g_CANSendFrame[0], 72);
    std::memcpy(b + 76, g_CANSendFrame[1], 72);
    // Slots are 8 bytes apart but 9 are copied, so each copy's last byte, a zero, lands on the
    // next slot and is overwritten by it. Copying in ascending order, filters before masks, is
    // what keeps the first byte of every slot.
    for (int k = 0; k < 4; ++k) std::memcpy(b + 4 * (37 + 2 * k), filtres[k], 9);
    for (int k = 0; k < 4; ++k) std::memcpy(b + 4 * (45 + 2 * k), masques[k], 9);
    __CANLIN_FPGA_SendConfigurationPackets(ConfigData);
}

}  // namespace

int CodeDLC(int longueur) {
    if (longueur <= 8) return longueur < 0 ? 0 : longueur;
    // A length between two sizes takes the larger: 13 gives 16, code 10. Anything above 64 gives
    // 15.
    static const int table[7] = {12, 16, 20, 24, 32, 48, 64};
    for (int i = 0; i < 7; ++i)
        if (longueur <= table[i]) return 9 + i;
    return 15;
}

void initCAN() {
    // In simulation no register is touched and the version stays 0, which CANLIN_INIT's start
    // takes as nothing to update.
    if (cansimu) return;
    DepartAddrCAN = static_cast<int>(cDepartAddrCAN);
    ECR_REG(OFS_ECR(ADDR_DEP_SENT), cDepartAddrCAN);
    EcrireSync(0);
    CANLIN_FPGAVersion = static_cast<int>(LEC_REG_LEC(OFS_LEC(CANLINData)) >> 4);
    lastTransactionTimestamp.store(MaintenantMs(), std::memory_order_relaxed);
}

int getFPGAVersion() { return CANLIN_FPGAVersion; }

// Also clears a finished packet itself: the 5 ms tick that otherwise does it runs only while the
// mode is on, and a packet sent before (start, factory reset) would block every later one.
bool isCANUpdateAvailable() {
    updateCANConfigFinished();
    // Bit 0 is the FPGA's own busy state. g_Sync covers the time when both halves are still being
    // written, during which the tick may already have cleared configProcessIsBusy.
    const bool busy = LEC_REG_LEC(OFS_LEC(CANLINData)) & 1u;
    return !busy && (g_Sync & kApply) == 0 && !configProcessIsBusy.load(std::memory_order_acquire);
}

void updateCANConfigFinished() {
    if (!configProcessIsBusy.load(std::memory_order_acquire)) return;
    if ((LEC_REG_LEC(OFS_LEC(CANLINData)) & 1u) == 0) configProcessIsBusy.store(false, std::memory_order_release);
}

// Blocks for at least 2 ms. It does not test for a packet in progress: callers check
// isCANUpdateAvailable before they fill the buffer.
void __CANLIN_FPGA_SendConfigurationPackets(const uint32_t* packet) {
    for (int i = 0; i < 32; ++i) ECR_REG(OFS_ECR(ConfigCAN) + 4u * static_cast<size_t>(i), packet[i]);
    EcrireSync(kApply);
    configProcessIsBusy.store(true, std::memory_order_release);
    // Both halves use the same 32 registers, so the first needs this time before it is
    // overwritten.
    SleepMicros(1000);
    for (int i = 0; i < 32; ++i) ECR_REG(OFS_ECR(ConfigCAN) + 4u * static_cast<size_t>(i), packet[32 + i]);
    EcrireSync(kApply | kApplyHalf);
    SleepMicros(1000);
    // Without this return to 0, isCANUpdateAvailable would refuse every later packet.
    EcrireSync(0);
}

void updateCANLINConfigAnd10Waveforms() {
    // A refused packet is not queued: this builder and the others just return, and the caller must
    // call again for the settings to go out.
    if (!isCANUpdateAvailable()) return;
    tConfig_7395_CANLIN& c = ConfigCANLIN;
    ConfigData[0] = kTagConfig;
    uint8_t* b = Octets();
    ImagePort(b + 4, Bus1());
    ImagePort(b + 20, Bus2());
    for (int i = 0; i < 18; ++i) ImageVoie(b + 36 + 8 * i, i);
    ImageLin(b + 180, c.VitesseLinVoie1, c.ValiditeVoie1Lin, c.paramlinentree.datalengthvoie1,
             c.paramlinentree.typeCRCvoie1);
    ImageLin(b + 216, c.VitesseLinVoie2, c.ValiditeVoie2Lin, c.paramlinentree.datalengthvoie2,
             c.paramlinentree.typeCRCvoie2);
    __CANLIN_FPGA_SendConfigurationPackets(ConfigData);
}

void updateCANSendFramesAndFiltersCAN1() {
    if (!isCANUpdateAvailable()) return;
    updateconffiltreCAN();
    updateconfsendCAN();
    PaquetSortiesFiltres(kTagCan1, g_CANFilterCAN1, g_CANMaskCAN1);
}

void updateCANSendFramesAndFiltersCAN2() {
    if (!isCANUpdateAvailable()) return;
    // Sends the images made by the last updateCANSendFramesAndFiltersCAN1, so changed settings
    // reach bus 2 only if that one has run first.
    PaquetSortiesFiltres(kTagCan2, g_CANFilterCAN2, g_CANMaskCAN2);
}

void updateWaveformTriggerThresholds() {
    if (!isCANUpdateAvailable()) return;
    ConfigData[0] = kTagSeuils;
    for (int k = 0; k < 9; ++k) {
        // Two channels share a word, the even one in the low half. Channels 2 and 3 have their
        // first thresholds in word 2 and their second in word 11.
        ConfigData[1 + k] = ValTriggerNormer[2 * k][0] | static_cast<uint32_t>(ValTriggerNormer[2 * k + 1][0]) << 16;
        ConfigData[10 + k] = ValTriggerNormer[2 * k][1] | static_cast<uint32_t>(ValTriggerNormer[2 * k + 1][1]) << 16;
    }
    __CANLIN_FPGA_SendConfigurationPackets(ConfigData);
}

// Sent twice, 1 ms apart; the second waits once more for the FPGA's busy tail after a packet.
void resetCANLINWaveforms() {
    for (int fois = 0; fois < 2; ++fois) {
        if (fois == 1) {
            SleepMicros(1000);
            if (!isCANUpdateAvailable()) SleepMicros(2000);
        }
        if (!isCANUpdateAvailable()) continue;
        ConfigData[0] = kTagReset;
        __CANLIN_FPGA_SendConfigurationPackets(ConfigData);
    }
}

void ENVOI_CONF_FPGA() {
    // A packet still being applied (thresholds are sent by the trigger computation at any time)
    // would make the device refuse the configuration: wait for it, 50 ms at most.
    for (int i = 0; i < 50 && !isCANUpdateAvailable(); ++i) SleepMicros(1000);
    // The FPGA takes each packet in the 50 ms after it: settling waits of the hardware.
    updateCANLINConfigAnd10Waveforms();
    SleepSettleMicros(50000);
    updateCANSendFramesAndFiltersCAN1();
    SleepSettleMicros(50000);
    updateCANSendFramesAndFiltersCAN2();
    SleepSettleMicros(50000);
    updateWaveformTriggerThresholds();
}

void requestCANData() {
    if (CANINIT.load(std::memory_order_acquire) != 1) return;
    if (flag.load(std::memory_order_acquire) != 0) return;
    const uint32_t dispo = LEC_REG_LEC(OFS_LEC(CANLIN_NombreElementsDisponibles));
    // Bit 0 set means the counts are not to be used yet; the next call tries again.
    if (dispo & 1u) return;
    const int c = static_cast<int>((dispo >> 19) & 0x7FF);
    const int f = static_cast<int>((dispo >> 7) & 0x3FF);
    numberOfCANLINFrames = c;
    numberOfCANFDFrames = f;
    // From 256 classic or 65 FD frames the fetch is asked for at once. Smaller batches wait until
    // 250 ms after the last one: 10 frames at 100 ms are left to accumulate.
    if (c < 256 && f < 65) {
        if (c == 0 && f == 0) return;
        const int64_t ecart = MaintenantMs() - lastTransactionTimestamp.load(std::memory_order_relaxed);
        if (ecart < 250) return;   // also a clock gone backwards
    }
    // Filled before flag is released, so the tick that sees 1 also sees these counts.
    request = {1, f, c};
    flag.store(1, std::memory_order_release);
    ECR_REG(OFS_ECR(CANLIN_NombreElementsARecuperer),
            1u | static_cast<uint32_t>(f) << 11 | static_cast<uint32_t>(c) << 21);
}

CANLINDataRequest getCANData(int32_t* dataout) {
    if (flag.load(std::memory_order_acquire) == 0) return {0, 0, 0};
    request.requestData = 0;
    const int c = request.nbreDataCAN, f = request.nbreDataCANFD;
    // The same counts with bit 0 at 0, which withdraws the request.
    ECR_REG(OFS_ECR(CANLIN_NombreElementsARecuperer), static_cast<uint32_t>(f) << 11 | static_cast<uint32_t>(c) << 21);
    // 20 words per FD record, 6 per classic one and the end marker. The largest counts, 1023 and
    // 2047, need 32743 words, within the 32769 of cMotsDataout.
    const int n = 20 * f + 6 * c + 1;
    Blocage_Lecture_DMA.store(1);
    const int lus = RECUP_RAM_DMA_OU_RAM(DepartAddrCAN, n, dataout);
    Blocage_Lecture_DMA.store(0);
    // Copied before flag is cleared, since requestCANData may then rewrite request. A short read
    // or a missing end marker returns both counts as 0, so the caller decodes nothing.
    CANLINDataRequest r = request;
    if (lus != n || static_cast<uint32_t>(dataout[n - 1]) != cMarqueurFinCAN) r.nbreDataCAN = r.nbreDataCANFD = 0;
    // Cleared even for a dropped batch, else no request would follow.
    flag.store(0, std::memory_order_release);
    // Restarts the 250 ms wait, for a dropped batch too.
    lastTransactionTimestamp.store(MaintenantMs(), std::memory_order_relaxed);
    return r;
}
