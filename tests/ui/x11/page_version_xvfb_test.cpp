// The version page on a private Xvfb: its banded 36 x 30 character window at its centred place,
// the option context and the quit gate, "LOG" pressed through XTest writing the event log, and
// the option text edited on the keyboard (typed through XTest, cut at 123 characters, the flag
// it names set and the restart notice shown), and the update from a planted USB key confirmed
// and installed under the root.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <functional>
#include <vector>
#include <string>

#include <X11/keysym.h>

#include "../../ui/x11/xvfb_dispatch_fixture.h"
#include "acquisition/board_slots.h"
#include "acquisition/board_tables.h"
#include "acquisition/mapping.h"
#include "acquisition/vareepr.h"
#include "buses/canlin.h"
#include "buses/services.h"
#include "core/carte_temps.h"
#include "core/fichier_log.h"
#include "ui/page_version.h"
#include "core/option_vars.h"
#include "core/options.h"
#include "app/release.h"
#include "core/startup_vars.h"
#include "remote/var_itf.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "platform/calllog.h"
#include "storage/services.h"
#include "support/canned.h"
#include "ui/texte_nom.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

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

// The information lines follow the recorder's state: the CAN/LIN FPGA's version, the boards with
// inputs in error (letter and count), the time card, the errors of the FPGA and the TCP/IP link;
// the errors line is drawn in red.
TEST_F(PageVersionXvfb, InformationLinesFollowTheRecorderState) {
  const char canlin = CANLIN, carte = CarteSupMbg, xil = ErreurXilinx;
  const int version = CANLIN_FPGAVersion, tcp = ErrorTCPIP;
  char voies[8];
  uint8_t etat[72];
  std::memcpy(voies, NbVoieParCarte, sizeof voies);
  std::memcpy(etat, EtatErreurEntree, sizeof etat);
  ConfApp.NumSerieAppareil = 4321;
  NbVoieParCarte[0] = NbVoieParCarte[1] = 6;
  auto remettre = [&] {
    CANLIN = 0;
    CarteSupMbg = 0;
    ErreurXilinx = 0;
    ErrorTCPIP = 0;
    std::memset(EtatErreurEntree, 0, sizeof EtatErreurEntree);
  };
  auto texte = [](const std::string& debut, bool* rouge = nullptr) {
    for (const tLigneVersion& l : LIGNES_VERSION())
      if (l.texte.rfind(debut, 0) == 0) {
        if (rouge) *rouge = l.rouge;
        return l.texte;
      }
    return std::string();
  };
  const struct Cas {
    const char* quoi;
    std::function<void()> etat;
    const char* debut;
    const char* attendu;   // "" : no such line
    bool rouge;
  } cas[] = {
      {"no error", [] {}, "Erreurs", "", false},
      {"no board in error", [] {}, "Num:", "Num:4321", false},
      {"boards A and B in error",
       [] {
         EtatErreurEntree[0] = 1;
         EtatErreurEntree[1] = 4;
         EtatErreurEntree[7] = 2;
       },
       "Num:", "Num:4321  _  A:2  _  B:1", false},
      {"no time card", [] {}, "Sync.", "", false},
      {"a time card", [] { CarteSupMbg = 1; }, "Sync.", "Sync. Irig", false},
      {"FPGA error", [] { ErreurXilinx = 3; }, "Erreurs", "Erreurs : :X3", true},
      {"TCP/IP error", [] { ErrorTCPIP = 2; }, "Erreurs", "Erreurs : Tcpip :2", true},
      {"both errors",
       [] {
         ErreurXilinx = 1;
         ErrorTCPIP = 3;
       },
       "Erreurs", "Erreurs : :X1 Tcpip :3", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    remettre();
    c.etat();
    bool rouge = false;
    EXPECT_EQ(texte(c.debut, &rouge), c.attendu);
    EXPECT_EQ(rouge, c.rouge);
  }
  // The CAN/LIN FPGA's version closes the first line when the option is on.
  remettre();
  CANLIN_FPGAVersion = 7;
  EXPECT_EQ(texte("Vi:").find("ViCAN"), std::string::npos);
  CANLIN = 1;
  const std::string vi = texte("Vi:");
  EXPECT_EQ(vi.substr(vi.size() - 10), " ViCAN : 7") << vi;
  CANLIN = 0;

  // On the screen the errors line adds a band of red rows to the window.
  auto rangeesRouges = [&] {
    T_RELEASE_OPTION();
    Pump(20);
    const tRectangle w = FenetreGlobal;
    std::vector<uint32_t> px;
    EXPECT_TRUE(xh::ReadRegion(Injector(), w.X, w.Y, w.L, w.H, &px));
    int rangees = 0;
    for (int y = 0; y < w.H; ++y) {
      int rouges = 0;
      for (int x = 0; x < w.L; ++x) {
        const uint32_t p = px[static_cast<size_t>(y * w.L + x)];
        rouges += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 60 && (p & 0xFF) < 60;
      }
      rangees += rouges >= 3;
    }
    return rangees;
  };
  remettre();
  const int sans = rangeesRouges();
  ErrorTCPIP = 2;
  const int avec = rangeesRouges();
  EXPECT_GE(avec - sans, HauteurCarac / 3) << sans << " " << avec;

  remettre();
  CANLIN = canlin;
  CarteSupMbg = carte;
  ErreurXilinx = xil;
  CANLIN_FPGAVersion = version;
  ErrorTCPIP = tcp;
  std::memcpy(NbVoieParCarte, voies, sizeof voies);
  std::memcpy(EtatErreurEntree, etat, sizeof etat);
}

}  // namespace
