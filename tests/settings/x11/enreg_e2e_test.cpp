// The running recorder's record set-up window on a private Xvfb with the simulated FPGA: opened
// from the main page's memory-mode and "Trigger" buttons, its frame and sections; the memory
// blocks stepped to their bound and the start kind chosen on the start page, each in the set-up
// file as soon as the screen shows it (kill -9 right after) and still there after the restart,
// where the window shows the mode again; the start page's "Return" back to the window; changes
// refused while a recording runs; program key 24's menu page; the paper-length stop within its
// bounds; the file name typed on the keyboard, cleaned, with its generation byte kept.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <signal.h>

#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/type_7381_1.h"
#include "core/varconfbase.h"
#include "display/bornes.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "support/client_tcp.h"
#include "support/recorder.h"
#include "support/status_lines.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

using Ctl = StatusCtl;

// A text of the catalogue in the recorder's language (French, the default of a fresh root).
std::string T(const tMessage* m, int line = 0) {
  ConfBase.Langue = 0;
  return POS_MESS_C(m, line);
}

class EnregE2E : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-enreg"; }

  void Demarrer() {
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim"}));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  }
  std::vector<Ctl> Controles() const {
    return StatusControls(root_);
  }
  // The first control whose text starts with t (kind -1 when none).
  Ctl Trouver(const std::string& t, int kind = -1) const { return FindControl(root_, t, kind); }
  int OctetConfig(size_t offset) const {
    const std::string f = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
    return offset < f.size() ? static_cast<unsigned char>(f[offset]) : -1;
  }
  // Main page by the base bar's key, then its "Trigger" button (or a mode button, which opens
  // the window in its mode) until the window is up.
  void PagePrincipale() {
    ASSERT_TRUE(ClickUntil(1170, 35, [&] { return prog_.StatusNumber("type_ihm") == cIHMMode; })) << prog_.Stderr();
  }
  void OuvrirFenetre(const tMessage* bouton = &M_ModeDeclencheur) {
    PagePrincipale();
    // The window takes a while to draw on a loaded machine: a press sent again too soon lands on
    // the page it leaves.
    ASSERT_TRUE(Presser(T(bouton), [&] { return prog_.StatusNumber("type_ihm") == cIHMDeclench; }))
        << prog_.Stderr();
    ASSERT_TRUE(WaitUntil([&] { return Trouver(T(&M_Decl_Depart)).kind >= 0; }, 10000));
    h_ = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    fin_ = static_cast<int>(prog_.StatusNumber("fin_status_y"));
  }
  // Presses the upper (+) or lower (-) square of an increment field until its text reads want,
  // each press once the field shows the step of the one before.
  void PasJusqua(int sens, const std::string& want) {
    ASSERT_TRUE(Pas([&] { return Trouver("", 4); }, sens, [&] { return Trouver("", 4).text; }, want))
        << Trouver("", 4).text;
  }
  // The place of a press on the + (sens > 0) or - square of an increment field.
  static int XPas(const Ctl& c, int sens) { return sens > 0 ? c.x + c.l - c.h / 2 : c.x + c.l - 3 * c.h / 2; }
  // Steps the increment field champ() gives until lire() reads fin; a press is sent once the
  // one before has changed what lire() reads (or did nothing for a while: a lost press).
  bool Pas(const std::function<Ctl()>& champ, int sens, const std::function<std::string()>& lire,
           const std::string& fin) {
    return WaitUntil(
        [&] {
          const std::string avant = lire();
          if (avant == fin) return true;
          const bool lu = SendAndWaitRead(prog_, [&] {
            const Ctl c = champ();
            return c.kind >= 0 && lire() == avant && xh::Click(Injector(), XPas(c, sens), c.CY());
          });
          if (lu) WaitUntil([&] { return lire() != avant; }, 10000);
          return false;
        },
        240000);
  }
  // Clicks the control ou() gives, at its centre or dx pixels right of its left edge, until
  // fait() holds: each click read by the program and given time to show before another is made.
  bool Jusqua(const std::function<Ctl()>& ou, const std::function<bool()>& fait, int dx = -1) {
    return ClickUntil(
        [&](int* x, int* y) {
          const Ctl c = ou();
          *x = dx >= 0 ? c.x + dx : c.CX(), *y = c.CY();
          return c.kind >= 0;
        },
        fait);
  }
  uint32_t Ecran(int x, int y) {
    uint32_t rgb = 0;
    EXPECT_TRUE(xh::ReadPixel(Injector(), x, y, &rgb));
    return rgb;
  }
  std::string Config() const { return ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf"); }
  int32_t Mot(size_t offset) const {
    const std::string c = Config();
    int32_t v = -1;
    if (c.size() >= offset + 4) std::memcpy(&v, c.data() + offset, 4);
    return v;
  }
  // Presses the control whose text starts with t until done() holds.
  bool Presser(const std::string& t, const std::function<bool()>& done, int kind = -1) {
    return Jusqua([&] { return Trouver(t, kind); }, done);
  }
  // The open choice list: columns, items per column, row height, items, item area x, y, l, h.
  std::vector<int> Liste() const { return prog_.StatusNumbers("liste_radio"); }
  bool ListeOuverte() const { return Liste().size() == 8; }
  // The centre of item p of the open list (column by column).
  std::pair<int, int> Item(int p) const {
    const std::vector<int> l = Liste();
    const int col = p / l[1], rang = p % l[1];
    return {l[4] + (2 * col + 1) * l[6] / (2 * l[0]), l[5] + rang * l[2] + l[2] / 2};
  }
  // The place of item p while the list is open, for ClickUntil.
  std::function<bool(int*, int*)> ItemDe(int p) const {
    return [this, p](int* x, int* y) {
      if (!ListeOuverte()) return false;
      std::tie(*x, *y) = Item(p);
      return true;
    };
  }
  // One press, as a finger gives it: the button goes down once the program has read the input
  // before it, and up once it has read the press (presses back to back would be taken as one,
  // and a press already released when the loop looks at it may be missed on a loaded machine).
  bool Clic(int x, int y) {
    if (!xh::MovePointer(Injector(), x, y)) return false;
    return SendAndWaitRead(prog_, [&] { return xh::PressButton(Injector(), 1); }, 1) &&
           SendAndWaitRead(prog_, [&] { return xh::ReleaseButton(Injector(), 1); }, 1);
  }
  // The set-up window's keypad dialogs: presses the key whose text is k once and waits until the
  // number being typed starts with attendu.
  bool Touche(const std::string& k, const std::string& attendu) {
    Ctl t;
    for (const Ctl& c : Controles())
      if (c.text == k) t = c;
    if (t.kind < 0 || !Clic(t.CX(), t.CY())) return false;
    return WaitUntil([&] { return Saisie().substr(0, attendu.size()) == attendu; }, 60000);
  }
  std::string Saisie() {
    const std::string v = prog_.Statut()["resul_num"];
    return v.size() >= 2 ? v.substr(1, v.size() - 2) : std::string();
  }
  // Opens the choice list of the button whose text starts with t and presses its item p, each
  // press taken by the program before the next (a press repeated while the list opens lands
  // outside it and cancels it), until the list has closed and fait() holds.
  bool Choisir(const std::string& t, int p, const std::function<bool()>& fait) {
    return WaitUntil(
        [&] {
          if (fait() && !ListeOuverte()) return true;
          if (!ListeOuverte()) {
            const Ctl b = Trouver(t, cControleBouton);
            if (b.kind < 0 || !Clic(b.CX(), b.CY())) return false;
            if (!WaitUntil([&] { return ListeOuverte(); }, 10000)) return false;
          }
          const auto [x, y] = Item(p);
          if (!Clic(x, y)) return false;
          return WaitUntil([&] { return fait() && !ListeOuverte(); }, 10000);
        },
        60000);
  }
  // Presses the radio button whose text starts with t until fait() holds.
  bool Radio(const std::string& t, const std::function<bool()>& fait) {
    return Jusqua([&] { return Trouver(t, cControleRadio); }, fait, 8);
  }
  void Tuer() {
    kill(prog_.proc().pid, SIGKILL);
    ASSERT_TRUE(prog_.Wait(10000));
  }
  int h_ = 0, fin_ = 0;
};

TEST_F(EnregE2E, MemoryBlocksAndTheModeSurviveAKill) {
  Demarrer();
  OuvrirFenetre(&M_ModeMemoire);
  ASSERT_TRUE(WaitUntil([&] { return OctetConfig(offsetof(tConfig_7381_1, ModeAcqui)) == 1; }, 10000));
  xvfb_.SaveScreen("enreg-setup");
  // The window from a quarter of the screen less 5 pixels: its white body in the left margin.
  const int x0 = 1280 / 4 - 5;
  const uint32_t fond = Ecran(x0 + 3, fin_ + 6 * h_);
  for (int k : {0, 8, 16}) EXPECT_GE((fond >> k) & 0xFF, 0xF8u) << xh::FormatRgb(fond);
  EXPECT_GE(Trouver(T(&M_Decl_Depart)).x, x0);
  // A fresh memory set-up starts automatically: no stop section at all.
  EXPECT_LT(Trouver(T(&M_Decl_Arret)).kind, 0);
  // "# blocks": up to 128, where a further + changes nothing.
  const size_t champ = offsetof(tConfig_7381_1, NbBanque);
  PasJusqua(1, "128");
  const Ctl blocs = Trouver("128", 4);
  ASSERT_TRUE(Clic(XPas(blocs, +1), blocs.CY()));
  ASSERT_TRUE(WaitUntil([&] { return OctetConfig(champ) == 7; }, 10000));
  xvfb_.SaveScreen("enreg-blocks-128");
  kill(prog_.proc().pid, SIGKILL);
  ASSERT_TRUE(prog_.Wait(10000));
  EXPECT_EQ(OctetConfig(champ), 7) << "not in the set-up file";
  Demarrer();
  EXPECT_EQ(OctetConfig(champ), 7) << "lost at the restart";
  // The window opened again by "Trigger" is in memory mode with its 128 blocks, without the
  // paper mode's section.
  OuvrirFenetre();
  EXPECT_TRUE(WaitUntil([&] { return Trouver("128", cControleIncInteger).kind >= 0; }, 10000));
  EXPECT_LT(Trouver(T(&M_ModeFt, 0)).kind, 0) << "paper mode shown";
  EXPECT_EQ(OctetConfig(offsetof(tConfig_7381_1, ModeAcqui)), 1);
  EXPECT_EQ(OctetConfig(champ), 7);
  // No set-up reset at the restart (it copies the set-up aside as SetupError files).
  for (const auto& e : std::filesystem::directory_iterator(root_ + "/var/ftp/HD")) {
    EXPECT_EQ(e.path().filename().string().rfind("SetupError", 0), std::string::npos) << e.path();
  }
}

TEST_F(EnregE2E, StartKindChosenOnTheStartPage) {
  Demarrer();
  OuvrirFenetre();
  const size_t type = offsetof(tConfig_7381_1, TrigDepart) + offsetof(tTrig_7381_1, Type);
  ASSERT_TRUE(ClickUntil(
      [&](int* x, int* y) {
        const Ctl s = Trouver(T(&M_Decl_Depart));
        *x = s.CX(), *y = s.CY();
        return s.kind >= 0;
      },
      [&] { return Trouver(T(&M_TriggerDeclench)).kind >= 0; }));
  // "Trigger:" shows the editor under the kinds at once.
  ASSERT_TRUE(Radio(T(&M_TriggerDeclench), [&] { return Trouver(T(&M_Trig_Voie_Analogique)).kind >= 0; }));
  EXPECT_EQ(Trouver(T(&M_Trig_Voie_Glich)).kind >= 0, true) << "the glitch option is on by default";
  xvfb_.SaveScreen("enreg-start-trigger");
  kill(prog_.proc().pid, SIGKILL);
  ASSERT_TRUE(prog_.Wait(10000));
  EXPECT_EQ(OctetConfig(type), 1);
  Demarrer();
  EXPECT_EQ(OctetConfig(type), 1) << "lost at the restart";
  // "Return" leaves the page for the record set-up window.
  OuvrirFenetre();
  const Ctl s = Trouver(T(&M_Decl_Depart));
  ASSERT_TRUE(ClickUntil(s.CX(), s.CY(), [&] { return Trouver(T(&M_Retour)).kind >= 0; }));
  ASSERT_TRUE(ClickUntil(
      [&](int* x, int* y) {
        const Ctl r = Trouver(T(&M_Retour));
        *x = r.CX(), *y = r.CY();
        return r.kind >= 0;
      },
      [&] { return Trouver(T(&M_Retour)).kind < 0 && Trouver(T(&M_Decl_Depart)).kind >= 0; }));
  EXPECT_EQ(prog_.StatusNumber("type_ihm"), cIHMDeclench);
}

TEST_F(EnregE2E, ChangesAreRefusedWhileARecordingRuns) {
  Demarrer();
  // File mode from its main-page button, then the main page's record key.
  OuvrirFenetre(&M_Fichier);
  ASSERT_TRUE(WaitUntil([&] { return OctetConfig(offsetof(tConfig_7381_1, ModeFichier)) == 1; }, 10000));
  PagePrincipale();
  auto appuyer = [&](const std::string& texte, const std::function<bool()>& fait) { return Presser(texte, fait); };
  ASSERT_TRUE(appuyer(T(&M_Enreg), [&] { return prog_.StatusNumber("acquis_trans") > 0; })) << "no recording";
  // The main-page key, then "Trigger": the window in file mode while it records.
  OuvrirFenetre();
  const size_t titre = offsetof(tConfig_7381_1, Titre_Fichier);
  const int avant = OctetConfig(titre);
  Ctl boite;
  ASSERT_TRUE(WaitUntil([&] { return (boite = Trouver(T(&M_TitreFichier))).kind >= 0; }, 10000));
  // While it records, the title box, the automatic-name button and the blocks do nothing: the
  // set-up file stays byte-identical (one press brings the notice, the next takes it away).
  const std::string image = Config();
  for (int k = 0; k < 4; ++k) {
    ASSERT_TRUE(Clic(boite.x + 8, boite.CY()));
    EXPECT_FALSE(WaitUntil([&] { return OctetConfig(titre) != avant; }, 1000));
  }
  Ctl a;
  for (const Ctl& k : Controles())
    if (k.text == "A" && k.kind == cControleBouton) a = k;
  if (a.kind >= 0) {
    ASSERT_TRUE(Clic(a.CX(), a.CY()));
    EXPECT_FALSE(WaitUntil([&] { return Config() != image; }, 1000));
  }
  // Leaving for the start page still works (nothing changes); its start kinds are refused too.
  ASSERT_TRUE(appuyer(T(&M_Decl_Depart), [&] { return Trouver(T(&M_TriggerDeclench)).kind >= 0; }));
  const size_t type = offsetof(tConfig_7381_1, TrigDepart) + offsetof(tTrig_7381_1, Type);
  const int genre = OctetConfig(type);
  for (const tMessage* m : {&M_TriggerDeclench, &M_TriggerManuel, &M_TriggerDeclench}) {
    const Ctl r = Trouver(T(m));
    ASSERT_GE(r.kind, 0);
    ASSERT_TRUE(Clic(r.x + 8, r.CY()));
    EXPECT_FALSE(WaitUntil([&] { return OctetConfig(type) != genre; }, 1000));
  }
  xvfb_.SaveScreen("enreg-guard");
  EXPECT_EQ(Config(), image) << "the set-up changed under a running recording";
  EXPECT_GT(prog_.StatusNumber("acquis_trans"), 0) << "the recording ended during the checks";
}

TEST_F(EnregE2E, ProgramKey24OpensTheRecordMenuPage) {
  Demarrer();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
  // Ctrl-X gives the code 24 on the graph page.
  // Two key presses reach the program (the window takes no key releases).
  ASSERT_TRUE(PressUntilTaken(
      [&] {
        return SendAndWaitRead(prog_, [&] {
          return xh::KeyDown(Injector(), XK_Control_L) && xh::TapKeysym(Injector(), XK_x) &&
                 xh::KeyUp(Injector(), XK_Control_L);
        });
      },
      [&] { return prog_.StatusNumber("type_ihm") == cIHMDeclench; }))
      << prog_.Stderr();
  xvfb_.SaveScreen("enreg-menu-page");
  // The menu page, not the set-up window: none of the window's sections.
  EXPECT_LT(Trouver(T(&M_Decl_Depart)).kind, 0);
}

TEST_F(EnregE2E, PaperLengthStopStaysWithin1To50) {
  Demarrer();
  OuvrirFenetre(&M_Mode);
  ASSERT_TRUE(WaitUntil([&] { return OctetConfig(offsetof(tConfig_7381_1, ModeAcqui)) == 0; }, 10000));
  // "Stop" opens the stop page; its "Paper Length" kind shows the length field.
  ASSERT_TRUE(Presser(T(&M_Decl_Arret), [&] { return Trouver(T(&M_LongueurPapier)).kind >= 0; }));
  const size_t type = offsetof(tConfig_7381_1, TrigArret) + offsetof(tTrig_7381_1, Type);
  const size_t longueur = offsetof(tConfig_7381_1, TrigArret) + offsetof(tTrig_7381_1, DeclLongueurPapier);
  ASSERT_TRUE(Jusqua([&] { return Trouver(T(&M_LongueurPapier)); },
                     [&] { return OctetConfig(type) == 3 && Trouver("", cControleIncInteger).kind >= 0; }, 8));
  // Steps the field one press at a time until the stored length reads `fin`, then once more,
  // read by the program: the field stops at its bounds.
  auto pas = [&](int sens, int fin) {
    const auto champ = [&] { return Trouver("", cControleIncInteger); };
    ASSERT_TRUE(Pas(champ, sens, [&] { return std::to_string(OctetConfig(longueur)); }, std::to_string(fin)))
        << OctetConfig(longueur);
    ASSERT_TRUE(SendAndWaitRead(prog_, [&] {
      const Ctl c = champ();
      return c.kind >= 0 && xh::Click(Injector(), XPas(c, sens), c.CY());
    }));
    EXPECT_FALSE(WaitUntil([&] { return OctetConfig(longueur) != fin; }, 1500));
    char texte[16];
    std::snprintf(texte, sizeof texte, "%3d0", fin);
    EXPECT_TRUE(WaitUntil([&] { return Trouver(texte, cControleIncInteger).kind >= 0; }, 5000)) << texte;
  };
  pas(+1, 50);
  xvfb_.SaveScreen("enreg-paper-length-50");
  kill(prog_.proc().pid, SIGKILL);
  ASSERT_TRUE(prog_.Wait(10000));
  EXPECT_EQ(OctetConfig(longueur), 50);
  Demarrer();
  EXPECT_EQ(OctetConfig(longueur), 50) << "lost at the restart";
  EXPECT_EQ(OctetConfig(type), 3);
  OuvrirFenetre();
  ASSERT_TRUE(Presser(T(&M_Decl_Arret), [&] { return Trouver("", cControleIncInteger).kind >= 0; }));
  EXPECT_GE(Trouver(" 500", cControleIncInteger).kind, 0) << "the page shows the kept length";
  pas(-1, 1);
  xvfb_.SaveScreen("enreg-paper-length-1");
}

TEST_F(EnregE2E, TypedFileNameIsCleanedAndKeepsItsGenerationByte) {
  Demarrer();
  OuvrirFenetre(&M_Fichier);
  ASSERT_TRUE(WaitUntil([&] { return OctetConfig(offsetof(tConfig_7381_1, ModeFichier)) == 1; }, 10000));
  const size_t nom = offsetof(tConfig_7381_1, NomFicAuto);
  const int generation = OctetConfig(nom + 23);
  // The name being typed and its edit position, from the status file ("" and -1 without one).
  auto champ = [&](int* position) {
    const auto st = prog_.Statut();
    const auto it = st.find("nom");
    *position = -1;
    if (it == st.end()) return std::string();
    *position = std::atoi(it->second.c_str());
    const size_t a = it->second.find('[');
    return a == std::string::npos ? std::string() : it->second.substr(a + 1, it->second.size() - a - 2);
  };
  int pos = -1;
  // The name button opens the keyboard on the name.
  ASSERT_TRUE(ClickUntil(
      [&](int* x, int* y) {
        const Ctl b = Trouver("File_Record");
        *x = b.CX(), *y = b.CY();
        return b.kind >= 0;
      },
      [&] { return champ(&pos).size() == 22; }));
  // Delete empties it from the start, one key at a time.
  for (int k = 0; k < 22 && champ(&pos) != std::string(22, ' '); ++k) {
    const std::string avant = champ(&pos);
    ASSERT_TRUE(xh::TapKeysym(Injector(), XK_Delete));
    ASSERT_TRUE(WaitUntil([&] { return champ(&pos) != avant; }, 20000)) << avant;
  }
  ASSERT_EQ(champ(&pos), std::string(22, ' '));
  const std::string tape = "essai/1";
  for (size_t i = 0; i < tape.size(); ++i) {
    ASSERT_TRUE(xh::TypeText(Injector(), tape.substr(i, 1)));
    ASSERT_TRUE(WaitUntil([&] { return champ(&pos).size() == 22 && pos == static_cast<int>(i + 1); }, 20000))
        << "key " << i;
  }
  ASSERT_TRUE(xh::TapKeysym(Injector(), XK_Return));
  auto stocke = [&] {
    const std::string c = Config();
    return c.size() > nom + 24 ? std::string(c.data() + nom, 24) : std::string();
  };
  std::string attendu("essai_1", 7);
  attendu.resize(23, '\0');
  ASSERT_TRUE(WaitUntil([&] { return stocke().substr(0, 23) == attendu; }, 20000));
  EXPECT_EQ(OctetConfig(nom + 23), generation) << "the generation byte was overwritten";
  EXPECT_TRUE(WaitUntil([&] { return Trouver("essai_1000X").kind >= 0; }, 10000)) << "the name button";
  xvfb_.SaveScreen("enreg-file-name");
  kill(prog_.proc().pid, SIGKILL);
  ASSERT_TRUE(prog_.Wait(10000));
  EXPECT_EQ(stocke().substr(0, 23), attendu);
  Demarrer();
  EXPECT_EQ(stocke().substr(0, 23), attendu) << "lost at the restart";
  EXPECT_EQ(OctetConfig(nom + 23), generation);
}

// In file mode the file's section is wider than in memory mode: the secondary file's frame and
// its check box stand right of it, clear of the file name's key; no two controls overlap.
TEST_F(EnregE2E, FileModeSectionsDoNotOverlap) {
  Demarrer();
  OuvrirFenetre(&M_Fichier);
  ASSERT_TRUE(WaitUntil([&] { return OctetConfig(offsetof(tConfig_7381_1, ModeFichier)) == 1; }, 10000));
  ASSERT_TRUE(WaitUntil([&] { return Trouver(T(&M_FichierZudazi)).kind >= 0; }, 10000));
  std::vector<Ctl> c;
  for (const Ctl& k : StatusControls(root_))
    if (k.l < 600) c.push_back(k);   // the catches of presses on a whole area aside
  for (size_t i = 0; i < c.size(); ++i)
    for (size_t j = i + 1; j < c.size(); ++j) {
      const Ctl& a = c[i];
      const Ctl& b = c[j];
      EXPECT_FALSE(a.x < b.x + b.l && b.x < a.x + a.l && a.y < b.y + b.h && b.y < a.y + a.h)
          << "\"" << a.text << "\" " << a.x << "," << a.y << "," << a.l << "," << a.h << " over \"" << b.text
          << "\" " << b.x << "," << b.y << "," << b.l << "," << b.h;
    }
  // The secondary file's frame starts a character height left of its check box: every control
  // that starts left of the frame (the file name's section) ends before it.
  const Ctl secondaire = Trouver(T(&M_FichierZudazi));
  const int cadre = secondaire.x - static_cast<int>(prog_.StatusNumber("hauteur_carac"));
  for (const Ctl& k : c)
    if (k.x < cadre && k.y < secondaire.y + 8 * secondaire.h)
      EXPECT_LE(k.x + k.l, cadre) << "\"" << k.text << "\" " << k.x << "," << k.y << "," << k.l << "," << k.h
                                  << " runs into the secondary file's frame at x " << cadre;
}

// In memory mode the window's bottom panel shows what the set-up records: the channels, the
// samples per channel, the acquisition's duration (ink in its text lines, on the screen).
TEST_F(EnregE2E, MemoryModeShowsTheBlockLengthAndDurationAtTheBottom) {
  Demarrer();
  OuvrirFenetre(&M_ModeMemoire);
  ASSERT_TRUE(WaitUntil([&] { return OctetConfig(offsetof(tConfig_7381_1, ModeAcqui)) == 1; }, 10000));
  ASSERT_TRUE(WaitUntil([&] { return Trouver(T(&M_Decl_Depart)).kind >= 0; }, 10000));
  // The panel: the bottom 8 text lines right of the screen's left quarter; the length and the
  // duration stand on its sixth and seventh lines, from its left edge.
  const int x0 = 1280 / 4 - 5, y0 = 800 - 8 * h_;
  std::vector<uint32_t> v;
  const int l = 300, y = y0 + 5 * h_, hh = 2 * h_;
  ASSERT_TRUE(WaitUntil(
      [&] {
        v.clear();
        if (!xh::ReadRegion(Injector(), x0 + 6, y, l, hh, &v)) return false;
        const uint32_t fond = v.back() & 0xFFFFFF;
        int encre = 0;
        for (uint32_t p : v) {
          p &= 0xFFFFFF;
          for (int k = 0; k < 24; k += 8)
            if (std::abs(static_cast<int>((p >> k) & 0xFF) - static_cast<int>((fond >> k) & 0xFF)) > 60) {
              ++encre;
              break;
            }
        }
        return encre > 100;
      },
      20000));
}

TEST_F(EnregE2E, FileLengthDialogTakesFiveDigitsAUnitAndConfirm) {
  Demarrer();
  OuvrirFenetre(&M_Fichier);
  ASSERT_TRUE(WaitUntil([&] { return OctetConfig(offsetof(tConfig_7381_1, ModeFichier)) == 1; }, 10000));
  auto exact = [&](const std::string& t) {
    for (const Ctl& c : Controles())
      if (c.text == t) return c;
    return Ctl{};
  };
  auto saisie = [&] {
    const std::string v = prog_.Statut()["resul_num"];
    return v.size() >= 2 ? v.substr(1, v.size() - 2) : std::string();
  };
  // The file-length button, right of its label, opens the dialog.
  ASSERT_TRUE(ClickUntil(
      [&](int* x, int* y) {
        const Ctl l = Trouver(T(&M_Illimite));
        *x = l.CX(), *y = l.CY();
        return l.kind >= 0;
      },
      [&] { return Trouver(T(&M_Valid)).kind >= 0; }));
  // Keys 1 to 5, each waited for in the typed number; a sixth replaces the last.
  const std::string touches = "123456";
  for (size_t i = 0; i < touches.size(); ++i) {
    const std::string attendu = i < 5 ? touches.substr(0, i + 1) : "12346";
    const Ctl k = exact(touches.substr(i, 1));
    ASSERT_GE(k.kind, 0) << touches[i];
    ASSERT_TRUE(PressUntilTaken([&] { return Clic(k.CX(), k.CY()); },
                                [&] { return saisie().substr(0, attendu.size()) == attendu; }))
        << saisie();
  }
  const Ctl m = Trouver("M" + T(&M_UniteLongFic));
  ASSERT_GE(m.kind, 0);
  ASSERT_TRUE(Clic(m.CX(), m.CY()));
  const size_t unite = offsetof(tConfig_7381_1, UniteLimitFile);
  auto longueur = [&] {
    const std::string c = Config();
    float f = 0;
    if (c.size() >= offsetof(tConfig_7381_1, LongLimitFile) + sizeof f)
      std::memcpy(&f, c.data() + offsetof(tConfig_7381_1, LongLimitFile), sizeof f);
    return f;
  };
  // "Confirm" stores the three fields at once.
  ASSERT_TRUE(ClickUntil(
      [&](int* x, int* y) {
        const Ctl v = Trouver(T(&M_Valid));
        *x = v.CX(), *y = v.CY();
        return v.kind >= 0;
      },
      [&] { return std::abs(longueur() - 123.46f) < 1e-3f; }))
      << longueur();
  EXPECT_EQ(OctetConfig(unite), 1);
  EXPECT_FLOAT_EQ(longueur(), 123.46f);
  EXPECT_EQ(OctetConfig(offsetof(tConfig_7381_1, LimitTotalFile)), 0);
  xvfb_.SaveScreen("enreg-file-length");
  kill(prog_.proc().pid, SIGKILL);
  ASSERT_TRUE(prog_.Wait(10000));
  Demarrer();
  EXPECT_FLOAT_EQ(longueur(), 123.46f) << "lost at the restart";
  EXPECT_EQ(OctetConfig(unite), 1);
}

TEST_F(EnregE2E, SampleRateListAndBlocksKeepTheirBoundsAndACancelledListChangesNothing) {
  Demarrer();
  OuvrirFenetre(&M_ModeMemoire);
  ASSERT_TRUE(WaitUntil([&] { return OctetConfig(offsetof(tConfig_7381_1, ModeAcqui)) == 1; }, 10000));
  const size_t ext = offsetof(tConfig_7381_1, HorlogeRECExt), echant = offsetof(tConfig_7381_1, EchantREC);
  const size_t blocs = offsetof(tConfig_7381_1, NbBanque);
  // The sample-rate button reads the stored period.
  char periode[64];
  ConfBase.Langue = 0;
  CALCUL_VRAI_TEMPS_HZ(periode, Mot(echant));
  ASSERT_EQ(OctetConfig(ext), 0);
  ASSERT_TRUE(Presser(periode, [&] { return ListeOuverte(); }));
  // Position 0: the external clock.
  auto choisir = [&](int p, const std::function<bool()>& fait) { return ClickUntil(ItemDe(p), fait); };
  ASSERT_TRUE(choisir(0, [&] { return OctetConfig(ext) == 1 && !ListeOuverte(); }));
  const std::string externe = T(&M_ExternVL16);
  EXPECT_TRUE(WaitUntil([&] { return Trouver(externe, cControleBouton).kind >= 0; }, 10000)) << externe;
  xvfb_.SaveScreen("enreg-rate-external");
  // A list closed by a press beside it changes nothing.
  const std::string image = Config();
  ASSERT_TRUE(Presser(externe, [&] { return ListeOuverte(); }));
  const std::vector<int> l = Liste();
  const int xd = l[4] > 200 ? l[4] - 100 : l[4] + l[6] + 100;
  ASSERT_TRUE(ClickUntil(xd, l[5] + 10, [&] { return !ListeOuverte(); }));
  EXPECT_EQ(Config(), image) << "a cancelled list changed the set-up";
  // Position 8: code 17, the internal clock again.
  ASSERT_TRUE(Presser(externe, [&] { return ListeOuverte(); }));
  ASSERT_TRUE(choisir(8, [&] { return OctetConfig(ext) == 0 && !ListeOuverte(); }));
  EXPECT_EQ(Mot(echant), 17);
  CALCUL_VRAI_TEMPS_HZ(periode, 17);
  EXPECT_TRUE(WaitUntil([&] { return Trouver(periode, cControleBouton).kind >= 0; }, 10000)) << periode;
  // Blocks: 1, and a further - keeps 1.
  PasJusqua(-1, "1");
  const Ctl un = Trouver("1", cControleIncInteger);
  ASSERT_TRUE(Clic(XPas(un, -1), un.CY()));
  EXPECT_FALSE(WaitUntil([&] { return OctetConfig(blocs) != 0; }, 1500));
  ASSERT_EQ(OctetConfig(blocs), 0);
  xvfb_.SaveScreen("enreg-rate-17-one-block");
  Tuer();
  EXPECT_EQ(Mot(echant), 17);
  Demarrer();
  EXPECT_EQ(Mot(echant), 17) << "lost at the restart";
  EXPECT_EQ(OctetConfig(ext), 0);
  EXPECT_EQ(OctetConfig(blocs), 0);
  OuvrirFenetre();
  EXPECT_TRUE(WaitUntil([&] { return Trouver(periode, cControleBouton).kind >= 0; }, 10000)) << periode;
}

TEST_F(EnregE2E, FileLengthNoLimitCancelAndThePreTriggerThatDimsTheLength) {
  Demarrer();
  OuvrirFenetre(&M_Fichier);
  ASSERT_TRUE(WaitUntil([&] { return OctetConfig(offsetof(tConfig_7381_1, ModeFichier)) == 1; }, 10000));
  // A trigger start, so the start section offers the pre-trigger.
  prog_.Stop();
  {
    std::fstream c(root_ + "/root/vkr7395/conf_vkr7395.cnf", std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(c.good());
    c.seekp(static_cast<std::streamoff>(offsetof(tConfig_7381_1, TrigDepart) + offsetof(tTrig_7381_1, Type)));
    c.put(1);
  }
  Demarrer();
  OuvrirFenetre();
  const size_t longueur = offsetof(tConfig_7381_1, LongLimitFile), total = offsetof(tConfig_7381_1, LimitTotalFile);
  const size_t unite = offsetof(tConfig_7381_1, UniteLimitFile), pre = offsetof(tConfig_7381_1, PreTriggerFile);
  ASSERT_EQ(OctetConfig(offsetof(tConfig_7381_1, TrigDepart) + offsetof(tTrig_7381_1, Type)), 1);
  const std::string valider = T(&M_Valid), illimite = T(&M_Illimite);
  // The file-length button: 2 character heights below the file name's.
  auto boutonLongueur = [&] {
    const Ctl nom = Trouver("File_Record");
    for (const Ctl& c : Controles())
      if (nom.kind >= 0 && c.kind == cControleBouton && c.y == nom.y + 2 * h_ && c.x > nom.x - 10 * h_) return c;
    return Ctl{};
  };
  auto ouvrir = [&] {
    return ClickUntil(
        [&](int* x, int* y) {
          const Ctl b = boutonLongueur();
          *x = b.CX(), *y = b.CY();
          return b.kind >= 0;
        },
        [&] { return Trouver(valider).kind >= 0; });
  };
  ASSERT_TRUE(WaitUntil([&] { return boutonLongueur().kind >= 0; }, 10000));
  // "No limit", then a digit: a number again; a touch beside the dialog (on the window's title
  // band, where it reaches nothing else) closes it and keeps all.
  const std::string image = Config();
  ASSERT_TRUE(ouvrir());
  const Ctl dialogue = Trouver(illimite);
  ASSERT_GE(dialogue.kind, 0);
  ASSERT_TRUE(Clic(dialogue.CX(), dialogue.CY()));
  ASSERT_TRUE(Touche("7", "7"));
  // A press on the window's title band.
  ASSERT_TRUE(ClickUntil(1280 / 4 + h_, fin_ + h_ / 2, [&] { return Trouver(valider).kind < 0; }));
  EXPECT_EQ(Config(), image) << "a cancelled dialog changed the set-up";
  // "No limit", then 002.50 in k: limited to 2.50.
  ASSERT_TRUE(ouvrir());
  ASSERT_TRUE(Clic(Trouver(illimite).CX(), Trouver(illimite).CY()));
  for (const std::string attendu : {"0", "00", "002", "0025", "00250"})
    ASSERT_TRUE(Touche(attendu.substr(attendu.size() - 1), attendu)) << attendu << " " << Saisie();
  const Ctl k = Trouver("k" + T(&M_UniteLongFic));
  ASSERT_GE(k.kind, 0);
  ASSERT_TRUE(Clic(k.CX(), k.CY()));
  auto flottant = [&](size_t o) {
    const int32_t v = Mot(o);
    float f = 0;
    std::memcpy(&f, &v, sizeof f);
    return f;
  };
  ASSERT_TRUE(Presser(valider, [&] {
    return std::abs(flottant(longueur) - 2.5f) < 1e-4f && OctetConfig(total) == 0 && OctetConfig(unite) == 0;
  })) << flottant(longueur) << " " << OctetConfig(total) << " " << OctetConfig(unite);
  // The pre-trigger dialog: 999.9 is capped at 300.0 (3000 tenths).
  const std::string suffixe = "k" + T(&M_UniteLongFic);
  Ctl bouton;
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (const Ctl& c : Controles())
          if (c.kind == cControleBouton && c.text.size() > suffixe.size() &&
              c.text.compare(c.text.size() - suffixe.size(), suffixe.size(), suffixe) == 0 &&
              c.text.find('.') != std::string::npos)
            bouton = c;
        return bouton.kind >= 0;
      },
      10000));
  ASSERT_TRUE(ClickUntil(bouton.CX(), bouton.CY(), [&] { return Trouver(valider).kind >= 0; }));
  for (const std::string attendu : {"9", "99", "999", "9999"})
    ASSERT_TRUE(Touche("9", attendu)) << attendu << " " << Saisie();
  ASSERT_TRUE(Presser(valider, [&] { return Mot(pre) == 3000; })) << Mot(pre);
  // 3000 tenths of k against a 2.5 k file: the length button is dimmed (its face lighter than
  // the name button's beside it); in M it is not.
  auto face = [&](const Ctl& c) { return Ecran(c.x + 6, c.y + c.h - 5) & 0xFFFFFF; };
  EXPECT_TRUE(WaitUntil([&] {
    const Ctl b = boutonLongueur(), n = Trouver("File_Record");
    return b.kind >= 0 && n.kind >= 0 && face(b) != face(n);
  }, 10000)) << xh::FormatRgb(face(boutonLongueur())) << " " << xh::FormatRgb(face(Trouver("File_Record")));
  xvfb_.SaveScreen("enreg-length-dimmed");
  ASSERT_TRUE(ouvrir());
  const Ctl m = Trouver("M" + T(&M_UniteLongFic));
  ASSERT_GE(m.kind, 0);
  ASSERT_TRUE(Clic(m.CX(), m.CY()));
  ASSERT_TRUE(Presser(valider, [&] { return OctetConfig(unite) == 1; }));
  EXPECT_TRUE(WaitUntil([&] {
    const Ctl b = boutonLongueur(), n = Trouver("File_Record");
    return b.kind >= 0 && n.kind >= 0 && face(b) == face(n);
  }, 10000)) << xh::FormatRgb(face(boutonLongueur())) << " " << xh::FormatRgb(face(Trouver("File_Record")));
  Tuer();
  Demarrer();
  EXPECT_EQ(Mot(pre), 3000) << "lost at the restart";
  EXPECT_EQ(OctetConfig(unite), 1);
}

