// Trigger condition editor headless on the sim scene's boards: kinds written and derived, the
// kinds each host offers, complex entries added and erased as bits, the list scrolling, the
// trigger filter's entry and text, the logic pattern and its selection, the one-line summaries
// with their icons and the out-of-span check, the threshold keypad in the trigger channel's
// unit, and the start condition refused under a running acquisition while the stop stays live.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../ui/softkey_fixture.h"
#include "acquisition/board_tables.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/reticule.h"
#include "platform/calllog.h"
#include "settings/declencheur.h"
#include "settings/entree.h"
#include "support/boards.h"
#include "ui/fenetres.h"
#include "ui/form_alarme.h"
#include "ui/liste_radio.h"
#include "ui/messages.h"
#include "ui/pave_num.h"

namespace {

class DeclencheurTest : public SoftkeyTest {
 protected:
  void SetUp() override {
    SoftkeyTest::SetUp();
    ConfBase.Langue = 1;
    SetBoards({cCarteRapide, cCarteRapide, cCarteJauge, cCarteLente, cCarte1000V});
    for (int c = 0; c < 96; ++c) {
      Config.RangVoie[c] = 10;
      Config.CoeffFoncA[c] = 1;
      Config.CoeffFoncD[c] = 1;
      Config.TrigEnt[c][0] = 0.5f;
      Config.TrigEnt[c][1] = -0.5f;
      ECRIRE_CHAMP_TEXTE(Config.UnitFonc[c], sizeof Config.UnitFonc[c], "V");
    }
    for (int c = 0; c < 36; ++c) MOD_TOTAL_ENTREE(static_cast<char>(c));
    Config.ModeAcqui = 1;
    Config.SensibiliteGlitch = 5;
    Config.TrigDepart.PenteTemps = c10msec;
    ValiditeGlitch = 1;
    ValidFiltreTrigger = 1;
    Return_Declench = nullptr;
    TriggerFrontPossible = 0;
    TypePageTrigger = 0;
    TrigCourant = &Config.TrigDepart;
    TriggerCourant = &Config.TrigDepart.Trigger;
    NumeroLogique = 1;
    BufferTrigger = {};
    PremierEnt_Tab_Anal = 0;
  }
  void TearDown() override {
    ConfBase.AcquisTrans = cAcquisTransArret;
    ValiditeGlitch = 1;
    Return_Declench = nullptr;
    TriggerCourant = nullptr;
    TrigCourant = nullptr;
    SetBoards({});
    SoftkeyTest::TearDown();
  }
  static std::string Label(int ch) {
    char t[16] = {};
    Mess_Voie(t, static_cast<char>(ch));
    return t;
  }
};

// ---- Kinds ----

TEST_F(DeclencheurTest, KindIsWrittenIntoTheRecordAndReadBack) {
  struct Cas {
    char kind;
    uint8_t voieOuLogique, simple;
  };
  for (const Cas& c : {Cas{0, 0, 0}, Cas{1, 0, 1}, Cas{2, 0, 2}, Cas{3, 1, 0}}) {
    tTrigger_7381_1 t = {};
    t.VoieTrigger = 7;
    t.TrigComplexe[0].A[0] = 0x5;
    ECRIRE_GENRE_TRIGGER(&t, c.kind);
    EXPECT_EQ(t.VoieOuLogique, c.voieOuLogique) << int(c.kind);
    EXPECT_EQ(t.VoieTriggerSimple, c.simple) << int(c.kind);
    EXPECT_EQ(GENRE_TRIGGER(t), c.kind);
    // Other members are kept for a later switch back.
    EXPECT_EQ(t.VoieTrigger, 7);
    EXPECT_EQ(t.TrigComplexe[0].A[0], 0x5u);
  }
  // A logic record opens on the logic panel whatever VoieTriggerSimple holds.
  tTrigger_7381_1 t = {};
  t.VoieOuLogique = 1;
  t.VoieTriggerSimple = 2;
  EXPECT_EQ(GENRE_TRIGGER(t), cTrigLogique);
}

TEST_F(DeclencheurTest, KindRadioKeepsComplexSetsAndSaves) {
  tTrigger_7381_1& t = Config.TrigDepart.Trigger;
  AJOUT_ENTREE_COMPLEXE(&t, tBuffer_Trigger{4, 1, 0, 1});
  Appui(MODIF_TYPEDETRIGGER, cTrigComplexe);
  EXPECT_EQ(t.VoieTriggerSimple, 1);
  Appui(MODIF_TYPEDETRIGGER, cTrigAnalogique);
  Appui(MODIF_TYPEDETRIGGER, cTrigComplexe);
  EXPECT_TRUE(TST_B_ONOFF(t.TrigComplexe[1], 4));
  EXPECT_TRUE(TST_B_ONOFF(t.FrontTrigComplexe[1], 4));
}

TEST_F(DeclencheurTest, KindsOfferedPerHostAndOptions) {
  struct Cas {
    char page, glitch, epa;
    std::string attendu;
  };
  const std::string sans = {cTrigAnalogique, cTrigComplexe, cTrigLogique};
  const std::string avec = sans + cTrigGlitch;
  for (const Cas& c : {Cas{0, 1, 0, avec}, Cas{1, 1, 0, avec}, Cas{2, 1, 0, sans}, Cas{0, 0, 0, sans},
                       Cas{0, 1, 1, sans}}) {
    TypePageTrigger = c.page;
    ValiditeGlitch = c.glitch;
    Config.Valid_Epa_1000 = c.epa;
    EXPECT_EQ(GENRES_OFFERTS(), c.attendu) << int(c.page) << int(c.glitch) << int(c.epa);
  }
  Config.Valid_Epa_1000 = 0;
  // A kind that is not offered is not written.
  TypePageTrigger = 2;
  TriggerCourant = &Config.Alarme.TrigAlarme[0];
  Appui(MODIF_TYPEDETRIGGER, cTrigGlitch);
  EXPECT_EQ(Config.Alarme.TrigAlarme[0].VoieTriggerSimple, 0);
}

// ---- Complex entries ----

TEST_F(DeclencheurTest, AddAndEraseComplexEntriesAsBits) {
  tTrigger_7381_1 t = {};
  AJOUT_ENTREE_COMPLEXE(&t, {0, 0, 0, 0});  // channel 0, threshold 1, rising
  AJOUT_ENTREE_COMPLEXE(&t, {0, 1, 0, 1});  // channel 0, threshold 2, falling
  AJOUT_ENTREE_COMPLEXE(&t, {2, 0, 0, 1});
  EXPECT_EQ(t.TrigComplexe[0].A[0], 0x5u);
  EXPECT_EQ(t.TrigComplexe[1].A[0], 0x1u);
  EXPECT_EQ(t.FrontTrigComplexe[0].A[0], 0x4u);
  EXPECT_EQ(t.FrontTrigComplexe[1].A[0], 0x1u);
  // Adding an existing entry only updates its direction.
  AJOUT_ENTREE_COMPLEXE(&t, {2, 0, 0, 0});
  EXPECT_EQ(t.TrigComplexe[0].A[0], 0x5u);
  EXPECT_EQ(t.FrontTrigComplexe[0].A[0], 0x0u);
  // One channel with both thresholds is one row; erasing threshold 1 keeps the row.
  EXPECT_EQ(NB_LIGNES_COMPLEXE(t), 2);
  EFFACE_ENTREE_COMPLEXE(&t, 0, 0);
  EXPECT_EQ(t.TrigComplexe[0].A[0], 0x4u);
  EXPECT_EQ(NB_LIGNES_COMPLEXE(t), 2);
  // The direction bit stays after an erase.
  EFFACE_ENTREE_COMPLEXE(&t, 0, 1);
  EXPECT_EQ(t.TrigComplexe[1].A[0], 0x0u);
  EXPECT_EQ(t.FrontTrigComplexe[1].A[0], 0x1u);
  EXPECT_EQ(NB_LIGNES_COMPLEXE(t), 1);
  // Out-of-range entries change nothing.
  AJOUT_ENTREE_COMPLEXE(&t, {96, 0, 0, 0});
  AJOUT_ENTREE_COMPLEXE(&t, {1, 2, 0, 0});
  EXPECT_EQ(NB_LIGNES_COMPLEXE(t), 1);
}

TEST_F(DeclencheurTest, ComplexListScrollsToTheLastFullPage) {
  struct Cas {
    int first, n;
    float r;
    int attendu;
  };
  for (const Cas& c : {Cas{0, 8, 3, 1}, Cas{1, 8, 3, 1},   // 8 entries scroll by exactly one row
                       Cas{1, 8, 2, 0}, Cas{0, 8, 2, 0},
                       Cas{0, 7, 3, 0},                    // 7 fit: nothing to scroll
                       Cas{0, 20, 0.9f, 13}, Cas{0, 20, 0.0f, 0}, Cas{0, 20, 0.5f, 7},
                       Cas{12, 20, 3, 13}, Cas{13, 20, 3, 13}}) {
    EXPECT_EQ(DEROULE_COMPLEXE(c.first, c.n, c.r), c.attendu) << c.first << " " << c.n << " " << c.r;
  }
}

TEST_F(DeclencheurTest, SlopePeriodStopsAtTenMillisecondsAndOneHour) {
  Config.TrigDepart.PenteTemps = c10msec;
  Pas(MODIF_PENTE, -1);
  EXPECT_EQ(Config.TrigDepart.PenteTemps, c10msec);
  Config.TrigDepart.PenteTemps = c1Heure;
  Pas(MODIF_PENTE, 1);
  EXPECT_EQ(Config.TrigDepart.PenteTemps, c1Heure);
  // The stop page edits the start record's period too.
  TypePageTrigger = 1;
  TrigCourant = &Config.TrigArret;
  TriggerCourant = &Config.TrigArret.Trigger;
  Pas(MODIF_PENTE, -1);
  EXPECT_EQ(Config.TrigDepart.PenteTemps, c30min);
  EXPECT_EQ(Config.TrigArret.PenteTemps, 0);
}

TEST_F(DeclencheurTest, GlitchSensitivityStaysWithinTwoToTwenty) {
  Config.SensibiliteGlitch = 2;
  Pas(MODIF_SENSIBILITEGLICHE, -1);
  EXPECT_EQ(Config.SensibiliteGlitch, 2);
  Config.SensibiliteGlitch = 20;
  Pas(MODIF_SENSIBILITEGLICHE, 1);
  EXPECT_EQ(Config.SensibiliteGlitch, 20);
}

// ---- Trigger filter ----

TEST_F(DeclencheurTest, FilterEntryParsesAndCaps) {
  struct Cas {
    const char* texte;
    bool milli, lu;
    uint32_t attendu;
  };
  for (const Cas& c : {Cas{"999", false, true, 999}, Cas{"0.4", false, true, 0}, Cas{"20000", true, true, 10000000},
                       Cas{"1.5", true, true, 1500}, Cas{"99999", true, true, 10000000}, Cas{"", true, false, 0},
                       Cas{"abc", false, false, 0}, Cas{"1e400", true, false, 0}, Cas{"nan", true, false, 0}}) {
    uint32_t v = 77;
    EXPECT_EQ(VALEUR_FILTRE(c.texte, c.milli, &v), c.lu) << c.texte;
    EXPECT_EQ(v, c.lu ? c.attendu : 77u) << c.texte;
  }
}

TEST_F(DeclencheurTest, FilterKeypadStoresOnlyAParsedValue) {
  Config.NbFiltreTrigger = 123;
  CHANGER_VALEUR_FILTRE_TRIGGER();
  Taper("20000");
  VAL_FILTRE_TRIGGER();
  EXPECT_EQ(Config.NbFiltreTrigger, 10000000u);
  CHANGER_VALEUR_FILTRE_TRIGGER();
  Taper("999");
  VAL_FILTRE_TRIGGER_US();
  EXPECT_EQ(Config.NbFiltreTrigger, 999u);
  CHANGER_VALEUR_FILTRE_TRIGGER();
  VAL_FILTRE_TRIGGER();   // nothing typed
  EXPECT_EQ(Config.NbFiltreTrigger, 999u);
}

TEST_F(DeclencheurTest, FilterTextAndWhereItIsOffered) {
  struct Cas {
    uint32_t n;
    int langue;
    const char* attendu;
  };
  for (const Cas& c : {Cas{999, 1, "999\xB5s"}, Cas{1000, 1, "1 ms"}, Cas{1500, 1, "1.5 ms"}, Cas{2000, 1, "2 ms"},
                       Cas{1234, 1, "1.234 ms"}, Cas{0, 1, "0\xB5s"}, Cas{5, 6, "5us"}, Cas{10000000, 1, "10000 ms"}}) {
    Config.NbFiltreTrigger = c.n;
    ConfBase.Langue = static_cast<char>(c.langue);
    char t[24];
    MES_FILTRE_TRIGGER(t);
    EXPECT_STREQ(t, c.attendu);
  }
  ConfBase.Langue = 1;
  Config.TrigDepart.Trigger.Front_Niveau = 1;
  EXPECT_TRUE(FILTRE_OFFERT());
  Config.TrigDepart.Trigger.Front_Niveau = 0;
  EXPECT_FALSE(FILTRE_OFFERT());
  Config.TrigDepart.Trigger.Front_Niveau = 1;
  ValidFiltreTrigger = 0;
  EXPECT_FALSE(FILTRE_OFFERT());
  ValidFiltreTrigger = 1;
  // Never on the stop page, even in level mode.
  TypePageTrigger = 1;
  TrigCourant = &Config.TrigArret;
  Config.TrigArret.Trigger.Front_Niveau = 1;
  EXPECT_FALSE(FILTRE_OFFERT());
}

// ---- Logic pattern ----

TEST_F(DeclencheurTest, LogicLinesAndSelectionSteps) {
  cVoieLogMax = 16;
  tTrigger_7381_1& t = Config.TrigDepart.Trigger;
  t.VoieOuLogique = 1;
  LOGIQUE_1();
  EXPECT_EQ(NumeroLogique, 2);
  LOGIQUE_X();
  LOGIQUE_0();
  EXPECT_EQ(NumeroLogique, 4);
  EXPECT_EQ(t.TriggerLogique.TrigL, 0x1u);
  EXPECT_EQ(t.TriggerLogique.Masque, 0x2u);
  // X then 1 clears the X bit.
  NumeroLogique = 2;
  LOGIQUE_1();
  EXPECT_EQ(t.TriggerLogique.Masque, 0x0u);
  EXPECT_EQ(t.TriggerLogique.TrigL, 0x3u);
  NumeroLogique = 1;
  MODIF_LOG_GAUCHE();
  EXPECT_EQ(NumeroLogique, 1);
  NumeroLogique = 16;
  MODIF_LOG_DROITE();
  EXPECT_EQ(NumeroLogique, 16);
  LOGIQUE_1();   // the last line stays selected
  EXPECT_EQ(NumeroLogique, 16);
  EXPECT_EQ(t.TriggerLogique.TrigL, 0x8003u);
  // With 32 lines the selection still stops at 16; lines 17-32 keep their bits.
  cVoieLogMax = 32;
  t.TriggerLogique.TrigL |= 0xF0000u;
  MODIF_LOG_DROITE();
  EXPECT_EQ(NumeroLogique, 16);
  EXPECT_EQ(t.TriggerLogique.TrigL & 0xFFFF0000u, 0xF0000u);
  Appui(MODIF_LOG_ANDOR, 1);
  EXPECT_EQ(t.TrigLogiqueORAND, 1);
  Appui(MODIF_FrontNiveau, 1);
  EXPECT_EQ(t.Front_Niveau, 1);
  // Edges are not possible on the alarm page.
  TriggerFrontPossible = 1;
  Appui(MODIF_FrontNiveau, 0);
  EXPECT_EQ(t.Front_Niveau, 1);
}

// ---- Summaries ----

TEST_F(DeclencheurTest, SingleThresholdSummaryAndOutOfSpanWarning) {
  tTrigger_7381_1& t = Config.TrigDepart.Trigger;
  t.VoieTrigger = 3;
  t.NumeroTrigger = 1;
  t.Front_Niveau = 1;
  t.FrontTrigEnt = 1;
  MinVoie[3] = -10.0f;   // a 10 V channel
  MaxVoie[3] = 10.0f;
  Config.TrigEnt[3][1] = 5.0f;
  const std::string dans = TEXTE_RECAP_TRIGGER(&t);
  EXPECT_EQ(dans.rfind(Label(3) + POS_MESS(&M_DeclSeuil) + "2) < ", 0), 0u) << dans;
  EXPECT_NE(dans.find('5'), std::string::npos);
  EXPECT_EQ(TEST_VALID_TRIGGER(&t), 0);
  // 200 V on a 10 V channel: the warning leads the line.
  Config.TrigEnt[3][1] = 200.0f;
  EXPECT_EQ(TEST_VALID_TRIGGER(&t), 1);
  EXPECT_EQ(TEXTE_RECAP_TRIGGER(&t)[0], cIconeAttention);
  // Edge mode: ") " and the falling-edge icon.
  Config.TrigEnt[3][1] = 5.0f;
  t.Front_Niveau = 0;
  EXPECT_NE(TEXTE_RECAP_TRIGGER(&t).find(std::string(") ") + cIconeFrontMoins), std::string::npos);
  // Alarms read levels whatever the record holds.
  TriggerFrontPossible = 1;
  EXPECT_NE(TEXTE_RECAP_TRIGGER(&t).find(") < "), std::string::npos);
}

TEST_F(DeclencheurTest, ComplexSummaryShowsValuesOnlyForFewEntries) {
  tTrigger_7381_1 t = {};
  t.VoieTriggerSimple = 1;
  t.Front_Niveau = 1;
  t.PlusOuEt = 1;
  EXPECT_EQ(TEXTE_SEUIL_SEUIL(t), POS_MESS(&M_NoMoreTrig));
  AJOUT_ENTREE_COMPLEXE(&t, {0, 0, 1, 0});
  AJOUT_ENTREE_COMPLEXE(&t, {2, 1, 1, 1});
  const std::string deux = TEXTE_SEUIL_SEUIL(t);
  EXPECT_EQ(deux.rfind(Label(0) + POS_MESS(&M_DeclSeuil) + "1) > ", 0), 0u) << deux;
  EXPECT_NE(deux.find(POS_MESS(&M_And) + Label(2) + POS_MESS(&M_DeclSeuil) + "2) < "), std::string::npos) << deux;
  EXPECT_NE(deux.find("0.5"), std::string::npos) << deux;
  AJOUT_ENTREE_COMPLEXE(&t, {1, 0, 1, 0});
  AJOUT_ENTREE_COMPLEXE(&t, {5, 0, 1, 0});
  t.PlusOuEt = 0;
  const std::string quatre = TEXTE_SEUIL_SEUIL(t);
  const std::string m = POS_MESS(&M_DeclSeuil);
  EXPECT_EQ(quatre, Label(0) + m + "1) > " + POS_MESS(&M_Or) + Label(1) + m + "1) > " + POS_MESS(&M_Or) + Label(5) +
                        m + "1) > " + POS_MESS(&M_Etcaetera));
  // Slope combination: the period, then the threshold-1 channels.
  t.PlusOuEt = 2;
  Config.TrigDepart.PenteTemps = c10msec;
  const std::string pente = TEXTE_SEUIL_SEUIL(t);
  EXPECT_EQ(pente.rfind(POS_MESS(&M_Pente1), 0), 0u) << pente;
  EXPECT_NE(pente.find(Label(0) + "; " + Label(1) + "; " + Label(5)), std::string::npos) << pente;
}

TEST_F(DeclencheurTest, GlitchAndLogicSummaries) {
  tTrigger_7381_1 t = {};
  t.VoieTriggerSimple = 2;
  t.VoieTrigger = 1;
  Config.TriphaseGlitch = 1;
  Config.FiltreTrigger = 1;
  EXPECT_EQ(TEXTE_RECAP_TRIGGER(&t),
            std::string(POS_MESS(&M_Trig_Voie_Glich)) + " " + POS_MESS(&M_Glitch_Triphase) + " (s:5 %)");
  t = {};
  t.VoieOuLogique = 1;
  t.Front_Niveau = 1;
  t.TriggerLogique.TrigL = 0x1;
  t.TriggerLogique.Masque = 0x6;
  cVoieLogMax = 16;
  EXPECT_EQ(TEXTE_TRIGGER_LOGIQUE(t), "=1XX0 0000 0000 0000  " + std::string(POS_MESS_C(&M_LOG_ANDOR, 0)));
  cVoieLogMax = 32;
  t.Front_Niveau = 0;
  const std::string deux = TEXTE_TRIGGER_LOGIQUE(t);
  EXPECT_EQ(deux[0], cIconeFrontDiff);
  // Two rows, the combination after the second.
  ASSERT_NE(deux.find('\n'), std::string::npos);
  EXPECT_EQ(deux.find(POS_MESS_C(&M_LOG_ANDOR, 0)), deux.size() - std::strlen(POS_MESS_C(&M_LOG_ANDOR, 0))) << deux;
  EXPECT_GT(deux.find(POS_MESS_C(&M_LOG_ANDOR, 0)), deux.find('\n')) << deux;
  EXPECT_EQ(TEST_VALID_TRIGGER(&t), 0);
  // The menu line keeps lines 1-16 only, whatever the line count, then OR.
  t.TrigLogiqueORAND = 1;
  t.TriggerLogique.Masque |= 0x10000;
  EXPECT_EQ(TEXTE_TRIG_LOG_ECR(t),
            std::string(1, cIconeFrontDiff) + "1XX0 0000 0000 0000  " + POS_MESS_C(&M_LOG_ANDOR, 1));
}

TEST_F(DeclencheurTest, StartFilterAddsASecondLine) {
  tTrigger_7381_1& t = Config.TrigDepart.Trigger;
  t.Front_Niveau = 1;
  Config.FiltreTrigger = 1;
  Config.NbFiltreTrigger = 1500;
  const std::string s = TEXTE_RECAP_TRIGGER(&t);
  EXPECT_NE(s.find(std::string("\n") + POS_MESS(&M_Filtre) + "1.5 ms"), std::string::npos) << s;
  // Not for the stop condition, nor in edge mode.
  EXPECT_EQ(TEXTE_RECAP_TRIGGER(&Config.TrigArret.Trigger).find('\n'), std::string::npos);
  t.Front_Niveau = 0;
  EXPECT_EQ(TEXTE_RECAP_TRIGGER(&t).find('\n'), std::string::npos);
  // A logic start trigger in level mode has its filter line too.
  t.Front_Niveau = 1;
  t.VoieOuLogique = 1;
  const char lignes = cVoieLogMax;
  cVoieLogMax = 16;
  const std::string l = TEXTE_RECAP_TRIGGER(&t);
  EXPECT_NE(l.find(std::string("\n") + POS_MESS(&M_Filtre) + "1.5 ms"), std::string::npos) << l;
  t.VoieOuLogique = 0;
  cVoieLogMax = lignes;
}

TEST_F(DeclencheurTest, ValidationRulesPerKind) {
  tTrigger_7381_1 t = {};
  // Complex: uses the stored levels of each threshold, not recomputed.
  t.VoieTriggerSimple = 1;
  AJOUT_ENTREE_COMPLEXE(&t, {4, 1, 0, 0});
  ValTriggerNormer[4][1] = 65535;
  ValTriggerNormer[4][0] = 100;
  EXPECT_EQ(TEST_VALID_TRIGGER(&t), 1);
  ValTriggerNormer[4][1] = 100;
  ValTriggerNormer[4][0] = 65535;
  EXPECT_EQ(TEST_VALID_TRIGGER(&t), 0);
  // Power-network mode and glitches never warn.
  ValTriggerNormer[4][1] = 65535;
  Config.Valid_Epa_1000 = 1;
  EXPECT_EQ(TEST_VALID_TRIGGER(&t), 0);
  Config.Valid_Epa_1000 = 0;
  t.VoieTriggerSimple = 2;
  EXPECT_EQ(TEST_VALID_TRIGGER(&t), 0);
}

// ---- Threshold keypad ----

TEST_F(DeclencheurTest, ThresholdKeypadUsesTheTriggerChannelAndGivesItBack) {
  Entree_Courante = 9;
  ContexteIHM.TypeIHM = cIHMDeclench;
  tTrigger_7381_1& t = Config.TrigDepart.Trigger;
  t.VoieTrigger = 3;
  t.NumeroTrigger = 1;
  CHANGEMENT_VALEUR_TRIGGER();
  EXPECT_EQ(Entree_Courante, 3);
  EXPECT_EQ(FloatModif, &Config.TrigEnt[3][1]);
  Taper("200");
  NUM_UniteSimple();
  EXPECT_FLOAT_EQ(Config.TrigEnt[3][1], 200.0f);
  EXPECT_EQ(Entree_Courante, 9);
  // Cancelled: the value stays and the channel comes back too.
  CHANGEMENT_VALEUR_TRIGGER();
  Taper("7");
  NUM_Annul();
  EXPECT_FLOAT_EQ(Config.TrigEnt[3][1], 200.0f);
  EXPECT_EQ(Entree_Courante, 9);
}

// A threshold typed past the set-up's bound is stored at the bound, as the repair would bring it
// back at the next start (the keypad takes 16 digits and the kilo key).
TEST_F(DeclencheurTest, ThresholdKeypadStoresWithinTheSetUpsBound) {
  Entree_Courante = 9;
  ContexteIHM.TypeIHM = cIHMDeclench;
  tTrigger_7381_1& t = Config.TrigDepart.Trigger;
  t.VoieTrigger = 3;
  t.NumeroTrigger = 0;
  CHANGEMENT_VALEUR_TRIGGER();
  ASSERT_EQ(FloatModif, &Config.TrigEnt[3][0]);
  Taper("9000000000000000");
  NUM_UniteKilo();
  EXPECT_FLOAT_EQ(Config.TrigEnt[3][0], 999999986991104.0f);
  EXPECT_FLOAT_EQ(Config.TrigEnt[3][1], -0.5f);
}

// ---- Hosts ----

TEST_F(DeclencheurTest, AlarmPageHostsTheEditorWithLevelsOnly) {
  Config.Alarme.TypeAlarme[0] = 1;   // a condition
  Config.Alarme.TrigAlarme[0].Front_Niveau = 0;
  APPEL_ALARME(0);
  EXPECT_EQ(TriggerFrontPossible, 1);
  EXPECT_EQ(TypePageTrigger, 2);
  EXPECT_EQ(TriggerCourant, &Config.Alarme.TrigAlarme[0]);
  std::vector<int> genres;
  std::vector<std::string> textes;
  for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
    const tControle& c = TAB_CONTROLE.Controle[i];
    if (c.Appuie == MODIF_TYPEDETRIGGER) genres.push_back(c.ValeurMax);
    EXPECT_NE(c.Appuie, APPUIE_CHANGE_CHOIX_NIV_OU_FRONT) << "no edge choice on the alarm page";
    if (c.Appuie == APPUIE_CHANGE_CHOIX_FRONT) textes.push_back(c.Message1);
  }
  EXPECT_EQ(genres, (std::vector<int>{cTrigAnalogique, cTrigComplexe, cTrigLogique}));
  EXPECT_EQ(textes, (std::vector<std::string>{POS_MESS(&M_Seuilplus), POS_MESS(&M_Seuilmoins)}));
  // The start page offers the edge choice and the glitches.
  PREMIER_DECLENCHEUR_DEPART();
  Config.TrigDepart.Type = 1;
  AFFICH_DECLENCHEUR_DEPART();
  int front = 0, glitch = 0;
  for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
    const tControle& c = TAB_CONTROLE.Controle[i];
    front += c.Appuie == APPUIE_CHANGE_CHOIX_NIV_OU_FRONT;
    glitch += c.Appuie == MODIF_TYPEDETRIGGER && c.ValeurMax == cTrigGlitch;
  }
  EXPECT_EQ(front, 2);
  EXPECT_EQ(glitch, 1);
}

