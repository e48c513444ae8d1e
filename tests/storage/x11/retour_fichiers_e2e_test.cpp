// The recording picker's Return in the running recorder right after a start: the main page's
// "Sortie Mémoire" finds no recording in memory and opens the picker; its Return goes back to the
// main page instead of opening the picker again.
#include <gtest/gtest.h>

#include <string>

#include "support/recorder.h"
#include "support/status_lines.h"
#include "ui/contexte_ihm.h"

namespace {

class RetourFichiersE2E : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-retour-fichiers"; }
  StatusCtl Exact(const std::string& t) const {
    for (const StatusCtl& c : StatusControls(root_))
      if (c.text == t) return c;
    return {};
  }
  long long Page() const { return prog_.StatusNumber("type_ihm"); }
};

TEST_F(RetourFichiersE2E, ThePickerOpenedForAnEmptyMemoryReturnsToTheMainPage) {
  ASSERT_TRUE(GiveSerialNumber(root_));
  ASSERT_TRUE(GiveOwnPort(root_));
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim"}));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(ClickUntil(1170, 35, [&] { return Page() == cIHMMode; })) << prog_.Stderr();
  // The picker over the memory view's page: its list and its Return.
  ASSERT_TRUE(ClickControlUntil([&] { return Exact("Sortie"); }, [&] {
    return Page() == cIHMGraphique && Exact("Retour").Found() && prog_.StatusNumbers("liste_fichiers").size() >= 9;
  }));
  ASSERT_TRUE(ClickControlUntil([&] { return Exact("Retour"); }, [&] { return Page() == cIHMMode; }))
      << "Return opens the picker again";
  EXPECT_TRUE(Exact("Sortie").Found());
}

}  // namespace
