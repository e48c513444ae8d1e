// Command runner: the one way the program runs a shell command. With root "/" it hands the
// command to the system; under a sandbox root it picks the first class that answers (canned
// output, file command under the root, read pipeline with rewritten paths, else skipped) and
// journals it. Any thread may call it; the journal is written one line per write() under a
// mutex.
#include "platform/runner.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/root.h"
#include "platform/runner_internal.h"

using runner::Command;
using runner::PathArg;
using runner::PathUse;
using runner::Result;
using runner::Verdict;
using runner::Word;

namespace {

std::mutex g_journalMutex;   // guards the journal file: one line at a time
std::mutex g_streamsMutex;   // guards g_streams
std::map<FILE*, int> g_streams;   // Popen streams of the sandbox -> their command's status
std::atomic<tCommandHook> g_hook{nullptr};   // test hook called with each journalled line

struct Outcome {
  const char* tag;
  Result result;
};

void Journal(const char* tag, const char* command) {
  std::string line = tag;
  line += '\t';
  for (const char* p = command; *p; ++p) {
    if (*p == '\n')
      line += "\\n";
    else
      line += *p;
  }
  line += '\n';
  std::string path = RootDir() + "/var/log/commands.log";
  std::lock_guard<std::mutex> lock(g_journalMutex);
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  ssize_t w = write(fd, line.data(), line.size());
  (void)w;
  close(fd);
}

// Canned answers: <root>/platform/canned/<program> holds sections "--- <text>" or
// "--- status=<n> <text>" followed by output lines; the first section whose text occurs in
// the command answers, a bare "---" answers any.
bool Canned(const std::string& command, Outcome* o, const std::string& named = std::string()) {
  std::string program = named.empty() ? runner::FirstProgram(command) : named;
  if (program.empty()) return false;
  std::string data;
  if (!runner::ReadHostFile(RootDir() + "/platform/canned/" + program, &data)) return false;
  bool inMatch = false;
  bool found = false;
  size_t pos = 0;
  while (pos < data.size()) {
    size_t end = data.find('\n', pos);
    std::string line = data.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? data.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, 3, "---") == 0 && (line.size() == 3 || line[3] == ' ')) {
      if (inMatch) break;   // the answering section ends at the next header
      std::string text = line.size() > 4 ? line.substr(4) : std::string();
      int status = 0;
      if (text.compare(0, 7, "status=") == 0) {
        char* after = nullptr;
        long v = strtol(text.c_str() + 7, &after, 10);
        status = static_cast<int>(v);
        text = after ? std::string(after) : std::string();
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
      }
      if (text.empty() || command.find(text) != std::string::npos) {
        inMatch = true;
        found = true;
        o->result.status = status;
      }
      continue;
    }
    if (inMatch) o->result.out += line + "\n";
  }
  if (found) o->tag = "canned";
  return found;
}

// Writes all of data to fd (a write cut short by a signal goes on); false on an error.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t w = write(fd, data.data() + done, data.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(w);
  }
  return true;
}

// Writes a pipeline's output to its "> file" / ">> file" target.
bool WriteRedirect(const PathArg& target, bool append, const std::string& data) {
  int fd = open(target.host.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC),
                0644);
  if (fd < 0) return false;
  if (!WriteAll(fd, data)) {
    close(fd);
    return false;
  }
  return close(fd) == 0;
}

