// OS wrappers: path-taking calls go under the root (HostPath); every call honours the fault
// rules tests install (full disk, read-only disk, failing mmap). Descriptors opened here and
// mappings made here are remembered so that writes and msync can be matched to their file.
// Thread-safe: the registries and rules are behind one mutex.
#include "platform/sysio.h"

#include <cerrno>
#include <cstdio>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/fil.h"
#include "platform/root.h"
#include "platform/runner.h"

namespace {

struct FaultRule {
  std::string pathPart;
  FaultOp op;
  int err;
  long bytesOk;
  std::map<int, long> written;   // bytes written per descriptor since the rule's install
};

struct Mapping {
  size_t length;
  off_t fileOffset;
};

std::mutex g_mutex;   // guards everything below
std::vector<FaultRule> g_rules;
std::map<int, std::string> g_fdPaths;       // descriptor -> system path it was opened with
std::map<uintptr_t, Mapping> g_mappings;    // mapping start -> its length and file offset
MsyncRecord g_lastMsync = {-1, -1, -1, -1};
bool g_syncEnabled = true;
long g_syncCount = 0;
// Overridden free space per system folder: free < 0 is -errno of a failing statvfs.
struct EspaceForce { long long libre; long long total; std::function<void(long long*, long long*)> calcul; };
std::map<std::string, EspaceForce> g_freeSpace;

// Crash point (tests): the changing calls left before the one that ends the process, on paths
// containing g_crashPart; 0 = off.
std::string g_crashPart;
long g_crashLeft = 0;

// True when this changing call on sysPath is the crash point (the caller then ends the process
// after what it may still do); counts the call otherwise.
bool CrashHere(const std::string& sysPath) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_crashLeft <= 0 || sysPath.find(g_crashPart) == std::string::npos) return false;
  return --g_crashLeft == 0;
}

[[noreturn]] void Crash() {
  kill(getpid(), SIGKILL);
  _exit(137);
}

// The system form of a path (normalised, relative paths resolved against the working folder):
// rules name parts of system paths, so a temporary root never matches by accident.
std::string SystemForm(const char* path) {
  if (!path) return std::string();
  std::string host;
  if (path[0] == '/') {
    host = HostPath(path);
  } else {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return path;
    host = std::string(cwd) + "/" + path;
  }
  return SystemPath(host);
}

// The rule that makes `op` fail on `sysPath`, or nullptr. Caller holds g_mutex.
FaultRule* FindRule(const std::string& sysPath, FaultOp op) {
  for (FaultRule& r : g_rules)
    if (r.op == op && sysPath.find(r.pathPart) != std::string::npos) return &r;
  return nullptr;
}

// Sets errno and returns true when a rule makes `op` fail on `sysPath`.
bool Faulted(const std::string& sysPath, FaultOp op) {
  std::lock_guard<std::mutex> lock(g_mutex);
  FaultRule* r = FindRule(sysPath, op);
  if (!r) return false;
  errno = r->err;
  return true;
}

std::string PathOfFd(int fd) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_fdPaths.find(fd);
  return it == g_fdPaths.end() ? std::string() : it->second;
}

void RememberFd(int fd, const std::string& sysPath) {
  if (fd < 0) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_fdPaths[fd] = sysPath;
  for (FaultRule& r : g_rules) r.written.erase(fd);   // a new file behind a reused number
}

void ForgetFd(int fd) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_fdPaths.erase(fd);
  for (FaultRule& r : g_rules) r.written.erase(fd);
}

// How many of `n` bytes a write to `fd` may still put down: n when no Write rule applies,
// -1 (errno set) when the budget is spent. Charges the bytes allowed.
long WriteBudget(int fd, long n) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_fdPaths.find(fd);
  if (it == g_fdPaths.end()) return n;
  FaultRule* r = FindRule(it->second, FaultOp::Write);
  if (!r) return n;
  long& done = r->written[fd];
  long left = r->bytesOk - done;
  if (left <= 0) {
    errno = r->err;
    return -1;
  }
  long allowed = n < left ? n : left;
  done += allowed;
  if (allowed < n) errno = r->err;   // for callers that treat a short grant as failure
  return allowed;
}

