// SENT/PWM acquisition: receiver set-up (TR_SENT and its load strobe, the programming word), the
// start-up with the receiver's version check, the fast thread's read of the FPGA's event ring,
// PWM frequency and duty per input, SENT frame decoding and its CRC, and the per-channel result
// rings. LIRE_DDRAM_SENT and the decoding run in the fast thread; TST_CPT_SENT in the 5 ms tick;
// the main loop reads the rings and the live values without a lock (each ring index is written
// by one side only, published with release).
#include "acquisition/flash_spi.h"
#include "buses/sent.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>

#include "acquisition/board_tables.h"
#include "acquisition/etat_partage.h"
#include "acquisition/inputs.h"
#include "acquisition/lecdma.h"
#include "acquisition/mapping.h"
#include "acquisition/temperature.h"
#include "acquisition/voie_externe.h"
#include "buses/services.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/varconf.h"
#include "platform/clock.h"

// The receiver's 32-bit event words become PWM frequency and duty and decoded SENT frames.
// LIRE_DDRAM_SENT compares the receiver's write address with PosLecSent, copies the new words into
// TabLecSENT and gives each to CALCUL_IT_SENT_PWM, which passes codes from 20 up to
// CALCUL_IT_SENT_SENT. Results go to the live values and to per-channel rings, stamped with
// CompteurDeTempsSENT. INIT_GLOBAL_SENT has to come first, since it allocates the rings and sets
// ValidHARD_SENT, without which the reader returns at once.
tPWM_SENT* const PWM_SENT = &Config.ZudaziDiri.PWM_SENT;

tTabPWM* TabPWM = nullptr;
ttTabSENT* TabSENT = nullptr;
ttSENT_A_Ecrire* SENT_A_Ecrire = nullptr;
std::atomic<int> CompteurEcrSent_PWM[20];
std::atomic<int> CompteurEcrSent_SENT[20];
int CompteurLecSent_PWM[20];
int CompteurLecSent_SENT[20];
std::atomic<uint32_t> CompteurDeTempsSENT{0};
float DMM_PWM_Freq[20];
float DMM_PWM_PWM[20];
int Old_PWM_Front_Haut[20];
int NombreInterValleFrontMontant[20];
int IntervalleFrontNeg[20];
tTabSENT SENT_TR[20];
tTabSENT SENT_TR_CALCUL[20];
tTabSENT SentBrut;
tTabSENT_FL SentFloat;
std::atomic<uint16_t> CompteurAttenteSENT[20];
int TabLecSENT[cTailleDDRSENT + 1];
uint32_t PosLecSent = 0;
int VersionSENT = 0;
std::atomic<char> AcquisitionSENT{0};
std::atomic<char> RemiseAZeroSENT{0};
// Software copy of the set-up word: bits are changed here, then Transfer_TR_SENT sends all four
// words again.
tTR_SENT TR_SENT_SAVE;
std::atomic<char> ValidHARD_SENT{0};
uint32_t TabECRSENT[1000];
int TabECRSENT1[1000];
int cptS = 0;

