// Start and stop of a direct paper trace on the simulated head: arming, the start condition,
// the stop with its end feed, re-arming, the scale printout instead of the feed, a paper error
// at the stop, the total time, the relative clock in the title, and the trace key during an
// acquisition.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/erreur_papier.h"
#include "core/ticks.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "paper/chaines.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/tracer.h"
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
