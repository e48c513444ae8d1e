// Command runner under a sandbox root: class of each command and its journal line, file
// commands confined to the root, read pipelines, canned answers, refusals.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/root.h"
#include "platform/runner.h"
#include "support/canned.h"
#include "support/temproot.h"

// Fixture for commands run beneath a temporary root. Tests give System and Popen the paths the
// program itself uses, such as /etc/rc.d, then look at the result through host(), which gives the
// real place on the machine. The journal tells how a command was classed; the files tell what it
// did.
class RunnerTest : public TempRootTest {
 protected:
  // Output of a command read through Popen, and its status through Pclose.
  std::string Read(const char* cmd, int* status = nullptr) {
    // EXPECT is used here because a gtest ASSERT can only return from a void function; the null
    // test after it does the leaving.
    FILE* f = Popen(cmd, "r");
    EXPECT_NE(f, nullptr) << cmd;
    if (!f) return std::string();
    std::string out;
    char buf[256];
    // Reading goes on until fread gives 0, so output longer than the 256-byte buffer is gathered
    // whole before the stream is closed.
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // The stream is closed even when the caller wants no status. The value is compared as a plain
    // exit code (0, 1, 2, 3), not as a packed wait status.
    int st = Pclose(f);
    if (status) *status = st;
    return out;
  }
};

// One command of each class: its status and the exact journal line.
TEST_F(RunnerTest, EachClassIsJournalledWithItsTag) {
  // The 5 lets cat succeed, while the later grep for 7 finds nothing and gives status 1.
  ASSERT_TRUE(WriteHostFile(host("/root/DAIL"), "5\n"));
  // The words after the dashes select the section, here any lspci call with -n; the case below
  // calls it as /sbin/lspci, so the folder does not count in the match.
  WriteCanned("lspci", "--- -n\n00:1f.0 0600: 1597:0001\n");
  // The order of the entries matters: journal line i is compared with entry i.
  struct Case {
    const char* cmd;
    const char* tag;
    int status;
  } cases[] = {
      {"poweroff", "skipped", 0},
      {"service vsftpd restart", "skipped", 0},
      {"/sbin/hwclock --systohc --noadjfile --utc", "skipped", 0},
      {"date -s '1/2/2020 3:4:5'", "skipped", 0},
      {"/root/RAZ_WLAN", "skipped", 0},
      {"sh /cle//modif", "skipped", 0},
      {"echo just text", "skipped", 0},   // echo only counts when it writes a file
      {"/root/lecdma &", "skipped", 0},
      // Shell features this runner does not emulate: nothing of it runs.
      {"mkdir /x1; rm -rf /var", "skipped", 0},
      {"mkdir /x2 && rm -rf /var", "skipped", 0},
      {"echo $(id) >/x3", "skipped", 0},
      {"mkdir /var/ftp/HD/FolderBMP", "file", 0},
      {"echo 2 >/var/log/ret", "file", 0},
      {"rm /var/ftp/HD/missing", "file", 1},   // ran, failed like rm does
      {"cat /root/DAIL", "read", 0},
      {"less /root/DAIL |grep 7", "read", 1},   // grep found nothing
      {"/sbin/lspci -n |grep 1597", "canned", 0},
      {"cat ../../../../../../etc/hostname", "refused", 1},   // relative, out of the root
  };
  // Each command runs exactly once, in table order, and must leave exactly one journal line.
  for (const Case& c : cases) {
    EXPECT_EQ(System(c.cmd), c.status) << c.cmd;
  }
  std::vector<std::string> journal = ReadJournal();
  // This has to stop the test on a mismatch, since the loop below uses the journal's index to read
  // the table and would run past its end.
  ASSERT_EQ(journal.size(), sizeof cases / sizeof cases[0]);
  for (size_t i = 0; i < journal.size(); ++i)
    EXPECT_EQ(journal[i], std::string(cases[i].tag) + "\t" + cases[i].cmd);
  // Nothing of the skipped lines happened.
  for (const char* p : {"/x1", "/x2", "/x3"}) EXPECT_FALSE(HostFileExists(host(p))) << p;
  // The folder would be gone if the part after the semicolon or the && in the two mkdir lines had
  // run.
  EXPECT_TRUE(HostFileExists(host("/var")));
  EXPECT_TRUE(HostFileExists(host("/var/ftp/HD/FolderBMP")));
  EXPECT_EQ(ReadHostFile(host("/var/log/ret")), "2\n");
}

