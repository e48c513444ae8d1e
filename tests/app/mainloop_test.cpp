// Main loop without a display: the idle sleep of a pass, the housekeeping period and the start
// page countdown, the key table, double-click timing, backlight timers over ticks, the
// temperature governor from canned tool output, and the paper-error report.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "acquisition/etat_partage.h"
#include "acquisition/mapping.h"
#include "app/boucle.h"
#include "paper/erreur_papier.h"
#include "core/lumiere.h"
#include "core/startup_vars.h"
#include "core/temperature.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/bus.h"
#include "remote/var_itf.h"
#include "platform/calllog.h"
#include "platform/clock.h"
#include "platform/fpga_regs.h"
#include "support/canned.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"

namespace {

class mainloopTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    std::memset(&Config, 0, sizeof Config);
    std::memset(&ConfBase, 0, sizeof ConfBase);
    RAZ_TICKS();
    ContexteIHM = {};
    Info_Touche = 0;
    TchSouris = 0;
    ModeOscilloscope = 0;
    GouvernanceTemperature = 0;
    TempCore = 0.0f;
    TypeMicro = 1;
    Simul_Voie = 1;
    PCI_BAR0 = 0;
    BAR0 = 0;
    BufferLumiere = 4;
    TesterreurPap = 0;
    ErreurManqueFichier = 0;
    RearmementPossible = 1;
    InstallManualClock(1000000, 1700000000LL * 1000000);
  }
  void TearDown() override {
    TypeMicro = 0;
    GouvernanceTemperature = 0;
    RAZ_TICKS();
    TempRootTest::TearDown();
  }
  static uint32_t Niveau() { return BusRead32(RegisterOffset(0, REG_W_backlight)); }
};

TEST_F(mainloopTest, PassSleepsOnlyWhenNothingWasDue) {
  struct Cas {
    const char* nom;
    uint8_t auxil, cyclique;
    char oscillo, chaud;
    std::vector<int64_t> sommeils;
    long compte;   // passes ended by the idle sleep
  };
  const Cas cas[] = {
      {"idle", 30, 4, 0, 0, {1000}, 1},
      {"housekeeping due", 0, 4, 0, 0, {}, 0},
      {"display due", 30, 0, 0, 0, {}, 0},
      {"oscilloscope", 30, 4, 1, 0, {}, 0},
      {"governed for heat", 30, 4, 0, 1, {5000, 1000}, 1},
  };
  for (const Cas& c : cas) {
    AppelAuxil = c.auxil;
    Aff_Cyclique = c.cyclique;
    AppelClavierX11 = 8;
    ModeOscilloscope = c.oscillo;
    GouvernanceTemperature = c.chaud;
    ContexteIHM.Cpte_Repeat = 5;
    ClearManualSleeps();
    const long sommeils = NbSommeilsBoucle.load();
    BOUCLE();
    EXPECT_EQ(ManualSleeps(), c.sommeils) << c.nom;
    EXPECT_EQ(NbSommeilsBoucle.load() - sommeils, c.compte) << c.nom;
    EXPECT_EQ(ContexteIHM.Cpte_Repeat, 5) << c.nom;   // the repeat count is left alone
    if (c.auxil == 0) {
      EXPECT_EQ(AppelAuxil.load(), 30);   // re-armed: 150 ms to the next slow jobs
      EXPECT_EQ(ComptAuxil.load(), 32);
    } else {
      EXPECT_EQ(ComptAuxil.load(), 2);
    }
  }
  ModeOscilloscope = 0;
}

TEST_F(mainloopTest, StartPageGivesWayToTheGraphPageAfter20HousekeepingPasses) {
  ContexteIHM.Contexte_Touche = cPageGarde;
  FinPageGarde = 20;
  for (int k = 1; k <= 20; ++k) {
    AppelAuxil = 0;
    AUXIL();
    EXPECT_EQ(ContexteIHM.Contexte_Touche, k < 20 ? cPageGarde : cTch_Graphique) << k;
  }
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHMGraphique);
  // In another key context the countdown is dropped.
  FinPageGarde = 200;
  AppelAuxil = 0;
  AUXIL();
  EXPECT_EQ(FinPageGarde, 0u);
}

