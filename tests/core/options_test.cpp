// Option and identity files: keywords searched in the upper-cased text of both files, their
// flags and listing in the version text, the identity lines and the model-name rules.
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "buses/canlin.h"
#include "buses/services.h"
#include "core/option_vars.h"
#include "app/threads.h"
#include "core/options.h"
#include "core/startup_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "customer/services.h"
#include "platform/calllog.h"
#include "setup_fixture.h"
#include "support/canned.h"
#include "ui/message_text.h"

namespace {

class OptionsTest : public SetupTest {
protected:
    void Fichiers(const std::string& name, const std::string& option) {
        WriteHostFile(host(M_FichierName), name);
        WriteHostFile(host(M_FichierOption), option);
    }
    static constexpr const char* kName = "QNRX\nVKR7395\nservice@example.org\n";
};

TEST_F(OptionsTest, KeywordsSetTheirFlags) {
    struct Cas {
        std::string option;
        std::function<void()> verifier;
    };
    const Cas cas[] = {
        {"test_key\n",
         [] {
             EXPECT_EQ(ModeTestUSB, 1);
             EXPECT_EQ(Bloque_Key, 1);   // "KEY" is inside "TEST_KEY"
             EXPECT_STREQ(MessOption, "_TEST_KEY_KEY");
         }},
        {"XIL2\n", [] { EXPECT_EQ(TestVMux, 3); }},
        {"FREQ_100MS FREQ_20MS\n", [] { EXPECT_FLOAT_EQ(FiltreValeurFreqMin, 50.0f); }},
        {"PORT=5025\n", [] { EXPECT_EQ(MaSocket, 5025); }},
        {"PORT=70000\n", [] { EXPECT_EQ(MaSocket, 23); }},
        {"PORT=x\n", [] { EXPECT_EQ(MaSocket, 23); }},
        // The adapter client really connects: a loopback address keeps the test off the
        // network. Opening the client resets ErrorTCPIP, so the marker shows it ran.
        {"PROLOGIX=127.0.0.1 xyz\n",
         [] {
             EXPECT_EQ(Prologix, 1);
             EXPECT_STREQ(AdressePrologix, "127.0.0.1");
             EXPECT_EQ(MaSocket, 1234);
             EXPECT_NE(ErrorTCPIP, -99);
         }},
        {"DORIRE CSV_MAX\n",
         [] {
             EXPECT_EQ(Dorire, 1);
             EXPECT_EQ(TestDorire, 0);
             EXPECT_EQ(Csv_Max, 1);
             EXPECT_STREQ(MessOption, "_DORIRE-CSV_MAX");
             char version[64];
             CALCUL_VERSION(version);
             EXPECT_STREQ(version, "1.0_DORIRE-CSV_MAX");
         }},
        {"TEST_DORIRE\n",
         [] {
             EXPECT_EQ(Dorire, 1);
             EXPECT_EQ(TestDorire, 1);
             EXPECT_STREQ(MessOption, "_TEST_DORIRE");
         }},
        {"F1000 200MM/S\n",
         [] {
             EXPECT_EQ(FiltreNum1000Hz, 1);
             EXPECT_FLOAT_EQ(FiltreNum_Max, 1000.0f);
             EXPECT_EQ(VitesseMaxPossible, c200mmSec_mot);
         }},
        {"EXT_CALCUL REZU\n",
         [] {
             EXPECT_EQ(Cmd_VoieExterne, 1);
             EXPECT_EQ(Cmd_CalculExterne, 1);
             EXPECT_EQ(PresenceCarteCAN, 0);
             EXPECT_EQ(DiriVudi, 1);
             EXPECT_EQ(ConfBase.NTP_OU_PTP, 1);
         }},
        {std::string(100, '.') + "EMUL\n", [] { EXPECT_EQ(EmuleXilinx, 0); }},
        {"EDIT\n",
         [] { EXPECT_TRUE(JournalHas("file", "tar xzvf /root/vkr7395/zudazi/kwrite.gz  -C /")); }},
    };
    for (const Cas& c : cas) {
        RestaurerGlobales();
        ClearCalls();
        ErrorTCPIP = -99;
        Fichiers(kName, c.option);
        LECTURE_OPTION();
        SCOPED_TRACE(c.option);
        c.verifier();
    }
}

TEST_F(OptionsTest, WithoutTheIdentityFileOnlyTheResetsHappen) {
    Fichiers(kName, "VODOR EMUL\n");
    LECTURE_OPTION();
    ASSERT_EQ(Vodor, 1);
    ASSERT_EQ(EmuleXilinx, 1);
    DiriVudi = 1;
    ConfBase.NTP_OU_PTP = 1;
    MaSocket = 4000;
    std::remove(host(M_FichierName).c_str());
    LECTURE_OPTION();
    EXPECT_EQ(Vodor, 0);
    EXPECT_EQ(DiriVudi, 0);
    EXPECT_EQ(ConfBase.NTP_OU_PTP, 0);
    EXPECT_STREQ(MessOption, "");
    EXPECT_STREQ(TexteEmail, " ");
    EXPECT_EQ(EmuleXilinx, 1);   // not a reset flag: kept
    EXPECT_EQ(MaSocket, 4000);
    EXPECT_STREQ(TexteNomAppareil, "VKR7395");
}

TEST_F(OptionsTest, IdentityLinesShowInEveryLanguageAndNameTheVersion) {
    Fichiers("QNRX\r\nVKR7395\r\nservice@example.org\r\n", "");
    LECTURE_OPTION();
    EXPECT_STREQ(TexteFirme, "QNRX");
    EXPECT_STREQ(TexteNomAppareil, "VKR7395");
    EXPECT_STREQ(TexteEmail, "SERVICE@EXAMPLE.ORG");   // the whole text is upper-cased
    EXPECT_EQ(Firme, 0);
    for (int langue = 0; langue < 8; ++langue) {
        EXPECT_STREQ(POS_MESS_N(&M_NomAppareil, langue), "VKR7395") << langue;
        EXPECT_STREQ(POS_MESS_N(&M_Email, langue), "SERVICE@EXAMPLE.ORG") << langue;
    }
    char titre[80];
    CALCUL_TITRE_VERSION(titre);
    EXPECT_STREQ(titre, "QNRX VKR7395 Version 1.0");

    Fichiers("Another firm with a long name\nVKR7395 model name too long\n", "");
    LECTURE_OPTION();
    EXPECT_STREQ(TexteFirme, "ANOTHER FIRM WI");   // 15 characters
    EXPECT_STREQ(TexteNomAppareil, "VKR7395 MODEL N");
    EXPECT_EQ(Firme, 1);
}

TEST_F(OptionsTest, ModelNameRules) {
    struct Cas {
        const char* modele;
        char typeMicro;
        char forcer;
        char imprimante, enregistreur, vkr572, appareil7396;
        const char* dossier;
    };
    const Cas cas[] = {
        {"D7395", 1, 0, 1, 3, 0, 0, "png/"},
        {"VKR7395", 1, 'D', 1, 3, 0, 0, "png/"},
        {"D7395", 1, '8', 0, 0, 0, 0, "png/"},
        {"VKR7395", 1, '1', 1, 3, 1, 0, "png/"},
        {"VKR572", 1, 0, 0, 0, 1, 0, "png/"},
        {"VKR7396", 4, 0, 0, 0, 0, 2, "png/"},
        {"VKR7396", 1, 0, 0, 0, 0, 1, "pngmodifie/"},
        {"VKR575", 2, 0, 0, 0, 1, 1, "pngmodifie/"},
    };
    for (const Cas& c : cas) {
        RestaurerGlobales();
        TypeMicro = c.typeMicro;
        ForcerVKR7395 = c.forcer;
        Fichiers(std::string("QNRX\n") + c.modele + "\n", "");
        LECTURE_OPTION();
        SCOPED_TRACE(std::string(c.modele) + " forced " + (c.forcer ? c.forcer : '0'));
        EXPECT_EQ(ImprimanteExterne, c.imprimante);
        EXPECT_EQ(Enregistreur, c.enregistreur);
        EXPECT_EQ(Vkr572, c.vkr572);
        EXPECT_EQ(Appareil_VKR7396, c.appareil7396);
        EXPECT_STREQ(FolderPNG, c.dossier);
    }
}

TEST_F(OptionsTest, BusOptionRestartsTheBusInterfaceOnlyWhenItChanges) {
    // Before the background loop runs (the start-up's own reading) the mode waits for it.
    TacheDeFondDemarree = 0;
    Fichiers(kName, "CANLIN\n");
    LECTURE_OPTION();
    EXPECT_EQ(CANLIN, 1);
    EXPECT_EQ(CANINIT.load(), 0);
    CANLIN = 0;
    TacheDeFondDemarree = 1;
    LECTURE_OPTION();
    EXPECT_EQ(CANLIN, 1);
    EXPECT_EQ(CANINIT.load(), 1);
    numtrame = 7;   // a restart of the mode would clear it
    LECTURE_OPTION();
    EXPECT_EQ(numtrame, 7);
    Fichiers(kName, "\n");
    LECTURE_OPTION();
    EXPECT_EQ(CANLIN, 0);
    EXPECT_EQ(CANINIT.load(), 0);
    EXPECT_EQ(numtrame, 0);
    TacheDeFondDemarree = 0;
}

TEST_F(OptionsTest, DebugModeIsListedAlsoWhenSetByTheCommandLine) {
    Debug_VKR7395 = 1;
    Fichiers(kName, "MODEMAX\n");
    LECTURE_OPTION();
    EXPECT_STREQ(MessOption, "-DEBUG");
    EXPECT_EQ(Config.MODEMAX, 1);
}

}  // namespace
