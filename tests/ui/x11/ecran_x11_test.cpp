// The screen on a real X server (Xvfb): the window, presented rectangles read back from the
// screen at computed coordinates, captures, and the refusal of unusable displays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../ecran_fixture.h"
#include "app/boucle.h"
#include "paper/services.h"
#include "storage/services.h"
#include "support/canned.h"
#include "support/xdisplay.h"
#include "ui/capture.h"
#include "ui/icones.h"
#include "ui/primitives.h"
#include "xharness/xcapture.h"
#include "xharness/xserver.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Runs the program's own screen code inside the test process against a private Xvfb, then judges
// the result from a second X connection. The fixture starts the server, sets DISPLAY, resets the
// globals and initialises the screen; tests then draw with the program's functions and read pixels
// back through the server's injector connection. Drawing state such as CoulCar, the cursor and the
// current Cairo target lives in globals, so the order of the calls matters. Derived fixtures alter
// the server width or preset globals through two virtual hooks. The refusal tests do without the
// fixture, because there the initialisation ends the process.
class EcranX : public TempRootTest {
 protected:
  virtual int Largeur() const { return 1280; }
  void SetUp() override {
    TempRootTest::SetUp();
    ASSERT_TRUE(CopyAssetsToRoot(root()));
    std::string err;
    ASSERT_TRUE(xvfb_.Start(Largeur(), 800, &err)) << err;
    setenv("DISPLAY", xvfb_.Name().c_str(), 1);
    ResetEcranGlobals();
    // Must stay between the reset and INIT_ECRAN: earlier, the reset could undo the preset
    // globals; later, the window would already be created without them.
    Preparer();
    INIT_ECRAN();
    DEFINI_COULEUR();
    INIT_GLOBAL_UTF_8();
    ClearCalls();
  }
  void TearDown() override {
    xvfb_.SaveScreenIfFailed();
    // xvfb_ is a member and is destroyed after this body, so the server is still there while the
    // screen is released.
    LIBERER_ECRAN();
    TempRootTest::TearDown();
  }
  virtual void Preparer() {}

  // Screen pixel as 0xRRGGBB, after the program's requests have been handled.
  uint32_t Ecran(int x, int y) {
    // X keeps no order between two clients' requests. Without this wait the injector could read
    // the pixel before the program's drawing is done.
    XSync(DisplayX11, False);
    // The non-zero top byte cannot occur in a 0xRRGGBB colour, so a value left by a failed read
    // matches no expected one.
    uint32_t rgb = 0xDEADBEEF;
    EXPECT_TRUE(xh::ReadPixel(xvfb_.Injector(), x, y, &rgb)) << x << "," << y;
    return rgb;
  }
  // Channel 0 is blue, 1 green, 2 red: Canal(0xFF0000, 2) is 255.
  static int Canal(uint32_t c, int k) { return static_cast<int>((c >> (8 * k)) & 0xFF); }
  // Every channel within tol of the expected colour.
  static bool Proche(uint32_t a, uint32_t b, int tol = 1) {
    for (int k = 0; k < 3; k++)
      if (std::abs(Canal(a, k) - Canal(b, k)) > tol) return false;
    return true;
  }

  ScopedXvfb xvfb_;
};

// Window named "VKR7395" among the root's children, 0 when none.
Window TrouverFenetre(Display* d) {
  Window racine, parent, *enfants = nullptr;
  unsigned n = 0;
  Window trouvee = 0;
  // Lists direct children of the root only. If the call fails, the initial null list and zero
  // count make the loop do nothing.
  XQueryTree(d, DefaultRootWindow(d), &racine, &parent, &enfants, &n);
  for (unsigned i = 0; i < n; i++) {
    char* nom = nullptr;
    if (XFetchName(d, enfants[i], &nom) && nom) {
      if (std::string(nom) == "VKR7395") trouvee = enfants[i];
      XFree(nom);
    }
  }
  if (enfants) XFree(enfants);
  return trouvee;
}

// A failed ASSERT leaves this helper only; the calling test goes on.
void VerifierFenetre(Display* d, int largeur) {
  const Window w = TrouverFenetre(d);
  ASSERT_NE(w, 0u);
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(d, w, &a));
  EXPECT_EQ(a.map_state, IsViewable);
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.y, 0);
  EXPECT_EQ(a.width, largeur);
  EXPECT_EQ(a.height, 800);
  // 0x800D is key press (1), button press (4), button release (8) and exposure (0x8000). Masking
  // first lets further selected events pass.
  EXPECT_EQ(a.all_event_masks & 0x800D, 0x800D);  // the program's mask, seen from another client
}

