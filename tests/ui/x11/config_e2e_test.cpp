// The running recorder's configuration page on a private Xvfb: opened from the main page, its
// banded panel and boxes at the computed places; the screen-off delay stepped to its bounds and
// the language changed through the chooser (set-up byte, locale file, keyboard layout); the date
// window at the pointer setting the clock by its fields, and NTP chosen there (a server name with
// shell text reaching ping quoted); the options
// window's user-mode password, the keyboard lock that the base bar shows ten seconds after it was
// confirmed, the text-export format and the internal disk's erase; the set-up box's factory reset.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/type_7381_1.h"
#include "remote/reseau.h"
#include "core/varconfbase.h"
#include "support/recorder.h"
#include "support/status_lines.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace fs = std::filesystem;

namespace {

using Ctl = StatusCtl;

// A text of the catalogue in a language of the recorder (French: a fresh root's).
std::string T(const tMessage* m, int line = 0, char langue = 0) {
  ConfBase.Langue = langue;
  return POS_MESS_C(m, line);
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

bool Pres(uint32_t a, uint32_t b, int tol = 3) {
  for (int k = 0; k < 24; k += 8) {
    const int d = static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF);
    if (d < -tol || d > tol) return false;
  }
  return true;
}

constexpr uint32_t cCorpsPanneau = 0xC8C8C8;   // body of the banded panel
constexpr uint32_t cBlanc = 0xFFFFFF;          // boxes and windows drawn on the panel

class ConfigE2E : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-config"; }

  void Demarrer(const std::string& lettres = "DW", const std::vector<std::string>& env = {}) {
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, lettres, env));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    h_ = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    fin_ = static_cast<int>(prog_.StatusNumber("fin_status_y"));
  }
  std::vector<Ctl> Controles() const {
    return StatusControls(root_);
  }
  // The k-th control whose text, blanks trimmed, is t (kind -1 when none); kind < 0: any kind.
  Ctl Trouver(const std::string& t, int kind = -1, int k = 0) const {
    for (const Ctl& c : Controles())
      if (Trim(c.text) == Trim(t) && (kind < 0 || c.kind == kind) && k-- == 0) return c;
    return {};
  }
  // Presses the k-th control of that text until done() holds.
  void Presser(const std::string& texte, int k, const std::function<bool()>& done) {
    ASSERT_TRUE(ClickControlUntil([&] { return Trouver(texte, -1, k); }, done))
        << texte << "\n"
        << prog_.Stderr();
  }
  // ... until the status file's key reads valeur.
  void Presser(const std::string& texte, const std::string& cle, long long valeur, int k = 0) {
    Presser(texte, k, [&] { return prog_.StatusNumber(cle) == valeur; });
  }
  // Main page by the base bar's key, then its "Config." button.
  void OuvrirConfig() {
    ASSERT_TRUE(ClickUntil(1170, 35, [&] { return prog_.StatusNumber("type_ihm") == cIHMMode; }))
        << prog_.Stderr();
    Presser(T(&M_Menu), "type_ihm", cIHMMenu);
    ASSERT_TRUE(WaitUntil([&] { return Trouver(T(&M_ModifCourt)).kind >= 0; }, 10000));
  }
  int OctetConfBase(size_t offset) const {
    const std::string f = ReadHostFile(root_ + "/root/vkr7395/confbase.bin");
    return offset < f.size() ? static_cast<unsigned char>(f[offset]) : -1;
  }
  std::vector<std::string> Journal() const {
    std::vector<std::string> v;
    std::istringstream s(ReadHostFile(root_ + "/var/log/commands.log"));
    std::string l;
    while (std::getline(s, l)) v.push_back(l);
    return v;
  }
  // The date window with NTP chosen, ping answering cleanly (canned), NTP's log on.
  void FenetreNtp() {
    ASSERT_TRUE(GiveOwnPort(root_, "LOGNTP\n"));
    ASSERT_TRUE(WriteHostFile(root_ + "/platform/canned/ping", "---\n1 packets transmitted, 1 received, 0% packet loss\n"));
    Demarrer();
    OuvrirConfig();
    Ctl date;
    for (const Ctl& c : Controles())
      if (c.text.size() >= 8 && c.text[2] == ':' && c.text[5] == ':') date = c;
    ASSERT_GE(date.kind, 0);
    Cliquer(date, [&] { return prog_.StatusNumber("type_ihm") == cIHM_MENU_DATE && Trouver("NTP", cControleRadio).kind >= 0; });
    Cliquer(Trouver("NTP", cControleRadio), [&] { return Trouver("PING").kind >= 0; });
  }
  // The server's button: left of PING's row above it (kind -1 when not there).
  Ctl BoutonServeur() const {
    const Ctl p = Trouver("PING");
    Ctl serveur;
    for (const Ctl& c : Controles())
      if (c.y == p.y - 2 * h_ && c.x > p.x) serveur = c;
    return serveur;
  }
  // The text of the open name editor and its edit position (-1 and "" when none is open).
  std::string Editeur(int* position) const {
    auto st = prog_.Statut();
    auto it = st.find("nom");
    if (it == st.end()) it = st.find("saisie");
    *position = -1;
    if (it == st.end()) return std::string();
    *position = std::atoi(it->second.c_str());
    const size_t a = it->second.find_first_of("[,");
    std::string t = a == std::string::npos ? std::string() : it->second.substr(a + 1);
    if (!t.empty() && t[0] == '[') t = t.substr(1);
    if (!t.empty() && t.back() == ']') t.pop_back();
    return t;
  }
  int LigneJournal(const std::string& ligne, int apres = -1) const {
    const std::vector<std::string> j = Journal();
    for (size_t k = static_cast<size_t>(apres + 1); k < j.size(); ++k)
      if (j[k] == ligne) return static_cast<int>(k);
    return -1;
  }
  uint32_t Ecran(int x, int y) {
    uint32_t rgb = 0;
    EXPECT_TRUE(xh::ReadPixel(Injector(), x, y, &rgb));
    return rgb;
  }
  // Steps an increment field (the k-th of kind 4 in the table) with its "+" or "-" square until
  // its text, blanks trimmed, reads want; plus() says which way from the text shown.
  void PasJusqua(int k, const std::string& want, const std::function<bool(const std::string&)>& plus) {
    ASSERT_TRUE(WaitUntil(
        [&] {
          const Ctl f = Champ(k);
          if (f.kind < 0) return false;
          if (Trim(f.text) == want) return true;
          const int x = plus(Trim(f.text)) ? f.x + f.l - f.h / 2 : f.x + f.l - 3 * f.h / 2;
          // The next press once this one shows (or did nothing for a while: lost).
          if (SendAndWaitRead(prog_, [&] { return Champ(k).text == f.text && xh::Click(Injector(), x, f.CY()); }))
            WaitUntil([&] { return Champ(k).text != f.text; }, 15000);
          return false;
        },
        120000))
        << "field " << k << " to " << want << ": " << Champ(k).text;
  }
  Ctl Champ(int k) const {
    for (const Ctl& c : Controles())
      if (c.kind == 4 && k-- == 0) return c;
    return {};
  }
  // Whether the opaque pixels of the icon file lie on the screen somewhere in the region, each
  // within a small tolerance (icons are painted over the button's own colour).
  bool IconeDans(const std::string& stem, int rx, int ry, int rl, int rh) {
    const std::string chemin = root_ + "/root/vkr7395/png/" + stem + ".png";
    cairo_surface_t* s = cairo_image_surface_create_from_png(chemin.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      ADD_FAILURE() << chemin;
      cairo_surface_destroy(s);
      return false;
    }
    const int l = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int pas = cairo_image_surface_get_stride(s) / 4;
    const uint32_t* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
    std::vector<uint32_t> ecran;
    bool trouve = false;
    if (xh::ReadRegion(Injector(), rx, ry, rl, rh, &ecran)) {
      for (int oy = 0; !trouve && oy + h <= rh; ++oy)
        for (int ox = 0; !trouve && ox + l <= rl; ++ox) {
          int opaques = 0, egaux = 0;
          for (int j = 0; j < h; ++j)
            for (int i = 0; i < l; ++i) {
              const uint32_t p = px[j * pas + i];
              if ((p >> 24) != 0xFF) continue;
              ++opaques;
              egaux += Pres(ecran[static_cast<size_t>((oy + j) * rl + ox + i)], p & 0xFFFFFF, 8);
            }
          trouve = opaques > 50 && egaux * 100 >= opaques * 95;
        }
    }
    cairo_surface_destroy(s);
    return trouve;
  }

  // Types a text one key at a time: the main loop takes one key per pass, so each key waits for
  // two further writes of the status file (the second one by a pass begun after the key).
  void Taper(const std::string& texte) {
    for (char c : texte) {
      ASSERT_TRUE(xh::TypeText(Injector(), std::string(1, c)));
      for (int k = 0; k < 2; ++k) {
        const long long avant = prog_.StatusNumber("mono_ns");
        ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("mono_ns") != avant; }, 10000));
      }
    }
  }
  // Opens the options window from the configuration page; its rows' "Modif." buttons from the
  // top (security, user mode, keyboard lock, adjustment, e-mail, text format, disk, share).
  std::vector<Ctl> OuvrirOptions() {
    Presser(T(&M_ModifCourt), 1, [&] { return Trouver(T(&M_Retour)).kind >= 0; });
    std::vector<Ctl> modif;
    for (const Ctl& c : Controles())
      if (Trim(c.text) == Trim(T(&M_ModifCourt))) modif.push_back(c);
    std::sort(modif.begin(), modif.end(), [](const Ctl& a, const Ctl& b) { return a.y < b.y; });
    EXPECT_GE(modif.size(), 8u);   // and the backup row's, last, when a backup is possible
    return modif;
  }
  void Cliquer(const Ctl& c, const std::function<bool()>& done) {
    ASSERT_GE(c.kind, 0);
    ASSERT_TRUE(ClickUntil(c.CX(), c.CY(), done));
  }
  std::string Image() const { return ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf"); }

  int h_ = 0, fin_ = 0;
};

