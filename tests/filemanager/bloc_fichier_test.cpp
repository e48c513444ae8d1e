// Block and file navigation: the previous / next recording of a folder, and the take-over of the
// set-up a recording carries (a header pointing outside the file changes nothing).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/coherence.h"
#include "core/onoff.h"
#include "display/ligne_status.h"
#include "display/temps_textes.h"
#include "filemanager/bloc_fichier.h"
#include "storage/entete.h"
#include "storage/gabarit.h"
#include "storage/storage_fixture.h"

namespace {

// The fixture adds one folder and a builder of small recordings to the storage fixture. Paths are
// kept as the program sees them and go through host() only where a test touches the disk itself.
class BlocFichierTest : public StockageTest {
 protected:
    void SetUp() override {
        StockageTest::SetUp();
        std::filesystem::create_directories(host("/var/ftp/HD/essais"));
    }
    // A recording of channel 0 with the current set-up and scripts in its header.
    std::string Enregistrement(const char* nom, int rows) {
        // The header is built from the globals as they stand at the call. BlocCourant is cleared
        // here, so channel 0 is the one channel in it, but Config is taken as the caller left it:
        // set Config before calling.
        std::memset(&BlocCourant, 0, sizeof BlocCourant);
        AJOUT_ONOFF(&BlocCourant.OnOffREC, 0);
        BlocCourant.SauveEchant = 100;
        std::vector<char> entete(cTailleMaxEntete);
        const int32_t l = CALCUL_ENTETE_TOTAL(entete.data(), 0, 0);
        std::string data(entete.data(), static_cast<size_t>(l));
        // Two bytes per row, one 16-bit sample of the single channel: 100 rows add 200 bytes right
        // behind the l bytes the header really uses.
        data.append(static_cast<size_t>(rows) * 2, '\1');
        const std::string chemin = std::string("/var/ftp/HD/essais/") + nom;
        // EXPECT is needed here because ASSERT works only in functions returning void.
        EXPECT_TRUE(WriteHostFile(host(chemin.c_str()), data));
        return chemin;
    }
};

TEST_F(BlocFichierTest, NextAndPreviousInNameOrderNeverAFolder) {
    // The last two names are decoys: neither ends in ".rec", so neither may be proposed.
    for (const char* n : {"C.rec", "A.rec", "B.rec", "notes.txt", "B.rec.old"})
        ASSERT_TRUE(WriteHostFile(host((std::string("/var/ftp/HD/essais/") + n).c_str()), "x"));
    std::filesystem::create_directories(host("/var/ftp/HD/essais/D.rec"));
    // suivant is 1 for the next name and 0 for the previous. At either end the current name comes
    // back. It need not exist on disk: "Ab.rec" sorts after "A.rec" and before "B.rec", so its
    // next is "B.rec".
    struct Cas {
        const char* courant;
        char suivant;
        const char* attendu;
    } cas[] = {
        {"B.rec", 1, "C.rec"}, {"C.rec", 1, "C.rec"}, {"B.rec", 0, "A.rec"},
        {"A.rec", 0, "A.rec"}, {"A.rec", 1, "B.rec"}, {"Ab.rec", 1, "B.rec"},
    };
    for (const Cas& c : cas) {
        char choisi[256];
        CHOISIR_FICHIER_VOISIN("/var/ftp/HD/essais", c.courant, c.suivant, choisi, sizeof choisi);
        EXPECT_STREQ(choisi, c.attendu) << c.courant << " " << int(c.suivant);
    }
    // Power analysis looks for ".Rec".
    ASSERT_TRUE(WriteHostFile(host("/var/ftp/HD/essais/E.Rec"), "x"));
    Config.Valid_Epa_1000 = 1;
    char choisi[256];
    CHOISIR_FICHIER_VOISIN("/var/ftp/HD/essais", "A.Rec", 1, choisi, sizeof choisi);
    EXPECT_STREQ(choisi, "E.Rec");
    // Config is global and would carry the power mode into later tests.
    Config.Valid_Epa_1000 = 0;
}

TEST_F(BlocFichierTest, TakeOverLoadsTheCarriedSetUpOrNothing) {
    Config.TypeCnf = TYPE_CNF_7381_1;
    std::snprintf(Config.NomVoie[3], sizeof Config.NomVoie[3], "Carried");
    const std::string bon = Enregistrement("bon.rec", 100);
    // A recording whose scripts are said to lie past its end.
    std::string mauvais = ReadHostFile(host(bon.c_str()));
    t_Entete_REC7381 h;
    std::memcpy(&h, mauvais.data(), sizeof h);
    // This is the one field altered, so a refusal can come from nothing else in the header.
    h.PositionScripts = static_cast<int32_t>(mauvais.size()) + 1000;
    std::memcpy(&mauvais[0], &h, sizeof h);
    ASSERT_TRUE(WriteHostFile(host("/var/ftp/HD/essais/mauvais.rec"), mauvais));

    std::snprintf(Config.NomVoie[3], sizeof Config.NomVoie[3], "Current");
    // A byte copy of the whole set-up catches a change to any field, not just to the channel name.
    const std::vector<char> avant(reinterpret_cast<const char*>(&Config),
                                  reinterpret_cast<const char*>(&Config) + sizeof Config);
    std::snprintf(DernierFichierREC, sizeof DernierFichierREC, "/var/ftp/HD/essais/mauvais.rec");
    EXPECT_EQ(RECUP_CONFIG_SCRIPT_REC(1), 0);
    EXPECT_EQ(std::memcmp(avant.data(), &Config, sizeof Config), 0) << "the set-up is unchanged";
    // Not a recording at all.
    std::snprintf(DernierFichierREC, sizeof DernierFichierREC, "/var/ftp/HD/essais/notes.txt");
    EXPECT_EQ(RECUP_CONFIG_SCRIPT_REC(1), 0);

    std::snprintf(DernierFichierREC, sizeof DernierFichierREC, "%s", bon.c_str());
    // The good recording comes last, since loading it overwrites the set-up the refusals are
    // compared with.
    EXPECT_EQ(RECUP_CONFIG_SCRIPT_REC(1), 1);
    EXPECT_EQ(std::string(Config.NomVoie[3]).substr(0, 7), "Carried");
}

TEST_F(BlocFichierTest, GoNoGoStatusTexts) {
    std::memset(&Config.OnOffGabarit, 0, sizeof Config.OnOffGabarit);
    std::memset(&Config.OnOffPap, 0, sizeof Config.OnOffPap);
    char l0[128], l1[128];
    // No channel chosen: the title alone.
    TEXTES_STATUS_GABARIT(l0, l1, sizeof l0);
    EXPECT_STREQ(l0, "Channels for Go NoGo:");
    EXPECT_STREQ(l1, "");
    // Channel 14 chosen and recorded: its label.
    AJOUT_ONOFF(&Config.OnOffGabarit, 13);
    // Bits count from 0, so 13 is channel 14.
    AJOUT_ONOFF(&Config.OnOffPap, 13);
    char nom[64];
    // The expected label comes from the program's own naming routine, so the test holds whatever
    // name the set-up gives the channel.
    CALCUL_NOM_VOIE(nom, 13);
    TEXTES_STATUS_GABARIT(l0, l1, sizeof l0);
    EXPECT_EQ(std::string(l0), std::string("Channels for Go NoGo: ") + nom);
    EXPECT_STREQ(l1, "");
    // Not recorded: the error on the first line, the reason on the second.
    ENLEVE_ONOFF(&Config.OnOffPap, 13);
    TEXTES_STATUS_GABARIT(l0, l1, sizeof l0);
    EXPECT_STREQ(l0, "Channels for Go NoGo: Error :");
    EXPECT_STREQ(l1, "Some channels are not recorded");
}

}  // namespace
