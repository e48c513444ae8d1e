// Command runner: the read tools of pipelines (cat, less, more, grep, head, tail, wc, ls),
// done in-process over files under the root. Output follows the usual tools closely enough
// for the program's parsers (one ls name per line, "N name" from wc, "name:line" from grep).
// GCC 12 reports false "maybe uninitialized" warnings inside <regex> at -O1.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <algorithm>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <regex>
#include <sys/stat.h>

#include "platform/runner_internal.h"

namespace runner {

struct ReadCall {
  std::string tool;
  std::string flags;                                   // single-letter options seen
  std::vector<std::pair<char, std::string>> values;    // options with a value
  std::vector<PathArg> files;
  std::vector<std::string> patterns;                   // grep
  long count = -1;                                     // head/tail -N
};

namespace {

const char* const kReadTools[] = {"cat", "less", "more", "grep", "head", "tail", "wc", "ls"};

bool Has(const ReadCall* c, char f) { return c->flags.find(f) != std::string::npos; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) {
      lines.push_back(text.substr(pos));
      break;
    }
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

// The inputs of a tool: its files, or the pipe when it has none.
struct Input {
  std::string name;
  std::string data;
  bool ok;
  bool isStdin;
};

std::vector<Input> Inputs(ReadCall* c, const std::string& pipe, Result* r) {
  std::vector<Input> in;
  if (c->files.empty()) {
    in.push_back({"(standard input)", pipe, true, true});
    return in;
  }
  for (const PathArg& p : c->files) {
    Input i{p.shown, std::string(), true, false};
    struct stat st;
    if (stat(p.host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      r->err += c->tool + ": " + p.shown + ": Is a directory\n";
      i.ok = false;
    } else if (!ReadHostFile(p.host, &i.data)) {
      r->err += c->tool + ": " + p.shown + ": No such file or directory\n";
      i.ok = false;
    }
    in.push_back(i);
  }
  return in;
}

void Cat(ReadCall* c, const std::string& pipe, Result* r) {
  for (const Input& i : Inputs(c, pipe, r)) {
    if (!i.ok) {
      r->status = 1;
      continue;
    }
    r->out += i.data;
  }
}

void Grep(ReadCall* c, const std::string& pipe, Result* r) {
  bool icase = Has(c, 'i'), invert = Has(c, 'v'), whole = Has(c, 'x'), word = Has(c, 'w');
  bool fixed = Has(c, 'F'), extended = Has(c, 'E');
  std::vector<std::regex> res;
  try {
    for (const std::string& p : c->patterns) {
      std::string pat = p;
      if (fixed) {
        std::string e;
        for (char ch : p) {
          if (strchr(".^$|()[]{}*+?\\", ch)) e += '\\';
          e += ch;
        }
        pat = e;
      }
      auto flags = (fixed || extended) ? std::regex::extended : std::regex::basic;
      if (icase) flags |= std::regex::icase;
      res.emplace_back(pat, flags);
    }
  } catch (const std::regex_error&) {
    r->status = 2;
    r->err += "grep: invalid pattern\n";
    return;
  }
  auto isWordChar = [](char ch) { return isalnum(static_cast<unsigned char>(ch)) || ch == '_'; };
  auto matches = [&](const std::string& line) {
    for (const std::regex& re : res) {
      if (whole) {
        if (std::regex_match(line, re)) return true;
        continue;
      }
      if (!word) {
        if (std::regex_search(line, re)) return true;
        continue;
      }
      for (auto it = std::sregex_iterator(line.begin(), line.end(), re);
           it != std::sregex_iterator(); ++it) {
        size_t b = static_cast<size_t>(it->position()), e = b + static_cast<size_t>(it->length());
        if ((b == 0 || !isWordChar(line[b - 1])) && (e >= line.size() || !isWordChar(line[e])))
          return true;
      }
    }
    return false;
  };
  std::vector<Input> ins = Inputs(c, pipe, r);
  bool prefix = (ins.size() > 1 || Has(c, 'H')) && !Has(c, 'h');
  bool any = false, error = false;
  for (const Input& i : ins) {
    if (!i.ok) {
      error = true;
      continue;
    }
    long n = 0, lineNo = 0;
    for (const std::string& line : Lines(i.data)) {
      ++lineNo;
      if (matches(line) == invert) continue;
      ++n;
      any = true;
      if (Has(c, 'q') || Has(c, 'l') || Has(c, 'c')) continue;
      if (prefix) r->out += i.name + ":";
      if (Has(c, 'n')) r->out += std::to_string(lineNo) + ":";
      r->out += line + "\n";
    }
    if (Has(c, 'q')) continue;
    if (Has(c, 'l')) {
      if (n > 0) r->out += i.name + "\n";
    } else if (Has(c, 'c')) {
      r->out += (prefix ? i.name + ":" : std::string()) + std::to_string(n) + "\n";
    }
  }
  if (Has(c, 'q')) r->out.clear();
  r->status = (error && !(Has(c, 'q') && any)) ? 2 : (any ? 0 : 1);
}

// head and tail: -n N / -N lines (tail -n +N from line N), -c N bytes.
void HeadTail(ReadCall* c, const std::string& pipe, Result* r, bool head) {
  long n = 10;
  bool bytes = false, fromStart = false;
  if (c->count >= 0) n = c->count;
  for (const auto& v : c->values) {
    std::string s = v.second;
    if (!head && !s.empty() && s[0] == '+') {
      fromStart = true;
      s = s.substr(1);
    }
    n = strtol(s.c_str(), nullptr, 10);
    bytes = v.first == 'c';
  }
  if (n < 0) n = 0;
  std::vector<Input> ins = Inputs(c, pipe, r);
  bool headers = ins.size() > 1;
  bool firstOut = true;
  for (const Input& i : ins) {
    if (!i.ok) {
      r->status = 1;
      continue;
    }
    if (headers) {
      r->out += (firstOut ? "" : "\n") + std::string("==> ") + i.name + " <==\n";
      firstOut = false;
    }
    if (bytes) {
      size_t len = i.data.size(), k = static_cast<size_t>(n);
      if (head)
        r->out += i.data.substr(0, std::min(k, len));
      else if (fromStart)
        r->out += k == 0 ? i.data : i.data.substr(std::min(k - 1, len));
      else
        r->out += i.data.substr(len - std::min(k, len));
      continue;
    }
    // Line boundaries: positions just after each '\n'.
    std::vector<size_t> starts{0};
    for (size_t k = 0; k < i.data.size(); ++k)
      if (i.data[k] == '\n' && k + 1 < i.data.size()) starts.push_back(k + 1);
    size_t lines = i.data.empty() ? 0 : starts.size();
    size_t k = static_cast<size_t>(n);
    if (head) {
      r->out += k >= lines ? i.data : i.data.substr(0, starts[k]);
    } else if (fromStart) {
      size_t first = k == 0 ? 0 : k - 1;
      if (first < lines) r->out += i.data.substr(starts[first]);
    } else {
      r->out += k >= lines ? i.data : (k == 0 ? std::string() : i.data.substr(starts[lines - k]));
    }
  }
}

void Wc(ReadCall* c, const std::string& pipe, Result* r) {
  bool l = Has(c, 'l'), w = Has(c, 'w'), b = Has(c, 'c') || Has(c, 'm');
  if (!l && !w && !b) l = w = b = true;
  std::vector<Input> ins = Inputs(c, pipe, r);
  struct Row {
    long v[3];
    std::string name;
  };
  std::vector<Row> rows;
  long total[3] = {0, 0, 0};
  bool anyStdin = false;
  for (const Input& i : ins) {
    if (!i.ok) {
      r->status = 1;
      continue;
    }
    long lines = 0, words = 0;
    bool inWord = false;
    for (char ch : i.data) {
      if (ch == '\n') ++lines;
      bool space = isspace(static_cast<unsigned char>(ch)) != 0;
      if (!space && !inWord) ++words;
      inWord = !space;
    }
    Row row{{lines, words, static_cast<long>(i.data.size())}, i.isStdin ? "" : i.name};
    for (int k = 0; k < 3; ++k) total[k] += row.v[k];
    anyStdin = anyStdin || i.isStdin;
    rows.push_back(row);
  }
  if (rows.size() > 1) rows.push_back(Row{{total[0], total[1], total[2]}, "total"});
  int selected = (l ? 1 : 0) + (w ? 1 : 0) + (b ? 1 : 0);
  int width = 1;
  if (selected > 1 || rows.size() > 1) {
    width = anyStdin ? 7 : static_cast<int>(std::to_string(total[2]).size());
  }
  for (const Row& row : rows) {
    std::string line;
    bool on[3] = {l, w, b};
    for (int k = 0; k < 3; ++k) {
      if (!on[k]) continue;
      char num[32];
      snprintf(num, sizeof num, "%*ld", line.empty() ? width : width, row.v[k]);
      if (!line.empty()) line += ' ';
      line += num;
    }
    if (!row.name.empty()) line += " " + row.name;
    r->out += line + "\n";
  }
}

std::string ModeString(mode_t m) {
  char s[11];
  s[0] = S_ISDIR(m) ? 'd' : S_ISLNK(m) ? 'l' : S_ISCHR(m) ? 'c' : S_ISBLK(m) ? 'b'
       : S_ISFIFO(m) ? 'p' : S_ISSOCK(m) ? 's' : '-';
  const char* rwx = "rwxrwxrwx";
  for (int k = 0; k < 9; ++k) s[k + 1] = (m & (0400 >> k)) ? rwx[k] : '-';
  s[10] = 0;
  return s;
}

std::string LongLine(const std::string& host, const std::string& name) {
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) return name;
  char date[32];
  struct tm tmv;
  localtime_r(&st.st_mtime, &tmv);
  time_t now = time(nullptr);
  bool recent = st.st_mtime > now - 180L * 24 * 3600 && st.st_mtime <= now + 3600;
  strftime(date, sizeof date, recent ? "%b %e %H:%M" : "%b %e  %Y", &tmv);
  char line[512];
  snprintf(line, sizeof line, "%s %lu %u %u %lld %s ", ModeString(st.st_mode).c_str(),
           static_cast<unsigned long>(st.st_nlink), static_cast<unsigned>(st.st_uid),
           static_cast<unsigned>(st.st_gid), static_cast<long long>(st.st_size), date);
  return line + name;
}

void Ls(ReadCall* c, Result* r) {
  bool all = Has(c, 'a'), almost = Has(c, 'A'), longFmt = Has(c, 'l'), dirItself = Has(c, 'd');
  bool reverse = Has(c, 'r'), byTime = Has(c, 't');
  std::vector<PathArg> files, dirs;
  for (const PathArg& p : c->files) {
    struct stat st;
    if (stat(p.host.c_str(), &st) != 0) {
      r->err += "ls: cannot access '" + p.shown + "': No such file or directory\n";
      r->status = 2;
      continue;
    }
    (S_ISDIR(st.st_mode) && !dirItself ? dirs : files).push_back(p);
  }
  auto order = [&](std::vector<std::pair<std::string, std::string>>& v) {
    std::sort(v.begin(), v.end(), [&](const auto& a, const auto& b) {
      if (byTime) {
        struct stat sa, sb;
        if (lstat(a.first.c_str(), &sa) == 0 && lstat(b.first.c_str(), &sb) == 0 &&
            sa.st_mtime != sb.st_mtime)
          return sa.st_mtime > sb.st_mtime;
      }
      return a.second < b.second;
    });
    if (reverse) std::reverse(v.begin(), v.end());
  };
  std::vector<std::pair<std::string, std::string>> fileRows;
  for (const PathArg& p : files) fileRows.push_back({p.host, p.shown});
  order(fileRows);
  for (const auto& f : fileRows) r->out += (longFmt ? LongLine(f.first, f.second) : f.second) + "\n";
  bool headers = c->files.size() > 1;
  bool first = fileRows.empty();
  for (const PathArg& d : dirs) {
    DIR* dir = opendir(d.host.c_str());
    if (!dir) {
      r->err += "ls: cannot open directory '" + d.shown + "'\n";
      r->status = 2;
      continue;
    }
    std::vector<std::pair<std::string, std::string>> rows;
    while (struct dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name[0] == '.') {
        if (!all && !almost) continue;
        if (almost && (name == "." || name == "..")) continue;
      }
      rows.push_back({d.host + "/" + name, name});
    }
    closedir(dir);
    order(rows);
    if (headers) r->out += (first ? "" : "\n") + d.shown + ":\n";
    first = false;
    if (longFmt) {
      long long blocks = 0;
      for (const auto& row : rows) {
        struct stat st;
        if (lstat(row.first.c_str(), &st) == 0) blocks += st.st_blocks / 2;
      }
      r->out += "total " + std::to_string(blocks) + "\n";
    }
    for (const auto& row : rows)
      r->out += (longFmt ? LongLine(row.first, row.second) : row.second) + "\n";
  }
}

}  // namespace