TEST_F(ConfigE2E, PageBoxesScreenOffDelayAndLanguage) {
  // Not in debug mode: the language also rewrites the locale file and the keyboard layout.
  ASSERT_TRUE(WriteHostFile(root_ + "/etc/sysconfig/i18n", "LANG=\"fr_FR.UTF-8\"\n"));
  ASSERT_TRUE(WriteHostFile(root_ + "/etc/X11/xorg.conf.d/00-old.conf", "old\n"));
  Demarrer("W", {"VKR_TEXT_CHECK=/var/log/textes.log"});
  OuvrirConfig();
  xvfb_.SaveScreen("config-page");
  const int H = h_;
  const int px = 1280 / 4 - 5, py = fin_, pl = 1280 - px;
  // The panel's body left of the left box and below the band; the band is blue.
  EXPECT_TRUE(Pres(Ecran(px + H / 2, py + 3 * H + 5), cCorpsPanneau)) << xh::FormatRgb(Ecran(px + H / 2, py + 3 * H + 5));
  const uint32_t bande = Ecran(px + pl / 2, py + 3);
  EXPECT_GT(static_cast<int>(bande & 0xFF), static_cast<int>((bande >> 16) & 0xFF) + 40) << xh::FormatRgb(bande);
  // Left box at (panel x + H, panel y + 3H), 17H high, white inside, panel outside.
  const int gx = px + H, gy = py + 3 * H, gl = (pl - 3 * H) / 2 + 5, gh = 17 * H;
  EXPECT_TRUE(Pres(Ecran(gx + 4, gy + gh - 6), cBlanc)) << "left box bottom-left";
  EXPECT_TRUE(Pres(Ecran(gx - 4, gy + gh - 6), cCorpsPanneau)) << "left of the left box";
  EXPECT_TRUE(Pres(Ecran(gx + 4, gy + gh + 4), cCorpsPanneau)) << "below the left box";
  // Set-up box right of it (8H high, white), its three buttons inside.
  const int sx = gx + gl + H;
  EXPECT_TRUE(Pres(Ecran(sx + 4, gy + 7 * H), cBlanc)) << "set-up box";
  EXPECT_TRUE(Pres(Ecran(sx - 4, gy + 7 * H), cCorpsPanneau)) << "between the boxes";
  for (const tMessage* m : {&M_Reset, &M_Sauver, &M_Recuperer}) {
    const Ctl b = Trouver(T(m));
    ASSERT_GE(b.kind, 0);
    EXPECT_GT(b.x, sx);
    EXPECT_LT(b.y + b.h, gy + 8 * H);
  }
  // Network box below the set-up box, as wide, white, the panel between them and below it.
  EXPECT_TRUE(Pres(Ecran(sx + 4, gy + 9 * H + 4 * H), cBlanc)) << "network box";
  EXPECT_TRUE(Pres(Ecran(sx + 4, gy + 8 * H + H / 2), cCorpsPanneau)) << "between set-up and network boxes";
  EXPECT_TRUE(Pres(Ecran(sx + 4, gy + 16 * H + H / 2), cCorpsPanneau)) << "below the network box";
  // Alarm box at panel y + 22H (power analysis off), in the pop-up grey, panel above it.
  const int ay = py + 22 * H;
  EXPECT_TRUE(Pres(Ecran(1280 - 2 * H, ay + 4 * H), 0xDCDCDC)) << xh::FormatRgb(Ecran(1280 - 2 * H, ay + 4 * H));
  EXPECT_TRUE(Pres(Ecran(1280 - 2 * H, ay - H), cCorpsPanneau));

  // Screen-off delay: "-" down to "sans", "+" to "1 min", "+" held at 15.
  const size_t valid = offsetof(tConfBase, ValidLumiere), temps = offsetof(tConfBase, TempsLumiere);
  const std::string sans = T(&M_LumiereSans);
  auto minutes = [](const std::string& t) { return std::atoi(t.c_str()); };
  PasJusqua(0, sans, [&](const std::string&) { return false; });
  EXPECT_TRUE(WaitUntil([&] { return OctetConfBase(valid) == 0 && OctetConfBase(temps) == 1; }, 10000))
      << OctetConfBase(valid) << " " << OctetConfBase(temps);
  // Steps back when a press was taken as held and overshot (hold-to-repeat on a loaded machine).
  PasJusqua(0, "1 min", [&](const std::string& t) { return t == sans; });
  EXPECT_TRUE(WaitUntil([&] { return OctetConfBase(valid) == 1 && OctetConfBase(temps) == 1; }, 10000));
  PasJusqua(0, "15 min", [&](const std::string& t) { return t == sans || minutes(t) < 15; });
  const Ctl champ = Champ(0);
  ASSERT_TRUE(
      SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), champ.x + champ.l - champ.h / 2, champ.CY()); }));
  ASSERT_TRUE(WaitUntil([&] { return OctetConfBase(temps) == 15; }, 10000));
  EXPECT_EQ(Trim(Champ(0).text), "15 min");
  EXPECT_EQ(OctetConfBase(temps), 15);

  // Language: the chooser at the pointer, "English".
  const Ctl fr = Trouver(T(&M_Francais));
  ASSERT_GE(fr.kind, 0);
  ASSERT_TRUE(ClickUntil(fr.CX(), fr.CY(), [&] { return Trouver(T(&M_Anglais), cControleRadio).kind >= 0; }));
  xvfb_.SaveScreen("config-language-chooser");
  const Ctl en = Trouver(T(&M_Anglais), cControleRadio);
  EXPECT_EQ(en.x, fr.CX() + H);   // the chooser opens at the pointer
  ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), en.x + en.h / 2, en.CY()); }));
  ASSERT_TRUE(WaitUntil([&] { return OctetConfBase(offsetof(tConfBase, Langue)) == 1; }, 10000));
  // The chooser is closed and the page drawn again in English: the button holds the new name
  // and its width follows it, its right edge where it was.
  ASSERT_TRUE(WaitUntil([&] { return Trouver(T(&M_Anglais, 0, 1), cControleBouton).kind >= 0; }, 10000));
  // The page drawn in English is English throughout: the date's month at once (not a second
  // later, when the clock's text is built again), and the rows' edit buttons.
  {
    const std::string journal = ReadHostFile(root_ + "/var/log/textes.log");
    bool date = false;
    for (int recul : {0, 5}) {
      const time_t t = time(nullptr) - recul;
      struct tm d;
      localtime_r(&t, &d);
      char texte[64];
      snprintf(texte, sizeof texte, "\t%02d %s %4d\t", d.tm_mday, T(&M_MoisSimple, d.tm_mon, 1).c_str(),
               d.tm_year + 1900);
      date = date || journal.find(texte) != std::string::npos;
    }
    EXPECT_TRUE(date) << journal;
    EXPECT_NE(T(&M_ModifCourt, 0, 1), T(&M_ModifCourt, 0, 0));
    int modif = 0;
    for (const Ctl& c : Controles()) {
      EXPECT_NE(Trim(c.text), Trim(T(&M_ModifCourt, 0, 0))) << c.x << "," << c.y;
      modif += Trim(c.text) == Trim(T(&M_ModifCourt, 0, 1));
    }
    EXPECT_GE(modif, 3);
  }
  EXPECT_LT(Trouver(T(&M_Anglais), cControleRadio).kind, 0);
  const Ctl bouton = Trouver(T(&M_Anglais, 0, 1), cControleBouton);
  EXPECT_NE(bouton.l, fr.l);
  EXPECT_EQ(bouton.x + bouton.l, fr.x + fr.l);
  xvfb_.SaveScreen("config-english");
  // The operating system's locale and keyboard layout.
  EXPECT_TRUE(WaitUntil([&] { return ReadHostFile(root_ + "/etc/sysconfig/i18n") == "LANG=\"en_US.UTF-8\"\n"; }, 10000))
      << ReadHostFile(root_ + "/etc/sysconfig/i18n");
  std::string journal;
  for (const std::string& l : Journal()) journal += l + "\n";
  const int rm = LigneJournal("file\trm /etc/X11/xorg.conf.d/*");
  EXPECT_GE(rm, 0) << journal;
  EXPECT_GT(LigneJournal("file\tcp /root/vkr7395/zudazi/Ken.conf /etc/X11/xorg.conf.d/01-keyboard-layout.conf", rm), rm)
      << journal;
  EXPECT_EQ(ReadHostFile(root_ + "/etc/X11/xorg.conf.d/01-keyboard-layout.conf"),
            ReadHostFile(root_ + "/root/vkr7395/zudazi/Ken.conf"));
  EXPECT_FALSE(ReadHostFile(root_ + "/root/vkr7395/zudazi/Ken.conf").empty());
  EXPECT_EQ(ReadHostFile(root_ + "/etc/X11/xorg.conf.d/00-old.conf"), "");
}

