// The Diri mode's remote commands against the running program (option "REZU"), through a raw
// socket: the bench configuration, marks, recording, logic names and the automatic file name
// reach the stored set-up and state images; out-of-range arguments change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <string>

#include "core/type_7381_1.h"
#include "customer/x11/vidage_papier.h"
#include "support/client_tcp.h"
#include "support/recorder.h"
#include "support/temproot.h"

namespace {

class DiriEnDirect : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-diri"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveOwnPort(root_, "REZU\n"));
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(c_.Connect(PortOfRoot(root_), 20000));
    c_.Ask("*ESR?");   // clears the power-on bit
  }
  std::string Cnf() const { return ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf"); }
  std::string Base() const { return ReadHostFile(root_ + "/root/vkr7395/confbase.bin"); }
  // A field of the stored set-up as text of n bytes ("" while the file is short).
  std::string Champ(size_t offset, size_t n) const {
    const std::string c = Cnf();
    return c.size() >= offset + n ? c.substr(offset, n) : "";
  }
  int EtatTracer() const {
    const std::string b = Base();
    const size_t o = offsetof(tConfBase, EtatTracer);
    return b.size() >= o + 4 ? static_cast<unsigned char>(b[o]) : -1;
  }
  // The commands before it are done once a query answers.
  std::string Hardcopy() { return c_.Ask("HARDcopy ?"); }
  int Esr() { return std::atoi(c_.Ask("*ESR?").c_str()); }
  ClientTcp c_;
};

TEST_F(DiriEnDirect, RemoteCommandsReachTheSetUpAndTheState) {
  ASSERT_TRUE(c_.Send("BANC BIS"));
  EXPECT_TRUE(WaitUntil([&] { return Champ(offsetof(tConfig_7381_1, ChoixConfigDIRI), 1) == "\x01"; }, 20000));

  for (const char* cmd : {"TXTMarq 'ESSAI'", "TEXT 100,'NORD'", "MARQ 1", "MARQ 2", "MARQ 3", "MARQ 4", "LINE",
                          "FREEZe ON", "FREEZe OFF", "ENRM ON"})
    ASSERT_TRUE(c_.Send(cmd));
  EXPECT_EQ(Hardcopy(), "0,  0");
  EXPECT_EQ(Esr(), 0);

  // The paper runs and stops under the remote.
  ASSERT_TRUE(c_.Send("ENRP ON"));
  EXPECT_TRUE(WaitUntil([&] { return EtatTracer() > 0; }, 20000)) << "paper not started";
  ASSERT_TRUE(c_.Send("ENRP OFF"));
  EXPECT_TRUE(WaitUntil([&] { return EtatTracer() == 0; }, 20000)) << "paper not stopped";

  ASSERT_TRUE(c_.Send("POSLOG DOWN,40"));
  ASSERT_TRUE(c_.Send("NOMLOG 3,NAME,'Pompe'"));
  ASSERT_TRUE(c_.Send("NAMEFILE 'essai'"));
  const size_t nomLog = offsetof(tConfig_7381_1, NomVoieLog) + 2 * sizeof(tConfig_7381_1::NomVoieLog[0]);
  EXPECT_TRUE(WaitUntil(
      [&] {
        return Champ(offsetof(tConfig_7381_1, PositionLogique), 1) == "\x01" &&
               Champ(offsetof(tConfig_7381_1, HautVoieLogique), 2) == std::string("\x28\x00", 2) &&
               Champ(nomLog, 11) == std::string("Pompe     \0", 11) &&
               Champ(offsetof(tConfig_7381_1, NomFicAuto), 6) == std::string("essai\0", 6);
      },
      20000));

  // Out of range: the parser's error, nothing stored.
  ASSERT_TRUE(c_.Send("TEXT 300,'x'"));
  EXPECT_NE(Esr(), 0);
  ASSERT_TRUE(c_.Send("NOMLOG 19,NAME,'x'"));
  EXPECT_NE(Esr(), 0);
  EXPECT_EQ(Champ(nomLog, 5), "Pompe");
  EXPECT_TRUE(prog_.Running());
}

