// The running recorder's channel window on a private Xvfb with the simulated FPGA, reached the
// operator's way (main page, text page, a press on the channel's cell): its frame and sections;
// the name typed on the keyboard and a thermocouple chosen in the kind window, each in the
// set-up file as soon as the screen shows it (kill -9 right
// after the screenshot) and still there after the restart; the quick form's range steps.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <signal.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/echelle_voie.h"
#include "core/type_7381_1.h"
#include "core/varconfbase.h"
#include "support/client_tcp.h"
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

// A text of the catalogue in the recorder's language (French, the default of a fresh root).
std::string T(const tMessage* m, int line = 0) {
  ConfBase.Langue = 0;
  return POS_MESS_C(m, line);
}

// Item n of a numbered list of the catalogue, in French.
std::string TN(const tMessage* m, int n) {
  ConfBase.Langue = 0;
  return POS_MESS_N(m, n);
}

constexpr size_t cNomVoie0 = offsetof(tConfig_7381_1, NomVoie);

class FenetreEntreeE2e : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-fenetre-entree"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveOwnPort(root_));
  }
  // The simulated FPGA with its default scene, or with the scene file `scene` under the root.
  void Demarrer(const std::string& scene = "") {
    std::vector<std::string> env = {"VKR_FPGA=sim"};
    if (!scene.empty()) env.push_back("VKR_SIM_SCENE=" + scene);
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", env));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  }
  void Tuer() {
    kill(prog_.proc().pid, SIGKILL);
    ASSERT_TRUE(prog_.Wait(10000));
  }
  std::string Image() const { return ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf"); }
  int Octet(size_t offset) const {
    const std::string f = Image();
    return offset < f.size() ? static_cast<unsigned char>(f[offset]) : -1;
  }
  std::string Nom0() const {
    const std::string f = Image();
    return f.size() >= cNomVoie0 + 26 ? f.substr(cNomVoie0, 26) : "";
  }
  // Channels 1 and 2 only (the text page then shows channel 1 in its first cell).
  void DeuxVoies() { Voies(1); }
  // Channels n and n + 1 only (numbered from 1): the text page's first cell is channel n.
  void Voies(int n) {
    ClientTcp client;
    ASSERT_TRUE(client.Connect(PortOfRoot(root_), 30000));
    for (const std::string& l : {std::string("VALID ALL,OFF"), std::string("VALID LOG,OFF"),
                                 "VALID " + std::to_string(n) + ",ON", "VALID " + std::to_string(n + 1) + ",ON"})
      ASSERT_TRUE(client.Send(l));
    const std::string attendu = ":VALID " + std::to_string(n) + "," + std::to_string(n + 1);
    ASSERT_EQ(client.Ask("VALID ?").rfind(attendu, 0), 0u);
  }
  // Main page, its "Numeric" button, then a press on the text page's first cell.
  void OuvrirFenetre() {
    ASSERT_TRUE(ClickUntil(1170, 35, [&] { return prog_.StatusNumber("type_ihm") == cIHMMode; }))
        << prog_.Stderr();
    ASSERT_TRUE(ClickControlUntil([&] { return FindControl(root_, T(&M_GrapheTexte)); },
                                  [&] { return prog_.StatusNumber("type_ihm") == cIHM_DMM; }))
        << prog_.Stderr();
    ASSERT_TRUE(WaitUntil([&] { return StatusLine(root_, "text_grid").size() == 7; }, 30000));
    // The first cell, again until the window is up (a press taken while the page was being
    // rebuilt is lost; one that misses the cells opens the page's options).
    ASSERT_TRUE(ClickUntil(
        [&](int* x, int* y) {
          // The options pop-up (opened by a press that missed the cells, e.g. on a grid read
          // before the page was laid out again) covers the first cell: a press outside it,
          // left of it, closes it.
          if (prog_.StatusNumber("refresh_held") == 1) {
            *x = 100, *y = 700;
            return true;
          }
          const std::vector<int> g = StatusLine(root_, "text_grid");
          if (g.size() != 7) return false;
          *x = g[0] + g[2] / 2, *y = g[1] + g[3] / 2;
          return true;
        },
        [&] { return prog_.StatusNumber("type_ihm") == cIHMEntree_New; }))
        << prog_.Stderr();
    ASSERT_TRUE(WaitUntil([&] { return Trouver(T(&M_Modif)).Found(); }, 30000));
    h_ = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    fin_ = static_cast<int>(prog_.StatusNumber("fin_status_y"));
  }
  StatusCtl Trouver(const std::string& debut, int kind = -1) const { return FindControl(root_, debut, kind); }
  StatusCtl Exact(const std::string& texte) const {
    for (const StatusCtl& c : StatusControls(root_))
      if (c.text == texte) return c;
    return {};
  }
  // A press on the control with that text, again until `fait` holds (a press lost while the
  // screen was being rebuilt is made again).
  void Presser(const std::string& texte, const std::function<bool()>& fait) {
    ASSERT_TRUE(ClickControlUntil([&] { return Exact(texte); }, fait))
        << texte;
  }
  // The keyboard pop-up's edit position and field (-1 while no keyboard is shown).
  int Saisie(std::string* champ) const {
    const StatusText s = StatusText::OfRoot(root_);
    const std::string v = s.Value("saisie");
    const size_t virgule = v.find(',');
    if (!s.Has("saisie") || virgule == std::string::npos) return -1;
    if (champ != nullptr) *champ = v.substr(virgule + 1);
    return std::atoi(v.c_str());
  }
  uint32_t Ecran(int x, int y) {
    uint32_t rgb = 0;
    EXPECT_TRUE(xh::ReadPixel(Injector(), x, y, &rgb));
    return rgb & 0xFFFFFF;
  }
  float Flottant(size_t offset) const {
    const std::string f = Image();
    float v = 0;
    if (offset + sizeof v <= f.size()) std::memcpy(&v, f.data() + offset, sizeof v);
    return v;
  }
  // A 16- or 32-bit field of the set-up file.
  template <typename Entier>
  long long Mot(size_t offset) const {
    const std::string f = Image();
    Entier v = 0;
    if (offset + sizeof v <= f.size()) std::memcpy(&v, f.data() + offset, sizeof v);
    return v;
  }
  int Mot16(size_t offset) const { return static_cast<int>(Mot<int16_t>(offset)); }
  long long Mot32(size_t offset) const { return Mot<int32_t>(offset); }
  // The screen position's field (an increment field whose text holds "%").
  StatusCtl ChampPosition() const {
    for (const StatusCtl& c : StatusControls(root_))
      if (c.kind == cControleIncInteger && c.text.find('%') != std::string::npos) return c;
    return {};
  }
  // The value buttons aligned with the position field, top down: range, zero, threshold 1,
  // threshold 2 (an empty control when absent).
  StatusCtl BoutonValeur(int k) const {
    const StatusCtl p = ChampPosition();
    std::vector<StatusCtl> v;
    for (const StatusCtl& c : StatusControls(root_))
      if (p.Found() && c.kind == cControleBouton && c.x == p.x && c.l == 14 * h_) v.push_back(c);
    return k < static_cast<int>(v.size()) ? v[static_cast<size_t>(k)] : StatusCtl{};
  }
  // A press on the control `ou` finds, again until `fait` holds; each press waits until the
  // program has read it.
  void PresserCtl(const std::function<StatusCtl()>& ou, const std::function<bool()>& fait) {
    ASSERT_TRUE(ClickControlUntil(ou, fait));
  }
  // The number shown by the open keypad.
  std::string Resultat() const {
    const std::string v = prog_.Statut()["resul_num"];
    return v.size() >= 2 ? v.substr(1, v.size() - 2) : std::string();
  }
  // Digits typed on the open keypad ("-" by the sign key), each pressed until the shown number
  // holds it.
  void Pave(const std::string& texte) {
    std::string tape;
    for (const char k : texte) {
      tape += k;
      ASSERT_TRUE(ClickControlUntil([&] { return Exact(k == '-' ? std::string("+-") : std::string(1, k)); },
                                    [&] { return Resultat().find(tape) != std::string::npos; }))
          << k << " [" << Resultat() << "]";
    }
  }
  // From the channel window, the kind window with the input kind `genre` chosen (its radio
  // entry pressed until the set-up file holds it for channel `voie`).
  void Genre(const tMessage* texte, int genre, size_t voie = 0) {
    const size_t type = offsetof(tConfig_7381_1, TypeEntree) + voie;
    Presser(T(&M_Modif), [&] { return Exact(T(texte)).Found(); });
    Presser(T(texte), [&] { return Octet(type) == genre; });
  }
  // The kind window closed by its "Return", back to the channel window.
  void FermerGenre() {
    Presser(T(&M_Retour), [&] { return Exact(T(&M_Modif)).Found() && !Exact(T(&M_Retour)).Found(); });
  }
  // The value button k (see BoutonValeur) given `texte` on its keypad, confirmed by the unit key
  // `touche` (empty: the first unit key with a text, the function unit's), until `fait` holds.
  void Valeur(int k, const std::string& texte, const std::string& touche, const std::function<bool()>& fait) {
    auto confirmation = [&] {
      if (!touche.empty()) return Exact(touche);
      bool apres = false;
      for (const StatusCtl& c : StatusControls(root_)) {
        if (apres && !c.text.empty()) return c;
        if (c.text == T(&M_Annuler)) apres = true;
      }
      return StatusCtl{};
    };
    PresserCtl([&] { return BoutonValeur(k); }, [&] { return confirmation().Found(); });
    Pave(texte);
    PresserCtl(confirmation, fait);
    ASSERT_TRUE(WaitUntil([&] { return BoutonValeur(k).Found() && !Exact(T(&M_Annuler)).Found(); }, 30000));
  }
  float Seuil(int voie, int i) const {
    return Flottant(offsetof(tConfig_7381_1, TrigEnt) + (2u * static_cast<size_t>(voie) + static_cast<size_t>(i)) * sizeof(float));
  }
  int h_ = 0, fin_ = 0;
};

TEST_F(FenetreEntreeE2e, WayInAndNameSurviveAKill) {
  Demarrer();
  DeuxVoies();
  OuvrirFenetre();
  xvfb_.SaveScreen("window");
  // The window from a quarter of the screen less 5 pixels to the right edge, below the status
  // line; sections top down: name (colour, keyboard), input ("Modify"), then the copy button.
  const StatusCtl couleur = Trouver(T(&M_Couleur));
  const StatusCtl modifier = Trouver(T(&M_Modif));
  const StatusCtl copie = Trouver(T(&M_CopieEntree));
  ASSERT_TRUE(couleur.Found() && modifier.Found() && copie.Found());
  for (const StatusCtl& c : StatusControls(root_)) {
    EXPECT_GE(c.x, 1280 / 4 - 5) << c.text;
    EXPECT_LE(c.x + c.l, 1280) << c.text;
    EXPECT_GE(c.y, fin_) << c.text;
  }
  EXPECT_LT(couleur.y, modifier.y);
  EXPECT_LT(modifier.y, copie.y);
  // The body's face just inside the left edge differs from the bargraph panel left of it.
  EXPECT_NE(Ecran(1280 / 4 - 5 + 3, fin_ + 3 * h_), Ecran(1280 / 4 - 5 - 8, fin_ + 3 * h_));

  // The keyboard button (no text) right of the colour button on the same row.
  StatusCtl clavier;
  for (const StatusCtl& c : StatusControls(root_))
    if (c.text.empty() && c.y == couleur.y && c.x > couleur.x) clavier = c;
  ASSERT_TRUE(clavier.Found());
  ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), clavier.CX(), clavier.CY()); }));
  ASSERT_TRUE(WaitUntil([&] { return Saisie(nullptr) >= 0; }, 30000)) << "no keyboard";
  // The input path takes one key per pass: each key waits for the field to show it.
  // Erase at the first place until the field is blank, then type the name.
  std::string champ;
  ASSERT_TRUE(WaitUntil(
      [&] {
        Saisie(&champ);
        if (champ.find_first_not_of(' ') == std::string::npos) return true;
        const std::string avant = champ;
        xh::TapKeysym(Injector(), XK_BackSpace);
        return WaitUntil([&] { Saisie(&champ); return champ != avant; }, 1500) && false;
      },
      30000))
      << "[" << champ << "]";
  for (const char k : std::string("Moteur 1")) {
    const int avant = Saisie(nullptr);
    ASSERT_TRUE(xh::TypeText(Injector(), std::string(1, k)));
    ASSERT_TRUE(WaitUntil([&] { return Saisie(nullptr) == avant + 1; }, 30000)) << k;
  }
  Saisie(&champ);
  EXPECT_EQ(champ.substr(0, 8), "Moteur 1");
  ASSERT_TRUE(xh::TapKeysym(Injector(), XK_Return));
  const std::string attendu = std::string("Moteur 1") + std::string(18, ' ');
  ASSERT_TRUE(WaitUntil([&] { return Nom0() == attendu; }, 30000)) << "[" << Nom0() << "]";
  ASSERT_TRUE(WaitUntil([&] { return Trouver(T(&M_Modif)).Found(); }, 30000));
  xvfb_.SaveScreen("named");

  Tuer();
  EXPECT_EQ(Nom0(), attendu) << "not in the set-up file";

  Demarrer();
  EXPECT_EQ(Nom0(), attendu) << "lost at the restart";
}

