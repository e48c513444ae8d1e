// SENT/PWM acquisition on the simulated receiver: PWM frequency and duty, SENT nibbles and CRC,
// frame time-out, reads across the ring's end and bad write addresses, the receiver set-up words
// and the version check at start-up.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/etat_partage.h"
#include "acquisition/flash_spi.h"
#include "acquisition/inputs.h"
#include "acquisition/mapping.h"
#include "acquisition/voie_externe.h"
#include "buses/sent.h"
#include "buses/services.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "fpga_fixture.h"
#include "platform/clock.h"
#include "platform/fpga_regs.h"

namespace {

class SentTest : public FpgaTest {
 protected:
    void SetUp() override {
        FpgaTest::SetUp();
        Boards({kSimFast});
        Start(0);
        dev.SetFollowClock(true);
        Vorizivuzor = 1;
        PWM_SENT->SENT_ValiditeOption = 1;
    }
    void TearDown() override {
        Vorizivuzor = 0;
        ValidHARD_SENT.store(0);
        AcquisitionSENT.store(0);
        NombreVoieFictive = 0;
        FpgaTest::TearDown();
    }
    void Demarre(int64_t validite) {
        PWM_SENT->SENT_Validite = validite;
        INIT_GLOBAL_SENT();
        ASSERT_EQ(ValidHARD_SENT.load(), 1) << VersionSENT << " " << VersionXilinx << " " << dev.SentRunning();
    }
    // Virtual time passes, then the fast thread reads (twice: a read stops at the ring's end).
    void Lire(int64_t us) {
        for (int64_t t = 0; t < us; t += 100000) {
            AdvanceManualClock(us - t < 100000 ? us - t : 100000);
            LIRE_DDRAM_SENT();
            LIRE_DDRAM_SENT();
        }
    }
    static uint32_t MotSENT(int s, int part, int b2, int b1, int b0) {
        return static_cast<uint32_t>(20 + s) << 26 | static_cast<uint32_t>(part) << 24 |
               static_cast<uint32_t>(b2 & 255) << 16 | static_cast<uint32_t>(b1 & 255) << 8 | static_cast<uint32_t>(b0 & 255);
    }
    // Writes to TR_SENT (70-73) in order: {index, value}.
    std::vector<std::pair<int, uint32_t>> EcrituresTR() const {
        std::vector<std::pair<int, uint32_t>> out;
        for (const SimWrite& w : dev.WriteLog()) {
            const uint32_t debut = dev.Base() + REGISTERS_OFFSET;
            const int index = static_cast<int>((w.offset - debut) / 4);
            if (w.offset >= debut && index >= REG_W_TR_SENT && index < REG_W_TR_SENT + 4) out.push_back({index, w.value});
        }
        return out;
    }
};

TEST_F(SentTest, PwmFrequencyAndDuty) {
    struct Cas {
        int c;
        double hz, duty, phase;
    };
    const Cas cas[] = {{0, 1000, 0.25, 0}, {1, 10, 0.5, 0.1}, {2, 333, 0.1, 0.7}, {5, 1111, 0.9, 0.2}};
    int64_t validite = 0;
    for (const Cas& c : cas) {
        validite |= int64_t{1} << c.c;
        dev.SentSetPwm(c.c, c.hz, c.duty, c.phase);
    }
    Demarre(validite);
    Lire(500000);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.hz);
        // Periods are whole ticks of 2 MHz: the frequency within one tick of the period.
        EXPECT_NEAR(DMM_PWM_Freq[c.c], c.hz, c.hz * c.hz / 2e6 + 1e-3);
        EXPECT_NEAR(DMM_PWM_PWM[c.c], c.duty * 100, 0.05);
        const int n = CompteurEcrSent_PWM[c.c].load();
        ASSERT_GT(n, 0);
        EXPECT_FLOAT_EQ(TabPWM->Frequence[c.c][n - 1], DMM_PWM_Freq[c.c]);
    }
    EXPECT_FLOAT_EQ(DMM_PWM_Freq[0], 1000.0f);
    EXPECT_FLOAT_EQ(DMM_PWM_PWM[0], 25.0f);
    EXPECT_FLOAT_EQ(DMM_PWM_Freq[1], 10.0f);
    EXPECT_FLOAT_EQ(DMM_PWM_PWM[1], 50.0f);
    // An input that is not enabled gives nothing.
    EXPECT_EQ(CompteurEcrSent_PWM[3].load(), 0);

    // A source that stops: 0 Hz and 0 % once 1001 words passed without a rising edge.
    dev.SentSetPwm(0, 0, 0);
    Lire(999 * 900);
    EXPECT_GT(DMM_PWM_Freq[0], 0.0f);
    Lire(3 * 900);
    EXPECT_EQ(DMM_PWM_Freq[0], 0.0f);
    EXPECT_EQ(DMM_PWM_PWM[0], 0.0f);
}

