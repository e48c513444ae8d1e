// Date and time keeping: the three date orders and forms, the time text with and without
// milliseconds, the software clock's carry into the next second, and the repair of a clock set
// before 2015.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "core/date_heure.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/clock.h"
#include "support/canned.h"
#include "support/temproot.h"

namespace {

int64_t Micros(int an, int mois, int jour, int h, int m, int s, int us) {
  struct tm t = {};
  t.tm_year = an - 1900;
  t.tm_mon = mois - 1;
  t.tm_mday = jour;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  return static_cast<int64_t>(timegm(&t)) * 1000000 + us;
}

class datetimeTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    setenv("TZ", "UTC", 1);
    tzset();
    std::memset(&Config, 0, sizeof Config);
    std::memset(&ConfBase, 0, sizeof ConfBase);   // French
    HorlogeSynchronise = 0;
    Valid_Millisec = 0;
    Possible_ntp = 0;
    InstallManualClock(0, Micros(2024, 3, 5, 14, 7, 9, 42000));
  }
  void TearDown() override {
    Valid_Millisec = 0;
    HorlogeSynchronise = 0;
    TempRootTest::TearDown();
  }
};

TEST_F(datetimeTest, DateTextsInTheThreeOrders) {
  struct Cas {
    char format, forme;
    const char* texte;
  };
  const Cas cas[] = {
      {0, 1, "05/03/2024"}, {0, 0, "05 mars 2024"}, {0, 2, "05 mars 2024"},
      {1, 1, "03/05/2024"}, {1, 0, "mars,05 2024"}, {1, 2, "mars,05 2024"},
      {2, 1, "2024/03/05"}, {2, 0, "2024 mars 05"}, {2, 2, "2024 mars 05"},
      {0, 7, "05/03/2024"},   // other forms act as the digit form
  };
  tHorloge h;
  RECUP_DATE_TEMPS_REEL(&h);
  for (const Cas& c : cas) {
    Config.FormatDate = c.format;
    char temps[20], date[48];
    CALCUL_DATE(&h, temps, date, c.forme);
    EXPECT_STREQ(date, c.texte) << "FormatDate " << int(c.format) << " form " << int(c.forme);
  }
  // Full month names differ from the short ones in another month.
  SetManualWall(Micros(2024, 2, 5, 14, 7, 9, 0));
  RECUP_DATE_TEMPS_REEL(&h);
  Config.FormatDate = 0;
  char temps[20], date[48];
  CALCUL_DATE(&h, temps, date, 0);
  EXPECT_STREQ(date, "05 f\xe9vr 2024");   // texts are in the language's 8-bit set
  CALCUL_DATE(&h, temps, date, 2);
  EXPECT_STREQ(date, "05 f\xe9vrier 2024");
}

TEST_F(datetimeTest, TimeTextWithAndWithoutMilliseconds) {
  tHorloge h;
  char temps[20], date[48];
  RECUP_DATE_TEMPS_REEL(&h);
  EXPECT_EQ(h.Millisec, 65535);
  CALCUL_DATE(&h, temps, date, 1);
  EXPECT_STREQ(temps, "14:07:09");
  Valid_Millisec = 1;
  RECUP_DATE_TEMPS_REEL(&h);
  EXPECT_EQ(h.Millisec, 42);
  CALCUL_DATE(&h, temps, date, 1);
  EXPECT_STREQ(temps, "14:07:09:042");
}

TEST_F(datetimeTest, SynchronisedClockCarriesIntoTheNextSecond) {
  HorlogeSynchronise = 1;
  CalculDateSuivant.store(0);
  for (const auto& c : {std::pair<int32_t, int32_t>{999997, 4997}, {995000, 0}, {10, 5010}}) {
    tvHT.tv_sec.store(1000);
    tvHT.tv_usec.store(c.first);
    INC_DATE_IT(5);
    const bool suivante = c.first + 5000 > 999999;
    EXPECT_EQ(tvHT.tv_sec.load(), suivante ? 1001 : 1000) << c.first;
    EXPECT_EQ(tvHT.tv_usec.load(), c.second) << c.first;
  }
  EXPECT_EQ(CalculDateSuivant.load(), 2);
  // The main thread turns each counted second into a refresh of the texts.
  RECUP_TEXTE_DATE_TEMPS_REEL();
  EXPECT_EQ(CalculDateSuivant.load(), 1);
}

TEST_F(datetimeTest, ClockBefore2015IsSetToTheSameDayIn2015) {
  SetManualWall(Micros(2010, 1, 1, 10, 0, 0, 0));
  INIT_DATE();
  EXPECT_EQ(DateCourante.Annee, 15);
  EXPECT_EQ(DateCourante.Jour, 1);
  EXPECT_EQ(DateCourante.Heure, 10);
  std::vector<std::string> commandes;
  for (const std::string& l : ReadJournal()) commandes.push_back(l.substr(l.find('\t') + 1));
  const std::vector<std::string> attendu = {"date -s '1/1/2015 10:0:0'",
                                            "/sbin/hwclock --set --date='1/1/2015 10:0:0'"};
  ASSERT_GE(commandes.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(commandes.begin(), commandes.begin() + 2), attendu);

  // A clock already past 2015 is left alone (the sandboxed "date -s" above moved the program's
  // clock by an offset: cleared for this second start).
  SetWallOffset(0);
  SetManualWall(Micros(2024, 3, 5, 14, 7, 9, 0));
  const size_t avant = ReadJournal().size();
  INIT_DATE();
  EXPECT_EQ(DateCourante.Annee, 24);
  EXPECT_STREQ(datebuf, "05 mars 2024");
  EXPECT_EQ(ReadJournal().size(), avant);
}

}  // namespace
