// Storage media: folder repair over real folders under the root, the untrusted stored folders,
// the folder caption, free space (with the file-system answer set per folder, the "df -m"
// path), new folders, the no-medium check and the start-up SATA check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/calllog.h"
#include "remote/var_itf.h"
#include "storage_fixture.h"
#include "support/canned.h"
#include "ui/message_text.h"
#include "ui/messages.h"

namespace {

// Checks the storage code against a real folder tree, with host() turning the program's absolute
// paths into paths under the test root. A test usually sets the shared globals (ConfBase, Config,
// the Presence flags), calls one storage routine, then reads back the globals, the tree or the
// command journal. Free space and the output of df and dmesg are injected, so results don't depend
// on the machine, except in one test that feeds the machine's own df output to the parser. Globals
// keep their values within a test, so the order of its steps matters.
class MediaTest : public StockageTest {
 protected:
    void Dossier(const char* systemPath) { std::filesystem::create_directories(host(systemPath)); }
    // Counts the journal lines that hold this command, one per USB key check. The space after mtab
    // keeps a longer file name from matching.
    int LecturesMtab() {
        int n = 0;
        for (const std::string& l : ReadJournal())
            if (l.find("less /etc/mtab ") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(MediaTest, StoredFolderIsCutBackToItsDeepestExistingAncestor) {
    const std::string long26(26, 'L');
    const std::string long30(30, 'M');
    Dossier("/var/ftp/HD/a");
    Dossier(("/var/ftp/HD/" + long26).c_str());
    Dossier(("/var/ftp/HD/" + long30).c_str());
    // On disk this name has 26 letters while the case below stores 30, so the lookup succeeds only
    // if the stored name is cut to 26 first. The folder of 30 M is the reverse: its name on disk
    // is too long to match.
    Dossier(("/var/ftp/HD/" + std::string(26, 'N')).c_str());
    // The disk name is UTF-8 (C3 A9) while the stored text uses the single byte E9, so the repair
    // has to convert before it looks on the disk and still leave the stored text in 8-bit form.
    Dossier("/var/ftp/HD/r\xC3\xA9sultats/jour");
    WriteHostFile(host("/var/ftp/HD/fichier"), "x");
    std::filesystem::create_directory_symlink(host("/etc"), host("/var/ftp/HD/lien"));
    // This link points at its own parent, so a walk that followed it could descend without end.
    std::filesystem::create_directory_symlink(host("/var/ftp/HD/a"), host("/var/ftp/HD/a/boucle"));
    // The stored path is walked one component at a time, and the walk stops at the first one that
    // can't be entered, keeping what came before. So "/a/../../" gives "/a/": the ".." ends the
    // walk and is not resolved to the parent.
    const struct {
        const char* name;
        char drive;
        std::string stored, repaired;
    } cases[] = {
        {"only /a/ exists", 0, "/a/b/c/", "/a/"},
        {"no trailing slash", 0, "/a", "/a/"},
        {"empty text", 0, "", "/"},
        {"empty component", 0, "/a//a/", "/a/"},
        {"26 characters", 0, "/" + long26 + "/", "/" + long26 + "/"},
        {"30 characters are never entered", 0, "/" + long30 + "/", "/"},
        {"30 characters compared by their first 26", 0, "/" + std::string(30, 'N') + "/",
         "/" + std::string(26, 'N') + "/"},
        {"8-bit name", 0, "/r\xE9sultats/jour/", "/r\xE9sultats/jour/"},
        {"a file is not a folder", 0, "/fichier/", "/"},
        {"a link is never followed", 0, "/lien/", "/"},
        {"a link inside is cut off", 0, "/a/boucle/", "/a/"},
        {"absent medium", 1, "/a/", "/"},
        // "." and ".." never lead anywhere: the folder stays under its medium.
        {"climbing out", 0, "/../../etc/", "/"},
        {"climbing out from inside", 0, "/a/../../", "/a/"},
        {"climbing back inside", 0, "/a/../a/", "/a/"},
        {"the folder itself", 0, "/a/./", "/a/"},
    };
    // Drive 1 is mounted on /cle; without that folder even "/a/", which exists on drive 0, must
    // fall back to "/".
    std::filesystem::remove_all(host("/cle"));
    for (const auto& c : cases) {
        char dossier[256] = {};
        std::snprintf(dossier, sizeof dossier, "%s", c.stored.c_str());
        // Cleared on each turn, so that finding cValidRep afterwards proves this call set it and
        // not an earlier one.
        ConfBase.ValidRep = 0;
        COHER_REPERT(dossier, c.drive);
        EXPECT_EQ(std::string(dossier), c.repaired) << c.name;
        EXPECT_EQ(ConfBase.ValidRep, cValidRep) << c.name;
    }
}

TEST_F(MediaTest, UntrustedFoldersAreEmptiedBeforeUse) {
    Dossier("/var/ftp/HD/x");
    std::snprintf(ConfBase.DirectoryREC, 256, "/x/");
    std::snprintf(ConfBase.DirectoryCNF, 256, "/x/");
    std::snprintf(Config.DirectoryConfigSuiv, 256, "/x/");
    std::snprintf(Config.DirectoryRECTempsReel, 256, "/x/");
    ConfBase.TypeDisque = 0;
    // A value other than cValidRep marks the stored folders as not to be relied on. ALLER_VER then
    // drops all four, although /x/ exists on the disk. The folder selected by TypeDisque 0 ends as
    // "/", the form the repair gives to empty text, and the others stay empty.
    ConfBase.ValidRep = 1234;
    ALLER_VER();
    EXPECT_STREQ(ConfBase.DirectoryCNF, "/");
    EXPECT_STREQ(ConfBase.DirectoryREC, "");
    EXPECT_STREQ(Config.DirectoryConfigSuiv, "");
    EXPECT_STREQ(Config.DirectoryRECTempsReel, "");
    EXPECT_EQ(ConfBase.ValidRep, cValidRep);
    // Trusted now: a stored folder is kept.
    std::snprintf(ConfBase.DirectoryCNF, 256, "/x/");
    char total[cLongCheminTotal];
    // The total path is the drive's base followed by the stored folder, here "/var/ftp/HD" and
    // "/x/".
    CALCUL_DIRECTORY_TOTAL(total);
    EXPECT_STREQ(total, "/var/ftp/HD/x/");
    // Each kind of file has its folder and drive.
    const struct {
        char type;
        char* folder;
        const char* base;
    } kinds[] = {{0, ConfBase.DirectoryCNF, "/cle"},
                 {1, Config.DirectoryRECTempsReel, "/folderServer"},
                 {2, ConfBase.DirectoryREC, "/var/ftp/HD"},
                 {3, Config.DirectoryBMP, "/var/ftp/HD"},
                 {4, ConfBase.DirectoryPNG, "/var/ftp/HD"}};
    // Three different drives for the first three kinds, so a base read from the wrong drive field
    // gives a visibly wrong path.
    ConfBase.AppelDriveCNF = 1;
    Config.AppelDriveRECTempsReel = 2;
    ConfBase.AppelDriveREC = 0;
    for (const auto& k : kinds) {
        ConfBase.TypeDisque = k.type;
        // Compares addresses, not text: callers get the configuration buffer itself, so writing
        // through the pointer changes the stored folder.
        EXPECT_EQ(APPEL_DIRECTORY(), k.folder) << int(k.type);
        char base[16];
        CALCUL_DIRECTORY_BASE(base);
        EXPECT_STREQ(base, k.base) << int(k.type);
    }
}

TEST_F(MediaTest, FolderCaption) {
    ConfBase.TypeDisque = 2;
    std::snprintf(ConfBase.DirectoryREC, 256, "/essais/moteur/");
    // The caption may take two characters fewer than the width. "HD/essais/moteur/" has 17, so
    // width 19 shows it whole, while width 18 leaves 16: the drive name, two dots and the last 12
    // characters of the folder. At width 4 the drive name and dots remain even so. An unknown
    // drive such as 7 is named like drive 0.
    const struct {
        char drive, langue, width;
        const char* caption;
    } cases[] = {
        {0, 1, 60, "HD/essais/moteur/"},
        {0, 1, 15, "HD..s/moteur/"},
        {0, 1, 19, "HD/essais/moteur/"},
        {0, 1, 18, "HD..sais/moteur/"},
        {0, 0, 60, "DD/essais/moteur/"},
        {1, 1, 60, "USB/essais/moteur/"},
        {2, 1, 10, "ND..eur/"},
        {7, 1, 60, "HD/essais/moteur/"},
        {0, 1, 4, "HD.."},
    };
    for (const auto& c : cases) {
        ConfBase.AppelDriveREC = c.drive;
        ConfBase.Langue = c.langue;
        char out[128];
        MESSAGE_REPERTOIRE(out, c.width);
        EXPECT_STREQ(out, c.caption) << int(c.width);
    }
    ConfBase.Langue = 1;
    ConfBase.AppelDriveREC = 0;
    CAL_MESS_REPERTOIRE();
    // The same text as the width 15 case above.
    EXPECT_STREQ(M_ReperCalcul, "HD..s/moteur/");
    EXPECT_EQ(RET_ICONE_DISQUE(), ICONE_DRIVE(0));
    EXPECT_NE(ICONE_DRIVE(1), ICONE_DRIVE(0));
    EXPECT_EQ(ICONE_DRIVE(9), ICONE_DRIVE(0));
}

TEST_F(MediaTest, FreeSpaceOfTheMedia) {
    SetFreeSpaceOverride("/var/ftp/HD", 123456789);
    EXPECT_EQ(ESPACE_LIBRE(0), 123456789);
    // The free-space answer set above is still in place, so -1 shows that the presence flag takes
    // precedence over it.
    PresenceDD = 0;
    EXPECT_EQ(ESPACE_LIBRE(0), -1);

    // An absent key: -1 after exactly one key check.
    std::filesystem::remove(host("/var/log/commands.log"));
    EXPECT_EQ(ESPACE_LIBRE(1), -1);
    // The journal was deleted just before the call, so the count covers that call alone.
    EXPECT_EQ(LecturesMtab(), 1);
    PresenceCLEUSB = 1;
    SetFreeSpaceOverride("/cle", 42);
    EXPECT_EQ(ESPACE_LIBRE(1), 42);

    // The share: too large for the file-system query, measured by "df -m".
    WriteCanned("df", "---\n//srv/a-long-share-name\n   2000   300   777  29% /folderServer\n");
    // EOVERFLOW is the error that leads to df. Its figure is in MiB, and shifting by 20 gives
    // bytes: 777 becomes 814,743,552.
    SetFreeSpaceFailure("/folderServer", EOVERFLOW);
    EXPECT_EQ(ESPACE_LIBRE(2), 777LL << 20);
    // The df answer is still available, so 0 shows that another error does not fall back on it.
    // Failure and an unknown drive give 0, whereas an absent medium gives -1.
    SetFreeSpaceFailure("/folderServer", EIO);
    EXPECT_EQ(ESPACE_LIBRE(2), 0);
    EXPECT_EQ(ESPACE_LIBRE(5), 0);
}

// The share's line of "df -m": the figure of the available column, whether df wrapped the
// share's name (the figure is then the line's third field) or not; also on the real output of
// this machine's df with one mount point renamed.
TEST_F(MediaTest, ShareFreeSpaceFromDf) {
    WriteCanned("df",
                "---\n"
                "Filesystem     1M-blocks  Used Available Use% Mounted on\n"
                "//server/partage-au-nom-tres-long\n"
                "                    2000   300       777  29% /folderServer\n");
    EXPECT_EQ(RECUP_NAS_EXTERNE(), 777LL << 20);
    EXPECT_TRUE(JournalHas("canned", "df -m"));

    // Runs the machine's real df directly, outside the program's command path. The -P option keeps
    // each file system on one line, so fields can be counted.
    FILE* p = popen("df -m -P 2>/dev/null", "r");
    ASSERT_NE(p, nullptr);
    std::string sortie;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) sortie.append(buf, n);
    pclose(p);
    std::istringstream lignes(sortie);
    std::string ligne, choisie;
    long long disponible = -1;
    while (std::getline(lignes, ligne)) {
        std::istringstream champs(ligne);
        std::vector<std::string> f;
        std::string x;
        while (champs >> x) f.push_back(x);
        // Six fields ending in "/" pick the root file system. The digit test keeps std::stoll from
        // throwing on a column without a figure.
        if (f.size() == 6 && f[5] == "/" && std::isdigit(static_cast<unsigned char>(f[3][0]))) {
            disponible = std::stoll(f[3]);
            // The line ends with the mount point "/", so the last slash is the mount point itself,
            // even when the device name contains slashes.
            choisie = ligne.substr(0, ligne.rfind('/')) + "/folderServer";
        }
    }
    ASSERT_GE(disponible, 0) << sortie;
    // The real lines stay in front of the renamed one, so the parser has to find the share by its
    // mount point among other file systems.
    WriteCanned("df", "---\n" + sortie + choisie + "\n");
    EXPECT_EQ(RECUP_NAS_EXTERNE(), disponible << 20);
}

TEST_F(MediaTest, NewFolderFromTheTypedText) {
    ConfBase.TypeDisque = 2;
    ConfBase.AppelDriveREC = 0;
    Dossier("/var/ftp/HD/essais");
    std::snprintf(ConfBase.DirectoryREC, 256, "/essais/");
    // Trailing spaces are dropped while leading and inner ones become underscores, as do slash,
    // backslash and colon. Names are cut to 26 characters, and the 8-bit text is written to disk
    // as UTF-8. Every case expects its folder directly in /essais/, so a creation must not move
    // the current folder.
    const struct {
        const char* typed;
        const char* created;  // null: nothing created
    } cases[] = {
        {"  my test  ", "/var/ftp/HD/essais/__my_test"},
        {"a/b\\c:d", "/var/ftp/HD/essais/a_b_c_d"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "/var/ftp/HD/essais/ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"caf\xE9", "/var/ftp/HD/essais/caf\xC3\xA9"},
    };
    for (const auto& c : cases) {
        std::snprintf(BufferNom, sizeof BufferNom, "%s", c.typed);
        CREATE_REPER_NEW();
        EXPECT_TRUE(std::filesystem::is_directory(host(c.created))) << c.typed;
    }
    // "." and ".." name no new folder: the disk's folders stay as they are.
    auto entrees = [&] {
        std::vector<std::string> v;
        for (const auto& e : std::filesystem::recursive_directory_iterator(host("/var/ftp")))
            v.push_back(e.path().string());
        // Directory iteration has no specified order; without sorting, two listings of the same
        // tree could differ.
        std::sort(v.begin(), v.end());
        return v;
    };
    const std::vector<std::string> avant = entrees();
    // The last entry becomes ".." once its trailing spaces are dropped, so the refusal must apply
    // to the trimmed name.
    for (const char* t : {"..", ".", "..  "}) {
        std::snprintf(BufferNom, sizeof BufferNom, "%s", t);
        CREATE_REPER_NEW();
        EXPECT_EQ(entrees(), avant) << t;
    }
    // Nothing is created inside the trash view.
    Dossier("/var/ftp/HD/Recycled");
    std::snprintf(ConfBase.DirectoryREC, 256, "/Recycled/");
    std::snprintf(BufferNom, sizeof BufferNom, "dedans");
    CREATE_REPER_NEW();
    EXPECT_FALSE(std::filesystem::exists(host("/var/ftp/HD/Recycled/dedans")));
    // Back at the root, outside the trash folder, a typed name that merely begins with Recycled is
    // refused as well.
    std::snprintf(ConfBase.DirectoryREC, 256, "/");
    std::snprintf(BufferNom, sizeof BufferNom, "Recycled2");
    CREATE_REPER_NEW();
    EXPECT_FALSE(std::filesystem::exists(host("/var/ftp/HD/Recycled2")));
}

TEST_F(MediaTest, NoMediumAndSataCheck) {
    PresenceDD = 0;
    // Cleared so that the pointer found afterwards can only come from this call; the second half
    // relies on the same reset to show that no message was chosen.
    TabMessage = nullptr;
    ClearCalls();
    EXPECT_TRUE(AFF_ERREUR_NB_DISQUE());
    EXPECT_EQ(TabMessage, &Tab_PasdeDisque);
    EXPECT_EQ(CallCount("FENETRE_CENTRE"), 1);
    EXPECT_EQ(NombreDisqueTotal, 0);
    EXPECT_STREQ(POS_MESS_C(Tab_PasdeDisque.Message, 0), "No disk or USB key");
    PresenceDD = 1;
    TabMessage = nullptr;
    EXPECT_FALSE(AFF_ERREUR_NB_DISQUE());
    EXPECT_EQ(TabMessage, nullptr);
    EXPECT_EQ(NombreDisqueTotal, 1);

    WriteCanned("dmesg", "---\n[    1.0] ahci 0000:00:1f.2: AHCI 0001.0300 32 slots 6 ports 6 Gbps 0x3f impl SATA mode\n");
    LEC_DISQUEDUR();
    EXPECT_EQ(PresenceSATA, 1);
    // The text SATA alone is not enough, since "SATA-link" must not count. The flag was 1 from the
    // previous call, so this also shows that the check clears it.
    WriteCanned("dmesg", "---\n[    1.0] usb 1-1: new high-speed USB device\n[    1.1] SATA-link\n");
    LEC_DISQUEDUR();
    EXPECT_EQ(PresenceSATA, 0);
}

}  // namespace
