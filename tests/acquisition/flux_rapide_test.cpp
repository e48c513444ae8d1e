// Fast DDR stream on the simulated FPGA: the registers of the start, the samples copied into the
// FFT ring tick by tick, a wrap of the DDR ring read over two ticks, a bad write address, the
// slow periods left to the per-sample filling, the spectrum of a 1 kHz sine sampled at 50 kHz,
// and the power-analysis start.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "acquisition/etat_partage.h"
#include "acquisition/flux_rapide.h"
#include "acquisition/mapping.h"
#include "acquisition/spectre_fft.h"
#include "buses/services.h"
#include "core/varconf.h"
#include "display/scroll.h"
#include "fpga_fixture.h"
#include "platform/fpga_regs.h"
#include "power/epa_tables.h"
#include "ui/contexte_graphique.h"

namespace {

class FluxRapide : public FpgaTest {
 protected:
  void SetUp() override {
    FpgaTest::SetUp();
    sauveCtx_ = ContexteGraphique;
    Boards({kSimFast, kSimFast});
    Start();
    ContexteGraphique.PageGraphique = cPG_TR;
    ContexteGraphique.FreezeEcran = 0;
    Config.VoieFFT = 3;
    Config.EchantFFT = c20usec;
    Config.NombreEchantillonFFT = 3;
    HorlogeFFT_Rapide.store(0);
    ErreurAdresseFFT.store(0);
  }
  void TearDown() override {
    DEMARRAGE_FFT(0);
    ContexteGraphique = sauveCtx_;
    NbVoieEPARap = MaxTabEPA_Rapide = PeriodeBase_EPA = 0;
    VitesseEPA_Rapide = 0;
    FpgaTest::TearDown();
  }
  // Values written to one register, in order.
  std::vector<uint32_t> Ecrits(int reg) {
    const uint32_t off = RegisterOffset(dev.Base(), reg);
    std::vector<uint32_t> v;
    for (const SimWrite& w : dev.WriteLog())
      if (w.offset == off) v.push_back(w.value);
    return v;
  }
  tContexteGraphique sauveCtx_;
};

TEST_F(FluxRapide, StartProgramsTheRingTheDividerAndTheChannelMask) {
  dev.ClearWriteLog();
  DEMARRAGE_FFT(1);
  EXPECT_EQ(Ecrits(REG_W_Addr_Depart_fft), std::vector<uint32_t>{67018864u});
  EXPECT_EQ(Ecrits(REG_W_Nb_Bloc_fft), std::vector<uint32_t>{1499u});
  EXPECT_EQ(Ecrits(REG_W_Horloge_FFT), (std::vector<uint32_t>{19u | 0x80000000u, 19u}));
  EXPECT_EQ(Ecrits(REG_W_Voie_FFT), std::vector<uint32_t>{1u << 3});
  EXPECT_EQ(Ecrits(REG_W_Voie_FFT + 1), std::vector<uint32_t>{0u});
  EXPECT_EQ(Ecrits(REG_W_Voie_FFT + 2), std::vector<uint32_t>{0u});
  EXPECT_EQ(HorlogeFFT_Rapide.load(), 1);
  EXPECT_TRUE(dev.FastStreamRunning());
  EXPECT_EQ(TabEPA_Rapide[0], 32768);
  EXPECT_EQ(TabEPA_Rapide[cTailleRingFFT - 1], 32768);

  // Divider of each period code; 100 us and slower leave the stream alone.
  const int codes[] = {c1usec, c2usec, c5usec, c10usec, c20usec, c50usec, c100usec};
  const uint32_t diviseurs[] = {0, 1, 4, 9, 19, 49, 99};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(DIVISEUR_FFT(codes[i]), diviseurs[i]) << codes[i];
}

TEST_F(FluxRapide, SamplesReachTheRingAndAWrapIsReadOverTwoTicks) {
  // Channel 3 tells the sample's time in us.
  const int64_t t0 = dev.NowUs();
  dev.SetCodeFunction(3, [t0](int, int64_t us) { return static_cast<uint16_t>((us - t0) / 20); });
  DEMARRAGE_FFT(1);
  dev.Advance(20 * 1000);   // 1000 samples: 500 words
  LIRE_DDRAM_FFT();
  ASSERT_EQ(CptAcquFFT.load(), 1000);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(TabEPA_Rapide[i], i) << i;

  // Up to 50 samples short of the ring's end, then past it: the rest of the area first.
  dev.Advance(20 * (cTailleRingFFT - 50 - 1000));
  LIRE_DDRAM_FFT();
  ASSERT_EQ(CptAcquFFT.load(), cTailleRingFFT - 50);
  dev.Advance(20 * 150);
  LIRE_DDRAM_FFT();
  EXPECT_EQ(CptAcquFFT.load(), 0);
  EXPECT_EQ(TabEPA_Rapide[cTailleRingFFT - 1], static_cast<uint16_t>(cTailleRingFFT - 1));
  LIRE_DDRAM_FFT();
  EXPECT_EQ(CptAcquFFT.load(), 100);
  EXPECT_EQ(TabEPA_Rapide[99], static_cast<uint16_t>(cTailleRingFFT + 99));
  EXPECT_EQ(ErreurAdresseFFT.load(), 0);
}

TEST_F(FluxRapide, AWriteAddressOutsideTheRingIsIgnoredAndCounted) {
  DEMARRAGE_FFT(1);
  dev.Advance(20 * 400);
  TabEPA_Rapide[cTailleRingFFT] = 0xABCD;
  for (uint32_t faux : {1000u, 67018864u + 90001u, 0xFFFFFFF0u}) {
    // Both reads of the stable read answer the same wrong address: ignored, counted.
    dev.SetFastAddressFault(faux, 2);
    LIRE_DDRAM_FFT();
    EXPECT_EQ(CptAcquFFT.load(), 0);
  }
  EXPECT_EQ(ErreurAdresseFFT.load(), 3);
  // A single wrong answer is outvoted by the next two reads.
  dev.SetFastAddressFault(5u, 1);
  LIRE_DDRAM_FFT();
  EXPECT_EQ(ErreurAdresseFFT.load(), 3);
  EXPECT_EQ(CptAcquFFT.load(), 400);
  EXPECT_EQ(TabEPA_Rapide[cTailleRingFFT], 0xABCD);
}

TEST_F(FluxRapide, SlowPeriodsAndFrozenDisplayLeaveTheStreamAlone) {
  Config.EchantFFT = c200usec;
  dev.ClearWriteLog();
  DEMARRAGE_FFT(1);
  EXPECT_EQ(HorlogeFFT_Rapide.load(), 0);
  EXPECT_TRUE(Ecrits(REG_W_Horloge_FFT).empty());
  EXPECT_EQ(ContexteGraphique.ValiditeFFT, 1);
  // Filled per sample instead.
  CptAcquFFT.store(0);
  TabLecEntree[3] = 12345;
  ACQUISITION_FFT();
  EXPECT_EQ(TabEPA_Rapide[0], 12345);
  EXPECT_EQ(CptAcquFFT.load(), 1);

  Config.EchantFFT = c20usec;
  DEMARRAGE_FFT(1);
  ASSERT_EQ(HorlogeFFT_Rapide.load(), 1);
  dev.Advance(20 * 100);
  ContexteGraphique.FreezeEcran = 1;   // kept as the recorder does: frozen, no reads
  LIRE_DDRAM_FFT();
  EXPECT_EQ(CptAcquFFT.load(), 0);
  ContexteGraphique.FreezeEcran = 0;
  LIRE_DDRAM_FFT();
  EXPECT_EQ(CptAcquFFT.load(), 100);
}

TEST_F(FluxRapide, AOneKilohertzSineSampledAt50kHzPeaksAtBin82) {
  dev.SetCodeFunction(3, [](int, int64_t us) {
    return static_cast<uint16_t>(std::lround(32768 + 20000 * std::sin(2 * M_PI * 1000 * us / 1e6)));
  });
  DEMARRAGE_FFT(1);
  for (int tick = 0; tick < 30; ++tick) {
    dev.Advance(3906);
    LIRE_DDRAM_FFT();
  }
  RECALCULER_FFT();
  ASSERT_EQ(NbSampleFFT, 4096);
  int pic = 1;
  for (int k = 1; k < 2048; ++k)
    if (DonneeFFT[k] > DonneeFFT[pic]) pic = k;
  EXPECT_NEAR(pic, 82, 1);   // 1000 Hz x 4096 / 50 kHz
}

TEST_F(FluxRapide, PowerAnalysisStartMasksItsInputsAndReadsWholeRows) {
  Config.Valid_Epa_1000 = 1;
  NbVoieEPARap = 12;
  PeriodeBase_EPA = 20;
  MaxTabEPA_Rapide = 15000;
  dev.ClearWriteLog();
  INIT_EPA_RAPIDE();
  EXPECT_EQ(VitesseEPA_Rapide, 1);
  EXPECT_EQ(Ecrits(REG_W_Voie_FFT), std::vector<uint32_t>{0xFFFu});
  EXPECT_EQ(Ecrits(REG_W_Horloge_FFT), (std::vector<uint32_t>{19u | 0x80000000u, 19u}));
  dev.Advance(20 * 10);   // 10 rows of 12 samples: 60 words
  LIRE_DDRAM_EPA();
  EXPECT_EQ(EcrTabEPA_Rapide.load(), 10);
  // The FFT reader stays out while power analysis runs.
  ContexteGraphique.ValiditeFFT = 1;
  HorlogeFFT_Rapide.store(1);
  const int avant = CptAcquFFT.load();
  dev.Advance(20 * 10);
  LIRE_DDRAM_FFT();
  EXPECT_EQ(CptAcquFFT.load(), avant);
  HorlogeFFT_Rapide.store(0);
  // Nothing while the ring size is unknown (no modulo by zero).
  MaxTabEPA_Rapide = 0;
  LIRE_DDRAM_EPA();
  Config.Valid_Epa_1000 = 0;
}

}  // namespace