TEST_F(FenetreEntreeE2e, ThermocoupleChosenInTheKindWindowSurvivesAKill) {
  Demarrer();
  DeuxVoies();
  OuvrirFenetre();
  const size_t type = offsetof(tConfig_7381_1, TypeEntree);
  const size_t thermo = offsetof(tConfig_7381_1, Thermocouple);
  const size_t compense = offsetof(tConfig_7381_1, Compense);
  const size_t unite = offsetof(tConfig_7381_1, TypeTemperature);
  Presser(T(&M_Modif), [&] { return Exact(T(&M_typeEnt_Therm)).Found(); });
  Presser(T(&M_typeEnt_Therm), [&] { return Octet(type) == 3; });
  Presser(TN(&M_Therm, 1), [&] { return Octet(thermo) == 1; });
  Presser(T(&M_Compense, 1), [&] { return Octet(compense) == 1; });
  Presser(T(&M_TypeThermo, 1), [&] { return Octet(unite) == 1; });
  xvfb_.SaveScreen("thermocouple");
  Tuer();
  EXPECT_EQ(Octet(type), 3);
  EXPECT_EQ(Octet(thermo), 1);
  EXPECT_EQ(Octet(compense), 1);
  EXPECT_EQ(Octet(unite), 1);
  Demarrer();
  EXPECT_EQ(Octet(type), 3) << "lost at the restart";
  EXPECT_EQ(Octet(thermo), 1);
  EXPECT_EQ(Octet(compense), 1);
  EXPECT_EQ(Octet(unite), 1);
}

