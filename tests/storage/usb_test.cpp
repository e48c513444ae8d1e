// USB key: the key check asserted on the command journal, with canned partition tables and a
// test hook playing the kernel (a mount writes the mount-table line and puts the key's folder
// at /cle; an unmount undoes both); the manual mount, on the test thread and on the real USB
// thread with the manual clock; the check serialised between threads; the line reader; the
// key test log.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "app/threads.h"
#include "platform/clock.h"
#include "platform/root.h"
#include "storage/usb.h"
#include "storage_fixture.h"
#include "support/canned.h"
#include "ui/menu_fi.h"
#include "ui/message_text.h"
#include "ui/messages.h"

namespace {

namespace fs = std::filesystem;

// The kernel's side, played by the test: which device is mounted, and whether a mount succeeds
// and shows the key's folder.
struct Noyau {
    std::string racine;
    std::string monte;           // device mounted on /cle, empty when none
    bool montageReussi = true;   // the mount table shows the mount
    bool dossierEchange = true;  // the key's folder replaces the bare mount point
    std::function<void()> surDmesg;
};
Noyau g_noyau;

void EcrireMtab() {
    std::string t = "proc /proc proc rw 0 0\n/dev/sda1 / ext4 rw 0 0\n";
    if (!g_noyau.monte.empty()) t += g_noyau.monte + " /cle vfat rw 0 0\n";
    WriteHostFile(g_noyau.racine + "/etc/mtab", t);
}

void CrochetNoyau(const char*, const char* command) {
    const std::string c = command;
    const std::string& r = g_noyau.racine;
    if (c.rfind("mount ", 0) == 0 && c.size() > 4 && c.compare(c.size() - 4, 4, "/cle") == 0) {
        if (!g_noyau.montageReussi) return;
        const std::string device = c.substr(c.rfind(' ', c.size() - 6) + 1, 9);
        g_noyau.monte = device;
        EcrireMtab();
        if (g_noyau.dossierEchange && fs::exists(r + "/cle.key." + device.substr(5))) {
            fs::rename(r + "/cle", r + "/cle.bare");
            fs::rename(r + "/cle.key." + device.substr(5), r + "/cle");
        }
    } else if (c.rfind("umount", 0) == 0) {
        if (g_noyau.monte.empty()) return;
        if (fs::exists(r + "/cle.bare")) {
            fs::rename(r + "/cle", r + "/cle.key." + g_noyau.monte.substr(5));
            fs::rename(r + "/cle.bare", r + "/cle");
        }
        g_noyau.monte.clear();
        EcrireMtab();
    } else if (c.rfind("dmesg -c", 0) == 0 && g_noyau.surDmesg) {
        g_noyau.surDmesg();
    }
}

class UsbTest : public StockageTest {
 protected:
    void SetUp() override {
        StockageTest::SetUp();
        g_noyau = Noyau();
        g_noyau.racine = RootDir();
        fs::create_directories(host("/cle/CLENONMONTE"));
        for (const char* d : {"sdb1", "sdc1"}) {
            fs::create_directories(RootDir() + "/cle.key." + d);
            WriteHostFile(RootDir() + "/cle.key." + d + "/LISEZMOI.txt", d);
        }
        EcrireMtab();
        SetCommandHook(CrochetNoyau);
        MontageManuel = 0;
        ArretMontageManuel = 0;
        BoiteUSB = nullptr;
        TacheIHMSupFin = 0;
        ProcFINIHM = nullptr;
        ModeTestUSB = 0;
    }
    void TearDown() override {
        SetCommandHook(nullptr);
        ModeTestUSB = 0;
        if (FicUSB != nullptr) {
            sys_fclose(FicUSB);
            FicUSB = nullptr;
        }
        InstallRealClock();
        StockageTest::TearDown();
    }
    static void Fdisk(const std::string& lines) {
        WriteCanned("fdisk", "---\nDisk /dev/sda: 20 GiB\n/dev/sda1 * 2048 41943039 41940992 20G 83 Linux\n" + lines);
    }
    // Commands of the journal (tags dropped), from the start or since Marquer().
    std::vector<std::string> Commandes() {
        std::vector<std::string> out;
        const std::vector<std::string> j = ReadJournal();
        for (size_t i = debut_; i < j.size(); ++i)
            if (!j[i].empty()) out.push_back(j[i].substr(j[i].find('\t') + 1));
        return out;
    }
    void Marquer() { debut_ = ReadJournal().size(); }

