// Autoset in virtual time: every wait of the run moves the manual clock, and a fake source gives
// the smallest and largest display codes a channel's signal would reach at its current range.
#include <cmath>
#include <functional>
#include <map>

#include "acquisition/frequence.h"
#include "display/autoset.h"
#include "display/curseurs_menu.h"
#include "graphe_fixture.h"
#include "platform/clock.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/sound.h"

namespace {

// Peak volts of the signal per channel around `dc` (a channel absent: 0 V).
std::map<int, double> g_crete;
std::map<int, double> g_dc;

int Code(double volts, double range) {
    const double c = 32768.0 + volts / range * 32768.0;
    return c < 0 ? 0 : (c > 65535 ? 65535 : static_cast<int>(c));
}

// A wait of the run: the clock moves on and the feed's min/max follow each channel's signal.
void Attente(int64_t us) {
    AdvanceManualClock(us);
    for (int ch = 0; ch < 72; ++ch) {
        const double range = Config.RangVoie[ch];
        const double crete = g_crete.count(ch) ? g_crete[ch] : 0.0;
        const double dc = g_dc.count(ch) ? g_dc[ch] : 0.0;
        TabMinGraphe[ch] = static_cast<uint16_t>(Code(dc - crete, range));
        TabMaxGraphe[ch] = static_cast<uint16_t>(Code(dc + crete, range));
    }
}

class AutosetTest : public GrapheTest {
protected:
    void SetUp() override {
        GrapheTest::SetUp();
        InstallManualClock(0, 1718452800LL * 1000000);
        SetManualSleepHook(Attente);
        SetBoards({cCarteRapide, cCarte1000V, cCarteLente, cCarteLente, cCarteLente, cCarteLente});
        VIDE_ONOFF(&Config.OnOffPap);
        for (int ch : {1, 6, 3, 4}) AJOUT_ONOFF(&Config.OnOffPap, ch);
        for (int ch = 0; ch < 72; ++ch) Config.RangVoie[ch] = 10.0f;
        Config.RangVoie[9] = 7.0f;   // not recorded: left alone
        Config.BaseDeTempsScope = c500usec;
        Config.VoieTriggerScope = 5;
        Config.ValeurTriggerScope = 33;
        Config.FrontTriggerScope = 1;
        Config.PreDeclenchScope = 2;
        ConfBase.AcquisTrans = static_cast<tAcquisTrans>(0);
        g_crete = {{0, 3.0}, {1, 0.01}, {6, 1e6}, {3, 3.0}, {4, 150.0}};
        g_dc.clear();
        FrequenceDMM[0] = 50.0f;
        TypeSon = 0;
    }
    void TearDown() override {
        SetManualSleepHook(nullptr);
        AutoSet = 0;
        GrapheTest::TearDown();
    }
};

TEST_F(AutosetTest, EveryRecordedInputEndsOnItsSmallestSafeRange) {
    LANCE_AUTO_TRIGGER();
    EXPECT_FLOAT_EQ(Config.RangVoie[1], TabCalNorm[7]);    // fits at every range: 0.1
    // Clips at 2000: back to 5000, which the 1000 V board holds as its largest range.
    Config.RangVoie[7] = TabCalNorm[21];
    MOD_TOTAL_ENTREE(7);
    EXPECT_GT(Config.RangVoie[7], TabCalNorm[20]);
    EXPECT_FLOAT_EQ(Config.RangVoie[6], Config.RangVoie[7]);
    EXPECT_FLOAT_EQ(Config.RangVoie[3], 5.0f);             // 3 V peak: 5 V still holds it
    EXPECT_FLOAT_EQ(Config.RangVoie[4], 200.0f);
    EXPECT_FLOAT_EQ(Config.RangVoie[0], 5.0f);             // channel 0 joined the recorded set
    EXPECT_TRUE(TST_B_ONOFF(Config.OnOffPap, 0));
    EXPECT_FLOAT_EQ(Config.RangVoie[9], 7.0f);
    for (int ch : {0, 1, 6, 3, 4}) {
        EXPECT_EQ(Config.TypeEntree[ch], cTension) << ch;
        EXPECT_EQ(Config.TypeFonction[ch], cSansFonction) << ch;
        EXPECT_FLOAT_EQ(Config.ZerPosVoie[ch], 0.0f) << ch;
    }
    // 50 Hz on channel 0: ten divisions of 5 ms cover two periods.
    EXPECT_EQ(Config.BaseDeTempsScope, c5msec);
    EXPECT_EQ(Config.VoieTriggerScope, 0);
    EXPECT_EQ(Config.ValeurTriggerScope, 0);
    EXPECT_EQ(Config.FrontTriggerScope, 0);
    EXPECT_EQ(Config.PreDeclenchScope, 0);
    EXPECT_EQ(AutoSet, 0);
    EXPECT_EQ(TypeSon.load(), 11);
    // Virtual time: the first pass waits 5 s and watches 600 ms, in slices of 100 ms, and the
    // clipping channel's return to its range waits 40 ms.
    int tranches = 0, quarante = 0;
    for (int64_t t : ManualSleeps()) {
        tranches += t == 100000;
        quarante += t == 40000;
    }
    EXPECT_GE(tranches, 56);
    EXPECT_GE(quarante, 1);
}

TEST_F(AutosetTest, SlowSignalTakesTheLongestBaseAndKeepsTheTrigger) {
    FrequenceDMM[0] = 0.5f;
    LANCE_AUTO_TRIGGER();
    EXPECT_EQ(Config.BaseDeTempsScope, c100msec);
    EXPECT_EQ(Config.VoieTriggerScope, 5);
    EXPECT_EQ(Config.ValeurTriggerScope, 33);
    EXPECT_EQ(Config.PreDeclenchScope, 2);
}

// Channel 0 pinned at the top of every range: the level found (124 %) lies past the trigger
// panel's limits and is kept at 100 %, as the panel and the set-up's repair keep it.
TEST_F(AutosetTest, TriggerLevelStaysWithinThePanelsLimits) {
    g_crete[0] = 0.0;
    g_dc[0] = 1e6;
    ASSERT_GT(NIVEAU_TRIGGER_AUTOSET(65535, 65535), 100);
    LANCE_AUTO_TRIGGER();
    EXPECT_EQ(Config.BaseDeTempsScope, 21);
    EXPECT_EQ(Config.ValeurTriggerScope, 100);
    EXPECT_EQ(Config.PreDeclenchScope, 0);
}

TEST_F(AutosetTest, NothingWhileAMemoryAcquisitionRuns) {
    ConfBase.AcquisTrans = static_cast<tAcquisTrans>(1);
    LANCE_AUTO_TRIGGER();
    ConfBase.AcquisTrans = static_cast<tAcquisTrans>(0);
    EXPECT_FLOAT_EQ(Config.RangVoie[1], 10.0f);
    EXPECT_FALSE(TST_B_ONOFF(Config.OnOffPap, 0));
    EXPECT_EQ(Config.BaseDeTempsScope, c500usec);
    EXPECT_TRUE(ManualSleeps().empty());
}

TEST(AutosetRegles, TimeBaseCodeAndTriggerLevel) {
    const struct {
        float hz;
        int code;
    } bases[] = {{50, 21}, {1000, 17}, {100000, 16}, {1.0f, 25}, {0.99f, 25}, {0, 25}, {20, 22}};
    for (const auto& b : bases) EXPECT_EQ(CODE_BASE_AUTOSET(b.hz), b.code) << b.hz;
    const struct {
        int mn, mx, niveau;
    } niveaux[] = {{1000, 64000, 0}, {40000, 50000, 46}, {10000, 20000, -67}, {32768, 32768, 0}, {32769, 40000, 13}};
    for (const auto& n : niveaux) EXPECT_EQ(NIVEAU_TRIGGER_AUTOSET(n.mn, n.mx), n.niveau) << n.mn << " " << n.mx;
}

}  // namespace
