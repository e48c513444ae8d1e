// Calibration pages on a private Xvfb, driven through the main loop's input path by XTest
// presses at the controls' own rectangles: the adjustment page's window and groups (touch
// panel, electrical, mechanical with and without the grey level), its refusal during an
// acquisition, the mechanical save, the electrical page's coefficient table after a run, and
// the sensor picker's buttons by the page it was opened from. Pixels are sampled at computed
// points on fills, never on glyphs.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../../ui/x11/xvfb_dispatch_fixture.h"
#include "acquisition/board_tables.h"
#include "acquisition/coef_ent.h"
#include "acquisition/vareepr.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/clock.h"
#include "paper/ajustage_meca.h"
#include "paper/services.h"
#include "settings/capteurs.h"
#include "settings/coef_affichage.h"
#include "settings/etal_deux_points.h"
#include "settings/etalonnage.h"
#include "settings/page_etalonnage.h"
#include "settings/services.h"
#include "remote/var_itf.h"
#include "support/boards.h"
#include "support/canned.h"
#include "support/xdisplay.h"
#include "ui/controles.h"
#include "ui/fenetre_options.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/menu_fi.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

bool Proche(uint32_t a, uint32_t b) {
  for (int k : {0, 8, 16}) {
    const int d = static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF);
    if (d < -1 || d > 1) return false;
  }
  return true;
}

// Share of the opaque pixels of a picture file that the screen shows at (x, y), each within 2.
double PartIconeAEcran(Display* dpy, const std::string& chemin, int x, int y) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(chemin.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return -1;
  }
  const int l = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int pas = cairo_image_surface_get_stride(s) / 4;
  const uint32_t* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
  std::vector<uint32_t> ecran;
  int opaques = 0, egaux = 0;
  if (xh::ReadRegion(dpy, x, y, l, h, &ecran))
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < l; ++i) {
        const uint32_t p = px[j * pas + i];
        if ((p >> 24) != 0xFF) continue;
        ++opaques;
        uint32_t e = ecran[static_cast<size_t>(j * l + i)];
        bool proche = true;
        for (int k : {0, 8, 16}) {
          const int d = static_cast<int>((e >> k) & 0xFF) - static_cast<int>((p >> k) & 0xFF);
          proche = proche && d >= -2 && d <= 2;
        }
        egaux += proche;
      }
  cairo_surface_destroy(s);
  return opaques > 50 ? static_cast<double>(egaux) / opaques : -1;
}

// What the first sleep of a measurement saw on the screen: the wait box's icon place holding
// the hourglass (share of its pixels), and the same for the warning icon.
struct VuPendantAttente {
  Display* dpy = nullptr;
  std::string racine;
  int x = 0, y = 0;
  int boiteX = 0, boiteL = 0;
  double sablier = -2, attention = -2;
  ScopedXvfb* xvfb = nullptr;
};
VuPendantAttente g_vu;

// What the calibration run showed while it waited: the box of TabMessage at RectAide, its blue
// band at the top and its white body at the bottom left.
struct BoiteVue {
  const tTabMessage* message = nullptr;
  uint32_t bande = 0, corps = 0;
  bool vue = false;
};
BoiteVue g_boite;

void RegarderBoite(int64_t us) {
  if (!g_boite.vue && TabMessage == g_boite.message) {
    XSync(DisplayX11, False);
    std::vector<uint32_t> p;
    if (xh::ReadRegion(g_vu.dpy, RectAide.X + RectAide.L / 2, RectAide.Y + 3, 1, 1, &p)) g_boite.bande = p[0];
    if (xh::ReadRegion(g_vu.dpy, RectAide.X + 4, RectAide.Y + RectAide.H - 2, 1, 1, &p)) g_boite.corps = p[0];
    g_boite.vue = true;
  }
  AdvanceManualClock(us);
}