// Housekeeping served late (a loaded machine, or a burst of ticks in one fast-thread pass) keeps
// its 30-tick pace: the ticks past the run-out are taken off the next period. A period forced to
// 0 by a job, or never started, is not late.
TEST_F(mainloopTest, HousekeepingServedLateKeepsItsPace) {
  struct Cas {
    const char* nom;
    bool force;        // forced to 0 instead of running out over ticks
    int tard;          // ticks after the run-out before housekeeping runs
    int rearme;        // the next period
  };
  const Cas cas[] = {
      {"on time", false, 0, 30},
      {"three ticks late", false, 3, 27},
      {"a whole period late", false, 45, 1},
      {"forced by a job", true, 3, 30},
  };
  for (const Cas& c : cas) {
    AppelAuxil = 0;
    AUXIL();   // first pass: nothing was due before it
    ASSERT_EQ(AppelAuxil.load(), 30) << c.nom;
    if (c.force) {
      AppelAuxil = 0;
    } else {
      for (int k = 0; k < 30; ++k) IT_5MSEC();
      ASSERT_EQ(AppelAuxil.load(), 0) << c.nom;
    }
    for (int k = 0; k < c.tard; ++k) IT_5MSEC();
    AUXIL();
    EXPECT_EQ(AppelAuxil.load(), c.rearme) << c.nom;
    // Housekeeping that keeps up runs every 30 ticks from then on.
    for (int k = 0; k < c.rearme; ++k) IT_5MSEC();
    EXPECT_EQ(AppelAuxil.load(), 0) << c.nom;
    AUXIL();
    EXPECT_EQ(AppelAuxil.load(), 30) << c.nom;
  }
}

TEST_F(mainloopTest, KeyTable) {
  for (unsigned x = 67; x <= 76; ++x) EXPECT_EQ(CODE_TOUCHE_X(x), 2000 + (x - 67)) << x;
  const std::pair<unsigned, uint16_t> cas[] = {
      {95, 2010},  {96, 2011}, {111, 2100}, {113, 2101}, {114, 2102}, {116, 2103},
      {99, 2104},  {105, 2105}, {78, 6666}, {110, 6666}, {8, 8},      {9, 9},
      {10, 10},    {13, 13},   {27, 27},    {50, 0},     {112, 0},    {255, 0}};
  for (const auto& c : cas) EXPECT_EQ(CODE_TOUCHE_X(c.first), c.second) << c.first;
}

TEST_F(mainloopTest, DoubleClickWithinOneSecond) {
  TEMPS_SOURIS();
  EXPECT_EQ(Doubleclick, 0);   // first press of the run
  struct Cas {
    int64_t pas;
    char attendu;
  };
  for (const Cas& c : {Cas{999000, 1}, Cas{1000000, 0}, Cas{-5000000, 1}, Cas{300000, 1},
                       Cas{2000000, 0}}) {
    SetManualWall(WallMicros() + c.pas);
    TEMPS_SOURIS();
    EXPECT_EQ(Doubleclick, c.attendu) << c.pas;
  }
}

TEST_F(mainloopTest, BacklightTimersOverTicks) {
  // Automatic backlight on, 2 minutes: dark after 24000 ticks without activity.
  ConfBase.ValidLumiere = 1;
  ConfBase.TempsLumiere = 2;
  BufferLumiere = 3;
  EXPECT_EQ(INIT_LUMIERE(), 1);
  EXPECT_EQ(Niveau(), 64u);
  for (int k = 0; k < 23999; ++k) IT_5MSEC();
  APPEL_LUMIERE();
  EXPECT_EQ(BufferLumiere, 4);
  IT_5MSEC();
  APPEL_LUMIERE();
  EXPECT_EQ(BufferLumiere, 1);
  EXPECT_EQ(Niveau(), 5u);
  EXPECT_EQ(AttenteLumiere.load(), -1);
  // Activity on a dark screen: full light, and the answer says it was dark.
  EXPECT_EQ(INIT_LUMIERE(), 0);
  EXPECT_EQ(Niveau(), 64u);

  // Automatic backlight off: dimmed after 5 minutes.
  ConfBase.ValidLumiere = 0;
  INIT_LUMIERE();
  for (int k = 0; k < 60000; ++k) IT_5MSEC();
  APPEL_LUMIERE();
  EXPECT_EQ(BufferLumiere, 3);
  EXPECT_EQ(Niveau(), 55u);
  EXPECT_EQ(AttenteLumiere.load(), -1);

  for (const auto& c : {std::pair<uint8_t, uint32_t>{0, 0}, {2, 30}, {4, 64}, {5, 5}, {9, 5}}) {
    CHANGE_LUMIERE(c.first);
    EXPECT_EQ(Niveau(), c.second) << int(c.first);
  }
}