// Read pipeline (cat, less, more, grep, head, tail, wc, ls; or a lone echo into a file),
// with an optional input file and output file. NotMine when a stage is another program.
Verdict RunPipeline(const Command& cmd, Outcome* o) {
  bool lonelyEcho = cmd.stages.size() == 1 && runner::ToolName(cmd.stages[0]) == "echo";
  if (lonelyEcho && !cmd.outRedirect) return Verdict::NotMine;
  if (!lonelyEcho)
    for (const auto& stage : cmd.stages)
      if (!runner::IsReadTool(runner::ToolName(stage))) return Verdict::NotMine;

  // Resolve every path first: a refused command does nothing at all.
  PathArg outTarget, inSource;
  if (cmd.outRedirect) {
    if (cmd.outTarget.glob) return Verdict::Refused;
    if (!runner::ResolvePath(cmd.outTarget.text, PathUse::Follow, &outTarget))
      return Verdict::Refused;
  }
  if (cmd.inRedirect) {
    if (cmd.inSource.glob) return Verdict::Refused;
    if (!runner::ResolvePath(cmd.inSource.text, PathUse::Follow, &inSource))
      return Verdict::Refused;
  }
  std::vector<runner::ReadCall*> calls;
  bool refused = false;
  if (!lonelyEcho) {
    for (const auto& stage : cmd.stages) {
      runner::ReadCall* call = nullptr;
      bool ok = runner::PrepareRead(stage, &call);
      calls.push_back(call);
      if (!ok) {
        refused = true;
        break;
      }
    }
  }
  if (refused) {
    for (runner::ReadCall* c : calls) runner::FreeRead(c);
    return Verdict::Refused;
  }

  std::string data;
  if (cmd.inRedirect && !runner::ReadHostFile(inSource.host, &data)) {
    o->result.status = 1;
    o->result.err = "cannot open " + inSource.shown + "\n";
    for (runner::ReadCall* c : calls) runner::FreeRead(c);
    return Verdict::Done;
  }
  if (lonelyEcho) {
    // echo [-n] [-e] words
    const auto& st = cmd.stages[0];
    bool newline = true, escapes = false;
    size_t k = 1;
    for (; k < st.size(); ++k) {
      const std::string& a = st[k].text;
      if (a.size() < 2 || a[0] != '-' || a.find_first_not_of("neE", 1) != std::string::npos) break;
      for (size_t m = 1; m < a.size(); ++m) {
        if (a[m] == 'n') newline = false;
        if (a[m] == 'e') escapes = true;
        if (a[m] == 'E') escapes = false;
      }
    }
    std::string text;
    for (size_t m = k; m < st.size(); ++m) {
      if (m > k) text += ' ';
      text += st[m].text;
    }
    if (escapes) {
      std::string t;
      for (size_t m = 0; m < text.size(); ++m) {
        if (text[m] != '\\' || m + 1 >= text.size()) {
          t += text[m];
          continue;
        }
        char e = text[++m];
        switch (e) {
          case 'n': t += '\n'; break;
          case 't': t += '\t'; break;
          case 'r': t += '\r'; break;
          case '\\': t += '\\'; break;
          case 'a': t += '\a'; break;
          case 'c': newline = false; m = text.size(); break;
          default: t += '\\'; t += e; break;
        }
      }
      text = t;
    }
    data = text + (newline ? "\n" : "");
    o->result.status = 0;
  } else {
    for (runner::ReadCall* call : calls) {
      Result r;
      runner::RunRead(call, data, &r);
      data = r.out;
      if (cmd.stderrToStdout) data = r.err + data;
      o->result.status = r.status;
      o->result.err += r.err;
    }
  }
  for (runner::ReadCall* c : calls) runner::FreeRead(c);
  if (cmd.outRedirect) {
    if (!WriteRedirect(outTarget, cmd.outAppend, data)) o->result.status = 1;
    o->tag = "file";
  } else {
    o->result.out = data;
    o->tag = "read";
  }
  return Verdict::Done;
}

// Classifies and runs a command under the sandbox root.
Outcome Dispatch(const std::string& command) {
  Outcome o{"skipped", Result()};
  if (Canned(command, &o)) return o;
  Command cmd = runner::ParseCommand(command);
  if (!cmd.supported) return o;

  Verdict v = Verdict::NotMine;
  if (cmd.stages.size() == 1 && !cmd.inRedirect) {
    PathArg target;
    if (cmd.outRedirect && (cmd.outTarget.glob ||
                            !runner::ResolvePath(cmd.outTarget.text, PathUse::Follow, &target))) {
      v = Verdict::Refused;
    } else {
      Result r;
      if (!cmd.outRedirect && !cmd.stderrToStdout) {
        v = runner::RunEpsConverter(cmd.stages[0], &r);
        if (v == Verdict::Done) {
          o.tag = "convert";
          o.result = r;
          return o;
        }
        if (v == Verdict::Refused) r = Result();
      }
      if (v == Verdict::NotMine) v = runner::RunFileCommand(cmd.stages[0], cmd.stderrToStdout, &r);
      if (v == Verdict::Done) {
        o.tag = "file";
        o.result = r;
        if (cmd.outRedirect) {
          if (!WriteRedirect(target, cmd.outAppend, r.out)) o.result.status = 1;
          o.result.out.clear();
        }
        return o;
      }
    }
  }
  if (v == Verdict::NotMine) v = RunPipeline(cmd, &o);
  if (v == Verdict::Refused) {
    o.tag = "refused";
    o.result = Result();
    o.result.status = 1;
  } else if (v == Verdict::NotMine) {
    o.tag = "skipped";
    o.result = Result();
  }
  return o;
}

Outcome RunSandboxed(const char* command);

