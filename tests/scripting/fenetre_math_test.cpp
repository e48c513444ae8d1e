// Measurement window sizing, its drag, the settings form's bounds and the CSV log.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/boucle.h"
#include "core/date_heure.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/tabcyc.h"
#include "platform/calllog.h"
#include "scripting/fenetre_math.h"
#include "scripting/mesures.h"
#include "scripting/services.h"
#include "settings/services.h"
#include "storage/services.h"
#include "support/temproot.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/texte.h"
#include "ui/zones.h"

namespace {

// Each test starts from an off-screen display, three channels named P, Q and R, a filled cyclic
// table and three active calculations. The tests then change the globals directly, so SetUp
// rebuilds them every time.
class FenetreMathTest : public TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        INIT_ECRAN_SANS_X();
        DEFINI_COULEUR();
        ConfBase.Langue = 0;
        INIT_GLOBAL_UTF_8();
        std::memset(&Config, 0, sizeof Config);
        FenetreScroll = tRectangle{0, 60, 1000, 600, 0, 0, 0};
        for (int ch = 0; ch < 3; ++ch) {
            std::memset(Config.NomVoie[ch], ' ', 26);
            Config.NomVoie[ch][0] = static_cast<char>('P' + ch);
            MinVoie[ch] = 0;
            MaxVoie[ch] = 65536;
            DecalCANDirect[ch] = 0;
            CoefGainDirect[ch] = 1;
        }
        // A square wave on channel 0, flat lines elsewhere.
        VraiLongueurCyc = 1000;
        // The table has 1000 rows, so 999 is the index of the last one and the whole table counts
        // as filled.
        PointeurCyclique.store(999);
        DepassementCyclique.store(0);
        // 50 high rows then 50 low ones make a period of 100 rows, ten periods in the table. The
        // frequency tests rely on this.
        for (int r = 0; r < 1000; ++r) ECRIRE_MOT_CYC(TabCyclique, r, 0, (r % 100) < 50 ? 50000 : 10000);
        BDT_Curseur = 1000;
        Config.Valid_Calcul_Math = 1;
        // Each Param_Math entry below pairs a channel index with a calculation number, so {1, 17}
        // applies calculation 17 to Q.
        Config.Nombre_Calcul = 3;
        Config.Param_Math[0] = {0, 8};    // frequency of P
        Config.Param_Math[1] = {1, 17};   // RMS of a flat line: no result
        Config.Param_Math[2] = {0, 1};    // maximum of P
        ConfBase.FenetreMathInterne = 1;
        ConfBase.FenetreMath = {100, 200, 14, 1};
        // Has to come after the settings above: it derives Valid_Option_Math, the count of active
        // lines, from them. A test that changes Config directly must call it again.
        VALID_CALCUL_MATH();
    }
    void TearDown() override {
        LIBERER_ECRAN();
        TempRootTest::TearDown();
    }
};

TEST_F(FenetreMathTest, TheFloatingWindowIsSizedFromItsLines) {
    ASSERT_EQ(Valid_Option_Math, 3);
    ACTUALISATION_MATH();
    // Selects the window's own font size, so that HauteurCarac and LongMessX below measure with
    // the font the window was sized for.
    CHANGE_POLICE(14);
    EXPECT_EQ(RectMath.H, 3 * HauteurCarac + 4);
    EXPECT_EQ(RectMath.X, 100);
    EXPECT_EQ(RectMath.Y, 200);
    // The line without result is sized as if it showed a value and its unit.
    const std::string mesure = LIGNE_MATH(1, true);
    EXPECT_NE(mesure.find("1.2345 "), std::string::npos) << mesure;
    EXPECT_NE(LIGNE_MATH(1, false).find("----"), std::string::npos);
    // The width follows the widest of the three lines in their sizing form, plus the same 4 pixels
    // as the height.
    int plusLarge = 0;
    for (int p = 0; p < 3; ++p) plusLarge = std::max(plusLarge, LongMessX(LIGNE_MATH(p, true).c_str()));
    EXPECT_EQ(RectMath.L, plusLarge + 4);
    // Off, or outside the time chart: nothing shown.
    Config.ModeVisuLCD = static_cast<tModeVisuLCD>(1);
    VALID_CALCUL_MATH();
    EXPECT_EQ(Valid_Option_Math, 0);
}

