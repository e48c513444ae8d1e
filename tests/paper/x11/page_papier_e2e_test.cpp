// The running recorder's paper page on a private Xvfb: opened from the main page's paper key,
// its window under the status line from a quarter of the screen to the right edge; the "At
// start of plot" switch adds the contents rows and reaches the set-up file; the printout's
// launch prints the set-up page and the paper stops at its end. The clock buttons and a remote
// client's CHART:DATe share one setting; the image folder key opens the screen-image folder.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/type_7381_1.h"
#include "core/varconfbase.h"
#include "support/client_tcp.h"
#include "support/recorder.h"
#include "support/status_lines.h"
#include "support/temproot.h"
#include "../../customer/x11/vidage_papier.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

using Ctl = StatusCtl;

// A catalogue text in the recorder's language (French, the default of a fresh root).
std::string T(const tMessage* m, int line = 0) {
  ConfBase.Langue = 0;
  return POS_MESS_C(m, line);
}

class PagePapierE2E : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-page-papier"; }
  // Every test's last screen: no text on show over another.
  void SetUp() override {
    RecorderScreenTest::SetUp();
    prog_.LogTextBoxes();
  }
  void TearDown() override {
    TextesSeparesALaFin({});
    RecorderScreenTest::TearDown();
  }
  std::vector<Ctl> Controles() const {
    return StatusControls(root_);
  }
  Ctl Trouver(const std::string& t) const {
    for (const Ctl& c : Controles())
      if (!t.empty() && c.text.rfind(t, 0) == 0) return c;
    return {};
  }
  // The main page by the base bar's key, then its paper key until the page is up.
  void OuvrirPage() {
    ASSERT_TRUE(ClickUntil(1170, 35, [&] { return prog_.StatusNumber("type_ihm") == cIHMMode; }));
    ASSERT_TRUE(ClickUntil(
        [&](int* x, int* y) {
          const Ctl b = Trouver(T(&M_Papier));
          *x = b.CX(), *y = b.CY();
          return b.kind >= 0;
        },
        [&] { return prog_.StatusNumber("type_ihm") == cIHMPapier; }))
        << prog_.Stderr();
    ASSERT_TRUE(WaitUntil([&] { return Trouver(T(&M_AnnotDepart)).kind >= 0; }, 10000));
  }
  // Presses the picture's launch until the paper runs, then waits for the head to have printed the
  // test's picture (256 x 64, every dot black): 64 lines of exactly 256 dots in the dump.
  void ImageImprimee(const Ctl& image, const std::string& dump) {
    ASSERT_TRUE(ClickUntil(image.CX(), image.CY(),
                           [&] { return prog_.StatusNumber("etat_tracer") != 0 || std::filesystem::exists(dump); }))
        << "the picture did not start: pressed at " << image.x << "," << image.y << "; message "
        << prog_.Statut()["message"] << "; warning " << prog_.Statut()["warning"];
    Vidage v;
    EXPECT_TRUE(WaitUntil(
        [&] {
          if (!Lire(dump, &v)) return false;
          size_t pleines = 0;
          for (size_t x = 0; x < v.largeur; ++x) {
            int n = 0;
            for (int d = 0; d < 2048; ++d) n += v.Point(x, d);
            pleines += n == 256;
          }
          return pleines >= 64;
        },
        60000))
        << "the head did not print the picture's rows";
  }
  int OctetConfig(size_t offset) const {
    const std::string f = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
    return offset < f.size() ? static_cast<unsigned char>(f[offset]) : -1;
  }
};