// With power analysis on (the simulated FPGA's first board allows it) the page has no alarm box:
// the panel shows where it stands otherwise.
TEST_F(ConfigE2E, NoAlarmBoxWithPowerAnalysis) {
  const char* build = getenv("VKR_BUILD_DIR");
  ASSERT_NE(build, nullptr);
  const size_t epa = offsetof(tConfig_7381_1, Valid_Epa_1000);
  const std::string poke = "VKR_ROOT=" + root_ + " " + build + "/tools/vkr-cnf poke " + std::to_string(epa) + " 1";
  ASSERT_EQ(std::system(poke.c_str()), 0) << poke;
  Demarrer("DW", {"VKR_FPGA=sim"});
  OuvrirConfig();
  ASSERT_TRUE(WaitUntil([&] { return Image().size() > epa && Image()[epa] == 1; }, 10000));
  xvfb_.SaveScreen("config-page-power-analysis");
  const int H = h_;
  const int py = fin_, ay = py + 22 * H;
  for (int y : {ay + H, ay + 4 * H, ay + 7 * H})
    EXPECT_TRUE(Pres(Ecran(1280 - 2 * H, y), cCorpsPanneau)) << y << " " << xh::FormatRgb(Ecran(1280 - 2 * H, y));
  // The boxes above it are there.
  EXPECT_GE(Trouver(T(&M_Reset)).kind, 0);
}

