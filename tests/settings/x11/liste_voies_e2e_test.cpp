// The channel list of the running recorder on the simulated FPGA, opened from the main page: a
// press on a cell of a channel opens that channel's window, and only it (the bargraph panel of
// the main page, hidden under the list, takes no part of the press).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recorder.h"
#include "support/status_lines.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"

namespace {

class ListeVoiesE2e : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-liste-voies"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(GiveOwnPort(root_));
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim"}));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  }
  void OuvrirListe() {
    ASSERT_TRUE(ClickUntil(1170, 35, [&] { return prog_.StatusNumber("type_ihm") == cIHMMode; })) << prog_.Stderr();
    ASSERT_TRUE(ClickControlUntil([&] { return Exact("Voies"); },
                                  [&] { return prog_.StatusNumber("type_ihm") == cIHMEntGlobal; }));
  }
  StatusCtl Exact(const std::string& t) const {
    for (const StatusCtl& c : StatusControls(root_))
      if (c.text == t) return c;
    return {};
  }
  // The row zones of the upper table (header, on/off, type, filter, function, range, centre,
  // max, min, threshold 1, threshold 2): invisible buttons of one row's height and the header's x.
  std::vector<StatusCtl> LignesHaut() const {
    std::vector<StatusCtl> lignes;
    for (const StatusCtl& c : StatusControls(root_)) {
      if (c.kind != cControleBouton || !c.text.empty()) continue;
      if (lignes.empty() || (c.x == lignes[0].x && c.h == lignes[0].h && c.y > lignes.back().y)) lignes.push_back(c);
      if (lignes.size() == 11) break;
    }
    return lignes;
  }
};

TEST_F(ListeVoiesE2e, APressOnAFirstColumnCellOpensThatChannelOnly) {
  // The rows lying over the panel rows of A2 and A3 of the main page.
  for (const int rang : {6, 9}) {
    SCOPED_TRACE(rang);
    OuvrirListe();
    if (HasFatalFailure()) return;
    const std::vector<StatusCtl> l = LignesHaut();
    ASSERT_EQ(l.size(), 11u);
    // Column A1: the first sixth of the zone.
    const int x = l[rang].x + l[rang].l / 12, y = l[rang].CY();
    ASSERT_TRUE(ClickUntil(x, y, [&] { return prog_.StatusNumber("type_ihm") == cIHMEntree_New; }));
    EXPECT_EQ(prog_.StatusNumber("entree_courante"), 0);
  }
}

}  // namespace
