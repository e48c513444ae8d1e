// The glitch trigger in a whole software-engine walk: a memory acquisition of channel 0 at
// 200 us whose start condition is a glitch triggers at the row of a one-sample spike on a clean
// 50 Hz sine, and a paper trace whose stop condition is a glitch stops there. Samples are fed
// to the per-sample entries and the 5 ms trigger step in the order of the ticks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "acquisition/acquis_memoire.h"
#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/glitch.h"
#include "acquisition/inputs.h"
#include "acquisition/lancement.h"
#include "acquisition/mapping.h"
#include "acquisition/triggers.h"
#include "app/boucle.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "storage/services.h"
#include "walk_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int64_t kPic = 5000;   // the spiked sample

class glitchWalkTest : public WalkTest {
 protected:
  void SetUp() override {
    WalkTest::SetUp();
    Config.SensibiliteGlitch = 10;
    Arret_Tracer_Chg_Tache.store(0);
  }
  void TearDown() override {
    DeclenchGlitch = 0;
    std::memset(&ConfBase, 0, sizeof ConfBase);
    WalkTest::TearDown();
  }
  // The code of sample n: 50 Hz (100 samples) of +-20000; the spike, at a rising crossing
  // where the tolerance is doubled (40 steps), is 15000 codes (58 steps) higher.
  static uint16_t Code(int64_t n) {
    const double v = 32768 + 20000 * std::sin(2 * kPi * static_cast<double>(n) / 100);
    return static_cast<uint16_t>(std::lround(v + (n == kPic ? 15000 : 0)));
  }
  // One sample; the 5 ms trigger step every 25 samples.
  void Echantillon() {
    TabLecEntree[0] = Code(n_);
    IT_ACQUIS_200();
    IT_ACQUIS_GLITCH();
    ++n_;
    if (n_ % 25 == 0) {
      DECLENCH_5msec();
      IT_ACQUIS_5ms();
    }
  }
  static void Glitch(tTrig_7381_1& t) {
    t.Type = 1;
    t.Trigger.VoieOuLogique = 0;
    t.Trigger.VoieTriggerSimple = 2;
    t.Trigger.VoieTrigger = 0;
  }

  int64_t n_ = 0;
};

TEST_F(glitchWalkTest, MemoryAcquisitionTriggersAtTheSpikeRow) {
  Config.ModeAcqui = 1;
  Config.NbBanque = 7;
  Config.EchantREC = c200usec;
  AJOUT_ONOFF(&Config.OnOffPap, 0);
  Config.DeclenTrigger = 20;
  Config.InhibTrigger = 0;
  Glitch(Config.TrigDepart);
  LANCEMENT_ACQUISITION();
  ASSERT_EQ(TypeAcquisition.load(), cAcqLente);
  ASSERT_EQ(Nb_Voie_Enreg, 1);
  ASSERT_EQ(DeclenchGlitch.load(), 1);
  const int64_t debut = Adr_Debut_Acquisition;
  while (ConfBase.AcquisTrans < cAcqTransApresDecl && n_ < 20000) Echantillon();
  ASSERT_EQ(ConfBase.AcquisTrans, cAcqTransApresDecl);
  EXPECT_EQ(n_, kPic + 1);
  // The trigger position is the write index after the spike's row.
  const int64_t declenche = BlocCourant.PositionTrigger;
  EXPECT_EQ(declenche, debut + kPic + 1);
  EXPECT_EQ(TabMemoireRAM[declenche - 1], Code(kPic));
  EXPECT_EQ(DeclenchGlitch.load(), 0);
  // The post-trigger goes on: nothing re-armed stops it.
  for (int k = 0; k < 20000; ++k) Echantillon();
  EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransApresDecl);
}

TEST_F(glitchWalkTest, PaperTraceStopsAtTheSpike) {
  Config.ModeAcqui = 0;
  ConfBase.ModeTracer = 0;
  ConfBase.EtatTracer = cTracer_EnCours;
  Glitch(Config.TrigArret);
  INIT_ATTENTE_TRIGGER();   // as the trace start arms its stop
  ASSERT_EQ(DeclenchGlitch.load(), 1);
  while (Arret_Tracer_Chg_Tache.load() == 0 && n_ < 20000) Echantillon();
  EXPECT_EQ(n_, kPic + 1);
  ARRET_TRACER_CHG_TACHE();
  EXPECT_EQ(ConfBase.EtatTracer, cTracer_Arret);
}

}  // namespace