TEST_F(FenetreMathTest, ADragAlongOneAxisOnlyLeavesTheWindowInPlace) {
    ACTUALISATION_MATH();
    // The grab point lies 10 pixels inside the window, whose corner is at 100, 200.
    DernierXMath = 110;
    DernierYMath = 210;
    struct Cas {
        int x, y;
        int attenduX, attenduY;
    };
    // The cases run in order and share the grab point. A move with one coordinate unchanged is
    // ignored and must leave the grab point alone: were it updated to 300, 210, the second case
    // would move on both axes. The third case puts the corner 16 pixels left of and above the
    // pointer: 300 - 16 = 284 and 400 - 16 = 384.
    const Cas cas[] = {{300, 210, 100, 200}, {110, 400, 100, 200}, {300, 400, 284, 384}};
    for (const Cas& c : cas) {
        PositionSourisX = static_cast<int16_t>(c.x);
        PositionSourisY = static_cast<int16_t>(c.y);
        APPEL_FENETRE_MATH_DEPLACE();
        EXPECT_EQ(ConfBase.FenetreMath.X, c.attenduX) << c.x << "," << c.y;
        EXPECT_EQ(ConfBase.FenetreMath.Y, c.attenduY) << c.x << "," << c.y;
    }
    // Kept inside the chart area.
    PositionSourisX = 5000;
    PositionSourisY = 5000;
    APPEL_FENETRE_MATH_DEPLACE();
    EXPECT_EQ(ConfBase.FenetreMath.X + RectMath.L, FenetreScroll.X + FenetreScroll.L);
    EXPECT_EQ(ConfBase.FenetreMath.Y + RectMath.H, FenetreScroll.Y + FenetreScroll.H);
}

TEST_F(FenetreMathTest, TheFormKeepsItsCountsWithinBounds) {
    struct Cas {
        int depart, pas, attendu;
    };
    // The count stays within 1 to 6. A step past a limit is ignored, not wrapped.
    for (const Cas c : {Cas{6, 1, 6}, Cas{1, -1, 1}, Cas{3, 1, 4}, Cas{4, -1, 3}}) {
        Config.Nombre_Calcul = static_cast<char>(c.depart);
        PAS_NOMBRE_CALCUL(c.pas);
        EXPECT_EQ(Config.Nombre_Calcul, c.attendu);
        // The active count is refreshed even when the step is refused: in the first case it goes
        // from the 3 of SetUp to 6 although the setting does not move.
        EXPECT_EQ(Valid_Option_Math, c.attendu);
    }
    // The font size stays within 10 to 30, in steps of one.
    for (const Cas c : {Cas{30, 1, 30}, Cas{10, -1, 10}, Cas{14, 1, 15}, Cas{14, -1, 13}}) {
        ConfBase.FenetreMath.Font = static_cast<uint8_t>(c.depart);
        PAS_POLICE_MATH(c.pas);
        EXPECT_EQ(ConfBase.FenetreMath.Font, c.attendu);
    }
}

