// Scenes of the simulated FPGA described by text: boards, sine sources with harmonics, drift
// and offset, PWM and SENT sources of the receiver, and the lines it refuses.
#include <gtest/gtest.h>

#include <string>

#include "platform/fpga_map.h"
#include "platform/fpga_sim.h"

namespace {

TEST(FpgaScene, BoardsAndSources) {
    std::string erreur;
    const auto d = BuildSimScene(
        "# a three-phase network on a 1000 V board\n"
        "slot 0 kind 4\n"
        "slot 1 kind 1\n"
        "ch 0 sine 230 50 0 h 3 5 0 h 5 3 90\n"
        "ch 1 sine 10 50 -30   # clamp output\n"
        "ch 2 sine 220 50 -120 drift 0.02 dc 0.5\n"
        "pwm 19 1000 25\n"
        "pwm 0 10 50 0.25\n"
        "sent 3 3.0 5 12ab5F pause 40\n",
        200, &erreur);
    ASSERT_NE(d, nullptr) << erreur;
    EXPECT_EQ(d->BoardKind(0), kSim1000V);
    EXPECT_EQ(d->BoardKind(1), kSimFast);
    EXPECT_EQ(d->ChannelCount(), 12);
    EXPECT_EQ(d->ChannelSlot(5), 0);
    EXPECT_EQ(d->BasePeriodUs(), 200);
}

TEST(FpgaScene, RefusedLines) {
    const char* cas[] = {
        "slot 7 kind 4\n",
        "slot 0 kind 9\n",
        "slot 0 type 4\n",
        "slot 0 kind 4\nch 0 square 1 50 0\n",
        "slot 0 kind 4\nch 0 sine 230 fifty 0\n",
        "slot 0 kind 4\nch 0 sine 230 50 0 h 3 5\n",
        "slot 0 kind 4\nch 0 sine 230 50 0 drift\n",
        "slot 0 kind 4\nch 0 sine 230 50 0 noise 3\n",
        "slot 0 kind 4\nch 6 sine 230 50 0\n",   // no board carries channel 6
        "lamp on\n",
        "slot 0 kind 4\npwm 20 1000 25\n",
        "slot 0 kind 4\npwm 0 1000 125\n",
        "slot 0 kind 4\nsent 0 5.0 5 123456\n",     // tick above 4.5 us
        "slot 0 kind 4\nsent 0 3.0 16 123456\n",
        "slot 0 kind 4\nsent 0 3.0 5 12345\n",
        "slot 0 kind 4\nsent 0 3.0 5 12345G\n",
        "slot 0 kind 4\nsent 0 3.0 5 123456 wait 3\n",
    };
    for (const char* texte : cas) {
        std::string erreur;
        EXPECT_EQ(BuildSimScene(texte, 200, &erreur), nullptr) << texte;
        EXPECT_NE(erreur.find("line "), std::string::npos) << texte;
    }
}

}  // namespace