TEST_F(FenetreEntreeE2e, QuickFormStepsTheRangeByOnePercent) {
  Demarrer();
  // The start page gives way to the graph page (slowly on a loaded machine).
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 120000)) << prog_.Stderr();
  // The graph page's "Range / Manual" soft key opens the form over the chart.
  const std::string cle = T(&M_CalibreManuel);
  auto touche = [&] {
    for (const StatusCtl& k : StatusKeys(root_))
      if (k.text.rfind(cle, 0) == 0) return k;
    return StatusCtl{};
  };
  const std::string calibre = T(&M_CalibreMenu);
  ASSERT_TRUE(ClickControlUntil(touche, [&] { return Trouver(calibre).Found(); }))
      << "no form";
  h_ = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
  xvfb_.SaveScreen("form");
  // The channel the form edits: the one whose range the first step raises by 1 %.
  const size_t base = offsetof(tConfig_7381_1, RangVoie);
  auto ranges = [&] {
    std::vector<float> v(96, 0.0f);
    const std::string f = Image();
    if (f.size() >= base + sizeof(float) * 96) std::memcpy(v.data(), f.data() + base, sizeof(float) * 96);
    return v;
  };
  // One press on the range's "+", read by the program.
  auto plus = [&](int dx) {
    return SendAndWaitRead(prog_, [&] {
      const StatusCtl c = Trouver(calibre);
      return c.Found() && xh::Click(Injector(), c.x + c.l - dx, c.CY());
    });
  };
  const std::vector<float> avant = ranges();
  int voie = -1;
  ASSERT_TRUE(PressUntilTaken([&] { return plus(h_ / 2); }, [&] {
    const std::vector<float> v = ranges();
    for (int c = 0; c < 96 && voie < 0; ++c)
      if (avant[c] > 0 && std::fabs(v[c] / avant[c] - 1.01f) < 1e-4f) voie = c;
    return voie >= 0;
  }));
  // Ten presses in all, each one step of 1 %.
  float attendu = avant[voie];
  for (int i = 0; i < 10; ++i) attendu = attendu * (1 + 1 / 100.0f);
  // Each further press waits for its step (a press lost while the form was rebuilt is made again).
  float cible = avant[voie] * (1 + 1 / 100.0f);
  for (int i = 1; i < 10; ++i) {
    const float r = cible;
    cible = cible * (1 + 1 / 100.0f);
    ASSERT_TRUE(PressUntilTaken(
        [&] {
          if (std::fabs(ranges()[voie] - r) > std::fabs(r) * 1e-5f) return false;   // neither: wrong step
          return plus(h_ / 2);
        },
        [&] { return std::fabs(ranges()[voie] - cible) <= std::fabs(cible) * 1e-5f; }))
        << i << ": " << ranges()[voie];
  }
  EXPECT_NEAR(ranges()[voie] / avant[voie], 1.1046, 1e-4);
  EXPECT_NEAR(ranges()[voie], attendu, std::fabs(attendu) * 1e-5);
}

