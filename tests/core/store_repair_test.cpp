// Start-up repair of the image files: a file of the wrong length is recreated once; a full or
// read-only disk switches saving off instead of looping, and never maps a short file.
#include <cerrno>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "core/config_store.h"
#include "platform/sysio.h"
#include "store_fixture.h"

namespace {

using RepairTest = StoreTest;

std::vector<uint8_t> Motif(size_t n, uint8_t graine) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(graine + i * 7);
    return v;
}

TEST_F(RepairTest, ShortBaseFileKeepsWhatWasReadAndTakesTheRestFromMemory) {
    const std::vector<uint8_t> lu = Motif(1139, 3);
    Ecrire(M_ConfBase, lu);
    reinterpret_cast<uint8_t*>(&ConfBase)[1139] = 0xC3;
    RECUP_CONFBASE();
    EXPECT_EQ(ErreurFichierConfig, 0);
    ASSERT_NE(ConfBaseFichier, nullptr);
    std::vector<uint8_t> attendu = lu;
    attendu.push_back(0xC3);
    EXPECT_EQ(Lire(M_ConfBase), attendu);
    EXPECT_EQ(std::memcmp(&ConfBase, attendu.data(), 1140), 0);
}

TEST_F(RepairTest, WrongLengthOrTypeOfTheSetUpFileGivesTheFactorySetUp) {
    struct Cas {
        const char* quoi;
        std::vector<uint8_t> fichier;
    };
    std::vector<uint8_t> court = Motif(16999, 33);
    court[0] = 33;
    court[1] = 0;
    std::vector<uint8_t> type7(17000, 0x11);
    type7[0] = 7;
    type7[1] = 0;
    const Cas cas[] = {{"16,999 bytes", court}, {"type 7", type7}};
    for (const Cas& c : cas) {
        ResetStore();
        Ecrire(M_Config, c.fichier);
        RECUP_CONF_TOTAL();
        EXPECT_EQ(ErreurFichierConfig, 0) << c.quoi;
        ASSERT_NE(ConfigFichier, nullptr) << c.quoi;
        const std::vector<uint8_t> f = Lire(M_Config);
        ASSERT_EQ(f.size(), 17000u) << c.quoi;
        EXPECT_EQ(f[0], 33) << c.quoi;
        EXPECT_EQ(f[1], 0) << c.quoi;
        EXPECT_EQ(f[2], 6) << c.quoi;
        EXPECT_EQ(f[100], 0) << c.quoi;   // nothing of the bad file survives
    }
}

TEST_F(RepairTest, FullDiskDuringRecreationSwitchesSavingOffWithoutMapping) {
    Ecrire(M_ConfBase, Motif(1139, 9));
    AddFaultRule("confbase.bin", FaultOp::Write, ENOSPC, 100);
    RECUP_CONF_TOTAL();   // returns: one recreation only
    EXPECT_EQ(ErreurFichierConfig, 1);
    EXPECT_EQ(ConfBaseFichier, nullptr);
    EXPECT_EQ(ConfigFichier, nullptr);
    // The in-memory base keeps what was read before the file was deleted. The load then
    // repairs the fields it checks (language, backlight, windows, folders), so compare the
    // text areas no repair touches: the old set-up name, the upper text and the set-up folder.
    const std::vector<uint8_t> lu = Motif(1139, 9);
    const uint8_t* memoire = reinterpret_cast<uint8_t*>(&ConfBase);
    EXPECT_EQ(std::memcmp(memoire + 26, lu.data() + 26, 168 - 26), 0);
    EXPECT_EQ(std::memcmp(memoire + 173, lu.data() + 173, 429 - 173), 0);
    ClearFaultRules();
    const std::vector<uint8_t> base = Lire(M_ConfBase);
    SAUVE_GLOBAL();
    EXPECT_EQ(Lire(M_ConfBase), base);
}

TEST_F(RepairTest, ReadOnlyDiskLeavesTheFilesUntouchedAndRunsOnTheirContent) {
    RECUP_CONF_TOTAL();
    Config.CouleurVoie[2] = 0x00C0FFEE;
    ConfBase.Langue = 4;
    SAUVE_GLOBAL();
    ResetStore();
    const std::vector<uint8_t> conf = Lire(M_Config);
    const std::vector<uint8_t> base = Lire(M_ConfBase);

    for (FaultOp op : {FaultOp::OpenReadWrite, FaultOp::Create, FaultOp::Unlink})
        AddFaultRule("root/vkr7395", op, EROFS);
    RECUP_CONF_TOTAL();
    EXPECT_EQ(ErreurFichierConfig, 1);
    EXPECT_EQ(ConfigFichier, nullptr);
    EXPECT_EQ(Config.CouleurVoie[2], 0x00C0FFEE);
    EXPECT_EQ(ConfBase.Langue, 4);
    Config.CouleurVoie[2] = 1;
    SAUVE_GLOBAL();
    ClearFaultRules();
    EXPECT_EQ(Lire(M_Config), conf);
    EXPECT_EQ(Lire(M_ConfBase), base);
}

TEST_F(RepairTest, UndeletableWrongLengthFileIsNeverMapped) {
    Ecrire(M_Config, Motif(16000, 1));
    AddFaultRule("conf_vkr7395.cnf", FaultOp::Unlink, EACCES);
    RECUP_CONF_TOTAL();
    EXPECT_EQ(ErreurFichierConfig, 1);
    EXPECT_EQ(ConfigFichier, nullptr);
    ClearFaultRules();
    EXPECT_EQ(Lire(M_Config), Motif(16000, 1));
    EXPECT_EQ(Config.TypeCnf, 33);   // the program runs on the factory set-up in memory
}

}  // namespace
