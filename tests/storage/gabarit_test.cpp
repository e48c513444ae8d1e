// Go/no-go template: envelope built from a curve, editor clamps, GONOGO.csv written and read
// (bad and hostile files included), the channel check of the status line and the end-of-block
// comparison in OR and AND mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "acquisition/etat_partage.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "display/graphe_page.h"
#include "display/tabcyc.h"
#include "storage/gabarit.h"
#include "storage/reference.h"
#include "storage_fixture.h"

namespace {

// Checks the go/no-go template from end to end: a curve in TabCyclique becomes a lower and an
// upper limit per column in TabGabarit, the limits go out to a text file and come back, and
// sampled columns are compared with them. The code under test works on global tables and flags, so
// the fixture sets the shared ones to known values before each test and the tests set the rest.
// The neutral scaling lets a test write plain 16-bit codes and expect limits in the same codes.
class GabaritTest : public StockageTest {
 protected:
    void SetUp() override {
        StockageTest::SetUp();
        std::filesystem::create_directories(host("/root/vkr7395/conf"));
        VraiLongueurCyc = 1000;
        // Memory scaling that leaves codes as they are.
        for (int c = 0; c < 96; ++c) {
            DecalCANMem[c] = 0;
            CoefGainMem[c] = 1;
            // With a range of 65536 codes, 1 % is 655.36, in line with the 655 codes the envelope
            // test expects for GabDY = 1.
            MinVoie[c] = 0;
            MaxVoie[c] = 65536;
        }
        GabDX = GabDY = GabDebut = 1;
        GabFin = 99;
        ParamVoieIHM = 0;
        Gabarit_On = 0;
        for (auto& r : TabGabarit) r[0] = r[1] = 0;
    }
    // Fills one channel over the whole cycle from a function of the row; the other channels keep
    // what they held. f is a plain function pointer, so a lambda passed here cannot capture.
    void Courbe(int ch, uint16_t (*f)(int)) {
        for (int i = 0; i < cLongueurCyc; ++i) TabCyclique[i][ch] = f(i);
    }
    std::string Fichier() { return host(cFichierGabarit); }
};

TEST_F(GabaritTest, EnvelopeFollowsTheCurveWithinDxAndDyAndOnlyInTheZone) {
    Courbe(0, [](int i) -> uint16_t { return i < 500 ? 30000 : 40000; });
    GabDX = 1;   // 10 columns of 1000
    GabDY = 1;   // 655 codes
    GabDebut = 10;
    GabFin = 90;
    CALCUL_GABARIT();
    // Column j takes the curve of columns j - 9 .. j + 10.
    EXPECT_EQ(TabGabarit[489][0], 30000 - 655);
    // Rows 480 to 499 all hold 30000, hence 29345 and 30655.
    EXPECT_EQ(TabGabarit[489][1], 30000 + 655);
    // The window 481 to 500 takes in the first row at 40000: the upper limit rises to 40655 while
    // the lower one still follows 30000.
    EXPECT_EQ(TabGabarit[490][0], 30000 - 655);
    EXPECT_EQ(TabGabarit[490][1], 40000 + 655);
    // The window 499 to 518 keeps one row at 30000; a column later it is 500 to 519 and the lower
    // limit jumps to 39345.
    EXPECT_EQ(TabGabarit[508][0], 30000 - 655);
    EXPECT_EQ(TabGabarit[509][0], 40000 - 655);
    // Outside 10 % .. 90 %: not tested.
    for (int j : {0, 99, 901, 999}) {
        EXPECT_EQ(TabGabarit[j][0], 0) << j;
        EXPECT_EQ(TabGabarit[j][1], 0) << j;
    }
    // Both ends belong to the zone: 10 % and 90 % of 1000 columns are 100 and 900, while 99 and
    // 901 stay at 0.
    EXPECT_NE(TabGabarit[100][0], 0);
    EXPECT_NE(TabGabarit[900][0], 0);

    // The limits saturate at 0 and 65534.
    Courbe(0, [](int i) -> uint16_t { return i < 500 ? 100 : 65500; });
    // Half the range is 32768 codes: 100 - 32768 falls below 0, and 65500 + 32768 = 98268 would
    // wrap to 32732 in 16 bits.
    GabDY = 50;
    CALCUL_GABARIT();
    EXPECT_EQ(TabGabarit[200][0], 0);
    EXPECT_EQ(TabGabarit[800][1], 65534);
}

// The parameters are unsigned bytes, so a step below 0 comes back as a large value. Up to 200 a
// value too high is brought down to its maximum (200 gives 50 for GabDY, 100 for GabFin); from 201
// it counts as wrapped and gives the minimum, 1.
TEST_F(GabaritTest, ParameterClampsWorkOnBytes) {
    struct Cas {
        int dx, dy, debut, fin;       // before the clamp (a step below 0 from 1 gives 0)
        int edx, edy, edebut, efin;   // after
    } cas[] = {
        {0, 0, 0, 0, 1, 1, 1, 1},
        {255, 255, 255, 255, 1, 1, 1, 1},       // 1 - 1 - 1 wraps
        {50, 50, 100, 100, 50, 50, 99, 100},    // End 99 + 1 gives 100
        {49, 49, 99, 99, 49, 49, 99, 99},
        {60, 200, 150, 200, 50, 50, 99, 100},
        {201, 201, 201, 201, 1, 1, 1, 1},
    };
    for (const Cas& c : cas) {
        GabDX = static_cast<uint8_t>(c.dx);
        GabDY = static_cast<uint8_t>(c.dy);
        GabDebut = static_cast<uint8_t>(c.debut);
        GabFin = static_cast<uint8_t>(c.fin);
        CLAMP_PARAMETRES_GABARIT();
        EXPECT_EQ(GabDX, c.edx) << c.dx;
        EXPECT_EQ(GabDY, c.edy) << c.dy;
        EXPECT_EQ(GabDebut, c.edebut) << c.debut;
        EXPECT_EQ(GabFin, c.efin) << c.fin;
    }
}

TEST_F(GabaritTest, SavedFileHoldsEveryRowAndReadsBack) {
    for (int i = 0; i < cNbLignesGabarit; ++i) {
        TabGabarit[i][0] = static_cast<uint16_t>(i < 100 ? 0 : 1000 + i);
        TabGabarit[i][1] = static_cast<uint16_t>(i < 100 ? 0 : 65534 - i);
    }
    ASSERT_TRUE(ECRIRE_FICHIER_GABARIT());
    const std::string texte = ReadHostFile(Fichier());
    // One line per row and no heading line, so line n of the file is column n.
    EXPECT_EQ(std::count(texte.begin(), texte.end(), '\n'), 1000);
    EXPECT_EQ(texte.substr(0, 4), "0;0\n");
    EXPECT_NE(texte.find("\n1100;65434\n"), std::string::npos);
    EXPECT_FALSE(HostFileExists(Fichier() + ".tmp"));
    // Spoils the table so that the values checked below can only come from the file.
    for (auto& r : TabGabarit) r[0] = r[1] = 7;
    OUVRIR_GABARIT();
    EXPECT_EQ(Gabarit_On, 1);
    EXPECT_EQ(TabGabarit[99][0], 0);
    EXPECT_EQ(TabGabarit[100][0], 1100);
    EXPECT_EQ(TabGabarit[999][1], 65534 - 999);
}

// The save goes through a temporary name, so a failure at that stage must report the disk error
// and leave the template already on disk untouched.
TEST_F(GabaritTest, AFailedSaveKeepsThePreviousTemplate) {
    ASSERT_TRUE(WriteHostFile(Fichier(), "5;6\n"));
    // The temporary file cannot be created: a folder holds its name.
    std::filesystem::create_directories(Fichier() + ".tmp");
    StatusFloppy = 0;
    EXPECT_FALSE(ECRIRE_FICHIER_GABARIT());
    EXPECT_EQ(StatusFloppy, cStatusErreurDisque);
    EXPECT_EQ(ReadHostFile(Fichier()), "5;6\n");
}

// Each case checks one row, not always the first: a damaged line must not shift the ones after it.
// Numbers saturate at 0 and 65535, and lines beyond the 1000 rows are dropped.
TEST_F(GabaritTest, ReadingSaturatesAndBoundsWhateverTheFileHolds) {
    struct Cas {
        std::string nom, texte;
        int row;
        uint16_t bas, haut;
    };
    std::string long1200;
    for (int i = 0; i < 1200; ++i) long1200 += std::to_string(i) + ";" + std::to_string(i + 1) + "\n";
    std::string binaire;
    // 37 is odd, so the sequence goes through all 256 byte values, zero bytes, line ends and
    // separators included.
    for (int i = 0; i < 5000; ++i) binaire.push_back(static_cast<char>((i * 37) & 0xFF));
    const Cas cas[] = {
        {"saturated", "70000;-5\n", 0, 65535, 0},
        {"huge digits", "99999999999999999999999;123\n", 0, 65535, 123},
        {"1200 lines", long1200, 999, 999, 1000},
        {"no separator keeps the upper limit", "1;2\n300\n", 1, 300, 77},
        {"1 MB line", std::string(1 << 20, '9') + ";1\n4;5\n", 1, 4, 5},
        {"CR LF", "10;20\r\n30;40\r\n", 1, 30, 40},
        {"binary", binaire, 0, TabGabarit[0][0], TabGabarit[0][1]},
    };
    for (const Cas& c : cas) {
        // 77 marks a limit the reading did not write, as the upper limit of the line "300" shows.
        for (auto& r : TabGabarit) r[0] = r[1] = 77;
        ASSERT_TRUE(WriteHostFile(Fichier(), c.texte));
        OUVRIR_GABARIT();
        if (c.nom == "binary") continue;   // no crash, no overrun: the rows are whatever parsed
        EXPECT_EQ(TabGabarit[c.row][0], c.bas) << c.nom;
        EXPECT_EQ(TabGabarit[c.row][1], c.haut) << c.nom;
    }
    // A missing file leaves the template as it was, still in force.
    std::filesystem::remove(Fichier());
    for (auto& r : TabGabarit) r[0] = r[1] = 9;
    Gabarit_On = 0;
    OUVRIR_GABARIT();
    EXPECT_EQ(Gabarit_On, 1);
    EXPECT_EQ(TabGabarit[0][0], 9);
}

// The result is 2 with no channel chosen, 1 when a chosen channel is missing from the recorded
// set, 0 when the check passes. Channels are numbered from 0 here, so 13 is channel 14.
TEST_F(GabaritTest, ChannelCheckOfTheStatusLine) {
    std::memset(&Config.OnOffGabarit, 0, sizeof Config.OnOffGabarit);
    std::memset(&Config.OnOffPap, 0, sizeof Config.OnOffPap);
    EXPECT_EQ(TEST_VOIE_GABARIT(), 2) << "no channel chosen";
    AJOUT_ONOFF(&Config.OnOffGabarit, 13);
    EXPECT_EQ(TEST_VOIE_GABARIT(), 1) << "channel 14 not recorded";
    AJOUT_ONOFF(&Config.OnOffPap, 13);
    EXPECT_EQ(TEST_VOIE_GABARIT(), 0);
}

// A result of 1 means the block meets the condition: in OR mode one tested channel outside its
// limits is enough, in AND mode every tested channel must be outside.
TEST_F(GabaritTest, EndOfBlockComparisonInOrAndAndMode) {
    // Envelope 20000..30000 on every column.
    for (auto& r : TabGabarit) {
        r[0] = 20000;
        r[1] = 30000;
    }
    char teste[72] = {};
    teste[0] = teste[1] = 1;
    char echoue[72];
    struct Cas {
        const char* nom;
        uint16_t v0, v1;
        char et;
        char garde;
    } cas[] = {
        {"both inside, OR", 25000, 25000, 0, 0},
        {"one out, OR", 35000, 25000, 0, 1},
        {"one out, AND", 35000, 25000, 1, 0},
        {"both out, AND", 35000, 10000, 1, 1},
        {"both out, OR", 35000, 10000, 0, 1},
    };
    for (const Cas& c : cas) {
        // Refilled for each case, or the excursion of the previous one would remain in column 500.
        for (int i = 0; i < cLongueurCyc; ++i) {
            TabCyclique[i][0] = 25000;
            TabCyclique[i][1] = 25000;
        }
        // The excursion lies in one column only.
        TabCyclique[500][0] = c.v0;
        TabCyclique[500][1] = c.v1;
        EXPECT_EQ(COMPARER_GABARIT(teste, c.et, echoue), c.garde) << c.nom;
    }
    // A channel outside the tested set never counts; a column whose lower limit is 0 never fails.
    TabCyclique[500][0] = TabCyclique[500][1] = 25000;
    // 60000 is above the upper limit, but teste[2] is 0.
    TabCyclique[500][2] = 60000;
    EXPECT_EQ(COMPARER_GABARIT(teste, 0, echoue), 0);
    TabCyclique[500][0] = 65000;
    TabGabarit[500][0] = 0;
    EXPECT_EQ(COMPARER_GABARIT(teste, 0, echoue), 0);
    // The first and last columns are not compared.
    TabGabarit[500][0] = 20000;
    TabCyclique[500][0] = 25000;
    // Channel 0 is back inside at column 500, so these two columns hold its only excursions.
    TabCyclique[0][0] = TabCyclique[999][0] = 65000;
    EXPECT_EQ(COMPARER_GABARIT(teste, 0, echoue), 0);
}

TEST_F(GabaritTest, TheTestRunsOnlyInTheEndOfBlockMode) {
    GabaritATester = 1;
    EXPECT_EQ(TESTER_FIN_GABARIT(), 1);
    GabaritATester = 0;
    EXPECT_EQ(TESTER_FIN_GABARIT(), 1);
    // The armed test of the 5 ms tick.
    TestGabarit = 1;
    Config.DeclenTrigger = 20;
    TEST_GABARIT();
    EXPECT_EQ(TestGabarit, 2);
    EXPECT_EQ(PositionTriggerGabarit, 100);
    // With no test armed, the next tick only has to use up the pending trigger flag.
    TestGabarit = 0;
    TriggerGabarit = 1;
    TEST_GABARIT();
    EXPECT_EQ(TriggerGabarit, 0);
}

TEST_F(GabaritTest, SetUpReApplicationLoadsTheTemplateOrClearsTheDrawing) {
    ASSERT_TRUE(WriteHostFile(Fichier(), "11;22\n"));
    Config.ValidGabarit = 1;
    Config.ModeAcqui = 1;
    DemandeReference = 1;
    COHER_GABARIT();
    EXPECT_EQ(Gabarit_On, 1);
    EXPECT_EQ(DemandeReference, 0);
    EXPECT_EQ(TabGabarit[0][0], 11);
    // Direct mode has no template.
    Config.ModeAcqui = 0;
    // ValidGabarit is still 1, so the acquisition mode alone must turn the template and both
    // drawings off.
    AffGabarit = AffReference = 1;
    COHER_GABARIT();
    EXPECT_EQ(Gabarit_On, 0);
    EXPECT_EQ(AffGabarit, 0);
    EXPECT_EQ(AffReference, 0);
}

}  // namespace
