// Software triggers: conditions (one channel, logic inputs, several channels, slope) with their
// edge arming, the start test (filter, waits, types), paper stops, mixed mode, the second
// trigger and the manual request. Codes are given on an identity scale, so a channel's code is
// its threshold-scale value.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <vector>

#include "acquisition/etat_partage.h"
#include "acquisition/mapping.h"
#include "acquisition/triggers.h"
#include "app/boucle.h"
#include "core/option_vars.h"
#include "core/config_store.h"
#include "core/echelle_voie.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/reticule.h"
#include "paper/services.h"
#include "power/epa_tables.h"
#include "power/epa_calcul.h"
#include "platform/bus.h"
#include "platform/clock.h"
#include "storage/enreg_direct.h"
#include "storage/services.h"
#include "support/temproot.h"

namespace {

class triggersTest : public TempRootTest {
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
      ValTriggerNormer[ch][0] = ValTriggerNormer[ch][1] = 65535;
    }
    TempsTotal_DepuisDepart.store(1000);
    LancementTriggerManuel.store(0);
    LanceTriggerAuxil.store(0);
    TriggerHard[0] = TriggerHard[1] = 0;
    MixteEnCours = 0;
    DemDeuxiemeTrigger = ChercheDeuxTrigger = 0;
    TypeAcquisition.store(cAcqLente);
    Compteur_Point.store(0);
    Relance_Page_Tracer = 0;
    Config.TrigDepart.PenteTemps = c5msec;
    INIT_ATTENTE_TRIGGER();
  }
  void TearDown() override {
    std::memset(&Config, 0, sizeof Config);
    std::memset(&ConfBase, 0, sizeof ConfBase);
    TempRootTest::TearDown();
  }
  // Paper trace waiting for its start trigger: a firing shows as LanceTriggerAuxil.
  bool DepartPapier() {
    ConfBase.EtatTracer = cTracer_AttenteDeclenchement;
    LanceTriggerAuxil.store(0);
    TEST_DECLENCHEMENT_DEPART();
    return LanceTriggerAuxil.load() == 1;
  }
  static void Voie(tTrigger_7381_1& t, int a, int ch, bool below) {
    t.TrigComplexe[a].A[ch / 32] |= 1u << (ch % 32);
    if (below) t.FrontTrigComplexe[a].A[ch / 32] |= 1u << (ch % 32);
  }
};