// The journal holds one command per line, so a line feed inside a command is written as a
// backslash and an n. A tab is kept as it is: the first tab of a line ends the tag, later ones
// belong to the command.
TEST_F(RunnerTest, JournalKeepsCommandBytesWithLineFeedsEscaped) {
  System("xset s off\nxset -dpms\t ok");
  EXPECT_EQ(ReadJournal(), std::vector<std::string>{"skipped\txset s off\\nxset -dpms\t ok"});
}

// Four threads of 50 calls must give 200 lines. The long tail of x makes a line cut or mixed with
// another show up as a wrong length, start or end.
TEST_F(RunnerTest, JournalLinesStayWholeUnderConcurrentCallers) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      // The thread number stays a single digit, which the length check below counts as 1.
      std::string cmd = "nmcli connection up wlan" + std::to_string(t) + std::string(300, 'x');
      for (int i = 0; i < 50; ++i) System(cmd.c_str());
    });
  for (std::thread& th : threads) th.join();
  std::vector<std::string> journal = ReadJournal();
  ASSERT_EQ(journal.size(), 200u);
  const std::string prefix = "skipped\tnmcli connection up wlan";
  for (const std::string& line : journal) {
    // The prefix is 32 characters, so a whole line has 32 + 1 + 300 = 333.
    ASSERT_EQ(line.size(), prefix.size() + 1 + 300) << line;
    EXPECT_EQ(line.compare(0, prefix.size(), prefix), 0) << line;
    // The search starts after the digit; finding nothing but x means no piece of another line
    // slipped in.
    EXPECT_EQ(line.find_first_not_of('x', prefix.size() + 1), std::string::npos) << line;
  }
}

TEST_F(RunnerTest, PoweroffOnlyJournals) {
  // The caller is told of success although the machine is not switched off.
  EXPECT_EQ(System("poweroff"), 0);
  EXPECT_EQ(ReadJournal(), std::vector<std::string>{"skipped\tpoweroff"});
}

TEST_F(RunnerTest, EchoWritesUnderTheRoot) {
  EXPECT_EQ(System("echo 1 >/var/log/demarok"), 0);
  EXPECT_EQ(ReadHostFile(host("/var/log/demarok")), "1\n");
  // The first append has to create the file, the second to add to it; the content is checked after
  // both.
  EXPECT_EQ(System("echo 1 >>/root/valid_cron"), 0);
  // The quotes keep the two blanks; as separate words they would be joined by one.
  EXPECT_EQ(System("echo 'two  words' >> /root/valid_cron"), 0);
  EXPECT_EQ(System("echo -n x > /root/n"), 0);
  // The doubled backslash in the C++ literal reaches echo as a backslash and a t, which -e turns
  // into a tab.
  EXPECT_EQ(System("echo -e \"a\\tb\" > /root/e"), 0);
  EXPECT_EQ(ReadHostFile(host("/root/valid_cron")), "1\ntwo  words\n");
  EXPECT_EQ(ReadHostFile(host("/root/n")), "x");
  EXPECT_EQ(ReadHostFile(host("/root/e")), "a\tb\n");
  EXPECT_TRUE(JournalHas("file", "echo 1 >/var/log/demarok"));
}

