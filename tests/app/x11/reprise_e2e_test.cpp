// The next start after a kill of the running program: a file recording, and a memory acquisition
// saved to disk, killed after their trigger go on after their trigger (the forced trigger taken);
// the temporary files of killed saves go. Raw-socket client against the running program.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>

#include "support/client_tcp.h"
#include "support/recorder.h"
#include "support/temproot.h"

namespace {

namespace fs = std::filesystem;

class RepriseE2E : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-reprise"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveOwnPort(root_));
    ASSERT_TRUE(GiveSerialNumber(root_));
    Demarrer();
  }
  void Demarrer() {
    std::remove((root_ + "/var/log/vkr-status").c_str());
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitUntil([&] { return c_.Connect(PortOfRoot(root_)); }, 20000));
  }
  ClientTcp c_;
};

TEST_F(RepriseE2E, ARecordingKilledAfterItsTriggerResumesAfterItsTrigger) {
  const struct {
    const char* mode;
    const char* reponse;
    const char* sauve;
  } cases[] = {{"MODE FILE", ":MODE FILE", "SAVE NO"}, {"MODE MEMORY", ":MODE MEMory", "SAVE DISK"}};
  for (const auto& c : cases) {
    c_.Send(c.mode);
    ASSERT_EQ(c_.Ask("MODE ?"), c.reponse);
    c_.Send(c.sauve);
    c_.Send("RECORD ON");
    ASSERT_TRUE(WaitUntil([&] { return c_.Ask("RECORD ?") == ":RECORD WAIT END"; }, 30000)) << c.mode;
    kill(prog_.proc().pid, SIGKILL);
    ASSERT_TRUE(prog_.Wait(10000));

    Demarrer();
    // "none" until the resume step has run.
    ASSERT_TRUE(WaitUntil([&] { return !prog_.Statut()["resume"].empty() && prog_.Statut()["resume"] != "none"; },
                          20000))
        << c.mode;
    EXPECT_EQ(prog_.Statut()["resume"], "acquisition") << c.mode;
    EXPECT_EQ(prog_.Statut()["resume_calls"], "RAZ_PAGE,T_TRACER,FORCE_DECLENCHEMENT") << c.mode;
    // Resumed past its trigger: the recording goes on to its end, never waits for a trigger.
    EXPECT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") == 3; }, 20000)) << c.mode;
    EXPECT_TRUE(WaitUntil([&] { return c_.Ask("RECORD ?") == ":RECORD WAIT END"; }, 20000))
        << c.mode << ": " << c_.Ask("RECORD ?");
    c_.Send("RECORD OFF");
    EXPECT_TRUE(WaitUntil([&] { return c_.Ask("RECORD ?") == ":RECORD OFF"; }, 20000)) << c.mode;
  }
}

// A save killed before its rename leaves its temporary file beside the name: the next start
// removes it, in the data folder's subfolders too, and leaves the trash's and other files alone.
TEST_F(RepriseE2E, TheNextStartRemovesTheTemporariesOfKilledSaves) {
  const std::string hd = root_ + "/var/ftp/HD";
  fs::create_directories(hd + "/essais");
  fs::create_directories(hd + "/.Trash");
  const char* partis[] = {"/.~reglage.cnf", "/essais/.~mesure.rec", "/essais/.~texte.txt"};
  const char* gardes[] = {"/.Trash/.~ancien.cnf", "/essais/.~notes.pdf", "/essais/reglage.cnf"};
  for (const char* f : partis) ASSERT_TRUE(WriteHostFile(hd + f, "x"));
  for (const char* f : gardes) ASSERT_TRUE(WriteHostFile(hd + f, "x"));
  kill(prog_.proc().pid, SIGKILL);
  ASSERT_TRUE(prog_.Wait(10000));
  Demarrer();
  for (const char* f : partis) EXPECT_FALSE(fs::exists(hd + f)) << f;
  for (const char* f : gardes) EXPECT_TRUE(fs::exists(hd + f)) << f;
}

}  // namespace
