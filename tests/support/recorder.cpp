// The recorder program for end-to-end tests.
#include "support/recorder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "acquisition/board_tables.h"
#include "core/type_7381_1.h"
#include "support/assets.h"
#include "support/status_lines.h"
#include "support/temproot.h"
#include "xharness/xinput.h"

namespace fs = std::filesystem;

namespace {

std::string Programme(const std::string& underBuild) {
  const char* b = getenv("VKR_BUILD_DIR");
  return std::string(b && *b ? b : ".") + "/" + (underBuild.empty() ? "vkr7395" : underBuild);
}

}  // namespace

RecorderProcess::~RecorderProcess() { Stop(); }

bool RecorderProcess::Start(const std::string& display, const std::string& rootHost,
                            const std::string& letters, const std::vector<std::string>& extraEnv) {
  root_ = rootHost;
  // The status file of an earlier run in this root still reads fin_demarrage=1 until the new run
  // writes its own at the end of its start-up: a test waiting on it would press the screen
  // during the start-up, where a press at the top right resets the set-up.
  std::error_code ec;
  std::filesystem::remove(StatusFilePath(rootHost), ec);
  std::filesystem::remove(StatusFilePath(rootHost) + ".tmp", ec);
  xh::ProcSpec spec;
  spec.argv = {Programme(program_), letters};
  spec.env = {"DISPLAY=" + display, "VKR_ROOT=" + rootHost, "VKR_STATUS_FILE=/var/log/vkr-status"};
  // Hardware settling waits in virtual time: the program keeps them, the test does not sleep
  // them (VKR_VIRTUAL_WAITS=0 in the test's environment keeps them real, to compare).
  const char* virtuel = getenv("VKR_VIRTUAL_WAITS");
  if (virtuel == nullptr || std::string(virtuel) != "0") spec.env.push_back("VKR_VIRTUAL_WAITS=1");
  // The internal disk is 8 GB whatever the host's disk holds (trash trimming follows its fill).
  spec.env.push_back("VKR_DISK_MB=8000");
  for (const auto& e : extraEnv) spec.env.push_back(e);
  if (boxes_) {
    const auto donne = [&](const std::string& nom) {
      for (const auto& e : spec.env)
        if (e.compare(0, nom.size() + 1, nom + "=") == 0) return true;
      return false;
    };
    if (!donne("VKR_TEXT_CHECK")) spec.env.push_back("VKR_TEXT_CHECK=/var/log/textes.log");
    if (!donne("VKR_TEXT_BOXES")) spec.env.push_back("VKR_TEXT_BOXES=1");
  }
  spec.stderr_path = rootHost + ".stderr";
  proc_ = xh::Proc();
  std::string err;
  return xh::Spawn(spec, &proc_, &err);
}

bool RecorderProcess::Wait(int timeout_ms) { return xh::WaitProc(&proc_, timeout_ms); }

void RecorderProcess::Stop() {
  if (proc_.pid > 0 && !proc_.exited) xh::StopProc(&proc_, 2000);
}

bool RecorderProcess::Running() { return proc_.pid > 0 && !xh::WaitProc(&proc_, 0); }

std::map<std::string, std::string> RecorderProcess::Statut() const { return StatusText::OfRoot(root_).Map(); }

std::vector<std::string> RecorderProcess::StatusLines(const std::string& key) const {
  return StatusText::OfRoot(root_).Values(key);
}

std::vector<StatusKey> RecorderProcess::Keys() const {
  std::vector<StatusKey> v;
  for (const std::string& l : StatusLines("key")) {
    StatusKey k;
    int n = 0;
    if (std::sscanf(l.c_str(), "%d,%d,%d,%d,%n", &k.x, &k.y, &k.l, &k.h, &n) != 4) continue;
    k.text = l.substr(static_cast<size_t>(n));
    v.push_back(k);
  }
  return v;
}