// A memory acquisition started with the record key (the main page's red key): every guarded
// control of the channel window (the name's keyboard, the kind's "Modify", the copy) shows a
// box with its "Return" alone (the stop-first notice, its text checked in-process) and changes
// nothing: the set-up file stays byte for byte the same.
TEST_F(FenetreEntreeE2e, GuardRefusesEveryChangeDuringAnAcquisition) {
  Demarrer();
  DeuxVoies();
  {
    ClientTcp c;
    ASSERT_TRUE(c.Connect(PortOfRoot(root_), 30000));
    ASSERT_TRUE(c.Send("MODe MEMory"));
    ASSERT_NE(c.Ask("MODe ?").find("MEM"), std::string::npos);
  }
  ASSERT_TRUE(ClickUntil(1170, 35, [&] { return prog_.StatusNumber("type_ihm") == cIHMMode; }));
  ASSERT_TRUE(ClickUntil(955, 35, [&] { return prog_.StatusNumber("acquis_trans") > 0; }))
      << "no acquisition";
  ASSERT_NO_FATAL_FAILURE(OuvrirFenetre());
  EXPECT_GT(prog_.StatusNumber("acquis_trans"), 0);
  const std::string avant = Image();
  const std::string modifier = T(&M_Modif);
  // The keyboard button: no text, right of the colour button on its row.
  auto clavier = [&] {
    const StatusCtl couleur = Trouver(T(&M_Couleur));
    StatusCtl k;
    for (const StatusCtl& c : StatusControls(root_))
      if (couleur.Found() && c.text.empty() && c.y == couleur.y && c.x > couleur.x) k = c;
    return k;
  };
  const std::vector<std::pair<std::string, std::function<StatusCtl()>>> gardes = {
      {"keyboard", clavier},
      {"modify", [&] { return Exact(modifier); }},
      {"copy", [&] { return Trouver(T(&M_CopieEntree)); }},
  };
  for (const auto& [nom, ou] : gardes) {
    SCOPED_TRACE(nom);
    // The box replaces the window's controls: its "Return" alone.
    auto boite = [&] {
      const std::vector<StatusCtl> v = StatusControls(root_);
      return v.size() == 1 && v[0].text == T(&M_Retour);
    };
    ASSERT_TRUE(ClickControlUntil(ou, boite));
    xvfb_.SaveScreen("guard-" + nom);
    EXPECT_EQ(Saisie(nullptr), -1) << "a keyboard opened";
    // Its button leads back to the channel window.
    ASSERT_TRUE(ClickControlUntil(
        [&] {
          for (const StatusCtl& c : StatusControls(root_))
            if (!c.text.empty() && c.kind == 0) return c;
          return StatusCtl{};
        },
        [&] { return Exact(modifier).Found(); }));
  }
  EXPECT_GT(prog_.StatusNumber("acquis_trans"), 0) << "the acquisition was stopped";
  EXPECT_TRUE(Image() == avant) << "the set-up file changed";
}
// The screen position's clamps through real presses: "Min" from the position list, "+" to -99,
// "-" back to -100 and once more "-" staying there; "Max" and "Center" from the list, each in
// the set-up file as soon as the window shows it and after a kill and a restart.
TEST_F(FenetreEntreeE2e, PositionStepsAndListStopAtTheirLimits) {
  Demarrer();
  DeuxVoies();
  OuvrirFenetre();
  const size_t position = offsetof(tConfig_7381_1, PositionEcran);
  auto valeur = [&] { const int o = Octet(position); return o < 0 ? -1000 : static_cast<int>(static_cast<int8_t>(o)); };
  auto champ = [&] {
    for (const StatusCtl& c : StatusControls(root_))
      if (c.kind == cControleIncInteger && c.text.find('%') != std::string::npos) return c;
    return StatusCtl{};
  };
  // The list button: no text, right of the field on its row.
  auto bouton = [&] {
    const StatusCtl f = champ();
    for (const StatusCtl& c : StatusControls(root_))
      if (f.Found() && c.text.empty() && c.y == f.y && c.x > f.x + f.l) return c;
    return StatusCtl{};
  };
  auto liste = [&] {
    const std::vector<int> l = prog_.StatusNumbers("liste_radio");
    return l.size() == 8 && l[0] > 0 ? l : std::vector<int>{};
  };
  // Item k of the open list ("Cancel", "100 %", "0 %", "-100 %"), one column.
  auto choisir = [&](int k, int attendu) {
    // The list button, once its list is open the item: each press read by the program.
    ASSERT_TRUE(PressUntilTaken(
        [&] {
          if (liste().empty()) {
            const StatusCtl b = bouton();
            if (!b.Found() || !SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), b.CX(), b.CY()); }))
              return false;
            if (!WaitUntil([&] { return !liste().empty(); }, 15000)) return false;
          }
          const std::vector<int> l = liste();
          return !l.empty() && SendAndWaitRead(prog_, [&] {
            return xh::Click(Injector(), l[4] + l[6] / 2, l[5] + k * l[2] + l[2] / 2);
          });
        },
        [&] { return valeur() == attendu && champ().Found(); }))
        << k << ": " << valeur();
  };
  // One press on a square of the field; the state must become `attendu` (a press taken as held
  // would overshoot, which the clamps below hide only at the limit).
  auto pas = [&](bool plus, int attendu) {
    const int avant = valeur();
    ASSERT_TRUE(ClickUntil(
        [&](int* x, int* y) {
          const StatusCtl c = champ();
          *x = plus ? c.x + c.l - c.h / 2 : c.x + c.l - c.h - c.h / 2, *y = c.CY();
          return c.Found();
        },
        [&] { return valeur() != avant; }));
    EXPECT_EQ(valeur(), attendu);
  };
  choisir(3, -100);
  pas(true, -99);
  pas(false, -100);
  // At the floor: the press is read, the value stays.
  const StatusCtl c = champ();
  ASSERT_TRUE(c.Found());
  ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), c.x + c.l - c.h - c.h / 2, c.CY()); }));
  ASSERT_TRUE(WaitUntil([&] { return champ().Found(); }, 30000));
  EXPECT_EQ(valeur(), -100);
  choisir(1, 100);
  choisir(2, 0);
  choisir(3, -100);
  EXPECT_TRUE(WaitUntil([&] { return champ().text.find("-100") != std::string::npos; }, 30000)) << champ().text;
  xvfb_.SaveScreen("position-min");
  Tuer();
  EXPECT_EQ(valeur(), -100);
  Demarrer();
  EXPECT_EQ(valeur(), -100) << "lost at the restart";
}

// Keypads with unit keys: the range typed "2" then "mV" is 0.002 in the file; a keypad confirmed
// with nothing typed changes nothing; the counting threshold of a counter input typed "150"
// then "V" is kept to 99.9 V on a fast board by the channel's repair; the range of a frequency
// input "5" then "KHz" is 5000; the shunt of a current input "0.05" then its ohm key is 0.05.
// Each value is in the set-up file once the window shows it and after a kill and a restart.
TEST_F(FenetreEntreeE2e, KeypadUnitKeysScaleTheTypedValue) {
  Demarrer();
  DeuxVoies();
  OuvrirFenetre();
  const size_t rang = offsetof(tConfig_7381_1, RangVoie);
  const size_t seuil = offsetof(tConfig_7381_1, TrigCompteur);
  const size_t shunt = offsetof(tConfig_7381_1, Shunt_New);
  // The range button opens the keypad whose unit keys read "KV", "V" and "mV".
  PresserCtl([&] { return BoutonValeur(0); }, [&] { return Exact("mV").Found(); });
  xvfb_.SaveScreen("keypad-range");
  Pave("2");
  Presser("mV", [&] { return std::fabs(Flottant(rang) - 0.002f) < 1e-8f; });
  ASSERT_TRUE(WaitUntil([&] { return !Exact("mV").Found() && BoutonValeur(0).Found(); }, 30000));

  // Confirmed with nothing typed: the file stays byte for byte the same.
  const std::string avant = Image();
  PresserCtl([&] { return BoutonValeur(0); }, [&] { return Exact("mV").Found(); });
  EXPECT_EQ(Resultat(), "__") << "the keypad opens with a number";
  Presser("V", [&] { return !Exact("mV").Found() && BoutonValeur(0).Found(); });
  EXPECT_TRUE(Image() == avant) << "an empty keypad changed the set-up file";
  EXPECT_NEAR(Flottant(rang), 0.002f, 1e-8f);

  // Counter: the threshold keypad (four characters) and its "V" key.
  Genre(&M_typeEnt_Counter, cCompteur);
  auto boutonSeuil = [&] {
    for (const StatusCtl& c : StatusControls(root_))
      if (c.kind == cControleBouton && c.text.size() > 2 && c.text.find('.') != std::string::npos &&
          c.text.compare(c.text.size() - 2, 2, " V") == 0)
        return c;
    return StatusCtl{};
  };
  ASSERT_TRUE(WaitUntil([&] { return boutonSeuil().Found(); }, 30000));
  // 150 V is stored as typed, then kept to 99.9 V by the channel's coherence repair.
  PresserCtl([&] { return boutonSeuil(); }, [&] { return Exact("V").Found(); });
  Pave("150");
  Presser("V", [&] { return Mot16(seuil) == 999; });

  // Frequency: the range keypad's "KHz" key multiplies by 1000.
  ASSERT_TRUE(WaitUntil([&] { return Exact(T(&M_typeEnt_Frequence)).Found(); }, 30000));
  Presser(T(&M_typeEnt_Frequence), [&] { return Octet(offsetof(tConfig_7381_1, TypeEntree)) == cFrequence; });
  FermerGenre();
  PresserCtl([&] { return BoutonValeur(0); }, [&] { return Exact("KHz").Found(); });
  EXPECT_FALSE(Exact("mHz").Found()) << "a frequency range offers a milli key";
  Pave("5");
  Presser("KHz", [&] { return std::fabs(Flottant(rang) - 5000.0f) < 1e-2f; });

  // Current: the shunt keypad and its ohm key.
  ASSERT_TRUE(WaitUntil([&] { return Exact(T(&M_Modif)).Found(); }, 30000));
  Genre(&M_TypeEnt_Courant, cShunt);
  const std::string ohm = "\xB6\xCE\xA9";
  auto boutonShunt = [&] {
    for (const StatusCtl& c : StatusControls(root_))
      if (c.kind == cControleBouton && c.text != ohm && c.text.find("\xCE\xA9") != std::string::npos) return c;
    return StatusCtl{};
  };
  ASSERT_TRUE(WaitUntil([&] { return boutonShunt().Found(); }, 30000));
  PresserCtl([&] { return boutonShunt(); }, [&] { return Exact(ohm).Found(); });
  Pave("0.05");
  Presser(ohm, [&] { return std::fabs(Flottant(shunt) - 0.05f) < 1e-7f; });
  ASSERT_TRUE(WaitUntil([&] { return boutonShunt().Found() && !Exact(ohm).Found(); }, 30000));
  xvfb_.SaveScreen("keypad-shunt");

  // The new kind brings its own range; the threshold stays.
  const float rangShunt = Flottant(rang);
  Tuer();
  auto garde = [&](const char* quand) {
    EXPECT_EQ(Flottant(rang), rangShunt) << quand;
    EXPECT_EQ(Mot16(seuil), 999) << quand;
    EXPECT_NEAR(Flottant(shunt), 0.05f, 1e-7f) << quand;
    EXPECT_EQ(Octet(offsetof(tConfig_7381_1, TypeEntree)), cShunt) << quand;
  };
  garde("after the kill");
  Demarrer();
  garde("after the restart");
}

