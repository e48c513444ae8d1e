// The running recorder's print form with the external printer, against a printing-service
// scheduler the test starts under the recorder's root: the frozen chart's "Setup Plot" key opens
// the form over a capture of the screen, the external printer shows the default queue's model,
// and "Start" sends the capture as one job whose file is the picture as written and decodes to
// the screen as it was before the form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/type_7381_1.h"
#include "core/varconfbase.h"
#include "support/cups.h"
#include "../../customer/x11/vidage_papier.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

using Ctl = StatusCtl;

std::string T(const tMessage* m, int line = 0) {
  ConfBase.Langue = 0;
  return POS_MESS_C(m, line);
}

// The soft-key column starts 220 pixels left of the screen's right edge; on a machine whose
// processor model is known the screen is 1278 pixels wide.
constexpr int kCaptureL = 1278 - 220;
constexpr int kCaptureH = 800;

class ImpressionE2E : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-impression"; }
  void TearDown() override {
    if (HasFailure()) std::fprintf(stderr, "%s\n", cups_.ErrorLog().c_str());
    cups_.Stop();
    RecorderScreenTest::TearDown();
  }
  // The status file's controls ("ctl=", led by their kind) or soft keys ("key=", kind 0).
  std::vector<Ctl> Lignes(const std::string& prefix, bool avecType) const {
    return prefix == "ctl=" && avecType ? StatusControls(root_) : StatusKeys(root_);
  }
  Ctl Trouver(const std::string& prefix, bool avecType, const std::string& t) const {
    for (const Ctl& c : Lignes(prefix, avecType))
      if (c.text.rfind(t, 0) == 0) return c;
    return {};
  }
  // ClickUntil at the centre of the control ou() gives (looked for again while not found).
  bool PresserCtl(const std::function<Ctl()>& ou, const std::function<bool()>& done) {
    return ClickUntil(
        [&](int* x, int* y) {
          const Ctl c = ou();
          *x = c.CX(), *y = c.CY();
          return c.kind >= 0;
        },
        done);
  }
  // The control whose first text is exactly t.
  Ctl Exact(const std::string& t) const {
    for (const Ctl& c : Lignes("ctl=", true))
      if (c.text == t) return c;
    return {};
  }
  // Presses the control or key with text t until done() holds.
  void Presser(const std::string& prefix, bool avecType, const std::string& t, const std::function<bool()>& done) {
    // A loaded machine draws slowly: no second press of a toggle while the first shows.
    ASSERT_TRUE(PresserCtl([&] { return Trouver(prefix, avecType, t); }, done))
        << "pressing " << t;
  }
  // The frozen chart's "Setup Plot" key, then the external printer: its form with "Start".
  void OuvrirFormeExterne() {
    ASSERT_NO_FATAL_FAILURE(Presser("key=", false, T(&M_Figer), [&] {
      return Trouver("key=", false, T(&M_ConfigTrace)).kind >= 0;
    }));
    ASSERT_NO_FATAL_FAILURE(Presser("key=", false, T(&M_ConfigTrace), [&] {
      return Trouver("ctl=", true, T(&M_ImprimanteExterne)).kind >= 0;
    }));
    // The external printer's form: its printer set-up button comes.
    ASSERT_NO_FATAL_FAILURE(Presser("ctl=", true, T(&M_ImprimanteExterne), [&] {
      return Exact(T(&M_Imprimante)).kind >= 0 && Trouver("ctl=", true, T(&M_Lance_Trace)).kind >= 0;
    }));
  }
  // The internal printer's form from the frozen chart's "Setup Plot" key, the chart frozen again
  // whenever a loaded machine took a press as the freeze key's.
  void OuvrirFormeInterne() {
    auto forme = [&] {
      return Trouver("ctl=", true, T(&M_ImprimanteInterne)).kind >= 0 && Exact(T(&M_Appel_Tracer2)).kind >= 0;
    };
    ASSERT_TRUE(PresserCtl(
        [&] {
          const Ctl k = Trouver("key=", false, T(&M_ConfigTrace));
          return k.kind >= 0 ? k : Trouver("key=", false, T(&M_Figer));
        },
        forme))
        << "no print form";
  }
  // "Start" of the open form pressed until the form goes, then the error box awaited.
  void LancerEtAttendreErreur() {
    ASSERT_NO_FATAL_FAILURE(Presser("ctl=", true, T(&M_Lance_Trace), [&] {
      return BoiteErreur() || Trouver("ctl=", true, T(&M_Lance_Trace)).kind < 0;
    }));
    ASSERT_TRUE(WaitUntil([&] { return BoiteErreur(); }, 60000))
        << "no error box; journal:\n" << ReadHostFile(root_ + "/var/log/commands.log");
  }
  bool BoiteErreur() const { return prog_.Statut()["warning"] == T(&M_ErreurImpression); }
  // Waits for the print command `lpr` to have run to the scheduler, then for a status written by
  // a main-loop pass after the one that printed: the print's outcome is on the screen by then.
  void AttendreFinImpression(const std::string& lpr) {
    ASSERT_TRUE(WaitUntil([&] { return !Journal("print\t" + lpr).empty(); }, 60000))
        << "journal:\n" << ReadHostFile(root_ + "/var/log/commands.log");
    const long passe = std::atol(prog_.Statut()["main_passes"].c_str());
    ASSERT_TRUE(WaitUntil([&] { return std::atol(prog_.Statut()["main_passes"].c_str()) >= passe + 2; }, 60000));
  }
  // Lines of the command journal under the root holding `texte`.
  std::vector<std::string> Journal(const std::string& texte) const {
    std::vector<std::string> v;
    std::istringstream f(ReadHostFile(root_ + "/var/log/commands.log"));
    std::string line;
    while (std::getline(f, line))
      if (line.find(texte) != std::string::npos) v.push_back(line);
    return v;
  }
  TestScheduler cups_;
};

