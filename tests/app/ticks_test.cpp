// Sample-clock ticks, without threads: the 5 ms and print-head schedules in sample time, the
// drain of the ring, the countdowns of the 5 ms tick, the pacing of the simulated stream on the
// manual clock, and the delays.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "acquisition/echant_min.h"
#include "acquisition/mapping.h"
#include "acquisition/etat_partage.h"
#include "acquisition/temps_reel.h"
#include "core/date_heure.h"
#include "core/option_vars.h"
#include "app/demarrage.h"
#include "core/startup_vars.h"
#include "app/threads.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/bus.h"
#include "platform/clock.h"
#include "platform/fpga_regs.h"
#include "support/temproot.h"
#include "support/ticks.h"

namespace {

// Plays the sample clock by hand on one thread and checks what each tick changes. Records enter a
// ring through its write index and published count; LANCER_5MSEC drains them through the
// per-sample chain, from which the 5 ms and print-head ticks follow, while PROCESS_IT_RAPIDE
// produces simulated records from elapsed clock time. Other tests call IT_5MSEC or the delay
// functions directly. All of them work on global counters, so the stream and the base period are
// reset before and after each test.
class ticksTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    ResetSampleStream();
    cPeriodeIT200 = 200;
    std::memset(&Config, 0, sizeof Config);
    std::memset(&ConfBase, 0, sizeof ConfBase);
    HorlogeSynchronise = 0;
    // The monotonic time starts at 1 s, in microseconds; the simulation and delay tests move or
    // read this clock.
    InstallManualClock(1000000, 1700000000LL * 1000000);
  }
  void TearDown() override {
    // Some tests switch the base period to 100 us; it is put back so that later tests do not
    // inherit it.
    ResetSampleStream();
    cPeriodeIT200 = 200;
    TempRootTest::TearDown();
  }
};

TEST_F(ticksTest, FiveMsTickFollowsSampleTimeAtBothBasePeriods) {
  struct Cas {
    uint8_t periode;
    int64_t echantillons;
    int64_t ticks5ms;
  };
  // 1000 samples of 200 us last 200 ms, hence 40 ticks, and of 100 us 100 ms, hence 20. The short
  // cases stop one sample before the first tick: 24 x 200 us = 4.8 ms and 49 x 100 us = 4.9 ms.
  for (const Cas& c : {Cas{200, 1000, 40}, Cas{100, 1000, 20}, Cas{200, 24, 0}, Cas{100, 49, 0}}) {
    SCOPED_TRACE(testing::Message() << "period " << int(c.periode) << ", " << c.echantillons);
    ResetSampleStream();
    cPeriodeIT200 = c.periode;
    ASSERT_EQ(StepSamples(c.echantillons), c.echantillons);
    EXPECT_EQ(TempsTotal_DepuisDepart.load(), c.ticks5ms);
    // The print-head tick is called 8 times per 25 samples whatever the base period; at 100 us
    // every second call returns at once, so the head still counts 1,600 ticks a second.
    const uint64_t appels = static_cast<uint64_t>(c.echantillons / 25 * 8 + (c.echantillons % 25 >= 24 ? 7 : 0));
    // For 49 samples at 100 us there are 8 + 7 = 15 calls, of which the 1st, 3rd and so on count,
    // giving 8. The call formula only suits remainders of 0 to 2 or 24, so a new case with another
    // remainder needs a finer one.
    EXPECT_EQ(Compteur_IT625.load(), c.periode == 100 ? (appels + 1) / 2 : appels);
  }
}

TEST_F(ticksTest, PrintHeadTickRunsAfterTheScheduledRecordsOfEvery25) {
  std::set<int> apres;
  StepSamples(0);
  for (int record = 1; record <= 75; ++record) {
    const uint64_t avant = Compteur_IT625.load();
    ASSERT_EQ(StepSamples(1), 1);
    if (Compteur_IT625.load() != avant) {
      EXPECT_EQ(Compteur_IT625.load(), avant + 1);
      // Folds records 1 to 75 onto positions 1 to 25: record 25 stays 25 and record 26 becomes 1.
      apres.insert((record - 1) % 25 + 1);
    }
  }
  // Eight ticks in 5 ms are 625 us apart, or 3.125 records of 200 us. Seven gaps of 3 records and
  // one of 4, between 12 and 16, make up the 25 without drift.
  EXPECT_EQ(apres, (std::set<int>{3, 6, 9, 12, 16, 19, 22, 25}));
  EXPECT_EQ(Compteur_IT625.load(), 24u);
}

