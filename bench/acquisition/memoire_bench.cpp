// Per-sample cost of the memory acquisition on the software engine, against the 10,000 samples
// per second of the 100 us base: IT_ACQUIS_200 with the min/max envelope with hysteresis over
// 72 channels and the logic word, a row stored every sample; and TEST_DECL_200_micro with an
// "all channels" edge trigger over 72 channels waiting for its trigger. Goal of both:
// x_realtime >= 100.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "acquisition/acquis_memoire.h"
#include "acquisition/board_tables.h"
#include "acquisition/etat_partage.h"
#include "acquisition/inputs.h"
#include "acquisition/mapping.h"
#include "acquisition/triggers.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/reticule.h"
#include "storage/services.h"
#include "support/acquisition_memoire.h"

namespace {

constexpr double kTempsReel = 10000.0;   // samples per second at the 100 us base
constexpr int kVoies = 72;
constexpr int kLignes = 100000;         // rows of the bank the benchmark writes round

// Codes of a few thousand samples: every channel a noisy ramp, the logic word counting.
std::vector<uint16_t> Signaux(int n) {
  std::vector<uint16_t> v(static_cast<size_t>(n) * 97);
  uint32_t alea = 0x9E3779B9u;
  for (int k = 0; k < n; ++k) {
    for (int ch = 0; ch < kVoies; ++ch) {
      alea ^= alea << 13;
      alea ^= alea >> 17;
      alea ^= alea << 5;
      v[static_cast<size_t>(k) * 97 + ch] =
          static_cast<uint16_t>(20000 + ((k * 37 + ch * 911) % 25000) + (alea & 255));
    }
    v[static_cast<size_t>(k) * 97 + 96] = static_cast<uint16_t>(k >> 3);
  }
  return v;
}

void Echelle() {
  for (int ch = 0; ch < 96; ++ch) {
    MinVoie[ch] = 0.0f;
    MaxVoie[ch] = 65536.0f;
    CoefGainDirect[ch] = 1.0f;
    DecalCANDirect[ch] = 0.0f;
  }
}

void Rapport(benchmark::State& state) {
  state.counters["samples_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["x_realtime"] = benchmark::Counter(
      static_cast<double>(state.iterations()) / kTempsReel, benchmark::Counter::kIsRate);
}

void BM_IT_ACQUIS_200(benchmark::State& state) {
  std::memset(&Config, 0, sizeof Config);
  std::memset(&ConfBase, 0, sizeof ConfBase);
  Config.ModeAcqui = 1;
  Entree_Maximum = kVoies;
  NombreVoieFictive = 0;
  Echelle();
  const std::vector<uint16_t> sig = Signaux(4096);
  std::memcpy(TabLecEntree, sig.data(), 97 * sizeof(uint16_t));
  AcquisitionMemoireArmee memoire(kVoies, kLignes, 2, 1);
  int64_t k = 0;
  for (auto _ : state) {
    const uint16_t* e = &sig[static_cast<size_t>(k & 4095) * 97];
    std::memcpy(TabLecEntree, e, kVoies * sizeof(uint16_t));
    TabLecEntree[96] = e[96];
    IT_ACQUIS_200();
    ++k;
  }
  benchmark::DoNotOptimize(TabMemoireRAM[0]);
  if (Ptr_Acquisition.load() == 0 && BlocCourant.Tour_Complet == 0) state.SkipWithError("no row stored");
  Rapport(state);
}
BENCHMARK(BM_IT_ACQUIS_200);

void BM_TEST_DECL_200_micro(benchmark::State& state) {
  std::memset(&Config, 0, sizeof Config);
  std::memset(&ConfBase, 0, sizeof ConfBase);
  Config.ModeAcqui = 1;
  Echelle();
  tTrigger_7381_1& t = Config.TrigDepart.Trigger;
  Config.TrigDepart.Type = 1;
  t.VoieTriggerSimple = 1;
  t.PlusOuEt = 1;      // all channels
  t.Front_Niveau = 0;  // edge
  for (int ch = 0; ch < kVoies; ++ch) {
    t.TrigComplexe[ch & 1].A[ch / 32] |= 1u << (ch % 32);
    ValTriggerNormer[ch][ch & 1] = 32768;
  }
  TriggerHard[0] = 0;
  Valid_Decl_200_micro = 1;
  LancementTriggerManuel.store(0);
  ConfBase.AcquisTrans = cAcqTransAttenteDecl;
  INIT_ATTENTE_TRIGGER();
  std::vector<uint16_t> sig = Signaux(4096);
  // Channel 0 stays above its threshold: the condition sees every other edge but never fires.
  for (int k = 0; k < 4096; ++k) sig[static_cast<size_t>(k) * 97] = 60000;
  int64_t k = 0;
  for (auto _ : state) {
    std::memcpy(TabLecEntree, &sig[static_cast<size_t>(k & 4095) * 97], kVoies * sizeof(uint16_t));
    TEST_DECL_200_micro();
    ++k;
  }
  if (ConfBase.AcquisTrans != cAcqTransAttenteDecl) state.SkipWithError("the trigger fired");
  Rapport(state);
  Valid_Decl_200_micro = 0;
  ConfBase.AcquisTrans = cAcquisTransArret;
}
BENCHMARK(BM_TEST_DECL_200_micro);

}  // namespace
