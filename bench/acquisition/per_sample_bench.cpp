// Per-sample chain at the 100 us base period, on the simulated FPGA in code mode: each batch is
// the 39 records of one fast-thread wake (3.9 ms). Untimed: the device writes them and
// LEC_TEMPS_REEL copies them into the ring; timed: LANCER_5MSEC, i.e. every step of
// CALCUL_DATA_IT as built so far and IT_5MSEC when due. Real time is 10,000 records per second;
// the goals are x_realtime >= 10 and max_batch_us < 1000 (a quarter of the wake period).
// A second benchmark times the unpacking of the stream (LEC_TEMPS_REEL) per record.
// VKR_BENCH_SMOKE=1 runs 10 batches after 1 of warm-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <time.h>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "acquisition/echelle_calcul.h"
#include "acquisition/etat_partage.h"
#include "acquisition/filtrage.h"
#include "acquisition/frequence.h"
#include "acquisition/glitch.h"
#include "acquisition/reglage_entree.h"
#include "acquisition/soudure_froide.h"
#include "acquisition/temperature.h"
#include "acquisition/temps_reel.h"
#include "acquisition/vareepr.h"
#include "acquisition/voie_externe.h"
#include "app/demarrage.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "app/ticks.h"
#include "core/type.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "acquisition/acquis_memoire.h"
#include "acquisition/mapping.h"
#include "storage/services.h"
#include "support/acquisition_memoire.h"
#include "core/varconfbase.h"
#include "platform/bus.h"
#include "platform/calllog.h"
#include "platform/clock.h"
#include "platform/fpga_dma.h"
#include "platform/fpga_map.h"
#include "platform/fpga_sim.h"
#include "platform/fpga_sim_eeprom.h"
#include "platform/root.h"
#include "platform/sysio.h"
#include "support/ticks.h"

namespace {

constexpr int kPeriode = 100;       // us
constexpr int kParReveil = 39;      // records per 3.906 ms wake
constexpr double kTempsReel = 1e6 / kPeriode;
constexpr double kPi = 3.14159265358979323846;

bool Fumee() {
  const char* s = std::getenv("VKR_BENCH_SMOKE");
  return s != nullptr && std::string(s) == "1";
}
const int kEchauffement = Fumee() ? 1 : 100;
const int kLots = Fumee() ? 10 : 6410;

// A sandbox root with the simulated device found by discovery; removed at the end.
class Banc {
 public:
  explicit Banc(std::initializer_list<int> cartes) : Banc(std::vector<int>(cartes)) {}
  explicit Banc(const std::vector<int>& cartes) {
    char modele[] = "/tmp/vkr-bench-XXXXXX";
    racine_ = mkdtemp(modele);
    SetRootDir(racine_);
    PrepareRoot();
    SetSyncEnabled(false);
    SetCallLogEnabled(false);   // as the program runs
    setenv("VKR_FPGA", "sim", 1);
    InstallManualClock(0, 1718452800LL * 1000000);
    dev_.SetBasePeriodUs(kPeriode);
    int slot = 0;
    for (int kind : cartes) {
      SimEepromSpec spec;
      spec.kind = kind;
      for (int ch = 0; ch < SimEepromChannels(kind); ++ch) spec.coefs.push_back(SimNominalCoef(ch + 7 * slot, 0.01));
      dev_.FitBoard(slot++, kind, SimBuildEeprom(spec));
    }
    InstallSimDevice(&dev_);
    StartSimDmaReader(&dev_, SimDmaMode::Normal);
    Valid_IT_100 = 1;
    XILINX();
    CALCUL_ECHANT_MIN();
    cPeriodeIT200 = kPeriode;
    std::memset(&Config, 0, sizeof Config);
    INIT_ATTENUATEUR();
  }
  ~Banc() {
    StopSimDmaReader();
    InstallSimDevice(nullptr);
    ReleaseSimScene();
    SetRegisterBus(nullptr);
    FREE_(Mal_IT200);
    RAZ_TICKS();
    unsetenv("VKR_FPGA");
    std::error_code ec;
    std::filesystem::remove_all(racine_, ec);
  }
  SimFpga& dev() { return dev_; }

  // The stream started after the channels were set up.
  void Demarre() {
    FREE_(Mal_IT200);
    RAZ_TICKS();
    StartSampleStream();
    INIT_FREQ();
    INIT_SOUDURE_FROIDE();
    RESET_DERIVE_INTEGRALE();
    // The housekeeping reads each multiplexer position once: every cold junction is valid.
    for (int p = 0; p < 6; ++p) {
      Lot();
      LANCER_5MSEC();
      AttenteSoudureFroide.store(0);
      LEC_SOUDURE();
    }
  }
  // One wake's records written by the device and copied into the ring (untimed).
  void Lot() {
    dev_.AdvancePeriods(kParReveil);
    LEC_ENT_PCI_NEW();
  }

