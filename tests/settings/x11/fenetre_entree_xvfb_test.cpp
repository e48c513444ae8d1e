// The channel window on a private Xvfb, driven through the main loop's input path by XTest
// presses at the controls' own rectangles: the window frame and the name bar in the trace and
// chart colours, thickness steps, the input-kind window choosing a thermocouple K without
// compensation in Fahrenheit, the guard box during an acquisition with the set-up unchanged, and
// the function section clear of the scale summary in every language.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../ui/x11/xvfb_dispatch_fixture.h"
#include "acquisition/board_tables.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/reticule.h"
#include "settings/entree.h"
#include "settings/etal_deux_points.h"
#include "settings/fenetre_entree.h"
#include "settings/fonction_entree.h"
#include "settings/services.h"
#include "support/boards.h"
#include "support/xdisplay.h"
#include "ui/fenetres.h"
#include "ui/primitives.h"
#include "ui/messages.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

// Colours drawn through cairo come out of its 8-bit rounding one step off at most.
bool Proche(uint32_t a, uint32_t b) {
  for (int k : {0, 8, 16}) {
    const int d = static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF);
    if (d < -1 || d > 1) return false;
  }
  return true;
}

class FenetreEntreeXvfb : public XvfbDispatchTest {
 protected:
  void SetUp() override {
    XvfbDispatchTest::SetUp();
    ConfBase.Langue = 1;
    ConfBase.AcquisTrans = cAcquisTransArret;
    SetBoards({cCarteRapide, cCarteRapide, cCarteJauge, cCarteLente, cCarte1000V});
    for (int c = 0; c < 96; ++c) {
      Config.RangVoie[c] = 10;
      Config.CoeffFoncA[c] = 1;
      Config.CoeffFoncD[c] = 1;
      Config.EpaisseurLCD[c] = 1;
      Config.TrigEnt[c][0] = 1;
      Config.TrigEnt[c][1] = -1;
      Config.ReticEcran.VoieSpecEcran[c] = 1;
    }
    Config.ReticEcran.NombreDEcran = 1;
    Config.CoulFondLCD = 0x00102030;
    Config.CouleurVoie[0] = 0x00E0C000;
    ConfRetic = &Config.ReticEcran;
    for (int c = 0; c < 36; ++c) MOD_TOTAL_ENTREE(static_cast<char>(c));
    Entree_Courante = 0;
    FENETRE_ENTREE();
    Pump(100);
  }
  void TearDown() override {
    xvfb_.SaveScreenIfFailed();
    ConfBase.AcquisTrans = cAcquisTransArret;
    SetBoards({});
    XvfbDispatchTest::TearDown();
  }
  static std::string Libelle(const tControle& c) { return c.Message1[0] != 0 ? c.Message1 : c.Message2; }
  static const tControle* Controle(const std::string& debut) {
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
      if (Libelle(TAB_CONTROLE.Controle[i]).rfind(debut, 0) == 0) return &TAB_CONTROLE.Controle[i];
    return nullptr;
  }
  // A press inside a control: its centre, or dx pixels from its right edge.
  void Presser(const std::string& debut, int depuisDroite = -1) {
    const tControle* c = Controle(debut);
    ASSERT_NE(c, nullptr) << debut;
    const tRectangle r = c->Rect;
    const int x = depuisDroite >= 0 ? r.X + r.L - depuisDroite : r.X + r.L / 2;
    OnVientDappuyerSurLeControle = cAucunControle;
    ASSERT_TRUE(xh::Click(Injector(), x, r.Y + r.H / 2));
    // Waits for the press to reach a control (the dispatch records which), not for a time.
    for (int i = 0; i < 400 && OnVientDappuyerSurLeControle == cAucunControle; ++i) Pump(25);
    ASSERT_NE(OnVientDappuyerSurLeControle, cAucunControle) << debut;
    Pump(25);
  }
  uint32_t Pixel(int x, int y) {
    std::vector<uint32_t> p;
    XSync(DisplayX11, False);
    EXPECT_TRUE(xh::ReadRegion(Injector(), x, y, 1, 1, &p));
    return p.empty() ? 0 : p[0] & 0xFFFFFF;
  }
};

TEST_F(FenetreEntreeXvfb, FrameNameBarAndThickness) {
  xvfb_.SaveScreen("window");
  const int h = HauteurCarac;
  // The window's body colour just inside its left edge, below the title band.
  EXPECT_TRUE(Proche(Pixel(MaxEcranX / 4 - 5 + h / 2, FinStatusY + 3 * h),
                     COULEUR_FOND_FENETRE_AVEC_BANDEAU() & 0xFFFFFF));
  // The name bar: chart background at its left end (no text there).
  const int xi = MaxEcranX / 4 - 5 + h;
  EXPECT_TRUE(Proche(Pixel(xi + 2, FinStatusY + 2 * h + 2 * h + 2), 0x102030u));
  // The copy button's face, right of the summary.
  const tControle* copie = Controle("Copy");
  ASSERT_NE(copie, nullptr);
  EXPECT_TRUE(Proche(Pixel(copie->Rect.X + copie->Rect.L - 4, copie->Rect.Y + copie->Rect.H / 2),
                     COULEUR_FOND_FENETRE_RADIO()));
  // Thickness: the upper square steps up, to 8 at most.
  for (int i = 0; i < 9; ++i) Presser("Thickness", h / 2);
  EXPECT_EQ(Config.EpaisseurLCD[0], 8);
  Presser("Thickness", 3 * h / 2 + h / 4);
  EXPECT_EQ(Config.EpaisseurLCD[0], 7);
}

