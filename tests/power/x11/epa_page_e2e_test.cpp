// The real-time analysis page in the running recorder on the simulated FPGA: a star network
// whose I1 carries a 5th harmonic of 20 %, the harmonic view alone on the page with I1 shown.
// The bar of the 5th harmonic stands at 0.4 of the view's inner height (automatic scale 50) in
// I1's colour, the 4th has none. Coordinates come from the view's frame in the status file.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "core/onoff.h"
#include "core/type_7381_1.h"
#include "core/varconf.h"
#include "power/epa_tables.h"
#include "power/services.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "xharness/xcapture.h"

namespace {

const char kScene[] =
    "slot 0 kind 4\n"
    "ch 0 sine 230 50 0\n"
    "ch 1 sine 10 50 -30 h 5 20 0\n"
    "ch 2 sine 230 50 -120\n"
    "ch 3 sine 10 50 -150\n"
    "ch 4 sine 230 50 120\n"
    "ch 5 sine 10 50 90\n";

struct Cadre {
    int x = 0, y = 0, l = 0, h = 0, epais = 0, inter = 0;
};

class PageEpaE2E : public RecorderScreenTest {
 protected:
    std::string RootTag() const override { return "vkr-epa-page"; }
    void SetUp() override {
        RecorderScreenTest::SetUp();
        ASSERT_TRUE(GiveRestartMarks(root_));
        ASSERT_TRUE(GiveSerialNumber(root_));
        ASSERT_TRUE(GiveOwnPort(root_));
        ASSERT_TRUE(WriteHostFile(root_ + "/root/scene_epa", kScene));
    }
    bool Demarrer() {
        return prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim", "VKR_SIM_SCENE=/root/scene_epa"});
    }
    // A first run writes the set-up; killed, it is seeded: analysis on, one star network of
    // 230 V and 10 A, the harmonic view alone with I1 on the automatic scale.
    void Semer() {
        ASSERT_TRUE(Demarrer());
        ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
        kill(prog_.proc().pid, SIGKILL);
        ASSERT_TRUE(prog_.Wait(5000));
        const std::string cnf = root_ + "/root/vkr7395/conf_vkr7395.cnf";
        std::string c = ReadHostFile(cnf);
        ASSERT_GE(c.size(), sizeof(tConfig_7381_1));
        const tConfig_7381_1 garde = Config;
        std::memcpy(&Config, c.data(), sizeof Config);
        Config.TypeDeCarte[0] = 4;
        Config.Valid_Epa_1000 = 1;
        RESET_CONFIG_EPA_TOTAL();
        Config.C.DoubleAnalyse = 0;
        for (int n = 0; n < 4; ++n) {
            Config.C1.TensionNominal[n] = 230.0f;
            Config.C1.CourantNominal[n] = 10.0f;
        }
        Config.C.ValiditeVisuFFT = 1;
        Config.C.ValiditeVisuScope = 0;
        Config.C.ValiditeVisuParam = 0;
        Config.C.ValiditeVisuVecteur = 0;
        Config.C.CalibreFFT = 0;
        VIDE_ONOFF(&Config.OnOffEPA_FFT);
        AJOUT_ONOFF(&Config.OnOffEPA_FFT, 1);
        c.replace(0, sizeof Config, reinterpret_cast<const char*>(&Config), sizeof Config);
        Config = garde;
        ASSERT_TRUE(WriteHostFile(cnf, c));
        std::remove((root_ + "/var/log/vkr-status").c_str());
    }
    bool Frame(Cadre* f) {
        std::ifstream s(root_ + "/var/log/vkr-status");
        std::string l;
        while (std::getline(s, l))
            if (l.rfind("fft_epa=", 0) == 0)
                return std::sscanf(l.c_str() + 8, "%d,%d,%d,%d,%d,%d", &f->x, &f->y, &f->l, &f->h, &f->epais,
                                   &f->inter) == 6 && f->l > 100 && f->h > 100;
        return false;
    }
    uint32_t Ecran(int x, int y) {
        uint32_t rgb = 0;
        xh::ReadPixel(Injector(), x, y, &rgb);
        return rgb & 0xFFFFFF;
    }
    static bool Proche(uint32_t a, uint32_t b) {
        for (int s : {16, 8, 0})
            if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 12) return false;
        return true;
    }
};

TEST_F(PageEpaE2E, FifthHarmonicBarOfI1StandsAtItsLevel) {
    Semer();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
    Cadre f;
    ASSERT_TRUE(WaitUntil([&] { return Frame(&f); }, 30000)) << "no harmonic view";
    // I1's colour as the running program keeps it.
    const std::string c = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
    ASSERT_GE(c.size(), offsetof(tConfig_7381_1, CouleurVoie) + 8);
    int32_t coul = 0;
    std::memcpy(&coul, c.data() + offsetof(tConfig_7381_1, CouleurVoie) + 4, 4);
    const uint32_t i1 = static_cast<uint32_t>(coul) & 0xFFFFFF;
    // Bars from harmonic 2, one step of (bar + gap) tenths of a pixel each.
    const double pas = (f.epais + f.inter) / 10.0;
    const double x0 = (10.0 * f.x + f.inter) / 10.0;
    const int x5 = static_cast<int>(x0 + 3 * pas + f.epais / 20.0);
    const int x4 = static_cast<int>(x0 + 2 * pas + f.epais / 20.0);
    const int bas = f.y + f.h - 2;
    const double haut = 0.4 * (f.h - 4);
    // The first transform comes a window after the start: the bar is waited for, then read.
    EXPECT_TRUE(WaitUntil([&] {
        return Proche(Ecran(x5, bas), i1) && Proche(Ecran(x5, static_cast<int>(bas - haut + 3)), i1) &&
               !Proche(Ecran(x5, static_cast<int>(bas - haut - 3)), i1) && !Proche(Ecran(x4, bas - 5), i1);
    }, 60000)) << "5th bar: " << std::hex << Ecran(x5, bas) << " " << Ecran(x5, static_cast<int>(bas - haut + 3))
               << " " << Ecran(x5, static_cast<int>(bas - haut - 3)) << ", 4th: " << Ecran(x4, bas - 5)
               << ", I1 " << i1;
}

}  // namespace
