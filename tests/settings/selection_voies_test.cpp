// Channel selection window and channel chooser on the sim scene's boards (fast, fast, gauge,
// twelve-channel, 1000 V), headless: the layout rules with a fake text measure, the "select all"
// majority and its action, the inert boxes of a screen page, the tabs, the function channels'
// count, validity and engines (a script that fails marked not accepted, every build preceded by
// a release), the bargraph mode on removal, the chooser's items and result mapping, and the
// coherence repair of external-channel sources.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "../ui/softkey_fixture.h"
#include "acquisition/board_slots.h"
#include "acquisition/board_tables.h"
#include "acquisition/inputs.h"
#include "buses/services.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bargraphe.h"
#include "platform/calllog.h"
#include "scripting/etat_scripts.h"
#include "scripting/services.h"
#include "settings/selection_voies.h"
#include "settings/services.h"
#include "support/boards.h"
#include "ui/controles.h"
#include "ui/fenetres.h"
#include "ui/liste_radio.h"
#include "ui/message_text.h"
#include "ui/messages.h"

namespace {

int PoliceFausse(int index) { return index; }
int LargeurFausse(const char* t) { return 6 * static_cast<int>(std::strlen(t)); }

// Every channel labelled "Cnn" (4 characters: 24 pixels with the fake measure).
const char* const* Labels() {
  static std::vector<std::string> textes;
  static const char* t[96];
  textes.clear();
  for (int c = 0; c < 96; ++c) textes.push_back("C" + std::to_string(c));
  for (int c = 0; c < 96; ++c) t[c] = textes[c].c_str();
  return t;
}

TEST(PlanOnOff, TwelveChannelsStayInOneSubColumnThirteenOpenASecond) {
  const tMesureOnOff m = {PoliceFausse, LargeurFausse, 10};
  for (int n : {12, 13}) {
    tColonneOnOff c{};
    c.Slot = 0;
    c.Premier = 0;
    c.Nombre = n;
    const tPlanOnOff p = PLAN_ONOFF(&c, 1, Labels(), m, 20, 13, 1280, 800, 1200, 700, true, 40);
    SCOPED_TRACE(n);
    EXPECT_EQ(p.Police, 20);  // fits at once: one step above normal, lowered once
    if (n == 12)
      EXPECT_EQ(p.Col[0].L, p.Col[0].L1);
    else
      EXPECT_GT(p.Col[0].L, p.Col[0].L1);
    // 12 boxes: (13 x 1.5 + 1) = 20.5 heights, as the frame of more than 12.
    EXPECT_EQ(p.Col[0].H, 41 * 20 / 2);
    EXPECT_EQ(p.Ht, ((12 * 3 + 6) / 2 + 6 + 3) * 20);
  }
}

TEST(PlanOnOff, RowsAnchorAndFontFloor) {
  const tMesureOnOff m = {PoliceFausse, LargeurFausse, 10};
  tColonneOnOff cols[5] = {};
  const int counts[5] = {6, 6, 6, 12, 6};
  int premier = 0;
  for (int k = 0; k < 5; ++k) {
    cols[k].Slot = k;
    cols[k].Premier = premier;
    cols[k].Nombre = counts[k];
    premier += counts[k];
  }
  // A roomy screen: columns 4 and 5 form the second row under the first.
  tPlanOnOff p = PLAN_ONOFF(cols, 5, Labels(), m, 20, 13, 1280, 800, 1200, 780, false, 40);
  EXPECT_EQ(p.Col[3].Y, p.YRangee2);
  EXPECT_EQ(p.Col[3].X, p.Col[0].X);
  EXPECT_GT(p.YRangee2, p.Col[0].Y);
  EXPECT_EQ(p.X + p.L, 1200);  // lower right corner at the anchor
  EXPECT_EQ(p.Y + p.Ht, 780);
  // A screen too small for any font: the loop stops at the floor and still lays out.
  p = PLAN_ONOFF(cols, 5, Labels(), m, 20, 13, 200, 150, 150, 140, true, 40);
  EXPECT_EQ(p.Police, 13);
  EXPECT_EQ(p.H, 13);
  EXPECT_GE(p.X, 100);
  EXPECT_GE(p.Y, 40);
  EXPECT_GE(p.L, 500);
}

// A column's head shows "select all" or "deselect all" by its state: the first sub-column has
// room for either in every language (in German "Alle auswählen" is the longer one).
TEST(PlanOnOff, ColumnHeadHoldsEitherSelectTextInEveryLanguage) {
  const tMesureOnOff m = {PoliceFausse, LargeurFausse, 10};
  const char garde = ConfBase.Langue;
  for (int langue = 0; langue < 8; ++langue) {
    ConfBase.Langue = static_cast<char>(langue);
    tColonneOnOff c{};
    c.Nombre = 6;
    const tPlanOnOff p = PLAN_ONOFF(&c, 1, Labels(), m, 20, 13, 1280, 800, 1200, 700, true, 40);
    for (const tMessage* t : {&M_SelectTout, &M_DeselectTout})
      EXPECT_GE(p.Col[0].L1, LargeurFausse(POS_MESS(t)) + m.Boite + 3 * p.H / 2)
          << "language " << langue << ": " << POS_MESS(t);
  }
  ConfBase.Langue = garde;
}

TEST(PlanOnOff, SelectAllMajority) {
  struct Cas {
    int on;
    bool majorite;
  };
  for (const Cas& c : {Cas{4, true}, Cas{3, false}, Cas{0, false}, Cas{7, true}}) {
    tOn_Off_7381_1 s{};
    for (int k = 0; k < c.on; ++k) AJOUT_ONOFF(&s, 10 + k);
    EXPECT_EQ(MAJORITE_ONOFF(s, 10, 7), c.majorite) << c.on << " of 7";
  }
}

class SelectionTest : public SoftkeyTest {
 protected:
  void SetUp() override {
    SoftkeyTest::SetUp();
    ConfBase.Langue = 1;
    std::memset(Script, 0, sizeof Script);
    Config.NombreFonctionsActives = 3;
    SetBoards({cCarteRapide, cCarteRapide, cCarteJauge, cCarteLente, cCarte1000V});
    Config.OnOffPap = {};
    for (int c = 0; c < 36; ++c) AJOUT_ONOFF(&Config.OnOffPap, c);
    Config.OnOffPap.ValiditeFonction = 1;
    Config.OnOffPap.Nb_Voie_logique = 4;
    for (auto& s : Config.OnOffLCD) s = Config.OnOffPap;
    Config.NumOnOff = 0;
    ModeBarGraphe = 0;
    BlocFonctionActif = 0;
    CANLIN = 0;
    Vkr572 = 0;
    Config.Valid_Epa_1000 = 0;
    Retours = 0;
  }
  void TearDown() override {
    for (int i = 0; i < 24; ++i) {
      std::lock_guard<std::mutex> l(verrou);
      quit_moteur_script(static_cast<char>(i));
    }
    SUITE_SCRIPTS();
    std::free(erreur_compilation);
    erreur_compilation = nullptr;
    RECUP_FIN_CHOIX_ONOFF();
    Config.NombreFonctionsActives = 0;
    SetBoards({});
    SoftkeyTest::TearDown();
  }
  static int Retours;
  static void Retour() { ++Retours; }
  // The main page's opener, anchored at the middle of the screen.
  static void Ouvrir() {
    OnOffModif = &Config.OnOffPap;
    Key_OnOff_VL = 1;
    Key_OnOff_REC = 0;
    Key_OnOff_Global = 0;
    Key_OnOff_Fonc = 1;
    Key_OnOff_Fonc_global = 1;
    Key_OnOff_Ajout = 1;
    Key_OnOff_Page = 1;
    NumeroPageVisuOnOff = 0;
    PositionSourisX = 640;
    PositionSourisY = 400;
    Fonc_Return = Retour;
    APPEL_MODIF_ONOFF();
  }
  // The control whose callback is f and tag is v (null when absent).
  static tControle* Controle(void (*f)(), int v = -1) {
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
      tControle& c = TAB_CONTROLE.Controle[i];
      if (c.Appuie == f && (v < 0 || c.ValeurMax == v)) return &c;
    }
    return nullptr;
  }
  static void Appuyer(tControle* c) {
    ASSERT_NE(c, nullptr);
    ControleAppuyer = c;
    c->Appuie();
  }
};
int SelectionTest::Retours = 0;