// The form (its set-up place right at x 1000) lies wholly left of the soft-key column with the
// internal and with the external printer: its fields and its Start key in sight.
TEST_F(ImpressionE2E, ThePrintFormLiesLeftOfTheSoftKeys) {
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
  ASSERT_NO_FATAL_FAILURE(OuvrirFormeInterne());
  int colonne = 1280;
  for (const Ctl& k : Lignes("key=", false)) colonne = std::min(colonne, k.x);
  ASSERT_LT(colonne, 1280);
  auto dedans = [&](const char* quoi) {
    const std::vector<int> f = prog_.StatusNumbers("form");
    ASSERT_EQ(f.size(), 5u);
    ASSERT_EQ(f[0], 1);
    EXPECT_LE(f[1] + f[3], colonne) << quoi << ": the form runs under the soft keys";
    for (const Ctl& c : Lignes("ctl=", true)) {
      if (c.l < 1280) EXPECT_LE(c.x + c.l, colonne) << quoi << ": " << c.text;
    }
  };
  dedans("internal printer");
  // The frames without a caption (the printer choice at the top, the boundary box at the bottom)
  // carry no empty caption tab: over their top edge the form's background runs on unbroken.
  {
    const std::vector<int> f = prog_.StatusNumbers("form");
    const int h = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    ASSERT_EQ(f.size(), 5u);
    const int x = f[1] + 3 * h, y = f[2] + 2 * h;   // inside where a tab would sit, above the frame
    std::vector<uint32_t> colonne;
    ASSERT_TRUE(xh::ReadRegion(Injector(), x, y - h / 2 - 2, 1, h / 2 - 1, &colonne));
    for (uint32_t p : colonne) EXPECT_EQ(p & 0xFFFFFF, colonne[0] & 0xFFFFFF) << "a caption tab over the printer choice";
  }
  ASSERT_NO_FATAL_FAILURE(Presser("ctl=", true, T(&M_ImprimanteExterne), [&] {
    return Trouver("ctl=", true, T(&M_Lance_Trace)).kind >= 0;
  }));
  dedans("external printer");
}