TEST_F(RunnerTest, RmGlobEmptiesOnlyTheRootFolder) {
  // The decoy sits beside the root and its path begins with the same characters, so a confinement
  // test that compared bare prefixes would let it through.
  std::string decoy = root() + "-decoy";
  ASSERT_TRUE(WriteHostFile(decoy + "/var/ftp/keep.rec", "decoy"));
  ASSERT_TRUE(WriteHostFile(host("/var/ftp/a.rec"), "a"));
  ASSERT_TRUE(WriteHostFile(host("/var/ftp/b.txt"), "b"));
  // rm -f without -r: files go, the HD folder stays (as rm does), status 1 for it.
  EXPECT_EQ(System("rm  -f /var/ftp/*"), 1);
  EXPECT_FALSE(HostFileExists(host("/var/ftp/a.rec")));
  EXPECT_FALSE(HostFileExists(host("/var/ftp/b.txt")));
  EXPECT_TRUE(HostFileExists(host("/var/ftp/HD")));
  EXPECT_EQ(ReadHostFile(decoy + "/var/ftp/keep.rec"), "decoy");
  // -Rf takes folders too.
  ASSERT_TRUE(WriteHostFile(host("/var/ftp/HD/sub/deep.rec"), "x"));
  // The pattern names the entries of HD, not HD itself, so the folder stays and, with -R, the
  // status is 0.
  EXPECT_EQ(System("rm -Rf /var/ftp/HD/*"), 0);
  EXPECT_FALSE(HostFileExists(host("/var/ftp/HD/sub")));
  EXPECT_TRUE(HostFileExists(host("/var/ftp/HD")));
  EXPECT_EQ(ReadHostFile(decoy + "/var/ftp/keep.rec"), "decoy");
  // The decoy lies outside the root and is removed here; the error code form keeps a failed
  // removal from throwing.
  std::error_code ec;
  std::filesystem::remove_all(decoy, ec);
}