void RegarderPendantAttente(int64_t us) {
  if (g_vu.sablier < -1) {
    XSync(DisplayX11, False);
    // The box's icon place: a height inside its upper-left corner.
    if (g_vu.xvfb) g_vu.xvfb->SaveScreen("two-point-wait");
    g_vu.boiteX = FenetreGlobal.X;
    g_vu.boiteL = FenetreGlobal.L;
    g_vu.x = FenetreGlobal.X + HauteurCarac;
    g_vu.y = FenetreGlobal.Y + HauteurCarac;
    g_vu.sablier = PartIconeAEcran(g_vu.dpy, g_vu.racine + "/root/vkr7395/png/sablier.png", g_vu.x, g_vu.y);
    g_vu.attention = PartIconeAEcran(g_vu.dpy, g_vu.racine + "/root/vkr7395/png/attention.png", g_vu.x, g_vu.y);
  }
  AdvanceManualClock(us);
}

class EtalonnageXvfb : public XvfbDispatchTest {
 protected:
  void SetUp() override {
    XvfbDispatchTest::SetUp();
    ConfBase.Langue = 1;
    ConfBase.AcquisTrans = cAcquisTransArret;
    SetBoards({cCarteRapide, cCarteRapide, cCarteJauge, cCarteLente, cCarte1000V});   // 36 inputs
    Enregistreur = 1;
    ImprimanteExterne = 0;
    Appareil_VKR7396 = 0;
    PossibleEtalTete = 0;
    ConfApp = tConfApp{};
    std::filesystem::create_directories(root() + "/root/vkr7395/zudazi");
  }
  void TearDown() override {
    xvfb_.SaveScreenIfFailed();
    ConfBase.AcquisTrans = cAcquisTransArret;
    PossibleEtalTete = 0;
    Enregistreur = 0;
    TabMessage = nullptr;
    SetBoards({});
    XvfbDispatchTest::TearDown();
  }
  static std::string Libelle(const tControle& c) { return c.Message1[0] != 0 ? c.Message1 : c.Message2; }
  static const tControle* Controle(const std::string& debut) {
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
      if (Libelle(TAB_CONTROLE.Controle[i]).rfind(debut, 0) == 0) return &TAB_CONTROLE.Controle[i];
    return nullptr;
  }
  static int Champs() {
    int n = 0;
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) n += TAB_CONTROLE.Controle[i].type == cControleIncInteger;
    return n;
  }
  void Presser(const tControle* c, int depuisDroite = -1) {
    ASSERT_NE(c, nullptr);
    const tRectangle r = c->Rect;
    const int x = depuisDroite >= 0 ? r.X + r.L - depuisDroite : r.X + r.L / 2;
    OnVientDappuyerSurLeControle = cAucunControle;
    ASSERT_TRUE(xh::Click(Injector(), x, r.Y + r.H / 2));
    for (int i = 0; i < 400 && OnVientDappuyerSurLeControle == cAucunControle; ++i) Pump(25);
    ASSERT_NE(OnVientDappuyerSurLeControle, cAucunControle);
    Pump(25);
  }
  uint32_t Pixel(int x, int y) {
    std::vector<uint32_t> p;
    XSync(DisplayX11, False);
    EXPECT_TRUE(xh::ReadRegion(Injector(), x, y, 1, 1, &p));
    return p.empty() ? 0 : p[0] & 0xFFFFFF;
  }
  // The coefficient panel's fill inside its upper-left corner, the first offset cell of the
  // voltage table (channel 1, range 0), and the cell beside it (range 1). The panel lies in the
  // page's centre, right of the bargraph column (a quarter of the screen): left of it, no fill.
  void VerifierTable(uint32_t premiere, uint32_t seconde) {
    const int h = HauteurCarac;
    const int x0 = MaxEcranX / 4;
    const uint32_t fill = Pixel(x0 + 4, MaxEcranY - 24 * h + 4);
    EXPECT_TRUE(Proche(fill, COULEUR_FOND_MESSAGE() & 0xFFFFFF)) << xh::FormatRgb(fill);
    const uint32_t gauche = Pixel(x0 - 8, MaxEcranY - 24 * h + 4);
    EXPECT_FALSE(Proche(gauche, COULEUR_FOND_MESSAGE() & 0xFFFFFF)) << "the panel runs under the bargraph column";
    // Rows: the channel line, then "Offsets :", then the first row (steps of the page font).
    const int police = PoliceCourante;
    const int y = MaxEcranY - 15 * h + h + h / 2 + h;
    CHANGE_POLICE(23);
    const int ht = HauteurCarac;
    const int xc = x0 + h + LongMessX("  1mV =");
    const int pas = LongMessX("000000 ");
    CHANGE_POLICE(police);
    const uint32_t a = Pixel(xc + 2, y + ht / 2), b = Pixel(xc + pas + 2, y + ht / 2);
    EXPECT_TRUE(Proche(a, premiere & 0xFFFFFF)) << xh::FormatRgb(a);
    EXPECT_TRUE(Proche(b, seconde & 0xFFFFFF)) << xh::FormatRgb(b);
  }
  // The adjustment window: 30 heights wide, 30 high (23 with only an external printer), centred.
  tRectangle Fenetre() const {
    const int h = HauteurCarac;
    const int haut = (ImprimanteExterne == 1 && Enregistreur == 0 ? 23 : 30) * h;
    return {static_cast<short>((MaxEcranX - 30 * h) / 2),
            static_cast<short>(FinStatusY + (MaxEcranY - FinStatusY - haut) / 2), static_cast<short>(30 * h),
            static_cast<short>(haut), 0, 0, 0};
  }
};

