// Control tables without a display: builders, hit testing of every kind, the full table,
// text bounds, check-box state and pictures, font shrinking and widths.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "dispatch_fixture.h"
#include "ui/ihmvisu.h"
#include "ui/messages.h"
#include "ui/primitives.h"

namespace {

int g_appuis = 0;
void Appui() { ++g_appuis; }
void Appui2() { NoteCall("Appui2"); }

class ControlesTest : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    g_appuis = 0;
    ContexteIHM.ValiditeControleFenetre = cControleActive;
  }
  // Presses at (x, y) through the window tester.
  bool Presser(int x, int y) {
    Pointeur(x, y);
    return TESTER_SOUS_FENETRE();
  }
};

TEST_F(ControlesTest, HitTestByKindAndPosition) {
  char octet = 0;
  struct Cas {
    const char* nom;
    uint16_t type;
    char depart;     // byte at Data before the press
    int16_t max;
    int x, y;
    bool touche;     // a control was hit
    int appuis;
    signed char incdec;
    char apres;      // byte at Data after the press
  };
  // Control at (100, 100), 200 x 40: for kinds 3 and 4 the squares are 260..300 (+1) and
  // 220..260 (-1).
  const Cas cas[] = {
      {"button inside", cControleBouton, 0, 0, 101, 101, true, 1, 0, 0},
      {"button left edge", cControleBouton, 0, 0, 100, 120, false, 0, 0, 0},
      {"button top edge", cControleBouton, 0, 0, 150, 100, false, 0, 0, 0},
      {"button right edge", cControleBouton, 0, 0, 300, 120, false, 0, 0, 0},
      {"button last pixel", cControleBouton, 0, 0, 299, 139, true, 1, 0, 0},
      {"integer up square", cControleIncInteger, 0, 0, 261, 120, true, 1, 1, 0},
      {"integer down square", cControleIncInteger, 0, 0, 260, 120, true, 1, -1, 0},
      {"integer down square left", cControleIncInteger, 0, 0, 221, 120, true, 1, -1, 0},
      {"integer label", cControleIncInteger, 0, 0, 220, 120, true, 0, 0, 0},
      {"byte up", cControleIncByte, 4, 9, 280, 120, true, 1, 0, 5},
      {"byte down", cControleIncByte, 4, 9, 240, 120, true, 1, 0, 3},
      {"byte at 0 down", cControleIncByte, 0, 9, 240, 120, true, 1, 0, 0},
      {"byte at max up", cControleIncByte, 9, 9, 280, 120, true, 1, 0, 9},
      {"byte label", cControleIncByte, 4, 9, 150, 120, true, 0, 0, 4},
      {"byte 200 up to 201", cControleIncByte, static_cast<char>(200), 250, 280, 120, true, 1, 0,
       static_cast<char>(201)},
      {"check box", cControleCheckBox, 0, 1, 150, 120, true, 1, 0, 0},
  };
  for (const Cas& c : cas) {
    INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
    AJOUT_BUTTON(100, 100, 200, 40, "", Appui);
    ControleCourant->type = c.type;
    ControleCourant->Data = &octet;
    ControleCourant->ValeurMax = c.max;
    octet = c.depart;
    g_appuis = 0;
    VariableIncDec = 0;
    TypeSon = 0;
    EXPECT_EQ(Presser(c.x, c.y), c.touche) << c.nom;
    EXPECT_EQ(g_appuis, c.appuis) << c.nom;
    EXPECT_EQ(VariableIncDec, c.incdec) << c.nom;
    EXPECT_EQ(octet, c.apres) << c.nom;
    EXPECT_EQ(TypeSon.load(), c.touche ? 9 : 0) << c.nom;
    EXPECT_EQ(OnVientDappuyerSurLeControle, c.touche ? 0 : cAucunControle) << c.nom;
    EXPECT_EQ(ControleAppuyer, c.touche ? &TAB_CONTROLE.Controle[0] : nullptr) << c.nom;
    ControleAppuyer = nullptr;
  }
  // -1 is 255 as a byte.
  TAB_CONTROLE.Controle[0].type = cControleIncInteger;
  Presser(240, 120);
  EXPECT_EQ(static_cast<uint8_t>(VariableIncDec), 255);
}

