// gen_police: renders the paper font "police.bin": three tables of 224 glyphs (codes 32..255),
// one per 8-bit set the message texts are written in: table 0 ISO 8859-1 (French, English,
// German, Spanish, Italian, Swedish), table 1 ISO 8859-2 (Polish), table 2 ISO 8859-5 (Russian).
// A glyph is 16 little-endian 32-bit words: word k is column k of an upright glyph 16 dots wide
// and 32 high, bit (31 - r) being row r. Codes 129..138 hold the paper symbols the paper strings
// write below 160 (scale bounds, speed, trigger marks, the clock that opens titles); the other
// codes 127..159 are blank. A glyph whose ink would leave its cell is drawn smaller, never cut.
// The generator stops with an error when the font has no glyph for a character. Output is
// deterministic.
// With a second file it also writes the track-survey symbol font: 200 symbols (the bold glyphs
// of codes 48..247 of table 0), 16 columns of 3 little-endian bytes, bit (23 - r) being row r.
//
//   gen_police OUT.bin [SYMBOLS.bin]
#include <cairo.h>
#include <iconv.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kFirst = 32;
constexpr int kCount = 224;
constexpr int kWidth = 16;
constexpr int kHeight = 32;
constexpr double kSize = 26.0;
constexpr double kBaseline = 25.0;
constexpr int kSymbols = 200;
constexpr int kSymbolHeight = 24;
constexpr const char* kFont = "DejaVu Sans Mono";

constexpr const char* kSets[3] = {"ISO-8859-1", "ISO-8859-2", "ISO-8859-5"};

// Paper symbols, codes 129..138: lower bound, upper bound, speed, zero, then marks; 136 and 137
// frame the trigger annotation, 138 (a clock) opens titles and annotations.
constexpr const char* kSymbolesPapier[10] = {
    "\xE2\x86\x93", "\xE2\x86\x91", "\xE2\x86\x94", "\xE2\x86\x92", "\xE2\x96\xB2",
    "\xE2\x96\xBC", "\xE2\x97\x86", "\xE2\x97\x84", "\xE2\x96\xBA", "\xE2\x97\xB7"};

struct Erreur {
  std::string texte;
};

// UTF-8 text of code `code` in table `table` ("" for a blank glyph).
std::string Texte(int table, int code) {
  if (code == 32) return "";
  if (code >= 129 && code <= 138) return kSymbolesPapier[code - 129];
  if (code >= 127 && code <= 160) return "";
  iconv_t cd = iconv_open("UTF-8", kSets[table]);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw Erreur{std::string("no converter for ") + kSets[table]};
  char in[1] = {static_cast<char>(code)};
  char out[8] = {};
  char* pi = in;
  char* po = out;
  size_t ni = 1, no = sizeof out - 1;
  const size_t r = iconv(cd, &pi, &ni, &po, &no);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return "";  // a hole of the set
  std::string s(out, po);
  if (s == "\xC2\xAD") return "-";  // soft hyphen: print the hyphen it stands for
  return s;
}

cairo_t* Contexte(cairo_surface_t* s, double size) {
  cairo_t* cr = cairo_create(s);
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_FULL);
  cairo_set_font_options(cr, fo);
  cairo_font_options_destroy(fo);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  return cr;
}