bool IsReadTool(const std::string& name) {
  for (const char* t : kReadTools)
    if (name == t) return true;
  return false;
}

bool PrepareRead(const std::vector<Word>& stage, ReadCall** out) {
  auto* c = new ReadCall;
  *out = c;
  c->tool = ToolName(stage);
  // Options taking a value, per tool.
  std::string withArg;
  if (c->tool == "grep") withArg = "efmABC";
  if (c->tool == "head" || c->tool == "tail") withArg = "nc";
  bool patternGiven = false, endOpts = false;
  std::vector<Word> paths;
  for (size_t k = 1; k < stage.size(); ++k) {
    const std::string& a = stage[k].text;
    if (!endOpts && a == "--") {
      endOpts = true;
      continue;
    }
    if (!endOpts && a.size() > 1 && a[0] == '-' && !stage[k].glob) {
      if (a[1] == '-') continue;   // long options: ignored
      if ((c->tool == "head" || c->tool == "tail") &&
          a.find_first_not_of("0123456789", 1) == std::string::npos) {
        c->count = strtol(a.c_str() + 1, nullptr, 10);   // "-5"
        continue;
      }
      for (size_t m = 1; m < a.size(); ++m) {
        if (withArg.find(a[m]) == std::string::npos) {
          c->flags += a[m];
          continue;
        }
        std::string v = a.substr(m + 1);
        if (v.empty() && k + 1 < stage.size()) v = stage[++k].text;
        if (c->tool == "grep" && a[m] == 'e') {
          c->patterns.push_back(v);
          patternGiven = true;
        } else if (c->tool == "grep" && a[m] == 'f') {
          PathArg p;
          std::string data;
          if (!ResolvePath(v, PathUse::Follow, &p)) return false;
          if (ReadHostFile(p.host, &data))
            for (const std::string& line : Lines(data)) c->patterns.push_back(line);
          patternGiven = true;
        } else {
          c->values.push_back({a[m], v});
        }
        break;
      }
      continue;
    }
    if (c->tool == "grep" && !patternGiven) {
      c->patterns.push_back(a);
      patternGiven = true;
      continue;
    }
    paths.push_back(stage[k]);
  }
  if (c->tool == "ls" && paths.empty()) paths.push_back(Word{".", false});
  for (const Word& w : paths) {
    if (w.text == "-") continue;   // the pipe
    if (!ExpandPath(w, PathUse::Follow, &c->files)) return false;
  }
  return true;
}

void RunRead(ReadCall* c, const std::string& input, Result* r) {
  r->status = 0;
  if (c->tool == "cat" || c->tool == "less" || c->tool == "more")
    Cat(c, input, r);
  else if (c->tool == "grep")
    Grep(c, input, r);
  else if (c->tool == "head")
    HeadTail(c, input, r, true);
  else if (c->tool == "tail")
    HeadTail(c, input, r, false);
  else if (c->tool == "wc")
    Wc(c, input, r);
  else if (c->tool == "ls")
    Ls(c, r);
}

void FreeRead(ReadCall* c) { delete c; }

}  // namespace runner