TEST_F(EnregE2E, AutomaticNameMakesTheNameButtonInactiveAndTheTitleIsCutAt124) {
  Demarrer();
  OuvrirFenetre(&M_Fichier);
  ASSERT_TRUE(WaitUntil([&] { return OctetConfig(offsetof(tConfig_7381_1, ModeFichier)) == 1; }, 10000));
  auto base = [&](size_t o) {
    const std::string b = ReadHostFile(root_ + "/root/vkr7395/confbase.bin");
    return o < b.size() ? static_cast<unsigned char>(b[o]) : -1;
  };
  const size_t parDate = offsetof(tConfBase, NomParDate);
  ASSERT_EQ(base(parDate), 0);
  // "A" opens the small window; "Enabled" turns the automatic name on at once.
  auto exact = [&](const std::string& t, int kind) {
    for (const Ctl& c : Controles())
      if (c.text == t && c.kind == kind) return c;
    return Ctl{};
  };
  const std::string active = T(&M_NomAutoChoix, 0);
  ASSERT_TRUE(ClickUntil(
      [&](int* x, int* y) {
        const Ctl a = exact("A", cControleBouton);
        *x = a.CX(), *y = a.CY();
        return a.kind >= 0;
      },
      [&] { return Trouver(active, cControleRadio).kind >= 0; }));
  const Ctl radio = Trouver(active, cControleRadio);
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (base(parDate) == 1) return true;
        if (!Clic(radio.x + 8, radio.CY())) return false;
        return WaitUntil([&] { return base(parDate) == 1; }, 15000);
      },
      30000));
  // A touch beside the small window (the set-up window's title band) goes back to the window.
  ASSERT_TRUE(ClickUntil(1280 / 4 + h_, fin_ + h_ / 2, [&] { return Trouver(active, cControleRadio).kind < 0; }));
  // The name button reads the automatic name and a press opens no keyboard.
  const std::string automatique = T(&M_NomAutomatique);
  Ctl nom;
  ASSERT_TRUE(WaitUntil([&] { return (nom = exact(automatique, cControleBouton)).kind >= 0; }, 10000)) << automatique;
  ASSERT_TRUE(Clic(nom.CX(), nom.CY()));
  EXPECT_FALSE(WaitUntil([&] { return prog_.Statut().count("nom") != 0; }, 2000)) << "the name is still editable";
  xvfb_.SaveScreen("enreg-automatic-name");

  // The title: its box, then the keyboard key right of it (an icon 2 x 2 character heights).
  const size_t avec = offsetof(tConfig_7381_1, Titre_Fichier), titre = offsetof(tConfig_7381_1, MessTitre);
  // One press taken before the next: a second press still queued would turn it off again.
  ASSERT_TRUE(PressUntilTaken(
      [&] {
        const Ctl b = Trouver(T(&M_TitreFichier));
        return b.kind >= 0 && Clic(b.x + 8, b.CY());
      },
      [&] { return OctetConfig(avec) == 1; }));
  auto clavier = [&] {
    const Ctl b = Trouver(T(&M_TitreFichier));
    for (const Ctl& c : Controles())
      if (c.text.empty() && c.l == 2 * h_ && c.h == 2 * h_ && c.y == b.y) return c;
    return Ctl{};
  };
  auto champ = [&](int* position) {
    const auto st = prog_.Statut();
    const auto it = st.find("nom");
    *position = -1;
    if (it == st.end()) return std::string();
    *position = std::atoi(it->second.c_str());
    const size_t a = it->second.find('[');
    return a == std::string::npos ? std::string() : it->second.substr(a + 1, it->second.size() - a - 2);
  };
  int pos = -1;
  auto ouvrirClavier = [&] {
    return PressUntilTaken(
        [&] {
          const Ctl k = clavier();
          return k.kind >= 0 && Clic(k.CX(), k.CY());
        },
        // The editor opens on the field's first place.
        [&] { return champ(&pos).size() == 124 && pos == 0; });
  };
  ASSERT_TRUE(ouvrirClavier());
  // 130 characters after three blanks: the last ones all land on the 124th place.
  std::string tape = "   ";
  while (tape.size() < 130) tape += static_cast<char>('a' + tape.size() % 26);
  for (size_t i = 0; i < tape.size(); ++i) {
    if (i + 1 < 124) {
      ASSERT_TRUE(xh::TypeText(Injector(), tape.substr(i, 1)));
      ASSERT_TRUE(WaitUntil([&] { return champ(&pos).size() == 124 && pos == static_cast<int>(i + 1); }, 20000))
          << "key " << i;
    } else {
      // The cursor stays on the last place: each further letter (all different) replaces it.
      ASSERT_TRUE(xh::TypeText(Injector(), tape.substr(i, 1)));
      ASSERT_TRUE(WaitUntil([&] { return champ(&pos).substr(123, 1) == tape.substr(i, 1) && pos == 123; }, 20000))
          << "key " << i << " " << champ(&pos);
    }
  }
  const std::string attendu = tape.substr(3, 120) + tape.back();
  ASSERT_TRUE(xh::TapKeysym(Injector(), XK_Return));
  auto stocke = [&] {
    const std::string c = Config();
    return c.size() > titre + 125 ? std::string(c.data() + titre) : std::string();
  };
  ASSERT_TRUE(WaitUntil([&] { return stocke() == attendu; }, 20000)) << stocke();
  // The keyboard is closed before it is opened again: the status is rewritten at most every
  // 200 ms, and one still showing the field would pass for the reopened editor, so no press
  // would be made and the next key would act as a press in the set-up window instead.
  ASSERT_TRUE(WaitUntil([&] { return prog_.Statut().count("nom") == 0; }, 20000)) << "the keyboard stays open";
  xvfb_.SaveScreen("enreg-title");
  // Cancel keeps the title.
  ASSERT_TRUE(ouvrirClavier());
  ASSERT_TRUE(xh::TypeText(Injector(), "Z"));
  ASSERT_TRUE(WaitUntil([&] { return champ(&pos).substr(0, 1) == "Z"; }, 20000));
  ASSERT_TRUE(ClickUntil(
      [&](int* x, int* y) {
        const Ctl a = Trouver(T(&M_Annuler), cControleBouton);
        *x = a.CX(), *y = a.CY();
        return a.kind >= 0;
      },
      [&] { return prog_.Statut().count("nom") == 0; }));
  EXPECT_EQ(stocke(), attendu);
  Tuer();
  Demarrer();
  // The start-up's text check turns the bytes after the title into blanks, as a reset title is.
  std::string relu = stocke();
  relu.erase(relu.find_last_not_of(' ') + 1);
  EXPECT_EQ(relu, attendu) << "lost at the restart";
  EXPECT_EQ(base(parDate), 1);
}

