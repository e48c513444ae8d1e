// Unit keypad headless: the unit keys offered by input kind and by function unit, a confirmed
// text times the pressed key's multiplier applied to the channel, text that is no finite number
// changing nothing, the prefix steps and their limits, and the exit path's Ohm function.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../ui/softkey_fixture.h"
#include "acquisition/board_tables.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/calllog.h"
#include "settings/entree.h"

namespace {

class ClavierUniteTest : public SoftkeyTest {
 protected:
  void SetUp() override {
    SoftkeyTest::SetUp();
    ConfBase.Langue = 1;
    PresenceCarte[0] = cCarteRapide;
    Config.TypeEntree[0] = cTension;
    Config.RangVoie[0] = 10.0f;
    Config.CoeffFoncA[0] = 1;
    Config.CoeffFoncD[0] = 1;
    ECRIRE_CHAMP_TEXTE(Config.UnitFonc[0], sizeof Config.UnitFonc[0], "bar");
    MOD_TOTAL_ENTREE(0);
    COPIER_RANGE(0);
    Entree_Courante = 0;
    ContexteIHM.TypeIHM = cIHMEntree_New;
    ExpoUnitFonc = 0;
  }
  void TearDown() override {
    PresenceCarte[0] = 0;
    SoftkeyTest::TearDown();
  }
  // Texts of the controls the keypad added after its own keys ("Cancel" is the last of those).
  static std::vector<std::string> ToucheUnites() {
    std::vector<std::string> t;
    bool apres = false;
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
      const tControle& c = TAB_CONTROLE.Controle[i];
      if (apres) t.push_back(c.Icone != nullptr ? std::string("^icon") : c.Message1);
      if (std::string(c.Message1) == "Cancel") apres = true;
    }
    return t;
  }
  static tControle* Touche(const std::string& texte) {
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
      if (texte == TAB_CONTROLE.Controle[i].Message1) return &TAB_CONTROLE.Controle[i];
    return nullptr;
  }
};

TEST_F(ClavierUniteTest, UnitKeysByKindAndFunction) {
  struct Cas {
    const char* nom;
    char type;
    char fonction;
    char mode;
    std::vector<std::string> touches;
    int maxDigit;
  } const cas[] = {
      {"voltage", cTension, 0, 0, {"KV", "V", "mV"}, 6},
      {"current", cShunt, 0, 0, {"KA", "A", "mA"}, 6},
      {"frequency", cFrequence, 0, 0, {"KHz", "Hz"}, 6},
      {"counter", cCompteur, 0, 0, {"Confirm"}, 7},
      {"PWM", cPWM, 0, 0, {"%"}, 6},
      {"function unit with prefix arrows", cTension, cAXpB, 0, {"^icon", "bar", "^icon"}, 6},
      {"function channel in base unit", cTension, cAXpB, 1, {"KV", "V", "mV"}, 6},
  };
  for (const Cas& c : cas) {
    Config.TypeEntree[0] = c.type;
    Config.TypeFonction[0] = c.fonction;
    MOD_TOTAL_ENTREE(0);
    FloatModif = &RangeIHM;
    FENETRE_MODIF_RANGE(1, c.mode);
    EXPECT_EQ(ToucheUnites(), c.touches) << c.nom;
    EXPECT_EQ(MaxDigit, c.maxDigit) << c.nom;
    // Every key a press can reach: inside the keypad window and over no other key (a key
    // under "Annuler" would cancel instead of confirming).
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
      const tRectangle& a = TAB_CONTROLE.Controle[i].Rect;
      EXPECT_TRUE(a.X >= FenetreGlobal.X && a.Y >= FenetreGlobal.Y && a.X + a.L <= FenetreGlobal.X + FenetreGlobal.L &&
                  a.Y + a.H <= FenetreGlobal.Y + FenetreGlobal.H)
          << c.nom << ": " << TAB_CONTROLE.Controle[i].Message1;
      for (int j = 0; j < i; ++j) {
        const tRectangle& b = TAB_CONTROLE.Controle[j].Rect;
        EXPECT_FALSE(a.X < b.X + b.L && b.X < a.X + a.L && a.Y < b.Y + b.H && b.Y < a.Y + a.H)
            << c.nom << ": " << TAB_CONTROLE.Controle[i].Message1 << " over " << TAB_CONTROLE.Controle[j].Message1;
      }
    }
  }
}

