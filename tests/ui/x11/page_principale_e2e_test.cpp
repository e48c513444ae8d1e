// The running recorder's main page on a private Xvfb: opened by the base bar's main-page key,
// its four translucent panels over the background picture and its buttons at the computed
// places; the mode buttons switching the recording mode in the set-up image; while a recording
// runs the mode buttons greyed, a mode press refused with the stop-first box, and the remote
// mode command accepted without effect, then applied once idle.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstddef>
#include <string>

#include "core/type_7381_1.h"
#include "support/client_tcp.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

struct Rect {
  int X, Y, L, H;
  int CX() const { return X + L / 2; }
  int CY() const { return Y + H / 2; }
};

// Mode bytes of the set-up image.
struct Modes {
  int acqui, fichier, gabarit, epa;
  bool operator==(const Modes& o) const {
    return acqui == o.acqui && fichier == o.fichier && gabarit == o.gabarit && epa == o.epa;
  }
};
std::ostream& operator<<(std::ostream& o, const Modes& m) {
  return o << "(" << m.acqui << "," << m.fichier << "," << m.gabarit << "," << m.epa << ")";
}

class PagePrincipaleE2E : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-page-principale"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveOwnPort(root_));
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  }

  uint32_t Ecran(int x, int y) {
    uint32_t rgb = 0;
    EXPECT_TRUE(xh::ReadPixel(Injector(), x, y, &rgb));
    return rgb;
  }
  // The base bar's main-page key, until the page kind says the main page is up.
  void OuvrirPage() {
    ASSERT_TRUE(ClickUntil(1170, 35, [&] { return prog_.StatusNumber("type_ihm") == cIHMMode; }))
        << prog_.Stderr();
    h_ = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    fin_ = static_cast<int>(prog_.StatusNumber("fin_status_y"));
  }
  // The four panels, computed as the page computes them.
  void Panneaux(Rect* p1, Rect* p2, Rect* p3, Rect* p4) const {
    const int q = 1280 / 4 - 5, W = 1280 - q, H = 800 - fin_;
    *p1 = {q + h_, fin_ + h_, W * 3 / 4 - 2 * h_, H / 2};
    p2->X = p1->X + p1->L + h_;
    *p2 = {p2->X, fin_ + h_, q + W - h_ - p2->X, H * 5 / 8};
    const int y3 = fin_ + 2 * h_ + H / 2;
    *p3 = {q + h_, y3, W / 4 + 2 * h_, fin_ + H - h_ - y3};
    const int x4 = p3->X + p3->L + h_, y4 = p2->Y + p2->H + h_;
    *p4 = {x4, y4, q + W - h_ - x4, fin_ + H - h_ - y4};
  }
  // Slot k of the five of the mode column (internal head: direct, file, memory, power, template).
  Rect BoutonMode(int k) const {
    Rect p1, p2, p3, p4;
    Panneaux(&p1, &p2, &p3, &p4);
    const int bl = 9 * h_, bh = 7 * h_ / 2, gap = (p2.H - 5 * bh) / 6;
    return {p2.X + (p2.L - bl) / 2, p2.Y + gap + k * (bh + gap), bl, bh};
  }
  Modes LireModes() const {
    const std::string img = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
    if (img.size() < sizeof(tConfig_7381_1)) return {-1, -1, -1, -1};
    return {img[offsetof(tConfig_7381_1, ModeAcqui)], img[offsetof(tConfig_7381_1, ModeFichier)],
            img[offsetof(tConfig_7381_1, ValidGabarit)], img[offsetof(tConfig_7381_1, Valid_Epa_1000)]};
  }
  // Cairo "over" of a colour word whose top byte is a transparency, on an opaque pixel.
  static uint32_t Melange(uint32_t mot, uint32_t fond) {
    const double a = 1.0 - ((mot >> 24) & 0xFF) / 256.0;
    uint32_t out = 0;
    for (int k = 0; k < 24; k += 8) {
      const double v = ((mot >> k) & 0xFF) * a + ((fond >> k) & 0xFF) * (1.0 - a);
      out |= static_cast<uint32_t>(v + 0.5) << k;
    }
    return out;
  }
  static bool Pres(uint32_t a, uint32_t b, int tol = 3) {
    for (int k = 0; k < 24; k += 8) {
      const int d = static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF);
      if (d < -tol || d > tol) return false;
    }
    return true;
  }

  int h_ = 0, fin_ = 0;
};

constexpr uint32_t cPanneau = 0x96F0F0F0;   // 0xF0F0F0 at transparency 150
constexpr uint32_t cBouton = 0xDCDCDC;      // button fill

