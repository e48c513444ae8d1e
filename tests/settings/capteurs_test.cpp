// Sensor picker: what each code sets on the channel in RMS and DC mode, the power-analysis
// clamp values, and a cancelled confirmation that changes nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "settings/capteurs.h"
#include "settings/services.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"

namespace {

// Exercises the sensor picker through shared globals: a test presets fields of Config, calls a
// picker function and reads Config back. The fixture zeroes Config, makes input 4 current and
// names the input window as the caller, so channel results are read at index 4. REGLAGE_PINCE
// takes a clamp code directly, while the power-analysis path reads PinceChoix and fills Config.C1.
// That second path depends on FENETRE_CAPTEUR having run first, since it records the page that
// opened the picker.
class CapteursTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    std::memset(&Config, 0, sizeof Config);
    Entree_Courante = 4;
    ContexteIHM.TypeIHM = cIHMEntree_New;
  }
};

TEST_F(CapteursTest, ClampCodesSetTheChannelInRmsAndDcMode) {
  // Mode 1 normally gives position -100 and mode 0 gives 0, as with code 7: range 5 at -100, or
  // range 20 at 0. Codes 5, 6 and 10 end with dc 0 at -100 even when they start from mode 1. Codes
  // 11, 15 and 99 leave both coefficients at 0 with a range of 1.
  struct Cas {
    uint8_t code;
    char mode;              // Dc_Rms_DI before
    char dc;                // after
    float range;
    int position;
    float a, d;
  } cas[] = {
      {7, 1, 1, 5, -100, 1.0f, 1.0f},      {7, 0, 0, 20, 0, 1.0f, 1.0f},
      {5, 1, 0, 25, -100, 1.0f, 10.0f},    {5, 0, 0, 25, -100, 1.0f, 10.0f},
      {6, 1, 0, 250, -100, 1.0f, 100.0f},  {10, 1, 0, 1200, -100, 0.01f, 1.0f},
      {3, 1, 1, 200, -100, 0.01f, 1.0f},   {3, 0, 0, 1000, 0, 0.01f, 1.0f},
      {4, 1, 1, 400, -100, 0.001f, 1.0f},  {8, 0, 0, 40, 0, 0.1f, 1.0f},
      {9, 1, 1, 1200, -100, 0.001f, 1.0f}, {12, 0, 0, 2500, 0, 0.001f, 1.0f},
      {13, 1, 1, 2000, -100, 0.001f, 1.0f}, {16, 0, 0, 120, 0, 0.1f, 3.0f},
      {17, 1, 1, 400, -100, 0.01f, 3.0f},  {18, 0, 0, 12000, 0, 0.001f, 3.0f},
      {19, 1, 1, 100, -100, 0.01f, 1.0f},  {20, 0, 0, 2500, 0, 0.001f, 1.0f},
      {11, 1, 1, 1, -100, 0.0f, 0.0f},     {15, 0, 0, 1, 0, 0.0f, 0.0f},
      {99, 0, 0, 1, 0, 0.0f, 0.0f},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.code));
    SCOPED_TRACE(static_cast<int>(c.mode));
    Config.Dc_Rms_DI[4] = c.mode;
    // The presets differ from the expected results, so a field that REGLAGE_PINCE fails to write
    // makes the row fail instead of passing on zeros left by SetUp or the previous row.
    Config.TypeEntree[4] = cThermocouple;
    Config.ZerPosVoie[4] = 3;
    Config.CoeffFoncB[4] = Config.CoeffFoncC[4] = 7;
    REGLAGE_PINCE(c.code);
    EXPECT_EQ(Config.Dc_Rms_DI[4], c.dc);
    EXPECT_FLOAT_EQ(Config.RangVoie[4], c.range);
    EXPECT_EQ(Config.PositionEcran[4], c.position);
    EXPECT_FLOAT_EQ(Config.CoeffFoncA[4], c.a);
    EXPECT_FLOAT_EQ(Config.CoeffFoncD[4], c.d);
    EXPECT_FLOAT_EQ(Config.CoeffFoncB[4], 0);
    EXPECT_FLOAT_EQ(Config.CoeffFoncC[4], 0);
    EXPECT_FLOAT_EQ(Config.ZerPosVoie[4], 0);
    EXPECT_EQ(Config.TypeFonction[4], cChangUnit);
    EXPECT_EQ(Config.TypeEntree[4], cTension);
    // Seven bytes are compared, the letter and six spaces, so the padding of the unit counts too.
    EXPECT_EQ(std::memcmp(Config.UnitFonc[4], "A      ", 7), 0);
  }
}