// While the main page's recording key has a trace running, the set-up box's "Reset" and the
// options window's user-mode and text-format rows show the stop-first box instead of their
// question or window; nothing is written.
TEST_F(ConfigE2E, ResetUserModeAndTextFormatRefusedWhileATraceRuns) {
  Demarrer();
  ASSERT_TRUE(ClickUntil(1170, 35, [&] { return prog_.StatusNumber("type_ihm") == cIHMMode; }));
  auto marche = [&] { return prog_.StatusNumber("acquis_trans") > 0 || prog_.StatusNumber("etat_tracer") > 0; };
  Presser(T(&M_Enreg), 0, marche);
  OuvrirConfig();
  const std::string image = Image(), sup = ReadHostFile(root_ + M_ConfEnSup), base = ReadHostFile(root_ + "/root/vkr7395/confbase.bin");
  // The stop-first box holds the input: its "Retour" is the only control.
  auto refus = [&] {
    const std::vector<Ctl> v = Controles();
    return v.size() == 1 && Trim(v[0].text) == Trim(T(&M_Retour));
  };
  // "Reset": the stop-first box, no question; its "Retour" gives the page back.
  Presser(T(&M_Reset), 0, refus);
  xvfb_.SaveScreen("config-reset-refused");
  EXPECT_LT(Trouver(T(&M_Annuler)).kind, 0);
  Presser(T(&M_Retour), 0, [&] { return Trouver(T(&M_Reset)).kind >= 0 && Trouver(T(&M_Retour)).kind < 0; });
  // The options window opens; its user-mode row and its text-format row are refused.
  std::vector<Ctl> modif = OuvrirOptions();
  ASSERT_GE(modif.size(), 8u);
  Cliquer(modif[1], refus);
  EXPECT_LT(Trouver(T(&M_Annuler)).kind, 0);
  Presser(T(&M_Retour), 0, [&] { return !refus(); });
  modif = OuvrirOptions();
  ASSERT_GE(modif.size(), 8u);
  Cliquer(modif[5], refus);
  xvfb_.SaveScreen("config-text-format-refused");
  EXPECT_LT(Trouver(";", cControleRadio).kind, 0);
  EXPECT_LT(Trouver(".", cControleRadio).kind, 0);
  EXPECT_TRUE(marche()) << "the trace ended during the checks";
  EXPECT_EQ(ReadHostFile(root_ + M_ConfEnSup), sup);
  // The factory set-up was not put back, the expert mode not changed.
  EXPECT_EQ(Image(), image);
  EXPECT_EQ(OctetConfBase(offsetof(tConfBase, ModeExpert)), static_cast<unsigned char>(base[offsetof(tConfBase, ModeExpert)]));
}

TEST_F(ConfigE2E, DateWindowSetsTheClockByItsFields) {
  Demarrer();
  OuvrirConfig();
  // The date button shows the time: pressed near its right end, the window would pass the
  // screen's right edge and moves left.
  Ctl date;
  for (const Ctl& c : Controles())
    if (c.text.size() >= 8 && c.text[2] == ':' && c.text[5] == ':') date = c;
  ASSERT_GE(date.kind, 0);
  const int clicX = date.x + date.l - 5, clicY = date.CY();
  ASSERT_GT(clicX + 650, 1280);
  ASSERT_TRUE(ClickUntil(clicX, clicY, [&] { return prog_.StatusNumber("type_ihm") == cIHM_MENU_DATE; }));
  ASSERT_TRUE(WaitUntil([&] { return Champ(5).kind >= 0; }, 10000));
  xvfb_.SaveScreen("config-date-window");
  const int H = h_;
  // Moved left so that its 650 pixels end at the screen's edge, less the 2-pixel margin every
  // framed window keeps there.
  const int wx = 1280 - 650, wy = std::min(clicY, 800 - 500), wl = 1280 - 2 - wx;
  // White body between the left and right frame lines; left of it the page's grey alarm box.
  for (int y : {wy + 250, wy + 500 - 4 * H}) {
    EXPECT_TRUE(Pres(Ecran(wx + 4, y), cBlanc)) << y;
    EXPECT_TRUE(Pres(Ecran(wx + wl - 5, y), cBlanc)) << y;
  }
  EXPECT_FALSE(Pres(Ecran(wx - 4, wy + 250), cBlanc));
  // The "Retour" button at the bottom right of the window.
  const Ctl retour = Trouver(T(&M_Retour));
  ASSERT_GE(retour.kind, 0);
  EXPECT_EQ(retour.x + retour.l, wx + wl - 20);
  EXPECT_EQ(retour.y + retour.h, wy + 500 - 20);

  // 2024-03-05 12:34:56 with the fields: hour, minute, second, day, month, year.
  auto nombre = [](int cible) {
    return [cible](const std::string& t) { return std::atoi(t.c_str()) < cible; };
  };
  std::vector<std::string> mois;
  for (int m = 0; m < 12; ++m) mois.push_back(Trim(T(&M_MoisComplet, m)));
  auto versMars = [&](const std::string& t) {
    return std::find(mois.begin(), mois.end(), t) - mois.begin() < 2;
  };
  PasJusqua(5, "2024", nombre(2024));
  PasJusqua(4, mois[2], versMars);
  PasJusqua(3, "5", nombre(5));
  PasJusqua(0, "12", nombre(12));
  PasJusqua(1, "34", nombre(34));
  PasJusqua(2, "56", nombre(56));
  Presser(T(&M_Retour), "type_ihm", cIHMMenu);
  ASSERT_TRUE(WaitUntil([&] { return LigneJournal("skipped\tdate -s '3/5/2024 12:34:56'") >= 0; }, 10000));
  const int ligne = LigneJournal("skipped\tdate -s '3/5/2024 12:34:56'");
  bool hw = false;
  const std::vector<std::string> j = Journal();
  for (size_t k = static_cast<size_t>(ligne) + 1; k < j.size(); ++k)
    hw = hw || j[k] == "skipped\t/sbin/hwclock --systohc --noadjfile --utc" ||
         j[k] == "skipped\t/sbin/hwclock --set --date='3/5/2024 12:34:56'";
  EXPECT_TRUE(hw);
  // The recorder now reads the date it set (the sandbox clock follows "date -s").
  auto secondes = [&] {
    const std::string d = prog_.Statut()["date_courante"];
    std::tm t = {};
    if (sscanf(d.c_str(), "%d-%d-%d %d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
               &t.tm_sec) != 6 || t.tm_year != 2024 || t.tm_mon != 3 || t.tm_mday != 5)
      return -1L;
    return static_cast<long>(t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec) - (12 * 3600 + 34 * 60 + 56);
  };
  EXPECT_TRUE(WaitUntil([&] { return secondes() >= 0 && secondes() < 60; }, 10000))
      << prog_.Statut()["date_courante"];
}

