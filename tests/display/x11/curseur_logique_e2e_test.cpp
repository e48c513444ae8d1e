// A press on the vertical chart of the running recorder sharing its width with the logic strip:
// the strip's share (its graticule height over the paper graticule's) rescales the press across
// the chart, never along its time axis: the time cursor lies under the press.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/onoff.h"
#include "core/type.h"
#include "core/type_7381_1.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "xharness/xinput.h"

namespace {

class CurseurLogique : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-curseur-logique"; }
  std::vector<std::string> Env() const { return {"VKR_FPGA=sim", "VKR_SIM_SCENE=/root/scene_curseur"}; }
};

TEST_F(CurseurLogique, VerticalChartTimeCursorLiesUnderThePress) {
  ASSERT_TRUE(WriteHostFile(root_ + "/root/scene_curseur", "slot 0 kind 1\n"));
  // Channel A1 and four logic channels on a vertical chart, the strip 20 mm of the 100 mm
  // paper graticule, at the start of the chart.
  ASSERT_NO_FATAL_FAILURE(ReglerAvantDepart(
      [&](ReglageImage& r) {
        r.config[offsetof(tConfig_7381_1, Vertical)] = 1;
        r.config[offsetof(tConfig_7381_1, NumOnOff)] = 0;
        r.config[offsetof(tConfig_7381_1, PositionLogique)] = 0;
        r.Config(offsetof(tConfig_7381_1, HautVoieLogique), uint16_t{2000});
        tOn_Off_7381_1 voies = {};
        AJOUT_ONOFF(&voies, 0);
        AJOUT_ONOFF(&voies, VOIE_LOGIQUE);
        voies.Nb_Voie_logique = 4;
        r.Config(offsetof(tConfig_7381_1, OnOffPap), voies);
      },
      "DW", Env()));
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", Env()));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
  std::vector<int> f;
  ASSERT_TRUE(WaitUntil([&] {
    f = prog_.StatusNumbers("fenetre_scroll");
    return f.size() == 4 && f[2] > f[3] && f[3] > 100;
  }, 60000)) << "no vertical chart";
  // The freeze key: a press on the chart then places a cursor.
  StatusKey figer;
  ASSERT_TRUE(WaitUntil([&] { return prog_.FindKey("Figer", &figer); }, 60000)) << "no freeze key";
  ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), figer.x + figer.l / 2, figer.y + figer.h / 2); }));
  // The press 70 % down the chart: the time axis runs up it, whole (the strip takes 20 % of the
  // width), so the time cursor lies under the press.
  const int y = f[1] + f[3] * 7 / 10;
  const int colonnes = static_cast<int>(prog_.StatusNumber("nb_ligne_retic"));
  ASSERT_GT(colonnes, 0);
  const int attendu = std::clamp(f[1] + f[3] - y, 0, colonnes);
  auto place = [&] {
    const std::vector<int> c = prog_.StatusNumbers("curs_ret");
    return c.size() == 4 && (c[0] == attendu || c[1] == attendu);
  };
  EXPECT_TRUE(ClickUntil(f[0] + f[2] / 2, y, place)) << "cursors " << ::testing::PrintToString(prog_.StatusNumbers("curs_ret"))
                                                   << " for " << attendu;
  xvfb_.SaveScreen("curseur-logique-vertical");
}

}  // namespace