TEST_F(ControlesTest, IntegerFieldBuilderAddsTwoSquares) {
  AJOUT_CHOIX_INTEGER_INCDEC(300, 400, 200, 40, "Valeur", Appui);
  const tControle& c = TAB_CONTROLE.Controle[0];
  EXPECT_EQ(c.type, cControleIncInteger);
  EXPECT_EQ(c.Rect.L, 280);
  EXPECT_EQ(c.Rect.H, 40);
  EXPECT_STREQ(c.Message2, "Valeur");
  EXPECT_EQ(c.Rect.Couleur & 0xFFFFFFu, 0xFFFFFFu);
  struct Cas {
    int x;
    int appuis;
    signed char incdec;
  };
  for (const Cas& k : {Cas{560, 1, 1}, Cas{520, 1, -1}, Cas{400, 0, 0}}) {
    g_appuis = 0;
    VariableIncDec = 0;
    Presser(k.x, 420);
    EXPECT_EQ(g_appuis, k.appuis) << k.x;
    EXPECT_EQ(VariableIncDec, k.incdec) << k.x;
  }
}

TEST_F(ControlesTest, OnlyTheFirstOfOverlappingControlsIsCalled) {
  AJOUT_BUTTON(100, 100, 100, 100, "", Appui);
  AJOUT_BUTTON(150, 150, 100, 100, "", Appui2);
  Presser(175, 175);
  EXPECT_EQ(g_appuis, 1);
  EXPECT_EQ(CallCount("Appui2"), 0);
  Presser(225, 225);
  EXPECT_EQ(CallCount("Appui2"), 1);
  EXPECT_EQ(OnVientDappuyerSurLeControle, 1);
}

TEST_F(ControlesTest, MultipleChoiceOpensItsAnchorWithoutCallingBack) {
  AJOUT_BUTTON(100, 100, 300, 40, "Choix", Appui);
  ControleCourant->type = cControleChoixMultiple;
  AJOUT_BUTTON(100, 200, 100, 40, "", Appui2);
  Presser(150, 120);
  EXPECT_EQ(g_appuis, 0);
  EXPECT_EQ(OnAUnChoixMultiple, 1);
  EXPECT_EQ(NumeroChoixMultiple, 0);
  EXPECT_EQ(ChoixMultiple.X, 100 + LongMessX("Choix"));
  EXPECT_EQ(ChoixMultiple.Y, 100);
  // Another control closes the anchor and is called.
  Presser(150, 220);
  EXPECT_EQ(OnAUnChoixMultiple, 0);
  EXPECT_EQ(CallCount("Appui2"), 1);
}

TEST_F(ControlesTest, WindowStatesAndTheOtherTables) {
  AJOUT_BUTTON(100, 100, 100, 100, "", Appui);
  ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
  EXPECT_TRUE(Presser(500, 500));   // swallowed
  EXPECT_TRUE(Presser(150, 150));
  EXPECT_EQ(g_appuis, 1);
  ContexteIHM.ValiditeControleFenetre = cControleInactive;
  EXPECT_FALSE(Presser(150, 150));
  EXPECT_EQ(g_appuis, 1);
  EXPECT_EQ(CallCount("TESTER_CONTROLE_RADIO"), 3);   // the list is offered every press first

  ContexteIHM.ValiditeControleFenetre = cControleActive;
  Ptr_TAB_CONTROLE = &TAB_CONTROLE_MENU;
  AJOUT_BUTTON(600, 0, 70, 70, "", Appui2);
  Ptr_TAB_CONTROLE = &TAB_CONTROLE;
  Pointeur(610, 10);
  EXPECT_TRUE(TESTER_MENU_MENU());
  EXPECT_EQ(CallCount("Appui2"), 1);
  Pointeur(150, 150);
  EXPECT_FALSE(TESTER_MENU_MENU());
  EXPECT_EQ(g_appuis, 1);
}