TEST_F(ImpressionE2E, StartPrintsTheCaptureTakenBeforeTheFormOnTheDefaultQueue) {
  // Processor model 4 prints the picture itself; the test's scheduler with its default queue.
  ASSERT_TRUE(WriteHostFile(root_ + "/proc/cpuinfo", "processor\t: 0\nmodel name\t: Intel(R) Atom(TM) CPU  E3845  @ 1.91GHz\n"));
  std::string err;
  ASSERT_TRUE(cups_.Start(root_, &err)) << err;
  ASSERT_TRUE(cups_.AddDefaultQueue(&err)) << err;
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {cups_.ServerEnv()}));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();

  // Freeze the chart: the print form's key comes.
  ASSERT_NO_FATAL_FAILURE(Presser("key=", false, T(&M_Figer), [&] {
    return Trouver("key=", false, T(&M_ConfigTrace)).kind >= 0;
  }));
  // The screen the capture takes, once the frozen page stands still.
  std::vector<uint32_t> ecran;
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::vector<uint32_t> e;
        EXPECT_TRUE(xh::ReadRegion(Injector(), 0, 0, kCaptureL, kCaptureH, &e));
        const bool stable = e == ecran;
        ecran = std::move(e);
        return stable;
      },
      10000));
  int sx = 0, sy = 0, sl = 0, sh = 0;
  ASSERT_EQ(std::sscanf(prog_.Statut()["fenetre_scroll"].c_str(), "%d,%d,%d,%d", &sx, &sy, &sl, &sh), 4);
  ASSERT_GT(sl, 10);
  ASSERT_GT(sh, 10);

  ASSERT_NO_FATAL_FAILURE(Presser("key=", false, T(&M_ConfigTrace), [&] {
    return Trouver("ctl=", true, T(&M_ImprimanteExterne)).kind >= 0;
  }));
  // The external printer: its "Start" button comes with the model line beside the big
  // printer icon.
  ASSERT_NO_FATAL_FAILURE(Presser("ctl=", true, T(&M_ImprimanteExterne), [&] {
    return Trouver("ctl=", true, T(&M_Lance_Trace)).kind >= 0;
  }));
  ASSERT_NO_FATAL_FAILURE(Presser("ctl=", true, T(&M_Lance_Trace), [&] { return cups_.CompletedJobs() >= 1; }));
  ASSERT_TRUE(cups_.WaitJobs(1)) << cups_.ErrorLog();
  EXPECT_EQ(cups_.CompletedJobs(), 1);
  const std::string job = ReadHostFile(cups_.JobFile());
  ASSERT_FALSE(job.empty());
  EXPECT_EQ(job, ReadHostFile(root_ + "/root/PNG.png")) << "the job is the picture as written";
  ASSERT_NO_FATAL_FAILURE(AttendreFinImpression("lpr -o fit-to-page /root/PNG.png"));
  EXPECT_FALSE(BoiteErreur());
  EXPECT_TRUE(Journal("sam2p").empty()) << "this processor prints the picture itself";

  // An independent decoder: pngtopnm gives the soft-key column's start and the screen's height,
  // and the chart as it was on the screen.
  const std::string ppm = root_ + "/job.ppm";
  ASSERT_EQ(std::system(("pngtopnm '" + cups_.JobFile() + "' > '" + ppm + "'").c_str()), 0);
  std::ifstream f(ppm, std::ios::binary);
  std::string magique;
  int l = 0, h = 0, max = 0;
  ASSERT_TRUE(f >> magique >> l >> h >> max);
  f.get();
  ASSERT_EQ(magique, "P6");
  EXPECT_EQ(l, kCaptureL);
  EXPECT_EQ(h, kCaptureH);
  std::vector<unsigned char> rgb(static_cast<size_t>(l) * h * 3);
  ASSERT_TRUE(f.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size())));
  for (auto [x, y] : {std::pair{sx + sl / 4, sy + sh / 4}, {sx + sl / 2, sy + sh / 2}, {sx + 3 * sl / 4, sy + 3 * sh / 4}}) {
    const size_t i = (static_cast<size_t>(y) * l + x) * 3;
    const uint32_t png = static_cast<uint32_t>(rgb[i]) << 16 | static_cast<uint32_t>(rgb[i + 1]) << 8 | rgb[i + 2];
    EXPECT_EQ(png, ecran[static_cast<size_t>(y) * kCaptureL + x] & 0xFFFFFFu) << x << "," << y;
  }
}

}  // namespace

