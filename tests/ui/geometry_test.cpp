// Screen sizes, font sizes, zone buffers and window centring.
#include <gtest/gtest.h>

#include "ecran_fixture.h"
#include "ui/icones.h"
#include "ui/primitives.h"

namespace {

struct CasTaille {
  int typeEcr, appareil, typeMicro;
  short l, h, haut, inter;
  const char* fond;
};

TEST(TailleEcran, TableOfScreenTypesAndSiblingModels) {
  const CasTaille cas[] = {
      {0, 0, 0, 640, 480, 0, 0, nullptr},     {1, 0, 0, 800, 600, 52, 2, nullptr},
      {2, 0, 0, 1024, 600, 52, 2, nullptr},   {4, 0, 0, 1600, 900, 52, 2, nullptr},
      {3, 0, 0, 1280, 800, 70, 3, nullptr},   {3, 0, 2, 1278, 800, 70, 3, nullptr},
      {7, 0, 0, 1280, 800, 70, 3, nullptr},   {3, 1, 0, 1280, 1024, 90, 3, nullptr},
      {0, 1, 0, 1280, 1024, 90, 3, nullptr},  {2, 2, 0, 1366, 768, 65, 3, "fondecran2"},
      {3, 2, 4, 1366, 768, 65, 3, "fondecran2"},
  };
  for (const CasTaille& c : cas) {
    SCOPED_TRACE(testing::Message() << "type " << c.typeEcr << " sibling " << c.appareil
                                    << " micro " << c.typeMicro);
    const tTailleEcran t = CALCUL_TAILLE_ECRAN(c.typeEcr, c.appareil, c.typeMicro);
    EXPECT_EQ(t.L, c.l);
    EXPECT_EQ(t.H, c.h);
    EXPECT_EQ(t.HautTouche, c.haut);
    EXPECT_EQ(t.InterTouche, c.inter);
    if (c.fond) {
      EXPECT_STREQ(t.FondEcran, c.fond);
    } else {
      EXPECT_EQ(t.FondEcran, nullptr);
    }
  }
}

TEST(TaillePolice, TableOfScreens) {
  struct {
    int largeur, appareil;
    tTaillesPolice attendu;
  } cas[] = {
      {1280, 0, {20, 15, 18, 30, 16, 24, 35}},
      {1280, 1, {22, 17, 20, 33, 18, 26, 39}},
      {1366, 2, {21, 16, 19, 31, 16, 24, 34}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.largeur);
    const tTaillesPolice t = CALCUL_TAILLES_POLICE(c.largeur, c.appareil);
    EXPECT_EQ(t.Normale, c.attendu.Normale);
    EXPECT_EQ(t.TimeBase, c.attendu.TimeBase);
    EXPECT_EQ(t.Curseur, c.attendu.Curseur);
    EXPECT_EQ(t.Bandeau, c.attendu.Bandeau);
    EXPECT_EQ(t.Test, c.attendu.Test);
    EXPECT_EQ(t.Tableau, c.attendu.Tableau);
    EXPECT_EQ(t.BarreGraphe, c.attendu.BarreGraphe);
  }
}

using Geometrie = EcranTest;

TEST_F(Geometrie, DefaultScreenBuildsTenFullScreenZones) {
  EXPECT_EQ(MaxEcranX, 1280);
  EXPECT_EQ(MaxEcranY, 800);
  EXPECT_EQ(FinStatusY, 70);
  EXPECT_EQ(cDebToucheMenu, 1060);
  EXPECT_EQ(ZoneGrisMenu, 10);
  EXPECT_EQ(Stride, 5120);
  EXPECT_EQ(LongTabScroll, 4096000);
  EXPECT_EQ(ImageCairo[0], image_scroll);
  EXPECT_EQ(ImageCairo[1], image_scroll);
  EXPECT_EQ(ImageCairo[2], vecteur_scroll);
  for (int z = 1; z < cNbZoneCairo; z++) {
    SCOPED_TRACE(z);
    ASSERT_NE(surface[z], nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(surface[z]), 1280);
    EXPECT_EQ(cairo_image_surface_get_height(surface[z]), 800);
    EXPECT_EQ(cairo_image_surface_get_stride(surface[z]), 5120);
    for (int k = z + 1; k < cNbZoneCairo; k++)
      if (z >= 2) {
        EXPECT_NE(ImageCairo[z], ImageCairo[k]);
      }
  }
  // Zone 7 holds the wallpaper, the others start transparent.
  EXPECT_NE(Pixel(cCairo_ZONE_PNG, 640, 400) >> 24, 0u);
  EXPECT_EQ(Pixel(cCairo_ZONE_FORME, 640, 400), 0u);
  EXPECT_EQ(FenetreTotal.L, 1280);
  EXPECT_EQ(FenetreVisu.H, 800);
  EXPECT_EQ(LargeurFenetre, 1280);
}

TEST_F(Geometrie, PaperEmulationWidensOnlyTheWindow) {
  LIBERER_ECRAN();
  EmulPapier = 1;
  INIT_ECRAN_SANS_X();
  EXPECT_EQ(MaxEcranX, 1280);
  EXPECT_EQ(LargeurFenetre, 1480);
  EXPECT_EQ(HauteurFenetre, 800);
}

TEST_F(Geometrie, SiblingModelTwoUsesItsOwnWallpaper) {
  LIBERER_ECRAN();
  TypeEcr = 2;
  Appareil_VKR7396 = 2;
  INIT_ECRAN_SANS_X();
  EXPECT_EQ(MaxEcranX, 1366);
  EXPECT_EQ(MaxEcranY, 768);
  EXPECT_STREQ(XIconeFondEcran.NomFichier, "fondecran2");
  EXPECT_EQ(XIconeFondEcran.L, 1366);
  EXPECT_EQ(cPoliceNormale, 21);
  XIconeFondEcran.NomFichier = "fondecran";
}

TEST_F(Geometrie, CentreFenetreInTheWorkingArea) {
  FenetreGlobal = {0, 0, 400, 200, 0, 0, 0};
  CENTRE_FENETRE();
  EXPECT_EQ(FenetreGlobal.X, 597);
  EXPECT_EQ(FenetreGlobal.Y, 335);
}

TEST_F(Geometrie, SmallFontIndicesKeepAReadableLineHeight) {
  for (int i = 0; i < 8; i++) {
    CHANGE_POLICE(i);
    EXPECT_GE(HauteurCarac, 5) << i;
    EXPECT_EQ(cairo_status(CR()), CAIRO_STATUS_SUCCESS) << i;
  }
  CHANGE_POLICE(cPoliceNormale);
  EXPECT_GT(HauteurCarac, 15);
  EXPECT_EQ(HautPolice[cPoliceNormale], HauteurCarac);
  EXPECT_EQ(cairo_status(CR()), CAIRO_STATUS_SUCCESS);
}

}  // namespace

namespace {

TEST(SansEcran, DrawingBeforeTheZonesExistDoesNothing) {
  ResetEcranGlobals();
  ECR_TEXTE("abc");
  bar(0, 0, 10, 10);
  CHANGE_POLICE(20);
  AFFICH_IMAGE_ZONE(0, 0, 10, 10);
  COPY_ZONE_GRAPHIQUE(tRectangle{0, 0, 10, 10, 0, 0, 0}, 1, 2);
  PEINDRE_ZONE_ECRAN(tRectangle{0, 0, 10, 10, 0, 0, 0}, 3, 0xFFFFFFFF);
  EXPECT_EQ(LongMessX("abc"), 0);
}

}  // namespace
