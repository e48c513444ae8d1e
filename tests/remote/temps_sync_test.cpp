// Time zone files, NTP configuration, the NTP state thread, the hardware-clock countdown of the
// manual source and the PTP start and lock check, against a sandbox root and the journal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "app/ticks.h"
#include "core/varconfbase.h"
#include "platform/clock.h"
#include "remote/services.h"
#include "support/canned.h"
#include "support/temproot.h"

namespace fs = std::filesystem;

namespace {

// Counts the journal lines whose text after the first tab equals the command exactly, so leading,
// trailing and double spaces in the expected strings matter. The whole journal is read at each
// call: a count includes the earlier steps of the test.
int Compte(const std::string& commande) {
  int n = 0;
  for (const std::string& l : ReadJournal()) {
    const size_t tab = l.find('\t');
    if (tab != std::string::npos && l.compare(tab + 1, std::string::npos, commande) == 0) ++n;
  }
  return n;
}

class TempsSyncTest : public TempRootTest {
 protected:
  // The options and counters are globals shared by the tests, so they are set back here; zeroing
  // ConfEnSup also selects the manual source, Heurentp 0.
  void SetUp() override {
    TempRootTest::SetUp();
    for (const char* d : {"/root", "/etc", "/var/log", "/var/ftp/HD/.PTPD2", "/platform/canned"})
      fs::create_directories(host(d));
    std::memset(&ConfEnSup, 0, sizeof ConfEnSup);
    ConfBase.NTP_OU_PTP = 0;
    ConfBase.Type_PTP_MAITRE = 0;
    ptpold = 0;
    LOGNTP = 0;
    EmuleXilinx = 0;
    HeureOK.store(0);
    Valid_Millisec.store(0);
    TimeZoneTR = 0;
    DayLight = 0;
    CompteurTempsNTP.store(0);
    RemiseALheure.store(0);
    OnVaVerifierPtp.store(0);
    PtpLancer = 0;
    AttentePtp.store(0);
    // Threads started by INIT_NTP end at once.
    FinProgramme.store(1);
  }
  void TearDown() override {
    FinProgramme.store(0);
    SetManualSleepHook(nullptr);
    TempRootTest::TearDown();
  }
};

TEST_F(TempsSyncTest, TimeZoneFilesAndTheirReading) {
  struct Cas {
    signed char zone;
    char ete;
    const char* heure;
    const char* tz;
    int decalageUtc;   // hours east of UTC as the C library reads TZ
  };
  // TZ counts hours west of Greenwich, so its sign is reversed: zone 1 with summer time is 1 + 1 =
  // 2 hours east, written GMT-2. HEURE keeps the reversed zone without summer time, -1, and DAIL
  // holds the summer flag.
  const Cas cas[] = {{1, 1, "-1\n", "GMT-2", 2}, {-5, 0, "5\n", "GMT+5", -5}, {12, 0, "-12\n", "GMT-12", 12}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.tz);
    fs::remove(host("/var/log/commands.log"));
    WriteHostFile(host("/root/configdate"), "old\n");
    TimeZoneTR = c.zone;
    DayLight = c.ete;
    CHANGER_TIMEZONE();
    const std::string tz = std::string("export TZ=") + c.tz;
    EXPECT_TRUE(JournalHas("file", "echo  " + tz + "  >> /etc/environment"));
    // Exactly one line, although the journalled command appends: the line of the case before must
    // be gone.
    EXPECT_EQ(ReadHostFile(host("/etc/environment")), tz + "\n");
    EXPECT_EQ(ReadHostFile(host("/root/HEURE")), c.heure);
    EXPECT_EQ(ReadHostFile(host("/root/DAIL")), std::string(1, static_cast<char>('0' + c.ete)) + "\n");
    EXPECT_EQ(ReadHostFile(host("/root/configdate")), tz + "\n/sbin/hwclock --hctosys --utc\n");
    EXPECT_EQ(fs::status(host("/root/configdate")).permissions() & fs::perms::all, fs::perms::all);

    // What the file says is what the C library applies.
    const char* ancien = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string garde = ancien ? ancien : "";
    setenv("TZ", c.tz, 1);
    tzset();
    const time_t t = 1700000000;
    struct tm local;
    localtime_r(&t, &local);
    EXPECT_EQ(local.tm_gmtoff, c.decalageUtc * 3600);
    if (ancien) setenv("TZ", garde.c_str(), 1); else unsetenv("TZ");
    tzset();

    // 7 is the zone of no case, so the right value afterwards has come from the files.
    TimeZoneTR = 7;
    DayLight = 0;
    LIRE_TIMEZONE();
    EXPECT_EQ(TimeZoneTR, c.zone);
    EXPECT_EQ(DayLight, c.ete);
  }
  fs::remove(host("/root/HEURE"));
  TimeZoneTR = 3;
  DayLight = 1;
  LIRE_TIMEZONE();
  EXPECT_EQ(TimeZoneTR, 0);
  EXPECT_EQ(DayLight, 0);
}

