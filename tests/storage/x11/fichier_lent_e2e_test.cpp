// The slow supplementary file on the running recorder (emulation, private Xvfb, sandbox root): a
// memory acquisition with the slow file on for channels 8 (the generator's sawtooth) and 14 (its
// constant 56596) and the logic word at one row a second leaves one new recording named after
// the set-up's slow-file name, which the independent reader reads: three words a row, the
// constant in every row, about one row per second recorded, the last one written at the stop.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/onoff.h"
#include "core/type_7381_1.h"
#include "support/memoire_ecran.h"
#include "support/temproot.h"

namespace fs = std::filesystem;

namespace {

class FichierLentE2E : public MemoireEcranTest {
 protected:
    std::string RootTag() const override { return "vkr-fichier-lent-e2e"; }

    std::vector<fs::path> Enregistrements() const {
        std::vector<fs::path> v;
        std::error_code e;
        for (auto it = fs::recursive_directory_iterator(root_ + "/var/ftp", e); !e && it != fs::end(it);
             it.increment(e))
            if (it->is_regular_file() && it->path().extension() == ".rec") v.push_back(it->path());
        return v;
    }
    // The independent reader's output for a recording; its exit status in *etat.
    static std::string Lire(const fs::path& f, int* etat) {
        const char* src = std::getenv("VKR_SOURCE_DIR");
        const std::string dir = src != nullptr ? std::string(src) + "/tests/storage/" : "tests/storage/";
        const std::string cmd = "/usr/bin/python3 " + dir + "rec_reader.py '" + f.string() + "' --rows 50 2>&1";
        std::string out;
        FILE* p = popen(cmd.c_str(), "r");
        if (p == nullptr) {
            *etat = -1;
            return out;
        }
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        const int s = pclose(p);
        *etat = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
        return out;
    }
    static long Valeur(const std::string& out, const std::string& cle) {
        const size_t i = out.find("\n" + cle + "=");
        return i == std::string::npos ? -1 : std::atol(out.c_str() + i + cle.size() + 2);
    }
};

TEST_F(FichierLentE2E, OneRowASecondOfTheChosenChannelsInItsOwnRecording) {
    Reglage();
    const std::string cnf = root_ + "/root/vkr7395/conf_vkr7395.cnf";
    std::string c = ReadHostFile(cnf);
    ASSERT_GE(c.size(), sizeof(tConfig_7381_1));
    c[offsetof(tConfig_7381_1, ValidEchanFicPlus)] = 1;
    const int32_t periode = c1sec;
    c.replace(offsetof(tConfig_7381_1, EchanFicPlus), 4, reinterpret_cast<const char*>(&periode), 4);
    tOn_Off_7381_1 lentes = {};
    AJOUT_ONOFF(&lentes, kVoie);
    AJOUT_ONOFF(&lentes, 14);
    lentes.VarVoieSup = 1;   // the logic word
    c.replace(offsetof(tConfig_7381_1, OnOffFicPlus), sizeof lentes, reinterpret_cast<const char*>(&lentes),
              sizeof lentes);
    char nom[sizeof(tConfig_7381_1::NomFicZuDazi)] = {};
    std::snprintf(nom, sizeof nom, "LENT");
    nom[sizeof nom - 1] = 12;   // the mark of a name written by this generation of set-ups
    c.replace(offsetof(tConfig_7381_1, NomFicZuDazi), sizeof nom, nom, sizeof nom);
    ASSERT_TRUE(WriteHostFile(cnf, c));
    ASSERT_TRUE(Enregistrements().empty());

    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    Acquerir();

    // One new recording, closed at the stop with every row taken before it.
    std::vector<fs::path> f;
    std::string out;
    int etat = -1;
    ASSERT_TRUE(WaitUntil(
        [&] {
            f = Enregistrements();
            if (f.size() != 1) return false;
            out = Lire(f[0], &etat);
            return etat == 0 && Valeur(out, "rows") >= 2;
        },
        30000))
        << f.size() << " recordings\n" << out;
    EXPECT_NE(f[0].filename().string().find("LENT"), std::string::npos) << f[0];
    EXPECT_EQ(Valeur(out, "row_width"), 3) << out;
    EXPECT_NE(out.find("\nSauveEchant=1000000.0"), std::string::npos) << out;
    // Three seconds recorded after the forced trigger, the start's wait before it: a row a second.
    const long lignes = Valeur(out, "rows");
    EXPECT_GE(lignes, 3) << out;
    EXPECT_LE(lignes, 8) << out;
    for (long r = 0; r < lignes; ++r) {
        const size_t i = out.find("\nrow[" + std::to_string(r) + "]=");
        ASSERT_NE(i, std::string::npos) << r << "\n" << out;
        unsigned a = 0, b = 0, l = 0;
        const char* mots = std::strchr(out.c_str() + i + 1, '=');
        ASSERT_NE(mots, nullptr);
        ASSERT_EQ(std::sscanf(mots + 1, "%u %u %u", &a, &b, &l), 3) << out;
        EXPECT_GE(a, 20000u) << r;   // the sawtooth's span
        EXPECT_LE(a, 55020u) << r;
        EXPECT_EQ(b, 56596u) << r;
    }
}

}  // namespace
