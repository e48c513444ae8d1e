// The recorder program resuming an acquisition to memory after a power cut, on a private Xvfb in
// a sandbox root: an acquisition that had triggered is relaunched and its trigger forced; one
// that waited for its trigger is relaunched and waits again.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "core/type_7381_1.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "support/xdisplay.h"

namespace {

void Dormir(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class RepriseAcquisition : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-reprise"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveRestartMarks(root_));
  }
  bool Demarrer() { return prog_.Start(DisplayName(), root_, "DW", {}); }
  std::string Base() const { return root_ + "/root/vkr7395/confbase.bin"; }
  int EtatAcquisition() const {
    const std::string b = ReadHostFile(Base());
    return b.size() > 4 ? static_cast<unsigned char>(b[4]) : -1;
  }
  // A first run writes the images; killed, they are seeded as a power cut would leave them:
  // memory mode, manual start, 1 s, 128 banks, channel 0 recorded, the acquisition in `etat`.
  void CoupureSecteur(int etat) {
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    kill(prog_.proc().pid, SIGKILL);
    ASSERT_TRUE(prog_.Wait(5000));
    std::string base = ReadHostFile(Base());
    ASSERT_EQ(base.size(), sizeof(tConfBase));
    const char acquis[4] = {static_cast<char>(etat), 0, 0, 0}, zero[4] = {0, 0, 0, 0};
    base.replace(offsetof(tConfBase, AcquisTrans), 4, acquis, 4);
    base.replace(offsetof(tConfBase, EtatTracer), 4, zero, 4);
    ASSERT_TRUE(WriteHostFile(Base(), base));
    const std::string cnf = root_ + "/root/vkr7395/conf_vkr7395.cnf";
    std::string c = ReadHostFile(cnf);
    ASSERT_GE(c.size(), sizeof(tConfig_7381_1));
    c[offsetof(tConfig_7381_1, ModeAcqui)] = 1;
    c[offsetof(tConfig_7381_1, ModeFichier)] = 0;
    c[offsetof(tConfig_7381_1, ValidGabarit)] = 0;
    c[offsetof(tConfig_7381_1, TrigDepart) + offsetof(tTrig_7381_1, Type)] = 0;
    c[offsetof(tConfig_7381_1, TrigArret) + offsetof(tTrig_7381_1, Type)] = 0;
    const int32_t vitesse = c1sec;
    c.replace(offsetof(tConfig_7381_1, EchantREC), 4, reinterpret_cast<const char*>(&vitesse), 4);
    c[offsetof(tConfig_7381_1, NbBanque)] = 7;
    tOn_Off_7381_1 voies = {};
    voies.A[0] = 1;
    voies.Nb_Voie_logique = 4;
    c.replace(offsetof(tConfig_7381_1, OnOffPap), sizeof voies, reinterpret_cast<const char*>(&voies),
              sizeof voies);
    ASSERT_TRUE(WriteHostFile(cnf, c));
    std::remove((root_ + "/var/log/vkr-status").c_str());
  }
  // Waits until the persisted state is `etat`, up to timeout_ms (the resume takes a few seconds;
  // the tests allow more, for a machine loaded by a parallel run).
  bool AttendreEtat(int etat, int timeout_ms) {
    for (int t = 0; t < timeout_ms; t += 20) {
      if (EtatAcquisition() == etat) return true;
      Dormir(20);
    }
    return EtatAcquisition() == etat;
  }
  // The resume ends the start-up after the start-up flag is up (it opens the acquisition page):
  // its result, "none" until then.
  std::string Reprise(int timeout_ms) {
    for (int t = 0; t < timeout_ms; t += 20) {
      const std::string r = prog_.Statut()["resume"];
      if (!r.empty() && r != "none") return r;
      Dormir(20);
    }
    return prog_.Statut()["resume"];
  }

};

TEST_F(RepriseAcquisition, TriggeredAcquisitionIsRelaunchedAndForced) {
  CoupureSecteur(cAcqTransApresDecl);
  ASSERT_TRUE(Demarrer());
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_EQ(Reprise(20000), "acquisition");
  EXPECT_TRUE(AttendreEtat(cAcqTransApresDecl, 20000)) << EtatAcquisition();
}

TEST_F(RepriseAcquisition, WaitingAcquisitionWaitsAgain) {
  CoupureSecteur(cAcqTransAttenteDecl);
  ASSERT_TRUE(Demarrer());
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_EQ(Reprise(20000), "acquisition");
  ASSERT_TRUE(AttendreEtat(cAcqTransAttenteDecl, 20000)) << EtatAcquisition();
  // Not forced: the relaunch may fill its pre-trigger again (state 1) but never passes the trigger.
  for (int t = 0; t < 3000; t += 100) {
    const int etat = EtatAcquisition();
    ASSERT_TRUE(etat == cAcqTransAvantDecl || etat == cAcqTransAttenteDecl) << etat;
    Dormir(100);
  }
  ASSERT_TRUE(AttendreEtat(cAcqTransAttenteDecl, 20000)) << EtatAcquisition();
}

}  // namespace
