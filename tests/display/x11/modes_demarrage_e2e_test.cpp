// Starts of the program from every display mode and acquisition mode the set-up allows, set by
// a remote client (the spectrum display through the saved set-up, no command sets it): each start
// reaches a page that takes keys and answers the remote. Power analysis with the XY screen, set
// in either order, keeps the program answering, then and after a restart. Raw-socket client
// against the program on a private Xvfb.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include <X11/keysym.h>

#include "core/type.h"
#include "core/type_7381_1.h"
#include "support/client_tcp.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "xharness/xinput.h"

namespace {

class ModesDemarrage : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-modes-demarrage"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveRestartMarks(root_));
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(GiveOwnPort(root_));
  }
  std::string Cnf() const { return root_ + "/root/vkr7395/conf_vkr7395.cnf"; }

  // Starts the program and waits for a page that takes a key and answers the remote; `quoi`
  // names the start in the messages.
  void Demarrer(const std::string& quoi) {
    std::remove((root_ + "/var/log/vkr-status").c_str());
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW")) << quoi;
    ASSERT_TRUE(WaitStarted(prog_, 120000)) << quoi << ": " << prog_.Stderr();
    // The start page gives way to the graph page (or the text page of the text display).
    ASSERT_TRUE(WaitUntil(
        [&] {
          const long long t = prog_.StatusNumber("type_ihm");
          return t == cIHMGraphique || t == cIHM_DMM || !prog_.Running();
        },
        120000))
        << quoi << ": no page";
    ASSERT_TRUE(prog_.Running()) << quoi << ": the program ended: " << prog_.Stderr();
    ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::TapKeysym(Injector(), XK_Shift_L); }, 1))
        << quoi << ": the page takes no key";
    c_ = std::make_unique<ClientTcp>();
    ASSERT_TRUE(c_->Connect(PortOfRoot(root_), 60000)) << quoi;
    ASSERT_EQ(c_->Ask("*OPC?"), " ") << quoi << ": no reply: " << prog_.Stderr();
    ASSERT_TRUE(prog_.Running()) << quoi << ": " << prog_.Stderr();
  }
  // Ends the program at once, as a power cut would (what the remote set is saved already).
  void Couper() {
    c_.reset();
    kill(prog_.proc().pid, SIGKILL);
    ASSERT_TRUE(prog_.Wait(20000));
  }
  // The display mode of the saved set-up, or -1.
  int VisuSauvee() const {
    const std::string c = ReadHostFile(Cnf());
    if (c.size() < sizeof(tConfig_7381_1)) return -1;
    int32_t v = -1;
    std::memcpy(&v, c.data() + offsetof(tConfig_7381_1, ModeVisuLCD), sizeof v);
    return v;
  }
  std::unique_ptr<ClientTcp> c_;
};

TEST_F(ModesDemarrage, EveryDisplayAndAcquisitionModeStartsToAPageThatAnswers) {
  const char* const acquisitions[] = {"DIRECT", "MEMORY", "GONOGO", "FILE", "POWER"};
  struct Affichage {
    const char* commande;
    int visu;   // ModeVisuLCD: time chart 0, XY 1, text 2, spectrum 3
  };
  const Affichage affichages[] = {{"SCREEN FT", 0}, {"SCREEN XY", 1}, {"SCREEN TEXTE", 2}, {"SCREEN FT", 3}};
  Demarrer("first start");
  for (const char* acquisition : acquisitions) {
    for (const Affichage& a : affichages) {
      const std::string quoi = std::string("MODE ") + acquisition + ", display " + std::to_string(a.visu);
      ASSERT_TRUE(c_->Send(std::string("MODE ") + acquisition)) << quoi;
      ASSERT_TRUE(c_->Send(a.commande)) << quoi;
      ASSERT_EQ(c_->Ask("*OPC?"), " ") << quoi << ": no reply: " << prog_.Stderr();
      ASSERT_NE(c_->Ask("MODE ?").find(acquisition[0]), std::string::npos) << quoi;
      Couper();
      if (a.visu == 3) {
        std::string c = ReadHostFile(Cnf());
        ASSERT_GE(c.size(), sizeof(tConfig_7381_1)) << quoi;
        const int32_t spectre = 3;
        c.replace(offsetof(tConfig_7381_1, ModeVisuLCD), sizeof spectre, reinterpret_cast<const char*>(&spectre),
                  sizeof spectre);
        ASSERT_TRUE(WriteHostFile(Cnf(), c)) << quoi;
      }
      const int visu = VisuSauvee();
      ASSERT_GE(visu, 0) << quoi;
      Demarrer(quoi + " (saved display " + std::to_string(visu) + ")");
      if (HasFailure()) return;
    }
  }
}

TEST_F(ModesDemarrage, PowerAnalysisAndTheXyScreenInEitherOrderThenARestart) {
  Demarrer("first start");
  for (const auto& ordre : {std::pair<const char*, const char*>{"MODE POWER", "SCREEN XY"},
                            std::pair<const char*, const char*>{"SCREEN XY", "MODE POWER"}}) {
    const std::string quoi = std::string(ordre.first) + " then " + ordre.second;
    ASSERT_TRUE(c_->Send("MODE DIRECT;SCREEN FT")) << quoi;
    ASSERT_TRUE(c_->Send(ordre.first)) << quoi;
    ASSERT_TRUE(c_->Send(ordre.second)) << quoi;
    ASSERT_EQ(c_->Ask("*OPC?"), " ") << quoi << ": no reply: " << prog_.Stderr();
    EXPECT_EQ(c_->Ask("MODE ?"), ":MODE POWer") << quoi;
    Couper();
    Demarrer(quoi + ", restarted");
    EXPECT_EQ(c_->Ask("MODE ?"), ":MODE POWer") << quoi;
  }
}

}  // namespace
