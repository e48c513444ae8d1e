// Set-up soft-key line without a display: its keys (with the Diri variants), the factory reset
// refused while busy and confirmed when idle, the internal number and name limits, the set-up
// file load's file-manager request and the Diri variant switch.
#include <gtest/gtest.h>

#include "customer/diri.h"

#include <cstring>
#include <string>

#include "customer/services.h"
#include "display/tabcyc.h"
#include "dispatch_fixture.h"
#include "remote/var_itf.h"
#include "filemanager/liste_fichiers.h"
#include "storage/services.h"
#include "ui/fenetres.h"
#include "ui/menu_fi.h"
#include "ui/menu_setup.h"
#include "ui/messages.h"
#include "ui/texte_nom.h"

namespace {

// Drives the set-up menu line through shared globals: tests set flags such as DiriVudi,
// ConfBase.EtatTracer and ConfBase.AcquisTrans, call a key's procedure directly, then read back
// the globals it should have changed and the calls the dispatch fixture recorded. These globals
// outlive a test, so SetUp resets the menus and turns Diri off, and TearDown puts the trace, the
// acquisition and Diri back to idle before the base fixture closes.
class MenuSetupTest : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    RESET_MENU_TOTAL();
    DiriVudi = 0;
  }
  void TearDown() override {
    ConfBase.EtatTracer = cTracer_Arret;
    ConfBase.AcquisTrans = cAcquisTransArret;
    DiriVudi = 0;
    DispatchTest::TearDown();
  }
};

TEST_F(MenuSetupTest, LineHoldsTheSetUpKeysAndTheDiriVariants) {
  for (char diri : {0, 1}) {
    DiriVudi = diri;
    // Cleared on both passes, so the keys read below were written by this pass's AFF_MEN_SETUP.
    RESET_TAB_MENU_ALL();
    // A non-null start value, so the null check below shows that AFF_MEN_SETUP cleared it.
    Fonc_Retour = RETOUR;
    AFF_MEN_SETUP(2);
    EXPECT_EQ(Fonc_Retour, nullptr);
    EXPECT_EQ(LigneSetup, 2);
    EXPECT_EQ(pTabMesMenu[2], &M_Configuration);
    const tF_MENU_FAR* const* t = &Tab_Menu_Fi[2 * cNbToucheLigne];
    EXPECT_EQ(t[0], &Men_InitSetup);
    EXPECT_EQ(t[1], &Men_InterneSetup);
    EXPECT_EQ(t[2], &Men_SauveSetup);
    EXPECT_EQ(t[3], &Men_RecupSetup);
    EXPECT_EQ(t[4], &Men_ImprimeSetUp);
    EXPECT_EQ(t[5], nullptr);
    EXPECT_EQ(t[6], diri ? &Men_ConfigDiriNormal : nullptr);
    EXPECT_EQ(t[7], diri ? &Men_ConfigDiriBis : nullptr);
    EXPECT_EQ(t[8], diri ? &Men_ConfigDiriSimu : nullptr);
  }
}

TEST_F(MenuSetupTest, FactoryResetIsRefusedWhileBusyAndConfirmedWhenIdle) {
  AFF_MEN_SETUP(0);
  ConfBase.AcquisTrans = cAcqTransAttenteDecl;
  MOD_INIT();
  EXPECT_EQ(TabMessage, &Tab_cArTracModFlp);
  EXPECT_EQ(MenuValidOn, 0);
  EXPECT_EQ(CallCount("REINITIALISER_CONFIG"), 0);

  // The power-analysis configuration page refuses it silently.
  ConfBase.AcquisTrans = cAcquisTransArret;
  ContexteIHM.TypeIHM = cIHM_Config_EPA;
  MOD_INIT();
  EXPECT_EQ(MenuValidOn, 0);

  ContexteIHM.TypeIHM = cIHMMenu;
  // Starts at 0 so the two steps can be told apart: MOD_INIT leaves it at 0, and the confirmation
  // brings it to 33.
  Config.TypeCnf = 0;
  MOD_INIT();
  EXPECT_EQ(MenuValidOn, 1);   // waits for the confirmation
  EXPECT_EQ(Fonc_Valid, VALID_INIT_CONFIG);
  EXPECT_EQ(Config.TypeCnf, 0);
  TypeSon = 0;
  Affiche_Warning = 0;
  // Plays the operator's confirmation through the pointer that MOD_INIT left in Fonc_Valid.
  Fonc_Valid();
  EXPECT_EQ(Config.TypeCnf, 33);   // factory set-up in place
  EXPECT_EQ(Affiche_Warning, 1);
  EXPECT_EQ(TabMessage, &Tab_Init_Fini);
  EXPECT_EQ(TypeSon.load(), 11);
  EXPECT_EQ(CallCount("AFF_ONOFF_GRAPHE"), 1);
}