// One channel, above or below its threshold, in level or edge mode: the result of each test
// for a sequence of codes (threshold 30000).
TEST_F(triggersTest, OneChannelLevelAndEdge) {
  struct Cas {
    const char* nom;
    uint8_t front;   // 1 below
    uint8_t niveau;  // 1 level
    std::vector<uint16_t> codes;
    std::vector<int> attendu;
  };
  const Cas cas[] = {
      {"level above", 0, 1, {40000, 20000, 40000}, {1, 0, 1}},
      {"level below", 1, 1, {40000, 20000, 40000}, {0, 1, 0}},
      // True at arming: nothing until it has been false once, then true again.
      {"edge above, true at arming", 0, 0, {40000, 40000, 20000, 40000}, {0, 0, 0, 1}},
      {"edge above, false at arming", 0, 0, {20000, 40000}, {0, 1}},
      {"edge below", 1, 0, {20000, 40000, 20000}, {0, 0, 1}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    tTrigger_7381_1 t{};
    t.VoieTrigger = 5;
    t.NumeroTrigger = 1;
    t.FrontTrigEnt = c.front;
    t.Front_Niveau = c.niveau;
    ValTriggerNormer[5][1] = 30000;
    tArmDecl arm{};
    for (size_t k = 0; k < c.codes.size(); ++k) {
      TabLecEntree[5] = c.codes[k];
      EXPECT_EQ(TEST_TRIG_TOTAL(&t, &arm), c.attendu[k]) << "test " << k;
    }
  }
  // An edge condition without an arming record never fires; "no channel" never either.
  tTrigger_7381_1 t{};
  t.VoieTrigger = 5;
  TabLecEntree[5] = 40000;
  EXPECT_EQ(TEST_TRIG_TOTAL(&t, nullptr), 0);
  t.VoieTriggerSimple = 2;
  t.Front_Niveau = 1;
  EXPECT_EQ(TEST_TRIG_TOTAL(&t, nullptr), 0);
}

// Logic inputs (level mode): all bits / any bit outside the mask at the wanted level.
TEST_F(triggersTest, LogicAllAndAnyBits) {
  struct Cas {
    char orand;
    uint32_t trigl, masque;
    uint16_t mot;
    int attendu;
  };
  const Cas cas[] = {
      {0, 0x0005, 0xFFF0, 0x0005, 1},
      {0, 0x0005, 0xFFF0, 0xABC5, 1},   // masked bits do not count
      {0, 0x0005, 0xFFF0, 0x0004, 0},
      {1, 0x0005, 0xFFF0, 0x0004, 1},   // bit 2 at its level
      {1, 0x0005, 0xFFF0, 0x000A, 0},   // every unmasked bit wrong
      // Everything masked: the all-bits kind is always true, the any-bit kind never.
      {0, 0x0000, 0xFFFF, 0x1234, 1},
      {1, 0x0000, 0xFFFF, 0x1234, 0},
      {1, 0xFFFF, 0xFFFF, 0xFFFF, 0},
  };
  for (const Cas& c : cas) {
    tTrigger_7381_1 t{};
    t.VoieOuLogique = 1;
    t.Front_Niveau = 1;
    t.TrigLogiqueORAND = c.orand;
    t.TriggerLogique.TrigL = c.trigl;
    t.TriggerLogique.Masque = c.masque;
    TabLecEntree[96] = c.mot;
    EXPECT_EQ(TEST_TRIG_TOTAL(&t, nullptr), c.attendu)
        << "kind " << int(c.orand) << " L " << c.trigl << " mask " << c.masque << " word " << c.mot;
  }
}

// Several channels: channels 3 (above 30000, threshold 0) and 7 (below 20000, threshold 1).
TEST_F(triggersTest, SeveralChannels) {
  ValTriggerNormer[3][0] = 30000;
  ValTriggerNormer[7][1] = 20000;
  struct Pas {
    uint16_t v3, v7;
    int attendu;
  };
  struct Cas {
    const char* nom;
    uint8_t plusouet, niveau;
    std::vector<Pas> pas;
  };
  const Cas cas[] = {
      {"any level", 0, 1, {{0, 30000, 0}, {40000, 30000, 1}, {0, 10000, 1}}},
      {"all level", 1, 1, {{40000, 30000, 0}, {40000, 10000, 1}, {0, 10000, 0}}},
      // Any, edge: channel 3 already on its condition side at arming does not count until it
      // has been on its rest side.
      {"any edge", 0, 0, {{40000, 30000, 0}, {0, 30000, 0}, {40000, 30000, 1}}},
      // All, edge: fires once every channel has shown its edge (a call after the last edge).
      {"all edge", 1, 0,
       {{0, 30000, 0}, {40000, 30000, 0}, {0, 10000, 0}, {0, 10000, 1}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    tTrigger_7381_1 t{};
    t.VoieTriggerSimple = 1;
    t.PlusOuEt = c.plusouet;
    t.Front_Niveau = c.niveau;
    Voie(t, 0, 3, false);
    Voie(t, 1, 7, true);
    tArmDecl arm{};
    for (size_t k = 0; k < c.pas.size(); ++k) {
      TabLecEntree[3] = c.pas[k].v3;
      TabLecEntree[7] = c.pas[k].v7;
      EXPECT_EQ(TEST_TRIG_TOTAL(&t, &arm), c.pas[k].attendu) << "step " << k;
    }
  }
}

// A threshold code of 65535 takes the channel out of a several-channel condition. With no
// channel left, "all" holds at once (level or edge) and "any" never; without an arming record
// the edge kinds remember no rest side.
TEST_F(triggersTest, UnusedThresholdExcludesChannel) {
  ValTriggerNormer[3][0] = 30000;
  tTrigger_7381_1 t{};
  t.VoieTriggerSimple = 1;
  Voie(t, 0, 3, false);
  Voie(t, 0, 9, false);   // threshold unused: its code does not matter
  TabLecEntree[9] = 0;
  struct Cas {
    const char* nom;
    uint16_t seuil3, v3;
    uint8_t plusouet, niveau;
    int attendu;
  };
  const Cas cas[] = {
      {"all level, channel 3 on its condition side", 30000, 40000, 1, 1, 1},
      {"all level, no channel left", 65535, 40000, 1, 1, 1},
      {"all edge, no channel left", 65535, 40000, 1, 0, 1},
      {"any level, no channel left", 65535, 40000, 0, 1, 0},
      {"any edge, no channel left", 65535, 40000, 0, 0, 0},
      {"all edge without arming: no edge to wait for", 30000, 40000, 1, 0, 1},
      {"any edge without arming", 30000, 40000, 0, 0, 0},
      {"any level without arming", 30000, 40000, 0, 1, 1},
  };
  for (const Cas& c : cas) {
    ValTriggerNormer[3][0] = c.seuil3;
    TabLecEntree[3] = c.v3;
    t.PlusOuEt = c.plusouet;
    t.Front_Niveau = c.niveau;
    EXPECT_EQ(TEST_TRIG_TOTAL(&t, nullptr), c.attendu) << c.nom;
  }
  // With an arming record and no channel left, "all" in edge mode fires at the first test.
  ValTriggerNormer[3][0] = 65535;
  t.PlusOuEt = 1;
  t.Front_Niveau = 0;
  tArmDecl arm{};
  EXPECT_EQ(TEST_TRIG_TOTAL(&t, &arm), 1);
}

// Slope: with a 5 ms window (one slot) the rise is measured against the value one tick old.
// Channel 2: threshold 2 units per window on a range of 64 -> 8 high-byte steps.
TEST_F(triggersTest, SlopeWindowOfOneSlot) {
  Config.TrigDepart.PenteTemps = c5msec;
  Config.TrigEnt[2][0] = 2.0f;
  Config.RangVoie[2] = 64.0f;
  tTrigger_7381_1 t{};
  t.VoieTriggerSimple = 1;
  t.PlusOuEt = 2;
  Voie(t, 0, 2, false);
  TabLecEntree[2] = 0x1000;
  RESET_PENTE();
  EXPECT_EQ(NombrePtrPente, 1);
  EXPECT_EQ(MaxNbPtrPente, 1);
  EXPECT_EQ(TEST_TRIG_TOTAL(&t, nullptr), 0);
  TabLecEntree[2] = 0x1800;   // +8 steps: not above the limit
  EXPECT_EQ(TEST_TRIG_TOTAL(&t, nullptr), 0);
  CAL_PENTE();                // the slot now holds 0x18
  TabLecEntree[2] = 0x2100;   // +9 against the last tick
  EXPECT_EQ(TEST_TRIG_TOTAL(&t, nullptr), 1);
  CAL_PENTE();
  EXPECT_EQ(TEST_TRIG_TOTAL(&t, nullptr), 0);   // no change since the last tick
  // A negative limit fires on a fall.
  Config.TrigEnt[2][0] = -2.0f;
  TabLecEntree[2] = 0x1800;
  EXPECT_EQ(TEST_TRIG_TOTAL(&t, nullptr), 1);
}

TEST_F(triggersTest, SlopeWindowSlots) {
  struct Cas {
    tTemps code;
    int slots, ticks;
  };
  const Cas cas[] = {{c5msec, 1, 1},    {c10msec, 2, 1},  {c20msec, 4, 1},  {c50msec, 10, 1},
                     {c100msec, 20, 1}, {c200msec, 40, 1}, {c1sec, 50, 4}};
  for (const Cas& c : cas) {
    Config.TrigDepart.PenteTemps = c.code;
    RESET_PENTE();
    EXPECT_EQ(NombrePtrPente, c.slots) << int(c.code);
    EXPECT_EQ(MaxNbPtrPente, c.ticks) << int(c.code);
  }
}

// Start types on a paper trace waiting for its trigger: manual never fires by itself while
// rearming is possible, automatic fires at once, a condition fires through its arming.
TEST_F(triggersTest, StartTypesOfAPaperTrace) {
  RearmementPossible = 1;
  Config.TrigDepart.Type = 0;
  EXPECT_FALSE(DepartPapier());
  Config.TrigDepart.Type = 3;
  EXPECT_FALSE(DepartPapier());   // outside memory mode only when rearming is impossible
  RearmementPossible = 0;
  EXPECT_TRUE(DepartPapier());
  EXPECT_EQ(ConfBase.EtatTracer, cTracer_EnCours);
  RearmementPossible = 1;

  Config.TrigDepart.Type = 1;
  Config.TrigDepart.Trigger.VoieTrigger = 4;
  ValTriggerNormer[4][0] = 30000;
  TabLecEntree[4] = 40000;
  EXPECT_FALSE(DepartPapier());   // true at arming
  TabLecEntree[4] = 20000;
  EXPECT_FALSE(DepartPapier());
  TabLecEntree[4] = 40000;
  EXPECT_TRUE(DepartPapier());
  // Firing re-armed the condition: still true, so nothing more.
  EXPECT_FALSE(DepartPapier());
}

// The filter fires after max(1, NbFiltreTrigger / 200) consecutive true tests and switches the
// condition to level mode in the set-up (kept as the recorder does it); a false test restarts
// the count.
TEST_F(triggersTest, TriggerFilter) {
  Config.TrigDepart.Type = 1;
  Config.TrigDepart.Trigger.VoieTrigger = 4;
  Config.TrigDepart.Trigger.Front_Niveau = 1;
  Config.FiltreTrigger = 1;
  Config.NbFiltreTrigger = 1000;   // 5 tests
  ValTriggerNormer[4][0] = 30000;
  TabLecEntree[4] = 40000;
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(DepartPapier());
  TabLecEntree[4] = 0;
  EXPECT_FALSE(DepartPapier());
  EXPECT_EQ(SavFiltreTrigger, 0u);
  TabLecEntree[4] = 40000;
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(DepartPapier()) << k;
  EXPECT_TRUE(DepartPapier());

  // An edge condition is switched to level mode by the filter.
  Config.TrigDepart.Trigger.Front_Niveau = 0;
  ArmementDepart.Valid = 1;
  Config.NbFiltreTrigger = 100;    // below one test: fires on the first true test
  EXPECT_TRUE(DepartPapier());
  EXPECT_EQ(Config.TrigDepart.Trigger.Front_Niveau, 1);
}

// Waits: a delay in ticks fixed at arming, and a date equal to the second.
TEST_F(triggersTest, WaitOnDelayAndDate) {
  Config.TrigDepart.Type = 2;
  Config.TrigDepart.Attente = 0;
  Config.TrigDepart.Date.Minute = 2;   // 2 min = 24,000 ticks
  Config.TrigDepart.Date.Seconde = 3;  // + 600
  TempsTotal_DepuisDepart.store(1000);
  INIT_VAR_DECLENCHEMENT();
  EXPECT_EQ(DecompteurDepart, 1000 + 24600);
  TempsTotal_DepuisDepart.store(1000 + 24600);
  EXPECT_FALSE(DepartPapier());
  TempsTotal_DepuisDepart.store(1000 + 24601);
  EXPECT_TRUE(DepartPapier());

  InstallManualClock(0, 1700000000LL * 1000000 + 250000);
  const time_t s = 1700000000;
  struct tm lt;
  localtime_r(&s, &lt);
  Config.TrigDepart.Attente = 1;
  tDate& d = Config.TrigDepart.Date;
  d.Annee = static_cast<char>(lt.tm_year - 100);
  d.Mois = static_cast<char>(lt.tm_mon);
  d.Jour = static_cast<char>(lt.tm_mday);
  d.Heure = static_cast<char>(lt.tm_hour);
  d.Minute = static_cast<char>(lt.tm_min);
  d.Seconde = static_cast<char>(lt.tm_sec + 1);
  if (lt.tm_sec == 59) GTEST_SKIP() << "second 59";
  EXPECT_FALSE(DepartPapier());
  SetManualWall((1700000000LL + 1) * 1000000 + 900000);
  EXPECT_TRUE(DepartPapier());
  SetManualWall((1700000000LL + 2) * 1000000);
  EXPECT_FALSE(DepartPapier());
}

// Paper stops: a length of n fires at 80 x n dots; a delay; the stop asks the main loop to stop.
TEST_F(triggersTest, PaperStops) {
  Config.TrigArret.Type = 3;
  Config.TrigArret.DeclLongueurPapier = 5;
  Arret_Tracer_Chg_Tache.store(0);
  Compteur_Point.store(399);
  TEST_DECLENCHEMENT_ARRET();
  EXPECT_EQ(Arret_Tracer_Chg_Tache.load(), 0);
  Compteur_Point.store(400);
  TEST_DECLENCHEMENT_ARRET();
  EXPECT_EQ(Arret_Tracer_Chg_Tache.load(), 1);

  Arret_Tracer_Chg_Tache.store(0);
  Config.TrigArret.Type = 2;
  Config.TrigArret.Date.Seconde = 1;   // 200 ticks
  ConfBase.AcquisTrans = cAcquisTransArret;
  INIT_VAR_DECLENCHEMENT();
  TempsTotal_DepuisDepart.store(1200);
  TEST_DECLENCHEMENT_ARRET();
  EXPECT_EQ(Arret_Tracer_Chg_Tache.load(), 0);
  TempsTotal_DepuisDepart.store(1201);
  TEST_DECLENCHEMENT_ARRET();
  EXPECT_EQ(Arret_Tracer_Chg_Tache.load(), 1);

  Arret_Tracer_Chg_Tache.store(0);
  Config.TrigArret.Type = 0;
  TEST_DECLENCHEMENT_ARRET();
  EXPECT_EQ(Arret_Tracer_Chg_Tache.load(), 0);
}

// The manual request fires first and is taken once, even when the FPGA tests the start trigger;
// in memory mode the FPGA is told (bit 1 of the acquisition register) and the state moves to 3.
TEST_F(triggersTest, ManualRequestAndFpgaNotice) {
  Config.ModeAcqui = 1;
  Config.TrigDepart.Type = 0;
  SAV_AcquisTrans(cAcqTransAvantDecl);
  SAV_AcquisTrans(cAcqTransAttenteDecl);
  TriggerHard[0] = 1;
  CommandeAcqu_Save.ECR_Acquisition = 1;
  TRIGGER_DIRECT();
  EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransAttenteDecl);   // the FPGA tests it: nothing here
  LancementTriggerManuel.store(1);
  TRIGGER_DIRECT();
  EXPECT_EQ(LancementTriggerManuel.load(), 0);
  EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransApresDecl);
  EXPECT_EQ(CommandeAcqu_Save.ECR_Acquisition, 3u);
  EXPECT_EQ(LEC_REG_LEC(OFS_ECR(CommandeAcqu.ECR_Acquisition)) & 3u, 3u);
}

// Per-sample test: only when enabled, in state 1 unless inhibited, and in state 2.
TEST_F(triggersTest, PerSampleTestStates) {
  Config.ModeAcqui = 1;
  struct Cas {
    tAcquisTrans etat;
    char valid, inhib;
    bool pris;
  };
  const Cas cas[] = {
      {cAcqTransAvantDecl, 1, 0, true},  {cAcqTransAvantDecl, 1, 1, false},
      {cAcqTransAttenteDecl, 1, 1, true}, {cAcqTransAttenteDecl, 0, 0, false},
      {cAcqTransApresDecl, 1, 0, false},
  };
  for (const Cas& c : cas) {
    ConfBase.AcquisTrans = c.etat;
    Valid_Decl_200_micro = c.valid;
    VraiInhibTrigger.store(c.inhib);
    LancementTriggerManuel.store(1);
    TEST_DECL_200_micro();
    EXPECT_EQ(LancementTriggerManuel.load() == 0, c.pris) << int(c.etat) << int(c.valid) << int(c.inhib);
  }
  Valid_Decl_200_micro = 0;
  VraiInhibTrigger.store(0);
}

// Memory stop trigger in state 3: the FPGA acquisition bit is cleared and the state ends.
TEST_F(triggersTest, MemoryStopTrigger) {
  Config.ModeAcqui = 1;
  Config.TrigDepart.Type = 1;
  Config.TrigArret.Type = 1;
  Config.TrigArret.Trigger.VoieTrigger = 6;
  Config.TrigArret.Trigger.Front_Niveau = 1;
  ValTriggerNormer[6][0] = 30000;
  TabLecEntree[6] = 0;
  ConfBase.AcquisTrans = cAcqTransApresDecl;
  CommandeAcqu_Save.ECR_Acquisition = 3;
  TEST_DECLENCHEMENT_ARRET_MEM();
  EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransApresDecl);
  TriggerHard[1] = 1;   // the FPGA tests it itself
  TabLecEntree[6] = 40000;
  TEST_DECLENCHEMENT_ARRET_MEM();
  EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransApresDecl);
  TriggerHard[1] = 0;
  TEST_DECLENCHEMENT_ARRET_MEM();
  EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransTermine);
  EXPECT_EQ(CommandeAcqu_Save.ECR_Acquisition & 1u, 0u);

  // File mode on the software engine, recording: post-trigger rows left -> state 4; none -> the
  // recording's post-trigger is over and the acquisition ends.
  Config.ModeFichier = 1;
  SauvegardeFloppyEnCours.store(2);
  NombrePosTrigger.store(10);
  ConfBase.AcquisTrans = cAcqTransApresDecl;
  TEST_DECLENCHEMENT_ARRET_MEM();
  EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransApres2iemeDecl);
  NombrePosTrigger.store(0);
  ConfBase.AcquisTrans = cAcqTransApresDecl;
  TEST_DECLENCHEMENT_ARRET_MEM();
  EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransTermine);
  EXPECT_EQ(SauvegardeFloppyEnCours.load(), 3);
  // On an FPGA engine the FPGA ends the file: only the file-stop bit is set.
  TypeAcquisition.store(cAcqXilinx);
  ConfBase.AcquisTrans = cAcqTransApresDecl;
  CommandeAcqu_Save.ECR_Acquisition = 1;
  TEST_DECLENCHEMENT_ARRET_MEM();
  EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransApresDecl);
  EXPECT_EQ(CommandeAcqu_Save.ECR_Acquisition, 5u);
  SauvegardeFloppyEnCours.store(0);
  Config.ModeFichier = 0;
}

