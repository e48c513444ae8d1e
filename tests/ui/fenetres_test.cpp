// Pop-up windows without a display: layout, button slots by window kind and callbacks, the
// split of run-time texts, the context and control-table effects, and the drawn window.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "dispatch_fixture.h"
#include "ui/fenetres.h"
#include "ui/messages.h"

namespace {

void Retour() { NoteCall("Retour"); }
void Annule() { NoteCall("Annule"); }

// A message object of n lines "Ligne k" in every language slot, widest line last.
struct Boite {
  std::string octets;
  tMessage message;
  tTabMessage tab;
  explicit Boite(int n, const std::string& large = "") {
    for (int l = 0; l < n; ++l) {
      const std::string t = (l == n - 1 && !large.empty()) ? large : "Ligne " + std::to_string(l);
      for (int k = 0; k < 8; ++k) octets += t + '\0';
    }
    octets += '\0';
    message = {octets.data(), static_cast<uint32_t>(octets.size())};
    tab = {static_cast<char>(n), 2, &message};
  }
};

class FenetresTest : public DispatchTest {
 protected:
  // Buttons of the window table: (x, label).
  static std::vector<std::pair<int, std::string>> Boutons() {
    std::vector<std::pair<int, std::string>> b;
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
      b.emplace_back(TAB_CONTROLE.Controle[i].Rect.X, TAB_CONTROLE.Controle[i].Message1);
    return b;
  }
};

TEST_F(FenetresTest, LayoutByLineCountAndWidth) {
  const int H = HauteurCarac;
  const std::string large(40, 'W');
  struct Cas {
    int n;
    std::string large;
  };
  for (const Cas& c : {Cas{0, ""}, Cas{1, ""}, Cas{3, ""}, Cas{2, large}}) {
    Boite b(c.n, c.large);
    TabMessage = &b.tab;
    FENETRE_CENTRE(cFenetreRetour);
    int w = 0;
    for (int l = 0; l < c.n; ++l) w = std::max(w, LongMessX(POS_MESS_C(&b.message, l)));
    const int hauteur = H * (c.n + 5);
    const int largeur = std::max(2 * H + 200, w) + 5 * H;
    const int X = 640 - largeur / 2, Y = 400 - hauteur / 2;
    EXPECT_EQ(FenetreGlobal.X, X) << c.n;
    EXPECT_EQ(FenetreGlobal.Y, Y) << c.n;
    EXPECT_EQ(FenetreGlobal.L, largeur) << c.n;
    EXPECT_EQ(FenetreGlobal.H, hauteur) << c.n;
    EXPECT_EQ(RectAide.X, X);
    EXPECT_EQ(RectAide.Y, Y);
    EXPECT_EQ(RectAide.L, largeur);
    EXPECT_EQ(RectAide.H, H * (c.n + 2));
    const tGeometrieFenetre g = GEOMETRIE_FENETRE(c.n, w);
    EXPECT_EQ(g.BoutonY, Y + hauteur - H - 3 * H / 2);
    EXPECT_EQ(g.Bouton1X, X + largeur - (2 * H + 200));
    EXPECT_EQ(g.Bouton2X, g.Bouton1X + H + 100);
    ASSERT_EQ(TAB_CONTROLE.CompteurControle, 1);
    const tRectangle& r = TAB_CONTROLE.Controle[0].Rect;
    EXPECT_EQ(r.X, g.Bouton2X);
    EXPECT_EQ(r.Y, g.BoutonY);
    EXPECT_EQ(r.L, 100);
    EXPECT_EQ(r.H, 3 * H / 2);
  }
  TabMessage = nullptr;
}

TEST_F(FenetresTest, NullMessageDrawsNothing) {
  TabMessage = nullptr;
  PutsEnregistres().clear();
  FENETRE_CENTRE(cFenetreAnnul_valide);
  EXPECT_TRUE(PutsEnregistres().empty());
  EXPECT_EQ(TAB_CONTROLE.CompteurControle, 0);
  EXPECT_EQ(ContexteIHM.Contexte_Touche, cContexteRien);
}

TEST_F(FenetresTest, ButtonSlotsByKindAndCallbacks) {
  ConfBase.Langue = 0;
  const tGeometrieFenetre g = GEOMETRIE_FENETRE(2, LongMessX("a"));
  using B = std::vector<std::pair<int, std::string>>;
  struct Cas {
    const char* nom;
    tTypeDeFenetre_t type;
    bool annule;
    bool texte;   // FENETRE_MESSAGE_RETOUR rather than FENETRE_CENTRE
    B boutons;
  };
  const Cas cas[] = {
      {"confirm", cFenetreAnnul_valide, true, false, {{g.Bouton1X, "Annuler"}, {g.Bouton2X, "Valider"}}},
      {"confirm without cancel", cFenetreAnnul_valide, false, false, {{g.Bouton2X, "Valider"}}},
      {"return", cFenetreRetour, true, false, {{g.Bouton2X, "Retour"}}},
      {"cancel kind, message object", cFenetreAnnul, true, false, {{g.Bouton2X, "Retour"}}},
      {"cancel kind, text", cFenetreAnnul, true, true, {{g.Bouton2X, "Annuler"}}},
      {"confirm, text", cFenetreAnnul_valide, true, true, {{g.Bouton1X, "Annuler"}, {g.Bouton2X, "Valider"}}},
      {"notice", cFenetreRien, true, false, {}},
  };
  Boite b(2, "a");
  for (const Cas& c : cas) {
    INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
    Fonc_Return = Retour;
    Fonc_Annule = c.annule ? Annule : nullptr;
    TabMessage = &b.tab;
    if (c.texte) FENETRE_MESSAGE_RETOUR(c.type, "Ligne 0\na");
    else FENETRE_CENTRE(c.type);
    EXPECT_EQ(Boutons(), c.boutons) << c.nom;
  }
  // Each button calls its function; the window stays until a function opens something else.
  INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
  Fonc_Annule = Annule;
  FENETRE_CENTRE(cFenetreAnnul_valide);
  ClearCalls();
  const int y = g.BoutonY + g.BoutonH / 2;
  Pointeur(g.Bouton2X + 50, y);
  SOURIS_GD(0);
  Pointeur(g.Bouton1X + 50, y);
  SOURIS_GD(0);
  EXPECT_EQ(CallCount("Retour"), 1);
  EXPECT_EQ(CallCount("Annule"), 1);
  // A null function makes its button do nothing.
  Fonc_Return = nullptr;
  Fonc_Annule = nullptr;
  FENETRE_CENTRE(cFenetreAnnul_valide);
  Pointeur(g.Bouton2X + 50, y);
  SOURIS_GD(0);
  EXPECT_EQ(ContexteIHM.Contexte_Touche, cFenetreUnique);
  TabMessage = nullptr;
}

TEST_F(FenetresTest, ReturnWindowLeavesCancelCleared) {
  Boite b(1);
  TabMessage = &b.tab;
  Fonc_Annule = Annule;
  AFF_MESSAGE_RETOUR(Retour);
  EXPECT_EQ(Fonc_Annule, nullptr);
  EXPECT_EQ(Fonc_Return, &Retour);
  EXPECT_EQ(Boutons().size(), 1u);
  // A later confirmation built without setting the cancel function shows no "Annuler".
  FENETRE_CENTRE(cFenetreAnnul_valide);
  ASSERT_EQ(Boutons().size(), 1u);
  EXPECT_EQ(Boutons()[0].second, "Valider");
  TabMessage = nullptr;
}

// Any key on an open window acts as a press at the last pointer position: on a button it
// presses that button, elsewhere it does nothing.
TEST_F(FenetresTest, AKeyActsAsAPressAtTheLastPointerPosition) {
  Boite b(1);
  const tGeometrieFenetre g = GEOMETRIE_FENETRE(1, LongMessX("Ligne 0"));
  const int y = g.BoutonY + g.BoutonH / 2;
  struct Cas {
    const char* nom;
    int touche;
    int x, y;            // last pointer position
    const char* appel;   // null: the key presses nothing
  };
  const Cas cas[] = {
      {"Return on Valider", 13, g.Bouton2X + 50, y, "Retour"},
      {"Escape on Valider", 27, g.Bouton2X + 50, y, "Retour"},
      {"a letter on Annuler", 'a', g.Bouton1X + 50, y, "Annule"},
      {"Return outside the window", 13, 1, 1, nullptr},
      {"Escape outside the window", 27, 1, 1, nullptr},
      {"Return on the window's text", 13, g.X + g.L / 2, g.Y + 2 * HauteurCarac, nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
    ContexteIHM.Contexte_Touche = cTch_Graphique;
    Fonc_Return = Retour;
    Fonc_Annule = Annule;
    TabMessage = &b.tab;
    FENETRE_CENTRE(cFenetreAnnul_valide);
    ASSERT_EQ(ContexteIHM.Contexte_Touche, cFenetreUnique);
    Pointeur(c.x, c.y);
    ClearCalls();
    Info_Touche = static_cast<uint16_t>(c.touche);
    Action_Faite = 0;
    GERE_TOUCHE();
    EXPECT_EQ(CallCount("Retour") + CallCount("Annule"), c.appel ? 1 : 0);
    if (c.appel) EXPECT_EQ(CallCount(c.appel), 1);
  }
  TabMessage = nullptr;
}

// A closed window's Return function ends with it: the keyboard's Return on a later page with a
// name field does not call it again; a function the page sets itself afterwards is called.
TEST_F(FenetresTest, AClosedWindowsReturnFunctionIsNotCalledByALaterPage) {
  ConfBase.Langue = 0;
  Boite b(1);
  TabMessage = &b.tab;
  AFF_MESSAGE_RETOUR(Retour);
  const tGeometrieFenetre g = GEOMETRIE_FENETRE(1, LongMessX("Ligne 0"));
  ClearCalls();
  Pointeur(g.Bouton2X + 20, g.BoutonY + g.BoutonH / 2);
  SOURIS_GD(0);
  ASSERT_EQ(CallCount("Retour"), 1);
  // A page of its own, with a name field, replaces the window.
  INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
  AJOUT_BUTTON(10, 10, 10, 10, "", Annule);
  ContexteIHM.Contexte_Touche = cToucheNom;
  Info_Touche = 13;
  Action_Faite = 0;
  GERE_TOUCHE();
  EXPECT_EQ(CallCount("Retour"), 1) << "the closed window's Return was called again";
  // The page's own function.
  Fonc_Return = Annule;
  ContexteIHM.Contexte_Touche = cToucheNom;
  ClearCalls();
  Info_Touche = 13;
  Action_Faite = 0;
  GERE_TOUCHE();
  EXPECT_EQ(CallCount("Annule"), 1);
  TabMessage = nullptr;
}

TEST_F(FenetresTest, TextLinesSplitAtLineFeedsOnACopy) {
  const int H = HauteurCarac;
  struct Cas {
    const char* texte;
    int lignes;
  };
  for (const Cas& c : {Cas{"une ligne", 1}, Cas{"a\nb\n", 3}, Cas{"", 1}, Cas{"\n", 2},
                       Cas{"x\ny\nz", 3}}) {
    const std::string avant = c.texte;
    FENETRE_MESSAGE_RETOUR(cFenetreRetour, c.texte);   // a literal: must not be written to
    EXPECT_EQ(FenetreGlobal.H, H * (c.lignes + 5)) << avant;
    EXPECT_EQ(std::string(c.texte), avant);
    EXPECT_EQ(std::string(DERNIER_MESSAGE_RETOUR()), avant);
  }
  EXPECT_EQ(ValiditeFenetreGlobal, 1);
  EXPECT_FLOAT_EQ(TransparenceFormeInterne, 1.0f);
  // A text longer than the copy is cut, not overrun.
  std::string long_(5000, 'x');
  long_[100] = '\n';
  FENETRE_MESSAGE_RETOUR(cFenetreRien, long_.c_str());
  EXPECT_EQ(FenetreGlobal.H, H * (2 + 5));
  FENETRE_MESSAGE_RETOUR(cFenetreRetour, nullptr);
  EXPECT_EQ(FenetreGlobal.H, H * 6);
}

TEST_F(FenetresTest, ContextAndControlTableEffects) {
  Boite b(1);
  TabMessage = &b.tab;
  ContexteIHM.TypeIHM = cIHMMenu;
  ContexteIHM.Contexte_Touche = cValidite_Ihm;
  ContexteIHM.ValiditeControleFenetre = cControleInactive;
  ContexteIHM.ValiditeClavier = 1;
  ContexteIHM.ControleDerouleVER = 1;
  ContexteIHM.ControleDerouleHOR = 1;
  const tContexteIHM avant = ContexteIHM;
  AJOUT_BUTTON(0, 0, 10, 10, "ancien", nullptr);

  // A notice changes neither the context nor the table.
  FENETRE_CENTRE(cFenetreRien);
  EXPECT_EQ(ContexteIHM.Contexte_Touche, cValidite_Ihm);
  EXPECT_EQ(TAB_CONTROLE.CompteurControle, 1);
  EXPECT_STREQ(TAB_CONTROLE.Controle[0].Message1, "ancien");

  FENETRE_CENTRE(cFenetreRetour);
  EXPECT_EQ(ContexteIHM.Contexte_Touche, cFenetreUnique);
  EXPECT_EQ(ContexteIHM.ValiditeControleFenetre, cControleActive);
  EXPECT_EQ(ContexteIHM.ValiditeClavier, 0);
  EXPECT_EQ(ContexteIHM.ControleDerouleVER, 0);
  EXPECT_EQ(ContexteIHM.ControleDerouleHOR, 0);
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHMMenu);
  EXPECT_EQ(SavContexteIHM.Contexte_Touche, avant.Contexte_Touche);
  EXPECT_EQ(SavContexteIHM.ValiditeClavier, 1);
  EXPECT_EQ(TAB_CONTROLE.CompteurControle, 1);
  EXPECT_STREQ(TAB_CONTROLE.Controle[0].Message1, "Retour");
  EXPECT_EQ(Blocage_Fenetre_Cyclique, 1);
  EXPECT_EQ(ValiditeFenetreGlobal, 0);   // only the text builder sets it
  TabMessage = nullptr;
}

TEST_F(FenetresTest, WindowIsPutFromTheFormZoneWithABandAndAWhiteBody) {
  const int H = HauteurCarac;
  PutsEnregistres().clear();
  FENETRE_MESSAGE_RETOUR(cFenetreAnnul_valide, "Ligne une\nLigne deux");
  const tRectangle f = FenetreGlobal;
  ASSERT_FALSE(PutsEnregistres().empty());
  const tPutEnregistre& p = PutsEnregistres().back();
  EXPECT_EQ(p.Zone, cCairo_ZONE_FORME);
  EXPECT_EQ(p.DstX, f.X - 2);
  EXPECT_EQ(p.DstY, f.Y - 2);
  EXPECT_EQ(p.L, f.L + 4);
  EXPECT_EQ(p.H, f.H + 4);
  EXPECT_TRUE(Proche(PixelFenetre(f.X + f.L / 2, f.Y + f.H - H / 2), 0xFFFFFF));
  const uint32_t bande = PixelFenetre(f.X + 10, f.Y + H / 2);
  EXPECT_GE(bande & 0xFF, 0xFEu);
  EXPECT_GE((bande >> 16) & 0xFF, 120u);
  EXPECT_GE((bande >> 8) & 0xFF, 120u);
  EXPECT_LT((bande >> 16) & 0xFF, 255u);
  EXPECT_EQ(Cairo_Courant, cCairo_0);
}

}  // namespace
