// Input dispatch on a private Xvfb: XTest presses, holds and sent key events reach the
// controls' callbacks through the same path as the main loop (5 ms tick, X11 pump, dispatch),
// driven by a pump in real time; the screen is read back at coordinates taken from the control
// tables.
#include <gtest/gtest.h>

#include <cairo.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "xvfb_dispatch_fixture.h"
#include "support/ticks.h"
#include "support/xdisplay.h"
#include "ui/fenetres.h"
#include "ui/zones.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

std::vector<std::pair<int, short>> g_actes;   // (VariableIncDec, Cpte_Repeat) per call
unsigned char g_repeat = 0;
int g_appuis = 0;
char g_coche = 0;

void Appui() { ++g_appuis; }
void IncDec() {
  g_actes.emplace_back(VariableIncDec, ContexteIHM.Cpte_Repeat);
  ContexteIHM.Auto_Repeat = g_repeat;
}
void Basculer() {
  g_coche = g_coche ? 0 : 1;
  CHANGE_CAIRO(cCairo_0);
  AFF_CONTROLE(ControleAppuyer);
  cairo_surface_flush(surface[cCairo_0]);
  XFlush(DisplayX11);
}
void Retour() { NoteCall("Retour"); }

// Colours drawn through cairo come one step under the word's channels (channel / 256).
bool Proche(uint32_t a, uint32_t b) {
  for (int k = 0; k < 24; k += 8) {
    const int d = static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF);
    if (d < -1 || d > 1) return false;
  }
  return true;
}
void Annule() { NoteCall("Annule"); }

class DispatchXvfb : public XvfbDispatchTest {
 protected:
  void SetUp() override {
    XvfbDispatchTest::SetUp();
    g_actes.clear();
    g_appuis = 0;
    g_repeat = 0;
    ClearCalls();
    Pump(100);   // the first exposure
  }

  void Click(int x, int y) {
    ASSERT_TRUE(xh::Click(Injector(), x, y));
    Pump(150);
  }
  // Holds the button ms milliseconds at (x, y) while the pump runs.
  void Hold(int x, int y, int ms) {
    std::thread t([&] { xh::HoldButton(Injector(), x, y, ms); });
    Pump(ms + 250);
    t.join();
  }
  static tRectangle Rect(int i) { return TAB_CONTROLE.Controle[i].Rect; }
  void ControlesActifs(char contexte) {
    ContexteIHM.Contexte_Touche = static_cast<tContexte_Touche>(contexte);
    ContexteIHM.ValiditeControleFenetre = cControleActive;
  }
  // Opaque pixels of an icon file equal the screen at (x + i, y + j).
  void IconeAEcran(const char* stem, int x, int y) {
    const std::string chemin = root() + "/root/vkr7395/png/" + stem + ".png";
    cairo_surface_t* s = cairo_image_surface_create_from_png(chemin.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << chemin;
    const int l = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int pas = cairo_image_surface_get_stride(s) / 4;
    const uint32_t* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
    std::vector<uint32_t> ecran;
    XSync(DisplayX11, False);
    ASSERT_TRUE(xh::ReadRegion(Injector(), x, y, l, h, &ecran));
    int opaques = 0;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < l; ++i) {
        const uint32_t p = px[j * pas + i];
        if ((p >> 24) != 0xFF) continue;
        ++opaques;
        ASSERT_EQ(ecran[static_cast<size_t>(j * l + i)], p & 0xFFFFFF)
            << stem << " at " << i << "," << j;
      }
    EXPECT_GT(opaques, 50) << stem;
    cairo_surface_destroy(s);
  }

};

TEST_F(DispatchXvfb, ClickReachesTheButtonAndTheLeftEdgeMisses) {
  ControlesActifs(cTch_Fenetre);
  AJOUT_BUTTON(200, 200, 200, 60, "", Appui);
  const tRectangle r = Rect(0);
  Click(r.X + r.L / 2, r.Y + r.H / 2);
  EXPECT_EQ(g_appuis, 1);
  EXPECT_EQ(TypeSon.load(), 9);
  TypeSon = 0;
  Click(r.X, r.Y + r.H / 2);
  EXPECT_EQ(g_appuis, 1);
  EXPECT_EQ(TypeSon.load(), 0);
}

