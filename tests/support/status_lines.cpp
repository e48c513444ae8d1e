#include "support/status_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

std::string StatusFilePath(const std::string& root) { return root + "/var/log/vkr-status"; }

StatusText::StatusText(const std::string& text) {
  std::istringstream f(text);
  std::string l;
  while (std::getline(f, l)) {
    const size_t eq = l.find('=');
    if (eq != std::string::npos) lines_.emplace_back(l.substr(0, eq), l.substr(eq + 1));
  }
}

StatusText StatusText::OfRoot(const std::string& root) {
  std::ifstream f(StatusFilePath(root), std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return StatusText(s.str());
}

long long StatusText::NumberOfRoot(const std::string& root, const std::string& key) {
  // One buffer per thread, kept: under the sanitizers each fresh allocation costs page faults.
  thread_local std::string texte;
  texte.clear();
  const int fd = open(StatusFilePath(root).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char bloc[16384];
  for (ssize_t n; (n = read(fd, bloc, sizeof bloc)) > 0;) texte.append(bloc, static_cast<size_t>(n));
  close(fd);
  const char* valeur = nullptr;
  const char* fin = nullptr;
  for (size_t debut = 0; debut < texte.size();) {
    size_t eol = texte.find('\n', debut);
    if (eol == std::string::npos) eol = texte.size();
    if (eol - debut > key.size() && texte.compare(debut, key.size(), key) == 0 && texte[debut + key.size()] == '=') {
      valeur = texte.data() + debut + key.size() + 1;
      fin = texte.data() + eol;
    }
    debut = eol + 1;
  }
  if (valeur == nullptr || valeur == fin) return -1;
  return std::atoll(std::string(valeur, fin).c_str());
}

bool StatusText::Has(const std::string& key) const {
  for (const auto& kv : lines_)
    if (kv.first == key) return true;
  return false;
}

std::vector<std::string> StatusText::Values(const std::string& key) const {
  std::vector<std::string> v;
  for (const auto& kv : lines_)
    if (kv.first == key) v.push_back(kv.second);
  return v;
}

std::string StatusText::Value(const std::string& key) const {
  for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
    if (it->first == key) return it->second;
  return "";
}

long long StatusText::Number(const std::string& key) const {
  const std::string v = Value(key);
  return v.empty() ? -1 : std::atoll(v.c_str());
}

std::vector<int> StatusText::Numbers(const std::string& key) const {
  return Has(key) ? CommaNumbers(Value(key)) : std::vector<int>{};
}

std::map<std::string, std::string> StatusText::Map() const {
  std::map<std::string, std::string> m;
  for (const auto& kv : lines_) m[kv.first] = kv.second;
  return m;
}

std::vector<int> CommaNumbers(const std::string& value) {
  std::vector<int> v;
  const char* p = value.c_str();
  while (*p) {
    v.push_back(std::atoi(p));
    while (*p && *p != ',') ++p;
    if (*p == ',') ++p;
  }
  return v;
}

std::vector<std::vector<int>> StatusLines(const std::string& root, const std::string& key) {
  std::vector<std::vector<int>> out;
  for (const std::string& v : StatusText::OfRoot(root).Values(key)) out.push_back(CommaNumbers(v));
  return out;
}

std::vector<int> StatusLine(const std::string& root, const std::string& key, int first) {
  for (const auto& v : StatusLines(root, key))
    if (first < 0 || (!v.empty() && v[0] == first)) return v;
  return {};
}

namespace {

// A "ctl" value (led by the control's kind) or a "key" value (kind 0): kind,x,y,width,height,text.
StatusCtl Controle(const std::string& valeur, bool avecType) {
  std::istringstream s(valeur);
  StatusCtl c;
  char sep = 0;
  if (avecType)
    s >> c.kind >> sep;
  else
    c.kind = 0;
  s >> c.x >> sep >> c.y >> sep >> c.l >> sep >> c.h >> sep;
  std::getline(s, c.text);
  return c;
}

}  // namespace

std::vector<StatusCtl> StatusControls(const StatusText& s) {
  std::vector<StatusCtl> v;
  for (const std::string& l : s.Values("ctl")) v.push_back(Controle(l, true));
  return v;
}

std::vector<StatusCtl> StatusControls(const std::string& root) { return StatusControls(StatusText::OfRoot(root)); }

std::vector<StatusCtl> StatusKeys(const StatusText& s) {
  std::vector<StatusCtl> v;
  for (const std::string& l : s.Values("key")) v.push_back(Controle(l, false));
  return v;
}

std::vector<StatusCtl> StatusKeys(const std::string& root) { return StatusKeys(StatusText::OfRoot(root)); }

StatusCtl FindControl(const std::string& root, const std::string& start, int kind) {
  for (const StatusCtl& c : StatusControls(root))
    if (c.text.rfind(start, 0) == 0 && (kind < 0 || c.kind == kind)) return c;
  return {};
}

std::vector<StatusFile> StatusFiles(const std::string& root) {
  std::vector<StatusFile> v;
  for (const std::string& l : StatusText::OfRoot(root).Values("fic")) {
    std::istringstream s(l);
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