TEST_F(ticksTest, FirstPerSampleCallOfABatchDrainsTheRing) {
  DEMARRAGE_IT();
  // Ten records published at once by a producer, as after a late wake-up.
  Mal_IT200->EcrTabIT.store(10, std::memory_order_release);
  Mal_IT200->CompteurIT200.store(10, std::memory_order_release);
  LANCER_5MSEC();
  EXPECT_EQ(SauveCompteurIT_200.load(), 10);
  EXPECT_EQ(Mal_IT200->LecTabIT.load(), 10);
  // Each record went through the chain once, not once per stepped sample.
  EXPECT_EQ(CompteurTempsGraphe.load(), 10u);
  // Of ten records, only the 3rd, 6th and 9th are on the print-head schedule.
  EXPECT_EQ(Compteur_IT625.load(), 3u);
  // Nothing new: nothing happens.
  LANCER_5MSEC();
  EXPECT_EQ(CompteurTempsGraphe.load(), 10u);
}

TEST_F(ticksTest, RingIndicesWrapAtTheEnd) {
  DEMARRAGE_IT();
  Mal_IT200->DemarrageIT.store(1);
  // Equal indices mean an empty ring; placing both on the last slot makes the very next record
  // wrap.
  Mal_IT200->EcrTabIT.store(cTailleTabIT - 1);
  Mal_IT200->LecTabIT.store(cTailleTabIT - 1);
  INC_ENTREE_200_SIMUL();
  EXPECT_EQ(Mal_IT200->EcrTabIT.load(), 0);
  // The published count is a running total and does not wrap with the index.
  EXPECT_EQ(Mal_IT200->CompteurIT200.load(), 1);
  LANCER_5MSEC();
  EXPECT_EQ(Mal_IT200->LecTabIT.load(), 0);
}

TEST_F(ticksTest, SignedCountdownsStopAtZeroAndMinusOneStaysOff) {
  std::vector<std::atomic<int>*> signes = {&AttenteDelaiFFT, &AttenteDeblocageClavier,
                                           &AttenteTestTemperature, &AttenteLumiere,
                                           &AttenteLumiereGlobal, &AttentePtp, &AttenteCycSENT};
  for (auto* c : signes) c->store(3);
  AttenteResetAppareil.store(2);
  // Five ticks for a start value of 3: the two extra ones show that the counters hold at zero
  // instead of going on to -1, which means off.
  for (int k = 0; k < 5; ++k) IT_5MSEC();
  for (auto* c : signes) EXPECT_EQ(c->load(), 0);
  EXPECT_EQ(AttenteResetAppareil.load(), 0);
  for (auto* c : signes) c->store(-1);
  for (int k = 0; k < 5; ++k) IT_5MSEC();
  for (auto* c : signes) EXPECT_EQ(c->load(), -1);
}

TEST_F(ticksTest, UnsignedCountdownsStopAtZeroAndTheFftKeyAtOne) {
  std::vector<std::atomic<unsigned>*> nonSignes = {
      &VraiTempsTotalAcq, &AttenteSoudureFroide, &AttenteLecture3F, &AttenteTCPIP,
      &AttenteAffCoef,    &MinuteEcouler,        &CptAffiche,       &CompteurAttente,
      &AttenteDisqueErreur};
  std::vector<std::atomic<uint8_t>*> octets = {&AppelAuxil, &Aff_Cyclique, &AppelClavierX11};
  for (auto* c : nonSignes) c->store(3);
  for (auto* c : octets) c->store(3);
  // Kept out of the lists because it rests at 1: 3, 2, 1, then 1 again on the extra ticks. The
  // others would wrap to a huge value if they were decremented at 0.
  Cpt_Appel_Touche_FFT.store(3);
  for (int k = 0; k < 5; ++k) IT_5MSEC();
  for (auto* c : nonSignes) EXPECT_EQ(c->load(), 0u);
  for (auto* c : octets) EXPECT_EQ(c->load(), 0u);
  EXPECT_EQ(Cpt_Appel_Touche_FFT.load(), 1u);
}

