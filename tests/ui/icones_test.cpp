// Icon records: every record has its generated picture; loading rules and placement.
#include <gtest/gtest.h>

#include <string>

#include "support/assets.h"
#include "ecran_fixture.h"
#include "platform/png.h"
#include "ui/icones.h"

namespace {

using Icones = EcranTest;

TEST(IconesGenerees, EveryRecordHasItsPictureInBothFolders) {
  for (int i = 0; i < NbIcones; i++) {
    const tPNG* icone = TabIcones[i];
    for (const char* dossier : {"png/", "pngmodifie/"}) {
      const std::string p = AssetsDir() + "/root/vkr7395/" + dossier + icone->NomFichier + ".png";
      cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
      EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << p;
      EXPECT_GT(cairo_image_surface_get_width(s), 2) << p;
      cairo_surface_destroy(s);
    }
  }
  for (const char* extra : {"fondecran2", "logoVKR7395", "bonneannee", "cafe"}) {
    const std::string p = AssetsDir() + "/root/vkr7395/png/" + extra + ".png";
    cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << p;
    cairo_surface_destroy(s);
  }
}

TEST(IconesGenerees, CheckAndRadioBoxesAre24PixelsWithAnOpaqueFrame) {
  for (const char* stem : {"checkon", "checkoff", "radioon", "radiooff"}) {
    const std::string p = AssetsDir() + "/root/vkr7395/png/" + stem + ".png";
    cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << p;
    ASSERT_EQ(cairo_image_surface_get_width(s), 24);
    ASSERT_EQ(cairo_image_surface_get_height(s), 24);
    const uint32_t* d = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
    const int mots = cairo_image_surface_get_stride(s) / 4;
    for (int k = 0; k < 24; k++) {
      EXPECT_EQ(d[k] >> 24, 0xFFu) << stem;
      EXPECT_EQ(d[23 * mots + k] >> 24, 0xFFu) << stem;
      EXPECT_EQ(d[k * mots] >> 24, 0xFFu) << stem;
      EXPECT_EQ(d[k * mots + 23] >> 24, 0xFFu) << stem;
    }
    cairo_surface_destroy(s);
  }
}

// Writes a w x h opaque PNG at a system path under the test root.
void EcrirePng(const char* chemin, int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  ASSERT_EQ(PngWrite(s, chemin), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(s);
}

TEST_F(Icones, TinyPicturesAndMissingFilesLeaveTheRecordEmpty) {
  EcrirePng("/root/vkr7395/png/deux.png", 2, 2);
  EcrirePng("/root/vkr7395/png/trois.png", 3, 3);
  tPNG deux = {nullptr, 0, 0, "deux"}, trois = {nullptr, 0, 0, "trois"},
       absent = {nullptr, 0, 0, "absent"};
  CHARGER_ICONE(&deux);
  CHARGER_ICONE(&trois);
  CHARGER_ICONE(&absent);
  EXPECT_EQ(deux.ximage, nullptr);
  EXPECT_EQ(deux.L, 0);
  EXPECT_NE(trois.ximage, nullptr);
  EXPECT_EQ(trois.L, 3);
  EXPECT_EQ(trois.H, 3);
  EXPECT_EQ(absent.L, 0);
  // A missing picture draws nothing and does not move the cursor.
  CurseurX = 10;
  ECR_PNG(&absent);
  EXPECT_EQ(CurseurX, 10);
  ECR_PNG(&trois);
  EXPECT_EQ(CurseurX, 13);
  DETRUIRE_PNG(&trois);
  EXPECT_EQ(trois.ximage, nullptr);
  EXPECT_EQ(trois.L, 0);
}

TEST_F(Icones, CentredIconAndTooLargeIconAtTheCorner) {
  CHANGE_CAIRO(cCairo_ZONE_FORME);
  CurseurX = 100;
  CurseurY = 100;
  CENTRE_APPEL_ICONE(0x000000, &XIconeCheckOn, 64, 64);
  // 24 x 24 centred in 64 x 64: the opaque frame starts at +20.
  EXPECT_EQ(Pixel(cCairo_ZONE_FORME, 120, 130), Pixel(cCairo_ZONE_FORME, 143, 130));
  EXPECT_NE(Pixel(cCairo_ZONE_FORME, 120, 130), Pixel(cCairo_ZONE_FORME, 119, 130));

  PEINDRE_ZONE_ECRAN(FenetreTotal, cCairo_ZONE_FORME, 0);
  CENTRE_APPEL_ICONE(0x000000, &XIconeattention, 20, 20);  // 48 x 48 in 20 x 20
  // Drawn from the corner: the icon's own pixel (24, 40) lands at (124, 140).
  const uint32_t* d = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(XIconeattention.ximage));
  const int mots = cairo_image_surface_get_stride(XIconeattention.ximage) / 4;
  EXPECT_EQ(Pixel(cCairo_ZONE_FORME, 124, 140), d[40 * mots + 24]);
  EXPECT_EQ(Pixel(cCairo_ZONE_FORME, 100 + 5, 100 + 47), d[47 * mots + 5]);
}

TEST_F(Icones, IconFolderFollowsTheSiblingModelFolder) {
  char chemin[256];
  CHEMIN_ICONE(&XIconecafe, chemin, sizeof chemin);
  EXPECT_STREQ(chemin, "/root/vkr7395/png/cafe.png");
  snprintf(FolderPNG, sizeof FolderPNG, "pngmodifie/");
  CHEMIN_ICONE(&XIconecafe, chemin, sizeof chemin);
  EXPECT_STREQ(chemin, "/root/vkr7395/pngmodifie/cafe.png");
  CHARGER_ICONE(&XIconecafe);
  EXPECT_EQ(XIconecafe.L, 1280);
}

}  // namespace
