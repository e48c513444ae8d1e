// Rates and rules: the rate check of the recording medium, speed-code periods and duration
// texts, the rate rule of the memory and the trimmed recorded set, the file-length line of the
// summary panel, and the record set-up rules with the effective file length.
#include <gtest/gtest.h>

#include <string>

#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/temps_base.h"
#include "display/temps_textes.h"
#include "settings/regles_enreg.h"
#include "settings/services.h"
#include "storage/longueur.h"
#include "storage/resume_memoire.h"
#include "storage_fixture.h"

namespace {

// Drives the rate, duration and file-length routines through global settings: a test writes
// Config, ConfBase and a few loose globals, calls a routine, then compares its code, number or
// text with a table or worked figure. Voies builds the channel set that the rate and panel tests
// read from Config.OnOffPap. Settings persist from one call to the next inside a test, so the
// order of the assignments is part of what is checked. Free disk space is simulated with
// SetFreeSpaceOverride, in bytes, which the length routines turn into 16-bit samples.
class ReglesTest : public StockageTest {
 protected:
    // Ch_24 is a separate global, outside Config, so it is put back to 0 here before the base
    // class tears down its own state.
    void TearDown() override {
        Ch_24 = 0;
        StockageTest::TearDown();
    }
    static void Voies(int n, bool logique) {
        // The wipe has to come first: VarVoieSup lies inside the same structure and would be lost
        // if it were set earlier. With n = 0 the set stays empty.
        std::memset(&Config.OnOffPap, 0, sizeof Config.OnOffPap);
        for (int c = 0; c < n; ++c) AJOUT_ONOFF(&Config.OnOffPap, c);
        Config.OnOffPap.VarVoieSup = logique ? 1 : 0;
    }
};

TEST_F(ReglesTest, RecordingRateAgainstTheMedium) {
    const struct {
        const char* name;
        char epa, modeAcqui, papier, vitesse, externe;
        int voies;
        bool logique;
        tTemps code;
        char ch24, drive;
        // Expected code: 0 where the rate is accepted, 1 for the direct-mode paper speed case, 2
        // where the medium is too slow for the set. The result does not simply follow the word
        // count: at 10 us, 37 words give 2 but 38 words (37 inputs and logic) give 0, so the
        // neighbouring rows must stay together.
        uint8_t result;
    } cases[] = {
        {"power analysis on", 1, 1, 1, 0, 0, 37, false, c10usec, 0, 0, 0},
        {"direct mode, F(t) paper, speed 18", 0, 0, 0, 18, 0, 1, false, c1sec, 0, 0, 1},
        {"external clock", 0, 1, 1, 0, 1, 40, true, c1usec, 0, 0, 0},
        {"4 inputs + logic at 10 us, memory, disk", 0, 1, 1, 0, 0, 4, true, c10usec, 0, 0, 0},
        {"the same in direct mode", 0, 0, 1, 0, 0, 4, true, c10usec, 0, 0, 2},
        {"37 inputs at 10 us", 0, 1, 1, 0, 0, 37, false, c10usec, 0, 0, 2},
        {"36 inputs + logic at 10 us", 0, 1, 1, 0, 0, 36, true, c10usec, 0, 0, 2},
        {"37 inputs + logic at 10 us", 0, 1, 1, 0, 0, 37, true, c10usec, 0, 0, 0},
        {"37 inputs at 20 us", 0, 1, 1, 0, 0, 37, false, c20usec, 0, 0, 0},
        {"20 inputs at 1 us, disk, no option", 0, 1, 1, 0, 0, 20, false, c1usec, 0, 0, 2},
        {"the same with CH_24", 0, 1, 1, 0, 0, 20, false, c1usec, 24, 0, 0},
        {"the same with 10CH_FAST", 0, 1, 1, 0, 0, 20, false, c1usec, 10, 0, 2},
        {"the same with CH_24 on the USB key", 0, 1, 1, 0, 0, 20, false, c1usec, 24, 1, 2},
        {"no channel counts one word", 0, 1, 1, 0, 0, 0, false, c1usec, 0, 0, 0},
    };
    // Every column is written again for each row, so no case inherits a setting from the one
    // before and rows can be added or reordered.
    for (const auto& c : cases) {
        Config.Valid_Epa_1000 = c.epa;
        Config.ModeAcqui = c.modeAcqui;
        Config.ModePapier = c.papier;
        Config.VitessePrinc = static_cast<tVitessePapier>(c.vitesse);
        Config.HorlogeRECExt = c.externe;
        Voies(c.voies, c.logique);
        VraiEchantRec = c.code;
        Ch_24 = c.ch24;
        ConfBase.TypeDisque = 1;
        Config.AppelDriveRECTempsReel = c.drive;
        EXPECT_EQ(VALIDITE_ECHANT_FLOPPY(), c.result) << c.name;
    }
}

TEST_F(ReglesTest, PeriodsAndDurations) {
    const struct {
        int code;
        double period;
    } periodes[] = {{17, 200}, {28, 1e6}, {39, 3.6e9}, {9, 0.5}, {0, 0.001}, {10, 1}, {16, 100},
                    {33, 6e7}, {45, 3.6e9}};
    // The expected value is narrowed to float first because 0.001 has no exact float form;
    // compared as a plain double, code 0 would fail on rounding alone.
    for (const auto& p : periodes)
        EXPECT_DOUBLE_EQ(CalculTempsBaseDeTemps(p.code), static_cast<float>(p.period)) << p.code;

    // From minutes upwards the digits after the point are the next smaller unit, not a decimal
    // fraction: 90 s gives 1.30min, and 129,600 s, a day and a half, gives 1.12D for 1 day 12
    // hours. The unit is chosen before rounding, so 999.9996 us stays in microseconds and prints
    // as 1000.
    const struct {
        double us;
        const char* text;
    } vrai[] = {
        {0, "0s"}, {200, "200\xB5s"}, {1500, "1.5ms"}, {999.9996, "1000\xB5s"}, {2.5e6, "2.5s"},
        {90e6, "1.30min"}, {-90e6, "-1.30min"}, {3.6e9, "1h"}, {1.728e11, "2D"},
        {1.296e11, "1.12D"}, {3.1536e13, "365D"},
    };
    for (const auto& v : vrai) {
        char t[cLongTexteTemps];
        CALCUL_VRAI_TEMPS(t, v.us);
        EXPECT_STREQ(t, v.text) << v.us;
    }

    // Input here is in seconds. 3723 splits into 3600 + 2 x 60 + 3; 90061 is one day, one hour,
    // one minute and one second, and the last second is dropped once days appear. Mode 1 removes
    // the decimals.
    const struct {
        double s;
        char mode;
        const char* text;
    } temps[] = {
        {0.0005, 0, "500.0\xB5s"}, {0.005, 0, "5.000ms"}, {3723, 0, "1H02min03s"},
        {-90, 0, "-1min30s"}, {42.5, 0, "42.50 s"}, {2.0, 1, "2 s"}, {90061, 0, "1D01H01min"},
        {1000.0 * 86400, 0, "1000D"}, {75.5, 0, "1min15.5s"},
    };
    for (const auto& t : temps) {
        char x[cLongTexteTemps];
        CALCUL_TEMPS(x, t.s, t.mode);
        EXPECT_STREQ(x, t.text) << t.s;
    }

    // Microseconds held in a float. Hours and minutes are shown beside a single day but not from
    // two days on: 1.764e11 us is 2 days and 1 hour, yet the text is 2D.
    const struct {
        float us;
        const char* text;
    } jours[] = {
        {0.5e6f, "0s"}, {0, "0s"}, {5e6f, "5.000 s"}, {1.296e11f, "1D12H00min"},
        {1.764e11f, "2D"}, {3.1536e13f, "365D"},
    };
    for (const auto& j : jours) {
        char x[32];
        CALCUL_JOUR(x, j.us);
        EXPECT_STREQ(x, j.text) << j.us;
    }
}

TEST_F(ReglesTest, MemoryRateRuleAndTheTrimmedSet) {
    // 40 channels and the logic word faster than 20 us: refused whatever the rate.
    Voies(40, true);
    // The limit of 1e15 words/s can never be reached, so a refusal here can only come from the
    // 41-word set.
    for (int code = c1usec; code < c20usec; ++code) EXPECT_EQ(VALIDITE_ECHANT_MEM(code, 1e15), 0) << code;
    EXPECT_EQ(VALIDITE_ECHANT_MEM(c20usec, 1e15), 1);
    Voies(40, false);
    EXPECT_EQ(VALIDITE_ECHANT_MEM(c10usec, 1e15), 1);
    // The words per second against the rate.
    Voies(10, true);
    // Ten channels and the logic word make 11 words; at 100 us there are 10,000 rows a second,
    // hence 110,000 words/s. Equality is accepted, one word less is refused.
    EXPECT_EQ(VALIDITE_ECHANT_MEM(c100usec, 110000), 1);
    EXPECT_EQ(VALIDITE_ECHANT_MEM(c100usec, 109999), 0);

    // 10 channels and logic at 100 us against 50,000 words/s: the logic goes, then 9..5.
    Config.EchantREC = c100usec;
    tOn_Off_7381_1 set;
    char logique = 1;
    // 50,000 words/s at 10,000 rows/s leaves 5 words per row. Dropping the logic word leaves 10,
    // then channels go from the highest down until 0 to 4 remain.
    VRAI_ENREG_MEM(&set, &logique, 50000);
    EXPECT_EQ(logique, 0);
    EXPECT_EQ(NB_ONOFF_ENTREE(set), 5);
    for (int c = 0; c < 10; ++c) EXPECT_EQ(TST_B_ONOFF(set, c), c < 5) << c;
    // Fast enough: the set stays.
    VRAI_ENREG_MEM(&set, &logique, 110000);
    EXPECT_EQ(logique, 1);
    EXPECT_EQ(NB_ONOFF_ENTREE(set), 10);
    // Channels beyond the fitted inputs are kept.
    Entree_Maximum = 6;
    // With six fitted inputs only channels 0 to 5 can be removed. Channels 6 to 9 already take
    // four of the five words, so just channel 0 survives below them.
    VRAI_ENREG_MEM(&set, &logique, 50000);
    EXPECT_EQ(NB_ONOFF_ENTREE(set), 5);
    for (int c = 0; c < 10; ++c) EXPECT_EQ(TST_B_ONOFF(set, c), c == 0 || c > 5) << c;

    // An empty set is recorded as channel 0.
    Voies(0, false);
    // The call also writes into the set: channel 0 is added, so the count of one word matches what
    // the set holds.
    EXPECT_EQ(MOTS_ENREGISTRES(&set, &logique, 1e6), 1);
    EXPECT_TRUE(TST_B_ONOFF(set, 0));
}

TEST_F(ReglesTest, FileLengthLineOfThePanel) {
    Config.EchantREC = c200usec;
    VraiEchantRec = c200usec;
    Config.AppelDriveRECTempsReel = 0;
    Voies(1, false);
    char t[128];
    // Starts true so that the first EXPECT_FALSE proves the call clears the flag.
    bool rouge = true;

    // No limit and room for more than a year: "No limit" and more than one year.
    SetFreeSpaceOverride("/var/ftp/HD", 1000000000000LL);
    Config.LimitTotalFile = 1;
    TEXTE_LONGUEUR_FICHIER(t, sizeof t, 1, &rouge);
    EXPECT_STREQ(t, "No limit >365D");
    EXPECT_FALSE(rouge);
    // Room for 20,000 s.
    SetFreeSpaceOverride("/var/ftp/HD", 200000000LL);
    // 200,000,000 bytes are 100,000,000 samples; at 5,000 samples/s on one channel that is 20,000
    // s, or 5 h 33 min 20 s.
    TEXTE_LONGUEUR_FICHIER(t, sizeof t, 1, &rouge);
    EXPECT_STREQ(t, "No limit (5H33min20s)");
    // A limit of 5 k samples fits: the limit as a time.
    Config.LimitTotalFile = 0;
    Config.LongLimitFile = 5;
    TEXTE_LONGUEUR_FICHIER(t, sizeof t, 1, &rouge);
    EXPECT_STREQ(t, "1s");
    EXPECT_FALSE(rouge);
    // A limit longer than the room: red, with the room.
    SetFreeSpaceOverride("/var/ftp/HD", 2000LL);
    // 2,000 bytes hold 1,000 samples, 0.2 s, which is shorter than the 1 s limit and prints as 0s.
    TEXTE_LONGUEUR_FICHIER(t, sizeof t, 1, &rouge);
    EXPECT_STREQ(t, "1s (0s)");
    EXPECT_TRUE(rouge);
}

TEST_F(ReglesTest, RecordSetUpRules) {
    const struct {
        const char* name;
        char modeAcqui, modeFichier, gabarit, depart, arret;
        bool preTrigger;
        uint8_t doubleTrig;
    } cases[] = {
        {"memory, triggered start and stop", 1, 0, 0, 1, 1, false, 2},
        {"memory, triggered start, automatic stop", 1, 0, 0, 1, 0, true, 1},
        {"file mode, manual start", 1, 1, 0, 0, 1, false, 2},
        {"file mode, triggered start", 1, 1, 0, 1, 1, true, 2},
        {"file mode, automatic start", 1, 1, 0, 3, 1, false, 1},
        {"template test", 1, 0, 1, 1, 1, true, 0},
        {"paper mode", 0, 0, 0, 1, 0, false, 0},
    };
    for (const auto& c : cases) {
        Config.ModeAcqui = c.modeAcqui;
        Config.ModeFichier = c.modeFichier;
        Config.ValidGabarit = c.gabarit;
        Config.TrigDepart.Type = c.depart;
        Config.TrigArret.Type = c.arret;
        // The setting counts hundreds of samples, so 7 becomes 700 where a pre-trigger is valid
        // and 0 elsewhere.
        Config.PreTriggerFile = 7;
        EXPECT_EQ(VALID_PRE_TRIGGER(), c.preTrigger) << c.name;
        EXPECT_EQ(CALCUL_VRAI_PRE_TRIGGER(), c.preTrigger ? 700 : 0) << c.name;
        EXPECT_EQ(VALID_DOUBLETRIG(), c.doubleTrig) << c.name;
    }
    // Power analysis gives 0; without it, ValidEchanFicPlus selects between 2 and 1.
    Config.Valid_Epa_1000 = 1;
    EXPECT_EQ(VALID_FICHIER_SUP(), 0);
    Config.Valid_Epa_1000 = 0;
    Config.ValidEchanFicPlus = 1;
    EXPECT_EQ(VALID_FICHIER_SUP(), 2);
    Config.ValidEchanFicPlus = 0;
    EXPECT_EQ(VALID_FICHIER_SUP(), 1);
}

TEST_F(ReglesTest, FileLengthLimitAndFreeSpace) {
    NombreVoieFloppy = 1;
    Config.AppelDriveRECTempsReel = 0;
    Config.TrigDepart.Type = 1;
    Config.UniteLimitFile = 0;
    // 5 k samples with a pre-trigger of 10,000 samples: 10 k.
    Config.LongLimitFile = 5;
    Config.PreTriggerFile = 100;
    // The longer of limit and pre-trigger wins: 100 hundreds are 10 k against 5 k. At 40 the
    // pre-trigger is only 4 k, so the limit stands, and with start type 0 the pre-trigger is
    // ignored.
    EXPECT_DOUBLE_EQ(VRAI_LIMIT_FILE(), 10.0);
    Config.PreTriggerFile = 105;
    EXPECT_DOUBLE_EQ(VRAI_LIMIT_FILE(), 10.5) << "the tenth is kept";
    Config.PreTriggerFile = 40;
    EXPECT_DOUBLE_EQ(VRAI_LIMIT_FILE(), 5.0);
    Config.TrigDepart.Type = 0;
    Config.PreTriggerFile = 100;
    EXPECT_DOUBLE_EQ(VRAI_LIMIT_FILE(), 5.0);
    EXPECT_FALSE(PRE_TRIGGER_TROP_GRAND());
    Config.TrigDepart.Type = 1;
    Config.LongLimitFile = 10;
    // The pre-trigger is still 100 hundreds, 10,000 samples, so it already counts as too large
    // when it equals the 10 k limit.
    EXPECT_TRUE(PRE_TRIGGER_TROP_GRAND()) << "1,000 samples of pre-trigger over 10 k";

    // The limit, or the free samples when fewer, exact.
    Config.LongLimitFile = 5;
    Config.PreTriggerFile = 0;
    NombreVoieFloppy = 3;
    SetFreeSpaceOverride("/var/ftp/HD", 1000000000LL);
    // The length is a total over the channels: 5,000 x 3.
    EXPECT_EQ(VRAI_LONGUEUR_FICHIER(), 15000);
    EXPECT_EQ(EsLibre, 500000000);
    SetFreeSpaceOverride("/var/ftp/HD", 2001LL);
    // The odd byte of 2,001 is dropped, and the 1,000 samples are not rounded down to whole rows
    // of three channels.
    EXPECT_EQ(VRAI_LONGUEUR_FICHIER(), 1000);
    Config.LimitTotalFile = 1;
    SetFreeSpaceOverride("/var/ftp/HD", 246913578LL);
    // A float would turn this count into 123,456,792, so the value guards the integer path.
    EXPECT_EQ(VRAI_LONGUEUR_FICHIER(), 123456789) << "free samples come back exact";
    SetFreeSpaceOverride("/var/ftp/HD", 40000000000000LL);
    // 2e13 samples are free, but the result stops at 1e13 as a float stores it.
    EXPECT_EQ(VRAI_LONGUEUR_FICHIER(), 9999999827968LL);
    // An absent medium: nothing fits.
    PresenceDD = 0;
    // The large simulated space is still in force; the absent disk overrides it and also clears
    // EsLibre.
    EXPECT_EQ(VRAI_LONGUEUR_FICHIER(), 0);
    EXPECT_EQ(EsLibre, 0);
}

TEST_F(ReglesTest, FileLengthTexts) {
    VraiEchantRec = c200usec;
    char t[96];
    Config.LimitTotalFile = 1;
    CALCUL_RECAP_LONGFICHIER(t, 5);
    EXPECT_STREQ(t, "No limit");
    Config.LimitTotalFile = 0;
    Config.UniteLimitFile = 0;
    // A non-zero second argument is the length used, here 5,000 samples x 200 us = 1 s.
    CALCUL_RECAP_LONGFICHIER(t, 5);
    EXPECT_STREQ(t, " 5ksample/channel  (1s)");
    CALCUL_RECAP_LONGFICHIER(t, 2.5f);
    EXPECT_STREQ(t, " 2.5ksample/channel  (500ms)");
    // Eleven days: more than ten days.
    Config.UniteLimitFile = 1;
    Config.LongLimitFile = 4.75f;
    VraiEchantRec = c200msec;
    // A zero argument falls back to Config.LongLimitFile, in millions with unit 1: 4.75 M x 0.2 s
    // is 950,000 s, just under eleven days.
    CALCUL_RECAP_LONGFICHIER(t, 0);
    EXPECT_STREQ(t, " 4.75Msample/channel  (>10D)");
    Config.HorlogeRECExt = 1;
    // An external clock has no known period, so the duration is left out.
    CALCUL_RECAP_LONGFICHIER(t, 0);
    EXPECT_STREQ(t, " 4.75Msample/channel");
    EXPECT_EQ(CALCUL_RECAP_LONGFICHIER_0(t, 1, 4.75f, 0), 0.0f);
    EXPECT_STREQ(t, "xxx");
    Config.HorlogeRECExt = 0;
    VraiEchantRec = c1msec;
    // The return value is in microseconds: 2,000 samples x 1 ms.
    EXPECT_FLOAT_EQ(CALCUL_RECAP_LONGFICHIER_0(t, 0, 0, 2), 2e6f);
    EXPECT_STREQ(t, "2s");
}

}  // namespace
