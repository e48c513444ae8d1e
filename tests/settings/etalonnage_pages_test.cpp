// Calibration pages against the simulated boards (no screen): the offset calibration with its
// copy of the set-up and its EEPROM write, the refusal when an input is faulty, the factory
// reload, the save, the board-type keys and the sensor temperature bounds, and the remote
// launch. Sleeps step the device and the sample chain in virtual time.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/coef_ent.h"
#include "acquisition/echelle_calcul.h"
#include "acquisition/temps_reel.h"
#include "acquisition/vareepr.h"
#include "app/coherence.h"
#include "app/demarrage.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/startup_vars.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "platform/clock.h"
#include "remote/var_itf.h"
#include "settings/coef_affichage.h"
#include "settings/etalonnage.h"
#include "settings/page_etalonnage.h"
#include "settings/services.h"
#include "etal_fixture.h"
#include "ui/contexte_ihm.h"
#include "ui/message_text.h"
#include "ui/messages.h"

void RECEP_ADJust_PT1000();
void RECEP_ADJust_VALid();

namespace {

// Word w of channel position pos in bank b of an EEPROM image (high byte first).
int Mot(const std::vector<uint8_t>& e, int bank, int pos, int w) {
  const size_t a = static_cast<size_t>(bank * 1024 + 2 * (3 + pos * 58 + w));
  return static_cast<int16_t>((e[a] << 8) | e[a + 1]);
}

class PagesEtalonnageTest : public EtalSimuleTest {
 protected:
  void TearDown() override {
    TabMessage = nullptr;
    EtalSimuleTest::TearDown();
  }

