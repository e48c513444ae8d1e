// Launch of an acquisition to memory in emulation: the launch state, the pre-trigger target, the
// record key in each state, the trigger event, the abort, the trigger date correction and the
// persisted-state transitions.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "acquisition/etat_partage.h"
#include "acquisition/commande_xil.h"
#include "acquisition/echant_min.h"
#include "acquisition/lancement.h"
#include "customer/services.h"
#include "acquisition/mapping.h"
#include "acquisition/triggers.h"
#include "core/config_store.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/graphe_page.h"
#include "display/ligne_status.h"
#include "display/menu_graphique.h"
#include "display/menu_graphique_acq.h"
#include "display/scroll.h"
#include "platform/bus.h"
#include "power/epa_tables.h"
#include "platform/calllog.h"
#include "remote/var_itf.h"
#include "storage/annot_rec.h"
#include "storage/annotations.h"
#include "storage/enreg_direct.h"
#include "storage/fichiers.h"
#include "storage/lecture_rec.h"
#include "storage/services.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "ui/zones.h"

namespace {

tAcquisTrans Etat() { return __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED); }
void Poser(tAcquisTrans e) { __atomic_store_n(&ConfBase.AcquisTrans, e, __ATOMIC_RELAXED); }

class LancementTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    std::memset(&Config, 0, sizeof Config);
    std::memset(&ConfBase, 0, sizeof ConfBase);
    SetRegisterBus(nullptr);
    Simul_Voie = 1;
    PresenceXilinx = 0;
    Valid_IT_100 = 0;
    NbBanqueAcqui = -1;
    BanqueEnCours = 255;
    SuiteAcquisition.store(0);
    LancementTriggerManuel.store(0);
    RegEtatAlarm.store(0);
    // Channels 8 and 14, 1 ms, 128 banks, 20 % pre-trigger, inhibited, start on a condition.
    AJOUT_ONOFF(&Config.OnOffPap, 8);
    AJOUT_ONOFF(&Config.OnOffPap, 14);
    Config.EchantREC = c1msec;
    Config.NbBanque = 7;
    Config.DeclenTrigger = 20;
    Config.InhibTrigger = 1;
    Config.ModeAcqui = 1;
    Config.TrigDepart.Type = 1;
    Config.TrigDepart.Trigger.VoieTrigger = 14;
  }
  void TearDown() override {
    Simul_Voie = 0;
    Poser(cAcquisTransArret);
    TempRootTest::TearDown();
  }
};

TEST_F(LancementTest, LaunchInEmulation) {
  LANCEMENT_ACQUISITION();
  EXPECT_EQ(Etat(), cAcqTransAvantDecl);
  EXPECT_EQ(TypeAcquisition.load(), cAcqLente);
  EXPECT_EQ(Nb_Voie_Enreg, 2);
  EXPECT_EQ(BanqueEnCours, 0);
  EXPECT_EQ(Adr_Debut_Acquisition, 0);
  EXPECT_EQ(Longueur_Acquisition, 499920);
  EXPECT_EQ(Ptr_Acquisition.load(), 0);
  // The pre-trigger is filled before the trigger is tested: 99,984 rows of two words.
  EXPECT_EQ(VraiInhibTrigger.load(), 1);
  EXPECT_EQ(VraiDeclench, 20);
  EXPECT_EQ(NombreApresTrigger.load(), 199968);
  EXPECT_EQ(CompteurMemMax, 5);
  EXPECT_EQ(OnAutoriseAcquisition.load(), 1);
  EXPECT_EQ(static_cast<int64_t>(BlocCourant.PositionTrigger), 1234);
  EXPECT_EQ(RegEtatAlarm.load() & 32, 32);
  EXPECT_EQ(Valid_Bloc, 1);
  EXPECT_EQ(ValidMem, 1234);

  // The trigger event: position at the write index, 80 % of the bank after it.
  Ptr_Acquisition.store(200000);
  SAV_AcquisTrans(cAcqTransAttenteDecl);
  ON_A_EU_UN_DECLENCH_MEMOIRE();
  EXPECT_EQ(Etat(), cAcqTransApresDecl);
  EXPECT_EQ(static_cast<int64_t>(BlocCourant.PositionTrigger), 200000);
  EXPECT_EQ(static_cast<int64_t>(SauveDefbloc[0].PositionTrigger), 200000);
  EXPECT_EQ(NombreApresTrigger.load(), 399936);
  EXPECT_EQ(OnAEuLeTrigger, 1);

  // The next launch takes the next bank.
  Poser(cAcquisTransArret);
  LANCEMENT_ACQUISITION();
  EXPECT_EQ(BanqueEnCours, 1);
  EXPECT_EQ(Adr_Debut_Acquisition, 1000000);
  EXPECT_EQ(Ptr_Acquisition.load(), 1000000);
  EXPECT_EQ(NombreApresTrigger.load(), 1000000 + 199968);
}