// A terminal started on a script ("gnome-terminal ... -e <script>"): nothing is shown, the
// script's lines are given to the runner one by one, as the terminal's shell would run them.
void RunTerminalScript(const std::string& command) {
  Command cmd = runner::ParseCommand(command);
  if (!cmd.supported || cmd.stages.size() != 1) return;
  const auto& mots = cmd.stages[0];
  for (size_t k = 1; k + 1 < mots.size(); ++k) {
    if (mots[k].text != "-e" && mots[k].text != "-x") continue;
    PathArg script;
    std::string data;
    if (!runner::ResolvePath(mots[k + 1].text, PathUse::Follow, &script) ||
        !runner::ReadHostFile(script.host, &data))
      return;
    size_t pos = 0;
    while (pos < data.size()) {
      size_t fin = data.find('\n', pos);
      if (fin == std::string::npos) fin = data.size();
      std::string ligne = data.substr(pos, fin - pos);
      pos = fin + 1;
      if (ligne.find_first_not_of(" \t") == std::string::npos) continue;
      RunSandboxed(ligne.c_str());
    }
    return;
  }
}

// "date -s '<M/D/YYYY h:m:s>'" under a sandbox root: the text is read as local time, as date
// reads it, and the program's wall clock is moved by the difference (the host clock stays).
void DecalerHorloge(const std::string& command) {
  size_t p = command.find_first_not_of(' ');
  if (p == std::string::npos || command.compare(p, 8, "date -s ") != 0) return;
  p = command.find_first_not_of(" '\"", p + 8);
  if (p == std::string::npos) return;
  struct tm t = {};
  int mois = 0, jour = 0, annee = 0, h = 0, m = 0, sec = 0;
  if (sscanf(command.c_str() + p, "%d/%d/%d %d:%d:%d", &mois, &jour, &annee, &h, &m, &sec) != 6) return;
  t.tm_mon = mois - 1;
  t.tm_mday = jour;
  t.tm_year = annee - 1900;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = sec;
  t.tm_isdst = -1;
  const time_t voulu = mktime(&t);
  if (voulu == static_cast<time_t>(-1)) return;
  const int64_t sansDecalage = WallMicros() - WallOffset();
  SetWallOffset(static_cast<int64_t>(voulu) * 1000000 - sansDecalage);
}

Outcome RunSandboxed(const char* command) {
  Outcome o = Dispatch(command);
  DecalerHorloge(command);
  Journal(o.tag, command);
  if (tCommandHook hook = g_hook.load()) hook(o.tag, command);
  if (std::string(o.tag) == "skipped" && runner::FirstProgram(command) == "gnome-terminal")
    RunTerminalScript(command);
  return o;
}

int ExitCode(int waitStatus) {
  if (waitStatus == -1) return -1;
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  return 128 + (WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0);
}

// A read stream over `data` that owns its bytes (an anonymous memory file).
FILE* StreamOver(const std::string& data) {
  int fd = memfd_create("vkr-popen", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (!WriteAll(fd, data)) {
    close(fd);
    return nullptr;
  }
  lseek(fd, 0, SEEK_SET);
  FILE* f = fdopen(fd, "r");
  if (!f) close(fd);
  return f;
}

}  // namespace

void SetCommandHook(tCommandHook hook) { g_hook.store(hook); }

int JournalSysteme(const char* canned, const std::string& ligne) {
  Outcome o{"skipped", Result()};
  Canned(ligne, &o, canned);
  Journal(o.tag, ligne.c_str());
  if (tCommandHook hook = g_hook.load()) hook(o.tag, ligne.c_str());
  return o.result.status;
}

std::string CITER_SHELL(const std::string& texte) {
  std::string cite = "'";
  for (char c : texte) {
    if (c == '\'')
      cite += "'\\''";
    else
      cite += c;
  }
  return cite + "'";
}

std::string TexteArgv(const std::vector<std::string>& argv) {
  std::string texte;
  for (const std::string& mot : argv) {
    if (!texte.empty()) texte += ' ';
    const bool citer = mot.empty() || mot.find_first_of(" \t\n'\"\\$`;&|<>()*?[]{}~#!") != std::string::npos;
    if (!citer) {
      texte += mot;
      continue;
    }
    texte += '\'';
    for (char c : mot) {
      if (c == '\'')
        texte += "'\\''";
      else
        texte += c;
    }
    texte += '\'';
  }
  return texte;
}

int SystemArgv(const char* const* argv) {
    std::vector<std::string> mots;
    for (; argv != nullptr && *argv != nullptr; ++argv) mots.emplace_back(*argv);
    return mots.empty() ? -1 : SystemArgv(mots);
}

