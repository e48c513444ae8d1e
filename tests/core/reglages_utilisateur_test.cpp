// The setters of the user settings: each keeps its field within what the screen, the remote
// command and the set-up's repair accept, whoever calls it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/option_vars.h"
#include "core/reglages_utilisateur.h"
#include "core/varconf.h"

namespace {

class ReglagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(&sauve_, &Config, sizeof Config);
    vitesseMax_ = VitesseMaxPossible;
  }
  void TearDown() override {
    std::memcpy(&Config, &sauve_, sizeof Config);
    VitesseMaxPossible = vitesseMax_;
  }
  tConfig_7381_1 sauve_;
  tVitessePapier vitesseMax_;
};

TEST_F(ReglagesTest, ScopeTriggerKeptWithinThePanelsLimits) {
  const struct {
    int voie, niveau, front, pre;
    int attVoie, attNiveau, attFront, attPre;
  } cas[] = {
      {7, 40, 1, 3, 7, 40, 1, 3},
      {95, -100, 0, 10, 95, -100, 0, 10},
      {96, 124, 5, 11, 95, 100, 1, 10},     // channel out of range: the last one kept
      {-1, -130, 0, -1, 95, -100, 0, 0},
  };
  for (const auto& c : cas) {
    TRIGGER_SCOPE(c.voie, c.niveau, c.front, c.pre);
    EXPECT_EQ(Config.VoieTriggerScope, c.attVoie) << c.voie;
    EXPECT_EQ(Config.ValeurTriggerScope, c.attNiveau) << c.niveau;
    EXPECT_EQ(Config.FrontTriggerScope, c.attFront) << c.front;
    EXPECT_EQ(Config.PreDeclenchScope, c.attPre) << c.pre;
  }
}

TEST_F(ReglagesTest, RecordingSettingsBoundedAsTheirPagesBoundThem) {
  MODE_ACQUI(3);
  EXPECT_EQ(Config.ModeAcqui, 1);
  MODE_ACQUI(0);
  EXPECT_EQ(Config.ModeAcqui, 0);

  PRE_TRIGGER_MEM(-101);
  EXPECT_EQ(Config.DeclenTrigger, -100);
  PRE_TRIGGER_MEM(37);
  EXPECT_EQ(Config.DeclenTrigger, 37);

  Config.PosTriggerFile = 5;
  TRIGGER_FICHIER(false, 4000);
  EXPECT_EQ(Config.PreTriggerFile, 3000u);
  EXPECT_EQ(Config.PosTriggerFile, 5u);
  TRIGGER_FICHIER(true, 12);
  EXPECT_EQ(Config.PosTriggerFile, 12u);

  Config.TrigArret.Type = 1;
  TYPE_DECLENCHEMENT(Config.TrigArret, 4);
  EXPECT_EQ(Config.TrigArret.Type, 1);
  TYPE_DECLENCHEMENT(Config.TrigArret, 3);
  EXPECT_EQ(Config.TrigArret.Type, 3);

  VitesseMaxPossible = static_cast<tVitessePapier>(10);
  VITESSE_PRINC(14);
  EXPECT_EQ(Config.VitessePrinc, 10);
  VITESSE_PRINC(4);
  EXPECT_EQ(Config.VitessePrinc, 4);

  MODE_VISU(static_cast<tModeVisuLCD>(7));
  EXPECT_EQ(Config.ModeVisuLCD, cVisuFt);
  MODE_VISU(cVisuTexte);
  EXPECT_EQ(Config.ModeVisuLCD, cVisuTexte);
}

TEST_F(ReglagesTest, ThresholdsRepairedAsTheSetUpsRepairDoes) {
  SEUIL_VOIE(4, 1, 2.5f);
  EXPECT_FLOAT_EQ(Config.TrigEnt[4][1], 2.5f);
  SEUIL_VOIE(4, 0, std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(Config.TrigEnt[4][0], 1.0f);
  SEUIL_VOIE(4, 0, -3e15f);
  EXPECT_FLOAT_EQ(Config.TrigEnt[4][0], -999999986991104.0f);
  const float avant = Config.TrigEnt[95][1];
  SEUIL_VOIE(96, 1, 8.0f);   // no such channel: nothing written
  SEUIL_VOIE(95, 2, 8.0f);
  EXPECT_FLOAT_EQ(Config.TrigEnt[95][1], avant);
}

}  // namespace
