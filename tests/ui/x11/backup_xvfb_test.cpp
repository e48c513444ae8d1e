// The daily-backup window on a private Xvfb: drawn at its centred place, its check box pressed
// through XTest switching the daily run on (marker, templates, scheduler restart journalled) and
// off again, "Lancer" journalling the terminal and leaving for the configuration page, and a
// press outside the window closing it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "ui/menu_config.h"
#include "xvfb_dispatch_fixture.h"
#include "ui/sauvegarde_backup.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

class BackupXvfb : public XvfbDispatchTest {
 protected:
  void SetUp() override {
    XvfbDispatchTest::SetUp();
    ConfBase.Langue = 0;
    std::filesystem::create_directories(host("/var/spool/cron"));
    const tRectangle tout = {0, 0, MaxEcranX, MaxEcranY, 0, 0, 0};
    PEINDRE_ZONE_ECRAN(tout, cCairo_ZONE_GRAPHIQUE, cFond);
    AFF_ZONE_LCD(tout);
    ContexteIHM.Contexte_Touche = cTch_Fenetre;   // as on the configuration page
    Pump(50);
  }
  void TearDown() override {
    xvfb_.SaveScreenIfFailed();
    XvfbDispatchTest::TearDown();
  }
  std::string Journal() { return ReadHostFile(host("/var/log/commands.log")); }
  void Appui(const tRectangle& r) {
    ASSERT_TRUE(xh::Click(Injector(), r.X + r.L / 2, r.Y + r.H / 2));
  }
  static constexpr uint32_t cFond = 0x00304050;
};

TEST_F(BackupXvfb, WindowTogglesTheDailyRunAndLeavesOnAPressOutside) {
  APPEL_BACKUP();
  Pump(20);
  const tRectangle w = FenetreGlobal;
  const int q = 1280 / 4 - 5;
  EXPECT_EQ(w.X, q + (1280 - q) / 2 - w.L / 2);
  EXPECT_EQ(w.Y, HautTouche + (800 - HautTouche) / 2 - w.H / 2);
  // The window covers its place; the page stays around it.
  for (auto [x, y] : {std::pair<int, int>{w.X + 3, w.Y + w.H / 2}, {w.X + w.L - 4, w.Y + w.H - 4},
                      {w.X + w.L / 2, w.Y + 3}})
    EXPECT_NE(Ecran(x, y), cFond) << x << "," << y;
  for (auto [x, y] : {std::pair<int, int>{w.X - 4, w.Y + w.H / 2}, {w.X + w.L + 4, w.Y + w.H / 2},
                      {w.X + w.L / 2, w.Y + w.H + 4}})
    EXPECT_EQ(Ecran(x, y), cFond) << x << "," << y;

  // The check box: on, then off.
  const tRectangle boite = TAB_CONTROLE.Controle[3].Rect;
  ASSERT_EQ(TAB_CONTROLE.Controle[3].Appuie, MODIF_BACKUP);
  Appui(boite);
  ASSERT_TRUE(PumpJusqua([&] { return HostFileExists(host("/root/valid_cron")); }));
  EXPECT_EQ(ReadHostFile(host("/root/valid_cron")), "1\n");
  EXPECT_NE(Journal().find("skipped\tservice crond restart \n"), std::string::npos);
  EXPECT_EQ(ReadHostFile(host("/root/backup")), ReadHostFile(host("/root/vkr7395/zudazi/backup.sav")));
  Pump(100);
  Appui(TAB_CONTROLE.Controle[3].Rect);
  ASSERT_TRUE(PumpJusqua([&] { return !HostFileExists(host("/root/valid_cron")); }));
  EXPECT_NE(Journal().find("skipped\tservice crond stop\n"), std::string::npos);

  // "Lancer": the script runs in a terminal (journalled), then the configuration page.
  Pump(100);
  ClearCalls();
  Appui(TAB_CONTROLE.Controle[2].Rect);
  ASSERT_TRUE(PumpJusqua([&] { return CallCount("T_MENU_NEW") > 0; }));
  EXPECT_NE(Journal().find("skipped\tgnome-terminal --geometry=150x30+20+100   -e  /root/backup\n"),
            std::string::npos);

  // A press outside the window closes it.
  APPEL_BACKUP();
  Pump(100);
  ClearCalls();
  ASSERT_TRUE(xh::Click(Injector(), FenetreGlobal.X - 40, FenetreGlobal.Y + 20));
  EXPECT_TRUE(PumpJusqua([&] { return CallCount("T_MENU_NEW") > 0; }));
}

}  // namespace