TEST_F(PagePapierE2E, PaperKeyOpensThePageWhoseSwitchesAndLaunchReachTheRecorder) {
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
  ASSERT_NO_FATAL_FAILURE(OuvrirPage());

  // The window: from a quarter of the screen less 5 pixels to the right edge, under the status
  // line; the switch and the launch button inside it.
  int valide = 0, fx = 0, fy = 0, fl = 0, fh = 0;
  ASSERT_EQ(std::sscanf(prog_.Statut()["form"].c_str(), "%d,%d,%d,%d,%d", &valide, &fx, &fy, &fl, &fh), 5);
  EXPECT_EQ(fx, 1280 / 4 - 5);
  EXPECT_EQ(fy, prog_.StatusNumber("fin_status_y"));
  EXPECT_NEAR(fx + fl, 1280, 3);
  const Ctl depart = Trouver(T(&M_AnnotDepart));
  const Ctl lancer = Trouver(T(&M_Lancement));
  ASSERT_GE(lancer.kind, 0);
  for (const Ctl& c : {depart, lancer}) {
    EXPECT_GE(c.x, fx);
    EXPECT_LE(c.x + c.l, fx + fl);
    EXPECT_GE(c.y, fy);
    EXPECT_LE(c.y + c.h, fy + fh);
  }

  // "At start of plot" on: more controls (the contents rows), and the set-up file follows.
  const size_t avant = Controles().size();
  ASSERT_EQ(OctetConfig(offsetof(tConfig_7381_1, VarAnnotPapierDepart)), 0);
  ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), depart.CX(), depart.CY()); }));
  ASSERT_TRUE(WaitUntil([&] { return Controles().size() > avant; }, 10000)) << "no contents rows";
  EXPECT_TRUE(WaitUntil([&] { return OctetConfig(offsetof(tConfig_7381_1, VarAnnotPapierDepart)) == 1; }, 20000))
      << "the switch did not reach conf_vkr7395.cnf";
  EXPECT_EQ(prog_.StatusNumber("type_ihm"), cIHMPapier);

  // The printout's launch runs the paper, which stops at the end of the page and its feed.
  const Ctl lancement = Trouver(T(&M_Lancement));
  ASSERT_GE(lancement.kind, 0);
  ASSERT_TRUE(ClickUntil(lancement.CX(), lancement.CY(), [&] { return prog_.StatusNumber("etat_tracer") != 0; }))
      << "the printout did not start";
  EXPECT_TRUE(WaitStatus(prog_, "etat_tracer", 0, 120000)) << "the printout did not end";
}

// The paper clock on the running recorder: "Relative" prints the trace's running time (the set-up's
// clock byte 1), "Absolute" the date; a remote client reads and sets the same choice with CHART:DATe.
// GRID:LOG from the same client sets the set-up's logic track count.
TEST_F(PagePapierE2E, PaperClockButtonsAndRemoteChartDateShareOneSetting) {
  ASSERT_TRUE(GiveOwnPort(root_));
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
  ASSERT_NO_FATAL_FAILURE(OuvrirPage());
  const auto chrono = [&] { return OctetConfig(offsetof(tConfig_7381_1, VarChrono)); };

  const Ctl relative = Trouver(T(&M_HorlogeRelative));
  ASSERT_TRUE(relative.Found());
  EXPECT_TRUE(ClickUntil(relative.CX(), relative.CY(), [&] { return chrono() == 1; }))
      << "\"Relative\" did not set the running time: clock byte " << chrono();

  ClientTcp c;
  ASSERT_TRUE(WaitUntil([&] { return c.Connect(PortOfRoot(root_)); }, 20000));
  EXPECT_EQ(c.Ask("CHART:DATE ?"), ":CHART:DATE RELative");
  ASSERT_TRUE(c.Send("CHART:DATE ABS"));
  EXPECT_TRUE(WaitUntil([&] { return chrono() == 0; }, 20000)) << "clock byte " << chrono();
  EXPECT_EQ(c.Ask("CHART:DATE ?"), ":CHART:DATE ABSolue");

  const size_t nombre = offsetof(tConfig_7381_1, OnOffPap) + offsetof(tOn_Off_7381_1, Nb_Voie_logique);
  ASSERT_TRUE(c.Send("GRID:LOG 3,4,UP"));
  EXPECT_TRUE(WaitUntil([&] { return OctetConfig(nombre) == 3; }, 20000)) << "logic tracks " << OctetConfig(nombre);
  EXPECT_EQ(c.Ask("GRID:LOG ?"), ":GRID:LOG   3,  4,UP");
}

