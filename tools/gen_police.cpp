// gen_police: renders the paper font "police.bin": 224 glyphs (codes 32..255, Latin-1) of
// 16 little-endian 32-bit words each. Word k is column k of an upright glyph 16 dots wide and
// 32 high, bit (31 - r) being row r. Codes 127..159 are blank. Output is deterministic.
// With a second file it also writes the track-survey symbol font: 200 symbols (the bold glyphs
// of codes 48..247), 16 columns of 3 little-endian bytes, bit (23 - r) being row r of 24.
//
//   gen_police OUT.bin [SYMBOLS.bin]
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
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

// One glyph as 16 column words, `height` rows high.
void RenderGlyph(int code, uint32_t words[kWidth], int height = kHeight, double size = kSize,
                 double baseline = kBaseline) {
  memset(words, 0, kWidth * sizeof(uint32_t));
  if (code == 32 || (code >= 127 && code <= 159)) return;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A1, kWidth, height);
  cairo_t* cr = cairo_create(s);
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_FULL);
  cairo_set_font_options(cr, fo);
  cairo_font_options_destroy(fo);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  // Latin-1 code to UTF-8.
  char text[3] = {0, 0, 0};
  if (code < 0x80) {
    text[0] = static_cast<char>(code);
  } else {
    text[0] = static_cast<char>(0xC0 | (code >> 6));
    text[1] = static_cast<char>(0x80 | (code & 0x3F));
  }
  cairo_text_extents_t te;
  cairo_text_extents(cr, text, &te);
  double x = (kWidth - te.x_advance) / 2.0;
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_move_to(cr, x < 0 ? 0 : x, baseline);
  cairo_show_text(cr, text);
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

}  // namespace

bool WriteFile(const char* path, const std::vector<unsigned char>& out) {
  FILE* f = fopen(path, "wb");
  if (!f || fwrite(out.data(), 1, out.size(), f) != out.size() || fclose(f) != 0) {
    fprintf(stderr, "gen_police: cannot write %s\n", path);
    return false;
  }
  return true;
}

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    fprintf(stderr, "usage: gen_police OUT.bin [SYMBOLS.bin]\n");
    return 2;
  }
  std::vector<unsigned char> out;
  out.reserve(kCount * kWidth * 4);
  for (int code = kFirst; code < kFirst + kCount; code++) {
    uint32_t words[kWidth];
    RenderGlyph(code, words);
    for (uint32_t w : words)
      for (int b = 0; b < 4; b++) out.push_back(static_cast<unsigned char>(w >> (8 * b)));
  }
  if (!WriteFile(argv[1], out)) return 1;
  if (argc == 3) {
    std::vector<unsigned char> symbols;
    symbols.reserve(kSymbols * kWidth * 3);
    for (int k = 0; k < kSymbols; k++) {
      uint32_t words[kWidth];
      RenderGlyph(48 + k, words, kSymbolHeight, 20.0, 19.0);
      for (uint32_t w : words)
        for (int b = 0; b < 3; b++) symbols.push_back(static_cast<unsigned char>(w >> (8 * b)));
    }
    if (!WriteFile(argv[2], symbols)) return 1;
  }
  return 0;
}