  // Universal board (inputs 0-5) and 1000 V board (6-11), every input a 10 V voltage channel
  // in the recording set, 0 V applied.
  void Demarre() {
    Boards({kSimFast, kSim1000V}, 0.02);
    Start();
    INIT_ATTENUATEUR();
    VIDE_ONOFF(&Config.OnOffPap);
    for (int ch = 0; ch < dev.ChannelCount(); ++ch) {
      VoieTension(ch, 10, 0, 0);
      Config.TabFiltre[ch] = 0;
      MOD_TOTAL_ENTREE(static_cast<char>(ch));
      AJOUT_ONOFF(&Config.OnOffPap, ch);
      dev.SetVolts(ch, 0);
    }
    DemarrerEnTempsVirtuel();
    AncienDecalage = 0;
  }
};

TEST_F(PagesEtalonnageTest, OffsetCalibrationWritesEveryInputAndKeepsTheSetUp) {
  Demarre();
  for (int ch = 0; ch < 12; ++ch)
    for (int k = 0; k <= 20; ++k) dev.SetTrueOffset(ch, k, 30 * (k % 7) - 100 + ch);
  // "Only 1 channel" left by the electrical page.
  ChoixNbEntEtalonne = 1;
  EntreeEtalonne = 0;
  RESET_ETALON();   // a coherent set-up, as the operator's always is
  ASSERT_TRUE(TST_B_ONOFF(Config.OnOffPap, 11));
  tConfig_7381_1 avant;
  std::memcpy(&avant, &Config, sizeof avant);
  SetManualWall(1765000000LL * 1000000);

  ETAL_ZERO();

  const unsigned char* a = reinterpret_cast<const unsigned char*>(&avant);
  const unsigned char* b = reinterpret_cast<const unsigned char*>(&Config);
  for (size_t i = 0; i < sizeof avant; ++i)
    if (a[i] != b[i]) ADD_FAILURE() << "the operator's set-up changed at byte " << i;
  EXPECT_EQ(TabMessage, &Tab_OK);
  const std::vector<uint8_t> e0 = dev.Eeprom(0);
  const std::vector<uint8_t> e1 = dev.Eeprom(1);
  for (int ch = 0; ch < 12; ++ch) {
    SCOPED_TRACE(ch);
    const std::vector<uint8_t>& e = ch < 6 ? e0 : e1;
    const int pos = ch % 6;
    // Every input, not only input 0; slot 12 holds range 12's offset on both boards.
    EXPECT_NEAR(CoefEnt[ch].Offset[12], dev.TrueOffset(ch, ch < 6 ? 12 : 14), 1);
    EXPECT_EQ(Mot(e, 0, pos, 21 + 12), CoefEnt[ch].Offset[12]);
    EXPECT_EQ(Mot(e, 0, pos, 21 + 5), CoefEnt[ch].Offset[5]);
  }
  // Dated at the end of the run (virtual time went on for its waits).
  EXPECT_GT(DateEeprom[0], 1765000000u);
  EXPECT_LT(DateEeprom[0], 1765000000u + 200);
}

TEST_F(PagesEtalonnageTest, FaultyInputBlocksTheWrite) {
  Demarre();
  for (int k = 0; k <= 18; ++k) dev.SetTrueOffset(2, k, 7000);
  const std::vector<uint8_t> e0 = dev.Eeprom(0);
  const std::vector<uint8_t> e1 = dev.Eeprom(1);
  TabMessage = nullptr;
  ETAL_ZERO();
  EXPECT_NE(EtatErreurEntree[2], 0);
  EXPECT_EQ(dev.Eeprom(0), e0);
  EXPECT_EQ(dev.Eeprom(1), e1);
  EXPECT_EQ(TabMessage, nullptr);
  const std::string liste = LISTE_ERREUR_ENTREE(80);
  EXPECT_NE(liste.find("Errors :"), std::string::npos) << liste;
}

TEST_F(PagesEtalonnageTest, FactoryReloadCopiesBankOneIntoBankZero) {
  // Bank 1 of the universal board holds other coefficients than bank 0.
  Boards({kSimFast}, 0.02);
  SimEepromSpec usine = specs[0];
  for (tCoefEnt& c : usine.coefs) c.Offset[4] = 321;
  std::vector<uint8_t> image = dev.Eeprom(0);
  const std::vector<uint8_t> autre = SimBuildEeprom(usine);
  std::copy(autre.begin() + 1024, autre.begin() + 2048, image.begin() + 1024);
  dev.FitBoard(0, kSimFast, image);
  Start();
  ASSERT_NE(CoefEnt[3].Offset[4], 321);

  VALID_ETALUSINE();
  EXPECT_EQ(TabMessage, &Tab_SaveFileOK);
  EXPECT_EQ(CoefEnt[3].Offset[4], 321);
  EXPECT_EQ(Mot(dev.Eeprom(0), 0, 3, 21 + 4), 321);
}

TEST_F(PagesEtalonnageTest, FactoryReloadWithAnAbsentEepromReadsTheWorkingBankBack) {
  Boards({kSimFast, kSimFast}, 0.02);
  Start();
  tCoefEnt avant[72];
  std::memcpy(avant, CoefEnt, sizeof avant);
  const std::vector<uint8_t> e1 = dev.Eeprom(1);
  // The base board's EEPROM no longer answers: its slot reports the error.
  dev.SetEepromAbsent(0, true);
  VALID_ETALUSINE();
  EXPECT_EQ(TabMessage, &Tab_ErrSauve);
  // Nothing written; the other board's working bank was read back.
  EXPECT_EQ(dev.Eeprom(1), e1);
  EXPECT_EQ(std::memcmp(&avant[6], &CoefEnt[6], 6 * sizeof(tCoefEnt)), 0);
}

TEST_F(PagesEtalonnageTest, SaveWritesTheWorkingBankAndTheFactoryBankAfterTheServiceKeys) {
  Boards({kSimFast}, 0.02);
  Start();
  CoefEnt[1].Gain[7] = 50001;
  OnAAppuyerSurF7PuisF3 = 0;
  SauvegardeUsine = 0;
  APPEL_SAUVE_ETALONNAGE();
  EXPECT_EQ(static_cast<uint16_t>(Mot(dev.Eeprom(0), 0, 1, 2 + 7)), 50001);
  EXPECT_NE(static_cast<uint16_t>(Mot(dev.Eeprom(0), 1, 1, 2 + 7)), 50001);
  OnAAppuyerSurF7PuisF3 = 3;
  APPEL_SAUVE_ETALONNAGE();
  EXPECT_EQ(static_cast<uint16_t>(Mot(dev.Eeprom(0), 1, 1, 2 + 7)), 50001);
  EXPECT_EQ(SauvegardeUsine, 0);
  OnAAppuyerSurF7PuisF3 = 0;
}

TEST_F(PagesEtalonnageTest, RemoteLaunchRunsTheStepAndRaisesTheStatusBit) {
  Demarre();
  dev.SetTrueGain(0, 11, 51000);
  dev.SetTrueOffset(0, 11, 0);
  CoefEnt[0].Offset[11] = 0;
  dev.SetVolts(0, 2.5);
  ChoixElecV = cEtalGain;
  ChoixNbEntEtalonne = 1;
  EntreeEtalonne = 0;
  TensionV = 12;   // "2.5V": half of range 11 (5 V)
  AppelEtal = 0;
  APPEL_ETAL_REMOTE();
  EXPECT_NEAR(CoefEnt[0].Gain[11], 51000, 2);
  EXPECT_EQ(AppelEtal.load(), 1);
  AppelEtal = 0;
}

TEST_F(PagesEtalonnageTest, RemoteAdjustmentCommands) {
  Boards({kSimGauge}, 0.02);   // the board that takes platinum probes up to Pt1000
  Start();
  // ADJust:PT1000 1,9: the Pt100 sequence on input 0, its step 9 choosing a Pt1000.
  Argument_Itf[0] = 1;
  Argument_Itf[1] = 9;
  RegEtatAlarm = 0;
  AppelEtal = 0;
  RECEP_ADJust_PT1000();
  EXPECT_EQ(ChoixElecV, cEtalPT100);
  EXPECT_EQ(TensionV, 9);
  EXPECT_EQ(ChoixNbEntEtalonne, 1);
  EXPECT_EQ(EntreeEtalonne, 0);
  EXPECT_EQ(Config.TypeEntree[0], cPT1000);
  EXPECT_EQ(CoefEnt[0].OffsetPt100_3f[0], 564);
  EXPECT_NE(RegEtatAlarm.load() & 256, 0);
  EXPECT_EQ(AppelEtal.load(), 1);
  AppelEtal = 0;

  // ADJust:VALid 1: the factory bank is written too.
  CoefEnt[4].Offset[9] = -1234;
  Argument_Itf[0] = 1;
  RECEP_ADJust_VALid();
  EXPECT_EQ(Mot(dev.Eeprom(0), 0, 4, 21 + 9), -1234);
  EXPECT_EQ(Mot(dev.Eeprom(0), 1, 4, 21 + 9), -1234);
  EXPECT_EQ(SauvegardeUsine, 0);
}

}  // namespace

