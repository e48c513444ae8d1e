// The running recorder in each of its eight languages, with the text check on: the touch paths of
// the files of tests/ui/x11/chemins/ are walked from the main page, one test per language walking
// the files in turn (each file in a run of its own from the set-up a first start made, as when it
// is walked alone), every text the toolkit draws into a room is logged with its width, and none may
// be wider than its room; at the paths' named points nothing is drawn just right of a listed
// control. Each file's walk keeps the catalogue objects it drew; once all have run, the objects no
// path drew are reported (msgfit measures those from ui/messages/fields.csv). On the configuration
// page a press on a language of the chooser stores it and the page comes back in it.
//
// A paths file holds one path a line: "name: step; step; ...". Every path starts on the main page.
// Steps:
//   press OBJ[:L][#k] press the control whose text is line L of catalogue object OBJ in the
//                    language shown (from the status file's controls; the k-th of them, -1 the last)
//   presstext T      press the control whose text is T in every language ("NTP")
//   click X Y        a press and release at X,Y (keys and fields the status file does not list)
//   burst N X Y      N presses at X,Y in a row, not waited for one by one (a count of presses)
//   until KEY=VALUE  wait until the status file's KEY reads VALUE, a number or figures with
//                    commas compared whole (the press before is repeated while it does not; a
//                    "press" only while its control is still listed)
//   showing X Y T    wait until the control the status file lists under X,Y shows T (the press
//                    before is repeated while it does not)
//   drawn OBJ:L      wait until the text check logged line L of OBJ in the language shown (once
//                    per run: a page drawn again logs nothing new)
//   settle           wait for two status writes after the last press (a window drawn)
//   fit              nothing is drawn just right of the controls the status file lists
//   shot NAME        keep a screenshot NAME-<language>.png in the test's output folder
//   escape           the Escape key
//   inert            the press before changes nothing on purpose (the dead-control check spares it)
//   open NAME        a double press on the file list's row of NAME, until the page changes
//   file PATH TEXT   a file PATH under the root holding TEXT ("|" a line break), as one put on the
//                    disk over the network
// "@options K1 K2 ..." restarts the program with those option keywords for the paths below it
// (each file starts with its own); "@scene S1; S2; ..." with that scene of the simulated device
// (its statements, one a step). "#" lines are comments. Pages and windows added later get their
// paths in a file of their own.
//
// The walks look as an operator does (support/oeil.h). In French: each press must change something
// (a pixel, a status key, a file; a choice in a list is judged with the press that opened the
// list), and after every step that waits for a state the program's whole redraw must leave the
// screen as it was, the page shows a way back drawn where the status file lists it, the status
// line holds its texts whole and no text on show is drawn over another. In the other languages the
// redraw and way-back checks run after the waiting steps where the page or its window changed.
// The page kinds the checks looked at make the coverage table's check. What the checks find that
// is known and being mended elsewhere is listed in kConnus, which may only shrink.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/varconfbase.h"
#include "support/oeil.h"
#include "support/recorder.h"
#include "support/status_lines.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