 private:
    size_t debut_ = 0;
};

const char kFat[] = "/dev/sdb1 * 2048 4194303 4192256 2G c FAT32\n";
const char kMount[] = "mount  -o iocharset=utf8 -o umask=0000 /dev/sdb1 /cle";

TEST_F(UsbTest, FatKeyIsMountedWithTheGivenCommandLine) {
    Fdisk(kFat);
    EXPECT_EQ(REMOUNT_CLE_FDISK(), 0);
    const std::vector<std::string> attendu = {"less /etc/mtab ", "/sbin/fdisk -l ", "mkdir /cle",
                                              kMount, "less /etc/mtab "};
    EXPECT_EQ(Commandes(), attendu);
    EXPECT_EQ(PresenceCLEUSB.load(), 1);
    EXPECT_TRUE(USB_PRESENTE());
    EXPECT_TRUE(HostFileExists(host("/cle/LISEZMOI.txt")));
    EXPECT_EQ(EndroitOuElleEst, 'b');

    // Checked again: already mounted, nothing more is run.
    Marquer();
    EXPECT_EQ(REMOUNT_CLE_FDISK(), 0);
    EXPECT_EQ(Commandes(), (std::vector<std::string>{"less /etc/mtab ", "/sbin/fdisk -l "}));
    EXPECT_EQ(PresenceCLEUSB.load(), 1);
    EXPECT_EQ(EndroitOuElleestMonte, 'b');
}

TEST_F(UsbTest, KeyWithoutFatOrNtfsIsNotMountedAndTheMediaFallBackToTheDisk) {
    Fdisk("/dev/sdb1 2048 4194303 4192256 2G 83 Linux\n");
    ConfBase.AppelDriveREC = 1;
    ConfBase.AppelDriveCNF = 1;
    EXPECT_EQ(REMOUNT_CLE_FDISK(), 0);
    for (const std::string& c : Commandes()) EXPECT_EQ(c.find("mount "), std::string::npos) << c;
    EXPECT_EQ(PresenceCLEUSB.load(), 0);
    EXPECT_EQ(ConfBase.AppelDriveREC, 0);
    EXPECT_EQ(ConfBase.AppelDriveCNF, 0);
    // Without the internal disk the choices stay.
    PresenceDD = 0;
    ConfBase.AppelDriveREC = 1;
    EXPECT_EQ(REMOUNT_CLE_FDISK(), 0);
    EXPECT_EQ(ConfBase.AppelDriveREC, 1);
    // An NTFS key is usable.
    Fdisk("/dev/sdb1 2048 4194303 4192256 2G 7 HPFS/NTFS/exFAT\n");
    EXPECT_EQ(REMOUNT_CLE_FDISK(), 0);
    EXPECT_EQ(PresenceCLEUSB.load(), 1);
}

TEST_F(UsbTest, KeyMovedToAnotherDriveIsUnmountedThenMountedAgain) {
    Fdisk(kFat);
    ASSERT_EQ(REMOUNT_CLE_FDISK(), 0);
    ASSERT_EQ(PresenceCLEUSB.load(), 1);
    Fdisk("/dev/sdc1 * 2048 4194303 4192256 2G c FAT32\n");
    Marquer();
    EXPECT_EQ(REMOUNT_CLE_FDISK(), 0);
    const std::vector<std::string> attendu = {
        "less /etc/mtab ", "/sbin/fdisk -l ", "umount -fl /cle", "umount -fl /cle", "mkdir /cle",
        "mount  -o iocharset=utf8 -o umask=0000 /dev/sdc1 /cle", "less /etc/mtab "};
    EXPECT_EQ(Commandes(), attendu);
    EXPECT_EQ(PresenceCLEUSB.load(), 1);
    EXPECT_EQ(ReadHostFile(host("/cle/LISEZMOI.txt")), "sdc1");
}

TEST_F(UsbTest, MarkerStillVisibleAfterAMountMeansNoKey) {
    Fdisk(kFat);
    g_noyau.dossierEchange = false;
    EXPECT_EQ(REMOUNT_CLE_FDISK(), 0);
    std::vector<std::string> c = Commandes();
    ASSERT_GE(c.size(), 4u);
    const std::vector<std::string> fin(c.end() - 4, c.end());
    EXPECT_EQ(fin, std::vector<std::string>(4, "umount -f /cle"));
    EXPECT_EQ(PresenceCLEUSB.load(), 0);
    EXPECT_FALSE(USB_PRESENTE());

    // Noted as mounted while the marker shows: unmounted twice, no key.
    g_noyau.monte = "/dev/sdb1";
    EcrireMtab();
    Marquer();
    EXPECT_EQ(REMOUNT_CLE_FDISK(), 0);
    EXPECT_EQ(Commandes(), (std::vector<std::string>{"less /etc/mtab ", "/sbin/fdisk -l ",
                                                      "umount -fl /cle", "umount -fl /cle"}));
    EXPECT_EQ(PresenceCLEUSB.load(), 0);
}

TEST_F(UsbTest, FailedMountIsReported) {
    Fdisk(kFat);
    g_noyau.montageReussi = false;
    EXPECT_EQ(REMOUNT_CLE_FDISK(), 1);
    EXPECT_EQ(PresenceCLEUSB.load(), 0);
}

TEST_F(UsbTest, ManualMountStoppedDuringTheWaitEndsWithoutABox) {
    InstallManualClock();
    Fdisk(kFat);
    ContexteIHM.Contexte_Touche = cTch_Graphique;
    const tF_MENU_FAR* const touche0 = ROW_LIGNE(0);
    APPEL_MONTAGE_MANUELLE();
    EXPECT_EQ(ContexteIHM.Contexte_Touche, cTch_Abort);
    EXPECT_EQ(MontageManuel.load(), 1);
    // The menu line holds the stop key alone.
    ASSERT_EQ(ROW_LIGNE(0), &Men_Abort);
    EXPECT_EQ(ROW_LIGNE(1), nullptr);
    int64_t debut = MonoMicros();
    // The user presses the stop key a little after the kernel log was emptied.
    g_noyau.surDmesg = [] { AdvanceManualClock(0); ROW_LIGNE(0)->Appuie(); };
    MONTAGE_MANUELLE();
    EXPECT_LT(MonoMicros() - debut, 6000000);
    EXPECT_EQ(ContexteIHM.Contexte_Touche, cTch_Graphique);
    EXPECT_EQ(ROW_LIGNE(0), touche0) << "the page's keys are back";
    EXPECT_EQ(BoiteUSB.load(), nullptr);
    for (const std::string& c : Commandes()) EXPECT_EQ(c.find("fdisk"), std::string::npos) << c;
    TabMessage = nullptr;
    AFF_BOITE_USB();
    EXPECT_EQ(TabMessage, nullptr) << "no box";

    // Not stopped: six seconds of wait, then the check and its box.
    g_noyau.surDmesg = nullptr;
    ArretMontageManuel = 0;
    debut = MonoMicros();
    MONTAGE_MANUELLE();
    EXPECT_EQ(MonoMicros() - debut, 6000000);
    EXPECT_EQ(BoiteUSB.load(), &Tab_MontageOK);
    EXPECT_EQ(PosDebugUsb.load(), 3);
    AFF_BOITE_USB();
    EXPECT_EQ(TabMessage, &Tab_MontageOK);

    // A failed mount shows the USB error box.
    CLOSE_FLOPPY(&FichierREC);
    g_noyau.monte.clear();
    EcrireMtab();
    fs::rename(RootDir() + "/cle", RootDir() + "/cle.key.sdb1.old");
    fs::rename(RootDir() + "/cle.bare", RootDir() + "/cle");
    g_noyau.montageReussi = false;
    MONTAGE_MANUELLE();
    EXPECT_EQ(BoiteUSB.load(), &Tab_ErreurUSB);
    EXPECT_EQ(PosDebugUsb.load(), 18);
    AFF_BOITE_USB();
    EXPECT_EQ(TabMessage, &Tab_ErreurUSB);
    EXPECT_STREQ(POS_MESS_C(Tab_ErreurUSB.Message, 1), "unplug  external disk");
}

TEST_F(UsbTest, ManualMountRunsOnTheUsbThread) {
    InstallManualClock();
    Fdisk(kFat);
    FinProgramme = 0;
    ContexteIHM.Contexte_Touche = cTch_Graphique;
    const tF_MENU_FAR* const touche0 = ROW_LIGNE(0);
    std::thread usb(BOUCLE_USB);
    APPEL_MONTAGE_MANUELLE();
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (MontageManuel.load() != 0 && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    FinProgramme = 1;
    usb.join();
    FinProgramme = 0;
    EXPECT_EQ(MontageManuel.load(), 0);
    EXPECT_EQ(ArretMontageManuel.load(), 0);
    EXPECT_EQ(PresenceCLEUSB.load(), 1);
    EXPECT_TRUE(JournalHas("skipped", kMount) || JournalHas("canned", kMount));
    // The box is shown by the main thread's housekeeping.
    EXPECT_EQ(TacheIHMSupFin.load(), 1);
    ASSERT_NE(ProcFINIHM, nullptr);
    TabMessage = nullptr;
    EXPECT_EQ(ROW_LIGNE(0), &Men_Abort) << "the stop key stays until the main thread's turn";
    ProcFINIHM();
    EXPECT_EQ(TabMessage, &Tab_MontageOK);
    // Unstopped, the mount gives the menu and the key context back.
    EXPECT_EQ(ROW_LIGNE(0), touche0);
    EXPECT_EQ(ContexteIHM.Contexte_Touche, cTch_Graphique);
    EXPECT_EQ(MenuValidOn, 0);
}

// Two threads checking the key at once: each check's commands stay together.
TEST_F(UsbTest, KeyChecksFromTwoThreadsDoNotInterleave) {
    Fdisk(kFat);
    g_noyau.montageReussi = false;  // every check mounts again: five commands each
    auto boucle = [] {
        for (int i = 0; i < 15; ++i) REMOUNT_CLE_FDISK();
    };
    std::thread a(boucle), b(boucle);
    a.join();
    b.join();
    const std::vector<std::string> c = Commandes();
    const std::vector<std::string> bloc = {"less /etc/mtab ", "/sbin/fdisk -l ", "mkdir /cle",
                                           kMount, "less /etc/mtab "};
    ASSERT_EQ(c.size(), 30 * bloc.size());
    for (size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i], bloc[i % bloc.size()]) << i;
}

TEST(LigneSuivante, LinesOfAnyLengthAndALastLineWithoutLineFeed) {
    const std::string longue(10000, 'x');
    const std::string texte = "un\n\n" + longue + "\nfin sans saut";
    FILE* f = fmemopen(const_cast<char*>(texte.data()), texte.size(), "r");
    ASSERT_NE(f, nullptr);
    const std::vector<std::string> attendu = {"un", "", longue, "fin sans saut"};
    for (const std::string& a : attendu) {
        char* l = get_next_line(f);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(std::string(l), a);
        free(l);
    }
    EXPECT_EQ(get_next_line(f), nullptr);
    fclose(f);
    EXPECT_EQ(get_next_line(nullptr), nullptr);
}

TEST_F(UsbTest, TestLogRecordsTheCheckAndTheKernelLog) {
    setenv("TZ", "UTC", 1);
    InstallManualClock(0, 1710498153123000LL);
    ModeTestUSB = 1;
    WriteCanned("dmesg", "--- dmesg -c 2>&1\nsd 2:0:0:0: [sdb] Attached SCSI removable disk\n---\n");
    DEMARRAGE_ENVOIE_USB();
    ASSERT_NE(FicUSB, nullptr);
    Fdisk(kFat);
    REMOUNT_CLE_FDISK();
    const std::string log = ReadHostFile(host("/var/ftp/HD/USB24_03_15_10_22_33_123_F0.txt"));
    EXPECT_NE(log.find("FAT OK"), std::string::npos) << log;
    EXPECT_NE(log.find(kFat + 0, 0, 20), std::string::npos) << log;
    EXPECT_NE(log.find("[sdb] Attached SCSI removable disk"), std::string::npos) << log;
    EXPECT_TRUE(JournalHas("canned", "dmesg -c 2>&1"));
    unsetenv("TZ");
}

}  // namespace