TEST_F(EnregE2E, PaperSpeedListTakesTheExternalClockAndItsScaleKeypadClampsAt16) {
  Demarrer();
  OuvrirFenetre(&M_Mode);
  ASSERT_TRUE(WaitUntil([&] { return OctetConfig(offsetof(tConfig_7381_1, ModeAcqui)) == 0; }, 10000));
  const size_t ext = offsetof(tConfig_7381_1, VitessePapierExt), princ = offsetof(tConfig_7381_1, VitessePrinc);
  const size_t echelle = offsetof(tConfig_7381_1, CptPapierExt);
  auto cpt = [&] {
    const std::string c = Config();
    uint16_t v = 0;
    if (c.size() >= echelle + 2) std::memcpy(&v, c.data() + echelle, 2);
    return static_cast<int>(v);
  };
  // The F(t) speed button: 3.5 character heights below the mode's first radio button.
  auto vitesse = [&] {
    const Ctl r = Trouver(T(&M_ModeFt, 0), cControleRadio);
    for (const Ctl& c : Controles())
      if (r.kind >= 0 && c.kind == cControleBouton && std::abs(c.y - (r.y + 7 * h_ / 2)) <= 2 && c.x > r.x) return c;
    return Ctl{};
  };
  ASSERT_TRUE(WaitUntil([&] { return vitesse().kind >= 0; }, 10000));
  ASSERT_EQ(OctetConfig(ext), 0);
  ASSERT_TRUE(ClickUntil(
      [&](int* x, int* y) {
        const Ctl b = vitesse();
        *x = b.CX(), *y = b.CY();
        return b.kind >= 0;
      },
      [&] { return ListeOuverte(); }));
  ASSERT_TRUE(ClickUntil(ItemDe(0), [&] { return OctetConfig(ext) == 1 && !ListeOuverte(); }));
  EXPECT_EQ(Mot(princ), -1);
  EXPECT_TRUE(WaitUntil([&] { return Trouver(T(&M_ExternVL16), cControleBouton).kind >= 0; }, 10000));
  // The scale button below it: "%5.1f /mm".
  auto echelleBouton = [&] {
    for (const Ctl& c : Controles())
      if (c.kind == cControleBouton && c.text.size() > 4 && c.text.compare(c.text.size() - 4, 4, " /mm") == 0) return c;
    return Ctl{};
  };
  ASSERT_TRUE(WaitUntil([&] { return echelleBouton().kind >= 0; }, 10000));
  xvfb_.SaveScreen("enreg-paper-external");
  const int avant = cpt();
  const std::string valider = T(&M_Valid);
  auto ouvrirPave = [&] {
    return ClickUntil(
        [&](int* x, int* y) {
          const Ctl b = echelleBouton();
          *x = b.CX(), *y = b.CY();
          return b.kind >= 0;
        },
        [&] { return Trouver(valider, cControleBouton).kind >= 0; });
  };
  auto valider_ = [&] {
    return Presser(valider, [&] { return Trouver(valider, cControleBouton).kind < 0; }, cControleBouton);
  };
  // Confirmed with nothing typed: the scale stays.
  ASSERT_TRUE(ouvrirPave());
  ASSERT_TRUE(valider_());
  EXPECT_EQ(cpt(), avant);
  // "2" per mm is below the lowest scale: 16.0.
  ASSERT_TRUE(ouvrirPave());
  Ctl deux;
  for (const Ctl& c : Controles())
    if (c.text == "2" && c.kind == cControleBouton) deux = c;
  ASSERT_GE(deux.kind, 0);
  ASSERT_TRUE(Clic(deux.CX(), deux.CY()));
  ASSERT_TRUE(WaitUntil([&] { return Saisie().find('2') != std::string::npos; }, 20000)) << Saisie();
  ASSERT_TRUE(valider_());
  EXPECT_TRUE(WaitUntil([&] { return cpt() == 160; }, 10000)) << cpt();
  EXPECT_TRUE(WaitUntil([&] { return Trouver(" 16.0 /mm", cControleBouton).kind >= 0; }, 10000));
  Tuer();
  Demarrer();
  EXPECT_EQ(OctetConfig(ext), 1) << "lost at the restart";
  EXPECT_EQ(Mot(princ), -1);
  EXPECT_EQ(cpt(), 160);
}

