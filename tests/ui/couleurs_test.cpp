// Colour words, the palette derived from the screen masks, and colour arithmetic.
#include <gtest/gtest.h>

#include "ecran_fixture.h"
#include "ui/primitives.h"

namespace {

using Couleurs = EcranTest;

TEST_F(Couleurs, SetCouleurDividesBy256AndReadsTheTopByteAsTransparency) {
  struct {
    uint32_t c;
    double r, g, b, a;
  } cas[] = {
      {0xFF000000, 0, 0, 0, 1.0 / 256},
      {0x00FFFFFF, 255.0 / 256, 255.0 / 256, 255.0 / 256, 1.0},
      {0x80102030, 16.0 / 256, 32.0 / 256, 48.0 / 256, 1.0 - 128.0 / 256},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.c);
    SET_COULEUR(c.c);
    double r, g, b, a;
    ASSERT_EQ(cairo_pattern_get_rgba(cairo_get_source(CR()), &r, &g, &b, &a), CAIRO_STATUS_SUCCESS);
    EXPECT_DOUBLE_EQ(r, c.r);
    EXPECT_DOUBLE_EQ(g, c.g);
    EXPECT_DOUBLE_EQ(b, c.b);
    EXPECT_DOUBLE_EQ(a, c.a);
  }
}

TEST(Palette, FromTwentyFourBitMasks) {
  CALCUL_COULEUR_MASQUES(24, 0xFF0000, 0xFF00, 0xFF);
  EXPECT_EQ(BitCoul, 0xFFFFFFu);
  EXPECT_EQ(cPosRouge, 0x10000u);
  EXPECT_EQ(cPosVert, 0x100u);
  EXPECT_EQ(cPosBleu, 1u);
  DEFINI_COULEUR();
  struct {
    const char* nom;
    uint32_t valeur, attendu;
  } cas[] = {
      {"BLACK", BLACK, 0x000000},          {"WHITE", WHITE, 0xFFFFFF},
      {"BLUE", BLUE, 0x0000FF},            {"BLUE_SOMBRE", BLUE_SOMBRE, 0x0000AA},
      {"GREEN", GREEN, 0x00FF00},          {"CYAN", CYAN, 0x00FFFF},
      {"RED", RED, 0xFF0000},              {"MAGENTA", MAGENTA, 0xFF00FF},
      {"YELLOW", YELLOW, 0xFFFF00},        {"BROWN", BROWN, 0xFFFF7F},
      {"ORANGE", ORANGE, 0xFFAA00},        {"LIGHTGRAY", LIGHTGRAY, 0x7F7F7F},
      {"DARKGRAY", DARKGRAY, 0x3F3F3F},    {"GRISTRESCLAIR", GRISTRESCLAIR, 0xAAAAAA},
      {"GRISVRAIMENTTRESCLAIR", GRISVRAIMENTTRESCLAIR, 0xCCCCCC},
      {"LIGHTBLUE", LIGHTBLUE, 0x7F7FFF},  {"LIGHTGREEN", LIGHTGREEN, 0x7FFF7F},
      {"LIGHTCYAN", LIGHTCYAN, 0x7FFFFF},  {"LIGHTMAGENTA", LIGHTMAGENTA, 0xFF7FFF},
      {"LIGHTRED", LIGHTRED, 0xFF7F7F},    {"cCoulFondCentreON", cCoulFondCentreON, 0x0000AA},
      {"cCoulCentreTxt", cCoulCentreTxt, 0xFFFFFF},
      {"cCoulFondStatus", cCoulFondStatus, 0xFFFFF0},
      {"cCoulToucheVide", cCoulToucheVide, 0xF0F0F0},
      {"cCoulVoieOFF", cCoulVoieOFF, 0x7F7F7F}, {"cCoulCursON_2", cCoulCursON_2, 0xFFFF7F},
  };
  for (const auto& c : cas) EXPECT_EQ(c.valeur, c.attendu) << c.nom;
}

TEST(Palette, FromSixteenBitMasks) {
  CALCUL_COULEUR_MASQUES(16, 0xF800, 0x07E0, 0x001F);
  EXPECT_EQ(BitCoul, 0xFFFFu);
  EXPECT_EQ(red_shift, 11);
  EXPECT_EQ(green_shift, 5);
  EXPECT_EQ(blue_shift, 0);
  EXPECT_EQ(red_bits, 5);
  EXPECT_EQ(green_bits, 6);
  EXPECT_EQ(blue_bits, 5);
  EXPECT_EQ(cMaxRouge, 31u);
  EXPECT_EQ(cMaxVert, 63u);
  EXPECT_EQ(cMaxBleu, 31u);
  DEFINI_COULEUR();
  EXPECT_EQ(WHITE, 0xFFFFu);
  EXPECT_EQ(RED, 0xF800u);
  EXPECT_EQ(GREEN, 0x07E0u);
  EXPECT_EQ(BLUE_SOMBRE, 20u);                      // 2/3 of 31
  EXPECT_EQ(LIGHTGRAY, (15u << 11) | (31u << 5) | 15u);
  EXPECT_EQ(RECUP_COULEUR_VERT(LIGHTGRAY), 31u);
  EXPECT_EQ(CHANGE_COULEUR(0x8410, 2500), 0xFFFFu);  // clamped per channel
  CALCUL_COULEUR_MASQUES(24, 0xFF0000, 0xFF00, 0xFF);
  DEFINI_COULEUR();
}

TEST(Palette, ColourArithmetic) {
  CALCUL_COULEUR_MASQUES(24, 0xFF0000, 0xFF00, 0xFF);
  EXPECT_EQ(CHANGE_COULEUR(0x808080, 2500), 0xFFFFFFu);
  EXPECT_EQ(CHANGE_COULEUR(0x808080, 500), 0x404040u);
  EXPECT_EQ(INVERSE_Couleur(0x7F00FF10), 0x7FFF00EFu);
  EXPECT_EQ(DEFINI_COULEUR_RGB(1, 2, 3, 4), 0x04010203u);
  EXPECT_EQ(CHANGER_TRANS(0x12345678, 0xAB), 0xAB345678u);
  uint32_t c = 0x00102030;
  CHANGE_ROUGE(&c, 0xEE);
  CHANGE_BLEU(&c, 0x01);
  EXPECT_EQ(c, 0x00EE2001u);
  memset(&Config, 0, sizeof Config);
  Config.CoulFondLCD = 0x000000FF;
  EXPECT_EQ(CHANGE_COULEUR_OPAQUE(0xFF0000, 0.5f), 0x7F007Fu);
}

}  // namespace
