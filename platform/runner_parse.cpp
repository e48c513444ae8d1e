// Command runner: splits a command line into words, pipeline stages and redirections (the
// small part of the shell grammar the program's commands use), and maps path arguments
// under the root, refusing any that lead out of it. No shell is ever involved.
#include <cerrno>
#include <climits>
#include <filesystem>
#include <glob.h>
#include <unistd.h>

#include "platform/root.h"
#include "platform/runner_internal.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Characters that end a word when unquoted.
bool IsOperator(char c) { return c == '|' || c == '>' || c == '<' || c == '&' || c == ';'; }

// Characters whose unquoted use needs a real shell (expansions, lists, sub-shells).
bool NeedsShell(char c) {
  return c == '$' || c == '`' || c == ';' || c == '(' || c == ')' || c == '{' || c == '}' ||
         c == '\n' || c == '\r';
}

std::string NormaliseLexically(const std::string& p) {
  std::string n = fs::path(p).lexically_normal().string();
  if (n.size() > 1 && n.back() == '/') n.pop_back();
  return n;
}

bool Under(const std::string& path, const std::string& root) {
  if (root == "/") return true;
  return path == root ||
         (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
          path[root.size()] == '/');
}

// The root with its symlinks resolved (a temporary root may sit behind a linked /tmp).
std::string RealRoot() {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(RootDir(), ec);
  return ec ? RootDir() : NormaliseLexically(p.string());
}

// True when `host`, with every existing symlink on its way resolved, stays under the root.
bool StaysUnderRoot(const std::string& host) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(host, ec);
  if (ec) return false;
  return Under(NormaliseLexically(real.string()), RealRoot());
}

std::string EscapeGlob(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

Command ParseCommand(const std::string& line) {
  Command cmd;
  std::vector<Word> stage;
  Word word;
  bool inWord = false;
  // Where the next finished word goes: 0 = argument, 1 = out target, 2 = in source.
  int pending = 0;
  bool background = false;

  auto finishWord = [&]() -> bool {
    if (!inWord) return true;
    inWord = false;
    if (pending == 1) {
      cmd.outTarget = word;
    } else if (pending == 2) {
      cmd.inSource = word;
    } else {
      stage.push_back(word);
    }
    pending = 0;
    word = Word();
    return true;
  };
  auto finishStage = [&]() -> bool {
    if (stage.empty()) return false;
    cmd.stages.push_back(stage);
    stage.clear();
    return true;
  };

  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    char c = line[i];
    if (background) {   // only blanks may follow a final '&'
      if (!IsBlank(c)) return Command();
      ++i;
      continue;
    }
    if (IsBlank(c)) {
      finishWord();
      ++i;
      continue;
    }
    if (c == '\'') {
      size_t j = line.find('\'', i + 1);
      if (j == std::string::npos) return Command();
      word.text += line.substr(i + 1, j - i - 1);
      inWord = true;
      i = j + 1;
      continue;
    }
    if (c == '"') {
      size_t j = i + 1;
      for (; j < n && line[j] != '"'; ++j) {
        if (line[j] == '$' || line[j] == '`') return Command();
        if (line[j] == '\\' && j + 1 < n &&
            (line[j + 1] == '"' || line[j + 1] == '\\' || line[j + 1] == '$' ||
             line[j + 1] == '`')) {
          ++j;
        }
        word.text += line[j];
      }
      if (j >= n) return Command();
      inWord = true;
      i = j + 1;
      continue;
    }
    if (c == '\\') {
      if (i + 1 >= n || line[i + 1] == '\n') return Command();
      word.text += line[i + 1];
      inWord = true;
      i += 2;
      continue;
    }
    // A redirection may carry a descriptor number right before it ("2>/dev/null").
    if (c == '>' || c == '<') {
      int fdNum = -1;
      {
        bool allDigits = inWord && !word.text.empty() &&
                         word.text.find_first_not_of("0123456789") == std::string::npos &&
                         pending == 0;
        if (allDigits && i > 0 && !IsBlank(line[i - 1]) && line[i - 1] != '\'' &&
            line[i - 1] != '"') {
          fdNum = atoi(word.text.c_str());
          word = Word();
          inWord = false;
        } else {
          finishWord();
        }
        if (pending != 0) return Command();   // "> >" and the like
        if (c == '<') {
          if (fdNum > 0) return Command();
          if (cmd.inRedirect || !cmd.stages.empty()) return Command();
          cmd.inRedirect = true;
          pending = 2;
          ++i;
          continue;
        }
        bool append = i + 1 < n && line[i + 1] == '>';
        size_t next = i + (append ? 2 : 1);
        if (next < n && line[next] == '&') {
          // Descriptor duplication: only 2>&1 is understood.
          if (fdNum == 2 && !append && next + 1 < n && line[next + 1] == '1' &&
              (next + 2 >= n || IsBlank(line[next + 2]) || line[next + 2] == '|')) {
            cmd.stderrToStdout = true;
            i = next + 2;
            continue;
          }
          return Command();
        }
        if (fdNum == 2) {
          // Standard error to a file: only /dev/null, which is a no-op here.
          size_t j = next;
          while (j < n && IsBlank(line[j])) ++j;
          if (line.compare(j, 9, "/dev/null") != 0 ||
              (j + 9 < n && !IsBlank(line[j + 9]) && line[j + 9] != '|'))
            return Command();
          i = j + 9;
          continue;
        }
        if (fdNum > 1 || fdNum == 0 || cmd.outRedirect) return Command();
        cmd.outRedirect = true;
        cmd.outAppend = append;
        pending = 1;
        i = next;
        continue;
      }
    }
    if (c == '|') {
      finishWord();
      if (pending != 0 || (i + 1 < n && line[i + 1] == '|')) return Command();
      if (cmd.outRedirect) return Command();   // "a > f | b"
      if (!finishStage()) return Command();
      ++i;
      continue;
    }
    if (c == '&') {
      finishWord();
      if (i + 1 < n && line[i + 1] == '&') return Command();
      background = true;
      ++i;
      continue;
    }
    if (NeedsShell(c)) return Command();
    if (c == '#' && !inWord) return Command();
    if (c == '*' || c == '?' || c == '[') word.glob = true;
    word.text += c;
    inWord = true;
    ++i;
  }
  finishWord();
  if (pending != 0) return Command();
  if (!finishStage()) return Command();
  if (cmd.outRedirect && cmd.outTarget.text.empty()) return Command();
  cmd.supported = true;
  return cmd;
}