// The paper page's image folder key opens the screen-image folder, its pictures listed and
// taken; its Return brings the paper page back.
TEST_F(PagePapierE2E, ImageFolderKeyListsTheScreenImagesAndReturnsToThePage) {
  ASSERT_TRUE(WriteHostFile(root_ + "/var/ftp/HD/ecran01.bmp", "BM"));
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
  ASSERT_NO_FATAL_FAILURE(OuvrirPage());
  const Ctl cle = Trouver(T(&M_DossierImages));
  ASSERT_TRUE(cle.Found()) << "no image folder key on the paper page";
  ASSERT_TRUE(ClickUntil(cle.CX(), cle.CY(), [&] { return FindFile(root_, "ecran01.bmp").Found(); }))
      << "the image folder did not open";
  EXPECT_EQ(FindFile(root_, "ecran01.bmp").accepted, 1);
  EXPECT_FALSE(Trouver(T(&M_AnnotDepart)).Found()) << "the paper page's controls are still live";
  const Ctl retour = Trouver(T(&M_Retour));
  ASSERT_TRUE(retour.Found());
  EXPECT_TRUE(ClickUntil(retour.CX(), retour.CY(), [&] {
    return prog_.StatusNumber("type_ihm") == cIHMPapier && Trouver(T(&M_AnnotDepart)).Found();
  })) << "Return did not bring the paper page back";
}

// The launch lines at the bottom of the page: each line's icon ends before its label and above
// the next line (between them the window's background shows).
TEST_F(PagePapierE2E, LaunchLineIconsLeaveTheirLabelsAndTheNextLineClear) {
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
  ASSERT_NO_FATAL_FAILURE(OuvrirPage());
  int valide = 0, fx = 0, fy = 0, fl = 0, fh = 0;
  ASSERT_EQ(std::sscanf(prog_.Statut()["form"].c_str(), "%d,%d,%d,%d,%d", &valide, &fx, &fy, &fl, &fh), 5);
  const int h = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
  ASSERT_GT(h, 4);
  // The first launch line: its "launch" button's row; the lines start one character height
  // inside the window.
  const Ctl lancer = Trouver(T(&M_Lancement));
  ASSERT_GE(lancer.kind, 0);
  const int x0 = fx + h, y = lancer.y;
  auto pixel = [&](int x, int yy) {
    uint32_t p = 0;
    xh::ReadPixel(Injector(), x, yy, &p);
    return p & 0xFFFFFF;
  };
  const uint32_t fond = pixel(x0 + h / 2, y - 3);
  auto proche = [](uint32_t a, uint32_t b) {
    for (int s : {0, 8, 16})
      if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 8) return false;
    return true;
  };
  // Just left of the label, and just above the next line.
  EXPECT_TRUE(proche(pixel(x0 + 2 * h - 3, y + 3 * h / 4), fond)) << std::hex << pixel(x0 + 2 * h - 3, y + 3 * h / 4);
  EXPECT_TRUE(proche(pixel(x0 + h / 2, y + 2 * h - 3), fond)) << std::hex << pixel(x0 + h / 2, y + 2 * h - 3);
}

