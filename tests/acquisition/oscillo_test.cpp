// Software oscilloscope trigger driven row by row: the counts of a start (pre-trigger share,
// level code), the condition that must be false before the trigger is looked for, the
// direction, the automatic trigger after one screen, the rows after the trigger, and no trigger
// while a memory acquisition runs. Also the power-analysis stream trigger and trace, and the
// stop/freeze.
#include <gtest/gtest.h>

#include <cstring>

#include "acquisition/etat_partage.h"
#include "acquisition/flux_rapide.h"
#include "acquisition/mapping.h"
#include "acquisition/oscillo.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/tabcyc.h"
#include "power/epa_tables.h"
#include "settings/reglages_temps.h"
#include "support/temproot.h"

namespace {

class oscilloTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    std::memset(&Config, 0, sizeof Config);
    std::memset(&ConfBase, 0, sizeof ConfBase);
    std::memset(TabLecEntree, 0, sizeof TabLecEntree);
    for (int ch = 0; ch < 96; ++ch) {
      MinVoie[ch] = 0.0f;
      MaxVoie[ch] = 65536.0f;
      CoefGainDirect[ch] = 1.0f;
      DecalCANDirect[ch] = 0.0f;
    }
    Simul_Voie = 1;   // emulation: the software path
    VraiLongueurCyc = cLongueurCyc;
    Vrai_Base_De_Temps_Scope = c50msec;
    ModeOscilloscope = 1;
    VitesseEPA_Rapide = 0;
    Config.VoieTriggerScope = 3;
  }
  void TearDown() override {
    ModeOscilloscope = 0;
    AppelOscilloscope = cOscilloArret;
    DemandeTraceOscilloscope = 0;
    OscilloAcqXilinx = 0;
    Simul_Voie = 0;
    std::memset(&Config, 0, sizeof Config);
    std::memset(&ConfBase, 0, sizeof ConfBase);
    TempRootTest::TearDown();
  }
  // Feeds rows with channel 3 at `code` until the state leaves `etat` (at most `max` rows);
  // returns the rows fed.
  static int RowsIn(char etat, uint16_t code, int max = 5000) {
    TabLecEntree[3] = code;
    int n = 0;
    while (AppelOscilloscope.load() == etat && n < max) {
      ATTENTE_SCOPE();
      ++n;
    }
    return n;
  }
};

TEST_F(oscilloTest, StartCountsFromThePreTrigger) {
  for (int pre = 0; pre <= 10; ++pre) {
    Config.PreDeclenchScope = static_cast<char>(pre);
    RESET_SCOPE();
    const int attendu = pre == 10 ? 1 : (10 - pre) * 100;
    EXPECT_EQ(PosTriggerScope, attendu) << pre;
    EXPECT_EQ(AttenteAvantTriggerScope, 1000 - attendu) << pre;
    EXPECT_EQ(AttenteTriggerScope, 1000);
    EXPECT_EQ(AppelOscilloscope.load(), cOscilloResetTrigger);
    EXPECT_EQ(OscilloAcqXilinx.load(), 0);
    EXPECT_EQ(TriggerScopeLent, 1);
  }
  struct { int level; uint16_t code; } niveaux[] = {{0, 32768}, {-100, 0}, {50, 49152}};
  for (auto n : niveaux) {
    Config.ValeurTriggerScope = static_cast<int8_t>(n.level);
    RESET_SCOPE();
    EXPECT_NEAR(ValeurTriggerScope, n.code, 1) << n.level;
  }
  // Out of the graph's scope mode the scope stays stopped.
  ModeOscilloscope = 0;
  RESET_SCOPE();
  EXPECT_EQ(AppelOscilloscope.load(), cOscilloArret);
}