// Tachometer preset on a frequency input: thresholds typed 0 and -3 Hz, then "rpm" and its
// confirmation: a function aX+b with a = 60, b = 0, format 2, range 10000, position -100, unit
// "rpm", and the thresholds that were no speed become 100 and 1000; in the file once the window
// shows it and after a kill and a restart. Run again with thresholds 5 and 7, those stay.
TEST_F(FenetreEntreeE2e, TachometerPresetOnAFrequencyInput) {
  Demarrer();
  DeuxVoies();
  OuvrirFenetre();
  Genre(&M_typeEnt_Frequence, cFrequence);
  FermerGenre();
  Valeur(2, "0", "Hz", [&] { return Seuil(0, 0) == 0.0f; });
  Valeur(3, "-3", "Hz", [&] { return Seuil(0, 1) == -3.0f; });
  const size_t fonction = offsetof(tConfig_7381_1, TypeFonction);
  auto preset = [&] {
    Presser(T(&M_RPM), [&] { return Exact(T(&M_Valider)).Found(); });
    ConfBase.Langue = 0;
    Presser(T(&M_Valider), [&] { return Octet(fonction) == cAXpB && Exact(T(&M_Modif)).Found(); });
  };
  preset();
  xvfb_.SaveScreen("tachometer");
  const std::string unite = T(&M_RPM).substr(0, 6);
  auto garde = [&](float s1, float s2, const char* quand) {
    EXPECT_EQ(Octet(fonction), cAXpB) << quand;
    EXPECT_EQ(Flottant(offsetof(tConfig_7381_1, CoeffFoncA)), 60.0f) << quand;
    EXPECT_EQ(Flottant(offsetof(tConfig_7381_1, CoeffFoncB)), 0.0f) << quand;
    EXPECT_EQ(Octet(offsetof(tConfig_7381_1, FormatageISO)), 2) << quand;
    EXPECT_EQ(Flottant(offsetof(tConfig_7381_1, RangVoie)), 10000.0f) << quand;
    EXPECT_EQ(static_cast<int8_t>(Octet(offsetof(tConfig_7381_1, PositionEcran))), -100) << quand;
    EXPECT_EQ(Image().substr(offsetof(tConfig_7381_1, UnitFonc), unite.size()), unite) << quand;
    EXPECT_EQ(Seuil(0, 0), s1) << quand;
    EXPECT_EQ(Seuil(0, 1), s2) << quand;
  };
  garde(100, 1000, "in the window");
  Tuer();
  garde(100, 1000, "after the kill");
  Demarrer();
  garde(100, 1000, "after the restart");

  // Thresholds already speeds are kept by a second run.
  OuvrirFenetre();
  Valeur(2, "5", "", [&] { return Seuil(0, 0) == 5.0f; });
  Valeur(3, "7", "", [&] { return Seuil(0, 1) == 7.0f; });
  preset();
  garde(5, 7, "second run");
}

// A threshold outside the channel's scale: threshold 1 typed 200 V on the 10 V range shows the
// attention icon in the summary and the out-of-range box; back to 2 V both go. The value
// survives a kill, and the reopened window shows it with the icon.
TEST_F(FenetreEntreeE2e, ThresholdOutsideTheScaleWarnsUntilBackInside) {
  Demarrer();
  DeuxVoies();
  OuvrirFenetre();
  ASSERT_EQ(Flottant(offsetof(tConfig_7381_1, RangVoie)), 10.0f);
  const std::string boite = T(&M_ErreurEntree, 0);
  auto avertie = [&] { return prog_.Statut()["warning"] == boite; };
  // The summary at the bottom: its ruler one character height inside, the icon 12 heights right
  // of the ruler at its top; read below the ruler's first label row.
  auto icone = [&] {
    const int x0 = 1280 / 4 - 5, y0 = 800 - 10 * h_;
    const int x = x0 + h_ + 12 * h_, y = y0 + h_ + h_ / 2 + 1;
    const uint32_t fond = Ecran(x0 + 2, y0 + 2);
    std::vector<uint32_t> v;
    if (!xh::ReadRegion(Injector(), x, y, 2 * h_, h_ / 2, &v)) return -1;
    int n = 0;
    for (const uint32_t p : v) n += (p & 0xFFFFFF) != fond;
    return n;
  };
  EXPECT_EQ(icone(), 0) << "an icon before any threshold left the scale";
  EXPECT_FALSE(avertie());
  Valeur(2, "200", "V", [&] { return Seuil(0, 0) == 200.0f; });
  ASSERT_TRUE(WaitUntil([&] { return avertie() && icone() > 0; }, 30000)) << icone();
  xvfb_.SaveScreen("threshold-outside");
  Tuer();
  EXPECT_EQ(Seuil(0, 0), 200.0f);
  Demarrer();
  OuvrirFenetre();
  EXPECT_TRUE(WaitUntil([&] { return BoutonValeur(2).text.find("200") != std::string::npos && icone() > 0; }, 30000))
      << "no warning after the restart";
  // 2 V: inside the -5..5 V span (its edges count as outside).
  Valeur(2, "2", "V", [&] { return Seuil(0, 0) == 2.0f; });
  EXPECT_TRUE(WaitUntil([&] { return !avertie() && icone() == 0; }, 30000)) << icone();
  xvfb_.SaveScreen("threshold-inside");
}

