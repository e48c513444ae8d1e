// Date and time window without a display: the +/- fields and their bounds, the clock set on
// leaving (with the sandbox clock following "date -s"), the time sources and the NTP
// configuration, the server-name editor and its ping (quoted), the time zone, and the card
// settings and information window.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "core/carte_temps.h"
#include "core/date_heure.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "dispatch_fixture.h"
#include "platform/clock.h"
#include "remote/reseau.h"
#include "remote/services.h"
#include "remote/var_itf.h"
#include "support/canned.h"
#include "support/temproot.h"
#include "ui/controles.h"
#include "ui/fenetre_date.h"
#include "ui/fenetres.h"
#include "ui/liste_radio.h"
#include "ui/menu_config.h"
#include "ui/pave_num.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

namespace fs = std::filesystem;

namespace {

// Calls the date window's handlers directly and checks what they leave in the globals, the control
// table, the files under the test root and the command journal. A test first sets the saved
// configuration and card flag, then opens the window with PREMIER_APPEL_DATE, which fills
// TAB_CONTROLE to suit them. Controls are found by their callback, so a null result means that the
// window does not offer that row. The state is global and is therefore reset before a test starts.
class FenetreDateTest : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    // The tests read files back from several of these directories and put command outputs in
    // /platform/canned, so the tree has to exist under the test root before a handler runs.
    for (const char* d : {"/root/vkr7395/conf", "/var/ftp/HD", "/var/log", "/etc", "/root", "/platform/canned"})
      fs::create_directories(host(d));
    std::memset(&ConfEnSup, 0, sizeof ConfEnSup);
    ConfBase.NTP_OU_PTP = 0;
    ConfBase.Type_PTP_MAITRE = 0;
    CarteSupMbg = 0;
    ParamDateModif = 0;
    ChangementDate = 0;
    TimeZoneTR = 0;
    DayLight = 0;
    LOGNTP = 0;
    Possible_ntp = 1;
    // The window opens at the pointer, so a fixed position makes its place repeatable.
    PositionSourisX = 400;
    PositionSourisY = 150;
    // The manual clock records the handlers' pauses, which the first test reads through
    // ManualSleeps.
    InstallManualClock(0, 1700000000000000);
  }
  void TearDown() override {
    CarteSupMbg = 0;
    DispatchTest::TearDown();
  }
  // Returns the control number k, from 0, among those with callback f. The short-circuit && lowers
  // k on a match only, so other controls do not count. The pointer goes into the live table: look
  // it up again after a handler that rebuilds the window.
  static tControle* Controle(void (*f)(), int k = 0) {
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
      if (TAB_CONTROLE.Controle[i].Appuie == f && k-- == 0) return &TAB_CONTROLE.Controle[i];
    return nullptr;
  }
  static void Pas(void (*f)(), signed char sens, int n = 1) {
    for (int k = 0; k < n; ++k) {
      // The handler takes its direction from this global, set again before each call so that the
      // helper does not depend on the handler leaving it unchanged.
      VariableIncDec = sens;
      f();
    }
  }
  // Presses the source radio of value k.
  static void Source(int k) {
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
      tControle& c = TAB_CONTROLE.Controle[i];
      // The source radios share one callback and differ by ValeurMax. ControleAppuyer has to point
      // at the pressed radio before the call, and the loop ends right after it because the handler
      // can rebuild the table being scanned.
      if (c.Appuie == MODIF_NTP && c.ValeurMax == k) {
        ControleAppuyer = &c;
        MODIF_NTP();
        return;
      }
    }
    ADD_FAILURE() << "no source " << k;
  }
};

