// The running recorder's version page reached from the configuration page, read through the
// program's text log: the four program files' dates (the build's own files where the root holds
// no bitstream), the processor speed, the serial number and the red errors line of a remote port
// another program holds.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "core/varconfbase.h"
#include "support/recorder.h"
#include "support/status_lines.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "ui/message_text.h"
#include "ui/messages.h"

namespace {

std::string T(const tMessage* m) {
  ConfBase.Langue = 0;
  return POS_MESS_C(m, 0);
}

// "1:dd/mm/yy 2:dd/mm/yy 3:dd/mm/yy 4:dd/mm/yy".
bool QuatreDates(const std::string& t) {
  if (t.size() != 4 * 10 + 3) return false;
  for (int f = 0; f < 4; ++f) {
    const std::string d = t.substr(static_cast<size_t>(f) * 11, 10);
    if (d[0] != static_cast<char>('1' + f) || d[1] != ':' || d[4] != '/' || d[7] != '/') return false;
    for (int k : {2, 3, 5, 6, 8, 9})
      if (!std::isdigit(static_cast<unsigned char>(d[static_cast<size_t>(k)]))) return false;
    if (f < 3 && t[static_cast<size_t>(f) * 11 + 10] != ' ') return false;
  }
  return true;
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

class PageVersionE2E : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-version"; }
  void TearDown() override {
    if (occupant_ >= 0) close(occupant_);
    RecorderScreenTest::TearDown();
  }
  // The drawn texts of the log (third column), in file order.
  std::vector<std::string> Textes() const { return DrawnTexts(root_); }

  // The last drawn text that starts with debut ("" when none).
  std::string Commencant(const std::string& debut) const {
    std::string trouve;
    for (const std::string& t : Textes())
      if (t.rfind(debut, 0) == 0) trouve = t;
    return trouve;
  }
  StatusCtl Trouver(const std::string& t, int k = 0) const {
    for (const StatusCtl& c : StatusControls(root_))
      if (Trim(c.text) == Trim(t) && k-- == 0) return c;
    return {};
  }
  int occupant_ = -1;
};

TEST_F(PageVersionE2E, DatesSpeedSerialNumberAndTheErrorsLine) {
  // Another program listens on the remote port: the recorder's bind fails (a TCP/IP error).
  occupant_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(occupant_, 0);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(occupant_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(occupant_, 1), 0);
  socklen_t l = sizeof a;
  ASSERT_EQ(getsockname(occupant_, reinterpret_cast<sockaddr*>(&a), &l), 0);
  ASSERT_TRUE(WriteHostFile(root_ + "/root/vkr7395/conf/name.dat", "QNRX\nVKR7395\n"));
  ASSERT_TRUE(WriteHostFile(root_ + "/root/vkr7395/conf/option.dat", "PORT=" + std::to_string(ntohs(a.sin_port)) + "\n"));
  ASSERT_TRUE(GiveSerialNumber(root_, 4321));
  ASSERT_TRUE(WriteHostFile(root_ + "/proc/cpuinfo", "processor\t: 0\ncpu MHz\t\t: 1596.000\n"));
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {"VKR_TEXT_CHECK=/var/log/textes.log"}));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "erreur_tcpip", 2, 30000));

  // Main page, "Config.", then the version row's "Modif." (the page's first).
  ASSERT_TRUE(ClickUntil(1170, 35, [&] { return prog_.StatusNumber("type_ihm") == cIHMMode; })) << prog_.Stderr();
  ASSERT_TRUE(ClickControlUntil([&] { return Trouver(T(&M_Menu)); },
                                [&] { return prog_.StatusNumber("type_ihm") == cIHMMenu && Trouver(T(&M_ModifCourt)).Found(); }));
  ASSERT_TRUE(ClickControlUntil([&] { return Trouver(T(&M_ModifCourt)); },
                                [&] { return prog_.StatusNumber("type_ihm") == cIHM_FenetreOption1; }));
  ASSERT_TRUE(WaitUntil([&] { return !Commencant("Num:").empty(); }, 30000));
  xvfb_.SaveScreen("version-page");

  // Four dates, none the mark of a missing file: the root of an emulation holds no bitstream,
  // so the build's own files stand in their places.
  const std::string dates = Commencant("1:");
  EXPECT_TRUE(QuatreDates(dates)) << dates;
  EXPECT_NE(Commencant("T:").find("| F:1596."), std::string::npos) << Commencant("T:");
  EXPECT_EQ(Commencant("Num:"), "Num:4321");   // no board with input errors
  EXPECT_EQ(Commencant("Erreurs :"), "Erreurs : Tcpip :2");
  EXPECT_EQ(Commencant("Sync. Irig"), "");     // no time card
}

}  // namespace
