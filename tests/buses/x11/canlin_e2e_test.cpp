// The CAN/LIN mode in the running recorder on the simulated device (option "CANLIN"): the
// packets of the start in their order in the device's packet log, the stored record after the
// start, and a decoded channel's code in a recording made over the remote.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "acquisition/etat_partage.h"
#include "buses/confcanlin.h"
#include "buses/services.h"
#include "platform/root.h"
#include "storage/fichiers.h"
#include "storage/lecture_rec.h"
#include "storage/services.h"
#include "support/client_tcp.h"
#include "support/recorder.h"
#include "support/temproot.h"

namespace fs = std::filesystem;

namespace {

class CanLinEnDirect : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-canlin"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveRestartMarks(root_));
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(GiveOwnPort(root_, "CANLIN\n"));
    // Bus 1 on; decoded channel 0: identifier 1A0 on CAN 1, 16 bits from bit 0.
    std::memset(&ConfigCANLIN, 0, sizeof ConfigCANLIN);
    coherCANLIN();
    ConfigCANLIN.ValiditeVoie1Can = 1;
    ConfigCANLIN.VisuVoieCan.CANVoie1_2[0] = canvoie1;
    ConfigCANLIN.VisuVoieCan.ID_Can[0] = 0x1A0;
    ConfigCANLIN.VisuVoieCan.Datalength[0] = 16;
    ConfigCANLIN.VisuVoieCan.StartBit[0] = 0;
  }
  // The set-up of a first start is written first (a start without one resets every setting,
  // the buses' too), then the buses' record, then the recorder starts.
  void Demarrer(const std::vector<std::string>& env) {
    ASSERT_NO_FATAL_FAILURE(ReglerAvantDepart([](ReglageImage&) {}, "DW", env));
    ASSERT_TRUE(WriteHostFile(root_ + "/root/vkr7395/zudazi/ConfCANLIN.bin",
                              std::string(reinterpret_cast<const char*>(&ConfigCANLIN), sizeof ConfigCANLIN)));
    std::vector<std::string> e = env;
    e.push_back("VKR_CANLIN_LOG=" + root_ + "/var/log/canlin.log");
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", e));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  }
  std::vector<std::string> Journal() const {
    std::vector<std::string> l;
    std::istringstream in(ReadHostFile(root_ + "/var/log/canlin.log"));
    for (std::string s; std::getline(in, s);) l.push_back(s);
    return l;
  }
};

TEST_F(CanLinEnDirect, StartPacketsInOrderAndTheRecordSaved) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({"VKR_FPGA=sim"}));
  // The mode's start ends with the record saved: 18 decoded channels, the CAN/LIN design.
  const std::string chemin = root_ + "/root/vkr7395/zudazi/ConfCANLIN.bin";
  ASSERT_TRUE(WaitUntil([&] {
    const std::string f = ReadHostFile(chemin);
    return f.size() == sizeof(tConfig_7395_CANLIN) && f[offsetof(tConfig_7395_CANLIN, NVoieVisu)] == 18;
  }, 30000));
  const std::string f = ReadHostFile(chemin);
  EXPECT_EQ(f[offsetof(tConfig_7395_CANLIN, fpgacharge)], 1);
  EXPECT_EQ(f[offsetof(tConfig_7395_CANLIN, ValiditeVoie1Can)], 1);

  // Packets by their tag word; the start of the frame area between them. The trigger
  // computation sends threshold packets at any time: only the others are in a fixed order.
  std::vector<std::string> avant, apres;
  int departs = 0;
  for (const std::string& l : Journal()) {
    if (l == "addr_dep_sent 66898864") {
      ++departs;
      continue;
    }
    if (l.rfind("packet ", 0) != 0) continue;
    const std::string tag = l.substr(7, 8);
    (departs == 0 ? avant : apres).push_back(tag);
  }
  ASSERT_EQ(departs, 1);
  auto sansSeuils = [](const std::vector<std::string>& v) {
    std::vector<std::string> r;
    for (const auto& t : v)
      if (t != "44444444") r.push_back(t);
    return r;
  };
  // Start step 1 (the main FPGA's CAN/LIN variant): the whole set-up ends the packets before.
  const std::vector<std::string> a = sansSeuils(avant);
  ASSERT_GE(a.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(a.end() - 3, a.end()),
            (std::vector<std::string>{"11111111", "22222222", "33333333"}));
  // Step 7: configuration, CAN 1 and CAN 2 output frames, then the thresholds.
  ASSERT_GE(apres.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(apres.begin(), apres.begin() + 4),
            (std::vector<std::string>{"11111111", "22222222", "33333333", "44444444"}));
}

TEST_F(CanLinEnDirect, DecodedChannelCodeReachesAFileRecording) {
  // The simulated device of the bus option has two six-channel boards: the CAN/LIN board's 18
  // decoded channels are channels 12 to 29.
  fs::create_directories(root_ + "/platform/canlin");
  // The frame every 100 ms of device time for ten minutes: 16 bits from bit 0 give 0x1234.
  std::ostringstream trames;
  for (int k = 1; k <= 6000; ++k) trames << "(" << k / 10 << "." << k % 10 << "00000) can1 1A0#3412\n";
  ASSERT_TRUE(WriteHostFile(root_ + "/platform/canlin/frames.log", trames.str()));
  ASSERT_NO_FATAL_FAILURE(Demarrer({"VKR_FPGA=sim"}));

  ClientTcp c;
  ASSERT_TRUE(c.Connect(PortOfRoot(root_), 20000));
  c.Ask("*ESR?");
  ASSERT_TRUE(c.Send("VALID ALL,OFF;VALID 13,ON;VALID LOG,OFF"));
  ASSERT_TRUE(c.Send("MODe FILE"));
  ASSERT_EQ(std::atoi(c.Ask("*ESR?").c_str()), 0);
  ASSERT_TRUE(c.Send("RECord ON"));
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") > 0; }, 60000)) << "no recording";
  // Some rows, then the stop.
  std::string rec;
  ASSERT_TRUE(WaitUntil([&] {
    for (const auto& e : fs::recursive_directory_iterator(root_ + "/var/ftp/HD"))
      if (e.path().extension() == ".rec" && e.file_size() > 100000) rec = e.path().string();
    return !rec.empty();
  }, 60000)) << "no recording file";
  ASSERT_TRUE(c.Send("RECord OFF"));
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") == 0; }, 60000)) << "not stopped";
  prog_.Stop();

  // Read back with the recorder's reader.
  SetRootDir(root_);
  std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "%s", rec.substr(root_.size()).c_str());
  OUVRIR_FICHIER_REC(1);
  ASSERT_EQ(StatusFloppy, 0) << rec;
  ASSERT_EQ(Nb_Voie_Enreg, 1);
  const int64_t lignes = LongFichierSansEntete / 2;
  ASSERT_GT(lignes, 100);
  // The last rows were taken after the bus had carried the frame for a while.
  EXPECT_EQ(RECUP_VAL_FIC(lignes - 1), 0x1234);
  EXPECT_EQ(RECUP_VAL_FIC(lignes - 50), 0x1234);
}

}  // namespace