TEST_F(EtalonnageXvfb, AdjustmentPageGroupsAndMechanicalAdjustment) {
  APPEL_ETALONNAGE_();
  Pump(50);
  xvfb_.SaveScreen("adjustment");
  const int h = HauteurCarac;
  const tRectangle f = Fenetre();
  EXPECT_EQ(OnEstDansLaPageEtalonnage, 1);
  // The window body just inside its left edge, half-way down; the page outside it.
  const uint32_t fond = COULEUR_FOND_FENETRE_AVEC_BANDEAU() & 0xFFFFFF;
  EXPECT_TRUE(Proche(Pixel(f.X + 3, f.Y + f.H / 2), fond));
  EXPECT_TRUE(Proche(Pixel(f.X + 3, f.Y + f.H - h), fond));
  EXPECT_FALSE(Proche(Pixel(f.X - 4, f.Y + f.H / 2), fond));
  ASSERT_NE(Controle("setting"), nullptr);
  ASSERT_NE(Controle("Reload"), nullptr);
  ASSERT_NE(Controle("Calibration Offset"), nullptr);
  ASSERT_NE(Controle("CAL"), nullptr);
  ASSERT_NE(Controle("Save : "), nullptr);
  // The mechanical group: one field (feed) without the service key.
  EXPECT_EQ(Champs(), 1);
  const tControle* avance = nullptr;
  for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
    if (TAB_CONTROLE.Controle[i].type == cControleIncInteger) avance = &TAB_CONTROLE.Controle[i];
  ASSERT_NE(avance, nullptr);
  // Where the grey-level field would stand, two heights below: the group's fill.
  const int xg = avance->Rect.X + avance->Rect.L / 2;
  const int yg = avance->Rect.Y + 2 * h + avance->Rect.H / 2;
  EXPECT_FALSE(Proche(Pixel(xg, yg), 0xFFFFFF));

  // "+" at 300 stays 300 (the upper square, half a height from the right edge).
  ConfApp.ReglageMoteur = 300;
  Presser(avance, h / 2);
  EXPECT_EQ(ConfApp.ReglageMoteur, 300);
  ConfApp.ReglageMoteur = -300;
  APPEL_ETALONNAGE_();
  Pump(25);
  for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
    if (TAB_CONTROLE.Controle[i].type == cControleIncInteger) avance = &TAB_CONTROLE.Controle[i];
  Presser(avance, 3 * h / 2 + h / 4);
  EXPECT_EQ(ConfApp.ReglageMoteur, -300);

  // After the service key the grey-level field is there, white.
  T_MECA();
  Pump(25);
  xvfb_.SaveScreen("grey-level");
  EXPECT_EQ(Champs(), 2);
  EXPECT_TRUE(Proche(Pixel(xg, yg), 0xFFFFFF));

  // "Save : " writes the device record.
  ConfApp.ReglageMoteur = 42;
  Presser(Controle("Save : "));
  EXPECT_TRUE(std::filesystem::exists(root() + "/root/vkr7395/zudazi/recappnew"));

  // "Calibration / Offset": the ground box lists the recording set's inputs.
  VIDE_ONOFF(&Config.OnOffPap);
  AJOUT_ONOFF(&Config.OnOffPap, 0);
  AJOUT_ONOFF(&Config.OnOffPap, 7);
  APPEL_ETALONNAGE_();
  Pump(25);
  Presser(Controle("Calibration Offset"));
  const std::string boite = DERNIER_MESSAGE_RETOUR();
  EXPECT_EQ(boite.rfind("Ground\nall selected input\n", 0), 0u) << boite;
  char a1[16], b2[16];
  Mess_Voie(a1, 0);
  Mess_Voie(b2, 7);
  EXPECT_NE(boite.find(std::string(a1) + ", " + b2), std::string::npos) << boite;

  // The touch-panel tool is journalled, never run.
  APPEL_ETALONNAGE_();
  Pump(25);
  Presser(Controle("setting"));
  bool vu = false;
  for (const std::string& l : ReadJournal()) vu = vu || l.find("/usr/bin/vUdize CAL") != std::string::npos;
  EXPECT_TRUE(vu);
}