bool RecorderProcess::FindKey(const std::string& text, StatusKey* key) const {
  for (const StatusKey& k : Keys()) {
    if (k.text.rfind(text, 0) == 0) {
      if (key) *key = k;
      return true;
    }
  }
  return false;
}

long long RecorderProcess::StatusNumber(const std::string& key) const {
  return StatusText::NumberOfRoot(root_, key);
}

bool RecorderProcess::Control(const std::string& key, const std::string& text, Place* place) const {
  for (const std::string& l : StatusLines(key)) {
    Place c;
    int kind = 0, n = 0;
    const bool lu = key == "ctl"
        ? std::sscanf(l.c_str(), "%d,%d,%d,%d,%d%n", &kind, &c.x, &c.y, &c.l, &c.h, &n) == 5
        : std::sscanf(l.c_str(), "%d,%d,%d,%d%n", &c.x, &c.y, &c.l, &c.h, &n) == 4;
    if (!lu) continue;
    const std::string reste = static_cast<size_t>(n) < l.size() ? l.substr(static_cast<size_t>(n) + 1) : "";
    if (reste.compare(0, text.size(), text) == 0) {
      *place = c;
      return true;
    }
  }
  return false;
}

std::vector<int> RecorderProcess::StatusNumbers(const std::string& key) const {
  // The leading numbers only: the list ends at the first field that is no number.
  std::vector<int> v;
  const StatusText s = StatusText::OfRoot(root_);
  if (!s.Has(key)) return v;
  const std::string valeur = s.Value(key);
  const char* p = valeur.c_str();
  while (*p != 0) {
    char* fin = nullptr;
    const long x = std::strtol(p, &fin, 10);
    if (fin == p) break;
    v.push_back(static_cast<int>(x));
    p = *fin == ',' ? fin + 1 : fin;
  }
  return v;
}

std::string RecorderProcess::Stderr() const {
  std::ifstream f(root_ + ".stderr");
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool WaitStarted(RecorderProcess& proc, int timeout_ms) {
  for (int t = 0; t <= timeout_ms; t += 50) {
    if (proc.StatusNumber("fin_demarrage") == 1) return true;
    if (!proc.Running()) return false;
    usleep(50000);
  }
  return false;
}

bool WaitUntil(const std::function<bool()>& done, int timeout_ms) {
  // Wall time: a condition that itself waits must not stretch the time-out.
  const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= fin) return false;
    usleep(20000);
  }
}

bool WaitStatus(RecorderProcess& proc, const std::string& key, long long value, int timeout_ms) {
  return WaitUntil([&] { return proc.StatusNumber(key) == value || !proc.Running(); }, timeout_ms) &&
         proc.StatusNumber(key) == value;
}

bool SendAndWaitRead(const std::function<long long(const char*)>& status, const std::function<bool()>& send,
                     int events, int timeout_ms) {
  // A status file written after this call gives the count to start from (between inputs it is
  // written at most every 200 ms, so the one on disk may be older than input already read).
  const long long p0 = status("main_passes");
  if (!WaitUntil([&] { return status("main_passes") != p0; }, timeout_ms)) return false;
  const long long e0 = status("x11_events");
  if (e0 < 0 || !send()) return false;
  return WaitUntil([&] { return status("x11_events") >= e0 + events; }, timeout_ms);
}

bool SendAndWaitRead(RecorderProcess& proc, const std::function<bool()>& send, int events, int timeout_ms) {
  return SendAndWaitRead([&](const char* k) { return proc.StatusNumber(k); }, send, events, timeout_ms);
}

bool PressUntilTaken(const std::function<bool()>& press, const std::function<bool()>& done, int timeout_ms,
                     int settle_ms) {
  return WaitUntil([&] { return done() || (press() && WaitUntil(done, settle_ms)); }, timeout_ms);
}