namespace {

// Runs a program from its words and waits; `out` receives its standard output when given.
int Executer(const std::vector<std::string>& argv, std::string* out);

// The printing service the sandbox may reach: CUPS_SERVER naming a socket inside the root
// (a scheduler the tests start there). The host's own scheduler is never reached.
bool ServeurImpressionDansRacine() {
  const char* serveur = std::getenv("CUPS_SERVER");
  if (serveur == nullptr || serveur[0] != '/') return false;
  const std::string racine = RootDir();
  const std::string chemin = serveur;
  if (chemin.compare(0, racine.size(), racine) != 0 || chemin.size() <= racine.size() ||
      (racine.back() != '/' && chemin[racine.size()] != '/') || chemin.find("/../") != std::string::npos)
    return false;
  struct stat st;
  return stat(serveur, &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

void ServeurImpressionSandbox() {
  if (RootIsSystem() || ServeurImpressionDansRacine()) return;
  // A socket path inside the root where no scheduler listens: libcups finds no printer.
  const std::string chemin = HostPath("/var/run/cups/absent.sock");
  setenv("CUPS_SERVER", chemin.c_str(), 1);
}

int SystemArgv(const std::vector<std::string>& argv, std::string* out) {
  if (out) out->clear();
  if (argv.empty() || argv[0].empty()) return -1;
  if (!RootIsSystem() && argv[0] == "lpr" && ServeurImpressionDansRacine()) {
    // The print command reaches the test's own scheduler: it runs, its files under the root.
    std::vector<std::string> mots = argv;
    for (size_t k = 1; k < mots.size(); ++k)
      if (!mots[k].empty() && mots[k][0] == '/') mots[k] = HostPath(mots[k]);
    const std::string texte = TexteArgv(argv);
    const int etat = Executer(mots, out);
    Journal("print", texte.c_str());
    if (tCommandHook hook = g_hook.load()) hook("print", texte.c_str());
    return etat;
  }
  if (!RootIsSystem()) {
    const std::string texte = TexteArgv(argv);
    Outcome o{"skipped", Result()};
    Canned(texte, &o);
    Journal(o.tag, texte.c_str());
    if (tCommandHook hook = g_hook.load()) hook(o.tag, texte.c_str());
    if (out) *out = o.result.out;
    return o.result.status;
  }
  return Executer(argv, out);
}

namespace {

int Executer(const std::vector<std::string>& argv, std::string* out) {
  int tube[2] = {-1, -1};
  if (out && pipe2(tube, O_CLOEXEC) != 0) return -1;
  std::vector<char*> mots;
  for (const std::string& m : argv) mots.push_back(const_cast<char*>(m.c_str()));
  mots.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    if (out) {
      close(tube[0]);
      close(tube[1]);
    }
    return -1;
  }
  if (pid == 0) {
    if (out) dup2(tube[1], STDOUT_FILENO);
    execvp(mots[0], mots.data());
    _exit(127);
  }
  if (out) {
    close(tube[1]);
    char tampon[4096];
    for (;;) {
      const ssize_t n = read(tube[0], tampon, sizeof tampon);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      out->append(tampon, static_cast<size_t>(n));
    }
    close(tube[0]);
  }
  int etat = 0;
  while (waitpid(pid, &etat, 0) < 0)
    if (errno != EINTR) return -1;
  return ExitCode(etat);
}

}  // namespace

int System(const char* command) {
  if (!command) return 1;   // a command processor is available
  if (RootIsSystem()) return ExitCode(system(command));
  return RunSandboxed(command).result.status;
}

FILE* Popen(const char* command, const char* mode) {
  if (!command || !mode) {
    errno = EINVAL;
    return nullptr;
  }
  if (RootIsSystem()) return popen(command, mode);
  Outcome o = RunSandboxed(command);
  FILE* f;
  if (mode[0] == 'w') {
    // What the caller writes goes nowhere: the command already ran with empty input.
    f = fopen("/dev/null", "we");
  } else {
    f = StreamOver(o.result.out);
  }
  if (!f) return nullptr;
  std::lock_guard<std::mutex> lock(g_streamsMutex);
  g_streams[f] = o.result.status;
  return f;
}

int Pclose(FILE* stream) {
  if (!stream) {
    errno = EINVAL;
    return -1;
  }
  int status = 0;
  bool ours = false;
  {
    std::lock_guard<std::mutex> lock(g_streamsMutex);
    auto it = g_streams.find(stream);
    if (it != g_streams.end()) {
      status = it->second;
      g_streams.erase(it);
      ours = true;
    }
  }
  if (ours) {
    fclose(stream);
    return status;
  }
  return ExitCode(pclose(stream));
}

unsigned char RECUP_GREP_System(const char* command, const char* word) {
  if (!command || !word) return 0;
  FILE* f = Popen(command, "r");
  if (!f) return 0;
  char line[1024];
  bool got = fgets(line, sizeof line, f) != nullptr;
  Pclose(f);
  if (!got) return 0;
  return strstr(line, word) != nullptr ? 1 : 0;
}
