// The power analysis on the simulated measurement FPGA: a three-phase network of physical sines
// on a 1000 V board (voltages in volts, currents as clamp outputs in volts), read through the
// real-time stream with the board's EEPROM calibration off nominal, as the program runs it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/temps_reel.h"
#include "app/demarrage.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "power/epa_calcul.h"
#include "power/services.h"
#include "support/ticks.h"
#include "../acquisition/fpga_fixture.h"

namespace {

class EpaDevice : public FpgaTest {
protected:
    void TearDown() override {
        ResetSampleStream();
        Config.Valid_Epa_1000 = 0;
        NombreDeReseau = SimulPince = 0;
        cPeriodeIT200 = 200;
        FpgaTest::TearDown();
    }
    // Network (b) of the checks: 230/220/240 V; 10 A lagging 30, 8 A at 0, 12 A lagging 45.
    void Demarre() {
        Boards({kSim1000V});
        dev.SetBasePeriodUs(200);
        Start();
        cPeriodeIT200 = 200;
        Config.TypeDeCarte[0] = 4;
        Config.Valid_Epa_1000 = 1;
        RESET_CONFIG_EPA_TOTAL();
        for (int n = 0; n < 4; ++n) {
            Config.C1.TensionNominal[n] = 230.0f;
            Config.C1.CourantNominal[n] = 10.0f;
        }
        COHER_EPA();
        ResetSampleStream();
        StartSampleStream();
        for (int p = 0; p < 3; ++p) {
            const double a = -2 * M_PI / 3 * p;
            const double u = kU[p] * std::sqrt(2.0), i = kI[p] * std::sqrt(2.0), phi = kPhi[p] * M_PI / 180;
            dev.SetVoltsFunction(2 * p, [u, a](double t) { return u * std::sin(2 * M_PI * 50 * t + a); });
            dev.SetVoltsFunction(2 * p + 1, [i, a, phi](double t) { return i * std::sin(2 * M_PI * 50 * t + a - phi); });
        }
    }
    void Tourne(int n) {
        while (n > 0) {
            const int k = n < 1000 ? n : 1000;
            dev.AdvancePeriods(k);
            LEC_ENT_PCI_NEW();
            LANCER_5MSEC();
            n -= k;
        }
    }
    static constexpr double kU[3] = {230, 220, 240}, kI[3] = {10, 8, 12}, kPhi[3] = {30, 0, 45};
};

TEST_F(EpaDevice, UnbalancedStarThroughTheBoards) {
    Demarre();
    ASSERT_EQ(NOMBRE_VOIE_EPA(), 6);
    Tourne(5 * 5000);
    EXPECT_NEAR(Freq_Epa[0], 50.0, 0.01);
    EXPECT_EQ(Prob_Freq[0], 0);
    double pt = 0, qt = 0;
    for (int p = 0; p < 3; ++p) {
        const double S = kU[p] * kI[p], phi = kPhi[p] * M_PI / 180;
        const double c = CoefEPA[0][2 * p] * static_cast<double>(CoefEPA[0][2 * p + 1]);
        pt += S * std::cos(phi);
        qt += S * std::sin(phi);
        EXPECT_NEAR(ValRMSEPA_New[2 * p] * CoefEPA[0][2 * p], kU[p], 0.005 * kU[p]) << p;
        EXPECT_NEAR(ValRMSEPA_New[2 * p + 1] * CoefEPA[0][2 * p + 1], kI[p], 0.005 * kI[p]) << p;
        EXPECT_NEAR(PActive_P[p] * c, S * std::cos(phi), 0.005 * S) << p;
        EXPECT_NEAR(PReactive_Q[p] * c, S * std::sin(phi), 0.01 * S) << p;
        EXPECT_NEAR(FactPuissance_FP[p], std::cos(phi), 0.002) << p;
        EXPECT_NEAR(VraiAnglePH[p], kPhi[p], 0.5) << p;
    }
    const double st = std::hypot(pt, qt), ct = 3.0 * CoefEPA[0][0] * CoefEPA[0][1];
    EXPECT_NEAR(PActive_P[3] * ct, pt, 0.005 * st);
    EXPECT_NEAR(PReactive_Q[3] * ct, qt, 0.01 * st);
    EXPECT_NEAR(FactPuissance_FP[3], pt / st, 0.002);
    // The recorded codes of the default list give the same values.
    for (int k = 0; k < static_cast<uint8_t>(Config.C.SavNbParametres); ++k) CALCUL_INST_EPA(static_cast<char>(k));
    EXPECT_NEAR(ValInst_EPA[0] * Coef_Epa[0], 230.0, 0.005 * 230);
    EXPECT_NEAR(ValInst_EPA[15] * Coef_Epa[15] * 1000.0, pt, 0.005 * st);   // P T in kW
}

}  // namespace