namespace {

// Each failing step of the external printing shows the error box and sends nothing after it:
// no queue defined (lpr fails), the picture not written (a folder where the file goes: the tests
// run as the superuser, whom a read-only folder would not stop), the scheduler stopped after the
// form showed its printer (nothing answers: the page is not sent).
enum class Panne { SansFile, ImageImpossible, OrdonnanceurArrete };

class ImpressionPanneE2E : public ImpressionE2E, public ::testing::WithParamInterface<Panne> {};

TEST_P(ImpressionPanneE2E, TheFailingStepShowsTheErrorBoxAndNoJobIsPrinted) {
  const Panne panne = GetParam();
  ASSERT_TRUE(WriteHostFile(root_ + "/proc/cpuinfo", "processor\t: 0\nmodel name\t: Intel(R) Atom(TM) CPU  E3845  @ 1.91GHz\n"));
  std::string err;
  ASSERT_TRUE(cups_.Start(root_, &err)) << err;
  if (panne != Panne::SansFile) {
    ASSERT_TRUE(cups_.AddDefaultQueue(&err)) << err;
  }
  if (panne == Panne::ImageImpossible) {
    ASSERT_TRUE(std::filesystem::create_directories(root_ + "/root/PNG.png/x"));
  }
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {cups_.ServerEnv()}));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 60000)) << prog_.Stderr();
  ASSERT_NO_FATAL_FAILURE(OuvrirFormeExterne());
  ASSERT_FALSE(BoiteErreur());
  if (panne == Panne::OrdonnanceurArrete) cups_.Stop();

  ASSERT_NO_FATAL_FAILURE(LancerEtAttendreErreur());
  EXPECT_FALSE(std::filesystem::exists(cups_.JobFile())) << "a job was printed";
  if (panne == Panne::OrdonnanceurArrete) {
    EXPECT_TRUE(Journal("lpr").empty()) << "lpr ran without a scheduler: " << Journal("lpr")[0];
  } else if (panne == Panne::ImageImpossible) {
    EXPECT_TRUE(Journal("lpr").empty()) << "lpr ran without a picture: " << Journal("lpr")[0];
    EXPECT_EQ(cups_.CompletedJobs(), 0);
  } else {
    EXPECT_FALSE(Journal("lpr").empty()) << "lpr was not the failing step";
  }
}

INSTANTIATE_TEST_SUITE_P(Pannes, ImpressionPanneE2E,
                         ::testing::Values(Panne::SansFile, Panne::ImageImpossible, Panne::OrdonnanceurArrete),
                         [](const ::testing::TestParamInfo<Panne>& i) {
                           return i.param == Panne::SansFile          ? "NoQueue"
                                  : i.param == Panne::ImageImpossible ? "PictureNotWritten"
                                                                      : "SchedulerStopped";
                         });

// A processor of another model goes through the converter: its command carries the margins in
// the order bottom, top, left, right, each doubled; without the converted page the error box
// shows and lpr is never called.
TEST_F(ImpressionE2E, ConverterRouteCarriesTheMarginsAndStopsWithoutItsPage) {
  // The base image of a first start with the margins seeded: left 3, bottom 5.
  ASSERT_NO_FATAL_FAILURE(ReglerAvantDepart([](ReglageImage& r) {
    r.base[offsetof(tConfBase, MargeLeft)] = 3;
    r.base[offsetof(tConfBase, MargeBottom)] = 5;
    r.base[offsetof(tConfBase, MargeTop)] = 0;
    r.base[offsetof(tConfBase, MargeRight)] = 0;
  }));
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 60000)) << prog_.Stderr();
  ASSERT_NO_FATAL_FAILURE(OuvrirFormeExterne());

  ASSERT_NO_FATAL_FAILURE(LancerEtAttendreErreur());
  const std::vector<std::string> convertisseur = Journal("sam2p");
  ASSERT_EQ(convertisseur.size(), 1u);
  const std::string attendu = "sam2p -1c /root/PNG.png -e:1 -e:rot     -m:l:10  -m:r:0 -m:t:6 -m:b:0 /root/PNG.eps";
  EXPECT_EQ(convertisseur[0].substr(convertisseur[0].size() - attendu.size()), attendu) << convertisseur[0];
  EXPECT_TRUE(Journal("lpr").empty()) << "lpr was called without the converted page";
}