bool OpenFaulted(const std::string& sysPath, const std::string& host, int flags) {
  int acc = flags & O_ACCMODE;
  if (acc == O_RDONLY) {
    if (Faulted(sysPath, FaultOp::OpenRead)) return true;
  } else if (Faulted(sysPath, FaultOp::OpenReadWrite)) {
    return true;
  }
  if (flags & O_CREAT) {
    struct stat st;
    if (stat(host.c_str(), &st) != 0 && Faulted(sysPath, FaultOp::Create)) return true;
  }
  return false;
}

// fopen mode -> open flags, for the fault checks.
int FlagsOfMode(const char* mode) {
  bool plus = strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'r': return plus ? O_RDWR : O_RDONLY;
    case 'w': return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a': return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default: return O_RDONLY;
  }
}

}  // namespace

int sys_open(const char* path, int flags, mode_t mode) {
  if (!path) {
    errno = EFAULT;
    return -1;
  }
  std::string host = HostPath(path);
  std::string sysPath = SystemForm(path);
  if (OpenFaulted(sysPath, host, flags)) return -1;
  if ((flags & (O_ACCMODE | O_CREAT | O_TRUNC)) != O_RDONLY && CrashHere(sysPath)) Crash();
  int fd = open(host.c_str(), flags, mode);
  RememberFd(fd, sysPath);
  return fd;
}

FILE* sys_fopen(const char* path, const char* mode) {
  if (!path || !mode) {
    errno = EFAULT;
    return nullptr;
  }
  std::string host = HostPath(path);
  std::string sysPath = SystemForm(path);
  if (OpenFaulted(sysPath, host, FlagsOfMode(mode))) return nullptr;
  FILE* f = fopen(host.c_str(), mode);
  if (f) RememberFd(fileno(f), sysPath);
  return f;
}

int sys_fclose(FILE* f) {
  if (!f) return EOF;
  ForgetFd(fileno(f));
  return fclose(f);
}

int sys_stat(const char* path, struct stat* st) { return stat(HostPath(path).c_str(), st); }
int sys_lstat(const char* path, struct stat* st) { return lstat(HostPath(path).c_str(), st); }


int sys_access(const char* path, int mode) { return access(HostPath(path).c_str(), mode); }

int sys_unlink(const char* path) {
  if (Faulted(SystemForm(path), FaultOp::Unlink)) return -1;
  if (CrashHere(SystemForm(path))) Crash();
  return unlink(HostPath(path).c_str());
}

int sys_mkdir(const char* path, mode_t mode) {
  if (Faulted(SystemForm(path), FaultOp::Create)) return -1;
  return mkdir(HostPath(path).c_str(), mode);
}

int sys_rmdir(const char* path) {
  if (Faulted(SystemForm(path), FaultOp::Unlink)) return -1;
  return rmdir(HostPath(path).c_str());
}

int sys_rename(const char* from, const char* to) {
  // A rename removes one name and creates another.
  if (Faulted(SystemForm(from), FaultOp::Unlink) || Faulted(SystemForm(to), FaultOp::Create))
    return -1;
  if (CrashHere(SystemForm(to))) Crash();
  return rename(HostPath(from).c_str(), HostPath(to).c_str());
}

int sys_link(const char* from, const char* to) {
  if (Faulted(SystemForm(to), FaultOp::Create) || Faulted(SystemForm(to), FaultOp::Link)) return -1;
  if (CrashHere(SystemForm(to))) Crash();
  return link(HostPath(from).c_str(), HostPath(to).c_str());
}

DIR* sys_opendir(const char* path) { return opendir(HostPath(path).c_str()); }