// One screen: 500 rows of pre-trigger filled, the condition false once, then the crossing;
// 500 rows later the trace is ready.
TEST_F(oscilloTest, TriggerAfterTheConditionWasFalse) {
  Config.PreDeclenchScope = 5;
  RESET_SCOPE();
  // Above the level from the start: the fill, then no trigger while it stays above.
  EXPECT_EQ(RowsIn(cOscilloResetTrigger, 40000, 800), 800);
  EXPECT_EQ(AttenteAvantTriggerScope, 0);
  // Below: waiting for the trigger.
  EXPECT_EQ(RowsIn(cOscilloResetTrigger, 20000), 1);
  EXPECT_EQ(RowsIn(cOscilloAttenteTrigger, 20000, 100), 100);
  // Crossing upward: the trigger row, then 500 rows after it.
  EXPECT_EQ(RowsIn(cOscilloAttenteTrigger, 40000), 1);
  EXPECT_EQ(AppelOscilloscope.load(), cOscilloApresTrigger);
  EXPECT_EQ(DemandeTraceOscilloscope.load(), 0);
  EXPECT_EQ(RowsIn(cOscilloApresTrigger, 40000), 500);
  EXPECT_EQ(AppelOscilloscope.load(), cOscilloTrace);
  EXPECT_EQ(DemandeTraceOscilloscope.load(), 1);
  // A ready trace takes no more rows.
  EXPECT_EQ(RowsIn(cOscilloApresTrigger, 40000), 0);
}

TEST_F(oscilloTest, DirectionAndAutomaticTrigger) {
  struct {
    const char* name;
    char front;
    uint16_t code;      // constant code after the fill
    char acquisition;   // a memory acquisition runs
    int rows;           // rows from the end of the fill to the trigger
  } cases[] = {
      {"rising, never above", 0, 20000, 0, 1000},
      {"rising, always above", 0, 40000, 0, 1000},
      {"falling, below after above", 1, 20000, 0, 2},
      {"rising, above during a memory acquisition", 0, 40000, 1, 1000},
  };
  for (auto& c : cases) {
    Config.PreDeclenchScope = 0;
    Config.FrontTriggerScope = c.front;
    Config.ModeAcqui = c.acquisition;
    ConfBase.AcquisTrans = c.acquisition ? cAcqTransAttenteDecl : cAcquisTransArret;
    RESET_SCOPE();
    ASSERT_EQ(AttenteAvantTriggerScope, 0);
    // Falling: a row above makes the condition false first.
    if (c.front == 1) {
      EXPECT_EQ(RowsIn(cOscilloResetTrigger, 40000), 1) << c.name;
    }
    int n = c.front == 1 ? 1 : 0;
    TabLecEntree[3] = c.code;
    while (AppelOscilloscope.load() != cOscilloApresTrigger && n < 5000) {
      ATTENTE_SCOPE();
      ++n;
    }
    EXPECT_EQ(n, c.rows) << c.name;
    EXPECT_EQ(AttenteTriggerScope, 1000) << c.name;
  }
}

TEST_F(oscilloTest, FullPreTriggerKeepsOneRowAfter) {
  Config.PreDeclenchScope = 10;
  RESET_SCOPE();
  EXPECT_EQ(RowsIn(cOscilloResetTrigger, 20000, 999), 999);
  EXPECT_EQ(RowsIn(cOscilloResetTrigger, 20000), 1);
  EXPECT_EQ(RowsIn(cOscilloAttenteTrigger, 40000), 1);
  EXPECT_EQ(RowsIn(cOscilloApresTrigger, 40000), 1);
  EXPECT_EQ(DemandeTraceOscilloscope.load(), 1);
}

// Freezing shows the last trace; a stop leaves the table's last row as the pointer.
TEST_F(oscilloTest, FreezeRestoresTheLastTraceAndStops) {
  for (int r = 0; r < cLongueurCyc; ++r) {
    TabCycRef[r][3] = static_cast<uint16_t>(r * 11);
    TabCyclique[r][3] = 7;
  }
  RESET_SCOPE();
  FREEZE_SCOPE();
  EXPECT_EQ(ModeOscilloscope, 0);
  EXPECT_EQ(AppelOscilloscope.load(), cOscilloArret);
  EXPECT_EQ(PointeurCyclique.load(), cLongueurCyc - 1);
  EXPECT_EQ(std::memcmp(TabCyclique, TabCycRef, sizeof TabCyclique), 0);

  ModeOscilloscope = 1;
  RESET_SCOPE();
  ARRET_SCOPE();
  EXPECT_EQ(AppelOscilloscope.load(), cOscilloArret);
  EXPECT_EQ(DemandeTraceOscilloscope.load(), 0);
  EXPECT_EQ(PointeurCyclique.load(), cLongueurCyc - 1);
}