TEST_F(LancementTest, TriggerEventAsksTheStatusLineLinksTheSlowFileAndDatesTheBank) {
  LANCEMENT_ACQUISITION();
  SAV_AcquisTrans(cAcqTransAttenteDecl);
  // A slow file is being written: the trigger leaves a link record in its annotations.
  const char lentAvant = FichierLentOuvert;
  FichierLentOuvert = 1;
  const int32_t annotations = CptAnnotMemLent;
  DemandeAffStatusTracer.store(0);
  std::memset(&BlocCourant.SauveDate, 0, sizeof BlocCourant.SauveDate);
  ON_A_EU_UN_DECLENCH_MEMOIRE();
  FichierLentOuvert = lentAvant;
  EXPECT_EQ(DemandeAffStatusTracer.load() & 2, 2);
  ASSERT_EQ(CptAnnotMemLent, annotations + 1);
  EXPECT_EQ(TabAnnotMemLent[annotations].TypeAnnot, cAnnotFichier);
  // The bank's header carries the trigger date.
  tDate attendu{};
  COPY_HORLOGE_VERS_DATE(&attendu, &DateTrigDecl);
  EXPECT_EQ(std::memcmp(&BlocCourant.SauveDate, &attendu, sizeof attendu), 0);
  EXPECT_NE(BlocCourant.SauveDate.Annee, 0);
}

// Power analysis records its parameters; a last parameter of kind 8 is the logic word, which
// takes the place of its channel in the row.
TEST_F(LancementTest, PowerAnalysisRowWithTheLogicWord) {
  const t_ParamEPA avant = BitValeur[3];
  Config.Valid_Epa_1000 = 1;
  Config.C.SavNbParametres = 4;
  Config.EchantREC_EPA = c1msec;
  for (uint32_t genre : {8u, 1u}) {
    SCOPED_TRACE(genre);
    Poser(cAcquisTransArret);
    BitValeur[3].Mot = genre;
    LANCEMENT_ACQUISITION();
    EXPECT_EQ(Nb_Voie_Enreg, 4);
    for (int ch = 0; ch < 3; ++ch) EXPECT_TRUE(TST_B_ONOFF(BlocCourant.OnOffREC, ch)) << ch;
    EXPECT_EQ(TST_B_ONOFF(BlocCourant.OnOffREC, 3), genre != 8u);
    EXPECT_EQ(BlocCourant.OnOffREC.VarVoieSup, genre == 8u ? 1 : 0);
    EXPECT_EQ(ValidMem, 4321);
  }
  BitValeur[3] = avant;
}

