// Command runner: file commands (cp, mv, rm, mkdir, chmod, touch, tar) done under the sandbox
// root. Every path is resolved before anything happens, so a refused command changes nothing.
// cp/mv/rm/mkdir/chmod/touch run in-process; tar is started with an argument list, no shell.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/root.h"
#include "platform/runner_internal.h"

extern char** environ;

namespace fs = std::filesystem;

namespace runner {

namespace {

// Options and operands of a stage: words starting with '-' (until "--") whose letters are all
// in `letters` are options; `withArg` letters take the next word (or the rest of the word).
struct Split {
  std::set<char> flags;
  std::vector<std::pair<char, std::string>> values;
  std::vector<Word> operands;
  bool bad = false;
};

Split SplitArgs(const std::vector<Word>& stage, const std::string& letters,
                const std::string& withArg) {
  Split s;
  bool endOpts = false;
  for (size_t k = 1; k < stage.size(); ++k) {
    const std::string& a = stage[k].text;
    if (!endOpts && a == "--") {
      endOpts = true;
      continue;
    }
    if (!endOpts && a.size() > 1 && a[0] == '-' && a[1] != '-' && !stage[k].glob) {
      bool isOpt = true;
      for (size_t m = 1; m < a.size() && isOpt; ++m) {
        if (withArg.find(a[m]) != std::string::npos) break;
        isOpt = letters.find(a[m]) != std::string::npos;
      }
      if (isOpt) {
        for (size_t m = 1; m < a.size(); ++m) {
          if (withArg.find(a[m]) != std::string::npos) {
            std::string v = a.substr(m + 1);
            if (v.empty()) {
              if (k + 1 >= stage.size()) {
                s.bad = true;
                return s;
              }
              v = stage[++k].text;
            }
            s.values.push_back({a[m], v});
            break;
          }
          s.flags.insert(a[m]);
        }
        continue;
      }
    }
    if (!endOpts && a.size() > 2 && a[0] == '-' && a[1] == '-') {
      s.flags.insert('-');   // long options: accepted, ignored
      continue;
    }
    s.operands.push_back(stage[k]);
  }
  return s;
}

bool IsDir(const std::string& host) {
  std::error_code ec;
  return fs::is_directory(host, ec);
}

bool Exists(const std::string& host) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(host, ec));
}

std::string BaseName(const std::string& host) { return fs::path(host).filename().string(); }

void Fail(Result* r, const std::string& tool, const PathArg& p, const std::string& why) {
  r->status = 1;
  r->err += tool + ": " + p.shown + ": " + why + "\n";
}

bool ExpandAll(const std::vector<Word>& words, PathUse use, std::vector<PathArg>* out) {
  for (const Word& w : words)
    if (!ExpandPath(w, use, out)) return false;
  return true;
}

