// Root directory: maps the system paths the program uses onto the host under VKR_ROOT, and
// creates the sandbox folders. Any thread may call HostPath; the root is fixed after start-up
// (SetRootDir is for tests, between tests).
#include "platform/root.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::mutex g_rootMutex;   // guards g_root / g_rootRead
std::string g_root;
bool g_rootRead = false;

// Lexical normalisation of an absolute path: no ".", no "..", no doubled '/'. ".." never
// climbs above "/". A trailing '/' on the input is kept (it says "a folder").
std::string NormaliseAbsolute(const std::string& p) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string part = p.substr(i, j - i);
    if (part.empty() || part == ".") {
      // skip
    } else if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  if (out.empty()) return "/";
  if (p.size() > 1 && p.back() == '/') out += "/";
  return out;
}

std::string MakeRoot(const std::string& raw) {
  std::string r = raw;
  if (r.empty()) {
    const char* home = getenv("HOME");
    r = std::string(home && *home ? home : "/tmp") + "/.local/share/vkr7395/root";
  }
  if (r[0] != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) r = std::string(cwd) + "/" + r;
  }
  r = NormaliseAbsolute(r);
  if (r.size() > 1 && r.back() == '/') r.pop_back();
  return r;
}

bool MakeDirs(const std::string& path) {
  // mkdir -p over an absolute host path.
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      std::string part = path.substr(0, i);
      if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

const std::string& RootDir() {
  std::lock_guard<std::mutex> lock(g_rootMutex);
  if (!g_rootRead) {
    const char* env = getenv("VKR_ROOT");
    g_root = MakeRoot(env ? env : "");
    g_rootRead = true;
  }
  return g_root;
}

bool RootIsSystem() { return RootDir() == "/"; }

void SetRootDir(const std::string& root) {
  std::lock_guard<std::mutex> lock(g_rootMutex);
  if (root.empty()) {
    g_rootRead = false;
    return;
  }
  g_root = MakeRoot(root);
  g_rootRead = true;
}

std::string HostPath(const std::string& systemPath) {
  if (systemPath.empty() || systemPath[0] != '/') return systemPath;
  const std::string& root = RootDir();
  if (root == "/") return systemPath;
  std::string norm = NormaliseAbsolute(systemPath);
  if (norm == "/") return root;
  return root + norm;
}

std::string SystemPath(const std::string& hostPath) {
  const std::string& root = RootDir();
  if (root == "/") return hostPath;
  if (hostPath == root || hostPath == root + "/") return "/";
  if (hostPath.size() > root.size() && hostPath.compare(0, root.size(), root) == 0 &&
      hostPath[root.size()] == '/')
    return hostPath.substr(root.size());
  return hostPath;
}

bool PrepareRoot() {
  const std::string& root = RootDir();
  if (root == "/") return true;
  struct stat st;
  bool exists = stat(root.c_str(), &st) == 0;
  if ((exists && !S_ISDIR(st.st_mode)) || (!exists && !MakeDirs(root))) {
    fprintf(stderr, "VKR_ROOT is not a directory: %s\n", root.c_str());
    return false;
  }
  static const char* const kFolders[] = {
      "/root/vkr7395/conf", "/root/vkr7395/zudazi", "/root/vkr7395/png", "/var/ftp/HD",
      "/var/log",           "/cle",                 "/folderServer",     "/etc/rc.d",
      "/platform/canned"};
  bool ok = true;
  for (const char* f : kFolders) {
    if (!MakeDirs(root + f)) {
      fprintf(stderr, "cannot create %s%s: %s\n", root.c_str(), f, strerror(errno));
      ok = false;
    }
  }
  return ok;
}

void CheckRootOrExit() {
  if (!PrepareRoot()) exit(2);
}