TEST_F(DeclencheurTest, EveryPanelDrawsOnEachHost) {
  // Each kind on the start page and the alarm page, with a complex list long enough to scroll.
  tTrigger_7381_1& t = Config.TrigDepart.Trigger;
  for (int ch = 0; ch < 9; ++ch) AJOUT_ENTREE_COMPLEXE(&t, {static_cast<uint8_t>(ch), 0, 0, 0});
  Config.TrigDepart.Type = 1;
  for (char k : {cTrigAnalogique, cTrigComplexe, cTrigGlitch, cTrigLogique}) {
    ECRIRE_GENRE_TRIGGER(&t, k);
    PREMIER_DECLENCHEUR_DEPART();
    EXPECT_EQ(TypeDeTrig_A_C_L, k);
  }
  ECRIRE_GENRE_TRIGGER(&t, cTrigComplexe);
  PREMIER_DECLENCHEUR_DEPART();
  EXPECT_EQ(ProcDEROUL_VER, PAGE_LIST_TRIG_ANAL_DEROUL);
  Resul_Deroul_Ver = 3;
  PAGE_LIST_TRIG_ANAL_DEROUL();
  PAGE_LIST_TRIG_ANAL_DEROUL();
  PAGE_LIST_TRIG_ANAL_DEROUL();
  EXPECT_EQ(PremierEnt_Tab_Anal, 2);
  // Erasing a row from a scrolled list scrolls up one row.
  Appui(APPEL_EFFACER_LIST_ANALOG, 8);
  PositionRadio = 2;
  MOD_APPEL_EFFACER_LIST_ANALOG();
  EXPECT_FALSE(TST_B_ONOFF(t.TrigComplexe[0], 8));
  EXPECT_EQ(PremierEnt_Tab_Anal, 1);
  // A direction cell sets its channel's bit in the threshold's direction set.
  Appui(APPEL_CHANGER_FRONT_LISt_ANALOG, 128 + 3);
  PositionRadio = 1;
  MOD_APPEL_CHANGER_FRONT_LISt_ANALOG();
  EXPECT_TRUE(TST_B_ONOFF(t.FrontTrigComplexe[1], 3));
  // "Return" in the value list changes nothing.
  const tTrigger_7381_1 avant = t;
  Appui(APPEL_EFFACER_LIST_ANALOG, 2);
  PositionRadio = 0;
  MOD_APPEL_EFFACER_LIST_ANALOG();
  EXPECT_EQ(std::memcmp(&avant, &t, sizeof t), 0);
}

// ---- Guard ----

TEST_F(DeclencheurTest, StartConditionIsRefusedUnderAnAcquisitionTheStopIsNot) {
  ConfBase.AcquisTrans = static_cast<tAcquisTrans>(1);
  const tTrigger_7381_1 avant = Config.TrigDepart.Trigger;
  Appui(MODIF_TYPEDETRIGGER, cTrigComplexe);
  AJOUTER_VOIE_ANALOGIQUE();
  LOGIQUE_1();
  Appui(APPUIE_CHANGE_CHOIX_NIV_OU_FRONT, 1);
  EXPECT_EQ(std::memcmp(&avant, &Config.TrigDepart.Trigger, sizeof avant), 0);
  EXPECT_EQ(TabMessage, &Tab_cArTracModFlp);
  // The stop condition is read live: it may be adjusted while recording.
  TypePageTrigger = 1;
  TrigCourant = &Config.TrigArret;
  TriggerCourant = &Config.TrigArret.Trigger;
  Appui(APPUIE_CHANGE_CHOIX_NIV_OU_FRONT, 1);
  EXPECT_EQ(Config.TrigArret.Trigger.Front_Niveau, 1);
}

}  // namespace