// Mixed mode: the mixed condition (or the running paper trace) gives the memory trigger event
// and asks for the paper page.
TEST_F(triggersTest, MixedMode) {
  Config.ModeAcqui = 0;
  MixteEnCours = 1;
  SAV_AcquisTrans(cAcqTransAvantDecl);
  SAV_AcquisTrans(cAcqTransAttenteDecl);
  Config.TrigMixte = 1;
  Config.TrigMixteTrigger.VoieTrigger = 1;
  Config.TrigMixteTrigger.Front_Niveau = 1;
  ValTriggerNormer[1][0] = 30000;
  TabLecEntree[1] = 0;
  TRIGGER_DIRECT();
  EXPECT_EQ(Relance_Page_Tracer, 0);
  TabLecEntree[1] = 40000;
  TRIGGER_DIRECT();
  EXPECT_EQ(Relance_Page_Tracer, 1);
  EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransApresDecl);

  // Without its own trigger: the running paper trace triggers the waiting memory, once.
  Relance_Page_Tracer = 0;
  Config.TrigMixte = 0;
  SAV_AcquisTrans(cAcqTransAttenteDecl);
  ConfBase.EtatTracer = cTracer_AttenteDeclenchement;
  TEST_DECLENCHEMENT_MIXTE();
  EXPECT_EQ(Relance_Page_Tracer, 0);
  ConfBase.EtatTracer = cTracer_EnCours;
  TEST_DECLENCHEMENT_MIXTE();
  EXPECT_EQ(Relance_Page_Tracer, 1);
  EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransApresDecl);
  Relance_Page_Tracer = 0;
  TEST_DECLENCHEMENT_MIXTE();
  EXPECT_EQ(Relance_Page_Tracer, 0) << "a triggered memory was triggered again";
  MixteEnCours = 0;
}