TEST_F(EtalonnageXvfb, VariantWithoutTouchPanelAndRefusalDuringAnAcquisition) {
  Appareil_VKR7396 = 1;
  APPEL_ETALONNAGE_();
  Pump(25);
  EXPECT_EQ(Controle("setting"), nullptr);
  ASSERT_NE(Controle("CAL"), nullptr);
  Appareil_VKR7396 = 0;

  OnEstDansLaPageEtalonnage = 0;
  ConfBase.AcquisTrans = static_cast<tAcquisTrans>(2);
  TabMessage = nullptr;
  APPEL_ETALONNAGE_();
  Pump(25);
  EXPECT_NE(TabMessage, nullptr) << "the stop-first box";
  EXPECT_EQ(OnEstDansLaPageEtalonnage, 0);
}

TEST_F(EtalonnageXvfb, ElectricalPageShowsTheChannelsCoefficientTable) {
  for (int c = 0; c < 36; ++c) Config.RangVoie[c] = 10;
  VIDE_ONOFF(&Config.OnOffPap);
  for (int c = 0; c < 36; ++c) AJOUT_ONOFF(&Config.OnOffPap, c);
  ChoixElecV = cEtalGain;
  ChoixNbEntEtalonne = 1;
  EntreeEtalonne = 1;
  TensionV = 11;   // "1 V"
  T_ETAL_T();
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHMEtalonnage);
  // 36 inputs: the "Others" key is on the first line.
  bool autres = false;
  for (int k = 0; k < cNbToucheLigne; ++k) {
    const tF_MENU_FAR* t = Tab_Menu_Fi[k];
    autres = autres || (t != nullptr && t->Appuie == AUTRE_VOIE_ETAL);
  }
  EXPECT_TRUE(autres);
  EXPECT_FLOAT_EQ(AncienDecalage, 0);

  APPEL_ETALONNAGE();
  EXPECT_EQ(AppelEtal.load(), 1);
  CoefEnt[1].Offset[0] = 7000;   // out of its limits: a yellow cell
  CoefEnt[1].Offset[1] = 12;
  AppelEtal = 0;
  T_ETAL();
  AttenteAffCoef.store(0);
  AFF_COEFFICIENT();
  Pump(25);
  xvfb_.SaveScreen("table");
  // The first offset cell ("  7000": two blanks first) on yellow, the one beside it ("    12",
  // in range) on the panel's fill.
  VerifierTable(YELLOW, COULEUR_FOND_MESSAGE());
}

