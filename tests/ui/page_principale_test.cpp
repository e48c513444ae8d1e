// Main page without a display: panel geometry and their translucent fill over the background
// picture, the buttons each unit variant and expert mode offer, the greyed buttons and the
// record / stop panel while a trace runs, the mode switch and power analysis with their
// refusals, and the mode notices.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "acquisition/etat_partage.h"
#include "acquisition/inputs.h"
#include "buses/services.h"
#include "core/option_vars.h"
#include "dispatch_fixture.h"
#include "display/form_graphique.h"
#include "display/graphe_page.h"
#include "display/menu_graphique.h"
#include "display/tabcyc.h"
#include "paper/services.h"
#include "power/services.h"
#include "scripting/services.h"
#include "settings/services.h"
#include "filemanager/dialogues_fichier.h"
#include "storage/services.h"
#include "ui/choix_mode.h"
#include "ui/fenetre_options.h"
#include "ui/fenetres.h"
#include "ui/garde_acquis.h"
#include "ui/menu_config.h"
#include "buses/sent.h"
#include "ui/messages.h"
#include "ui/page_principale.h"

namespace {

using Action = void (*)();

// Builds the main page with PAGE_PRINCIPALE and inspects what it leaves in shared state: the
// control table TAB_CONTROLE, the drawing surfaces and the configuration globals. Buttons are
// found by the procedure they call, so labels and positions can be checked separately. Other tests
// call those procedures directly and check the mode fields, the notice in TabMessage and the
// recorded calls. SetUp starts from a plain idle unit in memory mode; after changing a variant or
// a state, a test must rebuild the page before it reads the controls again.
class PagePrincipaleTest : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    ImprimanteExterne = 0;
    CANLIN = 0;
    Vkr572 = 0;
    Cmd_VoieExterne = 0;
    Vorizivuzor = 0;
    // With no channel the page drops its channel key (AFF_ENTREE_CHOIX), so the tests start with
    // some.
    Entree_Maximum = 6;
    ConfigCANLIN.CANLINSAVECSVPLAY = 0;
    blocagecanlin = 0;
    ValidMem = 0;
    Valid_Bloc = 0;
    AnciennementEPA = 0;
    // 1 is the value T_MODE_MEMOIRE sets; tests that need direct mode write 0 themselves.
    Config.ModeAcqui = 1;
  }
  void TearDown() override {
    // A trace or an acquisition left running would make the mode keys refuse in whatever test came
    // next.
    ConfBase.EtatTracer = cTracer_Arret;
    ConfBase.AcquisTrans = cAcquisTransArret;
    ImprimanteExterne = 0;
    CANLIN = 0;
    Vkr572 = 0;
    DispatchTest::TearDown();
  }

  // Actions of the controls of TAB_CONTROLE lying inside a rectangle, in table order.
  static std::vector<Action> Actions(const tRectangle& r) {
    std::vector<Action> out;
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
      // The control must lie wholly inside the rectangle, shared edges allowed; one that merely
      // overlaps it is left out.
      const tRectangle& c = TAB_CONTROLE.Controle[i].Rect;
      if (c.X >= r.X && c.Y >= r.Y && c.X + c.L <= r.X + r.L && c.Y + c.H <= r.Y + r.H)
        out.push_back(TAB_CONTROLE.Controle[i].Appuie);
    }
    return out;
  }
  // Gives the first control with this action, or null when the page does not offer it. The pointer
  // goes into TAB_CONTROLE itself, so look the control up again after the page is rebuilt.
  static const tControle* Controle(Action a) {
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
      if (TAB_CONTROLE.Controle[i].Appuie == a) return &TAB_CONTROLE.Controle[i];
    return nullptr;
  }
  static bool A(const std::vector<Action>& v, Action a) {
    return std::find(v.begin(), v.end(), a) != v.end();
  }
  // Cairo "over" of a colour word (top byte = transparency) on an opaque pixel, per channel.
  static uint32_t Melange(uint32_t mot, uint32_t fond) {
    // The top byte counts transparency, the reverse of the usual alpha: 0 gives a weight of 1.0
    // (opaque), and 150 gives 1 - 150/256, about 0.41.
    const double a = 1.0 - ((mot >> 24) & 0xFF) / 256.0;
    uint32_t out = 0;
    for (int k = 0; k < 24; k += 8) {
      const double v = ((mot >> k) & 0xFF) * a + ((fond >> k) & 0xFF) * (1.0 - a);
      out |= static_cast<uint32_t>(v + 0.5) << k;
    }
    return out;
  }
  // Compares the three colour channels and ignores the top byte. The tolerance absorbs rounding
  // differences between the drawn blend and Melange's own arithmetic.
  static bool Pres(uint32_t a, uint32_t b, int tol = 2) {
    for (int k = 0; k < 24; k += 8) {
      const int d = static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF);
      if (d < -tol || d > tol) return false;
    }
    return true;
  }
};