TEST_F(PagePrincipaleE2E, PanelsOverTheBackgroundAndButtonsAtTheirPlaces) {
  OuvrirPage();
  ASSERT_GT(h_, 4);
  ASSERT_GT(fin_, 0);
  cairo_surface_t* fond =
      cairo_image_surface_create_from_png((root_ + "/root/vkr7395/png/fondecran.png").c_str());
  ASSERT_EQ(cairo_surface_status(fond), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(fond), 1280);
  ASSERT_EQ(cairo_image_surface_get_height(fond), 800);
  cairo_surface_flush(fond);
  const int pas = cairo_image_surface_get_stride(fond) / 4;
  const uint32_t* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(fond));
  auto Fond = [&](int x, int y) { return px[y * pas + x] & 0xFFFFFF; };

  Rect p[4];
  Panneaux(&p[0], &p[1], &p[2], &p[3]);
  // Inside each panel, along its top edge between the buttons; outside, the picture alone.
  for (const Rect& r : p)
    for (int x : {r.X + r.L / 2, r.X + r.L - h_}) {
      const int y = r.Y + 2;
      EXPECT_TRUE(Pres(Ecran(x, y), Melange(cPanneau, Fond(x, y))))
          << x << "," << y << " " << xh::FormatRgb(Ecran(x, y));
    }
  for (auto [x, y] : {std::pair<int, int>{315 + h_ / 2, 500}, {1280 - h_ / 2, 400},
                      {p[2].X + 30, p[2].Y - h_ / 2}, {p[3].X - h_ / 2, 700}})
    EXPECT_TRUE(Pres(Ecran(x, y), Fond(x, y), 1)) << x << "," << y;

  // Settings grid: 3 x 3 cells of 9h x 3.5h with equal gaps; sampled at each cell's right end.
  const int bl = 9 * h_, bh = 7 * h_ / 2;
  const int gx = (p[0].L - 27 * h_) / 4, gy = (p[0].H - 3 * bh) / 4;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) {
      const int x = p[0].X + gx + c * (bl + gx) + bl - 3, y = p[0].Y + gy + r * (bh + gy) + bh / 2;
      EXPECT_TRUE(Pres(Ecran(x, y), cBouton, 2)) << "cell " << c << "," << r;
      // The gap right of the cell is panel.
      EXPECT_FALSE(Pres(Ecran(x + 5, y), cBouton, 2)) << "gap " << c << "," << r;
    }
  // Five mode buttons.
  for (int k = 0; k < 5; ++k) {
    const Rect b = BoutonMode(k);
    EXPECT_TRUE(Pres(Ecran(b.X + b.L - 3, b.CY()), cBouton, 2)) << "mode " << k;
  }
  // Three display buttons 12h wide, centred in their column.
  const int gs = (p[2].H - 3 * bh) / 4, xs = p[2].X + (p[2].L - 12 * h_) / 2;
  for (int k = 0; k < 3; ++k) {
    const int y = p[2].Y + gs + k * (bh + gs) + bh / 2;
    EXPECT_TRUE(Pres(Ecran(xs + 12 * h_ - 3, y), cBouton, 2)) << "display " << k;
    EXPECT_FALSE(Pres(Ecran(xs + 12 * h_ + 3, y), cBouton, 2)) << "display " << k;
  }
  // Memory view 15h x 100 at the left of its panel, the record key right of it.
  const int sy = p[3].Y + (p[3].H - 100) / 2;
  EXPECT_TRUE(Pres(Ecran(p[3].X + h_ + 15 * h_ - 3, sy + 50), cBouton, 2));
  EXPECT_FALSE(Pres(Ecran(p[3].X + h_ + 15 * h_ + h_ / 2, sy + 50), cBouton, 2));
  EXPECT_FALSE(Pres(Ecran(p[3].X + h_ + 15 * h_ - 3, sy - 3), cBouton, 2));
  cairo_surface_destroy(fond);
}

TEST_F(PagePrincipaleE2E, ModeButtonsSwitchTheRecordingMode) {
  struct Cas {
    int slot;
    Modes attendu;
  };
  for (const Cas& c : {Cas{2, {1, 0, 0, 0}}, Cas{1, {1, 1, 0, 0}}, Cas{4, {1, 0, 1, 0}}}) {
    OuvrirPage();
    const Rect b = BoutonMode(c.slot);
    ASSERT_TRUE(xh::Click(Injector(), b.CX(), b.CY()));
    // The mode is set and the record set-up window opens in it.
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMDeclench, 10000)) << "slot " << c.slot;
    EXPECT_TRUE(WaitUntil([&] { return LireModes() == c.attendu; }, 5000))
        << "slot " << c.slot << ": " << LireModes();
  }
}