TEST_F(ControlesTest, NullCallbackStillCountsAsAHit) {
  AJOUT_BUTTON(100, 100, 100, 100, "", nullptr);
  EXPECT_TRUE(Presser(150, 150));
  EXPECT_EQ(TypeSon.load(), 9);
}

TEST_F(ControlesTest, NullDataAndNullFunctionsAreGuarded) {
  AJOUT_BUTTON(100, 100, 200, 40, "", Appui);
  ControleCourant->type = cControleIncByte;   // byte field without its byte
  ControleCourant->ValeurMax = 9;
  Presser(280, 120);
  Presser(240, 120);
  EXPECT_EQ(g_appuis, 2);
  const tF_MENU_FAR sansFonction = {};
  APPEL_TH(&sansFonction);
  APPEL_TH(nullptr);
  const tF_MENU_FAR avec = {Appui, nullptr, 11, 1, nullptr, nullptr, nullptr, nullptr};
  APPEL_TH(&avec);
  EXPECT_EQ(g_appuis, 3);
}

TEST_F(ControlesTest, The351stControlIsRefused) {
  for (int i = 0; i < cNbControleMax; ++i) AJOUT_BUTTON(i, 0, 1, 1, "", Appui);
  ASSERT_EQ(TAB_CONTROLE.CompteurControle, cNbControleMax);
  const tControle avant = TAB_CONTROLE.Controle[cNbControleMax - 1];
  testing::internal::CaptureStderr();
  AJOUT_BUTTON(1000, 1000, 5, 5, "trop", Appui2);
  AJOUTER_CONTROLE_VALEUR_MAX(77);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(TAB_CONTROLE.CompteurControle, cNbControleMax);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(memcmp(&avant, &TAB_CONTROLE.Controle[cNbControleMax - 1], sizeof avant), 0);
  EXPECT_NE(CONTROLE_COURANT(), &TAB_CONTROLE.Controle[cNbControleMax - 1]);
  EXPECT_EQ(CONTROLE_COURANT()->ValeurMax, 77);
  // The table that follows in memory is untouched.
  EXPECT_EQ(TAB_CONTROLE_GRAPHIQUE.CompteurControle, 0);
}

TEST_F(ControlesTest, TextsAreCutTo70BytesAndNullIsEmpty) {
  const std::string cent(100, 'x');
  AJOUT_BUTTON_ICONE(0, 0, 10, 10, cent.c_str(), nullptr, nullptr, Appui);
  EXPECT_EQ(std::string(ControleCourant->Message1), std::string(70, 'x'));
  EXPECT_STREQ(ControleCourant->Message2, "");
  char d[8];
  memset(d, 'z', sizeof d);
  Strncpy(d, nullptr, sizeof d);
  EXPECT_STREQ(d, "");
  Strncpy(d, "abcdefghij", sizeof d);
  EXPECT_STREQ(d, "abcdefg");
}