// True when every character of `text` has a glyph of its own in the font (not the missing glyph).
bool Present(cairo_t* cr, const std::string& text) {
  cairo_scaled_font_t* sf = cairo_get_scaled_font(cr);
  cairo_glyph_t* glyphs = nullptr;
  int n = 0;
  if (cairo_scaled_font_text_to_glyphs(sf, 0, 0, text.c_str(), static_cast<int>(text.size()), &glyphs,
                                       &n, nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
    return false;
  bool ok = n > 0;
  for (int i = 0; i < n; i++)
    if (glyphs[i].index == 0) ok = false;
  cairo_glyph_free(glyphs);
  return ok;
}

// One glyph as 16 column words, `height` rows high: at `size` when its ink fits the cell at the
// baseline, else at the largest smaller size whose ink fits (moved down when it would leave
// the top).
void RenderGlyph(const std::string& text, uint32_t words[kWidth], int height = kHeight,
                 double size = kSize, double baseline = kBaseline) {
  memset(words, 0, kWidth * sizeof(uint32_t));
  if (text.empty()) return;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A1, kWidth, height);
  cairo_t* cr = nullptr;
  double x = 0, y = baseline;
  for (double taille = size;; taille -= 1.0) {
    if (cr) cairo_destroy(cr);
    cr = Contexte(s, taille);
    if (!Present(cr, text)) {
      cairo_destroy(cr);
      cairo_surface_destroy(s);
      throw Erreur{"the font has no glyph for \"" + text + "\""};
    }
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    x = std::max(0.0, (kWidth - te.x_advance) / 2.0);
    // Keep the ink inside horizontally: centre the ink itself when the advance would push it out.
    if (x + te.x_bearing < 0 || x + te.x_bearing + te.width > kWidth)
      x = (kWidth - te.width) / 2.0 - te.x_bearing;
    y = baseline;
    if (y + te.y_bearing < 0) y = -te.y_bearing;  // capital accents: lower the glyph
    const bool dedans = x + te.x_bearing >= 0 && x + te.x_bearing + te.width <= kWidth &&
                        y + te.y_bearing >= 0 && y + te.y_bearing + te.height <= height;
    if (dedans) break;
    if (taille <= 8.0) {
      cairo_destroy(cr);
      cairo_surface_destroy(s);
      throw Erreur{"\"" + text + "\" does not fit its cell"};
    }
  }
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int r = 0; r < height; r++) {
    // A1 rows are native-endian 32-bit words; on little-endian pixel x is bit x.
    uint32_t row;
    memcpy(&row, data + r * stride, sizeof row);
    for (int k = 0; k < kWidth; k++)
      if (row & (1u << k)) words[k] |= 1u << (height - 1 - r);
  }
  cairo_surface_destroy(s);
}

bool WriteFile(const char* path, const std::vector<unsigned char>& out) {
  FILE* f = fopen(path, "wb");
  if (!f || fwrite(out.data(), 1, out.size(), f) != out.size() || fclose(f) != 0) {
    fprintf(stderr, "gen_police: cannot write %s\n", path);
    return false;
  }
  return true;
}

void Ajouter(std::vector<unsigned char>& out, const uint32_t words[kWidth], int octets) {
  for (int k = 0; k < kWidth; k++)
    for (int b = 0; b < octets; b++) out.push_back(static_cast<unsigned char>(words[k] >> (8 * b)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    fprintf(stderr, "usage: gen_police OUT.bin [SYMBOLS.bin]\n");
    return 2;
  }
  try {
    std::vector<unsigned char> out;
    out.reserve(3 * kCount * kWidth * 4);
    for (int table = 0; table < 3; table++)
      for (int code = kFirst; code < kFirst + kCount; code++) {
        uint32_t words[kWidth];
        RenderGlyph(Texte(table, code), words);
        Ajouter(out, words, 4);
      }
    if (!WriteFile(argv[1], out)) return 1;
    if (argc == 3) {
      std::vector<unsigned char> symbols;
      symbols.reserve(kSymbols * kWidth * 3);
      for (int k = 0; k < kSymbols; k++) {
        uint32_t words[kWidth];
        const int code = 48 + k;
        // The survey symbols keep the shapes of the Latin-1 codes, blanks included.
        const std::string t = code >= 127 && code <= 159 ? "" : Texte(0, code);
        RenderGlyph(t, words, kSymbolHeight, 20.0, 19.0);
        Ajouter(symbols, words, 3);
      }
      if (!WriteFile(argv[2], symbols)) return 1;
    }
  } catch (const Erreur& e) {
    fprintf(stderr, "gen_police: %s\n", e.texte.c_str());
    return 1;
  }
  return 0;
}