// The annotation fields' arrows on the running recorder: the alarm letter climbs to the last
// alarm shown and a further "+" keeps it, comes back to A and a further "-" keeps A; the length
// does not go under 10 cm and steps up by one. Each press is counted as read (its press and
// release events) before the field is looked at, so a press taken as held only repeats into the
// limit being checked.
TEST_F(PagePapierE2E, AnnotationFieldArrowsStopAtTheirLimits) {
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
  ASSERT_NO_FATAL_FAILURE(OuvrirPage());
  auto Champ = [&](const std::string& debut) {
    for (const Ctl& c : Controles())
      if (c.kind == cControleIncInteger && c.text.rfind(debut, 0) == 0) return c;
    return Ctl{};
  };
  auto Longueur = [&] {
    for (const Ctl& c : Controles())
      if (c.kind == cControleIncInteger && c.text.size() > 3 && c.text.compare(c.text.size() - 3, 3, " cm") == 0) return c;
    return Ctl{};
  };
  const std::string alarme = T(&M_AlarmeLettre);
  for (const tMessage* m : {&M_AnnotAlarme, &M_AnnotLongueur}) {
    const Ctl b = Trouver(T(m));
    ASSERT_GE(b.kind, 0) << T(m);
    ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), b.CX(), b.CY()); }));
  }
  ASSERT_TRUE(WaitUntil([&] { return Champ(alarme).kind >= 0 && Longueur().kind >= 0; }, 20000))
      << "the annotation fields did not come";
  // One arrow of a field: "+" (the square at the right end) or "-" (the square left of it), then
  // the field's text once the press is read and the page written again.
  auto Fleche = [&](const std::function<Ctl()>& champ, bool plus) {
    const Ctl c = champ();
    EXPECT_GE(c.kind, 0);
    if (c.kind < 0) return std::string();
    const long long e0 = prog_.StatusNumber("x11_events");
    xh::Click(Injector(), plus ? c.x + c.l - c.h / 2 : c.x + c.l - 2 * c.h + c.h / 2, c.CY());
    EXPECT_TRUE(WaitUntil([&] { return prog_.StatusNumber("x11_events") >= e0 + 2; }, 20000));
    const long long t0 = prog_.StatusNumber("mono_ns");
    EXPECT_TRUE(WaitUntil([&] { return prog_.StatusNumber("mono_ns") > t0 && champ().kind >= 0; }, 20000));
    return champ().text;
  };
  auto ChampAlarme = [&] { return Champ(alarme); };

  // Up to the last letter: a press that leaves the letter is the limit.
  std::string avant = Champ(alarme).text, apres;
  ASSERT_EQ(avant, alarme + "A");
  for (int k = 0; k < 8; ++k) {
    apres = Fleche(ChampAlarme, true);
    if (apres == avant) break;
    EXPECT_GT(apres.back(), avant.back()) << "the letter went down on a +";
    avant = apres;
  }
  ASSERT_EQ(apres, avant) << "no limit above " << avant;
  EXPECT_GE(avant.back(), 'C');
  EXPECT_EQ(Fleche(ChampAlarme, true), avant);
  // Down to A, where "-" keeps A.
  for (int k = 0; k < 8 && Champ(alarme).text != alarme + "A"; ++k) Fleche(ChampAlarme, false);
  ASSERT_EQ(Champ(alarme).text, alarme + "A");
  EXPECT_EQ(Fleche(ChampAlarme, false), alarme + "A");

  // The length: down to 10 cm, where "-" keeps 10; "+" gives 11 (a press taken as held gives more).
  for (int k = 0; k < 45 && Longueur().text != "10 cm"; ++k) Fleche(Longueur, false);
  ASSERT_EQ(Longueur().text, "10 cm");
  EXPECT_EQ(Fleche(Longueur, false), "10 cm");
  const std::string plus = Fleche(Longueur, true);
  EXPECT_GT(std::atoi(plus.c_str()), 10) << plus;
  // The set-up file follows.
  EXPECT_TRUE(WaitUntil([&] {
    return OctetConfig(offsetof(tConfig_7381_1, VarAnnotNumeroAlarme)) == 1 &&
           OctetConfig(offsetof(tConfig_7381_1, VarAnnotLongueur)) == std::atoi(plus.c_str());
  }, 20000)) << "alarm " << OctetConfig(offsetof(tConfig_7381_1, VarAnnotNumeroAlarme)) << ", length "
             << OctetConfig(offsetof(tConfig_7381_1, VarAnnotLongueur));
}

