// Notice boxes and saved screen areas without a display: box geometry, the area saved in zone 8
// and put back, the save margins, the three removal paths, the status copy of the texts, and
// the beeps on the recording tone device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch_fixture.h"
#include "platform/clock.h"
#include "platform/tone.h"
#include "remote/var_itf.h"
#include "ui/sound.h"

namespace {

struct Boite {
  std::string octets;
  tMessage message;
  tTabMessage tab;
  Boite(const std::vector<std::string>& lignes, signed char depart) {
    for (const std::string& t : lignes)
      for (int k = 0; k < 8; ++k) octets += t + '\0';
    octets += '\0';
    message = {octets.data(), static_cast<uint32_t>(octets.size())};
    tab = {static_cast<char>(lignes.size()), depart, &message};
  }
};

class BoitesTest : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    // A recognisable screen image, presented once.
    PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE({0, 0, MaxEcranX, MaxEcranY, 0, 0, 0},
                                         cCairo_ZONE_GRAPHIQUE, 0xFF00A000);
    AFF_ZONE_LCD({0, 0, MaxEcranX, MaxEcranY, 0, 0, 0});
  }
  void TearDown() override {
    TabMessage = nullptr;
    DispatchTest::TearDown();
  }
  // True when the window equals zone 1 over the rectangle.
  bool FenetreEgaleZone1(const tRectangle& r) {
    for (int y = r.Y; y < r.Y + r.H; y += 3)
      for (int x = r.X; x < r.X + r.L; x += 3)
        if (PixelFenetre(x, y) != Pixel(cCairo_ZONE_GRAPHIQUE, x, y)) return false;
    return true;
  }
};

TEST_F(BoitesTest, BoxGeometryBetweenTheLeftQuarterAndTheSoftKeys) {
  const int H = HauteurCarac;
  const std::string large = "Une ligne plus large";
  struct Cas {
    std::vector<std::string> lignes;
    int largeurTexte;
  };
  for (const Cas& c : {Cas{{"a", large, "b"}, LongMessX(large.c_str())}, Cas{{}, 0}}) {
    Boite b(c.lignes, 4);
    TabMessage = &b.tab;
    VRAI_AFF_MESSAGE(1);
    const int w = c.largeurTexte + 48;
    EXPECT_EQ(RectAide.L, w);
    EXPECT_EQ(RectAide.H, static_cast<int>(c.lignes.size() + 2) * H);
    EXPECT_EQ(RectAide.X, 689 - w / 2);
    EXPECT_EQ(RectAide.Y, 4 * H + 70);
    EXPECT_EQ(ModeAide, 2);
    EXPECT_EQ(FenetreInterne, 1);
    REAFFICHE_WARNING();
  }
}

TEST_F(BoitesTest, AreaUnderTheBoxIsSavedAndPutBack) {
  Boite b({"un", "deux", "trois"}, 3);
  TabMessage = &b.tab;
  VRAI_AFF_MESSAGE(1);
  const tRectangle r = RectAide;
  // Zone 8 holds the pixels that were there; the window shows the box (220 grey frame fill).
  for (int y = r.Y; y < r.Y + r.H; y += 5)
    for (int x = r.X; x < r.X + r.L; x += 5)
      ASSERT_EQ(Pixel(cCairo_ZONE_SAUVEGARDE, x, y), 0xFF00A000u) << x << "," << y;
  EXPECT_TRUE(Proche(PixelFenetre(r.X + r.L / 2, r.Y + 2), 0xDCDCDC));
  EXPECT_EQ(TabMessage, &b.tab);
  EXPECT_EQ(TabAide, &b.tab);

  REAFFICHE_WARNING();
  EXPECT_TRUE(FenetreEgaleZone1(r));
  EXPECT_EQ(ModeAide, 0);
  EXPECT_EQ(TabMessage, nullptr);
  EXPECT_EQ(FenetreInterne, 0);
  EXPECT_EQ(RectAide.X, 0);
}

TEST_F(BoitesTest, ThreeRemovalPaths) {
  Boite b({"un"}, 3);
  // Shown without saving: the page redraws over it, nothing is put back.
  TabMessage = &b.tab;
  AFF_MESS_SANS_MALLOC();
  EXPECT_EQ(ModeAide, 2);
  PutsEnregistres().clear();
  REAFFICHE_WARNING();
  EXPECT_EQ(ModeAide, 0);
  EXPECT_EQ(TabMessage, nullptr);
  EXPECT_TRUE(PutsEnregistres().empty());
  // No box: nothing.
  REAFFICHE_WARNING();
  EXPECT_TRUE(PutsEnregistres().empty());
  // Saved box: the area comes back from zone 8.
  TabMessage = &b.tab;
  VRAI_AFF_MESSAGE(1);
  const tRectangle r = RectAide;
  PutsEnregistres().clear();
  REAFFICHE_WARNING();
  ASSERT_EQ(PutsEnregistres().size(), 1u);
  EXPECT_EQ(PutsEnregistres()[0].Zone, cCairo_ZONE_SAUVEGARDE);
  EXPECT_EQ(PutsEnregistres()[0].DstX, r.X);
  EXPECT_EQ(PutsEnregistres()[0].L, r.L);
  // A second box replaces the first and puts its area back first.
  Boite b2({"deux lignes", "ici"}, 6);
  TabMessage = &b.tab;
  VRAI_AFF_MESSAGE(1);
  const tRectangle r1 = RectAide;
  TabMessage = &b2.tab;
  VRAI_AFF_MESSAGE(1);
  EXPECT_TRUE(FenetreEgaleZone1(r1));
  EXPECT_EQ(TabMessage, &b2.tab);
  REAFFICHE_WARNING();
  EXPECT_TRUE(FenetreEgaleZone1(r1));
}