TEST_F(mainloopTest, TemperatureGovernorFromTheToolOutput) {
  auto test = [](const std::string& sortie) {
    WriteCanned("sensors", "---\n" + sortie);
    AttenteTestTemperature = 0;
    TEST_TEMPERATURE();
  };
  auto compte = [](const std::string& commande) {
    int n = 0;
    for (const std::string& l : ReadJournal())
      if (l.substr(l.find('\t') + 1) == commande) ++n;
    return n;
  };
  test("Core 0:       +83.0\xc2\xb0""C  (high = +80.0\xc2\xb0""C, crit = +100.0\xc2\xb0""C)\n");
  EXPECT_FLOAT_EQ(TempCore, 85.0f);
  EXPECT_EQ(GouvernanceTemperature.load(), 1);
  EXPECT_EQ(BufferLumiere, 2);
  EXPECT_EQ(Niveau(), 30u);
  EXPECT_EQ(compte("service cpuspeed restart"), 1);
  EXPECT_EQ(compte("cpuspeed -M 1500000 &"), 1);
  EXPECT_EQ(compte("cpuspeed -m 1000000 &"), 1);
  EXPECT_EQ(AttenteTestTemperature.load(), 4000);

  test("Core 0:       +68.0\xc2\xb0""C\n");
  EXPECT_FLOAT_EQ(TempCore, 70.0f);
  EXPECT_EQ(GouvernanceTemperature.load(), 0);
  EXPECT_EQ(compte("service cpuspeed restart"), 2);

  // Lines that give no number keep the last value.
  for (const char* sortie : {"Core 0:\n", "", "Core 0: no reading\n"}) {
    test(sortie);
    EXPECT_FLOAT_EQ(TempCore, 70.0f) << sortie;
  }

  test("Core 0:       +88.5\xc2\xb0""C\n");
  EXPECT_FLOAT_EQ(TempCore, 90.5f);
  EXPECT_EQ(BufferLumiere, 0);
  EXPECT_EQ(Niveau(), 0u);
  EXPECT_EQ(compte("poweroff"), 1);

  // Nothing happens while an acquisition runs.
  const size_t avant = ReadJournal().size();
  ConfBase.AcquisTrans = cAcqTransApresDecl;
  test("Core 0:       +40.0\xc2\xb0""C\n");
  EXPECT_EQ(ReadJournal().size(), avant);
  EXPECT_FLOAT_EQ(TempCore, 90.5f);
  ConfBase.AcquisTrans = cAcquisTransArret;

  // Family 0 reads its own tool.
  TypeMicro = 0;
  WriteCanned("uspepc", "---\n47.5 C\n");
  AttenteTestTemperature = 0;
  TEST_TEMPERATURE();
  EXPECT_FLOAT_EQ(TempCore, 47.5f);
  EXPECT_EQ(compte("/root/uspepc -temp -g 0"), 1);
}

TEST_F(mainloopTest, PaperErrorDuringATraceStopsIt) {
  RegEtatAlarm = 0;
  TesterreurPap = 1;
  STATUS_INTERFACE();   // no trace running: nothing is shown
  EXPECT_EQ(CallCount("FENETRE_CENTRE"), 0);
  EXPECT_EQ(RearmementPossible, 1);

  TesterreurPap = 1;
  ConfBase.EtatTracer = cTracer_EnCours;
  STATUS_INTERFACE();
  EXPECT_EQ(ErreurPapier & 1, 1);
  EXPECT_EQ(TesterreurPap, 0);
  EXPECT_EQ(CallCount("FENETRE_CENTRE"), 1);
  EXPECT_EQ(RegEtatAlarm.load() & 16, 16);   // remote alarm bit of error bit 0
  EXPECT_EQ(RearmementPossible, 0);
  EXPECT_EQ(CallCount("ARRET_TRACER"), 1);

  // Bits 26-27 of the head status word are the paper errors.
  BusWrite32(HEAD_STATUS, 2u << 26 | 1u << 28);
  EXPECT_TRUE(TEST_ETAT_ERREUR_PAPIER());
  EXPECT_EQ(ErreurPapier, 2);
  EXPECT_EQ(PerteSynchro, 1);
  BusWrite32(HEAD_STATUS, 0);
  EXPECT_FALSE(TEST_ETAT_ERREUR_PAPIER());
}

TEST_F(mainloopTest, PaperErrorBoxReturnsToThePageThatWasShowing) {
  const std::pair<tTypeIHM, const char*> cas[] = {
      {cIHMEntree1, "FENETRE_ENTREE"},         {cIHM_Script_Radio, "FENETRE_ENTREE"},
      {cIHMEntLogique, "FENETRE_LOGIQUE"},     {cIHMMenu, "T_MENU_NEW"},
      {cIHMPapier, "T_PAPIER_NEW"},            {cIHMDeclench, "MOD_DECLENCHEMENT"},
      {cIHM_Config_EPA, "CONF_EPA"},           {cIHMGestionFichier, "REPRENDRE_SAUVE_CONFIG"},
      {cIHM_DMM, "AFF_GRA_TEXTE"},             {cIHMGraphique, "PAGE_PRINCIPALE"}};
  for (const auto& c : cas) {
    ClearCalls();
    ContexteIHM.TypeIHM = c.first;
    RETOUR_ERREUR_PAPIER();
    EXPECT_EQ(CallCount(c.second), 1) << int(c.first) << " " << c.second;
  }
}

}  // namespace
