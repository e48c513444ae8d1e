// String helpers on 8-bit texts and text placement at the cursor.
#include <gtest/gtest.h>

#include <string>

#include "ecran_fixture.h"
#include "ui/string_helpers.h"
#include "ui/messages.h"

namespace {

// Compares what the text helpers leave in a buffer, and what the drawing calls leave at the cursor
// and in the pixels, with exact expectations. The plain tests pass local char arrays that are
// edited in place. The Placement tests first select a zone with CHANGE_CAIRO, and the cutting
// tests also select a font, because LongMessX is their yardstick. CurseurX, CurseurY, CoulFond and
// ConfBase.Langue are globals, so each test sets those it relies on before calling.
TEST(Chaines, TrimsCentringAndZeros) {
  struct {
    const char* nom;
    void (*f)(char*);
    const char* entree;
    const char* attendu;
  } cas[] = {
      {"ENLEVE_LES_ZERO", ENLEVE_LES_ZERO, "12.500", "12.5"},
      {"ENLEVE_LES_ZERO", ENLEVE_LES_ZERO, "12.000", "12.0"},
      {"ENLEVE_LES_ZERO", ENLEVE_LES_ZERO, "0.000", "0.0"},
      {"ENLEVE_LES_ZERO", ENLEVE_LES_ZERO, "100", "100"},
      {"ENLEVE_LES_ZERO", ENLEVE_LES_ZERO, "-3.140", "-3.14"},
      {"ENLEVE_LES_ZERO_ET_POINT", ENLEVE_LES_ZERO_ET_POINT, "10.0", "10"},
      {"ENLEVE_LES_ZERO_ET_POINT", ENLEVE_LES_ZERO_ET_POINT, "12.000", "12"},
      {"ENLEVE_LES_ZERO_ET_POINT", ENLEVE_LES_ZERO_ET_POINT, "12.050", "12.05"},
      {"ENLEVE_LES_ZERO_ET_POINT", ENLEVE_LES_ZERO_ET_POINT, "100", "100"},
      {"ELIM_BLANC", ELIM_BLANC, "  ab  ", "  ab"},
      {"ELIM_DEBUT_BLANC", ELIM_DEBUT_BLANC, "  ab  ", "ab  "},
      {"ELIM_BLANC_TOTAL", ELIM_BLANC_TOTAL, "  ab  ", "ab"},
      {"ELIM_BLANC_TOTAL", ELIM_BLANC_TOTAL, "    ", ""},
  };
  // The helpers write into their argument, so each literal is copied to a writable buffer first.
  // "12.000" becomes "12.0" with one helper and "12" with the other; "100" has no point and keeps
  // its zeros.
  for (const auto& c : cas) {
    char s[32];
    snprintf(s, sizeof s, "%s", c.entree);
    c.f(s);
    EXPECT_STREQ(s, c.attendu) << c.nom << "(\"" << c.entree << "\")";
  }
  char s[32] = "ab**";
  ELIM_CAR(s, '*');
  EXPECT_STREQ(s, "ab");

  struct {
    const char* entree;
    int largeur;
    const char* attendu;
  } centre[] = {{"ab", 5, " ab  "}, {"ab", 6, "  ab  "}, {"  ab ", 4, " ab "}, {"abcdef", 4, "abcd"}};
  // Blanks already present do not count: "  ab " in 4 gives " ab ". An odd remainder goes to the
  // right: width 5 leaves 3 blanks, 1 before and 2 after. A text that is too long loses its end.
  for (const auto& c : centre) {
    char t[16];
    snprintf(t, sizeof t, "%s", c.entree);
    JUSTIF_CENTRE(t, c.largeur);
    EXPECT_STREQ(t, c.attendu) << c.entree << " " << c.largeur;
  }
}

TEST(Chaines, AppendsNeverPassTheBuffer) {
  char petit[8] = "abc";
  // Eight bytes hold seven characters and the NUL, so after "abc" only "defg" fits.
  AJOUT_TEXTE(petit, "defghijkl", 0);
  EXPECT_STREQ(petit, "abcdefg");
  char t[200] = "";
  const std::string longue(300, 'x');
  AJOUT_TEXTE(t, longue.c_str(), 0);
  EXPECT_EQ(strlen(t), 99u);  // at most 100 bytes with the NUL
  char u[16] = "n:";
  // The last argument is a start offset in the source: 2 skips "01", and 9, past the end of
  // "0123", appends nothing.
  AJOUT_TEXTE(u, "0123", 2);
  EXPECT_STREQ(u, "n:23");
  AJOUT_TEXTE(u, "0123", 9);
  EXPECT_STREQ(u, "n:23");
  char b[6] = "ab";
  // Ten blanks are asked for but three fit. The buffer is then full, so the following AJOUT_CAR
  // drops its character.
  AJOUT_BLANC(b, 10);
  EXPECT_STREQ(b, "ab   ");
  AJOUT_CAR(b, 'z');
  EXPECT_STREQ(b, "ab   ");
  char d[6] = "abcde";
  // Inserting at the front of a full buffer shifts the text right and loses the last character,
  // 'e'.
  AJOUT_BLANC_DEBUT(d);
  EXPECT_STREQ(d, " abcd");
  char n[8];
  CAL_MESS_INT(n, 4, 42);
  EXPECT_STREQ(n, "  42");
  CAL_MESS_BYTE_ZERO(n, 7);
  EXPECT_STREQ(n, "07");
  char m[24] = "";
  // Index 2 picks the German text. The expected literal is split because the 'c' would otherwise
  // be read as part of the hex escape.
  AJOUT_NIEME_TEXTE(m, &M_Retour, 2);
  EXPECT_STREQ(m, "Zur\xFC" "ck");
}

using Placement = EcranTest;

TEST_F(Placement, NormerMessageCutsToThePixelWidth) {
  CHANGE_CAIRO(cCairo_ZONE_FORME);
  CHANGE_POLICE(cPoliceNormale);
  const char texte[] = "Copie d'\xE9" "cran enregistr\xE9" "e";
  for (int w : {1, 40, 77, 150, 1000}) {
    char s[64];
    snprintf(s, sizeof s, "%s", texte);
    NORMER_MESSAGE(s, w);
    EXPECT_LE(LongMessX(s), w) << w;
    // Fitting is not enough: the cut must also be the longest one, so one more character of the
    // original has to exceed w.
    if (strlen(s) < strlen(texte)) {
      std::string plus(texte, strlen(s) + 1);
      EXPECT_GT(LongMessX(plus.c_str()), w) << w;
    }
    snprintf(s, sizeof s, "%s", texte);
    NORMER_MESSAGE_AVANT(s, w);
    EXPECT_LE(LongMessX(s), w) << w;
    // This variant removes characters from the front, so the remainder must be the tail of the
    // original.
    EXPECT_EQ(std::string(texte).substr(strlen(texte) - strlen(s)), s);
  }
  char s[8] = "abc";
  // Width 0 leaves the text whole instead of emptying it.
  NORMER_MESSAGE(s, 0);
  EXPECT_STREQ(s, "abc");
}

// A text holding a UTF-8 run behind a prefix, cut to any width, draws a beginning of the whole
// text: never half a character, a lone marker, or the marker read as a letter.
TEST_F(Placement, NormerMessageCutsMarkedTextsBetweenCharacters) {
  CHANGE_CAIRO(cCairo_ZONE_FORME);
  CHANGE_POLICE(cPoliceNormale);
  const char sauve = ConfBase.Langue;
  struct {
    int langue;
    const char* texte;
    const char* utf8;  // the whole text drawn
  } const cas[] = {
      {0, "12.5\xB6 m\xCE\xA9 \xE9t\xE9", "12.5 m\xCE\xA9 \xC3\xA9t\xC3\xA9"},
      {6, "Napi\xEA" "cie \xB6\xCE\x94x/\xCE\x94t", "Napi\xC4\x99" "cie \xCE\x94x/\xCE\x94t"},
      {7, "\xC1\xDE\xE5\xE0\xD0\xDD\xD8\xE2\xEC \xD2 \xB6\xD0\x96\xD0\x94/",
       "\xD0\xA1\xD0\xBE\xD1\x85\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x82\xD1\x8C \xD0\xB2 \xD0\x96\xD0\x94/"},
  };
  for (const auto& c : cas) {
    ConfBase.Langue = static_cast<char>(c.langue);
    // Must follow each change of Langue, since the conversion below depends on the language.
    INIT_GLOBAL_UTF_8();
    const std::string entier = CONVERT_MESS_UTF_8(c.texte);
    ASSERT_EQ(entier, c.utf8);
    for (int w = 1; w <= LongMessX(c.texte); ++w) {
      char s[64];
      snprintf(s, sizeof s, "%s", c.texte);
      NORMER_MESSAGE(s, w);
      EXPECT_LE(LongMessX(s), w) << c.langue << " " << w;
      const std::string coupe = CONVERT_MESS_UTF_8(s);
      // rfind with position 0 matches only at the start, which makes this a prefix test.
      EXPECT_EQ(entier.rfind(coupe, 0), 0u) << c.langue << " " << w << ": " << coupe;
    }
  }
  ConfBase.Langue = sauve;
  INIT_GLOBAL_UTF_8();
}

TEST_F(Placement, EffaceLongueurStopsAtTheScreenEdge) {
  CHANGE_CAIRO(cCairo_ZONE_FORME);
  CoulFond = 0x00FF00;
  CurseurX = 1200;
  CurseurY = 10;
  // The argument is an end column, not a length: 1281 lies past the edge and 1100 behind the
  // cursor, so both leave it at 1200, while 1280 fills up to pixel 1279.
  Efface_Longueur(1281);
  EXPECT_EQ(CurseurX, 1200);
  EXPECT_EQ(Pixel(cCairo_ZONE_FORME, 1210, 12), 0u);
  Efface_Longueur(1100);
  EXPECT_EQ(CurseurX, 1200);
  Efface_Longueur(1280);
  EXPECT_EQ(CurseurX, 1280);
  EXPECT_EQ(Pixel(cCairo_ZONE_FORME, 1279, 10) >> 24, 0xFFu);
  EXPECT_EQ(Pixel(cCairo_ZONE_FORME, 1279, 10 + HauteurCarac), 0u);
}

TEST_F(Placement, TextAdvancesTheCursorByItsRoundedWidth) {
  CHANGE_CAIRO(cCairo_ZONE_FORME);
  CurseurX = 100;
  CurseurY = 100;
  const int w = LongMessX("Wy");
  ASSERT_GT(w, 10);
  ECR_TEXTE("Wy");
  EXPECT_EQ(CurseurX, 100 + w);
  CurseurX = 100;
  CENTRER_MESSAGE("Wy", 300);
  // The text is centred between the cursor and column 300, and the cursor ends behind it: with w =
  // 40, 100 + 80 + 40 = 220.
  EXPECT_EQ(CurseurX, 100 + (200 - w) / 2 + w);
  // Null, empty and the test keyword's core-font path draw nothing without X.
  const short x = CurseurX;
  ECR_TEXTE(nullptr);
  ECR_TEXTE("");
  EXPECT_EQ(CurseurX, x);
  EXPECT_EQ(cairo_status(CR()), CAIRO_STATUS_SUCCESS);
  // Invalid UTF-8 behind the marker does not break the zone's context.
  ECR_TEXTE("\xB6\xFF\xFE");
  // A cairo error is sticky and would silence all later drawing on this context.
  EXPECT_EQ(cairo_status(CR()), CAIRO_STATUS_SUCCESS);
}

TEST_F(Placement, MessageBoxIsWrittenAndCleared) {
  CHANGE_CAIRO(cCairo_ZONE_FORME);
  static const tTabMessage boite = {2, 3, &M_Retour};
  CurseurY = 200;
  AFFICH_MESSAGE(&boite, 50);
  EXPECT_EQ(CurseurY, 200 + 2 * HauteurCarac);
  // The clearing call takes no argument: it works on TabMessage and resets it to null.
  TabMessage = &boite;
  EFFACE_MESSAGE_CENTRE();
  EXPECT_EQ(TabMessage, nullptr);
  const int y = 3 * HauteurCarac + HautTouche;
  // Cleared in the light blue of the centre area.
  const uint32_t p = Pixel(cCairo_ZONE_FORME, MaxEcranX / 4 + 2, y + 1);
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_GT(p & 0xFF, 0xF0u);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x7F, 2);
}

}  // namespace