// A processor of another model prints the converted page: the converter runs in the sandbox
// with the margins of the command line, and its EPS, the capture turned a quarter so that the
// screen's width runs up the page, is the job the default queue prints; no error box shows.
TEST_F(ImpressionE2E, ConverterRoutePrintsTheConvertedPageOnTheDefaultQueue) {
  std::string err;
  ASSERT_TRUE(cups_.Start(root_, &err)) << err;
  ASSERT_TRUE(cups_.AddDefaultQueue(&err)) << err;
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {cups_.ServerEnv()}));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 60000)) << prog_.Stderr();
  ASSERT_NO_FATAL_FAILURE(OuvrirFormeExterne());
  ASSERT_NO_FATAL_FAILURE(Presser("ctl=", true, T(&M_Lance_Trace), [&] { return cups_.CompletedJobs() >= 1; }));
  ASSERT_TRUE(cups_.WaitJobs(1)) << cups_.ErrorLog();
  ASSERT_NO_FATAL_FAILURE(AttendreFinImpression("lpr /root/PNG.eps"));
  EXPECT_FALSE(BoiteErreur());
  EXPECT_EQ(cups_.CompletedJobs(), 1);

  const std::vector<std::string> convertisseur = Journal("sam2p");
  ASSERT_EQ(convertisseur.size(), 1u);
  ASSERT_EQ(convertisseur[0].rfind("convert\tsam2p -1c /root/PNG.png -e:1 -e:rot ", 0), 0u) << convertisseur[0];
  int marge[4] = {};   // left, right, top, bottom of the page
  ASSERT_EQ(std::sscanf(convertisseur[0].c_str() + convertisseur[0].find("-m:l:"), "-m:l:%d -m:r:%d -m:t:%d -m:b:%d",
                        &marge[0], &marge[1], &marge[2], &marge[3]),
            4)
      << convertisseur[0];
  const std::string job = ReadHostFile(cups_.JobFile());
  EXPECT_EQ(job, ReadHostFile(root_ + "/root/PNG.eps")) << "the job is the page as converted";
  ASSERT_EQ(job.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u) << job.substr(0, 80);
  int b[4] = {};
  const size_t p = job.find("\n%%BoundingBox:");
  ASSERT_NE(p, std::string::npos);
  ASSERT_EQ(std::sscanf(job.c_str() + p + 15, "%d %d %d %d", &b[0], &b[1], &b[2], &b[3]), 4);
  // The capture's size from its PNG header (width and height, big-endian, at 16 and 20).
  const std::string png = ReadHostFile(root_ + "/root/PNG.png");
  ASSERT_GE(png.size(), 24u);
  auto mot = [&](size_t i) {
    return static_cast<int>(static_cast<unsigned char>(png[i]) << 24 | static_cast<unsigned char>(png[i + 1]) << 16 |
                            static_cast<unsigned char>(png[i + 2]) << 8 | static_cast<unsigned char>(png[i + 3]));
  };
  const int l = mot(16), h = mot(20);
  ASSERT_GT(l, h);
  // Inside the A4 page's margins, touching them on the fitting side, the sides in the ratio of
  // the turned capture (to the bounding box's whole points).
  EXPECT_GE(b[0], marge[0]);
  EXPECT_GE(b[1], marge[3]);
  EXPECT_LE(b[2], 595 - marge[1]);
  EXPECT_LE(b[3], 842 - marge[2]);
  EXPECT_TRUE(b[1] <= marge[3] + 1 || b[0] <= marge[0] + 1) << b[0] << " " << b[1];
  const double largeur = b[2] - b[0], hauteur = b[3] - b[1];
  EXPECT_NEAR(largeur / hauteur, static_cast<double>(h) / l, 2.0 / hauteur) << largeur << "x" << hauteur;
}

