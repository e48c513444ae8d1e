// msgc: compiles the UTF-8 message catalogue (messages, language-less lists, message boxes)
// into C++ message objects in the 8-slot byte layout, each slot in its language's 8-bit set.
//
//   msgc --header OUT.h --source OUT.cpp [--include NAME] [--namespace NS]
//        [--messages FILE] [--lists FILE] [--boxes FILE] [--all-languages]
//
// --all-languages: every row whose French text is present must have its German, Spanish,
// Italian, Swedish, Polish and Russian texts written; "?" (untranslated on purpose) is taken
// only on a row that follows a comment row saying why.
//
// Errors are printed as "file:line: name: reason" and end the run with status 1.
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kSlotNames[8] = {"fr", "en", "de", "es", "it", "sv", "pl", "ru"};
const char* const kSlotSets[8] = {"ISO8859-1", "ISO8859-1", "ISO8859-1", "ISO8859-1",
                                  "ISO8859-1", "ISO8859-1", "ISO8859-2", "ISO8859-5"};
const char kPilcrow[] = "\xC2\xB6";  // U+00B6 in UTF-8: the rest of the cell stays UTF-8

struct Failure {
  std::string text;
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& name,
                       const std::string& reason) {
  std::ostringstream s;
  s << file << ":" << line << ": " << (name.empty() ? "-" : name) << ": " << reason;
  throw Failure{s.str()};
}

struct Row {
  int line;  // line of the file where the row starts
  std::vector<std::string> cells;
  bool afterComment = false;  // the line before the row is a comment row
};