TEST_F(SelectionTest, ColumnsPerBoardFunctionColumnWhileValid) {
  Ouvrir();
  tColonneOnOff cols[8];
  int n = COLONNES_ONOFF(cols);
  ASSERT_EQ(n, 6);
  EXPECT_EQ(cols[3].Slot, 3);
  EXPECT_EQ(cols[3].Premier, 18);
  EXPECT_EQ(cols[3].Nombre, 12);
  EXPECT_EQ(cols[5].Slot, 7);
  EXPECT_EQ(cols[5].Premier, 72);
  EXPECT_EQ(cols[5].Nombre, 3);
  EXPECT_NE(Controle(ADDFonctions), nullptr);
  EXPECT_NE(Controle(SUPPFonctions), nullptr);
  EXPECT_NE(Controle(VALID_NUM_4), nullptr);
  Config.OnOffPap.ValiditeFonction = 0;
  n = COLONNES_ONOFF(cols);
  EXPECT_EQ(n, 5);
  AFFICHE_KEY_ONOFF();
  EXPECT_EQ(Controle(ADDFonctions), nullptr);
  EXPECT_EQ(Controle(SUPPFonctions), nullptr);
}

TEST_F(SelectionTest, PressesInTheOpenWindowAreNotTheBargraphPanels) {
  Key_OnOff_Global = 0;
  EXPECT_FALSE(DANS_FENETRE_ONOFF(640, 400)) << "not open";
  Ouvrir();
  // The window's own zone: the invisible control without an action.
  tRectangle w = {};
  for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
    if (TAB_CONTROLE.Controle[i].Appuie == nullptr && TAB_CONTROLE.Controle[i].Rect.L > 0) w = TAB_CONTROLE.Controle[i].Rect;
  ASSERT_GT(w.L, 0);
  const int xc = w.X + w.L / 2, yc = w.Y + w.H / 2;
  EXPECT_TRUE(DANS_FENETRE_ONOFF(xc, yc));
  EXPECT_TRUE(DANS_FENETRE_ONOFF(w.X, w.Y));
  EXPECT_FALSE(DANS_FENETRE_ONOFF(w.X - 1, yc));
  EXPECT_FALSE(DANS_FENETRE_ONOFF(xc, w.Y + w.H));
  RECUP_FIN_CHOIX_ONOFF();
  EXPECT_FALSE(DANS_FENETRE_ONOFF(xc, yc)) << "closed";
}

