// Set-up test fixture: store emptied, one fast board, start-up paper geometry and colours,
// manual clock, and the option flags and board tables put back as they were after each test.
#include "setup_fixture.h"

#include "acquisition/board_tables.h"
#include "buses/services.h"
#include "core/batterie.h"
#include "app/coherence.h"
#include "core/format_valeur.h"
#include "core/option_vars.h"
#include "core/options.h"
#include "core/startup_vars.h"
#include "customer/services.h"
#include "paper/services.h"
#include "platform/clock.h"
#include "remote/services.h"
#include "settings/services.h"
#include "storage/services.h"
#include "support/boards.h"
#include "ui/couleurs.h"

void SetupTest::SetUp() {
    StoreTest::SetUp();
    sauvegarde_.clear();
    // Board tables.
    Garder(PresenceCarte), Garder(NbVoieParCarte), Garder(NumeroPremiereVoie);
    Garder(NoVoieMaxParCarte), Garder(Entree_Maximum), Garder(NombreVoieFictive);
    Garder(EntreeTotal), Garder(PresencePt200), Garder(Validite_PT1000), Garder(cVoieLogMax);
    Garder(ValidFiltreTrigger), Garder(ConfApp), Garder(PresenceBatterie), Garder(Entree_Courante);
    // Option and identity flags.
    Garder(Appareil_VKR7396), Garder(FolderPNG), Garder(ForcerVKR7395), Garder(ImprimanteExterne);
    Garder(Enregistreur), Garder(Appareil_VKR571), Garder(SansVentilateur), Garder(Vkr572);
    Garder(Firme), Garder(ValiditeEPA), Garder(Dorire), Garder(TestDorire), Garder(Vuziduzo);
    Garder(Vodor), Garder(Vezezivo), Garder(Vorizivuzor), Garder(Rise1585), Garder(EmuleXilinx);
    Garder(Test_Batterie), Garder(ModeTestTCPIP), Garder(ModeTestUSB), Garder(Test_Preemptr);
    Garder(Test_tmp_it), Garder(Valid_Millisec), Garder(Valid_IT_100), Garder(Valid_Fic_Etal);
    Garder(TestEntreFichier), Garder(Ch_24), Garder(cansimu), Garder(LOGNTP), Garder(LOGMAIL);
    Garder(RESETETHER), Garder(File_Math), Garder(Thermo_Rapide), Garder(Thermo_resis);
    Garder(GNum), Garder(Gedit), Garder(PossibleUSB), Garder(Bloque_Key), Garder(ptpold);
    Garder(ptpconf), Garder(DOV_Dido), Garder(Test_NTP), Garder(Sans_Tete), Garder(Test_Freq);
    Garder(Speed_HD), Garder(Mod_fpga), Garder(ValidPassw), Garder(Cmd_VoieExterne);
    Garder(Cmd_CalculExterne), Garder(PresenceCarteCAN), Garder(Csv_Max), Garder(TestVMux);
    Garder(TestSoudureFroide), Garder(ValiditeTrigEPA), Garder(ValiditeGlitch);
    Garder(AnciennementEPA), Garder(VitesseMaxPossible), Garder(FiltreNum1000Hz);
    Garder(FiltreNum_Min), Garder(FiltreNum_Max), Garder(FiltreValeurFreqMin), Garder(MaSocket);
    Garder(Prologix), Garder(AdressePrologix), Garder(AppelPrologixOK), Garder(DiriVudi);
    Garder(CANLIN), Garder(PresenceDD), Garder(Debug_VKR7395), Garder(TypeMicro);
    Garder(ErrorTCPIP);
    Garder(TexteFirme), Garder(TexteNomAppareil), Garder(TexteEmail), Garder(MessOption);
    // Text flags and paper geometry.
    Garder(AffSansUnite), Garder(SansUnite), Garder(NombreDigit6), Garder(Aff_Exp_Vrai);
    Garder(HautCaracPapmm), Garder(VraiHautReticPap), Garder(RapportPapiermm);
    Garder(HautReticPapierTotalmm), Garder(MinHautVoieLogique);

    SetBoards({1});
    INIT_VAR_IMPRIMANTE_DEBUT();
    CALCUL_COULEUR();
    DEFINI_COULEUR();
    InstallManualClock(0, kMaintenant);
}

void SetupTest::RestaurerGlobales() {
    for (Copie& c : sauvegarde_) std::memcpy(c.adresse, c.octets.data(), c.octets.size());
}

void SetupTest::TearDown() {
    StoreTest::TearDown();
    RestaurerGlobales();
    sauvegarde_.clear();
}
