// End of acquisition and follow-on: the state walk with fake savers of the other subsystems,
// the relaunch of an unfinished template test, the CSV limit, the rearm, and the trigger
// position of the software engine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "acquisition/etat_partage.h"
#include "acquisition/fin_acquisition.h"
#include "acquisition/lancement.h"
#include "acquisition/mapping.h"
#include "core/config_store.h"
#include "core/option_vars.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "customer/diri.h"
#include "platform/bus.h"
#include "platform/calllog.h"
#include "remote/services.h"
#include "remote/var_itf.h"
#include "storage/gabarit.h"
#include "storage/sauve_memoire.h"
#include "storage/liens_acquisition.h"
#include "storage/services.h"
#include "display/memoire_fenetre.h"
#include "ui/contexte_ihm.h"
#include "app/ticks.h"
#include "storage/noms.h"
#include "support/temproot.h"

namespace {

tAcquisTrans Etat() { return __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED); }
void Poser(tAcquisTrans e) { __atomic_store_n(&ConfBase.AcquisTrans, e, __ATOMIC_RELAXED); }

// What the fake savers saw.
std::vector<std::string> Appels;
int64_t EspaceFaux = 100000;
char GabaritFini = 1;

void Note(const char* n) { Appels.emplace_back(n); }

tSauveursAcquisition Faux() {
  tSauveursAcquisition s = SAUVEURS_PAR_DEFAUT();
  s.SaveFichierSuite = [] {
    Note("save");
    SAUVEGARDE_SUIVANTE();
  };
  s.SaveFichierTexte = [](char) {
    Note("csv");
    DemandeSauveFileAuxil = 1;
  };
  s.DemandeTracerMemAuto = [](char) {
    Note("trace");
    SuiteAcquisition.store(6);
  };
  s.DemarreSauveServeur = [] {
    Note("server");
    DemandeSauveFileServeurAuxil.store(1);
  };
  s.SendMail = [] { Note("mail"); };
  s.SauveMathFile = [] { Note("math"); };
  s.EspaceLibre = [](char) { return EspaceFaux; };
  s.TesterFinGabarit = [] { return GabaritFini; };
  s.ValiditeBackup = [](int) { return true; };
  s.Relancer = [] {
    Note("relaunch");
    LANCEMENT_ACQUISITION();
  };
  return s;
}

class FinTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    std::memset(&Config, 0, sizeof Config);
    std::memset(&ConfBase, 0, sizeof ConfBase);
    SetRegisterBus(nullptr);
    Simul_Voie = 1;
    PresenceXilinx = 0;
    NbBanqueAcqui = -1;
    BanqueEnCours = 255;
    SuiteAcquisition.store(0);
    GabaritATester = 0;
    DemandeSauveFileAuxil = 0;
    DemandeSauveFileServeurAuxil.store(0);
    RegEtatAlarm.store(0);
    Appels.clear();
    EspaceFaux = 100000;
    GabaritFini = 1;
    SauveursAcquisition = Faux();
    AJOUT_ONOFF(&Config.OnOffPap, 8);
    AJOUT_ONOFF(&Config.OnOffPap, 14);
    Config.EchantREC = c1msec;
    Config.NbBanque = 7;
    Config.DeclenTrigger = 20;
    Config.InhibTrigger = 1;
    Config.ModeAcqui = 1;
    Config.TrigDepart.Type = 1;
  }
  void TearDown() override {
    SauveursAcquisition = SAUVEURS_PAR_DEFAUT();
    Simul_Voie = 0;
    Poser(cAcquisTransArret);
    SuiteAcquisition.store(0);
    TempRootTest::TearDown();
  }
  // A launched acquisition that triggered at `trigger` and ended with the write index at `ptr`.
  void Terminer(int64_t trigger, int64_t ptr, char tour = 0) {
    LANCEMENT_ACQUISITION();
    SAV_AcquisTrans(cAcqTransAttenteDecl);
    Ptr_Acquisition.store(trigger);
    ON_A_EU_UN_DECLENCH_MEMOIRE();
    Ptr_Acquisition.store(ptr);
    BlocCourant.Tour_Complet = tour;
    SAV_AcquisTrans(cAcqTransTermine);
    SuiteAcquisition.store(1);
  }
  // Passes until the follow-on is idle (or n passes).
  int Passes(int n = 20) {
    int i = 0;
    while (SuiteAcquisition.load() != 0 && i < n) {
      SUITE_ACQUISITION_AUXIL();
      ++i;
    }
    return i;
  }
};