TEST_F(MenuSetupTest, InternalNumberAndNameLimits) {
  struct Cas {
    char avant, apres;
  };
  // The number is held within 1 to 15: 0 and -3 rise to 1, 20 drops to 15, and the bounds
  // themselves are kept.
  for (const Cas& c : {Cas{0, 1}, Cas{1, 1}, Cas{15, 15}, Cas{20, 15}, Cas{-3, 1}}) {
    NumeroFichier = c.avant;
    NUMERO_FICHIER();
    EXPECT_EQ(NumeroFichier, c.apres) << static_cast<int>(c.avant);
  }

  MODIF_NOMFICHIER_INTERNE();
  EXPECT_EQ(LongBufferNom, 15);
  EXPECT_EQ(std::string(BufferNom), std::string(15, ' '));
  EXPECT_EQ(Fonc_Return, VALIDER_MODIF_NOMFICHIER);
  EXPECT_NE(std::string(MessageExplicatifTexte).find("6 "), std::string::npos);
  const std::string tape = "ABCDEFGHIJKLMNOP";   // 16 characters
  // One key more than the 15 places. The length must stay at 15, and just the first 14 characters
  // are compared, which leaves open what the extra key does to the last place.
  for (char ch : tape) APPEL_CARAC(static_cast<uint8_t>(ch));
  EXPECT_EQ(std::strlen(BufferNom), 15u);
  EXPECT_EQ(std::string(BufferNom, 14), tape.substr(0, 14));
  // Validation calls only a cancel procedure, and none is set.
  VALIDER_MODIF_NOMFICHIER();

  ConfBase.EtatTracer = cTracer_EnCours;
  std::strcpy(BufferNom, "kept");
  // While a trace runs the edit must not start; had it done so, "kept" would have become 15
  // spaces.
  MODIF_NOMFICHIER_INTERNE();
  EXPECT_EQ(std::string(BufferNom), "kept");
}

TEST_F(MenuSetupTest, SetUpFileLoadAsksTheFileManagerForASetUp) {
  AFF_MEN_SETUP(1);
  PresenceDD = 1;
  ConfBase.TypeDisque = 2;
  SupportFichier = 0;
  MOD_RECUP_CONF_DISQUE();
  EXPECT_EQ(SupportFichier, 2);
  EXPECT_EQ(TypeDeFichierDemande, 1);
  EXPECT_EQ(ModeSauvegardeFichier, 1);
  EXPECT_EQ(ConfBase.TypeDisque, 0);
  EXPECT_EQ(PtrLigneIHM->CursFi[2], 255);

  ConfBase.EtatTracer = cTracer_EnCours;
  // Put back to 0, otherwise the 2 left by the accepted load would hide whether this one was
  // refused.
  SupportFichier = 0;
  MOD_RECUP_CONF_DISQUE();
  EXPECT_EQ(SupportFichier, 0);
}

TEST_F(MenuSetupTest, DiriVariantIsSavedAndReapplied) {
  DiriVudi = 1;
  // Ends on variant 0, so the refused request for variant 2 at the end can be seen to leave it
  // unchanged.
  for (char v : {2, 1, 0}) {
    // 9 is none of the three variants, so the value checked below must have been written by the
    // key.
    Config.ChoixConfigDIRI = 9;
    BaseDeTempsExterne = 1;
    ClearCalls();
    (v == 0 ? MOD_CONFIG_DIRI_Normal : v == 1 ? MOD_CONFIG_DIRI_Bis : MOD_CONFIG_DIRI_Simu)();
    EXPECT_EQ(Config.ChoixConfigDIRI, v);
    EXPECT_EQ(BaseDeTempsExterne, 0);
    EXPECT_EQ(ArretAffNumeroDiri, v == 2 ? 1 : 0);   // the Diri simulation restarted
  }
  ConfBase.AcquisTrans = cAcqTransAttenteDecl;
  MOD_CONFIG_DIRI_Simu();
  EXPECT_EQ(Config.ChoixConfigDIRI, 0);
}

}  // namespace