TEST_F(PagePrincipaleTest, PanelsFollowThePageGeometryAndBlendOverTheBackground) {
  // q is the page's left edge, checked against FenetreGlobal.X below. W and H are the room to the
  // right of it and under the status area.
  const int h = HauteurCarac, q = MaxEcranX / 4 - 5;
  const int W = MaxEcranX - q, H = MaxEcranY - FinStatusY;
  const tPanneauxPrincipale p = RECTS_PAGE_PRINCIPALE();
  EXPECT_EQ(p.Principale.X, q + h);
  EXPECT_EQ(p.Principale.Y, FinStatusY + h);
  EXPECT_EQ(p.Principale.L, W * 3 / 4 - 2 * h);
  EXPECT_EQ(p.Principale.H, H / 2);
  // Mode takes what Principale leaves of the width, with a margin of h between the two and another
  // at the screen edge. Checking both of its edges avoids repeating the width formula and its
  // rounding.
  EXPECT_EQ(p.Mode.X, p.Principale.X + p.Principale.L + h);
  EXPECT_EQ(p.Mode.X + p.Mode.L, MaxEcranX - h);
  EXPECT_EQ(p.Mode.H, H * 5 / 8);
  // Scope begins one margin under Principale: FinStatusY + h is Principale's top, H / 2 its
  // height, and the second h the gap.
  EXPECT_EQ(p.Scope.Y, FinStatusY + 2 * h + H / 2);
  EXPECT_EQ(p.Scope.L, W / 4 + 2 * h);
  EXPECT_EQ(p.Scope.Y + p.Scope.H, MaxEcranY - h);
  EXPECT_EQ(p.Acq.X, p.Scope.X + p.Scope.L + h);
  EXPECT_EQ(p.Acq.Y, p.Mode.Y + p.Mode.H + h);
  EXPECT_EQ(p.Acq.X + p.Acq.L, MaxEcranX - h);
  EXPECT_EQ(p.Acq.Y + p.Acq.H, MaxEcranY - h);

  // The rectangles above need no drawing, but the surfaces read below are filled by this call.
  PAGE_PRINCIPALE();
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHMMode);
  EXPECT_EQ(ContexteIHM.Contexte_Touche, cTch_Fenetre);
  EXPECT_EQ(ContexteIHM.ValiditeControleFenetre, cControleActive);
  EXPECT_EQ(This_Form, PAGE_PRINCIPALE);
  EXPECT_EQ(FenetreGlobal.X, q);
  // Panel fill just inside each panel's top edge (clear of the corners and of every button);
  // the background picture elsewhere.
  for (const tRectangle& r : {p.Principale, p.Mode, p.Scope, p.Acq}) {
    const int x = r.X + r.L / 2, y = r.Y + 2;
    // The expected colour is worked out from the background picture's own pixel at the same point,
    // so the check holds whatever the picture shows there.
    EXPECT_TRUE(Pres(Pixel(cCairo_ZONE_FORME, x, y) & 0xFFFFFF,
                     Melange(cCouleurPanneauPrincipale, Pixel(cCairo_ZONE_PNG, x, y))))
        << x << "," << y;
    // The window must show the same colour as the form surface, which proves that the page was
    // copied to it.
    EXPECT_TRUE(Pres(PixelFenetre(x, y), Pixel(cCairo_ZONE_FORME, x, y)));
  }
  // One point in the left margin, one in the right margin and one in the gap between Principale
  // and Scope, each half a margin away from the nearest panel.
  for (auto [x, y] : {std::pair<int, int>{q + h / 2, MaxEcranY / 2}, {MaxEcranX - h / 2, 300},
                      {p.Scope.X + 20, p.Scope.Y - h / 2}})
    EXPECT_EQ(Pixel(cCairo_ZONE_FORME, x, y) & 0xFFFFFF, Pixel(cCairo_ZONE_PNG, x, y) & 0xFFFFFF)
        << x << "," << y;
}