// Second trigger: a request re-arms and starts the search (2 on an FPGA engine); a request of 2
// is only cleared; nothing while stopped or finished.
TEST_F(triggersTest, SecondTrigger) {
  ConfBase.AcquisTrans = cAcqTransApresDecl;
  ArmementDepart.Valid = 1;
  DemDeuxiemeTrigger = 1;
  IT_ACQUIS_5ms();
  EXPECT_EQ(DemDeuxiemeTrigger, 0);
  EXPECT_EQ(ChercheDeuxTrigger, 1);
  EXPECT_EQ(ArmementDepart.Valid, 0);

  ChercheDeuxTrigger = 0;
  DemDeuxiemeTrigger = 1;
  TypeAcquisition.store(cAcqXilinx);
  IT_ACQUIS_5ms();
  EXPECT_EQ(ChercheDeuxTrigger, 2);

  ChercheDeuxTrigger = 0;
  DemDeuxiemeTrigger = 2;
  IT_ACQUIS_5ms();
  EXPECT_EQ(DemDeuxiemeTrigger, 0);
  EXPECT_EQ(ChercheDeuxTrigger, 0);

  DemDeuxiemeTrigger = 1;
  ConfBase.AcquisTrans = cAcqTransTermine;
  IT_ACQUIS_5ms();
  EXPECT_EQ(DemDeuxiemeTrigger, 1);
  DemDeuxiemeTrigger = 0;
}

