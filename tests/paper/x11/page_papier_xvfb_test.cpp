// The paper settings page on a private Xvfb: its window and controls at their computed places,
// presses through the main loop's input path on the annotation switches, increment fields and
// the title keyboard, and the launch lines with and without a bitmap file.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../ui/x11/xvfb_dispatch_fixture.h"
#include "acquisition/vareepr.h"
#include "paper/erreur_papier.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "paper/cartouche.h"
#include "paper/menu_papier.h"
#include "paper/page_papier.h"
#include "paper/services.h"
#include "platform/calllog.h"
#include "ui/boites.h"
#include "ui/clavier.h"
#include "ui/fenetres.h"
#include "ui/garde_acquis.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/logo_bmp.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/touche.h"
#include "ui/zones.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

class PagePapier : public XvfbDispatchTest {
 protected:
  void SetUp() override {
    XvfbDispatchTest::SetUp();
    ConfBase.Langue = 1;
    ConfBase.EtatTracer = cTracer_Arret;
    ConfBase.AcquisTrans = cAcquisTransArret;
    Config.VarAnnotPapierDepart = Config.VarAnnotPapierAlarm = Config.VarAnnotPapierLongueur = 0;
    Config.VarAnnotNumeroAlarme = 1;
    Config.VarAnnotLongueur = 10;
    Config.TypeAnnot = 0;
    Config.ValidBMPDirect = 0;
    Config.DirectoryBMP[0] = 0;
    Config.NomFichierBMP[0] = 0;
    std::memset(Config.MessTitre, 0, sizeof Config.MessTitre);
    NbAlarmeVisu = 4;
    ErreurPapier = 0;
    ClearCalls();
  }

  static const tControle* Controle(void (*f)(), int k = 0) {
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
      if (TAB_CONTROLE.Controle[i].Appuie == f && k-- == 0) return &TAB_CONTROLE.Controle[i];
    return nullptr;
  }
  void Click(int x, int y) {
    ASSERT_TRUE(xh::Click(Injector(), x, y));
    Pump(150);
  }
  void Click(const tControle* c) {
    ASSERT_NE(c, nullptr);
    Click(c->Rect.X + c->Rect.L / 2, c->Rect.Y + c->Rect.H / 2);
  }
  std::vector<uint32_t> Region(const tRectangle& r) {
    std::vector<uint32_t> px;
    XSync(DisplayX11, False);
    EXPECT_TRUE(xh::ReadRegion(Injector(), r.X, r.Y, r.L, r.H, &px));
    return px;
  }
};

// Key 18's page: kind 9, the window from a quarter of the width minus 5 to the right edge below
// the status line; the annotation contents appear only with an annotation switch on.
TEST_F(PagePapier, WindowControlsAndAnnotationContents) {
  TOUCHE_PRINCIPAL(18);
  Pump(50);
  const int H = HauteurCarac;
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHMPapier);
  EXPECT_EQ(FenetreGlobal.X, 1280 / 4 - 5);
  EXPECT_EQ(FenetreGlobal.Y, FinStatusY);
  // The framed window keeps its outline inside the screen.
  EXPECT_NEAR(FenetreGlobal.X + FenetreGlobal.L, MaxEcranX, 2);
  EXPECT_NEAR(FenetreGlobal.Y + FenetreGlobal.H, MaxEcranY, 2);
  const tControle* titre = Controle(CHANGE_TITRE);
  ASSERT_NE(titre, nullptr);
  EXPECT_EQ(titre->Rect.X, FenetreGlobal.X + H);
  EXPECT_EQ(titre->Rect.Y, FenetreGlobal.Y + 2 * H);
  EXPECT_EQ(Controle(CHANGE_BASE_DE_TEMPS_PAPIER, 1)->Rect.Y, FenetreGlobal.Y + 6 * H + H / 2);
  // Launch line of the set-up printout; no bitmap chosen: no bitmap launch.
  ASSERT_NE(Controle(APPEL_CARTOUCHE), nullptr);
  EXPECT_EQ(Controle(APPEL_CARTOUCHE)->Rect.Y, FenetreGlobal.Y + FenetreGlobal.H - 5 * H);
  EXPECT_EQ(Controle(LANCE_CARTOUCHE_BMP), nullptr);
  for (void (*f)() : {CHANGE_TRACE_NOMVOIE, CHANGE_TRACE_NUMEROVOIE, CHANGE_TRACE_TYPE_ANNOT, CHANGE_TRACE_ANNOT_BMP,
                      MOD_ANNOTREGLABLE, CHANGE_ANNOT_ALARME, CHANGE_LONGUEUR_ALARME})
    EXPECT_EQ(Controle(f), nullptr);

  // "At start of plot" on: the switch shows it and the contents rows come.
  const tRectangle caseDepart = Controle(CHANGE_ANNOT_PAP_DEPART)->Rect;
  const std::vector<uint32_t> avant = Region(caseDepart);
  Click(Controle(CHANGE_ANNOT_PAP_DEPART));
  EXPECT_EQ(Config.VarAnnotPapierDepart, 1);
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHMPapier);
  EXPECT_NE(Region(caseDepart), avant);
  for (void (*f)() : {CHANGE_TRACE_NOMVOIE, CHANGE_TRACE_NUMEROVOIE, CHANGE_TRACE_TYPE_ANNOT, CHANGE_TRACE_ANNOT_BMP,
                      MOD_ANNOTREGLABLE})
    EXPECT_NE(Controle(f), nullptr);
  // The bitmap name button only once the bitmap switch is on.
  EXPECT_EQ(Controle(CHANGE_NOM_TRACE_ANNOT_BMP, 1), nullptr);
  Click(Controle(CHANGE_TRACE_ANNOT_BMP));
  EXPECT_EQ(Config.ValidBMPDirect, 1);
  EXPECT_NE(Controle(CHANGE_NOM_TRACE_ANNOT_BMP, 1), nullptr);
  // Off again: the rows go.
  Click(Controle(CHANGE_ANNOT_PAP_DEPART));
  EXPECT_EQ(Config.VarAnnotPapierDepart, 0);
  EXPECT_EQ(Controle(CHANGE_TRACE_NOMVOIE), nullptr);
}