TEST_F(LancementTest, PreTriggerAndSpeedDecisions) {
  struct Cas {
    const char* nom;
    char typeDepart, inhibe, arret, enveloppe;
    tTemps vitesse;
    char it100;
    int declench;
    int64_t apres;
    int32_t compteurMax;
    char autorise, enveloppeMode;
  };
  const Cas cas[] = {
      // A manual start has no pre-trigger; not inhibited, the trigger is tested at once.
      {"manual", 0, 0, 0, 0, c1msec, 0, 0, 0, 5, 1, 0},
      {"condition, not inhibited", 1, 0, 0, 0, c1msec, 0, 20, 0, 5, 1, 0},
      // A double trigger: no pre-trigger, nothing stored before the second trigger.
      {"double trigger", 1, 1, 1, 0, c1msec, 0, 0, 0, 5, 0, 0},
      {"500 us", 1, 1, 0, 0, c500usec, 0, 20, 199968, 2, 1, 0},
      {"clamped to 200 us", 1, 1, 0, 0, c10usec, 0, 20, 199968, 1, 1, 0},
      {"100 us base", 1, 1, 0, 0, c200usec, 1, 20, 199968, 2, 1, 0},
      {"envelope at 2 ms", 1, 1, 0, 1, c2msec, 0, 20, 199968, 10, 1, 2},
      {"no envelope at 1 ms", 1, 1, 0, 1, c1msec, 0, 20, 199968, 5, 1, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Poser(cAcquisTransArret);
    Config.TrigDepart.Type = c.typeDepart;
    Config.InhibTrigger = c.inhibe;
    Config.TrigArret.Type = c.arret;
    Config.ModeEnveloppe = c.enveloppe;
    Config.EchantREC = c.vitesse;
    Valid_IT_100 = c.it100;
    NbBanqueAcqui = -1;
    BanqueEnCours = 255;
    LANCEMENT_ACQUISITION();
    EXPECT_EQ(VraiDeclench, c.declench);
    EXPECT_EQ(NombreApresTrigger.load(), c.apres);
    EXPECT_EQ(CompteurMemMax, c.compteurMax);
    EXPECT_EQ(OnAutoriseAcquisition.load(), c.autorise);
    EXPECT_EQ(SavModeEnveloppe, c.enveloppeMode);
  }
  Valid_IT_100 = 0;
  CALCUL_ECHANT_MIN();
}

TEST_F(LancementTest, DoubleTriggerEvents) {
  Config.TrigArret.Type = 1;
  Config.InhibTrigger = 0;
  LANCEMENT_ACQUISITION();
  SAV_AcquisTrans(cAcqTransAttenteDecl);
  // First trigger: the second is asked for, nothing after it counts yet.
  ON_A_EU_UN_DECLENCH_MEMOIRE();
  EXPECT_EQ(DemDeuxiemeTrigger, 1);
  EXPECT_EQ(NombreApresTrigger.load(), 499920);
  EXPECT_EQ(OnAutoriseAcquisition.load(), 1);
  // Second trigger in state 3: no row after it.
  ON_A_EU_UN_DECLENCH_MEMOIRE();
  EXPECT_EQ(NombreApresTrigger.load(), 0);
}

TEST_F(LancementTest, SecondTriggerSwitchesToTheSlowDisplayOnce) {
  LANCEMENT_ACQUISITION();
  ContexteGraphique.TypeAffichageMemoire = cTAM_Total;   // whole-record view chosen
  PossibiliteAcquiLente = 1;
  AfficherAcquisLente = 0;
  // Not before state 3.
  Poser(cAcqTransAttenteDecl);
  ClearCalls();
  CHANGER_PAGE_DBL_TRIGGER();
  EXPECT_EQ(AfficherAcquisLente, 0);
  EXPECT_EQ(PossibiliteAcquiLente, 1);
  Poser(cAcqTransApresDecl);
  CHANGER_PAGE_DBL_TRIGGER();
  EXPECT_EQ(AfficherAcquisLente, 1);
  EXPECT_EQ(PossibiliteAcquiLente, 0);
  EXPECT_EQ(CallCount("ACQUIS_EPA"), 1);   // the display mode is applied
  CHANGER_PAGE_DBL_TRIGGER();
  EXPECT_EQ(CallCount("ACQUIS_EPA"), 1);   // once
  // The record key on the slow display returns to the view instead of aborting.
  ClearCalls();
  ForceDeclench = 0;
  T_ACQUISITION();
  EXPECT_EQ(Etat(), cAcqTransApresDecl);
  EXPECT_EQ(ForceDeclench, 0);
  EXPECT_EQ(CallCount("ACQUIS_EPA"), 1);
  AfficherAcquisLente = 0;
  ContexteGraphique.TypeAffichageMemoire = 0;
}

TEST_F(LancementTest, RecordKeyInEachState) {
  struct Cas {
    tAcquisTrans avant, apres;
    char manuel, force;
  };
  const Cas cas[] = {
      {cAcqTransAvantDecl, cAcqTransTermine, 0, 1},
      {cAcqTransAttenteDecl, cAcqTransAttenteDecl, 1, 0},
      {cAcqTransApresDecl, cAcqTransTermine, 0, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.avant));
    Poser(c.avant);
    LancementTriggerManuel.store(0);
    ForceDeclench = 0;
    T_ACQUISITION();
    EXPECT_EQ(Etat(), c.apres);
    EXPECT_EQ(LancementTriggerManuel.load(), c.manuel);
    EXPECT_EQ(ForceDeclench, c.force);
  }
  // Stopped: the key launches.
  Poser(cAcquisTransArret);
  T_ACQUISITION();
  EXPECT_EQ(Etat(), cAcqTransAvantDecl);
  // The remote force asks the next trigger test.
  LancementTriggerManuel.store(0);
  FORCE_DECLENCHEMENT();
  EXPECT_EQ(LancementTriggerManuel.load(), 1);
}

