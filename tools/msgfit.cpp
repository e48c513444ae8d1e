// msgfit: measures the catalogue's texts against the fields they are drawn in, for the objects
// whose field is known only from the layout (ui/messages/fields.csv): each language's text is set
// with cairo in "Sans" at the field's font step and compared with the field's width.
//
//   msgfit --messages messages.csv --fields fields.csv
//
// fields.csv: name,line,width,font  (line "*" for every line of the object; width in character
// heights of that font; font the toolkit's font step, whose size is step - 3; width "-" for a
// text the program never draws on the screen). Font "paper": a text printed in the paper font,
// whose cells are all one glyph wide: width is the room in characters, and a text's width is
// its length in its set's bytes (one per character).
// Prints "file:line: object:line: slot: width W > room R: text" per overflow; status 1 when there
// is one, 2 on a bad input.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

const char* const kSlots[8] = {"fr", "en", "de", "es", "it", "sv", "pl", "ru"};

struct Row {
  int line;
  std::vector<std::string> cells;
};

// RFC 4180 rows; '#' rows and blank rows skipped.
bool ReadCsv(const std::string& file, std::vector<Row>* rows) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t i = 0;
  int line = 1;
  while (i < d.size()) {
    const int start = line;
    if (d[i] == '#' || d[i] == '\n') {
      while (i < d.size() && d[i] != '\n') i++;
      i++;
      line++;
      continue;
    }
    Row r{start, {}};
    std::string cell;
    for (;;) {
      if (i < d.size() && d[i] == '"') {
        i++;
        while (i < d.size()) {
          if (d[i] == '"') {
            if (i + 1 < d.size() && d[i + 1] == '"') {
              cell += '"';
              i += 2;
              continue;
            }
            i++;
            break;
          }
          if (d[i] == '\n') line++;
          cell += d[i++];
        }
      }
      while (i < d.size() && d[i] != ',' && d[i] != '\n' && d[i] != '\r') cell += d[i++];
      r.cells.push_back(cell);
      cell.clear();
      if (i < d.size() && d[i] == ',') {
        i++;
        continue;
      }
      while (i < d.size() && d[i] != '\n') i++;
      i++;
      line++;
      break;
    }
    rows->push_back(r);
  }
  return true;
}

struct Champ {
  double largeur;  // character heights; characters on paper
  int police;      // kPapier: the paper font
  int ligneFichier;
};

constexpr int kPapier = -1;

// Characters of a catalogue cell once compiled into its 8-bit set: one byte per code point; a
// cell kept as UTF-8 ("\xC2\xB6" first) keeps its bytes.
long LongueurOctets(const std::string& t, bool utf8) {
  if (utf8) return static_cast<long>(t.size());
  long n = 0;
  for (unsigned char c : t)
    if ((c & 0xC0) != 0x80) n++;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  std::string messages, fields;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--messages") messages = argv[i + 1];
    else if (a == "--fields") fields = argv[i + 1];
  }
  if (messages.empty() || fields.empty()) {
    fprintf(stderr, "usage: msgfit --messages messages.csv --fields fields.csv\n");
    return 2;
  }
  std::vector<Row> champs, textes;
  if (!ReadCsv(fields, &champs) || !ReadCsv(messages, &textes)) {
    fprintf(stderr, "msgfit: cannot read %s or %s\n", fields.c_str(), messages.c_str());
    return 2;
  }
  // name -> line ("*" = every line) -> field
  std::map<std::string, std::map<std::string, Champ>> parNom;
  for (size_t k = 1; k < champs.size(); k++) {
    const Row& r = champs[k];
    if (r.cells.size() != 4) {
      fprintf(stderr, "%s:%d: a field row has 4 cells\n", fields.c_str(), r.line);
      return 2;
    }
    // "-": a text the program never draws on the screen (nothing to measure).
    if (r.cells[2] == "-") continue;
    char* fin = nullptr;
    const double largeur = strtod(r.cells[2].c_str(), &fin);
    const bool papier = r.cells[3] == "paper";
    if (fin == r.cells[2].c_str() || *fin != 0 || largeur <= 0 || (!papier && atoi(r.cells[3].c_str()) <= 3)) {
      fprintf(stderr, "%s:%d: %s: bad width or font\n", fields.c_str(), r.line, r.cells[0].c_str());
      return 2;
    }
    parNom[r.cells[0]][r.cells[1]] = {largeur, papier ? kPapier : atoi(r.cells[3].c_str()), r.line};
  }
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 4, 4);
  cairo_t* cr = cairo_create(s);
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  int trop = 0, vus = 0;
  std::map<std::string, bool> trouves;
  for (size_t k = 1; k < textes.size(); k++) {
    const Row& r = textes[k];
    if (r.cells.size() < 10) continue;
    auto it = parNom.find(r.cells[0]);
    if (it == parNom.end()) continue;
    auto c = it->second.find(r.cells[1]);
    if (c == it->second.end()) c = it->second.find("*");
    if (c == it->second.end()) continue;
    trouves[r.cells[0]] = true;
    const Champ& ch = c->second;
    double room = ch.largeur;
    if (ch.police != kPapier) {
      cairo_set_font_size(cr, std::max(ch.police - 3, 1));
      cairo_font_extents_t fe;
      cairo_font_extents(cr, &fe);
      room = ch.largeur * std::max(std::round(fe.height), 5.0);
    }
    for (int slot = 0; slot < 8; slot++) {
      std::string t = r.cells[2 + slot];
      if (t.empty() || t == "^" || t[0] == '?') continue;
      const bool utf8 = t.compare(0, 2, "\xC2\xB6") == 0;
      if (utf8) t = t.substr(2);
      double largeur;
      if (ch.police == kPapier) {
        largeur = static_cast<double>(LongueurOctets(t, utf8));
      } else {
        cairo_text_extents_t te;
        cairo_text_extents(cr, t.c_str(), &te);
        largeur = te.x_advance;
      }
      vus++;
      if (largeur > room) {
        printf("%s:%d: %s:%s: %s: width %ld > room %ld: %s\n", messages.c_str(), r.line, r.cells[0].c_str(),
               r.cells[1].c_str(), kSlots[slot], std::lround(largeur), std::lround(room), t.c_str());
        trop++;
      }
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  for (const auto& [nom, lignes] : parNom)
    if (!trouves.count(nom)) {
      fprintf(stderr, "%s:%d: %s: no such object in %s\n", fields.c_str(), lignes.begin()->second.ligneFichier,
              nom.c_str(), messages.c_str());
      return 2;
    }
  printf("msgfit: %d texts measured, %d overflow(s)\n", vus, trop);
  return trop ? 1 : 0;
}
