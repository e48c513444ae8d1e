// The Diri mode's remote commands against the running program (option "REZU"), through a raw
// socket: the bench configuration, marks, recording, logic names and the automatic file name
// reach the stored set-up and state images; out-of-range arguments change nothing.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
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
// from the given byte, one character every 32 dot lines.
class DiriPapier : public PapierSimuleTest {
 protected:
  std::string RootTag() const override { return "vkr-diri-papier"; }
  std::string Options() const override { return "REZU\n"; }
};

TEST_F(DiriPapier, HeaderTextPrintsOneCharacterEvery32Lines) {
  ASSERT_TRUE(c_.Send("BANC BIS"));
  ASSERT_TRUE(c_.Send("GRATicule WOUT,FIne"));
  ASSERT_TRUE(c_.Send("CHART:BOUndary WOUT"));
  ASSERT_EQ(Esr(), 0);
  ASSERT_NO_FATAL_FAILURE(Imprimer(0, 20));
  const size_t de = v_.largeur;
  // Byte 240: dots 1920 to 1951, above the traces.
  const std::vector<size_t> lignes =
      ImprimerTexte([&] { EXPECT_TRUE(c_.Send("TEXT 240,'NORD'")); }, 1920, 1951);
  ASSERT_FALSE(lignes.empty()) << "the text never printed whole";
  VerifierCaracteres(lignes, 4);
  EXPECT_TRUE(LignesDeTexte(v_, 0, de, 1920, 1951).empty()) << "text before the command";
}

}  // namespace