TEST_F(ControlesTest, DefaultsOfAControlAndOfTheWindowTable) {
  tControle c;
  memset(&c, 0x5A, sizeof c);
  INIT_CONTROLE(&c);
  EXPECT_EQ(c.Rect.X, 0);
  EXPECT_EQ(c.Rect.Y, 0);
  EXPECT_EQ(c.Rect.L, 5);
  EXPECT_EQ(c.Rect.H, 5);
  EXPECT_EQ(c.Rect.Rondeur, HauteurCarac / 3);
  EXPECT_EQ(c.Rect.Couleur, 0xDCDCDCu);
  EXPECT_EQ(c.Rect.CouleurLigne, 0x0A0A0Au);
  EXPECT_EQ(c.CouleurTexte, 0x0A0A0Au);
  EXPECT_EQ(c.type, 0);
  EXPECT_EQ(c.Appuie, nullptr);
  EXPECT_EQ(c.Data, nullptr);
  EXPECT_STREQ(c.Message1, "");

  AJOUT_BUTTON(1, 2, 3, 4, "a", Appui);
  Blocage_Fenetre_Cyclique = 0;
  CHANGE_POLICE(cPoliceNormale + 6);
  INIT_CONTROLE_IHM(&TAB_CONTROLE);
  EXPECT_EQ(Blocage_Fenetre_Cyclique, 1);
  EXPECT_EQ(TAB_CONTROLE.CompteurControle, 0);
  EXPECT_EQ(PoliceCourante, cPoliceNormale);
  EXPECT_EQ(TAB_CONTROLE.Controle[0].Rect.L, 5);

  tRectangle r;
  INIT_RECTANGLE_IHM_MESSAGE(&r);
  EXPECT_EQ(r.L, 10);
  EXPECT_EQ(r.Rondeur, HauteurCarac / 2);
  EXPECT_EQ(r.Couleur, 0xE6E6E6u);
  EXPECT_EQ(r.CouleurLigne, 0x464646u);
}

char Coche(tControle*) { return 1; }

TEST_F(ControlesTest, CheckBoxGeometryAndState) {
  char b = 0;
  AJOUT_CHECKBOX(100, 300, &b, 1, nullptr, "Option", Appui);
  const tControle& c = TAB_CONTROLE.Controle[0];
  EXPECT_EQ(c.type, cControleCheckBox);
  EXPECT_EQ(c.Rect.H, 24);
  EXPECT_EQ(Largueurcheckbox, 36);
  EXPECT_EQ(c.Rect.L, LongMessX("Option") + 36);
  EXPECT_EQ(ETAT_CHECKBOX(&TAB_CONTROLE.Controle[0]), 0);
  b = 1;
  EXPECT_EQ(ETAT_CHECKBOX(&TAB_CONTROLE.Controle[0]), 1);
  // A test function overrides the byte.
  b = 0;
  AJOUT_RADIOBOX(100, 400, &b, 1, Coche, "Radio", Appui, &XIconePhoto);
  EXPECT_EQ(TAB_CONTROLE.Controle[1].type, cControleRadio);
  EXPECT_EQ(ETAT_CHECKBOX(&TAB_CONTROLE.Controle[1]), 1);
  EXPECT_EQ(TAB_CONTROLE.Controle[1].Rect.L,
            LongMessX("Radio") + 36 + XIconePhoto.L + HauteurCarac / 2);
  // Without data or test function: unchecked.
  TAB_CONTROLE.Controle[1].TestCheckBox = nullptr;
  TAB_CONTROLE.Controle[1].Data = nullptr;
  EXPECT_EQ(ETAT_CHECKBOX(&TAB_CONTROLE.Controle[1]), 0);
}

TEST_F(ControlesTest, MissingCheckPictureGivesAFramedSquare) {
  ASSERT_EQ(unlink(host("/root/vkr7395/png/checkon.png").c_str()), 0);
  ASSERT_EQ(unlink(host("/root/vkr7395/png/checkoff.png").c_str()), 0);
  EFFACER_TOUTES_LES_ICONES();
  char b = 1;
  AJOUT_CHECKBOX(100, 300, &b, 1, nullptr, "", Appui);
  const tControle& c = TAB_CONTROLE.Controle[0];
  EXPECT_EQ(c.Rect.H, HauteurCarac);
  EXPECT_EQ(Largueurcheckbox, HauteurCarac * 3 / 2);
  // Pressable, and drawn as a square filled inside when checked.
  EXPECT_TRUE(Presser(101 + HauteurCarac / 2, 300 + HauteurCarac / 2));
  CHANGE_CAIRO(cCairo_ZONE_FORME);
  AFF_TOUS_CONTROLES(&TAB_CONTROLE);
  const int m = HauteurCarac / 2;
  EXPECT_TRUE(Proche(Pixel(cCairo_ZONE_FORME, 100 + m, 300 + m), 0x0A0A0A));
  b = 0;
  AFF_TOUS_CONTROLES(&TAB_CONTROLE);
  EXPECT_TRUE(Proche(Pixel(cCairo_ZONE_FORME, 100 + m, 300 + m), 0xFFFFFF));
  EFFACER_TOUTES_LES_ICONES();
}