// The guard of the pages that need the memory: refused while a trace or an acquisition runs.
TEST_F(LancementTest, MemoryPagesRefusedWhileATraceOrAnAcquisitionRuns) {
  EXPECT_FALSE(ERREUR_ACQUIS());
  LANCEMENT_ACQUISITION();
  EXPECT_TRUE(ERREUR_ACQUIS());
  ABORT_ACQUIS();
  EXPECT_TRUE(ERREUR_ACQUIS());   // ended, the follow-on still to run
  Poser(cAcquisTransArret);
  ConfBase.EtatTracer = cTracer_AttenteDeclenchement;
  EXPECT_TRUE(ERREUR_ACQUIS());
  ConfBase.EtatTracer = cTracer_Arret;
  EXPECT_FALSE(ERREUR_ACQUIS());
}

TEST_F(LancementTest, AbortInFileModeBeforeTheTriggerLeavesAnEmptyFile) {
  Config.ModeFichier = 1;
  for (tAcquisTrans e : {cAcqTransAvantDecl, cAcqTransAttenteDecl, cAcqTransApresDecl}) {
    Poser(e);
    ForceAbortAvecDeclen = fichiervide = 0;
    ABORT_ACQUIS();
    EXPECT_EQ(Etat(), cAcqTransTermine);
    const char avant = e != cAcqTransApresDecl;
    EXPECT_EQ(ForceAbortAvecDeclen, avant);
    EXPECT_EQ(fichiervide, avant);
  }
  Config.ModeFichier = 0;
  // Stopped: nothing to end.
  Poser(cAcquisTransArret);
  ABORT_ACQUIS();
  EXPECT_EQ(Etat(), cAcquisTransArret);
}

TEST_F(LancementTest, TriggerDateCorrectedByTheFpgaMilliseconds) {
  struct Cas {
    int h, m, s, ms, fpga;
    int hA, mA, sA;
  };
  const Cas cas[] = {
      {12, 0, 0, 100, 900, 11, 59, 59},
      {12, 0, 0, 900, 100, 12, 0, 1},
      {12, 0, 0, 400, 600, 12, 0, 0},
      {12, 0, 0, 500, 0, 12, 0, 0},
  };
  for (const Cas& c : cas) {
    tHorloge d{};
    d.tmTR.tm_year = 124;
    d.tmTR.tm_mon = 5;
    d.tmTR.tm_mday = 15;
    d.tmTR.tm_hour = c.h;
    d.tmTR.tm_min = c.m;
    d.tmTR.tm_sec = c.s;
    d.Millisec = static_cast<uint16_t>(c.ms);
    CORRIGE_DATE_MILLI(&d, c.fpga);
    EXPECT_EQ(d.tmTR.tm_hour, c.hA);
    EXPECT_EQ(d.tmTR.tm_min, c.mA);
    EXPECT_EQ(d.tmTR.tm_sec, c.sA);
    EXPECT_EQ(d.Millisec, c.fpga);
  }
}