// The title on the running recorder's keyboard: 130 keys typed keep 124 characters (the edit
// place stays on the last one), which reach the set-up file; a cancelled edit leaves the title.
TEST_F(PagePapierE2E, TitleTypedOnTheKeyboardKeeps124CharactersAndCancelKeepsIt) {
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
  ASSERT_NO_FATAL_FAILURE(OuvrirPage());
  // The title button: one text height in from the window's left edge, two below its top.
  int valide = 0, fx = 0, fy = 0, fl = 0, fh = 0;
  ASSERT_EQ(std::sscanf(prog_.Statut()["form"].c_str(), "%d,%d,%d,%d,%d", &valide, &fx, &fy, &fl, &fh), 5);
  const int H = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
  Ctl titre;
  for (const Ctl& c : Controles())
    if (c.x == fx + H && c.y == fy + 2 * H) titre = c;
  ASSERT_GE(titre.kind, 0) << "no title button at " << fx + H << "," << fy + 2 * H;
  auto Ouvrir = [&] {
    ASSERT_TRUE(ClickUntil(titre.CX(), titre.CY(), [&] { return prog_.StatusNumber("contexte_touche") == cToucheNom; }))
        << "no keyboard";
  };
  // One key at a time: the main loop takes one key per pass, so each key waits for two further
  // writes of the status file (the second by a pass begun after the key).
  auto Taper = [&](char c) {
    ASSERT_TRUE(xh::TypeText(Injector(), std::string(1, c)));
    for (int k = 0; k < 2; ++k) {
      const long long avant = prog_.StatusNumber("mono_ns");
      ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("mono_ns") != avant; }, 10000));
    }
  };
  auto Titre = [&] {
    const std::string f = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
    const size_t o = offsetof(tConfig_7381_1, MessTitre);
    if (f.size() < o + sizeof(tConfig_7381_1::MessTitre)) return std::string("?");
    const std::string t = f.substr(o, sizeof(tConfig_7381_1::MessTitre));
    return t.substr(0, t.find('\0'));
  };

  ASSERT_NO_FATAL_FAILURE(Ouvrir());
  for (int i = 0; i < 130; ++i) ASSERT_NO_FATAL_FAILURE(Taper(static_cast<char>('a' + i % 26)));
  ASSERT_TRUE(xh::TapKeysym(Injector(), XK_Return));
  std::string attendu;
  for (int i = 0; i < 123; ++i) attendu += static_cast<char>('a' + i % 26);
  attendu += static_cast<char>('a' + 129 % 26);
  EXPECT_TRUE(WaitUntil([&] { return Titre() == attendu; }, 30000)) << Titre().size() << " characters: " << Titre();
  EXPECT_TRUE(WaitStatus(prog_, "type_ihm", cIHMPapier, 10000));

  // Cancel: a key typed, then the keyboard's cancel button; the title stays.
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("contexte_touche") != cToucheNom; }, 10000));
  ASSERT_NO_FATAL_FAILURE(Ouvrir());
  ASSERT_NO_FATAL_FAILURE(Taper('z'));
  const Ctl annuler = Trouver(T(&M_Annuler));
  ASSERT_GE(annuler.kind, 0) << "no cancel button";
  ASSERT_TRUE(
      ClickUntil(annuler.CX(), annuler.CY(), [&] { return prog_.StatusNumber("contexte_touche") != cToucheNom; }));
  EXPECT_TRUE(WaitStatus(prog_, "type_ihm", cIHMPapier, 10000));
  // A status write after the page came back, and the set-up file as before.
  const long long t0 = prog_.StatusNumber("mono_ns");
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("mono_ns") > t0 + 1000000000LL; }, 20000));
  EXPECT_EQ(Titre(), attendu);
}

// The picture line of the paper page, with the set-up naming a picture: a name whose file is
// missing is cleared (in the set-up file too) and its launch is not offered; with the file there
// the launch is offered and prints the picture on the head.
TEST_F(PagePapierE2E, PictureLaunchOnlyWithItsFileAndItPrints) {
  ASSERT_TRUE(GiveRestartMarks(root_));
  ASSERT_TRUE(GiveSerialNumber(root_));
  const std::string cnf = root_ + "/root/vkr7395/conf_vkr7395.cnf";
  const std::vector<std::string> env = {"VKR_FPGA=sim", "VKR_PAPER_DUMP=/var/log/image"};
  // The set-up written by a first start, then given the picture's folder and name.
  auto Nommer = [&](const std::string& nom) {
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", env));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 60000)) << prog_.Stderr();
    kill(prog_.proc().pid, SIGKILL);
    ASSERT_TRUE(prog_.Wait(10000));
    std::string c = ReadHostFile(cnf);
    ASSERT_GE(c.size(), sizeof(tConfig_7381_1));
    const size_t d = offsetof(tConfig_7381_1, DirectoryBMP), n = offsetof(tConfig_7381_1, NomFichierBMP);
    c.replace(d, sizeof(tConfig_7381_1::DirectoryBMP), std::string("/") + std::string(sizeof(tConfig_7381_1::DirectoryBMP) - 1, '\0'));
    std::string champ = nom;
    champ.resize(sizeof(tConfig_7381_1::NomFichierBMP), '\0');
    c.replace(n, champ.size(), champ);
    ASSERT_TRUE(WriteHostFile(cnf, c));
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", env));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 60000)) << prog_.Stderr();
    ASSERT_NO_FATAL_FAILURE(OuvrirPage());
  };
  auto Lancements = [&] {
    std::vector<Ctl> v;
    for (const Ctl& c : Controles())
      if (c.text == T(&M_Lancement)) v.push_back(c);
    return v;
  };

  ASSERT_NO_FATAL_FAILURE(Nommer("absent"));
  EXPECT_EQ(Lancements().size(), 1u) << "a picture launch without its file";
  EXPECT_TRUE(WaitUntil([&] {
    const std::string c = ReadHostFile(cnf);
    return c.size() >= sizeof(tConfig_7381_1) && c[offsetof(tConfig_7381_1, DirectoryBMP)] == '\0' &&
           c[offsetof(tConfig_7381_1, NomFichierBMP)] == '\0';
  }, 20000)) << "the missing picture's name stays in the set-up file";
  kill(prog_.proc().pid, SIGKILL);
  ASSERT_TRUE(prog_.Wait(10000));

  // A monochrome picture of 64 rows, every dot black.
  std::filesystem::create_directories(root_ + "/var/ftp/HD");
  const std::string cmd = "pbmmake -black 256 64 | ppmtobmp -bpp=1 > '" + root_ + "/var/ftp/HD/logo.bmp' 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  ASSERT_NO_FATAL_FAILURE(Nommer("logo"));
  ASSERT_TRUE(WaitUntil([&] { return Lancements().size() == 2; }, 10000)) << "no picture launch";
  // The picture's launch is the one that is not the printout's, on the window's last line.
  int valide = 0, fx = 0, fy = 0, fl = 0, fh = 0;
  ASSERT_EQ(std::sscanf(prog_.Statut()["form"].c_str(), "%d,%d,%d,%d,%d", &valide, &fx, &fy, &fl, &fh), 5);
  const int H = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
  Ctl image;
  for (const Ctl& c : Lancements())
    if (c.y != fy + fh - 5 * H) image = c;
  ASSERT_GE(image.kind, 0);
  ImageImprimee(image, root_ + "/var/log/image.pbm");
}

