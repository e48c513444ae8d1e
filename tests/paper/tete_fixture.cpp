// Print-head test fixture (see tete_fixture.h).
#include "acquisition/etat_partage.h"
#include "tete_fixture.h"

#include <cstring>

#include "acquisition/board_tables.h"
#include "core/echelle_voie.h"
#include "acquisition/mapping.h"
#include "core/option_vars.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/reticule_papier.h"
#include "paper/services.h"
#include "paper/chaines.h"
#include "paper/tete.h"
#include "paper/vecteurs.h"
#include "paper/textes.h"
#include "platform/bus.h"
#include "platform/fpga_regs.h"
#include "support/tete_repos.h"
#include "ui/contexte_ihm.h"

void TeteTest::SetUp() {
  TempRootTest::SetUp();
  grille_ = HautReticPapierTotalmm;
  rapport_ = RapportPapiermm;
  SetRegisterBus(&dev);
  BAR0 = 0;
  PCI_BAR0 = PCI_BAR0_DEFAULT;
  PCI_RegEcriture = PCI_BAR0 + REGISTERS_OFFSET;
  SimTeteReset();
  Sans_Tete = 0;
  ConfApp.ReglageMoteur = 0;
  ConfApp.ReglageTeteThermique = 0;
  ConfBase.ModeTracer = 0;
  Config.VitessePapierExt = 0;
  Config.CptPapierExt = 160;
  ContexteIHM.Auto_Repeat = 0;
  TeteAuRepos(1);
  PWM1_MOT = PWM2_MOT = POS_PAS_MOT = 0;
  INITIALISE_MOTEUR();
  // No texts: no title, no centimetre number yet, no annotation or label.
  std::memset(TitreTrace, 0, sizeof TitreTrace);
  std::memset(Graduation, 0, sizeof Graduation);
  PtCarTitre = PtColTitre = PtCarGrad = PtColGrad = PtCarAnnot = PtColAnnot = 0;
  Decompte_cm = 0;
  Compteur_cm = 0;
  Config.VarAnnotPapierAlarm = Config.VarAnnotPapierDepart = Config.VarAnnotPapierLongueur = 0;
  ARRET_AFF_NUMERO();
}

void TeteTest::TearDown() {
  HautReticPapierTotalmm = grille_;
  RapportPapiermm = rapport_;
  ARRET_MOTEUR();
  AvanceMoteur = 0;
  SetRegisterBus(nullptr);
  TempRootTest::TearDown();
}

void TeteTest::Demarrer(int vitesse) {
  VitMoteur = static_cast<tVitessePapier>(vitesse);
  INIT_MOTEUR();
  SimTeteReset();
}

void TeteTest::Ticks(int n) {
  for (int i = 0; i < n; ++i) IT_625();
}

void TeteTest::TracerBandeConstante() { TracerBande(200, 240, 32768); }

void TeteTest::TracerBande(uint8_t mmMin, uint8_t mmMax, uint16_t code) {
  DecalCANDirect[0] = 0;
  CoefGainDirect[0] = 1;
  Config.TypeFonction[0] = cSansFonction;
  MinVoie[0] = 0;
  MaxVoie[0] = 65536;
  Config.EpaisseurLCD[0] = 0;
  Config.ReticEcran.VoieSpecEcran[0] = 1;
  Config.InversionGraphiqueY = 0;
  if (HautReticPapierTotalmm == 0) HautReticPapierTotalmm = 10000;   // 250 mm of paper
  RapportPapiermm = 40;
  PosEcrMin[0] = mmMin;
  PosEcrMax[0] = mmMax;
  NoVoiesON[0] = 0;
  NoVoiesON[1] = static_cast<char>(255);
  TabLecEntree[0] = code;
  INIT_DATA_TETE_VOIE(0);
  Demarrer(c10mmSec_mot);
  for (int i = 0; i < 22; ++i) {
    Ticks(100);
    ECR_TETE_VISU();
  }
}