TEST_F(EnregE2E, AwaitingADateKeepsItsTimeAndADelayHidesTheDate) {
  Demarrer();
  OuvrirFenetre();
  const size_t trig = offsetof(tConfig_7381_1, TrigDepart);
  const size_t type = trig + offsetof(tTrig_7381_1, Type), attente = trig + offsetof(tTrig_7381_1, Attente);
  const size_t date = trig + offsetof(tTrig_7381_1, Date);
  auto lireDate = [&] {
    const std::string c = Config();
    tDate d = {};
    if (c.size() >= date + sizeof d) std::memcpy(&d, c.data() + date, sizeof d);
    return d;
  };
  // The start page, its "Awaiting" kind, then "Date": the time and date fields.
  ASSERT_TRUE(Presser(T(&M_Decl_Depart), [&] { return Trouver(T(&M_TriggerAttente), cControleRadio).kind >= 0; }));
  auto radio = [&](const tMessage* m, const std::function<bool()>& fait) { return Radio(T(m), fait); };
  ASSERT_TRUE(radio(&M_TriggerAttente, [&] { return OctetConfig(type) == 2; }));
  ASSERT_TRUE(radio(&M_AttenteDate, [&] { return OctetConfig(attente) == 1; }));
  // The step fields in order: hour, minute, second, day, month, year.
  auto champs = [&] {
    std::vector<Ctl> v;
    for (const Ctl& c : Controles())
      if (c.kind == cControleIncInteger) v.push_back(c);
    return v;
  };
  ASSERT_TRUE(WaitUntil([&] { return champs().size() == 6; }, 10000)) << champs().size();
  const int jour = lireDate().Jour;
  const tDate avant = lireDate();
  // The number a field shows (-1 while the fields are not all there).
  auto montre = [&](size_t k) {
    const std::vector<Ctl> c = champs();
    return c.size() == 6 ? std::atoi(c[k].text.c_str()) : -1;
  };
  auto regler = [&](size_t k, int cible, const std::function<int()>& stocke) {
    ASSERT_TRUE(WaitUntil(
        [&] {
          const int v = stocke();
          if (v == cible) return true;
          const std::vector<Ctl> c = champs();
          if (c.size() != 6) return false;
          const Ctl& f = c[k];
          // Each press read by the program before the next (a press taken as held repeats).
          if (!Clic(v < cible ? f.x + f.l - f.h / 2 : f.x + f.l - 3 * f.h / 2, f.CY())) return false;
          return WaitUntil([&] { return stocke() != v; }, 10000) && stocke() == cible;
        },
        180000))
        << "field " << k << " at " << stocke();
  };
  regler(0, 12, [&] { return montre(0); });
  regler(1, 30, [&] { return montre(1); });
  regler(2, 0, [&] { return montre(2); });
  EXPECT_TRUE(WaitUntil([&] { return champs().size() == 6 && champs()[1].text.rfind("30", 0) == 0; }, 10000));
  xvfb_.SaveScreen("enreg-wait-date");
  // While the page is open the edited date is the page's alone: the set-up keeps its date.
  const tDate pendant = lireDate();
  EXPECT_EQ(std::memcmp(&pendant, &avant, sizeof avant), 0) << "the record took the date while it was edited";
  // "Return": the window again, the date kept.
  ASSERT_TRUE(ClickUntil(
      [&](int* x, int* y) {
        const Ctl r = Trouver(T(&M_Retour));
        *x = r.CX(), *y = r.CY();
        return r.kind >= 0;
      },
      [&] { return Trouver(T(&M_Retour)).kind < 0 && Trouver(T(&M_Decl_Depart)).kind >= 0; }));
  const tDate d = lireDate();
  EXPECT_EQ(d.Heure, 12);
  EXPECT_EQ(d.Minute, 30);
  EXPECT_EQ(d.Seconde, 0);
  EXPECT_EQ(d.Jour, jour);
  // "Delay": no date fields, the stored date as it was.
  ASSERT_TRUE(Presser(T(&M_Decl_Depart), [&] { return Trouver(T(&M_AttenteDelai), cControleRadio).kind >= 0; }));
  ASSERT_TRUE(radio(&M_AttenteDelai, [&] { return OctetConfig(attente) == 0; }));
  EXPECT_TRUE(WaitUntil([&] { return champs().size() == 3; }, 10000)) << champs().size();
  const tDate e = lireDate();
  EXPECT_EQ(std::memcmp(&d, &e, sizeof d), 0) << "the delay changed the stored date";
  xvfb_.SaveScreen("enreg-wait-delay");
  Tuer();
  Demarrer();
  const tDate g = lireDate();
  EXPECT_EQ(g.Heure, 12) << "lost at the restart";
  EXPECT_EQ(g.Minute, 30);
  EXPECT_EQ(OctetConfig(attente), 0);
}

