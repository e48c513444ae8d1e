// Per-sample measurements from synthetic ring records at both base periods: frequency from
// counter words, the slow method, the signal-level check, pulse and threshold counting, RMS
// windows and values, PWM duty cycle, derivative and integral, their resets, and the smoothing
// of results.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "acquisition/echant_min.h"
#include "acquisition/filtrage.h"
#include "acquisition/frequence.h"
#include "acquisition/reglage_entree.h"
#include "acquisition/temperature.h"
#include "chaine_fixture.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "ui/sound.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Counter words of a square signal of frequency f as a board delivers them: bits 1-7 the
// running count of rising edges, bit 0 an edge in the period, high byte the position (us) of
// the last edge in the period, kept when none.
class Mots {
 public:
  Mots(double f, int base, double phaseUs = 37.3) : f_(f), base_(base), phase_(phaseUs) {}
  uint16_t Suivant() {
    const double debut = static_cast<double>(n_) * base_, fin = debut + base_;
    const double periode = 1e6 / f_;
    // Edges at phase + k * periode inside [debut, fin).
    double k = std::ceil((debut - phase_) / periode);
    bool front = false;
    for (double t = phase_ + k * periode; t < fin; t = phase_ + (++k) * periode) {
      if (t < debut) continue;
      ++compte_;
      front = true;
      position_ = static_cast<uint8_t>(std::floor(t - debut));
    }
    ++n_;
    return static_cast<uint16_t>((position_ << 8) | ((compte_ & 127) << 1) | (front ? 1 : 0));
  }

 private:
  double f_;
  int base_;
  double phase_;
  int64_t n_ = 0;
  uint32_t compte_ = 0;
  uint8_t position_ = 0;
};

class MesuresTest : public ChaineTest {
 protected:
  // Channel 0 measures frequency (counter words and codes from a sine of amplitude `crete`).
  void VoieFrequence(int periode) {
    Prepare({1}, periode);
    mots_.reset();
    t_ = 0;
    Config.TypeEntree[0] = cFrequence;
    DemandeCalculFreq[0] = 1;
    TypeEntIT[0] = 2;
    CoefGainDirect[0] = 100000.0f / 65536;
    DecalCANDirect[0] = 0;
  }
  // n samples of a signal at f Hz on channel 0: its counter words and a sine of codes.
  void Signal(double f, int n, double crete = 20000) {
    if (!mots_ || f != f_) {
      mots_.reset(new Mots(f, cPeriodeIT200));
      f_ = f;
    }
    for (int k = 0; k < n; ++k) {
      const double t = (t_++) * cPeriodeIT200 * 1e-6;
      const uint16_t w = mots_->Suivant();
      const auto code = static_cast<uint16_t>(std::lround(32768 + crete * std::sin(2 * kPi * f * t)));
      Pousse([&](uint16_t* c, uint16_t* compteurs, uint16_t*) {
        c[0] = code;
        compteurs[0] = w;
      });
    }
  }
  int Seconde() const { return 1000000 / cPeriodeIT200; }

  std::unique_ptr<Mots> mots_;
  double f_ = 0;
  int64_t t_ = 0;
};

TEST_F(MesuresTest, FrequencyFromCounterWordsAtBothBasePeriods) {
  for (int periode : {200, 100}) {
    for (double f : {50.0, 1000.0, 10000.0}) {
      SCOPED_TRACE(testing::Message() << periode << " us, " << f << " Hz");
      VoieFrequence(periode);
      Signal(f, 2 * Seconde());
      EXPECT_NEAR(FrequenceDMM[0], f, 0.001 * f);
      EXPECT_NEAR(TabLecEntree[0] * CoefGainDirect[0], f, 0.001 * f + CoefGainDirect[0]);
      EXPECT_EQ(LaFrequenceEstCorret[0], 1);
    }
  }
}

