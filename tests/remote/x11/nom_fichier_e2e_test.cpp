// File names set by a remote client while the recorder runs in file mode: every recording after
// FILE:NAME takes the new base name at once, whatever its length, and a refused name changes
// nothing. Raw-socket client against the running program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/client_tcp.h"
#include "support/recorder.h"
#include "support/temproot.h"

namespace {

namespace fs = std::filesystem;

// Recording files under the root, by name.
std::set<std::string> Recordings(const std::string& root) {
  std::set<std::string> s;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root + "/var/ftp", ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string n = it->path().filename().string();
    if (n.size() > 4 && (n.substr(n.size() - 4) == ".rec" || n.substr(n.size() - 4) == ".REC")) s.insert(n);
  }
  return s;
}

class RemoteNomFichier : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-remote-nom"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveOwnPort(root_));
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitUntil([&] { return c_.Connect(PortOfRoot(root_)); }, 20000));
  }
  // RECORD ON, then OFF once the new file is there and the recording has had its trigger (one
  // stopped before its trigger holds no sample and its file is removed); the name of that file
  // ("" when none came).
  std::string UnEnregistrement() {
    const std::set<std::string> avant = Recordings(root_);
    c_.Send("RECORD ON");
    std::string nouveau;
    WaitUntil(
        [&] {
          for (const std::string& n : Recordings(root_))
            if (!avant.count(n)) nouveau = n;
          return !nouveau.empty();
        },
        20000);
    EXPECT_TRUE(WaitUntil([&] { return c_.Ask("RECORD ?") == ":RECORD WAIT END"; }, 20000)) << "no trigger";
    c_.Send("RECORD OFF");
    EXPECT_TRUE(WaitUntil([&] { return c_.Ask("RECORD ?") == ":RECORD OFF"; }, 20000)) << "still recording";
    return nouveau;
  }
  ClientTcp c_;
};

TEST_F(RemoteNomFichier, TheNextRecordingsTakeTheNewNameAtOnce) {
  c_.Send("MODE FILE");
  EXPECT_EQ(c_.Ask("MODE ?"), ":MODE FILE");
  const std::string premier = UnEnregistrement();
  ASSERT_FALSE(premier.empty()) << "no file written";

  c_.Send("FILE:NAME BIN,\"ABC\"");
  EXPECT_EQ(UnEnregistrement(), "ABC0001.rec");
  EXPECT_EQ(UnEnregistrement(), "ABC0002.rec");
  // The shortest and the longest names the command takes.
  c_.Send("FILE:NAME BIN,\"Q\"");
  EXPECT_EQ(UnEnregistrement(), "Q0001.rec");
  const std::string long22 = "ABCDEFGHIJKLMNOPQRSTUV";
  c_.Send("FILE:NAME BIN,\"" + long22 + "\"");
  EXPECT_EQ(UnEnregistrement(), long22 + "0001.rec");
  // Back to a name used before: numbering goes on past the files on the medium.
  c_.Send("FILE:NAME BIN,\"ABC\"");
  EXPECT_EQ(UnEnregistrement(), "ABC0003.rec");
  EXPECT_EQ(c_.Ask("FILE:NAME ?"), ":FILE:NAME BINary,'ABC'");
  // A name longer than the command takes is refused and changes nothing.
  c_.Send("FILE:NAME BIN,\"" + long22 + "W\"");
  EXPECT_EQ(c_.Ask("FILE:NAME ?"), ":FILE:NAME BINary,'ABC'");
  EXPECT_EQ(UnEnregistrement(), "ABC0004.rec");
}

}  // namespace