// The printout's launch while a memory acquisition runs: the stop-first notice, and the paper
// does not move (no head line is printed).
TEST_F(PagePapierE2E, LaunchDuringAnAcquisitionShowsTheStopFirstNoticeAndPrintsNothing) {
  ASSERT_TRUE(GiveOwnPort(root_));
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim", "VKR_PAPER_DUMP=/var/log/refus"}));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 60000)) << prog_.Stderr();
  ClientTcp c;
  ASSERT_TRUE(c.Connect(PortOfRoot(root_), 20000));
  c.Ask("*ESR?");
  for (const char* commande : {"MODe MEMory", "MEMSpeed 1,MILlisec", "RECord ON"}) {
    ASSERT_TRUE(c.Send(commande));
    ASSERT_EQ(std::atoi(c.Ask("*ESR?").c_str()), 0) << commande;
  }
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") > 0; }, 20000)) << "no acquisition";
  ASSERT_NO_FATAL_FAILURE(OuvrirPage());

  ConfBase.Langue = 0;
  const std::string avis = POS_MESS_C(Tab_cArTracModFlp.Message, 0);
  const Ctl lancement = Trouver(T(&M_Lancement));
  ASSERT_GE(lancement.kind, 0);
  EXPECT_TRUE(ClickThenUntil(lancement.CX(), lancement.CY(), [&] { return prog_.Statut()["warning"] == avis; }))
      << "no stop-first notice: " << prog_.Statut()["warning"];
  EXPECT_EQ(prog_.StatusNumber("etat_tracer"), 0);
  EXPECT_GT(prog_.StatusNumber("acquis_trans"), 0) << "the acquisition was stopped";
  // The head's dump is written each time the paper stops: it never ran.
  EXPECT_FALSE(std::filesystem::exists(root_ + "/var/log/refus.pbm")) << "the head printed";
}

// The printout's launch with the head reporting a paper error: the paper-error box, and nothing
// is printed.
TEST_F(PagePapierE2E, LaunchWithAPaperErrorShowsThePaperErrorBoxAndPrintsNothing) {
  prog_.SetProgram("tests/paper/vkr7395_papier_absent");
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim", "VKR_PAPER_DUMP=/var/log/refus"}));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 60000)) << prog_.Stderr();
  ASSERT_NO_FATAL_FAILURE(OuvrirPage());
  const std::string erreur = T(&M_Erreur_Papier);
  const auto boite = [&] {
    return prog_.StatusNumber("contexte_touche") == cFenetreUnique &&
           prog_.Statut()["message"].find(erreur) != std::string::npos;
  };
  ASSERT_FALSE(boite()) << "the box before the launch";
  const Ctl lancement = Trouver(T(&M_Lancement));
  ASSERT_GE(lancement.kind, 0);
  EXPECT_TRUE(ClickUntil(lancement.CX(), lancement.CY(), boite))
      << "no paper-error box: " << prog_.Statut()["message"];
  xvfb_.SaveScreen("paper-launch-paper-error");
  EXPECT_EQ(prog_.StatusNumber("etat_tracer"), 0);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/var/log/refus.pbm")) << "the head printed";
}

