// Dorire disk-space keeper: which recordings go, in which order, what is logged, and what a
// failure leaves (in-process, free space from the statvfs override, injectable clock).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/date_heure.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/varconf.h"
#include "customer/dorire.h"
#include "customer/services.h"
#include "platform/clock.h"
#include "platform/sysio.h"
#include "storage/services.h"
#include "support/temproot.h"
#include "ui/fenetres.h"
#include "ui/sound.h"

namespace fs = std::filesystem;

namespace {

class DorireTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    fs::create_directories(host("/var/ftp/HD"));
    fs::create_directories(host("/cle"));
    Dorire = 1;
    TestDorire = 1;
    OnAToujoursPasDePlace = 0;
    NombreDefichierDetruit = 0;
    MessFichierAEffacer[0] = '\0';
    NomFichierDorire[0] = '\0';
    FicDorire = nullptr;
    JourDorire = 255;
    DateCourante = tDate{0, 0, 12, 5, 3, 26, 0};
    TypeSon = 0;
  }
  void TearDown() override {
    if (FicDorire != nullptr) sys_fclose(FicDorire);
    FicDorire = nullptr;
    Dorire = TestDorire = 0;
    OnAToujoursPasDePlace = 0;
    FinProgramme = 0;
    TempRootTest::TearDown();
  }
  // A file of `size` bytes under the disk, accessed `atime` seconds after the epoch.
  void Fichier(const std::string& nom, size_t size, long atime) {
    const std::string p = host("/var/ftp/HD") + "/" + nom;
    fs::create_directories(fs::path(p).parent_path());
    ASSERT_TRUE(WriteHostFile(p, std::string(size, 'x')));
    struct timespec t[2] = {{atime, 0}, {atime, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), t, 0), 0);
  }
  bool Existe(const std::string& nom) { return fs::exists(host("/var/ftp/HD") + "/" + nom); }
  // Free space follows the files: a disk of `total` bytes holding what lies under /var/ftp/HD.
  void EspaceSuitLesFichiers(long long total) {
    const std::string disque = host("/var/ftp/HD");
    SetFreeSpaceFunction("/var/ftp/HD", [disque, total](long long* libre, long long* tot) {
      long long pris = 0;
      for (auto& e : fs::recursive_directory_iterator(disque))
        if (e.is_regular_file() && e.path().extension() != ".txt") pris += static_cast<long long>(e.file_size());
      *libre = total - pris;
      *tot = total;
    });
  }
  std::string Journal() { return ReadHostFile(host("/var/log/commands.log")); }
};

TEST_F(DorireTest, FreePercentageDecidesWhetherTheOldestRecordingGoes) {
  struct Cas { long long libre; bool efface; };
  for (const Cas& c : {Cas{30, false}, Cas{31, false}, Cas{29, true}, Cas{5, true}}) {
    SCOPED_TRACE(c.libre);
    Fichier("vieux.rec", 1, 1000);
    Fichier("neuf.rec", 1, 2000);
    // Deleting the first recording frees enough only in the table's sense: a fixed percentage
    // stays short, so every recording goes and the check ends on "nothing left".
    SetFreeSpaceOverride("/var/ftp/HD", c.libre, 100);
    DISPO_DISQUE_DORIRE();
    EXPECT_EQ(Existe("vieux.rec"), !c.efface);
    EXPECT_EQ(OnAToujoursPasDePlace.load(), c.efface ? 1 : 0);
    EXPECT_EQ(NombreDefichierDetruit, c.efface ? -1 : 0);
    fs::remove_all(host("/var/ftp/HD"));
    fs::create_directories(host("/var/ftp/HD"));
  }
}