TEST_F(EtalonnageXvfb, ElectricalPageKeysRunAndSaveAGainCalibration) {
  for (int c = 0; c < 36; ++c) Config.RangVoie[c] = 10;
  VIDE_ONOFF(&Config.OnOffPap);
  for (int c = 0; c < 36; ++c) AJOUT_ONOFF(&Config.OnOffPap, c);
  ChoixElecV = cEtalPT100;
  ChoixNbEntEtalonne = 0;
  EntreeEtalonne = 0;
  TensionV = 0;
  InstallManualClock();   // the run's waits take no real time
  // Opened as on the configuration page: the options window, then its adjustment row.
  APPEL_FENETRE_OPTION();
  Pump(25);
  APPEL_ETALONNAGE_();
  Pump(25);
  const tRectangle f = Fenetre();
  Presser(Controle("CAL"));
  ASSERT_EQ(ContexteIHM.TypeIHM, cIHMEtalonnage);
  ASSERT_NE(PtrLigneIHM, nullptr);
  // The page replaces both windows: just inside the adjustment window's right edge above the
  // coefficient panel, and right of it inside the options window, the page's background shows.
  Pump(25);
  xvfb_.SaveScreen("electrical-page");
  for (const auto& [x, y] : {std::pair<int, int>{f.X + f.L - 6, f.Y + 8 * HauteurCarac}, {cDebToucheMenu - 20, 450}}) {
    const uint32_t p = Pixel(x, y);
    EXPECT_TRUE(Proche(p, cCoulFondCentre & 0xFFFFFF)) << x << "," << y << ": " << xh::FormatRgb(p);
  }
  const int K = HAUTEUR_TOUCHE_MENU();
  // The key of the current line at that index, pressed in the soft-key column.
  auto touche = [&](int key) {
    int slot = -1;
    for (int s = 0; s < cNbSlot && slot < 0; ++s)
      if (Tab_Touche_Men[s] == key) slot = s;
    ASSERT_GE(slot, 0) << "key " << key;
    ASSERT_TRUE(xh::Click(Injector(), 1170, (slot + 1) * K + K / 2));
    Pump(150);
  };
  auto ligne = [&](int l) {
    for (int k = 0; k < 8 && PtrLigneIHM->CursLigne != l; ++k) {
      ASSERT_TRUE(xh::TapKeycode(Injector(), PtrLigneIHM->CursLigne < l ? 116 : 111));
      Pump(150);
    }
    ASSERT_EQ(PtrLigneIHM->CursLigne, l);
  };
  // "Type :": the first press takes the cursor, each further one steps to the next kind.
  ligne(0);
  for (int k = 0; k < 8 && ChoixElecV != cEtalGain; ++k) touche(0);
  ASSERT_EQ(ChoixElecV, cEtalGain);
  // "Only 1 channel" toggles at once; the channel key then comes, and 36 inputs bring "Others".
  touche(1);
  ASSERT_EQ(ChoixNbEntEtalonne, 1);
  bool autres = false;
  for (int k = 0; k < cNbToucheLigne; ++k)
    autres = autres || (Tab_Menu_Fi[k] != nullptr && Tab_Menu_Fi[k]->Appuie == AUTRE_VOIE_ETAL);
  EXPECT_TRUE(autres);
  for (int k = 0; k < 4 && EntreeEtalonne != 1; ++k) touche(2);
  ASSERT_EQ(EntreeEtalonne, 1);
  // The step "1 V" on the next line, then "Modify": the box asking for the voltage.
  ligne(1);
  for (int k = 0; k < 30 && TensionV != 11; ++k) touche(0);
  ASSERT_EQ(TensionV, 11);
  touche(1);
  ASSERT_EQ(TabMessage, &Tab_Gain);
  xvfb_.SaveScreen("electrical-apply");
  // "Validate": the run, under "Calibration in progress" (its frame sampled while it waits).
  g_vu = VuPendantAttente{};
  g_vu.dpy = Injector();
  g_boite = BoiteVue{};
  g_boite.message = &Tab_EtalEnCours;
  SetManualSleepHook(RegarderBoite);
  Presser(Controle("Validate"));
  SetManualSleepHook(nullptr);
  EXPECT_TRUE(g_boite.vue);
  const int rb = (g_boite.bande >> 16) & 0xFF, bb = g_boite.bande & 0xFF;
  EXPECT_GT(bb, rb + 40) << xh::FormatRgb(g_boite.bande);
  EXPECT_TRUE(Proche(g_boite.corps, 0xFFFFFF)) << xh::FormatRgb(g_boite.corps);
  EXPECT_EQ(AppelEtal.load(), 1);
  // The housekeeping pass shows the page again, with channel 1's table in the sunken panel.
  AppelEtal = 0;
  T_ETAL();
  Pump(25);
  // The gain run left the offsets alone: one made out of its limits shows on yellow.
  CoefEnt[1].Offset[0] = 7000;
  CoefEnt[1].Offset[1] = 12;
  AttenteAffCoef.store(0);
  AFF_COEFFICIENT();
  Pump(25);
  xvfb_.SaveScreen("electrical-table");
  VerifierTable(YELLOW, COULEUR_FOND_MESSAGE());
  // "Save" on the last line, confirmed: "Storage in progress", then the page again.
  ligne(3);
  touche(0);
  ASSERT_EQ(TabMessage, &Tab_SauveEtal);
  g_boite = BoiteVue{};
  g_boite.message = &Tab_SauvEnCours;
  SetManualSleepHook(RegarderBoite);
  Presser(Controle("Validate"));
  SetManualSleepHook(nullptr);
  InstallRealClock();
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHMEtalonnage);
  EXPECT_EQ(ContexteIHM.Contexte_Touche, cValidite_Ihm);
  EXPECT_EQ(TabMessage, nullptr);
}