TEST_F(SentTest, PwmDutyFeedsTheExternalChannel) {
    dev.SentSetPwm(1, 100, 0.3);
    Demarre(0b10);
    NombreVoieFictive = 2;
    const int ch = Entree_Maximum + 1;
    Lire(100000);
    EXPECT_NEAR(Val_Voie_Externe[1], 30.0f, 1e-4);
    EXPECT_GT(TabLecEntree[ch], 0);
}

TEST_F(SentTest, NibbleWidthsAndCrc) {
    // {sync byte (width - 256), pulse width, nibble, unrounded value}
    struct Cas {
        int sync, largeur, nibble;
        double valeur;
    };
    const Cas cas[] = {
        {80, 72, 0, 0.0},       // tick x 12/56 at a sync of 336
        {80, 60, 0, -2.0},      // below 0
        {24, 137, 15, 15.4},    // sync 280
        {24, 138, 15, 15.6},    // clamped
        {192, 116, 3, 2.5},     // half up (sync 448)
        {192, 115, 2, 2.375},
        {80, 162, 15, 15.0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.largeur);
        CALCUL_IT_SENT_SENT(MotSENT(4, 0, c.sync, c.largeur, 72));
        CALCUL_IT_SENT_SENT(MotSENT(4, 1, 72, 72, 72));
        CALCUL_IT_SENT_SENT(MotSENT(4, 2, 72, 72, 72));
        EXPECT_EQ(SENT_TR_CALCUL[4].Stat, c.nibble);
        EXPECT_NEAR(SentFloat.Stat, c.valeur, 1e-5);
        EXPECT_EQ(SENT_TR_CALCUL[4].Tick, c.sync + 256);
    }
    // CRC by polynomial division of the six nibbles.
    struct Crc {
        std::array<uint8_t, 6> n;
        uint8_t crc;
    };
    const Crc crcs[] = {{{0, 0, 0, 0, 0, 0}, 5}, {{1, 2, 3, 4, 5, 6}, 2}, {{15, 15, 15, 15, 15, 15}, 10},
                        {{7, 3, 0, 0, 0, 0}, 8}, {{10, 11, 12, 13, 14, 15}, 7}, {{1, 0, 0, 0, 0, 0}, 13}};
    for (const Crc& c : crcs) EXPECT_EQ(CalculCRC(c.n.data()), c.crc);
    // Any other received CRC nibble: ValiditeCRC 0 (sync 336: width = 6 x (12 + n)).
    for (int recu = 0; recu < 16; ++recu) {
        auto w = [](int n) { return 6 * (12 + n); };
        CALCUL_IT_SENT_SENT(MotSENT(0, 0, 80, w(0), w(1)));
        CALCUL_IT_SENT_SENT(MotSENT(0, 1, w(2), w(3), w(4)));
        CALCUL_IT_SENT_SENT(MotSENT(0, 2, w(5), w(6), w(recu)));
        EXPECT_EQ(SENT_TR_CALCUL[0].ValiditeCRC, recu == 2 ? 1 : 0) << recu;
    }
    // Part 3 completes a frame like part 2; codes of 40 and more are ignored.
    std::memset(&SENT_TR_CALCUL[7], 0, sizeof(tTabSENT));
    CALCUL_IT_SENT_SENT(MotSENT(7, 0, 80, 72, 78));
    CALCUL_IT_SENT_SENT(MotSENT(7, 3, 1, 2, 3));
    EXPECT_EQ(SENT_TR_CALCUL[7].Nibble1, 1);
    CALCUL_IT_SENT_PWM(40u << 26 | 0x123456);
    CALCUL_IT_SENT_PWM(63u << 26 | 2u << 24);
}

