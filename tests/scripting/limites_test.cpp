// Runaway scripts: an endless loop, endless recursion and a loop creating objects are stopped
// on the fast thread's calculation and on a display row alike, the other slots keep computing,
// and the stop is logged; the script clock's 32-bit wrap stops nothing.
#include <fstream>
#include <sstream>
#include <thread>

#include "app/ticks.h"
#include "platform/clock.h"
#include "script_fixture.h"
#include "scripting/services.h"

namespace {

std::string Lire(const std::string& chemin) {
    std::ifstream f(chemin);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST_F(ScriptTest, RunawayScriptsAreStoppedAndTheOthersKeepComputing) {
    InstallRealClock();
    struct Cas {
        const char* quoi;
        const char* ligne;
        bool tempsDepasse;   // else a script exception
    };
    const Cas cas[] = {
        {"endless loop", "while(true){}", true},
        {"endless recursion", "main();", false},
        {"objects created for ever", "while(true){Fonc f(1);}", true},
    };
    for (const bool filRapide : {true, false}) {
        for (const Cas& c : cas) {
            const std::string quoi = std::string(c.quoi) + (filRapide ? " (fast thread)" : " (display row)");
            ASSERT_EQ(Construire(0, {c.ligne}), "") << quoi;
            ASSERT_EQ(Construire(1, {"function='In1';"}), "") << quoi;
            Ligne[0] = 3;
            Ligne[73] = 0;
            if (filRapide) {
                std::thread t([this] {
                    CAL_VALFONC_ALL(Ligne);
                    FIN_THREAD_SCRIPT();
                });
                t.join();
            } else {
                CAL_VALFONC_ALL(Ligne);
            }
            EXPECT_EQ(Ligne[73], 19660) << quoi;   // 3 on 0..10
            const std::string log = Lire(host(cFichierErreursScript));
            const bool arrete = Aborted[0].load() == 1;
            if (c.tempsDepasse || arrete) {
                // Endless recursion ends in a stack overflow within milliseconds; on a loaded
                // machine with the sanitizers the time limit may come first.
                EXPECT_EQ(Aborted[0].load(), 1) << quoi;
                EXPECT_EQ(moteur[0], nullptr) << quoi;
                EXPECT_EQ(EtatScript[0], 1) << quoi;   // kept as the set-up expects it
                EXPECT_NE(log.find("Temps à ne pas dépasser : "), std::string::npos) << quoi << log;
            } else {
                EXPECT_NE(log.find("Exception dans le script FA"), std::string::npos) << quoi << log;
                // One line per build, not one per row.
                CAL_VALFONC_ALL(Ligne);
                const std::string apres = Lire(host(cFichierErreursScript));
                EXPECT_EQ(apres, log) << quoi;
            }
            // A stopped slot stays stopped: slot 1 still runs.
            Ligne[0] = 5;
            CAL_VALFONC_ALL(Ligne);
            EXPECT_EQ(Ligne[73], 32768) << quoi;
            Aborted[0].store(0);
        }
    }
}

TEST_F(ScriptTest, TheScriptClockWrapStopsNothing) {
    InstallRealClock();
    // timeGetTime is 10 units below its 32-bit wrap: the deadline wraps to 40.
    CompteurScript.store((uint64_t{1} << 32) * 5 - 50);
    ASSERT_EQ(Construire(0, {"var s = 0; for (int k = 0; k < 2000; k++) { s += 1; }", "function = s / 1000;"}), "");
    EXPECT_EQ(Executer(), 13107);   // 2 on 0..10
    EXPECT_EQ(Aborted[0].load(), 0);
    EXPECT_NE(moteur[0], nullptr);
    CompteurScript.store(0);
}

}  // namespace