std::string Rogner(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  const size_t b = s.find_last_not_of(" \t");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Line `ligne` of the catalogue object named `nom` in language `langue`, as the program holds it.
std::string Texte(const std::string& nom, int ligne, int langue) {
  for (int o = 0; o < NbMessagesLangues; ++o)
    if (nom == NomsDesMessages[o]) {
      ConfBase.Langue = static_cast<char>(langue);
      return POS_MESS_C(TousLesMessages[o], ligne);
    }
  ADD_FAILURE() << "no object " << nom;
  return "";
}

// The lines of every catalogue object in language `langue`, in UTF-8 like the text check's log
// (the compiled slots, English then French in place of a "?").
std::vector<std::pair<std::string, std::string>> LignesObjets(int langue) {
  std::vector<std::pair<std::string, std::string>> out;
  iconv_t cd = iconv_open("UTF-8", langue == 6 ? "ISO-8859-2" : langue == 7 ? "ISO-8859-5" : "ISO-8859-1");
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  for (int o = 0; o < NbMessagesLangues; ++o)
    for (int ligne = 0;; ++ligne) {
      const tMessage* m = TousLesMessages[o];
      int off = 0;
      const char* t = CAL_MESS_NT(m, ligne * cNbLangue + langue, &off, nullptr);
      if (t == nullptr || off >= static_cast<int>(m->Taille)) break;
      if (t[0] == '?') continue;
      std::string u8;
      if (static_cast<unsigned char>(t[0]) == 0xB6) {
        u8 = t + 1;
      } else {
        std::string in = t;
        std::string sortie(in.size() * 3 + 1, '\0');
        char* pi = &in[0];
        char* po = &sortie[0];
        size_t ni = in.size(), no = sortie.size() - 1;
        iconv(cd, &pi, &ni, &po, &no);
        sortie.resize(static_cast<size_t>(po - sortie.data()));
        u8 = sortie;
      }
      out.emplace_back(NomsDesMessages[o], Rogner(u8));
    }
  iconv_close(cd);
  return out;
}

// True when `mot` stands in `texte` as a whole: no letter or digit joined to either end.
bool Contient(const std::string& texte, const std::string& mot) {
  auto lettre = [](unsigned char c) { return std::isalnum(c) || c >= 0x80; };
  for (size_t p = texte.find(mot); p != std::string::npos; p = texte.find(mot, p + 1)) {
    const size_t f = p + mot.size();
    if ((p == 0 || !lettre(static_cast<unsigned char>(texte[p - 1])) || !lettre(static_cast<unsigned char>(mot[0]))) &&
        (f == texte.size() || !lettre(static_cast<unsigned char>(texte[f])) ||
         !lettre(static_cast<unsigned char>(mot.back()))))
      return true;
  }
  return false;
}

// "OBJ:L" or "OBJ" (line 0).
void NomLigne(const std::string& s, std::string* nom, int* ligne) {
  const size_t d = s.find(':');
  *nom = s.substr(0, d);
  *ligne = d == std::string::npos ? 0 : std::atoi(s.c_str() + d + 1);
}

// Findings of the walks' checks already known, each to be mended in a branch of its own: the path
// ("*" any), a step the finding follows (its text, "" any), the check ("redraw", "dead", "way back",
// "answer", "status", "overlap"), a piece of the finding's line ("" any) and the fault; or, for a drawing a
// known fault leaves, the page (type_ihm, -1 any) and the rectangle both screen comparisons leave
// out. The checks skip them; an entry goes when its mend is merged.
struct Connu {
  const char* chemin;
  const char* pas;
  const char* verif;
  const char* motif;
  const char* faute;
  int page;
  Rect zone;
};
const Connu kConnus[] = {
    {"*", "", "", "", "a display form drawn again changes the top bar's edge rows by a shade", 18, {0, 0, 1480, 2}},
    {"*", "", "", "", "a display form drawn again changes the top bar's edge rows by a shade", 18, {0, 70, 1480, 2}},
    {"*", "", "", "", "the configuration page drawn again changes its frame's outline by a shade", 8, {313, 68, 8, 732}},
    {"*", "", "", "", "the configuration page drawn again changes its frame's outline by a shade", 8, {1268, 68, 12, 732}},
    {"*", "", "", "", "the configuration page drawn again changes its frame's outline by a shade", 8, {313, 68, 967, 6}},
    {"*", "", "", "", "the configuration page drawn again changes its frame's outline by a shade", 8, {313, 792, 967, 8}},
    {"calibration types", "", "overlap", "",
     "the calibration page switched to another calibration type draws its table over the previous one's texts", -1,
     {}},
    {"*", "until type_ihm=2", "status", "cut by the status line",
     "on the channel list page the status line's rectangle starts at x 316 while its text stays at x 70", -1, {}},
    {"file recording read back", "", "redraw", "(REAFFICHAGE_TOTAL_FORM_GRAPHIQUE) changed",
     "the file review's header, its length text moved to a second line when the first cannot hold it, is drawn "
     "otherwise by a display form's whole redraw (English, Swedish)",
     -1, {}},
    {"annotation colour in the memory mode", "", "redraw", "(REAFFICHAGE_TOTAL_FORM_GRAPHIQUE) changed",
     "in the memory mode a display form drawn again draws the status text again at another place", -1, {}},
    {"main page", "end", "redraw", "(PAGE_PRINCIPALE) changed",
     "right after the start the top bar's picture keys differ from the main page drawn again", -1, {}},
    {"*", "", "", "", "the main page drawn again changes the top bar's lower edge row by a shade", 29, {0, 69, 1480, 3}},
    {"*", "", "", "", "the configuration page's clock row (milliseconds) is drawn beyond the box the log lists", 8,
     {600, 240, 200, 35}},
};

// The known findings a walk met (printed with its summary: an entry no walk meets any more is
// to be struck).
std::set<std::string> ConnusRencontres;

bool EstConnu(const std::string& chemin, const std::string& pas, const std::string& verif, const std::string& ligne) {
  for (const Connu& c : kConnus)
    if (*c.verif != 0 && (std::string(c.chemin) == "*" || chemin == c.chemin) && verif == c.verif &&
        (*c.pas == 0 || pas.find(c.pas) != std::string::npos) && ligne.find(c.motif) != std::string::npos) {
      ConnusRencontres.insert(c.faute);
      return true;
    }
  return false;
}

struct Chemin {
  std::string nom;
  std::vector<std::string> pas;
  std::string options;   // option file keywords the path needs, one a line
  std::string scene;     // the simulated device's scene the path needs, one line a statement
};

// The paths files, in name order.
std::vector<std::string> FichiersChemins() {
  std::vector<std::string> out;
  const std::filesystem::path d = std::filesystem::path(VKR_SOURCE_DIR) / "tests/ui/x11/chemins";
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(d, ec))
    if (e.path().extension() == ".txt") out.push_back(e.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The files a walk goes through, by name and path: every paths file, or the one file
// VKR_TEXT_PATHS names (to try a new path alone).
std::vector<std::pair<std::string, std::string>> FichiersAParcourir() {
  const char* autre = std::getenv("VKR_TEXT_PATHS");
  if (autre != nullptr && *autre != 0)
    return {{std::filesystem::path(autre).stem().string(), std::string(autre)}};
  std::vector<std::pair<std::string, std::string>> out;
  for (const std::string& f : FichiersChemins())
    out.emplace_back(f, std::string(VKR_SOURCE_DIR) + "/tests/ui/x11/chemins/" + f + ".txt");
  return out;
}

// The paths of one file.
std::vector<Chemin> LireChemins(const std::string& chemin) {
  std::ifstream in(chemin);
  std::vector<Chemin> out;
  std::string l, options, scene;
  while (std::getline(in, l)) {
    if (l.empty() || l[0] == '#') continue;
    if (l.rfind("@options", 0) == 0) {
      std::stringstream o(l.substr(8));
      options.clear();
      for (std::string k; o >> k;) options += k + "\n";
      continue;
    }
    if (l.rfind("@scene", 0) == 0) {
      std::stringstream o(l.substr(6));
      scene.clear();
      for (std::string k; std::getline(o, k, ';');)
        if (!Rogner(k).empty()) scene += Rogner(k) + "\n";
      continue;
    }
    const size_t d = l.find(':');
    if (d == std::string::npos) continue;
    Chemin c{Rogner(l.substr(0, d)), {}, options, scene};
    std::stringstream s(l.substr(d + 1));
    std::string p;
    while (std::getline(s, p, ';'))
      if (!Rogner(p).empty()) c.pas.push_back(Rogner(p));
    out.push_back(c);
  }
  return out;
}

// One line of the text check's log: object:line, language, text, width, room, mark.
struct Trace {
  std::string objet, texte;
  int langue = -1, largeur = 0, place = 0;
  bool trop = false;
};

class TextesLangues : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-textes"; }
  // The program's command-line letters: "DW", or "DWE" with paper emulation (a wider screen).
  virtual std::string Lettres() const { return "DW"; }
  // What names a walk's files of drawn objects and pages beside the file walked: "" in DW.
  std::string Suffixe() const { return Lettres() == "DW" ? "" : "-" + Lettres(); }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveSerialNumber(root_));
    journal_ = root_ + "/var/log/textes.log";
  }
  void TearDown() override {
    RecorderScreenTest::TearDown();
    for (const auto& [cle, modele] : modeles_) RemoveRecorderRoot(modele);
  }

  // A fatal failure since the mark (the start of the file being walked; the whole test outside
  // a language walk): what the file has left to do is not done. With `fatale` false, any failure.
  bool Arret(bool fatale = true) const {
    const ::testing::TestResult* r = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = marqueEchecs_; i < r->total_part_count(); ++i)
      if (fatale ? r->GetTestPartResult(i).fatally_failed() : r->GetTestPartResult(i).failed()) return true;
    return false;
  }

  // The set-up a first start on root_ makes with those option keywords and scene, with the
  // stored language `langue` (byte 1 of the base image), written before the start.
  void PremierDemarrage(int langue, const std::string& options, const std::string& scene) {
    langue_ = langue;
    options_ = options;
    scene_ = scene;
    ASSERT_TRUE(GiveOwnPort(root_, options));
    const std::vector<std::string> env = Environnement(false);
    ASSERT_NO_FATAL_FAILURE(
        ReglerAvantDepart([langue](ReglageImage& r) { r.Base(1, static_cast<char>(langue)); }, Lettres(), env));
  }
  // Starts the program with the stored language `langue` and those option keywords, after a
  // first start made the set-up.
  void Demarrer(int langue, const std::string& options = "CANLIN\nVORIZIVUZOR\n", const std::string& scene = "") {
    PremierDemarrage(langue, options, scene);
    if (Arret()) return;
    ASSERT_TRUE(Lancer(true));
  }
  // The same for one file of a language walk, in a fresh root: the set-up a first start made
  // with those options and scene is kept once and copied for each file that starts with them.
  void DemarrerFichier(int langue, const std::string& options, const std::string& scene) {
    prog_.Stop();
    if (utilise_) {
      RemoveRecorderRoot(root_);
      root_ = NewRecorderRoot(RootTag());
      ASSERT_FALSE(root_.empty());
      ASSERT_TRUE(GiveSerialNumber(root_));
      journal_ = root_ + "/var/log/textes.log";
    }
    utilise_ = true;
    const auto cle = std::make_pair(options, scene);
    auto m = modeles_.find(cle);
    if (m == modeles_.end()) {
      PremierDemarrage(langue, options, scene);
      if (Arret()) return;
      const std::string modele = NewRecorderRoot(RootTag() + "-modele");
      ASSERT_FALSE(modele.empty());
      m = modeles_.emplace(cle, modele).first;
      std::error_code ec;
      std::filesystem::copy(root_, modele,
                            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                            ec);
      ASSERT_FALSE(ec) << ec.message();
    } else {
      std::error_code ec;
      std::filesystem::copy(m->second, root_,
                            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                            ec);
      ASSERT_FALSE(ec) << ec.message();
      langue_ = langue;
      options_ = options;
      scene_ = scene;
      ASSERT_TRUE(GiveOwnPort(root_, options));
    }
    ASSERT_TRUE(Lancer(true));
  }
  // Starts the program on root_ (with the text check when `journal`) and waits for the end of
  // its start-up.
  bool Lancer(bool journal) {
    const auto t0 = std::chrono::steady_clock::now();
    oeil_ = std::make_unique<Oeil>(prog_, Injector(), ScreenW(), ScreenH());
    for (const Connu& c : kConnus)
      if (c.zone.w > 0) oeil_->Ignorer(c.page, c.zone);
    // The paper strip right of the screen scrolls on its own while a trace runs.
    if (ScreenW() > 1280) oeil_->Ignorer(-1, {1280, 0, ScreenW() - 1280, ScreenH()});
    superposes_.clear();
    {
      const char* a = std::getenv("VKR_TEST_ARTIFACTS");
      const std::string d = std::string(a != nullptr && *a != 0 ? a : "/tmp") + "/oeil-" + std::to_string(langue_) + "-" +
                            std::to_string(getpid());
      std::error_code ec;
      std::filesystem::create_directories(d, ec);
      oeil_->Dossier(d);
    }
    OublierJournal();
    const bool ok = prog_.Start(DisplayName(), root_, Lettres(), Environnement(journal)) && WaitStarted(prog_, 90000);
    EXPECT_TRUE(ok) << prog_.Stderr();
    tDemarrages_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return ok;
  }

  // The text log parsed, read on from where the last call stopped: one program appends to it
  // (each start forgets what was read, as a root copied back from its model holds another log).
  const std::vector<Trace>& Journal() const {
    struct stat st {};
    if (::stat(journal_.c_str(), &st) != 0 || st.st_size < journalOctets_ || journal_ != journalLu_) OublierJournal();
    if (st.st_size <= journalOctets_) return traces_;
    journalLu_ = journal_;
    std::ifstream in(journal_, std::ios::binary);
    in.seekg(journalOctets_);
    std::string neuf(static_cast<size_t>(st.st_size - journalOctets_), '\0');
    in.read(&neuf[0], static_cast<std::streamsize>(neuf.size()));
    neuf.resize(static_cast<size_t>(in.gcount()));
    size_t debut = 0;
    // Whole lines only: the program may be writing the last one.
    for (size_t fin; (fin = neuf.find('\n', debut)) != std::string::npos; debut = fin + 1) {
      const size_t ligne = lignesJournal_++;
      std::vector<std::string> c;
      for (size_t a = debut;;) {
        const size_t t = neuf.find('\t', a);
        if (t == std::string::npos || t > fin) {
          c.push_back(neuf.substr(a, fin - a));
          break;
        }
        c.push_back(neuf.substr(a, t - a));
        a = t + 1;
      }
      if (c.size() != 6) continue;
      traces_.push_back({c[0], c[2], std::atoi(c[1].c_str()), std::atoi(c[3].c_str()), std::atoi(c[4].c_str()),
                         c[5] == "OVER"});
      lignesTraces_.push_back(ligne);
    }
    journalOctets_ += static_cast<off_t>(debut);
    return traces_;
  }
  // The traces of the log's lines from line `depuis` on.
  std::vector<Trace> Journal(size_t depuis) const {
    const std::vector<Trace>& t = Journal();
    const auto i = std::lower_bound(lignesTraces_.begin(), lignesTraces_.end(), depuis);
    return {t.begin() + (i - lignesTraces_.begin()), t.end()};
  }
  size_t LignesJournal() const {
    Journal();
    return lignesJournal_;
  }
  void OublierJournal() const {
    traces_.clear();
    lignesTraces_.clear();
    lignesJournal_ = 0;
    journalOctets_ = 0;
  }
  // True once line L of the object was logged in the language shown (the check logs each text
  // once: a page drawn again logs nothing new).
  bool Dessine(const std::string& objetLigne) const {
    for (const Trace& t : Journal())
      if (t.objet == objetLigne && t.langue == langue_) return true;
    return false;
  }
  long long Statut(const char* k) { return prog_.StatusNumber(k); }
  // A status write asked for (VKR_REDRAW_CHECK=1: SIGUSR1) and waited for: it comes at the end of
  // a main-loop pass begun after the call, where the periodic write comes up to 200 ms later.
  bool StatutEcrit() {
    long long n = -1;
    // The key is written once the main loop takes the signal (a signal before would end it).
    if (!WaitUntil([&] { return (n = Statut("statut_demande")) >= 0 || !prog_.Running(); }, 60000) || n < 0 ||
        kill(prog_.proc().pid, SIGUSR1) != 0)
      return false;
    return WaitUntil([&] { return Statut("statut_demande") > n || !prog_.Running(); }, 20000) &&
           Statut("statut_demande") > n;
  }
  // What tells a program that has stopped writing its status from one that does not take input.
  std::string EtatProgramme() {
    std::string r = prog_.Running() ? "running" : "ended";
    const auto kv = prog_.Statut();
    for (const char* k : {"main_passes", "x11_events", "type_ihm", "contexte_touche", "form"})
      r += std::string(", ") + k + "=" + (kv.count(k) ? kv.at(k) : "?");
    return r;
  }

  // A press and release the main loop has taken from the display's queue; the log's mark moves
  // to it.
  void Cliquer(int x, int y) {
    const auto t0 = std::chrono::steady_clock::now();
    marque_ = LignesJournal();
    ++clics_;
    // A status written now gives the count of events read to start from.
    ASSERT_TRUE(StatutEcrit()) << EtatProgramme();
    const long long e0 = Statut("x11_events");
    ASSERT_TRUE(e0 >= 0 && xh::Click(Injector(), x, y));
    ASSERT_TRUE(WaitUntil([&] { return Statut("x11_events") >= e0 + 2; }, 60000))
        << x << "," << y << " not read: " << EtatProgramme();
    tClics_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  // A modal box reads its keys in a loop of its own, which the status file's event count does
  // not see: two status writes after the key instead.
  void Echap() {
    marque_ = LignesJournal();
    ASSERT_TRUE(xh::KeyDown(Injector(), XK_Escape) && xh::KeyUp(Injector(), XK_Escape));
    for (int k = 0; k < 2; ++k) {
      ASSERT_TRUE(StatutEcrit());
    }
  }
  // The control showing line L of the object in the language shown ("OBJ:L#k": the k-th such
  // control in the status file's order, -1 the last); kind -1 when none.
  StatusCtl ControleEcran(const std::string& objetLigneRang, int kind = -1) {
    const size_t d = objetLigneRang.find('#');
    const int rang = d == std::string::npos ? 0 : std::atoi(objetLigneRang.c_str() + d + 1);
    std::string nom;
    int ligne = 0;
    NomLigne(objetLigneRang.substr(0, d), &nom, &ligne);
    const std::string t = Rogner(Texte(nom, ligne, langue_));
    std::vector<StatusCtl> trouves;
    for (const StatusCtl& c : StatusControls(root_))
      if (Rogner(c.text) == t && (kind < 0 || c.kind == kind)) trouves.push_back(c);
    const int n = static_cast<int>(trouves.size());
    const int k = rang < 0 ? n + rang : rang;
    return k >= 0 && k < n ? trouves[static_cast<size_t>(k)] : StatusCtl{};
  }
  // The smallest control the status file lists under the point X,Y (not the window around it);
  // kind -1 when none.
  StatusCtl ControleA(int x, int y) {
    StatusCtl r;
    for (const StatusCtl& c : StatusControls(root_))
      if (x >= c.x && x < c.x + c.l && y >= c.y && y < c.y + c.h && (!r.Found() || c.l * c.h < r.l * r.h)) r = c;
    return r;
  }
  // The control whose text is `texte` in every language ("NTP", "CAL").
  void PresserTexte(const std::string& texte) {
    StatusCtl c;
    ASSERT_TRUE(WaitUntil(
        [&] {
          for (const StatusCtl& k : StatusControls(root_))
            if (Rogner(k.text) == texte) return (c = k).Found();
          return false;
        },
        20000))
        << "no control \"" << texte << "\" on the screen (type_ihm " << Statut("type_ihm") << ")";
    Cliquer(c.CX(), c.CY());
  }
  void Presser(const std::string& objetLigne, int kind = -1) {
    StatusCtl c;
    ASSERT_TRUE(WaitUntil([&] { return (c = ControleEcran(objetLigne, kind)).Found(); }, 20000))
        << "no control " << objetLigne << " on the screen (type_ihm " << Statut("type_ihm") << ")";
    Cliquer(c.CX(), c.CY());
  }

  // Waits for the state a step leads to. The press before it was read by the program (Cliquer
  // waits for that): a state that does not come is a fault, never a press to make again.
  bool Attendre(const std::function<bool()>& done) { return WaitUntil(done, 60000); }

  void PagePrincipale() {
    Cliquer(1200, 35);
    ASSERT_TRUE(Attendre([&] { return Statut("type_ihm") == cIHMMode; })) << ClesPage() << "\n" << prog_.Stderr();
    // A status written on the page, so its controls are the page's.
    ASSERT_TRUE(StatutEcrit());
  }

  // The press before, once its effect was waited for: it changed something, or is marked inert.
  void Juger(const std::string& chemin) {
    if (!yeux_ || oeil_ == nullptr || oeil_->Pression().empty()) return;
    const auto t0 = std::chrono::steady_clock::now();
    const std::string pas = oeil_->Pression();
    const std::string r = oeil_->ApresPression();
    if (!r.empty() && !EstConnu(chemin, pas, "dead", r)) {
      ADD_FAILURE() << chemin << ", language " << langue_ << ": dead control: " << r;
      xvfb_.SaveScreen("oeil-mort-" + std::to_string(langue_) + "-" + std::to_string(++captures_));
    }
    tYeux_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  // After a step that waited for a state: the press before judged, then the whole redraw leaves
  // the screen as it was and a way back is drawn (in French after every such step, in the other
  // languages where the page or its window changed); in French the status line holds its texts
  // whole and no text on show is drawn over another.
  void Regarder(const std::string& chemin, const std::string& pas) {
    if (!yeux_ || oeil_ == nullptr) return;
    Juger(chemin);
    const auto t0 = std::chrono::steady_clock::now();
    const StatusText s = StatusText::OfRoot(root_);
    std::string page;
    for (const char* k : {"type_ihm", "contexte_touche", "form", "onglet", "warning"}) page += s.Value(k) + ";";
    const bool change = page != dernierePage_;
    dernierePage_ = page;
    const std::string cle = CleCouverture(s);
    pagesVues_.insert(cle);
    // The window kinds over it: its key context, the tab shown of a tabbed form, a message box,
    // a help text.
    {
      pagesVues_.insert("touche:" + s.Value("contexte_touche"));
      const std::vector<int> f = s.Numbers("form"), o = s.Numbers("onglet");
      if (!f.empty() && f[0] != 0 && o.size() >= 2 && o[0] > 0)
        pagesVues_.insert("onglet:" + std::to_string(o[0]) + "," + std::to_string(o[1]));
      if (!s.Value("message").empty() && std::atoi(s.Value("contexte_touche").c_str()) == cFenetreUnique)
        pagesVues_.insert("message");
      if (!s.Value("warning").empty()) pagesVues_.insert("aide");
    }
    auto signaler = [&](const std::string& verif, const std::string& r) {
      if (r.empty() || EstConnu(chemin, pas, verif, r)) return;
      ADD_FAILURE() << chemin << ", after \"" << pas << "\", language " << langue_ << ": " << verif << ": " << r;
      xvfb_.SaveScreen("oeil-" + verif + "-" + std::to_string(langue_) + "-" + std::to_string(++captures_));
    };
    if (langue_ == 0 || change) {
      ++redessins_;
      const std::string r = oeil_->Redessin();
      if (r.rfind("no whole redraw for ", 0) == 0)
        sansRedessin_[r.substr(20)].insert(chemin);
      else if (r.rfind("not judged", 0) == 0)
        nonJuges_[chemin + ", after \"" + pas + "\""] = r;
      else
        signaler("redraw", r);
    }
    if (langue_ == 0 || change) {
      StatusCtl ou;
      const std::string r = oeil_->Retour(Retours(), &ou);
      // A page kind whose way back has not been pressed yet in this walk: pressed if the path
      // ends on it (French).
      if (langue_ == 0 && r.empty() && ou.Found() && !repondus_.count(cle) && !aRepondre_.count(cle))
        aRepondre_[cle] = pas_;
      if (r.rfind("no way back listed", 0) == 0) {
        const std::vector<int> f = s.Numbers("form");
        sansRetour_["type_ihm " + s.Value("type_ihm") + ", contexte_touche " + s.Value("contexte_touche") +
                    (f.empty() || f[0] == 0 ? "" : ", form")]
            .insert(chemin + ": " + r.substr(r.find("controls:")));
      } else {
        signaler("way back", r);
      }
    }
    if (langue_ == 0) {
      signaler("status", oeil_->LigneStatus());
      for (const std::string& l : oeil_->Superpositions())
        if (superposes_.insert(l).second) signaler("overlap", l);
    }
    tYeux_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  // The page kind of the coverage table a status write shows: its type_ihm, "+form" with a form
  // open over it.
  static std::string CleCouverture(const StatusText& s) {
    const std::vector<int> f = s.Numbers("form");
    return s.Value("type_ihm") + (f.empty() || f[0] == 0 ? "" : "+form");
  }
  // The texts of the ways back, in the language shown.
  std::vector<std::string> Retours() {
    std::vector<std::string> retours;
    for (const char* o : {"M_Retour", "M_Annuler", "M_Annulation", "M_CANRETOUR", "M_Abort", "M_FonctionQuit"})
      retours.push_back(Rogner(Texte(o, 0, langue_)));
    return retours;
  }
  // The keys of the status file that name the page and what is open over it, and the controls
  // listed on it (a window drawn in the place of another inside the same form, as the trigger
  // page's start window, leaves the keys as they were).
  std::string ClesPage() {
    const StatusText s = StatusText::OfRoot(root_);
    std::string page;
    for (const char* k : {"type_ihm", "contexte_touche", "form", "onglet", "message", "warning"})
      page += std::string(k) + "=" + s.Value(k) + " ";
    page += "controls:";
    for (const StatusCtl& c : StatusControls(s)) page += " \"" + Rogner(c.text) + "\"";
    for (const StatusCtl& c : StatusKeys(s)) page += " \"" + Rogner(c.text) + "\"";
    return page;
  }
  // The way back of the page shown (of kind `cle`) answers: pressed, the page keys change.
  void Repondre(const std::string& chemin, const std::string& cle) {
    StatusCtl ou;
    oeil_->Retour(Retours(), &ou);
    if (!ou.Found()) {
      ADD_FAILURE() << chemin << ": the way back of " << cle << " is gone when pressed again";
      return;
    }
    oeil_->OublierPression();
    const std::string avant = ClesPage();
    Cliquer(ou.CX(), ou.CY());
    if (Arret()) return;
    if (!Attendre([&] { return ClesPage() != avant; })) {
      const std::string r = "\"" + Rogner(ou.text) + "\" pressed on " + cle + " leaves the page keys as they were: " + avant;
      if (!EstConnu(chemin, "end", "answer", r)) {
        ADD_FAILURE() << chemin << ", language " << langue_ << ": way back: " << r;
        xvfb_.SaveScreen("oeil-retour-" + std::to_string(langue_) + "-" + std::to_string(++captures_));
      }
    }
    repondus_.insert(cle);
    repondusFichier_.insert(cle);
  }

  // Before a press: the state it is judged against.
  void AvantPression(const std::string& chemin, const std::string& pas) {
    // What a press does is the same in every language: judged in the French walk.
    if (!yeux_ || oeil_ == nullptr || langue_ != 0) return;
    Juger(chemin);
    const auto t0 = std::chrono::steady_clock::now();
    oeil_->AvantPression(pas);
    tYeux_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }

  void Parcourir(const Chemin& c) {
    SCOPED_TRACE(c.nom);
    PagePrincipale();
    if (Arret()) return;
    if (oeil_ != nullptr) oeil_->OublierPression();
    dernierePage_.clear();
    aRepondre_.clear();
    for (pas_ = 0; pas_ < static_cast<int>(c.pas.size()); ++pas_) {
      const std::string& p = c.pas[static_cast<size_t>(pas_)];
      SCOPED_TRACE(p);
      std::stringstream s(p);
      std::string verbe, a;
      s >> verbe;
      if (verbe == "click" || verbe == "press" || verbe == "presstext" || verbe == "escape" || verbe == "open" ||
          verbe == "burst")
        AvantPression(c.nom, p);
      if (verbe == "click") {
        int x = 0, y = 0;
        s >> x >> y;
        Cliquer(x, y);
      } else if (verbe == "burst") {
        // N presses at one place, one after the other without waiting between them (presses in a
        // row), then all of them read.
        int n = 0, x = 0, y = 0;
        s >> n >> x >> y;
        ASSERT_TRUE(n > 0 && StatutEcrit()) << EtatProgramme();
        const long long e0 = Statut("x11_events");
        for (int k = 0; k < n; ++k) ASSERT_TRUE(xh::Click(Injector(), x, y));
        ASSERT_TRUE(WaitUntil([&] { return Statut("x11_events") >= e0 + 2 * n; }, 60000))
            << n << " presses at " << x << "," << y << " not read: " << EtatProgramme();
      } else if (verbe == "press") {
        s >> a;
        Presser(a);
      } else if (verbe == "presstext") {
        std::getline(s, a);
        a = Rogner(a);
        PresserTexte(a);
      } else if (verbe == "until") {
        s >> a;
        const size_t e = a.find('=');
        ASSERT_NE(e, std::string::npos);
        const std::string cle = a.substr(0, e), valeur = a.substr(e + 1);
        const long long v = std::atoll(valeur.c_str());
        // A value of several figures ("onglet=7,4,4") is compared whole, a single one as a number.
        const bool entier = valeur.find(',') == std::string::npos;
        auto lu = [&] {
          const auto kv = prog_.Statut();
          const auto i = kv.find(cle);
          return i == kv.end() ? std::string() : i->second;
        };
        ASSERT_TRUE(Attendre([&] { return entier ? Statut(cle.c_str()) == v : lu() == valeur; }))
            << "status " << cle << "=" << lu() << "; " << ClesPage();
        ASSERT_TRUE(StatutEcrit());
      } else if (verbe == "showing") {
        int x = 0, y = 0;
        s >> x >> y;
        std::getline(s, a);
        a = Rogner(a);
        ASSERT_TRUE(Attendre([&] { return Rogner(ControleA(x, y).text) == a; }))
            << "the control at " << x << "," << y << " shows \"" << ControleA(x, y).text << "\"; " << ClesPage();
      } else if (verbe == "drawn") {
        s >> a;
        ASSERT_TRUE(Attendre([&] { return Dessine(a); })) << a << " not drawn; " << ClesPage();
        ASSERT_TRUE(StatutEcrit());
      } else if (verbe == "settle") {
        for (int k = 0; k < 2; ++k) {
          ASSERT_TRUE(StatutEcrit());
        }
      } else if (verbe == "fit") {
        RienADroite(c.nom);
      } else if (verbe == "shot") {
        s >> a;
        xvfb_.SaveScreen(a + "-" + std::to_string(langue_));
      } else if (verbe == "escape") {
        Echap();
        // Escape leaves the page the path ends on, and is no control press: whether it changes
        // anything depends on the window it meets (in a single window, a press where the pointer
        // was), so the dead-control check does not judge it.
        if (oeil_ != nullptr) oeil_->OublierPression();
      } else if (verbe == "open") {
        s >> a;
        const long long page = Statut("type_ihm");
        ASSERT_TRUE(OuvrirFichier(a, [&] { return Statut("type_ihm") != page; })) << "the row of " << a;
      } else if (verbe == "file") {
        std::string texte;
        s >> a;
        std::getline(s, texte);
        texte = Rogner(texte);
        std::replace(texte.begin(), texte.end(), '|', '\n');
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(root_ + "/" + a).parent_path(), ec);
        ASSERT_TRUE(WriteHostFile(root_ + "/" + a, texte + "\n")) << a;
      } else if (verbe == "inert") {
        if (oeil_ != nullptr) oeil_->OublierPression();
      } else {
        FAIL() << "unknown step";
      }
      if (Arret()) return;
      if (verbe == "until" || verbe == "drawn" || verbe == "showing" || verbe == "settle" || verbe == "escape")
        Regarder(c.nom, p);
    }
    // The path's last press, and the page it ends on.
    if (yeux_) {
      for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(StatutEcrit());
      }
      Regarder(c.nom, "end");
      if (Arret()) return;
      // The way back of the page the path ends on, when none of its kind has been pressed yet in
      // this walk. Only there: a press that leaves a page in the middle of a path would change
      // what the path's next steps meet, and reaching it again by the path's steps would repeat
      // presses that switch something on and off.
      const std::string fin = CleCouverture(StatusText::OfRoot(root_));
      if (aRepondre_.count(fin) && !repondus_.count(fin)) Repondre(c.nom, fin);
      aRepondre_.clear();
    }
  }

  // The buttons, check boxes and radio rows the status file lists: no text runs over a right
  // edge. A row of the control's middle band where ink reaches both the column just inside its
  // edge and the column just outside (each unlike that column's colour at the control's top)
  // is a text drawn across the edge.
  void RienADroite(const std::string& ou) {
    std::vector<uint32_t>& e = ecranFit_;   // kept: a fresh 4 MB image each time costs its page faults
    const int w = ScreenW();
    ASSERT_TRUE(xh::ReadRegion(Injector(), 0, 0, w, 800, &e));
    auto px = [&](int x, int y) { return e[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; };
    auto ecart = [](uint32_t a, uint32_t b) {
      int d = 0;
      for (int k = 0; k < 24; k += 8)
        d = std::max(d, std::abs(static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF)));
      return d;
    };
    int vus = 0;
    for (const StatusCtl& c : StatusControls(root_)) {
      if (c.kind < 0 || c.kind > 2 || Rogner(c.text).empty() || c.l < 20 || c.h < 10 || c.x + c.l + 4 >= w ||
          c.y + c.h >= 800)
        continue;
      ++vus;
      const int dedans = c.x + c.l - 3, dehors = c.x + c.l + 2;
      const uint32_t fond = px(dedans, c.y + 4), cote = px(dehors, c.y + 4);
      int rangs = 0, premier = -1;
      for (int yy = c.y + c.h / 4; yy <= c.y + 3 * c.h / 4; ++yy)
        if (ecart(px(dedans, yy), fond) > 60 && ecart(px(dehors, yy), cote) > 60) {
          ++rangs;
          if (premier < 0) premier = yy;
        }
      // Something drawn beside the control over its top or bottom quarter too is a neighbour (a
      // scroll arrow, an icon), not its text.
      bool voisin = false;
      for (int yy = c.y + 2; yy < c.y + c.h - 2; ++yy)
        if ((yy < c.y + c.h / 4 || yy > c.y + 3 * c.h / 4) && ecart(px(dehors, yy), cote) > 60) voisin = true;
      // A glyph cut by the edge marks several rows.
      EXPECT_TRUE(voisin || rangs < 3) << ou << ", language " << langue_ << ": text across the right edge of \"" << c.text
                          << "\" (" << c.x << "," << c.y << "," << c.l << "," << c.h << ") from row " << premier;
    }
    EXPECT_GT(vus, 0) << ou << ": no control listed in the status file";
  }

  // The same language with other option keywords or another scene: the text check's log goes on.
  void Redemarrer(const std::string& options, const std::string& scene) {
    prog_.Stop();
    options_ = options;
    scene_ = scene;
    ASSERT_TRUE(GiveOwnPort(root_, options));
    ASSERT_TRUE(Lancer(true));
  }
  // The simulated device with the scene in use, and the text check when `journal`.
  std::vector<std::string> Environnement(bool journal) {
    std::vector<std::string> env = {"VKR_FPGA=sim", "VKR_REDRAW_CHECK=1"};
    if (journal) env.push_back("VKR_TEXT_CHECK=/var/log/textes.log");
    // The box log: what a page draws on its own for the redraw check, and the status-line and
    // overlap checks.
    if (journal && yeux_) env.push_back("VKR_TEXT_BOXES=1");
    if (!scene_.empty()) {
      EXPECT_TRUE(WriteHostFile(root_ + "/root/scene_textes", scene_));
      env.push_back("VKR_SIM_SCENE=/root/scene_textes");
    }
    return env;
  }

  std::string journal_, options_, scene_;
  // The text log as read so far (Journal()).
  mutable std::vector<Trace> traces_;
  mutable std::vector<size_t> lignesTraces_;   // the log's line of each trace
  mutable size_t lignesJournal_ = 0;
  mutable off_t journalOctets_ = 0;
  mutable std::string journalLu_;
  std::vector<uint32_t> ecranFit_;
  int langue_ = 0;
  bool yeux_ = false;   // the walk's checks on (the language walks)
  std::unique_ptr<Oeil> oeil_;
  std::string dernierePage_;
  std::set<std::string> superposes_;   // overlaps reported in this run
  std::map<std::string, std::set<std::string>> sansRedessin_;   // page without a whole redraw -> paths
  std::map<std::string, std::set<std::string>> sansRetour_;     // page without a way back -> paths
  std::map<std::string, std::string> nonJuges_;                 // redraw checks not judged -> why
  std::set<std::string> pagesVues_;   // page kinds the checks looked at ("18", "18+form"), this file
  std::set<std::string> repondus_;    // page kinds whose way back was pressed and answered, this walk
  std::set<std::string> repondusFichier_;   // the same, this file
  std::map<std::string, int> aRepondre_;   // page kinds of this path whose way back is to be pressed -> step
  int pas_ = 0;                       // the step being walked
  double tYeux_ = 0;
  int redessins_ = 0, captures_ = 0;
  size_t marque_ = 0;
  int marqueEchecs_ = 0;
  bool utilise_ = false;   // root_ has had a run
  std::map<std::pair<std::string, std::string>, std::string> modeles_;   // options, scene -> root
  double tDemarrages_ = 0, tClics_ = 0;
  int clics_ = 0;
};