// ---- Board-type keys and the sensor temperature ----

TEST(PagesEtalonnage, BoardTypeKeys) {
  const char presences[6] = {cCarteRapide, cCarteLente, 0, cCarteRapide, cCarteCANLIN, cCarte1000V};
  const char hi[6] = {1, 1, 0, 0, 0, 0};
  std::memcpy(PresenceCarte, presences, 6);
  std::memcpy(CarteHauteImpedance, hi, 6);
  CALCUL_TYPE_CARTE();
  EXPECT_EQ(TypeCarte[0], 4);   // " Universel HI"
  EXPECT_EQ(TypeCarte[1], 5);   // " 12Voies HI"
  EXPECT_EQ(TypeCarte[3], 0);
  EXPECT_EQ(TypeCarte[5], 3);

  // The keys changed: universal HI on slot 3, 1000 V on slot 1; empty and bus slots stay.
  TypeCarte[1] = 3;
  TypeCarte[2] = 1;
  TypeCarte[3] = 4;
  TypeCarte[4] = 0;
  MOD_CARTE();
  EXPECT_EQ(PresenceCarte[0], cCarteRapide);
  EXPECT_EQ(CarteHauteImpedance[0], 1);
  EXPECT_EQ(PresenceCarte[1], cCarte1000V);
  EXPECT_EQ(CarteHauteImpedance[1], 0);
  EXPECT_EQ(PresenceCarte[2], 0);
  EXPECT_EQ(PresenceCarte[3], cCarteRapide);
  EXPECT_EQ(CarteHauteImpedance[3], 1);
  EXPECT_EQ(PresenceCarte[4], cCarteCANLIN);
  std::memset(PresenceCarte, 0, 6);
  std::memset(CarteHauteImpedance, 0, 6);
}

TEST(PagesEtalonnage, SensorTemperatureStaysWithinTenToFortyDegrees) {
  const struct {
    int16_t entree, sortie;
  } cas[] = {{50, 100}, {99, 100}, {100, 100}, {250, 250}, {400, 400}, {450, 400}, {-5, 100}};
  for (const auto& c : cas) {
    TempCapteur = c.entree;
    MOD_VALCAPT();
    EXPECT_EQ(TempCapteur, c.sortie) << c.entree;
  }
}
