// Set-up changes made on the graph page of the running recorder reach the set-up file at once:
// each is still there after a kill -9 taken as soon as the screen shows it, and after the
// restart.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstddef>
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
      ASSERT_TRUE(WaitUntil(
          [&] {
            xh::Click(Injector(), 1169, 472);
            return WaitUntil([&] { return ListeOuverte(); }, 1500);
          },
          20000));
      // A press that follows the last one too closely is taken as the same: press the row until
      // the list closes.
      ASSERT_TRUE(WaitUntil(
          [&] {
            if (!ListeOuverte()) return true;
            xh::Click(Injector(), c.x, c.y);
            return WaitUntil([&] { return !ListeOuverte(); }, 1500);
          },
          20000));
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

}  // namespace