// RFC 4180 reader; rows whose first character is '#' are comments, blank rows are skipped.
std::vector<Row> ReadCsv(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(file, 0, "", "cannot open the file");
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Row> rows;
  size_t i = 0;
  int line = 1;
  bool lastComment = false;
  while (i < data.size()) {
    int start = line;
    if (data[i] == '#') {
      while (i < data.size() && data[i] != '\n') i++;
      if (i < data.size()) { i++; line++; }
      lastComment = true;
      continue;
    }
    if (data[i] == '\n' || (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n')) {
      i += data[i] == '\r' ? 2 : 1;
      line++;
      continue;
    }
    Row row{start, {}, lastComment};
    lastComment = false;
    std::string cell;
    bool ended = false;
    while (!ended) {
      if (i < data.size() && data[i] == '"') {
        i++;
        for (;;) {
          if (i >= data.size()) Fail(file, start, "", "unterminated quoted field");
          if (data[i] == '"') {
            if (i + 1 < data.size() && data[i + 1] == '"') { cell += '"'; i += 2; continue; }
            i++;
            break;
          }
          if (data[i] == '\n') line++;
          cell += data[i++];
        }
      }
      while (i < data.size() && data[i] != ',' && data[i] != '\n') {
        if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') { i++; continue; }
        if (data[i] == '"') Fail(file, start, "", "quote inside an unquoted field");
        cell += data[i++];
      }
      row.cells.push_back(cell);
      cell.clear();
      if (i >= data.size()) { ended = true; break; }
      if (data[i] == ',') { i++; continue; }
      i++;  // '\n'
      line++;
      ended = true;
    }
    rows.push_back(row);
  }
  return rows;
}

bool IsIdentifier(const std::string& s) {
  if (s.empty()) return false;
  if (!(isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

bool StartsWith(const std::string& s, const char* p) { return s.compare(0, strlen(p), p) == 0; }

// Returns the byte offset of the first invalid UTF-8 sequence, or npos.
size_t InvalidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    int n;
    uint32_t cp;
    if (c < 0x80) { i++; continue; }
    if (c >= 0xC2 && c <= 0xDF) { n = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 3; cp = c & 0x07; }
    else return i;
    if (i + n >= s.size()) return i;
    for (int k = 1; k <= n; k++) {
      unsigned char d = s[i + k];
      if ((d & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return i;
    i += n + 1;
  }
  return std::string::npos;
}

// Code point of the (valid) UTF-8 sequence at byte i; *len = its byte count.
uint32_t CodePointAt(const std::string& s, size_t i, size_t* len) {
  unsigned char c = s[i];
  int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
  uint32_t cp = n == 0 ? c : c & (0x3F >> n);
  for (int k = 1; k <= n && i + k < s.size(); k++) cp = (cp << 6) | (s[i + k] & 0x3F);
  *len = n + 1;
  return cp;
}

// True when one character converts to exactly one byte of the set.
bool OneToSet(const std::string& utf8Char, const char* set, char* byte) {
  iconv_t cd = iconv_open(set, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string src = utf8Char;
  char out[8];
  char* in = &src[0];
  size_t inLeft = src.size();
  char* o = out;
  size_t outLeft = sizeof out;
  size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  if (r != 0 || inLeft != 0 || o - out != 1) return false;
  *byte = out[0];
  return true;
}

// Encodes UTF-8 text in an 8-bit set character by character (no approximation); on failure
// *bad / *badText name the first character the set cannot hold.
bool Encode(const std::string& utf8, const char* set, std::string* out, uint32_t* bad,
            std::string* badText) {
  out->clear();
  size_t i = 0;
  while (i < utf8.size()) {
    size_t len;
    uint32_t cp = CodePointAt(utf8, i, &len);
    char b;
    if (!OneToSet(utf8.substr(i, len), set, &b)) {
      *bad = cp;
      *badText = utf8.substr(i, len);
      return false;
    }
    *out += b;
    i += len;
  }
  return true;
}

std::string CodePointName(uint32_t cp, const std::string& text) {
  char buf[32];
  snprintf(buf, sizeof buf, "U+%04X", cp);
  return std::string(buf) + " '" + text + "'";
}

struct Object {
  std::string name;
  std::string bytes;     // encoded, closing empty text included
  int lines = 0;         // lines of a message object; items of a list
  std::string comment;   // first French text, for the header
};

struct Box {
  std::string name, object;
  int lines, start;
};

struct Catalogue {
  std::vector<Object> objects;
  std::vector<Box> boxes;
  std::set<std::string> names;
  std::map<std::string, int> objectLines;
};

void CheckName(const std::string& file, int line, const std::string& name, const char* prefix,
               Catalogue& cat) {
  // A few message objects carry the older "Mes_" prefix.
  const bool ancien = std::string(prefix) == "M_" && StartsWith(name, "Mes_") && name.size() > 4;
  if (!IsIdentifier(name) || (!ancien && (!StartsWith(name, prefix) || name.size() == strlen(prefix))))
    Fail(file, line, name, std::string("name is not a C++ identifier starting with ") + prefix);
  if (cat.names.count(name)) Fail(file, line, name, "duplicate name");
}

void CheckUtf8(const std::string& file, int line, const std::string& name,
               const std::vector<std::string>& cells) {
  for (const std::string& c : cells) {
    size_t at = InvalidUtf8(c);
    if (at != std::string::npos) {
      char buf[64];
      snprintf(buf, sizeof buf, "invalid UTF-8 at byte %zu of a field", at);
      Fail(file, line, name, buf);
    }
  }
}

int ParseInt(const std::string& file, int line, const std::string& name, const std::string& s,
             const char* what) {
  if (s.empty()) Fail(file, line, name, std::string("missing ") + what);
  char* end = nullptr;
  long v = strtol(s.c_str(), &end, 10);
  if (*end != '\0') Fail(file, line, name, std::string("bad ") + what + " \"" + s + "\"");
  return static_cast<int>(v);
}

// A slot cell as bytes: absent (0 or '^'), UTF-8 behind 0xB6, or text in the slot's set.
std::string EncodeSlot(const std::string& file, int line, const std::string& name, int slot,
                       const std::string& cell, const char* filledFrom) {
  if (cell.empty()) return std::string(1, '\0');
  if (cell == "^") return "^";
  if (cell[0] == '^') Fail(file, line, name, std::string("slot ") + kSlotNames[slot] +
                                              ": a text may not start with '^' (use the lone ^)");
  if (StartsWith(cell, kPilcrow)) return "\xB6" + cell.substr(2) + std::string(1, '\0');
  std::string out;
  uint32_t bad;
  std::string badText;
  if (!Encode(cell, kSlotSets[slot], &out, &bad, &badText)) {
    std::string reason = std::string("slot ") + kSlotNames[slot] + ": character " +
                         CodePointName(bad, badText) + " is not in " + kSlotSets[slot];
    if (filledFrom)
      reason += std::string(" (slot filled from ") + filledFrom + "; write the " +
                kSlotNames[slot] + " text)";
    Fail(file, line, name, reason);
  }
  if (out.find('\0') != std::string::npos) Fail(file, line, name, "text holds a NUL");
  // A first byte 0xB6 marks UTF-8 text at run time (Polish s-acute, Russian Zhe): keep such a
  // text as UTF-8 behind the marker so it still reads right.
  if (static_cast<unsigned char>(out[0]) == 0xB6) return "\xB6" + cell + std::string(1, '\0');
  return out + std::string(1, '\0');
}

bool Present(const std::string& cell) {
  return !cell.empty() && cell != "^" && cell[0] != '?';
}

void ReadMessages(const std::string& file, Catalogue& cat, bool allLanguages) {
  std::vector<Row> rows = ReadCsv(file);
  const char* header[] = {"name", "line", "fr", "en", "de", "es", "it", "sv", "pl", "ru"};
  if (rows.empty()) Fail(file, 1, "", "missing header");
  if (rows[0].cells.size() != 10) Fail(file, rows[0].line, "", "header must be name,line,fr,en,de,es,it,sv,pl,ru");
  for (int k = 0; k < 10; k++)
    if (rows[0].cells[k] != header[k])
      Fail(file, rows[0].line, "", "header must be name,line,fr,en,de,es,it,sv,pl,ru");
  Object* cur = nullptr;
  int curLine = 0;
  for (size_t r = 1; r < rows.size(); r++) {
    Row& row = rows[r];
    std::string name = row.cells[0];
    if (row.cells.size() > 10) Fail(file, row.line, name, "more than 10 fields");
    if (row.cells.size() < 3) Fail(file, row.line, name, "fewer than 3 fields (name,line,fr)");
    row.cells.resize(10);
    CheckUtf8(file, row.line, name, row.cells);
    int l = ParseInt(file, row.line, name, row.cells[1], "line number");
    if (cur && cur->name == name) {
      if (l != curLine + 1)
        Fail(file, row.line, name, "lines missing or out of order (expected line " +
                                       std::to_string(curLine + 1) + ")");
    } else {
      CheckName(file, row.line, name, "M_", cat);
      if (l != 0) Fail(file, row.line, name, "lines missing or out of order (expected line 0)");
      cat.names.insert(name);
      cat.objects.push_back(Object{name, "", 0, ""});
      cur = &cat.objects.back();
      cur->comment = row.cells[2];
    }
    curLine = l;
    cur->lines = l + 1;
    const std::vector<std::string>& c = row.cells;
    if (allLanguages && Present(c[2])) {
      for (int s = 2; s < 8; s++) {
        if (c[2 + s].empty())
          Fail(file, row.line, name, std::string("slot ") + kSlotNames[s] + " is empty");
        if (c[2 + s][0] == '?' && !row.afterComment)
          Fail(file, row.line, name, std::string("slot ") + kSlotNames[s] +
                                         " is untranslated (\"?\") without a comment row above saying why");
      }
    }
    for (int s = 0; s < 8; s++) {
      std::string cell = c[2 + s];
      const char* from = nullptr;
      if ((s == 6 || s == 7) && (cell.empty() || cell[0] == '?')) {
        // Polish and Russian read their own sets: fill them with the text the run-time
        // fall-back would show (English, else French), encoded in the slot's set.
        if (Present(c[3])) { cell = c[3]; from = "en"; }
        else if (Present(c[2])) { cell = c[2]; from = "fr"; }
      }
      cur->bytes += EncodeSlot(file, row.line, name, s, cell, from);
    }
  }
}

void ReadLists(const std::string& file, Catalogue& cat) {
  std::vector<Row> rows = ReadCsv(file);
  if (rows.empty() || rows[0].cells != std::vector<std::string>{"name", "item", "text"})
    Fail(file, rows.empty() ? 1 : rows[0].line, "", "header must be name,item,text");
  Object* cur = nullptr;
  int curItem = 0;
  for (size_t r = 1; r < rows.size(); r++) {
    Row& row = rows[r];
    std::string name = row.cells[0];
    if (row.cells.size() != 3) Fail(file, row.line, name, "a list row has 3 fields");
    CheckUtf8(file, row.line, name, row.cells);
    int item = ParseInt(file, row.line, name, row.cells[1], "item number");
    if (cur && cur->name == name) {
      if (item != curItem + 1)
        Fail(file, row.line, name, "items missing or out of order (expected item " +
                                       std::to_string(curItem + 1) + ")");
    } else {
      CheckName(file, row.line, name, "M_", cat);
      if (item != 0) Fail(file, row.line, name, "items missing or out of order (expected item 0)");
      cat.names.insert(name);
      cat.objects.push_back(Object{name, "", 0, row.cells[2]});
      cur = &cat.objects.back();
    }
    curItem = item;
    cur->lines = item + 1;
    const std::string& text = row.cells[2];
    if (!text.empty() && text[0] == '^' && text != "^")
      Fail(file, row.line, name, "a text may not start with '^' (use the lone ^)");
    std::string out;
    uint32_t bad;
    std::string badText;
    if (text == "^") out = "^";
    else if (StartsWith(text, kPilcrow)) out = "\xB6" + text.substr(2) + std::string(1, '\0');
    else if (!Encode(text, "ISO8859-1", &out, &bad, &badText))
      Fail(file, row.line, name, "character " + CodePointName(bad, badText) + " is not in ISO8859-1");
    else out += std::string(1, '\0');
    cur->bytes += out;
  }
}

void ReadBoxes(const std::string& file, Catalogue& cat) {
  std::vector<Row> rows = ReadCsv(file);
  if (rows.empty() ||
      rows[0].cells != std::vector<std::string>{"name", "lines", "start_row", "object"})
    Fail(file, rows.empty() ? 1 : rows[0].line, "", "header must be name,lines,start_row,object");
  for (size_t r = 1; r < rows.size(); r++) {
    Row& row = rows[r];
    std::string name = row.cells[0];
    if (row.cells.size() != 4) Fail(file, row.line, name, "a box row has 4 fields");
    CheckUtf8(file, row.line, name, row.cells);
    CheckName(file, row.line, name, "Tab_", cat);
    int lines = ParseInt(file, row.line, name, row.cells[1], "line count");
    int start = ParseInt(file, row.line, name, row.cells[2], "start row");
    if (lines < 1 || lines > 127) Fail(file, row.line, name, "line count must be 1..127");
    if (start < -128 || start > 127) Fail(file, row.line, name, "start row must be -128..127");
    auto it = cat.objectLines.find(row.cells[3]);
    if (it == cat.objectLines.end())
      Fail(file, row.line, name, "unknown object " + row.cells[3]);
    if (lines > it->second)
      Fail(file, row.line, name, "box has " + std::to_string(lines) + " lines but " +
                                     row.cells[3] + " has " + std::to_string(it->second));
    cat.names.insert(name);
    cat.boxes.push_back(Box{name, row.cells[3], lines, start});
  }
}

// C string literal of raw bytes: printable ASCII as is, the rest as three-digit octal (a \x
// escape would swallow following hex-digit letters).
std::string Literal(const std::string& bytes) {
  std::string s = "\"";
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') { s += '\\'; s += static_cast<char>(c); }
    else if (c >= 0x20 && c < 0x7F && c != '?') s += static_cast<char>(c);
    else {
      char buf[8];
      snprintf(buf, sizeof buf, "\\%03o", c);
      s += buf;
    }
  }
  return s + "\"";
}

std::string CommentText(const std::string& utf8) {
  std::string s;
  for (char c : utf8) s += (c == '\n' || c == '\r') ? ' ' : c;
  if (s.size() > 60) s = s.substr(0, 60) + "...";
  // Keep "*/" and backslash-newline out of the comment.
  for (size_t p; (p = s.find("*/")) != std::string::npos;) s.replace(p, 2, "* /");
  if (!s.empty() && s.back() == '\\') s += ' ';
  return s;
}

// Splits an object's bytes after each NUL (and after a lone '^') for one piece per text.
std::vector<std::string> Pieces(const std::string& bytes) {
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i < bytes.size(); i++) {
    bool itemStart = cur.empty();
    cur += bytes[i];
    if (bytes[i] == '\0' || (itemStart && bytes[i] == '^')) {
      out.push_back(cur);
      cur.clear();
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

bool WriteFileIfChanged(const std::string& path, const std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (in) {
    std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (old == text) return true;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::string header, source, include, ns, messages, lists, boxes;
  bool allLanguages = false;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    auto next = [&](std::string& v) {
      if (i + 1 >= argc) { fprintf(stderr, "msgc: %s needs a value\n", a.c_str()); exit(2); }
      v = argv[++i];
    };
    if (a == "--header") next(header);
    else if (a == "--source") next(source);
    else if (a == "--include") next(include);
    else if (a == "--namespace") next(ns);
    else if (a == "--messages") next(messages);
    else if (a == "--lists") next(lists);
    else if (a == "--boxes") next(boxes);
    else if (a == "--all-languages") allLanguages = true;
    else { fprintf(stderr, "msgc: unknown argument %s\n", a.c_str()); return 2; }
  }
  if (header.empty() || source.empty()) {
    fprintf(stderr, "usage: msgc --header OUT.h --source OUT.cpp [--include NAME] [--namespace NS] "
                    "[--messages F] [--lists F] [--boxes F] [--all-languages]\n");
    return 2;
  }
  if (include.empty()) include = header;
  Catalogue cat;
  size_t nbLangues = 0;
  try {
    if (!messages.empty()) ReadMessages(messages, cat, allLanguages);
    nbLangues = cat.objects.size();
    if (!lists.empty()) ReadLists(lists, cat);
    for (Object& o : cat.objects) {
      o.bytes += std::string(1, '\0');  // the closing empty text
      cat.objectLines[o.name] = o.lines;
    }
    if (!boxes.empty()) ReadBoxes(boxes, cat);
  } catch (const Failure& f) {
    fprintf(stderr, "%s\n", f.text.c_str());
    return 1;
  }

  std::ostringstream h, c;
  h << "// Message objects compiled from the catalogue by msgc: do not edit.\n#pragma once\n"
    << "#include \"ui/message_types.h\"\n\n";
  if (!ns.empty()) h << "namespace " << ns << " {\n\n";
  for (const Object& o : cat.objects)
    h << "extern const tMessage " << o.name << ";  // " << CommentText(o.comment) << "\n";
  for (const Box& b : cat.boxes) h << "extern const tTabMessage " << b.name << ";\n";
  h << "\n// Every object above, in catalogue order (for checks over the whole catalogue).\n"
    << "extern const tMessage* const TousLesMessages[];\nextern const int NbTousLesMessages;\n"
    << "// Name of each object of TousLesMessages, same order (the text check's log names them).\n"
    << "extern const char* const NomsDesMessages[];\n"
    << "// The first NbMessagesLangues objects hold eight language slots a line; the rest are lists.\n"
    << "extern const int NbMessagesLangues;\n";
  if (!ns.empty()) h << "\n}  // namespace " << ns << "\n";

  c << "// Message objects compiled from the catalogue by msgc: do not edit.\n"
    << "#include \"" << include << "\"\n\n";
  if (!ns.empty()) c << "namespace " << ns << " {\n\n";
  // Each object's bytes in an array of their own: equal literals may share one address, arrays
  // never do, so a text's address names the one object it came from (the text check's log).
  for (const Object& o : cat.objects) {
    c << "static const char Octets_" << o.name << "[] =\n";
    for (const std::string& p : Pieces(o.bytes)) c << "    " << Literal(p) << "\n";
    c << "    ;\nextern const tMessage " << o.name << " = {Octets_" << o.name << ", " << o.bytes.size() << "};\n";
  }
  for (const Box& b : cat.boxes)
    c << "extern const tTabMessage " << b.name << " = {" << b.lines << ", " << b.start << ", &"
      << b.object << "};\n";
  c << "\nextern const tMessage* const TousLesMessages[] = {\n";
  for (const Object& o : cat.objects) c << "    &" << o.name << ",\n";
  if (cat.objects.empty()) c << "    nullptr,\n";
  c << "};\nextern const int NbTousLesMessages = " << cat.objects.size() << ";\n";
  c << "extern const int NbMessagesLangues = " << nbLangues << ";\n";
  c << "\nextern const char* const NomsDesMessages[] = {\n";
  for (const Object& o : cat.objects) c << "    \"" << o.name << "\",\n";
  if (cat.objects.empty()) c << "    nullptr,\n";
  c << "};\n";
  if (!ns.empty()) c << "\n}  // namespace " << ns << "\n";

  if (!WriteFileIfChanged(header, h.str()) || !WriteFileIfChanged(source, c.str())) {
    fprintf(stderr, "msgc: cannot write %s or %s\n", header.c_str(), source.c_str());
    return 2;
  }
  return 0;
}
