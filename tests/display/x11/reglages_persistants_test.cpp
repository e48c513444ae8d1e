// Set-up changes made on the graph page of the running recorder reach the set-up file at once:
// each is still there after a kill -9 taken as soon as the screen shows it, and after the
// restart.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>
#include <string>
#include <utility>

#include "core/type_7381_1.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

class ReglagesPersistants : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-display-reglages"; }
  // One byte of the set-up file (-1 when it cannot be read).
  int OctetConfig(size_t offset) {
    const std::string f = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
    return offset < f.size() ? static_cast<unsigned char>(f[offset]) : -1;
  }
  // The list's light frame at four points around its rows, where the chart is black but for
  // its curve.
  bool ListeOuverte() {
    for (auto [x, y] : {std::pair<int, int>{830, 460}, {1150, 460}, {830, 95}, {1150, 95}}) {
      uint32_t rgb = 0;
      if (!xh::ReadPixel(Injector(), x, y, &rgb) || (rgb & 0xFF) < 0x80) return false;
    }
    return true;
  }
  int ChampConfig(size_t offset, int taille) {
    const std::string f = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
    if (offset + static_cast<size_t>(taille) > f.size()) return -1;
    if (taille == 1) return static_cast<unsigned char>(f[offset]);
    int32_t v = 0;
    std::memcpy(&v, f.data() + offset, sizeof v);
    return v;
  }
  // A control of the open form whose text starts with texte ("ctl=kind,x,y,l,h,text").
  bool Controle(const std::string& texte, int* x, int* y, int* l, int* h) {
    for (const std::string& ligne : prog_.StatusLines("ctl")) {
      int k = 0, n = 0;
      if (std::sscanf(ligne.c_str(), "%d,%d,%d,%d,%d,%n", &k, x, y, l, h, &n) != 5) continue;
      if (ligne.compare(static_cast<size_t>(n), texte.size(), texte) == 0) return true;
    }
    return false;
  }
  // A press taken by the main loop before the call returns.
  bool Presser(int x, int y) { return SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), x, y); }); }
  // Presses the key whose text starts with texte until done() holds.
  bool PresserTouche(const std::string& texte, const std::function<bool()>& done) {
    return ClickUntil(
        [&](int* x, int* y) {
          StatusKey k;
          if (!prog_.FindKey(texte, &k)) return false;
          *x = k.cx(), *y = k.cy();
          return true;
        },
        done);
  }
  void Demarrer() {
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
  }
};

TEST_F(ReglagesPersistants, TimeBaseChosenFromItsListSurvivesAKill) {
  // The time-base key of the graph page opens its list; the rows are clicked at their place in
  // the second column of the list (1 s/div .. 1 h/div), the same whatever the time base.
  struct Cas {
    const char* nom;
    int x, y;
    int code;
  } const cas[] = {
      {"1 s/div", 1025, 121, c1sec},
  };
  const size_t champ = offsetof(tConfig_7381_1, BaseDeTempsScope);
  Demarrer();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ASSERT_NE(OctetConfig(champ), c.code);
    // The first passes after start-up drop input, so the key is pressed until its list opens; a
    // press repeated while a late one is still on its way can close the list again, and the row
    // press then lands on the chart. Such a close is told apart by the unchanged set-up byte: the
    // list is opened again (three times at most). A close that follows the row press must find
    // the choice in the file at once.
    bool pris = false;
    for (int essai = 0; essai < 3 && !pris; ++essai) {
      ASSERT_TRUE(ClickUntil(1169, 472, [&] { return ListeOuverte(); }));
      // A press that follows the last one too closely is taken as the same: press the row until
      // the list closes.
      ASSERT_TRUE(ClickUntil(c.x, c.y, [&] { return !ListeOuverte(); }));
      pris = OctetConfig(champ) == c.code;
    }
    ASSERT_TRUE(pris) << "the list closed three times without the choice in the set-up file";
    kill(prog_.proc().pid, SIGKILL);
    ASSERT_TRUE(prog_.Wait(10000));
    EXPECT_EQ(OctetConfig(champ), c.code) << "not in the set-up file";
    Demarrer();
    EXPECT_EQ(OctetConfig(champ), c.code) << "lost at the restart";
  }
}

