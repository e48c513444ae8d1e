// Page resets without a display: what RAZ_PAGE keeps for a classic-menu window and clears
// otherwise, what REMISE_A_ZERO_PAGE leaves, the UI reset (spectrum stopped, file-name table
// freed, form and text zones cleared), the memory-view reset around a running file save, the
// grey page of the channel selection and the place of a page title.
#include <gtest/gtest.h>

#include "acquisition/oscillo.h"

#include "customer/services.h"
#include "dispatch_fixture.h"
#include "display/ligne_status.h"
#include "storage/enreg_direct.h"
#include "filemanager/liste_fichiers.h"
#include "ui/clavier.h"
#include "ui/menu_fi.h"
#include "ui/messages.h"
#include "ui/page_reset.h"

namespace {

class PageResetTest : public DispatchTest {
 protected:
  void TearDown() override {
    SauvegardeFloppyEnCours = 0;
    DispatchTest::TearDown();
  }
  // One control in each of the four tables, lit soft keys and a menu line.
  static void Remplir() {
    tControle c;
    INIT_CONTROLE(&c);
    for (tTABControle* t : {&TAB_CONTROLE, &TAB_CONTROLE_GRAPHIQUE, &TAB_CONTROLE_MENU, &TAB_CLAVIER_CONTROLE}) {
      INIT_CONTROLE_IHM_BASE(t);
      AJOUT_CONTROLE(t, &c);
    }
    for (unsigned char& t : Tab_Touche_Men) t = 3;
    Tab_Menu_Fi[0] = &Men_Retour;
    FenetreGlobal = {10, 10, 100, 100, 0, 0, 0};
    USB1_Obligatoire = 1;
  }
};

TEST_F(PageResetTest, RazPageKeepsAClassicMenuWindowAndClearsOtherPages) {
  struct Cas {
    tContexte_Touche contexte;
    tTypeIHM type;
    bool garde;
  };
  INIT_RECTANGLE_STATUS(1);
  for (const Cas& c : {Cas{cValidite_Ihm, cIHMMenu, true}, Cas{cValidite_Ihm, cIHMPapier, true},
                       Cas{cValidite_Ihm, cIHMGraphique, false}, Cas{cTch_Fenetre, cIHMMode, false},
                       Cas{cToucheNom, cIHMMenu, false}}) {
    Remplir();
    ContexteIHM.Contexte_Touche = c.contexte;
    ContexteIHM.TypeIHM = c.type;
    ClearCalls();
    PutsEnregistres().clear();
    RAZ_PAGE();
    for (tTABControle* t : {&TAB_CONTROLE, &TAB_CONTROLE_GRAPHIQUE, &TAB_CONTROLE_MENU, &TAB_CLAVIER_CONTROLE})
      EXPECT_EQ(t->CompteurControle, 0);
    EXPECT_EQ(FenetreGlobal.L, 0);
    EXPECT_EQ(USB1_Obligatoire, 0);
    if (c.garde) {
      EXPECT_EQ(ContexteIHM.Contexte_Touche, c.contexte);
      EXPECT_EQ(ContexteIHM.TypeIHM, c.type);
      EXPECT_EQ(Tab_Touche_Men[0], 3);
      EXPECT_TRUE(PutsEnregistres().empty());
    } else {
      EXPECT_EQ(ContexteIHM.Contexte_Touche, cValidite_Ihm);
      EXPECT_EQ(ContexteIHM.TypeIHM, cIHMRien);
      for (unsigned char t : Tab_Touche_Men) EXPECT_EQ(t, 255);
      EXPECT_FALSE(PutsEnregistres().empty());   // the status line redrawn
    }
  }
}

TEST_F(PageResetTest, RemiseAZeroPageKeepsTablesAndEndsWithTheMenuReset) {
  for (bool garde : {true, false}) {
    Remplir();
    ContexteIHM.Contexte_Touche = garde ? cValidite_Ihm : cTch_Fenetre;
    ContexteIHM.TypeIHM = cIHMMenu;
    ClearCalls();
    PutsEnregistres().clear();
    REMISE_A_ZERO_PAGE();
    for (tTABControle* t : {&TAB_CONTROLE_GRAPHIQUE, &TAB_CONTROLE_MENU, &TAB_CLAVIER_CONTROLE})
      EXPECT_EQ(t->CompteurControle, 1);
    EXPECT_EQ(FenetreGlobal.L, 100);
    EXPECT_TRUE(PutsEnregistres().empty());   // the status line is not redrawn
    // The menu reset: window controls gone, no menu line left.
    EXPECT_EQ(TAB_CONTROLE.CompteurControle, 0);
    EXPECT_EQ(Tab_Menu_Fi[0], nullptr);
    EXPECT_EQ(ContexteIHM.TypeIHM, garde ? cIHMMenu : cIHMRien);
  }
}

TEST_F(PageResetTest, ResetIhmStopsTheSpectrumFreesTheFileTableAndClearsZones) {
  static tStructFichier table[2];
  TabNomFichier = table;
  OnADejaLesFichiers = 1;
  ContexteIHM.TypeIHM = cIHMGraphique;
  ContexteIHM.ValiditeControleFenetre = cControleActive;
  ContexteGraphique.ValiditeFFT = 1;
  const tRectangle r = {100, 100, 50, 50, 0, 0, 0};
  PEINDRE_ZONE_ECRAN(r, cCairo_ZONE_FORME, 0xFF123456);
  PEINDRE_ZONE_ECRAN(r, cCairo_ZONE_TEXTE, 0xFF654321);
  RESET_IHM();
  EXPECT_EQ(ContexteGraphique.ValiditeFFT, 0);   // the spectrum is stopped
  EXPECT_EQ(TabNomFichier, nullptr);
  EXPECT_EQ(OnADejaLesFichiers, 0);
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHMRien);
  EXPECT_EQ(ContexteIHM.ValiditeControleFenetre, cControleInactive);
  for (int zone : {cCairo_ZONE_FORME, cCairo_ZONE_TEXTE}) {
    EXPECT_EQ(Pixel(zone, 120, 120), 0u);
    EXPECT_EQ(Pixel(zone, MaxEcranX - 1, MaxEcranY - 1), 0u);
  }
}

