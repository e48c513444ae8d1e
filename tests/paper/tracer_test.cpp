// Start and stop of a direct paper trace on the simulated head: arming, the start condition,
// the stop with its end feed, re-arming, the scale printout instead of the feed, a paper error
// at the stop, the total time, the relative clock in the title, and the trace key during an
// acquisition.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "acquisition/etat_partage.h"
#include "acquisition/triggers.h"
#include "app/boucle.h"
#include "app/coherence.h"
#include "paper/erreur_papier.h"
#include "core/option_vars.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "paper/cartouche.h"
#include "paper/chaines.h"
#include "paper/mode_texte.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/tracer.h"
#include "display/menu_graphique.h"
#include "storage/services.h"
#include "ui/contexte_ihm.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "platform/calllog.h"
#include "remote/var_itf.h"
#include "tete_fixture.h"

namespace {

class PaperTrace : public TeteTest {
 protected:
  void SetUp() override {
    TeteTest::SetUp();
    ClearCalls();
    Config.ModeAcqui = 0;
    Config.ModeFichier = 0;
    Config.ModeMixte = 0;
    Config.ModePapier = 0;
    Config.VarBorne = 0;
    Config.VarChrono = 0;
    Config.Valid_TempsTotalAcq = 0;
    Config.TrigDepart.Type = 3;
    Config.TrigArret.Type = 0;
    Config.DeclRearme = 0;
    Config.VitessePrinc = c5mmSec_mot;
    Config.VitessePapier_AvantDecl = c5mmSec_mot;
    ConfBase.AcquisTrans = cAcquisTransArret;
    ConfBase.EtatTracer = cTracer_Arret;
    ErreurPapier = 0;
    PageMixte = 0;
    AuxilFaireApresTracer = 0;
    RegEtatAlarm = 0;
  }
  void TearDown() override {
    ConfBase.EtatTracer = cTracer_Arret;
    TypeTracerEnCours = 1;
    ErreurPapier = 0;
    TeteTest::TearDown();
  }
  static tTracer Etat() { return ConfBase.EtatTracer; }
  // n periods of 5 ms as the program runs them: the trace's start and stop tests of the 5 ms
  // tick, 8 head ticks, then the main loop's trace steps.
  void Periodes5ms(int n) {
    for (int i = 0; i < n; ++i) {
      DECLENCH_5msec();
      Ticks(8);
      LANCE_TRIGGER_AUXIL();
      if (Arret_Tracer_Chg_Tache.exchange(0) != 0) ARRET_TRACER();
      ARRET_TRACER_PAR_AUXIL();
    }
  }
  static bool FinDeTraceEcrite() {
    for (const auto& m : SimTeteMotsAcquisition())
      if ((m.valeur & 4u) != 0) return true;
    return false;
  }
};

TEST_F(PaperTrace, RecordKeyArmsRunsAndStopsWithTheEndFeed) {
  T_TRACER();
  EXPECT_EQ(Etat(), cTracer_AttenteDeclenchement);
  EXPECT_EQ(TypeTracerEnCours.load(), 1);
  EXPECT_EQ(AvanceMoteur.load(), 0) << "start kind 3: the paper waits for the start";

  LANCE_TRACER();   // the start condition
  EXPECT_EQ(Etat(), cTracer_EnCours);
  EXPECT_EQ(VitMoteur.load(), c5mmSec_mot);
  EXPECT_EQ(AvanceMoteur.load(), 1);
  EXPECT_NE(RegEtatAlarm.load() & 1, 0);
  Ticks(1600);
  EXPECT_EQ(SimTeteNombreLignes(), 80u) << "5 mm/s: 80 dot lines a second";

  SimTeteReset();
  T_TRACER();   // the key again stops it
  EXPECT_EQ(Etat(), cTracer_Arret);
  EXPECT_TRUE(FinDeTraceEcrite());
  EXPECT_TRUE(AvancePapierRapide.load());
  EXPECT_EQ(VitMoteur.load(), c100mmSec_mot);
  EXPECT_EQ(SimTeteControle(), 0u) << "head unpowered during the feed";
  Ticks(399);
  EXPECT_EQ(AvanceMoteur.load(), 1);
  EXPECT_EQ(RegEtatAlarm.load() & 2, 0);
  Ticks(1);
  EXPECT_EQ(AvanceMoteur.load(), 0);
  EXPECT_FALSE(AvancePapierRapide.load());
  EXPECT_NE(RegEtatAlarm.load() & 2, 0);
  EXPECT_EQ(SimTeteNombreLignes(), 0u) << "nothing printed during the feed";
  ARRET_TRACER_PAR_AUXIL();
  EXPECT_EQ(Etat(), cTracer_Arret) << "no re-arming for a manual stop";
}

// The factory set-up (direct mode, automatic start, manual stop, 5 mm/s) through the start and
// stop tests of the 5 ms tick and the main loop: the record key arms, the trace fires and runs
// until the key is pressed again.
TEST_F(PaperTrace, FactorySetUpRunsThroughTheTicksUntilTheKeyStopsIt) {
  struct Garde {
    tConfig_7381_1 config = Config;
    ~Garde() { Config = config; }
  } garde;
  REINITIALISER_CONFIG();
  ASSERT_EQ(Config.ModeAcqui, 0);
  ASSERT_EQ(Config.TrigDepart.Type, 3);
  ASSERT_EQ(Config.VitessePrinc, c5mmSec_mot);
  T_TRACER();
  EXPECT_EQ(Etat(), cTracer_AttenteDeclenchement);
  Periodes5ms(2);
  ASSERT_EQ(Etat(), cTracer_EnCours) << "the automatic start fires on the next 5 ms tick";
  EXPECT_EQ(VitMoteur.load(), c5mmSec_mot);
  SimTeteReset();
  Periodes5ms(400);   // 2 s
  EXPECT_EQ(Etat(), cTracer_EnCours) << "no stop condition: the trace runs on";
  EXPECT_EQ(SimTeteNombreLignes(), 160u);

  SimTeteReset();
  T_TRACER();
  EXPECT_EQ(Etat(), cTracer_Arret);
  EXPECT_TRUE(FinDeTraceEcrite());
  Periodes5ms(50);   // the 400-tick feed
  EXPECT_EQ(AvanceMoteur.load(), 0);
  EXPECT_NE(RegEtatAlarm.load() & 2, 0);
  EXPECT_EQ(SimTeteNombreLignes(), 0u);
  for (const auto& m : SimTeteMotsControle()) EXPECT_EQ(m.valeur, 0u) << "head unpowered during the feed";
  Periodes5ms(200);
  EXPECT_EQ(Etat(), cTracer_Arret) << "a manual stop does not re-arm";
}

// Stop kind 3 (paper length 1 cm) with a triggered start: the length stop of the 5 ms tick ends
// the trace after 80 content lines, the feed runs, and the follow-up re-arms it.
TEST_F(PaperTrace, PaperLengthStopThroughTheTicksFeedsAndReArms) {
  Config.TrigDepart.Type = 1;
  Config.TrigDepart.Trigger = {};   // no condition: the start waits for the trigger key
  Config.TrigArret.Type = 3;
  Config.TrigArret.DeclLongueurPapier = 1;
  Config.DeclRearme = 1;
  T_TRACER();
  ASSERT_EQ(RearmementPossible, 1);
  LANCE_TRACER();   // the start condition
  SimTeteReset();
  int periodes = 0;
  while (Etat() == cTracer_EnCours && periodes < 1000) {
    Periodes5ms(1);
    ++periodes;
  }
  ASSERT_EQ(Etat(), cTracer_Arret);
  // The 80th content line starts on dot line 159 at 5 mm/s (two dot lines each): 2 s of paper,
  // give or take the 5 ms steps of the test.
  EXPECT_NEAR(periodes, 400, 4);
  EXPECT_GE(SimTeteNombreLignes(), 159u);
  EXPECT_LE(SimTeteNombreLignes(), 161u);
  EXPECT_TRUE(AvancePapierRapide.load()) << "25 mm of paper are fed";
  Periodes5ms(50);
  EXPECT_FALSE(AvancePapierRapide.load());
  EXPECT_EQ(Etat(), cTracer_AttenteDeclenchement) << "re-armed once the feed has ended";
}

TEST_F(PaperTrace, PaperLengthStopFeedsThenReArms) {
  Config.TrigArret.Type = 3;
  Config.TrigDepart.Type = 1;
  Config.DeclRearme = 1;
  T_TRACER();
  EXPECT_EQ(RearmementPossible, 1);
  EXPECT_EQ(AvanceMoteur.load(), 1) << "kind 1: the paper runs at the before-trigger speed";
  LANCE_TRACER();
  Ticks(1600);
  ARRET_TRACER();   // the stop condition
  ARRET_TRACER_PAR_AUXIL();
  EXPECT_EQ(Etat(), cTracer_Arret) << "the follow-up waits for the end of the feed";
  Ticks(400);
  ARRET_TRACER_PAR_AUXIL();
  EXPECT_EQ(Etat(), cTracer_AttenteDeclenchement);
  EXPECT_EQ(AuxilFaireApresTracer, 0);
}

// The pages' stop key, and their trigger key pressed again once the trace runs, end a trace
// that would re-arm itself for good: after the end feed it stays stopped. The set-up's re-arm
// choice is the operator's and survives: the next trace started re-arms again.
TEST_F(PaperTrace, StopKeysOfThePagesEndARearmingTraceForGood) {
  struct Cas {
    const char* nom;
    bool lance;   // the start condition has fired before the press
    void (*touche)();
  };
  struct Garde {
    tTypeIHM page = ContexteIHM.TypeIHM;
    ~Garde() { ContexteIHM.TypeIHM = page; }
  } garde;
  ContexteIHM.TypeIHM = cIHMMode;   // the main page: no graph column to rebuild
  for (const Cas c : {Cas{"stop key while waiting", false, DEMANDE_ARRET_TRACER_IHM},
                      Cas{"stop key while running", true, DEMANDE_ARRET_TRACER_IHM},
                      Cas{"trigger key pressed again", true, TRIGGER_MIXTE_IHM_DIRECT_NEW}}) {
    SCOPED_TRACE(c.nom);
    ConfBase.EtatTracer = cTracer_Arret;
    Config.TrigDepart.Type = 1;
    Config.TrigDepart.Trigger = {};
    Config.TrigArret.Type = 3;
    Config.TrigArret.DeclLongueurPapier = 100;
    Config.DeclRearme = 1;
    T_TRACER();
    ASSERT_EQ(Etat(), cTracer_AttenteDeclenchement);
    ASSERT_EQ(RearmementPossible, 1);
    if (c.lance) {
      TRIGGER_MIXTE_IHM_DIRECT_NEW();
      ASSERT_EQ(Etat(), cTracer_EnCours);
    }
    c.touche();
    EXPECT_EQ(Etat(), cTracer_Arret);
    Periodes5ms(100);   // the feed and the follow-up
    EXPECT_FALSE(AvancePapierRapide.load());
    EXPECT_EQ(Etat(), cTracer_Arret) << "the trace re-armed after its stop key";
    EXPECT_EQ(Config.DeclRearme, 1) << "the stop cleared the set-up's re-arm choice";
    T_TRACER();
    EXPECT_EQ(Etat(), cTracer_AttenteDeclenchement);
    EXPECT_EQ(RearmementPossible, 1) << "the next trace no longer re-arms";
    T_TRACER();   // the trace key stops it again
  }
}

TEST_F(PaperTrace, ScalesInsteadOfTheFeedAndNoFeedOnAPaperError) {
  T_TRACER();
  LANCE_TRACER();
  Config.VarBorne = 1;
  ARRET_TRACER();
  EXPECT_EQ(CallCount("LANCER_BORNES"), 1);
  EXPECT_FALSE(AvancePapierRapide.load());

  Config.VarBorne = 0;
  T_TRACER();
  LANCE_TRACER();
  ErreurPapier = 2;
  ARRET_TRACER();
  EXPECT_FALSE(AvancePapierRapide.load());
  EXPECT_EQ(AvanceMoteur.load(), 0);
  Ticks(100);
  EXPECT_EQ(AvanceMoteur.load(), 0) << "the motor stays stopped";
}

// A message printing inside the running trace when the trace stops: its page is let go, the
// title-block flags are cleared and the menu bar's flag is down.
TEST_F(PaperTrace, StopEndsAMessagePrintingInsideTheTrace) {
  T_TRACER();
  LANCE_TRACER();
  MALLOC_TabTexte();
  CartoucheEnCours.store(1);
  CartoucheTexteOuBMP.store(1);
  ContexteIHM.ValiditeBarreMenu = 1;
  ASSERT_NE(TabTexte.load(), nullptr);
  ARRET_TRACER();
  EXPECT_EQ(TabTexte.load(), nullptr);
  EXPECT_EQ(CartoucheEnCours.load(), 0);
  EXPECT_EQ(CartoucheTexteOuBMP.load(), 0);
  EXPECT_EQ(ContexteIHM.ValiditeBarreMenu, 0);
  EXPECT_EQ(Etat(), cTracer_Arret);
}

TEST_F(PaperTrace, TotalTimeInFiveMillisecondTicks) {
  Config.TempsTotalAcq = {};
  Config.TempsTotalAcq.Heure = 1;
  Config.TempsTotalAcq.Minute = 30;
  T_TRACER();
  EXPECT_EQ(VraiTempsTotalAcq.load(), 1080000u);
  Config.TempsTotalAcq.Jour = 1;
  Config.TempsTotalAcq.Heure = 0;
  Config.TempsTotalAcq.Minute = 0;
  T_TRACER();   // stops the armed trace
  T_TRACER();
  EXPECT_EQ(VraiTempsTotalAcq.load(), 24u * 60 * 12000);
}

TEST_F(PaperTrace, RelativeClockInTheRestartedTitle) {
  Config.VarChrono = 1;
  T_TRACER();
  LANCE_TRACER();
  for (int i = 0; i < 75 * 200; ++i) INC_HORLOGE_RELATIVE();
  INIT_CHAINE_TITRE();
  EXPECT_EQ(std::string(TitreTrace).substr(1, 8), "00:01:15");
}

TEST_F(PaperTrace, RecordKeyDuringAnAcquisitionOffersTheChoice) {
  ConfBase.AcquisTrans = cAcqTransAttenteDecl;
  T_TRACER();
  EXPECT_EQ(CallCount("AFF_FT_OU_PARTIEL"), 1);
  EXPECT_EQ(Etat(), cTracer_Arret);
}

// A file-mode trace too fast for files is refused with the box and the remote error flag; the
// next press clears the flag.
TEST_F(PaperTrace, RefusedStartRaisesTheRemoteErrorFlag) {
  Config.ModeFichier = 1;
  Config.VitessePrinc = c200mmSec_mot;
  TabMessage = nullptr;
  T_TRACER();
  EXPECT_EQ(Etat(), cTracer_Arret);
  EXPECT_EQ(TabMessage, &Tab_ErMixte_Vitesse);
  EXPECT_EQ(ErreurRemoteTracer, 1);
  Config.ModeFichier = 0;
  Config.VitessePrinc = c5mmSec_mot;
  T_TRACER();
  EXPECT_EQ(ErreurRemoteTracer, 0);
  EXPECT_EQ(Etat(), cTracer_AttenteDeclenchement);
}

// In the direct mode the key allows the acquisition, leaves the file manager and asks the Dorire
// keeper first when that mode is on.
TEST_F(PaperTrace, DirectModeKeyAllowsTheAcquisition) {
  const char dorire = Dorire;
  Dorire = 1;
  OnAutoriseAcquisition = 0;
  T_TRACER();
  Dorire = dorire;
  EXPECT_EQ(OnAutoriseAcquisition.load(), 1);
  EXPECT_EQ(CallCount("TRANSFERT_SI_TABNOMFICHIER"), 1);
  EXPECT_EQ(Etat(), cTracer_AttenteDeclenchement);
}

// The mixed mode without its own trigger: the paper start triggers the memory acquisition that
// waits for its trigger, and only then; a 5 ms tick that read the waiting state before the start
// and runs its mixed test after it does not trigger the memory a second time.
TEST_F(PaperTrace, PaperStartTriggersTheWaitingMixedMemory) {
  struct Cas {
    char trigMixte;
    tAcquisTrans acquisition;
    bool declenche;
  };
  for (const Cas c : {Cas{0, cAcqTransAttenteDecl, true}, Cas{1, cAcqTransAttenteDecl, false},
                      Cas{0, cAcqTransAvantDecl, false}, Cas{0, cAcqTransApresDecl, false}}) {
    SCOPED_TRACE(::testing::Message() << "TrigMixte " << int(c.trigMixte) << " state " << int(c.acquisition));
    MixteEnCours = 1;
    Config.TrigMixte = c.trigMixte;
    ConfBase.AcquisTrans = c.acquisition;
    BlocCourant.PositionTrigger = -1;
    Ptr_Acquisition = 4321;
    ConfBase.EtatTracer = cTracer_AttenteDeclenchement;
    LANCE_TRACER();
    EXPECT_EQ(BlocCourant.PositionTrigger == 4321, c.declenche);
    if (c.declenche) {
      Relance_Page_Tracer = 0;
      Ptr_Acquisition = 9999;
      TEST_DECLENCHEMENT_MIXTE();
      EXPECT_EQ(BlocCourant.PositionTrigger, 4321) << "the tick's mixed test triggered the memory again";
      EXPECT_EQ(Relance_Page_Tracer, 0);
    }
    ConfBase.AcquisTrans = cAcquisTransArret;
    MixteEnCours = 0;
    ARRET_TRACER();
  }
  Config.TrigMixte = 0;
}

// A trace stop that ends its mixed memory acquisition aborts it; the next 5 ms tick runs the
// memory trigger test once more, though the mixed mode is now off, so the aborted acquisition is
// wound up (stopped, its follow-on asked of the main loop) instead of staying "finished" forever.
TEST_F(PaperTrace, StopEndingTheMixedAcquisitionWindsItUpOnTheNextTick) {
  MixteEnCours = 1;
  Config.TrigMixte = 1;   // its own trigger: the paper start leaves it waiting
  ConfBase.AcquisTrans = cAcqTransAttenteDecl;
  SuiteAcquisition = 0;
  ConfBase.EtatTracer = cTracer_AttenteDeclenchement;
  LANCE_TRACER();
  const char rearmement = RearmementPossible;
  RearmementPossible = 0;
  ARRET_TRACER();
  RearmementPossible = rearmement;
  EXPECT_EQ(MixteEnCours, 0);
  EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransTermine) << "aborted";
  EXPECT_EQ(SuiteAcquisition.load(), 0) << "the trigger test runs on the tick, not at the stop";
  Periodes5ms(1);
  EXPECT_EQ(ConfBase.AcquisTrans, cAcquisTransArret);
  EXPECT_EQ(SuiteAcquisition.load(), 1);
  ConfBase.AcquisTrans = cAcqTransTermine;
  SuiteAcquisition = 0;
  Periodes5ms(1);
  EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransTermine) << "one request, one test";
  ConfBase.AcquisTrans = cAcquisTransArret;
  Config.TrigMixte = 0;
}

TEST_F(PaperTrace, NoSpeedWhileWaitingLeavesThePaperStopped) {
  Config.TrigDepart.Type = 1;
  Config.VitessePapierExt = 1;   // external clock: no speed before the trigger
  T_TRACER();
  EXPECT_EQ(VitMoteur.load(), cSansVitesse);
  Ticks(100);
  EXPECT_EQ(SimTeteNombreLignes(), 0u);
  Config.VitessePapierExt = 0;
}

}  // namespace