TEST_F(EnregE2E, TriggerFilterOnTheStartPageInLevelModeOnlyTypedInMsAndUs) {
  Demarrer();
  OuvrirFenetre(&M_Mode);
  ASSERT_TRUE(WaitUntil([&] { return OctetConfig(offsetof(tConfig_7381_1, ModeAcqui)) == 0; }, 10000));
  const size_t depart = offsetof(tConfig_7381_1, TrigDepart), arret = offsetof(tConfig_7381_1, TrigArret);
  const size_t niveau = offsetof(tTrig_7381_1, Trigger) + offsetof(tTrigger_7381_1, Front_Niveau);
  const size_t filtre = offsetof(tConfig_7381_1, FiltreTrigger), nb = offsetof(tConfig_7381_1, NbFiltreTrigger);
  auto radio = [&](const tMessage* m, const std::function<bool()>& fait) { return Radio(T(m), fait); };
  // Start page, "Trigger:", level mode: the filter box (simulated FPGA version 41).
  ASSERT_TRUE(Presser(T(&M_Decl_Depart), [&] { return Trouver(T(&M_TriggerDeclench), cControleRadio).kind >= 0; }));
  ASSERT_TRUE(radio(&M_TriggerDeclench, [&] { return OctetConfig(depart + offsetof(tTrig_7381_1, Type)) == 1; }));
  ASSERT_TRUE(radio(&M_Niveau, [&] { return OctetConfig(depart + niveau) == 1; }));
  ASSERT_TRUE(WaitUntil([&] { return Trouver(T(&M_Filtre)).kind >= 0; }, 10000)) << "no filter box";
  ASSERT_TRUE(ClickUntil(
      [&](int* x, int* y) {
        const Ctl b = Trouver(T(&M_Filtre));
        *x = b.x + 8, *y = b.CY();
        return b.kind >= 0;
      },
      [&] { return OctetConfig(filtre) == 1; }));
  // Its value button, 7 character heights right of the box.
  auto valeur = [&] {
    const Ctl b = Trouver(T(&M_Filtre));
    for (const Ctl& c : Controles())
      if (b.kind >= 0 && c.kind == cControleBouton && c.y == b.y && c.x == b.x + 7 * h_) return c;
    return Ctl{};
  };
  auto exact = [&](const std::function<bool(const std::string&)>& p) {
    for (const Ctl& c : Controles())
      if (c.kind == cControleBouton && p(c.text)) return c;
    return Ctl{};
  };
  auto ms = [&](const std::string& t) { return t == "ms"; };
  auto us = [&](const std::string& t) { return t.size() >= 2 && t.size() <= 3 && t.back() == 's' && t != "ms"; };
  auto saisir = [&](const std::string& chiffres, const std::function<bool(const std::string&)>& unite,
                    uint32_t attendu) {
    ASSERT_TRUE(ClickUntil(
        [&](int* x, int* y) {
          const Ctl v = valeur();
          *x = v.CX(), *y = v.CY();
          return v.kind >= 0;
        },
        [&] { return exact(ms).kind >= 0; }));
    for (size_t i = 0; i < chiffres.size(); ++i) {
      const Ctl k = exact([&](const std::string& t) { return t == chiffres.substr(i, 1); });
      ASSERT_GE(k.kind, 0) << chiffres[i];
      ASSERT_TRUE(Clic(k.CX(), k.CY()));
      ASSERT_TRUE(WaitUntil([&] { return Saisie().find(chiffres.substr(0, i + 1)) != std::string::npos; }, 20000))
          << Saisie();
    }
    const Ctl u = exact(unite);
    ASSERT_GE(u.kind, 0);
    ASSERT_TRUE(Clic(u.CX(), u.CY()));
    EXPECT_TRUE(WaitUntil([&] { return static_cast<uint32_t>(Mot(nb)) == attendu; }, 20000)) << Mot(nb);
  };
  // 20000 ms is capped at 10,000,000 us; 999 us is kept.
  saisir("20000", ms, 10000000u);
  saisir("999", us, 999u);
  xvfb_.SaveScreen("enreg-trigger-filter");
  // The stop page in level mode offers no filter.
  ASSERT_TRUE(ClickUntil(
      [&](int* x, int* y) {
        const Ctl r = Trouver(T(&M_Retour));
        *x = r.CX(), *y = r.CY();
        return r.kind >= 0;
      },
      [&] { return Trouver(T(&M_Retour)).kind < 0 && Trouver(T(&M_Decl_Arret)).kind >= 0; }));
  ASSERT_TRUE(Presser(T(&M_Decl_Arret), [&] { return Trouver(T(&M_TriggerDeclench), cControleRadio).kind >= 0; }));
  ASSERT_TRUE(radio(&M_TriggerDeclench, [&] { return OctetConfig(arret + offsetof(tTrig_7381_1, Type)) == 1; }));
  ASSERT_TRUE(radio(&M_Niveau, [&] { return OctetConfig(arret + niveau) == 1; }));
  ASSERT_TRUE(WaitUntil([&] { return Trouver(T(&M_Seuil1), cControleRadio).kind >= 0; }, 10000));
  EXPECT_LT(Trouver(T(&M_Filtre)).kind, 0) << "a filter on the stop page";
  xvfb_.SaveScreen("enreg-stop-no-filter");
  Tuer();
  EXPECT_EQ(static_cast<uint32_t>(Mot(nb)), 999u);
}