TEST_F(RunnerTest, FileCommandsWorkOnSystemPaths) {
  ASSERT_TRUE(WriteHostFile(host("/root/vkr7395/zudazi/rc.local"), "start\n"));
  ASSERT_TRUE(WriteHostFile(host("/root/vkr7395/zudazi/a.conf"), "A"));
  ASSERT_TRUE(WriteHostFile(host("/root/vkr7395/zudazi/b.conf"), "B"));
  EXPECT_EQ(System("cp /root/vkr7395/zudazi/rc.local /etc/rc.d/rc.local"), 0);
  EXPECT_EQ(ReadHostFile(host("/etc/rc.d/rc.local")), "start\n");
  EXPECT_EQ(System("mkdir -p /etc/X11/xorg.conf.d"), 0);
  // The pattern gives two sources, so the target must already be a folder, hence the mkdir before
  // it.
  EXPECT_EQ(System("cp /root/vkr7395/zudazi/*.conf /etc/X11/xorg.conf.d"), 0);
  EXPECT_EQ(ReadHostFile(host("/etc/X11/xorg.conf.d/b.conf")), "B");
  EXPECT_EQ(System("cp -fp  /etc/rc.d/rc.local /cle/rc.copy"), 0);
  EXPECT_EQ(ReadHostFile(host("/cle/rc.copy")), "start\n");
  // As /cle already exists, the copy lands in /cle/X11 and not over /cle.
  EXPECT_EQ(System("cp -R /etc/X11 /cle/"), 0);
  EXPECT_EQ(ReadHostFile(host("/cle/X11/xorg.conf.d/a.conf")), "A");
  EXPECT_EQ(System("cp /etc/X11 /cle/nope"), 1);   // a folder without -r

  // The target is an existing folder, so the file goes into it under its own name; in the next mv
  // the target does not exist and becomes the new name.
  EXPECT_EQ(System("mv -f /cle/rc.copy /var/ftp/HD"), 0);
  EXPECT_EQ(ReadHostFile(host("/var/ftp/HD/rc.copy")), "start\n");
  EXPECT_EQ(System("mv /var/ftp/HD/rc.copy /var/ftp/HD/renamed"), 0);
  EXPECT_TRUE(HostFileExists(host("/var/ftp/HD/renamed")));

  // The option comes after the mode here and must still be taken as an option, not as a path.
  EXPECT_EQ(System("chmod 777 -R /etc/X11"), 0);
  struct stat st;
  ASSERT_EQ(stat(host("/etc/X11/xorg.conf.d/a.conf").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0777u);
  EXPECT_EQ(System("chmod go-wx /etc/X11/xorg.conf.d/a.conf"), 0);
  ASSERT_EQ(stat(host("/etc/X11/xorg.conf.d/a.conf").c_str(), &st), 0);
  // Taking write and execute (3) from group and others turns 0777 into 0744; the owner's 7 is
  // untouched.
  EXPECT_EQ(st.st_mode & 0777, 0744u);

  // touch -r gives the target the reference's modification time.
  struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  // The second entry is the modification time. A date in 2001 cannot come from the run itself, so
  // finding it on the new file proves it was copied.
  ASSERT_EQ(utimensat(AT_FDCWD, host("/etc/rc.d/rc.local").c_str(), old, 0), 0);
  EXPECT_EQ(System("touch -r /etc/rc.d/rc.local /cle/new"), 0);
  ASSERT_EQ(stat(host("/cle/new").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1000000000);

  EXPECT_EQ(System("rm /etc/X11/xorg.conf.d/*"), 0);
  EXPECT_FALSE(HostFileExists(host("/etc/X11/xorg.conf.d/a.conf")));
  // Doubled slashes count as one, and the pattern is still expanded after them.
  EXPECT_EQ(System("rm -fr //var//ftp//HD//ren*"), 0);
  EXPECT_FALSE(HostFileExists(host("/var/ftp/HD/renamed")));
}

TEST_F(RunnerTest, TarWithFolderActsUnderTheRoot) {
  ASSERT_TRUE(WriteHostFile(host("/src/kwrite/bin/kwrite"), "editor"));
  // With -C /src the archive stores names from kwrite downwards, so unpacking with -C / gives
  // /kwrite/bin/kwrite under the root.
  EXPECT_EQ(System("tar czf /root/vkr7395/zudazi/kwrite.gz -C /src kwrite"), 0);
  EXPECT_EQ(System("tar xzvf /root/vkr7395/zudazi/kwrite.gz  -C /"), 0);
  EXPECT_EQ(ReadHostFile(host("/kwrite/bin/kwrite")), "editor");
  int status = -1;
  std::string list = Read("tar tzvf /root/vkr7395/zudazi/kwrite.gz 2>&1", &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(list.find("kwrite/bin/kwrite"), std::string::npos) << list;
  // tar options that start other programs are refused; extraction into the working folder
  // is not done.
  EXPECT_EQ(System("tar xzf /root/vkr7395/zudazi/kwrite.gz --to-command=sh -C /"), 1);
  // Without -C the target would be the process's own working folder. This is skipped with status
  // 0, unlike the refusal above, which gives 1.
  EXPECT_EQ(System("tar xzf /root/vkr7395/zudazi/kwrite.gz"), 0);
  EXPECT_TRUE(JournalHas("refused", "tar xzf /root/vkr7395/zudazi/kwrite.gz --to-command=sh -C /"));
  EXPECT_TRUE(JournalHas("skipped", "tar xzf /root/vkr7395/zudazi/kwrite.gz"));
}

TEST_F(RunnerTest, ReadPipelinesReadUnderTheRoot) {
  // Three lines for each of two processors, six in all; the counts and line numbers in the table
  // rest on this.
  ASSERT_TRUE(WriteHostFile(host("/proc/cpuinfo"),
                            "processor\t: 0\nmodel name\t: Intel N2600\ncpu MHz\t\t: 1600.000\n"
                            "processor\t: 1\nmodel name\t: Intel N2600\ncpu MHz\t\t: 1600.000\n"));
  ASSERT_TRUE(WriteHostFile(host("/etc/hostapd.conf"), ""));
  // Only the .bak name exists, so grep -x for dnsmasq.conf must compare the whole line; a partial
  // match would wrongly find it.
  ASSERT_TRUE(WriteHostFile(host("/etc/dnsmasq.conf.bak"), ""));
  // The expected status is that of the last command in the pipeline, so a final grep that finds
  // nothing gives 1.
  struct Case {
    const char* cmd;
    const char* out;
    int status;
  } cases[] = {
      {"more /proc/cpuinfo |grep MHz", "cpu MHz\t\t: 1600.000\ncpu MHz\t\t: 1600.000\n", 0},
      {"less /proc/cpuinfo | grep -c processor", "2\n", 0},
      {"grep -i n2600 /proc/cpuinfo | head -1", "model name\t: Intel N2600\n", 0},
      {"cat /proc/cpuinfo | tail -n 1", "cpu MHz\t\t: 1600.000\n", 0},
      {"head -n 2 /proc/cpuinfo", "processor\t: 0\nmodel name\t: Intel N2600\n", 0},
      {"tail -n +6 /proc/cpuinfo", "cpu MHz\t\t: 1600.000\n", 0},
      {"wc -l /proc/cpuinfo", "6 /proc/cpuinfo\n", 0},
      {"cat /proc/cpuinfo | wc -l", "6\n", 0},
      {"ls /etc | grep -x dnsmasq.conf", "", 1},
      {"ls /etc | grep -x hostapd.conf", "hostapd.conf\n", 0},
      {"ls /etc/rc.d", "", 0},
      {"grep -v processor /proc/cpuinfo | grep -w 160", "", 1},   // whole words only
      {"grep -v processor /proc/cpuinfo | grep -w -c 1600", "2\n", 0},
      {"cat /missing", "", 1},
      {"cat /missing 2>/dev/null", "", 1},
      // A missing file is an error (status 2); the other file still answers, named.
      {"grep -e N2600 -e D525 /proc/cpuinfo /missing",
       "/proc/cpuinfo:model name\t: Intel N2600\n/proc/cpuinfo:model name\t: Intel N2600\n", 2},
  };
  for (const Case& c : cases) {
    // No case expects -1, so a status that Read failed to fill in would show.
    int status = -1;
    std::string out = Read(c.cmd, &status);
    EXPECT_EQ(out, c.out) << c.cmd;
    EXPECT_EQ(status, c.status) << c.cmd;
  }
  EXPECT_TRUE(JournalHas("read", "more /proc/cpuinfo |grep MHz"));
  // Read output can go to a file: that is a file command.
  EXPECT_EQ(System("grep N2600 /proc/cpuinfo > /var/ftp/HD/cpu.txt"), 0);
  EXPECT_EQ(ReadHostFile(host("/var/ftp/HD/cpu.txt")),
            "model name\t: Intel N2600\nmodel name\t: Intel N2600\n");
  EXPECT_TRUE(JournalHas("file", "grep N2600 /proc/cpuinfo > /var/ftp/HD/cpu.txt"));
}

// The call gives 1 when the word is in the first line of the command's output, otherwise 0. A grep
// inside the command matters because it brings the wanted line to the front.
TEST_F(RunnerTest, GrepSystemLooksAtTheFirstLineOnly) {
  const char* cmd = "less /proc/cpuinfo |grep N2600";
  EXPECT_EQ(RECUP_GREP_System(cmd, "N2600"), 0);   // no cpuinfo: no output
  ASSERT_TRUE(WriteHostFile(host("/proc/cpuinfo"), "model name\t: Intel(R) Atom(TM) CPU N2600\n"));
  EXPECT_EQ(RECUP_GREP_System(cmd, "N2600"), 1);
  ASSERT_TRUE(WriteHostFile(host("/proc/cpuinfo"), "model name\t: Intel(R) Celeron J1900\n"));
  EXPECT_EQ(RECUP_GREP_System(cmd, "N2600"), 0);
  EXPECT_EQ(RECUP_GREP_System("less /proc/cpuinfo |grep J1900", "J1900"), 1);

  ASSERT_TRUE(WriteHostFile(host("/etc/mtab"), "proc /proc\n/dev/sdb1 /cle vfat\n"));
  EXPECT_EQ(RECUP_GREP_System("less /etc/mtab", "cle"), 0);   // only on the second line
  // Only the first 1023 characters of the first line count.
  ASSERT_TRUE(WriteHostFile(host("/root/long"), std::string(1023, 'a') + "WORD\n"));
  // The word starts at index 1023, just past the part that counts.
  EXPECT_EQ(RECUP_GREP_System("cat /root/long", "WORD"), 0);
  ASSERT_TRUE(WriteHostFile(host("/root/long"), std::string(1019, 'a') + "WORD\n"));
  // 1019 + 4 = 1023, so the last letter of the word is the last character that counts.
  EXPECT_EQ(RECUP_GREP_System("cat /root/long", "WORD"), 1);
  // No canned file for sensors exists in this test, so the command yields no output to search.
  EXPECT_EQ(RECUP_GREP_System("sensors coretemp-isa-000 |grep Core ", "Core"), 0);
}

TEST_F(RunnerTest, CannedAnswersByFirstMatchingSection) {
  // Each header lists the words a command must hold, after an optional status, and the lines up to
  // the next header are the output. The bare header matches whatever is left, so it has to come
  // last: the first match wins.
  WriteCanned("lspci",
              "--- -n\n"
              "00:02.0 0300: 8086:0be1\n"
              "03:00.0 1180: 1597:0001\n"
              "--- status=3 -vv -d\n"
              "\tRegion 0: Memory at fe000000 (32-bit, non-prefetchable) [size=1M]\n"
              "---\n"
              "fallback\n");
  // A section without lines answers with empty output and just its status.
  WriteCanned("sensors", "--- status=2\n");
  int status = -1;
  // The answer stands for the whole pipeline: the grep is not applied to it, and the 8086 line
  // without 1597 comes back too.
  EXPECT_EQ(Read("/sbin/lspci -n |grep 1597", &status),
            "00:02.0 0300: 8086:0be1\n03:00.0 1180: 1597:0001\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Read("/sbin/lspci -vv -d 1597:0001 ", &status),
            "\tRegion 0: Memory at fe000000 (32-bit, non-prefetchable) [size=1M]\n");
  EXPECT_EQ(status, 3);
  EXPECT_EQ(Read("lspci -k", &status), "fallback\n");
  EXPECT_EQ(System("sensors"), 2);
  EXPECT_EQ(Read("sensors coretemp-isa-000"), "");
  // A file without a matching section does not answer: the command falls to its class.
  WriteCanned("setpci", "--- COMMAND=6\n");
  // The only section asks for the word COMMAND=6, which this command lacks.
  EXPECT_EQ(System("setpci -d  1597:0001 BASE_ADDRESS_0=FE000000"), 0);
  std::vector<std::string> j = ReadJournal();
  // Four lspci and sensors reads, one System call on sensors and the setpci call make six lines,
  // so index 5 is the last.
  ASSERT_EQ(j.size(), 6u);
  EXPECT_EQ(j[0], "canned\t/sbin/lspci -n |grep 1597");
  EXPECT_EQ(j[5], "skipped\tsetpci -d  1597:0001 BASE_ADDRESS_0=FE000000");
}

// Paths that lead out of the root refuse the whole command: status 1, nothing done.
TEST_F(RunnerTest, PathsLeadingOutOfTheRootAreRefused) {
  // The folder is a neighbour of the root with the same leading characters, standing for the
  // host's own files.
  std::string outside = root() + "-outside";
  ASSERT_TRUE(WriteHostFile(outside + "/target.txt", "untouched"));
  // The links are made directly on the host, one to a file and one to a folder, so that paths
  // which look confined resolve to a place outside.
  ASSERT_EQ(symlink((outside + "/target.txt").c_str(), host("/cle/link.txt").c_str()), 0);
  ASSERT_EQ(symlink(outside.c_str(), host("/cle/linkdir").c_str()), 0);
  ASSERT_TRUE(WriteHostFile(host("/root/src.txt"), "new"));

  // The list covers writing, reading, deleting and changing modes through a link, climbing with
  // dots, and removing the root itself.
  const char* refused[] = {
      "cp /root/src.txt /cle/link.txt",
      "cp /root/src.txt /cle/linkdir/",
      "cp /cle/link.txt /root/copy.txt",   // reading the host through a link
      "echo x > /cle/link.txt",
      "rm -rf /cle/linkdir/*",
      "chmod 000 /cle/link.txt",
      "touch /cle/linkdir/new",
      "cat /cle/link.txt",
      "cp /root/src.txt ../../../../../../tmp/escape.txt",
      "rm -rf /",
      "mv /cle/linkdir/target.txt /root/",
  };
  for (const char* cmd : refused) {
    EXPECT_EQ(System(cmd), 1) << cmd;
    EXPECT_TRUE(JournalHas("refused", cmd)) << cmd;
  }
  EXPECT_EQ(ReadHostFile(outside + "/target.txt"), "untouched");
  struct stat st;
  ASSERT_EQ(stat((outside + "/target.txt").c_str(), &st), 0);
  // A chmod that followed the link would have left the mode at 000.
  EXPECT_NE(st.st_mode & 0777, 0u);
  EXPECT_FALSE(HostFileExists(outside + "/new"));
  EXPECT_FALSE(HostFileExists(host("/root/copy.txt")));
  // Still there, so the rm of / deleted nothing before it was refused.
  EXPECT_TRUE(HostFileExists(host("/var/log")));
  // Removing the link itself stays inside the root: allowed, the target lives on.
  EXPECT_EQ(System("rm /cle/link.txt"), 0);
  EXPECT_FALSE(HostFileExists(host("/cle/link.txt")));
  EXPECT_EQ(ReadHostFile(outside + "/target.txt"), "untouched");
  EXPECT_EQ(System("rm -rf /cle/linkdir"), 0);
  EXPECT_FALSE(HostFileExists(host("/cle/linkdir")));
  EXPECT_EQ(ReadHostFile(outside + "/target.txt"), "untouched");
  std::error_code ec;
  std::filesystem::remove_all(outside, ec);
}

TEST_F(RunnerTest, WriteModePopenRunsTheCommandAndDropsInput) {
  // mkdir reads no input, yet the caller must get a stream it can write to and close as usual.
  FILE* f = Popen("mkdir /cle/fromPopen", "w");
  ASSERT_NE(f, nullptr);
  fputs("ignored\n", f);
  // The folder is looked for only after the close, so the test does not depend on whether the
  // command runs at opening or at closing.
  EXPECT_EQ(Pclose(f), 0);
  EXPECT_TRUE(HostFileExists(host("/cle/fromPopen")));
}

// Argument lists: journalled as words (quoted when a word holds a blank or a shell character)
// and answered from the canned file under a sandbox root; run without a shell with the root "/".
TEST_F(RunnerTest, ArgumentListsAreJournalledQuotedAndNeverReachAShell) {
  WriteCanned("kdialog", "--- status=1\nanswer line\n");
  std::string out;
  // The last word holds a blank, a semicolon, a command substitution and a quote, and must remain
  // one argument.
  EXPECT_EQ(SystemArgv({"kdialog", "--textinputbox", "option", "a b;$(touch x)'q"}, &out), 1);
  EXPECT_EQ(out, "answer line\n");
  // Inside single quotes a quote is written by closing them, adding an escaped quote and opening
  // them again.
  EXPECT_TRUE(JournalHas("canned", "kdialog --textinputbox option 'a b;$(touch x)'\\''q'"));
  EXPECT_EQ(SystemArgv({"evince", "/root/vkr7395/zudazi/notVKR7395eng.pdf"}), 0);
  EXPECT_TRUE(JournalHas("skipped", "evince /root/vkr7395/zudazi/notVKR7395eng.pdf"));
  // A shell would have created this file in the working folder.
  EXPECT_FALSE(std::filesystem::exists("x"));
  // An empty list has no program to name, and -1 sets it apart from an exit status.
  EXPECT_EQ(SystemArgv({}), -1);

  // With this root the programs really run on the host. Results are kept in variables and the
  // temporary root is put back before they are checked, so later steps work under it again.
  SetRootDir("/");
  std::string echo;
  const int st = SystemArgv({"echo", "a b;$(touch x)"}, &echo);
  // 127 is the shell's usual status for a command not found, given here although no shell takes
  // part.
  const int absent = SystemArgv({"vkr-no-such-program-here"});
  SetRootDir(root());
  EXPECT_EQ(st, 0);
  // The text comes back unexpanded, which shows that echo received it as one literal argument.
  EXPECT_EQ(echo, "a b;$(touch x)\n");
  EXPECT_EQ(absent, 127);
}