 private:
  std::string racine_;
  SimFpga dev_;
};

void Voie(int ch, char type, float range, float zero) {
  Config.TypeEntree[ch] = type;
  Config.RangVoie[ch] = range;
  Config.ZerPosVoie[ch] = zero;
  Config.CoeffFoncA[ch] = 1;
}

// Varied code-mode signals: sines of several frequencies and amplitudes about mid-scale.
void Signaux(SimFpga& dev, int n) {
  for (int ch = 0; ch < n; ++ch) {
    const double f = 20.0 + 37.0 * ch;
    const double a = 4000 + 300 * ch;
    dev.SetCodeFunction(ch, [f, a](int, int64_t s) {
      return static_cast<uint16_t>(32768 + a * std::sin(2 * kPi * f * s * kPeriode * 1e-6));
    });
  }
}

// CPU time of the calling thread, us (a preempted batch does not count the time it waited).
double CpuUs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

double Quantile(std::vector<double>& v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(v.size() * q))];
}

// Times LANCER_5MSEC over the batches; records per second, ratio to real time, the largest and
// the 99.9th-percentile batch, in elapsed time and in the thread's CPU time (on a loaded
// machine the elapsed figures include preemption).
void Mesure(benchmark::State& state, Banc& banc) {
  for (int k = 0; k < kEchauffement; ++k) {
    banc.Lot();
    LANCER_5MSEC();
  }
  std::vector<double> lots, cpu;
  lots.reserve(static_cast<size_t>(kLots));
  cpu.reserve(static_cast<size_t>(kLots));
  double total = 0;
  for (auto _ : state) {
    banc.Lot();
    const double c0 = CpuUs();
    const auto t0 = std::chrono::steady_clock::now();
    LANCER_5MSEC();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu.push_back(CpuUs() - c0);
    state.SetIterationTime(s);
    lots.push_back(s * 1e6);
    total += s;
  }
  const double records = static_cast<double>(lots.size()) * kParReveil;
  const double rps = total > 0 ? records / total : 0;
  state.counters["records_per_s"] = rps;
  state.counters["x_realtime"] = rps / kTempsReel;
  state.counters["max_batch_us"] = Quantile(lots, 1.0);
  state.counters["p999_batch_us"] = Quantile(lots, 0.999);
  state.counters["max_batch_cpu_us"] = Quantile(cpu, 1.0);
  state.counters["p999_batch_cpu_us"] = Quantile(cpu, 0.999);
}