// Where each walk keeps the objects it drew, one name a line, for the coverage check below.
std::string FichierDessines(const std::string& fichier, int langue) {
  const char* a = std::getenv("VKR_TEST_ARTIFACTS");
  const std::string d = std::string(a != nullptr && *a != 0 ? a : "/tmp") + "/textes-parcours";
  std::error_code ec;
  std::filesystem::create_directories(d, ec);
  return d + "/" + fichier + "-" + std::to_string(langue) + ".txt";
}

// Where each walk keeps the page kinds it looked at.
std::string FichierPages(const std::string& fichier, int langue) {
  return FichierDessines(fichier, langue) + ".pages";
}

// The coverage table: every kind of page the program shows (its type_ihm), and the graph page's
// settings forms, each reached by a path of the French walk, whose checks then looked at it. The
// kinds no path reaches yet are listed apart; that list may only shrink.
struct PageTable {
  const char* cle;   // type_ihm, "+form" when a form is open over it
  const char* page;
  bool dwe = false;  // the DWE walk reaches it too
};
const PageTable kPages[] = {
    {"2", "channel list"},
    {"6", "channel window"},
    {"7", "logic channels"},
    {"8", "configuration page and its windows"},
    {"9", "paper page", true},
    {"10", "trigger and record set-up pages"},
    {"11", "script editor"},
    {"18", "graph page (live chart, memory view, file review, XY, FFT)", true},
    {"18+form", "graph page's settings and file forms, measurement window"},
    {"20", "calibration page"},
    {"25", "analysis network window", true},
    {"27", "file manager, set-up save and load"},
    {"28", "text page of channel values"},
    {"29", "main page", true},
    {"30", "script channel choice"},
    {"31", "date and time window"},
    {"32", "text viewer"},
    {"33", "version and options page"},
    {"35", "SENT/PWM page"},
    {"36", "external channels"},
    {"37", "CAN/LIN page"},
    {"38", "CAN settings window"},
    {"39", "LIN window"},
    {"40", "LIN settings window"},
};
const std::vector<std::string> kPagesNonAtteintes = {};
// The kinds whose way back no path has pressed yet: the channel list, the paper page, the text viewer and the
// external channels list none (their way back is the main page's key or a picture key), the
// others no path ends on them yet. May only shrink: the coverage test names those pressed now.
const std::vector<std::string> kSansRetourPresse = {"2", "7", "9", "11", "20", "25", "28", "32", "35", "36", "37"};