TEST_F(SelectionTest, SelectAllFlipsTheBoardAndReadsUnselectOnMajority) {
  ENLEVE_ONOFF(&Config.OnOffPap, 2);
  Ouvrir();
  // 5 of 6 on board A: "Unselect all"; pressing removes all six.
  tControle* tout = Controle(MODIF_SELECT_ALL, 0);
  ASSERT_NE(tout, nullptr);
  EXPECT_STREQ(tout->Message1, "Unselect all");
  EXPECT_EQ(ETAT_CHECKBOX(tout), 1);
  Appuyer(tout);
  EXPECT_EQ(Config.OnOffPap.A[0] & 0x3Fu, 0u);
  tout = Controle(MODIF_SELECT_ALL, 0);
  EXPECT_STREQ(tout->Message1, "Select all");
  Appuyer(tout);
  EXPECT_EQ(Config.OnOffPap.A[0] & 0x3Fu, 0x3Fu);
  // One box flips its channel.
  Appuyer(Controle(MODIF_ONOFF, 2));
  EXPECT_EQ(Config.OnOffPap.A[0] & 0x3Fu, 0x3Bu);
}

TEST_F(SelectionTest, ScreenPageTabFadesChannelsNotRecorded) {
  ENLEVE_ONOFF(&Config.OnOffPap, 7);
  Ouvrir();
  Appuyer(Controle(VALID_NUM_2));
  EXPECT_EQ(Config.NumOnOff, 2);
  EXPECT_EQ(OnOffModif, &Config.OnOffLCD[1]);
  EXPECT_EQ(Key_OnOff_Ajout, 0);
  EXPECT_TRUE(BOITE_INERTE_ONOFF(7));
  EXPECT_FALSE(BOITE_INERTE_ONOFF(8));
  // The faded box has no action and cannot be pressed.
  for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
    const tControle& c = TAB_CONTROLE.Controle[i];
    if (c.type == cControleCheckBox && c.ValeurMax == 7 && c.TestCheckBox != TST_SELECT_ALL) {
      EXPECT_EQ(c.Validite, 0);
      EXPECT_EQ(c.Appuie, nullptr);
    }
  }
  const uint32_t avant = Config.OnOffLCD[1].A[0];
  tControle faux{};
  faux.ValeurMax = 7;
  ControleAppuyer = &faux;
  MODIF_ONOFF();
  EXPECT_EQ(Config.OnOffLCD[1].A[0], avant);
  // Back to the record tab.
  Appuyer(Controle(VALID_NUM_0));
  EXPECT_EQ(Config.NumOnOff, 0);
  EXPECT_EQ(Key_OnOff_Ajout, 1);
}