namespace {

// 1800 ticks of 0.5 us make 900 us, the unit of CompteurDeTempsSENT.
constexpr int cIntervalleTicks = 1800;       // ticks of 2 MHz in one event interval
// 1001 intervals of 900 us, so an input is declared stopped after about 0.9 s.
constexpr int cSansFrontMax = 1001;          // intervals without a rising edge: the input stopped
constexpr uint32_t cVersionXilinxSENT = 29;  // first main-FPGA design with the receiver

// CRC-4 step of SAE J2716 (x^4 + x^3 + x^2 + 1): register c takes nibble n.
constexpr uint8_t EtapeCRC(uint8_t c, uint8_t n) {
    // Bits enter highest first, and a 1 leaving the top of the register applies the 0xD mask.
    // Register 5 with nibble 0 goes 5, A, 9, F, 3, so the step returns 3.
    for (int b = 3; b >= 0; --b) {
        const int haut = (c >> 3) & 1;
        c = static_cast<uint8_t>(((c << 1) | ((n >> b) & 1)) & 0xF);
        if (haut) c ^= 0xD;
    }
    return c;
}

// The index is register * 16 + nibble, so one lookup replaces the four bit steps; register 5 with
// nibble 0 is entry 80.
struct TableCRC {
    uint8_t t[256];
    constexpr TableCRC() : t() {
        for (int i = 0; i < 256; ++i) t[i] = EtapeCRC(static_cast<uint8_t>(i >> 4), static_cast<uint8_t>(i & 15));
    }
};
constexpr TableCRC kTableCRC;

void EcrireTR(int mot, uint32_t valeur) {
    ECR_REG(OFS_ECR(TR_SENT) + 4u * static_cast<uint32_t>(mot), valeur);
}

// The four words, then the bit-90 load strobe (set, then cleared), 1 us after each write.
void EnvoieAvecStrobe() {
    Transfer_TR_SENT();
    setbitTR_SENT(90, 1);
    Transfer_TR_SENT();
    setbitTR_SENT(90, 0);
    Transfer_TR_SENT();
}

// Appends a PWM result to the channel's ring.
void AjoutePWM(int c, float freq, float duty) {
    int i = CompteurEcrSent_PWM[c].load(std::memory_order_relaxed);
    if (i < 0 || i >= cTailleRingSENT) i = 0;
    TabPWM->Position[c][i] = static_cast<float>(CompteurDeTempsSENT.load(std::memory_order_relaxed));
    TabPWM->Frequence[c][i] = freq;
    TabPWM->PWM[c][i] = duty;
    // The index moves only after the three values are written, and with release, so a reader that
    // loads it with acquire finds a complete entry. After slot 19999 it returns to 0.
    CompteurEcrSent_PWM[c].store(i + 1 >= cTailleRingSENT ? 0 : i + 1, std::memory_order_release);
}

void AjouteSENT(int s, const tTabSENT& t) {
    int i = CompteurEcrSent_SENT[s].load(std::memory_order_relaxed);
    if (i < 0 || i >= cTailleRingSENT) i = 0;
    TabSENT->Position[s][i] = static_cast<float>(CompteurDeTempsSENT.load(std::memory_order_relaxed));
    TabSENT->S[s][i] = t;
    CompteurEcrSent_SENT[s].store(i + 1 >= cTailleRingSENT ? 0 : i + 1, std::memory_order_release);
}

uint8_t Nibble(uint8_t largeur, float* flottant) {
    // CALCUL_NIBBLE_SENT takes the sync width from SentBrut, which must already hold the frame.
    // The unrounded value goes to flottant before it is limited to 0..15 and rounded to the
    // nearest integer.
    const double v = CALCUL_NIBBLE_SENT(&largeur);
    *flottant = static_cast<float>(v);
    if (v < 0) return 0;
    if (v > 15) return 15;
    return static_cast<uint8_t>(std::floor(v + 0.5));
}

}  // namespace

const uint8_t CRC4Table[256] = {
#define L(c) kTableCRC.t[c * 16 + 0], kTableCRC.t[c * 16 + 1], kTableCRC.t[c * 16 + 2], kTableCRC.t[c * 16 + 3], \
             kTableCRC.t[c * 16 + 4], kTableCRC.t[c * 16 + 5], kTableCRC.t[c * 16 + 6], kTableCRC.t[c * 16 + 7], \
             kTableCRC.t[c * 16 + 8], kTableCRC.t[c * 16 + 9], kTableCRC.t[c * 16 + 10], kTableCRC.t[c * 16 + 11], \
             kTableCRC.t[c * 16 + 12], kTableCRC.t[c * 16 + 13], kTableCRC.t[c * 16 + 14], kTableCRC.t[c * 16 + 15]
    L(0), L(1), L(2), L(3), L(4), L(5), L(6), L(7), L(8), L(9), L(10), L(11), L(12), L(13), L(14), L(15)
#undef L
};

// ---- Receiver set-up ----

void setbitTR_SENT(int bit, int value) {
    if (bit < 0 || bit >= 128) return;
    // Bit 90, for example, is bit 26 of word 2.
    const uint32_t m = 1u << (bit % 32);
    if (value) TR_SENT_SAVE.Mot[bit / 32] |= m;
    else TR_SENT_SAVE.Mot[bit / 32] &= ~m;
}

void Transfer_TR_SENT() {
    for (int i = 0; i < 4; ++i) EcrireTR(i, TR_SENT_SAVE.Mot[i]);
    SleepMicros(1);
}