int sys_scandir(const char* path, struct dirent*** list, int (*filter)(const struct dirent*),
                int (*compar)(const struct dirent**, const struct dirent**)) {
  return scandir(HostPath(path).c_str(), list, filter, compar);
}

int sys_chdir(const char* path) { return chdir(HostPath(path).c_str()); }

char* sys_getcwd(char* buf, size_t size) {
  char host[PATH_MAX];
  if (!buf || !getcwd(host, sizeof host)) {
    if (!buf) errno = EINVAL;
    return nullptr;
  }
  std::string sys = SystemPath(host);
  if (sys.size() + 1 > size) {
    errno = ERANGE;
    return nullptr;
  }
  memcpy(buf, sys.c_str(), sys.size() + 1);
  return buf;
}

int sys_utimensat(const char* path, const struct timespec times[2]) {
  if (Faulted(SystemForm(path), FaultOp::Write)) return -1;
  return utimensat(AT_FDCWD, HostPath(path).c_str(), times, 0);
}

int sys_statvfs(const char* path, struct statvfs* st) {
  if (path && st) {
    std::string sysPath = SystemForm(path);
    while (sysPath.size() > 1 && sysPath.back() == '/') sysPath.pop_back();
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_freeSpace.find(sysPath);
    if (it != g_freeSpace.end()) {
      if (it->second.calcul) {
        long long libre = 0, total = 0;
        it->second.calcul(&libre, &total);
        it->second.libre = libre < 0 ? 0 : libre;
        it->second.total = total < it->second.libre ? it->second.libre : total;
      }
      if (it->second.libre < 0) {
        errno = static_cast<int>(-it->second.libre);
        return -1;
      }
      memset(st, 0, sizeof *st);
      st->f_bsize = 1;
      st->f_frsize = 1;
      st->f_blocks = static_cast<fsblkcnt_t>(it->second.total);
      st->f_bfree = static_cast<fsblkcnt_t>(it->second.libre);
      st->f_bavail = static_cast<fsblkcnt_t>(it->second.libre);
      return 0;
    }
  }
  return statvfs(HostPath(path).c_str(), st);
}

int sys_truncate(const char* path, off_t length) {
  if (Faulted(SystemForm(path), FaultOp::OpenReadWrite)) return -1;
  return truncate(HostPath(path).c_str(), length);
}

ssize_t sys_read(int fd, void* buf, size_t n) {
  std::string p = PathOfFd(fd);
  if (!p.empty() && Faulted(p, FaultOp::Read)) return -1;
  return read(fd, buf, n);
}

ssize_t sys_write(int fd, const void* buf, size_t n) {
  long allowed = WriteBudget(fd, static_cast<long>(n));
  if (allowed < 0) return -1;
  if (CrashHere(PathOfFd(fd))) {
    // Killed in the middle of the write: half of it is down.
    if (write(fd, buf, static_cast<size_t>(allowed) / 2) < 0) Crash();
    Crash();
  }
  return write(fd, buf, static_cast<size_t>(allowed));
}

ssize_t sys_pread(int fd, void* buf, size_t n, off_t off) {
  std::string p = PathOfFd(fd);
  if (!p.empty() && Faulted(p, FaultOp::Read)) return -1;
  return pread(fd, buf, n, off);
}

ssize_t sys_pwrite(int fd, const void* buf, size_t n, off_t off) {
  long allowed = WriteBudget(fd, static_cast<long>(n));
  if (allowed < 0) return -1;
  return pwrite(fd, buf, static_cast<size_t>(allowed), off);
}

int sys_close(int fd) {
  if (CrashHere(PathOfFd(fd))) Crash();
  ForgetFd(fd);
  return close(fd);
}

off_t sys_lseek(int fd, off_t off, int whence) { return lseek(fd, off, whence); }

int sys_fstat(int fd, struct stat* st) { return fstat(fd, st); }