// The windows, forms and boxes the program shows over its pages, as the status file names them:
// the key context ("touche:N"), the tab shown of a tabbed form ("onglet:tabs,tab"), a message box
// open ("message"), a help text ("aide"). Those no path is known to reach are listed apart; that
// list may only shrink (the coverage test names those reached now).
const PageTable kFenetres[] = {
    {"touche:1", "the cover page (the start-up's and the idle screen's picture)"},
    {"touche:2", "a page of controls (channel list)"},
    {"touche:3", "a single window over the page (message box, dialog)"},
    {"touche:4", "the name keyboard"},
    {"touche:6", "the graph page's chart over the whole screen"},
    {"touche:7", "the graph page's keys"},
    {"touche:8", "the text page's view"},
    {"touche:11", "a window page (configuration, channel window, analysis windows)"},
    {"touche:12", "a job's window with its abort key (calibration, saving, USB copy)"},
    {"onglet:7,0", "the display form's first tab"},
    {"onglet:7,1", "the display form's second tab"},
    {"onglet:7,2", "the display form's third tab"},
    {"onglet:7,3", "the display form's fourth tab"},
    {"onglet:7,4", "the display form's fifth tab"},
    {"onglet:7,5", "the display form's sixth tab"},
    {"onglet:7,6", "the display form's seventh tab"},
    {"message", "a message box"},
    {"aide", "a help text"},
};
const std::vector<std::string> kFenetresNonAtteintes = {"touche:12"};