// Six twelve-channel boards: 24 filtered voltages, 12 with transfer functions, 12 RMS, 12 type-K
// thermocouples converted per sample, 12 threshold counters; 24 function channels without
// scripts; scaled values every sample; max-hold at 1 ms.
void BM_ChaineScene_A(benchmark::State& state) {
  Banc banc({kSimTwelve, kSimTwelve, kSimTwelve, kSimTwelve, kSimTwelve, kSimTwelve});
  for (int ch = 0; ch < 24; ++ch) {
    Voie(ch, cTension, 20, 0);
    Config.TabFiltre[ch] = 4;
    Config.FiltrePasseBAS[ch] = 50;
  }
  const char fonctions[3] = {cALogXB, cAExp, cAX2pB};
  for (int ch = 24; ch < 36; ++ch) {
    Voie(ch, cTension, 20, 0);
    Config.TypeFonction[ch] = fonctions[ch % 3];
    Config.CoeffFoncA[ch] = 1.5f;
    Config.CoeffFoncB[ch] = 0.5f;
    Config.CoeffFoncC[ch] = 0.1f;
    Config.CoeffFoncD[ch] = 0.2f;
  }
  for (int ch = 36; ch < 48; ++ch) {
    Voie(ch, cTension, 20, 0);
    Config.Dc_Rms_DI[ch] = 1;
  }
  for (int ch = 48; ch < 60; ++ch) {
    Voie(ch, cThermocouple, 1000, 400);
    Config.Thermocouple[ch] = 1;
  }
  for (int ch = 60; ch < 72; ++ch) {
    Voie(ch, cCompteur, 1000, 500);
    Config.TrigCompteur[ch] = 10;
  }
  Config.NombreFonctionsActives = 24;
  Config.MODEMAX = 1;
  Config.EchantREC = c1msec;
  for (int ch = 0; ch < 72; ++ch) MOD_TOTAL_ENTREE(static_cast<char>(ch));
  // The set-up repair keeps counters off twelve-channel boards on this recorder: the scene gives
  // those channels the per-sample state of threshold counting directly.
  for (int ch = 60; ch < 72; ++ch) {
    Config.TypeEntree[ch] = cCompteur;
    DemandeCalculFreq[ch] = 3;
    TypeEntIT[ch] = 2;
    ValeurSeuilCompteur[ch] = 32768;
    CoefGainDirect[ch] = 1;
    DecalCANDirect[ch] = 0;
  }
  Thermo_Rapide = 1;
  Signaux(banc.dev(), 72);
  banc.Demarre();
  Calcul_TempsReel_Fonction_Rapide = cCalculEchantillon;
  int thermo = 0, filtres = 0, rms = 0;
  for (int ch = 0; ch < 72; ++ch) {
    thermo += Config.TypeEntree[ch] == cThermocouple;
    filtres += FiltreEntree[ch] != 0 && Config.TypeEntree[ch] == cTension;
    rms += Config.Dc_Rms_DI[ch] == 1;
  }
  Mesure(state, banc);
  state.counters["thermocouples"] = thermo;
  state.counters["filtered"] = filtres;
  state.counters["rms"] = rms;
  Thermo_Rapide = 0;
  Calcul_TempsReel_Fonction_Rapide = cCalculAffichage;
}
BENCHMARK(BM_ChaineScene_A)->Iterations(kLots)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Six fast boards: 12 frequency, 6 PWM, 6 counters, 6 RMS, 6 derivative or integral channels
// with counter words from the device; 24 function channels and 24 external channels fed by
// them.
void BM_ChaineScene_B(benchmark::State& state) {
  Banc banc({kSimFast, kSimFast, kSimFast, kSimFast, kSimFast, kSimFast});
  for (int ch = 0; ch < 12; ++ch) Voie(ch, cFrequence, 2000, 1000);
  for (int ch = 12; ch < 18; ++ch) Voie(ch, cPWM, 100, 50);
  for (int ch = 18; ch < 24; ++ch) Voie(ch, cCompteur, 1000, 500);
  for (int ch = 24; ch < 30; ++ch) {
    Voie(ch, cTension, 10, 0);
    Config.Dc_Rms_DI[ch] = 1;
  }
  for (int ch = 30; ch < 36; ++ch) {
    Voie(ch, cTension, 10, 0);
    Config.Dc_Rms_DI[ch] = static_cast<char>(ch < 33 ? 2 : 3);
    Config.CalibreDerive[ch] = 12;
  }
  Config.TempsIntegrationDerive = c10msec;
  Config.NombreFonctionsActives = 24;
  Cmd_VoieExterne = 1;
  Config.ValiditeVoieExterne = 1;
  Config.NombreMaxVoieExterne = 24;
  for (int ch = 0; ch < 36; ++ch) MOD_TOTAL_ENTREE(static_cast<char>(ch));
  INIT_VOIE_EXTERNE();
  Signaux(banc.dev(), 36);
  banc.Demarre();
  Calcul_TempsReel_Fonction_Rapide = cCalcul5ms;
  int frequence = 0, pwm = 0, compteurs = 0, derive = 0;
  for (int ch = 0; ch < 36; ++ch) {
    frequence += Config.TypeEntree[ch] == cFrequence && DemandeCalculFreq[ch] == 1;
    pwm += Config.TypeEntree[ch] == cPWM;
    compteurs += DemandeCalculFreq[ch] == 2 && Config.TypeEntree[ch] == cCompteur;
    derive += Config.Dc_Rms_DI[ch] >= 2;
  }
  const int externes = NombreVoieFictive;
  Mesure(state, banc);
  state.counters["frequency"] = frequence;
  state.counters["pwm"] = pwm;
  state.counters["counters"] = compteurs;
  state.counters["derivative"] = derive;
  state.counters["external_channels"] = externes;
  AJOUT_VOIE_EXTERNE(0);
  Cmd_VoieExterne = 0;
  Calcul_TempsReel_Fonction_Rapide = cCalculAffichage;
}
BENCHMARK(BM_ChaineScene_B)->Iterations(kLots)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The memory acquisition of a whole set-up running: every analogue channel and the logic word
// recorded with the min/max envelope, into a bank written round.
struct AcquisitionMemoire : AcquisitionMemoireArmee {
  explicit AcquisitionMemoire(int voies) : AcquisitionMemoireArmee(voies, 20000, 2, 1) {}
};

