// OS wrappers: the only way subsystem code reaches files. Path-taking wrappers apply
// HostPath; all of them honour the fault rules tests install.
#pragma once
#include <cstddef>
#include <cstdio>
#include <dirent.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

int sys_open(const char* path, int flags, mode_t mode = 0644);
FILE* sys_fopen(const char* path, const char* mode);
int sys_fclose(FILE* stream);   // closes a sys_fopen stream (forgets its descriptor)
int sys_stat(const char* path, struct stat* st);
// Like sys_stat, but a symbolic link is described itself, never followed.
int sys_lstat(const char* path, struct stat* st);
int sys_access(const char* path, int mode);
int sys_unlink(const char* path);
int sys_mkdir(const char* path, mode_t mode = 0755);
int sys_rmdir(const char* path);
int sys_rename(const char* from, const char* to);
// A second name for a file (link(2), a link itself never followed); fails like the target of a
// rename (FaultOp::Create) on a faulted path.
int sys_link(const char* from, const char* to);
DIR* sys_opendir(const char* path);
int sys_scandir(const char* path, struct dirent*** list, int (*filter)(const struct dirent*),
                int (*compar)(const struct dirent**, const struct dirent**));
int sys_chdir(const char* path);
char* sys_getcwd(char* buf, size_t size);   // answers a system path
int sys_statvfs(const char* path, struct statvfs* st);
int sys_truncate(const char* path, off_t length);
// Access and modification times of a path (utimensat relative to the working folder, no flags);
// fails like a write (FaultOp::Write) on a faulted path.
int sys_utimensat(const char* path, const struct timespec times[2]);

ssize_t sys_read(int fd, void* buf, size_t n);
ssize_t sys_write(int fd, const void* buf, size_t n);
// Positioned read and write; the file position is left where it was.
ssize_t sys_pread(int fd, void* buf, size_t n, off_t off);
ssize_t sys_pwrite(int fd, const void* buf, size_t n, off_t off);
int sys_close(int fd);
off_t sys_lseek(int fd, off_t off, int whence);
int sys_fstat(int fd, struct stat* st);
int sys_ftruncate(int fd, off_t length);
void* sys_mmap(void* addr, size_t len, int prot, int flags, int fd, off_t off);
int sys_munmap(void* addr, size_t len);
int sys_msync(void* addr, size_t len, int flags);
int sys_fsync(int fd);

// mount(2) and umount2(2). With root "/" the kernel calls; under a sandbox root nothing is
// mounted: the journal gets "mount(2) <source> <target> <type> 0x<flags hex> <options>" or
// "umount2(2) <target> 0x<flags hex>", answered by platform/canned/mount.2 ("--- status=<errno>
// <text>"): 0 succeeds, another status fails with that errno.
int sys_mount(const char* source, const char* target, const char* type, unsigned long flags,
              const char* options);
int sys_umount2(const char* target, int flags);
// Flushes the file systems: sync() with root "/", else syncfs() of the root's file system.
void Sync();
// Turns Sync into a no-op (benchmarks, tests that count nothing on disk); on by default.
void SetSyncEnabled(bool on);
// Calls of Sync since the start (counted even while disabled).
long SyncCount();
// Sync on a side thread: the caller goes on while the disk is written (a flush can take seconds
// on a busy disk). Counted as a Sync at the call; calls made while a flush runs are served by
// one more flush after it.
void SyncBeside();
// Returns once every flush asked of SyncBeside before the call is done.
void WaitSyncBeside();

// ---- fault injection (tests) ----
enum class FaultOp { OpenReadWrite, Create, Write, Unlink, Mmap, OpenRead, Read, Link };
// Any operation `op` on a path containing `pathPart` fails with `err`; for writes, the
// first `bytesOk` bytes (counted per descriptor from the rule's install) still succeed.
// Paths are matched in their system form ("/root/vkr7395/confbase.bin"), never with the root.
// OpenRead/OpenReadWrite: opening read-only / for writing; Create: O_CREAT of a missing file,
// mkdir, the target of a rename or a link; Unlink: unlink, rmdir, the source of a rename; Write:
// write and growing ftruncate; Mmap: sys_mmap of a descriptor; Read: sys_read; Link: the target of
// a link alone (a file system without hard links).
void AddFaultRule(const std::string& pathPart, FaultOp op, int err, long bytesOk = 0);
void ClearFaultRules();
// Crash point: the n-th changing call from now (open for writing, write, fsync, close, unlink,
// rename to, link to) on a path containing `pathPart` ends the process with SIGKILL before it acts; a
// write there first puts down half its bytes. n = 0: off. For tests in a child process.
void SetCrashPoint(const std::string& pathPart, long n);
// sys_statvfs of exactly this system folder answers f_bavail = bytes with f_frsize = f_bsize = 1
// (bytes >= 0), or fails with errno = err (SetFreeSpaceFailure). Cleared by ClearFaultRules.
// A total size (totalBytes >= bytes) sets f_blocks apart from the free bytes, so that any free
// percentage can be set.
void SetFreeSpaceOverride(const std::string& systemFolder, long long bytes, long long totalBytes = -1);
void SetFreeSpaceFailure(const std::string& systemFolder, int err);
// Same, computed at every call (a test whose free space follows the files it holds); it runs
// under the wrappers' lock and must not call them.
void SetFreeSpaceFunction(const std::string& systemFolder, std::function<void(long long* freeBytes, long long* totalBytes)> f);
// Emulation: the folder is a disk of `totalBytes` whatever the host's disk, its free space the
// total less the bytes of the files under it (never more than the host has free), so that what
// depends on the disk's fill level does not follow the host's. Figures already set for the
// folder (SetFreeSpace*) stay.
void EmulateDiskCapacity(const std::string& systemFolder, long long totalBytes);

// Last msync request as (offset inside its mapping, length), after page rounding is undone:
// what the caller asked for. -1 when none.
struct MsyncRecord { long offset; long length; long mappedOffset; long mappedLength; };
MsyncRecord LastMsync();
void ClearLastMsync();
