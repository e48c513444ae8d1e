// Whole walk of a software-engine acquisition in emulation, from the launch to the follow-on
// request: 1 ms on the 200 us base, channels 8 (a rising sawtooth) and 14 (constant), 128 banks,
// 20 % pre-trigger with the trigger inhibited while it fills, a start condition already true at
// arming (so it never fires by itself), the forced trigger, then the post-trigger rows. Samples
// are fed straight to the per-sample entry and the 5 ms trigger step, as the ticks do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "acquisition/acquis_memoire.h"
#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/fin_acquisition.h"
#include "acquisition/inputs.h"
#include "acquisition/lancement.h"
#include "acquisition/mapping.h"
#include "acquisition/triggers.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/reticule.h"
#include "remote/var_itf.h"
#include "storage/services.h"
#include "walk_fixture.h"

namespace {

class memoireWalkTest : public WalkTest {
 protected:
  // One sample; the 5 ms trigger step every 25 samples.
  void Echantillon() {
    TabLecEntree[8] = scie_;
    TabLecEntree[14] = 56596;
    scie_ = scie_ >= 55000 ? 20000 : static_cast<uint16_t>(scie_ + 20);
    IT_ACQUIS_200();
    if (++n_ % 25 == 0) {
      DECLENCH_5msec();
      IT_ACQUIS_5ms();
    }
  }

  uint16_t scie_ = 20000;
  int64_t n_ = 0;
};

TEST_F(memoireWalkTest, PreTriggerForcedTriggerAndPostTriggerRows) {
  Config.ModeAcqui = 1;
  Config.NbBanque = 7;
  Config.EchantREC = c1msec;
  AJOUT_ONOFF(&Config.OnOffPap, 8);
  AJOUT_ONOFF(&Config.OnOffPap, 14);
  Config.DeclenTrigger = 20;
  Config.InhibTrigger = 1;
  Config.TrigDepart.Type = 1;
  Config.TrigDepart.Trigger.VoieTrigger = 14;   // edge above 30000: already true
  ValTriggerNormer[14][0] = 30000;
  Echantillon();
  RegEtatAlarm.store(0);
  LANCEMENT_ACQUISITION();
  ASSERT_EQ(ConfBase.AcquisTrans, cAcqTransAvantDecl);
  EXPECT_EQ(RegEtatAlarm.load() & 96, 32);   // launch reported to the remote status
  ASSERT_EQ(TypeAcquisition.load(), cAcqLente);
  ASSERT_EQ(Nb_Voie_Enreg, 2);
  ASSERT_EQ(Longueur_Acquisition, 499920);
  ASSERT_EQ(CompteurMemMax, 5);
  const int64_t debut = Adr_Debut_Acquisition;
  ASSERT_EQ(NombreApresTrigger.load(), debut + 199968);

  // State 1 while the pre-trigger fills (99,984 rows), then 2 at the next 5 ms step.
  while (ConfBase.AcquisTrans == cAcqTransAvantDecl && n_ < 700000) Echantillon();
  ASSERT_EQ(ConfBase.AcquisTrans, cAcqTransAttenteDecl);
  const int64_t a2 = Ptr_Acquisition.load();
  EXPECT_GE(a2, debut + 199968);
  EXPECT_LE(a2, debut + 199968 + 10);
  for (int k = 0; k < 5000; ++k) Echantillon();
  ASSERT_EQ(ConfBase.AcquisTrans, cAcqTransAttenteDecl);   // the condition held at arming

  // The forced trigger is taken by the next trigger step, at the write index.
  FORCE_DECLENCHEMENT();
  const int64_t n0 = n_;
  while (ConfBase.AcquisTrans == cAcqTransAttenteDecl && n_ - n0 < 25) Echantillon();
  ASSERT_EQ(ConfBase.AcquisTrans, cAcqTransApresDecl);
  const int64_t declenche = BlocCourant.PositionTrigger;
  EXPECT_EQ(declenche, Ptr_Acquisition.load());
  EXPECT_EQ(NombreApresTrigger.load(), 399936);

  // Exactly 399,936 further rows, then 5, then 0 with the follow-on asked for.
  while (ConfBase.AcquisTrans == cAcqTransApresDecl) Echantillon();
  ASSERT_EQ(ConfBase.AcquisTrans, cAcqTransTermine);
  const int64_t banque = Adr_Fin_Acquisition - debut;
  EXPECT_EQ((Ptr_Acquisition.load() - declenche + banque) % banque, 2 * 399936);
  for (int k = 0; k < 25 && ConfBase.AcquisTrans != cAcquisTransArret; ++k) Echantillon();
  EXPECT_EQ(ConfBase.AcquisTrans, cAcquisTransArret);
  EXPECT_EQ(SuiteAcquisition.load(), 1);
  // The follow-on keeps the bank's description and reports the end.
  for (int k = 0; k < 20 && SuiteAcquisition.load() != 0; ++k) SUITE_ACQUISITION_AUXIL();
  EXPECT_EQ(SuiteAcquisition.load(), 0);
  EXPECT_EQ(std::memcmp(&SauveDefbloc[BanqueSort], &BlocCourant, sizeof BlocCourant), 0);
  EXPECT_EQ(RegEtatAlarm.load() & 96, 96);
  // Every stored row: channel 14 constant, channel 8 up by 100 (5 samples) or restarted.
  for (int64_t r = 1; r < banque / 2; ++r) {
    ASSERT_EQ(TabMemoireRAM[debut + 2 * r + 1], 56596) << r;
    const int d = TabMemoireRAM[debut + 2 * r] - TabMemoireRAM[debut + 2 * r - 2];
    if (debut + 2 * r != Ptr_Acquisition.load()) {
      ASSERT_TRUE(d == 100 || d < 0) << r << " " << d;
    }
  }
}

}  // namespace