TEST_F(DorireTest, OldestAccessedRecordingsGoUntilMoreThan29PercentIsFree) {
  // 1000-byte disk: 690 bytes of other files and three recordings of 10 bytes: 28 % free.
  Fichier("autres/donnees.bin", 690, 500);
  Fichier("b.rec", 10, 3000);
  Fichier("sous/a.Rec", 10, 1000);
  Fichier("c.rec", 10, 2000);
  Fichier("precision.txt", 0, 1);
  Fichier("a.rec.txt", 0, 2);
  Fichier("x.recx", 0, 3);
  EspaceSuitLesFichiers(1000);
  DEMARRAGE_TST_DORIRE();
  DISPO_DISQUE_DORIRE();
  // 28 % free -> a.Rec (least recently accessed) -> 29 %, still short -> c.rec -> 30 %: b.rec stays.
  EXPECT_FALSE(Existe("sous/a.Rec"));
  EXPECT_FALSE(Existe("c.rec"));
  EXPECT_TRUE(Existe("b.rec"));
  EXPECT_TRUE(Existe("precision.txt"));
  EXPECT_TRUE(Existe("a.rec.txt"));
  EXPECT_TRUE(Existe("x.recx"));
  EXPECT_TRUE(Existe("autres/donnees.bin"));
  EXPECT_EQ(NombreDefichierDetruit, 2);
  EXPECT_EQ(OnAToujoursPasDePlace.load(), 0);
  EXPECT_EQ(DispoDisque, 30);
  EXPECT_EQ(TypeSon.load(), 11);
  EXPECT_STREQ(MessFichierAEffacer, "/bin/rm \"/var/ftp/HD/c.rec\"");

  // The log: CR LF lines with the check's texts, in order, copied to the key.
  ASSERT_NE(NomFichierDorire[0], '\0');
  const std::string log = ReadHostFile(host(NomFichierDorire));
  for (const char* t : {"/etc/mtab\r\n", "Demarrage : 05/03/26 12:00:00 Reste= ", "avail = 280 , block = 1 , total = 1000  \r\n",
                        "test_ : 05/03/26 12:00:00 \r\n", "   /var/ftp/HD/sous/a.Rec \r\n",
                        "/bin/rm \"/var/ftp/HD/sous/a.Rec\"\r\n", "effacement fichier 1\r\n", "effacement fichier 2\r\n"})
    EXPECT_NE(log.find(t), std::string::npos) << t << "\n" << log;
  EXPECT_LT(log.find("a.Rec"), log.find("c.rec"));
  EXPECT_EQ(log.find("b.rec"), std::string::npos);
  EXPECT_EQ(log.find("Erreur"), std::string::npos);
  EXPECT_EQ(ReadHostFile(host("/cle/res.txt")), log);
}

TEST_F(DorireTest, NamesAreNeverHandedToAShell) {
  Fichier("un nom.rec", 10, 100);
  Fichier("guil\"le'met.rec", 10, 200);
  Fichier("$(touch pirate).rec", 10, 300);
  Fichier("`touch pirate2`.rec", 10, 400);
  Fichier("garde.rec", 500, 5000);
  SetFreeSpaceFunction("/var/ftp/HD", [this](long long* libre, long long* total) {
    long long n = 0;
    for (auto& e : fs::directory_iterator(host("/var/ftp/HD"))) n += e.is_regular_file() ? 1 : 0;
    *total = 100;
    *libre = n > 1 ? 10 : 50;   // short until only the newest recording is left
  });
  DISPO_DISQUE_DORIRE();
  EXPECT_FALSE(Existe("un nom.rec"));
  EXPECT_FALSE(Existe("guil\"le'met.rec"));
  EXPECT_FALSE(Existe("$(touch pirate).rec"));
  EXPECT_FALSE(Existe("`touch pirate2`.rec"));
  EXPECT_TRUE(Existe("garde.rec"));
  EXPECT_EQ(NombreDefichierDetruit, 4);
  EXPECT_FALSE(fs::exists(host("/var/ftp/HD") + "/pirate"));
  EXPECT_FALSE(fs::exists("pirate"));
  EXPECT_FALSE(fs::exists("pirate2"));
  // Only the USB key's remount is a command.
  const std::string journal = Journal();
  EXPECT_EQ(journal.find("rm "), std::string::npos) << journal;
  EXPECT_EQ(journal.find("find "), std::string::npos) << journal;
  EXPECT_EQ(journal.find("touch"), std::string::npos) << journal;
}

