// Timing diagnostics: the task timer's classes, its reset, the time-stamp rings and the
// file-write timing log of the option T_ENTREFIC.
#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>
#include <string>

#include "core/option_vars.h"
#include "core/timing.h"
#include "platform/clock.h"
#include "storage/noms.h"
#include "support/temproot.h"

namespace {

// Runs each test on a manual clock with the option off and the timer reset, so counts and stamps
// are exact.
class TimingTest : public TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        // The wall time is 2024-06-15 12:00:00.25 UTC; the stamp and the log's dated name checked
        // below both derive from it.
        InstallManualClock(0, 1718452800LL * 1000000 + 250000);
        TestEntreFichier = 0;
        RESET_TIMER();
    }
    void TearDown() override {
        // Comes before the root is torn down, and must tolerate a log that was never opened or
        // that the test has already ended.
        FIN_TEST_TEMPS_FICHIER();
        TestEntreFichier = 0;
        DemandeAfficheTimer = 0;
        TempRootTest::TearDown();
    }
};

TEST_F(TimingTest, MeasuresFallInOneClass) {
    struct Cas {
        int64_t us;
        int64_t supMax, k, sup10, sup30, sup100;
    };
    // Bounds are exclusive: 10000 us stays in the K class, 10001 goes to Sup10. supMax is counted
    // on top of the class, from just above 5000, and a negative measure falls in the lowest class.
    const Cas cas[] = {
        {4999, 0, 1, 0, 0, 0},   {5001, 1, 1, 0, 0, 0},   {10000, 1, 1, 0, 0, 0},
        {10001, 1, 0, 1, 0, 0},  {30001, 1, 0, 0, 1, 0},  {100000, 1, 0, 0, 1, 0},
        {100001, 1, 0, 0, 0, 1}, {-7, 0, 1, 0, 0, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.us);
        // The counters accumulate, so each case needs its own reset.
        RESET_TIMER();
        TIMER_MESURE(c.us);
        EXPECT_EQ(CompteurSupMax, c.supMax);
        EXPECT_EQ(NombrePreemptK, c.k);
        EXPECT_EQ(NombrePreemptSup10, c.sup10);
        EXPECT_EQ(NombrePreemptSup30, c.sup30);
        EXPECT_EQ(NombrePreemptSup100, c.sup100);
        EXPECT_EQ(TimerMesureCour, c.us);
        EXPECT_EQ(AffTimerMesure, 1);
    }
}

TEST_F(TimingTest, TimerOnOffMeasuresTheClockAndKeepsExtremes) {
    TIMER_ON();
    AdvanceManualClock(12345);
    TIMER_OFF();
    EXPECT_EQ(TimerMesureCour, 12345);
    EXPECT_EQ(NombrePreemptSup10, 1);
    TIMER_OFF();   // no open measure: nothing counted
    EXPECT_EQ(NombrePreemptSup10 + NombrePreemptK, 1);
    TIMER_ON();
    AdvanceManualClock(800);
    TIMER_OFF();
    EXPECT_EQ(TimerMesureMax, 12345);
    EXPECT_EQ(TimerMesureMin, 800);
    RESET_TIMER();
    EXPECT_EQ(TimerMesureMax, 0);
    // The minimum restarts high so that a shorter measure can replace it.
    EXPECT_EQ(TimerMesureMin, 1000000);
    EXPECT_EQ(NombrePreemptSup10 + NombrePreemptK + CompteurSupMax, 0);
    // With the timer off no measure opens.
    DemandeAfficheTimer = 0;
    TIMER_ON();
    EXPECT_EQ(CestLeDebutTimerON, 0);
}

TEST_F(TimingTest, RingsTakeStampsOnlyUnderTheOptionAndWrapAtFifty) {
    CptA = CptB = 0;
    PremTest = 1;
    TEST_DEBUT_TIMER();
    EXPECT_EQ(CptA, 0);   // option off
    TestEntreFichier = 1;
    // Armed again, whatever the call with the option off did to it.
    PremTest = 1;
    TEST_DEBUT_TIMER();
    TEST_DEBUT_TIMER();   // second call before the end: no stamp
    EXPECT_EQ(CptA, 1);
    // Near 1.7e9 a float's step is 128 s, so the quarter second is lost and the match is only to
    // within a few steps.
    EXPECT_FLOAT_EQ(Az[0], static_cast<float>(1718452800.25));
    TEST_FIN_TIMER();
    EXPECT_EQ(CptB, 1);
    // Fifty stamps take the index from 0 through 49 and back to 0.
    for (int i = 0; i < 50; ++i) TEST_DATE_OUVERTURE_FICHIER();
    EXPECT_EQ(CptTempsDep, 0);
}

TEST_F(TimingTest, LogUnderTheOptionHoldsDurationAndFileName) {
    std::snprintf(NomFichierCourant, sizeof NomFichierCourant, "%s", "essai0001");
    DEMARRAGE_TEST_TEMPS_FICHIER();
    EXPECT_EQ(Fic_Temps_Fichier, nullptr);   // option off: no log
    TestEntreFichier = 1;
    DEMARRAGE_TEST_TEMPS_FICHIER();
    ASSERT_NE(Fic_Temps_Fichier, nullptr);
    AJOUT_NOM_FICHIER(0.0f);
    // Ending the log comes before the read below, so that buffered text is in the file.
    FIN_TEST_TEMPS_FICHIER();
    // The one file in /var/ftp/HD is the dated log.
    std::string nom;
    DIR* d = opendir(host("/var/ftp/HD").c_str());
    ASSERT_NE(d, nullptr);
    while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') nom = e->d_name;
    closedir(d);
    // A shorter name would make size() - 4 wrap around and substr throw.
    ASSERT_GE(nom.size(), 4u);
    EXPECT_EQ(nom.substr(nom.size() - 4), ".txt");
    EXPECT_EQ(nom.substr(0, 8), "24_06_15");
    EXPECT_EQ(ReadHostFile(host("/var/ftp/HD/") + nom), "D=0.000  essai0001\n");
}

}  // namespace