void INIT_TRIGGER_SENT() {
    std::memset(&TR_SENT_SAVE, 0, sizeof TR_SENT_SAVE);
    for (int c = 0; c < 40; ++c) {
        if ((PWM_SENT->SENT_Validite >> c) & 1) setbitTR_SENT(c, 1);
        if ((PWM_SENT->SENT_SeuilTrigger >> c) & 1) setbitTR_SENT(40 + c, 1);
    }
    // Bit 0 is set whatever the settings say, because CompteurDeTempsSENT advances only on words
    // of code 0.
    setbitTR_SENT(0, 1);
    EnvoieAvecStrobe();
}

void ENVOIE_FLASH_SENT() {
    // This clears the channel and threshold bits written by INIT_TRIGGER_SENT, which has to be
    // called again once programming mode is over.
    for (int b = 1; b < 80; ++b) setbitTR_SENT(b, 0);
    setbitTR_SENT(0, 1);
    setbitTR_SENT(80, Buffer_SPI[0] & 1);          // S1 (SI)
    setbitTR_SENT(81, 1);
    setbitTR_SENT(82, 1);
    setbitTR_SENT(83, 1);
    setbitTR_SENT(84, Buffer_SPI[1] & 1);          // CLK (SCK)
    setbitTR_SENT(85, (Buffer_SPI[1] >> 1) & 1);   // CS (CE#)
    setbitTR_SENT(86, 1);
    setbitTR_SENT(87, (Buffer_SPI[1] >> 2) & 1);   // Valid (SENT flash selected)
    EnvoieAvecStrobe();
    SleepMicros(1);
    SleepMicros(1);
}

int LEC_COMPTEUR_COURANT_SENT_UNE_FOIS() {
    return static_cast<int>(LEC_REG_LEC(OFS_LEC(Lec_Adresse_Courant_SENT)));
}

int LEC_COMPTEUR_SENT_COURANT() { return LEC_COMPTEUR_COURANT_SENT_UNE_FOIS(); }

void ALLOC_RINGS_SENT() {
    if (!TabPWM) TabPWM = static_cast<tTabPWM*>(std::calloc(1, sizeof(tTabPWM)));
    if (!TabSENT) TabSENT = static_cast<ttTabSENT*>(std::calloc(1, sizeof(ttTabSENT)));
    if (!SENT_A_Ecrire) SENT_A_Ecrire = static_cast<ttSENT_A_Ecrire*>(std::calloc(1, sizeof(ttSENT_A_Ecrire)));
    if (!TabPWM || !TabSENT || !SENT_A_Ecrire) throw std::bad_alloc();
    // Later calls reuse the blocks but empty them, together with every index, counter and live
    // value below.
    std::memset(TabPWM, 0, sizeof(tTabPWM));
    std::memset(TabSENT, 0, sizeof(ttTabSENT));
    std::memset(SENT_A_Ecrire, 0, sizeof(ttSENT_A_Ecrire));
    for (int c = 0; c < 20; ++c) {
        CompteurEcrSent_PWM[c].store(0);
        CompteurEcrSent_SENT[c].store(0);
        CompteurLecSent_PWM[c] = CompteurLecSent_SENT[c] = 0;
        CompteurAttenteSENT[c].store(0);
        DMM_PWM_Freq[c] = DMM_PWM_PWM[c] = 0;
        Old_PWM_Front_Haut[c] = NombreInterValleFrontMontant[c] = IntervalleFrontNeg[c] = 0;
    }
    std::memset(SENT_TR, 0, sizeof SENT_TR);
    std::memset(SENT_TR_CALCUL, 0, sizeof SENT_TR_CALCUL);
    CompteurDeTempsSENT.store(0);
    RemiseAZeroSENT.store(0);
}

void INIT_GLOBAL_SENT() {
    INIT_TRIGGER_SENT();
    // RESET_SENT stays at 1 while the ring's size and start address are written; PosLecSent then
    // restarts at 0 with the ring.
    ECR_REG(OFS_ECR(RESET_SENT), 1);
    if (VersionXilinx >= cVersionXilinxSENT && Vorizivuzor) {
        ECR_REG(OFS_ECR(NB_BLOC_SENT), 1999);
        ECR_REG(OFS_ECR(ADDR_DEP_SENT), DepartAddrSENT);
        ECR_REG(OFS_ECR(RESET_SENT), 0);
        PosLecSent = 0;
        ALLOC_RINGS_SENT();
        ValidHARD_SENT.store(1);
        // The receiver answers its version while it is in programming mode.
        init_spi();
        ENVOIE_FLASH_SENT();
        SleepMicros(200000);
        // The subtraction is done in 64 bits so that an address below the ring gives a negative
        // offset, rejected by the range test, instead of a huge unsigned one.
        const int64_t pos = static_cast<int64_t>(static_cast<uint32_t>(LEC_COMPTEUR_COURANT_SENT_UNE_FOIS())) -
                            DepartAddrSENT;
        SleepMicros(100000);
        int mot = 0;
        if (pos >= 0 && pos < cTailleDDRSENT && RECUP_RAM_DMA_OU_RAM(static_cast<int>(DepartAddrSENT + pos), 1, &mot) == 1)
            VersionSENT = mot / 16;
        else
            VersionSENT = 0;
        // The version is the word divided by 16, so 176 means 11. A version outside 10 to 12, or
        // the 0 left by a failed read, turns LIRE_DDRAM_SENT off.
        if (VersionSENT < 10 || VersionSENT > 12) ValidHARD_SENT.store(0);
    }
    // Puts back the channel and threshold bits that ENVOIE_FLASH_SENT cleared; it also runs when
    // the receiver is absent.
    INIT_TRIGGER_SENT();
}