TEST_F(PagePrincipaleTest, SettingsGridHasNineCellsWithEqualGaps) {
  Config.ModeAcqui = 0;   // direct: the paper feed key is there too
  PAGE_PRINCIPALE();
  const tPanneauxPrincipale p = RECTS_PAGE_PRINCIPALE();
  const int h = HauteurCarac, bl = 9 * h, bh = 7 * h / 2;
  // Three buttons of 9h take 27h of the width, and the rest is shared by four gaps, two between
  // buttons and two at the sides. Rows work the same way. With h = 20 a button is 180 by 70, and a
  // panel 700 wide leaves (700 - 540) / 4 = 40 per gap.
  const int gx = (p.Principale.L - 27 * h) / 4, gy = (p.Principale.H - 3 * bh) / 4;
  // Laid out as on the page, row by row. The null cell has no key expected in this set-up and is
  // skipped.
  const Action grille[3][3] = {{T_FICPDF, AFF_ENTREE_CHOIX, FENETRE_LOGIQUE},
                               {T_MENU_NEW, AFF_VALIDITE_CHOIX, MOD_DECLENCHEMENT},
                               {nullptr, T_PAPIER_NEW, T_AVANCE_PAPIER}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      if (!grille[r][c]) continue;
      const tControle* b = Controle(grille[r][c]);
      ASSERT_NE(b, nullptr) << r << "," << c;
      EXPECT_EQ(b->Rect.X, p.Principale.X + gx + c * (bl + gx)) << r << "," << c;
      EXPECT_EQ(b->Rect.Y, p.Principale.Y + gy + r * (bh + gy)) << r << "," << c;
      EXPECT_EQ(b->Rect.L, bl);
      EXPECT_EQ(b->Rect.H, bh);
    }
  // Display column: three 12h buttons; record button right of the 15h x 100 memory-view one.
  const tControle* xy = Controle(MOD_GRAPHE_SCOPE_XY);
  ASSERT_NE(xy, nullptr);
  EXPECT_EQ(xy->Rect.L, 12 * h);
  EXPECT_EQ(xy->Rect.X, p.Scope.X + (p.Scope.L - 12 * h) / 2);
  const tControle* sortie = Controle(T_SORTIE_);
  const tControle* enreg = Controle(T_TRACER);
  ASSERT_TRUE(sortie && enreg);
  EXPECT_EQ(sortie->Rect.L, 15 * h);
  EXPECT_EQ(sortie->Rect.H, 100);
  // The memory-view button keeps its fixed height and is centred in the panel, rather than
  // following the character height.
  EXPECT_EQ(sortie->Rect.Y, p.Acq.Y + (p.Acq.H - 100) / 2);
  // The record button has no fixed width: it starts one margin after the memory-view button and
  // runs to one margin before the panel's edge.
  EXPECT_EQ(enreg->Rect.X, sortie->Rect.X + sortie->Rect.L + h);
  EXPECT_EQ(enreg->Rect.X + enreg->Rect.L, p.Acq.X + p.Acq.L - h);
}