// ---- cp ----
Verdict Cp(const std::vector<Word>& stage, Result* r) {
  Split s = SplitArgs(stage, "fprRadvuiHLPTl", "");
  if (s.bad || s.operands.size() < 2) {
    r->status = 1;
    r->err = "cp: missing operand\n";
    return Verdict::Done;
  }
  std::vector<Word> srcWords(s.operands.begin(), s.operands.end() - 1);
  std::vector<PathArg> srcs, dsts;
  if (!ExpandAll(srcWords, PathUse::Follow, &srcs)) return Verdict::Refused;
  if (!ExpandPath(s.operands.back(), PathUse::Follow, &dsts) || dsts.size() != 1)
    return Verdict::Refused;
  const PathArg& dst = dsts[0];
  bool recursive = s.flags.count('r') || s.flags.count('R') || s.flags.count('a');
  bool preserve = s.flags.count('p') || s.flags.count('a');
  bool dstDir = IsDir(dst.host);
  if (srcs.size() > 1 && !dstDir) {
    Fail(r, "cp", dst, "target is not a directory");
    return Verdict::Done;
  }
  // Targets inside the destination folder must stay under the root too.
  std::vector<std::string> targets;
  for (const PathArg& src : srcs) {
    std::string t = dstDir ? dst.host + "/" + BaseName(src.host) : dst.host;
    PathArg check;
    if (!ResolvePath(SystemPath(t), PathUse::Follow, &check)) return Verdict::Refused;
    targets.push_back(t);
  }
  for (size_t k = 0; k < srcs.size(); ++k) {
    const PathArg& src = srcs[k];
    std::error_code ec;
    if (!Exists(src.host)) {
      Fail(r, "cp", src, "No such file or directory");
      continue;
    }
    if (IsDir(src.host)) {
      if (!recursive) {
        Fail(r, "cp", src, "-r not specified; omitting directory");
        continue;
      }
      fs::copy(src.host, targets[k],
               fs::copy_options::recursive | fs::copy_options::overwrite_existing |
                   fs::copy_options::copy_symlinks,
               ec);
    } else {
      fs::copy_file(src.host, targets[k], fs::copy_options::overwrite_existing, ec);
      if (!ec && preserve) {
        auto t = fs::last_write_time(src.host, ec);
        if (!ec) fs::last_write_time(targets[k], t, ec);
      }
    }
    if (ec) Fail(r, "cp", src, ec.message());
  }
  return Verdict::Done;
}

// ---- mv ----
Verdict Mv(const std::vector<Word>& stage, Result* r) {
  Split s = SplitArgs(stage, "fivnTu", "");
  if (s.bad || s.operands.size() < 2) {
    r->status = 1;
    r->err = "mv: missing operand\n";
    return Verdict::Done;
  }
  std::vector<Word> srcWords(s.operands.begin(), s.operands.end() - 1);
  std::vector<PathArg> srcs, dsts;
  if (!ExpandAll(srcWords, PathUse::Entry, &srcs)) return Verdict::Refused;
  if (!ExpandPath(s.operands.back(), PathUse::Follow, &dsts) || dsts.size() != 1)
    return Verdict::Refused;
  const PathArg& dst = dsts[0];
  for (const PathArg& src : srcs)
    if (src.host == RootDir()) return Verdict::Refused;
  bool dstDir = IsDir(dst.host);
  if (srcs.size() > 1 && !dstDir) {
    Fail(r, "mv", dst, "target is not a directory");
    return Verdict::Done;
  }
  for (const PathArg& src : srcs) {
    if (!Exists(src.host)) {
      Fail(r, "mv", src, "No such file or directory");
      continue;
    }
    std::string target = dstDir ? dst.host + "/" + BaseName(src.host) : dst.host;
    std::error_code ec;
    fs::rename(src.host, target, ec);
    if (ec == std::errc::cross_device_link) {
      ec.clear();
      fs::copy(src.host, target,
               fs::copy_options::recursive | fs::copy_options::overwrite_existing |
                   fs::copy_options::copy_symlinks,
               ec);
      if (!ec) fs::remove_all(src.host, ec);
    }
    if (ec) Fail(r, "mv", src, ec.message());
  }
  return Verdict::Done;
}

// ---- rm ----
Verdict Rm(const std::vector<Word>& stage, Result* r) {
  Split s = SplitArgs(stage, "frRdvi", "");
  if (s.bad) {
    r->status = 1;
    return Verdict::Done;
  }
  std::vector<PathArg> paths;
  if (!ExpandAll(s.operands, PathUse::Entry, &paths)) return Verdict::Refused;
  // Never the root itself ("rm -rf /" would take the whole sandbox).
  for (const PathArg& p : paths)
    if (p.host == RootDir()) return Verdict::Refused;
  bool force = s.flags.count('f') > 0;
  bool recursive = s.flags.count('r') || s.flags.count('R');
  if (paths.empty() && !force) {
    r->status = 1;
    r->err = "rm: missing operand\n";
  }
  for (const PathArg& p : paths) {
    std::error_code ec;
    if (!Exists(p.host)) {
      if (!force) Fail(r, "rm", p, "No such file or directory");
      continue;
    }
    fs::file_status st = fs::symlink_status(p.host, ec);
    if (fs::is_directory(st)) {
      if (recursive) {
        fs::remove_all(p.host, ec);
      } else if (s.flags.count('d')) {
        fs::remove(p.host, ec);
      } else {
        Fail(r, "rm", p, "Is a directory");
        continue;
      }
    } else {
      fs::remove(p.host, ec);
    }
    if (ec) Fail(r, "rm", p, ec.message());
  }
  return Verdict::Done;
}