// ---- Event ring ----

void TEST_CPT_SENT(uint32_t position, int count) {
    const int i = cptS;
    TabECRSENT[i] = position;
    TabECRSENT1[i] = count;
    cptS = i + 1 >= 1000 ? 0 : i + 1;
}

void REMISE_A_ZERO_RAPIDE_SENT() {
    if (!RemiseAZeroSENT.load(std::memory_order_acquire)) return;
    for (int c = 0; c < 20; ++c) {
        CompteurEcrSent_PWM[c].store(0, std::memory_order_relaxed);
        CompteurEcrSent_SENT[c].store(0, std::memory_order_relaxed);
    }
    CompteurDeTempsSENT.store(0, std::memory_order_relaxed);
    // Cleared last and with release: a thread that sees 0 with acquire also sees the indexes and
    // the time counter at 0.
    RemiseAZeroSENT.store(0, std::memory_order_release);
}

void LIRE_DDRAM_SENT() {
    REMISE_A_ZERO_RAPIDE_SENT();
    if (!ValidHARD_SENT.load(std::memory_order_relaxed) || !TabPWM) return;
    const int64_t w = static_cast<int64_t>(static_cast<uint32_t>(LEC_COMPTEUR_COURANT_SENT_UNE_FOIS())) -
                      DepartAddrSENT;
    // An address outside the ring would read past TabLecSENT: skipped, the offset kept.
    if (w < 0 || w >= cTailleDDRSENT) return;
    const uint32_t W = static_cast<uint32_t>(w);
    if (W == PosLecSent) return;
    uint32_t P = PosLecSent > static_cast<uint32_t>(cTailleDDRSENT) ? 0 : PosLecSent;
    if (W == P) {
        PosLecSent = P;
        return;
    }
    // When the writer has wrapped, this call stops at the end of the ring and the next one reads
    // from the start. With P = 119990 and W = 15 it reads 10 words, sets PosLecSent to 0, and the
    // following call reads the 15 others.
    const uint32_t fin = W <= P ? static_cast<uint32_t>(cTailleDDRSENT) : W;
    const int n = static_cast<int>(fin - P);
    if (n > 0) {
        // On a short read PosLecSent does not move, so the same words are asked for again at the
        // next call and none is decoded twice.
        if (RECUP_RAM_DMA_OU_RAM(static_cast<int>(DepartAddrSENT + P), n, &TabLecSENT[P]) != n) return;
        for (uint32_t i = P; i < fin; ++i) CALCUL_IT_SENT_PWM(static_cast<uint32_t>(TabLecSENT[i]));
    }
    TEST_CPT_SENT(P, n);
    PosLecSent = fin >= static_cast<uint32_t>(cTailleDDRSENT) ? 0 : fin;
    // The change from 1 to 2 is reached only after a block has been read, since the earlier
    // returns skip it.
    if (AcquisitionSENT.load() == 1 && Config.EchantREC > c50msec) AcquisitionSENT.store(2);
}

// ---- PWM ----

