// The glitch trigger on the simulated device's sample stream: a memory acquisition of channel 0
// at 200 us on the software engine, started on a glitch of channel 0, whose board source in code
// mode is a clean 50 Hz sine with one spike at device sample 5,000. The stream is read as the
// fast thread reads it (LEC_ENT_PCI_NEW, then the per-sample chain and the 5 ms steps of
// LANCER_5MSEC): the acquisition triggers, and the stored trigger row is the spike's row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "acquisition/etat_partage.h"
#include "acquisition/acquis_memoire.h"
#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "acquisition/echelle_calcul.h"
#include "acquisition/glitch.h"
#include "acquisition/lancement.h"
#include "acquisition/mapping.h"
#include "acquisition/reglage_entree.h"
#include "acquisition/temps_reel.h"
#include "acquisition/triggers.h"
#include "app/demarrage.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "storage/services.h"
#include "fpga_fixture.h"
#include "support/ticks.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int64_t kPic = 5000;
constexpr int kPeriode = 200;

uint16_t Code(int64_t n) {
  const double v = 32768 + 20000 * std::sin(2 * kPi * static_cast<double>(n) / 100);
  return static_cast<uint16_t>(std::lround(v + (n == kPic ? 15000 : 0)));
}

class GlitchFlux : public FpgaTest {
 protected:
  void TearDown() override {
    DeclenchGlitch = 0;
    ConfBase.AcquisTrans = cAcquisTransArret;
    TabMemoireRAM = avant_;
    RENDRE_MEMOIRE_RAM(memoire_);
    FREE_(Mal_IT200);
    RAZ_TICKS();
    FpgaTest::TearDown();
  }
  uint16_t* memoire_ = nullptr;
  uint16_t* avant_ = nullptr;
};

TEST_F(GlitchFlux, MemoryAcquisitionTriggersAtTheSpikeRowOfTheDeviceStream) {
  Boards({kSimTwelve}, 0.0);
  dev.SetBasePeriodUs(kPeriode);
  Start();
  CALCUL_ECHANT_MIN();
  cPeriodeIT200 = kPeriode;
  std::memset(&Config, 0, sizeof Config);
  INIT_ATTENUATEUR();
  VoieTension(0, 20, 0);
  MOD_TOTAL_ENTREE(0);
  dev.SetCodeFunction(0, [](int, int64_t s) { return Code(s); });
  memoire_ = NOUVELLE_MEMOIRE_RAM();
  ASSERT_NE(memoire_, nullptr);
  avant_ = TabMemoireRAM;
  TabMemoireRAM = memoire_;
  Total_Acquisition_IHM = 128000000;

  FREE_(Mal_IT200);
  RAZ_TICKS();
  StartSampleStream();

  Config.ModeAcqui = 1;
  Config.NbBanque = 7;
  Config.EchantREC = c200usec;
  Config.SensibiliteGlitch = 10;
  AJOUT_ONOFF(&Config.OnOffPap, 0);
  Config.DeclenTrigger = 20;
  Config.TrigDepart.Type = 1;
  Config.TrigDepart.Trigger.VoieOuLogique = 0;
  Config.TrigDepart.Trigger.VoieTriggerSimple = 2;
  Config.TrigDepart.Trigger.VoieTrigger = 0;
  LANCEMENT_ACQUISITION();
  ASSERT_EQ(TypeAcquisition.load(), cAcqLente) << "the software engine at 200 us";
  ASSERT_EQ(DeclenchGlitch.load(), 1);
  const int64_t debut = Adr_Debut_Acquisition;

  // Passes of 25 records (5 ms), as the fast thread wakes.
  int64_t lus = 0;
  while (ConfBase.AcquisTrans < cAcqTransApresDecl && lus < 20000) {
    dev.AdvancePeriods(25);
    LEC_ENT_PCI_NEW();
    LANCER_5MSEC();
    lus += 25;
  }
  ASSERT_EQ(ConfBase.AcquisTrans, cAcqTransApresDecl) << "no glitch trigger";
  // The trigger position is the write index after the spike's row: that row stands 15,000
  // codes (in the channel's scale) above its neighbours, which the sine moves by 1,300 at most.
  const int64_t declenche = BlocCourant.PositionTrigger;
  ASSERT_GT(declenche - 2, debut);
  const int pic = TabMemoireRAM[declenche - 1];
  EXPECT_GT(pic - static_cast<int>(TabMemoireRAM[declenche - 2]), 5000) << "the row before the trigger is no spike";
  EXPECT_GT(pic - static_cast<int>(TabMemoireRAM[declenche]), 0);
  EXPECT_EQ(DeclenchGlitch.load(), 0);
  EXPECT_GE(lus, kPic - 100) << "the trigger came in the pass of the spike";
  EXPECT_LE(lus, kPic + 25);
}

}  // namespace