// The fields of ui/messages/fields.csv: objects msgfit measures.
std::set<std::string> ObjetsMesures() {
  std::set<std::string> champs;
  std::ifstream f(std::string(VKR_SOURCE_DIR) + "/ui/messages/fields.csv");
  for (std::string l; std::getline(f, l);)
    if (!l.empty() && l[0] != '#') champs.insert(l.substr(0, l.find(',')));
  return champs;
}

// A walk: one language (the first of the pair) over one paths file (the second, its rank in
// FichiersChemins()), each a test of its own so that the walks run side by side.
class TextesLanguesParLangue : public TextesLangues, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  int Langue() const { return GetParam().first; }
  int RangFichier() const { return GetParam().second; }
  // What the walk of the file found: the pages without a whole redraw of their own, the redraws
  // not judged, and the pages without a listed way back.
  void Resumer() {
    std::printf("the checks: %ld captures in %.1f s, %ld status writes asked for in %.1f s, %ld lines of the box log "
                "read in %.1f s\n",
                NbCaptures, TempsCaptures, NbStatuts, TempsStatuts, LignesBoites, TempsBoites);
    for (const auto& [page, chemins] : sansRedessin_) {
      std::string l;
      for (const std::string& c : chemins) l += " [" + c + "]";
      std::printf("no whole redraw for %s:%s\n", page.c_str(), l.c_str());
    }
    for (const auto& [ou, pourquoi] : nonJuges_) std::printf("redraw %s at %s\n", pourquoi.c_str(), ou.c_str());
    for (const std::string& c : ConnusRencontres) std::printf("known finding met: %s\n", c.c_str());
    for (const auto& [page, chemins] : sansRetour_) {
      std::string l;
      for (const std::string& c : chemins) l += " [" + c + "]";
      std::printf("no way back listed on %s:%s\n", page.c_str(), l.c_str());
    }
  }
  // Every path of one file in the language, in a run of its own; no text is wider than its room.
  // A failure ends this file's walk and leaves its objects unwritten; the next file is walked.
  // With `seul`, the path of that name alone.
  void ParcourirFichier(const std::string& fichier, const std::string& chemin, const std::string& seul = "") {
    SCOPED_TRACE("paths file " + fichier);
    marqueEchecs_ = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    const auto t0 = std::chrono::steady_clock::now();
    const double demarrages = tDemarrages_, clics = tClics_;
    const int n = clics_;
    const double yeux = tYeux_;
    const int redessins = redessins_;
    // The eye's checks (a dead press, the whole redraw, the way back, the status line, texts
    // over each other) in French: what a press or a redraw does is the same in every language,
    // and each language's walk is the texts and their room.
    yeux_ = Langue() == 0;
    ParcourirLeFichier(fichier, chemin, seul);
    if (Arret(false)) xvfb_.SaveScreen("textes-" + fichier + "-" + std::to_string(Langue()) + "-failed");
    std::printf("%s, language %d: %.1f s, of which %.1f s starting the program, %.1f s in %d clicks and %.1f s in "
                "the checks (%d redraws)\n",
                fichier.c_str(), Langue(), std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
                tDemarrages_ - demarrages, tClics_ - clics, clics_ - n, tYeux_ - yeux, redessins_ - redessins);
    std::fflush(stdout);
  }

 private:
  void ParcourirLeFichier(const std::string& fichier, const std::string& chemin, const std::string& seul) {
    const std::string sortie = FichierDessines(fichier + Suffixe(), Langue());
    std::remove(sortie.c_str());
    std::remove(FichierPages(fichier + Suffixe(), Langue()).c_str());
    pagesVues_.clear();
    repondusFichier_.clear();
    std::vector<Chemin> chemins = LireChemins(chemin);
    if (!seul.empty())
      chemins.erase(std::remove_if(chemins.begin(), chemins.end(), [&](const Chemin& c) { return c.nom != seul; }),
                    chemins.end());
    ASSERT_FALSE(chemins.empty()) << chemin;
    DemarrerFichier(Langue(), chemins[0].options, chemins[0].scene);
    if (Arret()) return;
    for (const Chemin& c : chemins) {
      if (c.options != options_ || c.scene != scene_) Redemarrer(c.options, c.scene);
      if (Arret()) return;
      Parcourir(c);
      if (Arret()) return;
    }
    std::set<std::string> dessines;
    // Every text drawn: the log names the object a text was taken from, and a text built from an
    // object and figures ("Ratio : 2") by none.
    std::vector<std::string> composes;
    std::string trop;
    int textes = 0;
    for (const Trace& t : Journal()) {
      if (t.langue != langue_) continue;   // the start-up's first texts, before the set-up is read
      ++textes;
      if (t.objet != "-")
        dessines.insert(t.objet.substr(0, t.objet.find(':')));
      else
        composes.push_back(t.texte);
      if (t.trop)
        trop += "  " + t.objet + " \"" + t.texte + "\" " + std::to_string(t.largeur) + " > " +
                std::to_string(t.place) + "\n";
    }
    EXPECT_GT(textes, 20);
    EXPECT_TRUE(trop.empty()) << fichier << ": texts wider than their room in language " << langue_ << ":\n" << trop;
    // An object whose text stands whole in a text built from it was measured in that room too: at
    // any length when it is the whole text, at four bytes at least inside a longer one (so that a
    // unit does not count). A text the log names is credited to that object alone.
    for (const auto& [nom, texte] : LignesObjets(langue_)) {
      if (dessines.count(nom) || texte.empty()) continue;
      for (const std::string& c : composes)
        if (Rogner(c) == texte || (texte.size() >= 4 && Contient(c, texte))) {
          dessines.insert(nom);
          break;
        }
    }
    // A file walked alone counts when it is one of the paths files.
    const char* seulFichier = std::getenv("VKR_TEXT_PATHS");
    if (Arret(false) || (seulFichier != nullptr && *seulFichier != 0 &&
                         std::filesystem::path(seulFichier).parent_path() !=
                             std::filesystem::path(VKR_SOURCE_DIR) / "tests/ui/x11/chemins"))
      return;
    std::ofstream out(sortie + ".part");
    for (const std::string& d : dessines) out << d << "\n";
    out.close();
    std::filesystem::rename(sortie + ".part", sortie);
    // The page kinds the file's walk looked at, for the coverage table's check.
    std::ofstream pages(FichierPages(fichier + Suffixe(), Langue()));
    for (const std::string& p : pagesVues_) pages << p << "\n";
    for (const std::string& p : repondusFichier_) pages << "answered:" << p << "\n";
  }
};