TEST_F(SelectionTest, FunctionCountAddsAndRemovesWithinLimits) {
  Ouvrir();
  Appuyer(Controle(ADDFonctions));
  EXPECT_EQ(Config.NombreFonctionsActives, 4);
  EXPECT_EQ(NbVoieParCarte[7], 4);
  EXPECT_TRUE(TST_B_ONOFF(Config.OnOffPap, 75));
  EXPECT_EQ(EtatScript[3], 1);
  EXPECT_GE(Retours, 1);  // the window's Return ran before the reopening
  Config.NombreFonctionsActives = 2;
  NbVoieParCarte[7] = 2;
  AFFICHE_KEY_ONOFF();
  Appuyer(Controle(SUPPFonctions));
  EXPECT_EQ(Config.NombreFonctionsActives, 1);
  EXPECT_FALSE(TST_B_ONOFF(Config.OnOffPap, 73));
  Appuyer(Controle(SUPPFonctions));
  EXPECT_EQ(Config.NombreFonctionsActives, 1);
  Config.NombreFonctionsActives = 24;
  EXPECT_FALSE(AJOUTE_FONCTION());
  EXPECT_EQ(Config.NombreFonctionsActives, 24);
}

TEST_F(SelectionTest, RemovalResetsTheBargraphFunctionGroupExceptAtTwelve) {
  Config.NombreFonctionsActives = 13;
  NbVoieParCarte[7] = 13;
  BlocFonctionActif = 1;
  Ouvrir();
  ModeBarGraphe = 7;
  Appuyer(Controle(SUPPFonctions));
  EXPECT_EQ(Config.NombreFonctionsActives, 12);
  EXPECT_EQ(ModeBarGraphe, 7);
  EXPECT_EQ(BlocFonctionActif, 0);
  Appuyer(Controle(SUPPFonctions));
  EXPECT_EQ(Config.NombreFonctionsActives, 11);
  EXPECT_EQ(ModeBarGraphe, 0);
}

TEST_F(SelectionTest, ValidityFollowsInPageSetsAndMarksFailedScripts) {
  std::snprintf(Script[2][0], 200, "%s", "this is not a script ;");
  Config.OnOffPap.ValiditeFonction = 0;
  for (auto& s : Config.OnOffLCD) s.ValiditeFonction = 0;
  Ouvrir();
  ClearCalls();
  Appuyer(Controle(MODIF_VALID_FONCTION));
  EXPECT_EQ(Config.OnOffPap.ValiditeFonction, 1);
  for (const auto& s : Config.OnOffLCD) EXPECT_EQ(s.ValiditeFonction, 1);
  EXPECT_EQ(EtatScript[0], 1);
  EXPECT_EQ(EtatScript[1], 1);
  EXPECT_EQ(EtatScript[2], 0);
  EXPECT_EQ(erreur_compilation, nullptr);  // the compile message freed silently
  // Every build was preceded by a release of its slot.
  EXPECT_GE(CallCount("quit_moteur_script"), 3);
  // The failed script's label is red.
  AFFICHE_KEY_ONOFF();
  tControle* fc = Controle(MODIF_ONOFF, 74);
  ASSERT_NE(fc, nullptr);
  EXPECT_EQ(fc->CouleurTexte & 0xFFFFFFu, RED & 0xFFFFFFu);
  // Off: the engines are released and the page sets follow.
  ModeBarGraphe = 7;
  Appuyer(Controle(MODIF_VALID_FONCTION));
  EXPECT_EQ(Config.OnOffPap.ValiditeFonction, 0);
  for (const auto& s : Config.OnOffLCD) EXPECT_EQ(s.ValiditeFonction, 0);
  EXPECT_EQ(EtatScript[0], 0);
  EXPECT_EQ(ModeBarGraphe, 0);
}

