// Configuration-flash update against the simulated SPI flash: the Intel HEX conversion (against
// objcopy's own binary of the shipped image), the refusal of unsound images before any flash
// command, a whole update with its read-back, the failures, and the start-up decision.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "acquisition/flash_spi.h"
#include "acquisition/flash_xilinx.h"
#include "acquisition/mapping.h"
#include "core/fichier_log.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "fpga_fixture.h"
#include "platform/clock.h"
#include "support/assets.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/zones.h"

namespace {

std::string Lire(const std::string& chemin) { return ReadHostFile(chemin); }

// Intel HEX of `data` placed at `origin`: 16-byte data records, an extended linear address
// record at each 64 KB boundary, the end record.
std::string Ihex(const std::vector<uint8_t>& data, uint32_t origin = 0) {
    std::string t;
    char l[80];
    auto record = [&](int type, uint32_t a16, const uint8_t* b, int n) {
        unsigned somme = static_cast<unsigned>(n + (a16 >> 8) + (a16 & 0xFF) + type);
        int k = std::snprintf(l, sizeof l, ":%02X%04X%02X", n, a16 & 0xFFFF, type);
        for (int i = 0; i < n; ++i) {
            k += std::snprintf(l + k, sizeof l - static_cast<size_t>(k), "%02X", b[i]);
            somme += b[i];
        }
        std::snprintf(l + k, sizeof l - static_cast<size_t>(k), "%02X\r\n", (0x100 - (somme & 0xFF)) & 0xFF);
        t += l;
    };
    uint32_t haut = 0xFFFFFFFF;
    for (size_t i = 0; i < data.size(); i += 16) {
        const uint32_t a = origin + static_cast<uint32_t>(i);
        if ((a >> 16) != haut) {
            haut = a >> 16;
            const uint8_t b[2] = {static_cast<uint8_t>(haut >> 8), static_cast<uint8_t>(haut)};
            record(4, 0, b, 2);
        }
        record(0, a & 0xFFFF, data.data() + i, static_cast<int>(std::min<size_t>(16, data.size() - i)));
    }
    record(1, 0, nullptr, 0);
    return t;
}

std::vector<uint8_t> Motif(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>((i * 37 + i / 256) & 0xFF);
    return v;
}

class FlashTest : public FpgaTest {
protected:
    void SetUp() override {
        FpgaTest::SetUp();
        ASSERT_TRUE(CopyAssetsToRoot(root()));
        INIT_ECRAN_SANS_X();
        DEFINI_COULEUR();
        INIT_GLOBAL_UTF_8();
        Start();
        Emulation = 0;
        Debug_VKR7395 = 0;
        Simul_Voie = 0;
        PageRelease = 0;
        ResultatFlashXil = 0;
        TabMessage = nullptr;
    }
    void TearDown() override {
        LIBERER_ECRAN();
        Emulation = 0;
        Debug_VKR7395 = 0;
        Simul_Voie = 0;
        PageRelease = 0;
        FpgaTest::TearDown();
    }
    void Image(const std::string& texte) {
        WriteHostFile(host("/root/vkr7395/zudazi/xil_vkr7395.mcs"), texte);
    }
    int LignesLog() {
        const std::string log = Lire(host(cFichierLog));
        int n = 0;
        for (char c : log) n += c == '\n';
        return n;
    }
};

TEST(ImageXil, ShippedImageConvertsToObjcopysBinary) {
    const std::string dir = VKR_XIL_IMAGE_DIR;
    const std::string texte = Lire(dir + "/xil_vkr7395.mcs");
    const std::string binaire = Lire(dir + "/xil_vkr7395.bin");
    ASSERT_FALSE(texte.empty());
    std::string erreur;
    const long n = CONVERTIR_HEX_XIL(texte, &erreur);
    ASSERT_EQ(n, static_cast<long>(binaire.size())) << erreur;
    EXPECT_EQ(std::string(TabfichierXil_Resul.begin(), TabfichierXil_Resul.begin() + n), binaire);
}

TEST(ImageXil, LengthEndsAtTheLastDataRecordAndDigitsMayBeLowerCase) {
    // Last 16-byte record at 0x16A9F0.
    std::string texte = Ihex(Motif(0x40), 0x16A9F0 - 0x30);
    for (char& c : texte) c = static_cast<char>(std::tolower(c));
    std::string erreur;
    EXPECT_EQ(CONVERTIR_HEX_XIL(texte, &erreur), 0x16AA00) << erreur;
    EXPECT_EQ(TabfichierXil_Resul[0x16A9F0], Motif(0x40)[0x30]);
    EXPECT_EQ(TabfichierXil_Resul[0x16A9BF], 0xFF);
    // A segment record (type 02) counts in units of 16 bytes.
    EXPECT_EQ(CONVERTIR_HEX_XIL(":020000021000EC\r\n:0100000042BD\r\n:00000001FF\r\n", &erreur), 0x10001) << erreur;
    EXPECT_EQ(TabfichierXil_Resul[0x10000], 0x42);
}

TEST_F(FlashTest, UnsoundImagesAreRefusedBeforeAnyFlashCommand) {
    const std::string bon = Ihex(Motif(64));
    const struct {
        const char* nom;
        std::string texte;
    } cas[] = {
        {"checksum", ":10000000000102030405060708090A0B0C0D0E0F79\r\n:00000001FF\r\n"},
        {"address", ":02000004005B9D\r\n:018D800000F2\r\n:00000001FF\r\n"},   // byte 6,000,000
        {"type", ":0400000300000000F9\r\n" + bon},
        {"truncated", bon.substr(0, bon.size() / 2)},
        {"not hex", ":10000000000102030405060708090A0B0C0D0E0G78\r\n:00000001FF\r\n"},
        {"count", ":0F000000000102030405060708090A0B0C0D0E0F79\r\n:00000001FF\r\n"},
    };
    PageRelease = 1;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Image(c.texte);
        WriteHostFile(host(cFichierLog), "");
        dev.ClearFlashCommands();
        TabMessage = nullptr;
        CHANGE_SPI_XILINX_Tot(0);
        EXPECT_TRUE(dev.FlashCommands().empty());
        EXPECT_EQ(ResultatFlashXil, 2);
        EXPECT_EQ(TabMessage, &Tab_FichierFPGAInvalide);
        EXPECT_NE(Lire(host(cFichierLog)).find("invalide"), std::string::npos);
        EXPECT_EQ(LignesLog(), 3);   // date, "transfert xilinx", the refusal
        EXPECT_EQ(Emulation, 0);
    }
}

