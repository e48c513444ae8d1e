// Paper font: the generated police.bin and how LEC_POLICE reads it.
#include <gtest/gtest.h>

#include <cairo.h>
#include <iconv.h>

#include <bitset>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/varconfbase.h"
#include "support/assets.h"
#include "support/temproot.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/texte.h"

namespace {

std::string Police() {
  std::ifstream in(AssetsDir() + "/root/vkr7395/zudazi/police.bin", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

constexpr size_t kTable = 224 * 16 * 4;

uint32_t Mot(const std::string& p, int code, int colonne, int table = 0) {
  const size_t i = table * kTable + (static_cast<size_t>(code - 32) * 16 + colonne) * 4;
  return static_cast<uint32_t>(static_cast<unsigned char>(p[i])) |
         static_cast<uint32_t>(static_cast<unsigned char>(p[i + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(p[i + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(p[i + 3])) << 24;
}

TEST(PolicePapier, GeneratedGlyphsAreUprightColumns) {
  const std::string p = Police();
  ASSERT_EQ(p.size(), 3 * kTable);  // Latin-1, Latin-2 (Polish), Cyrillic (Russian)
  for (int table = 0; table < 3; table++) {
    for (int k = 0; k < 16; k++) EXPECT_EQ(Mot(p, ' ', k, table), 0u);
    // 129..138 hold the paper symbols, the same in every table; the rest of 127..159 is blank.
    for (int code = 127; code <= 159; code++) {
      uint32_t tout = 0;
      for (int k = 0; k < 16; k++) {
        tout |= Mot(p, code, k, table);
        EXPECT_EQ(Mot(p, code, k, table), Mot(p, code, k, 0)) << code;
      }
      EXPECT_EQ(tout != 0, code >= 129 && code <= 138) << table << " " << code;
    }
    // ASCII is the same in every set.
    for (int k = 0; k < 16; k++) EXPECT_EQ(Mot(p, 'A', k, table), Mot(p, 'A', k, 0));
  }
  uint32_t souligne = 0, apostrophe = 0;
  int crochetGauche = 0, crochetDroite = 0;
  for (int k = 0; k < 16; k++) {
    souligne |= Mot(p, '_', k);
    apostrophe |= Mot(p, '\'', k);
    const int n = static_cast<int>(std::bitset<32>(Mot(p, '[', k)).count());
    (k < 8 ? crochetGauche : crochetDroite) += n;
  }
  EXPECT_NE(souligne, 0u);
  EXPECT_EQ(souligne & 0xFFFF0000u, 0u);  // bottom rows only
  EXPECT_NE(apostrophe, 0u);
  EXPECT_EQ(apostrophe & 0x0000FFFFu, 0u);  // top rows only
  EXPECT_GT(crochetGauche, crochetDroite);
  for (int code : {int('A'), int('Z'), int('a'), int('0'), 0xE9, 0xFF}) {
    uint32_t tout = 0;
    for (int k = 0; k < 16; k++) tout |= Mot(p, code, k);
    EXPECT_NE(tout, 0u) << code;
  }
}

using LecturePolice = TempRootTest;

TEST_F(LecturePolice, ShortFileReadsAsBlankGlyphsAndMissingFileChangesNothing) {
  const std::string p = Police();
  // Missing: failure reported, nothing loaded.
  EXPECT_TRUE(LEC_POLICE());
  EXPECT_EQ(PoliceVer, nullptr);
  // Short file: the present glyphs are kept, the rest up to code 255 read as zero.
  ASSERT_TRUE(WriteHostFile(host("/root/vkr7395/zudazi/police.bin"), p.substr(0, 100)));
  EXPECT_FALSE(LEC_POLICE());
  ASSERT_NE(PoliceVer, nullptr);
  EXPECT_GE(TaillePoliceVer, cTaillePoliceVer);
  EXPECT_EQ(PoliceVer[('!' - 32) * 16 + 8], Mot(p, '!', 8));
  EXPECT_EQ(PoliceVer[(255 - 32) * 16 + 15], 0u);
  // Whole file.
  ASSERT_TRUE(WriteHostFile(host("/root/vkr7395/zudazi/police.bin"), p));
  EXPECT_FALSE(LEC_POLICE());
  EXPECT_EQ(PoliceVer[('A' - 32) * 16 + 5], Mot(p, 'A', 5));
  // Deleted again: the loaded font stays.
  std::remove(host("/root/vkr7395/zudazi/police.bin").c_str());
  uint32_t* avant = PoliceVer;
  EXPECT_TRUE(LEC_POLICE());
  EXPECT_EQ(PoliceVer, avant);
}

// The language picks the table the paper prints with; a one-table file serves every language.
TEST_F(LecturePolice, TheLanguagePicksItsTable) {
  const std::string p = Police();
  ASSERT_TRUE(WriteHostFile(host("/root/vkr7395/zudazi/police.bin"), p));
  const char avant = ConfBase.Langue;
  ConfBase.Langue = 0;
  ASSERT_FALSE(LEC_POLICE());
  EXPECT_EQ(PoliceVer, PoliceFichier);
  for (int langue : {6, 7, 1, 5}) {
    ConfBase.Langue = static_cast<char>(langue);
    INIT_GLOBAL_UTF_8();
    const int table = langue == 6 ? 1 : langue == 7 ? 2 : 0;
    EXPECT_EQ(PoliceVer, PoliceFichier + table * kTable / 4) << langue;
    EXPECT_EQ(TaillePoliceVer, kTable);
    EXPECT_EQ(PoliceVer[(0xB6 - 32) * 16 + 8], Mot(p, 0xB6, 8, table)) << langue;
  }
  ASSERT_TRUE(WriteHostFile(host("/root/vkr7395/zudazi/police.bin"), p.substr(0, kTable)));
  ConfBase.Langue = 7;
  ASSERT_FALSE(LEC_POLICE());
  EXPECT_EQ(PoliceVer, PoliceFichier);
  ConfBase.Langue = avant;
  INIT_GLOBAL_UTF_8();
}

// One character of a set as UTF-8 ("" for a hole of the set).
std::string EnUtf8(unsigned char c, const char* set) {
  iconv_t cd = iconv_open("UTF-8", set);
  char in[1] = {static_cast<char>(c)};
  char out[8] = {};
  char* pi = in;
  char* po = out;
  size_t ni = 1, no = sizeof out - 1;
  const size_t r = iconv(cd, &pi, &ni, &po, &no);
  iconv_close(cd);
  return r == static_cast<size_t>(-1) ? "" : std::string(out, po);
}

// Base ASCII letter of an accented Latin letter (0 when none or the same).
char Base(const std::string& utf8) {
  iconv_t cd = iconv_open("ASCII//TRANSLIT", "UTF-8");
  std::string in = utf8;
  char out[8] = {};
  char* pi = &in[0];
  char* po = out;
  size_t ni = in.size(), no = sizeof out - 1;
  const size_t r = iconv(cd, &pi, &ni, &po, &no);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || po - out != 1 || !isalpha(static_cast<unsigned char>(out[0]))) return 0;
  return utf8.size() == 1 ? 0 : out[0];
}

// Cyrillic letters drawn like a Latin one in this font (the same shape is right for them).
bool SosieLatin(uint32_t cp) {
  static const std::set<uint32_t> sosies = {0x410, 0x412, 0x415, 0x41A, 0x41C, 0x41D, 0x41E, 0x420,
                                            0x421, 0x422, 0x425, 0x430, 0x435, 0x43E, 0x440, 0x441,
                                            0x443, 0x445, 0x405, 0x406, 0x408, 0x455, 0x456, 0x458};
  return sosies.count(cp) != 0;
}

uint32_t PointDeCode(const std::string& u) {
  const auto* b = reinterpret_cast<const unsigned char*>(u.data());
  if (u.size() == 1) return b[0];
  if (u.size() == 2) return (b[0] & 0x1Fu) << 6 | (b[1] & 0x3Fu);
  return (b[0] & 0x0Fu) << 12 | (b[1] & 0x3Fu) << 6 | (b[2] & 0x3Fu);
}

// Every character of every catalogue text, in each language, can be drawn: on screen ("Sans",
// a glyph of its own) and on paper (a non-blank glyph of its set's table, not the bare base
// letter for an accented one, not a Latin letter's shape for a Cyrillic one).
TEST(PolicePapier, EveryCatalogueCharacterHasScreenAndPaperGlyphs) {
  const std::string p = Police();
  ASSERT_EQ(p.size(), 3 * kTable);
  const char* sets[3] = {"ISO-8859-1", "ISO-8859-2", "ISO-8859-5"};
  std::set<unsigned char> utilises[3];
  for (int o = 0; o < NbMessagesLangues; o++) {
    const tMessage* m = TousLesMessages[o];
    for (int n = 0;; n++) {
      int off = 0;
      const char* t = CAL_MESS_NT(m, n, &off, nullptr);
      if (t == nullptr || off >= static_cast<int>(m->Taille)) break;
      const int slot = n % 8;
      if (static_cast<unsigned char>(t[0]) == 0xB6 || t[0] == '?') continue;  // UTF-8 or untranslated
      for (const char* c = t; *c; c++) utilises[slot == 6 ? 1 : slot == 7 ? 2 : 0].insert(static_cast<unsigned char>(*c));
    }
  }
  EXPECT_GT(utilises[2].size(), 50u);  // Russian is written
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 8, 8);
  cairo_t* cr = cairo_create(s);
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 20);
  cairo_scaled_font_t* sf = cairo_get_scaled_font(cr);
  auto glyphe = [&](int table, int code) {
    std::string g;
    for (int k = 0; k < 16; k++) g += std::to_string(Mot(p, code, k, table)) + ",";
    return g;
  };
  std::set<std::string> latines;
  for (int c = 'A'; c <= 'z'; c++)
    if (isalpha(c)) latines.insert(glyphe(0, c));
  for (int table = 0; table < 3; table++) {
    for (unsigned char c : utilises[table]) {
      if (c == ' ' || c == 0xA0) continue;
      const std::string u = EnUtf8(c, sets[table]);
      SCOPED_TRACE(std::string(sets[table]) + " '" + u + "'");
      ASSERT_FALSE(u.empty());
      cairo_glyph_t* gl = nullptr;
      int ng = 0;
      ASSERT_EQ(cairo_scaled_font_text_to_glyphs(sf, 0, 0, u.c_str(), static_cast<int>(u.size()), &gl, &ng,
                                                 nullptr, nullptr, nullptr),
                CAIRO_STATUS_SUCCESS);
      ASSERT_EQ(ng, 1);
      EXPECT_NE(gl[0].index, 0u);
      cairo_glyph_free(gl);
      const std::string g = glyphe(table, c);
      EXPECT_NE(g, glyphe(0, ' '));  // not blank
      const uint32_t cp = PointDeCode(u);
      if (const char b = cp < 0x400 ? Base(u) : 0) {
        EXPECT_NE(g, glyphe(0, b)) << "base " << b;
      }
      if (cp >= 0x400 && cp < 0x460 && !SosieLatin(cp)) {
        EXPECT_EQ(latines.count(g), 0u);
      }
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

}  // namespace