TEST_F(FenetreDateTest, FieldsBoundsAndClockSetOnLeaving) {
  PREMIER_APPEL_DATE();
  EXPECT_EQ(Blocage_Fenetre_Cyclique, 1);
  // The fourth to sixth values are day, month and year. Months count from 0 and years from 2000,
  // so this is 31 January 2015 at midnight, with the fields at a bound for the steps below.
  DateModifier = {0, 0, 0, 31, 0, 15, 0};
  Pas(MODIF_MOIS, -1);
  EXPECT_EQ(DateModifier.Mois, 0);      // January "-" stays January
  Pas(MODIF_JOUR, 1);
  EXPECT_EQ(DateModifier.Jour, 31);     // 31 "+" stays 31
  Pas(MODIF_ANNEE, -1);
  EXPECT_EQ(DateModifier.Annee, 15);    // 2015 "-" stays
  DateModifier.Annee = 55;
  Pas(MODIF_ANNEE, 1);
  EXPECT_EQ(DateModifier.Annee, 55);    // 2055 "+" stays
  Pas(MODIF_HEURE, -1);
  EXPECT_EQ(DateModifier.Heure, 0);
  Pas(MODIF_MINUTE, -1);
  EXPECT_EQ(DateModifier.Minute, 0);
  DateModifier.Seconde = 59;
  Pas(MODIF_SECONDE, 1);
  EXPECT_EQ(DateModifier.Seconde, 59);
  // The steps so far were all stopped at a bound, yet the flag is 1: it does not prove that a
  // value changed.
  EXPECT_EQ(ChangementDate, 1);
  EXPECT_EQ(ManualSleeps().front(), 200000);   // the auto-repeat pace

  // 2024-03-05 12:34:56 with the fields.
  DateModifier = {0, 0, 0, 1, 0, 20, 0};
  // From 1 January 2020: year 20 + 4 = 24, month 0 + 2 = 2 (March), day 1 + 4 = 5, then 12, 34 and
  // 56 steps from zero for the time.
  Pas(MODIF_ANNEE, 1, 4);
  Pas(MODIF_MOIS, 1, 2);
  Pas(MODIF_JOUR, 1, 4);
  Pas(MODIF_HEURE, 1, 12);
  Pas(MODIF_MINUTE, 1, 34);
  Pas(MODIF_SECONDE, 1, 56);
  // The window shows what was typed.
  EXPECT_STREQ(Controle(MODIF_ANNEE)->Message2, "2024 ");
  EXPECT_STREQ(Controle(MODIF_MINUTE)->Message2, "34 ");
  FIN_FORM_DATE();
  EXPECT_EQ(Blocage_Fenetre_Cyclique, 0);
  const auto journal = ReadJournal();
  int date = -1, hw = -1;
  for (size_t k = 0; k < journal.size(); ++k) {
    // The command needs the month counted from 1 and the full year, so Mois 2 becomes 3 and Annee
    // 24 becomes 2024.
    if (journal[k] == "skipped\tdate -s '3/5/2024 12:34:56'") date = static_cast<int>(k);
    if (journal[k] == "skipped\t/sbin/hwclock --systohc --noadjfile --utc") hw = static_cast<int>(k);
  }
  // Without this check a missing date command would leave -1, and the order test below would pass
  // on the hwclock entry alone. The order matters because hwclock copies the system time to the
  // hardware clock: run first, it would save the old time.
  ASSERT_GE(date, 0);
  EXPECT_GT(hw, date);
  INIT_DATE();
  EXPECT_EQ(DateCourante.Annee, 24);
  EXPECT_EQ(DateCourante.Mois, 2);
  EXPECT_EQ(DateCourante.Jour, 5);
  EXPECT_EQ(DateCourante.Heure, 12);
  EXPECT_EQ(DateCourante.Minute, 34);
}

TEST_F(FenetreDateTest, WindowAtThePointerMovedLeftAtTheEdge) {
  PositionSourisX = 300;
  PREMIER_APPEL_DATE();
  EXPECT_EQ(RectFenetreDate.X, 300);
  EXPECT_EQ(RectFenetreDate.Y, 150);
  EXPECT_EQ(RectFenetreDate.L, 650);
  EXPECT_EQ(RectFenetreDate.H, 500);
  // At 300 the window ends at 950 and stays where it is. At 1000 it would end at 1650, past the
  // screen, so it is moved left until its right edge meets MaxEcranX.
  PositionSourisX = 1000;
  PREMIER_APPEL_DATE();
  EXPECT_EQ(RectFenetreDate.X + RectFenetreDate.L, MaxEcranX);
}

