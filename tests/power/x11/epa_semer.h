// Seeding of the power-analysis screen tests: the program's first start writes its set-up;
// killed, its image gets the power analysis on a power board with one star network of 230 V
// and 10 A, then what the test file adds.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "core/type_7381_1.h"
#include "core/varconf.h"
#include "power/services.h"
#include "support/recorder.h"
#include "support/temproot.h"

// A memory acquisition started at once, run once, with neither a file nor a paper trace.
inline void MemoireSansDeclencheur() {
    Config.ModeAcqui = 1;
    Config.ModeFichier = 0;
    Config.TrigDepart.Type = 0;
    Config.DeclRearme = 0;
    Config.SauveFichier_csv = 0;
    Config.TraceAuto = 0;
}

// `demarrer` starts the program on `root`; `reglage` changes Config (holding the image) further.
// Config itself is kept; the status file of the first run is removed.
inline void SemerEpa(RecorderProcess& prog, const std::string& root, const std::function<bool()>& demarrer,
                     const std::function<void()>& reglage) {
    ASSERT_TRUE(demarrer());
    ASSERT_TRUE(WaitStarted(prog, 60000)) << prog.Stderr();
    kill(prog.proc().pid, SIGKILL);
    ASSERT_TRUE(prog.Wait(5000));
    const std::string cnf = root + "/root/vkr7395/conf_vkr7395.cnf";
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
    if (reglage) reglage();
    c.replace(0, sizeof Config, reinterpret_cast<const char*>(&Config), sizeof Config);
    Config = garde;
    ASSERT_TRUE(WriteHostFile(cnf, c));
    std::remove((root + "/var/log/vkr-status").c_str());
}