// ---- mkdir ----
Verdict Mkdir(const std::vector<Word>& stage, Result* r) {
  Split s = SplitArgs(stage, "pv", "m");
  if (s.bad || s.operands.empty()) {
    r->status = 1;
    r->err = "mkdir: missing operand\n";
    return Verdict::Done;
  }
  std::vector<PathArg> paths;
  if (!ExpandAll(s.operands, PathUse::Follow, &paths)) return Verdict::Refused;
  bool parents = s.flags.count('p') > 0;
  mode_t mode = 0777;
  for (const auto& v : s.values)
    if (v.first == 'm') mode = static_cast<mode_t>(strtol(v.second.c_str(), nullptr, 8));
  for (const PathArg& p : paths) {
    std::error_code ec;
    if (parents) {
      fs::create_directories(p.host, ec);
    } else if (::mkdir(p.host.c_str(), mode) != 0) {
      Fail(r, "mkdir", p, strerror(errno));
      continue;
    }
    if (ec) Fail(r, "mkdir", p, ec.message());
  }
  return Verdict::Done;
}

// ---- chmod ----
// Applies an octal or symbolic mode ("755", "u+x,go-w", "a=r") to `old`; false when invalid.
bool ApplyMode(const std::string& spec, mode_t old, bool isDir, mode_t* out) {
  if (!spec.empty() && spec.find_first_not_of("01234567") == std::string::npos) {
    *out = static_cast<mode_t>(strtol(spec.c_str(), nullptr, 8)) & 07777;
    return spec.size() <= 4;
  }
  mode_t m = old & 07777;
  size_t i = 0;
  while (i <= spec.size()) {
    mode_t who = 0;
    while (i < spec.size() && strchr("ugoa", spec[i])) {
      switch (spec[i]) {
        case 'u': who |= 04700; break;
        case 'g': who |= 02070; break;
        case 'o': who |= 01007; break;
        case 'a': who |= 07777; break;
      }
      ++i;
    }
    if (who == 0) who = 07777;
    if (i >= spec.size() || !strchr("+-=", spec[i])) return false;
    while (i < spec.size() && strchr("+-=", spec[i])) {
      char op = spec[i++];
      mode_t bits = 0;
      while (i < spec.size() && strchr("rwxXst", spec[i])) {
        switch (spec[i]) {
          case 'r': bits |= 0444; break;
          case 'w': bits |= 0222; break;
          case 'x': bits |= 0111; break;
          case 'X': if (isDir || (old & 0111)) bits |= 0111; break;
          case 's': bits |= 06000; break;
          case 't': bits |= 01000; break;
        }
        ++i;
      }
      bits &= who;
      if (op == '+') m |= bits;
      if (op == '-') m &= ~bits;
      if (op == '=') m = (m & ~(who & 0777)) | bits;
    }
    if (i == spec.size()) break;
    if (spec[i] != ',') return false;
    ++i;
  }
  *out = m;
  return true;
}