// The picture chosen on the USB key through the file page: copied into the disk's picture folder,
// which the set-up file then names; the launch is offered and prints it on the head.
TEST_F(PagePapierE2E, PictureChosenOnTheKeyIsCopiedToTheDiskAndPrints) {
  ASSERT_TRUE(GiveRestartMarks(root_));
  ASSERT_TRUE(GiveSerialNumber(root_));
  // A USB key mounted on /cle, holding the picture.
  ASSERT_TRUE(GiveUsbKey(root_));
  const std::string cmd = "pbmmake -black 256 64 | ppmtobmp -bpp=1 > '" + root_ + "/cle/logo.bmp' 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string logo = ReadHostFile(root_ + "/cle/logo.bmp");
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim", "VKR_PAPER_DUMP=/var/log/cle"}));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 60000)) << prog_.Stderr();
  ASSERT_NO_FATAL_FAILURE(OuvrirPage());
  auto Lancements = [&] {
    std::vector<Ctl> v;
    for (const Ctl& c : Controles())
      if (c.text == T(&M_Lancement)) v.push_back(c);
    return v;
  };
  ASSERT_EQ(Lancements().size(), 1u);
  // Presses the control of text t (exact) until done() holds.
  const auto appuyer = [&](const std::string& t, const std::function<bool()>& done) {
    return ClickUntil(
        [&](int* x, int* y) {
          for (const Ctl& c : Controles())
            if (c.text == t) {
              *x = c.CX(), *y = c.CY();
              return true;
            }
          return false;
        },
        done, 60000);
  };
  // The picture's name button (" ? " while none is named) opens the file page.
  ASSERT_TRUE(appuyer(" ? ", [&] { return FindFile(root_, "..").Found(); })) << "no file page";
  const std::string cle = FindControl(root_, T(&M_Cle_USB1)).Found() ? T(&M_Cle_USB1) : T(&M_Cle_USB);
  ASSERT_TRUE(appuyer(cle, [&] { return FindFile(root_, "logo.bmp").Found(); })) << "the key not listed";
  const auto choisi = [&] {
    const StatusFile r = FindFile(root_, "logo.bmp");
    const auto v = prog_.StatusNumbers("liste_fichiers");
    return r.Found() && v.size() >= 9 && v[5] + v[7] == r.entry;
  };
  ASSERT_TRUE(ClickUntil(
      [&](int* x, int* y) {
        const StatusFile r = FindFile(root_, "logo.bmp");
        *x = r.x + 100, *y = r.CY();
        return r.Found();
      },
      choisi, 60000));
  xvfb_.SaveScreen("paper-picture-on-the-key");
  ASSERT_TRUE(appuyer(T(&M_Appel_Fichier), [&] { return Lancements().size() == 2; }))
      << "no picture launch\n" << prog_.Stderr();
  EXPECT_TRUE(ReadHostFile(root_ + "/var/ftp/HD/FolderBMP/logo.bmp") == logo) << "not copied to the disk";
  const size_t d = offsetof(tConfig_7381_1, DirectoryBMP), n = offsetof(tConfig_7381_1, NomFichierBMP);
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::string c = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
        return c.size() >= sizeof(tConfig_7381_1) && std::string(c.c_str() + d) == "/FolderBMP/" &&
               std::string(c.c_str() + n) == "logo";
      },
      20000))
      << "the set-up file does not name the copy";
  int valide = 0, fx = 0, fy = 0, fl = 0, fh = 0;
  ASSERT_EQ(std::sscanf(prog_.Statut()["form"].c_str(), "%d,%d,%d,%d,%d", &valide, &fx, &fy, &fl, &fh), 5);
  const int H = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
  Ctl image;
  for (const Ctl& c : Lancements())
    if (c.y != fy + fh - 5 * H) image = c;
  ASSERT_GE(image.kind, 0);
  ImageImprimee(image, root_ + "/var/log/cle.pbm");
}

}  // namespace