TEST_F(EcranX, WindowAndZones) {
  VerifierFenetre(xvfb_.Injector(), 1280);
  EXPECT_EQ(nplanes, 24);
  // 1280 pixels of 4 bytes give the stride of 5120, and 5120 x 800 rows give 4096000.
  EXPECT_EQ(LongTabScroll, 4096000);
  EXPECT_EQ(Stride, 5120);
  for (int z = 1; z < cNbZoneCairo; z++) EXPECT_NE(XImageCairo[z], nullptr) << z;
}

class EcranXPapier : public EcranX {
 protected:
  int Largeur() const override { return 1480; }
  void Preparer() override { EmulPapier = 1; }
};

TEST_F(EcranXPapier, PaperEmulationWidensTheWindow) {
  VerifierFenetre(xvfb_.Injector(), 1480);
  // The window gains 200 columns (1480 - 1280), but the program's screen limit must not move with
  // it.
  EXPECT_EQ(MaxEcranX, 1280);
}

class EcranXMicro4 : public EcranX {
 protected:
  void Preparer() override { TypeMicro = 4; }
};

TEST_F(EcranXMicro4, ProcessorFamilyFourRunsTheResolutionScript) {
  // The script is not run here; the journal entry shows that the program asked for it.
  EXPECT_TRUE(JournalHas("skipped", "sh /etc/init.d/ScreenResolution.sh"));
  EXPECT_EQ(MaxEcranX, 1278);
  VerifierFenetre(xvfb_.Injector(), 1278);
  // Reached even after failed checks, since EXPECT goes on and the helper's ASSERT returns only
  // from the helper.
  TypeMicro = 0;
}

TEST_F(EcranX, RawFillPresentedCoversItsColumnsAndRows) {
  // Origin and size: columns 100 to 100 + 300 - 1 = 399, rows 120 to 319. The samples below sit on
  // and just past these edges.
  const tRectangle r = {100, 120, 300, 200, 0, 0, 0};
  PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(r, cCairo_ZONE_GRAPHIQUE, 0xFF0000);
  AFFICH_IMAGE_ZONE(&r);
  EXPECT_EQ(Ecran(250, 220), 0xFF0000u);
  EXPECT_EQ(Ecran(100, 120), 0xFF0000u);
  EXPECT_EQ(Ecran(399, 319), 0xFF0000u);
  EXPECT_NE(Ecran(99, 119), 0xFF0000u);
  EXPECT_NE(Ecran(400, 320), 0xFF0000u);
  EXPECT_NE(Ecran(400, 200), 0xFF0000u);

  // A capture holds the same pixels.
  CREE_FICHIER_BMP();
  EXPECT_EQ(CImprimante, 0);
  for (const char* f : {"/root/PNG.png", "/var/ftp/HD/FolderPNG/PNG0000.png"}) {
    SCOPED_TRACE(f);
    cairo_surface_t* s = cairo_image_surface_create_from_png(host(f).c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(s), 1280);
    EXPECT_EQ(cairo_image_surface_get_height(s), 800);
    const uint32_t* d = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
    // Cairo's stride is in bytes and may include padding, so rows are stepped by stride / 4 words,
    // not by the width.
    const int mots = cairo_image_surface_get_stride(s) / 4;
    for (auto [x, y] : {std::pair{250, 220}, {99, 119}, {400, 320}, {399, 319}})
      EXPECT_EQ(d[y * mots + x] & 0xFFFFFF, Ecran(x, y)) << x << "," << y;
    cairo_surface_destroy(s);
  }
}

TEST_F(EcranX, LinesOnTheWindowKeepTheirDashesAndTransparency) {
  CHANGE_CAIRO(cCairo_0);
  CoulCar = WHITE;
  bar(100, 500, 499, 599);
  // A horizontal dotted line, 8 pixels on and 8 off, 2 pixels wide over the rows 519 and 520.
  CoulCar = RED;
  LignePointillee(8, 2);
  line(100, 520, 400, 520);
  XSync(DisplayX11, False);
  int rouges = 0, blancs = 0;
  // 296 columns hold 18.5 periods of 16 pixels, about 148 red and 148 white. The threshold of 100
  // leaves room for blended dash ends that count as neither.
  for (int x = 102; x < 398; ++x) {
    const uint32_t c = Ecran(x, 520);
    if (Proche(c, 0xFF0000, 100)) ++rouges;
    else if (Proche(c, 0xFFFFFF, 30)) ++blancs;
  }
  EXPECT_GT(rouges, 100);
  EXPECT_GT(blancs, 100) << "the gaps of the dotted line stay white";
  // A half-transparent blue line blends with the white below it.
  LigneGrosse(6);
  // The top byte is a transparency. Half blue over white gives about 0x7F in red and 0xFF in blue;
  // opaque blue would leave red at 0.
  CoulCar = 0x800000FF;
  line(100, 560, 400, 560);
  const uint32_t m = Ecran(250, 560);
  EXPECT_GT(Canal(m, 2), 60) << std::hex << m;
  EXPECT_GT(Canal(m, 0), 200) << std::hex << m;
  LigneGrosse(1);
}