TEST_F(EnregE2E, LogicPatternLinesMoveRightAfterEachStateAndStopAt1And16) {
  Demarrer();
  OuvrirFenetre();
  const size_t trig = offsetof(tConfig_7381_1, TrigDepart) + offsetof(tTrig_7381_1, Trigger);
  const size_t motif = trig + offsetof(tTrigger_7381_1, TriggerLogique);
  const size_t trigL = motif + offsetof(tTrigLog, TrigL), masque = motif + offsetof(tTrigLog, Masque);
  const size_t ouEt = trig + offsetof(tTrigger_7381_1, TrigLogiqueORAND);
  const size_t niveau = trig + offsetof(tTrigger_7381_1, Front_Niveau);
  auto radio = [&](const std::string& t, const std::function<bool()>& fait) { return Radio(t, fait); };
  ASSERT_TRUE(Presser(T(&M_Decl_Depart), [&] { return Trouver(T(&M_TriggerDeclench), cControleRadio).kind >= 0; }));
  ASSERT_TRUE(radio(T(&M_TriggerDeclench),
                    [&] { return OctetConfig(offsetof(tConfig_7381_1, TrigDepart) + offsetof(tTrig_7381_1, Type)) == 1; }));
  auto touche = [&](const std::string& t) {
    for (const Ctl& c : Controles())
      if (c.kind == cControleBouton && c.text == t) return c;
    return Ctl{};
  };
  ASSERT_TRUE(radio(T(&M_Trig_Voie_Logique), [&] { return touche("X").kind >= 0; }));
  // The arrows: icon keys 3 and 6 character heights right of "X".
  auto fleche = [&](int rang) {
    const Ctl x = touche("X");
    for (const Ctl& c : Controles())
      if (x.kind >= 0 && c.kind == cControleBouton && c.text.empty() && c.x == x.x + 3 * rang * h_ && c.y == x.y)
        return c;
    return Ctl{};
  };
  auto presser = [&](const Ctl& c, int fois = 1) {
    for (int k = 0; k < fois; ++k) ASSERT_TRUE(Clic(c.CX(), c.CY()));
  };
  auto bit = [&](size_t champ, int ligne) { return (static_cast<uint32_t>(Mot(champ)) >> (ligne - 1)) & 1u; };
  ASSERT_GE(fleche(1).kind, 0);
  ASSERT_GE(fleche(2).kind, 0);
  // Left past line 1 stays on line 1; then "1", "X", "0", "1" land on lines 1 to 4.
  presser(fleche(1), 18);
  presser(touche("1"));
  ASSERT_TRUE(WaitUntil([&] { return bit(trigL, 1) == 1 && bit(masque, 1) == 0; }, 10000));
  presser(touche("X"));
  ASSERT_TRUE(WaitUntil([&] { return bit(masque, 2) == 1; }, 10000));
  presser(touche("0"));
  presser(touche("1"));
  ASSERT_TRUE(WaitUntil([&] { return bit(trigL, 4) == 1; }, 10000));
  EXPECT_EQ(bit(trigL, 3), 0u);
  EXPECT_EQ(bit(masque, 3), 0u);
  // Back to line 1 ("0" there clears it), then right past line 16 stays on 16.
  presser(fleche(1), 18);
  presser(touche("0"));
  ASSERT_TRUE(WaitUntil([&] { return bit(trigL, 1) == 0; }, 10000));
  presser(fleche(2), 20);
  presser(touche("X"));
  ASSERT_TRUE(WaitUntil([&] { return bit(masque, 16) == 1; }, 10000));
  EXPECT_EQ(static_cast<uint32_t>(Mot(masque)) >> 16, 0u) << "a line past 16";
  EXPECT_EQ(static_cast<uint32_t>(Mot(trigL)) >> 16, 0u);
  // OR then AND; edge then level.
  ASSERT_TRUE(radio(T(&M_LOG_ANDOR, 1), [&] { return OctetConfig(ouEt) == 1; }));
  ASSERT_TRUE(radio(T(&M_LOG_ANDOR, 0), [&] { return OctetConfig(ouEt) == 0; }));
  ASSERT_TRUE(radio(T(&M_FrontNiveau, 0), [&] { return OctetConfig(niveau) == 0; }));
  ASSERT_TRUE(radio(T(&M_Niveau), [&] { return OctetConfig(niveau) == 1; }));
  xvfb_.SaveScreen("enreg-logic-pattern");
  const int32_t l = Mot(trigL), m = Mot(masque);
  Tuer();
  Demarrer();
  EXPECT_EQ(Mot(trigL), l) << "lost at the restart";
  EXPECT_EQ(Mot(masque), m);
  EXPECT_EQ(OctetConfig(niveau), 1);
}

TEST_F(EnregE2E, AlarmPageHostsTheEditorWithoutGlitchesOrEdges) {
  Demarrer();
  // Configuration page: the main page's "Config." button.
  PagePrincipale();
  // The page takes a while to draw first: a second press would land on it.
  ASSERT_TRUE(ClickUntil(
      [&](int* x, int* y) {
        const Ctl b = Trouver(T(&M_Menu));
        *x = b.CX(), *y = b.CY();
        return b.kind >= 0;
      },
      [&] { return prog_.StatusNumber("type_ihm") == cIHMMenu; }));
  const int h = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
  const int fin = static_cast<int>(prog_.StatusNumber("fin_status_y"));
  // Alarm A: the first line of the alarm box (22 character heights under the status line, from
  // a quarter of the screen).
  const int bx = 1280 / 4 - 5 + h, bl = 1280 - (1280 / 4 - 5) - 2 * h;
  const std::string declencheur = T(&M_AlarmeDeclencheur);
  ASSERT_TRUE(
      ClickUntil(bx + bl / 2, fin + 22 * h + h + h / 2, [&] { return Trouver(declencheur, cControleRadio).kind >= 0; }));
  const size_t alarme = offsetof(tConfig_7381_1, Alarme);
  const size_t type = alarme + offsetof(tAlarme_7381_1, TypeAlarme);
  const size_t trig = alarme + offsetof(tAlarme_7381_1, TrigAlarme);
  auto radio = [&](const std::string& t, const std::function<bool()>& fait) { return Radio(t, fait); };
  ASSERT_TRUE(radio(declencheur, [&] { return OctetConfig(type) == 1; }));
  ASSERT_TRUE(WaitUntil([&] { return Trouver(T(&M_Trig_Voie_Analogique), cControleRadio).kind >= 0; }, 10000));
  // The editor: no glitches, no edge or level choice, directions as above / below.
  EXPECT_LT(Trouver(T(&M_Trig_Voie_Glich), cControleRadio).kind, 0) << "glitches offered for an alarm";
  EXPECT_LT(Trouver(T(&M_FrontNiveau, 0), cControleRadio).kind, 0) << "an edge choice for an alarm";
  EXPECT_LT(Trouver(T(&M_FrontPlus), cControleRadio).kind, 0);
  ASSERT_GE(Trouver(T(&M_Seuilplus), cControleRadio).kind, 0);
  ASSERT_TRUE(radio(T(&M_Seuilmoins), [&] { return OctetConfig(trig + offsetof(tTrigger_7381_1, FrontTrigEnt)) == 1; }));
  ASSERT_TRUE(radio(T(&M_Seuil2), [&] { return OctetConfig(trig + offsetof(tTrigger_7381_1, NumeroTrigger)) == 1; }));
  xvfb_.SaveScreen("enreg-alarm-editor");
  Tuer();
  Demarrer();
  EXPECT_EQ(OctetConfig(type), 1) << "lost at the restart";
  EXPECT_EQ(OctetConfig(trig + offsetof(tTrigger_7381_1, FrontTrigEnt)), 1);
  EXPECT_EQ(OctetConfig(trig + offsetof(tTrigger_7381_1, NumeroTrigger)), 1);
}

TEST_F(EnregE2E, SingleThresholdChannelFromTheChooserAndThreshold2) {
  Demarrer();
  OuvrirFenetre();
  const size_t trig = offsetof(tConfig_7381_1, TrigDepart) + offsetof(tTrig_7381_1, Trigger);
  auto radio = [&](const std::string& t, const std::function<bool()>& fait) { return Radio(t, fait); };
  ASSERT_TRUE(Presser(T(&M_Decl_Depart), [&] { return Trouver(T(&M_TriggerDeclench), cControleRadio).kind >= 0; }));
  ASSERT_TRUE(radio(T(&M_TriggerDeclench),
                    [&] { return OctetConfig(offsetof(tConfig_7381_1, TrigDepart) + offsetof(tTrig_7381_1, Type)) == 1; }));
  ASSERT_TRUE(radio(T(&M_Trig_Voie_Analogique), [&] { return Trouver(T(&M_Seuil2), cControleRadio).kind >= 0; }));
  // "Channel": the chooser lists "Annulation" then the channels; channel 3 is item 4.
  const size_t voie = trig + offsetof(tTrigger_7381_1, VoieTrigger);
  ASSERT_TRUE(Choisir(T(&M_ModifVoie, 0), 4, [&] { return OctetConfig(voie) == 3; })) << OctetConfig(voie);
  ASSERT_TRUE(radio(T(&M_Seuil2), [&] { return OctetConfig(trig + offsetof(tTrigger_7381_1, NumeroTrigger)) == 1; }));
  xvfb_.SaveScreen("enreg-single-threshold");
  Tuer();
  Demarrer();
  EXPECT_EQ(OctetConfig(voie), 3) << "lost at the restart";
  EXPECT_EQ(OctetConfig(trig + offsetof(tTrigger_7381_1, NumeroTrigger)), 1);
}

