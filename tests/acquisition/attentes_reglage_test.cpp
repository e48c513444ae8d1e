// The settling waits of the channel set-up on the simulated device: the board writes of a whole
// input set-up (as the start-up runs it) and of caliber changes, with their clock stamps, match
// the recorded sequence: the 20 ms after each channel's ground reading and the 30 ms after each
// relay pulse, in the same order and count. The record is grouped by clock stamp (writes at one
// instant: count and hash), so a wait dropped, moved or shortened shows as a changed line.
// VKR_RECORD_FIXTURE=1 rewrites the record instead of comparing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/echelle_calcul.h"
#include "acquisition/reglage_entree.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "fpga_fixture.h"
#include "platform/clock.h"
#include "platform/settle.h"

namespace {

const char* const kRecord = VKR_SOURCE_DIR "/tests/acquisition/data/attentes_reglage.txt";

// One line per clock stamp: microseconds since t0, writes at that stamp, FNV-1a of their words.
std::vector<std::string> Groupes(const std::vector<SimWrite>& log, int64_t t0) {
  std::vector<std::string> lignes;
  size_t i = 0;
  while (i < log.size()) {
    const int64_t t = log[i].timeUs;
    uint32_t h = 2166136261u;
    size_t n = 0;
    for (; i < log.size() && log[i].timeUs == t; ++i, ++n)
      for (uint32_t w : {log[i].offset, log[i].value, log[i].count, log[i].hash}) {
        h = (h ^ w) * 16777619u;
      }
    char l[64];
    std::snprintf(l, sizeof l, "%lld %zu %08x", static_cast<long long>(t - t0), n, h);
    lignes.push_back(l);
  }
  return lignes;
}

class AttentesReglageTest : public FpgaTest {};

TEST_F(AttentesReglageTest, SetUpAndCaliberChangesKeepTheirWaits) {
  Boards({kSimFast, kSimTwelve, kSimGauge, kSimFast, kSim1000V}, 0.03);
  Start();
  const int voies = Entree_Maximum + NombreVoieFictive;
  ASSERT_EQ(voies, 36);
  for (int ch = 0; ch < voies; ++ch) VoieTension(ch, 10, 0);
  dev.ClearWriteLog();
  ClearManualSleeps();
  const int64_t t0 = MonoMicros();

  INIT_ATTENUATEUR();
  INIT_ENTREE();
  // Caliber changes on a fast board, the twelve-channel board and the 1000 V board.
  const struct {
    int ch;
    float range;
  } changes[] = {{1, 100}, {1, 2}, {9, 0.5f}, {31, 1000}};
  for (const auto& c : changes) {
    Config.RangVoie[c.ch] = c.range;
    MOD_TOTAL_ENTREE(static_cast<char>(c.ch));
  }

  // Every channel set-up waits 20 ms after its ground reading; relay pulses wait 30 ms each.
  int settle = 0, pulses = 0;
  for (int64_t s : ManualSleeps()) {
    settle += s == 20000;
    pulses += s == 30000;
  }
  EXPECT_EQ(settle, voies + 4);
  EXPECT_GT(pulses, 0);

  const std::vector<std::string> lignes = Groupes(dev.WriteLog(), t0);
  ASSERT_FALSE(lignes.empty());
  if (const char* r = std::getenv("VKR_RECORD_FIXTURE"); r != nullptr && std::string(r) == "1") {
    std::ofstream f(kRecord);
    for (const auto& l : lignes) f << l << "\n";
    return;
  }
  std::ifstream f(kRecord);
  ASSERT_TRUE(f.good()) << kRecord;
  std::vector<std::string> attendues;
  for (std::string l; std::getline(f, l);)
    if (!l.empty()) attendues.push_back(l);
  ASSERT_EQ(lignes.size(), attendues.size());
  for (size_t i = 0; i < lignes.size(); ++i) ASSERT_EQ(lignes[i], attendues[i]) << "stamp group " << i;
}

// Virtual settle time moves the real clock on by the wait instead of sleeping; a plain sleep
// still sleeps, and the manual clock takes settle waits as its own sleeps.
TEST(SettleClockTest, VirtualSettleMovesTheClockOnInsteadOfSleeping) {
  InstallRealClock();
  const int64_t avant = VirtualSettleOffset();
  SetVirtualSettle(true);
  const int64_t m0 = MonoMicros(), w0 = WallMicros();
  SleepSettleMicros(5000000);   // 5 s: far longer than any scheduling delay of the test
  const int64_t m1 = MonoMicros(), w1 = WallMicros();
  SetVirtualSettle(false);
  EXPECT_EQ(VirtualSettleOffset() - avant, 5000000);
  EXPECT_GE(m1 - m0, 5000000);
  EXPECT_GE(w1 - w0, 5000000);
  // An absolute wait on the moved clock ends at once when its time has passed.
  SleepUntilMono(m0 + 1000000);

  InstallManualClock(0, 0);
  SetVirtualSettle(true);
  SleepSettleMicros(20000);
  SetVirtualSettle(false);
  EXPECT_EQ(MonoMicros(), 20000);
  EXPECT_EQ(ManualSleeps(), std::vector<int64_t>{20000});
  InstallRealClock();
}

}  // namespace