TEST_F(MesuresTest, SlowSignalsUseTheSlowMethodAndStopAfterOnePointOneSecond) {
  for (int periode : {200, 100}) {
    SCOPED_TRACE(periode);
    VoieFrequence(periode);
    Signal(0.5, 9 * Seconde());
    EXPECT_NEAR(FreqCalculerLente[0], 0.5, 0.005);
    EXPECT_NEAR(FrequenceDMM[0], 0.5, 0.005);
    // At 2 Hz the signal crosses every 0.25 s; once it stops, the slow frequency lasts until
    // 1.1 s have passed without a crossing.
    Signal(2, 3 * Seconde());
    EXPECT_NEAR(FrequenceDMM[0], 2, 0.01);
    for (int k = 0; k < Seconde() * 8 / 10; ++k) PousseConstant(0, 32768);
    EXPECT_NEAR(FreqCalculerLente[0], 2, 0.01);
    for (int k = 0; k < Seconde() * 4 / 10; ++k) PousseConstant(0, 32768);
    EXPECT_EQ(FreqCalculerLente[0], 0.0f);
  }
}

TEST_F(MesuresTest, WeakSignalReadsZeroBelowNineHundredNinetyHertz) {
  VoieFrequence(200);
  Signal(500, 2 * Seconde(), 900);   // 1800 codes peak to peak
  EXPECT_EQ(NiveauTropFaible[0], 1);
  EXPECT_EQ(FrequenceDMM[0], 0.0f);
  EXPECT_EQ(TabLecEntree[0], 0);
  mots_.reset();
  Signal(1000, Seconde(), 900);
  EXPECT_NEAR(FrequenceDMM[0], 1000, 1);
  // A strong signal again makes the channel valid.
  mots_.reset();
  Signal(500, Seconde(), 2000);
  EXPECT_EQ(NiveauTropFaible[0], 0);
  EXPECT_NEAR(FrequenceDMM[0], 500, 0.5);
}

TEST_F(MesuresTest, PulseCountingAcrossTheWrapOfTheEdgeCount) {
  for (int periode : {200, 100}) {
    SCOPED_TRACE(periode);
    Prepare({1, 1}, periode);
    const int ch = 8;   // second board, position 2: counter word 6 + 2
    Config.TypeEntree[ch] = cCompteur;
    DemandeCalculFreq[ch] = 2;
    TypeEntIT[ch] = 2;
    CoefGainDirect[ch] = 1;
    auto mot = [](int compte) { return static_cast<uint16_t>((77 << 8) | ((compte & 127) << 1) | 1); };
    Pousse([&](uint16_t*, uint16_t* w, uint16_t*) { w[8] = mot(120); });
    RESET_COMPTEUR_IMPULS();
    EXPECT_EQ(TypeSon.exchange(0), 6);
    int compte = 120;
    for (int k = 0; k < 100; ++k) {
      compte += 3;
      Pousse([&](uint16_t*, uint16_t* w, uint16_t*) { w[8] = mot(compte); });
    }
    EXPECT_EQ(CompteurImpuls[ch], 300u);
    EXPECT_EQ(TabLecEntree[ch], 300);
    // A larger count per code: 10 pulses per code step.
    CoefGainDirect[ch] = 10;
    Pousse([&](uint16_t*, uint16_t* w, uint16_t*) { w[8] = mot(compte += 5); });
    EXPECT_EQ(TabLecEntree[ch], 30);
  }
}

TEST_F(MesuresTest, ThresholdCountingOnATwelveChannelBoard) {
  Prepare({2});
  const int ch = 9;
  Config.TypeEntree[ch] = cCompteur;
  DemandeCalculFreq[ch] = 3;
  TypeEntIT[ch] = 2;
  ValeurSeuilCompteur[ch] = 30000;
  CoefGainDirect[ch] = 1;
  for (int k = 0; k < 40; ++k) {
    // High for 3 samples, then low for 2: one falling crossing per cycle of 5.
    PousseConstant(ch, k % 5 < 3 ? 40000 : 20000);
  }
  EXPECT_EQ(CompteurImpuls[ch], 8u);
  EXPECT_EQ(TabLecEntree[ch], 8);
  // Touching the threshold is not crossing it.
  PousseConstant(ch, 30000);
  PousseConstant(ch, 40000);
  PousseConstant(ch, 30000);
  EXPECT_EQ(CompteurImpuls[ch], 8u);
}