TEST_F(EtalonnageXvfb, TwoPointWindowAndItsWaitBoxWithTheHourglass) {
  Entree_Courante = 2;
  Config.TypeFonction[2] = cChangUnit;
  Config.CoeffFoncC[2] = 0;
  Config.CoeffFoncD[2] = 100;
  APPEL_ETALONNAGE_ENTREE();
  Pump(25);
  xvfb_.SaveScreen("two-point");
  // 30 x 14 heights centred below the status line: its body inside each edge, not outside.
  const int h = HauteurCarac;
  const int x = (MaxEcranX - 30 * h) / 2, y = FinStatusY + (MaxEcranY - FinStatusY - 14 * h) / 2;
  const int l = 30 * h, H = 14 * h;
  const uint32_t fond = COULEUR_FOND_FENETRE_AVEC_BANDEAU() & 0xFFFFFF;
  for (auto [px, py] : {std::pair<int, int>{x + 3, y + H / 2}, {x + l - 4, y + H / 2}, {x + l / 2, y + H - 4}})
    EXPECT_TRUE(Proche(Pixel(px, py), fond)) << px << "," << py;
  for (auto [px, py] : {std::pair<int, int>{x - 4, y + H / 2}, {x + l + 4, y + H / 2}, {x + l / 2, y + H + 4}})
    EXPECT_FALSE(Proche(Pixel(px, py), fond)) << px << "," << py;
  // Two framed rows on the centre colour, 4 heights each, the window's body between them.
  const uint32_t centre = cCoulFondCentre & 0xFFFFFF;
  const int y1 = y + 2 * h + h / 2, y2 = y1 + 5 * h + h / 2;
  EXPECT_TRUE(Proche(Pixel(x + l - 3 * h / 2, y1 + 2 * h), centre));
  EXPECT_TRUE(Proche(Pixel(x + l - 3 * h / 2, y2 + 2 * h), centre));
  EXPECT_TRUE(Proche(Pixel(x + l - 3 * h / 2, y1 + 4 * h + 3 * h / 4), fond));
  // Each row's "Range" button and the window's "Return".
  int boutons = 0;
  for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
    const tControle& c = TAB_CONTROLE.Controle[i];
    boutons += c.Appuie == VALID_INIT_COEF || c.Appuie == VALID_INIT_COEF_max || c.Appuie == FENETRE_ENTREE;
  }
  EXPECT_EQ(boutons, 3);

  // The measurement shows "Wait calibration" with the hourglass at the box's icon place while
  // it waits (virtual time: the first sleep looks at the screen).
  const std::string texte = POS_MESS(&M_AttenteEtal);
  g_vu = VuPendantAttente{};
  g_vu.dpy = Injector();
  g_vu.racine = root();
  g_vu.xvfb = &xvfb_;
  InstallManualClock();
  SetManualSleepHook(RegarderPendantAttente);
  VALID_INIT_COEF();
  SetManualSleepHook(nullptr);
  InstallRealClock();
  EXPECT_EQ(DERNIER_MESSAGE_RETOUR(), texte);
  // The box is centred on the screen.
  EXPECT_NEAR(g_vu.boiteX + g_vu.boiteL / 2, MaxEcranX / 2, 1);
  EXPECT_GT(g_vu.sablier, 0.98) << g_vu.sablier;
  EXPECT_LT(g_vu.attention, 0.5) << g_vu.attention;
}