TEST_F(ConfigE2E, UserModePasswordAndKeyboardLock) {
  Demarrer();
  OuvrirConfig();
  // The options row's "Modif." (after the version row's).
  Presser(T(&M_ModifCourt), 1, [&] { return Trouver(T(&M_Retour)).kind >= 0; });
  xvfb_.SaveScreen("config-options-window");
  const int H = h_;
  // In debug mode the backup row is offered: 28H x 34H, moved left, centred below the status line.
  const int l = 28 * H, h = 34 * H;
  const int x = 1280 / 4 + (1280 - 1280 / 4 - l) / 2 - 2 * H + 3 * H / 2, y = fin_ + (800 - fin_ - h) / 2;
  const Ctl retour = Trouver(T(&M_Retour));
  EXPECT_EQ(retour.x + retour.l, x + l - 20);
  EXPECT_EQ(retour.y + retour.h, y + h - 20);
  EXPECT_TRUE(Pres(Ecran(x + 4, y + h / 2), cBlanc));
  EXPECT_TRUE(Pres(Ecran(x + l - 5, y + h / 2), cBlanc));
  // Above it the page's band (beside it the page's own white boxes may lie).
  EXPECT_FALSE(Pres(Ecran(x + l / 2, y - 4), cBlanc));
  // The rows' "Modif." buttons from the top: security, user mode, keyboard lock, ...
  std::vector<Ctl> modif;
  for (const Ctl& c : Controles())
    if (Trim(c.text) == Trim(T(&M_ModifCourt))) modif.push_back(c);
  ASSERT_GE(modif.size(), 3u);
  std::sort(modif.begin(), modif.end(), [](const Ctl& a, const Ctl& b) { return a.y < b.y; });
  const Ctl expert = modif[1];

  // A wrong password (case matters): the box, nothing changed.
  const size_t octet = offsetof(tConfBase, ModeExpert);
  ASSERT_EQ(OctetConfBase(octet), 0);
  ASSERT_TRUE(
      ClickUntil(expert.CX(), expert.CY(), [&] { return prog_.StatusNumber("contexte_touche") == cToucheNom; }));
  Taper("tolbek\n");
  ASSERT_TRUE(WaitStatus(prog_, "contexte_touche", cFenetreUnique, 10000));
  EXPECT_EQ(OctetConfBase(octet), 0);
  xvfb_.SaveScreen("config-wrong-password");
  // Its "Retour" asks again; the right one flips the mode and opens the main page.
  Presser(T(&M_Retour), "contexte_touche", cToucheNom);
  Taper("Tolbek\n");
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMMode, 10000));
  EXPECT_TRUE(WaitUntil([&] { return OctetConfBase(octet) == 1; }, 10000));
}

TEST_F(ConfigE2E, KeyboardLockShownTenSecondsAfterItsConfirmation) {
  Demarrer();
  OuvrirConfig();
  Presser(T(&M_ModifCourt), 1, [&] { return Trouver(T(&M_Retour)).kind >= 0; });
  std::vector<Ctl> modif;
  for (const Ctl& c : Controles())
    if (Trim(c.text) == Trim(T(&M_ModifCourt))) modif.push_back(c);
  ASSERT_GE(modif.size(), 3u);
  std::sort(modif.begin(), modif.end(), [](const Ctl& a, const Ctl& b) { return a.y < b.y; });
  // The base bar's main key: right of the soft-key column's left edge, in the top bar.
  const int kx = 1280 - 220, kl = 220, kh = fin_;
  EXPECT_FALSE(IconeDans("cle", kx, 0, kl, kh));
  // The lock row's "Modif.", then "Valider" on its box: the main page, the lock 10 s later.
  Presser(T(&M_ModifCourt), "contexte_touche", cFenetreUnique, 2);
  Presser(T(&M_Valider), "type_ihm", cIHMMode);
  const size_t octet = offsetof(tConfBase, BlocageClavier);
  EXPECT_NE(OctetConfBase(octet), 0x34);
  ASSERT_TRUE(WaitUntil([&] { return OctetConfBase(octet) == 0x34 && OctetConfBase(octet + 1) == 0x12; }, 30000));
  EXPECT_TRUE(WaitUntil([&] { return IconeDans("cle", kx, 0, kl, kh); }, 10000));
  xvfb_.SaveScreen("config-keyboard-locked");
}

}  // namespace

