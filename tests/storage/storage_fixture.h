// Fixture of the storage tests: a fresh root with a cleared set-up, the storage globals reset,
// English texts, the working directory restored after each test, and helpers that run the
// Python readers of this folder and read whole files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "acquisition/etat_partage.h"
#include "acquisition/inputs.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "storage/enreg_direct.h"
#include "storage/fichier_utf.h"
#include "storage/fichiers.h"
#include "storage/media.h"
#include "storage/noms.h"
#include "storage/services.h"
#include "support/temproot.h"

class StockageTest : public TempRootTest {
 protected:
    void SetUp() override {
        TempRootTest::SetUp();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        cwd_ = cwd;
        std::memset(&Config, 0, sizeof Config);
        std::memset(&ConfBase, 0, sizeof ConfBase);
        ConfBase.Langue = 1;  // English texts
        ConfBase.ValidRep = cValidRep;
        PresenceDD = 1;
        PresenceCLEUSB = 0;
        FichierUTF = 1;
        Valid_ISO_DOS = 0;
        StatusFloppy = 0;
        FichierREC = 0;
        CeQuonAEcrit = 0;
        NomBreQuiaEteSauver = 0;
        AppelFileTexte = 0;
        BitRechercheNomDiffere = 0;
        SauvegardeFloppyEnCours = 0;
        VraiEchantRec = c200usec;
        cNombreLogInt = 1;
        Entree_Maximum = 72;
        SetCommandHook(nullptr);
    }
    // The recordings disk as half free: the trash keeper trims below 10 % free, and the host
    // disk under the test root may be that full.
    static void DisqueSpacieux() { SetFreeSpaceOverride("/var/ftp/HD", 50LL << 30, 100LL << 30); }
    void TearDown() override {
        SetCommandHook(nullptr);
        if (FichierREC != 0) CLOSE_FLOPPY_SANS_SYNC(&FichierREC);
        PresenceDD = 0;
        PresenceCLEUSB = 0;
        if (chdir(cwd_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << cwd_;
        TempRootTest::TearDown();
    }

    // Runs a Python script of this folder; its output and exit status.
    static int Python(const std::string& script, const std::string& args, std::string* out) {
        // The source tree from CTest's environment: __FILE__ may be relative under a compiler cache.
        const char* src = getenv("VKR_SOURCE_DIR");
        const std::string dir = src != nullptr ? std::string(src) + "/tests/storage/" : "tests/storage/";
        const std::string cmd = "/usr/bin/python3 " + dir + script + " " + args + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        if (p == nullptr) return -1;
        char buf[4096];
        size_t n;
        out->clear();
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out->append(buf, n);
        const int st = pclose(p);
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    // True when the output holds the line exactly.
    static bool Ligne(const std::string& out, const std::string& line) {
        return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
    }
    static std::string Quote(const std::string& s) { return "'" + s + "'"; }

 private:
    std::string cwd_;
};