TEST_F(TempsSyncTest, ZoneWrittenByNameIsRewrittenAtStart) {
  WriteHostFile(host("/root/configdate"), " export TZ=MET \n");
  TimeZoneTR = -3;
  CHANGE_HEURE_V17();
  EXPECT_EQ(ReadHostFile(host("/etc/environment")), "export TZ=GMT+3\n");
  const std::string numerique = ReadHostFile(host("/root/configdate"));
  // With the file removed, its absence after the second call shows that no rewrite took place.
  fs::remove(host("/etc/environment"));
  CHANGE_HEURE_V17();   // numeric already: nothing rewritten
  EXPECT_FALSE(fs::exists(host("/etc/environment")));
  EXPECT_EQ(ReadHostFile(host("/root/configdate")), numerique);
}

TEST_F(TempsSyncTest, NtpConfigurationBySource) {
  // The old text is longer so that an overwrite without truncation would leave its tail behind and
  // fail the comparison.
  WriteHostFile(host("/etc/ntp.conf"), "old contents that are longer than the new ones\n");
  ConfEnSup.Heurentp = 1;
  std::strcpy(ConfEnSup.NomServeurNTP, "pool.example.org");
  MODIF_CONF_NTP();
  EXPECT_EQ(ReadHostFile(host("/etc/ntp.conf")),
            "server pool.example.org prefer\ndriftfile /var/lib/ntp/drift\nbroadcastdelay\t0.008\nkeys\t\t/etc/ntp/keys\n");
  EXPECT_EQ(HeureOK.load(), 1);
  EXPECT_EQ(Valid_Millisec.load(), 0);
  EXPECT_EQ(Compte("service ntpd restart"), 1);

  for (char source : {2, 3}) {
    HeureOK.store(2);
    ConfEnSup.Heurentp = source;
    MODIF_CONF_NTP();
    EXPECT_EQ(HeureOK.load(), 2) << int(source);   // the card keeps its state
  }
  ConfEnSup.Heurentp = 0;
  Valid_Millisec.store(1);
  MODIF_CONF_NTP();
  EXPECT_EQ(HeureOK.load(), 0);
  EXPECT_EQ(Valid_Millisec.load(), 0);
  // The count covers the whole test: three calls came after the restart, with sources 2, 3 and 0.
  EXPECT_EQ(Compte("service ntpd stop"), 3);
  EXPECT_EQ(ReadHostFile(host("/etc/ntp.conf")).rfind("server pool.example.org prefer\n", 0), 0u);
}

// The NTP thread driven by the manual clock: every sleep is a slice of at most 1 s; the canned
// ntpstat answer changes between readings (one reading each 32 s: 2 s wait, 30 s pause).
struct Scenario {
  int64_t debut = 0;
  int lectures = 0;
  char heure[8] = {};
  char milli[8] = {};
};
// The sleep hook is a plain function with no argument for its data, so it reaches the running
// scenario through this pointer, which must be set before the thread's first sleep.
Scenario* g_scenario = nullptr;
// One answer per reading, in order. The last two must count as not synchronised: an empty answer,
// and one that says synchronised but names no server, at stratum 16.
const char* const kReponses[] = {"unsynchronised\n  time server re-starting\n",
                                 "synchronised to NTP server (10.0.0.1) at stratum 3\n", "",
                                 "synchronised to unspecified at stratum 16\n"};

void PoserReponse(int k) { WriteCanned("ntpstat", std::string("---\n") + kReponses[k]); }