void CALCUL_IT_SENT_PWM(uint32_t mot) {
    const int c = static_cast<int>(mot >> 26);
    if (c >= 20) {
        CALCUL_IT_SENT_SENT(mot);
        return;
    }
    if (c == 0) CompteurDeTempsSENT.fetch_add(1, std::memory_order_relaxed);
    // Word layout: bits 0-10 hold the rising edge position in the interval, bits 11-21 the falling
    // edge position, bits 22 and 23 tell which edges occurred, and bits 26-31 hold the code.
    const int r = static_cast<int>(mot & 0x7FF);
    const int f = static_cast<int>((mot >> 11) & 0x7FF);
    const bool montant = (mot >> 22) & 1;
    const bool descendant = (mot >> 23) & 1;
    // n counts the whole intervals without a rising edge since the last one, and H is that edge's
    // position inside its own interval.
    const int n = NombreInterValleFrontMontant[c];
    const int H = Old_PWM_Front_Haut[c];
    int haut = IntervalleFrontNeg[c];   // high time of the period ending now
    if (descendant) {
        // A fall after the rise in the same interval belongs to the period that starts now, so it
        // is stored for later while haut keeps the value of the period that ends.
        if (montant && f >= r) {
            IntervalleFrontNeg[c] = f - r;   // the next period's
        } else {
            // The fall closes the high time begun at H in an earlier interval. With H = 1500, n =
            // 0 and f = 300 it is 1800 + 300 - 1500 = 600 ticks, or 300 us.
            haut = (n + 1) * cIntervalleTicks + f - H;
            IntervalleFrontNeg[c] = haut;
        }
    }
    if (!montant) {
        NombreInterValleFrontMontant[c] = n + 1;
        // A stopped input sets the live values to 0 but adds nothing to the ring.
        if (n + 1 >= cSansFrontMax) {
            DMM_PWM_Freq[c] = 0;
            DMM_PWM_PWM[c] = 0;
        }
        return;
    }
    // Period in ticks between two rising edges. With H = 1500, n = 0 and r = 1700, T is 2000 ticks
    // or 1000 us, giving 1000 Hz; a high time of 600 ticks is then a duty of 30 %.
    const int T = (n + 1) * cIntervalleTicks + r - H;
    NombreInterValleFrontMontant[c] = 0;
    Old_PWM_Front_Haut[c] = r;
    // T divides both results below. The edge has already been stored, so the next period is still
    // measured from it.
    if (T == 0) return;
    const float freq = static_cast<float>(1000000.0 / (T * 0.5));
    double duty = static_cast<double>(haut) * 100.0 / T;
    if (duty > 100) duty = 100;
    DMM_PWM_Freq[c] = freq;
    DMM_PWM_PWM[c] = static_cast<float>(duty);
    AjoutePWM(c, freq, static_cast<float>(duty));
    if (NombreVoieFictive > 0 && c < NombreVoieFictive && c < 24) {
        const int ch = Entree_Maximum + c;
        Val_Voie_Externe[c] = static_cast<float>(duty);
        if (ch < NB_VOIE_ANALOGIQUE) SAV_TAB_ENTREE(ch, duty);
    }
}

// ---- SENT ----

double CALCUL_NIBBLE_SENT(const uint8_t* largeur) {
    const double tick = SentBrut.Tick;
    if (tick <= 0) return 0;
    // The sync pulse lasts 56 SENT ticks and a nibble 12 plus its value. With a sync of 336 and a
    // width of 102, 102 / 336 * 56 is 17 ticks, so the nibble is 5.
    return static_cast<double>(*largeur) / tick * 56.0 - 12.0;
}

uint8_t CalculCRC(const uint8_t* nibbles) {
    uint8_t crc = 5;
    for (int i = 0; i < 6; ++i) crc = CRC4Table[crc * 16 + (nibbles[i] & 0xF)];
    // A final zero nibble is run through after the six data nibbles; the status nibble is not
    // covered. Six zero nibbles give the registers 3, A, 6, 9, C, F, and this last step returns 5.
    return CRC4Table[crc * 16];
}