TEST_F(ClavierUniteTest, ConfirmedValueTimesTheKeysMultiplier) {
  struct Cas {
    const char* nom;
    char type;
    const char* texte;   // null: nothing typed
    const char* touche;
    float attendu;
  } const cas[] = {
      {"2 mV", cTension, "2", "mV", 0.002f},
      {"5 KHz", cFrequence, "5", "KHz", 5000.0f},
      {"-0.5 V", cTension, "-0.5", "V", -0.5f},
      {"nothing typed", cTension, nullptr, "V", 1.25f},
      {"no number", cTension, "1.2.3", "V", 1.25f},
      {"exponent overflow", cTension, "9E99", "KV", 1.25f},
  };
  for (const Cas& c : cas) {
    Config.TypeEntree[0] = c.type;
    Config.TrigEnt[0][0] = 1.25f;
    FloatModif = &Config.TrigEnt[0][0];
    FENETRE_MODIF_RANGE(1, 0);
    Taper(c.texte);
    tControle* k = Touche(c.touche);
    ASSERT_NE(k, nullptr) << c.nom;
    ClearCalls();
    k->Appuie();
    EXPECT_FLOAT_EQ(Config.TrigEnt[0][0], c.attendu) << c.nom;
    // Back to the channel window in every case.
    EXPECT_EQ(CallCount("FENETRE_ENTREE"), 1) << c.nom;
  }
  // A range typed in millivolts reaches the channel.
  Config.TypeEntree[0] = cTension;
  MOD_TOTAL_ENTREE(0);
  APPEL_MODIF_RANGE();
  Taper("2");
  Touche("mV")->Appuie();
  EXPECT_NEAR(Config.RangVoie[0], 0.002f, 1e-7);
}

TEST_F(ClavierUniteTest, PrefixStepsStopAtTheirLimits) {
  Config.TypeFonction[0] = cAXpB;
  MOD_TOTAL_ENTREE(0);
  FloatModif = &ZeroIHM;
  FENETRE_MODIF_RANGE(1, 0);
  for (int i = 0; i < 6; ++i) INC_ExpoUnitFonc();
  EXPECT_EQ(ExpoUnitFonc, 4);
  EXPECT_DOUBLE_EQ(MULTIPLICATEUR_FONCTION(), 1e12);
  for (int i = 0; i < 10; ++i) DEC_ExpoUnitFonc();
  EXPECT_EQ(ExpoUnitFonc, -4);
  // A logarithmic sensor steps by one decade up to ±8.
  Config.TypeFonction[0] = cACapteurLog;
  for (int i = 0; i < 20; ++i) INC_ExpoUnitFonc();
  EXPECT_EQ(ExpoUnitFonc, 8);
  EXPECT_DOUBLE_EQ(MULTIPLICATEUR_FONCTION(), 1e8);
  char t[24];
  TEXTE_TOUCHE_FONCTION(t, sizeof t);
  EXPECT_EQ(std::string(t), "E+8bar");
  // The typed text survives a prefix step.
  Taper("42");
  INC_ExpoUnitFonc();
  EXPECT_EQ(std::string(M_Resul_Num), " 42");
}

TEST_F(ClavierUniteTest, FixedFormatHasNoPrefixArrows) {
  Config.TypeFonction[0] = cAXpB;
  Config.FormatageISO[0] = 2;   // the fixed format
  MOD_TOTAL_ENTREE(0);
  ASSERT_EQ(VraiFormatISO[0], cFormatFixe);
  ExpoUnitFonc = 3;
  FloatModif = &ZeroIHM;
  FENETRE_MODIF_RANGE(1, 0);
  EXPECT_EQ(ExpoUnitFonc, 0);
  EXPECT_EQ(ToucheUnites(), std::vector<std::string>{"bar"});
}

TEST_F(ClavierUniteTest, ExitPathGivesTheOhmUnitItsFunction) {
  Config.TypeEntree[0] = cPT100;
  Config.TypeTemperature[0] = 3;
  changeohm = 1;
  SORTIE_CHANGE_VALEUR_ENTREE();
  EXPECT_EQ(changeohm, 0);
  EXPECT_EQ(Config.TypeFonction[0], cChangUnit);
  EXPECT_FLOAT_EQ(Config.CoeffFoncA[0], 1);
  EXPECT_FLOAT_EQ(Config.CoeffFoncB[0], 0);
  EXPECT_FLOAT_EQ(Config.CoeffFoncC[0], 0);
  EXPECT_FLOAT_EQ(Config.CoeffFoncD[0], 1);
  EXPECT_EQ(std::memcmp(Config.UnitFonc[0], "ohm   \0", 7), 0);
  // Leaving Ohm (or the thermometer) drops the function; without changeohm nothing changes.
  Config.TypeEntree[0] = cTension;
  changeohm = 1;
  SORTIE_CHANGE_VALEUR_ENTREE();
  EXPECT_EQ(Config.TypeFonction[0], cSansFonction);
  Config.TypeFonction[0] = cAXpB;
  SORTIE_CHANGE_VALEUR_ENTREE();
  EXPECT_EQ(Config.TypeFonction[0], cAXpB);
}

}  // namespace