TEST_F(EnregE2E, ALevelThresholdOutsideItsChannelSpanIsFlaggedInTheStartSummary) {
  Demarrer();
  OuvrirFenetre();
  const size_t trig = offsetof(tConfig_7381_1, TrigDepart) + offsetof(tTrig_7381_1, Trigger);
  const size_t voie = trig + offsetof(tTrigger_7381_1, VoieTrigger);
  const size_t niveau = trig + offsetof(tTrigger_7381_1, Front_Niveau);
  const size_t sens = trig + offsetof(tTrigger_7381_1, FrontTrigEnt);
  const size_t seuil = offsetof(tConfig_7381_1, TrigEnt) + (3 * 2 + 1) * sizeof(float);
  auto flottant = [&] {
    const std::string c = Config();
    float v = -1;
    if (c.size() >= seuil + sizeof v) std::memcpy(&v, c.data() + seuil, sizeof v);
    return v;
  };
  ASSERT_TRUE(Presser(T(&M_Decl_Depart), [&] { return Trouver(T(&M_TriggerDeclench), cControleRadio).kind >= 0; }));
  ASSERT_TRUE(Radio(T(&M_TriggerDeclench),
                    [&] { return OctetConfig(offsetof(tConfig_7381_1, TrigDepart) + offsetof(tTrig_7381_1, Type)) == 1; }));
  ASSERT_TRUE(Radio(T(&M_Trig_Voie_Analogique), [&] { return Trouver(T(&M_Seuil2), cControleRadio).kind >= 0; }));
  // Channel 3 from the chooser ("Annulation" first), threshold 2, level, "< lower".
  ASSERT_TRUE(Choisir(T(&M_ModifVoie, 0), 4, [&] { return OctetConfig(voie) == 3; }));
  ASSERT_TRUE(Radio(T(&M_Seuil2), [&] { return OctetConfig(trig + offsetof(tTrigger_7381_1, NumeroTrigger)) == 1; }));
  ASSERT_TRUE(Radio(T(&M_Niveau), [&] { return OctetConfig(niveau) == 1; }));
  ASSERT_TRUE(Radio(T(&M_Seuilmoins), [&] { return OctetConfig(sens) == 1; }));

  // The value button right of "Threshold 2" opens the keypad in the channel's unit.
  auto saisir = [&](const std::string& chiffres, float attendu) {
    auto touche = [&](const std::string& k) {
      for (const Ctl& c : Controles())
        if (c.kind == cControleBouton && c.text == k) return c;
      return Ctl{};
    };
    ASSERT_TRUE(Jusqua(
        [&] {
          const Ctl s2 = Trouver(T(&M_Seuil2), cControleRadio);
          for (const Ctl& c : Controles())
            if (s2.kind >= 0 && c.kind == cControleBouton && c.y == s2.y && c.x > s2.x) return c;
          return Ctl{};
        },
        [&] { return touche("V").kind >= 0; }))
        << "no keypad in volts";
    for (size_t i = 0; i < chiffres.size(); ++i) {
      const Ctl k = touche(chiffres.substr(i, 1));
      ASSERT_GE(k.kind, 0) << chiffres[i];
      ASSERT_TRUE(Clic(k.CX(), k.CY()));
      ASSERT_TRUE(WaitUntil([&] { return Saisie().find(chiffres.substr(0, i + 1)) != std::string::npos; }, 20000))
          << Saisie();
    }
    const Ctl v = touche("V");
    ASSERT_TRUE(Clic(v.CX(), v.CY()));
    ASSERT_TRUE(WaitUntil([&] { return flottant() == attendu; }, 20000)) << flottant();
  };
  // Back to the set-up window; the start line's first glyph place: the small warning icon is
  // the only saturated (red over blue) colour there.
  auto fenetre = [&] {
    ASSERT_TRUE(ClickUntil(
        [&](int* x, int* y) {
          const Ctl r = Trouver(T(&M_Retour));
          *x = r.CX(), *y = r.CY();
          return r.kind >= 0;
        },
        [&] { return Trouver(T(&M_Retour)).kind < 0 && Trouver(T(&M_Decl_Depart)).kind >= 0; }));
  };
  auto icone = [&] {
    const Ctl b = Trouver(T(&M_Decl_Depart));
    if (b.kind < 0) return -1;
    const int x0 = b.x - h_ / 2 + 8 * h_, y0 = b.y - h_ / 4 + h_;
    int n = 0;
    for (int y = y0 - h_ / 2; y < y0 + 3 * h_ / 2; ++y)
      for (int x = x0; x < x0 + 2 * h_; ++x) {
        const uint32_t p = Ecran(x, y);
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
        n += r > 180 && r - bl > 100 && g > 60 ? 1 : 0;
      }
    return n;
  };
  saisir("200", 200.0f);
  xvfb_.SaveScreen("enreg-threshold-200V");
  fenetre();
  EXPECT_TRUE(WaitUntil([&] { return icone() > 0; }, 20000)) << "no warning icon";
  xvfb_.SaveScreen("enreg-summary-warning");
  EXPECT_EQ(OctetConfig(voie), 3);
  EXPECT_EQ(OctetConfig(trig + offsetof(tTrigger_7381_1, NumeroTrigger)), 1);
  EXPECT_EQ(OctetConfig(niveau), 1);
  EXPECT_EQ(OctetConfig(sens), 1);
  // The channel spans -5 V..5 V (5 V itself, the top, has no level inside): 4 V lies within it
  // and the icon goes.
  ASSERT_TRUE(Presser(T(&M_Decl_Depart), [&] { return Trouver(T(&M_Seuil2), cControleRadio).kind >= 0; }));
  saisir("4", 4.0f);
  fenetre();
  EXPECT_TRUE(WaitUntil([&] { return icone() == 0; }, 20000)) << icone();
  xvfb_.SaveScreen("enreg-summary-no-warning");
  Tuer();
  Demarrer();
  EXPECT_EQ(flottant(), 4.0f) << "lost at the restart";
  EXPECT_EQ(OctetConfig(sens), 1);
}

TEST_F(EnregE2E, BaseSpeedListBeforeTheTriggerAndARemoteSpeedBeyondItsList) {
  ASSERT_TRUE(GiveOwnPort(root_));
  Demarrer();
  OuvrirFenetre();
  const size_t base = offsetof(tConfig_7381_1, VitessePapier_AvantDecl);
  ASSERT_EQ(OctetConfig(offsetof(tConfig_7381_1, ModeAcqui)), 0) << "a fresh root records on paper";
  // The start page's "Trigger:", then back: the speed before the trigger is offered.
  ASSERT_TRUE(Presser(T(&M_Decl_Depart), [&] { return Trouver(T(&M_TriggerDeclench), cControleRadio).kind >= 0; }));
  ASSERT_TRUE(Radio(T(&M_TriggerDeclench),
                    [&] { return OctetConfig(offsetof(tConfig_7381_1, TrigDepart) + offsetof(tTrig_7381_1, Type)) == 1; }));
  auto fenetre = [&] {
    return ClickUntil(
        [&](int* x, int* y) {
          const Ctl r = Trouver(T(&M_Retour));
          *x = r.CX(), *y = r.CY();
          return r.kind >= 0;
        },
        [&] { return Trouver(T(&M_Retour)).kind < 0 && Trouver(T(&M_Decl_Depart)).kind >= 0; });
  };
  ASSERT_TRUE(fenetre());
  // Its button: the start section's button 10 character heights wide, under the "Start" key.
  auto bouton = [&] {
    const Ctl d = Trouver(T(&M_Decl_Depart)), a = Trouver(T(&M_Decl_Arret));
    for (const Ctl& c : Controles())
      if (c.kind == cControleBouton && c.l == 10 * h_ && c.y > d.y && (a.kind < 0 || c.y < a.y)) return c;
    return Ctl{};
  };
  ASSERT_TRUE(WaitUntil([&] { return bouton().kind >= 0; }, 10000)) << "no speed before the trigger";
  const std::string sans = bouton().text;
  // "None" then the 14 internal speeds: position p is code p - 1.
  auto choisir = [&](int p) {
    ASSERT_TRUE(ClickUntil(
        [&](int* x, int* y) {
          const Ctl b = bouton();
          *x = b.CX(), *y = b.CY();
          return b.kind >= 0;
        },
        [&] { return ListeOuverte(); }));
    EXPECT_EQ(Liste()[3], 15);
    ASSERT_TRUE(ClickUntil(ItemDe(p), [&] { return !ListeOuverte(); }));
  };
  choisir(4);
  ASSERT_TRUE(WaitUntil([&] { return OctetConfig(base) == 3; }, 10000)) << OctetConfig(base);
  EXPECT_TRUE(WaitUntil([&] { return bouton().kind >= 0 && bouton().text != sans; }, 10000));
  xvfb_.SaveScreen("enreg-base-speed");
  Tuer();
  ASSERT_TRUE(GiveOwnPort(root_));
  Demarrer();
  EXPECT_EQ(OctetConfig(base), 3) << "lost at the restart";
  // 200 mm/s from the remote port (code 18) lies beyond the list: it is brought to 16.
  ClientTcp tcp;
  ASSERT_TRUE(tcp.Connect(PortOfRoot(root_), 20000));
  ASSERT_TRUE(tcp.Send("BASESPEED:SPEED 200,MM_S"));
  EXPECT_TRUE(WaitUntil([&] { return OctetConfig(base) == 16; }, 20000)) << OctetConfig(base);
}

TEST_F(EnregE2E, CombinationRowsGetAScrollBarAtEightAndErasingOneThresholdKeepsItsRow) {
  Demarrer();
  OuvrirFenetre();
  const size_t trig = offsetof(tConfig_7381_1, TrigDepart) + offsetof(tTrig_7381_1, Trigger);
  const size_t complexe = trig + offsetof(tTrigger_7381_1, TrigComplexe);
  const size_t fronts = trig + offsetof(tTrigger_7381_1, FrontTrigComplexe);
  const size_t taille = sizeof(tOn_Off_7381_1);
  // The first byte of channel set k (channels 0..7).
  auto octet = [&](size_t base, int k) { return OctetConfig(base + k * taille + offsetof(tOn_Off_7381_1, A)); };
  ASSERT_TRUE(Presser(T(&M_Decl_Depart), [&] { return Trouver(T(&M_TriggerDeclench), cControleRadio).kind >= 0; }));
  ASSERT_TRUE(Radio(T(&M_TriggerDeclench),
                    [&] { return OctetConfig(offsetof(tConfig_7381_1, TrigDepart) + offsetof(tTrig_7381_1, Type)) == 1; }));
  ASSERT_TRUE(Radio(T(&M_Trig_Voie_Complexe),
                    [&] { return OctetConfig(trig + offsetof(tTrigger_7381_1, VoieTriggerSimple)) == 1; }));
  ASSERT_TRUE(Radio(T(&M_FrontNiveau), [&] { return OctetConfig(trig + offsetof(tTrigger_7381_1, Front_Niveau)) == 0; }));
  // The list's value cells (8 character heights wide, one per threshold shown), row by row.
  auto cellules = [&] {
    std::vector<Ctl> v;
    for (const Ctl& c : Controles())
      if (c.text.empty() && c.l == 8 * h_ && c.h == 3 * h_ / 2) v.push_back(c);
    return v;
  };
  // Cells in each shown row, top down.
  auto rangees = [&] {
    std::vector<int> n;
    int y = -1;
    for (const Ctl& c : cellules()) {
      if (c.y != y) n.push_back(0), y = c.y;
      ++n.back();
    }
    return n;
  };
  auto barre = [&] { return prog_.StatusNumbers("deroule_ver"); };
  // Composes channel ch, threshold k, falling or not, and adds it.
  auto ajouter = [&](int ch, int k, bool descendant) {
    SCOPED_TRACE(::testing::Message() << "channel " << ch << " threshold " << k + 1);
    // One press each, taken by the program before the next (a press repeated while the list
    // opens would land outside it and cancel it).
    ASSERT_TRUE(PressUntilTaken(
        [&] {
          const Ctl voie = Trouver(T(&M_ModifVoie, 0), cControleBouton);
          return voie.kind >= 0 && Clic(voie.CX(), voie.CY());
        },
        [&] { return ListeOuverte(); }));
    const auto [x, y] = Item(ch + 1);
    ASSERT_TRUE(Clic(x, y));
    ASSERT_TRUE(WaitUntil([&] { return !ListeOuverte(); }, 20000));
    for (const tMessage* m : {k == 0 ? &M_Seuil1 : &M_Seuil2, descendant ? &M_FrontMoins : &M_FrontPlus}) {
      Ctl r;
      ASSERT_TRUE(WaitUntil([&] { return (r = Trouver(T(m), cControleRadio)).kind >= 0; }, 10000));
      ASSERT_TRUE(Clic(r.x + 8, r.CY()));
    }
    const Ctl plus = Trouver(T(&M_Ajouter), cControleBouton);
    ASSERT_GE(plus.kind, 0);
    ASSERT_TRUE(Clic(plus.CX(), plus.CY()));
    ASSERT_TRUE(WaitUntil([&] { return (octet(complexe, k) >> ch & 1) == 1; }, 20000));
    EXPECT_EQ(octet(fronts, k) >> ch & 1, descendant ? 1 : 0);
  };
  // Rows: channel 0 (both thresholds), 1, 2, 3 (both), 4, 5, 6: seven rows, no bar.
  for (const auto& [ch, k, descendant] : std::vector<std::tuple<int, int, bool>>{
           {0, 0, false}, {0, 1, true}, {2, 0, false}, {1, 0, false}, {3, 0, true}, {3, 1, false},
           {4, 0, false}, {5, 0, false}, {6, 0, false}}) {
    ajouter(ch, k, descendant);
    if (HasFatalFailure()) return;
  }
  EXPECT_TRUE(WaitUntil([&] { return rangees() == std::vector<int>{2, 1, 1, 2, 1, 1, 1}; }, 10000));
  EXPECT_TRUE(barre().empty()) << "a scroll bar at seven rows";
  EXPECT_EQ(octet(complexe, 0), 0x7F);
  EXPECT_EQ(octet(complexe, 1), 0x09);
  EXPECT_EQ(octet(fronts, 0), 0x08);
  EXPECT_EQ(octet(fronts, 1), 0x01);
  // The eighth row brings the bar; its plus arrow scrolls by exactly one row, and no further.
  ajouter(7, 0, false);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitUntil([&] { return barre().size() == 4; }, 10000)) << "no scroll bar at eight rows";
  EXPECT_EQ(rangees(), (std::vector<int>{2, 1, 1, 2, 1, 1, 1}));
  xvfb_.SaveScreen("enreg-complex-8-rows");
  const std::vector<int> plus = barre();
  const std::vector<int> un = {1, 1, 2, 1, 1, 1, 1};
  ASSERT_TRUE(PressUntilTaken([&] { return Clic(plus[0] + plus[2] / 2, plus[1] + plus[3] / 2); },
                              [&] { return rangees() == un; }))
      << ::testing::PrintToString(rangees());
  ASSERT_TRUE(Clic(plus[0] + plus[2] / 2, plus[1] + plus[3] / 2));
  EXPECT_FALSE(WaitUntil([&] { return rangees() != un; }, 2000)) << ::testing::PrintToString(rangees());
  xvfb_.SaveScreen("enreg-complex-scrolled");
  // "Erase" on threshold 1 of channel 3 (now the third row's first cell): its row stays with
  // threshold 2.
  const std::vector<Ctl> c = cellules();
  ASSERT_GE(c.size(), 4u);
  ASSERT_TRUE(ClickUntil(c[2].CX(), c[2].CY(), [&] { return ListeOuverte(); }));
  ASSERT_EQ(Liste()[3], 3);
  ASSERT_TRUE(ClickUntil(ItemDe(2), [&] { return !ListeOuverte(); }));
  EXPECT_TRUE(WaitUntil([&] { return octet(complexe, 0) == 0xF7; }, 10000)) << octet(complexe, 0);
  EXPECT_EQ(octet(complexe, 1), 0x09);
  EXPECT_EQ(octet(fronts, 1), 0x01);
  EXPECT_TRUE(WaitUntil([&] { return barre().size() == 4; }, 10000)) << "eight rows are still there";
  xvfb_.SaveScreen("enreg-complex-erased");
  Tuer();
  EXPECT_EQ(octet(complexe, 0), 0xF7);
  EXPECT_EQ(octet(complexe, 1), 0x09);
}