TEST_F(FenetreMathTest, TheLogHoldsAHeaderThenOneLinePerAcquisition) {
    ConfBase.Sauve_FILE_MATH = 1;
    // The trailing spaces must not reach the file name, which is expected as mesures.csv.
    std::snprintf(NomFileMath, sizeof NomFileMath, "mesures   ");
    std::snprintf(RepertoireBase[0], sizeof RepertoireBase[0], "/var/ftp/HD");
    std::snprintf(datebuf, sizeof datebuf, "12/12/2026");
    std::snprintf(timebuf, sizeof timebuf, "18:00:00");
    ACTUALISATION_MATH();
    SAUVE_MATH_FILE();
    SAUVE_MATH_FILE();
    const std::string csv = host("/var/ftp/HD/mesures.csv");
    // Python's csv module reads the log as an independent reader. It prints the row count, then
    // the header and the first data row with their fields joined by "|".
    const std::string commande =
        "/usr/bin/python3 -c \"import csv,sys; r=list(csv.reader(open(sys.argv[1], encoding='latin-1'), delimiter=';'));"
        " print(len(r)); print('|'.join(r[0])); print('|'.join(r[1]))\" " + csv;
    FILE* p = ::popen(commande.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char b[512];
    std::string sortie;
    while (std::fgets(b, sizeof b, p) != nullptr) sortie += b;
    // A non-zero status means the reader failed, for instance on a missing file or row.
    EXPECT_EQ(::pclose(p), 0) << sortie;
    std::istringstream in(sortie);
    std::string n, entete, donnees;
    std::getline(in, n);
    std::getline(in, entete);
    std::getline(in, donnees);
    // One header and two saves: the second save must not repeat the header.
    EXPECT_EQ(n, "3");
    EXPECT_EQ(entete.substr(0, 5), "date|");
    EXPECT_NE(entete.find("A 1(Hz)"), std::string::npos) << entete;
    EXPECT_EQ(donnees.substr(0, 20), "12/12/2026 18:00:00|");
    // Frequency of a 100-point period at 1 ms per point.
    EXPECT_NE(donnees.find("|10.000|"), std::string::npos) << donnees;

    // Reset removes the file; viewing starts the viewer with the path as one argument.
    RESET_FILE_MATH();
    EXPECT_FALSE(HostFileExists(csv));
    SEE_FILE_MATH();
    // The viewer's command line is checked through the command log under the test root.
    const std::string journal = ReadHostFile(host("/var/log/commands.log"));
    EXPECT_NE(journal.find("kdialog --textbox "), std::string::npos) << journal;
    EXPECT_NE(journal.find("--geometry 1280x800+0+0"), std::string::npos) << journal;
}

// The line of an acquisition waits until the chart's table holds the acquisition: it is dated
// with the acquisition's end and measured when written; a line still waiting when the next
// acquisition ends is written first.
TEST_F(FenetreMathTest, TheLogLineOfAnAcquisitionTakesTheTableShownAfterIt) {
    ConfBase.Sauve_FILE_MATH = 1;
    std::snprintf(NomFileMath, sizeof NomFileMath, "attente");
    std::snprintf(RepertoireBase[0], sizeof RepertoireBase[0], "/var/ftp/HD");
    const std::string csv = host("/var/ftp/HD/attente.csv");
    // Rewrites channel 0 with another period, as a new acquisition would. At 1 ms per row, 200
    // rows give 5 Hz and 50 rows give 20 Hz.
    auto carre = [](int periode) {
        for (int r = 0; r < 1000; ++r)
            ECRIRE_MOT_CYC(TabCyclique, r, 0, (r % periode) < periode / 2 ? 50000 : 10000);
    };
    auto date = [](const char* d, const char* h) {
        std::snprintf(datebuf, sizeof datebuf, "%s", d);
        std::snprintf(timebuf, sizeof timebuf, "%s", h);
    };
    ACTUALISATION_MATH();   // the live chart: 10 Hz
    date("12/12/2026", "18:00:00");
    // Only the date is taken here. No file exists until the line is written.
    DEMANDE_SAUVE_MATH_FILE();
    EXPECT_TRUE(MATH_FILE_EN_ATTENTE());
    EXPECT_FALSE(HostFileExists(csv));
    carre(200);             // the acquisition shown: 5 Hz
    // The clock moves on nine seconds to prove that the line keeps 18:00:00, the time of the
    // request.
    date("12/12/2026", "18:00:09");
    ECRIRE_MATH_FILE_EN_ATTENTE();
    EXPECT_FALSE(MATH_FILE_EN_ATTENTE());
    ECRIRE_MATH_FILE_EN_ATTENTE();   // nothing more waits
    // A second acquisition whose memory is never shown, then a third.
    date("12/12/2026", "18:01:00");
    DEMANDE_SAUVE_MATH_FILE();
    carre(50);
    date("12/12/2026", "18:02:00");
    // This request first writes the line waiting since 18:01:00, measured on the 50-row table,
    // then waits in its turn. That is why the file holds three lines and not four.
    DEMANDE_SAUVE_MATH_FILE();
    EXPECT_TRUE(MATH_FILE_EN_ATTENTE());
    std::istringstream in(ReadHostFile(csv));
    std::vector<std::string> lignes;
    for (std::string l; std::getline(in, l);) lignes.push_back(l);
    ASSERT_EQ(lignes.size(), 3u) << ReadHostFile(csv);
    EXPECT_EQ(lignes[1].rfind("12/12/2026 18:00:00;5.000;", 0), 0u) << lignes[1];
    EXPECT_EQ(lignes[2].rfind("12/12/2026 18:01:00;20.00;", 0), 0u) << "[" << lignes[2] << "]";
    // Log off: nothing waits.
    ECRIRE_MATH_FILE_EN_ATTENTE();
    ConfBase.Sauve_FILE_MATH = 0;
    DEMANDE_SAUVE_MATH_FILE();
    EXPECT_FALSE(MATH_FILE_EN_ATTENTE());
}

}  // namespace
