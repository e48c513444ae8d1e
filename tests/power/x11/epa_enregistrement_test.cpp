// The recorder program with the power analysis on the simulated FPGA: an unbalanced star network
// with a distorted U1, a direct recording to a file driven over the remote interface, then the
// recording and its harmonic file checked by an independent numpy reader.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/type_7381_1.h"
#include "core/varconf.h"
#include "power/services.h"
#include "power/epa_tables.h"
#include "epa_semer.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "xharness/process.h"

namespace fs = std::filesystem;

namespace {

void Dormir(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A line client of the remote interface.
class Client {
 public:
  ~Client() { if (fd_ >= 0) close(fd_); }
  bool Connecter(int port, int timeout_ms) {
    for (int t = 0; t < timeout_ms; t += 100) {
      fd_ = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a = {};
      a.sin_family = AF_INET;
      a.sin_port = htons(static_cast<uint16_t>(port));
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        timeval tv = {10, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        return true;
      }
      close(fd_);
      fd_ = -1;
      Dormir(100);
    }
    return false;
  }
  void Ecrire(const std::string& s) {
    const std::string l = s + "\n";
    ASSERT_EQ(send(fd_, l.data(), l.size(), MSG_NOSIGNAL), static_cast<ssize_t>(l.size()));
  }
  std::string Question(const std::string& s) {
    Ecrire(s);
    std::string r;
    char c;
    while (recv(fd_, &c, 1, 0) == 1) {
      if (c == '\n') return r;
      r += c;
    }
    return "<no reply>";
  }

 private:
  int fd_ = -1;
};

// Network (b) with the harmonics 3: 5 %, 5: 3 %, 7: 2 %, 11: 4 %, 13: 2 %, 23: 1 % on U1; the
// currents are clamp outputs of 1 V per ampere.
const char kScene[] =
    "slot 0 kind 4\n"
    "ch 0 sine 230 50 0 h 3 5 0 h 5 3 0 h 7 2 0 h 11 4 0 h 13 2 0 h 23 1 0\n"
    "ch 1 sine 10 50 -30\n"
    "ch 2 sine 220 50 -120\n"
    "ch 3 sine 8 50 -120\n"
    "ch 4 sine 240 50 120\n"
    "ch 5 sine 12 50 75\n";

class EpaEnregistrement : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-epa"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveRestartMarks(root_));
    ASSERT_TRUE(GiveSerialNumber(root_));
    port_ = FreeTcpPort();
    ASSERT_GT(port_, 0);
    ASSERT_TRUE(WriteHostFile(root_ + "/root/vkr7395/conf/name.dat", "QNRX\nVKR7395\n"));
    ASSERT_TRUE(WriteHostFile(root_ + "/root/vkr7395/conf/option.dat", "PORT=" + std::to_string(port_) + "\n"));
    ASSERT_TRUE(WriteHostFile(root_ + "/root/scene_epa", kScene));
  }
  bool Demarrer() {
    return prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim", "VKR_SIM_SCENE=/root/scene_epa"});
  }
  // A first run writes the set-up; killed, it is seeded: analysis on, one three-phase star
  // network of 230 V and 10 A, the default parameter list, a direct recording to a file at 1 s
  // with its harmonic file.
  void Semer() {
    SemerEpa(prog_, root_, [this] { return Demarrer(); }, [this] {
      Config.ModeAcqui = 0;
      Config.ModeFichier = 0;
      Config.EchantREC = c1sec;
      Config.EchantREC_EPA = c1sec;
      Config.VitesseText = c1sec;
      Config.ValidFichierHamonique = 1;
      nbParametres_ = static_cast<unsigned char>(Config.C.SavNbParametres);
    });
  }
  std::vector<fs::path> Fichiers(const std::string& fin) const {
    std::vector<fs::path> v;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      const std::string n = it->path().filename().string();
      if (it->is_regular_file() && n.size() > fin.size() && n.compare(n.size() - fin.size(), fin.size(), fin) == 0)
        v.push_back(it->path());
    }
    return v;
  }
  static int Lignes(const fs::path& p) {
    std::ifstream f(p);
    int n = 0;
    std::string l;
    while (std::getline(f, l)) ++n;
    return n;
  }

  int port_ = 0;
  int nbParametres_ = 0;
};

// Direct mode: the recording needs no trigger; its rows are the parameter codes.
TEST_F(EpaEnregistrement, RemoteDirectRecordingOfAnUnbalancedStarNetwork) {
  Semer();
  if (HasFatalFailure()) return;
  ASSERT_GT(nbParametres_, 0);
  ASSERT_TRUE(Demarrer());
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  Client c;
  ASSERT_TRUE(c.Connecter(port_, 20000));
  c.Ecrire("RECORD ON");
  std::string etat;
  for (int t = 0; t < 30000; t += 50) {
    etat = c.Question("RECORD ?");
    if (etat == ":RECORD WAIT END") break;
    Dormir(50);
  }
  ASSERT_EQ(etat, ":RECORD WAIT END") << prog_.Stderr();
  // About 20 s: the harmonic file has a line per second of the program's clock, the recording a
  // row per second of samples (fewer when the samples lag on a loaded machine). Its header is
  // written at the start, each row as it comes.
  fs::path harm;
  std::uintmax_t debut = 0;
  for (int t = 0; t < 240000; t += 100) {
    const auto h = Fichiers("_h.txt");
    const auto r = Fichiers(".Rec");
    std::error_code ec;
    std::uintmax_t taille = r.empty() ? 0 : fs::file_size(r[0], ec);
    if (ec) taille = 0;
    if (debut == 0) debut = taille;
    const std::uintmax_t lignes =
        debut == 0 || taille < debut ? 0 : (taille - debut) / (2u * static_cast<unsigned>(nbParametres_));
    if (!h.empty() && Lignes(h[0]) >= 22 && lignes >= 20) { harm = h[0]; break; }
    Dormir(100);
  }
  ASSERT_FALSE(harm.empty()) << prog_.Stderr();
  c.Ecrire("RECORD OFF");
  for (int t = 0; t < 30000; t += 50) {
    etat = c.Question("RECORD ?");
    if (etat == ":RECORD OFF") break;
    Dormir(50);
  }
  ASSERT_EQ(etat, ":RECORD OFF");
  const auto rec = Fichiers(".Rec");
  ASSERT_EQ(rec.size(), 1u);
  const char* source = getenv("VKR_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::string sortie, erreurs;
  const int rc = xh::RunCapture({"/usr/bin/python3", std::string(source) + "/tests/power/epa_enregistrement.py",
                                 rec[0].string(), harm.string(), std::to_string(nbParametres_)},
                                {}, 120000, &sortie, &erreurs);
  EXPECT_EQ(rc, 0) << sortie << erreurs;
}

}  // namespace