// The chain of the default set-up on `voies` channels (twelve-channel boards; past 72, function
// channels without scripts): every analogue channel a voltage filtered at second order, half
// of them RMS, frequency measured on all of them (the default set-up asks for it on every DC
// voltage), memory acquisition on. With `depaquetage` the stream's unpacking is timed too.
// Prints its goal and whether it is met.
void SceneDefaut(benchmark::State& state, int voies, bool depaquetage) {
  const int analogiques = voies < 72 ? voies : 72;
  // Six channels: one fast board; else twelve-channel boards.
  const std::vector<int> kinds = analogiques <= 6 ? std::vector<int>{kSimFast}
                                                  : std::vector<int>(static_cast<size_t>((analogiques + 11) / 12), kSimTwelve);
  Banc banc(kinds);
  for (int ch = 0; ch < analogiques; ++ch) {
    Voie(ch, cTension, 20, 0);
    Config.TabFiltre[ch] = 4;
    Config.FiltrePasseBAS[ch] = 50;
    Config.Dc_Rms_DI[ch] = static_cast<char>(ch % 2);
  }
  Config.NombreFonctionsActives = static_cast<char>(voies > 72 ? voies - 72 : 1);
  for (int ch = 0; ch < analogiques; ++ch) MOD_TOTAL_ENTREE(static_cast<char>(ch));
  Signaux(banc.dev(), analogiques);
  banc.Demarre();
  AcquisitionMemoire memoire(analogiques);
  // The warm-up takes the timed path, so the first timed batch pays no first-touch costs.
  for (int k = 0; k < kEchauffement; ++k) {
    if (depaquetage) {
      banc.dev().AdvancePeriods(kParReveil);
      LEC_ENT_PCI_NEW();
    } else {
      banc.Lot();
    }
    LANCER_5MSEC();
  }
  std::vector<double> lots;
  lots.reserve(static_cast<size_t>(kLots));
  double total = 0, cpu = 0;
  for (auto _ : state) {
    double s = 0;
    if (depaquetage) {
      // The simulated device logs every window transfer for the tests; emptied outside the
      // timed part so its growth is not counted as the program's.
      banc.dev().ClearWindowTransfers();
      banc.dev().AdvancePeriods(kParReveil);
    } else {
      banc.Lot();
    }
    const double c0 = CpuUs();
    const auto t0 = std::chrono::steady_clock::now();
    if (depaquetage) LEC_ENT_PCI_NEW();
    LANCER_5MSEC();
    s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu += CpuUs() - c0;
    state.SetIterationTime(s);
    lots.push_back(s * 1e6);
    total += s;
  }
  const double rps = total > 0 ? static_cast<double>(lots.size()) * kParReveil / total : 0;
  // Per second of the thread's CPU time: on a loaded machine the elapsed figure counts the
  // time the thread waited for a core.
  const double rpsCpu = cpu > 0 ? static_cast<double>(lots.size()) * kParReveil / (cpu / 1e6) : 0;
  int frequence = 0, filtres = 0, rms = 0;
  for (int ch = 0; ch < 72; ++ch) {
    frequence += DemandeCalculFreq[ch] == 1;
    filtres += FiltreEntree[ch] != 0;
    rms += Config.Dc_Rms_DI[ch] == 1;
  }
  state.counters["records_per_s"] = rps;
  state.counters["records_per_cpu_s"] = rpsCpu;
  state.counters["ns_per_record"] = rps > 0 ? 1e9 / rps : 0;
  state.counters["cpu_ns_per_record"] = rpsCpu > 0 ? 1e9 / rpsCpu : 0;
  state.counters["x_realtime"] = rps / kTempsReel;
  state.counters["max_batch_us"] = Quantile(lots, 1.0);
  state.counters["frequency"] = frequence;
  state.counters["filtered"] = filtres;
  state.counters["rms"] = rms;
  if (voies == 72) {
    const double but = depaquetage ? 700000 : 1000000;
    const bool tenu = rps >= but && Quantile(lots, 1.0) < 1000;
    const bool tenuCpu = rpsCpu >= but;
    state.SetLabel(std::string("goal >= ") + std::to_string(static_cast<int>(but)) +
                   " records/s, batches < 1 ms: " + (tenu ? "met" : "NOT met") + "; per CPU second: " +
                   (tenuCpu ? "met" : "NOT met"));
  }
}

