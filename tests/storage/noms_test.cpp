// Automatic names over a real folder under the root (highest numbered name of the kind, the
// next name, the roll of the base, dated names, the 26-character cut) and the status lines of
// a recording.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/option_vars.h"
#include "app/ticks.h"
#include "core/onoff.h"
#include "display/ligne_status.h"
#include "power/epa_calcul.h"
#include "power/services_sup.h"
#include "storage/enreg_direct.h"
#include "platform/clock.h"
#include "storage_fixture.h"

namespace {

// Tests the name and status calls against global state: each test sets Config, ConfBase and the
// file globals by hand, makes the call, then reads the result back from other globals such as
// NomFichierCourant, NomFichierCourantAvecDrive or MessageStatus. A name takes two steps in a
// fixed order. The search leaves the highest existing name in NomFichierCourant, and
// CALCUL_NOM_DU_FICHIER then advances it and builds the full path. Values set in one step of a
// test stay in force for the next unless they are put back.
class NomsTest : public StockageTest {
 protected:
    void SetUp() override {
        StockageTest::SetUp();
        ConfBase.TypeDisque = 1;
        Config.AppelDriveRECTempsReel = 0;
        // Expected paths are /var/ftp/HD, then this folder with both its slashes, then the name
        // and extension.
        std::snprintf(Config.DirectoryRECTempsReel, 256, "/essais/");
        std::filesystem::create_directories(host("/var/ftp/HD/essais"));
        std::snprintf(Config.NomFicAuto, sizeof Config.NomFicAuto, "TEST");
        Config.ModeAcqui = 1;
        Config.ModeFichier = 1;
    }
    // Replaces the whole content of the folder, so files from an earlier case cannot raise the
    // highest number. An entry ending in '/' becomes a directory, which lets a case offer a folder
    // named like a recording.
    void Fichiers(std::initializer_list<const char*> noms) {
        std::filesystem::remove_all(host("/var/ftp/HD/essais"));
        std::filesystem::create_directories(host("/var/ftp/HD/essais"));
        for (const char* n : noms) {
            const std::string p = host("/var/ftp/HD/essais/") + n;
            if (p.back() == '/')
                std::filesystem::create_directories(p);
            else
                WriteHostFile(p, "x");
        }
    }
};

TEST_F(NomsTest, NextNameIsPastTheHighestOfItsKind) {
    const struct {
        const char* name;
        // The list does not own its strings' array. Brace initialisation of this local table keeps
        // that array alive as long as the table, but a row copied out of it would not.
        std::initializer_list<const char*> files;
        char texte;
        const char* base;
        // Result of the search alone, without extension. With no match it is number 0000, so the
        // first file gets 0001.
        const char* highest;
        const char* path;
        // The base as left in Config. It changes only when the number passes 9999: the last
        // character moves on by one, so TEST becomes TESU. A character replaced in the file name,
        // as in A:B giving A_B, stays unchanged here.
        const char* baseAfter;
    } cases[] = {
        {"binary: .rec in any case, .txt ignored",
         {"TEST0003.rec", "TEST0010.REC", "TEST0010.txt", "TEST0012.txt", "TEST0099.rec/",
          "TESX0050.rec", "TEST00500.rec", "TEST0020.rec.bak"},
         0, "TEST", "TEST0010", "/var/ftp/HD/essais/TEST0011.rec", "TEST"},
        {"text: .txt counts",
         {"TEST0003.rec", "TEST0010.REC", "TEST0010.txt", "TEST0012.TXT"},
         1, "TEST", "TEST0012", "/var/ftp/HD/essais/TEST0013.txt", "TEST"},
        {"empty folder", {}, 0, "TEST", "TEST0000", "/var/ftp/HD/essais/TEST0001.rec", "TEST"},
        {"after 9999 the base rolls and takes the highest name of the new base",
         {"TEST9999.rec", "TESU0004.rec", "TESU0002.rec"},
         0, "TEST", "TEST9999", "/var/ftp/HD/essais/TESU0004.rec", "TESU"},
        {"after 9999 with no name of the new base", {"TEST9999.rec"}, 0, "TEST", "TEST9999",
         "/var/ftp/HD/essais/TESU0000.rec", "TESU"},
        {"characters a name cannot hold", {"A_B0007.rec"}, 0, "A:B", "A_B0007",
         "/var/ftp/HD/essais/A_B0008.rec", "A:B"},
    };
    for (const auto& c : cases) {
        Fichiers(c.files);
        std::snprintf(Config.NomFicAuto, sizeof Config.NomFicAuto, "%s", c.base);
        Config.SaveFileTexte = c.texte;
        // Cleared so that the 1 expected below is known to come from this pass.
        BitRechercheNomDiffere = 0;
        RECHERCHE_NOM_AUTO();
        EXPECT_STREQ(NomFichierCourant, c.highest) << c.name;
        CALCUL_NOM_DU_FICHIER(0);
        EXPECT_STREQ(NomFichierCourantAvecDrive, c.path) << c.name;
        EXPECT_STREQ(Config.NomFicAuto, c.baseAfter) << c.name;
        EXPECT_EQ(BitRechercheNomDiffere, 1) << c.name;
    }

    // The next name prepared after opening is taken by the following file.
    Fichiers({"TEST0003.rec"});
    // The last table row left "A:B" as the base.
    std::snprintf(Config.NomFicAuto, sizeof Config.NomFicAuto, "TEST");
    Config.SaveFileTexte = 0;
    BitRechercheNomDiffere = 0;
    RECHERCHE_NOM_AUTO();
    CALCUL_NOM_DU_FICHIER(0);
    CALCUL_NOM_SUIVANT(0);
    EXPECT_STREQ(NomFichierCourant, "TEST0004");
    EXPECT_STREQ(NomFichierSuivant, "TEST0005");
    // The folder still holds only TEST0003, so a fresh scan would lead to TEST0004 again. Getting
    // TEST0005 shows that the prepared name was used, and that it was not advanced a second time.
    RECHERCHE_NOM_AUTOMAT();
    CALCUL_NOM_DU_FICHIER(0);
    EXPECT_STREQ(NomFichierCourantAvecDrive, "/var/ftp/HD/essais/TEST0005.rec");
}

TEST_F(NomsTest, BaseEndingInTheHighestCharacterRollsToZero) {
    Fichiers({});
    std::snprintf(Config.NomFicAuto, sizeof Config.NomFicAuto, "AB\xFF");
    // The literal is split because a hex escape takes in every hex digit that follows; written in
    // one piece, the 9s would become part of \xFF.
    std::snprintf(NomFichierCourant, sizeof NomFichierCourant, "AB\xFF" "9999");
    CALCUL_NOM_SUIVANT(0);
    EXPECT_STREQ(Config.NomFicAuto, "AB0");
    EXPECT_STREQ(NomFichierSuivant, "AB00000");
    EXPECT_STREQ(NomFichierCourant, "AB\xFF" "9999") << "the name in use is kept";
    // A blank or an underscore at the end rolls to '0' too; '/' is skipped.
    const struct {
        // The test applies to the character after the increment, not to the one given: '^' + 1 is
        // '_' and '.' + 1 is '/', so both become '0', while ' ' + 1 is '!' and '-' + 1 is '.',
        // which are kept.
        const char* base;
        const char* after;
    } cases[] = {{"A ", "A!"}, {"A^", "A0"}, {"A.", "A0"}, {"A-", "A."}};
    for (const auto& c : cases) {
        std::snprintf(Config.NomFicAuto, sizeof Config.NomFicAuto, "%s", c.base);
        std::snprintf(NomFichierCourant, sizeof NomFichierCourant, "%s9999", c.base);
        CALCUL_NOM_SUIVANT(0);
        EXPECT_STREQ(Config.NomFicAuto, c.after) << c.base;
    }
}

TEST_F(NomsTest, DatedNamesAndTheTwentySixCharacterCut) {
    // The expected text is in UTC, so the zone is fixed before any date is formatted.
    setenv("TZ", "UTC", 1);
    InstallManualClock(0, 1710498153123000LL);  // 2024-03-15 10:22:33.123 UTC
    Valid_Millisec = 1;
    char nom[32];
    // The last argument picks the F0 or S0 ending; a second argument of 1 leaves the ending out.
    CALCUL_NOM_PAR_DATE(nom, 0, 0);
    EXPECT_STREQ(nom, "24_03_15_10_22_33_123_F0");
    CALCUL_NOM_PAR_DATE(nom, 0, 1);
    EXPECT_STREQ(nom, "24_03_15_10_22_33_123_S0");
    CALCUL_NOM_PAR_DATE(nom, 1, 0);
    EXPECT_STREQ(nom, "24_03_15_10_22_33_123");

    // A dated name is the date itself: no number is advanced.
    Fichiers({"24_03_15_10_22_33_123_F0.rec"});
    ConfBase.NomParDate = 1;
    BitRechercheNomDiffere = 0;
    RECHERCHE_NOM_AUTO();
    EXPECT_STREQ(NomFichierCourant, "24_03_15_10_22_33_123_F0");
    CALCUL_NOM_DU_FICHIER(0);
    EXPECT_STREQ(NomFichierCourantAvecDrive, "/var/ftp/HD/essais/24_03_15_10_22_33_123_F0.rec");
    EXPECT_EQ(BitRechercheNomDiffere, 0);

    // 30 characters: the cut keeps the 26 letters and drops 1234. NomParDate is still 1, so no
    // number is added to the name.
    std::snprintf(NomFichierCourant, sizeof NomFichierCourant, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
    CALCUL_NOM_DU_FICHIER(0);
    EXPECT_STREQ(NomFichierCourantAvecDrive, "/var/ftp/HD/essais/ABCDEFGHIJKLMNOPQRSTUVWXYZ.rec");
    Config.Valid_Epa_1000 = 1;
    CALCUL_NOM_DU_FICHIER(0);
    EXPECT_STREQ(NomFichierCourantAvecDrive, "/var/ftp/HD/essais/ABCDEFGHIJKLMNOPQRSTUVWXYZ.Rec");
    // Clock and TZ belong to the whole process and would carry over into later tests. A failed
    // EXPECT does not leave the function, so these lines still run.
    InstallRealClock();
    unsetenv("TZ");
}

TEST_F(NomsTest, NoSearchWhileATraceOrAnAcquisitionRuns) {
    Fichiers({"TEST0010.rec"});
    // A marker no search could produce: if a search ran, TEST0010 would replace it.
    std::snprintf(NomFichierCourant, sizeof NomFichierCourant, "AVANT");
    ConfBase.AcquisTrans = cAcqTransApresDecl;
    RECHERCHE_NOM_AUTO();
    EXPECT_STREQ(NomFichierCourant, "AVANT");
    // With the acquisition stopped as well, the running trace is the only thing left that can hold
    // back the search.
    Config.ModeAcqui = 0;
    ConfBase.AcquisTrans = cAcquisTransArret;
    ConfBase.EtatTracer = cTracer_EnCours;
    RECHERCHE_NOM_AUTO();
    EXPECT_STREQ(NomFichierCourant, "AVANT");
    // No file written (neither file mode nor disk saving): the medium is chosen, no search.
    ConfBase.EtatTracer = cTracer_Arret;
    Config.ModeFichier = 0;
    ConfBase.TypeDisque = 0;
    RECHERCHE_NOM_AUTO();
    EXPECT_EQ(ConfBase.TypeDisque, 1);
    EXPECT_STREQ(NomFichierCourant, "AVANT");
}

TEST_F(NomsTest, StatusLinesOfARecording) {
    RectStatus = {};
    // Both pointers refer to the message buffers themselves, so they show the new text after each
    // call.
    const char* l0 = MessageStatus[0];
    const char* l1 = MessageStatus[1];
    CALCUL_STATUS_FICHIER(0, 1);
    EXPECT_STREQ(l0, "Open");
    CALCUL_STATUS_FICHIER(0, 2);
    EXPECT_STREQ(l0, "Close");
    StatusFloppy = 0;
    CALCUL_STATUS_FICHIER(0, 0);
    EXPECT_STREQ(l0, "");
    EXPECT_STREQ(l1, "");

    // Recording: the name and the speed, then the samples written and the time left.
    StatusFloppy = cStatusOK;
    std::snprintf(NomFichierCourant, sizeof NomFichierCourant, "TEST0011");
    VraiEchantRec = c200usec;
    NombreVoieFloppy = 3;
    NombreDisqueSauverTotal = 3000;
    // 6000000 bytes over 3 channels of 2 bytes make 1000000 rows, and at 200 µs each that is 200
    // s, or 3min20s. The 3000 samples already written, over 3 channels, give 1.000 ks.
    EspaceLibre = 6000000;
    Config.LimitTotalFile = 1;
    CALCUL_STATUS_FICHIER(0, 0);
    EXPECT_STREQ(l0, "TEST0011  (200\xB5s) ");
    EXPECT_STREQ(l1, "1.000 ks Rest:3min20s");
    // A length limit closer than the free space; a text file fits ten times fewer rows.
    Config.LimitTotalFile = 0;
    // 30000 samples remain before the limit, which is 10000 rows of 200 µs, or 2 s.
    MaxNombreDisqueSauverTotal = 3000 + 3 * 10000;
    CALCUL_STATUS_FICHIER(0, 0);
    EXPECT_STREQ(l1, "1.000 ks Rest:2.000 s");
    Config.LimitTotalFile = 1;
    AppelFileTexte = 1;
    CALCUL_STATUS_FICHIER(0, 0);
    EXPECT_STREQ(l1, "1.000 ks Rest:20.00 s");
    AppelFileTexte = 0;
    // Re-arming with a total time; the external clock.
    Config.DeclRearme = 1;
    Config.Valid_TempsTotalAcq = 1;
    VraiTempsTotalAcq = 12000;  // 60 s of 5 ms ticks
    Config.HorlogeRECExt = 1;
    CALCUL_STATUS_FICHIER(0, 0);
    EXPECT_STREQ(l0, "TEST0011  (External) ");
    EXPECT_STREQ(l1, "1.000 ks Rest:0s (Total:1min00s)");
    Config.HorlogeRECExt = 0;
    Config.DeclRearme = 0;
    // Network analysis: an overflow shows once, in red; an unlocked network frequency stays.
    // An open slow-acquisition file adds its own line below, in samples per channel.
    Config.Valid_Epa_1000 = 1;
    DepassementCAN = 1;
    Prob_Freq[0] = 0;
    FichierLentOuvert = 1;
    std::snprintf(NomFichierLentAvecDrive, sizeof NomFichierLentAvecDrive, "/var/ftp/HD/LENT0002.rec");
    std::memset(&Config.OnOffFicPlus, 0, sizeof Config.OnOffFicPlus);
    AJOUT_ONOFF(&Config.OnOffFicPlus, 0);
    AJOUT_ONOFF(&Config.OnOffFicPlus, 4);
    // Counts as a third column beside channels 0 and 4, hence 7500 samples shown as 2.500 ks.
    Config.OnOffFicPlus.VarVoieSup = 1;
    PositionFichierLent = 3 * 2500;
    CALCUL_STATUS_FICHIER(0, 0);
    EXPECT_STREQ(MessageStatus[2], "  Over Range");
    EXPECT_EQ(CouleurErreurEPA, 2);
    // The call clears the overflow flag after showing it, so the next call has no red line and the
    // slow file's line moves up from index 3 to 2.
    EXPECT_EQ(DepassementCAN.load(), 0);
    EXPECT_STREQ(MessageStatus[3], "LENT0002.rec (2.500 ks)");
    CALCUL_STATUS_FICHIER(0, 0);
    EXPECT_STREQ(MessageStatus[2], "LENT0002.rec (2.500 ks)") << "no red line left: no gap";
    EXPECT_EQ(CouleurErreurEPA, 255);
    Prob_Freq[0] = 1;
    CALCUL_STATUS_FICHIER(0, 0);
    EXPECT_STREQ(MessageStatus[2], "IMPOSSIBLE TO SYNCHRONIZE");
    EXPECT_EQ(CouleurErreurEPA, 2);
    Prob_Freq[0] = 0;
    Config.Valid_Epa_1000 = 0;
    FichierLentOuvert = 0;
    // A status rectangle away from the left edge: the second line one further down.
    RectStatus.X = 316;
    CALCUL_STATUS_FICHIER(0, 0);
    EXPECT_STREQ(l1, "");
    EXPECT_STREQ(MessageStatus[2], "1.000 ks Rest:3min20s");
    RectStatus.X = 0;

    // Errors: the code's text; an open recording asks the housekeeping to show it.
    const struct {
        char code;
        const char* text;
    } erreurs[] = {{2, "Write Protect"}, {3, "Disk Error"}, {4, "File already exist"},
                   {5, "Name error"},    {6, "Full File"},  {7, "Disk Full"}, {9, "Disk Full"}};
    SauvegardeFloppyEnCours = 2;
    for (const auto& e : erreurs) {
        StatusFloppy = e.code;
        // Reset on each pass, so the 100 must come from this call.
        AttenteDisqueErreur = 0;
        CALCUL_STATUS_FICHIER(0, 0);
        EXPECT_STREQ(l0, e.text) << int(e.code);
        EXPECT_EQ(AttenteDisqueErreur.load(), 100u) << int(e.code);
    }
    SauvegardeFloppyEnCours = 0;
    AttenteDisqueErreur = 0;
    // StatusFloppy still holds error 9; only the closed recording keeps the counter at 0.
    CALCUL_STATUS_FICHIER(0, 0);
    EXPECT_EQ(AttenteDisqueErreur.load(), 0u);
}

}  // namespace