TEST_F(MesuresTest, RmsWindowFollowsTheMeasuredFrequency) {
  struct Cas {
    int periode;
    float f;
    double fenetre;
  } const cas[] = {
      {200, 50, 200},  {100, 50, 400},   {200, 0, 1000}, {100, 0, 1000},
      {200, 500, 250}, {200, 9, 250},    {200, 30, 166.666666}, {200, 200, 200},
  };
  for (const Cas& k : cas) {
    cPeriodeIT200 = static_cast<uint8_t>(k.periode);
    EXPECT_NEAR(LONGUEUR_FENETRE_RMS(k.f), k.fenetre, 1e-3) << k.periode << " " << k.f;
  }
}

TEST_F(MesuresTest, RmsOfASineOverWholePeriods) {
  for (int periode : {200, 100}) {
    SCOPED_TRACE(periode);
    VoieFrequence(periode);
    Config.TypeEntree[0] = cTension;
    Config.Dc_Rms_DI[0] = 1;
    CoefDecalageRMS[0] = 32768;
    DecalCANReel[0] = 32768;
    CoefGainReel[0] = 1e-4f;    // 10,000 codes per volt
    CoefGainDirect[0] = 4.0f / 65536;
    DecalCANDirect[0] = 0;
    Signal(50, 2 * Seconde(), 14142);   // 1.4142 V peak
    EXPECT_NEAR(FrequenceDMM[0], 50, 0.05);
    EXPECT_DOUBLE_EQ(OldPeriodeRMS[0], 40000.0 / periode);   // 40 ms: two periods
    EXPECT_NEAR(ValRMSVoie[0], 1.0, 0.001);
    EXPECT_NEAR(TabLecEntree[0] * CoefGainDirect[0], 1.0, 0.001);
  }
}

class MotsPwm {
 public:
  MotsPwm(double f, double rapport, int base) : f_(f), r_(rapport), base_(base) {}
  uint16_t Suivant() {
    // Low time inside this period, integrated per microsecond.
    double bas = 0;
    for (int u = 0; u < base_; ++u) bas += Haut(n_ * base_ + u + 0.5) ? 0 : 1;
    ++n_;
    cumul_ = static_cast<uint32_t>(cumul_ + bas);
    const bool haut = Haut(static_cast<double>(n_) * base_ - 0.5);
    return static_cast<uint16_t>(((cumul_ & 0xFF) << 8) | (haut ? 255 : 0));
  }

 private:
  bool Haut(double us) const {
    const double periode = 1e6 / f_;
    const double x = std::fmod(us + 1234.0, periode);
    return x < r_ * periode;
  }
  double f_, r_;
  int base_;
  int64_t n_ = 0;
  uint32_t cumul_ = 0;
};

TEST_F(MesuresTest, PwmDutyCycleAndStuckInputs) {
  for (int periode : {200, 100}) {
    for (double rapport : {0.3, 0.75}) {
      SCOPED_TRACE(testing::Message() << periode << " " << rapport);
      Prepare({1}, periode);
      Config.TypeEntree[1] = cPWM;
      DemandeCalculFreq[1] = 2;
      TypeEntIT[1] = 2;
      CoefGainDirect[1] = 100.0f / 65536;
      MotsPwm mots(100, rapport, periode);
      for (int k = 0; k < 3000; ++k) {
        const uint16_t w = mots.Suivant();
        Pousse([&](uint16_t*, uint16_t* c, uint16_t*) { c[1] = w; });
      }
      EXPECT_NEAR(PWM_DMM[1], 100 * rapport, 1.0);
      EXPECT_NEAR(TabLecEntree[1] * CoefGainDirect[1], 100 * rapport, 1.0);
    }
  }
  // Stuck low (the low count keeps moving) reads 0 %, stuck high 100 %, after 600 samples.
  for (bool haut : {false, true}) {
    Prepare({1}, 200);
    Config.TypeEntree[1] = cPWM;
    DemandeCalculFreq[1] = 2;
    CoefGainDirect[1] = 100.0f / 65536;
    PWM_DMM[1] = 50;
    uint32_t bas = 0;
    for (int k = 0; k < 600; ++k) {
      if (!haut) bas += 200;
      EXPECT_EQ(PWM_DMM[1], 50.0f) << k;
      Pousse([&](uint16_t*, uint16_t* c, uint16_t*) {
        c[1] = static_cast<uint16_t>(((bas & 0xFF) << 8) | (haut ? 255 : 0));
      });
    }
    EXPECT_EQ(PWM_DMM[1], haut ? 100.0f : 0.0f);
  }
}