TEST_F(LancementTest, PersistedStateTransitions) {
  // Every move is stored and asks for the deferred save, except stopped -> triggered.
  const tAcquisTrans etats[] = {cAcquisTransArret, cAcqTransAvantDecl, cAcqTransAttenteDecl,
                                cAcqTransApresDecl, cAcqTransApres2iemeDecl, cAcqTransTermine};
  for (tAcquisTrans de : etats) {
    for (tAcquisTrans vers : etats) {
      SCOPED_TRACE(testing::Message() << de << " -> " << vers);
      Poser(de);
      Appel_Auxil_Sauve_Global.store(0);
      const int erreurs = NbErrSav.load();
      SAV_AcquisTrans(vers);
      const bool refuse = de == cAcquisTransArret && vers == cAcqTransApresDecl;
      EXPECT_EQ(Etat(), refuse ? de : vers);
      EXPECT_EQ(NbErrSav.load(), erreurs + (refuse ? 1 : 0));
      EXPECT_EQ(Appel_Auxil_Sauve_Global.load(), 1);
    }
  }
}

// The cursor time base decides the display of the acquisition: a scope below ten 100 ms rows per
// screen (raised to that floor by the software engine), the slow display from 10 ms per row, and
// the power analysis without its trigger shows the memory display instead.
TEST_F(LancementTest, CursorTimeBaseChoosesTheAcquisitionDisplay) {
  const int64_t total = Total_Acquisition_IHM;
  const t_ParamEPA avant = BitValeur[3];
  BitValeur[3].Mot = 1;
  struct Cas {
    const char* nom;
    int64_t total;  // 128 banks; rows of two channels at 1 ms: BDT_Curseur = rows us
    char epa, trigEpa;
    double bdt;
    char lente, memoire;
    char client = 0;    // the customer mode with its set-up
    char defile = -1;   // the write line (-1: as the slow display)
  };
  const Cas cas[] = {
      {"720 rows: raised to the scope floor", 128 * 1600, 0, 0, 1000, 0, 0},
      {"9840 rows: below the slow display", 128 * 20000, 0, 0, 9840, 0, 0},
      {"499920 rows: slow display", 128000000, 0, 0, 499920, 1, 0},
      {"slow display in the customer mode: the chart scrolls", 128000000, 0, 0, 499920, 1, 0, 1, 0},
      {"power analysis without its trigger", 128000000, 1, 0, 249960, 0, 1},
      {"power analysis with its trigger", 128000000, 1, 1, 249960, 1, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Poser(cAcquisTransArret);
    Total_Acquisition_IHM = c.total;
    Config.Valid_Epa_1000 = c.epa;
    Config.C.SavNbParametres = 4;
    Config.EchantREC_EPA = c1msec;
    ValiditeTrigEPA = c.trigEpa;
    ContexteGraphique.TypeAffichageMemoire = 0;
    ModeOscilloscope = 1;
    DiriVudi = c.client;
    Config.ChoixConfigDIRI = c.client;
    LANCEMENT_ACQUISITION();
    DiriVudi = 0;
    Config.ChoixConfigDIRI = 0;
    EXPECT_DOUBLE_EQ(BDT_Curseur, c.bdt);
    EXPECT_EQ(AfficherAcquisLente, c.lente);
    EXPECT_EQ(DefilementReticule, c.defile == -1 ? c.lente : c.defile);
    EXPECT_EQ(ContexteGraphique.TypeAffichageMemoire, c.memoire);
    // The software engine never leaves the scope on below its floor.
    if (c.bdt == 1000) {
      EXPECT_EQ(ModeOscilloscope, 0);
    }
    ModeOscilloscope = 0;
  }
  Config.Valid_Epa_1000 = 0;
  ValiditeTrigEPA = 0;
  BitValeur[3] = avant;
  Total_Acquisition_IHM = total;
}

// The record key and the launch leave nothing of the previous acquisition: disk status, file
// name, freeze and display validity; the follow-on launch drops the annotations, the file
// trigger wait and the file read-back too.
TEST_F(LancementTest, LaunchClearsWhatThePreviousAcquisitionLeft) {
  StatusFloppy = cStatusExiste;
  std::memcpy(NomFichierRecupREC, "ancien.rec", 10);
  ContexteGraphique.FreezeEcran = 1;
  ContexteGraphique.ValiditeAffichage = 1;
  T_ACQUISITION();
  EXPECT_EQ(Etat(), cAcqTransAvantDecl);
  EXPECT_EQ(StatusFloppy, cStatusRien);
  EXPECT_EQ(std::string(NomFichierRecupREC), std::string(26, ' '));
  EXPECT_EQ(ContexteGraphique.FreezeEcran, 0);
  EXPECT_EQ(ContexteGraphique.ValiditeAffichage, 0);

  APPEL_ANNOTATION(cAnnotAlarme);
  ASSERT_EQ(CptAnnotMem, 1);
  AttenteTriggerFichier.store(1);
  // A recording file shown before the launch: the slow acquisition stores nothing while the
  // view reads a file, so the launch brings the view back to memory.
  uint16_t fichier[4] = {};
  ModeRecuperationFichierREC = 1;
  TabMemLecture = fichier;
  SUITE_LANCEMENT_ACQUISITION(0);
  EXPECT_EQ(CptAnnotMem, 0);
  EXPECT_EQ(AttenteTriggerFichier.load(), 0);
  EXPECT_EQ(ModeRecuperationFichierREC, 0);
  EXPECT_EQ(TabMemLecture, TabMemoireRAM);
}

// The launch leaves its screen half to the screen code as a request; acted on, it gives the
// acquisition page. The key acts on it at once; the follow-on's relaunch and the mixed mode ask
// no page.
TEST_F(LancementTest, LaunchAsksItsScreenInsteadOfDrawingIt) {
  struct Cas {
    const char* nom;
    char mixte;
    bool suite;   // the follow-on's relaunch (SUITE_LANCEMENT_ACQUISITION(0)) instead of the launch
    char demande;
  };
  const Cas cas[] = {
      {"launch", 0, false, cEcranGrapheAcq | cEcranPageAcq | cEcranMenuAcq},
      {"mixed mode", 1, false, cEcranMenuAcq},
      {"follow-on relaunch", 0, true, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Poser(cAcquisTransArret);
    DemandeEcranLancement.store(0);
    MixteEnCours = c.mixte;
    ContexteGraphique.PageGraphique = cPG_TR;
    if (c.suite)
      SUITE_LANCEMENT_ACQUISITION(0);
    else
      LANCEMENT_ACQUISITION();
    EXPECT_EQ(Etat(), cAcqTransAvantDecl);
    EXPECT_EQ(DemandeEcranLancement.load(), c.demande);
    EXPECT_EQ(ContexteGraphique.PageGraphique, cPG_TR);   // nothing drawn by the launch
    ECRAN_LANCEMENT_ACQUISITION();
    EXPECT_EQ(DemandeEcranLancement.load(), 0);
    EXPECT_EQ(ContexteGraphique.PageGraphique, (c.demande & cEcranPageAcq) ? cPG_Acqu : cPG_TR);
  }
  MixteEnCours = 0;
  // The record key opens the page itself and leaves nothing asked.
  Poser(cAcquisTransArret);
  T_ACQUISITION();
  EXPECT_EQ(Etat(), cAcqTransAvantDecl);
  EXPECT_EQ(DemandeEcranLancement.load(), 0);
  EXPECT_EQ(ContexteGraphique.PageGraphique, cPG_Acqu);
}

}  // namespace
