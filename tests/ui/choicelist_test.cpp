// Pop-up choice list and scroll bars headless: column layout by item count, window size and
// place at the pointer, the closing press and its index, the clamped item count and the font
// floor; scroll-bar arrows, track positions and thumb.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "softkey_fixture.h"
#include "app/threads.h"

namespace {

int g_fins = 0;
int g_positionVue = -2;
void Fin() {
  ++g_fins;
  g_positionVue = PositionRadio;
}

class choicelistTest : public SoftkeyTest {
 protected:
  void SetUp() override {
    SoftkeyTest::SetUp();
    g_fins = 0;
    g_positionVue = -2;
  }
  // n items "Choix i" (or a repeated text), selected item `choisi`, opened at (x, y).
  static void Ouvrir(int n, int x, int y, const char* texte = nullptr, int choisi = 0) {
    INIT_CONTROLE_RADIO();
    ASSERT_NE(Mess_Radio, nullptr);
    const int m = n < cNbMaxRadio ? n : cNbMaxRadio;
    for (int i = 0; i < m; ++i) {
      if (texte) snprintf(Mess_Radio + i * cLongItemRadio, cLongItemRadio, "%s", texte);
      else snprintf(Mess_Radio + i * cLongItemRadio, cLongItemRadio, "Choix %d", i);
    }
    NombreRadio = n;
    PositionRadio = choisi;
    ProcFINIHM = Fin;
    PositionSourisX = static_cast<int16_t>(x);
    PositionSourisY = static_cast<int16_t>(y);
    AJOUTER_CONTROLE_RADIO();
  }
  // Widest item at the list's font, measured the way the test reads it.
  static int Largeur(int n, const char* texte = nullptr) {
    CHANGE_CAIRO(cCairo_0);
    CHANGE_POLICE(PoliceRadio + 3);
    int w = 0;
    char t[cLongItemRadio];
    for (int i = 0; i < n && i < cNbMaxRadio; ++i) {
      if (texte) snprintf(t, sizeof t, "%s", texte);
      else snprintf(t, sizeof t, "Choix %d", i);
      w = std::max(w, LongMessX(t));
    }
    const int car = LongCarMax;
    CHANGE_POLICE(cPoliceNormale);
    return w * 1000 + car;   // width and LongCarMax of the list font packed together
  }
  static void Presser(int x, int y) {
    PositionSourisX = static_cast<int16_t>(x);
    PositionSourisY = static_cast<int16_t>(y);
    TESTER_CONTROLE_RADIO();
  }
};

TEST_F(choicelistTest, ColumnsRowsAndWindowSize) {
  struct Cas {
    int n, colonnes, lignes;
  } const cas[] = {{5, 1, 5}, {20, 1, 20}, {21, 2, 11}, {40, 2, 21}, {41, 3, 14}, {61, 4, 16}};
  for (const Cas& c : cas) {
    Ouvrir(c.n, 200, 150);
    EXPECT_EQ(NombreDeColonneRadio, c.colonnes) << c.n;
    EXPECT_EQ(NombreRadioHauteur, c.lignes) << c.n;
    EXPECT_EQ(ContexteIHM.ControleRadio, cControleListe);
    const int m = Largeur(c.n);
    const int w = m / 1000, car = m % 1000;
    const int contenu = c.colonnes == 1 ? w : c.colonnes * (w + car);
    EXPECT_EQ(RadioRect.L, contenu + 4 * car) << c.n;
    EXPECT_EQ(RadioRect.H, (c.lignes + 2) * HautPoliceRadio + 1) << c.n;
    EXPECT_EQ(RadioRect.X, 200) << c.n;
    EXPECT_EQ(RadioRect.Y, 150) << c.n;
    Presser(0, 0);
    EXPECT_EQ(ContexteIHM.ControleRadio, cSansControle);
  }
}

TEST_F(choicelistTest, NearTheBottomRightCornerItOpensUpAndLeft) {
  Ouvrir(30, 1270, 790);
  EXPECT_EQ(RadioRect.X, 1270 - RadioRect.L);
  EXPECT_EQ(RadioRect.Y, 790 - RadioRect.H);
  EXPECT_GE(RadioRect.X, 0);
  EXPECT_GE(RadioRect.Y, FinStatusY);
  // A list taller than the room above the pointer stops at the status line.
  Presser(0, 0);
  Ouvrir(20, 100, HautTouche + 20);
  Presser(0, 0);
  Ouvrir(20, 100, MaxEcranY - 5);
  EXPECT_EQ(RadioRect.Y, std::max<int>(MaxEcranY - 5 - RadioRect.H, FinStatusY));
}

TEST_F(choicelistTest, PressReportsRowPlusColumnTimesRows) {
  Ouvrir(21, 100, 100);
  const tRectangle a = RadioRectInterne;
  const int h = HautPoliceRadio;
  const int colL = a.L / 2;
  struct Cas {
    const char* nom;
    int x, y;
    int index;
  } const cas[] = {
      {"first cell", a.X + 5, a.Y + h / 2, 0},
      {"row 3 of column 0", a.X + 5, a.Y + 3 * h + h / 2, 3},
      {"row 4 of column 1", a.X + colL + 5, a.Y + 4 * h + h / 2, 15},
      {"empty last cell", a.X + colL + 5, a.Y + 10 * h + h / 2, 21},
      {"outside", a.X - 20, a.Y + 2 * h, -1},
  };
  for (const Cas& c : cas) {
    Ouvrir(21, 100, 100);
    g_fins = 0;
    Presser(c.x, c.y);
    EXPECT_EQ(PositionRadio, c.index) << c.nom;
    EXPECT_EQ(g_positionVue, c.index) << c.nom;
    EXPECT_EQ(g_fins, 1) << c.nom;
    EXPECT_EQ(Mess_Radio, nullptr) << c.nom;
    EXPECT_EQ(ContexteIHM.ControleRadio, cSansControle) << c.nom;
    // The next press is no longer the list's.
    Presser(c.x, c.y);
    EXPECT_EQ(g_fins, 1) << c.nom;
  }
}

TEST_F(choicelistTest, ClosedListIsGoneFromTheWindow) {
  CHANGE_CAIRO(cCairo_0);
  const uint32_t avant = PixelFenetre(150, 150);
  Ouvrir(10, 100, 100, nullptr, 2);
  const tRectangle r = RadioRect, a = RadioRectInterne;
  EXPECT_PRED2(Proche, PixelFenetre(r.X + r.L / 2, r.Y + 3), 0xE6E6E6u);   // 230 grey window
  // The selected item in inverse video: its cell ends in black right of the text.
  const int y2 = a.Y + 2 * HautPoliceRadio + 2 + HautPoliceRadio / 2;
  EXPECT_EQ(PixelFenetre(a.X + a.L - 4, y2) & 0xFFFFFF, 0u);
  EXPECT_PRED2(Proche, PixelFenetre(a.X + a.L - 4, y2 + HautPoliceRadio), 0xE6E6E6u);
  Presser(5, 5);
  EXPECT_EQ(PixelFenetre(150, 150), avant);
}

TEST_F(choicelistTest, OversizedListsAreClamped) {
  Ouvrir(300, 10, 100);
  EXPECT_EQ(NombreRadio, cNbMaxRadio);
  EXPECT_EQ(NombreDeColonneRadio, 4);
  EXPECT_EQ(NombreRadioHauteur, (cNbMaxRadio + 1 + 3) / 4);
  Presser(0, 0);
  // On a narrow screen wide texts stop at the smallest font and the window is clipped.
  const short largeur = MaxEcranX;
  MaxEcranX = 640;
  Ouvrir(61, 10, 100, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  MaxEcranX = largeur;
  EXPECT_EQ(PoliceRadio, 10);
  EXPECT_EQ(NombreDeColonneRadio, 3);   // four columns only at sizes 21 and 22
  Presser(0, 0);
  // Without INIT_CONTROLE_RADIO nothing opens.
  FREE_(Mess_Radio);
  NombreRadio = 5;
  AJOUTER_CONTROLE_RADIO();
  EXPECT_EQ(ContexteIHM.ControleRadio, cSansControle);
}

// ---- Scroll bars ----

float g_resultat = -1;
int g_proc = 0;
void Defile() {
  ++g_proc;
  g_resultat = Resul_Deroul_Ver;
}
void DefileHor() {
  ++g_proc;
  g_resultat = Resul_Deroul_Hor;
}

class choicelistScroll : public SoftkeyTest {
 protected:
  void SetUp() override {
    SoftkeyTest::SetUp();
    g_resultat = -1;
    g_proc = 0;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
  }
};

TEST_F(choicelistScroll, VerticalArrowsAndTrack) {
  ProcDEROUL_VER = Defile;
  const int x = 600, y = 100, h = 400, w = 30;
  AFF_DEROULE_VER(x, y, h, w, x - 10, w + 20, 0.25f, 0.1f, 1);
  EXPECT_EQ(ContexteIHM.ControleDerouleVER, 1);
  const int yPiste = y + w, hPiste = h - 2 * w;
  struct Cas {
    const char* nom;
    int px, py;
    float resultat;
    char focus;
  } const cas[] = {
      {"minus arrow", x + w / 2, y + w / 2, 2.0f, 0},
      {"plus arrow", x + w / 2, y + h - w / 2, 3.0f, 0},
      {"track top", x + w / 2, yPiste + 1, 1.0f / hPiste, 1},
      {"track middle", x + w / 2, yPiste + hPiste / 2, 0.5f, 1},
      {"track bottom", x + w / 2, yPiste + hPiste - 1, 1.0f - 1.0f / hPiste, 1},
      {"widened hit zone", x - 5, yPiste + hPiste / 4, 0.25f, 1},
  };
  for (const Cas& c : cas) {
    g_proc = 0;
    ContexteIHM.Auto_Repeat = 0;
    PositionSourisX = static_cast<int16_t>(c.px);
    PositionSourisY = static_cast<int16_t>(c.py);
    TESTER_DEROULE_VER();
    EXPECT_FLOAT_EQ(g_resultat, c.resultat) << c.nom;
    EXPECT_EQ(g_proc, 1) << c.nom;
    EXPECT_EQ(ContexteIHM.Auto_Repeat, 1) << c.nom;
    EXPECT_EQ(FocusVer, c.focus) << c.nom;
  }
  // A press off the bar does nothing.
  g_proc = 0;
  PositionSourisX = static_cast<int16_t>(x + 100);
  TESTER_DEROULE_VER();
  EXPECT_EQ(g_proc, 0);
  EXPECT_EQ(FocusVer, 0);
  INIT_DEROULE_VER();
  EXPECT_EQ(ContexteIHM.ControleDerouleVER, 0);
}

TEST_F(choicelistScroll, ThumbOfSizeZeroIsOnePercentHigh) {
  const int x = 300, y = 100, h = 500, w = 24;
  AFF_DEROULE_VER_(x, y, h, w, 0.5f, 0.0f, 0);
  const int haut = y + h / 2;   // thumb top: position 0.5 of the track
  const int pouce = h / 100;    // 1 % of the track
  const uint32_t piste = Pixel(cCairo_ZONE_FORME, x + w / 2, y + h / 4) & 0xFFFFFF;
  EXPECT_PRED2(Proche, piste, 0xF0F0F0u);
  for (int j = 1; j < pouce - 1; ++j)
    EXPECT_FALSE(Proche(Pixel(cCairo_ZONE_FORME, x + w / 2, haut + j), piste)) << j;
  EXPECT_EQ(Pixel(cCairo_ZONE_FORME, x + w / 2, haut + pouce + 3) & 0xFFFFFF, piste);
  // Without arrows the track runs the whole height: its edges give 0 and 1.
  ProcDEROUL_VER = Defile;
  for (const auto& [py, r] : {std::pair<int, float>{y, 0.0f}, {y + h, 1.0f}}) {
    PositionSourisX = static_cast<int16_t>(x + w / 2);
    PositionSourisY = static_cast<int16_t>(py);
    TESTER_DEROULE_VER();
    EXPECT_FLOAT_EQ(g_resultat, r) << py;
  }
}

TEST_F(choicelistScroll, HorizontalBarAlongX) {
  ProcDEROUL_HOR = DefileHor;
  const int x = 200, y = 700, w = 600, h = 20;
  AFF_DEROULE_HOR(x, y, w, h, y - 10, h + 20, 0.5f, 0.2f, 1);
  const int xPiste = x + h, lPiste = w - 2 * h;
  struct Cas {
    int px, py;
    float resultat;
  } const cas[] = {
      {x + h / 2, y + h / 2, 2.0f},
      {x + w - h / 2, y + h / 2, 3.0f},
      {xPiste + lPiste / 4, y - 5, 0.25f},
  };
  for (const Cas& c : cas) {
    PositionSourisX = static_cast<int16_t>(c.px);
    PositionSourisY = static_cast<int16_t>(c.py);
    TESTER_DEROULE_HOR();
    EXPECT_FLOAT_EQ(g_resultat, c.resultat) << c.px << "," << c.py;
  }
  EXPECT_EQ(g_proc, 3);
  // The track pieces beside the thumb keep the track colour at both ends.
  EXPECT_PRED2(Proche, Pixel(cCairo_ZONE_FORME, xPiste + 10, y + h / 2), 0xF0F0F0u);
  EXPECT_PRED2(Proche, Pixel(cCairo_ZONE_FORME, xPiste + lPiste - 10, y + h / 2), 0xF0F0F0u);
  EXPECT_FALSE(Proche(Pixel(cCairo_ZONE_FORME, xPiste + lPiste / 2 + 10, y + h / 2), 0xF0F0F0u));
}

}  // namespace
