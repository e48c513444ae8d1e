// Calibration pages on a private Xvfb, driven through the main loop's input path by XTest
// presses at the controls' own rectangles: the adjustment page's window and groups (touch
// panel, electrical, mechanical with and without the grey level), its refusal during an
// acquisition, the mechanical save, the electrical page's coefficient table after a run, and
// the sensor picker's buttons by the page it was opened from. Pixels are sampled at computed
// points on fills, never on glyphs.
#include <gtest/gtest.h>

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
#include "core/ticks.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "paper/ajustage_meca.h"
#include "paper/services.h"
#include "settings/capteurs.h"
#include "settings/coef_affichage.h"
#include "settings/etalonnage.h"
#include "settings/page_etalonnage.h"
#include "settings/services.h"
#include "remote/var_itf.h"
#include "support/boards.h"
#include "support/canned.h"
#include "support/xdisplay.h"
#include "ui/controles.h"
#include "ui/fenetres.h"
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
  // The sunken panel's fill just inside its upper-left corner.
  const int h = HauteurCarac;
  const int haut = MaxEcranY - 24 * h;
  EXPECT_TRUE(Proche(Pixel(h + 4, haut + 4), COULEUR_FOND_MESSAGE() & 0xFFFFFF));
  // The first offset cell ("  7000": two blanks first) on yellow.
  const int police = PoliceCourante;
  const int x0 = h + h;
  // Rows: the channel line, then "Offsets :", then the first row (steps of the page font).
  const int y = MaxEcranY - 15 * h + h + h / 2 + h;
  CHANGE_POLICE(23);
  const int ht = HauteurCarac;
  const int xc = x0 + LongMessX("  1mV =");
  CHANGE_POLICE(police);
  EXPECT_TRUE(Proche(Pixel(xc + 2, y + ht / 2), YELLOW & 0xFFFFFF));
  // The neighbouring cell ("    12", in range) on the panel's fill.
  CHANGE_POLICE(23);
  const int pas = LongMessX("000000 ");
  CHANGE_POLICE(police);
  EXPECT_TRUE(Proche(Pixel(xc + pas + 2, y + ht / 2), COULEUR_FOND_MESSAGE() & 0xFFFFFF));
}

TEST_F(EtalonnageXvfb, SensorPickerOffersTheSensorButtonsOnlyFromTheChannelWindow) {
  Entree_Courante = 2;
  ContexteIHM.TypeIHM = cIHMEntree_New;
  FENETRE_CAPTEUR();
  Pump(25);
  xvfb_.SaveScreen("picker");
  EXPECT_NE(Controle("Sensor 0-10V"), nullptr);
  EXPECT_NE(Controle("Sensor 4-20mA"), nullptr);
  EXPECT_NE(Controle("Sensor logarithmic"), nullptr);
  EXPECT_NE(Controle("MK320"), nullptr);
  EXPECT_NE(Controle("3000 A"), nullptr);
  Config.Dc_Rms_DI[2] = 1;
  Presser(Controle("MK320"));
  EXPECT_EQ(TabMessage, &Tab_Change_Capteur);
  EXPECT_EQ(PinceChoix, 7);
  APPEL_CHOIX_PINCE();
  EXPECT_FLOAT_EQ(Config.RangVoie[2], 5);
  EXPECT_EQ(Config.PositionEcran[2], -100);

  ContexteIHM.TypeIHM = cIHM_Config_EPA;
  FENETRE_CAPTEUR();
  Pump(25);
  EXPECT_EQ(Controle("Sensor 0-10V"), nullptr);
  EXPECT_NE(Controle("MK320"), nullptr);
}

}  // namespace