// Filters of a twelve-channel board's voltage input (channel 19, the sim scene's fourth board):
// the pop-up under the filter button offers "Without" and "Numeric" only; "Numeric" opens the
// cut-off keypad, where 0.001 Hz is raised to the digital filter's floor; a touch outside the
// pop-up closes it through the window's exit path, changing nothing. In the file as soon as the
// button shows the cut-off, and after a kill and a restart.
TEST_F(FenetreEntreeE2e, TwelveChannelFilterOffersWithoutAndNumericAndKeepsTheFloor) {
  Demarrer();
  Voies(19);
  ASSERT_NO_FATAL_FAILURE(OuvrirFenetre());
  constexpr size_t voie = 18;
  const size_t code = offsetof(tConfig_7381_1, TabFiltre) + voie;
  const size_t coupure = offsetof(tConfig_7381_1, FiltrePasseBAS) + voie * sizeof(float);
  ASSERT_EQ(Octet(offsetof(tConfig_7381_1, TypeEntree) + voie), cTension) << "not the twelve-channel input";
  // The filter button: the rightmost button of the "Modify" row, in the window's right half.
  auto bouton = [&] {
    const StatusCtl m = Exact(T(&M_Modif));
    StatusCtl f;
    for (const StatusCtl& c : StatusControls(root_))
      if (m.Found() && c.kind == cControleBouton && c.y == m.y && c.x > (1280 + 315) / 2 && c.x > f.x) f = c;
    return f;
  };
  auto liste = [&] {
    const std::vector<int> l = prog_.StatusNumbers("liste_radio");
    return l.size() == 8 && l[0] > 0 ? l : std::vector<int>{};
  };
  auto ouvrir = [&] {
    PresserCtl(bouton, [&] { return !liste().empty(); });
  };
  ASSERT_TRUE(WaitUntil([&] { return bouton().Found(); }, 30000)) << "no filter button";
  ASSERT_EQ(Octet(code), 0);
  EXPECT_EQ(bouton().text, T(&M_FiltreFenetre, 0));
  ouvrir();
  ASSERT_EQ(liste().size(), 8u);
  // Two items, one column: "Without" then "Numeric".
  EXPECT_EQ(liste()[3], 2);
  xvfb_.SaveScreen("filter-list");
  // "Numeric", the second row.
  ASSERT_TRUE(ClickUntil(
      [&](int* x, int* y) {
        const std::vector<int> v = liste();
        if (v.empty()) return false;
        *x = v[4] + v[6] / 2, *y = v[5] + v[2] + v[2] / 2;
        return true;
      },
      [&] { return Exact("Hz").Found(); }))
      << "no cut-off keypad";
  Pave(".001");
  Presser("Hz", [&] { return Octet(code) == 4 && !Exact("Hz").Found(); });
  EXPECT_FLOAT_EQ(Flottant(coupure), 0.01f);
  ASSERT_TRUE(WaitUntil([&] { return bouton().text == "0.01Hz"; }, 30000)) << bouton().text;

  // Open again and touched outside, on the panel left of the window: closed, nothing changed.
  ouvrir();
  ASSERT_EQ(liste().size(), 8u);
  EXPECT_EQ(liste()[3], 3) << "the current cut-off is offered with the two";
  // The filter in force, "Numeric", is the row drawn selected (black), not the first.
  {
    const std::vector<int> v = liste();
    auto fond = [&](int rang) { return Ecran(v[4] + v[6] - 8, v[5] + rang * v[2] + v[2] / 2) & 0xFFFFFF; };
    EXPECT_EQ(fond(1), 0u) << std::hex << fond(1);
    EXPECT_NE(fond(0), 0u);
  }
  const std::string avant = Image();
  ASSERT_TRUE(ClickUntil(100, 400, [&] { return liste().empty() && Exact(T(&M_Modif)).Found(); }));
  EXPECT_EQ(Octet(code), 4);
  EXPECT_FLOAT_EQ(Flottant(coupure), 0.01f);
  EXPECT_TRUE(Image() == avant) << "the set-up file changed";
  xvfb_.SaveScreen("filter-floor");
  Tuer();
  EXPECT_EQ(Octet(code), 4);
  EXPECT_FLOAT_EQ(Flottant(coupure), 0.01f);
  Demarrer();
  ASSERT_NO_FATAL_FAILURE(OuvrirFenetre());
  EXPECT_TRUE(WaitUntil([&] { return bouton().text == "0.01Hz"; }, 30000)) << "after the restart: " << bouton().text;
}