// The printer set-up key starts the system's tool, the form keeps being drawn, and the next
// touch closes the tool and draws the form again.
TEST_F(ImpressionE2E, PrinterSetupKeyStartsTheToolAndTheNextTouchClosesIt) {
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 60000)) << prog_.Stderr();
  ASSERT_NO_FATAL_FAILURE(OuvrirFormeExterne());
  const Ctl reglage = Exact(T(&M_Imprimante));
  // Pressed again only when the tool has not started: a press while it runs closes it.
  ASSERT_TRUE(ClickUntil(reglage.CX(), reglage.CY(), [&] { return !Journal("nohup system-config-printer &").empty(); }));
  ASSERT_TRUE(WaitUntil([&] { return Trouver("ctl=", true, T(&M_Lance_Trace)).kind >= 0; }, 20000))
      << "the form is not drawn while the tool runs";
  const size_t avant = Journal("system-config").size();
  ASSERT_TRUE(WaitUntil(
      [&] {
        xh::Click(Injector(), 5, 400);   // any touch
        return WaitUntil([&] { return Journal("system-config").size() > avant; }, 1500);
      },
      20000))
      << "the next touch did not close the tool";
  EXPECT_FALSE(Journal("ps -eH |grep system-config").empty());
  EXPECT_TRUE(WaitUntil([&] { return Trouver("ctl=", true, T(&M_Lance_Trace)).kind >= 0; }, 20000))
      << "the form was not drawn again";
}

}  // namespace

namespace {

// The built-in recorder from the print form: "Start" traces the frozen chart's memory on the
// head with the "Plot in progress" box up, whose "Cancel" ends the trace (the paper stops and the
// head has printed lines).
TEST_F(ImpressionE2E, InternalStartTracesTheMemoryAndTheBoxCancelEndsIt) {
  // The simulated device's start-up wants the recorder's serial number and restart marks.
  ASSERT_TRUE(GiveRestartMarks(root_));
  ASSERT_TRUE(GiveSerialNumber(root_));
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim", "VKR_PAPER_DUMP=/var/log/trace"}));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 60000)) << prog_.Stderr();
  ASSERT_NO_FATAL_FAILURE(OuvrirFormeInterne());
  // "Plot" (its text begins the boundary switch's too: pressed by its exact text).
  Ctl tracer;
  ASSERT_TRUE(WaitUntil([&] { return (tracer = Exact(T(&M_Appel_Tracer2))).kind >= 0; }, 10000))
      << "the form is not on the recorder";
  ASSERT_TRUE(ClickThenUntil(tracer.CX(), tracer.CY(), [&] { return prog_.StatusNumber("etat_tracer") != 0; }))
      << "Plot did not start the trace";

  // The box in the middle of the screen; its "Cancel" button centred, 4.5 text heights below
  // its top edge.
  const int h = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
  ASSERT_GT(h, 0);
  const int x = 1280 / 2, y = (800 - 6 * h) / 2 + 9 * h / 2;
  // The box takes the touches once it is up (a press before would land on the chart).
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("contexte_touche") == cTch_Fenetre; }, 30000))
      << "no plot-in-progress box: contexte_touche=" << prog_.StatusNumber("contexte_touche");
  EXPECT_TRUE(ClickUntil(
      [&](int* px, int* py) {
        *px = x, *py = y;
        return prog_.StatusNumber("contexte_touche") == cTch_Fenetre;
      },
      [&] { return prog_.StatusNumber("etat_tracer") == 0; }))
      << "the box's Cancel did not end the trace";
  Vidage v;
  EXPECT_TRUE(WaitUntil([&] { return Lire(root_ + "/var/log/trace.pbm", &v) && v.largeur > 0; }, 20000))
      << "the head printed nothing";
}

}  // namespace