// The unit variants and expert mode, over the panel builders.
TEST_F(PagePrincipaleTest, ButtonsOfEachVariant) {
  // The full mode column in table order. Actions returns that same order, so a swapped pair of
  // buttons fails the comparison.
  const Action modes5[] = {T_MODE_DIRECT, T_MODE_FICHIER, T_MODE_MEMOIRE, MODIF_MODE_EPA,
                           T_MODE_GABARIT};
  // The modes and scope lists must match their panels exactly, nothing more and in this order. The
  // presents and absents lists are looked up over the whole window and need not be complete.
  struct Cas {
    const char* nom;
    char imprimanteExterne, canlin, epa, vkr572, expert;
    int entrees;
    std::vector<Action> modes;
    std::vector<Action> scope;
    std::vector<Action> presents, absents;
  };
  const std::vector<Cas> cas = {
      {"internal head", 0, 0, 0, 0, 0, 6, {modes5, modes5 + 5},
       {MOD_GRAPHE_SCOPE_XY, MOD_GRAPHE_SCOPE_FT, MOD_GRAPHE_SCOPE_TEXTE},
       {T_FICPDF, AFF_ENTREE_CHOIX, FENETRE_LOGIQUE, T_PAPIER_NEW, AFF_VALIDITE_CHOIX, T_SORTIE_},
       {APPEL_MODE_EXPERT, CONF_EPA}},
      {"external printer", 1, 0, 0, 0, 0, 6,
       {T_MODE_FICHIER, T_MODE_MEMOIRE, MODIF_MODE_EPA, T_MODE_GABARIT},
       {MOD_GRAPHE_SCOPE_XY, MOD_GRAPHE_SCOPE_FT, MOD_GRAPHE_SCOPE_TEXTE},
       {T_FICPDF},
       {T_MODE_DIRECT, T_PAPIER_NEW}},
      {"external printer, vehicle bus", 1, 1, 0, 0, 0, 6,
       {T_MODE_FICHIER, T_MODE_MEMOIRE, T_MODE_GABARIT},
       {MOD_GRAPHE_SCOPE_XY, MOD_GRAPHE_SCOPE_FT, MOD_GRAPHE_SCOPE_TEXTE},
       {},
       {T_MODE_DIRECT, T_PAPIER_NEW, FENETRE_LOGIQUE, MODIF_MODE_EPA}},
      {"internal head, vehicle bus", 0, 1, 0, 0, 0, 6,
       {T_MODE_DIRECT, T_MODE_FICHIER, T_MODE_MEMOIRE, T_MODE_GABARIT},
       {MOD_GRAPHE_SCOPE_XY, MOD_GRAPHE_SCOPE_FT, MOD_GRAPHE_SCOPE_TEXTE},
       {T_PAPIER_NEW},
       {FENETRE_LOGIQUE, MODIF_MODE_EPA}},
      {"power analysis", 0, 0, 1, 0, 0, 6, {modes5, modes5 + 5},
       {MOD_GRAPHE_SCOPE_FT},
       {CONF_EPA},
       {AFF_VALIDITE_CHOIX, MOD_GRAPHE_SCOPE_XY, MOD_GRAPHE_SCOPE_TEXTE}},
      {"sibling model", 0, 0, 0, 1, 0, 6, {},
       {MOD_GRAPHE_SCOPE_XY, MOD_GRAPHE_SCOPE_FT, MOD_GRAPHE_SCOPE_TEXTE},
       {T_MENU_NEW},
       {}},
      {"no channel left", 0, 0, 0, 0, 0, 0, {modes5, modes5 + 5},
       {MOD_GRAPHE_SCOPE_XY, MOD_GRAPHE_SCOPE_FT, MOD_GRAPHE_SCOPE_TEXTE},
       {T_FICPDF},
       {AFF_ENTREE_CHOIX}},
      {"expert", 0, 0, 0, 0, 1, 6, {},
       {MOD_GRAPHE_SCOPE_FT},
       {APPEL_MODE_EXPERT, CHOIX_RECUP_CONFIG_EXPERT},
       {T_FICPDF, AFF_ENTREE_CHOIX, FENETRE_LOGIQUE, T_MENU_NEW, AFF_VALIDITE_CHOIX,
        MOD_DECLENCHEMENT, T_PAPIER_NEW, T_SORTIE_}},
  };
  // Taken once, before the variants are set: the same rectangles serve all the cases, so the
  // panels must not move with the variant.
  const tPanneauxPrincipale p = RECTS_PAGE_PRINCIPALE();
  for (const Cas& c : cas) {
    // All six settings are written for each case, so nothing carries over from the one before.
    ImprimanteExterne = c.imprimanteExterne;
    CANLIN = c.canlin;
    Config.Valid_Epa_1000 = c.epa;
    Vkr572 = c.vkr572;
    ConfBase.ModeExpert = c.expert;
    Entree_Maximum = static_cast<uint8_t>(c.entrees);
    PAGE_PRINCIPALE();
    EXPECT_EQ(Actions(p.Mode), c.modes) << c.nom;
    EXPECT_EQ(Actions(p.Scope), c.scope) << c.nom;
    const std::vector<Action> toutes = Actions(FenetreTotal);
    for (Action a : c.presents) EXPECT_TRUE(A(toutes, a)) << c.nom;
    for (Action a : c.absents) EXPECT_FALSE(A(toutes, a)) << c.nom;
  }
  // Power analysis: cell (1, 1) opens the analyser set-up; its display key is 11h wide.
  Config.Valid_Epa_1000 = 1;
  // The last case left expert mode on, and an expert page has no T_MENU_NEW key to compare with.
  ConfBase.ModeExpert = 0;
  CANLIN = 0;
  Vkr572 = 0;
  Entree_Maximum = 6;
  PAGE_PRINCIPALE();
  ASSERT_NE(Controle(CONF_EPA), nullptr);
  // Being level with T_MENU_NEW puts it in the middle row, where the channel selection key stands
  // outside power analysis.
  EXPECT_EQ(Controle(CONF_EPA)->Rect.Y, Controle(T_MENU_NEW)->Rect.Y);
  EXPECT_EQ(Controle(MOD_GRAPHE_SCOPE_FT)->Rect.L, 11 * HauteurCarac);
}

// The SENT/PWM mode on a unit with a print head: "Papier" in its cell and the SENT/PWM key in a
// spare cell of its row, left of it, else (the vehicle-bus key there) right of it; only in direct
// mode with both spare cells taken does it take the paper key's cell.
TEST_F(PagePrincipaleTest, SentPwmKeyTakesASpareCellBesidePaper) {
  Vorizivuzor = 1;
  struct Cas {
    const char* nom;
    char canlin, modeAcqui;
    int cote;   // -1 left of "Papier", 1 right of it, 0 in its place
  };
  // The cell left of "Papier" is free unless the vehicle-bus key has it, and the cell right of it
  // is free unless direct mode puts the paper feed key there. Without the bus the key therefore
  // goes left in both modes. With the bus it goes right in memory mode, and in direct mode no
  // spare cell remains.
  for (const Cas& c : {Cas{"memory", 0, 1, -1}, Cas{"direct", 0, 0, -1}, Cas{"memory, vehicle bus", 1, 1, 1},
                       Cas{"direct, vehicle bus", 1, 0, 0}}) {
    CANLIN = c.canlin;
    Config.ModeAcqui = c.modeAcqui;
    PAGE_PRINCIPALE();
    const tControle* sent = Controle(T_FENETRE_VORIZIVUZOR);
    ASSERT_NE(sent, nullptr) << c.nom;
    const tControle* papier = Controle(T_PAPIER_NEW);
    if (c.cote == 0) {
      // The SENT/PWM key has replaced the paper key, so there is no neighbour to compare positions
      // with.
      EXPECT_EQ(papier, nullptr) << c.nom;
      continue;
    }
    ASSERT_NE(papier, nullptr) << c.nom;
    EXPECT_EQ(std::string(papier->Message1), POS_MESS(&M_Papier)) << c.nom;
    EXPECT_EQ(sent->Rect.Y, papier->Rect.Y) << c.nom;
    if (c.cote < 0)
      EXPECT_LT(sent->Rect.X + sent->Rect.L, papier->Rect.X) << c.nom;
    else
      EXPECT_GT(sent->Rect.X, papier->Rect.X + papier->Rect.L) << c.nom;
  }
  CANLIN = 0;
  Config.ModeAcqui = 1;
  Vorizivuzor = 0;
}