TEST_F(BoitesTest, SavedAreasAndTheirMargins) {
  SAUVER_ECRAN_AIDE(100, 200, 50, 60);
  EXPECT_EQ(RectAide.X, 99);
  EXPECT_EQ(RectAide.Y, 199);
  EXPECT_EQ(RectAide.L, 52);
  EXPECT_EQ(RectAide.H, 62);
  EXPECT_EQ(FenetreInterne, 1);
  const tRectangle r = {300, 300, 100, 100, 0, 0, 0};
  SAUVER_ECRAN_AIDE(r);
  EXPECT_EQ(RectAide.X, 299);
  EXPECT_EQ(RectAide.L, 102);
  ContexteIHM.TypeIHM = cIHM_Script_Radio;
  SAUVER_ECRAN_AIDE(r);
  EXPECT_EQ(RectAide.X, 250);
  EXPECT_EQ(RectAide.Y, 250);
  EXPECT_EQ(RectAide.L, 152);
  EXPECT_EQ(RectAide.H, 152);
  // An area at the left edge is put back too.
  SAUVER_ECRAN_AIDE(0, 100, 40, 40);
  RectAide.X = 0;
  PutsEnregistres().clear();
  RECUP_ECRAN_AIDE();
  EXPECT_EQ(PutsEnregistres().size(), 1u);
  // Nothing saved: nothing put, and the flag stays clear.
  PutsEnregistres().clear();
  RectAide = {10, 10, 10, 10, 0, 0, 0};
  RECUP_ECRAN_AIDE();
  EXPECT_TRUE(PutsEnregistres().empty());
  EXPECT_EQ(FenetreInterne, 0);
  EXPECT_EQ(RectAide.X, 0);
  ModeAide = 2;
  ARRET_AIDE();
  EXPECT_EQ(ModeAide, 0);
}

TEST_F(BoitesTest, StatusCopyHoldsWholeLinesAndStaysTerminated) {
  Boite b({"un", "deux"}, 3);
  TabMessage = &b.tab;
  CALCUL_TABMESSAGE();
  EXPECT_STREQ(MessageStat, "un\ndeux\n");
  std::vector<std::string> lignes(20, std::string(70, 'x'));
  Boite grande(lignes, 0);
  TabMessage = &grande.tab;
  memset(MessageStat, 'z', sizeof MessageStat);
  CALCUL_TABMESSAGE();
  const std::string s = MessageStat;
  EXPECT_EQ(s.size(), 3u * 71u);   // three whole lines fit in 256 bytes
  EXPECT_EQ(s.back(), '\n');
  TabMessage = nullptr;
  CALCUL_TABMESSAGE();
  EXPECT_STREQ(MessageStat, "");
}

// ---- Beeps ----

class BeepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallManualClock(0, 0);
    InstallToneRecorder();
    Debug_VKR7395 = 0;
  }
  void TearDown() override {
    InstallDeviceTone();
    InstallRealClock();
    TypeSon = 0;
  }
};

TEST_F(BeepTest, RequestPlaysItsListThenClears) {
  struct Cas {
    char type;
    std::vector<unsigned long> valeurs;
    std::vector<int> attentes;
  };
  const Cas cas[] = {
      {12, {3277993, 0, 3277595, 0, 3277396, 0, 0, 0}, {50, 50, 50, 0}},
      {13, {3277993, 0, 3277595, 0, 3277396, 0, 0, 0}, {50, 50, 50, 0}},
      {2, {3277993, 0, 3277595, 0, 3277396, 0, 0, 0}, {50, 50, 50, 0}},
      {9, {65774, 0, 0, 0}, {1, 0}},
      {1, {(300UL << 16) | 1193, 0, 0, 0}, {300, 0}},
  };
  for (const Cas& c : cas) {
    ClearRecordedTones();
    ClearManualSleeps();
    TypeSon = c.type;
    APPEL_SON();
    EXPECT_EQ(RecordedToneRequests(), c.valeurs) << static_cast<int>(c.type);
    EXPECT_EQ(RecordedToneWaits(), c.attentes) << static_cast<int>(c.type);
    EXPECT_EQ(TypeSon.load(), 0);
  }
  // The waits go through the injectable clock.
  ClearManualSleeps();
  TypeSon = 2;
  APPEL_SON();
  EXPECT_EQ(ManualSleeps(), (std::vector<int64_t>{50000, 50000, 50000}));
  // Nothing pending: nothing played.
  ClearRecordedTones();
  APPEL_SON();
  EXPECT_TRUE(RecordedToneRequests().empty());
}

TEST_F(BeepTest, DebugModeDropsTheRequest) {
  Debug_VKR7395 = 1;
  TypeSon = 12;
  APPEL_SON();
  Debug_VKR7395 = 0;
  EXPECT_TRUE(RecordedToneRequests().empty());
  EXPECT_EQ(TypeSon.load(), 0);
}

TEST_F(BeepTest, ToneListsHaveTheirToneCounts) {
  const int attendus[11] = {1, 3, 6, 6, 3, 2, 2, 2, 1, 20, 8};
  for (int t = 1; t <= 11; ++t) {
    int n = 0;
    const tDureeSon* l = LISTE_SON(static_cast<char>(t));
    while (l[n].Freq != 0) ++n;
    EXPECT_EQ(n, attendus[t - 1]) << t;
    EXPECT_EQ(l[n].Duree, 0) << t;
  }
}

TEST_F(BeepTest, DeviceIsNeverOpenedUnderASandboxRoot) {
  InstallDeviceTone();
  TypeSon = 1;
  APPEL_SON();
  EXPECT_EQ(TypeSon.load(), 0);
  EXPECT_TRUE(ManualSleeps().empty());
}

}  // namespace