TEST_F(ticksTest, KeyPollEveryFifthTickBatteryTimeAndSoftwareClock) {
  for (int k = 1; k <= 10; ++k) {
    // Cleared before each tick, so the value read below was set by that tick alone.
    AppelTouche.store(0);
    IT_5MSEC();
    EXPECT_EQ(AppelTouche.load(), k % 5 == 0 ? 1 : 0) << "tick " << k;
  }
  EXPECT_EQ(TempsBatterieDepuisDepart.load(), 0);
  OnEstSurBatterie = 1;
  for (int k = 0; k < 7; ++k) IT_5MSEC();
  EXPECT_EQ(TempsBatterieDepuisDepart.load(), 7);

  // 200 ticks are one second of the software clock, unless it is synchronised elsewhere.
  CalculDateSuivant.store(0);
  HorlogeSynchronise = 1;
  for (int k = 0; k < 400; ++k) IT_5MSEC();
  EXPECT_EQ(CalculDateSuivant.load(), 0);
  HorlogeSynchronise = 0;
  // 400 is a multiple of 200, so exactly two seconds are counted whatever part of a second the
  // earlier ticks had left.
  for (int k = 0; k < 400; ++k) IT_5MSEC();
  EXPECT_EQ(CalculDateSuivant.load(), 2);
}

TEST_F(ticksTest, SimulationPacedByTheMonotonicClock) {
  DEMARRAGE_IT();
  Mal_IT200->DemarrageIT.store(1);
  Simul_Voie = 1;
  PROCESS_IT_RAPIDE();   // the first pass only records the time base
  EXPECT_EQ(Mal_IT200->CompteurIT200.load(), 0);
  AdvanceManualClock(1000);
  PROCESS_IT_RAPIDE();
  EXPECT_EQ(Mal_IT200->CompteurIT200.load(), 5);
  EXPECT_EQ(SauveCompteurIT_200.load(), 5);
  // Exactly 4000 missing samples is the largest gap still caught up in one pass: 5 + 4000 = 4005.
  AdvanceManualClock(4000 * 200);
  PROCESS_IT_RAPIDE();
  EXPECT_EQ(Mal_IT200->CompteurIT200.load(), 4005);
  EXPECT_EQ(MaxNbFoisInc200.load(), 4000);

  // More than 4000 missing (a pause of the process): the base restarts, nothing is generated.
  AdvanceManualClock(4001 * 200);
  PROCESS_IT_RAPIDE();
  EXPECT_EQ(Mal_IT200->CompteurIT200.load(), 4005);
  PROCESS_IT_RAPIDE();   // new base
  AdvanceManualClock(400);
  PROCESS_IT_RAPIDE();
  EXPECT_EQ(Mal_IT200->CompteurIT200.load(), 4007);

  // A clock gone back: the base restarts, nothing is generated.
  InstallManualClock(0, 0);
  PROCESS_IT_RAPIDE();
  EXPECT_EQ(Mal_IT200->CompteurIT200.load(), 4007);
  PROCESS_IT_RAPIDE();
  AdvanceManualClock(1000);
  PROCESS_IT_RAPIDE();
  EXPECT_EQ(Mal_IT200->CompteurIT200.load(), 4012);
  // The refused gap of 4001 left no trace in the recorded maximum.
  EXPECT_EQ(MaxNbFoisInc200.load(), 4000);
}

TEST_F(ticksTest, SimulationLeavesTheRingEmptyUntilTheStreamIsStarted) {
  DEMARRAGE_IT();
  Simul_Voie = 1;
  PROCESS_IT_RAPIDE();
  // Enough time for 50 samples, but DemarrageIT was not set here as it was in the pacing test, so
  // none is produced.
  AdvanceManualClock(10000);
  PROCESS_IT_RAPIDE();
  EXPECT_EQ(Mal_IT200->CompteurIT200.load(), 0);
  EXPECT_EQ(Mal_IT200->EcrTabIT.load(), 0);
  EXPECT_EQ(SauveCompteurIT_200.load(), 0);
}