TEST_F(PagePrincipaleTest, VehicleBusModeColumnKeepsFiveSlots) {
  const tPanneauxPrincipale p = RECTS_PAGE_PRINCIPALE();
  const int bh = 7 * HauteurCarac / 2;
  // Gives the tops of the mode column's buttons in table order. It reads the live table, so it
  // must run after each page build and its result be kept before the next one.
  auto ys = [&] {
    std::vector<int> out;
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
      const tRectangle& r = TAB_CONTROLE.Controle[i].Rect;
      if (r.X >= p.Mode.X && r.Y >= p.Mode.Y && r.X + r.L <= p.Mode.X + p.Mode.L) out.push_back(r.Y);
    }
    return out;
  };
  PAGE_PRINCIPALE();
  const std::vector<int> sans = ys();
  CANLIN = 1;
  PAGE_PRINCIPALE();
  const std::vector<int> avec = ys();
  ASSERT_EQ(sans.size(), 5u);
  ASSERT_EQ(avec.size(), 4u);
  // The gap is worked out for five buttons and six gaps even when four are shown. Spreading four
  // over the height would give wider gaps and move the buttons whenever the bus option changes.
  const int gap = (p.Mode.H - 5 * bh) / 6;
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(avec[k], p.Mode.Y + gap + k * (bh + gap));
    // The fourth button moves up into the place that power analysis has without the bus, and the
    // fifth slot stays empty.
    EXPECT_EQ(avec[k], sans[k]);
  }
  // The external channels take the cell (0, 2); with them the vehicle-bus key moves to (1, 2).
  ClearCalls();
  Cmd_VoieExterne = 1;
  PAGE_PRINCIPALE();
  EXPECT_EQ(CallCount("AJOUT_TOUCHE_VOIE_EXTERNE"), 1);
  EXPECT_EQ(CallCount("AJOUT_TOUCHE_CANLIN"), 1);
  EXPECT_EQ(Controle(T_PAPIER_NEW), nullptr);
  Cmd_VoieExterne = 0;
}

TEST_F(PagePrincipaleTest, RunningTraceGreysTheIdleOnlyButtonsAndOffersStop) {
  Config.ModeAcqui = 0;
  PAGE_PRINCIPALE();
  // The top byte of a colour is its transparency, so 0 here means a button drawn at full strength.
  for (Action a : {T_MODE_DIRECT, T_MODE_MEMOIRE, T_FICPDF, T_SORTIE_, MOD_DECLENCHEMENT}) {
    ASSERT_NE(Controle(a), nullptr);
    EXPECT_EQ(Controle(a)->Rect.Couleur >> 24, 0u);
  }
  ConfBase.EtatTracer = cTracer_EnCours;
  PAGE_PRINCIPALE();
  for (Action a : {T_MODE_DIRECT, T_MODE_FICHIER, T_MODE_MEMOIRE, MODIF_MODE_EPA, T_MODE_GABARIT,
                   T_FICPDF, T_SORTIE_}) {
    const tControle* c = Controle(a);
    ASSERT_NE(c, nullptr);
    // Greying applies the same transparency of 150 to the fill, the border and the text; checking
    // one alone would miss a button that is half greyed.
    EXPECT_EQ(c->Rect.Couleur >> 24, 150u);
    EXPECT_EQ(c->Rect.CouleurLigne >> 24, 150u);
    EXPECT_EQ(c->CouleurTexte >> 24, 150u);
  }
  // The trigger set-up key is not greyed while the trace runs, unlike the mode keys.
  EXPECT_EQ(Controle(MOD_DECLENCHEMENT)->Rect.Couleur >> 24, 0u);
  EXPECT_EQ(Controle(T_TRACER), nullptr);
  ASSERT_NE(Controle(DEMANDE_ARRET_TRACER_IHM), nullptr);
  // Forcing the trigger makes sense just while one is awaited, so a trace already recording offers
  // the stop key alone.
  EXPECT_EQ(Controle(TRIGGER_MIXTE_IHM_DIRECT_NEW), nullptr);

  // Waiting for the trigger: stop and force-trigger keys share the panel height.
  ConfBase.EtatTracer = cTracer_AttenteDeclenchement;
  PAGE_PRINCIPALE();
  const tRectangle acq = RECTS_PAGE_PRINCIPALE().Acq;
  // Two keys and three margins fill the panel. With a height of 300 and h = 20, each key is (300 -
  // 60) / 2 = 120 high; stop starts 20 below the panel's top and force-trigger 2 * 20 + 120 = 160
  // below it.
  const int h = HauteurCarac, bh = (acq.H - 3 * h) / 2;
  const tControle* arret = Controle(DEMANDE_ARRET_TRACER_IHM);
  const tControle* force = Controle(TRIGGER_MIXTE_IHM_DIRECT_NEW);
  ASSERT_TRUE(arret && force);
  EXPECT_EQ(arret->Rect.Y, acq.Y + h);
  EXPECT_EQ(arret->Rect.H, bh);
  EXPECT_EQ(force->Rect.Y, acq.Y + 2 * h + bh);
  EXPECT_EQ(force->Rect.H, bh);

  // In memory mode a running acquisition keeps the record key.
  ConfBase.EtatTracer = cTracer_Arret;
  // The tracer is stopped and the acquisition alone is active, which is still enough to grey the
  // memory-view key.
  ConfBase.AcquisTrans = cAcqTransAttenteDecl;
  Config.ModeAcqui = 1;
  PAGE_PRINCIPALE();
  EXPECT_NE(Controle(T_TRACER), nullptr);
  EXPECT_EQ(Controle(T_SORTIE_)->Rect.Couleur >> 24, 150u);
}