void CALCUL_IT_SENT_SENT(uint32_t mot) {
    const int code = static_cast<int>(mot >> 26);
    if (code < 20 || code >= 40) return;
    const int s = code - 20;
    const uint8_t b2 = static_cast<uint8_t>(mot >> 16), b1 = static_cast<uint8_t>(mot >> 8),
                  b0 = static_cast<uint8_t>(mot);
    // The parts of a frame arrive in separate words and gather here per channel; parts 0 and 1
    // return early, and only part 2 or 3 goes on to decoding.
    tTabSENT& t = SENT_TR[s];
    switch ((mot >> 24) & 3) {
    case 0:
        t.Tick = b2;
        t.Stat = b1;
        t.Nibble1 = b0;
        return;
    case 1:
        t.Nibble2 = b2;
        t.Nibble3 = b1;
        t.Nibble4 = b0;
        return;
    case 2:
        t.Nibble5 = b2;
        t.Nibble6 = b1;
        t.CRC = b0;
        break;
    default:   // part 3 completes the frame too; its bytes are not used
        break;
    }
    // TST_CPT_SENT takes one off every 5 ms, so the counter reaches 0 about 1 s after the last
    // frame.
    CompteurAttenteSENT[s].store(200, std::memory_order_relaxed);
    SentBrut = t;
    // The word carries only the sync width minus 256: a byte of 80 means 336. This must come
    // before the Nibble calls, which divide by SentBrut.Tick.
    SentBrut.Tick = static_cast<uint16_t>(SentBrut.Tick + 256);
    SentFloat.Tick = SentBrut.Tick;
    tTabSENT d = SentBrut;
    d.Stat = Nibble(SentBrut.Stat, &SentFloat.Stat);
    d.Nibble1 = Nibble(SentBrut.Nibble1, &SentFloat.Nibble1);
    d.Nibble2 = Nibble(SentBrut.Nibble2, &SentFloat.Nibble2);
    d.Nibble3 = Nibble(SentBrut.Nibble3, &SentFloat.Nibble3);
    d.Nibble4 = Nibble(SentBrut.Nibble4, &SentFloat.Nibble4);
    d.Nibble5 = Nibble(SentBrut.Nibble5, &SentFloat.Nibble5);
    d.Nibble6 = Nibble(SentBrut.Nibble6, &SentFloat.Nibble6);
    d.CRC = Nibble(SentBrut.CRC, &SentFloat.CRC);
    const uint8_t nibbles[6] = {d.Nibble1, d.Nibble2, d.Nibble3, d.Nibble4, d.Nibble5, d.Nibble6};
    // A frame with a wrong CRC is still stored as the live frame and in the ring; ValiditeCRC is
    // what tells readers apart.
    d.ValiditeCRC = CalculCRC(nibbles) == d.CRC ? 1 : 0;
    d.reserve = 0;
    SENT_TR_CALCUL[s] = d;
    if (TabSENT) AjouteSENT(s, d);
}

void TST_CPT_SENT() {
    for (auto& c : CompteurAttenteSENT) {
        const uint16_t v = c.load(std::memory_order_relaxed);
        // The test on v stops the unsigned counter at 0 instead of letting it wrap to 65535.
        if (v > 0) c.store(static_cast<uint16_t>(v - 1), std::memory_order_relaxed);
    }
}

bool ERREUR_VIT_SENT() {
    return Vorizivuzor && PWM_SENT->SENT_ValiditeOption == 1 && PWM_SENT->SENT_Vitesse == 1 && Config.EchantREC < c100msec;
}

// ---- Diagnostics ----

namespace {

// Decimal text of v into b (async-signal-safe); returns the length.
int Decimal(char* b, int64_t v) {
    char t[24];
    int n = 0;
    const bool neg = v < 0;
    // Adding 1 before negating avoids signed overflow for the lowest int64_t value, whose opposite
    // does not fit in the type.
    uint64_t u = neg ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v);
    do {
        t[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    int k = 0;
    if (neg) b[k++] = '-';
    while (n) b[k++] = t[--n];
    return k;
}

void Ligne(const char* texte, int64_t v) {
    // A number takes at most 20 characters and the line break one, so texte may have up to 43.
    char b[64];
    int k = 0;
    while (texte[k]) {
        b[k] = texte[k];
        ++k;
    }
    k += Decimal(b + k, v);
    b[k++] = '\n';
    ssize_t r = write(2, b, static_cast<size_t>(k));
    (void)r;
}

}  // namespace

// Crash handler: write(2) only.
void PRINT_ERROR_SENT() {
    // cptS is the next slot to write, so the latest entry is the one before it, or 999 just after
    // a wrap.
    const int i = cptS > 0 ? cptS - 1 : 999;
    Ligne("tabLecSent= ", TabECRSENT1[i]);
    Ligne("PosLecSent= ", PosLecSent);
}

void TST_THERMO_SENT() {
    if (!Debug_VKR7395) return;
    // Dividing by 2 turns 2 MHz counts into microseconds and by 56 gives one SENT tick: 336 / 112
    // is 3 us.
    TemperatureDMM[0] = DMM_PWM_Freq[0];
    TemperatureDMM[1] = SENT_TR_CALCUL[0].Tick / 112.0f;
}