int sys_ftruncate(int fd, off_t length) {
  // Growing a file takes disk space: it is charged against a write rule like written bytes,
  // so a full disk cannot hand out a sparse file that would fault when touched through mmap.
  struct stat st;
  if (fstat(fd, &st) == 0 && length > st.st_size) {
    long grow = static_cast<long>(length - st.st_size);
    long allowed = WriteBudget(fd, grow);
    if (allowed < grow) return -1;   // errno set by WriteBudget
  }
  return ftruncate(fd, length);
}

void* sys_mmap(void* addr, size_t len, int prot, int flags, int fd, off_t off) {
  if (fd >= 0) {
    std::string p = PathOfFd(fd);
    if (!p.empty() && Faulted(p, FaultOp::Mmap)) return MAP_FAILED;
  }
  void* m = mmap(addr, len, prot, flags, fd, off);
  if (m != MAP_FAILED) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_mappings[reinterpret_cast<uintptr_t>(m)] = Mapping{len, off};
  }
  return m;
}

int sys_munmap(void* addr, size_t len) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_mappings.erase(reinterpret_cast<uintptr_t>(addr));
  }
  return munmap(addr, len);
}

int sys_msync(void* addr, size_t len, int flags) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    uintptr_t a = reinterpret_cast<uintptr_t>(addr);
    auto it = g_mappings.upper_bound(a);
    if (it != g_mappings.begin()) {
      --it;
      if (a < it->first + it->second.length) {
        g_lastMsync.offset = static_cast<long>(a - it->first);
        g_lastMsync.length = static_cast<long>(len);
        g_lastMsync.mappedOffset = static_cast<long>(it->second.fileOffset);
        g_lastMsync.mappedLength = static_cast<long>(it->second.length);
      }
    }
  }
  return msync(addr, len, flags);
}

int sys_fsync(int fd) {
  if (CrashHere(PathOfFd(fd))) Crash();
  return fsync(fd);
}

int sys_mount(const char* source, const char* target, const char* type, unsigned long flags,
              const char* options) {
  if (RootIsSystem()) return mount(source, target, type, flags, options);
  char drapeaux[24];
  snprintf(drapeaux, sizeof drapeaux, "0x%lx", flags);
  const std::string ligne = std::string("mount(2) ") + (source ? source : "") + " " + (target ? target : "") + " " +
                            (type ? type : "") + " " + drapeaux + " " + (options ? options : "");
  const int etat = JournalSysteme("mount.2", ligne);
  if (etat == 0) return 0;
  errno = etat;
  return -1;
}

int sys_umount2(const char* target, int flags) {
  if (RootIsSystem()) return umount2(target, flags);
  char drapeaux[24];
  snprintf(drapeaux, sizeof drapeaux, "0x%x", static_cast<unsigned>(flags));
  const int etat = JournalSysteme("mount.2", std::string("umount2(2) ") + (target ? target : "") + " " + drapeaux);
  if (etat == 0) return 0;
  errno = etat;
  return -1;
}

namespace {

// sync() with the root "/", else syncfs() of the root's file system.
void FlushFileSystems(const std::string& root) {
  if (root == "/") {
    sync();
    return;
  }
  int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  syncfs(fd);
  close(fd);
}

}  // namespace

void Sync() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_syncCount;
    if (!g_syncEnabled) return;
  }
  FlushFileSystems(RootDir());
}

namespace {

// The side flush: requests are numbered; the flusher serves them in batches. Never destroyed
// (the thread may still wait on it while the process ends).
struct FlushBeside {
  std::mutex mu;   // guards the numbers and the thread's start
  std::condition_variable cv;
  long asked = 0;     // requests made
  long done = 0;      // requests served by a finished flush
  std::string root;   // the root of the last request
  bool started = false;
};
FlushBeside& Flusher() {
  static FlushBeside* f = new FlushBeside;
  return *f;
}

void FlushLoop() {
  FlushBeside& f = Flusher();
  std::unique_lock<std::mutex> lock(f.mu);
  for (;;) {
    f.cv.wait(lock, [&f] { return f.asked > f.done; });
    const long upto = f.asked;
    const std::string root = f.root;
    lock.unlock();
    FlushFileSystems(root);
    lock.lock();
    f.done = upto;
    f.cv.notify_all();
  }
}

}  // namespace