// Called in place of each sleep: it moves the manual clock on, so the 128 s of the scenario cost
// no real waiting.
void PasNtp(int64_t micros) {
  EXPECT_LE(micros, 1000000);
  AdvanceManualClock(micros);
  Scenario& s = *g_scenario;
  const int64_t ecoule = MonoMicros() - s.debut;
  // Just before each new reading: note the state the last one left, canned the next answer.
  if (ecoule % 32000000 == 0) {
    // At 32 s k is 1: the state left by the first reading goes to slot 0 and answer 1 is prepared
    // for the reading at 34 s. At 128 s k is 4, no answer is left and FinProgramme ends the
    // thread. The slices must land exactly on the multiples of 32 s for this to run.
    const int k = static_cast<int>(ecoule / 32000000);
    s.heure[k - 1] = HeureOK.load();
    s.milli[k - 1] = Valid_Millisec.load();
    if (k < 4)
      PoserReponse(k);
    else
      FinProgramme.store(1);
  }
}

TEST_F(TempsSyncTest, NtpThreadFollowsNtpstat) {
  InstallManualClock(1000000, 1700000000000000);
  Scenario s;
  s.debut = MonoMicros();
  g_scenario = &s;
  SetManualSleepHook(PasNtp);
  ConfEnSup.Heurentp = 1;
  PoserReponse(0);
  FinProgramme.store(0);
  // Called directly, so it runs in the test's own thread and returns once the hook has set
  // FinProgramme. SetUp had set that flag to 1, hence the store(0) just before.
  THREAD_NTP(nullptr);
  g_scenario = nullptr;
  EXPECT_EQ(MonoMicros() - s.debut, 4 * 32000000);
  // State 2 lasts only while the answers confirm it: the empty third answer brings it back to 1
  // and clears Valid_Millisec.
  const char heures[] = {1, 2, 1, 1};
  const char millis[] = {0, 1, 0, 0};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(s.heure[k], heures[k]) << "reading " << k;
    EXPECT_EQ(s.milli[k], millis[k]) << "reading " << k;
  }
  EXPECT_EQ(Compte("ntpstat"), 4);
}

TEST_F(TempsSyncTest, NtpThreadIdleOnOtherSources) {
  ConfEnSup.Heurentp = 0;
  HeureOK.store(0);
  EXPECT_TRUE(ETAPE_NTP());
  EXPECT_EQ(Compte("ntpstat"), 0);
  EXPECT_EQ(HeureOK.load(), 0);
}

TEST_F(TempsSyncTest, ManualSourceResetsFromHardwareClockEvery30Minutes) {
  ConfEnSup.Heurentp = 0;
  HeureOK.store(1);
  INIT_NTP();
  EXPECT_EQ(HeureOK.load(), 0);
  // The slow thread looks every 10 ticks (50 ms).
  auto ticks = [](int n) {
    for (int k = 1; k <= n; ++k) {
      TEST_NTP_OU_HEURE();
      if (k % 10 == 0) REMISE_A_L_HEURE();
    }
  };
  // With 5 ms ticks the first reset comes after 2000 ticks, 10 s, and the next one 360000 ticks
  // later, 1800 s. Each stretch first stops 10 ticks short, to pin the moment.
  ticks(1990);
  EXPECT_EQ(Compte("/sbin/hwclock -s "), 0);
  ticks(10);
  EXPECT_EQ(Compte("/sbin/hwclock -s "), 1);
  ticks(359990);
  EXPECT_EQ(Compte("/sbin/hwclock -s "), 1);
  ticks(10);
  EXPECT_EQ(Compte("/sbin/hwclock -s "), 2);
  // A synchronised source never resets the clock from the hardware clock.
  HeureOK.store(2);
  ticks(360000);
  EXPECT_EQ(Compte("/sbin/hwclock -s "), 2);
}

TEST_F(TempsSyncTest, NtpSourceStartsTheDaemonAndCaptureWaitsForItsOption) {
  ConfEnSup.Heurentp = 1;
  INIT_NTP();
  EXPECT_EQ(Compte("service ntpd start"), 1);
  EXPECT_EQ(CompteurTempsNTP.load(), 0);
  THREAD_LOG_NTP(nullptr);
  for (const std::string& l : ReadJournal()) EXPECT_EQ(l.find("tshark"), std::string::npos);
  LOGNTP = 1;
  THREAD_LOG_NTP(nullptr);
  // The middle of the file name is not fixed here, so only the start of the command and the .pcap
  // ending are compared.
  bool capture = false;
  for (const std::string& l : ReadJournal())
    if (l.find("\ttshark -i eth0 -f 'udp port 123' -w /var/ftp/HD/logNTP") != std::string::npos &&
        l.size() > 5 && l.compare(l.size() - 5, 5, ".pcap") == 0)
      capture = true;
  EXPECT_TRUE(capture);
}