void BM_Scene72(benchmark::State& state) { SceneDefaut(state, 72, false); }
BENCHMARK(BM_Scene72)->Iterations(kLots)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Scene72_Depaquetage(benchmark::State& state) { SceneDefaut(state, 72, true); }
BENCHMARK(BM_Scene72_Depaquetage)->Iterations(kLots)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Scaling of the same set-up with the channel count (reported only).
void BM_SceneVoies(benchmark::State& state) { SceneDefaut(state, static_cast<int>(state.range(0)), false); }
BENCHMARK(BM_SceneVoies)->Arg(6)->Arg(24)->Arg(48)->Arg(72)->Arg(96)->Iterations(Fumee() ? 10 : 1000)
    ->UseManualTime()->Unit(benchmark::kMicrosecond);

// Informational: copying and unpacking one record of six twelve-channel boards.
void BM_LecTempsReel(benchmark::State& state) {
  Banc banc({kSimTwelve, kSimTwelve, kSimTwelve, kSimTwelve, kSimTwelve, kSimTwelve});
  Signaux(banc.dev(), 72);
  banc.Demarre();
  double total = 0;
  int64_t records = 0;
  for (auto _ : state) {
    banc.dev().AdvancePeriods(kParReveil);
    const auto t0 = std::chrono::steady_clock::now();
    LEC_ENT_PCI_NEW();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    total += s;
    records += kParReveil;
    LANCER_5MSEC();   // keeps the ring drained
  }
  state.counters["us_per_record"] = records > 0 ? total * 1e6 / records : 0;
}
BENCHMARK(BM_LecTempsReel)->Iterations(Fumee() ? 10 : 1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Glitch trigger in three-phase mode, every slot comparing, on a clean 50 Hz three-phase sine
// (no firing). Goal: at least 1000 times the 10,000 samples a second of the 100 us base.
void BM_GlitchTriphase(benchmark::State& state) {
  const uint8_t sens = Config.SensibiliteGlitch;
  const char tri = Config.TriphaseGlitch;
  const tTrig_7381_1 depart = Config.TrigDepart;
  const tTracer tracer = ConfBase.EtatTracer;
  const char acqui = Config.ModeAcqui;
  const char modeTracer = ConfBase.ModeTracer;
  const uint8_t periode = cPeriodeIT200;
  cPeriodeIT200 = 200;
  Config.ModeAcqui = 0;
  ConfBase.ModeTracer = 0;
  ConfBase.EtatTracer = cTracer_AttenteDeclenchement;
  Config.SensibiliteGlitch = 10;
  Config.TriphaseGlitch = 1;
  Config.TrigDepart.Type = 1;
  Config.TrigDepart.Trigger.VoieOuLogique = 0;
  Config.TrigDepart.Trigger.VoieTriggerSimple = 2;
  // One period of 100 samples per phase, high bytes of +-80 around mid-scale.
  uint16_t table[100][3];
  for (int n = 0; n < 100; ++n)
    for (int p = 0; p < 3; ++p)
      table[n][p] = static_cast<uint16_t>(
          std::lround(128 + 80 * std::sin(2 * kPi * n / 100 - 2 * kPi * p / 3)) << 8);
  RESET_GLITCH();
  long n = 0;
  auto echantillon = [&]() {
    const uint16_t* v = table[n % 100];
    TabLecEntree[0] = v[0];
    TabLecEntree[1] = v[1];
    TabLecEntree[2] = v[2];
    IT_ACQUIS_GLITCH();
    ++n;
  };
  for (int k = 0; k < 5000; ++k) echantillon();   // learnt, past the first ten periods
  constexpr int kParLot = 10000;
  double total = 0;
  int64_t faits = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < kParLot; ++k) echantillon();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    total += s;
    faits += kParLot;
  }
  if (DeclenchGlitch == 0 || AcquisGlitch[0] != cGlitchCompare) state.SkipWithError("the detector fired");
  state.counters["ns_per_sample"] = faits > 0 ? total * 1e9 / faits : 0;
  state.counters["x_realtime"] = total > 0 ? faits / total / kTempsReel : 0;
  DeclenchGlitch = 0;
  Config.SensibiliteGlitch = sens;
  Config.TriphaseGlitch = tri;
  Config.TrigDepart = depart;
  ConfBase.EtatTracer = tracer;
  Config.ModeAcqui = acqui;
  ConfBase.ModeTracer = modeTracer;
  cPeriodeIT200 = periode;
}
BENCHMARK(BM_GlitchTriphase)->Iterations(Fumee() ? 10 : 1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
