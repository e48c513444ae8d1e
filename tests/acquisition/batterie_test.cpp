// Battery gauge against the simulated converter: the serial read, presence and power source,
// the line sequence on write register 14, and the fill level.
#include <gtest/gtest.h>

#include <vector>

#include "core/batterie.h"
#include "app/ticks.h"
#include "fpga_fixture.h"
#include "platform/fpga_regs.h"

namespace {

class BatterieTest : public FpgaTest {
protected:
    void SetUp() override {
        FpgaTest::SetUp();
        Start();
        PresenceBatterie = 0;
        OnEstSurBatterie = 0;
        BufferEcrBatterie = 0;
    }
    void TearDown() override {
        PresenceBatterie = 0;
        OnEstSurBatterie = 0;
        FpgaTest::TearDown();
    }
};

TEST_F(BatterieTest, CodeGivesVoltagePresenceAndSource) {
    struct Cas {
        uint16_t code;
        float volts;
        char presence, surBatterie;
    };
    const Cas cas[] = {{1000, 15.0f, 1, 0}, {820, 12.3f, 1, 1}, {0, 0.0f, 0, 0}, {466, 6.99f, 0, 0}, {1023, 15.345f, 1, 0}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.code);
        dev.SetBatteryCode(c.code);
        PresenceBatterie = OnEstSurBatterie = 0;
        INIT_BATTERIE();
        EXPECT_NEAR(Valeur_Batterie, c.volts, 1e-4);
        EXPECT_EQ(PresenceBatterie, c.presence);
        EXPECT_EQ(OnEstSurBatterie, c.surBatterie);
    }
}

TEST_F(BatterieTest, ReadPulsesChipSelectThenTwoDummiesAndTenClocks) {
    dev.SetBatteryCode(820);
    dev.ClearWriteLog();
    LECTURE_BATTERIE();
    std::vector<uint32_t> mots;
    for (const SimWrite& w : dev.WriteLog())
        if (w.offset == dev.Base() + 0x2000 + 4 * REG_W_Batterie) mots.push_back(w.value);
    // Clock 0; chip select 0, 1, 0; then 12 clock pulses (1, 0), chip select held low.
    std::vector<uint32_t> attendu = {0, 0, 1, 0};
    for (int i = 0; i < 12; ++i) {
        attendu.push_back(2);
        attendu.push_back(0);
    }
    EXPECT_EQ(mots, attendu);
}

TEST_F(BatterieTest, HousekeepingFollowsTheSourceOnlyWithABattery) {
    dev.SetBatteryCode(1000);
    INIT_BATTERIE();
    ASSERT_EQ(PresenceBatterie, 1);
    EXPECT_EQ(OnEstSurBatterie, 0);
    dev.SetBatteryCode(800);   // 12.0 V: mains lost
    AUXIL_BATTERIE();
    EXPECT_EQ(OnEstSurBatterie, 1);
    dev.SetBatteryCode(1000);
    AUXIL_BATTERIE();
    EXPECT_EQ(OnEstSurBatterie, 0);
    // No battery at start: the housekeeping leaves everything alone.
    PresenceBatterie = 0;
    dev.SetBatteryCode(800);
    dev.ClearWriteLog();
    AUXIL_BATTERIE();
    EXPECT_EQ(OnEstSurBatterie, 0);
    EXPECT_TRUE(dev.WriteLog().empty());
}

TEST(NiveauBatterie, LevelIsLimitedToTenthAndFull) {
    const struct {
        float volts, niveau;
    } cas[] = {{12.0f, 1.0f}, {13.0f, 1.0f}, {10.75f, 0.5f}, {9.5f, 0.1f}, {9.6f, 0.1f}, {0.0f, 0.1f}};
    for (const auto& c : cas) EXPECT_NEAR(NIVEAU_BATTERIE(c.volts), c.niveau, 1e-6) << c.volts;
}

}  // namespace
