#include "support/status_lines.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string StatusPath(const std::string& root) { return root + "/var/log/vkr-status"; }

}  // namespace

std::vector<std::vector<int>> StatusLines(const std::string& root, const std::string& key) {
  std::vector<std::vector<int>> out;
  std::ifstream f(StatusPath(root));
  std::string l;
  while (std::getline(f, l)) {
    if (l.rfind(key + "=", 0) != 0) continue;
    std::vector<int> v;
    const char* p = l.c_str() + key.size() + 1;
    while (*p) {
      v.push_back(std::atoi(p));
      while (*p && *p != ',') ++p;
      if (*p == ',') ++p;
    }
    out.push_back(v);
  }
  return out;
}

std::vector<int> StatusLine(const std::string& root, const std::string& key, int first) {
  for (const auto& v : StatusLines(root, key))
    if (first < 0 || (!v.empty() && v[0] == first)) return v;
  return {};
}

std::vector<StatusCtl> StatusControls(const std::string& root) {
  std::vector<StatusCtl> v;
  std::ifstream f(StatusPath(root));
  std::string line;
  while (std::getline(f, line)) {
    if (line.rfind("ctl=", 0) != 0) continue;
    std::istringstream s(line.substr(4));
    StatusCtl c;
    char sep = 0;
    s >> c.kind >> sep >> c.x >> sep >> c.y >> sep >> c.l >> sep >> c.h >> sep;
    std::getline(s, c.text);
    v.push_back(c);
  }
  return v;
}

std::vector<StatusCtl> StatusKeys(const std::string& root) {
  std::vector<StatusCtl> v;
  std::ifstream f(StatusPath(root));
  std::string line;
  while (std::getline(f, line)) {
    if (line.rfind("key=", 0) != 0) continue;
    std::istringstream s(line.substr(4));
    StatusCtl c;
    char sep = 0;
    c.kind = 0;
    s >> c.x >> sep >> c.y >> sep >> c.l >> sep >> c.h >> sep;
    std::getline(s, c.text);
    v.push_back(c);
  }
  return v;
}

StatusCtl FindControl(const std::string& root, const std::string& start, int kind) {
  for (const StatusCtl& c : StatusControls(root))
    if (c.text.rfind(start, 0) == 0 && (kind < 0 || c.kind == kind)) return c;
  return {};
}

std::vector<StatusFile> StatusFiles(const std::string& root) {
  std::vector<StatusFile> v;
  std::ifstream f(StatusPath(root));
  std::string line;
  while (std::getline(f, line)) {
    if (line.rfind("fic=", 0) != 0) continue;
    std::istringstream s(line.substr(4));
    StatusFile r;
    char sep = 0;
    s >> r.entry >> sep >> r.x >> sep >> r.y >> sep >> r.l >> sep >> r.h >> sep >> r.kind >> sep >> r.accepted >>
        sep >> r.marked >> sep;
    std::getline(s, r.name);
    v.push_back(r);
  }
  return v;
}

StatusFile FindFile(const std::string& root, const std::string& name) {
  for (const StatusFile& r : StatusFiles(root))
    if (r.name == name) return r;
  return {};
}