// Signal modes of a fast board's voltage input: the integral mode's range list ("±10V", code 13)
// and period list ("1 s", code 28), with the window's "Init" button and its start-up box; the
// logarithm sensor (function 9) puts the decades section in place of range and position, its
// volts per decade typed on the keypad; Current then clears the function. In the file as soon
// as the window shows it, and after a kill and a restart.
TEST_F(FenetreEntreeE2e, SignalModesIntegralAndLogarithmSensor) {
  Demarrer();
  DeuxVoies();
  ASSERT_NO_FATAL_FAILURE(OuvrirFenetre());
  const size_t mode = offsetof(tConfig_7381_1, Dc_Rms_DI);
  const size_t calibre = offsetof(tConfig_7381_1, CalibreDerive);
  const size_t periode = offsetof(tConfig_7381_1, TempsIntegrationDerive);
  const size_t fonction = offsetof(tConfig_7381_1, TypeFonction);
  const size_t pente = offsetof(tConfig_7381_1, CoeffFoncD);
  Presser(T(&M_Modif), [&] { return Exact(T(&M_Integre_New)).Found(); });
  Presser(T(&M_Integre_New), [&] { return Octet(mode) == 3; });
  // The range and period buttons of the integral mode, top down: 7 heights wide.
  auto liste = [&](int k) {
    std::vector<StatusCtl> v;
    for (const StatusCtl& c : StatusControls(root_))
      if (c.kind == cControleBouton && c.l == 7 * h_ && c.h == 3 * h_ / 2) v.push_back(c);
    return k < static_cast<int>(v.size()) ? v[static_cast<size_t>(k)] : StatusCtl{};
  };
  // Item p of the list under button k, pressed until `fait` holds.
  auto choisir = [&](int k, int p, const std::function<bool()>& fait) {
    const auto ouverte = [&] {
      const std::vector<int> l = prog_.StatusNumbers("liste_radio");
      return l.size() == 8 && l[0] > 0 && l[1] > 0;
    };
    // The button until its list is up, then the item until the list is gone; again while
    // `fait` has not come (a press that landed outside the list cancelled it).
    ASSERT_TRUE(WaitUntil(
        [&] {
          if (fait()) return true;
          const bool bouton = ClickUntil(
              [&](int* x, int* y) {
                const StatusCtl b = liste(k);
                *x = b.CX(), *y = b.CY();
                return b.Found();
              },
              ouverte, 30000);
          const bool item = bouton && ClickUntil(
              [&](int* x, int* y) {
                const std::vector<int> l = prog_.StatusNumbers("liste_radio");
                if (l.size() != 8 || l[0] <= 0 || l[1] <= 0) return false;
                const int col = p / l[1], rang = p % l[1];
                *x = l[4] + (2 * col + 1) * l[6] / (2 * l[0]), *y = l[5] + rang * l[2] + l[2] / 2;
                return true;
              },
              [&] { return !ouverte(); }, 30000);
          return item && WaitUntil(fait, 15000);
        },
        90000))
        << k << ", " << p;
  };
  ASSERT_TRUE(WaitUntil([&] { return liste(1).Found(); }, 30000)) << "no range and period buttons";
  choisir(0, 12, [&] { return Octet(calibre) == 13 && liste(0).text.find("10V") != std::string::npos; });
  EXPECT_EQ(liste(0).text, "\xB1" + TN(&M_MesTensElec1, 14));
  choisir(1, 11, [&] { return Mot32(periode) == 28 && liste(1).Found(); });
  EXPECT_NE(liste(1).text.find("1"), std::string::npos) << liste(1).text;
  FermerGenre();
  // The window's input section: "Init" and the start-up box.
  EXPECT_TRUE(Exact(T(&M_InitOK)).Found());
  EXPECT_TRUE(Trouver(T(&M_init_integer), cControleCheckBox).Found());
  xvfb_.SaveScreen("integral");

  // Logarithm sensor: the decades section (two 12-height buttons: top value, volts per decade)
  // replaces range and position.
  Presser(T(&M_Modif), [&] { return Exact(T(&M_CapteurLog)).Found(); });
  Presser(T(&M_CapteurLog), [&] { return Octet(fonction) == cACapteurLog; });
  FermerGenre();
  auto decade = [&](int k) {
    std::vector<StatusCtl> v;
    for (const StatusCtl& c : StatusControls(root_))
      if (c.kind == cControleBouton && c.l == 12 * h_) v.push_back(c);
    return v.size() == 2 ? v[static_cast<size_t>(k)] : StatusCtl{};
  };
  ASSERT_TRUE(WaitUntil([&] { return decade(1).Found(); }, 30000)) << "no decades section";
  EXPECT_FALSE(ChampPosition().Found()) << "the position field is still there";
  // Its keypad's unit keys read "KV", "V" and "mV".
  auto confirmation = [&] { return Exact("V"); };
  PresserCtl([&] { return decade(1); }, [&] { return confirmation().Found() && Exact("mV").Found(); });
  Pave("0.5");
  PresserCtl(confirmation, [&] { return Flottant(pente) == 0.5f; });
  ASSERT_TRUE(WaitUntil([&] { return decade(1).Found() && !Exact(T(&M_Annuler)).Found(); }, 30000));
  xvfb_.SaveScreen("logarithm");
  Tuer();
  EXPECT_EQ(Octet(fonction), cACapteurLog);
  EXPECT_EQ(Flottant(pente), 0.5f);
  Demarrer();
  ASSERT_NO_FATAL_FAILURE(OuvrirFenetre());
  ASSERT_TRUE(WaitUntil([&] { return decade(1).Found(); }, 30000)) << "no decades section after the restart";

  // Current clears the function: range and position come back.
  Genre(&M_TypeEnt_Courant, cShunt);
  FermerGenre();
  EXPECT_EQ(Octet(fonction), cSansFonction);
  EXPECT_TRUE(WaitUntil([&] { return ChampPosition().Found(); }, 30000));
  xvfb_.SaveScreen("current");
  Tuer();
  EXPECT_EQ(Octet(fonction), cSansFonction);
  EXPECT_EQ(Octet(offsetof(tConfig_7381_1, TypeEntree)), cShunt);
  EXPECT_EQ(Octet(calibre), 13);
  EXPECT_EQ(Mot32(periode), 28);
}

// Gauge zero on the gauge board (channel 13, the sim scene's third board): the window's "Init"
// opens the zeroing window, whose "current channel" zeroes the input, rewrites the coefficient
// file (72 floats) and tells so in a box that stays on screen over the window's rebuilds until
// a press, which both closes it and acts (here "Init" again); the file is whole after a kill and
// a restart.
TEST_F(FenetreEntreeE2e, GaugeZeroFromTheWindowRewritesTheCoefficientFile) {
  // The default scene's boards with every input at 0 V: the gauge reads inside its scale.
  const std::string scene = "/root/scene_jauge";
  ASSERT_TRUE(WriteHostFile(root_ + scene,
                            "slot 0 kind 1\nslot 1 kind 1\nslot 2 kind 3\nslot 3 kind 2\nslot 4 kind 4\n"));
  Demarrer(scene);
  Voies(13);
  ASSERT_NO_FATAL_FAILURE(OuvrirFenetre());
  Genre(&M_typeEnt_JAUGE, cJauge, 12);
  FermerGenre();
  const std::string fichier = root_ + "/root/vkr7395/coeffjauge";
  std::remove(fichier.c_str());
  Presser(T(&M_InitOK), [&] { return Exact(T(&M_VoieCourante)).Found(); });
  xvfb_.SaveScreen("gauge-zero-window");
  EXPECT_TRUE(Exact(T(&M_ToutesVoiesValides)).Found());
  EXPECT_TRUE(Exact(T(&M_Annuler)).Found());
  const std::string boite = T(&M_RazJauge);
  Presser(T(&M_VoieCourante), [&] { return ReadHostFile(fichier).size() == 288u; });
  ASSERT_TRUE(WaitUntil([&] { return prog_.Statut()["warning"] == boite; }, 30000))
      << "[" << prog_.Statut()["warning"] << "]";
  // The box stays on screen over the window's periodic rebuild: its blank top strip, at the
  // middle of the area left of the key column, 10 character heights under the status line,
  // once half a second of the program's clock has passed, and the window's own face there once
  // a press has closed the box. That press also reaches the window: "Init" opens the zeroing
  // window again.
  const int x = 1280 / 4 + (1060 - 1280 / 4 - 1) / 2, y = 10 * h_ + fin_ + 3;
  const long long t0 = prog_.StatusNumber("mono_ns");
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("mono_ns") > t0 + 500000000LL; }, 30000));
  const uint32_t avec = Ecran(x, y);
  xvfb_.SaveScreen("gauge-zeroed");
  EXPECT_EQ(prog_.Statut()["warning"], boite);
  Presser(T(&M_InitOK), [&] {
    return prog_.Statut()["warning"].empty() && Exact(T(&M_VoieCourante)).Found();
  });
  EXPECT_TRUE(WaitUntil([&] { return Ecran(x, y) != avec; }, 10000)) << "the box was not on screen";
  Tuer();
  EXPECT_EQ(ReadHostFile(fichier).size(), 288u);
  Demarrer(scene);
  EXPECT_EQ(ReadHostFile(fichier).size(), 288u) << "the coefficient file after the restart";
  EXPECT_EQ(Octet(offsetof(tConfig_7381_1, TypeEntree) + 12), cJauge);
}
// The gauge factor's keypad on the gauge board (channel 13): "2.1" is stored as 100 and the
// kind window's button then reads 2.100; a 0, which would divide the gauge's strain by zero,
// keeps the factor in force.
TEST_F(FenetreEntreeE2e, GaugeFactorTypedIsWhatTheWindowShowsAndZeroKeepsIt) {
  const std::string scene = "/root/scene_jauge";
  ASSERT_TRUE(WriteHostFile(root_ + scene,
                            "slot 0 kind 1\nslot 1 kind 1\nslot 2 kind 3\nslot 3 kind 2\nslot 4 kind 4\n"));
  Demarrer(scene);
  Voies(13);
  ASSERT_NO_FATAL_FAILURE(OuvrirFenetre());
  Genre(&M_typeEnt_JAUGE, cJauge, 12);
  const size_t facteur = offsetof(tConfig_7381_1, CoeffCalibreJauge) + 12 * sizeof(int16_t);
  const std::string valider = T(&M_Valid);
  auto bouton = [&](const std::string& texte) { return Exact(texte); };
  PresserCtl([&] { return bouton("2.000"); }, [&] { return Exact(valider).Found(); });
  Pave("2.1");
  Presser(valider, [&] { return Mot16(facteur) == 100; });
  ASSERT_TRUE(WaitUntil([&] { return bouton("2.100").Found() && !Exact(valider).Found(); }, 30000))
      << "the window does not show the typed factor";
  xvfb_.SaveScreen("gauge-factor");
  PresserCtl([&] { return bouton("2.100"); }, [&] { return Exact(valider).Found(); });
  Pave("0");
  Presser(valider, [&] { return !Exact(valider).Found() && bouton("2.100").Found(); });
  EXPECT_EQ(Mot16(facteur), 100) << "a zero factor was stored";
}
}  // namespace