// A language's walk of a paths file; with VKR_TEXT_PATHS, of that file alone (in the first
// file's test of each language).
TEST_P(TextesLanguesParLangue, EveryTextFitsItsRoomOnTheWalkedPages) {
  const std::vector<std::pair<std::string, std::string>> fichiers = FichiersAParcourir();
  if (RangFichier() >= static_cast<int>(fichiers.size())) GTEST_SKIP() << "VKR_TEXT_PATHS names the one file walked";
  const auto& [fichier, chemin] = fichiers[static_cast<size_t>(RangFichier())];
  ParcourirFichier(fichier, chemin);
  Resumer();
}

// Every language over every paths file, named "langue_<language>_<file>".
std::vector<std::pair<int, int>> LanguesEtFichiers() {
  std::vector<std::pair<int, int>> out;
  const int n = static_cast<int>(FichiersChemins().size());
  for (int l = 0; l < cNbLangue; ++l)
    for (int f = 0; f < n; ++f) out.emplace_back(l, f);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Langues, TextesLanguesParLangue, ::testing::ValuesIn(LanguesEtFichiers()),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& i) {
                           return "langue_" + std::to_string(i.param.first) + "_" +
                                  FichiersChemins()[static_cast<size_t>(i.param.second)];
                         });

// With paper emulation ("DWE", a screen of 1480x800 with the paper strip right of it), what it
// changes: the main page, the paper pages and the analysis pages walked in French with every
// check on (the strip, which scrolls on its own, left out of the screen comparisons). Its pages
// are kept apart ("-DWE") for the coverage table.
class TextesLanguesParLangueEnDWE : public TextesLanguesParLangue {
 protected:
  int ScreenW() const override { return 1480; }
  std::string Lettres() const override { return "DWE"; }
};

