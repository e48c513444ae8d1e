// Message objects: the item walk and its fall-backs, the compiled catalogue, and conversion
// between the languages' sets and UTF-8.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "ecran_fixture.h"
#include "tests/ui/messages_fixture.h"
#include "ui/messages.h"
#include "ui/texte.h"

namespace {

class Messages : public EcranTest {
 protected:
  void Langue(int l) {
    ConfBase.Langue = static_cast<char>(l);
    INIT_GLOBAL_UTF_8();
  }
};

std::string Texte(const char* p) { return p ? std::string(p) : std::string("(null)"); }

// Runs the system iconv over raw bytes (cross-check of our conversion).
std::string IconvSysteme(const std::string& bytes, const char* from) {
  char tmp[] = "/tmp/vkr_iconv_XXXXXX";
  const int fd = mkstemp(tmp);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
  const std::string cmd = std::string("iconv -f ") + from + " -t UTF-8 " + tmp;
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[256];
  size_t n;
  while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  if (p) pclose(p);
  unlink(tmp);
  return out;
}

TEST_F(Messages, WalkSkipsAbsentItemsAndFallsBackToTheLastPresentOne) {
  struct {
    int n;
    const char* texte;
    int offset;
  } cas[] = {
      {0, "Un", 0},   {1, "Un", 0},   {2, "Un", 0},  {3, "Tres", 5},
      {4, "Tres", 5}, {5, "Cinq", 11}, {7, "\301\325\334\354", 22}, {8, "\301\325\334\354", 22},
  };
  for (const auto& c : cas) {
    int off = -1;
    short len = -1;
    const char* t = CAL_MESS_NT(&fixture::M_Chapeau, c.n, &off, &len);
    EXPECT_EQ(Texte(t), c.texte) << "item " << c.n;
    EXPECT_EQ(off, c.offset) << "item " << c.n;
    EXPECT_EQ(len, static_cast<short>(strlen(c.texte))) << "item " << c.n;
  }
  // Items past the end give the empty text at offset = size.
  for (int n : {9, 10, 1000}) {
    int off = -1;
    short len = -1;
    EXPECT_EQ(Texte(CAL_MESS_NT(&fixture::M_Chapeau, n, &off, &len)), "") << n;
    EXPECT_EQ(off, static_cast<int>(fixture::M_Chapeau.Taille));
    EXPECT_EQ(len, 0);
  }
  int off = 7;
  short len = 7;
  EXPECT_EQ(CAL_MESS_NT(nullptr, 3, &off, &len), nullptr);
  EXPECT_EQ(off, 0);
  EXPECT_EQ(len, 0);
}

TEST_F(Messages, FirstEmptyTextIsItsOwnItem) {
  int off = -1;
  short len = -1;
  EXPECT_EQ(Texte(CAL_MESS_NT(&fixture::M_VideFr, 0, &off, &len)), "");
  EXPECT_EQ(off, 0);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(Texte(POS_MESS_N(&fixture::M_VideFr, 1)), "Empty first");
}

TEST_F(Messages, LanguageFallBacks) {
  struct {
    const tMessage* obj;
    int langue;
    const char* attendu;
  } cas[] = {
      {&fixture::M_SansAllemand, 2, "Hello"},   // empty German: the English before it
      {&fixture::M_SansAllemand, 3, "Hola"},
      {&fixture::M_SansAllemand, 4, "Hola"},
      {&fixture::M_OuiJa, 2, "Yes"},            // "?" goes to English
      {&fixture::M_Question, 2, "Texte"},       // then to French
      {&fixture::M_Question, 1, "Texte"},
      {&M_Normal, 1, " NORMAL"},
      {&M_Normal, 2, " NORMAL"},
  };
  for (const auto& c : cas) {
    Langue(c.langue);
    EXPECT_EQ(Texte(POS_MESS(c.obj)), c.attendu) << "language " << c.langue;
  }
}

TEST_F(Messages, MultiLineObjectsUseTheSameRules) {
  Langue(2);
  EXPECT_EQ(Texte(POS_MESS_C(&fixture::M_Lignes, 0)), "Line one");
  EXPECT_EQ(Texte(POS_MESS_C(&fixture::M_Lignes, 1)), "Ligne deux");
  Langue(1);
  EXPECT_EQ(Texte(POS_MESS_C(&fixture::M_Lignes, 1)), "Ligne deux");
  int off;
  short len;
  POINT_TABMESS_LANGUE(&fixture::M_Lignes, 1, &off, &len);
  EXPECT_EQ(Texte(fixture::M_Lignes.Octets + off), "?");
  EXPECT_EQ(Texte(POS_MESS_C(&fixture::M_Lignes, 7)), "");
}

TEST_F(Messages, ListsAreReadByRawIndex) {
  EXPECT_EQ(Texte(POS_MESS_N(&fixture::M_Liste, 0)), "z\xE9ro");
  EXPECT_EQ(Texte(POS_MESS_N(&fixture::M_Liste, 2)), "deux");
  EXPECT_EQ(Texte(POS_MESS_N(&fixture::M_Liste, 4)), "");
  EXPECT_EQ(Texte(POS_MESS_N(&M_TabPeriodeUnite, 3)), " min");
  EXPECT_EQ(Texte(POS_MESS_N(&M_TabPeriodeUnite, 0)), "\xB5s");
}

TEST_F(Messages, RealCatalogueRetourInEveryLanguage) {
  // Russian in ISO 8859-5.
  const char attendu[] =
      "Retour\0Return\0Zur\374ck\0Volver\0Indietro\0Tillbaka\0Powr\363t\0\275\320\327\320\324\0\0";
  ASSERT_EQ(M_Retour.Taille, 60u);
  EXPECT_EQ(std::string(M_Retour.Octets, M_Retour.Taille), std::string(attendu, 60));
  struct {
    int langue;
    const char* utf8;
  } cas[] = {{0, "Retour"}, {1, "Return"}, {2, "Zur\xC3\xBC" "ck"}, {6, "Powr\xC3\xB3t"},
             {7, "\xD0\x9D\xD0\xB0\xD0\xB7\xD0\xB0\xD0\xB4"}};
  for (const auto& c : cas) {
    Langue(c.langue);
    EXPECT_EQ(Texte(CONVERT_MESS_UTF_8(POS_MESS(&M_Retour))), c.utf8) << c.langue;
  }
  Langue(1);
  EXPECT_EQ(Texte(POS_MESS(&M_Normal)), " NORMAL");
  // Every language has its own text.
  Langue(6);
  EXPECT_EQ(Texte(CONVERT_MESS_UTF_8(POS_MESS(&M_SauveEcran_1))), "Zrzut ekranu zapisany");
  // Every object closes with an empty text inside its size.
  for (int i = 0; i < NbTousLesMessages; i++) {
    const tMessage* m = TousLesMessages[i];
    ASSERT_GE(m->Taille, 2u);
    EXPECT_EQ(m->Octets[m->Taille - 1], '\0');
    EXPECT_EQ(m->Octets[m->Taille - 2], '\0');
  }
}

TEST_F(Messages, PolishAndRussianSlotsConvertWithTheirOwnSets) {
  struct {
    int langue;
    const char* set;
    const char* utf8;
  } cas[] = {
      {6, "ISO8859-2", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85"},
      {7, "ISO8859-5", "\xD0\xA1\xD1\x8A\xD0\xB5\xD1\x88\xD1\x8C \xD0\xB6\xD0\xB5 \xD0\xB5\xD1\x89\xD1\x91"},
  };
  for (const auto& c : cas) {
    Langue(c.langue);
    const char* brut = POS_MESS(&fixture::M_Slave);
    EXPECT_EQ(Texte(CONVERT_MESS_UTF_8(brut)), c.utf8) << c.set;
    EXPECT_EQ(IconvSysteme(brut, c.set), c.utf8) << c.set;
  }
}

TEST_F(Messages, PilcrowTextsPassThroughAsUtf8) {
  Langue(0);
  const char* t = POS_MESS(&fixture::M_Delta);
  ASSERT_EQ(static_cast<unsigned char>(t[0]), 0xB6);
  EXPECT_EQ(Texte(CONVERT_MESS_UTF_8(t)), "\xCE\x94");
  Langue(7);
  EXPECT_EQ(Texte(CONVERT_MESS_UTF_8("\xB6\xCE\x94")), "\xCE\x94");
  // A lone 0xB6 is an ordinary character of the set.
  Langue(0);
  EXPECT_EQ(Texte(CONVERT_MESS_UTF_8("\xB6")), "\xC2\xB6");
}

// A marked text composed after a prefix (a label, a number) is drawn as the same text marked at
// its start: the prefix in the language's set, the run behind the marker as UTF-8, and what
// follows the run in the set again. In Polish and Russian 0xB6 is also a letter.
TEST_F(Messages, MarkedRunsConvertWhereverTheyStand) {
  struct {
    int langue;
    const char* brut;
    const char* utf8;
  } const cas[] = {
      // Russian "Save in " and the hard disk's legend "ZhD/" kept as UTF-8.
      {7, "\xC1\xDE\xE5\xE0\xD0\xDD\xD8\xE2\xEC \xD2 \xB6\xD0\x96\xD0\x94/",
       "\xD0\xA1\xD0\xBE\xD1\x85\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x82\xD1\x8C \xD0\xB2 \xD0\x96\xD0\x94/"},
      // Russian Zhe inside a word stays a letter.
      {7, "\xB0\xB6\xB0", "\xD0\x90\xD0\x96\xD0\x90"},
      // Polish "Napiecie" with e-ogonek, then a sign run, then s-acute as a letter after it.
      {6, "Napi\xEA" "cie \xB6\xCE\x94x/\xCE\x94t", "Napi\xC4\x99" "cie \xCE\x94x/\xCE\x94t"},
      {6, "Wy\xB6wietl", "Wy\xC5\x9Bwietl"},
      {6, "\xB6\xCE\xA9 \xB3\xB6", "\xCE\xA9 \xC5\x82\xC5\x9B"},
      // Latin-1: a number before the unit's run, a Latin-1 letter after it.
      {0, "12.5\xB6 \xCE\xA9", "12.5 \xCE\xA9"},
      {0, "\xB6\xCE\x94 \xE9t\xE9", "\xCE\x94 \xC3\xA9t\xC3\xA9"},
      {1, "a \xB6\xCE\x94 b \xB6\xCE\xA9 c", "a \xCE\x94 b \xCE\xA9 c"},
  };
  for (const auto& c : cas) {
    Langue(c.langue);
    EXPECT_EQ(Texte(CONVERT_MESS_UTF_8(c.brut)), c.utf8) << c.langue << " " << c.brut;
    // Widths are those of the text drawn.
    const std::string drawn = c.utf8;
    EXPECT_EQ(LongMessX(c.brut), static_cast<int>(std::lround(LARGEUR_UTF(drawn.c_str())))) << c.brut;
  }
}

TEST_F(Messages, ConvertIsoAndBoundedOutput) {
  Langue(0);
  char iso[8];
  CONVERT_ISO(iso, "\xC3\xA9");
  EXPECT_EQ(Texte(iso), "\xE9");
  CONVERT_ISO(iso, "");
  EXPECT_EQ(Texte(iso), "");
  // A long text is cut inside the buffers, at a character boundary, and terminated.
  CONVERT_ISO(iso, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
  EXPECT_EQ(strlen(iso), 7u);
  std::string longue(1500, '\xE9');
  const char* u = CONVERT_MESS_UTF_8(longue.c_str());
  EXPECT_EQ(u, Cairo_outbuf);
  const size_t n = strlen(u);
  EXPECT_LT(n, sizeof Cairo_outbuf);
  EXPECT_EQ(n % 2, 0u);
  EXPECT_GE(n, 1990u);
  std::string pilcrow = "\xB6" + std::string(1200, '\xCE') ;
  for (size_t i = 2; i < pilcrow.size(); i += 2) pilcrow[i] = '\x94';
  pilcrow += std::string(1600, 'x');
  EXPECT_LT(strlen(CONVERT_MESS_UTF_8(pilcrow.c_str())), sizeof Cairo_outbuf);
}

}  // namespace