// The header text of TEXT on the simulated device's paper: its glyph columns in the 32 dots
// from the given byte, one character every 32 dot lines, nothing around it.
class DiriPapier : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-diri-papier"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveRestartMarks(root_));
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(GiveOwnPort(root_, "REZU\n"));
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim", "VKR_PAPER_DUMP=/var/log/diri"}));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(c_.Connect(PortOfRoot(root_), 20000));
    c_.Ask("*ESR?");
  }
  // Dot lines of [de, a) with dots in [bas, haut] and none in the 20 dots on either side (the
  // text's columns; the traces and the full-height run marks print on both sides).
  static std::vector<size_t> LignesDeTexte(const Vidage& v, size_t de, size_t a, int bas, int haut) {
    std::vector<size_t> lignes;
    for (size_t x = de; x < a; ++x) {
      bool dedans = false, autour = false;
      for (int dot = bas - 20; dot <= haut + 20; ++dot) {
        if (!v.Point(x, dot)) continue;
        (dot < bas || dot > haut ? autour : dedans) = true;
      }
      if (dedans && !autour) lignes.push_back(x);
    }
    return lignes;
  }
  ClientTcp c_;
};

TEST_F(DiriPapier, HeaderTextPrintsOneCharacterEvery32Lines) {
  ASSERT_TRUE(c_.Send("BANC BIS"));
  ASSERT_TRUE(c_.Send("GRATicule WOUT,FIne"));
  ASSERT_TRUE(c_.Send("CHART:BOUndary WOUT"));
  ASSERT_EQ(std::atoi(c_.Ask("*ESR?").c_str()), 0);
  Vidage v;
  // A run without the text, then runs with it until one printed it whole (a loaded machine
  // prints fewer lines a second).
  size_t de = 0;
  bool entier = false;
  std::vector<size_t> lignes;
  for (int essai = 0; essai < 8 && !entier; ++essai) {
    ASSERT_TRUE(c_.Send("RECord ON"));
    ASSERT_TRUE(WaitStatus(prog_, "etat_tracer", 1, 20000)) << "the paper did not start";
    if (essai > 0) {
      ASSERT_TRUE(c_.Send("TEXT 240,'NORD'"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1000 << (essai / 2)));
    const size_t avant = v.largeur;
    ASSERT_TRUE(c_.Send("RECord OFF"));
    ASSERT_TRUE(WaitStatus(prog_, "etat_tracer", 0, 20000)) << "the paper did not stop";
    WaitUntil([&] { return Lire(root_ + "/var/log/diri.pbm", &v) && v.largeur > avant; }, 10000);
    if (essai == 0) {
      de = v.largeur;
      continue;
    }
    // Byte 240: dots 1920 to 1951, above the traces.
    lignes = LignesDeTexte(v, avant, v.largeur, 1920, 1951);
    entier = !lignes.empty() && lignes.back() + 16 < v.largeur;
  }
  ASSERT_GT(de, 0u);
  ASSERT_TRUE(entier) << "the text never printed whole";
  // Four characters of 16 glyph columns, two dot lines each: within 4 x 32 lines.
  EXPECT_LE(lignes.back() - lignes.front(), 4u * 32u);
  EXPECT_GE(lignes.back() - lignes.front(), 3u * 32u);
  // Each character's 32 lines hold some of its dots.
  for (size_t k = 0; k < 4; ++k) {
    const size_t debut = lignes.front() + 32 * k;
    EXPECT_TRUE(std::any_of(lignes.begin(), lignes.end(), [&](size_t x) { return x >= debut && x < debut + 28; }))
        << "character " << k;
  }
  // Nothing of the text before it was sent, and enough glyph columns for four letters.
  EXPECT_TRUE(LignesDeTexte(v, 0, de, 1920, 1951).empty());
  EXPECT_GE(lignes.size(), 4u * 8u);
}

}  // namespace
