// OS wrappers: paths reach the host under the root, fault rules make chosen operations fail,
// msync requests are recorded relative to their mapping.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <functional>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/sysio.h"
#include "support/temproot.h"

class SysioTest : public TempRootTest {};

TEST_F(SysioTest, PathWrappersActUnderTheRoot) {
  int fd = sys_open("/var/ftp/HD/a.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(sys_write(fd, "hello", 5), 5);
  ASSERT_EQ(sys_close(fd), 0);
  EXPECT_EQ(ReadHostFile(host("/var/ftp/HD/a.txt")), "hello");

  ASSERT_EQ(sys_rename("/var/ftp/HD/a.txt", "/cle/b.txt"), 0);
  EXPECT_EQ(sys_access("/cle/b.txt", F_OK), 0);
  EXPECT_NE(sys_access("/var/ftp/HD/a.txt", F_OK), 0);
  ASSERT_EQ(sys_truncate("/cle/b.txt", 2), 0);
  FILE* f = sys_fopen("/cle/b.txt", "r");
  ASSERT_NE(f, nullptr);
  char buf[8] = {};
  EXPECT_EQ(fread(buf, 1, sizeof buf, f), 2u);
  EXPECT_STREQ(buf, "he");
  sys_fclose(f);
  ASSERT_EQ(sys_mkdir("/cle/sub"), 0);
  struct dirent** list = nullptr;
  int n = sys_scandir("/cle", &list, nullptr, alphasort);
  ASSERT_EQ(n, 4);   // . .. b.txt sub
  for (int i = 0; i < n; ++i) free(list[i]);
  free(list);
  EXPECT_EQ(sys_rmdir("/cle/sub"), 0);
  EXPECT_EQ(sys_unlink("/cle/b.txt"), 0);
  struct statvfs vfs;
  EXPECT_EQ(sys_statvfs("/var/ftp/HD", &vfs), 0);
}

// Each rule in turn: the operation it names fails with its errno, others still work.
TEST_F(SysioTest, FaultRulesFailTheOperationsTheyName) {
  ASSERT_TRUE(WriteHostFile(host("/root/vkr7395/existing.bin"), "0123456789"));
  struct Case {
    const char* name;
    FaultOp op;
    int err;
    std::function<int()> call;   // returns 0 on success, -1 with errno on failure
  };
  auto openRet = [](const char* p, int flags) {
    int fd = sys_open(p, flags, 0644);
    if (fd >= 0) sys_close(fd);
    return fd >= 0 ? 0 : -1;
  };
  const Case cases[] = {
      {"open read-write", FaultOp::OpenReadWrite, EROFS,
       [&] { return openRet("/root/vkr7395/existing.bin", O_RDWR); }},
      {"open write-only", FaultOp::OpenReadWrite, EROFS,
       [&] { return openRet("/root/vkr7395/existing.bin", O_WRONLY); }},
      {"create", FaultOp::Create, EROFS,
       [&] { return openRet("/root/vkr7395/new.bin", O_RDWR | O_CREAT); }},
      {"fopen w creates", FaultOp::Create, EROFS,
       [&] {
         FILE* f = sys_fopen("/root/vkr7395/new2.bin", "w");
         if (f) sys_fclose(f);
         return f ? 0 : -1;
       }},
      {"mkdir", FaultOp::Create, EROFS, [&] { return sys_mkdir("/root/vkr7395/d"); }},
      {"unlink", FaultOp::Unlink, EROFS, [&] { return sys_unlink("/root/vkr7395/existing.bin"); }},
      {"open read", FaultOp::OpenRead, EIO,
       [&] { return openRet("/root/vkr7395/existing.bin", O_RDONLY); }},
  };
  for (const Case& c : cases) {
    ClearFaultRules();
    AddFaultRule("/root/vkr7395", c.op, c.err);
    errno = 0;
    EXPECT_EQ(c.call(), -1) << c.name;
    EXPECT_EQ(errno, c.err) << c.name;
  }
  // A rule on another path leaves these alone; a read-only open of an existing file is not
  // a create even with O_CREAT.
  ClearFaultRules();
  AddFaultRule("/var/ftp", FaultOp::OpenReadWrite, EROFS);
  AddFaultRule("/root/vkr7395", FaultOp::Create, EROFS);
  EXPECT_EQ(openRet("/root/vkr7395/existing.bin", O_RDWR | O_CREAT), 0);
  // The rule matches the system path, never the temporary root around it.
  ClearFaultRules();
  AddFaultRule(root().substr(root().rfind('/') + 1), FaultOp::OpenRead, EIO);
  EXPECT_EQ(openRet("/root/vkr7395/existing.bin", O_RDONLY), 0);
}

TEST_F(SysioTest, FullDiskLetsTheFirstBytesThrough) {
  AddFaultRule("confbase.bin", FaultOp::Write, ENOSPC, 100);
  int fd = sys_open("/root/vkr7395/confbase.bin", O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  std::string block(60, 'a');
  EXPECT_EQ(sys_write(fd, block.data(), block.size()), 60);
  EXPECT_EQ(sys_write(fd, block.data(), block.size()), 40);   // short write up to the budget
  errno = 0;
  EXPECT_EQ(sys_write(fd, block.data(), block.size()), -1);
  EXPECT_EQ(errno, ENOSPC);
  // Growing the file needs space too.
  EXPECT_EQ(sys_ftruncate(fd, 20000), -1);
  EXPECT_EQ(errno, ENOSPC);
  sys_close(fd);
  EXPECT_EQ(ReadHostFile(host("/root/vkr7395/confbase.bin")).size(), 100u);

  // The budget counts per descriptor: a new descriptor starts again at 100 bytes.
  int fd2 = sys_open("/root/vkr7395/confbase.bin", O_RDWR);
  ASSERT_GE(fd2, 0);
  EXPECT_EQ(sys_write(fd2, block.data(), block.size()), 60);
  sys_close(fd2);
  // Another file is not limited.
  int other = sys_open("/root/vkr7395/other.bin", O_RDWR | O_CREAT, 0644);
  std::string big(1000, 'b');
  EXPECT_EQ(sys_write(other, big.data(), big.size()), 1000);
  sys_close(other);
}

TEST_F(SysioTest, MmapRuleAndMsyncRecord) {
  int fd = sys_open("/root/vkr7395/image.bin", O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(sys_ftruncate(fd, 17000), 0);
  AddFaultRule("image.bin", FaultOp::Mmap, ENOMEM);
  errno = 0;
  EXPECT_EQ(sys_mmap(nullptr, 17000, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0), MAP_FAILED);
  EXPECT_EQ(errno, ENOMEM);
  ClearFaultRules();

  EXPECT_EQ(LastMsync().offset, -1);
  auto* base = static_cast<char*>(
      sys_mmap(nullptr, 17000, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
  ASSERT_NE(base, MAP_FAILED);
  base[10] = 'A';
  base[15000] = 'B';
  // The caller rounds the start down to the page: offset 0, covering byte 15000.
  ASSERT_EQ(sys_msync(base, 15001, MS_SYNC), 0);
  MsyncRecord m = LastMsync();
  EXPECT_EQ(m.offset, 0);
  EXPECT_EQ(m.length, 15001);
  EXPECT_EQ(m.mappedLength, 17000);
  ASSERT_EQ(sys_msync(base + 8192, 100, MS_SYNC), 0);
  EXPECT_EQ(LastMsync().offset, 8192);
  EXPECT_EQ(LastMsync().length, 100);
  ClearLastMsync();
  EXPECT_EQ(LastMsync().length, -1);
  ASSERT_EQ(sys_munmap(base, 17000), 0);
  sys_close(fd);
  std::string bytes = ReadHostFile(host("/root/vkr7395/image.bin"));
  ASSERT_EQ(bytes.size(), 17000u);
  EXPECT_EQ(bytes[10], 'A');
  EXPECT_EQ(bytes[15000], 'B');
}

TEST_F(SysioTest, ReadRuleAndSync) {
  ASSERT_TRUE(WriteHostFile(host("/cle/data"), "xyz"));
  int fd = sys_open("/cle/data", O_RDONLY);
  ASSERT_GE(fd, 0);
  AddFaultRule("/cle/", FaultOp::Read, EIO);
  char buf[4];
  errno = 0;
  EXPECT_EQ(sys_read(fd, buf, sizeof buf), -1);
  EXPECT_EQ(errno, EIO);
  ClearFaultRules();
  EXPECT_EQ(sys_read(fd, buf, sizeof buf), 3);
  sys_close(fd);
  Sync();   // syncfs of the root's file system: must simply return
  SetSyncEnabled(false);
  Sync();
  SetSyncEnabled(true);
}

// Flushes asked from several threads are counted at the call and all done once the wait
// returns; turned off, they are counted and the wait returns at once.
TEST_F(SysioTest, FlushesBesideAreCountedAndAwaited) {
  const long avant = SyncCount();
  std::vector<std::thread> demandeurs;
  for (int t = 0; t < 4; ++t)
    demandeurs.emplace_back([] {
      for (int k = 0; k < 5; ++k) SyncBeside();
    });
  for (std::thread& t : demandeurs) t.join();
  EXPECT_EQ(SyncCount() - avant, 20);
  WaitSyncBeside();
  SyncBeside();
  WaitSyncBeside();
  SetSyncEnabled(false);
  SyncBeside();
  WaitSyncBeside();
  SetSyncEnabled(true);
  EXPECT_EQ(SyncCount() - avant, 22);
}

// An emulated disk: its size is the one given, its free space that size less the files under
// it (in sub-folders too), whatever the host's disk holds.
TEST_F(SysioTest, EmulatedDiskFreeSpaceFollowsItsFiles) {
  EmulateDiskCapacity("/var/ftp/HD/", 1000000);
  struct statvfs vfs;
  ASSERT_EQ(sys_statvfs("/var/ftp/HD", &vfs), 0);
  EXPECT_EQ(static_cast<long long>(vfs.f_blocks) * vfs.f_frsize, 1000000);
  EXPECT_EQ(static_cast<long long>(vfs.f_bavail) * vfs.f_frsize, 1000000);
  ASSERT_TRUE(WriteHostFile(host("/var/ftp/HD/a.rec"), std::string(300000, 'a')));
  ASSERT_TRUE(WriteHostFile(host("/var/ftp/HD/.Trash/sub/b.rec"), std::string(100000, 'b')));
  ASSERT_EQ(sys_statvfs("/var/ftp/HD/", &vfs), 0);
  EXPECT_EQ(static_cast<long long>(vfs.f_bavail) * vfs.f_frsize, 600000);
  // Fuller than its size: no free space, never a negative count.
  ASSERT_TRUE(WriteHostFile(host("/var/ftp/HD/c.rec"), std::string(700000, 'c')));
  ASSERT_EQ(sys_statvfs("/var/ftp/HD", &vfs), 0);
  EXPECT_EQ(vfs.f_bavail, 0u);
  // Other folders still answer the host's figures.
  ASSERT_EQ(sys_statvfs("/cle", &vfs), 0);
  EXPECT_NE(static_cast<long long>(vfs.f_blocks) * vfs.f_frsize, 1000000);
  // Figures a test set first stand.
  ClearFaultRules();
  SetFreeSpaceOverride("/var/ftp/HD", 10, 100);
  EmulateDiskCapacity("/var/ftp/HD", 1000000);
  ASSERT_EQ(sys_statvfs("/var/ftp/HD", &vfs), 0);
  EXPECT_EQ(vfs.f_bavail, 10u);
  EXPECT_EQ(vfs.f_blocks, 100u);
  ClearFaultRules();
}
