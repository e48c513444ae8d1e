// The print's picture-to-EPS converter under a sandbox root: done in-process from the command
// line the print form writes, the picture a quarter turn clockwise on an A4 page inside the
// margins; any other word, or a file outside the root, refuses the command and writes nothing.
#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/runner.h"
#include "support/canned.h"
#include "support/temproot.h"

namespace {

class RunnerEps : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    mkdir(host("/root").c_str(), 0755);
  }
  // A 200x100 picture: its left half red, its right half blue.
  void Picture(const std::string& chemin) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 100);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 100, 100);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 100, 0, 100, 100);
    cairo_fill(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(s, chemin.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
  }
  // The four numbers of the EPS's "%%BoundingBox:" line.
  static bool BoundingBox(const std::string& eps, int b[4]) {
    const size_t p = eps.find("\n%%BoundingBox:");
    return p != std::string::npos &&
           std::sscanf(eps.c_str() + p + 15, "%d %d %d %d", &b[0], &b[1], &b[2], &b[3]) == 4;
  }
  // The page's one picture as written: its size, its RGB samples (ASCII85 then Flate) and the
  // matrix placing its unit square on the page (y down from the page's top, as drawn).
  struct Image {
    int l = 0, h = 0;
    std::vector<unsigned char> rgb;
    double m[6] = {};
  };
  static bool Decoder(const std::string& eps, Image* im) {
    size_t p = eps.find("cm q\nq\n");
    const size_t c = eps.find("] concat");
    if (p == std::string::npos || c == std::string::npos) return false;
    if (std::sscanf(eps.c_str() + eps.rfind('[', c) + 1, "%lf %lf %lf %lf %lf %lf", &im->m[0], &im->m[1], &im->m[2],
                    &im->m[3], &im->m[4], &im->m[5]) != 6)
      return false;
    p = eps.find("/Width ", c);
    const size_t q = eps.find("/Height ", c);
    if (p == std::string::npos || q == std::string::npos) return false;
    im->l = std::atoi(eps.c_str() + p + 7);
    im->h = std::atoi(eps.c_str() + q + 8);
    if (eps.find("/ImageMatrix [ " + std::to_string(im->l) + " 0 0 -" + std::to_string(im->h) + " 0 " +
                 std::to_string(im->h) + " ]", q) == std::string::npos)
      return false;
    p = eps.find("cairo_image\n", q);
    if (p == std::string::npos) return false;
    std::string z;
    unsigned long groupe = 0;
    int n = 0;
    for (p += 12; p < eps.size() && eps[p] != '~'; ++p) {
      const char k = eps[p];
      if (k == 'z' && n == 0) {
        z.append(4, '\0');
        continue;
      }
      if (k < '!' || k > 'u') continue;
      groupe = groupe * 85 + static_cast<unsigned long>(k - '!');
      if (++n == 5) {
        for (int s = 24; s >= 0; s -= 8) z += static_cast<char>(groupe >> s & 0xFF);
        groupe = 0, n = 0;
      }
    }
    if (n > 0) {
      const int reste = n - 1;
      for (; n < 5; ++n) groupe = groupe * 85 + 84;
      for (int s = 24, k = 0; k < reste; s -= 8, ++k) z += static_cast<char>(groupe >> s & 0xFF);
    }
    im->rgb.resize(static_cast<size_t>(im->l) * im->h * 3);
    uLongf taille = im->rgb.size();
    return uncompress(im->rgb.data(), &taille, reinterpret_cast<const Bytef*>(z.data()), z.size()) == Z_OK &&
           taille == im->rgb.size();
  }
};