TEST_F(DorireTest, UndeletableRecordingStopsTheCheckAndRefusesStarts) {
  Fichier("bloque.rec", 10, 100);
  Fichier("autre.rec", 10, 200);
  SetFreeSpaceOverride("/var/ftp/HD", 10, 100);
  AddFaultRule("bloque.rec", FaultOp::Unlink, EACCES);
  DEMARRAGE_TST_DORIRE();
  DISPO_DISQUE_DORIRE();
  EXPECT_TRUE(Existe("bloque.rec"));
  EXPECT_TRUE(Existe("autre.rec"));
  EXPECT_EQ(NombreDefichierDetruit, -1);
  EXPECT_EQ(OnAToujoursPasDePlace.load(), 1);
  EXPECT_NE(ReadHostFile(host(NomFichierDorire)).find("Erreur\r\n"), std::string::npos);

  // The record start is refused with the window naming the file.
  EFFACER_MESSAGES_RETOUR();
  TypeSon = 0;
  EXPECT_EQ(TST_PLACE_SNEMA(), 1);
  EXPECT_EQ(TypeSon.load(), 4);
  EXPECT_STREQ(DERNIER_MESSAGE_RETOUR(),
               "ATTENTION\nVOUS DEVEZ ATTENDRE L'EFFACEMENT DES FICHIERS \n/bin/rm \"/var/ftp/HD/bloque.rec\"\n");
  OnAToujoursPasDePlace = 0;
  EXPECT_EQ(TST_PLACE_SNEMA(), 0);
}

TEST_F(DorireTest, UnreadableDiskDeletesNothing) {
  Fichier("a.rec", 10, 100);
  SetFreeSpaceFailure("/var/ftp/HD", EIO);
  DEMARRAGE_TST_DORIRE();
  DISPO_DISQUE_DORIRE();
  EXPECT_TRUE(Existe("a.rec"));
  EXPECT_EQ(NombreDefichierDetruit, 0);
  EXPECT_NE(ReadHostFile(host(NomFichierDorire)).find("on ne peut pas lire /var/ftp/HD\r\n"), std::string::npos);
}

TEST_F(DorireTest, ChecksOnADayChangeOrWhileShortAndSleeps10SecondsBetween) {
  SetFreeSpaceOverride("/var/ftp/HD", 50, 100);
  EXPECT_TRUE(ETAPE_DORIRE());    // first pass: day 255 -> 5
  EXPECT_FALSE(ETAPE_DORIRE());   // same day, space fine
  DateCourante.Jour = 6;
  EXPECT_TRUE(ETAPE_DORIRE());
  EXPECT_FALSE(ETAPE_DORIRE());
  OnAToujoursPasDePlace = 1;      // short: every pass checks (and this one finds space again)
  EXPECT_TRUE(ETAPE_DORIRE());
  EXPECT_EQ(OnAToujoursPasDePlace.load(), 0);
  EXPECT_FALSE(ETAPE_DORIRE());

  // The thread: 2 s at its start, then 10 s after every pass, short of space or not.
  SetFreeSpaceOverride("/var/ftp/HD", 10, 100);   // short, nothing to delete: a check every pass
  InstallManualClock();
  ClearManualSleeps();
  std::thread t([] { THREAD_DORIRE(nullptr); });
  while (ManualSleeps().size() < 6) std::this_thread::yield();
  FinProgramme = 1;
  t.join();
  const std::vector<int64_t> s = ManualSleeps();
  ASSERT_GE(s.size(), 6u);
  EXPECT_EQ(s[0], 2000000);
  for (size_t i = 1; i < s.size(); ++i) EXPECT_EQ(s[i], 10000000) << i;
}

TEST_F(DorireTest, StartMakesTheFolderAndTheSoundRunsWhileShort) {
  Dorire = 1;
  TestDorire = 0;
  FinProgramme = 1;   // the thread ends at its first look
  InstallManualClock();
  TACHE_DORIRE();
  ASSERT_EQ(pthread_join(ThreadDORIRE, nullptr), 0);
  EXPECT_TRUE(fs::is_directory(host("/var/ftp/HD/Dorire")));
  EXPECT_STREQ(Config.DirectoryRECTempsReel, "/Dorire/");

  TypeSon = 0;
  OnAToujoursPasDePlace = 0;
  for (int i = 0; i < 400; ++i) SON_DORIRE();
  EXPECT_EQ(TypeSon.load(), 0);
  OnAToujoursPasDePlace = 1;
  for (int i = 0; i < 299; ++i) SON_DORIRE();
  EXPECT_EQ(TypeSon.load(), 0);
  SON_DORIRE();
  EXPECT_EQ(TypeSon.load(), 4);
  EXPECT_EQ(Cpt_Son_Dorire.load(), 0);
}

}  // namespace