namespace {

// One input kind (and signal mode, for a voltage) of a channel: its name for the report.
struct GenreVoie {
  const char* nom;
  const tMessage* genre;
  int code;
  const tMessage* mode;   // the signal mode's radio, or null
  int valeur;             // Dc_Rms_DI of that mode
};

// The channel window's texts, none drawn over another, for each input kind of a board: the
// window with the kind chosen (its summary line, the kind's buttons and check box, the filter at
// the right) and the kind window opened again over it, with the kind's panel.
class FenetreEntreeTextes : public FenetreEntreeE2e {
 protected:
  void SetUp() override {
    FenetreEntreeE2e::SetUp();
    prog_.LogTextBoxes();
  }
  // From line `depuis` of the box log on, once the text `dernier` is on show in `zone`: no text
  // on show over another, from one read of the log (`forme` the open form).
  void Separes(const std::string& ou, size_t depuis, int zone, const std::string& dernier, const DrawnBox& forme) {
    std::vector<std::string> l;
    ASSERT_TRUE(WaitUntil(
        [&] {
          const std::vector<DrawnBox> d = DrawnBoxes(root_, depuis);
          bool dessine = false;
          for (const DrawnBox& b : BoxesOnShow(d))
            dessine = dessine || (b.kind == 'T' && b.zone == zone && b.text.rfind(dernier, 0) == 0);
          if (dessine) l = OverlappingTexts(d, forme);
          return dessine;
        },
        30000))
        << ou;
    if (!l.empty()) xvfb_.SaveScreen("textes_superposes_" + ou);
    for (const std::string& t : l) ADD_FAILURE() << ou << ": " << t;
  }
  size_t Lignes() const { return DrawnBoxLines(root_); }
  // Each kind chosen in turn on channel `voie` (from 0): the channel window, drawn in the form
  // zone over the right of the screen and rebuilt on every pass, once its last control (the
  // copy button) is drawn; the kind window, drawn on the screen's zone, as it opens.
  void Parcourir(size_t voie, const std::vector<GenreVoie>& genres) {
    const int x = 1280 / 4 - 5;
    const DrawnBox fenetre{'F', 3, x, fin_, 1280 - x, 800 - fin_, ""};
    const size_t mode = offsetof(tConfig_7381_1, Dc_Rms_DI) + voie;
    for (const GenreVoie& g : genres) {
      SCOPED_TRACE(g.nom);
      Genre(g.genre, g.code, voie);
      if (g.mode != nullptr) Presser(T(g.mode), [&] { return Octet(mode) == g.valeur; });
      size_t depuis = Lignes();
      FermerGenre();
      Separes(std::string("voie_") + g.nom, depuis, 3, T(&M_CopieEntree), fenetre);
      depuis = Lignes();
      Presser(T(&M_Modif), [&] { return Exact(T(&M_Retour)).Found(); });
      Separes(std::string("genre_") + g.nom, depuis, 0, T(&M_Retour), {});
      FermerGenre();
    }
  }
};

// The gauge board (channel 13, the third board): the gauge's summary is the longest line.
TEST_F(FenetreEntreeTextes, GaugeBoardKindsKeepTheirTextsApart) {
  const std::string scene = "/root/scene_jauge";
  ASSERT_TRUE(WriteHostFile(root_ + scene,
                            "slot 0 kind 1\nslot 1 kind 1\nslot 2 kind 3\nslot 3 kind 2\nslot 4 kind 4\n"));
  Demarrer(scene);
  Voies(13);
  ASSERT_NO_FATAL_FAILURE(OuvrirFenetre());
  Parcourir(12, {{"jauge", &M_typeEnt_JAUGE, cJauge, nullptr, 0},
                 {"pt100", &M_typeEnt_PT100, cPT100, nullptr, 0},
                 {"thermocouple", &M_typeEnt_Therm, cThermocouple, nullptr, 0},
                 {"courant", &M_TypeEnt_Courant, cShunt, nullptr, 0},
                 {"tension", &M_TypeEnt_Tens, cTension, &M_Direct, 0}});
}

// A fast board (channel 1): the counting kinds, and the voltage's modes with their buttons,
// check boxes and panels.
TEST_F(FenetreEntreeTextes, FastBoardKindsAndModesKeepTheirTextsApart) {
  Demarrer();
  DeuxVoies();
  ASSERT_NO_FATAL_FAILURE(OuvrirFenetre());
  Parcourir(0, {{"frequence", &M_typeEnt_Frequence, cFrequence, nullptr, 0},
                {"compteur", &M_typeEnt_Counter, cCompteur, nullptr, 0},
                {"pwm", &M_typeEnt_PWM, cPWM, nullptr, 0},
                {"tension_rms", &M_TypeEnt_Tens, cTension, &M_RMS, 1},
                {"tension_derivee", &M_TypeEnt_Tens, cTension, &M_Derive_New, 2},
                {"tension_integree", &M_TypeEnt_Tens, cTension, &M_Integre_New, 3},
                {"courant_rms", &M_TypeEnt_Courant, cShunt, &M_RMS, 1}});
}

}  // namespace