// The print form's command line: margins left 10, top 6 (points). A 200x100 picture turned a
// quarter is 100 wide, 200 high; the room inside the margins (585 x 836) fits it scaled by
// 836/200 = 4.18: 418 wide, centred across (10 + (585-418)/2 = 93.5), full height (bottom 0).
// Decoded back, the picture's left half (red) is the page's upper half.
TEST_F(RunnerEps, PrintCommandWritesTheRotatedPageInsideItsMargins) {
  ASSERT_NO_FATAL_FAILURE(Picture(host("/root/PNG.png")));
  const char* commande = "sam2p -1c /root/PNG.png -e:1 -e:rot     -m:l:10  -m:r:0 -m:t:6 -m:b:0 /root/PNG.eps";
  EXPECT_EQ(System(commande), 0);
  EXPECT_TRUE(JournalHas("convert", commande));
  const std::string eps = ReadHostFile(host("/root/PNG.eps"));
  ASSERT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u) << eps.substr(0, 80);
  int b[4] = {};
  ASSERT_TRUE(BoundingBox(eps, b)) << eps.substr(0, 400);
  EXPECT_EQ(b[0], 93);   // floor(93.5)
  EXPECT_EQ(b[1], 0);
  EXPECT_EQ(b[2], 512);  // ceil(93.5 + 418)
  EXPECT_EQ(b[3], 836);  // 842 - 6
  EXPECT_FALSE(HostFileExists(host("/root/PNG.eps.part")));
  // Decoded back: the samples are the picture's, and its top-left corner is the placed box's
  // top-right (836 high from y 6), its bottom-right corner the box's bottom-left.
  Image im;
  ASSERT_TRUE(Decoder(eps, &im)) << eps.substr(eps.find("%%EndPageSetup"), 600);
  ASSERT_EQ(im.l, 200);
  ASSERT_EQ(im.h, 100);
  for (int y = 0; y < 100; y += 33)
    for (int x = 0; x < 200; x += 19) {
      const unsigned char* px = &im.rgb[(static_cast<size_t>(y) * 200 + x) * 3];
      EXPECT_EQ(px[0], x < 100 ? 255 : 0) << x << "," << y;
      EXPECT_EQ(px[2], x < 100 ? 0 : 255) << x << "," << y;
    }
  auto place = [&](double colonne, double ligne, double* x, double* y) {
    const double u = colonne / im.l, v = 1 - ligne / im.h;   // the picture's matrix, inverted
    *x = im.m[0] * u + im.m[2] * v + im.m[4];
    *y = im.m[1] * u + im.m[3] * v + im.m[5];
  };
  double x = 0, y = 0;
  place(0, 0, &x, &y);
  EXPECT_NEAR(x, 93.5 + 418, 1e-6);
  EXPECT_NEAR(y, 6, 1e-6);
  place(200, 100, &x, &y);
  EXPECT_NEAR(x, 93.5, 1e-6);
  EXPECT_NEAR(y, 842, 1e-6);

  // Unrotated with all four margins: 200x100 in 495 x 742 scales by 2.475 to 495 x 247.5,
  // centred upwards: bottom 20 + (742 - 247.5) / 2 = 267.25.
  EXPECT_EQ(System("sam2p -m:l:40 -m:r:60 -m:t:80 -m:b:20 /root/PNG.png /root/plat.eps"), 0);
  ASSERT_TRUE(BoundingBox(ReadHostFile(host("/root/plat.eps")), b));
  EXPECT_EQ(b[0], 40);
  EXPECT_EQ(b[1], 267);
  EXPECT_EQ(b[2], 535);
  EXPECT_EQ(b[3], 515);   // ceil(267.25 + 247.5)
}

// Every refused or failed conversion answers non-zero and leaves no page.
TEST_F(RunnerEps, RefusedOrFailedConversionsWriteNothing) {
  ASSERT_NO_FATAL_FAILURE(Picture(host("/root/PNG.png")));
  ASSERT_TRUE(WriteHostFile(host("/root/faux.png"), "\x89PNG\r\n\x1a\n\1\2\3\4"));
  struct Cas {
    const char* commande;
    const char* tag;
  } cas[] = {
      {"sam2p -1c /root/PNG.png -e:rot -o /tmp/x /root/PNG.eps", "refused"},   // unknown option
      {"sam2p -1c /root/PNG.png -m:x:3 /root/PNG.eps", "refused"},           // unknown side
      {"sam2p -1c /root/PNG.png -m:l:-3 /root/PNG.eps", "refused"},          // negative margin
      {"sam2p -1c /root/PNG.png -m:l:3pt /root/PNG.eps", "refused"},         // not a number
      {"sam2p -1c /root/PNG.png", "refused"},                                // no output
      {"sam2p /root/PNG.png /root/a.eps /root/PNG.eps", "refused"},          // a third file
      {"sam2p /root/PNG.png /root/PNG.png", "refused"},                      // output over input
      {"sam2p /root/*.png /root/PNG.eps", "refused"},                        // a pattern
      {"sam2p /root/PNG.png ../../../../../../../PNG.eps", "refused"},        // out of the root
      {"sam2p -m:l:300 -m:r:300 /root/PNG.png /root/PNG.eps", "convert"},    // no room left
      {"sam2p /root/faux.png /root/PNG.eps", "convert"},                     // not a picture
      {"sam2p /root/absent.png /root/PNG.eps", "convert"},                   // no picture
  };
  for (const Cas& c : cas) {
    EXPECT_NE(System(c.commande), 0) << c.commande;
    EXPECT_TRUE(JournalHas(c.tag, c.commande)) << c.commande;
    EXPECT_FALSE(HostFileExists(host("/root/PNG.eps"))) << c.commande;
    EXPECT_FALSE(HostFileExists(host("/root/PNG.eps.part"))) << c.commande;
  }
}

}  // namespace