namespace {

// The form's A4 page: the trace computes the chart as one page of 4,000 points whose rows carry the
// page's own time base. Along its edge every page row sets the ruler dot 2015, each division's row
// pair the whole ruler byte (dots 2009..2015), and the division's time text lies along the paper
// at dots 3..34 beside that row; the paper grid stays on one row pattern, so no other line crosses
// the ruler.
TEST_F(ImpressionE2E, A4PagePrintsFourThousandPointsWithItsTimeBaseRows) {
  ASSERT_TRUE(GiveRestartMarks(root_));
  ASSERT_TRUE(GiveSerialNumber(root_));
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim", "VKR_PAPER_DUMP=/var/log/a4"}));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 60000)) << prog_.Stderr();
  ASSERT_NO_FATAL_FAILURE(OuvrirFormeInterne());
  ASSERT_TRUE(WaitUntil([&] { return Exact(T(&M_PapierA4)).kind >= 0; }, 10000)) << "no A4 box";
  // Ticking the A4 box takes the samples-per-millimetre button off the form; a press is repeated
  // only when the button is still there long after it (a second press would untick the box).
  auto Echelle = [&] {
    for (const Ctl& c : Lignes("ctl=", true))
      if (c.text.find("/mm \xE2\x9F\xBA ") != std::string::npos) return true;
    return false;
  };
  auto A4 = [&] { return !Echelle() && Exact(T(&M_PapierA4)).kind >= 0 && Exact(T(&M_Appel_Tracer2)).kind >= 0; };
  ASSERT_TRUE(PresserCtl([&] { return Echelle() ? Exact(T(&M_PapierA4)) : Ctl{}; }, A4))
      << "the A4 box did not take";
  const Ctl tracer = Exact(T(&M_Appel_Tracer2));
  ASSERT_TRUE(ClickThenUntil(tracer.CX(), tracer.CY(), [&] { return prog_.StatusNumber("etat_tracer") != 0; }))
      << "Plot did not start the trace";
  ASSERT_TRUE(WaitStatus(prog_, "etat_tracer", 0, 400000)) << "the page did not end";
  const std::string dump = root_ + "/var/log/a4.pbm";
  Vidage v;
  ASSERT_TRUE(WaitUntil([&] { return Lire(dump, &v) && v.largeur >= 3999; }, 20000))
      << "no page in the dump: " << v.largeur << " lines";
  ASSERT_EQ(v.hauteur, 2048u);

  size_t regle = 0;
  std::vector<size_t> divisions;   // first line of each row pair with the whole ruler byte
  std::vector<size_t> textes;      // lines with dots in the time texts' dots
  for (size_t x = 0; x < v.largeur; ++x) {
    if (!v.Point(x, 2015)) continue;
    ++regle;
    bool octet = true;
    for (int d = 2009; d <= 2015 && octet; ++d) octet = v.Point(x, d);
    if (octet && (divisions.empty() || x > divisions.back() + 2)) divisions.push_back(x);
    for (int d = 3; d < 35; ++d)
      if (v.Point(x, d)) {
        textes.push_back(x);
        break;
      }
  }
  // The head stops where the finished page set the write index, on row 3,999 (kept as designed):
  // the page's rows 0..3,998 print.
  EXPECT_EQ(regle, 3999u) << "page rows on the paper";
  ASSERT_GE(divisions.size(), 3u);
  // The divisions at one pitch (the first and last may be cut by the page's ends).
  const size_t pas = divisions[2] - divisions[1];
  EXPECT_GT(pas, 20u);
  for (size_t k = 2; k + 1 < divisions.size(); ++k)
    EXPECT_NEAR(static_cast<double>(divisions[k] - divisions[k - 1]), static_cast<double>(pas), 1.0) << k;
  // A time text beside each inner division, and between the first and last divisions none away
  // from every division (a text that would pass a page end is pulled inside it).
  ASSERT_FALSE(textes.empty()) << "no time text on the page";
  auto Pres = [](size_t a, size_t b, size_t ecart) { return a + ecart >= b && a <= b + ecart; };
  for (size_t k = 1; k + 1 < divisions.size(); ++k)
    EXPECT_TRUE(std::any_of(textes.begin(), textes.end(), [&](size_t x) { return Pres(x, divisions[k], 8); }))
        << "no time text at division " << k << " (line " << divisions[k] << ")";
  for (size_t x : textes) {
    if (x < divisions.front() || x > divisions.back()) continue;
    EXPECT_TRUE(std::any_of(divisions.begin(), divisions.end(), [&](size_t d) { return Pres(x, d, pas / 2); }))
        << "text dots at line " << x << " far from any division";
  }
}

}  // namespace