Verdict Chmod(const std::vector<Word>& stage, Result* r) {
  // Options may come after the mode ("chmod 777 -R dir"); a word like "-x" is a mode.
  std::vector<Word> rest;
  bool recursive = false;
  std::string modeSpec;
  bool haveMode = false;
  for (size_t k = 1; k < stage.size(); ++k) {
    const std::string& a = stage[k].text;
    if (a.size() > 1 && a[0] == '-' && a.find_first_not_of("Rfvc", 1) == std::string::npos) {
      if (a.find('R') != std::string::npos) recursive = true;
      continue;
    }
    if (!haveMode) {
      modeSpec = a;
      haveMode = true;
    } else {
      rest.push_back(stage[k]);
    }
  }
  if (!haveMode || rest.empty()) {
    r->status = 1;
    r->err = "chmod: missing operand\n";
    return Verdict::Done;
  }
  std::vector<PathArg> paths;
  if (!ExpandAll(rest, PathUse::Follow, &paths)) return Verdict::Refused;
  if (recursive) {
    // Recursion follows no links, but a link inside may still point out: refuse those.
    for (const PathArg& p : paths) {
      if (!IsDir(p.host)) continue;
      std::error_code ec;
      for (auto it = fs::recursive_directory_iterator(p.host, ec);
           !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_symlink(ec)) {
          PathArg check;
          if (!ResolvePath(SystemPath(it->path().string()), PathUse::Follow, &check))
            return Verdict::Refused;
        }
      }
    }
  }
  auto apply = [&](const std::string& host, const std::string& shown) {
    struct stat st;
    if (stat(host.c_str(), &st) != 0) {
      r->status = 1;
      r->err += "chmod: " + shown + ": " + strerror(errno) + "\n";
      return;
    }
    mode_t m;
    if (!ApplyMode(modeSpec, st.st_mode, S_ISDIR(st.st_mode), &m)) {
      r->status = 1;
      r->err += "chmod: invalid mode: " + modeSpec + "\n";
      return;
    }
    if (::chmod(host.c_str(), m) != 0) {
      r->status = 1;
      r->err += "chmod: " + shown + ": " + strerror(errno) + "\n";
    }
  };
  for (const PathArg& p : paths) {
    apply(p.host, p.shown);
    if (recursive && IsDir(p.host)) {
      std::error_code ec;
      for (auto it = fs::recursive_directory_iterator(p.host, ec);
           !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_symlink(ec)) apply(it->path().string(), SystemPath(it->path().string()));
      }
    }
  }
  return Verdict::Done;
}

// ---- touch ----
Verdict Touch(const std::vector<Word>& stage, Result* r) {
  Split s = SplitArgs(stage, "camh", "rdt");
  if (s.bad || s.operands.empty()) {
    r->status = 1;
    r->err = "touch: missing file operand\n";
    return Verdict::Done;
  }
  std::vector<PathArg> paths;
  if (!ExpandAll(s.operands, PathUse::Follow, &paths)) return Verdict::Refused;
  struct timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
  for (const auto& v : s.values) {
    if (v.first != 'r') continue;   // -d/-t dates: the time stays "now"
    PathArg ref;
    if (!ResolvePath(v.second, PathUse::Follow, &ref)) return Verdict::Refused;
    struct stat st;
    if (stat(ref.host.c_str(), &st) != 0) {
      Fail(r, "touch", ref, "failed to get attributes");
      return Verdict::Done;
    }
    times[0] = st.st_atim;
    times[1] = st.st_mtim;
  }
  bool noCreate = s.flags.count('c') > 0;
  for (const PathArg& p : paths) {
    if (!Exists(p.host)) {
      if (noCreate) continue;
      int fd = ::open(p.host.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0) {
        Fail(r, "touch", p, strerror(errno));
        continue;
      }
      ::close(fd);
    }
    if (utimensat(AT_FDCWD, p.host.c_str(), times, 0) != 0) Fail(r, "touch", p, strerror(errno));
  }
  return Verdict::Done;
}

