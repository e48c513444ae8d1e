// The screen walks' reading of the drawn-box log: what stays on show, which texts meet, what of a
// capture changed, and the status keys a press is judged on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/oeil.h"
#include "support/temproot.h"

namespace {

DrawnBox T(int zone, int x, int y, int w, int h, const std::string& t) { return {'T', zone, x, y, w, h, t}; }
DrawnBox F(int zone, int x, int y, int w, int h) { return {'F', zone, x, y, w, h, ""}; }

// The form zone is judged inside the open form only: with `forme`, one over the whole screen.
std::vector<std::string> Superposes(const std::vector<DrawnBox>& boites, int marge = 0, bool forme = false) {
  DrawnLayers c;
  for (const DrawnBox& b : boites) c.Add(b);
  return OverlappingTexts(c, forme ? F(3, 0, 0, 1280, 800) : DrawnBox{}, marge);
}

// Each case: the drawings in log order, and how many pairs of texts on show meet.
TEST(BoitesDessinees, TextsOnShowMeetOnlyWhenNothingCoveredOrReplacedThem) {
  struct Cas {
    const char* quoi;
    std::vector<DrawnBox> boites;
    size_t paires;
  };
  const Cas cas[] = {
      {"two texts over each other", {T(0, 10, 10, 50, 20, "a"), T(0, 20, 15, 50, 20, "b")}, 1},
      {"a live value drawn again at its place", {T(6, 221, 102, 18, 20, "1.0 V"), T(6, 221, 102, 17, 20, "1.1 V")}, 0},
      {"a fill of the zone over the first", {T(0, 10, 10, 50, 20, "a"), F(0, 0, 0, 100, 100), T(0, 20, 15, 50, 20, "b")}, 0},
      {"a pop-up list over a lower zone's label",
       {T(2, 1022, 137, 24, 14, "4 V"), F(0, 815, 81, 354, 391), T(0, 994, 135, 65, 26, "2s/div")}, 0},
      {"a window over part of a page text: the part left of it stays",
       {T(3, 355, 200, 60, 20, "page"), F(3, 400, 190, 800, 480), T(3, 300, 205, 60, 20, "beside")}, 1},
      {"a field's fill narrower than its text, drawn again: the tail left is replaced too",
       {T(6, 22, 102, 217, 20, "-3.000 V"), F(6, 20, 100, 201, 24), T(6, 22, 102, 217, 20, "-2.000 V"),
        F(6, 20, 100, 201, 24), T(6, 22, 102, 217, 20, "-1.000 V")}, 0},
      {"a window's title on its band hides the page text under the band",
       {T(3, 355, 200, 219, 20, "page"), F(3, 400, 205, 800, 480), T(3, 420, 190, 115, 20, "title")}, 0},
      {"a text far above a fill is no title", {T(3, 355, 100, 219, 20, "page"), F(3, 400, 205, 800, 480),
                                               T(3, 420, 100, 115, 20, "over")}, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    const bool forme = c.boites.front().zone == 3;
    EXPECT_EQ(Superposes(c.boites, 0, forme).size(), c.paires);
  }
  // Rows of a table a few rows closer than their font's box meet only beyond the margin given.
  const std::vector<DrawnBox> table = {T(0, 340, 580, 102, 23, "Gain PWM"), T(0, 340, 600, 47, 23, "Gain")};
  EXPECT_EQ(Superposes(table).size(), 1u);
  EXPECT_EQ(Superposes(table, 3).size(), 0u);
  EXPECT_EQ(Superposes({T(0, 340, 580, 102, 23, "a"), T(0, 340, 596, 47, 23, "b")}, 3).size(), 1u);
}

TEST(BoitesDessinees, ACaptureDiffersOnlyOutsideTheLiveRectangles) {
  Ecran a{4, 3, std::vector<uint32_t>(12, 0)}, b = a;
  EXPECT_EQ(Comparer(a, b, {}).n, 0);
  b.px[1 * 4 + 2] = 0xFF;   // (2,1)
  b.px[2 * 4 + 3] = 0xFF;   // (3,2)
  const Ecart e = Comparer(a, b, {});
  EXPECT_EQ(e.n, 2);
  EXPECT_EQ(e.boite.x, 2);
  EXPECT_EQ(e.boite.y, 1);
  EXPECT_EQ(e.boite.w, 2);
  EXPECT_EQ(e.boite.h, 2);
  EXPECT_EQ(Comparer(a, b, {{3, 2, 1, 1}}).n, 1);
  EXPECT_EQ(Comparer(a, b, {{2, 1, 2, 2}}).n, 0);
  Ecran c{2, 6, std::vector<uint32_t>(12, 0)};
  EXPECT_EQ(Comparer(a, c, {}).n, -1);   // not the same screen
  // An antialiased edge darkened by a level or two is the same to the eye; three levels of one
  // channel are not.
  const struct {
    uint32_t avant, apres;
    int n;
  } cas[] = {{0xFEFEEF, 0xFDFDEF, 0}, {0xFEFEEF, 0xFCFCED, 0}, {0xFEFEEF, 0xFEFBEF, 1}, {0x000000, 0x000003, 1},
             {0xFFFFFF, 0xFEFFFD, 0}};
  for (const auto& k : cas) {
    Ecran p{4, 3, std::vector<uint32_t>(12, k.avant)}, q = p;
    q.px[11] = k.apres;
    EXPECT_EQ(Comparer(p, q, {}).n, k.n) << std::hex << k.avant << " " << k.apres;
  }
}

TEST(BoitesDessinees, APressIsJudgedOnTheStatusWithoutItsCountersAndClock) {
  const StatusText a("mono_ns=1\nmain_passes=5\nx11_events=2\ndate_courante=2026-01-01 10:00:00\ntype_ihm=29\n"
                     "ctl=0,1,2,3,4,A\nctl=0,5,6,7,8,B\nredessin=1,PAGE_PRINCIPALE,1060,0,220,20\nsamples=10\n");
  const StatusText b("mono_ns=9\nmain_passes=7\nx11_events=4\ndate_courante=2026-01-01 10:00:01\ntype_ihm=29\n"
                     "ctl=0,1,2,3,4,A\nctl=0,5,6,7,8,B\nredessin=2,-page:18:7,1060,0,220,20\nsamples=90\n");
  EXPECT_EQ(EtatSansCompteurs(a), EtatSansCompteurs(b));
  // A control of the list changed, not only the last one.
  const StatusText c("type_ihm=29\nctl=0,1,2,3,4,C\nctl=0,5,6,7,8,B\n");
  EXPECT_NE(EtatSansCompteurs(StatusText("type_ihm=29\nctl=0,1,2,3,4,A\nctl=0,5,6,7,8,B\n")), EtatSansCompteurs(c));
  // The clock and, on the graph page, the chart area live on their own; the status line too when
  // its text changed.
  const std::vector<Rect> r = ZonesVivantes(StatusText("type_ihm=18\nfenetre_scroll=0,72,1018,714\nredessin=0,-,1060,0,220,20\n"
                                                       "rect_status=0,0,780,70\ntexte_status=a\n"),
                                            StatusText("type_ihm=18\nfenetre_scroll=0,72,1018,714\nredessin=1,-,1060,0,220,20\n"
                                                       "rect_status=0,0,780,70\ntexte_status=b\nbar=0,65,140,200,35\n"));
  auto dans = [](const std::vector<Rect>& zones, int x, int y) {
    for (const Rect& z : zones)
      if (z.Holds(x, y)) return true;
    return false;
  };
  auto tient = [&](int x, int y) { return dans(r, x, y); };
  EXPECT_TRUE(tient(1100, 5));
  EXPECT_TRUE(tient(500, 400));
  EXPECT_TRUE(tient(100, 30));
  EXPECT_TRUE(tient(100, 150));   // a bargraph bar
  EXPECT_FALSE(tient(1100, 400));
  // A control whose text changed on its own (the date button's clock) lives where it stands; one
  // that moved or kept its text does not.
  const std::vector<Rect> v = ZonesVivantes(StatusText("ctl=0,500,250,250,40,12:00:19:243\nctl=0,10,10,50,20,A\n"
                                                       "ctl=0,10,100,50,20,B\n"),
                                            StatusText("ctl=0,500,250,250,40,12:00:20\nctl=0,10,10,50,20,A\n"
                                                       "ctl=0,10,130,50,20,C\n"));
  auto vit = [&](int x, int y) { return dans(v, x, y); };
  EXPECT_TRUE(vit(600, 270));
  EXPECT_FALSE(vit(20, 15));
  EXPECT_FALSE(vit(20, 110));
  EXPECT_FALSE(vit(20, 140));
}

}  // namespace
