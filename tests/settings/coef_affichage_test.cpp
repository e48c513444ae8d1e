// Coefficient display: the colour class of a value against its limits, the pages of inputs,
// the list of inputs in error, the processor clock read from the system and the unit information
// line with the battery voltage.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "acquisition/board_tables.h"
#include "acquisition/inputs.h"
#include "acquisition/vareepr.h"
#include "core/batterie.h"
#include "core/temperature.h"
#include "support/boards.h"
#include "support/temproot.h"
#include "settings/coef_affichage.h"

namespace {

// Checks the coefficient display through the values and text it produces, without looking at drawn
// pixels. The tests set global state such as the board list, error flags, page index and battery
// reading, then compare returned classes, page bounds or strings. The clock and information line
// tests also write a cpuinfo file under the temporary root. Because these globals outlive a test,
// TearDown clears the error flags, page index and boards before the base class cleans up.
class CoefAffichageTest : public TempRootTest {
 protected:
  void TearDown() override {
    std::memset(EtatErreurEntree, 0, sizeof EtatErreurEntree);
    VisuAutreEntree = 0;
    SetBoards({});
    TempRootTest::TearDown();
  }
};

// Both limits are inclusive: with -6600 to 6600, 6600 is still normal and 6601 is out. Inside the
// limits, only an exact match with the nominal value gets the nominal class.
TEST_F(CoefAffichageTest, ValuesAreClassedAgainstTheirLimits) {
  struct Cas {
    int v, min, max, nominal;
    tClasseCoef classe;
  } cas[] = {
      {6600, -6600, 6600, 0, cCoefNormal},        {6601, -6600, 6600, 0, cCoefHorsLimite},
      {-6600, -6600, 6600, 0, cCoefNormal},       {-6601, -6600, 6600, 0, cCoefHorsLimite},
      {0, -6600, 6600, 0, cCoefNominal},          {52428, 26214, 57670, 52428, cCoefNominal},
      {57671, 26214, 57670, 52428, cCoefHorsLimite}, {26213, 26214, 57670, 52428, cCoefHorsLimite},
      {58000, 26214, 59000, 52428, cCoefNormal},  {4000, 4000, 6000, 5000, cCoefNormal},
      {6000, 4000, 6000, 5000, cCoefNormal},      {3999, 4000, 6000, 5000, cCoefHorsLimite},
      {6001, 4000, 6000, 5000, cCoefHorsLimite},  {5000, 4000, 6000, 5000, cCoefNominal},
      {1001, -1000, 1000, 0, cCoefHorsLimite},    {2001, -2000, 2000, 0, cCoefHorsLimite},
  };
  for (const Cas& c : cas) EXPECT_EQ(CLASSE_COEF(c.v, c.min, c.max, c.nominal), c.classe) << c.v;
}

TEST_F(CoefAffichageTest, FortyInputsArePagedBy36AndBy18) {
  SetBoards({1, 2, 2, 1, 1});   // 6 + 12 + 12 + 6 + 6 = 42 inputs
  // The pages follow this maximum and not the 42 inputs of the boards, so the last page ends at
  // 39.
  Entree_Maximum = 40;
  int a, b;
  VisuAutreEntree = 0;
  PAGE_ENTREES(36, &a, &b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 35);
  VisuAutreEntree = 1;
  PAGE_ENTREES(36, &a, &b);
  EXPECT_EQ(a, 36);
  EXPECT_EQ(b, 39);
  VisuAutreEntree = 2;   // wraps to the first page
  PAGE_ENTREES(36, &a, &b);
  EXPECT_EQ(a, 0);
  // Forty inputs need three pages of 18, the last holding four; the fourth step goes past them and
  // must show the first page again.
  const int attendus[][2] = {{0, 17}, {18, 35}, {36, 39}, {0, 17}};
  VisuAutreEntree = 0;
  for (const auto& p : attendus) {
    PAGE_ENTREES(18, &a, &b);
    EXPECT_EQ(a, p[0]);
    EXPECT_EQ(b, p[1]);
    ++VisuAutreEntree;
  }
}

TEST_F(CoefAffichageTest, ErrorListBreaksAtEachBoardsFirstInput) {
  SetBoards({1, 1, 2});
  std::memset(EtatErreurEntree, 0, sizeof EtatErreurEntree);
  // Without errors the list is empty, heading included, and the drawing call returns 0.
  EXPECT_EQ(LISTE_ERREUR_ENTREE(200), "");
  EXPECT_EQ(AFF_ERREUR_ENTREE(10, 400, 900), 0);
  EtatErreurEntree[1] = 4;
  EtatErreurEntree[3] = 2;
  EtatErreurEntree[6] = 1;    // first input of board 2
  EtatErreurEntree[12] = 8;   // first input of board 3
  EtatErreurEntree[13] = 8;
  const std::string l = LISTE_ERREUR_ENTREE(200);
  int lignes = 0;
  for (char c : l) lignes += c == '\n';
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(l.rfind("Errors :\n Channels : ", 0), 0u) << l;
  // Inputs 1 and 3 share the line of board 1; one break follows the heading, and inputs 6 and 12
  // each add another.
  EXPECT_EQ(lignes, 3) << l;   // "Errors :", board 1, board 2, board 3 on its own line
  EXPECT_EQ(AFF_ERREUR_ENTREE(10, 400, 900), 1);
  // A narrow right edge breaks the line too.
  int etroit = 0;
  for (char c : LISTE_ERREUR_ENTREE(16)) etroit += c == '\n';
  EXPECT_GT(etroit, lignes);
}

TEST_F(CoefAffichageTest, ProcessorClockFromTheFirstMhzLine) {
  const struct {
    const char* contenu;
    const char* attendu;
  } cas[] = {
      {"processor\t: 0\ncpu MHz\t\t: 1596.000\ncpu MHz\t\t: 800.000\n", "1596."},
      {"processor\t: 0\n", ""},
      {"cpu MHz\t\t: 80\n", "80"},
  };
  for (const auto& c : cas) {
    std::filesystem::create_directories(root() + "/proc");
    std::ofstream(root() + "/proc/cpuinfo") << c.contenu;
    // The preset text shows that a file without a clock line empties the buffer instead of leaving
    // it alone.
    char texte[16] = "xxx";
    RECUP_CPU_SPEED(texte);
    // At most five characters are kept: 1596.000 becomes "1596.", while the shorter "80" stays
    // whole.
    EXPECT_STREQ(texte, c.attendu) << c.contenu;
  }
}

TEST_F(CoefAffichageTest, InformationLineShowsTheBatteryWhenOneIsFitted) {
  std::filesystem::create_directories(root() + "/proc");
  std::ofstream(root() + "/proc/cpuinfo") << "cpu MHz\t\t: 1596.000\n";
  ConfApp.NumSerieAppareil = 4321;
  TempCore = 47.6f;
  // The serial number is padded to five digits and 47.6 loses its decimals without rounding. The
  // literal is split after \xB0 because C is a hex digit and would be read as part of the escape.
  const std::string debut = " Serial Number:04321 | Temp :47\xB0" "C | Freq :1596.MHz";
  struct Cas {
    char presence;
    float volts;
    std::string attendu;
  } const cas[] = {
      {0, 12.3f, debut},   // no battery: no field, whatever was last read
      {1, 12.3f, debut + " | Batt :12.30"},
      {1, 9.5f, debut + " | Batt :9.50"},
  };
  for (const Cas& c : cas) {
    PresenceBatterie = c.presence;
    Valeur_Batterie = c.volts;
    char t[160];
    LIGNE_INFO_APPAREIL(t, sizeof t);
    EXPECT_EQ(std::string(t), c.attendu);
  }
  // A short buffer is cut, never overrun.
  PresenceBatterie = 1;
  char court[20];
  LIGNE_INFO_APPAREIL(court, sizeof court);
  // Twenty bytes leave room for 19 characters and the terminator.
  EXPECT_EQ(std::strlen(court), sizeof court - 1);
  // TearDown does not reset the battery globals, so the test does it here.
  PresenceBatterie = 0;
  Valeur_Batterie = 0;
}

}  // namespace