TEST_F(CapteursTest, SensorChoicesKeepThePhysicalScale) {
  // C and D hold the displayed scale, -20 to 80, and must survive both sensor choices; only the
  // input ends A and B are replaced.
  Config.CoeffFoncC[4] = -20;
  Config.CoeffFoncD[4] = 80;
  Config.Dc_Rms_DI[4] = 1;
  Config.TabFiltre[4] = 3;
  VALID_CAPTEUR_0_10_AUTO();
  EXPECT_EQ(Config.TypeEntree[4], cTension);
  EXPECT_EQ(Config.Dc_Rms_DI[4], 0);
  EXPECT_EQ(Config.TabFiltre[4], 0);
  EXPECT_EQ(Config.TypeFonction[4], cChangUnit);
  EXPECT_FLOAT_EQ(Config.CoeffFoncB[4], 0);
  EXPECT_FLOAT_EQ(Config.CoeffFoncA[4], 10);
  EXPECT_FLOAT_EQ(Config.CoeffFoncC[4], -20);
  EXPECT_FLOAT_EQ(Config.CoeffFoncD[4], 80);

  VALID_CAPTEUR_4_20();
  EXPECT_EQ(Config.TypeEntree[4], cShunt);
  EXPECT_FLOAT_EQ(Config.Shunt_New[4], 50);
  // The 4 to 20 mA ends are stored in amperes, so 0.004 goes with -20 and 0.02 with 80.
  EXPECT_FLOAT_EQ(Config.CoeffFoncB[4], 0.004f);
  EXPECT_FLOAT_EQ(Config.CoeffFoncA[4], 0.02f);
  EXPECT_FLOAT_EQ(Config.CoeffFoncC[4], -20);
  EXPECT_FLOAT_EQ(Config.CoeffFoncD[4], 80);

  Config.TypeEntree[4] = cTension;
  PASSAGE__LOGAR();
  EXPECT_EQ(Config.TypeFonction[4], cACapteurLog);
}

TEST_F(CapteursTest, PowerAnalysisClampValues) {
  struct Cas {
    uint8_t code;
    float nominal;
    char unite;
    float primaire, secondaire;
    char uniteSec;
  } cas[] = {
      {3, 200, 1, 1, 10, 0},  {4, 350, 1, 1, 1, 0},   {5, 200, 1, 1, 10, 0},  {6, 200, 1, 1, 10, 0},
      {7, 5, 1, 1, 1, 1},     {8, 10, 1, 1, 100, 0},  {9, 1, 2, 1, 1, 0},     {10, 200, 1, 1, 10, 0},
      {11, 200, 1, 1, 10, 0}, {12, 1, 2, 1, 1, 0},    {13, 2, 2, 1, 1, 0},    {14, 200, 1, 1, 10, 0},
      {15, 200, 1, 1, 10, 0}, {16, 30, 1, 3, 100, 0}, {17, 300, 1, 3, 10, 0}, {18, 3, 2, 3, 1, 0},
      {19, 100, 1, 1, 10, 0}, {20, 600, 1, 1, 1, 0},  {0, 200, 1, 1, 10, 0},  {42, 200, 1, 1, 10, 0},
  };
  // The page type must be set before the window opens, because the opening call records it.
  ContexteIHM.TypeIHM = cIHM_Config_EPA;
  FENETRE_CAPTEUR();   // headless: records the page it was opened from
  for (const Cas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.code));
    // The 0x55 fill gives each checked field a wrong value, including those expected to be 0, so a
    // field left unwritten in any of the four entries is caught.
    std::memset(&Config.C1, 0x55, sizeof Config.C1);
    PinceChoix = c.code;
    APPEL_CHOIX_PINCE();
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Config.C1.PinceI[i], 0);
      EXPECT_FLOAT_EQ(Config.C1.CourantNominal[i], c.nominal);
      EXPECT_EQ(Config.C1.UniteCourantNominal[i], c.unite);
      EXPECT_FLOAT_EQ(Config.C1.PincePrimaire[i], c.primaire);
      EXPECT_EQ(Config.C1.UnitePincePrimaire[i], 1);
      EXPECT_FLOAT_EQ(Config.C1.PinceSecondaire[i], c.secondaire);
      EXPECT_EQ(Config.C1.UnitePinceSecondaire[i], c.uniteSec);
    }
  }
}

TEST_F(CapteursTest, CancelledConfirmationChangesNothing) {
  ContexteIHM.TypeIHM = cIHMEntree_New;
  FENETRE_CAPTEUR();
  Config.Dc_Rms_DI[4] = 1;
  Config.RangVoie[4] = 7;
  tConfig_7381_1 avant;
  // A raw byte copy carries padding along with the fields, which the memcmp below needs.
  std::memcpy(&avant, &Config, sizeof avant);
  APPEL__FENTRE_CAPTEUR(7);
  // The choice is held in PinceChoix but not applied: code 7 in mode 1 would have turned the range
  // of 7 into 5.
  EXPECT_EQ(PinceChoix, 7);
  FIN_PINCE();
  EXPECT_EQ(std::memcmp(&avant, &Config, sizeof avant), 0);
}

}  // namespace
