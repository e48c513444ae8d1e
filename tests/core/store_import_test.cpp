// Set-up import and export: a .cnf written by the store reads back byte for byte; files that
// hold no usable image are refused with nothing changed; short files never feed unread
// buffer into the scripts.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "core/config_store.h"
#include "core/type.h"
#include "platform/calllog.h"
#include "platform/sysio.h"
#include "storage/services.h"
#include "store_fixture.h"
#include "support/canned.h"
#include "support/temproot.h"
#include "ui/sound.h"

namespace {

using ImportTest = StoreTest;

std::vector<uint8_t> Octets(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return std::vector<uint8_t>(b, b + n);
}

TEST_F(ImportTest, ExportedFileImportsBackAndMarksTheNameValidUntilTheNextChange) {
    RECUP_CONF_TOTAL();
    // As at the end of the start-up: the storage folders have been visited and repaired once,
    // so the import finds them as they are.
    for (char disque : {0, 2, 1}) {
        ConfBase.TypeDisque = disque;
        ALLER_VER();
    }
    Config.CouleurVoie[5] = 0x00ABCDEF;
    std::memset(Script, 'x', sizeof Script);
    SAUVE_GLOBAL();
    ASSERT_EQ(SAUVE_FICHIER_CNF("/var/ftp/HD/demo.cnf"), 0);
    const std::vector<uint8_t> exporte = Lire("/var/ftp/HD/demo.cnf");
    ASSERT_EQ(exporte.size(), 74600u);
    EXPECT_EQ(std::vector<uint8_t>(exporte.begin(), exporte.begin() + 17000),
              Octets(&Config, sizeof Config));

    // Change the set-up and the scripts, then import the file back.
    Config.CouleurVoie[5] = 0;
    std::memset(Script, 'y', sizeof Script);
    SAUVE_GLOBAL();
    ASSERT_EQ(RECUP_CONF_EXTERNE("/var/ftp/HD/demo.cnf"), 0);
    EXPECT_EQ(Octets(&Config, sizeof Config),
              std::vector<uint8_t>(exporte.begin(), exporte.begin() + 17000));
    // The scripts come back with every line cut at 199 characters.
    std::vector<uint8_t> scriptsAttendus(exporte.begin() + 17000, exporte.end());
    for (size_t k = 199; k < scriptsAttendus.size(); k += 200) scriptsAttendus[k] = 0;
    EXPECT_EQ(Octets(Script, sizeof Script), scriptsAttendus);
    EXPECT_STREQ(ConfBase.NomConfigCourante, "demo");
    EXPECT_EQ(ConfBase.TypeDisque, 1);
    EXPECT_EQ(CallCount("SAUVEGARDE_SCRIPT"), 1);

    SAUVE_GLOBAL();
    std::vector<uint8_t> base = Lire(M_ConfBase);
    EXPECT_EQ(base[24], 0x34);
    EXPECT_EQ(base[25], 0x12);
    EXPECT_EQ(Lire(M_Config), Octets(&Config, sizeof Config));

    Config.ModeAcqui = 1;
    SAUVE_GLOBAL();
    base = Lire(M_ConfBase);
    EXPECT_EQ(base[24], 0);
    EXPECT_EQ(base[25], 0);
}

// Files that must be refused: result 1, and Config, scripts, name, flag and both files as before.
TEST_F(ImportTest, RefusedFilesChangeNothing) {
    struct Cas {
        const char* quoi;
        std::vector<uint8_t> fichier;   // empty: no file at all
    };
    std::vector<uint8_t> court(100, 0);
    court[0] = 0x21;
    court[2] = 0x06;
    std::vector<uint8_t> type7 = FichierCnf(6, 'q');
    type7[0] = 7;
    std::vector<uint8_t> ancienCourt(6899, 0);
    ancienCourt[0] = 15;
    std::vector<uint8_t> image16999 = FichierCnf(0, 0);
    image16999.resize(16999);
    const Cas cas[] = {
        {"missing file", {}},
        {"100 bytes starting 21 00 06", court},
        {"74,600 bytes of type 7", type7},
        {"6,899 bytes starting with 15", ancienCourt},
        {"type-33 image one byte short", image16999},
    };
    RECUP_CONF_TOTAL();
    std::strcpy(Config.NomAppareil, "KEEP");
    std::memset(Script, 's', sizeof Script);
    std::strcpy(ConfBase.NomConfigCourante, "before");
    SAUVE_GLOBAL();
    ConfBase.ValidNomConfigCourante = MOT_VALIDE;
    SAUVE_GLOBAL();
    const std::vector<uint8_t> config = Octets(&Config, sizeof Config);
    const std::vector<uint8_t> confbase = Octets(&ConfBase, sizeof ConfBase);
    const std::vector<uint8_t> scripts = Octets(Script, sizeof Script);
    const std::vector<uint8_t> fichierConfig = Lire(M_Config);
    const std::vector<uint8_t> fichierBase = Lire(M_ConfBase);

    for (const Cas& c : cas) {
        if (!c.fichier.empty()) Ecrire("/var/ftp/HD/refus.cnf", c.fichier);
        ClearCalls();
        EXPECT_EQ(RECUP_CONF_EXTERNE("/var/ftp/HD/refus.cnf"), 1) << c.quoi;
        EXPECT_EQ(Octets(&Config, sizeof Config), config) << c.quoi;
        EXPECT_EQ(Octets(&ConfBase, sizeof ConfBase), confbase) << c.quoi;
        EXPECT_EQ(Octets(Script, sizeof Script), scripts) << c.quoi;
        EXPECT_EQ(Lire(M_Config), fichierConfig) << c.quoi;
        EXPECT_EQ(Lire(M_ConfBase), fichierBase) << c.quoi;
        EXPECT_EQ(CallCount("ALLER_VER") + CallCount("SAUVEGARDE_SCRIPT") +
                      CallCount("LANCEMENT_TOUS_SCRIPTS"),
                  0)
            << c.quoi;
    }
}

// Accepted files: what is taken from the file and how the scripts are treated.
TEST_F(ImportTest, ScriptsAreTakenOnlyWhenFlaggedAndPresent) {
    struct Cas {
        const char* quoi;
        char vers;
        size_t longueur;
        bool scriptsDuFichier;
    };
    const Cas cas[] = {
        {"17,000 bytes, VersCnf 6: no script block to take", 6, 17000, false},
        {"74,600 bytes, VersCnf 0: scripts not flagged", 0, 74600, false},
        {"74,600 bytes, VersCnf 6: scripts taken", 6, 74600, true},
        {"74,599 bytes, VersCnf 6: block cut short", 6, 74599, false},
    };
    for (const Cas& c : cas) {
        ResetStore();
        RECUP_CONF_TOTAL();
        std::memset(Script, 'k', sizeof Script);
        std::vector<uint8_t> f = FichierCnf(c.vers, 'n');
        f.resize(c.longueur);
        Ecrire("/var/ftp/HD/setup.cnf", f);
        ClearCalls();
        ASSERT_EQ(RECUP_CONF_EXTERNE("/var/ftp/HD/setup.cnf"), 0) << c.quoi;
        EXPECT_EQ(Config.CouleurVoie[1], 0x00123456) << c.quoi;
        EXPECT_EQ(Config.FinConfig, 0x66) << c.quoi;
        const std::vector<uint8_t> scripts = Octets(Script, sizeof Script);
        if (c.scriptsDuFichier) {
            // Taken from the file, every line cut at 199 characters.
            for (size_t k = 0; k < scripts.size(); ++k)
                ASSERT_EQ(scripts[k], k % 200 == 199 ? 0 : 'n') << c.quoi << " byte " << k;
        } else {
            // The set-up's older formula channels became the scripts: nothing of the old ones is left.
            EXPECT_EQ(std::count(scripts.begin(), scripts.end(), 'k'), 0) << c.quoi;
            EXPECT_STREQ(Script[0][0], "function=0;") << c.quoi;
        }
        // Either way every engine is stopped and the scripts restarted once.
        EXPECT_EQ(CallCount("quit_moteur_script"), 24) << c.quoi;
        EXPECT_EQ(CallCount("LANCEMENT_TOUS_SCRIPTS"), 1) << c.quoi;
        EXPECT_EQ(CallCount("CONVERT_ANCIENNES_FONCTIONS"), c.scriptsDuFichier ? 0 : 1) << c.quoi;
        EXPECT_STREQ(ConfBase.NomConfigCourante, "setup") << c.quoi;
        EXPECT_EQ(ConfBase.ValidNomConfigCourante, MOT_VALIDE) << c.quoi;
    }
}

TEST_F(ImportTest, FollowOnSetUpPathIsBoundedByEachField) {
    RECUP_CONF_TOTAL();
    // Name filling all 27 bytes without a terminator: the path takes exactly those 27.
    std::strcpy(Config.DirectoryConfigSuiv, "/suite/");
    std::memset(Config.NomConfigSuiv, 'n', sizeof Config.NomConfigSuiv);
    std::vector<uint8_t> f = FichierCnf(6, 'z');
    std::filesystem::create_directories(host("/var/ftp/HD/suite"));
    Ecrire("/var/ftp/HD/suite/" + std::string(27, 'n') + ".cnf", f);
    RECUP_FILE_REARM();
    EXPECT_EQ(Config.CouleurVoie[1], 0x00123456);
    EXPECT_EQ(std::string(ConfBase.NomConfigCourante), std::string(26, 'n'));

    // Every field unterminated: the path is built without reading past any of them.
    std::memset(Config.DirectoryConfigSuiv, 'd', sizeof Config.DirectoryConfigSuiv);
    std::memset(Config.NomConfigSuiv, 'e', sizeof Config.NomConfigSuiv);
    Config.CouleurVoie[1] = 77;
    RECUP_FILE_REARM();   // no such file: nothing changes
    EXPECT_EQ(Config.CouleurVoie[1], 77);
}

// Folder and name fields of an imported set-up that would leave their base folder get their
// factory value; fields that stay inside are kept.
TEST_F(ImportTest, SetUpFoldersAndNamesThatLeaveTheirBaseFolderAreRepaired) {
    RECUP_CONF_TOTAL();
    struct Champ {
        const char* nom;
        size_t offset, taille;
        const char* hostile;
        const char* usine;   // the value after the import
        bool nomFichier;     // a file-name field (its last byte marks this generation)
    };
#define CHAMP(m) offsetof(tConfig_7381_1, m), sizeof(tConfig_7381_1::m)
    const Champ champs[] = {
        {"recording folder", CHAMP(DirectoryRECTempsReel), "/../../../etc/", "/FolderREC/", false},
        {"recording folder, inner climb", CHAMP(DirectoryRECTempsReel), "/a/../../b/", "/FolderREC/", false},
        {"recording folder, trailing climb", CHAMP(DirectoryRECTempsReel), "/a/..", "/FolderREC/", false},
        {"follow-on set-up folder", CHAMP(DirectoryConfigSuiv), "/../", "", false},
        {"picture folder", CHAMP(DirectoryBMP), "/../../", "", false},
        {"follow-on set-up name", CHAMP(NomConfigSuiv), "../../root/vkr7395/conf", "", false},
        {"follow-on set-up name ..", CHAMP(NomConfigSuiv), "..", "", false},
        {"picture name", CHAMP(NomFichierBMP), "/../../x", "", false},
        {"recording base name", CHAMP(NomFicAuto), "../up", "File_Record_", true},
        {"second recording base name", CHAMP(NomFicZuDazi), "a/b", "Second_File_", true},
        // Inside the base folder: kept.
        {"recording folder inside", CHAMP(DirectoryRECTempsReel), "/essais/..x/", "/essais/..x/", false},
        {"follow-on set-up name inside", CHAMP(NomConfigSuiv), "..suite", "..suite", false},
    };
#undef CHAMP
    // The folders kept exist on either medium (the import's folder walk cuts a missing one), the
    // stored folders are trusted (as after the start-up's walk), and the pictures the hostile
    // picture fields name exist outside the disk's base folder (a missing picture is forgotten).
    for (const char* m : {"/var/ftp/HD", "/cle"})
        for (const char* d : {"/FolderREC", "/essais/..x"}) std::filesystem::create_directories(host((std::string(m) + d).c_str()));
    for (char disque : {0, 2, 1}) {
        ConfBase.TypeDisque = disque;
        ALLER_VER();
    }
    ASSERT_TRUE(WriteHostFile(host("/var/.bmp"), "BM"));
    ASSERT_TRUE(WriteHostFile(host("/var/x.bmp"), "BM"));
    for (const Champ& c : champs) {
        std::vector<uint8_t> f = FichierCnf(6, 'z');
        std::memset(&f[c.offset], 0, c.taille);
        std::memcpy(&f[c.offset], c.hostile, std::strlen(c.hostile));
        if (c.nomFichier) f[c.offset + c.taille - 1] = 12;
        Ecrire("/var/ftp/HD/hostile.cnf", f);
        ASSERT_EQ(RECUP_CONF_EXTERNE("/var/ftp/HD/hostile.cnf"), 0) << c.nom;
        const char* champ = reinterpret_cast<const char*>(&Config) + c.offset;
        EXPECT_EQ(std::string(champ, strnlen(champ, c.taille)), c.usine) << c.nom;
    }
    // A follow-on set-up outside the disk's base folder is never loaded.
    std::vector<uint8_t> dehors = FichierCnf(6, 'z');
    Ecrire("/var/ftp/dehors.cnf", dehors);
    std::strcpy(Config.DirectoryConfigSuiv, "/../");
    std::strcpy(Config.NomConfigSuiv, "dehors");
    Config.CouleurVoie[1] = 77;
    RECUP_FILE_REARM();
    EXPECT_EQ(Config.CouleurVoie[1], 77);
    std::strcpy(Config.DirectoryConfigSuiv, "/");
    std::strcpy(Config.NomConfigSuiv, "../dehors");
    RECUP_FILE_REARM();
    EXPECT_EQ(Config.CouleurVoie[1], 77);
}

TEST_F(ImportTest, ShortWriteOfASetUpFileReportsTheErrorAndLeavesNoFile) {
    RECUP_CONF_TOTAL();
    AddFaultRule("full.cnf", FaultOp::Write, ENOSPC, 100);
    EXPECT_EQ(SAUVE_FICHIER_CNF("/var/ftp/HD/full.cnf"), ENOSPC);
    EXPECT_FALSE(Existe("/var/ftp/HD/full.cnf"));
    ClearFaultRules();
    EXPECT_EQ(SAUVE_CONFIG_ERREUR(), 0);
    EXPECT_EQ(Lire("/var/ftp/HD/SETUP_ERROR.cnf").size(), 74600u);
}

// A set-up saved over an older one and killed at each changing call of the save in turn (a
// write cut in its middle): the file is always the old set-up or the new one, whole.
TEST_F(ImportTest, KillAtAnyMomentOfASaveLeavesTheOldOrTheNewSetUpWhole) {
    RECUP_CONF_TOTAL();
    const char* chemin = "/var/ftp/HD/garde.cnf";
    ASSERT_EQ(SAUVE_FICHIER_CNF(chemin), 0);
    const std::vector<uint8_t> ancien = Lire(chemin);
    ASSERT_EQ(ancien.size(), 74600u);
    Config.CouleurVoie[1] ^= 0x00FFFFFF;
    std::vector<uint8_t> nouveau = Octets(&Config, LONGUEUR_IMAGE_CONFIG);
    const std::vector<uint8_t> scripts = Octets(Script, LONGUEUR_SCRIPTS);
    nouveau.insert(nouveau.end(), scripts.begin(), scripts.end());
    ASSERT_NE(ancien, nouveau);
    bool fini = false;
    int morts = 0;
    for (long k = 1; k < 64 && !fini; ++k) {
        fflush(nullptr);
        const pid_t p = fork();
        if (p == 0) {
            SetCrashPoint("/var/ftp/HD/", k);
            _exit(SAUVE_FICHIER_CNF(chemin) == 0 ? 0 : 1);
        }
        ASSERT_GT(p, 0);
        int st = 0;
        ASSERT_EQ(waitpid(p, &st, 0), p);
        fini = WIFEXITED(st);
        if (fini) EXPECT_EQ(WEXITSTATUS(st), 0);
        else ++morts;
        ASSERT_TRUE(Existe(chemin)) << "no set-up file after a kill at call " << k;
        const std::vector<uint8_t> d = Lire(chemin);
        EXPECT_TRUE(d == ancien || d == nouveau) << "kill at call " << k << ": " << d.size() << " bytes";
        if (fini) EXPECT_EQ(d, nouveau);
        // The next try starts from the old set-up again.
        if (d != ancien) Ecrire(chemin, ancien);
    }
    EXPECT_TRUE(fini);
    EXPECT_GE(morts, 4);
}

TEST(SavNomFichier, BaseNameWithoutFolderAndLastExtension) {
    struct Cas {
        const char* chemin;
        const char* attendu;
    };
    const Cas cas[] = {
        {"/a/b/name.ext.cnf", "name.ext"},
        {"/var/ftp/HD/demo.cnf", "demo"},
        {"/a/sans_extension", "sans_extension"},
        {"name.cnf", ""},
        {"", ""},
        {"/a/b/0123456789012345678901234567890123456789.cnf", "01234567890123456789012345"},
    };
    for (const Cas& c : cas) {
        std::memset(ConfBase.NomConfigCourante, '#', sizeof ConfBase.NomConfigCourante);
        SAV_NOMFICHIER(ConfBase.NomConfigCourante, c.chemin);
        EXPECT_STREQ(ConfBase.NomConfigCourante, c.attendu) << c.chemin;
    }
    char petit[5];
    SAV_NOMFICHIER(petit, "/x/abcdefgh.cnf");
    EXPECT_STREQ(petit, "abcd");
}

}  // namespace

namespace {

TEST_F(ImportTest, WipeDeletesTheSetUpFilesThroughTheRunner) {
    RECUP_CONF_TOTAL();
    SAUVE_GLOBAL();
    LIBERER_CONF_MAP();
    Ecrire("/root/BOITE_MAIL", {'m'});
    ConfBase.Langue = 5;
    ON_EFFACE_LES_FICHIER();
    EXPECT_FALSE(Existe(M_Config));
    EXPECT_FALSE(Existe(M_ConfBase));
    EXPECT_FALSE(Existe("/root/BOITE_MAIL"));
    EXPECT_TRUE(JournalHas("file", "rm -f /root/vkr7395/scripts.sc"));
    EXPECT_TRUE(JournalHas("skipped", "/root/RAZ_WLAN"));
    EXPECT_EQ(CallCount("RESET_BACKUP"), 1);
    EXPECT_EQ(TypeSon.load(), 11);
    EXPECT_EQ(ConfBase.Langue, 1);
    TypeSon.store(0);
}

}  // namespace