TEST_F(PagePrincipaleTest, ScriptVisitedCompilesFirstAndRemoteModeHandsBack) {
  // With a script number set, the page opens the compilation window first and leaves its way back
  // in RET_COMPILATION.
  DernierScriptVisite = 3;
  PAGE_PRINCIPALE();
  EXPECT_EQ(CallCount("FENETRE_COMPILATION"), 1);
  EXPECT_EQ(RET_COMPILATION, RETOUR_QUIT_SCRIPT);
  EXPECT_EQ(Entree_Courante, 75);
  // Stands for the end of the compilation. It sets the script number to -1, so the page is then
  // built normally instead of compiling again.
  RETOUR_QUIT_SCRIPT();
  EXPECT_EQ(DernierScriptVisite, -1);
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHMMode);

  ModeRemote = 1;
  // A value the page would replace with cIHMMode if it were built. Finding it unchanged shows that
  // PAGE_PRINCIPALE returned early, although it still cleared SaveFileTexte.
  ContexteIHM.TypeIHM = cIHMMenu;
  Config.SaveFileTexte = 1;
  PAGE_PRINCIPALE();
  EXPECT_EQ(Config.SaveFileTexte, 0);
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHMMenu);
  ModeRemote = 0;
}

// ---- Mode switch ----

struct Champs {
  // The four configuration fields that together make up the mode, compared as one value so that a
  // key which sets its own field but forgets to clear another is caught.
  char acqui, fichier, gabarit, epa;
  bool operator==(const Champs& o) const {
    return acqui == o.acqui && fichier == o.fichier && gabarit == o.gabarit && epa == o.epa;
  }
};
// Filled by position, so the order here must follow the declaration order of Champs.
Champs Lire() { return {Config.ModeAcqui, Config.ModeFichier, Config.ValidGabarit, Config.Valid_Epa_1000}; }

TEST_F(PagePrincipaleTest, ModeKeysSetTheModeFieldsAndOpenTheTriggerPage) {
  struct Cas {
    Action touche;
    Champs attendu;
  };
  for (const Cas& c : {Cas{T_MODE_MEMOIRE, {1, 0, 0, 0}}, Cas{T_MODE_FICHIER, {1, 1, 0, 0}},
                       Cas{T_MODE_GABARIT, {1, 0, 1, 0}}, Cas{T_MODE_DIRECT, {0, 0, 0, 0}}}) {
    // Both flags start on, so each key has to clear those that are not its own. T_MODE_MEMOIRE,
    // for example, must turn file 1 and gabarit 1 into 0 and 0.
    Config.ModeFichier = 1;
    Config.ValidGabarit = 1;
    Config.Valid_Epa_1000 = 0;
    ClearCalls();
    c.touche();
    EXPECT_EQ(Lire(), c.attendu);
    EXPECT_EQ(ContexteIHM.TypeIHM, cIHMDeclench) << "the record set-up window is open";
    EXPECT_EQ(CallCount("MOD_DECLENCHEMENT"), 1);
  }
  // Leaving power analysis: the display comes back to the time chart.
  Config.Valid_Epa_1000 = 1;
  // This and the next three fields start with values a departure from power analysis has to undo;
  // the checks after the call expect cVisuFt and zeros.
  Config.ModeVisuLCD = cVisuXY;
  BaseDeTempsExterne = 1;
  OnAppelFichierEnregistrer = 1;
  ContexteGraphique.TypeAffichageMemoire = 2;
  T_MODE_MEMOIRE();
  EXPECT_EQ(AnciennementEPA, 1);
  EXPECT_EQ(Config.ModeVisuLCD, cVisuFt);
  EXPECT_EQ(Config.Valid_Epa_1000, 0);
  EXPECT_EQ(BaseDeTempsExterne, 0);
  EXPECT_EQ(OnAppelFichierEnregistrer, 0);
  EXPECT_EQ(ContexteGraphique.TypeAffichageMemoire, 0);
  // The block in memory stays valid only when the memory holds one.
  for (int valid : {1234, 0}) {
    ValidMem = valid;
    // Set again on each pass, so a 0 afterwards comes from T_MODE_FICHIER: with ValidMem at 1234
    // the flag stays 1, with 0 it drops.
    Valid_Bloc = 1;
    T_MODE_FICHIER();
    EXPECT_EQ(Valid_Bloc, valid == 1234 ? 1 : 0);
  }
}