// A key acted on, then a press read by the very next poll, with no empty read of the pointer in
// between (the periodic one comes every 25 ms; a busy or quick loop polls the queue sooner): the
// press is a new one and acts.
TEST_F(DispatchXvfb, PressRightAfterAKeyActs) {
  ContexteIHM.Contexte_Touche = cValidite_Ihm;
  ContexteIHM.ValiditeControleFenetre = cControleActive;
  AJOUT_BUTTON(200, 200, 200, 60, "", Appui);
  const tRectangle r = Rect(0);
  // One poll and dispatch, without the tick's periodic read of the pointer.
  auto passe = [] {
    AppelClavierX11.store(0);
    AppelTouche.store(0);
    APPEL_X11();
    GERE_TOUCHE();
  };
  auto lire = [&](int evenements) {
    XSync(Injector(), False);
    XSync(DisplayX11, False);
    const long fin = NbEvenementsX11.load() + evenements;
    for (int k = 0; k < 50 && NbEvenementsX11.load() < fin; ++k) passe();
    ASSERT_GE(NbEvenementsX11.load(), fin);
  };
  ClearCalls();
  ASSERT_TRUE(xh::SendKeyPress(Injector(), "VKR7395", 99));
  lire(1);
  ASSERT_EQ(CallCount("INC_TOUCHE"), 1);
  ASSERT_TRUE(xh::Click(Injector(), r.X + r.L / 2, r.Y + r.H / 2));
  lire(2);
  EXPECT_EQ(g_appuis, 1);
  // And a second click right after it, its release read: acts too.
  ASSERT_TRUE(xh::Click(Injector(), r.X + r.L / 2, r.Y + r.H / 2));
  lire(2);
  EXPECT_EQ(g_appuis, 2);
}

TEST_F(DispatchXvfb, CheckBoxPictureFollowsItsState) {
  ControlesActifs(cTch_Fenetre);
  g_coche = 0;
  AJOUT_CHECKBOX(100, 300, &g_coche, 1, nullptr, "Option", Basculer);
  CHANGE_CAIRO(cCairo_0);
  AFF_TOUS_CONTROLES(&TAB_CONTROLE);
  cairo_surface_flush(surface[cCairo_0]);
  XFlush(DisplayX11);
  const tRectangle r = Rect(0);
  IconeAEcran("checkoff", r.X, r.Y);
  Click(r.X + 5, r.Y + r.H / 2);
  EXPECT_EQ(g_coche, 1);
  IconeAEcran("checkon", r.X, r.Y);
}

TEST_F(DispatchXvfb, PopUpButtonsCallTheirFunctions) {
  Fonc_Return = Retour;
  Fonc_Annule = Annule;
  FENETRE_MESSAGE_RETOUR(cFenetreAnnul_valide, "Ligne une\nLigne deux");
  ASSERT_EQ(TAB_CONTROLE.CompteurControle, 2);
  const tRectangle annuler = Rect(0), valider = Rect(1);
  EXPECT_STREQ(TAB_CONTROLE.Controle[1].Message1, "Valider");
  const tRectangle f = FenetreGlobal;
  const int H = HauteurCarac;
  // White body under the buttons; the title band between its blue and white.
  const uint32_t corps = Ecran(f.X + f.L / 2, f.Y + f.H - H / 2);
  EXPECT_TRUE(Proche(corps, 0xFFFFFF)) << xh::FormatRgb(corps);
  const uint32_t bande = Ecran(f.X + 10, f.Y + H / 2);
  EXPECT_GE(bande & 0xFF, 0xFEu) << xh::FormatRgb(bande);
  for (int k : {16, 8}) {
    const uint32_t c = (bande >> k) & 0xFF;
    EXPECT_GE(c, 120u) << xh::FormatRgb(bande);
    EXPECT_LE(c, 255u);
  }

  Click(valider.X + valider.L / 2, valider.Y + valider.H / 2);
  EXPECT_EQ(CallCount("Retour"), 1);
  EXPECT_EQ(CallCount("Annule"), 0);
  ClearCalls();
  FENETRE_MESSAGE_RETOUR(cFenetreAnnul_valide, "Ligne une\nLigne deux");
  Click(annuler.X + annuler.L / 2, annuler.Y + annuler.H / 2);
  EXPECT_EQ(CallCount("Annule"), 1);
  EXPECT_EQ(CallCount("Retour"), 0);
}

