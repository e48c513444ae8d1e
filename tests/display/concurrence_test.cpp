// The display table shared without a lock: for 2 s a second thread feeds it in real time while
// the main thread draws a pass every 20 ms and, at random passes, resets, freezes or unfreezes
// the chart. No torn row is drawn, no reset is lost, no row is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "graphe_fixture.h"

namespace {

std::atomic<uint64_t> g_lignesDechirees{0};
std::atomic<uint64_t> g_lignesVues{0};

class Concurrence : public GrapheTest {
 protected:
    void SetUp() override {
        GrapheTest::SetUp();
        for (int ch = 0; ch < 72; ++ch) {
            EchelleIdentite(ch);
            AJOUT_ONOFF(&Config.OnOffPap, ch);
        }
        Config.BaseDeTempsScope = c100msec;
        Config.ModeVisuLCD = cVisuFt;
        T_GRAPHIQUE();
        g_lignesDechirees = 0;
        g_lignesVues = 0;
        // Every channel carries the same code in every sample, 7 codes more each sample, and a
        // row spans 5 samples: a row read while the feed rewrites it mixes rows 35 codes apart.
        // (A fold restarted by the main thread may take its start codes from two successive
        // samples, one step apart: that is the fold, not the table.)
        CrochetScript = [](uint16_t* row) {
            if (row != TabEntGraphe) return;
            g_lignesVues.fetch_add(1);
            for (int ch = 1; ch < 72; ++ch)
                if (std::abs(static_cast<int>(row[ch]) - static_cast<int>(row[0])) > 7) {
                    g_lignesDechirees.fetch_add(1);
                    break;
                }
        };
    }
};

TEST_F(Concurrence, FeedAndDrawingShareTheTableForTwoSeconds) {
    using horloge = std::chrono::steady_clock;
    std::atomic<bool> fin{false};
    // The fast thread: 10,000 samples per second (2,000 rows per second at 100 ms/div).
    std::thread rapide([&fin] {
        uint64_t n = 0;
        const auto debut = horloge::now();
        while (!fin.load(std::memory_order_relaxed)) {
            const auto du = std::chrono::duration_cast<std::chrono::microseconds>(horloge::now() - debut).count();
            const uint64_t cible = static_cast<uint64_t>(du) / 100;
            for (; n < cible; ++n) {
                const uint16_t code = static_cast<uint16_t>((n * 7) % 60000);
                for (int ch = 0; ch < 72; ++ch) __atomic_store_n(&TabLecEntree[ch], code, __ATOMIC_RELAXED);
                CompteurTempsGraphe.fetch_add(1, std::memory_order_relaxed);
                SAUVE_DATA_CYCLIQUE();
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    std::mt19937 alea(12345);
    int resets = 0, gels = 0, resetsVerifies = 0;
    bool verifierReset = false;
    const auto debut = horloge::now();
    auto prochaine = debut;
    while (horloge::now() - debut < std::chrono::seconds(2)) {
        // A pass every 20 ms; after a slow rebuild the next one still waits its 20 ms.
        prochaine = std::max(prochaine + std::chrono::milliseconds(20),
                             horloge::now() + std::chrono::milliseconds(verifierReset ? 20 : 0));
        std::this_thread::sleep_until(prochaine);
        AFF_SCROLL();
        if (verifierReset && ContexteGraphique.FreezeEcran == 0 && NbLignesDessinees.load() > 0) {
            // The first pass after a reset that has rows to draw draws those written since the
            // reset, from row 0 (a loaded machine may leave the feed without a row for a pass).
            const uint64_t dessinees = NbLignesDessinees.load();
            EXPECT_LT(dessinees, 400u) << "the reset was lost to the feed";
            EXPECT_EQ(DernierCursX, dessinees - 1);
            ++resetsVerifies;
            verifierReset = false;
        }
        switch (alea() % 10) {
            case 0:
                if (ContexteGraphique.FreezeEcran == 0) {
                    INIT_SCROLL();
                    ++resets;
                    verifierReset = true;
                }
                break;
            case 1:
                MOD_FREEZE();   // freezes, or unfreezes a frozen chart
                ++gels;
                verifierReset = false;
                break;
            default: break;
        }
    }
    fin = true;
    rapide.join();
    AFF_SCROLL();

    EXPECT_GT(g_lignesVues.load(), 1000u);
    EXPECT_EQ(g_lignesDechirees.load(), 0u);
    EXPECT_EQ(NbLignesPerdues, 0u);
    EXPECT_GT(resetsVerifies, 0);
    EXPECT_GT(resets + gels, 5);
}

}  // namespace