TEST_F(PagePrincipaleTest, ModeChangesAreRefusedWhileBusy) {
  Config.ModeAcqui = 0;
  // The first pass has a trace running and no acquisition, the second the reverse, so each state
  // must be enough to refuse on its own.
  for (int etat = 0; etat < 2; ++etat) {
    ConfBase.EtatTracer = etat == 0 ? cTracer_EnCours : cTracer_Arret;
    ConfBase.AcquisTrans = etat == 0 ? cAcquisTransArret : cAcqTransAttenteDecl;
    for (Action a : {T_MODE_MEMOIRE, T_MODE_FICHIER, T_MODE_GABARIT, MODIF_MODE_EPA}) {
      ClearCalls();
      // Cleared before each key, otherwise the notice and the return procedure left by the
      // previous refusal would satisfy the checks.
      TabMessage = nullptr;
      Fonc_Return = nullptr;
      a();
      // Still direct mode with all four fields at 0: the refusal has to come before any field is
      // written.
      EXPECT_EQ(Lire(), (Champs{0, 0, 0, 0}));
      EXPECT_EQ(TabMessage, &Tab_cArTracModFlp);
      EXPECT_EQ(Fonc_Return, PAGE_PRINCIPALE);
      EXPECT_EQ(CallCount("MOD_DECLENCHEMENT") + CallCount("CONF_EPA"), 0);
    }
  }
  // A CAN frame log holding the bus lock refuses with the bus warning.
  ConfBase.EtatTracer = cTracer_Arret;
  ConfBase.AcquisTrans = cAcquisTransArret;
  CANLIN = 1;
  ConfigCANLIN.CANLINSAVECSVPLAY = 1;
  blocagecanlin = 1;
  // Emptied so that a positive width after the call shows that a window was opened.
  FenetreGlobal = {};
  T_MODE_MEMOIRE();
  EXPECT_GT(FenetreGlobal.L, 0);   // the bus warning window
  EXPECT_EQ(Config.ModeAcqui, 0);
  blocagecanlin = 0;
  // The same key with just the lock released goes through, which proves that the lock was the
  // reason for the refusal.
  T_MODE_MEMOIRE();
  EXPECT_EQ(Config.ModeAcqui, 1);
}

TEST_F(PagePrincipaleTest, PowerAnalysisNeedsSuitableInputs) {
  Config.ModeAcqui = 1;
  // The period, the memory and the block are given values that acceptance changes, so the checks
  // after the refusal show that it touched none of them.
  Config.EchantREC = c5usec;
  Config.EchantREC_EPA = c5usec;
  ValidMem = 1234;
  Valid_Bloc = 1;
  Config.TypeDeCarte[0] = 0;   // no board that measures a network
  ClearCalls();
  MODIF_MODE_EPA();
  EXPECT_EQ(TabMessage, &Tab_cModeEPAImpossible);
  EXPECT_EQ(Config.Valid_Epa_1000, 0);
  EXPECT_EQ(Config.ModeAcqui, 1);
  EXPECT_EQ(Config.EchantREC, c5usec);
  EXPECT_EQ(ValidMem, 1234);
  EXPECT_EQ(CallCount("CONF_EPA"), 0);

  // The board type is the one thing changed since the refusal, so it alone decides the outcome
  // here.
  Config.TypeDeCarte[0] = 1;
  ClearCalls();
  MODIF_MODE_EPA();
  EXPECT_EQ(Config.Valid_Epa_1000, 1);
  // Direct mode is left; the re-applied set-up records power analysis to file.
  EXPECT_EQ(Config.ModeAcqui, 1);
  EXPECT_EQ(Config.ModeFichier, 1);
  // 5 us is too fast for power analysis, so both periods are raised to 200 us.
  EXPECT_EQ(Config.EchantREC, c200usec);
  EXPECT_EQ(Config.EchantREC_EPA, c200usec);
  // The stored recording is dropped together with the mode change: both the memory and its block
  // are marked as not valid.
  EXPECT_EQ(ValidMem, 0);
  EXPECT_EQ(Valid_Bloc, 0);
  EXPECT_EQ(CallCount("CONF_EPA"), 1);
  // A slower period is kept.
  Config.EchantREC = c2msec;
  // 2 ms is already slower than the 200 us minimum, so the period is left alone; it is a lower
  // limit and not a fixed value.
  MODIF_MODE_EPA();
  EXPECT_EQ(Config.EchantREC, c2msec);
}