TEST_F(MesuresTest, DerivativeAndIntegralOfAVoltage) {
  for (int periode : {200, 100}) {
    SCOPED_TRACE(periode);
    Prepare({1}, periode);
    for (int ch : {2, 3}) {
      Config.TypeEntree[ch] = cTension;
      Config.Dc_Rms_DI[ch] = static_cast<char>(ch);   // 2 derivative, 3 integral
      TypeEntIT[ch] = 2;                              // the value comes from the calculation
      CoefDecalageRMS[ch] = 32768;
      CoefGainVraiDerive[ch] = 1e-4f;   // 10,000 codes per volt
      CoefGainDirect[ch] = 0.001f;
      DecalCANDirect[ch] = 32768;
    }
    Config.TempsIntegrationDerive = c10msec;
    EXPECT_EQ(PAS_DERIVE_ECHANTILLONS(), 10000 / periode);
    RESET_DERIVE_INTEGRALE();
    // Channel 2 rises by 1 V/s; channel 3 holds 1 V for 2 s.
    const int n = 2 * 1000000 / periode;
    for (int k = 0; k < n; ++k) {
      Pousse([&](uint16_t* c, uint16_t*, uint16_t*) {
        c[2] = static_cast<uint16_t>(std::lround(32768 + 10000.0 * k * periode * 1e-6));
        c[3] = 32768 + 10000;
      });
    }
    EXPECT_NEAR((TabLecEntree[2] - 32768) * 0.001, 1.0, 0.002);
    EXPECT_NEAR((TabLecEntree[3] - 32768) * 0.001, 2.0, 0.002);
    EXPECT_NEAR(ValeurDerive[3], 200.0, 1e-4);   // 200 steps of 1 V
  }
}

TEST_F(MesuresTest, LaunchResetsIntegralsAndCountsOnlyWhenAsked) {
  for (char raz : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(raz));
    Prepare({1});
    Config.RAZ_Integration = raz;
    Config.TypeEntree[4] = cCompteur;
    DemandeCalculFreq[4] = 2;
    CompteurImpuls[4] = 55;
    TabLecEntree[4] = 55;
    ValeurDerive[3] = 12.5;
    CptDerive = 40;
    TypeSon.store(0);
    RESET_INTEGRATION_OU_IMPULS();
    EXPECT_EQ(CompteurImpuls[4], raz ? 0u : 55u);
    EXPECT_EQ(TabLecEntree[4], raz ? 0 : 55);
    EXPECT_EQ(ValeurDerive[3], raz ? 0.0 : 12.5);
    EXPECT_EQ(CptDerive, raz ? 1 : 40);
    EXPECT_EQ(TypeSon.exchange(0), raz ? 6 : 0);
  }
  RESET_INTEGRALE();
  EXPECT_EQ(TypeSon.exchange(0), 6);
  EXPECT_EQ(CptDeriveExt, 0);
}

TEST_F(MesuresTest, SmoothedResultReachesItsTargetAfterTheWindow) {
  Config.InterpolationFreq_RMS = 1;
  CoefGainDirect[0] = 1;
  NOUVELLE_CIBLE_INTERPOLATION(0, 1000, 100);
  for (int k = 0; k < 100; ++k) CALCUL_FREQ_INTERPOLATION(0);
  EXPECT_EQ(TabLecEntree[0], 1000);
  NOUVELLE_CIBLE_INTERPOLATION(0, 3000, 40);
  for (int k = 1; k <= 60; ++k) {
    CALCUL_RMS_INTERPOLATION(0);
    if (k == 10) { EXPECT_EQ(TabLecEntree[0], 1500); }
    if (k == 20) { EXPECT_EQ(TabLecEntree[0], 2000); }
    if (k >= 40) { EXPECT_EQ(TabLecEntree[0], 3000) << k; }
  }
  // Through the chain: a frequency channel moves to its new value over one window.
  VoieFrequence(200);
  Config.InterpolationFreq_RMS = 1;
  Signal(1000, Seconde());
  EXPECT_NEAR(TabLecEntree[0] * CoefGainDirect[0], 1000, 2);
}

}  // namespace