bool ClickUntilTaken(RecorderProcess& proc, Display* d, const std::function<bool(int*, int*)>& where,
                     const std::function<bool()>& done, int timeout_ms, int settle_ms, bool first_click) {
  bool clique = !first_click;
  const auto fait = [&] { return clique && done(); };
  return PressUntilTaken(
      [&] {
        // The place is read from the fresh status SendAndWaitRead waits for.
        const bool lu = SendAndWaitRead(proc, [&] {
          int x = 0, y = 0;
          return !fait() && where(&x, &y) && xh::Click(d, x, y);
        });
        clique = clique || lu;
        return lu;
      },
      fait, timeout_ms, settle_ms);
}

std::string NewRecorderRoot(const std::string& tag) {
  const char* tmp = getenv("TMPDIR");
  std::string modele = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + tag + "-XXXXXX";
  if (mkdtemp(&modele[0]) == nullptr) return "";
  std::error_code ec;
  const std::string root = fs::canonical(modele, ec).string();
  if (ec || !CopyAssetsToRoot(root)) return "";
  fs::create_directories(root + "/var/log", ec);
  return ec ? "" : root;
}

void RemoveRecorderRoot(const std::string& root) {
  const char* garder = getenv("VKR_KEEP_TEST_ROOT");
  if (root.empty() || (garder && std::string(garder) == "1")) return;
  std::error_code ec;
  fs::remove_all(root, ec);
  fs::remove(root + ".stderr", ec);
}

bool GiveRestartMarks(const std::string& root, const std::string& rcLocal) {
  std::error_code ec;
  fs::create_directories(root + "/etc/rc.d", ec);
  return !ec && WriteHostFile(root + "/root/relance", "") &&
         WriteHostFile(root + "/root/vkr7395/zudazi/rc.local", rcLocal);
}

bool GiveSerialNumber(const std::string& root, uint32_t serial) {
  tConfApp app = {};
  app.NumSerieAppareil = serial;
  return WriteHostFile(root + "/root/vkr7395/zudazi/recappnew",
                       std::string(reinterpret_cast<const char*>(&app), sizeof app));
}

bool GiveUsbKey(const std::string& root) {
  std::error_code ec;
  fs::create_directories(root + "/cle", ec);
  fs::create_directories(root + "/etc", ec);
  fs::create_directories(root + "/platform/canned", ec);
  return !ec && WriteHostFile(root + "/etc/mtab", "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /cle vfat rw 0 0\n") &&
         WriteHostFile(root + "/platform/canned/fdisk",
                       "---\n/dev/sdb1  *  2048 7987199 7985152  3.8G  c W95 FAT32 (LBA)\n");
}

namespace {

// The kernel's range of ports for outgoing connections; 32768-60999 when unreadable.
std::pair<int, int> PortsEphemeres() {
  int bas = 32768, haut = 60999;
  if (FILE* f = std::fopen("/proc/sys/net/ipv4/ip_local_port_range", "r")) {
    if (std::fscanf(f, "%d %d", &bas, &haut) != 2) bas = 32768, haut = 60999;
    std::fclose(f);
  }
  return {bas, haut};
}

// Holds `port` for this process by an abstract local socket named after it: a second process of
// the suite asking for the same name is refused, and the kernel frees it when this one ends.
// The socket, or -1 when another process holds the port.
int ReserverPort(int port) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  const int n = std::snprintf(a.sun_path + 1, sizeof a.sun_path - 1, "vkr7395-test-port-%d", port);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Whether the recorder could bind `port` on the loopback now (as it binds it, SO_REUSEADDR).
bool PortLibre(int port) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  const int oui = 1;
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

}  // namespace

// Drawn outside the ephemeral range, so that no client connection of the machine takes it before
// the recorder binds it, and reserved against the suite's other processes: a port drawn twice let
// one recorder serve both tests' clients while the other's bind failed.
int FreeTcpPort() {
  const auto [bas, haut] = PortsEphemeres();
  const int debut = bas > 11024 ? 10000 : haut + 1, fin = bas > 11024 ? bas - 1 : 65535;
  if (fin - debut < 1000) return -1;
  std::mt19937 hasard(std::random_device{}());
  std::uniform_int_distribution<int> tirage(debut, fin);
  for (int essai = 0; essai < 2000; ++essai) {
    const int port = tirage(hasard);
    const int reserve = ReserverPort(port);
    if (reserve < 0) continue;
    if (PortLibre(port)) return port;   // the reservation stays open for the process's life
    close(reserve);
  }
  return -1;
}