TEST_F(PagePrincipaleTest, NoticeOfTheModeAndExpertRefusal) {
  struct Cas {
    Champs mode;
    const tTabMessage* notice;
  };
  // The rows also fix the order of the tests: power analysis wins over direct mode, and file wins
  // over gabarit when both flags are set. Memory is what remains when no other mode applies.
  for (const Cas& c : {Cas{{0, 0, 0, 1}, &Tab_cMessageEPA}, Cas{{0, 0, 0, 0}, &Tab_cModeDirect},
                       Cas{{1, 1, 1, 0}, &Tab_cModeFichier}, Cas{{1, 0, 1, 0}, &Tab_cModeGabarit},
                       Cas{{1, 0, 0, 0}, &Tab_cModeMemoire}}) {
    Config.ModeAcqui = c.mode.acqui;
    Config.ModeFichier = c.mode.fichier;
    Config.ValidGabarit = c.mode.gabarit;
    Config.Valid_Epa_1000 = c.mode.epa;
    CALCUL_MESSAGE_ACQUIS();
    EXPECT_EQ(TabMessage, c.notice);
  }
  // Outside expert mode the call must return false and show nothing, so the pointer has to stay
  // null.
  TabMessage = nullptr;
  EXPECT_FALSE(TESTER_MODE_EXPERT());
  EXPECT_EQ(TabMessage, nullptr);
  ConfBase.ModeExpert = 1;
  EXPECT_TRUE(TESTER_MODE_EXPERT());
  EXPECT_EQ(TabMessage, &Tab_RetModeExpert);
  EXPECT_EQ(Fonc_Return, PAGE_PRINCIPALE);
}

TEST_F(PagePrincipaleTest, MemoryViewAndChannelSelectionKeys) {
  ConfBase.AcquisTrans = cAcqTransAttenteDecl;
  // The key's own procedure checks for a busy unit and passes on to T_SORTIE just when idle; the
  // recorded call count tells the two apart.
  T_SORTIE_();
  EXPECT_EQ(CallCount("T_SORTIE"), 0);
  EXPECT_EQ(TabMessage, &Tab_cArTracModFlp);
  ConfBase.AcquisTrans = cAcquisTransArret;
  ClearCalls();
  T_SORTIE_();
  EXPECT_EQ(CallCount("T_SORTIE"), 1);

  ClearCalls();
  AFF_VALIDITE_CHOIX();
  // The selection window is handed the configuration's own array of paper flags through this
  // pointer, so its edits go straight to the set-up.
  EXPECT_EQ(OnOffModif, &Config.OnOffPap);
  EXPECT_EQ(Key_OnOff_VL, 1);
  EXPECT_EQ(Key_OnOff_REC, 0);
  EXPECT_EQ(Key_OnOff_Global, 0);
  EXPECT_EQ(Key_OnOff_Fonc, 1);
  EXPECT_EQ(Key_OnOff_Fonc_global, 1);
  EXPECT_EQ(Key_OnOff_Ajout, 1);
  EXPECT_EQ(Key_OnOff_Page, 1);
  EXPECT_EQ(NumeroPageVisuOnOff, 0);
  EXPECT_EQ(Fonc_Return, RETOUR_VALIDITE_CHOIX_MODE);
  const tRectangle g = RECTS_PAGE_PRINCIPALE().Global;
  // The pointer is moved to the middle of the page's overall rectangle before the selection window
  // opens.
  EXPECT_EQ(PositionSourisX, g.X + g.L / 2);
  EXPECT_EQ(PositionSourisY, g.Y + g.H / 2);
  EXPECT_EQ(CallCount("APPEL_MODIF_ONOFF"), 1);

  // Paper feed: the key's beep is cancelled.
  TypeSon = 5;
  ClearCalls();
  T_AVANCE_PAPIER();
  EXPECT_EQ(TypeSon.load(), 0);
}

TEST_F(PagePrincipaleTest, GraphKeysSetTheDisplayMode) {
  Config.ModeVisuLCD = cVisuFt;
  MOD_GRAPHE_SCOPE_XY();
  EXPECT_EQ(Config.ModeVisuLCD, cVisuXY);
  EXPECT_EQ(CallCount("T_GRAPHIQUE"), 1);
  // A frozen display would stay frozen after the change of view, so the key must also clear this
  // flag.
  ContexteGraphique.FreezeEcran = 1;
  MOD_GRAPHE_SCOPE_FT();
  EXPECT_EQ(Config.ModeVisuLCD, cVisuFt);
  EXPECT_EQ(ContexteGraphique.FreezeEcran, 0);
  ClearCalls();
  MOD_GRAPHE_SCOPE_TEXTE();
  EXPECT_EQ(CallCount("AFF_GRA_TEXTE"), 1);
}

}  // namespace