TEST_F(EcranX, SavedBoxStaysOnTheScreen) {
  CHANGE_CAIRO(cCairo_0);
  CoulCar = BLUE;
  bar(600, 300, 799, 399);
  // Same box as the bar above, as origin and size: 600 + 200 - 1 = 799. With FenetreInterne set,
  // presenting the green zone must leave these pixels alone.
  RectAide = {600, 300, 200, 100, 0, 0, 0};
  FenetreInterne = 1;
  PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(FenetreTotal, cCairo_ZONE_GRAPHIQUE, 0x00FF00);
  AFFICH_IMAGE_ZONE(500, 250, 500, 300);
  EXPECT_EQ(Ecran(700, 350), 0x0000FFu);
  EXPECT_EQ(Ecran(600, 300), 0x0000FFu);
  EXPECT_EQ(Ecran(799, 399), 0x0000FFu);
  // Points on all four sides of the box, the last four exactly one pixel outside it.
  for (auto [x, y] : {std::pair{550, 260}, {950, 540}, {700, 260}, {700, 540}, {599, 350},
                      {800, 350}, {700, 299}, {700, 400}})
    EXPECT_EQ(Ecran(x, y), 0x00FF00u) << x << "," << y;
}

TEST_F(EcranX, BandedWindowDrawnInTheFormZone) {
  // Four columns left of the window, read before drawing to detect any spill.
  const uint32_t avant = Ecran(196, 300);
  FenetreGlobal = {200, 200, 400, 200, 0, 0x000000, 0x404040};
  CHANGE_CAIRO(cCairo_ZONE_FORME);
  CHANGE_POLICE(cPoliceNormale);
  FENETRE_AVEC_BANDEAU(FenetreGlobal, 1, 0x7878FF, 0xC8C8C8);
  AFFICHER_FENETRE_BANDEAU();
  const int h = HauteurCarac;
  // Middle of the body below the title band: with h = 20, y is 200 + 20 + 90 = 310.
  const uint32_t corps = Ecran(400, 200 + h + (200 - h) / 2);
  EXPECT_TRUE(Proche(corps, 0xC8C8C8)) << std::hex << corps;
  const uint32_t bande = Ecran(210, 200 + h / 2);
  // The band may mix its two colours, so each channel need only lie between theirs: blue from 0xC8
  // to 0xFF, give or take 1.
  for (int k = 0; k < 3; k++) {
    const int a = Canal(0x7878FF, k), b = Canal(0xC8C8C8, k), v = Canal(bande, k);
    EXPECT_GE(v, std::min(a, b) - 1) << "channel " << k << std::hex << " " << bande;
    EXPECT_LE(v, std::max(a, b) + 1) << "channel " << k << std::hex << " " << bande;
  }
  EXPECT_FALSE(Proche(Ecran(201, 201), bande, 20));
  EXPECT_EQ(Ecran(196, 300), avant);
}

TEST_F(EcranX, IconPixelsReachTheScreen) {
  CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
  AFFICH_ICONE(0, &XIconeCheckOn, 50, 50);
  AFFICH_IMAGE_ZONE(&FenetreTotal);
  XSync(DisplayX11, False);
  const std::string p = AssetsDir() + "/root/vkr7395/png/checkon.png";
  cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const uint32_t* d = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
  const int mots = cairo_image_surface_get_stride(s) / 4;
  std::vector<uint32_t> ecran;
  ASSERT_TRUE(xh::ReadRegion(xvfb_.Injector(), 50, 50, w, h, &ecran));
  int opaques = 0;
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++)
      if ((d[j * mots + i] >> 24) == 0xFF) {
        // Only opaque pixels are compared; translucent ones are blended with what the zone held
        // before.
        opaques++;
        EXPECT_EQ(ecran[j * w + i], d[j * mots + i] & 0xFFFFFF) << i << "," << j;
      }
  // A floor of 92 compared pixels, so an empty picture cannot pass.
  EXPECT_GE(opaques, 4 * 23);
  cairo_surface_destroy(s);
}

