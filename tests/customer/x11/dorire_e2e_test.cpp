// The Dorire keeper in the running recorder on a disk that reports 10 % free: the oldest
// recording goes, the check then stays short of space, and the record key opens the centred
// warning window in place of starting a recording.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/recorder.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace fs = std::filesystem;

namespace {

class DorireEnDirect : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-dorire"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveRestartMarks(root_));
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(GiveOwnPort(root_, "TEST_DORIRE\n"));
    fs::create_directories(root_ + "/var/ftp/HD/Dorire");
    ASSERT_TRUE(WriteHostFile(root_ + "/var/ftp/HD/Dorire/vieux.rec", std::string(64, 'x')));
    fs::create_directories(root_ + "/cle");
    prog_.SetProgram("tests/customer/vkr7395_disque_plein");
  }
  std::vector<uint32_t> Rangee(int y) {
    std::vector<uint32_t> v;
    EXPECT_TRUE(xh::ReadRegion(Injector(), 0, y, 1280, 1, &v));
    return v;
  }
  // The row once it reads the same across a pass of the program's loop (drawn to its end).
  std::vector<uint32_t> RangeeStable(int y) {
    std::vector<uint32_t> v = Rangee(y);
    WaitUntil(
        [&] {
          const long long p = prog_.StatusNumber("main_passes");
          WaitUntil([&] { return prog_.StatusNumber("main_passes") != p; }, 5000);
          const std::vector<uint32_t> w = Rangee(y);
          const bool stable = w == v;
          v = w;
          return stable;
        },
        30000);
    return v;
  }
  // The keeper's test log: the one text file it writes at the top of the disk.
  std::string Journal() {
    for (const auto& e : fs::directory_iterator(root_ + "/var/ftp/HD"))
      if (e.path().extension() == ".txt") return ReadHostFile(e.path().string());
    return "";
  }
};

TEST_F(DorireEnDirect, ShortSpaceDeletesTheOldestAndTheRecordKeyShowsTheWarning) {
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();

  // The keeper deletes the recording, finds nothing more to delete and stays short of space.
  ASSERT_TRUE(WaitUntil([&] { return !fs::exists(root_ + "/var/ftp/HD/Dorire/vieux.rec"); }, 30000));
  ASSERT_TRUE(WaitUntil([&] { return Journal().find("Erreur\r\n") != std::string::npos; }, 30000))
      << Journal();
  const std::string journal = Journal();
  EXPECT_NE(journal.find("/bin/rm \"/var/ftp/HD/Dorire/vieux.rec\"\r\n"), std::string::npos) << journal;
  EXPECT_NE(journal.find("effacement fichier 1\r\n"), std::string::npos) << journal;
  EXPECT_TRUE(WaitUntil([&] { return fs::exists(root_ + "/cle/res.txt"); }, 10000));

  // The main page once drawn, then its record key (pressed again only when a press read left
  // the page as it was for long).
  ASSERT_TRUE(ClickUntil(1170, 35, [&] { return prog_.StatusNumber("type_ihm") == cIHMMode; }))
      << "the main page did not open";
  const int y = 400;
  const std::vector<uint32_t> avant = RangeeStable(y);
  ASSERT_TRUE(ClickUntil(955, 35, [&] { return Rangee(y) != avant; })) << "no window over the main page";
  const std::vector<uint32_t> apres = RangeeStable(y);
  int gauche = -1, droite = -1;
  for (int x = 0; x < 1280; ++x) {
    if (avant[x] == apres[x]) continue;
    if (gauche < 0) gauche = x;
    droite = x;
  }
  ASSERT_GE(gauche, 0) << "no window over the main page";
  // Centred, and wide enough for its longest line of text.
  EXPECT_NEAR(gauche + droite, 1279, 6) << gauche << ".." << droite;
  EXPECT_GT(droite - gauche, 400);
  // No recording started.
  EXPECT_EQ(prog_.StatusNumber("etat_tracer"), 0);
  EXPECT_EQ(prog_.StatusNumber("acquis_trans"), 0);
  EXPECT_TRUE(prog_.Running());
}

}  // namespace