// ---- tar ----
// Runs /bin/tar with an argument list; the archive, -C folder and absolute members are
// mapped under the root. Only plain create/extract/list options are let through: options
// that start programs (--to-command, -I, -F, ...) refuse the command.
// Runs a real tool (found on PATH) with its paths already mapped under the root: no input, its
// output (and standard error when asked) collected.
Verdict SpawnTool(std::vector<std::string>& argv, bool stderrToStdout, Result* r) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    r->status = 1;
    return Verdict::Done;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  if (stderrToStdout) posix_spawn_file_actions_adddup2(&fa, out[1], 2);
  std::vector<char*> cargv;
  for (std::string& s : argv) cargv.push_back(&s[0]);
  cargv.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawnp(&pid, argv[0].c_str(), &fa, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    r->status = 127;
    r->err = argv[0] + ": cannot start\n";
    return Verdict::Done;
  }
  char buf[4096];
  ssize_t got;
  while ((got = read(out[0], buf, sizeof buf)) != 0) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    r->out.append(buf, static_cast<size_t>(got));
  }
  close(out[0]);
  int ws = 0;
  while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
  }
  r->status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  return Verdict::Done;
}

Verdict Tar(const std::vector<Word>& stage, bool stderrToStdout, Result* r) {
  static const std::string kLetters = "cxtzjJvpokmOhSw";   // no argument
  static const char* const kLong[] = {
      "--gzip", "--gunzip", "--bzip2", "--xz", "--extract", "--get", "--list", "--create",
      "--verbose", "--overwrite", "--no-same-owner", "--no-same-permissions",
      "--keep-old-files", "--skip-old-files", "--touch", "--to-stdout", "--exclude=",
      "--strip-components=", "--directory=", "--file="};
  std::vector<std::string> argv{"tar"};
  std::string archive;
  bool haveArchive = false, haveDir = false;
  char mode = 0;
  std::vector<std::pair<size_t, std::string>> mapped;   // argv index -> system path to map
  bool first = true;
  for (size_t k = 1; k < stage.size(); ++k) {
    std::string a = stage[k].text;
    bool bundle = first && !a.empty() && a[0] != '-';   // old style "xzvf"
    first = false;
    if (bundle || (a.size() > 1 && a[0] == '-' && a[1] != '-')) {
      std::string letters = bundle ? a : a.substr(1);
      std::string norm = "-";
      std::vector<std::string> follow;
      for (size_t m = 0; m < letters.size(); ++m) {
        char c = letters[m];
        if (c == 'f' || c == 'C') {
          std::string v;
          if (!bundle && m + 1 < letters.size()) {
            v = letters.substr(m + 1);
            m = letters.size();
          } else {
            if (k + 1 >= stage.size()) return Verdict::Refused;
            v = stage[++k].text;
          }
          if (c == 'f') {
            archive = v;
            haveArchive = true;
          } else {
            haveDir = true;
          }
          follow.push_back(std::string(1, c));
          follow.push_back(v);
          continue;
        }
        if (kLetters.find(c) == std::string::npos) return Verdict::Refused;
        if (c == 'c' || c == 'x' || c == 't') mode = c;
        norm += c;
      }
      if (norm.size() > 1) argv.push_back(norm);
      for (size_t m = 0; m < follow.size(); m += 2) {
        argv.push_back("-" + follow[m]);
        mapped.push_back({argv.size(), follow[m + 1]});
        argv.push_back(follow[m + 1]);
      }
      continue;
    }
    if (a.size() > 2 && a[0] == '-' && a[1] == '-') {
      bool known = false;
      for (const char* l : kLong) {
        size_t len = strlen(l);
        if (l[len - 1] == '=' ? a.compare(0, len, l) == 0 : a == l) known = true;
      }
      if (!known) return Verdict::Refused;
      if (a == "--extract" || a == "--get") mode = 'x';
      if (a == "--list") mode = 't';
      if (a == "--create") mode = 'c';
      size_t eq = a.find('=');
      std::string key = eq == std::string::npos ? a : a.substr(0, eq + 1);
      if (key == "--directory=" || key == "--file=") {
        if (key == "--file=") {
          archive = a.substr(eq + 1);
          haveArchive = true;
        } else {
          haveDir = true;
        }
        argv.push_back(key == "--file=" ? "-f" : "-C");
        mapped.push_back({argv.size(), a.substr(eq + 1)});
        argv.push_back(a.substr(eq + 1));
        continue;
      }
      argv.push_back(a);
      continue;
    }
    // A member name: absolute members are mapped, none may climb with "..".
    if (fs::path(a).lexically_normal().string().compare(0, 2, "..") == 0 ||
        a.find("/../") != std::string::npos)
      return Verdict::Refused;
    if (!a.empty() && a[0] == '/') mapped.push_back({argv.size(), a});
    argv.push_back(a);
  }
  if (!haveArchive || mode == 0) return Verdict::NotMine;
  if (!haveDir && mode != 't') return Verdict::NotMine;   // would act in the working folder
  (void)archive;
  for (const auto& m : mapped) {
    PathArg p;
    if (!ResolvePath(m.second, PathUse::Follow, &p)) return Verdict::Refused;
    argv[m.first] = p.host;
  }

  return SpawnTool(argv, stderrToStdout, r);
}


