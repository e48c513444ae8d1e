// External channels: the pseudo board of slot 6 from the set-up, values from a function channel
// or a cursor-measurement result, and the derivative step at both base periods.
#include <gtest/gtest.h>

#include <cmath>

#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "acquisition/filtrage.h"
#include "acquisition/frequence.h"
#include "acquisition/voie_externe.h"
#include "chaine_fixture.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "scripting/services.h"

namespace {

class VoieExterneTest : public ChaineTest {
 protected:
  void SetUp() override {
    ChaineTest::SetUp();
    Cmd_VoieExterne = 1;
  }
  void TearDown() override {
    Cmd_VoieExterne = 0;
    AJOUT_VOIE_EXTERNE(0);
    ChaineTest::TearDown();
  }
  // n external channels after one fast board (inputs 0..5), each scaled 0.01 per code.
  void Externes(int n, char source) {
    Config.ValiditeVoieExterne = 1;
    Config.NombreMaxVoieExterne = static_cast<char>(n);
    for (int k = 0; k < 24; ++k) Config.DefVoieFictive[k] = source;
    INIT_VOIE_EXTERNE();
    for (int ch = 6; ch < 6 + n; ++ch) {
      CoefGainDirect[ch] = 0.01f;
      DecalCANDirect[ch] = 0;
    }
  }
};

TEST_F(VoieExterneTest, FeatureOffLeavesSlotSixEmptyAndComputesNothing) {
  Config.ValiditeVoieExterne = 0;
  Config.NombreMaxVoieExterne = 4;
  INIT_VOIE_EXTERNE();
  EXPECT_EQ(PresenceCarte[6], cPasDeCarte);
  EXPECT_EQ(NombreVoieFictive, 0);
  EXPECT_EQ(EntreeTotal, 6 + 24);
  TabLecEntree[6] = 1234;
  TabLecEntree[72] = 40000;
  CALCUL_VOIE_EXTERNE();
  EXPECT_EQ(TabLecEntree[6], 1234);
  // The option missing has the same effect.
  Cmd_VoieExterne = 0;
  Config.ValiditeVoieExterne = 1;
  INIT_VOIE_EXTERNE();
  EXPECT_EQ(NombreVoieFictive, 0);
}

TEST_F(VoieExterneTest, PseudoBoardTakesTheChannelsLeftAfterTheInputs) {
  Externes(3, 0);
  EXPECT_EQ(PresenceCarte[6], cCarteFictive);
  EXPECT_EQ(NbVoieParCarte[6], 3);
  EXPECT_EQ(NumeroPremiereVoie[6], 6);
  EXPECT_EQ(NoVoieMaxParCarte[6], 9);
  EXPECT_EQ(NombreVoieFictive, 3);
  EXPECT_EQ(EntreeTotal, 6 + 3 + 24);
  // Six twelve-channel boards leave no room.
  Prepare({2, 2, 2, 2, 2, 2});
  Externes(3, 0);
  EXPECT_EQ(NombreVoieFictive, 0);
  // Sixty-six inputs leave six.
  Prepare({2, 2, 2, 2, 2, 1});
  Externes(20, 0);
  EXPECT_EQ(Entree_Maximum, 66);
  EXPECT_EQ(NombreVoieFictive, 6);
}

TEST_F(VoieExterneTest, FunctionChannelSourceGivesItsPhysicalValue) {
  Externes(2, 0);
  MinVoie[72] = -10;
  MaxVoie[72] = 30;
  MinVoie[73] = 0;
  MaxVoie[73] = 100;
  TabLecEntree[72] = 32768;
  TabLecEntree[73] = 16384;
  Calcul_TempsReel_Fonction_Rapide = cCalculAffichage;
  CALCUL_VOIE_EXTERNE();
  EXPECT_FLOAT_EQ(Val_Voie_Externe[0], 10.0f);   // the middle of -10..30
  EXPECT_FLOAT_EQ(Val_Voie_Externe[1], 25.0f);
  EXPECT_EQ(TabLecEntree[6], 1000);
  EXPECT_EQ(TabLecEntree[7], 2500);
  // The function channels are then needed on the 5 ms tick, never less often than asked.
  EXPECT_EQ(Calcul_TempsReel_Fonction_Rapide, cCalcul5ms);
  Calcul_TempsReel_Fonction_Rapide = cCalculEchantillon;
  CALCUL_VOIE_EXTERNE();
  EXPECT_EQ(Calcul_TempsReel_Fonction_Rapide, cCalculEchantillon);
}

TEST_F(VoieExterneTest, MeasurementSourceTakesItsResultAndResultZeroBeyondSix) {
  Externes(8, 2);
  for (int k = 0; k < 6; ++k) ResulFlCalcul[k] = 1.5f * (k + 1);
  CALCUL_VOIE_EXTERNE();
  EXPECT_FLOAT_EQ(Val_Voie_Externe[1], 3.0f);
  EXPECT_FLOAT_EQ(Val_Voie_Externe[5], 9.0f);
  EXPECT_FLOAT_EQ(Val_Voie_Externe[6], 1.5f);
  EXPECT_FLOAT_EQ(Val_Voie_Externe[7], 1.5f);
  EXPECT_EQ(TabLecEntree[6 + 1], 300);
  // Other sources are left as set from outside.
  Config.DefVoieFictive[2] = 1;
  TabLecEntree[8] = 4321;
  CALCUL_VOIE_EXTERNE();
  EXPECT_EQ(TabLecEntree[8], 4321);
}

TEST_F(VoieExterneTest, DerivativeStepAtBothBasePeriods) {
  Config.TempsIntegrationDerive = c10msec;
  EXPECT_EQ(RECHARGE_DERIVE_EXTERNE(5000), 3);   // from the 5 ms tick
  for (int periode : {200, 100}) {
    SCOPED_TRACE(periode);
    Prepare({1}, periode);
    Config.TempsIntegrationDerive = c10msec;
    EXPECT_EQ(RECHARGE_DERIVE_EXTERNE(periode), 10000 / periode + 1);
    Externes(1, 0);
    Config.Dc_Rms_DI[6] = 2;
    MinVoie[72] = 0;
    MaxVoie[72] = 1.0f;
    Calcul_TempsReel_Fonction_Rapide = cCalculEchantillon;
    RESET_DERIVE_INTEGRALE();
    // The function channel rises by 1 unit per second, one call per sample.
    const int recharge = 10000 / periode + 1;
    for (int n = 0; n < 2000; ++n) {
      TabLecEntree[72] = static_cast<uint16_t>(std::lround(n * periode * 1e-6 * 65536));
      CALCUL_VOIE_EXTERNE();
      if (n == 0) { EXPECT_EQ(CptDeriveExt, recharge - 1); }   // a step, then the countdown
      if (n > 3 * recharge) { EXPECT_NEAR(Val_Voie_Externe[0], 1.0, 0.02) << n; }
    }
  }
}

}  // namespace
