// Storage services: free space of the media, the share's free space from "df", the key marker
// at start-up, finding and stopping programs through the command runner (nothing is ever
// stopped under a sandbox root), the base folders, the packed input description, and a link
// check of every declared service.
#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/calllog.h"
#include "storage/services.h"
#include "support/canned.h"
#include "support/temproot.h"

namespace {

// These tests call the storage services against a temporary root and judge them by what they
// return, the files they leave and the commands they record in the journal. The presence flags are
// process-wide globals, so the fixture clears them on both sides of each test. Where a service
// runs programs, a test writes canned output first, calls the service, then reads the journal
// back. Table-driven tests that count or match commands delete the journal before each case, so
// one case never sees another's commands. The last tests check memory layout, bit packing and
// linking instead.
class StorageServicesTest : public TempRootTest {
 protected:
    void SetUp() override {
        TempRootTest::SetUp();
        PresenceDD = 0;
        PresenceCLEUSB = 0;
    }
    void TearDown() override {
        PresenceDD = 0;
        PresenceCLEUSB = 0;
        TempRootTest::TearDown();
    }
    // Free bytes of a host folder, as the test sees them.
    static int64_t Libre(const std::string& hostDir) {
        struct statvfs st;
        // The failure value -2 differs from the service's own -1 for an absent medium, and it also
        // fails the caller's check that the figure is above zero.
        if (statvfs(hostDir.c_str(), &st) != 0) return -2;
        // f_bavail counts blocks open to ordinary users, in units of f_frsize. Both are widened
        // before multiplying so that large disks do not overflow where these types are 32 bits
        // wide.
        return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
    }
    // Matches any part of a journal line, so a caller need not know the tag in front of the
    // command or the rest of the pipeline.
    static bool JournalHolds(const std::string& part) {
        for (const std::string& l : ReadJournal())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(StorageServicesTest, FreeSpaceOfEachMedium) {
    // An absent disk or key gives -1, while a drive number outside 0 to 2 gives 0 even with both
    // media present. A key whose flag is 0 is looked for once before -1 is returned; a flag of 1
    // is taken as it is, with no check.
    const struct {
        const char* name;
        char drive;
        char disk, key;
        const char* folder;   // measured folder, null when the result is fixed
        int64_t fixed;
        int keyChecks;        // calls of the key check
    } cases[] = {
        {"disk absent", 0, 0, 1, nullptr, -1, 0},
        {"disk present", 0, 1, 0, "/var/ftp/HD", 0, 0},
        {"key absent, checked once", 1, 1, 0, nullptr, -1, 1},
        {"key mounted", 1, 0, 1, "/cle", 0, 0},
        {"network share", 2, 0, 0, "/folderServer", 0, 0},
        {"no such medium", 3, 1, 1, nullptr, 0, 0},
        {"negative drive", -1, 1, 1, nullptr, 0, 0},
    };
    // 256 MiB, or 268,435,456 bytes.
    constexpr int64_t cMarge = 256LL << 20;  // other processes may write meanwhile
    for (const auto& c : cases) {
        std::filesystem::remove(host("/var/log/commands.log"));
        PresenceDD = c.disk;
        PresenceCLEUSB = c.key;
        if (c.folder == nullptr) {
            EXPECT_EQ(ESPACE_LIBRE(c.drive), c.fixed) << c.name;
        } else {
            // The host's free space can move during the call, so it is measured before and after.
            // With 10 GiB before and 9 GiB after, any result from 8.75 to 10.25 GiB passes.
            const int64_t avant = Libre(host(c.folder));
            const int64_t libre = ESPACE_LIBRE(c.drive);
            const int64_t apres = Libre(host(c.folder));
            ASSERT_GT(avant, 0) << c.name;
            EXPECT_GE(libre, std::min(avant, apres) - cMarge) << c.name;
            EXPECT_LE(libre, std::max(avant, apres) + cMarge) << c.name;
        }
        // Each key check reads the mount table once when no key partition shows.
        int checks = 0;
        for (const std::string& l : ReadJournal())
            if (l.find("less /etc/mtab ") != std::string::npos) ++checks;
        EXPECT_EQ(checks, c.keyChecks) << c.name;
    }
}

TEST_F(StorageServicesTest, FreeSpaceIsZeroWhenTheBaseFolderCannotBeQueried) {
    // With the folder gone there is no file system to query, and the share reports 0, not the -1
    // of an absent disk or key.
    std::filesystem::remove_all(host("/folderServer"));
    EXPECT_EQ(ESPACE_LIBRE(2), 0);
}

// The figure taken is the available space (the column before "Use%"), whether df prints the
// share on one line or wraps its long name onto a line of its own.
TEST_F(StorageServicesTest, ShareFreeSpaceIsTheAvailableColumnOfTheLastShareLineOfDf) {
    // The expected values turn df's mebibytes into bytes: 12345 << 20 is 12,944,670,720. A share
    // line without enough figures yields 0 rather than a number taken from the wrong column, and
    // with two shares the later one's 40 replaces the earlier 12345.
    const struct {
        const char* name;
        const char* output;
        int64_t expected;
    } cases[] = {
        {"one line",
         "---\n"
         "Filesystem     1M-blocks  Used Available Use% Mounted on\n"
         "/dev/sda1          20000  5000     15000  25% /\n"
         "//srv/a            1000   200    12345  2% /folderServer\n",
         12345LL << 20},
        {"wrapped name",
         "---\n"
         "//server.example/a-rather-long-share-name\n"
         "                   2000   300      777  29% /folderServer\n",
         777LL << 20},
        {"last share line wins",
         "---\n//srv/a 1000 200 12345 2% /folderServer\n  //srv/b\t 2000 300 40 9% /folderServer\n",
         40LL << 20},
        {"no share line", "---\n/dev/sda1 20000 5000 15000 25% /\n", 0},
        {"share line without figures", "---\n//srv/a 1000 /folderServer\n", 0},
        {"no output", "---\n", 0},
    };
    for (const auto& c : cases) {
        WriteCanned("df", c.output);
        EXPECT_EQ(RECUP_NAS_EXTERNE(), c.expected) << c.name;
    }
    // The -m option is what makes df count in mebibytes; without it the shift by 20 would give a
    // wrong size.
    EXPECT_TRUE(JournalHas("canned", "df -m"));
}

TEST_F(StorageServicesTest, KeyMarkerIsCreatedOnlyOnABareMountPoint) {
    // The marker is a folder inside the mount point, so mounting a key hides it. Seeing it means
    // that /cle is bare.
    const std::string marqueur = host("/cle/CLENONMONTE");
    // An existing marker ends the work before any unmount. Otherwise the unmount is tried first
    // and the mount table decides: if /cle is still listed, no marker is made, since it would land
    // on the key itself.
    const struct {
        const char* name;
        bool markerThere;
        const char* mtab;     // null: no mount table
        bool unmountTried;
        bool markerAfter;
    } cases[] = {
        {"no mount table", false, nullptr, true, true},
        {"mounted elsewhere only", false, "/dev/sda1 / ext4 rw 0 0\n", true, true},
        {"a key is mounted", false, "/dev/sdb1 /cle vfat rw 0 0\n", true, false},
        {"marker already there", true, "/dev/sdb1 /cle vfat rw 0 0\n", false, true},
    };
    for (const auto& c : cases) {
        // The first case leaves a marker behind; without this removal the second would find it and
        // skip the unmount.
        std::filesystem::remove_all(marqueur);
        std::filesystem::remove(host("/var/log/commands.log"));
        std::filesystem::remove(host("/etc/mtab"));
        if (c.markerThere) std::filesystem::create_directories(marqueur);
        if (c.mtab != nullptr) {
            ASSERT_TRUE(WriteHostFile(host("/etc/mtab"), c.mtab));
        }
        CREATE_USBNONMONTER();
        // The tag "skipped" marks a command that was recorded but not run, which is why the
        // mounted key of the third case is still in the table after the attempt.
        EXPECT_EQ(JournalHas("skipped", "umount /cle"), c.unmountTried) << c.name;
        EXPECT_EQ(std::filesystem::is_directory(marqueur), c.markerAfter) << c.name;
    }
}

TEST_F(StorageServicesTest, ProgramsAreFoundByTheirPsLinesAndStoppedOnlyThroughTheRunner) {
    // A line longer than 200 characters, whose continuation would start with a number
    // followed by the name: only the start of a line counts.
    const std::string longue = " 4242 ?        00:00:00 " + std::string(199 - 24, 'a') + "7777 vnc\n";
    // Each "--- grep" line opens the output for one searched name. In the ptp part, only 1234 and
    // 1240 may be stopped: 1300 and 1301 are the search's own shell and grep, 1 is init, and "abc"
    // is no pid. In the long line, 24 characters of prefix and 175 of filler put "7777 vnc" at
    // offset 199, exactly where a 200-byte line buffer would break, so a reader that took the
    // remainder for a new line would stop pid 7777.
    WriteCanned("ps",
                "--- grep ptp\n"
                " 1234 ?        00:00:01   ptp4l -i eth0\n"
                " 1240 ?        00:00:01   ptp -i eth0\n"
                " 1300 ?        00:00:00   sh -c ps -eH |grep ptp\n"
                " 1301 ?        00:00:00     grep ptp\n"
                "    1 ?        00:00:02 init ptp\n"
                "  abc ptp without a number\n"
                "--- grep vnc\n" +
                    longue +
                    "--- grep nedit\n"
                    " 2001 pts/0    00:00:00 bash\n"
                    "--- grep hosta\n"
                    " 3100 ?        00:00:00   hostapd /etc/hostapd.conf\n"
                    "--- grep system-config-n\n"
                    " 3200 ?        00:00:03   system-config-n\n");
    // The result tells whether the program was found, whatever the kill flag; with the flag at 0
    // nothing is stopped. "system-config-network" has 21 characters, so it is searched by its
    // first 15, "system-config-n".
    const struct {
        const char* name;
        char kill;
        const char* program;
        char found;
        const char* stops;    // expected "kill -9" commands, blank-separated pids
        const char* grep;     // the name handed to grep
    } cases[] = {
        {"found, left running", 0, "ptp", 1, "", "ptp"},
        // Every line holding the name counts ("ptp4l" too), never pid 1.
        {"found and stopped, never pid 1", 1, "ptp", 1, "1234 1240", "ptp"},
        {"part of the daemon's name", 1, "hosta", 1, "3100", "hosta"},
        // ps cuts a command to 15 characters: a longer name is looked for by those.
        {"name longer than ps shows", 1, "system-config-network", 1, "3200", "system-config-n"},
        {"not running", 1, "nedit", 0, "", "nedit"},
        {"name beyond the first 200 characters", 1, "vnc", 0, "", "vnc"},
        {"no canned output", 1, "vsftpd", 0, "", "vsftpd"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(host("/var/log/commands.log"));
        EXPECT_EQ(RECUP_OU_FERMER_PROGRAMME(c.kill, c.program), c.found) << c.name;
        // Gathers the pids in journal order, one kill command each, so the comparison also fixes
        // the order: "1234 1240" for ptp.
        std::string stops;
        for (const std::string& l : ReadJournal()) {
            const std::string prefix = "skipped\tkill -9 ";
            if (l.compare(0, prefix.size(), prefix) == 0)
                stops += (stops.empty() ? "" : " ") + l.substr(prefix.size());
        }
        EXPECT_EQ(stops, c.stops) << c.name;
        // Checked for programs that are not found too, which proves that the 0 came from a search
        // and not from a refused name.
        EXPECT_TRUE(JournalHolds(std::string("ps -eH |grep ") + c.grep)) << c.name;
    }
}

TEST_F(StorageServicesTest, NamesThatAreNotPlainProgramNamesReachNoShell) {
    // Names with shell characters or blanks, and the empty name, must be refused before the
    // command line is built. The kill flag is 1 and the journal must stay empty, so not even the
    // ps search may run.
    for (const char* name : {"ptp; rm -rf /", "a b", "$(reboot)", "", "x|y"}) {
        std::filesystem::remove(host("/var/log/commands.log"));
        EXPECT_EQ(RECUP_OU_FERMER_PROGRAMME(1, name), 0) << name;
        EXPECT_TRUE(ReadJournal().empty()) << name;
    }
    EXPECT_EQ(RECUP_OU_FERMER_PROGRAMME(1, nullptr), 0);
}

TEST(StorageGlobals, BaseFoldersSitInSixteenByteSlots) {
    // Checked at compile time. The longest folder, "/folderServer", takes 14 bytes with its
    // terminator, so a slot has room for one more character.
    static_assert(sizeof RepertoireBase == 48, "three 16-byte slots");
    // Reading through a flat pointer checks the byte offsets 0, 16 and 32. The slot order matches
    // the drive numbers 0, 1 and 2 that ESPACE_LIBRE takes.
    const char* flat = &RepertoireBase[0][0];
    EXPECT_STREQ(flat + 0, "/var/ftp/HD");
    EXPECT_STREQ(flat + 16, "/cle");
    EXPECT_STREQ(flat + 32, "/folderServer");
}

TEST(StorageTypes, PackedInputDescriptionKeepsItsFieldsApart) {
    tTypeCompactMem t{0xC000};  // bits 14-15 belong to nobody and are kept
    t.SetType_Mem(5);
    t.SetCalibre_Mem(19);
    t.SetShunt_Therm_3fil(6);
    t.SetDc_Rms_Comp(3);
    // The fields start at bits 0, 3, 8 and 11: 5 + 19*8 + 6*256 + 3*2048 + 0xC000 = 56989, which
    // is 0xDE9D.
    EXPECT_EQ(t.Mot, 0xDE9D);
    EXPECT_EQ(t.Type_Mem(), 5);
    EXPECT_EQ(t.Calibre_Mem(), 19);
    EXPECT_EQ(t.Shunt_Therm_3fil(), 6);
    EXPECT_EQ(t.Dc_Rms_Comp(), 3);
    // 9 is binary 1001; its low three bits, 001, replace 101, so the word goes from 0xDE9D to
    // 0xDE99.
    t.SetType_Mem(9);  // too wide: only its own three bits change
    EXPECT_EQ(t.Mot, 0xDE99);
}

// Function pointers do not convert to void pointers by themselves. The cast relies on both kinds
// having the same size, as POSIX systems provide. An overloaded service could not be passed,
// because its type could not be deduced.
template <typename F>
const void* Adresse(F* f) {
    return reinterpret_cast<const void*>(f);
}

// Takes the address of every declared service so that none is left without a definition.
TEST(StorageServices, EveryServiceIsDefined) {
    // The services are only referenced, never called, so none of them acts. A missing definition
    // stops the link rather than failing the test, and a newly declared service is covered only
    // once it is added here.
    const void* const services[] = {
        RepertoireBase, &PresenceDD, &PresenceCLEUSB, &BlocCourant, &BlocReference,
        &BlocFichierRecuperer, NomFichierCourantAvecDrive, &OnAppelFichierEnregistrer,
        &ModeRecuperationFichierREC, &PtrFicRECUP, &Bizaroidale, &Annotmanuel, &ModeFichierRef,
        &AffReference, &SupportFichier,
        Adresse(ALLER_VER), Adresse(ESPACE_LIBRE), Adresse(RECUP_NAS_EXTERNE),
        Adresse(AFF_ERREUR_NB_DISQUE), Adresse(LEC_DISQUEDUR), Adresse(DEPART_POUBELLE),
        Adresse(EFFACER_TEMPORAIRES_SAUVEGARDE), Adresse(CREATE_USBNONMONTER), Adresse(REMOUNT_CLE_FDISK), Adresse(POSITION_USB2),
        Adresse(POSITION_SANS_USB2), Adresse(RESET_BACKUP), Adresse(SAUVE_ENTETE),
        Adresse(RECUP_DATE_POUR_ENTETE), Adresse(OUVERTURE_FICHIER_DIRECT),
        Adresse(FERMER_FICHIER_LENT), Adresse(FERMETURE_FICHIER_DIRECT), Adresse(VIDER_XIL_DISQUE),
        Adresse(CALCUL_DATE_FIC_DIRECT), Adresse(CALCUL_CRYPTAGE), Adresse(CALCUL_PointFlopLec),
        Adresse(SAV_FIN_DOUBLETRIG), Adresse(VALIDITE_ECHANT_FLOPPY), Adresse(CALCUL_NOM_PAR_DATE),
        Adresse(ECR_LONGUEUR_FICHIER), Adresse(AFFICH_STATUS_FICHIER), Adresse(SAVE_FICHIER),
        Adresse(SAVE_FICHIER_SUITE), Adresse(TEST_DEMANDE_SAUVE_FILE_AUX),
        Adresse(SAUVER_FICHIER_DIRECT), Adresse(SAVE_FILE_AUXIL), Adresse(SAVE_FILE_SERVEUR),
        Adresse(COM_TRANSFERDISQUE), Adresse(WRITE_FICHIER_LENT), Adresse(SAUVER_FICHIER_LENT),
        Adresse(TST_NEDIT), Adresse(LIRE_REJOUE), Adresse(REJOUE), Adresse(RECUP_VAL_FIC),
        Adresse(RESET_TAB_RECUP_REC), Adresse(LANCER_RECUP_MEM_EXTERNE), Adresse(APPEL_FICHIER_REC),
        Adresse(RECUP_CONFIG_SCRIPT_REC), Adresse(FORM_BLOC_FICHIER), Adresse(RETOUR_BLOC),
        Adresse(APPEL_ANNOTATION), Adresse(APPEL_ANNOT_DOV_DIDO), Adresse(AFF_ANNOT_SUR_SCROLLBAR),
        Adresse(AJOUT_ANNOT_IMAGE), Adresse(FORM_ANNOT), Adresse(RECUP_ANNOT_TITRE),
        Adresse(RECUPERATION_ANNOT_CLIQUER), Adresse(RESET_ANNOT_MEM), Adresse(LANCE_ANNOTMEM_LENT),
        Adresse(OUVRIR_REFERENCE), Adresse(TEST_FICHIER_REFERENCE), Adresse(CALCUL_REF_FICHIER),
        Adresse(EFFACER_REFERENCE), Adresse(COHER_GABARIT), Adresse(TEST_GABARIT),
        Adresse(TEST_VOIE_GABARIT), Adresse(TESTER_FIN_GABARIT), Adresse(CALCUL_PTR_GABARIT),
        Adresse(CAL_MESS_REPERTOIRE), Adresse(APPEL_FICHIER), Adresse(SOURIS_FICHIER),
        Adresse(FREE_TABNOMFICHIER), Adresse(MOD_NOM_FICHIER), Adresse(CHOIX_RECUP_CONFIG),
        Adresse(CHOIX_SAUVE_CONFIG), Adresse(APPEL_FICHIER_PNG), Adresse(T_FICPDF),
        Adresse(RETOUR_FIC_TEXTE), Adresse(FIC_TEXTE_PLUS), Adresse(FIC_TEXTE_MOINS),
        Adresse(FIC_TEXTE_GAUCHE), Adresse(FIC_TEXTE_DROITE), Adresse(APPEL_NAME_DAT),
        Adresse(FERMER_NEDIT), Adresse(RECUP_OU_FERMER_PROGRAMME), Adresse(AFFICH_VOIE_ONOFF_MEM),
    };
    for (const void* s : services) EXPECT_NE(s, nullptr);
}

}  // namespace