bool GiveOwnPort(const std::string& root, const std::string& moreOptions) {
  const int port = FreeTcpPort();
  return port > 0 && WriteHostFile(root + "/root/vkr7395/conf/name.dat", "QNRX\nVKR7395\n") &&
         WriteHostFile(root + "/root/vkr7395/conf/option.dat",
                       "PORT=" + std::to_string(port) + "\n" + moreOptions);
}

void RecorderScreenTest::SetUp() {
  XDisplayTest::SetUp();
  root_ = NewRecorderRoot(RootTag());
  ASSERT_FALSE(root_.empty());
}

void RecorderScreenTest::GrapheCoherent(const std::string& ou, const EchantillonsColonne& echantillons) {
  CoherenceGraphe c;
  const bool ok = WaitUntil(
      [&] {
        if (prog_.StatusNumber("demande_aff_auxil_mem") > 0) return false;
        c = VerifierGraphe(root_, Injector(), echantillons);
        return c.Ok();
      },
      20000);
  if (!ok) xvfb_.SaveScreen("graphe_coherence_" + ou);
  EXPECT_TRUE(ok) << ou << ": " << c.Texte();
}

void RecorderScreenTest::ReglerAvantDepart(const std::function<void(ReglageImage&)>& changer,
                                           const std::string& letters, const std::vector<std::string>& env) {
  ReglageImage image;
  std::string err;
  ASSERT_TRUE(ReglageInitial(DisplayName(), root_, letters, env, &image, &err)) << err;
  changer(image);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(EcrireReglage(root_, image));
}

void RecorderScreenTest::TextesSepares(const std::string& ou) { TextesSepares(ou, {}); }

void RecorderScreenTest::TextesSepares(const std::string& ou, const std::vector<std::string>& connus) {
  std::vector<std::string> l;
  for (const std::string& t : OverlappingTexts(DrawnBoxes(root_))) {
    bool connu = false;
    for (const std::string& c : connus) connu = connu || t.find(c) != std::string::npos;
    if (!connu) l.push_back(t);
  }
  if (!l.empty()) xvfb_.SaveScreen("textes_superposes_" + ou);
  for (const std::string& t : l) ADD_FAILURE() << ou << ": " << t;
}

void RecorderScreenTest::TextesSeparesALaFin(const std::vector<std::string>& connus) {
  if (!prog_.Running() || ::testing::Test::HasFatalFailure()) return;
  // The screen as the test left it: a status write after its last input.
  const long long p = prog_.StatusNumber("main_passes");
  if (!WaitUntil([&] { return prog_.StatusNumber("main_passes") != p || !prog_.Running(); }, 20000)) return;
  std::string nom = CurrentTestName();
  for (char& c : nom)
    if (c == '.' || c == '/') c = '_';
  TextesSepares(nom, connus);
}

void RecorderScreenTest::TearDown() {
  xvfb_.SaveScreenIfFailed();
  prog_.Stop();
  XDisplayTest::TearDown();
  RemoveRecorderRoot(root_);
}

int RecorderScreenTest::ListeSelection() const {
  const auto v = prog_.StatusNumbers("liste_fichiers");
  return v.size() >= 9 ? v[5] + v[7] : -1;
}

bool RecorderScreenTest::ChoisirFichier(const std::string& nom) {
  return WaitUntil(
      [&] {
        const auto pris = [&] {
          const StatusFile r = FindFile(root_, nom);
          return r.Found() && ListeSelection() == r.entry;
        };
        if (pris()) return true;
        const bool envoye = SendAndWaitRead(prog_, [&] {
          const StatusFile r = FindFile(root_, nom);
          return !pris() && r.Found() && xh::Click(Injector(), r.x + 100, r.CY());
        });
        return WaitUntil(pris, envoye ? 5000 : 500);
      },
      60000);
}