TEST_F(DispatchXvfb, HeldPressOnAnIncrementFieldAccelerates) {
  ControlesActifs(cTch_Fenetre);
  AJOUT_CHOIX_INTEGER_INCDEC(300, 400, 200, 40, "Valeur", IncDec);
  const tRectangle r = Rect(0);
  const int y = r.Y + r.H / 2;
  const int haut = r.X + r.L - r.H / 2, bas = r.X + r.L - 3 * r.H / 2;
  CHANGE_CAIRO(cCairo_0);
  AFF_TOUS_CONTROLES(&TAB_CONTROLE);

  g_repeat = 1;
  Hold(haut, y, 600);
  ASSERT_GE(g_actes.size(), 15u);
  ASSERT_LE(g_actes.size(), 28u);
  for (size_t k = 0; k < g_actes.size(); ++k) {
    EXPECT_EQ(g_actes[k].first, 1) << k;
    EXPECT_EQ(g_actes[k].second, k == 0 ? 1 : static_cast<short>(2 * k + 1)) << k;
  }

  // A click: the release is read up to 40 ms after the press, so an accelerating control may
  // see a second poll of it.
  g_actes.clear();
  Click(bas, y);
  ASSERT_GE(g_actes.size(), 1u);
  ASSERT_LE(g_actes.size(), 2u);
  for (const auto& a : g_actes) EXPECT_EQ(a.first, -1);
  g_actes.clear();
  Click(r.X + (r.L - 2 * r.H) / 2, y);   // the label
  EXPECT_TRUE(g_actes.empty());

  g_repeat = 0;
  g_actes.clear();
  Hold(haut, y, 600);
  EXPECT_EQ(g_actes.size(), 1u);
}

TEST_F(DispatchXvfb, KeyAutoRepeatActsOncePerKeyPressEvent) {
  ContexteIHM.Contexte_Touche = cValidite_Ihm;
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(xh::SendKeyPress(Injector(), "VKR7395", 99));
    Pump(100);
  }
  EXPECT_EQ(CallCount("INC_TOUCHE"), 3);
  // Three queued before a pump pass: each is delivered, one a pass, none lost.
  ClearCalls();
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(xh::SendKeyPress(Injector(), "VKR7395", 99));
  XSync(Injector(), False);
  Pump(200);
  EXPECT_EQ(CallCount("INC_TOUCHE"), 3);
}

TEST_F(DispatchXvfb, NoticeBoxOverThePageAndTheAreaPutBack) {
  const uint32_t vert = 0xFF00C000;
  PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE({0, 0, 1280, 800, 0, 0, 0}, cCairo_ZONE_GRAPHIQUE, vert);
  AFF_ZONE_LCD({0, 0, 1280, 800, 0, 0, 0});
  std::string octets;
  for (const char* l : {"Premiere ligne", "Deuxieme", "Troisieme"})
    for (int k = 0; k < 8; ++k) octets += std::string(l) + '\0';
  octets += '\0';
  const tMessage m = {octets.data(), static_cast<uint32_t>(octets.size())};
  const tTabMessage boite = {3, 4, &m};
  TabMessage = &boite;
  VRAI_AFF_MESSAGE(1);
  const tRectangle r = RectAide;
  AFFICH_IMAGE_ZONE(0, 0, 1280, 800);
  const int x = r.X + r.L / 2, y = r.Y + 2;
  EXPECT_TRUE(Proche(Ecran(x, y), 0xDCDCDC)) << xh::FormatRgb(Ecran(x, y));
  EXPECT_EQ(Ecran(r.X - 5, y), 0x00C000u);
  REAFFICHE_WARNING();
  EXPECT_EQ(Ecran(x, y), 0x00C000u) << xh::FormatRgb(Ecran(x, y));
  TabMessage = nullptr;
}

}  // namespace