// ---- rsync ----
// Local copies only: every operand is a path mapped under the root (sources may hold globs);
// remote forms ("host:", "::", "rsync://") and the options that start another program (-e,
// --rsh, --rsync-path) are refused.
Verdict Rsync(const std::vector<Word>& stage, bool stderrToStdout, Result* r) {
  static const std::string kLetters = "avrltpgoDzhPcuIqni";
  static const char* const kLong[] = {"--progress", "--archive", "--recursive", "--verbose", "--times",
                                      "--update", "--partial", "--quiet", "--human-readable"};
  std::vector<std::string> argv{"rsync"};
  std::vector<Word> operands;
  for (size_t k = 1; k < stage.size(); ++k) {
    const std::string& a = stage[k].text;
    if (a.size() > 2 && a[0] == '-' && a[1] == '-') {
      bool known = false;
      for (const char* l : kLong) known = known || a == l;
      if (!known) return Verdict::Refused;
      argv.push_back(a);
      continue;
    }
    if (a.size() > 1 && a[0] == '-') {
      if (a.find_first_not_of(kLetters, 1) != std::string::npos) return Verdict::Refused;
      argv.push_back(a);
      continue;
    }
    const size_t colon = a.find(':');
    if (colon != std::string::npos && (a[0] != '/' || a.compare(0, 8, "rsync://") == 0 ||
                                       a.find("::") != std::string::npos || a.find('/') > colon))
      return Verdict::Refused;
    operands.push_back(stage[k]);
  }
  if (operands.size() < 2) return Verdict::Refused;
  for (size_t k = 0; k + 1 < operands.size(); ++k) {
    std::vector<PathArg> srcs;
    if (!ExpandPath(operands[k], PathUse::Follow, &srcs)) return Verdict::Refused;
    for (const PathArg& p : srcs) argv.push_back(p.host);
  }
  std::vector<PathArg> dst;
  if (!ExpandPath(operands.back(), PathUse::Follow, &dst) || dst.size() != 1) return Verdict::Refused;
  std::string cible = dst[0].host;
  // A final '/' tells rsync that the target is a folder.
  if (!operands.back().text.empty() && operands.back().text.back() == '/' && cible.back() != '/') cible += '/';
  argv.push_back(cible);
  return SpawnTool(argv, stderrToStdout, r);
}

}  // namespace

Verdict RunFileCommand(const std::vector<Word>& stage, bool stderrToStdout, Result* r) {
  std::string tool = ToolName(stage);
  Verdict v;
  if (tool == "cp")
    v = Cp(stage, r);
  else if (tool == "mv")
    v = Mv(stage, r);
  else if (tool == "rm")
    v = Rm(stage, r);
  else if (tool == "mkdir")
    v = Mkdir(stage, r);
  else if (tool == "chmod")
    v = Chmod(stage, r);
  else if (tool == "touch")
    v = Touch(stage, r);
  else if (tool == "tar")
    return Tar(stage, stderrToStdout, r);
  else if (tool == "rsync")
    return Rsync(stage, stderrToStdout, r);
  else
    return Verdict::NotMine;
  if (v == Verdict::Done && stderrToStdout) r->out = r->err + r->out;
  return v;
}

}  // namespace runner