// The files walked in DWE, and the one path of a file walked alone ("" every path).
const std::pair<const char*, const char*> kCheminsDWE[] = {
    {"10_graphe", "main page"}, {"60_papier", ""}, {"65_papier_declencheur", ""}, {"70_puissance", ""},
    {"75_puissance_pages", ""},
};

TEST_P(TextesLanguesParLangueEnDWE, EveryCheckHoldsOnThePaperAndAnalysisPages) {
  const auto& [fichier, seul] = kCheminsDWE[RangFichier()];
  ParcourirFichier(fichier, std::string(VKR_SOURCE_DIR) + "/tests/ui/x11/chemins/" + fichier + ".txt", seul);
  Resumer();
}

static_assert(std::size(kCheminsDWE) == 5, "one DWE test per file of kCheminsDWE");
INSTANTIATE_TEST_SUITE_P(Papier, TextesLanguesParLangueEnDWE,
                         ::testing::Values(std::pair(0, 0), std::pair(0, 1), std::pair(0, 2), std::pair(0, 3),
                                           std::pair(0, 4)),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& i) {
                           return "dwe_" + std::to_string(i.param.first) + "_" + kCheminsDWE[i.param.second].first;
                         });

// Once every walk has run (CTest orders this test after them): every catalogue object was drawn
// by a path of some file in each language, or has a field in fields.csv that msgfit measures; the
// objects of neither are listed per language and fail the test. A walk that has not passed leaves
// its language unknown, which fails too.
TEST(TextesCouverture, EveryObjectIsDrawnOnAWalkOrHasAField) {
  const std::set<std::string> champs = ObjetsMesures();
  std::string manquent;
  for (int langue = 0; langue < cNbLangue; ++langue) {
    std::set<std::string> dessines;
    bool complet = true;
    for (const std::string& f : FichiersChemins()) {
      std::ifstream in(FichierDessines(f, langue));
      if (!in) {
        manquent += " " + f + "_" + std::to_string(langue);
        complet = false;
        break;
      }
      for (std::string l; std::getline(in, l);) dessines.insert(l);
    }
    if (!complet) continue;
    std::string absents;
    int n = 0, mesures = 0;
    for (int o = 0; o < NbMessagesLangues; ++o) {
      if (dessines.count(NomsDesMessages[o])) continue;
      if (champs.count(NomsDesMessages[o])) {
        ++mesures;
        continue;
      }
      ++n;
      absents += std::string(" ") + NomsDesMessages[o];
    }
    RecordProperty("objects_not_drawn_" + std::to_string(langue), n);
    std::printf("language %d: %zu objects drawn, %d with a field in fields.csv, %d neither:%s\n", langue,
                dessines.size(), mesures, n, absents.c_str());
    EXPECT_EQ(n, 0) << "language " << langue << ": objects neither drawn on a walk nor given a field:" << absents;
  }
  EXPECT_TRUE(manquent.empty()) << "walks that have not passed:" << manquent;
}