TEST_F(TempsSyncTest, PtpMasterIsSynchronisedAtOnce) {
  InstallManualClock();
  ConfBase.NTP_OU_PTP = 1;
  ConfBase.Type_PTP_MAITRE = 1;
  INIT_NTP();
  EXPECT_EQ(HeureOK.load(), 2);
  EXPECT_EQ(Valid_Millisec.load(), 1);
  EXPECT_EQ(Compte(" /sbin/ptpd2 -c /etc/ptp2master.conf"), 1);
  EXPECT_EQ(OnVaVerifierPtp.load(), 0);
}

TEST_F(TempsSyncTest, PtpClientRestartedUntilLocked) {
  InstallManualClock();
  ConfBase.NTP_OU_PTP = 1;
  // Not locked and, with the ps answer below, not running: the state in which the check starts the
  // daemon again.
  WriteHostFile(host("/var/ftp/HD/.PTPD2/ptpd2.status.log"), "State: PTP_LISTENING\n");
  WriteCanned("ps", "---\n 1 ?  00:00:01 init\n");
  INIT_NTP();
  EXPECT_EQ(HeureOK.load(), 1);
  EXPECT_EQ(Valid_Millisec.load(), 1);
  EXPECT_EQ(OnVaVerifierPtp.load(), 1);
  // Started once, then again by the first check (the daemon is not listed).
  EXPECT_EQ(Compte(" /sbin/ptpd2 -c /etc/ptp2client.conf"), 2);
  EXPECT_EQ(Compte(" /sbin/ptpd2 -c /etc/ptp2clientwifi.conf"), 2);
  EXPECT_EQ(AttentePtp.load(), 600);
  VERIFIE_VALIDITE_PTP();   // not due yet
  EXPECT_EQ(Compte(" /sbin/ptpd2 -c /etc/ptp2client.conf"), 2);
  // The test counts the 600 down itself; while AttentePtp is above 0 the check starts nothing.
  for (int k = 0; k < 600; ++k) AttentePtp.fetch_sub(1);
  VERIFIE_VALIDITE_PTP();
  EXPECT_EQ(Compte(" /sbin/ptpd2 -c /etc/ptp2client.conf"), 3);
  // Still running: not restarted.
  WriteCanned("ps", "---\n 812 ?  00:00:01 ptpd2\n");
  AttentePtp.store(0);
  VERIFIE_VALIDITE_PTP();
  EXPECT_EQ(Compte(" /sbin/ptpd2 -c /etc/ptp2client.conf"), 3);
  // A running daemon is not enough: the state stays 1 until the status log reports PTP_SLAVE.
  EXPECT_EQ(HeureOK.load(), 1);

  WriteHostFile(host("/var/ftp/HD/.PTPD2/ptpd2.status.log"), "State: PTP_LISTENING\nState: PTP_SLAVE\n");
  AttentePtp.store(0);
  VERIFIE_VALIDITE_PTP();
  EXPECT_EQ(HeureOK.load(), 2);
  EXPECT_EQ(PtpLancer, 1);
  EXPECT_EQ(OnVaVerifierPtp.load(), 0);
  // Once locked, the check is off: even with the countdown at 0 it runs no command, so the journal
  // keeps its length.
  const size_t lignes = ReadJournal().size();
  AttentePtp.store(0);
  VERIFIE_VALIDITE_PTP();
  EXPECT_EQ(ReadJournal().size(), lignes);
}

TEST_F(TempsSyncTest, OlderPtpDaemon) {
  InstallManualClock();
  ptpold = 1;
  ConfBase.NTP_OU_PTP = 1;
  // This daemon's log shows the lock as "slv", and INIT_NTP already makes a first check, so the
  // state is 2 as soon as it returns.
  WriteHostFile(host("/var/ftp/HD/.PTPD2/ptpd2.status.log"), "2024 state slv, offset 12\n");
  INIT_NTP();
  EXPECT_EQ(Compte("/root/ptpd -g -b eth0 -D -f /var/ftp/HD/.PTPD2/ptpd2.status.log"), 1);
  EXPECT_EQ(HeureOK.load(), 2);
  EXPECT_EQ(PtpLancer, 1);
  PTP_MAITRE();
  EXPECT_EQ(Compte("/root/ptpd -s 1  -b eth0"), 1);
}

}  // namespace