TEST_F(ControlesTest, CheckBoxPictureDrawnAtItsCorner) {
  char b = 1;
  AJOUT_CHECKBOX(100, 300, &b, 1, nullptr, "", Appui);
  CHANGE_CAIRO(cCairo_ZONE_FORME);
  AFF_TOUS_CONTROLES(&TAB_CONTROLE);
  CHANGE_CAIRO(cCairo_ZONE_PNG);   // scratch zone for the bare picture
  PEINDRE_ZONE_ECRAN({0, 0, 50, 50, 0, 0, 0}, cCairo_ZONE_PNG, 0);
  AFFICH_ICONE(0, &XIconeCheckOn, 0, 0);
  int egaux = 0;
  for (int j = 0; j < 24; ++j)
    for (int i = 0; i < 24; ++i) {
      const uint32_t p = Pixel(cCairo_ZONE_PNG, i, j);
      if ((p >> 24) != 0xFF) continue;   // only opaque pixels of the picture
      EXPECT_EQ(Pixel(cCairo_ZONE_FORME, 100 + i, 300 + j), p) << i << "," << j;
      ++egaux;
    }
  EXPECT_GT(egaux, 100);
}

TEST_F(ControlesTest, FontShrinksDownToSize10) {
  CHANGE_POLICE(cPoliceNormale);
  AFFINER_POLICE(std::string(200, 'W').c_str(), 100);
  EXPECT_EQ(PoliceCourante - 3, 10);
  CHANGE_POLICE(cPoliceNormale);
  AFFINER_POLICE("ab", 1000);
  EXPECT_EQ(PoliceCourante, cPoliceNormale);
  CHANGE_POLICE(cPoliceNormale);
  const int l = LongMessX("Validation");
  AFFINER_POLICE("Validation", l - 1);
  EXPECT_LT(PoliceCourante, cPoliceNormale);
  EXPECT_LE(LongMessX("Validation"), l - 1);
  CHANGE_POLICE(cPoliceNormale);
}

TEST_F(ControlesTest, WidestTextOfAMessageObject) {
  ConfBase.Langue = 0;
  EXPECT_EQ(RECHERCHE_LONG(&M_Annuler, 1, 1), LongMessX("Annuler"));
  ConfBase.Langue = 1;
  EXPECT_EQ(RECHERCHE_LONG(&M_Annuler, 1, 1), LongMessX("Cancel"));
  // Not per language: plain items 0 and 1 (French and English).
  ConfBase.Langue = 0;
  const int fr = LongMessX("Annuler"), en = LongMessX("Cancel");
  EXPECT_EQ(RECHERCHE_LONG(&M_Annuler, 2, 0), fr > en ? fr : en);
  EXPECT_EQ(RECHERCHE_LONG(&M_Annuler, 0, 1), 0);
}

TEST_F(ControlesTest, ButtonTextTooWideIsDrawnSmallerAndFontRestored) {
  AJOUT_BUTTON(10, 10, 60, 40, "Un texte beaucoup trop large", Appui);
  CHANGE_CAIRO(cCairo_ZONE_FORME);
  CHANGE_POLICE(cPoliceNormale + 4);
  AFF_BUTTON(&TAB_CONTROLE.Controle[0]);
  EXPECT_EQ(PoliceCourante, cPoliceNormale + 4);
  CHANGE_POLICE(cPoliceNormale);
  // The rectangle is filled in its colour.
  EXPECT_TRUE(Proche(Pixel(cCairo_ZONE_FORME, 40, 12), 0xDCDCDC));
}

}  // namespace
