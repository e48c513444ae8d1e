// The running recorder on a private Xvfb: from the main page, the F(t) key of the base bar opens
// the live chart, which moves while its soft-key column stays still; the quit key ends the run.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "support/recorder.h"
#include "ui/contexte_ihm.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

class RecorderFt : public RecorderScreenTest {
 protected:
    std::string RootTag() const override { return "vkr-display-e2e"; }
    std::vector<uint32_t> Zone(int x, int y, int w, int h) {
        std::vector<uint32_t> v;
        EXPECT_TRUE(xh::ReadRegion(Injector(), x, y, w, h, &v));
        return v;
    }
};

TEST_F(RecorderFt, TheFtKeyOpensAMovingChart) {
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    // The start page gives way to the chart.
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();

    // The main-page key shows the main page with the base bar of four buttons; the first
    // passes after start-up drop pending input, so press until the page changes.
    ASSERT_TRUE(ClickUntil(1170, 35, [&] { return prog_.StatusNumber("type_ihm") != cIHMGraphique; }));
    // The F(t) key: the 4th button left of the soft-key column (1060), 70 pixels wide.
    ASSERT_TRUE(xh::Click(Injector(), 815, 35));
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000));

    // The chart area (left of the label strip) and the soft-key column (x >= 1059, below the bar:
    // the bar's rounded edge, row 70, is shaded again by the clock's redraw each second), the
    // column once it is drawn (two looks alike).
    const int chartX = 10, chartY = 120, chartW = 700, chartH = 600;
    std::vector<uint32_t> colonne1 = Zone(1059, 71, 1280 - 1059, 729);
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::vector<uint32_t> c = Zone(1059, 71, 1280 - 1059, 729);
            const bool stable = c == colonne1;
            colonne1 = c;
            return stable;
        },
        30000));
    const std::vector<uint32_t> graphe1 = Zone(chartX, chartY, chartW, chartH);
    EXPECT_TRUE(WaitUntil([&] { return Zone(chartX, chartY, chartW, chartH) != graphe1; }, 30000))
        << "the chart did not move";
    // The moving chart's grid, time per division and drawing agree.
    GrapheCoherent("ft_vivant");
    const std::vector<uint32_t> colonne2 = Zone(1059, 71, 1280 - 1059, 729);
    size_t differences = 0;
    for (size_t i = 0; i < colonne1.size() && i < colonne2.size(); ++i) differences += colonne1[i] != colonne2[i];
    EXPECT_EQ(differences, 0u) << "the soft-key column changed";

    // Home (X key code 110) is the quit key in debug mode.
    xh::MovePointer(Injector(), 640, 400);
    ASSERT_TRUE(xh::TapKeycode(Injector(), 110));
    ASSERT_TRUE(prog_.Wait(5000)) << "still running after the quit key";
    EXPECT_EQ(prog_.proc().ExitCode(), 0) << prog_.Stderr();
}

}  // namespace
