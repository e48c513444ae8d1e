// Time cards against canned outputs of the card tools: detection and set-up, the card's NTP
// configuration, the supervision of its synchronisation (counts, system-time setting, pulse
// counter across its wrap) and the IRIG test log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/etat_partage.h"
#include "core/carte_temps.h"
#include "core/date_heure.h"
#include "core/option_vars.h"
#include "app/threads.h"
#include "core/varconfbase.h"
#include "platform/bus.h"
#include "platform/clock.h"
#include "platform/fpga_sim.h"
#include "remote/services.h"
#include "support/canned.h"
#include "support/temproot.h"

namespace fs = std::filesystem;

namespace {

// Counts the journal lines whose text after the first tab begins with `debut`; lines without a tab
// are skipped. Being a prefix match, "/usr/local/sbin/mbgirigcfg" counts the calls with any
// option, while adding " -o -3" narrows it to one of them. The count covers everything in the
// journal, so tests that check one case at a time delete /var/log/commands.log first.
int Compte(const std::string& debut) {
  int n = 0;
  for (const std::string& l : ReadJournal()) {
    const size_t tab = l.find('\t');
    if (tab != std::string::npos && l.compare(tab + 1, debut.size(), debut) == 0) ++n;
  }
  return n;
}

class CarteTempsTest : public TempRootTest {
 protected:
  // The supervision state lives in globals that outlast a test, so each one is put back here; a
  // counter left by an earlier test would shift the exact call counts checked below.
  void SetUp() override {
    TempRootTest::SetUp();
    for (const char* d : {"/etc", "/var/log", "/var/ftp/HD", "/platform/canned"}) fs::create_directories(host(d));
    std::memset(&ConfEnSup, 0, sizeof ConfEnSup);
    ConfBase.Type_PTP_MAITRE = 0;
    CarteSupMbg = 0;
    HeureOK.store(0);
    Valid_Millisec.store(0);
    AttenteSyncIriGps = 0;
    TempsSyncIRIG = 0;
    PremiereSyncIrig = 1;
    NombreDesynchro = 0;
    AncienTop = 0;
    ValideTopSynchro.store(0);
    Test_Irig.store(0);
    AncienneValeurIrig = 0;
    ProcLente = nullptr;
    AppelProcLente.store(0);
    InstallManualClock(0, 1699956800000000);   // 2023-11-14 10:13 UTC: the 14th in any zone
  }
  void TearDown() override {
    // Taking the handle out with exchange leaves null behind, so the log is closed once and
    // nothing can write to it afterwards. It is closed before the base class tears down the root
    // that holds it.
    if (FILE* f = FicResIrig.exchange(nullptr)) std::fclose(f);
    // The simulated board is a local of the test body and no longer exists here, so the bus must
    // stop pointing to it.
    SetRegisterBus(nullptr);
    TempRootTest::TearDown();
  }
  // Puts an einb device on the PCI list and sets the status tool's answer; the status text alone
  // then decides which kind of card is found.
  void Carte(const std::string& statut) {
    WriteCanned("lspci", "--- einb\n05:00.0 Signal processing controller: einb GmbH Device 0108\n");
    WriteCanned("mbgstatus", "---\n" + statut);
  }
};

// A card found on the PCI list gives 0 even when its status names no known model, and the kind
// then stays 0; -1 is for no card at all. The GPS model gets one cable-length command, the TCR
// model two mbgirigcfg commands.
TEST_F(CarteTempsTest, DetectionByStatusLines) {
  struct Cas {
    const char* nom;
    bool einb;
    const char* statut;
    int resultat;
    char carte;
    int cable, irig;
  };
  const Cas cas[] = {
      {"gps", true, "GPS180PEX 029511026220 (FW 1.34, ASIC 1.04)\nGPS receiver status: ok\n", 0, 2, 1, 0},
      {"irig", true, "TCR180PEX 029711009370 (FW 1.26, ASIC 1.03)\n", 0, 1, 0, 2},
      {"unknown card", true, "PZF180PEX 03\n", 0, 0, 0, 0},
      {"no card", false, "GPS180PEX\n", -1, 0, 0, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    fs::remove(host("/var/log/commands.log"));
    // Detection must leave the NTP configuration alone: the same text is expected back at the end
    // of each case.
    WriteHostFile(host("/etc/ntp.conf"), "server pool\n");
    CarteSupMbg = 0;
    // These three values are looked for again in the command lines: 23 as the cable length, -3
    // after -o and 5 after -r.
    ConfEnSup.LongueurCable = 23;
    ConfEnSup.OffsetIrig = -3;
    ConfEnSup.Formatirig = 5;
    if (c.einb)
      Carte(c.statut);
    else
      WriteCanned("lspci", "---\n00:02.0 VGA compatible controller: Intel\n");
    EXPECT_EQ(INIT_CARTE_GPSIRIG(), c.resultat);
    EXPECT_EQ(CarteSupMbg, c.carte);
    EXPECT_EQ(Compte("/usr/local/sbin/mbgctrl ANT_CABLE_LEN=23"), c.cable);
    EXPECT_EQ(Compte("/usr/local/sbin/mbgirigcfg"), c.irig);
    if (c.irig) {
      EXPECT_EQ(Compte("/usr/local/sbin/mbgirigcfg -o -3"), 1);
      EXPECT_EQ(Compte("/usr/local/sbin/mbgirigcfg -r 5"), 1);
    }
    // The status tool is run once when the PCI list shows the card and not at all otherwise.
    EXPECT_EQ(Compte("/usr/local/bin/mbgstatus"), c.einb ? 1 : 0);
    EXPECT_EQ(ReadHostFile(host("/etc/ntp.conf")), "server pool\n");
  }
}

TEST_F(CarteTempsTest, DriverFailureMeansNoCard) {
  Carte("GPS180PEX\n");
  // The card and its status are both in place, so the -1 can only come from the error text printed
  // by insmod.
  WriteCanned("insmod", "---\ninsmod: ERROR: could not insert module\n");
  EXPECT_EQ(INIT_CARTE_GPSIRIG(), -1);
  EXPECT_EQ(CarteSupMbg, 0);
}

TEST_F(CarteTempsTest, CardBecomesTheNtpReference) {
  struct Cas {
    char kind;
    const char* fudge;
  };
  for (const Cas& c : {Cas{1, "fudge 127.127.28.0 refid TCRs\n"}, Cas{2, "fudge 127.127.28.0 refid GPSs\n"}}) {
    fs::remove(host("/var/log/commands.log"));
    // The process list has no mbgsvcd, so the service has to be started in both cases.
    WriteCanned("ps", "---\n  1 ?  Ss  0:01 /sbin/init\n");
    EXPECT_EQ(START_IRIGPS(c.kind), 0);
    EXPECT_EQ(ReadHostFile(host("/etc/ntp.conf")),
              std::string("server 127.127.28.0 minpoll 4 maxpoll 4 iburst\n") + c.fudge + "driftfile /var/lib/ntp/drift\n");
    // Only kind 1 has its date set by command, taken from the manual clock.
    EXPECT_EQ(Compte("/usr/local/sbin/mbgctrl DATE=2023-11-14"), c.kind == 1 ? 1 : 0);
    EXPECT_EQ(Compte("service ntpd stop"), 1);
    EXPECT_EQ(Compte("/usr/local/sbin/mbgsvcd"), 1);
    EXPECT_EQ(Compte("service ntpd restart"), 1);
  }
  // The service already runs; the PTP master is started with the card.
  fs::remove(host("/var/log/commands.log"));
  WriteCanned("ps", "---\n 812 ?  Ss  0:01 /usr/local/sbin/mbgsvcd\n");
  ConfBase.Type_PTP_MAITRE = 1;
  START_IRIGPS(2);
  // mbgsvcd is in the process list this time, so it must not be started a second time.
  EXPECT_EQ(Compte("/usr/local/sbin/mbgsvcd"), 0);
  // The leading blank belongs to the journalled command, since Compte compares from the character
  // right after the tab.
  EXPECT_EQ(Compte(" /sbin/ptpd2 -c /etc/ptp2master.conf"), 1);
}

// With a GPS card present, time source 1 starts nothing; source 3 sets HeureOK to 1 and hands the
// supervision over as the slow procedure.
TEST_F(CarteTempsTest, StartOnlyForACardSource) {
  WriteCanned("ps", "---\n");
  CarteSupMbg = 2;
  ConfEnSup.Heurentp = 1;
  LANCEMENT_IRIGPS();
  EXPECT_EQ(AppelProcLente.load(), 0);
  EXPECT_EQ(Compte("service ntpd"), 0);
  ConfEnSup.Heurentp = 3;
  LANCEMENT_IRIGPS();
  EXPECT_EQ(HeureOK.load(), 1);
  EXPECT_EQ(AppelProcLente.load(), 1);
  EXPECT_EQ(ProcLente, &VERIF_SYNCHRO_IRIGPS);
}

TEST_F(CarteTempsTest, SupervisionCountsSynchronisedReadings) {
  SimFpga dev;
  dev.SetDesignVersion(210);
  SetRegisterBus(&dev);
  CarteSupMbg = 1;
  HeureOK.store(1);
  Carte("TCR180PEX\nClock is synchronized\n");
  // The 500 synchronised readings only fill the counter; the 501st moves HeureOK to 2 and the
  // 502nd sets the system time.
  for (int k = 0; k < 500; ++k) VERIF_SYNCHRO_IRIGPS();
  EXPECT_EQ(HeureOK.load(), 1);
  EXPECT_EQ(Valid_Millisec.load(), 1);
  EXPECT_EQ(Test_Irig.load(), 1);
  EXPECT_EQ(Compte("/usr/local/sbin/mbgsetsystime"), 0);
  VERIF_SYNCHRO_IRIGPS();
  EXPECT_EQ(HeureOK.load(), 2);
  EXPECT_EQ(AttenteSyncIriGps, 500);
  EXPECT_EQ(Compte("/usr/local/sbin/mbgsetsystime"), 0);
  VERIF_SYNCHRO_IRIGPS();   // the system time is set from the card before the status is scanned
  EXPECT_EQ(Compte("/usr/local/sbin/mbgsetsystime"), 1);
  EXPECT_EQ(Compte("/sbin/hwclock -w "), 1);
  // 502 + 1201 = 1703 calls and still one setting; the 1704th makes the second, so the settings
  // are 1202 calls apart. The hardware clock is written with the first one only.
  for (int k = 0; k < 1201; ++k) VERIF_SYNCHRO_IRIGPS();
  EXPECT_EQ(Compte("/usr/local/sbin/mbgsetsystime"), 1);
  VERIF_SYNCHRO_IRIGPS();
  EXPECT_EQ(Compte("/usr/local/sbin/mbgsetsystime"), 2);
  EXPECT_EQ(Compte("/sbin/hwclock -w "), 1);
  EXPECT_TRUE(HostFileExists(host("/var/ftp/HD/TestIrig.txt")));

  Carte("TCR180PEX\nClock is not synchronized\n");
  // Empties the list of sleeps so that the comparison below sees only those of the next call.
  ClearManualSleeps();
  // A single bad reading undoes everything at once: HeureOK falls from 2 to 1, the count returns
  // to 0 and both flags are cleared.
  VERIF_SYNCHRO_IRIGPS();
  EXPECT_EQ(HeureOK.load(), 1);
  EXPECT_EQ(AttenteSyncIriGps, 0);
  EXPECT_EQ(NombreDesynchro, 1);
  EXPECT_EQ(Valid_Millisec.load(), 0);
  EXPECT_EQ(Test_Irig.load(), 0);
  EXPECT_EQ(ManualSleeps(), std::vector<int64_t>{1000000});
  VERIF_SYNCHRO_IRIGPS();
  EXPECT_EQ(NombreDesynchro, 1);   // counted once per loss

  // GPS card: its own word.
  CarteSupMbg = 2;
  Carte("GPS180PEX\nClock is synchronized\n");
  // "Clock is synchronized" is the TCR card's wording; for a GPS card it does not count, and only
  // "Time is synchronized" sets the flag.
  VERIF_SYNCHRO_IRIGPS();
  EXPECT_EQ(Test_Irig.load(), 0);
  Carte("GPS180PEX\nTime is synchronized\n");
  VERIF_SYNCHRO_IRIGPS();
  EXPECT_EQ(Test_Irig.load(), 1);
}

TEST_F(CarteTempsTest, PulseCounterCheckSurvivesTheWrap) {
  SimFpga dev;
  dev.SetDesignVersion(210);
  SetRegisterBus(&dev);
  CarteSupMbg = 1;
  // The status has no synchronisation line, which shows that the pulse check does not depend on
  // it.
  Carte("TCR180PEX\n");
  struct Pas {
    uint16_t compteur;
    char valide;
  };
  // 5 s steps; 3 s and 7 s steps do not validate; 63000 -> 2464 wraps by 5000.
  const Pas pas[] = {{10000, 0}, {13000, 0}, {20000, 0}, {58000, 0}, {63000, 1}};
  AncienTop = 0;
  for (const Pas& p : pas) {
    // Cleared before each reading so that the flag seen is the result of that call alone.
    ValideTopSynchro.store(0);
    dev.SetIrigMilliseconds(p.compteur);
    VERIF_SYNCHRO_IRIGPS();
    EXPECT_EQ(ValideTopSynchro.load(), p.valide) << p.compteur;
    // The reading is remembered even when its step is refused; otherwise the 5000 from 58000 to
    // 63000 would be measured from an older value.
    EXPECT_EQ(AncienTop, p.compteur);
  }
  ValideTopSynchro.store(0);
  // 68000 does not fit in 16 bits and becomes 2464; the difference 2464 - 63000, taken modulo
  // 65536, is again 5000.
  dev.SetIrigMilliseconds(static_cast<uint16_t>(63000 + 5000));
  VERIF_SYNCHRO_IRIGPS();
  EXPECT_EQ(ValideTopSynchro.load(), 1);
}

TEST_F(CarteTempsTest, IrigTestLogOnRisingEdges) {
  uint16_t logique = 0;
  // Points at a local variable, so it is set back to null before the first assertion that could
  // leave the test.
  PtrLecLogique = &logique;
  FicResIrig.store(std::fopen(host("/var/ftp/HD/TestIrig.txt").c_str(), "a"));
  tvHT.tv_sec.store(1700000000);
  tvHT.tv_usec.store(250000);
  Test_Irig.store(1);
  HeureOK.store(1);
  const uint16_t niveaux[] = {0, 1, 1, 0, 3, 3, 2};   // bit 0 rises twice
  for (int k = 0; k < 7; ++k) {
    logique = niveaux[k];
    // The second rise, from 0 to 3, is logged with the clock synchronised, the first one without.
    if (k == 4) HeureOK.store(2);
    CAL_TEST_IRIG();
  }
  // With the test off, a full 0 to 1 rise follows and must leave no third record.
  Test_Irig.store(0);
  logique = 0;
  CAL_TEST_IRIG();
  logique = 1;
  CAL_TEST_IRIG();   // test off: nothing
  // The file is still open for writing, so its buffer has to reach the disk before it is read
  // back.
  std::fflush(FicResIrig.load());
  const std::string log = ReadHostFile(host("/var/ftp/HD/TestIrig.txt"));
  PtrLecLogique = nullptr;
  // First edge before synchronisation: no line end; second with CR LF.
  // Seconds of the software clock (the date step keeps it), decimal comma.
  char secondes[48];
  // 1700000000.250000 takes 17 characters, one more than the width of 16, so no padding blank
  // comes before it.
  std::snprintf(secondes, sizeof secondes, "%16.6f", tvHT.tv_sec.load() + tvHT.tv_usec.load() / 1e6);
  *std::strchr(secondes, '.') = ',';
  const std::string debut = std::string(secondes) + "\t";
  ASSERT_EQ(log.rfind(debut, 0), 0u) << log;
  const size_t second = log.find(debut, 1);
  ASSERT_NE(second, std::string::npos) << log;
  EXPECT_EQ(log.find(debut, second + 1), std::string::npos);
  EXPECT_EQ(log.substr(second - 1, 1), "\t");
  EXPECT_EQ(log.substr(log.size() - 3), "\t\r\n");
  // The first CR is also the last one, so the unsynchronised record has none.
  EXPECT_EQ(log.find('\r'), log.size() - 2);
  // Time and date texts between the tabs.
  const std::string champs = log.substr(debut.size(), second - debut.size());
  EXPECT_EQ(std::count(champs.begin(), champs.end(), '\t'), 2);
}

TEST(SupprSaut, BlanksLineFeedsUpToTheLimit) {
  char texte[] = "a\nb\nc\n";
  // The limit of 4 covers indices 0 to 3, so the line feeds at 1 and 3 become blanks and the one
  // at 5 stays.
  SUPPR_SAUT(texte, 4);
  EXPECT_STREQ(texte, "a b c\n");
  char court[] = "x\n\0\n";
  // The scan also ends at the terminator: the line feed at index 3 is below the limit but stays.
  // memcmp is used because a string comparison would stop at that same terminator.
  SUPPR_SAUT(court, 4);
  EXPECT_EQ(std::memcmp(court, "x \0\n", 4), 0);
}

}  // namespace