TEST_F(FinTest, AllOptionsOffEndsWithTheMemoryShown) {
  Terminer(200000, 600000);
  ClearCalls();
  SUITE_ACQUISITION_AUXIL();
  EXPECT_EQ(SuiteAcquisition.load(), 0);
  EXPECT_EQ(Etat(), cAcquisTransArret);
  const std::vector<std::string> attendu = {
      "SUITE_ACQUISITION_MEMOIRE", "FERMER_FICHIER_SENT", "RECUP_ACQUISITION_MEMOIRE",
      "SUITE_ACQUISITION_MEMOIRE_1",
      "SAUVEGARDE_FIN_MEM",        "TRACE_FIN_MEM",             "SAUVE_FICHIER_CSV",
      "SAUVE_FICHIER_SERVEUR",     "RELANCER_ACQUISITION",      "PLUS_D_ACQUISITION",
      "FERMER_FICHIER_LENT",       "RETOUR_BLOC"};
  std::vector<std::string> vu;
  for (const std::string& c : CallSequence())
    for (const std::string& a : attendu)
      if (c == a) vu.push_back(c);
  EXPECT_EQ(vu, attendu);
  EXPECT_EQ(Appels, (std::vector<std::string>{"math"}));
  // The bank keeps its description, the trigger relative to the bank start.
  EXPECT_EQ(static_cast<int64_t>(BlocCourant.PositionTrigger), 200000);
  EXPECT_EQ(static_cast<int64_t>(BlocCourant.SauveDepart), 600000);
  EXPECT_EQ(std::memcmp(&SauveDefbloc[0], &BlocCourant, sizeof BlocCourant), 0);
  EXPECT_EQ(RegEtatAlarm.load() & 96, 96);
}

TEST_F(FinTest, SaversAreWaitedFor) {
  Config.SauveDisquette = 1;
  Config.TraceAuto = 1;
  Config.SauveFichier_csv = 1;
  Config.EnvoieEmaiFinRecord = 1;
  Config.ModeFichier = 0;
  Terminer(200000, 600000);
  SUITE_ACQUISITION_AUXIL();
  // Mail, memory save (done at once), paper trace (done at once), CSV started and waited for.
  EXPECT_EQ(Appels, (std::vector<std::string>{"mail", "math", "save", "trace", "csv"}));
  EXPECT_EQ(SuiteAcquisition.load(), 7);
  EXPECT_EQ(EnvoieMail.load(), 1);
  SUITE_ACQUISITION_AUXIL();
  EXPECT_EQ(SuiteAcquisition.load(), 7);
  DemandeSauveFileAuxil = 0;
  SUITE_ACQUISITION_AUXIL();
  EXPECT_EQ(SuiteAcquisition.load(), 0);
  EnvoieMail.store(0);
}

TEST_F(FinTest, SaveToDiskRunsOnlyAtARateTheMediumTakes) {
  Config.SauveDisquette = 1;
  Config.ChoixSauveSurDisque = 1;
  // 2 channels at 1 ms: the medium takes it, the memory is saved.
  Terminer(200000, 600000);
  ASSERT_EQ(VALIDITE_ECHANT_FLOPPY(), 0);
  Passes();
  EXPECT_EQ(Appels, (std::vector<std::string>{"math", "save"}));
  // Too fast for the medium: the save is skipped, the follow-on goes on to its end.
  Poser(cAcquisTransArret);
  Appels.clear();
  Terminer(200000, 600000);
  for (int v = 0; v < 10; ++v) AJOUT_ONOFF(&Config.OnOffPap, static_cast<uint8_t>(v));
  VraiEchantRec = c1usec;
  ASSERT_NE(VALIDITE_ECHANT_FLOPPY(), 0);
  Passes();
  EXPECT_EQ(Appels, (std::vector<std::string>{"math"}));
  EXPECT_EQ(SuiteAcquisition.load(), 0);
}

TEST_F(FinTest, CsvSkippedAboveAMillionRowsUnlessAllowed) {
  Config.SauveFichier_csv = 1;
  Config.NbBanque = 0;   // one bank: 63,999,840 rows a channel
  // The bank wrapped: every row of it was recorded, too many for the export.
  Terminer(200000, 600000, 1);
  EXPECT_GT(LIGNES_ENREGISTREES(), 1000000);
  Passes();
  EXPECT_EQ(Appels, (std::vector<std::string>{"math"}));
  Csv_Max = 1;
  Appels.clear();
  Poser(cAcquisTransArret);
  Terminer(200000, 600000, 1);
  Passes(1);
  EXPECT_EQ(Appels, (std::vector<std::string>{"math", "csv"}));
  Csv_Max = 0;
  DemandeSauveFileAuxil = 0;
  Passes();
  // The same large bank holding only the rows written: exported under the current file's name,
  // from the memory page.
  Appels.clear();
  Poser(cAcquisTransArret);
  std::snprintf(NomFichierCourant, sizeof NomFichierCourant, "%s", "essai_csv");
  Terminer(200000, 600000);
  EXPECT_EQ(LIGNES_ENREGISTREES(), 600000 / Nb_Voie_Enreg);
  ClearCalls();
  Passes(1);
  EXPECT_EQ(Appels, (std::vector<std::string>{"math", "csv"}));
  EXPECT_EQ(CallCount("T_SORTIE"), 1);
  EXPECT_NE(std::string(NomFichierCourantAvecDrive).find("essai_csv"), std::string::npos)
      << NomFichierCourantAvecDrive;
  DemandeSauveFileAuxil = 0;
  Passes();
}