// Once the French walk has run: every page kind of the coverage table was looked at by its checks
// on some path, but those listed as not reached yet; a kind listed so and now reached is named too,
// to be struck from the list.
TEST(TextesCouverture, EveryPageOfTheTableIsReachedByAWalk) {
  auto lire = [](const std::string& f, std::set<std::string>* vues) {
    std::ifstream in(FichierPages(f, 0));
    for (std::string l; std::getline(in, l);) vues->insert(l);
    return static_cast<bool>(in.eof());
  };
  std::set<std::string> vues, dwe;
  for (const std::string& f : FichiersChemins()) ASSERT_TRUE(lire(f, &vues)) << "the French walk of " << f << " has not passed";
  for (const auto& [f, seul] : kCheminsDWE) ASSERT_TRUE(lire(std::string(f) + "-DWE", &dwe)) << "the DWE walk of " << f << " has not passed";
  const std::set<std::string> non(kPagesNonAtteintes.begin(), kPagesNonAtteintes.end());
  const std::set<std::string> sansRetour(kSansRetourPresse.begin(), kSansRetourPresse.end());
  // A kind is reached with or without a window of its own open over it ("8", "8+form"); the
  // graph page's forms have a row of their own.
  auto atteinte = [](const std::set<std::string>& v, const std::string& cle) {
    return v.count(cle) > 0 || (cle.find('+') == std::string::npos && cle != "18" && v.count(cle + "+form") > 0);
  };
  for (const PageTable& p : kPages) {
    const std::string cle = p.cle;
    const bool vue = atteinte(vues, cle);
    const bool repondu = atteinte(vues, "answered:" + cle);
    if (non.count(cle)) {
      EXPECT_FALSE(vue) << p.page << " (" << cle << ") is reached now: strike it from the list";
    } else {
      EXPECT_TRUE(vue) << "no path reaches " << p.page << " (type_ihm " << cle << ")";
    }
    if (sansRetour.count(cle)) {
      if (repondu) std::printf("%s (%s) has its way back pressed now: strike it from the list\n", p.page, p.cle);
    } else if (vue) {
      EXPECT_TRUE(repondu) << "the way back of " << p.page << " (type_ihm " << cle << ") was never pressed";
    }
    if (p.dwe) {
      EXPECT_TRUE(atteinte(dwe, cle)) << "the DWE walk does not reach " << p.page << " (type_ihm " << cle << ")";
    }
    std::printf("%-8s %-60s %s%s%s\n", p.cle, p.page, vue ? "reached" : "not reached", repondu ? ", way back answered" : "",
                atteinte(dwe, cle) ? ", in DWE too" : "");
  }
  // The windows, forms and boxes over the pages.
  const std::set<std::string> nonF(kFenetresNonAtteintes.begin(), kFenetresNonAtteintes.end());
  for (const PageTable& p : kFenetres) {
    const bool vue = vues.count(p.cle) > 0;
    if (nonF.count(p.cle)) {
      if (vue) std::printf("%s (%s) is reached now: strike it from the list\n", p.page, p.cle);
    } else {
      EXPECT_TRUE(vue) << "no path reaches " << p.page << " (" << p.cle << ")";
    }
    std::printf("%-12s %-60s %s\n", p.cle, p.page, vue ? "reached" : "not reached");
  }
}

// The language chooser of the configuration page offers the seven languages; a press on one stores
// it and the page is drawn again in it.
TEST_F(TextesLangues, ChoosingALanguageOnTheConfigurationPageSwitchesItsTexts) {
  Demarrer(0);
  if (Arret()) return;
  const char* const noms[] = {"M_Francais", "M_Anglais", "M_Allemand", "M_Espagnol",
                              "M_Italien",  "M_Suedois", "M_Polonais"};
  for (int cible : {6, 1, 2, 3, 4, 5, 0}) {
    SCOPED_TRACE(cible);
    Parcourir({"configuration page", {"press M_ConfigTrace", "until type_ihm=8", "drawn M_Langue:0"}, options_, scene_});
    if (Arret()) return;
    // The language button shows the language in use; its chooser lists the seven.
    Presser(noms[langue_], cControleBouton);
    ASSERT_TRUE(Attendre([&] {
      for (const char* n : noms)
        if (!ControleEcran(n, cControleRadio).Found()) return false;
      return true;
    })) << "the chooser's seven rows";
    const StatusCtl r = ControleEcran(noms[cible], cControleRadio);
    Cliquer(r.x + r.h / 2, r.CY());
    ASSERT_TRUE(WaitUntil(
        [&] {
          const std::string b = ReadHostFile(root_ + "/root/vkr7395/confbase.bin");
          return b.size() > 1 && b[1] == static_cast<char>(cible);
        },
        30000));
    // The page comes back in the new language: its "Language :" row and the language's own
    // name on the button, both logged as that language's objects.
    langue_ = cible;
    ASSERT_TRUE(WaitUntil([&] { return Dessine("M_Langue:0") && Dessine(std::string(noms[cible]) + ":0"); }, 30000));
    ASSERT_TRUE(WaitUntil([&] { return ControleEcran(noms[cible], cControleBouton).Found(); }, 30000));
    for (const Trace& t : Journal(marque_)) {
      if (t.objet != "-" && t.objet.rfind("M_Langue", 0) == 0) {
        EXPECT_EQ(t.langue, cible) << t.objet;
      }
    }
  }
}

}  // namespace