TEST_F(EcranX, WallpaperZoneMatchesItsPicture) {
  COPY_ZONE_GRAPHIQUE(FenetreTotal, cCairo_ZONE_PNG, cCairo_ZONE_GRAPHIQUE);
  AFFICH_IMAGE_ZONE(&FenetreTotal);
  const std::string p = AssetsDir() + "/root/vkr7395/png/fondecran.png";
  cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  const uint32_t* d = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
  const int mots = cairo_image_surface_get_stride(s) / 4;
  // The points assume a picture of at least 1280 x 800, whose last pixel is then (1279, 799).
  for (auto [x, y] : {std::pair{0, 0}, {10, 10}, {640, 400}, {1000, 100}, {1279, 799}, {300, 700}})
    EXPECT_TRUE(Proche(Ecran(x, y), d[y * mots + x] & 0xFFFFFF)) << x << "," << y;
  cairo_surface_destroy(s);
}

TEST_F(EcranX, TextStaysInsideItsBox) {
  PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(FenetreTotal, cCairo_ZONE_GRAPHIQUE, 0x202020);
  CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
  CHANGE_POLICE(cPoliceNormale);
  CoulFond = RED;
  CoulCar = WHITE;
  CurseurX = 300;
  CurseurY = 600;
  ECR_TEXTE("Wy");
  // Writing the text moves CurseurX, so its new value marks the right edge of the box.
  const int fin = CurseurX;
  ASSERT_GT(fin, 310);
  AFFICH_IMAGE_ZONE(&FenetreTotal);
  XSync(DisplayX11, False);
  std::vector<uint32_t> zone;
  const int x0 = 270, y0 = 570, l = 120, h = 90;
  ASSERT_TRUE(xh::ReadRegion(xvfb_.Injector(), x0, y0, l, h, &zone));
  int rouges = 0;
  for (int j = 0; j < h; j++)
    for (int i = 0; i < l; i++) {
      const int x = x0 + i, y = y0 + j;
      // The box widened by one pixel on each side: columns 299 to fin, rows 599 to 600 +
      // HauteurCarac. Beyond it the background must be untouched.
      const bool dedans = x >= 299 && x < fin + 1 && y >= 599 && y < 600 + HauteurCarac + 1;
      if (!dedans) EXPECT_EQ(zone[j * l + i], 0x202020u) << x << "," << y;
      else if (zone[j * l + i] == 0xFE0000u || zone[j * l + i] == 0xFF0000u) rouges++;
    }
  EXPECT_GT(rouges, 100);
}

// The events dropped while the screen catches up: a press whose release is dropped with them is
// over, so the next press is taken for a new one (the dispatch acts once per press).
TEST_F(EcranX, DroppedEventsStillEndThePress) {
  XSync(DisplayX11, False);
  ASSERT_TRUE(xh::Click(xvfb_.Injector(), 640, 400));
  // Makes sure the server has handled the click before the program starts dropping events.
  XSync(xvfb_.Injector(), False);
  TchSouris = 1001;   // the press as the pump read it
  // Bounded retries: a press that never ends fails the check below instead of hanging the test.
  for (int essai = 0; essai < 50 && TchSouris != 0; ++essai) {
    XSync(DisplayX11, False);
    ATTENTE_X11();
  }
  EXPECT_EQ(TchSouris, 0);
  EXPECT_GT(NbAttenteX11, 0);
}

TEST(EcranRefus, DisplayThatCannotBeOpened) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Set in the parent because the sanitizer reads it at start-up, and the threadsafe style starts
  // the binary afresh for the child.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  EXPECT_EXIT(
      {
        setenv("DISPLAY", ":4241", 1);
        INIT_ECRAN();
      },
      testing::ExitedWithCode(1), "vkr7395: cannot open X display \":4241\"");
}

TEST(EcranRefus, SixteenBitScreen) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  // The child runs this body again up to EXPECT_EXIT, so it starts a server and sets DISPLAY for
  // itself.
  xh::XServer serveur;
  std::string err;
  ASSERT_TRUE(xh::StartXvfb(&serveur, 1280, 800, 16, &err)) << err;
  setenv("DISPLAY", xh::DisplayName(serveur).c_str(), 1);
  EXPECT_EXIT(INIT_ECRAN(), testing::ExitedWithCode(1),
              "vkr7395: X screen depth 16 not supported \\(24-bit TrueColor needed\\)");
  // No scoped owner here, so the server is stopped by hand; a failed EXPECT_EXIT still gets this
  // far.
  xh::StopXvfb(&serveur);
}

}  // namespace