TEST_F(EnregE2E, FollowOnOptionsFromTheStripKeepTheirBoundsAndSurviveAKill) {
  // A stored total time of 30 days.
  const size_t temps = offsetof(tConfig_7381_1, TempsTotalAcq);
  ASSERT_NO_FATAL_FAILURE(ReglerAvantDepart(
      [&](ReglageImage& r) { r.Config(temps + offsetof(tDate, Jour), char{30}); }, "DW", {"VKR_FPGA=sim"}));
  Demarrer();
  OuvrirFenetre(&M_ModeMemoire);
  ASSERT_TRUE(WaitUntil([&] { return OctetConfig(offsetof(tConfig_7381_1, ModeAcqui)) == 1; }, 10000));
  // The strip's "Modify": 5.5 x 1.5 character heights, one character height into the band.
  auto modifier = [&] {
    for (const Ctl& c : Controles())
      if (c.kind == cControleBouton && c.text == T(&M_Modif) && c.l == 11 * h_ / 2 && c.h == 3 * h_ / 2) return c;
    return Ctl{};
  };
  // The icon row of the strip: the inked extent right of its left margin (icons half a
  // character height apart, each 1.5 character heights high).
  auto etendue = [&] {
    const Ctl m = modifier();
    if (m.kind < 0) return -1;
    const int bx = 1280 / 4 - 5 + h_ / 2, by = m.y - h_;
    std::vector<uint32_t> px;
    const int x0 = bx + h_ / 2, y0 = by + h_ + 2, l = m.x - 2 - x0, hh = 3 * h_ / 2 - 4;
    if (!xh::ReadRegion(Injector(), x0, y0, l, hh, &px)) return -1;
    const uint32_t fond = Ecran(bx + h_ / 4, by + 7 * h_ / 4) & 0xFFFFFF;
    int droite = 0;
    for (int x = 0; x < l; ++x)
      for (int y = 0; y < hh; ++y)
        if ((px[static_cast<size_t>(y * l + x)] & 0xFFFFFF) != fond) droite = x;
    return droite;
  };
  ASSERT_TRUE(WaitUntil([&] { return modifier().kind >= 0; }, 10000)) << "no follow-on strip";
  int avant = -1;
  ASSERT_TRUE(WaitUntil([&] { return (avant = etendue()) > 0; }, 10000));
  // Arrow and stop icon only.
  EXPECT_LT(avant, 8 * h_) << avant;
  xvfb_.SaveScreen("enreg-strip-stop");

  // "Modify" opens the "Next" window.
  ASSERT_TRUE(PressUntilTaken(
      [&] {
        const Ctl m = modifier();
        return m.kind >= 0 && Clic(m.CX(), m.CY());
      },
      [&] { return Trouver(T(&M_SauveFichierDifferer), cControleCheckBox).kind >= 0; }));
  const size_t sauve = offsetof(tConfig_7381_1, SauveDisquette), trace = offsetof(tConfig_7381_1, TraceAuto);
  const size_t rearme = offsetof(tConfig_7381_1, DeclRearme), valide = offsetof(tConfig_7381_1, Valid_TempsTotalAcq);
  ASSERT_TRUE(Presser(T(&M_SauveFichierDifferer), [&] { return OctetConfig(sauve) == 1; }, cControleCheckBox));
  // The folder and name buttons take the place "Plot:" had: wait for the new layout.
  ASSERT_TRUE(WaitUntil(
      [&] {
        return Trouver(T(&M_Trace), cControleCheckBox).y >= Trouver(T(&M_SauveFichierDifferer), cControleCheckBox).y + 3 * h_;
      },
      10000));
  ASSERT_TRUE(Presser(T(&M_Trace), [&] { return OctetConfig(trace) == 1; }, cControleCheckBox));
  ASSERT_TRUE(Radio(T(&M_ContMenu, 1), [&] { return OctetConfig(rearme) == 1; }));
  ASSERT_TRUE(Presser(T(&M_TempsMax_Suite), [&] { return OctetConfig(valide) == 1; }, cControleCheckBox));
  // Days: 30 + gives 31, a further + keeps 31; hours: 0 - keeps 0.
  auto champ = [&](const tMessage* m, int v) { return Trouver(T(m) + std::to_string(v) + " ", cControleIncInteger); };
  auto presser = [&](const tMessage* m, int de, int sens, int vers) {
    Ctl c;
    ASSERT_TRUE(WaitUntil([&] { return (c = champ(m, de)).kind >= 0; }, 10000)) << T(m) << de;
    const int x = sens > 0 ? c.x + c.l - c.h / 2 : c.x + c.l - 3 * c.h / 2;
    ASSERT_TRUE(Clic(x, c.CY()));
    EXPECT_TRUE(WaitUntil([&] { return champ(m, vers).kind >= 0; }, 10000)) << T(m) << vers;
  };
  presser(&M_Jour, 30, +1, 31);
  presser(&M_Jour, 31, +1, 31);
  presser(&M_HeureSuite, 0, -1, 0);
  EXPECT_FALSE(WaitUntil([&] { return champ(&M_Jour, 31).kind < 0 || champ(&M_HeureSuite, 0).kind < 0; }, 2000));
  xvfb_.SaveScreen("enreg-next-window");
  auto octets = [&] {
    EXPECT_EQ(OctetConfig(sauve), 1);
    EXPECT_EQ(OctetConfig(trace), 1);
    EXPECT_EQ(OctetConfig(rearme), 1);
    EXPECT_EQ(OctetConfig(valide), 1);
    EXPECT_EQ(OctetConfig(temps + offsetof(tDate, Jour)), 31);
    EXPECT_EQ(OctetConfig(temps + offsetof(tDate, Heure)), 0);
  };
  octets();

  // "Return": the strip now holds the arrow, printer, disk, re-arm and clock icons.
  ASSERT_TRUE(Presser(T(&M_Retour), [&] { return modifier().kind >= 0; }, cControleBouton));
  int apres = -1;
  EXPECT_TRUE(WaitUntil([&] { return (apres = etendue()) >= avant + 3 * h_; }, 10000)) << avant << " " << apres;
  xvfb_.SaveScreen("enreg-strip-options");
  Tuer();
  octets();
  Demarrer();
  octets();
  OuvrirFenetre();
  ASSERT_TRUE(WaitUntil([&] { return modifier().kind >= 0; }, 10000));
  EXPECT_TRUE(WaitUntil([&] { return etendue() == apres; }, 10000)) << etendue() << " " << apres;
  ASSERT_TRUE(PressUntilTaken(
      [&] {
        const Ctl m = modifier();
        return m.kind >= 0 && Clic(m.CX(), m.CY());
      },
      [&] { return champ(&M_Jour, 31).kind >= 0; }));
}

TEST_F(EnregE2E, SlopeCombinationPeriodStaysWithin10msAnd1h) {
  Demarrer();
  OuvrirFenetre();
  const size_t depart = offsetof(tConfig_7381_1, TrigDepart);
  const size_t trig = depart + offsetof(tTrig_7381_1, Trigger);
  const size_t pente = depart + offsetof(tTrig_7381_1, PenteTemps);
  ASSERT_TRUE(Presser(T(&M_Decl_Depart), [&] { return Trouver(T(&M_TriggerDeclench), cControleRadio).kind >= 0; }));
  ASSERT_TRUE(Radio(T(&M_TriggerDeclench), [&] { return OctetConfig(depart + offsetof(tTrig_7381_1, Type)) == 1; }));
  ASSERT_TRUE(Radio(T(&M_Trig_Voie_Complexe),
                    [&] { return OctetConfig(trig + offsetof(tTrigger_7381_1, VoieTriggerSimple)) == 1; }));
  ASSERT_TRUE(Radio(T(&M_NbChoixPente), [&] { return OctetConfig(trig + offsetof(tTrigger_7381_1, PlusOuEt)) == 2; }));
  // The period field: the page's only step control.
  auto champ = [&] { return Trouver("", cControleIncInteger); };
  // Steps the period one way until its code reads fin, then once more: the code and the field's
  // text stay.
  auto jusqua = [&](int sens, int fin) {
    ASSERT_TRUE(WaitUntil(
        [&] {
          const Ctl c = champ();
          if (c.kind < 0) return false;
          if (OctetConfig(pente) == fin) return true;
          const int x = sens > 0 ? c.x + c.l - c.h / 2 : c.x + c.l - 3 * c.h / 2;
          if (!Clic(x, c.CY())) return false;
          return WaitUntil([&] { return champ().text != c.text; }, 10000) && OctetConfig(pente) == fin;
        },
        120000))
        << OctetConfig(pente);
    const Ctl c = champ();
    ASSERT_TRUE(Clic(sens > 0 ? c.x + c.l - c.h / 2 : c.x + c.l - 3 * c.h / 2, c.CY()));
    EXPECT_FALSE(WaitUntil([&] { return champ().text != c.text || OctetConfig(pente) != fin; }, 2000))
        << champ().text << " " << OctetConfig(pente);
  };
  jusqua(-1, 22);
  xvfb_.SaveScreen("enreg-slope-10ms");
  jusqua(+1, 39);
  xvfb_.SaveScreen("enreg-slope-1h");
  Tuer();
  EXPECT_EQ(OctetConfig(pente), 39);
}

}  // namespace