// The increment rules, then one press on each field's arrows.
TEST_F(PagePapier, IncrementFields) {
  const struct {
    void (*f)();
    char* champ;
    int avant, pas, apres;
  } cas[] = {
      {CHANGE_ANNOT_ALARME, &Config.VarAnnotNumeroAlarme, 4, 1, 4},
      {CHANGE_ANNOT_ALARME, &Config.VarAnnotNumeroAlarme, 1, -1, 1},
      {CHANGE_ANNOT_ALARME, &Config.VarAnnotNumeroAlarme, 2, 1, 3},
      {CHANGE_LONGUEUR_ALARME, reinterpret_cast<char*>(&Config.VarAnnotLongueur), 10, -1, 10},
      {CHANGE_LONGUEUR_ALARME, reinterpret_cast<char*>(&Config.VarAnnotLongueur), 50, 1, 50},
      {CHANGE_LONGUEUR_ALARME, reinterpret_cast<char*>(&Config.VarAnnotLongueur), 20, 1, 21},
      {CHANGE_TRACE_TYPE_ANNOT_E, &Config.TypeAnnot, 0, -1, 0},
      {CHANGE_TRACE_TYPE_ANNOT_E, &Config.TypeAnnot, 4, 1, 4},
      {CHANGE_TRACE_TYPE_ANNOT_E, &Config.TypeAnnot, 2, 1, 3},
  };
  for (const auto& c : cas) {
    *c.champ = static_cast<char>(c.avant);
    VariableIncDec = static_cast<signed char>(c.pas);
    c.f();
    EXPECT_EQ(static_cast<uint8_t>(*c.champ), c.apres) << c.avant << " " << c.pas;
  }

  // On the screen: the alarm field at 4 (of 4 alarms) and its increment arrow.
  Config.VarAnnotPapierAlarm = 1;
  Config.VarAnnotPapierLongueur = 1;
  Config.VarAnnotNumeroAlarme = 4;
  Config.VarAnnotLongueur = 50;
  T_PAPIER_NEW();
  Pump(50);
  const tControle* alarme = Controle(CHANGE_ANNOT_ALARME);
  ASSERT_NE(alarme, nullptr);
  EXPECT_NE(std::string(alarme->Message2).find("Alarm D"), std::string::npos) << alarme->Message2;
  // The label part is l wide, then the two h x h squares: down, then up at the right end.
  const int h = alarme->Rect.H;
  const int xBas = alarme->Rect.X + alarme->Rect.L - 2 * h + h / 2;
  const int xHaut = alarme->Rect.X + alarme->Rect.L - h / 2;
  const int y = alarme->Rect.Y + h / 2;
  Click(xHaut, y);
  Click(xBas, y);
  EXPECT_GE(CallCount("T_PAPIER_NEW"), 3);
  EXPECT_GE(static_cast<int>(Config.VarAnnotNumeroAlarme), 1);
  EXPECT_LE(static_cast<int>(Config.VarAnnotNumeroAlarme), 4);
  const tControle* longueur = Controle(CHANGE_LONGUEUR_ALARME);
  ASSERT_NE(longueur, nullptr);
  EXPECT_NE(std::string(longueur->Message2).find("50 cm"), std::string::npos) << longueur->Message2;
}