TEST_F(FinTest, EndPageKeyContextCursorsAndARemoteForcedStop) {
  // A file just recorded: the memory page with the key context of a page, cursors off.
  OnAppelFichierEnregistrer = 1;
  ValiditeCurseur = 1;
  Terminer(200000, 600000);
  ClearCalls();
  Passes();
  // The memory page that T_SORTIE opens (it reloads the file first) sets its own key context.
  EXPECT_NE(ContexteIHM.Contexte_Touche, cTch_Acquisition);
  EXPECT_EQ(ValiditeCurseur, 0);
  EXPECT_EQ(CallCount("T_SORTIE"), 1);
  OnAppelFichierEnregistrer = 0;
  // Forced under the logic-input remote control: the save steps still run.
  Config.SauveDisquette = 1;
  Poser(cAcquisTransArret);
  Appels.clear();
  TelecommandeDiri = 1;
  Terminer(200000, 600000);
  ABORT_ACQUIS();
  SuiteAcquisition.store(1);
  Passes();
  TelecommandeDiri = 0;
  EXPECT_EQ(Appels, (std::vector<std::string>{"math", "save"}));
  // Forced without it: no save.
  Poser(cAcquisTransArret);
  Appels.clear();
  Terminer(200000, 600000);
  ABORT_ACQUIS();
  SuiteAcquisition.store(1);
  Passes();
  EXPECT_EQ(Appels, (std::vector<std::string>{"math"}));
}

TEST_F(FinTest, PaperRearmKeepsWhatIsLeftOfTheTotalTime) {
  VraiTempsTotalAcq.store(12345);
  Config.Valid_TempsTotalAcq = 1;
  Config.TempsTotalAcq.Heure = 2;
  T_TRACER_RECOMMENCE();
  EXPECT_EQ(VraiTempsTotalAcq.load(), 12345u);
  VraiTempsTotalAcq.store(0);
}

TEST_F(FinTest, Rearm) {
  // Rearm: a new acquisition in the next bank.
  Config.DeclRearme = 1;
  Terminer(200000, 600000);
  Passes();
  EXPECT_EQ(Appels, (std::vector<std::string>{"math", "relaunch"}));
  EXPECT_EQ(Etat(), cAcqTransAvantDecl);
  EXPECT_EQ(BanqueEnCours, 1);
  // File mode with 999 free: no relaunch.
  Poser(cAcquisTransArret);
  Appels.clear();
  Config.ModeFichier = 1;
  EspaceFaux = 999;
  Terminer(200000, 600000);
  Passes();
  EXPECT_EQ(Appels, (std::vector<std::string>{"math"}));
  EXPECT_EQ(Etat(), cAcquisTransArret);
  // Stopped by the user: no rearm.
  Config.ModeFichier = 0;
  EspaceFaux = 100000;
  Appels.clear();
  Terminer(200000, 600000);
  ABORT_ACQUIS();
  SuiteAcquisition.store(1);
  Passes();
  EXPECT_EQ(Appels, (std::vector<std::string>{"math"}));
}

TEST_F(FinTest, UnfinishedTemplateTestRelaunchesInTheSameBank) {
  Config.ValidGabarit = 1;
  GabaritFini = 0;
  Terminer(200000, 600000);
  EXPECT_EQ(BanqueEnCours, 0);
  SUITE_ACQUISITION_AUXIL();
  EXPECT_EQ(SuiteAcquisition.load(), 0);
  EXPECT_EQ(Etat(), cAcqTransAvantDecl);
  EXPECT_EQ(BanqueEnCours, 0);
  EXPECT_EQ(Ptr_Acquisition.load(), Adr_Debut_Acquisition);
  EXPECT_EQ(BlocCourant.Tour_Complet, 0);
  EXPECT_EQ(RegEtatAlarm.load() & 64, 0);
}

TEST_F(FinTest, SoftwareTriggerPosition) {
  struct Cas {
    int64_t trigger, ptr;
    char tour;
    int64_t position, depart;
  };
  // Bank 0 of 999,840 words (two channels).
  const Cas cas[] = {
      {200000, 600000, 0, 200000, 600000},
      {800000, 300000, 1, 500000, 300000},
      {200000, 600000, 1, 599840, 600000},   // trigger behind the write index: a bank further
  };
  for (const Cas& c : cas) {
    Poser(cAcquisTransArret);
    NbBanqueAcqui = -1;
    BanqueEnCours = 255;
    Terminer(c.trigger, c.ptr, c.tour);
    SUITE_ACQUISITION_AUXIL();
    EXPECT_EQ(static_cast<int64_t>(BlocCourant.PositionTrigger), c.position);
    EXPECT_EQ(static_cast<int64_t>(BlocCourant.SauveDepart), c.depart);
  }
  // An empty bank stopped before the trigger keeps one row.
  Poser(cAcquisTransArret);
  LANCEMENT_ACQUISITION();
  ABORT_ACQUIS();
  SuiteAcquisition.store(1);
  SUITE_ACQUISITION_AUXIL();
  EXPECT_EQ(Ptr_Acquisition.load(), Adr_Debut_Acquisition + 2);
  EXPECT_EQ(static_cast<int64_t>(BlocCourant.PositionTrigger), 2);
}

}  // namespace