TEST_F(FenetreEntreeXvfb, ThermocoupleChosenInTheKindWindow) {
  Presser("Modify");
  ASSERT_NE(Controle("Thermocouple"), nullptr);
  Presser("Thermocouple");
  EXPECT_EQ(Config.TypeEntree[0], cThermocouple);
  Presser("K");
  Presser("No Compensation");
  Presser("Fahrenheit");
  xvfb_.SaveScreen("thermocouple");
  Presser("Return");
  EXPECT_EQ(Config.Thermocouple[0], 1);
  EXPECT_EQ(Config.Compense[0], 1);
  EXPECT_EQ(Config.TypeTemperature[0], 1);
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHMEntree_New);
  EXPECT_NE(Controle("Modify"), nullptr) << "the channel window is back";
}

TEST_F(FenetreEntreeXvfb, GuardDuringAnAcquisition) {
  ConfBase.AcquisTrans = static_cast<tAcquisTrans>(2);
  const tConfig_7381_1 avant = Config;
  TabMessage = nullptr;
  Presser("Modify");
  EXPECT_EQ(TabMessage, &Tab_cArTracModFlp);
  EXPECT_EQ(std::memcmp(&Config, &avant, sizeof Config), 0);
}

bool Recouvre(const tRectangle& a, const tRectangle& b) {
  return a.X < b.X + b.L && b.X < a.X + a.L && a.Y < b.Y + b.H && b.Y < a.Y + a.H;
}

// A channel with a function: its function section and the scale summary share the window's
// lower part. In every language, for a unit change (with its calibration button), two, three
// and four coefficients, and without function, with and without the annotation row above it: no
// control reaches into the summary, and none of the function section runs past the window's
// inner edge or covers another control.
TEST_F(FenetreEntreeXvfb, FunctionSectionClearOfTheSummaryInEveryLanguage) {
  void (*const section[])() = {APPEL_CHG_FONCTION_ENTREE, APPEL_ETALONNAGE_ENTREE, APPEL_CHG_UNITE_ENTREE,
                               APPEL_CHG_FORMAT_ENTREE,   APPEL_CHG_COEFA,          APPEL_CHG_COEFB,
                               APPEL_CHG_COEFC,           APPEL_CHG_COEFD,          APPEL_CHG_COEFX1,
                               APPEL_CHG_COEFY1,          APPEL_CHG_COEFX2,         APPEL_CHG_COEFY2};
  auto deLaSection = [&](const tControle& c) {
    for (auto f : section)
      if (c.Appuie == f) return true;
    return false;
  };
  std::memcpy(Config.UnitFonc[0], "rpm   ", 6);
  for (const char annotation : {0, 1})
    for (int langue = 0; langue < 8; ++langue)
      for (const char kind : {0, 1, 2, 4, 6}) {
        Config.AnnotReglable = annotation;
        ConfBase.Langue = static_cast<char>(langue);
        Config.TypeFonction[0] = kind;
        FENETRE_ENTREE();
        const std::string cas = "language " + std::to_string(langue) + ", kind " + std::to_string(kind) +
                                (annotation ? ", annotation row" : "");
        const int droite = RectFenetreEntree.X + RectFenetreEntree.L - HauteurCarac;
        int vus = 0;
        for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
          const tControle& a = TAB_CONTROLE.Controle[i];
          if (a.ValiditeAffichage != 1) continue;
          if (deLaSection(a)) ++vus;
          EXPECT_FALSE(Recouvre(a.Rect, RectEntree)) << cas << ": \"" << Libelle(a) << "\" in the summary";
          if (deLaSection(a)) {
            EXPECT_LE(a.Rect.X + a.Rect.L, droite) << cas << ": \"" << Libelle(a) << "\"";
          }
          for (int j = i + 1; j < TAB_CONTROLE.CompteurControle; ++j) {
            const tControle& b = TAB_CONTROLE.Controle[j];
            if (b.ValiditeAffichage == 1 && (deLaSection(a) || deLaSection(b))) {
              EXPECT_FALSE(Recouvre(a.Rect, b.Rect)) << cas << ": \"" << Libelle(a) << "\" over \"" << Libelle(b) << "\"";
            }
          }
        }
        // The kind button; the unit and format with a function; its coefficients or points.
        const int attendus[] = {1, 8, 5, 6, 7};
        EXPECT_EQ(vus, attendus[kind == 0 ? 0 : kind == 1 ? 1 : kind == 2 ? 2 : kind == 4 ? 3 : 4]) << cas;
      }
  xvfb_.SaveScreen("function-section");
  Config.AnnotReglable = 0;
  Config.TypeFonction[0] = 0;
  ConfBase.Langue = 1;
}

}  // namespace