TEST_F(FenetreDateTest, NtpSourceAndServer) {
  std::strcpy(ConfEnSup.NomServeurNTP, "ntp.example.org");
  PREMIER_APPEL_DATE();
  Source(1);
  EXPECT_EQ(ReadHostFile(host("/etc/ntp.conf")),
            "server ntp.example.org prefer\ndriftfile /var/lib/ntp/drift\nbroadcastdelay\t0.008\nkeys\t\t/etc/ntp/keys\n");
  const std::string conf = ReadHostFile(host(M_ConfEnSup));
  ASSERT_GE(conf.size(), 2u);
  EXPECT_EQ(conf[0], 13);
  // Byte 1 of the saved file holds the chosen source, here 1, so the choice is stored as soon as
  // the radio is pressed.
  EXPECT_EQ(conf[1], 1);
  EXPECT_TRUE(JournalHas("skipped", "service ntpd restart"));
  EXPECT_EQ(ParamDateModif, 1);
  EXPECT_EQ(Choix_HorlogeDate, 1);
  ASSERT_NE(Controle(MODIF_SERVEUR_NTP), nullptr);
  EXPECT_STREQ(Controle(MODIF_SERVEUR_NTP)->Message1, "ntp.example.org");

  // The editor holds 31 characters; the name is stored without the padding.
  MODIF_SERVEUR_NTP();
  EXPECT_EQ(LongBufferNom, 31);
  // The edit field has a fixed width filled with spaces, so validation has to trim the 23 that
  // follow the 8 characters of the name.
  std::memset(BufferNom, ' ', 31);
  std::memcpy(BufferNom, "time.lab", 8);
  VALIDER_SERVEUR_NTP();
  EXPECT_STREQ(ConfEnSup.NomServeurNTP, "time.lab");
  // The name starts at byte 3 of the file. The explicit length 9 keeps the final zero in the
  // expected string, which proves that the stored name ends there.
  EXPECT_EQ(ReadHostFile(host(M_ConfEnSup)).substr(3, 9), std::string("time.lab\0", 9));

  // PTP: the log button instead of the server.
  Source(2);
  EXPECT_EQ(ConfBase.NTP_OU_PTP, 1);
  EXPECT_EQ(Controle(MODIF_SERVEUR_NTP), nullptr);
  ASSERT_NE(Controle(FENETRE_INFO_PTP), nullptr);
  EXPECT_STREQ(Controle(FENETRE_INFO_PTP)->Message1, "log");
  // Going back to source 0 brings back the hand-set fields, such as the hour.
  Source(0);
  EXPECT_EQ(ConfEnSup.Heurentp, 0);
  EXPECT_NE(Controle(MODIF_HEURE), nullptr);
}

TEST_F(FenetreDateTest, PingVerdictAndQuoting) {
  LOGNTP = 1;
  ConfEnSup.Heurentp = 1;
  std::strcpy(ConfEnSup.NomServeurNTP, "ntp.example.org");
  PREMIER_APPEL_DATE();
  ASSERT_NE(Controle(PING_SERVER_NTP), nullptr);
  struct Cas {
    const char* sortie;
    const char* verdict;
  };
  // Lost packets and an empty output both have to give an error; a ping that printed nothing must
  // not count as a success.
  const Cas cas[] = {{"1 packets transmitted, 0 received, +1 errors\n", "Error"},
                     {"1 packets transmitted, 1 received, 0% packet loss\n", "NO Error"},
                     {"", "Error"}};
  for (const Cas& c : cas) {
    WriteCanned("ping", std::string("---\n") + c.sortie);
    PING_SERVER_NTP();
    EXPECT_STREQ(DERNIER_MESSAGE_RETOUR(), c.verdict) << c.sortie;
    EXPECT_EQ(ReadHostFile(host("/var/ftp/HD/pingNTP.txt")), c.sortie);
    ASSERT_NE(Fonc_Return, nullptr);
    // Leaves the verdict window through its own return function before the next case.
    Fonc_Return();
  }
  fs::remove(host("/platform/canned/ping"));
  // Inside single quotes a shell takes everything literally except the quote itself, so each ' of
  // the name has to become '\''. The name then stays one argument and its touch command is not
  // run.
  std::strcpy(ConfEnSup.NomServeurNTP, "a'; touch /x'");
  PING_SERVER_NTP();
  bool cite = false;
  for (const std::string& l : ReadJournal()) cite = cite || l.find("ping -c1 'a'\\''; touch /x'\\'''") != std::string::npos;
  EXPECT_TRUE(cite);
  // Looks for the file both under the test root and at the real root of the machine.
  EXPECT_FALSE(fs::exists(host("/x")));
  EXPECT_FALSE(fs::exists("/x"));
}