TEST_F(ticksTest, DelaysSleepInWholeSecondsThenTheRest) {
  struct Cas {
    uint16_t ms;
    std::vector<int64_t> sommeils;
  };
  // 2500 ms gives two sleeps of 1 s and one of 500 ms; a whole second leaves no zero-length sleep
  // behind it, and 0 ms does not sleep at all.
  for (const Cas& c : {Cas{2500, {1000000, 1000000, 500000}}, Cas{0, {}}, Cas{1000, {1000000}},
                       Cas{7, {7000}}}) {
    ClearManualSleeps();
    ATTENTE_MILLISEC(c.ms);
    EXPECT_EQ(ManualSleeps(), c.sommeils) << c.ms << " ms";
  }
}

// Stands in for the hardware registers: logs the offset of each read, answers 0 and drops writes.
struct CountingBus : RegisterBus {
  std::vector<uint32_t> lectures;
  uint32_t Read32(uint32_t offset) override {
    lectures.push_back(offset);
    return 0;
  }
  void Write32(uint32_t, uint32_t) override {}
};

TEST_F(ticksTest, MicrosecondDelayIsDummyReadsOfReadRegisterOne) {
  CountingBus bus;
  SetRegisterBus(&bus);
  PCI_BAR0 = 0;
  // The number of reads depends on the processor family: four for family 3, two for families 0 and
  // 4.
  for (const auto& c : {std::pair<char, size_t>{0, 2}, {3, 4}, {4, 2}}) {
    bus.lectures.clear();
    TypeMicro = c.first;
    ATTENTE_1_MICRO();
    EXPECT_EQ(bus.lectures.size(), c.second) << "family " << int(c.first);
    for (uint32_t o : bus.lectures) EXPECT_EQ(o, RegisterOffset(0, REG_R_LectureXil));
  }
  TypeMicro = 0;
  // The bus is a local object, so it must be unhooked before the test returns.
  SetRegisterBus(nullptr);
}

TEST_F(ticksTest, BasePeriodFromThe100usOption) {
  for (const char option : {0, 1}) {
    Valid_IT_100 = option;
    EchantMin_EPA = c1usec;
    CALCUL_ECHANT_MIN();
    EXPECT_EQ(PremierEchantLogiciel, option ? c100usec : c200usec);
    EXPECT_EQ(cPeriodeIT200, option ? 100 : 200);
    // The minimum is raised from 1 us to 200 us in both cases; the option changes the base period
    // but not this limit.
    EXPECT_EQ(EchantMin_EPA, c200usec);
  }
  Valid_IT_100 = 0;
  // Recomputed with the option off because TearDown restores only cPeriodeIT200, not
  // PremierEchantLogiciel.
  CALCUL_ECHANT_MIN();
}

TEST_F(ticksTest, LateTimerWakeResynchronisesInsteadOfBursting) {
  // Arguments are the previous wake and the present time, in nanoseconds. A wake 10 ns late keeps
  // the regular grid, and one exactly a period late still returns the boundary that is just due.
  EXPECT_EQ(PROCHAIN_REVEIL(1000000000, 1000000000 + 10), 1000000000 + cPeriodeTickNs);
  EXPECT_EQ(PROCHAIN_REVEIL(1000000000, 1000000000 + cPeriodeTickNs),
            1000000000 + cPeriodeTickNs);
  // Ten and a half periods late: the next wake is the next period boundary after now, not ten
  // periods of catching up; the skipped periods are counted.
  const int64_t tard = 1000000000 + 10 * cPeriodeTickNs + cPeriodeTickNs / 2;
  long sautees = 0;
  EXPECT_EQ(PROCHAIN_REVEIL(1000000000, tard, &sautees), 1000000000 + 11 * cPeriodeTickNs);
  EXPECT_EQ(sautees, 10);
  EXPECT_GT(PROCHAIN_REVEIL(1000000000, tard), tard);
}

}  // namespace