TEST_F(FlashTest, WholeUpdateErasesProgramsEveryPageAndReadsBack) {
    const std::vector<uint8_t> data = Motif(1000);
    Image(Ihex(data));
    dev.SetFlash(std::vector<uint8_t>(4096, 0x00));   // an old design
    CHANGE_SPI_XILINX_Tot(0);
    EXPECT_EQ(ResultatFlashXil, 1);
    EXPECT_EQ(Emulation, 1);
    EXPECT_EQ(TabMessage, &Tab_Modif_Ethernet);
    const std::vector<uint8_t> flash = dev.Flash();
    EXPECT_TRUE(std::equal(data.begin(), data.end(), flash.begin()));
    EXPECT_EQ(flash[1000], 0xFF);
    EXPECT_EQ(flash[4095], 0xFF);   // erased first
    // Write enable, erase, polls; then write enable before every page up to n + 127.
    const std::vector<uint8_t> cmd = dev.FlashCommands();
    ASSERT_GE(cmd.size(), 3u);
    EXPECT_EQ(cmd[0], 0x06);
    EXPECT_EQ(cmd[1], 0x60);
    int pages = 0;
    for (size_t i = 0; i < cmd.size(); ++i) {
        if (cmd[i] != 0x02) continue;
        ++pages;
        EXPECT_EQ(cmd[i - 1], 0x06) << i;
    }
    EXPECT_EQ(pages, 5);   // 0, 256, 512, 768 and 1024 <= 1000 + 127
    EXPECT_EQ(cmd.back(), 0x0B);   // read back in fast reads
}

TEST_F(FlashTest, FailuresShowTheFailureNotTheRestartNotice) {
    Image(Ihex(Motif(600)));
    dev.SetFlashWrongBit(300, 3);
    CHANGE_SPI_XILINX_Tot(0);
    EXPECT_EQ(ResultatFlashXil, 3);
    EXPECT_EQ(TabMessage, &Tab_EchecTransfertFPGA);
    EXPECT_STREQ(POS_MESS_C(Tab_EchecTransfertFPGA.Message, 0), "\xC9" "chec transfert FPGA");   // ISO 8859-1
    EXPECT_NE(Lire(host(cFichierLog)).find("relecture"), std::string::npos);

    // A flash that never leaves busy: the erase wait gives up after 120 s of the clock.
    dev.SetFlashWrongBit(-1, 0);
    dev.SetFlashBusyReads(-1);
    TabMessage = nullptr;
    const int64_t debut = MonoMicros();
    CHANGE_SPI_XILINX_Tot(0);
    EXPECT_EQ(ResultatFlashXil, 3);
    EXPECT_EQ(TabMessage, &Tab_EchecTransfertFPGA);
    EXPECT_GE(MonoMicros() - debut, 120000000);
    EXPECT_LT(MonoMicros() - debut, 130000000);
}

TEST_F(FlashTest, StartUpDecision) {
    Image(Ihex(Motif(300)));
    struct Cas {
        const char* nom;
        char debug, emulation, externe;
        uint32_t design, release;
        bool marqueur;
        bool miseAJour;
        char emulationApres, debugApres, simulApres;
    };
    const Cas cas[] = {
        {"debug", 1, 0, 0, 40, 20, false, false, 0, 1, 0},
        {"emulation", 0, 1, 0, 40, 20, false, false, 1, 0, 0},
        {"old design", 0, 0, 0, 40, 21, false, true, 1, 0, 0},
        {"marker", 0, 0, 0, 41, 21, true, true, 1, 0, 0},
        {"release 20, head", 0, 0, 0, 41, 20, false, false, 1, 1, 1},
        {"release 20, printer", 0, 0, 1, 41, 20, false, false, 0, 0, 0},
        {"release 21", 0, 0, 0, 41, 21, false, false, 0, 0, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Debug_VKR7395 = c.debug;
        Emulation = c.emulation;
        ImprimanteExterne = c.externe;
        Simul_Voie = 0;
        VersionXilinx = c.design;
        dev.SetReleaseVersion(c.release);
        if (c.marqueur) WriteHostFile(host("/root/modxil"), "");
        dev.ClearFlashCommands();
        CHANGE_SPI_XILINX();
        EXPECT_EQ(!dev.FlashCommands().empty(), c.miseAJour);
        EXPECT_EQ(Emulation, c.emulationApres);
        EXPECT_EQ(Debug_VKR7395, c.debugApres);
        EXPECT_EQ(Simul_Voie, c.simulApres);
        EXPECT_FALSE(HostFileExists(host("/root/modxil")));
    }
    ImprimanteExterne = 0;
    VersionXilinx = VersionXilinxOK;
}

}  // namespace