namespace {

// The internal printer's scale button (samples per millimetre and the paper length, joined by the
// long arrow) opens the scale list: its first item, "Cancel", keeps the scale; another item sets
// its scale, which the button then shows and the set-up file keeps.
TEST_F(ImpressionE2E, ScaleListCancelKeepsTheScaleAndAnItemSetsIt) {
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 60000)) << prog_.Stderr();
  ASSERT_NO_FATAL_FAILURE(OuvrirFormeInterne());
  const std::string fleche = " \xE2\x9F\xBA ";
  auto Bouton = [&] {
    for (const Ctl& c : Lignes("ctl=", true))
      if (c.text.find("/mm" + fleche) != std::string::npos) return c;
    return Ctl{};
  };
  auto Echelle = [&] {
    const std::string t = Bouton().text;
    const size_t debut = t.find_first_of("0123456789");
    return debut == std::string::npos ? std::string() : t.substr(debut, t.find("/mm") - debut);
  };
  auto Octet = [&] {
    const std::string f = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
    const size_t o = offsetof(tConfig_7381_1, Echelle_Papier);
    return o < f.size() ? static_cast<int>(static_cast<unsigned char>(f[o])) : -1;
  };
  ASSERT_TRUE(WaitUntil([&] { return Bouton().kind >= 0; }, 10000)) << "no scale button";
  const Ctl b = Bouton();
  EXPECT_EQ(b.text.rfind("\xB6", 0), 0u) << "the text's style marker";
  const std::string longueur = b.text.substr(b.text.find(fleche) + fleche.size());
  EXPECT_TRUE(longueur == "< 1 cm" || longueur == "> 100 m" || longueur.find(" cm") != std::string::npos ||
              longueur.find(" m") != std::string::npos)
      << longueur;

  auto liste = [&] { return prog_.StatusNumbers("liste_radio"); };
  auto ouvrir = [&] {
    return PresserCtl([&] { return Bouton(); }, [&] { return liste().size() == 8; });
  };
  auto choisir = [&](int p) { return ChooseListItem(p); };
  const std::string avant = Echelle();
  ASSERT_FALSE(avant.empty()) << b.text;
  ASSERT_TRUE(ouvrir()) << "no scale list";
  EXPECT_EQ(liste()[3], 14) << "Cancel and the 13 scales";
  ASSERT_TRUE(choisir(0));
  ASSERT_TRUE(WaitUntil([&] { return Bouton().kind >= 0; }, 10000)) << "the form did not come back";
  EXPECT_EQ(Echelle(), avant);

  // Item 5 is the fifth scale, 20 samples a millimetre (item 4, 10, when that is the scale now).
  const int item = avant == "20" ? 4 : 5;
  const std::string voulu = item == 5 ? "20" : "10";
  ASSERT_TRUE(ouvrir());
  ASSERT_TRUE(choisir(item));
  EXPECT_TRUE(WaitUntil([&] { return Echelle() == voulu; }, 10000)) << Bouton().text;
  EXPECT_TRUE(WaitUntil([&] { return Octet() == item - 1; }, 20000)) << "set-up file: " << Octet();
}

}  // namespace