TEST_F(PagePrincipaleE2E, BusyRecorderRefusesModeChangesFromTheScreenAndTheRemote) {
  ClientTcp premier;
  const int port = PortOfRoot(root_);
  ASSERT_TRUE(premier.Connect(port, 20000));
  ASSERT_TRUE(premier.Send("MODE MEMORY"));
  ASSERT_EQ(premier.Ask("MODE ?"), ":MODE MEMory");
  const Modes avant = LireModes();
  ASSERT_EQ(avant, (Modes{1, 0, 0, 0}));

  OuvrirPage();
  const Rect direct = BoutonMode(0);
  const uint32_t normal = Ecran(direct.X + direct.L - 3, direct.CY());
  EXPECT_TRUE(Pres(normal, cBouton, 2));
  // The record key starts the acquisition.
  Rect p[4];
  Panneaux(&p[0], &p[1], &p[2], &p[3]);
  const int sy = p[3].Y + (p[3].H - 100) / 2;
  const int rx = p[3].X + h_ + 15 * h_ + h_;
  ASSERT_TRUE(xh::Click(Injector(), (rx + p[3].X + p[3].L - h_) / 2, sy + 50));
  ASSERT_TRUE(WaitUntil([&] {
    return prog_.StatusNumber("acquis_trans") > 0 || prog_.StatusNumber("etat_tracer") > 0;
  }, 20000)) << prog_.Stderr();

  // Back on the main page the mode buttons are greyed (top byte 150 over the panel).
  OuvrirPage();
  const uint32_t grise = Ecran(direct.X + direct.L - 3, direct.CY());
  EXPECT_FALSE(Pres(grise, normal, 2)) << xh::FormatRgb(grise);
  // A mode press shows the stop-first box, which holds the input; nothing changes.
  ASSERT_TRUE(xh::Click(Injector(), direct.CX(), direct.CY()));
  EXPECT_TRUE(WaitStatus(prog_, "contexte_touche", cFenetreUnique, 10000));
  EXPECT_EQ(prog_.StatusNumber("type_ihm"), cIHMMode);
  EXPECT_EQ(LireModes(), avant);

  // The main-page key took the front panel back from the remote client: a new connection
  // gives it to the remote side again. Its mode command is accepted without effect while the
  // recording runs.
  ClientTcp client;
  ASSERT_TRUE(client.Connect(port));
  ASSERT_TRUE(client.Send("MODE FILE"));
  EXPECT_EQ(client.Ask("MODE ?"), ":MODE MEMory");
  EXPECT_EQ(LireModes(), avant);
  ASSERT_TRUE(client.Send("RECORD OFF"));
  ASSERT_TRUE(WaitUntil([&] {
    return prog_.StatusNumber("acquis_trans") == 0 && prog_.StatusNumber("etat_tracer") == 0;
  }, 20000));
  ASSERT_TRUE(client.Send("MODE FILE"));
  EXPECT_EQ(client.Ask("MODE ?"), ":MODE FILE");
  EXPECT_TRUE(WaitUntil([&] { return LireModes() == Modes{1, 1, 0, 0}; }, 5000)) << LireModes();
}

// Expert mode planted in the base image between two runs: no mode panel, only the expert,
// set-up, paper-feed and option keys in the grid, no "XY", "Numérique" or memory-view key.
TEST_F(PagePrincipaleE2E, ExpertModeLeavesOnlyItsKeys) {
  xh::MovePointer(Injector(), 640, 400);
  ASSERT_TRUE(xh::TapKeycode(Injector(), 110));   // Home: the quit key in debug mode
  ASSERT_TRUE(prog_.Wait(10000)) << "still running after the quit key";
  const std::string base = root_ + "/root/vkr7395/confbase.bin";
  std::string image = ReadHostFile(base);
  ASSERT_EQ(image.size(), sizeof(tConfBase));
  const int16_t un = 1;
  image.replace(offsetof(tConfBase, ModeExpert), sizeof un, reinterpret_cast<const char*>(&un), sizeof un);
  ASSERT_TRUE(WriteHostFile(base, image));
  std::remove((root_ + "/var/log/vkr-status").c_str());
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  OuvrirPage();

  Rect p[4];
  Panneaux(&p[0], &p[1], &p[2], &p[3]);
  // The mode panel has no button left: its slots show the panel.
  for (int k = 0; k < 5; ++k) {
    const Rect b = BoutonMode(k);
    EXPECT_FALSE(Pres(Ecran(b.X + b.L - 3, b.CY()), cBouton, 2)) << "mode " << k;
  }
  // Grid: expert key (0, 0) and set-up key (0, 1) only (direct mode adds the paper feed).
  const int bl = 9 * h_, bh = 7 * h_ / 2;
  const int gx = (p[0].L - 27 * h_) / 4, gy = (p[0].H - 3 * bh) / 4;
  auto cellule = [&](int c, int r) {
    return Ecran(p[0].X + gx + c * (bl + gx) + bl - 3, p[0].Y + gy + r * (bh + gy) + bh / 2);
  };
  EXPECT_TRUE(Pres(cellule(0, 0), cBouton, 2));
  EXPECT_TRUE(Pres(cellule(0, 1), cBouton, 2));
  for (auto [c, r] : {std::pair<int, int>{1, 0}, {2, 0}, {1, 1}, {2, 1}, {1, 2}})
    EXPECT_FALSE(Pres(cellule(c, r), cBouton, 2)) << c << "," << r;
  // Display column: only F(t), the middle one.
  const int gs = (p[2].H - 3 * bh) / 4, xs = p[2].X + (p[2].L - 12 * h_) / 2;
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(Pres(Ecran(xs + 12 * h_ - 3, p[2].Y + gs + k * (bh + gs) + bh / 2), cBouton, 2), k == 1) << k;
  // No memory-view key; the record key stays.
  const int sy = p[3].Y + (p[3].H - 100) / 2;
  EXPECT_FALSE(Pres(Ecran(p[3].X + h_ + 15 * h_ - 3, sy + 50), cBouton, 2));
}

}  // namespace