TEST_F(SentTest, FramesFromTheReceiverAndTheirTimeOut) {
    SimSentSource a;
    a.active = true;
    a.tickUs = 3.0;
    a.status = 4;
    a.nibbles = {1, 2, 3, 4, 5, 6};
    a.pauseTicks = 10;
    SimSentSource b = a;
    b.nibbles = {10, 11, 12, 13, 14, 15};
    b.crc = 3;   // wrong on purpose
    b.tickUs = 4.5;
    dev.SentSetSensor(0, a);
    dev.SentSetSensor(19, b);
    Demarre(int64_t{1} << 20 | int64_t{1} << 39);
    Lire(50000);
    const tTabSENT& x = SENT_TR_CALCUL[0];
    EXPECT_EQ(x.Tick, 336);
    EXPECT_EQ(x.Stat, 4);
    EXPECT_EQ((std::array<int, 6>{x.Nibble1, x.Nibble2, x.Nibble3, x.Nibble4, x.Nibble5, x.Nibble6}),
              (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(x.CRC, 2);
    EXPECT_EQ(x.ValiditeCRC, 1);
    EXPECT_EQ(SENT_TR_CALCUL[19].Tick, 504);
    EXPECT_EQ(SENT_TR_CALCUL[19].Nibble6, 15);
    EXPECT_EQ(SENT_TR_CALCUL[19].CRC, 3);
    EXPECT_EQ(SENT_TR_CALCUL[19].ValiditeCRC, 0);
    EXPECT_GT(CompteurEcrSent_SENT[0].load(), 80);   // a frame of about 570 us
    EXPECT_EQ(CompteurEcrSent_SENT[1].load(), 0);
    EXPECT_EQ(CompteurAttenteSENT[0].load(), 200);

    // No frame for 200 ticks of 5 ms: the time-out counter reaches 0.
    a.active = false;
    dev.SentSetSensor(0, a);
    Lire(2000);
    for (int i = 0; i < 199; ++i) TST_CPT_SENT();
    EXPECT_EQ(CompteurAttenteSENT[0].load(), 1);
    TST_CPT_SENT();
    EXPECT_EQ(CompteurAttenteSENT[0].load(), 0);
    TST_CPT_SENT();
    EXPECT_EQ(CompteurAttenteSENT[0].load(), 0);
}

TEST_F(SentTest, ReadsAcrossTheRingEndAndRefusesBadAddresses) {
    Demarre(0);
    LIRE_DDRAM_SENT();
    LIRE_DDRAM_SENT();
    // Filler words (ignored code) up to 10 words before the ring's end.
    const uint32_t ici = PosLecSent;
    dev.SentPutWords(std::vector<uint32_t>(119990 - ici, 63u << 26));
    LIRE_DDRAM_SENT();
    ASSERT_EQ(PosLecSent, 119990u);
    // A frame whose last part lands at the ring's start.
    auto w = [](int n) { return 6 * (12 + n); };
    std::vector<uint32_t> mots(8, 63u << 26);
    mots.push_back(MotSENT(2, 0, 80, w(0), w(9)));
    mots.push_back(MotSENT(2, 1, w(8), w(7), w(6)));
    mots.push_back(MotSENT(2, 2, w(5), w(4), w(CalculCRC(std::array<uint8_t, 6>{9, 8, 7, 6, 5, 4}.data()))));
    dev.SentPutWords(mots);
    LIRE_DDRAM_SENT();   // W = 1 <= P: the words up to the end
    EXPECT_EQ(PosLecSent, 0u);
    EXPECT_EQ(CompteurEcrSent_SENT[2].load(), 0);
    LIRE_DDRAM_SENT();
    EXPECT_EQ(PosLecSent, 1u);
    ASSERT_EQ(CompteurEcrSent_SENT[2].load(), 1);
    EXPECT_EQ(SENT_TR_CALCUL[2].Nibble1, 9);
    EXPECT_EQ(SENT_TR_CALCUL[2].ValiditeCRC, 1);

    // Write addresses outside the ring are skipped; the offset is kept.
    const uint32_t depart = DepartAddrSENT;
    for (uint32_t a : {depart + 120000u, depart + 200000u, depart - 1u, 0u}) {
        ECR_REG(OFS_ECR(RESET_SENT), 1);
        ECR_REG(OFS_ECR(ADDR_DEP_SENT), a);
        LIRE_DDRAM_SENT();
        EXPECT_EQ(PosLecSent, 1u) << a;
    }
}

TEST_F(SentTest, ReceiverSetupWords) {
    PWM_SENT->SENT_Validite = int64_t{1} << 0 | int64_t{1} << 2 | int64_t{1} << 20 | int64_t{1} << 39;
    PWM_SENT->SENT_SeuilTrigger = int64_t{1} << 2 | int64_t{1} << 39;
    dev.ClearWriteLog();
    ClearManualSleeps();
    INIT_TRIGGER_SENT();
    const uint32_t mots[4] = {0x00100005u, 0x00000480u, 0x00008000u, 0};
    const auto e = EcrituresTR();
    ASSERT_EQ(e.size(), 12u);
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 4; ++i) {
            const uint32_t strobe = k == 1 && i == 2 ? 1u << 26 : 0;
            EXPECT_EQ(e[static_cast<size_t>(4 * k + i)], (std::pair<int, uint32_t>{REG_W_TR_SENT + i, mots[i] | strobe}));
        }
    EXPECT_EQ(ManualSleeps(), (std::vector<int64_t>{1, 1, 1}));
    EXPECT_EQ(dev.SentSetup(), (std::array<uint32_t, 4>{mots[0], mots[1], mots[2], 0}));

    // Bit 0 is set whatever the enables.
    PWM_SENT->SENT_Validite = 0;
    PWM_SENT->SENT_SeuilTrigger = 0;
    INIT_TRIGGER_SENT();
    EXPECT_EQ(dev.SentSetup()[0], 1u);

    // Programming word: the channel bits cleared but bit 0, the port lines in bits 80-87.
    Buffer_SPI[0] = 0x2F;
    Buffer_SPI[1] = 0x02;
    PWM_SENT->SENT_Validite = 0xFFFFFFFFFFLL;
    INIT_TRIGGER_SENT();
    ENVOIE_FLASH_SENT();
    EXPECT_EQ(dev.SentSetup(), (std::array<uint32_t, 4>{1u, 0u, 0x6Fu << 16, 0u}));
    EXPECT_EQ(dev.SentProgrammingLines().back(), 0x6F);
}

TEST_F(SentTest, VersionCheckAtStartUp) {
    struct Cas {
        uint32_t design, version;
        int valide, lu;
    };
    const Cas cas[] = {{41, 11, 1, 11}, {41, 12, 1, 12}, {41, 10, 1, 10}, {41, 9, 0, 9}, {41, 13, 0, 13}, {28, 11, 0, -1}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.version);
        ValidHARD_SENT.store(0);
        VersionSENT = -1;
        dev.SetDesignVersion(c.design);
        VersionXilinx = c.design;
        dev.SentSetVersion(c.version);
        INIT_GLOBAL_SENT();
        EXPECT_EQ(ValidHARD_SENT.load(), c.valide);
        EXPECT_EQ(VersionSENT, c.lu);
        EXPECT_EQ(dev.SentRunning(), c.design >= 29);
        // Event words resume after the set-up strobe.
        if (c.valide) {
            dev.SentSetPwm(0, 1000, 0.5);
            Lire(20000);
            EXPECT_FLOAT_EQ(DMM_PWM_Freq[0], 1000.0f);
        }
    }
    // Option off: the receiver is held in reset.
    Vorizivuzor = 0;
    dev.SetDesignVersion(41);
    VersionXilinx = 41;
    ValidHARD_SENT.store(0);
    INIT_GLOBAL_SENT();
    EXPECT_EQ(ValidHARD_SENT.load(), 0);
    EXPECT_FALSE(dev.SentRunning());
}

TEST_F(SentTest, SlowRecordingSpeedCheck) {
    struct Cas {
        char option, valide, vitesse;
        int echant;
        bool erreur;
    };
    const Cas cas[] = {{1, 1, 1, 24, true},  {1, 1, 1, 25, false}, {1, 1, 0, 24, false},
                       {1, 0, 1, 24, false}, {0, 1, 1, 10, false}};
    for (const Cas& c : cas) {
        Vorizivuzor = c.option;
        PWM_SENT->SENT_ValiditeOption = c.valide;
        PWM_SENT->SENT_Vitesse = c.vitesse;
        Config.EchantREC = static_cast<tTemps>(c.echant);
        EXPECT_EQ(ERREUR_VIT_SENT(), c.erreur) << c.echant;
    }
}

}  // namespace