TEST_F(FenetreDateTest, TimeZoneAndDaylight) {
  ConfEnSup.Heurentp = 1;
  PREMIER_APPEL_DATE();
  DayLight = 1;
  Pas(MODIF_TIMEZONE, 1);
  // The written offset is the zone plus the daylight hour: 1 + 1 gives GMT-2. In TZ strings a
  // minus sign means east of Greenwich.
  EXPECT_EQ(TimeZoneTR, 1);
  EXPECT_TRUE(JournalHas("file", "echo  export TZ=GMT-2  >> /etc/environment"));
  EXPECT_EQ(ReadHostFile(host("/etc/environment")), "export TZ=GMT-2\n");
  TimeZoneTR = 12;
  Pas(MODIF_TIMEZONE, 1);
  EXPECT_EQ(TimeZoneTR, 12);
  MODIF_DAYLIGHT();
  EXPECT_EQ(DayLight, 0);
  // Zone 12 without the daylight hour gives 12. The file holds a single line although the command
  // appends, so the earlier setting has been replaced.
  EXPECT_EQ(ReadHostFile(host("/etc/environment")), "export TZ=GMT-12\n");
}

TEST_F(FenetreDateTest, CardSettingsAndInformation) {
  CarteSupMbg = 1;
  ConfEnSup.Heurentp = 2;
  // Starting at 11, the two steps below reach 12 and stop there, so no command with 13 may be
  // sent.
  ConfEnSup.OffsetIrig = 11;
  WriteCanned("mbgstatus", "--- grep Input\nInput signal available\n--- grep Clock\nClock is synchronized\n---\n"
                           "TCR180PEX 029711009370 (FW 1.26, ASIC 1.03)\n" + std::string(120, 'w') + "\nend\n");
  PREMIER_APPEL_DATE();
  EXPECT_EQ(Choix_HorlogeDate, 3);
  ASSERT_NE(Controle(MODIF_UTC_IRIG), nullptr);
  EXPECT_STREQ(Controle(CHOOSE_IRIG_CODE)->Message1, "B002+B122");
  Pas(MODIF_UTC_IRIG, 1, 2);
  EXPECT_EQ(ConfEnSup.OffsetIrig, 12);
  EXPECT_TRUE(JournalHas("skipped", "/usr/local/sbin/mbgirigcfg -o 12"));
  EXPECT_FALSE(JournalHas("skipped", "/usr/local/sbin/mbgirigcfg -o 13"));
  EXPECT_EQ(ReadHostFile(host(M_ConfEnSup))[40], 12);

  // The radio position is one more than the stored code: 6 gives format 5.
  PositionRadio = 6;
  FINI_CHOOSE_IRIG();
  EXPECT_EQ(ConfEnSup.Formatirig, 5);
  EXPECT_TRUE(JournalHas("skipped", "/usr/local/sbin/mbgirigcfg -r 5"));

  FENETRE_INFO_IRIG();
  // The card line, the 120 characters cut into 60 + 60, and the last line make four.
  ASSERT_EQ(LignesInfo.size(), 4u);   // the wide line split in two halves
  EXPECT_EQ(LignesInfo[1], std::string(60, 'w'));
  EXPECT_EQ(LignesInfo[3], "end ");
  ASSERT_NE(Controle(RE_APPEL_DATE), nullptr);

  // GPS card: the cable length keypad.
  CarteSupMbg = 2;
  ConfEnSup.Heurentp = 3;
  PREMIER_APPEL_DATE();
  EXPECT_EQ(Choix_HorlogeDate, 4);
  // The keypad text may begin with a blank, which the conversion to 42 has to accept.
  std::strcpy(M_Resul_Num, " 42");
  RETOUR_LONGUEUR_CABLE();
  EXPECT_EQ(ConfEnSup.LongueurCable, 42);
  EXPECT_TRUE(JournalHas("skipped", "/usr/local/sbin/mbgctrl ANT_CABLE_LEN=42"));
  EXPECT_STREQ(Controle(LONGUEUR_CABLE_GPS)->Message1, "42 m");

  // The card source saved but the card gone: no source, in memory only.
  CarteSupMbg = 0;
  PREMIER_APPEL_DATE();
  EXPECT_EQ(ConfEnSup.Heurentp, 0);
  EXPECT_EQ(Choix_HorlogeDate, 0);
  // The file still holds source 3, so the saved choice is not lost while the card is absent.
  EXPECT_EQ(ReadHostFile(host(M_ConfEnSup))[1], 3);
}

}  // namespace