namespace {

TEST_F(ConfigE2E, NtpChosenInTheDateWindow) {
  Demarrer();
  OuvrirConfig();
  Ctl date;
  for (const Ctl& c : Controles())
    if (c.text.size() >= 8 && c.text[2] == ':' && c.text[5] == ':') date = c;
  ASSERT_GE(date.kind, 0);
  Cliquer(date, [&] { return prog_.StatusNumber("type_ihm") == cIHM_MENU_DATE && Trouver("NTP", cControleRadio).kind >= 0; });
  const int H = h_;
  const int fx = std::min(date.CX(), 1280 - 650), fy = std::min(date.CY(), 800 - 500);
  EXPECT_FALSE(IconeDans("petitattention", fx, fy + 13 * H, 4 * H, 3 * H));
  // The NTP source: the server row replaces the clock fields, the configuration is written and
  // the daemon restarted, and the reboot notice is drawn below the settings.
  const std::string ntp = root_ + "/etc/ntp.conf";
  Cliquer(Trouver("NTP", cControleRadio), [&] { return !ReadHostFile(ntp).empty(); });
  ASSERT_TRUE(WaitUntil([&] { return Champ(1).kind < 0 && Champ(0).kind >= 0; }, 10000));   // time zone only
  xvfb_.SaveScreen("config-date-ntp");
  const std::string conf = ReadHostFile(ntp);
  const std::string fin = " prefer\ndriftfile /var/lib/ntp/drift\nbroadcastdelay\t0.008\nkeys\t\t/etc/ntp/keys\n";
  ASSERT_EQ(conf.rfind("server ", 0), 0u) << conf;
  ASSERT_GE(conf.size(), fin.size());
  EXPECT_EQ(conf.substr(conf.size() - fin.size()), fin) << conf;
  const std::string sup = ReadHostFile(root_ + M_ConfEnSup);
  ASSERT_GE(sup.size(), 2u);
  EXPECT_EQ(sup[0], 13);
  EXPECT_EQ(sup[1], 1);
  EXPECT_GE(LigneJournal("skipped\tservice ntpd restart"), 0);
  // Where the notice goes: the icon at the window's left, 8 heights below the settings' top.
  EXPECT_TRUE(WaitUntil([&] { return IconeDans("petitattention", fx, fy + 14 * H, 4 * H, 3 * H); }, 10000));
}

// NTP chosen: the PING button's verdict from the ping output (canned), and the time zone stepped
// with and without summer time, written to the environment file the C library reads.
TEST_F(ConfigE2E, NtpPingVerdictAndTimeZone) {
  const std::string ping = root_ + "/platform/canned/ping";
  FenetreNtp();
  // The verdict box, then the window again by its "Retour".
  auto verdict = [&](const std::string& attendu) {
    Presser("PING", 0, [&] { return prog_.Statut()["message"] == attendu && Trouver("PING").kind < 0; });
    Presser(T(&M_Retour), 0, [&] { return Trouver("PING").kind >= 0; });
  };
  verdict("NO Error");
  EXPECT_EQ(ReadHostFile(root_ + "/var/ftp/HD/pingNTP.txt"), "1 packets transmitted, 1 received, 0% packet loss\n");
  ASSERT_TRUE(WriteHostFile(ping, "---\n1 packets transmitted, 0 received, +1 errors\n"));
  verdict("Error");
  bool journal = false;
  for (const std::string& l : Journal()) journal = journal || l.find("ping -c1 '") != std::string::npos;
  EXPECT_TRUE(journal);

  // The server's button, left of PING's row above it, opens the name editor on 31 places: typed
  // over from the start, a 32nd character makes no 32nd place (it takes the last one, where the
  // position stays); "Return" stores the 31 characters.
  auto editeur = [&](int* position) { return Editeur(position); };
  const Ctl serveur = BoutonServeur();
  ASSERT_GE(serveur.kind, 0);
  int pos = -1;
  Cliquer(serveur, [&] { return editeur(&pos).size() == 31; });
  const std::string nom = "ntp0123456789abcdefghijklmnopqr";   // 31
  for (size_t i = 0; i < nom.size(); ++i) {
    ASSERT_TRUE(xh::TypeText(Injector(), nom.substr(i, 1)));
    // The cursor stays on the last place once there.
    const int suivant = std::min(static_cast<int>(i + 1), 30);
    ASSERT_TRUE(WaitUntil([&] { return editeur(&pos).substr(0, i + 1) == nom.substr(0, i + 1) && pos == suivant; }, 20000))
        << "key " << i << ": " << editeur(&pos) << " " << pos;
  }
  ASSERT_TRUE(xh::TypeText(Injector(), "s"));
  const std::string garde = nom.substr(0, 30) + "s";
  ASSERT_TRUE(WaitUntil([&] { return editeur(&pos) == garde; }, 20000)) << editeur(&pos);
  EXPECT_EQ(pos, 30);
  ASSERT_TRUE(xh::TapKeysym(Injector(), XK_Return));
  const std::string confsup = root_ + M_ConfEnSup;
  ASSERT_TRUE(WaitUntil([&] { return ReadHostFile(confsup).substr(3, 32) == garde + std::string(1, '\0'); }, 20000))
      << ReadHostFile(confsup).substr(3, 32);
  ASSERT_TRUE(WaitUntil([&] { return Trouver("PING").kind >= 0; }, 10000));

  // Summer time on, then the zone "+" from 0 to 1: GMT-2.
  const std::string env = root_ + "/etc/environment";
  const std::string ete = T(&M_Daylihgt);
  Presser(ete, 0, [&] { return ReadHostFile(root_ + "/root/DAIL") == "1\n"; });
  PasJusqua(0, "1", [](const std::string& t) { return std::atoi(t.c_str()) < 1; });
  ASSERT_TRUE(WaitUntil([&] { return ReadHostFile(env) == "export TZ=GMT-2\n"; }, 10000)) << ReadHostFile(env);
  EXPECT_GE(LigneJournal("file\techo  export TZ=GMT-2  >> /etc/environment"), 0);
  xvfb_.SaveScreen("config-date-time-zone");
  // Summer time off, the zone down to -5: GMT+5, and "5" for the hardware clock's script.
  Presser(ete, 0, [&] { return ReadHostFile(root_ + "/root/DAIL") == "0\n"; });
  PasJusqua(0, "-5", [](const std::string& t) { return std::atoi(t.c_str()) < -5; });
  ASSERT_TRUE(WaitUntil([&] { return ReadHostFile(env) == "export TZ=GMT+5\n"; }, 10000)) << ReadHostFile(env);
  EXPECT_EQ(ReadHostFile(root_ + "/root/HEURE"), "5\n");
}

// The graphics options window from the page's last "Modif." of the left box: each check box flips
// its byte; the transparency box goes while the value follows the cursor; the overrun colour's
// button opens the picker, whose black preset and "Retour" store the colour and reopen the window.
TEST_F(ConfigE2E, GraphicsWindowTogglesAndOverrunColour) {
  Demarrer();
  OuvrirConfig();
  const int px = 1280 / 4 - 5, gauche = px + h_ + (1280 - px - 3 * h_) / 2 + 5;   // left box's right edge
  Ctl graphique;
  for (const Ctl& c : Controles())
    if (Trim(c.text) == Trim(T(&M_ModifCourt)) && c.x + c.l <= gauche && c.y > graphique.y) graphique = c;
  ASSERT_GE(graphique.kind, 0);
  const std::string bargraphe = T(&M_Inversion_Bargraphe);
  Cliquer(graphique, [&] { return Trouver(bargraphe).kind >= 0; });
  xvfb_.SaveScreen("config-graphics-window");
  auto config = [&](size_t k) {
    const std::string c = Image();
    return k < c.size() ? static_cast<int>(static_cast<unsigned char>(c[k])) : -1;
  };
  struct Case {
    const tMessage* texte;
    bool base;   // confbase.bin, else the set-up file
    size_t offset;
  };
  const Case cases[] = {{&M_Inversion_Bargraphe, true, offsetof(tConfBase, InversionBarGraphe)},
                        {&M_NomFichierAuto, true, offsetof(tConfBase, NomParDate)},
                        {&M_Inversion_Graphique, false, offsetof(tConfig_7381_1, InversionGraphiqueY)},
                        {&M_Transparence, true, offsetof(tConfBase, TransparenceValeurCurseur)},
                        {&M_ValeurSuitCurseur, true, offsetof(tConfBase, ValeurSuitCurseur)}};
  for (const Case& c : cases) {
    auto octet = [&] { return c.base ? OctetConfBase(c.offset) : config(c.offset); };
    const int avant = octet();
    ASSERT_GE(avant, 0);
    Presser(T(c.texte), 0, [&] { return octet() == (avant == 0 ? 1 : 0); });
    ASSERT_TRUE(WaitUntil([&] { return Trouver(bargraphe).kind >= 0; }, 10000)) << "the window again";
  }
  // The value follows the cursor now: no transparency box; back, and it is there again.
  ASSERT_EQ(OctetConfBase(offsetof(tConfBase, ValeurSuitCurseur)), 1);
  EXPECT_TRUE(WaitUntil([&] { return Trouver(T(&M_Transparence)).kind < 0 && Trouver(bargraphe).kind >= 0; }, 10000));
  Presser(T(&M_ValeurSuitCurseur), 0, [&] { return OctetConfBase(offsetof(tConfBase, ValeurSuitCurseur)) == 0; });
  EXPECT_TRUE(WaitUntil([&] { return Trouver(T(&M_Transparence)).kind >= 0; }, 10000));

  // The overrun colour: its check box brings the colour button beside it.
  const size_t depasse = offsetof(tConfBase, Chg_Couleur_Depassement);
  const std::string couleur = T(&M_ChgCouleurDepassement);
  if (OctetConfBase(depasse) != 1) Presser(couleur, 0, [&] { return OctetConfBase(depasse) == 1; });
  Ctl bouton;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const Ctl b = Trouver(couleur);
        for (const Ctl& c : Controles())
          if (b.kind >= 0 && c.y == b.y && c.x > b.x + b.l && Trim(c.text).empty()) bouton = c;
        return bouton.kind >= 0;
      },
      10000));
  const size_t coul = offsetof(tConfig_7381_1, CoulVoieErreur);
  auto coulVoieErreur = [&] {
    const std::string c = Image();
    int32_t v = -1;
    if (c.size() >= coul + sizeof v) std::memcpy(&v, c.data() + coul, sizeof v);
    return v;
  };
  ASSERT_NE(coulVoieErreur(), 0);
  // The picker: a 600 x 500 window centred on the screen; the sixteenth preset is black.
  const int H = h_;
  const int wx = 1280 / 2 - 300, wy = 800 / 2 - 250;
  const int nx = wx + H + 7 * (5 * H / 2) + H, ny = wy + 500 - 5 * H + 5 * H / 2 + H;
  const int rx = wx + 600 - 20 - 5 * H / 2, ry = wy + 500 - 20 - 3 * H / 4;
  Cliquer(bouton, [&] { return Pres(Ecran(nx, ny), 0, 1) && Trouver(bargraphe).kind < 0; });
  xvfb_.SaveScreen("config-overrun-picker");
  ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), nx, ny); }));
  ASSERT_TRUE(ClickUntil(rx, ry, [&] { return coulVoieErreur() == 0 && Trouver(bargraphe).kind >= 0; }))
      << coulVoieErreur();
}