void SyncBeside() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_syncCount;
    if (!g_syncEnabled) return;
  }
  FlushBeside& f = Flusher();
  std::lock_guard<std::mutex> lock(f.mu);
  ++f.asked;
  f.root = RootDir();
  if (!f.started) {
    f.started = true;
    FIL(FlushLoop).detach();
  }
  f.cv.notify_all();
}

void WaitSyncBeside() {
  FlushBeside& f = Flusher();
  std::unique_lock<std::mutex> lock(f.mu);
  const long upto = f.asked;
  f.cv.wait(lock, [&f, upto] { return f.done >= upto; });
}

void SetSyncEnabled(bool on) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_syncEnabled = on;
}

long SyncCount() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_syncCount;
}

void SetFreeSpaceOverride(const std::string& systemFolder, long long bytes, long long totalBytes) {
  std::string key = systemFolder;
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  std::lock_guard<std::mutex> lock(g_mutex);
  if (bytes < 0) bytes = 0;
  g_freeSpace[key] = EspaceForce{bytes, totalBytes < bytes ? bytes : totalBytes, {}};
}

void SetFreeSpaceFailure(const std::string& systemFolder, int err) {
  std::string key = systemFolder;
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  std::lock_guard<std::mutex> lock(g_mutex);
  g_freeSpace[key] = EspaceForce{-static_cast<long long>(err > 0 ? err : EIO), 0, {}};
}

void SetFreeSpaceFunction(const std::string& systemFolder, std::function<void(long long*, long long*)> f) {
  std::string key = systemFolder;
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  std::lock_guard<std::mutex> lock(g_mutex);
  g_freeSpace[key] = EspaceForce{0, 0, std::move(f)};
}

namespace {

// Bytes of the files under a host folder (links count as themselves); plain calls, no wrappers.
long long OctetsSous(const std::string& host) {
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) return 0;
  if (!S_ISDIR(st.st_mode)) return static_cast<long long>(st.st_size);
  long long total = 0;
  DIR* d = opendir(host.c_str());
  if (d == nullptr) return 0;
  while (struct dirent* e = readdir(d)) {
    if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
    total += OctetsSous(host + "/" + e->d_name);
  }
  closedir(d);
  return total;
}

}  // namespace

void EmulateDiskCapacity(const std::string& systemFolder, long long totalBytes) {
  {
    std::string key = systemFolder;
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_freeSpace.count(key) != 0) return;   // a test's own figures stand
  }
  const std::string host = HostPath(systemFolder);
  SetFreeSpaceFunction(systemFolder, [host, totalBytes](long long* libre, long long* total) {
    long long reste = totalBytes - OctetsSous(host);
    struct statvfs st;
    if (statvfs(host.c_str(), &st) == 0) {
      const long long hote = static_cast<long long>(st.f_bavail) * static_cast<long long>(st.f_frsize);
      if (hote < reste) reste = hote;
    }
    *libre = reste < 0 ? 0 : reste;
    *total = totalBytes;
  });
}

void AddFaultRule(const std::string& pathPart, FaultOp op, int err, long bytesOk) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_rules.push_back(FaultRule{pathPart, op, err, bytesOk, {}});
}

void SetCrashPoint(const std::string& pathPart, long n) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_crashPart = pathPart;
  g_crashLeft = n;
}

void ClearFaultRules() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_rules.clear();
  g_freeSpace.clear();
}

MsyncRecord LastMsync() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_lastMsync;
}

void ClearLastMsync() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_lastMsync = MsyncRecord{-1, -1, -1, -1};
}