bool RecorderScreenTest::OuvrirFichier(const std::string& nom, const std::function<bool()>& done) {
  if (!ChoisirFichier(nom)) return false;
  // The program takes two presses read within 999 ms of each other as a double click. The
  // times a press is sent and seen read bound when the program read it: a pair read surely
  // within the window opened the row, one surely outside it only selected it again; a pair in
  // between may have opened it. A pair that may have opened the row is made again only when
  // done() still fails a long while after; a new pair starts only well after the last press,
  // so that its first press cannot pair with that one.
  using Horloge = std::chrono::steady_clock;
  const auto ms = [](Horloge::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
  Horloge::time_point dernier = Horloge::now() - std::chrono::seconds(10);
  return WaitUntil(
      [&] {
        if (done()) return true;
        if (ms(Horloge::now() - dernier) < 1500) return false;
        Horloge::time_point envoi[2], lu[2];
        for (int k = 0; k < 2; ++k) {
          const StatusFile r = FindFile(root_, nom);
          if (!r.Found() || ListeSelection() != r.entry) return false;
          const bool ok = SendAndWaitRead(prog_, [&] {
            envoi[k] = Horloge::now();
            return xh::Click(Injector(), r.x + 100, r.CY());
          });
          lu[k] = dernier = Horloge::now();
          if (!ok) return false;
        }
        if (ms(envoi[1] - lu[0]) > 1100) return done();   // surely two single presses
        return WaitUntil(done, 15000);
      },
      120000);
}

bool RecorderScreenTest::ClickUntil(const std::function<bool(int*, int*)>& where, const std::function<bool()>& done,
                                    int timeout_ms) {
  return ClickUntilTaken(prog_, Injector(), where, done, timeout_ms);
}

namespace {

std::function<bool(int*, int*)> Fixe(int x, int y) {
  return [x, y](int* px, int* py) {
    *px = x, *py = y;
    return true;
  };
}

}  // namespace

bool RecorderScreenTest::ClickUntil(int x, int y, const std::function<bool()>& done, int timeout_ms) {
  return ClickUntil(Fixe(x, y), done, timeout_ms);
}

bool RecorderScreenTest::ClickControlUntil(const std::function<StatusCtl()>& ou, const std::function<bool()>& done,
                                           int timeout_ms) {
  return ClickUntil(
      [&](int* x, int* y) {
        const StatusCtl c = ou();
        *x = c.CX(), *y = c.CY();
        return c.Found();
      },
      done, timeout_ms);
}

bool RecorderScreenTest::ChooseListItem(int p) {
  const auto liste = [&] { return prog_.StatusNumbers("liste_radio"); };
  return ClickUntil(
      [&](int* x, int* y) {
        const std::vector<int> l = liste();
        if (l.size() != 8 || l[0] <= 0 || l[1] <= 0) return false;
        const int col = p / l[1], rang = p % l[1];
        *x = l[4] + (2 * col + 1) * l[6] / (2 * l[0]), *y = l[5] + rang * l[2] + l[2] / 2;
        return true;
      },
      [&] { return liste().size() != 8; });
}

bool RecorderScreenTest::ClickThenUntil(int x, int y, const std::function<bool()>& done, int timeout_ms,
                                        int settle_ms) {
  return ClickUntilTaken(prog_, Injector(), Fixe(x, y), done, timeout_ms, settle_ms, true);
}

uint32_t ChartBackgroundOfRoot(const std::string& root) {
  const std::string c = ReadHostFile(root + "/root/vkr7395/conf_vkr7395.cnf");
  int32_t v = 0;
  if (c.size() >= offsetof(tConfig_7381_1, CoulFondLCD) + 4)
    std::memcpy(&v, c.data() + offsetof(tConfig_7381_1, CoulFondLCD), 4);
  return static_cast<uint32_t>(v) & 0xFFFFFF;
}
