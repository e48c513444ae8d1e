// Saving: only the changed span reaches the file, msync starts on a page boundary, nothing is
// written while saving is off; the acquisition state goes through its deferred save.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/board_slots.h"
#include "core/config_store.h"
#include "core/type.h"
#include "core/variable.h"
#include "platform/sysio.h"
#include "store_fixture.h"

namespace {

using SaveTest = StoreTest;

TEST_F(SaveTest, TwoChangesAreWrittenAsOneSpanSyncedFromThePageStart) {
    RECUP_CONF_TOTAL();
    SAUVE_GLOBAL();
    const std::vector<uint8_t> avant = Lire(M_Config);
    ClearLastMsync();

    reinterpret_cast<uint8_t*>(&Config)[10] ^= 0x41;
    reinterpret_cast<uint8_t*>(&Config)[15000] ^= 0x42;
    SAUVE_GLOBAL();

    const std::vector<uint8_t> apres = Lire(M_Config);
    std::vector<size_t> changes;
    for (size_t i = 0; i < apres.size(); ++i)
        if (apres[i] != avant[i]) changes.push_back(i);
    EXPECT_EQ(changes, (std::vector<size_t>{10, 15000}));
    const tZoneSauvee zone = DerniereZoneConfig();
    EXPECT_EQ(zone.Premier, 10);
    EXPECT_EQ(zone.Dernier - zone.Premier + 1, 14991);
    // ValidNomConfigCourante was already 0: the base image did not change, so the last msync
    // is the set-up image's.
    const MsyncRecord m = LastMsync();
    EXPECT_EQ(m.mappedLength, 17000);
    EXPECT_EQ(m.offset, 0);
    EXPECT_GT(m.offset + m.length, 15000);
    EXPECT_EQ(Lire(M_ConfBase)[24], 0);
    EXPECT_EQ(Lire(M_ConfBase)[25], 0);
}

TEST_F(SaveTest, SpanIsExactAroundCompareBlockEdges) {
    RECUP_CONF_TOTAL();
    SAUVE_GLOBAL();
    struct Cas {
        long premier, dernier;
    };
    const Cas cas[] = {{0, 0}, {63, 64}, {64, 127}, {1, 16999}, {16935, 16936}, {16999, 16999}};
    uint8_t* image = reinterpret_cast<uint8_t*>(&Config);
    for (const Cas& c : cas) {
        image[c.premier] ^= 0xFF;
        if (c.dernier != c.premier) image[c.dernier] ^= 0xFF;
        SAUVE_GLOBAL();
        const tZoneSauvee z = DerniereZoneConfig();
        EXPECT_EQ(z.Premier, c.premier);
        EXPECT_EQ(z.Dernier, c.dernier);
        EXPECT_EQ(Lire(M_Config), std::vector<uint8_t>(image, image + sizeof Config));
    }
}

TEST_F(SaveTest, MsyncOfAChangePastTheFirstPageStartsOnItsPage) {
    RECUP_CONF_TOTAL();
    SAUVE_GLOBAL();
    reinterpret_cast<uint8_t*>(&Config)[9000] = 0x5A;
    SAUVE_GLOBAL();
    const MsyncRecord m = LastMsync();
    const long page = sysconf(_SC_PAGESIZE);
    EXPECT_EQ(m.offset % page, 0);
    EXPECT_EQ(m.offset, 9000 / page * page);
    EXPECT_EQ(m.offset + m.length, 9001);
}

TEST_F(SaveTest, NothingIsWrittenWhileSavingIsOffOrBeforeTheLoad) {
    // Before any load nothing is mapped: a save is a no-op and creates no file.
    Config.TypeCnf = 33;
    SAUVE_GLOBAL();
    EXPECT_FALSE(Existe(M_Config));

    RECUP_CONF_TOTAL();
    SAUVE_GLOBAL();
    const std::vector<uint8_t> conf = Lire(M_Config);
    const std::vector<uint8_t> base = Lire(M_ConfBase);
    ErreurFichierConfig = 1;
    Config.ModeAcqui = 1;
    ConfBase.Langue = 3;
    SAUVE_GLOBAL();
    EXPECT_EQ(Lire(M_Config), conf);
    EXPECT_EQ(Lire(M_ConfBase), base);
}

TEST_F(SaveTest, AcquisitionStateStoresEveryStepButStoppedToTriggered) {
    RECUP_CONF_TOTAL();
    SAUVE_GLOBAL();
    struct Cas {
        tAcquisTrans depuis, vers, attendu;
        int erreurs;
    };
    const Cas cas[] = {
        {cAcquisTransArret, cAcqTransApresDecl, cAcquisTransArret, 1},
        {cAcquisTransArret, cAcqTransAvantDecl, cAcqTransAvantDecl, 0},
        {cAcqTransAvantDecl, cAcqTransAttenteDecl, cAcqTransAttenteDecl, 0},
        {cAcqTransAttenteDecl, cAcqTransApresDecl, cAcqTransApresDecl, 0},
        {cAcqTransApresDecl, cAcqTransTermine, cAcqTransTermine, 0},
        {cAcqTransTermine, cAcquisTransArret, cAcquisTransArret, 0},
    };
    for (const Cas& c : cas) {
        ConfBase.AcquisTrans = c.depuis;
        SAUVE_GLOBAL();
        NbErrSav.store(0);
        Appel_Auxil_Sauve_Global.store(0);
        SAV_AcquisTrans(c.vers);
        EXPECT_EQ(ConfBase.AcquisTrans, c.attendu) << c.depuis << "->" << c.vers;
        EXPECT_EQ(NbErrSav.load(), c.erreurs) << c.depuis << "->" << c.vers;
        EXPECT_EQ(Appel_Auxil_Sauve_Global.load(), 1) << c.depuis << "->" << c.vers;
        // In the file at once, before the deferred save (a kill may come first), and after it.
        const auto Stocke = [&] {
            const std::vector<uint8_t> base = Lire(M_ConfBase);
            int32_t stocke;
            std::memcpy(&stocke, &base[4], 4);
            return stocke;
        };
        EXPECT_EQ(Stocke(), c.attendu) << c.depuis << "->" << c.vers << ", before the deferred save";
        AUXIL_SAUVE_GLOBAL();
        EXPECT_EQ(Appel_Auxil_Sauve_Global.load(), 0);
        EXPECT_EQ(Stocke(), c.attendu) << c.depuis << "->" << c.vers;
    }
    SAV_EtatTracer(cTracer_EnCours);
    AUXIL_SAUVE_GLOBAL();
    EXPECT_EQ(Lire(M_ConfBase)[12], cTracer_EnCours);
}

TEST_F(SaveTest, FunctionCountIsTakenAfterTheRepair) {
    std::vector<uint8_t> image(17000, 0);
    image[0] = 33;
    image[2] = 6;
    image[16214] = 50;   // NombreFonctionsActives out of range
    Ecrire(M_Config, image);
    RECUP_CONF_TOTAL();
    EXPECT_EQ(Config.NombreFonctionsActives, 1);
    EXPECT_EQ(NbVoieParCarte[7], 1);
    EXPECT_EQ(ConfBase.DebConfbase, 'F');
}

TEST_F(SaveTest, ResetRequestLoadsTheFactorySetUp) {
    std::vector<uint8_t> image(17000, 0);
    image[0] = 33;
    image[2] = 6;
    image[16214] = 4;
    image[100] = 0x77;
    Ecrire(M_Config, image);
    DemandeReinitialisation.store(1);
    RECUP_CONF_TOTAL();
    SAUVE_GLOBAL();
    const std::vector<uint8_t> conf = Lire(M_Config);
    EXPECT_EQ(conf[0], 33);
    EXPECT_EQ(conf[2], 6);
    EXPECT_EQ(conf[100], 0);
}

}  // namespace
