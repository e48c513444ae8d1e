// The soft-key page test program on a private Xvfb: XTest clicks, held presses and keys at
// computed coordinates reach the keys, the centre list, the choice list, the on-screen keyboard
// and the keypad through the running main loop; the program's state file and the screen are
// read back.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/recorder.h"
#include "support/temproot.h"
#include "support/xdisplay.h"
#include "ui/clavier.h"
#include "ui/zones.h"
#include "xharness/process.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace fs = std::filesystem;

namespace {

// Colours drawn through cairo come out of its 8-bit rounding one step darker at most.
bool Proche(uint32_t a, uint32_t b) {
  for (int k : {0, 8, 16}) {
    const int d = static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF);
    if (d < -1 || d > 1) return false;
  }
  return true;
}

void Dormir(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

constexpr int K = 72;            // key height at 1280x800
constexpr int cXCorps = 1170;    // middle of a key body
constexpr unsigned cF1 = 67, cBas = 116, cQuitter = 110;   // X key codes
constexpr unsigned cGaucheK = 113, cDroiteK = 114, cIncK = 99, cDecK = 105;

// Middle of slot s (slot 10 is cut by the screen bottom).
int YSlot(int s) { return std::min((s + 1) * K + 36, 797); }

std::vector<int> Nombres(const std::string& s) {
  std::vector<int> v;
  std::stringstream in(s);
  std::string item;
  while (std::getline(in, item, ',')) v.push_back(std::atoi(item.c_str()));
  return v;
}

class FixtureXvfb : public XDisplayTest {
 protected:
  void SetUp() override {
    XDisplayTest::SetUp();
    root_ = NewRecorderRoot("vkr-menu");
    ASSERT_FALSE(root_.empty());
  }
  void TearDown() override {
    xvfb_.SaveScreenIfFailed();
    if (proc_.pid > 0 && !proc_.exited) xh::StopProc(&proc_, 2000);
    XDisplayTest::TearDown();
    RemoveRecorderRoot(root_);
  }

  // Starts the program and waits for its page and the end of its start-up.
  bool Demarrer() {
    const char* b = getenv("VKR_BUILD_DIR");
    xh::ProcSpec spec;
    spec.argv = {std::string(b && *b ? b : ".") + "/tests/ui/menu_fixture", "DW"};
    spec.env = {std::string("DISPLAY=") + DisplayName(), "VKR_ROOT=" + root_,
                "VKR_STATUS_FILE=/var/log/vkr-status"};
    spec.stderr_path = root_ + ".stderr";
    fs::remove(Fichier());
    proc_ = xh::Proc();
    std::string err;
    if (!xh::Spawn(spec, &proc_, &err)) {
      ADD_FAILURE() << err;
      return false;
    }
    const bool ok = Attendre([&] { return !Etat().empty() && Statut("fin_demarrage") == "1"; },
                             60000);
    // The first passes of the main loop drop what was pending: input goes after a few of them.
    const long long p0 = Nombre("main_passes");
    return ok && Attendre([&] { return Nombre("main_passes") >= p0 + 10; }, 20000);
  }
  void Quitter() {
    xvfb_.SaveScreenIfFailed();   // while the page is still on the screen
    xh::TapKeycode(Injector(), cQuitter);
    EXPECT_TRUE(xh::WaitProc(&proc_, 10000)) << "still running after the quit key";
  }

  std::string Fichier() const { return root_ + "/var/log/menu-fixture"; }
  std::map<std::string, std::string> Lire(const std::string& path) const {
    std::map<std::string, std::string> kv;
    std::ifstream f(path);
    std::string line;
    while (std::getline(f, line)) {
      const size_t eq = line.find('=');
      if (eq != std::string::npos) kv[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return kv;
  }
  std::map<std::string, std::string> Etat() const { return Lire(Fichier()); }
  std::string Statut(const std::string& k) const { return StatusText::OfRoot(root_).Value(k); }
  std::string Valeur(const std::string& k) const {
    const auto kv = Etat();
    const auto it = kv.find(k);
    return it == kv.end() ? "" : it->second;
  }
  long N(const std::string& k) const { return std::atol(Valeur(k).c_str()); }
  bool Attendre(const std::function<bool()>& ok, int ms) {
    for (int t = 0; t <= ms; t += 50) {
      if (ok()) return true;
      if (proc_.pid > 0 && xh::WaitProc(&proc_, 0)) return false;
      Dormir(50);
    }
    return false;
  }
  bool AttendreValeur(const std::string& k, const std::string& v, int ms = 10000) {
    return Attendre([&] { return Valeur(k) == v; }, ms);
  }
  long long Nombre(const char* k) const {
    const std::string v = Statut(k);
    return v.empty() ? -1LL : std::atoll(v.c_str());
  }
  // Sends the input and waits until the main loop has read it (presses queued together would be
  // taken as one).
  bool Envoyer(const std::function<bool()>& send, int evenements = 2) {
    return SendAndWaitRead([&](const char* k) { return Nombre(k); }, send, evenements, 20000);
  }
  void Clic(int x, int y) {
    ASSERT_TRUE(Envoyer([&] { return xh::Click(Injector(), x, y); }));
  }
  void Touche(unsigned code) {
    // The window takes key presses only (no releases).
    ASSERT_TRUE(Envoyer([&] { return xh::TapKeycode(Injector(), code); }, 1));
  }
  bool EcranDevient(int x, int y, const std::function<bool(uint32_t)>& ok) {
    return WaitUntil([&] { return ok(Ecran(x, y)); }, 10000);
  }
  uint32_t Ecran(int x, int y) {
    uint32_t rgb = 0;
    EXPECT_TRUE(xh::ReadPixel(Injector(), x, y, &rgb));
    return rgb;
  }
  // "x,y,l,h" of the state file.
  std::vector<int> Rect(const std::string& k) const { return Nombres(Valeur(k)); }

  std::string root_;
  xh::Proc proc_;
};

class softkeyScreen : public FixtureXvfb {};

TEST_F(softkeyScreen, FramesClicksAndF1ReachTheirKeys) {
  ASSERT_TRUE(Demarrer()) << ReadHostFile(root_ + ".stderr");
  // Slots: keys 0..5, the hidden key takes none, then keys 7 and 8, an empty slot, key 10.
  const std::vector<int> slots = Nombres(Valeur("slots"));
  ASSERT_EQ(slots, (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 255, 10, 255}));
  for (int s = 0; s < 11; ++s) {
    const uint32_t p = Ecran(1273, YSlot(s));   // right of the text (slot 0 has arrows at left)
    if (slots[s] != 255) {
      EXPECT_EQ(p, 0xF0F0F0u) << "slot " << s << " " << xh::FormatRgb(p);
    } else {
      EXPECT_NE(p, 0xF0F0F0u) << "slot " << s;
    }
  }
  Clic(cXCorps, YSlot(4));   // 4-choice enumeration: takes the cursor
  EXPECT_TRUE(AttendreValeur("curs_fi", "4"));
  Clic(cXCorps, YSlot(5));   // two choices: toggles, the cursor stays
  EXPECT_TRUE(AttendreValeur("e1", "1"));
  EXPECT_EQ(N("appuie_deux"), 1);
  EXPECT_EQ(N("curs_fi"), 4);
  Clic(cXCorps, YSlot(7));   // function key
  EXPECT_TRUE(AttendreValeur("appuie_valider", "1"));
  Clic(cXCorps, YSlot(8));   // empty slot
  EXPECT_EQ(N("curs_fi"), 4);
  Touche(cF1);               // slot 0: the key with arrows
  EXPECT_TRUE(AttendreValeur("curs_fi", "0"));
  EXPECT_GE(N("appuie_pas"), 1);
  EXPECT_EQ(N("appuie_cache"), 0);
  Quitter();
}

TEST_F(softkeyScreen, HeldArrowStepsByAGrowingRepeatCount) {
  ASSERT_TRUE(Demarrer()) << ReadHostFile(root_ + ".stderr");
  // The up arrow of the key at slot 0: the first K/2 square at the key's left.
  ASSERT_TRUE(Envoyer([&] { return xh::HoldButton(Injector(), 1064 + K / 4, K + 2 + K / 4, 1500); }));
  // The fixture's history holds the steps of the hold once its file has caught up.
  Attendre(
      [&] {
        const std::string h = Valeur("historique_pas");
        return std::count(h.begin(), h.end(), ',') >= 4;
      },
      10000);
  const std::vector<std::string> pas = [&] {
    std::vector<std::string> v;
    std::stringstream in(Valeur("historique_pas"));
    std::string item;
    while (std::getline(in, item, ',')) v.push_back(item);
    return v;
  }();
  ASSERT_GE(pas.size(), 5u) << Valeur("historique_pas");
  int precedent = 0;
  for (size_t i = 0; i < pas.size(); ++i) {
    const int step = std::atoi(pas[i].c_str());
    const int repeat = std::atoi(pas[i].substr(pas[i].find(':') + 1).c_str());
    EXPECT_EQ(step, repeat) << i << ": " << Valeur("historique_pas");
    if (i == 0) {
      EXPECT_EQ(step, 1);
    } else {
      EXPECT_GT(repeat, precedent) << i << ": " << Valeur("historique_pas");
    }
    precedent = repeat;
  }
  EXPECT_EQ(std::atoi(pas[1].c_str()), 3) << Valeur("historique_pas");
  Quitter();
}

TEST_F(softkeyScreen, CentreRowSelectsItsLineAndDownSkipsTheSeparator) {
  ASSERT_TRUE(Demarrer()) << ReadHostFile(root_ + ".stderr");
  const int H = static_cast<int>(N("hauteur_carac"));
  const int haut = static_cast<int>(N("haut_touche"));
  ASSERT_GT(H, 4);
  const std::vector<int> rangs = Nombres(Valeur("rangs"));
  ASSERT_GE(rangs.size(), 3u);
  ASSERT_EQ(rangs[2], 3) << Valeur("rangs");   // the third row is line 2
  const int y = haut + (2 + 3) * H + H / 2;
  EXPECT_EQ(Ecran(1050, y), 0x7F7FFFu);
  Clic(600, y);
  EXPECT_TRUE(AttendreValeur("curs_ligne", "2"));
  EXPECT_TRUE(EcranDevient(1050, y, [](uint32_t p) { return p == 0x0000AAu; })) << xh::FormatRgb(Ecran(1050, y));
  Touche(cBas);   // line 3 is the separator
  EXPECT_TRUE(AttendreValeur("curs_ligne", "4"));
  Touche(cBas);   // line 5 is blank
  EXPECT_TRUE(AttendreValeur("curs_ligne", "6"));
  Touche(cBas);   // the last line stays
  EXPECT_EQ(N("curs_ligne"), 6);
  Quitter();
}

// The float row edited digit by digit with the keyboard: its key takes the cursor, the arrows
// move the digit cursor, the step keys change the digit under it; the units brought to 0 read
// "+0.000 E+0", the exponent stops at +12.
TEST_F(softkeyScreen, FloatRowStepsDigitByDigitAndStopsItsExponent) {
  ASSERT_TRUE(Demarrer()) << ReadHostFile(root_ + ".stderr");
  const int H = static_cast<int>(N("hauteur_carac"));
  const int haut = static_cast<int>(N("haut_touche"));
  ASSERT_GT(H, 4);
  const std::vector<int> rangs = Nombres(Valeur("rangs"));
  ASSERT_GE(rangs.size(), 3u);
  Clic(600, haut + (2 + rangs[2]) * H + H / 2);
  ASSERT_TRUE(AttendreValeur("curs_ligne", "2"));
  Touche(cBas);
  Touche(cBas);
  ASSERT_TRUE(AttendreValeur("curs_ligne", "6"));
  // The "Coef" row: the fourth key of that line, in the fourth slot.
  const int slot = 3;
  Clic(cXCorps, YSlot(slot));
  ASSERT_TRUE(AttendreValeur("curs_fi", "3")) << Valeur("curs_fi");
  EXPECT_EQ(Valeur("coef_texte"), "+1.000 E+0");
  // The digit cursor to place p, one arrow key at a time.
  auto curseur = [&](int p) {
    for (int i = 0; i < 12 && N("curs_coef") != p; ++i) {
      const long avant = N("curs_coef");
      Touche(avant < p ? cDroiteK : cGaucheK);
      Attendre([&] { return N("curs_coef") != avant; }, 5000);
    }
    ASSERT_EQ(N("curs_coef"), p);
  };
  curseur(1);
  Touche(cDecK);
  EXPECT_TRUE(AttendreValeur("coef_texte", "+0.000 E+0")) << Valeur("coef_texte");
  EXPECT_EQ(Valeur("coef"), "0");
  Touche(cIncK);
  ASSERT_TRUE(AttendreValeur("coef_texte", "+1.000 E+0")) << Valeur("coef_texte");
  curseur(5);
  for (int e = 1; e <= 12; ++e) {
    Touche(cIncK);
    ASSERT_TRUE(AttendreValeur("coef_texte", "+1.000 E+" + std::to_string(e))) << Valeur("coef_texte");
  }
  xvfb_.SaveScreen("coef-e12");
  Touche(cIncK);
  Touche(cIncK);
  EXPECT_EQ(Valeur("coef_texte"), "+1.000 E+12");
  EXPECT_EQ(Valeur("coef"), "1e+12");
  Quitter();
}

TEST_F(softkeyScreen, LockedKeyboardShowsOnlyTheBanner) {
  ASSERT_TRUE(Demarrer()) << ReadHostFile(root_ + ".stderr");
  Quitter();
  // Offset 16 of the base image: the keyboard-lock word.
  const std::string base = root_ + "/root/vkr7395/confbase.bin";
  {
    std::fstream f(base, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(f.good()) << base;
    f.seekp(16);
    const char mot[2] = {0x34, 0x12};
    f.write(mot, 2);
  }
  ASSERT_TRUE(Demarrer()) << ReadHostFile(root_ + ".stderr");
  EXPECT_EQ(N("blocage"), 0x1234);
  // The page's menu was reset: no key in any slot, no frame on the screen. (The banner itself
  // sits in the base bar's band, which the bar redraws with its own lock key; the headless
  // tests probe it.)
  EXPECT_EQ(Valeur("slots"), "255,255,255,255,255,255,255,255,255,255,255");
  for (int s = 0; s < 11; ++s) {
    EXPECT_NE(Ecran(1066, YSlot(s)), 0xF0F0F0u) << "slot " << s;
    EXPECT_NE(Ecran(1273, YSlot(s)), 0xF0F0F0u) << "slot " << s;
  }
  // A press where a key was does nothing.
  Clic(cXCorps, YSlot(4));
  EXPECT_EQ(N("appuie_enum"), 0);
  EXPECT_EQ(N("e0"), 0);
  Quitter();
}

class choicelistScreen : public FixtureXvfb {};

TEST_F(choicelistScreen, ListOpensAtThePointerAndReportsTheCell) {
  ASSERT_TRUE(Demarrer()) << ReadHostFile(root_ + ".stderr");
  Clic(cXCorps, YSlot(2));
  ASSERT_TRUE(AttendreValeur("liste", "2"));
  EXPECT_EQ(N("radio_colonnes"), 2);
  EXPECT_EQ(N("radio_lignes"), 16);
  const std::vector<int> r = Rect("radio"), a = Rect("radio_interne");
  ASSERT_EQ(r.size(), 4u);
  ASSERT_EQ(a.size(), 4u);
  EXPECT_LE(r[0] + r[2], cXCorps);   // left of the pointer
  const int px = r[0] + r[2] / 2, py = r[1] + 3;
  EXPECT_TRUE(EcranDevient(px, py, [](uint32_t p) { return Proche(p, 0xE6E6E6u); }))
      << xh::FormatRgb(Ecran(px, py));
  xvfb_.SaveScreen(CurrentTestName() + ".open");
  const int h = static_cast<int>(N("radio_haut"));
  Clic(a[0] + a[2] / 2 + 10, a[1] + 4 * h + h / 2);   // row 4 of column 1
  EXPECT_TRUE(AttendreValeur("position_radio", "20"));
  EXPECT_TRUE(AttendreValeur("liste", "0"));
  EXPECT_TRUE(EcranDevient(px, py, [](uint32_t p) { return !Proche(p, 0xE6E6E6u); }));
  Quitter();
}

class textentryScreen : public FixtureXvfb {};

TEST_F(textentryScreen, NameTypedOnTheKeyboardGoesBackToTheKey) {
  ASSERT_TRUE(Demarrer()) << ReadHostFile(root_ + ".stderr");
  Clic(cXCorps, YSlot(1));
  ASSERT_TRUE(AttendreValeur("clavier", "1"));
  EXPECT_EQ(N("contexte"), 4);
  EXPECT_EQ(N("majuscule"), 1);
  // Key rectangles from the row data, in this screen's keyboard area.
  MaxEcranX = 1280;
  MaxEcranY = 800;
  GEOMETRY_CLAVIER();
  auto centre = [](int langue, char maj, int row, int index) {
    const tdefTch* rang = RANGS_CLAVIER(langue, maj)[row];
    const tRectangle k = RECT_TOUCHE_CLAVIER(rang, row, index);
    return std::pair<int, int>(k.X + k.L / 2, k.Y + k.H / 2);
  };
  struct Frappe {
    char maj;
    int row, index;
    const char* label;
  } const frappes[] = {
      {1, 2, 0, "MAJ/min"}, {0, 1, 5, "T"}, {0, 2, 0, "MAJ/min"},
      {1, 1, 3, "e"},       {1, 2, 2, "s"}, {1, 1, 5, "t"},
  };
  for (const Frappe& f : frappes) {
    ASSERT_STREQ(RANGS_CLAVIER(0, f.maj)[f.row][f.index].Ptchar, f.label);
    const auto [x, y] = centre(0, f.maj, f.row, f.index);
    Clic(x, y);
  }
  Clic(cXCorps, YSlot(0));   // Retour
  EXPECT_TRUE(AttendreValeur("nom", "[Test                ]")) << Valeur("nom");
  EXPECT_TRUE(AttendreValeur("contexte", "2"));
  EXPECT_EQ(N("clavier"), 0);
  Quitter();
}

TEST_F(textentryScreen, KeypadBuildsANumberAndCancelBringsThePageBack) {
  ASSERT_TRUE(Demarrer()) << ReadHostFile(root_ + ".stderr");
  const int H = static_cast<int>(N("hauteur_carac"));
  // A point the keypad will cover (it opens left of and below the pointer).
  const int sx = 1000, sy = 500;
  const uint32_t avant = Ecran(sx, sy);
  Clic(cXCorps, YSlot(3));
  ASSERT_TRUE(AttendreValeur("appuie_pave", "1"));
  const std::vector<int> n = Rect("numkey"), ok = Rect("pave_ok");
  ASSERT_EQ(n.size(), 4u);
  ASSERT_EQ(ok.size(), 4u);
  const int haut = n[1] + 3 * H;
  auto touche = [&](int row, int col) {
    Clic(n[0] + (col - 1) * 58 + 27, haut + (row - 1) * 58 + 27);
  };
  touche(3, 1);   // "1"
  touche(1, 4);   // "E"
  touche(1, 5);   // exponent sign
  touche(3, 3);   // "3"
  Clic(ok[0] + ok[2] / 2, ok[1] + ok[3] / 2);
  EXPECT_TRUE(AttendreValeur("ok_pave", "1"));
  EXPECT_EQ(Valeur("m_resul_num"), "[ 1E-3]");
  const std::vector<int> f = Rect("pave_fenetre");
  ASSERT_EQ(f.size(), 4u);
  ASSERT_TRUE(sx > f[0] && sx < f[0] + f[2] && sy > f[1] && sy < f[1] + f[3]);
  EXPECT_PRED2(Proche, Ecran(f[0] + f[2] - 8, f[1] + f[3] / 2), 0xE6E6E6u);   // the keypad's window
  Clic(n[0] + 178 + 60, haut + 174 + 27);   // "Annuler"
  EXPECT_TRUE(AttendreValeur("controles", "0"));
  EXPECT_TRUE(EcranDevient(sx, sy, [&](uint32_t p) { return p == avant; })) << xh::FormatRgb(Ecran(sx, sy));
  Quitter();
}

}  // namespace
