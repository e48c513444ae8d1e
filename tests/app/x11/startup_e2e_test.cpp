// The recorder program end to end on a private Xvfb, in a fresh sandbox root played like the
// start script: start page and progress, the sample stream in sample time, the quit key and
// the watchdog markers, kill and power-loss resume, crash exit, corner-touch reset.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/recorder.h"
#include "support/temproot.h"
#include "support/xdisplay.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace fs = std::filesystem;

namespace {

const char* const kRcLocal = "#!/bin/sh\n# restart marker kept by the watchdog: relance\n";

std::vector<std::string> Journal(const std::string& root) {
  std::vector<std::string> lignes;
  std::ifstream f(root + "/var/log/commands.log");
  std::string l;
  while (std::getline(f, l)) lignes.push_back(l.substr(l.find('\t') + 1));
  return lignes;
}

// Index of the first journal line equal to text at or after `from`, -1 when none.
long Ligne(const std::vector<std::string>& j, const std::string& text, long from = 0) {
  for (size_t k = static_cast<size_t>(std::max(from, 0L)); k < j.size(); ++k)
    if (j[k] == text) return static_cast<long>(k);
  return -1;
}

// User + system CPU time of a process, seconds.
double TempsCpu(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const size_t fin = s.rfind(')');
  if (fin == std::string::npos) return -1;
  std::istringstream in(s.substr(fin + 2));
  std::string champ;
  unsigned long long utime = 0, stime = 0;
  for (int k = 3; k <= 15; ++k) {
    in >> champ;
    if (k == 14) utime = std::stoull(champ);
    if (k == 15) stime = std::stoull(champ);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Fenetre {
  bool trouvee = false;
  int x = 0, y = 0, l = 0, h = 0;
};

Fenetre TrouverFenetre(Display* d, const char* nom) {
  Fenetre f;
  Window racine, parent, *enfants = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &racine, &parent, &enfants, &n)) return f;
  for (unsigned k = 0; k < n && !f.trouvee; ++k) {
    char* titre = nullptr;
    if (XFetchName(d, enfants[k], &titre) && titre) {
      if (std::string(titre) == nom) {
        XWindowAttributes a;
        XGetWindowAttributes(d, enfants[k], &a);
        f = {true, a.x, a.y, a.width, a.height};
      }
      XFree(titre);
    }
  }
  if (enfants) XFree(enfants);
  return f;
}

class startupEndToEnd : public RecorderScreenTest {
 protected:
  void SetUp() override {
    RecorderScreenTest::SetUp();
    // The start script's part: restart marker set, previous status files removed.
    ASSERT_TRUE(GiveRestartMarks(root_, kRcLocal));
    ASSERT_TRUE(WriteHostFile(root_ + "/var/ftp/junk.txt", "junk\n"));
    ASSERT_TRUE(WriteHostFile(root_ + "/var/ftp/HD/keep.txt", "keep\n"));
  }
  bool Demarrer(const std::vector<std::string>& env = {"VKR_DEMARR_PAUSE_MS=150"}) {
    return prog_.Start(DisplayName(), root_, "DW", env);
  }
  // Waits until the status satisfies cond, or timeout_ms.
  template <typename F>
  bool Attendre(F cond, int timeout_ms) {
    return WaitUntil([&] { return cond() || !prog_.Running(); }, timeout_ms) && cond();
  }
  std::vector<uint32_t> Region(int x, int y, int l, int h) {
    std::vector<uint32_t> px;
    EXPECT_TRUE(xh::ReadRegion(Injector(), x, y, l, h, &px));
    return px;
  }
  void Touche(unsigned keycode) {
    Display* d = Injector();
    xh::MovePointer(d, 640, 400);
    XTestFakeKeyEvent(d, keycode, True, CurrentTime);
    XTestFakeKeyEvent(d, keycode, False, CurrentTime);
    XSync(d, False);
  }

};

bool Clair(uint32_t rgb) {
  return ((rgb >> 16) & 255) >= 141 && ((rgb >> 8) & 255) >= 141 && (rgb & 255) >= 141;
}

TEST_F(startupEndToEnd, StartStreamQuitAndKeyUseMarker) {
  ASSERT_TRUE(Demarrer());
  // ---- Start page and progress ----
  ASSERT_TRUE(Attendre([&] { return prog_.StatusNumber("cpt_demarr") >= 3; }, 20000))
      << prog_.Stderr();
  const int H = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
  ASSERT_GT(H, 4);
  const Fenetre f = TrouverFenetre(Injector(), "VKR7395");
  ASSERT_TRUE(f.trouvee);
  EXPECT_EQ(f.x, 0);
  EXPECT_EQ(f.y, 0);
  EXPECT_EQ(f.l, 1280);
  EXPECT_EQ(f.h, 800);

  const int haut = 533 - 2 * H, bas = haut + 266;
  const int ligneTexte = 533 - H / 2;
  auto verifierPanneau = [&](const char* quand) {
    const auto px = Region(320, haut, 640, 266);
    ASSERT_EQ(px.size(), 640u * 266u);
    int vus = 0;
    for (int y = haut + 2; y < bas - 2; y += 7) {
      if (y >= ligneTexte - 3 && y <= ligneTexte + 4 * H) continue;   // text rows
      for (int x = 324; x < 958; x += 13) {
        const uint32_t p = px[static_cast<size_t>(y - haut) * 640 + static_cast<size_t>(x - 320)];
        ++vus;
        ASSERT_TRUE(Clair(p)) << quand << ": pixel " << x << "," << y << " " << xh::FormatRgb(p);
      }
    }
    EXPECT_GT(vus, 500);
  };
  auto marques = [&] {
    const auto px = Region(350, ligneTexte, 960 - 350, H);
    return std::count_if(px.begin(), px.end(), [](uint32_t p) { return !Clair(p); });
  };
  verifierPanneau("first shot");
  const long premieres = marques();
  const auto labelAvec = Region(1180, 0, 100, 3 * H);
  ASSERT_TRUE(Attendre([&] { return prog_.StatusNumber("cpt_demarr") >= 12; }, 20000));
  // The progress text grows as the steps go by.
  EXPECT_TRUE(WaitUntil([&] { return marques() > premieres; }, 20000)) << premieres << " marks at first";
  verifierPanneau("second shot");

  ASSERT_TRUE(WaitStarted(prog_, 30000)) << prog_.Stderr();
  EXPECT_EQ(prog_.StatusNumber("cpt_demarr"), 24);
  EXPECT_EQ(ReadHostFile(root_ + "/var/log/demarok"), "1\n");
  EXPECT_FALSE(HostFileExists(root_ + "/var/ftp/junk.txt"));
  EXPECT_TRUE(HostFileExists(root_ + "/var/ftp/HD/keep.txt"));
  EXPECT_EQ(ReadHostFile(root_ + "/etc/rc.d/rc.local"), kRcLocal);
  const auto j = Journal(root_);
  const long cpu = Ligne(j, "service cpuspeed stop");
  ASSERT_GE(cpu, 0);
  long suite = cpu;
  for (const char* c : {"xset s off ", "xset dpms 0,0,0", "xset -dpms", "xsetroot -cursor_name left_ptr"}) {
    const long k = Ligne(j, c, suite);
    EXPECT_GT(k, suite) << c;
    suite = k;
  }
  long probe = -1;
  for (const char* m : {"N2600", "N2800", "D525", "E3825", "N2930", "E3845", "J1900"}) {
    const long k = Ligne(j, std::string("less /proc/cpuinfo |grep ") + m, probe + 1);
    EXPECT_GT(k, probe) << m;
    probe = k;
  }
  EXPECT_TRUE(Attendre([&] { return prog_.StatusNumber("contexte_touche") == 1 ||
                                    prog_.StatusNumber("contexte_touche") == 7; }, 20000));
  // 20 housekeeping passes of 150 ms: the graph page.
  EXPECT_TRUE(Attendre([&] { return prog_.StatusNumber("contexte_touche") == 7; }, 20000));

  // ---- The stream in sample time ----
  auto n = [](const std::map<std::string, std::string>& s, const char* k) {
    const auto it = s.find(k);
    return it == s.end() ? -1.0 : std::atof(it->second.c_str());
  };
  const auto s1 = prog_.Statut();
  const double cpu1 = TempsCpu(prog_.proc().pid);
  // Until a status written 3.2 s of the recorder's clock later.
  std::map<std::string, std::string> s2;
  ASSERT_TRUE(WaitUntil(
      [&] {
        s2 = prog_.Statut();
        return n(s2, "mono_ns") - n(s1, "mono_ns") >= 3.2e9;
      },
      30000));
  const double cpu2 = TempsCpu(prog_.proc().pid);
  const double dt = (n(s2, "mono_ns") - n(s1, "mono_ns")) / 1e9;
  ASSERT_GE(dt, 3.0);
  EXPECT_EQ(s2.at("period_us"), "200");
  EXPECT_EQ(s2.at("tick_source"), "timer");
  EXPECT_NEAR((n(s2, "samples") - n(s1, "samples")) / dt, 5000.0, 250.0);
  EXPECT_LE(n(s2, "samples") - n(s2, "stepped"), 2000);
  const double pas = n(s2, "stepped") - n(s1, "stepped");
  EXPECT_NEAR(n(s2, "ticks5ms") - n(s1, "ticks5ms"), pas / 25, 3);
  // The print-head schedule follows the records drained from the table, which run ahead of the
  // stepped samples by what the last pass found waiting.
  const double traites = n(s2, "drained") - n(s1, "drained");
  EXPECT_NEAR(traites, pas, 2000);
  EXPECT_NEAR(n(s2, "ticks625") - n(s1, "ticks625"), traites * 8 / 25, 16);
  // 256 Hz: passes plus the periods a late wake skipped (a loaded test machine delays wakes).
  const double rapides = (n(s2, "fast_passes") - n(s1, "fast_passes")) / dt;
  const double sautees = (n(s2, "fast_skipped") - n(s1, "fast_skipped")) / dt;
  EXPECT_GE(rapides + sautees, 200);
  EXPECT_LE(rapides + sautees, 300);
  // How many of those periods the thread woke for depends on the machine's load (a loaded
  // two-core runner skips more than half): that it runs is checked here, its pace is a speed
  // figure.
  EXPECT_GT(rapides, 0) << sautees << " periods/s skipped";
  EXPECT_LT((n(s2, "main_passes") - n(s1, "main_passes")) / dt, 2000);
  // The idle loop sleeps rather than spins. How often it finds nothing to do depends on the
  // machine's load (the chart's drawing fills the passes on a slow machine), so only that it
  // does sleep is checked here; the idle cost is measured by the benchmarks.
  EXPECT_GT(n(s2, "main_idle_sleeps") - n(s1, "main_idle_sleeps"), 0);
  // No thread spins: a spinning thread alone would take a whole core. The share the live page
  // takes of a core grows with the machine's load and is measured by the benchmarks.
  EXPECT_LT(cpu2 - cpu1, dt) << "CPU " << cpu2 - cpu1 << " s in " << dt << " s";

  // ---- Quit key ----
  Touche(110);
  ASSERT_TRUE(prog_.Wait(10000)) << "still running after the quit key";
  EXPECT_EQ(prog_.proc().ExitCode(), 0) << prog_.Stderr();
  EXPECT_EQ(ReadHostFile(root_ + "/var/log/ret"), "2\n");
  EXPECT_FALSE(HostFileExists(root_ + "/root/relance"));
  EXPECT_EQ(ReadHostFile(root_ + "/root/OnAPeutEtreUnBug"), "1\n");

  // ---- Next start: the marker is taken, and the reset label is not drawn ----
  std::remove((root_ + "/var/log/vkr-status").c_str());
  ASSERT_TRUE(Demarrer());
  ASSERT_TRUE(Attendre([&] { return prog_.StatusNumber("cpt_demarr") >= 3; }, 20000));
  EXPECT_FALSE(HostFileExists(root_ + "/root/OnAPeutEtreUnBug"));
  EXPECT_NE(Region(1180, 0, 100, 3 * H), labelAvec);
}

TEST_F(startupEndToEnd, KilledRunResumesTheInterruptedAcquisition) {
  ASSERT_TRUE(Demarrer({}));
  ASSERT_TRUE(WaitStarted(prog_, 30000)) << prog_.Stderr();
  kill(prog_.proc().pid, SIGKILL);
  ASSERT_TRUE(prog_.Wait(5000));
  EXPECT_TRUE(HostFileExists(root_ + "/root/relance"));
  EXPECT_FALSE(HostFileExists(root_ + "/var/log/ret"));

  // Acquisition after trigger, no trace, as a power cut would leave them.
  const std::string base = root_ + "/root/vkr7395/confbase.bin";
  std::string image = ReadHostFile(base);
  ASSERT_EQ(image.size(), 1140u);
  const char trois[4] = {3, 0, 0, 0}, zero[4] = {0, 0, 0, 0};
  image.replace(4, 4, trois, 4);
  image.replace(12, 4, zero, 4);
  ASSERT_TRUE(WriteHostFile(base, image));
  std::remove((root_ + "/var/log/vkr-status").c_str());

  ASSERT_TRUE(Demarrer({}));
  ASSERT_TRUE(WaitStarted(prog_, 30000)) << prog_.Stderr();
  ASSERT_TRUE(Attendre([&] { return !prog_.Statut()["resume"].empty() &&
                                    prog_.Statut()["resume"] != "none"; }, 20000));
  EXPECT_EQ(prog_.Statut()["resume"], "acquisition");
  EXPECT_EQ(prog_.Statut()["resume_calls"], "RAZ_PAGE,T_TRACER,FORCE_DECLENCHEMENT");
  // The default set-up is the direct mode: the trace key arms a paper trace, not a memory
  // acquisition, so the restarted state (0) reaches the file at the deferred save.
  EXPECT_TRUE(Attendre([&] { return ReadHostFile(base).substr(4, 4) == std::string(zero, 4); },
                       10000));
}

TEST_F(startupEndToEnd, CrashEndsWithStatusOneAndABacktrace) {
  ASSERT_TRUE(Demarrer({}));
  ASSERT_TRUE(WaitStarted(prog_, 30000)) << prog_.Stderr();
  kill(prog_.proc().pid, SIGSEGV);
  ASSERT_TRUE(prog_.Wait(5000));
  EXPECT_EQ(prog_.proc().TermSignal(), 0);
  EXPECT_EQ(prog_.proc().ExitCode(), 1);
  const std::string err = prog_.Stderr();
  ASSERT_EQ(err.rfind("Error: signal 11:\n", 0), 0u) << err;
  // The backtrace (at most 10 frames), then the SENT receiver's two state lines.
  EXPECT_NE(err.find("tabLecSent= "), std::string::npos) << err;
  EXPECT_NE(err.find("PosLecSent= "), std::string::npos) << err;
  const long lignes = std::count(err.begin(), err.end(), '\n') - 1 - 2;
  EXPECT_GE(lignes, 1) << err;
  EXPECT_LE(lignes, 10) << err;
  EXPECT_TRUE(HostFileExists(root_ + "/root/relance"));
  EXPECT_FALSE(HostFileExists(root_ + "/var/log/ret"));
}

TEST_F(startupEndToEnd, CornerPressDuringTheStartResetsTheSetup) {
  // A valid set-up with a name of its own, German as the language, and scripts.
  const char* b = getenv("VKR_BUILD_DIR");
  const std::string outil = std::string(b && *b ? b : ".") + "/tools/vkr-cnf";
  ASSERT_EQ(xh::RunCapture({outil, "poke", "3", "0x51", "4", "0x51", "5", "0x51", "6", "0"},
                           {"VKR_ROOT=" + root_}, 60000, nullptr, nullptr),
            0);
  const std::string cnf = root_ + "/root/vkr7395/conf_vkr7395.cnf";
  const std::string base = root_ + "/root/vkr7395/confbase.bin";
  std::string image = ReadHostFile(base);
  ASSERT_EQ(image.size(), 1140u);
  image[1] = 2;
  ASSERT_TRUE(WriteHostFile(base, image));
  ASSERT_TRUE(WriteHostFile(root_ + "/root/vkr7395/scripts.sc", std::string(57600, 's')));
  const std::string ancienCnf = ReadHostFile(cnf);
  ASSERT_EQ(ancienCnf.size(), 17000u);
  ASSERT_EQ(ancienCnf.substr(3, 3), "QQQ");

  ASSERT_TRUE(Demarrer());
  ASSERT_TRUE(Attendre([&] { return prog_.StatusNumber("cpt_demarr") >= 2; }, 20000))
      << prog_.Stderr();
  ASSERT_LT(prog_.StatusNumber("cpt_demarr"), 13);
  ASSERT_TRUE(xh::Click(Injector(), 1200, 30));
  ASSERT_TRUE(WaitStarted(prog_, 30000)) << prog_.Stderr();

  std::string trouve;
  for (const auto& e : fs::directory_iterator(root_ + "/var/ftp/HD")) {
    const std::string nom = e.path().filename().string();
    if (nom.rfind("SetupError", 0) == 0 && e.path().extension() == ".cnf")
      trouve = e.path().string().substr(0, e.path().string().size() - 4);
  }
  ASSERT_FALSE(trouve.empty()) << "no SetupError<S>.cnf";
  EXPECT_TRUE(ReadHostFile(trouve + ".cnf") == ancienCnf);
  EXPECT_TRUE(ReadHostFile(trouve + ".bin") == image);
  EXPECT_TRUE(ReadHostFile(trouve + ".sc") == std::string(57600, 's'));
  const std::string neuf = ReadHostFile(cnf);
  ASSERT_EQ(neuf.size(), 17000u);
  EXPECT_EQ(static_cast<unsigned char>(neuf[0]), 33);   // TypeCnf
  EXPECT_EQ(neuf[1], 0);
  EXPECT_EQ(neuf[2], 6);                                // VersCnf
  EXPECT_NE(neuf.substr(3, 3), "QQQ");
  EXPECT_EQ(ReadHostFile(base)[1], 2);   // the language restored over the wipe's English
  const auto j = Journal(root_);
  EXPECT_GE(Ligne(j, "/root/RAZ_WLAN"), 0);
}

}  // namespace

namespace {

TEST(startupNoDisplay, ClearMessageAndFailureBeforeAnyThread) {
  const char* tmp = getenv("TMPDIR");
  std::string modele = std::string(tmp && *tmp ? tmp : "/tmp") + "/vkr-nodisplay-XXXXXX";
  ASSERT_NE(mkdtemp(&modele[0]), nullptr);
  const char* b = getenv("VKR_BUILD_DIR");
  std::string err;
  const int code = xh::RunCapture({std::string(b && *b ? b : ".") + "/vkr7395", "DW"},
                                  {"DISPLAY=:9876", "VKR_ROOT=" + modele}, 60000, nullptr, &err);
  EXPECT_NE(code, 0);
  EXPECT_NE(code, -1);   // an exit status, not a crash
  EXPECT_NE(err.find("cannot open X display"), std::string::npos) << err;
  // The initialisation thread never ran.
  EXPECT_FALSE(HostFileExists(modele + "/var/log/demarok"));
  std::error_code ec;
  fs::remove_all(modele, ec);
}

}  // namespace