// The title keyboard: 130 characters typed keep 124; a cancel keeps the title as it was; a
// two-line title raises its text half a line.
TEST_F(PagePapier, TitleKeyboard) {
  std::strcpy(Config.MessTitre, "Essai");
  T_PAPIER_NEW();
  Pump(50);
  Click(Controle(CHANGE_TITRE));
  EXPECT_EQ(ContexteIHM.Contexte_Touche, cToucheNom);
  // Each typed key reaches the entry as APPEL_CARAC; Return runs the window's validation.
  for (int i = 0; i < 130; ++i) APPEL_CARAC(static_cast<uint16_t>('a' + i % 26));
  ASSERT_EQ(Fonc_Return, VALIDER_TEXTE_TITRE_NEW);
  Fonc_Return();
  Pump(150);
  EXPECT_EQ(std::strlen(Config.MessTitre), 124u);
  EXPECT_EQ(Config.MessTitre[0], 'a');
  EXPECT_EQ(Config.MessTitre[122], 'a' + 122 % 26);
  EXPECT_EQ(Config.MessTitre[123], 'a' + 129 % 26);   // the edit position stays on the last place
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHMPapier);
  // The long title needs two lines or more: its block goes up.
  const int H = HauteurCarac;
  const int base = FenetreGlobal.Y + 4 * H;
  ASSERT_GE(NbLignesTitrePapier, 2);
  EXPECT_EQ(PosYTitrePapier, base - (NbLignesTitrePapier == 2 ? H / 2 : H));
  std::strcpy(Config.MessTitre, "Court");
  T_PAPIER_NEW();
  EXPECT_EQ(NbLignesTitrePapier, 1);
  EXPECT_EQ(PosYTitrePapier, base);

  // Cancel: the title stays.
  CHANGE_TITRE();
  Pump(50);
  APPEL_CARAC('z');
  Pump(50);
  ASSERT_NE(Fonc_Annule, nullptr);
  Fonc_Annule();
  Pump(50);
  EXPECT_STREQ(Config.MessTitre, "Court");
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHMPapier);
}

// A bitmap name whose file is gone is dropped and no launch is offered; with the file there the
// launch comes.
TEST_F(PagePapier, BitmapLaunchLine) {
  std::strcpy(Config.DirectoryBMP, "/");
  std::strcpy(Config.NomFichierBMP, "absent");
  T_PAPIER_NEW();
  EXPECT_EQ(Config.NomFichierBMP[0], 0);
  EXPECT_EQ(Config.DirectoryBMP[0], 0);
  EXPECT_EQ(Controle(LANCE_CARTOUCHE_BMP), nullptr);
  char chemin[512];
  std::strcpy(Config.DirectoryBMP, "/");
  std::strcpy(Config.NomFichierBMP, "logo");
  NOM_FICHIER_BMP(chemin, sizeof chemin);
  ASSERT_TRUE(WriteHostFile(host(chemin), std::string(200, 'B')));
  T_PAPIER_NEW();
  EXPECT_STREQ(Config.NomFichierBMP, "logo");
  ASSERT_NE(Controle(LANCE_CARTOUCHE_BMP), nullptr);
  // The printout is refused during an acquisition: the stop-first box, nothing started.
  ConfBase.AcquisTrans = cAcqTransAvantDecl;
  ClearCalls();
  Click(Controle(APPEL_CARTOUCHE));
  EXPECT_EQ(CallCount("APPEL_CARTOUCHE"), 1);
  EXPECT_EQ(CallCount("TEST_ACQUIS"), 1);
  EXPECT_EQ(TabMessage, &Tab_cArTracModFlp);
  ConfBase.AcquisTrans = cAcquisTransArret;
  // Idle: the "in progress" box over the page, whose button aborts back to the page.
  T_PAPIER_NEW();
  Pump(50);
  Click(Controle(APPEL_CARTOUCHE));
  EXPECT_EQ(TabMessage, &Tab_CartoucheEnCours);
  EXPECT_EQ(Fonc_Return, ABORT_PRINT_SETUP);
  ABORT_PRINT_SETUP();
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHMPapier);
}

}  // namespace