// The power-analysis scope looks 1000 entries back: below mid-scale first, then the first
// entry above it; without one it draws after 1000 calls.
TEST_F(oscilloTest, PowerStreamTrigger) {
  NbVoieEPARap = 4;
  MaxTabEPA_Rapide = 40000;
  Config.Valid_Epa_1000 = 1;
  VitesseEPA_Rapide = 1;
  RESET_SCOPE();
  ASSERT_EQ(AppelOscilloscope.load(), cOscilloResetTrigger);
  auto entree = [](int e, uint16_t v) { TabEPA_Rapide[static_cast<size_t>(e) * 4] = v; };
  for (int e = 0; e < 3000; ++e) entree(e, e < 200 ? 40000 : e < 300 ? 20000 : 40000);
  int lec = 1000;
  for (; lec < 3000 && AppelOscilloscope.load() != cOscilloTrace; ++lec) {
    LecTabEPA_Rapide.store(lec);
    OSCILLO_EPA_RAPIDE();
  }
  EXPECT_EQ(PositionTraceScopeEPA, 300);
  EXPECT_EQ(DemandeTraceOscilloscope.load(), 1);

  RESET_SCOPE();
  for (int e = 0; e < 3000; ++e) entree(e, 40000);
  int appels = 0;
  for (lec = 1000; lec < 3000 && AppelOscilloscope.load() != cOscilloTrace; ++lec, ++appels) {
    LecTabEPA_Rapide.store(lec);
    OSCILLO_EPA_RAPIDE();
  }
  EXPECT_EQ(appels, 1000);
  std::memset(TabEPA_Rapide, 0, sizeof TabEPA_Rapide);
  NbVoieEPARap = MaxTabEPA_Rapide = 0;
}

// The power-analysis trace: from the trigger entry on, four columns per entry of the fast stream,
// interpolated towards the next entry, for each input of the stream; the ring wraps.
TEST_F(oscilloTest, PowerTraceTakesFourColumnsPerStreamEntry) {
  NbVoieEPARap = 2;
  MaxTabEPA_Rapide = 2000;
  Config.Valid_Epa_1000 = 1;
  VitesseEPA_Rapide = 1;
  RESET_SCOPE();
  for (int e = 0; e < 2000; ++e) {
    TabEPA_Rapide[2 * e] = static_cast<uint16_t>(1000 * (e % 50));
    TabEPA_Rapide[2 * e + 1] = 30000;
  }
  PositionTraceScopeEPA = 1990;   // ten entries before the ring's end
  AppelOscilloscope = cOscilloTrace;
  DemandeTraceOscilloscope = 1;
  DEMANDE_TRACESCOPE();
  struct Cas {
    int colonne;
    uint16_t attendu;
  } cas[] = {
      {0, 40000}, {1, 40250}, {2, 40500}, {3, 40750}, {4, 41000},   // entries 1990, 1991
      {36, 49000}, {37, 36750},                                   // entry 1999 towards entry 0
      {40, 0}, {41, 250},                                         // entry 0 after the wrap
  };
  for (const Cas& c : cas) EXPECT_EQ(TabCycRef[c.colonne][0], c.attendu) << c.colonne;
  for (int i = 0; i < VraiLongueurCyc; ++i) ASSERT_EQ(TabCycRef[i][1], 30000) << i;
  std::memset(TabEPA_Rapide, 0, sizeof TabEPA_Rapide);
  NbVoieEPARap = MaxTabEPA_Rapide = 0;
  PositionTraceScopeEPA = 0;
}

}  // namespace