// Every control of the built graph page that changes the set-up: the paper speed list of a
// running trace and the display form's choices. Each change is in the set-up file as soon as
// the loop has taken the press; a kill -9 right after the last one loses none of them.
TEST_F(ReglagesPersistants, EveryControlOfTheGraphPageReachesTheFileAtOnce) {
  Demarrer();
  struct Champ {
    const char* nom;
    size_t offset;
    int taille;
    int attendu;
  };
  std::vector<Champ> faits;
  auto verifier = [&](const Champ& c) {
    EXPECT_EQ(ChampConfig(c.offset, c.taille), c.attendu) << c.nom;
    faits.push_back(c);
  };

  // The paper speed list of a running trace (the record key of the base bar starts and stops
  // it); its row "10mm/s" at its place in the list that opens at the key.
  const Champ vitesse = {"paper speed", offsetof(tConfig_7381_1, VitessePrinc), 4, c10mmSec_mot};
  ASSERT_NE(ChampConfig(vitesse.offset, vitesse.taille), vitesse.attendu);
  auto tracer = [&](int etat) {
    return ClickUntil(1024, 35, [&] { return prog_.StatusNumber("etat_tracer") == etat; });
  };
  ASSERT_TRUE(tracer(1));
  ASSERT_TRUE(WaitUntil([&] { return prog_.FindKey("Vitesse papier"); }, 10000));
  StatusKey cle;
  ASSERT_TRUE(prog_.FindKey("Vitesse papier", &cle));
  ASSERT_TRUE(Presser(cle.cx(), cle.cy()));
  // The list's light body over the chart, left of the soft-key column, between its rows.
  auto listeVitesse = [&] {
    for (int x : {873, 941, 1007})
      for (int y : {294, 502, 684}) {   // between the rows of text
        uint32_t rgb = 0;
        if (!xh::ReadPixel(Injector(), x, y, &rgb) || (rgb & 0xFF) < 0xC0 || ((rgb >> 16) & 0xFF) < 0xC0) return false;
      }
    return true;
  };
  ASSERT_TRUE(WaitUntil(listeVitesse, 10000)) << "the paper speed list did not open";
  ASSERT_TRUE(Presser(950, 619));
  verifier(vitesse);
  ASSERT_TRUE(tracer(0));

  // The display form ("Ecran configuration"): each choice pressed on its box.
  struct Choix {
    const char* texte;
    Champ champ;
  } const choix[] = {
      {"Validit", {"math lines", offsetof(tConfig_7381_1, Valid_Calcul_Math), 1, 1}},
      {"Affichage des bornes", {"scale labels", offsetof(tConfig_7381_1, BorneLCD), 1, 0}},
      {"Affichage Nom", {"names in the graticule", offsetof(tConfig_7381_1, NomDansReticule), 1, 0}},
      {"Affichage Num", {"numeric panel", offsetof(tConfig_7381_1, Aff_Numerique), 1, 0}},
      {"Affichage Verticale", {"vertical chart", offsetof(tConfig_7381_1, Vertical), 1, 1}},
      {"Visualisation XY", {"XY display", offsetof(tConfig_7381_1, ModeVisuLCD), 4, 1}},
  };
  for (const Choix& c : choix) {
    SCOPED_TRACE(c.champ.nom);
    ASSERT_NE(ChampConfig(c.champ.offset, c.champ.taille), c.champ.attendu);
    int x = 0, y = 0, l = 0, h = 0;
    ASSERT_TRUE(PresserTouche("Ecran", [&] { return Controle(c.texte, &x, &y, &l, &h); }));
    ASSERT_TRUE(Presser(x + 12, y + h / 2));
    verifier(c.champ);
  }
  kill(prog_.proc().pid, SIGKILL);
  ASSERT_TRUE(prog_.Wait(10000));
  for (const Champ& c : faits) EXPECT_EQ(ChampConfig(c.offset, c.taille), c.attendu) << c.nom << " after the kill";
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  for (const Champ& c : faits) EXPECT_EQ(ChampConfig(c.offset, c.taille), c.attendu) << c.nom << " at the restart";
}

}  // namespace
