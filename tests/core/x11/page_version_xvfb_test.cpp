// The version page on a private Xvfb: its banded 36 x 30 character window at its centred place,
// the option context and the quit gate, "LOG" pressed through XTest writing the event log, and
// the option text edited on the keyboard (typed through XTest, cut at 123 characters, the flag
// it names set and the restart notice shown), and the update from a planted USB key confirmed
// and installed under the root.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <X11/keysym.h>

#include "../../ui/x11/xvfb_dispatch_fixture.h"
#include "core/fichier_log.h"
#include "core/option_vars.h"
#include "core/options.h"
#include "core/release.h"
#include "core/startup_vars.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_links.h"
#include "platform/calllog.h"
#include "storage/services.h"
#include "support/canned.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

void T_RELEASE_OPTION();
void CHANGE_OPTION();

namespace {

class PageVersionXvfb : public XvfbDispatchTest {
 protected:
  void SetUp() override {
    XvfbDispatchTest::SetUp();
    ConfBase.Langue = 0;
    ConfBase.AcquisTrans = cAcquisTransArret;
    debug_ = Debug_VKR7395;
    csv_ = Csv_Max;
    Debug_VKR7395 = 1;   // shows the engineers' row with "LOG"
    const tRectangle tout = {0, 0, MaxEcranX, MaxEcranY, 0, 0, 0};
    PEINDRE_ZONE_ECRAN(tout, cCairo_ZONE_GRAPHIQUE, cFond);
    AFF_ZONE_LCD(tout);
    Pump(50);
  }
  void TearDown() override {
    xvfb_.SaveScreenIfFailed();
    Debug_VKR7395 = debug_;
    Csv_Max = csv_;
    PageRelease = 0;
    XvfbDispatchTest::TearDown();
  }
  uint32_t Ecran(int x, int y) {
    uint32_t rgb = 0;
    EXPECT_TRUE(xh::ReadPixel(Injector(), x, y, &rgb));
    return rgb;
  }
  bool PumpJusqua(const std::function<bool()>& done) {
    for (int k = 0; k < 500; ++k) {
      if (done()) return true;
      Pump(20);
    }
    return done();
  }
  // The window's control whose press calls f.
  const tControle* Controle(void (*f)()) {
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
      if (TAB_CONTROLE.Controle[i].Appuie == f) return &TAB_CONTROLE.Controle[i];
    return nullptr;
  }
  void Appui(const tControle* c) {
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(xh::Click(Injector(), c->Rect.X + c->Rect.L / 2, c->Rect.Y + c->Rect.H / 2));
  }
  static constexpr uint32_t cFond = 0x00304050;
  char debug_ = 0;
  char csv_ = 0;
};

TEST_F(PageVersionXvfb, BandedWindowOptionContextAndLogButton) {
  T_RELEASE_OPTION();
  Pump(20);
  const int H = HauteurCarac;
  const tRectangle w = FenetreGlobal;
  EXPECT_EQ(w.L, 36 * H);
  EXPECT_EQ(w.H, 30 * H);
  const int q = MaxEcranX / 4;
  EXPECT_EQ(w.X, q + (MaxEcranX - q - w.L) / 2);
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHM_FenetreOption1);
  EXPECT_EQ(PageRelease, 1);   // the quit key now ends the program
  // The window covers its place, the page stays around it, and the title band differs from
  // the body below it.
  for (auto [x, y] : {std::pair<int, int>{w.X + 3, w.Y + w.H / 2}, {w.X + w.L - 4, w.Y + w.H - 4},
                      {w.X + w.L / 2, w.Y + 3}})
    EXPECT_NE(Ecran(x, y), cFond) << x << "," << y;
  for (auto [x, y] : {std::pair<int, int>{w.X - 4, w.Y + w.H / 2}, {w.X + w.L + 4, w.Y + w.H / 2},
                      {w.X + w.L / 2, w.Y + w.H + 4}})
    EXPECT_EQ(Ecran(x, y), cFond) << x << "," << y;
  EXPECT_NE(Ecran(w.X + w.L - 6, w.Y + H / 4), Ecran(w.X + w.L - 6, w.Y + w.H - 6));