// In the XY view the graphics options window offers no overrun colour (neither its check box nor
// its colour button), even with the colour change switched on; the other rows stay.
TEST_F(ConfigE2E, NoOverrunColourInTheXYView) {
  ASSERT_TRUE(GiveSerialNumber(root_));
  ASSERT_NO_FATAL_FAILURE(ReglerAvantDepart([](ReglageImage& r) {
    r.Config(offsetof(tConfig_7381_1, ModeVisuLCD), int32_t{cVisuXY});
    r.Base(offsetof(tConfBase, Chg_Couleur_Depassement), char{1});
  }));
  Demarrer();
  ASSERT_EQ(OctetConfBase(offsetof(tConfBase, Chg_Couleur_Depassement)), 1);
  {
    const std::string image = Image();
    int32_t visu = -1;
    ASSERT_GT(image.size(), offsetof(tConfig_7381_1, ModeVisuLCD) + 4);
    std::memcpy(&visu, image.data() + offsetof(tConfig_7381_1, ModeVisuLCD), 4);
    ASSERT_EQ(visu, cVisuXY) << "the program left the XY view";
  }
  OuvrirConfig();
  const int px = 1280 / 4 - 5, gauche = px + h_ + (1280 - px - 3 * h_) / 2 + 5;   // left box's right edge
  Ctl graphique;
  for (const Ctl& c : Controles())
    if (Trim(c.text) == Trim(T(&M_ModifCourt)) && c.x + c.l <= gauche && c.y > graphique.y) graphique = c;
  ASSERT_GE(graphique.kind, 0);
  const std::string annotation = T(&M_Annotation);
  Cliquer(graphique, [&] { return Trouver(annotation).kind >= 0; });
  xvfb_.SaveScreen("config-graphics-window-xy");
  EXPECT_GE(Trouver(T(&M_Inversion_Bargraphe)).kind, 0);
  EXPECT_LT(Trouver(T(&M_ChgCouleurDepassement)).kind, 0) << "the overrun colour offered in the XY view";
  // Nothing below the annotation button: no colour button either.
  const Ctl a = Trouver(annotation);
  for (const Ctl& c : Controles())
    if (c.x >= a.x - h_ && c.x < a.x + 20 * h_ && c.y > a.y && c.y < a.y + 4 * h_)
      ADD_FAILURE() << "a control under the annotation button: \"" << c.text << "\" at " << c.x << "," << c.y;
}