// Power-analysis mode: the trigger channel is a power parameter. A parameter of kind 7 tests
// the input channel of its descriptor; another kind compares its value in its unit (code x one
// code step) with the physical threshold.
TEST_F(triggersTest, PowerAnalysisParameterThresholds) {
  const t_ParamEPA avant = BitValeur[2];
  const float coefAvant = BlocEPACourant.Param[2].Coef_Ep_Mem;
  const uint16_t valeurAvant = Valeur_Epa[2];
  Config.Valid_Epa_1000 = 1;
  tTrigger_7381_1& t = Config.TrigDepart.Trigger;
  t.VoieTrigger = 2;
  t.Front_Niveau = 1;
  // Kind 7 on input 5: the input's code against the input's threshold.
  BitValeur[2].Mot = 7u | (5u << 10);
  ValTriggerNormer[5][0] = 30000;
  ValTriggerNormer[2][0] = 0;   // the parameter's own slot is not what is tested
  TabLecEntree[2] = 60000;
  TabLecEntree[5] = 20000;
  EXPECT_EQ(TEST_TRIG_TOTAL(&t, nullptr), 0);
  TabLecEntree[5] = 40000;
  EXPECT_EQ(TEST_TRIG_TOTAL(&t, nullptr), 1);
  // A computed parameter (the RMS of I1): 100 codes of 0.5 make 50 in the parameter's unit.
  BitValeur[2].Mot = 1u;
  const uint16_t rmsAvant = ValRMSEPA_New[1];
  ValRMSEPA_New[1] = 100;
  BlocEPACourant.Param[2].Coef_Ep_Mem = 0.5f;
  struct Cas {
    float seuil;
    char dessous;
    char attendu;
  };
  for (const Cas& c : {Cas{40.0f, 0, 1}, Cas{60.0f, 0, 0}, Cas{40.0f, 1, 0}, Cas{60.0f, 1, 1}}) {
    Config.TrigEnt[2][0] = c.seuil;
    t.FrontTrigEnt = c.dessous;
    EXPECT_EQ(TEST_TRIG_TOTAL(&t, nullptr), c.attendu) << c.seuil << " below " << int(c.dessous);
  }
  // A parameter number past the parameters never fires.
  t.VoieTrigger = NB_PARAM_EPA;
  t.FrontTrigEnt = 1;
  EXPECT_EQ(TEST_TRIG_TOTAL(&t, nullptr), 0);
  BitValeur[2] = avant;
  BlocEPACourant.Param[2].Coef_Ep_Mem = coefAvant;
  Valeur_Epa[2] = valeurAvant;
  ValRMSEPA_New[1] = rmsAvant;
}

// The memory stop in power-analysis mode is tested only when the power triggers are offered.
TEST_F(triggersTest, MemoryStopInPowerAnalysisNeedsItsTriggers) {
  const char trigEpa = ValiditeTrigEPA;
  Config.ModeAcqui = 1;
  Config.Valid_Epa_1000 = 1;
  Config.TrigDepart.Type = 1;
  Config.TrigArret.Type = 1;
  Config.TrigArret.Trigger.VoieOuLogique = 1;   // all bits masked: always true
  Config.TrigArret.Trigger.TrigLogiqueORAND = 0;
  Config.TrigArret.Trigger.TriggerLogique.Masque = 0xFFFF;
  Config.TrigArret.Trigger.Front_Niveau = 1;
  for (char offert : {0, 1}) {
    ValiditeTrigEPA = offert;
    ConfBase.AcquisTrans = cAcqTransApresDecl;
    TEST_DECLENCHEMENT_ARRET_MEM();
    EXPECT_EQ(ConfBase.AcquisTrans, offert ? cAcqTransTermine : cAcqTransApresDecl);
  }
  ValiditeTrigEPA = trigEpa;
}

}  // namespace