TEST_F(PageResetTest, RazMemStopsTheScopeUnlessAFileSaveRuns) {
  for (char sauvegarde : {0, 1}) {
    SauvegardeFloppyEnCours = sauvegarde;
    TypeVisuGabarit = CopierFichier = Appel_Annot_Mem = 1;
    ModeAide = 2;
    TabMessage = &Tab_cArTracModFlp;
    AppelOscilloscope = cOscilloAttenteTrigger;
    ClearCalls();
    RAZ_MEM();
    EXPECT_EQ(AppelOscilloscope.load(), sauvegarde ? cOscilloAttenteTrigger : cOscilloArret);
    AppelOscilloscope = cOscilloArret;
    EXPECT_EQ(TypeVisuGabarit, 0);
    EXPECT_EQ(CopierFichier, 0);
    EXPECT_EQ(Appel_Annot_Mem, 0);
    EXPECT_EQ(ModeAide, 0);
    EXPECT_EQ(TabMessage, nullptr);
  }
}

TEST_F(PageResetTest, ChannelSelectionPageIsMidGreyAndTitlesSitLeftOfTheToolBar) {
  RAZ_PAGE_ONOFF();
  for (auto [x, y] : {std::pair<int, int>{0, 0}, {640, 400}, {MaxEcranX - 1, MaxEcranY - 1}}) {
    EXPECT_EQ(Pixel(cCairo_ZONE_GRAPHIQUE, x, y) & 0xFFFFFF, 0x7F7F7Fu);
    EXPECT_EQ(PixelFenetre(x, y) & 0xFFFFFF, 0x7F7F7Fu);
  }
  // The tool bar is as wide as the base bar's buttons.
  TypeStatus = 1;
  INIT_RECTANGLE_MENU_BASE();
  EXPECT_EQ(LongToolBar(), 4 * HautTouche);
  EXPECT_EQ(X_TEXT_MENU(100), MaxEcranX / 4 + 6 + (cDebToucheMenu - 4 * HautTouche - MaxEcranX / 4 - 100) / 2);
  AffBorneDiri = 1;
  AFF_TEXT_MENU(&M_Configuration);
  EXPECT_EQ(AffBorneDiri, 0);
}

}  // namespace
