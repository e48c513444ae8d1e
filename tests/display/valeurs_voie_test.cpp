// Channel value texts and the writers of the numeric views: the value text of each input kind,
// the middle cut of long names, the min/max accumulation and its display codes.
#include <cstring>
#include <string>

#include "acquisition/frequence.h"
#include "acquisition/voie_externe.h"
#include "core/format_valeur.h"
#include "display/valeurs_voie.h"
#include "graphe_fixture.h"

namespace {

class ValeursVoieTest : public GrapheTest {
 protected:
  void SetUp() override {
    GrapheTest::SetUp();
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    CHANGE_POLICE(cPoliceNormale);
  }
  static std::string Texte(int ch) {
    char t[cLongTexteValeurInst];
    std::memset(t, 'x', sizeof t);
    MESSAGE_INSTANTANE(t, static_cast<uint8_t>(ch));
    return t;
  }
};

TEST_F(ValeursVoieTest, FrequencyTextChangesDecimalsAndPrefixAtHundredAndThousand) {
  Config.TypeEntree[3] = cFrequence;
  Config.TypeFonction[3] = 0;
  const struct {
    float hz;
    const char* texte;
  } cas[] = {
      {99.5f, "= 99.500  Hz"},
      {999.5f, "= 999.50  Hz"},
      {1000.0f, "=  1.000 kHz"},
      {12345.0f, "= 12.345 kHz"},
  };
  for (const auto& c : cas) {
    FrequenceDMM[3] = c.hz;
    EXPECT_EQ(Texte(3), c.texte) << c.hz;
  }
  // A function on the input makes it an ordinary scaled value.
  Config.TypeFonction[3] = 1;
  EXPECT_EQ(Texte(3).find("kHz"), std::string::npos);
}

TEST_F(ValeursVoieTest, DutyCycleCounterAndBusCounterTexts) {
  Config.TypeFonction[4] = Config.TypeFonction[5] = 0;
  Config.TypeEntree[4] = cPWM;
  FrequenceDMM[4] = 42.126f;
  EXPECT_EQ(Texte(4), "= 42.13 %");
  Config.TypeEntree[5] = cCompteur;
  CompteurImpuls[5] = 1234;
  EXPECT_EQ(Texte(5), "=   1234");
  // On a bus board the count is shown less its offset, without padding.
  PresenceCarte[0] = cCarteCANLIN;
  DecalCANDirect[5] = 200;
  EXPECT_EQ(Texte(5), "= 1034");
}

TEST_F(ValeursVoieTest, ExternalAndFunctionChannelsAndOutOfRange) {
  // Two external channels after the 72 physical inputs' last fitted one.
  SetBoards({cCarteRapide});
  NombreVoieFictive = 2;
  PresenceCarte[6] = cCarteFictive;
  NbVoieParCarte[6] = 2;
  NumeroPremiereVoie[6] = 6;
  Val_Voie_Externe[1] = 2.5f;
  const std::string ext = Texte(7);
  ASSERT_FALSE(ext.empty());
  EXPECT_EQ(ext[0], '=');
  EXPECT_NE(ext.find("2.5"), std::string::npos) << ext;
  // A function channel takes its display code from TabEntDMM, bounded by '<' and '>'.
  TabEntDMM[72] = 65535;
  EXPECT_EQ(Texte(72)[0], '>');
  TabEntDMM[72] = 0;
  EXPECT_EQ(Texte(72)[0], '<');
  // An input that is not fitted, and a channel past the tables, give an empty text.
  EXPECT_EQ(Texte(40), "");
  EXPECT_EQ(Texte(200), "");
}

TEST_F(ValeursVoieTest, MiddleCutKeepsBothEndsAndAlwaysEnds) {
  char nom[64] = "ABCDEFGHIJKLMNOPQRSTabcdefghijklmnopqrst";   // 40 characters
  const int large = LongMessX(nom);
  NORMER_MESSAGE_LCD_2(nom, static_cast<int16_t>(large / 2));
  const std::string t = nom;
  EXPECT_LE(LongMessX(nom), large / 2);
  const size_t point = t.find('.');
  ASSERT_NE(point, std::string::npos);
  EXPECT_EQ(t.substr(0, point), std::string("ABCDEFGHIJKLMNOPQRST").substr(0, point));
  EXPECT_EQ(t.substr(point + 1), std::string("abcdefghijklmnopqrst").substr(20 - (t.size() - point - 1)));
  EXPECT_EQ(point, t.size() - point - 1);   // as many kept at each end
  // A limit narrower than "." ends with the shortest form instead of looping.
  char court[64] = "ABCDEFGHIJKLMNOPQRSTabcdefghijklmnopqrst";
  NORMER_MESSAGE_LCD_2(court, 1);
  EXPECT_TRUE(std::string(court) == "." || std::string(court).empty()) << court;
  // A text that fits, and a width below 1, are left alone.
  char fits[16] = "AB";
  NORMER_MESSAGE_LCD_2(fits, 500);
  EXPECT_STREQ(fits, "AB");
  NORMER_MESSAGE_LCD_2(court, 0);
}

TEST_F(ValeursVoieTest, MinMaxAccumulateBetweenRefreshesAndGiveDisplayCodes) {
  for (int ch : {0, 1}) EchelleIdentite(ch);
  std::fill(TabMinimumEcran, TabMinimumEcran + 72, static_cast<uint16_t>(65535));
  std::fill(TabMaximumEcran, TabMaximumEcran + 72, static_cast<uint16_t>(0));
  for (uint16_t v : {30000, 10000, 50000, 20000}) {
    TabLecEntree[0] = v;
    TabLecEntree[1] = 1234;
    CAL_MINMAX_VOIE();
  }
  EXPECT_EQ(TabMinimumEcran[0], 10000);
  EXPECT_EQ(TabMaximumEcran[0], 50000);
  CALCUL_INSTANTANE_VOIE();
  EXPECT_EQ(TabMinimumAff[0], 10000);
  EXPECT_EQ(TabMaximumAff[0], 50000);
  EXPECT_EQ(TabMinimumAff[1], TabMaximumAff[1]);
  // A reversed scale gives the ends swapped back in order.
  CoefGainDirect[0] = -1;
  MinVoie[0] = -65536;
  MaxVoie[0] = 0;
  CALCUL_INSTANTANE_VOIE();
  EXPECT_LE(TabMinimumAff[0], TabMaximumAff[0]);
}

}  // namespace
