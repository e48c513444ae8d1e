// What the memory output shows around its windows and without a record, on the running recorder
// (emulation, private Xvfb, sandbox root): the save's "Write OK" window is the one banded window
// it draws, with nothing of the progress window before it left around it; the output page
// opened with no acquisition writes no time along its axis. Coordinates come from the status
// file; the screen is read back with XGetImage, never on glyphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <X11/keysym.h>

#include "core/varconfbase.h"
#include "support/memoire_ecran.h"
#include "support/status_lines.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "xharness/xinput.h"

namespace {

class FenetresSortieE2E : public MemoireEcranTest {
 protected:
  std::string RootTag() const override { return "vkr-fenetres-sortie"; }
};

// A pixel of a window's title band (blue over blue-grey), not of the chart (black, the grid's
// grey dots, channel 8's green).
bool Bleute(uint32_t p) {
  const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return b > r + 40 && b > g + 40;
}

// Memory acquired, saved from the output page: "Write OK" (three lines) came over the progress
// window (four lines, a character height taller), which stayed laid around it: a second frame
// and title band 10 pixels above and below it. Nothing of a window shows just above it.
TEST_F(FenetresSortieE2E, TheSavesWriteOkWindowLeavesNoFrameOfTheProgressWindowAroundIt) {
  Reglage();
  ASSERT_TRUE(Demarrer());
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  Acquerir();
  PageSortie();
  ConfBase.Langue = 0;
  const std::string sauver = POS_MESS_C(&M_SavDisk, 0);
  const auto page = [&] { return Nombre("contexte_touche") == cToucheNom && FindFile(root_, "..").Found(); };
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (page()) return true;
        Controle k;
        if (TrouverControle(sauver, -1, &k, 0))
          ToucherJusqua(k.r, page);
        else if (TrouverTouche("Gestion", &k, 0))
          ToucherJusqua(k.r, [&] { Controle b; return TrouverControle(sauver, -1, &b, 0) || page(); });
        return page();
      },
      120000))
      << "no save page";
  const std::string nom = "ok";
  for (size_t i = 0; i < nom.size(); ++i) {
    ASSERT_TRUE(xh::TypeText(Injector(), nom.substr(i, 1)));
    ASSERT_TRUE(WaitUntil([&] { return Nombre("nom") == static_cast<long long>(i + 1); }, 20000)) << "key " << i;
  }
  ASSERT_TRUE(xh::TapKeysym(Injector(), XK_Return));
  std::string ecrit = POS_MESS_C(&M_WriteOK, 0);
  ecrit = ecrit.substr(ecrit.find_first_not_of(' '));
  ecrit.resize(ecrit.find_last_not_of(' ') + 1);
  std::vector<int> f;
  ASSERT_TRUE(WaitUntil(
      [&] {
        f = Entiers("form");
        return Nombre("contexte_touche") == cFenetreUnique && Statut().find(ecrit) != std::string::npos &&
               f.size() == 5 && f[0] == 1;
      },
      120000))
      << "no Write OK";
  // The rows from 3 to 9 pixels above the window (its frame is put with 2 pixels around it).
  const Rect dessus = {f[1] + 10, f[2] - 9, f[3] - 20, 6};
  long n = -1;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::vector<uint32_t> z = Zone(dessus);
        n = std::count_if(z.begin(), z.end(), Bleute);
        return !z.empty() && n == 0;
      },
      20000))
      << n << " pixels of a title band above the window at " << f[1] << "," << f[2] << " " << f[3] << "x" << f[4];
  xvfb_.SaveScreen("fenetres_sortie_ecriture_ok");
}

// The output page opened with no acquisition in memory (a fresh root): the file picker opens
// over the chart, whose time strip stays empty. It read "0  2.0E+07 ..." (the whole memory's
// sample count taken as the span) and a time per division.
TEST_F(FenetresSortieE2E, TheOutputPageWithNoRecordWritesNoTimeUnderItsChart) {
  Reglage();
  ASSERT_TRUE(Demarrer());
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  PagePrincipale();
  // The main page's memory output key, until the page has drawn its chart (the picker over it).
  ASSERT_TRUE(ClickUntil(880, 35, [&] { return Nombre("page_graphique") == cPG_Sortie; }));
  const Rect g = Graphe();
  ASSERT_GT(g.l, 0);
  ASSERT_TRUE(WaitUntil([&] { return FindFile(root_, "..").Found(); }, 60000)) << "no file picker";
  xvfb_.SaveScreen("fenetres_sortie_sans_bloc");
  // The strip under the chart left of the picker: the chart's background only.
  const std::vector<uint32_t> fond = Zone({g.x + 2, g.y + g.h + 2, 1, 1});
  ASSERT_EQ(fond.size(), 1u);
  const Rect bande = {g.x, g.y + g.h + 1, 280, 18};
  const std::vector<uint32_t> z = Zone(bande);
  const long n = std::count_if(z.begin(), z.end(), [&](uint32_t p) { return (p & 0xFFFFFF) != (fond[0] & 0xFFFFFF); });
  EXPECT_EQ(n, 0) << "texts in the time strip: " << StatusText::OfRoot(root_).Value("graphe_etiquettes");
}

}  // namespace