TEST_F(ConfigE2E, TextFormatAndDiskErase) {
  // Files on the internal disk, and others beside it that the erase must leave.
  ASSERT_TRUE(WriteHostFile(root_ + "/var/ftp/HD/essai.txt", "a\n"));
  ASSERT_TRUE(WriteHostFile(root_ + "/var/ftp/HD/dossier/b.rec", "b\n"));
  ASSERT_TRUE(WriteHostFile(root_ + "/var/garde.txt", "c\n"));
  ASSERT_TRUE(WriteHostFile(root_ + "/root/garde.txt", "d\n"));
  Demarrer();
  OuvrirConfig();
  std::vector<Ctl> modif = OuvrirOptions();
  ASSERT_GE(modif.size(), 8u);
  // Text format: "." and ";" are written at once.
  Cliquer(modif[5], [&] { return Trouver(";", cControleRadio).kind >= 0; });
  auto sup = [&](size_t k) {
    const std::string f = ReadHostFile(root_ + M_ConfEnSup);
    return k < f.size() ? static_cast<int>(f[k]) : -1;
  };
  Cliquer(Trouver(".", cControleRadio), [&] { return sup(36) == 1; });
  Cliquer(Trouver(";", cControleRadio), [&] { return sup(35) == 1; });
  EXPECT_EQ(sup(36), 1);
  // Back to the options, the disk row: its confirmation, then only the disk is emptied.
  Presser(T(&M_Retour), 0, [&] { return Trouver(T(&M_ModifCourt)).kind >= 0 && Trouver(";", cControleRadio).kind < 0; });
  modif = OuvrirOptions();
  ASSERT_GE(modif.size(), 8u);
  Cliquer(modif[6], [&] { return Trouver(T(&M_Valider)).kind >= 0; });
  xvfb_.SaveScreen("config-disk-erase");
  EXPECT_TRUE(ReadHostFile(root_ + "/var/ftp/HD/essai.txt") == "a\n");   // not before the confirmation
  Presser(T(&M_Valider), 0, [&] { return ReadHostFile(root_ + "/var/ftp/HD/essai.txt").empty(); });
  EXPECT_TRUE(WaitUntil([&] { return LigneJournal("file\trm -Rf /var/ftp/HD/*") >= 0; }, 10000));
  EXPECT_EQ(ReadHostFile(root_ + "/var/ftp/HD/dossier/b.rec"), "");
  EXPECT_EQ(ReadHostFile(root_ + "/var/garde.txt"), "c\n");
  EXPECT_EQ(ReadHostFile(root_ + "/root/garde.txt"), "d\n");
}

TEST_F(ConfigE2E, SetUpBoxFactoryResetAskedCancelledThenDone) {
  Demarrer();
  // A set-up of the user's: memory mode chosen on the main page.
  ASSERT_TRUE(ClickUntil(1170, 35, [&] { return prog_.StatusNumber("type_ihm") == cIHMMode; }));
  const size_t mode = offsetof(tConfig_7381_1, ModeAcqui);
  Presser(T(&M_ModeMemoire), "type_ihm", cIHMDeclench);
  ASSERT_TRUE(WaitUntil([&] { return Image().size() > mode && Image()[mode] == 1; }, 10000));
  OuvrirConfig();
  // "Reset" asks; "Annuler" keeps the set-up file as it is.
  const std::string avant = Image();
  Presser(T(&M_Reset), 0, [&] { return Trouver(T(&M_Annuler)).kind >= 0; });
  xvfb_.SaveScreen("config-reset-question");
  Presser(T(&M_Annuler), 0, [&] { return Trouver(T(&M_Annuler)).kind < 0 && Trouver(T(&M_Reset)).kind >= 0; });
  EXPECT_EQ(Image(), avant);
  // "Valider": the factory set-up (recording mode back to direct).
  Presser(T(&M_Reset), 0, [&] { return Trouver(T(&M_Valider)).kind >= 0; });
  Presser(T(&M_Valider), 0, [&] { return Image().size() > mode && Image()[mode] == 0; });
  EXPECT_NE(Image(), avant);
}

// A server name holding shell text, typed on the keyboard: PING's command line carries it in
// single quotes, and nothing it names is run.
TEST_F(ConfigE2E, NtpServerNameWithShellTextReachesPingQuoted) {
  FenetreNtp();
  const Ctl serveur = BoutonServeur();
  ASSERT_GE(serveur.kind, 0);
  int pos = -1;
  Cliquer(serveur, [&] { return Editeur(&pos).size() == 31; });
  const std::string nom = "a'; touch x'";
  for (size_t i = 0; i < nom.size(); ++i) {
    ASSERT_TRUE(xh::TypeText(Injector(), nom.substr(i, 1)));
    ASSERT_TRUE(WaitUntil([&] { return Editeur(&pos).substr(0, i + 1) == nom.substr(0, i + 1) && pos == static_cast<int>(i + 1); },
                          20000))
        << "key " << i << ": " << Editeur(&pos) << " " << pos;
  }
  ASSERT_TRUE(xh::TapKeysym(Injector(), XK_Return));
  const std::string confsup = root_ + M_ConfEnSup;
  ASSERT_TRUE(WaitUntil([&] { return ReadHostFile(confsup).substr(3, nom.size()) == nom; }, 20000));
  ASSERT_TRUE(WaitUntil([&] { return Trouver("PING").kind >= 0; }, 10000));
  Presser("PING", 0, [&] { return prog_.Statut()["message"] == "NO Error"; });
  xvfb_.SaveScreen("config-ntp-quoted-server");
  std::string ligne;
  for (const std::string& l : Journal())
    if (l.find("ping -c1 ") != std::string::npos) ligne = l;
  EXPECT_NE(ligne.find("ping -c1 'a'\\''; touch x'\\''"), std::string::npos) << ligne;
  // Nothing named "x" appeared under the root, nor where the program runs.
  for (const auto& e : fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied))
    EXPECT_NE(e.path().filename().string(), "x") << e.path();
  EXPECT_FALSE(fs::exists(fs::current_path() / "x"));
}

}  // namespace

namespace {

// The save box opens on its own text, never on what the network window's editor left behind
// (an IP address typed, then cancelled).
TEST_F(ConfigE2E, SaveBoxStartsBlankAfterAnotherEditorWasCancelled) {
  Demarrer();
  OuvrirConfig();
  // The network box's "Modif." is the rightmost one.
  auto reseau = [&] {
    Ctl r;
    for (const Ctl& c : Controles())
      if (Trim(c.text) == Trim(T(&M_Appel)) && c.x > r.x) r = c;
    return r;
  };
  ASSERT_TRUE(WaitUntil([&] { return reseau().kind >= 0; }, 10000));
  Cliquer(reseau(), [&] { return Trouver(T(&M_Modif)).kind >= 0; });
  int pos = -1;
  Presser(T(&M_Modif), 0, [&] { return Editeur(&pos).find("000.000.000.000") != std::string::npos; });
  Presser(T(&M_Annuler), 0, [&] { return Editeur(&pos).empty() && Trouver(T(&M_Retour)).kind >= 0; });
  Presser(T(&M_Retour), 0, [&] { return Trouver(T(&M_Sauver)).kind >= 0; });
  Presser(T(&M_Sauver), 0, [&] { return prog_.StatusNumber("type_ihm") == cIHMGestionFichier && Editeur(&pos).size() == 26; });
  xvfb_.SaveScreen("config-save-box");
  EXPECT_EQ(Editeur(&pos), std::string(26, ' '));
  EXPECT_EQ(pos, 0);
}

}  // namespace