std::string FirstProgram(const std::string& line) {
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  size_t j = i;
  while (j < line.size() && !IsBlank(line[j]) && !IsOperator(line[j]) && line[j] != '\n') ++j;
  std::string first = line.substr(i, j - i);
  size_t slash = first.rfind('/');
  if (slash != std::string::npos) first = first.substr(slash + 1);
  if (first == "." || first == "..") return std::string();
  return first;
}

std::string ToolName(const std::vector<Word>& stage) {
  if (stage.empty() || stage[0].glob) return std::string();
  const std::string& w = stage[0].text;
  size_t slash = w.rfind('/');
  if (slash == std::string::npos) return w;
  std::string dir = w.substr(0, slash);
  static const char* const kBinDirs[] = {"/bin", "/usr/bin", "/sbin", "/usr/sbin",
                                         "/usr/local/bin"};
  for (const char* d : kBinDirs)
    if (dir == d) return w.substr(slash + 1);
  return std::string();
}

bool ResolvePath(const std::string& arg, PathUse use, PathArg* out) {
  if (arg.empty()) return false;
  const std::string& root = RootDir();
  std::string host;
  if (arg[0] == '/') {
    host = HostPath(arg);
    out->shown = arg;
  } else {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return false;
    host = NormaliseLexically(std::string(cwd) + "/" + arg);
    // getcwd answers the physical folder: compare with the root as given and as resolved.
    if (!Under(host, root) && !Under(host, RealRoot())) return false;
    out->shown = arg;
  }
  if (host.size() > 1 && host.back() == '/') {
    // "dir/" names the folder itself.
    while (host.size() > 1 && host.back() == '/') host.pop_back();
  }
  out->host = host;
  if (use == PathUse::Follow) return StaysUnderRoot(host);
  // Entry: the name itself may be a link (it is not followed), its folder may not lead out.
  if (host == root) return StaysUnderRoot(host);
  return StaysUnderRoot(fs::path(host).parent_path().string());
}

bool ExpandPath(const Word& w, PathUse use, std::vector<PathArg>* out) {
  if (!w.glob) {
    PathArg p;
    if (!ResolvePath(w.text, use, &p)) return false;
    out->push_back(p);
    return true;
  }
  bool absolute = !w.text.empty() && w.text[0] == '/';
  std::string pattern = w.text;
  if (absolute && !RootIsSystem()) {
    // The root is literal text in the pattern; the system path keeps its wildcards.
    std::string norm = fs::path(w.text).lexically_normal().string();
    pattern = EscapeGlob(RootDir()) + norm;
  }
  glob_t g;
  int rc = glob(pattern.c_str(), 0, nullptr, &g);
  if (rc == GLOB_NOMATCH) {
    globfree(&g);
    PathArg p;
    if (!ResolvePath(w.text, use, &p)) return false;
    out->push_back(p);
    return true;
  }
  if (rc != 0) {
    globfree(&g);
    return false;
  }
  bool ok = true;
  for (size_t k = 0; k < g.gl_pathc && ok; ++k) {
    std::string match = g.gl_pathv[k];
    std::string arg = absolute ? SystemPath(match) : match;
    PathArg p;
    ok = ResolvePath(arg, use, &p);
    if (ok) out->push_back(p);
  }
  globfree(&g);
  return ok;
}

bool ReadHostFile(const std::string& host, std::string* data) {
  FILE* f = fopen(host.c_str(), "rb");
  if (!f) return false;
  data->clear();
  char buf[65536];
  size_t got;
  while ((got = fread(buf, 1, sizeof buf, f)) > 0) data->append(buf, got);
  bool ok = !ferror(f);
  fclose(f);
  return ok;
}

}  // namespace runner