TEST_F(EtalonnageXvfb, SensorPickerOffersTheSensorButtonsOnlyFromTheChannelWindow) {
  Entree_Courante = 2;
  ContexteIHM.TypeIHM = cIHMEntree_New;
  FENETRE_CAPTEUR();
  Pump(25);
  xvfb_.SaveScreen("picker");
  // The three sensor keys: "Sensor" over their second line, their picture on screen beside.
  struct Capteur {
    const char* ligne2;
    tPNG* icone;
    const char* fichier;
  };
  const Capteur capteurs[] = {{"0-10V", &XIconecapteur010, "capteur010"},
                              {"4-20mA", &XIconecapteurshunt, "capteurshunt"},
                              {"logarithmic", &XIconecapteurlog, "capteurlog"}};
  auto touche = [](const char* ligne2) -> const tControle* {
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
      if (std::string(TAB_CONTROLE.Controle[i].Message1) == "Sensor" &&
          std::string(TAB_CONTROLE.Controle[i].Message2) == ligne2)
        return &TAB_CONTROLE.Controle[i];
    return nullptr;
  };
  for (const Capteur& c : capteurs) {
    SCOPED_TRACE(c.ligne2);
    const tControle* k = touche(c.ligne2);
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->Icone, c.icone);
    CHARGER_ICONE(c.icone);
    ASSERT_GT(c.icone->L, 0);
    const int w = std::max(LongMessX("Sensor"), LongMessX(c.ligne2));
    const int m = std::max(1, (k->Rect.L - c.icone->L - w) / 3);
    EXPECT_GT(PartIconeAEcran(Injector(), root() + "/root/vkr7395/png/" + c.fichier + ".png", k->Rect.X + m,
                              k->Rect.Y + (k->Rect.H - c.icone->H) / 2),
              0.9);
  }
  EXPECT_NE(Controle("MK320"), nullptr);
  EXPECT_NE(Controle("3000 A"), nullptr);
  Config.Dc_Rms_DI[2] = 1;
  Presser(Controle("MK320"));
  EXPECT_EQ(TabMessage, &Tab_Change_Capteur);
  EXPECT_EQ(PinceChoix, 7);
  APPEL_CHOIX_PINCE();
  EXPECT_FLOAT_EQ(Config.RangVoie[2], 5);
  EXPECT_EQ(Config.PositionEcran[2], -100);

  // Each sensor key, confirmed, sets the channel up as its row says.
  struct Reglage {
    const char* ligne2;
    int code;
    char type;
    float a, b, shunt;
    char fonction;
  };
  const Reglage reglages[] = {{"0-10V", 0, cTension, 10.0f, 0.0f, -1, 1},
                              {"4-20mA", 1, cShunt, 0.02f, 0.004f, 50.0f, 1},
                              {"logarithmic", 2, cTension, 0, 0, -1, 9}};
  for (const Reglage& r : reglages) {
    SCOPED_TRACE(r.ligne2);
    Config.TypeFonction[2] = 0;
    Config.TypeEntree[2] = cTension;
    ContexteIHM.TypeIHM = cIHMEntree_New;
    FENETRE_CAPTEUR();
    Pump(25);
    Presser(touche(r.ligne2));
    EXPECT_EQ(TabMessage, &Tab_Change_Capteur);
    EXPECT_EQ(PinceChoix, r.code);
    APPEL_CHOIX_PINCE();
    EXPECT_EQ(Config.TypeEntree[2], r.type);
    EXPECT_EQ(Config.TypeFonction[2], r.fonction);
    if (r.fonction == 1) {
      EXPECT_EQ(Config.Dc_Rms_DI[2], 0);
      EXPECT_FLOAT_EQ(Config.CoeffFoncA[2], r.a);
      EXPECT_FLOAT_EQ(Config.CoeffFoncB[2], r.b);
    }
    if (r.shunt > 0) EXPECT_FLOAT_EQ(Config.Shunt_New[2], r.shunt);
  }

  ContexteIHM.TypeIHM = cIHM_Config_EPA;
  FENETRE_CAPTEUR();
  Pump(25);
  EXPECT_EQ(touche("0-10V"), nullptr);
  EXPECT_EQ(Controle("Sensor"), nullptr);
  EXPECT_NE(Controle("MK320"), nullptr);
}

}  // namespace