TEST_F(SelectionTest, LogicCountStaysWithinItsRange) {
  Ouvrir();
  cVoieLogMax = 16;
  Config.OnOffPap.VarVoieSup = 1;
  AFFICHE_KEY_ONOFF();
  struct Cas {
    int depart, pas, attendu;
  };
  for (const Cas& c : {Cas{1, -1, 1}, Cas{16, 1, 16}, Cas{4, 1, 5}}) {
    Config.OnOffPap.Nb_Voie_logique = static_cast<char>(c.depart);
    VariableIncDec = static_cast<signed char>(c.pas);
    MODIF_NOMBRE_DE_VOIE();
    EXPECT_EQ(Config.OnOffPap.Nb_Voie_logique, c.attendu);
  }
  // With the CAN/LIN option the logic box is not offered.
  CANLIN = 1;
  AFFICHE_KEY_ONOFF();
  EXPECT_EQ(Controle(MODIF_VALID_LOGIQUE), nullptr);
  CANLIN = 0;
}

// ---- Chooser ----

class ChoixVoieTest : public SelectionTest {};

TEST_F(ChoixVoieTest, ItemsAreTheSetsMembersInOrderAndMapBack) {
  // 10 function channels (72..81): 80 is listed, 85 is beyond the count and never is.
  Config.NombreFonctionsActives = 10;
  tOn_Off_7381_1 s{};
  for (int c : {3, 5, 80, 85}) AJOUT_ONOFF(&s, c);
  struct Cas {
    char validite;
    int items;
  };
  for (const Cas& c : {Cas{1, 4}, Cas{0, 3}}) {
    s.ValiditeFonction = c.validite;
    OnOffModif = &s;
    CHOIX_RADIOBUTTON_VOIE(5);
    EXPECT_EQ(NombreRadio, c.items) << int(c.validite);
    EXPECT_EQ(PositionRadio, 2);
    for (int i = 1; i < NombreRadio; ++i) {
      PositionRadio = i;
      EXPECT_EQ(RECUP_RADIOBUTTON_VOIE(), (std::vector<int>{-1, 3, 5, 80})[i]);
    }
    PositionRadio = 0;
    EXPECT_EQ(RECUP_RADIOBUTTON_VOIE(), -1);
    // A press on an empty cell past the items.
    PositionRadio = static_cast<int16_t>(NombreRadio);
    EXPECT_EQ(RECUP_RADIOBUTTON_VOIE(), -1);
    PositionRadio = -1;
    EXPECT_EQ(RECUP_RADIOBUTTON_VOIE(), -1);
  }
  // A current channel not listed leaves "Cancel" highlighted; an empty set lists "Cancel" alone.
  CHOIX_RADIOBUTTON_VOIE(7);
  EXPECT_EQ(PositionRadio, 0);
  tOn_Off_7381_1 vide{};
  OnOffModif = &vide;
  CHOIX_RADIOBUTTON_VOIE(0);
  EXPECT_EQ(NombreRadio, 1);
}

TEST_F(ChoixVoieTest, ScratchSetHoldsInputsAndFunctionsBelowTheLimit) {
  INIT_ONOFFMODIF(75);
  EXPECT_EQ(OnOffModif, &OnOffFictif);
  EXPECT_EQ(NB_ONOFF_ENTREE(OnOffFictif), 36);
  EXPECT_TRUE(TST_B_ONOFF(OnOffFictif, 74));
  EXPECT_FALSE(TST_B_ONOFF(OnOffFictif, 75));
  INIT_ONOFFMODIF(2);
  EXPECT_FALSE(TST_B_ONOFF(OnOffFictif, 72));
}

}  // namespace