  Appui(Controle(CREATE_FILE_LOG));
  ASSERT_TRUE(PumpJusqua([&] { return HostFileExists(host(cFichierLog)); }));
  const std::string log = ReadHostFile(host(cFichierLog));
  EXPECT_EQ(log.rfind("====", 0), 0u) << log;
  EXPECT_NE(log.find("Version : "), std::string::npos) << log;
}

TEST_F(PageVersionXvfb, OptionTextIsTypedValidatedAndCutAt123Characters) {
  WriteHostFile(host(M_FichierName), "QNRX\nVKR7395\nservice@example.org\n");
  WriteHostFile(host(M_FichierOption), "");
  Csv_Max = 0;
  T_RELEASE_OPTION();
  Pump(20);
  Appui(Controle(CHANGE_OPTION));
  ASSERT_TRUE(PumpJusqua([&] { return ContexteIHM.Contexte_Touche == cToucheNom; }));

  // 130 characters typed: the option text holds the first 123.
  const std::string tape = "csv_max " + std::string(122, 'a');
  ASSERT_EQ(tape.size(), 130u);
  // One key per input pass (the pass keeps the last key of a burst): each is typed once the
  // previous one has moved the edit position; past the end the position stays.
  for (size_t i = 0; i < tape.size(); ++i) {
    const unsigned avant = CurseurNom;
    ASSERT_TRUE(xh::TypeText(Injector(), tape.substr(i, 1)));
    if (i < 122)
      ASSERT_TRUE(PumpJusqua([&] { return CurseurNom != avant; })) << i;
    else
      Pump(40);
  }
  EXPECT_EQ(std::string(BufferNom, 123), tape.substr(0, 123));
  Pump(50);
  ASSERT_TRUE(xh::TapKeysym(Injector(), XK_Return));
  ASSERT_TRUE(PumpJusqua([&] { return TabMessage == &Tab_Modif_Ethernet; }));   // restart notice
  const std::string option = ReadHostFile(host(M_FichierOption));
  EXPECT_EQ(option, tape.substr(0, 123));
  EXPECT_EQ(Csv_Max, 1);
}

TEST_F(PageVersionXvfb, UpdateFromTheKeyIsConfirmedThenInstalledUnderTheRoot) {
  namespace fs = std::filesystem;
  // A key already mounted on /cle, holding a release made by GNU tar; the kernel needs no patch.
  WriteHostFile(host("/etc/mtab"), "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /cle vfat rw 0 0\n");
  WriteCanned("fdisk", "---\n/dev/sdb1 * 2048 4194303 4192256 2G c FAT32\n");
  fs::create_directories(root() + "/platform/canned");
  WriteHostFile(root() + "/platform/canned/uname-r", "3.10.0-x\n");
  const std::string src = root() + "-src";
  fs::create_directories(src + "/root/vkr7395");
  WriteHostFile(src + "/root/vkr7395/nouveau.txt", "new");
  WriteHostFile(src + "/modif", "echo hi\n");
  fs::create_directories(host("/cle"));
  const std::string tar = "tar czf '" + host("/cle/Rele_2026.tar.gz") + "' -C '" + src + "' root modif";
  ASSERT_EQ(std::system(tar.c_str()), 0) << tar;
  fs::remove_all(src);

  T_RELEASE_OPTION();
  Pump(20);
  ClearCalls();
  Appui(Controle(CHANGE_RELEASE));
  // The confirmation names the archive; "Valider" installs it.
  ASSERT_TRUE(PumpJusqua([&] { return Controle(VALID_RELEASE) != nullptr; }));
  EXPECT_STREQ(NomFichierCourantAvecDrive, "Rele_2026.tar.gz");
  Pump(50);
  Appui(Controle(VALID_RELEASE));
  ASSERT_TRUE(PumpJusqua([&] { return TabMessage == &Tab_Modif_Ethernet; }));   // restart notice
  EXPECT_EQ(ReadHostFile(host("/root/vkr7395/nouveau.txt")), "new");
  EXPECT_FALSE(HostFileExists(host("/modif")));
  EXPECT_TRUE(JournalHas("skipped", "killall lecdma"));
  EXPECT_TRUE(JournalHas("skipped", "sh /modif"));
  EXPECT_EQ(CallCount("CHANGER_TIMEZONE"), 1);
}

}  // namespace
