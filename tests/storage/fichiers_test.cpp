// File wrappers: error codes instead of negative values, counts, the true byte count and the
// status of failed writes (full device, file-size limit, read-only descriptor, injected
// faults), the flush every 10,000,000 bytes, name cleaning and conversion, status boxes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/calllog.h"
#include "storage_fixture.h"
#include "ui/fenetres.h"
#include "ui/messages.h"
#include "ui/message_text.h"
#include "ui/page_principale.h"
#include "ui/sound.h"

namespace {

// Paths handed to the wrappers are the program's own, such as /var/ftp/HD; host() turns the same
// path into the place on the test machine where a test prepares a file or checks the result.
class FichiersTest : public StockageTest {};

TEST_F(FichiersTest, OpenCreateReadAndCloseGiveCodesNeverNegatives) {
    ASSERT_TRUE(WriteHostFile(host("/var/ftp/HD/existe.rec"), "contenu"));
    // The start value -5 is neither a valid descriptor nor 0, so the 0 checked after each failure
    // must have been stored by the wrapper itself.
    int fd = -5;

    char absent[] = "/var/ftp/HD/absent.rec";
    EXPECT_EQ(OPEN_FLOPPY(absent, O_RDONLY, &fd), ENOENT);
    EXPECT_EQ(fd, 0);

    char dossierManquant[] = "/var/ftp/HD/pas/la.rec";
    fd = -5;
    EXPECT_EQ(creatnew_Floppy(dossierManquant, 0, &fd), ENOENT);
    EXPECT_EQ(fd, 0);

    char existe[] = "/var/ftp/HD/existe.rec";
    fd = -5;
    // Creation is exclusive: an existing name gives EEXIST and the file keeps its content, so
    // callers can ask before replacing it.
    EXPECT_EQ(creatnew_Floppy(existe, 0, &fd), EEXIST);
    EXPECT_EQ(fd, 0);
    EXPECT_EQ(ReadHostFile(host("/var/ftp/HD/existe.rec")), "contenu") << "no truncation";

    // A new file: read-write, and non-blocking on the share.
    char partage[] = "/folderServer/neuf.rec";
    ASSERT_EQ(creatnew_Floppy(partage, O_WRONLY, &fd), 0);
    EXPECT_GT(fd, 0);
    EXPECT_EQ(Descripteur, fd);
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_ACCMODE, O_RDWR);
    EXPECT_NE(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(CLOSE_FLOPPY(&fd), 0);
    // The close sets the caller's variable back to 0, the value for no open file, and this is what
    // lets the second close return 0 without touching a descriptor number that may have been
    // reused.
    EXPECT_EQ(fd, 0);
    EXPECT_EQ(CLOSE_FLOPPY(&fd), 0) << "closing twice is harmless";

    // Reads: bytes counted, end of file gives count 0 and result 0; the length leaves the
    // position at 0 wherever it was.
    ASSERT_EQ(OPEN_FLOPPY(existe, O_RDONLY, &fd), 0);
    // ReadTotal adds up over successive reads, so it is zeroed here to make the 7 bytes of
    // "contenu" the exact total.
    ReadTotal = 0;
    char buf[64];
    unsigned n = 99;
    // Moving to offset 3 first makes the next two checks meaningful: the length is still 7, and
    // the relative seek by 0 reports position 0, not 3. A caller that needs its position must save
    // it before asking for the length.
    EXPECT_EQ(SEEK_FLOPPY64(fd, 3, SEEK_SET), 3);
    EXPECT_EQ(filelength64(fd), 7);
    EXPECT_EQ(SEEK_FLOPPY64(fd, 0, SEEK_CUR), 0);
    EXPECT_EQ(READ_FLOPPY(fd, buf, sizeof buf, &n), 0);
    EXPECT_EQ(n, 7u);
    EXPECT_EQ(ReadTotal, 7);
    EXPECT_EQ(READ_FLOPPY(fd, buf, sizeof buf, &n), 0);
    EXPECT_EQ(n, 0u);
    CLOSE_FLOPPY_SANS_SYNC(&fd);
    // No file is open under descriptor 1000, so the read gives EBADF; the count is also set to 0,
    // so a caller that looks only at the count sees no stale value.
    EXPECT_EQ(READ_FLOPPY(1000, buf, sizeof buf, &n), EBADF);
    EXPECT_EQ(n, 0u);
}

TEST_F(FichiersTest, CreatedNamesAreCleanedAndWrittenInUtf8) {
    // Dated names hold colons: the created file, the path and the name agree.
    char chemin[] = "/var/ftp/HD/24_03_15:10:22:33:123_F0.rec";
    int fd = 0;
    // The name is cleaned in the caller's own buffer, each colon becoming an underscore, so the
    // argument has to be a writable array and later calls with it find the file that was really
    // created.
    ASSERT_EQ(creatnew_Floppy(chemin, 0, &fd), 0);
    CLOSE_FLOPPY_SANS_SYNC(&fd);
    EXPECT_STREQ(chemin, "/var/ftp/HD/24_03_15_10_22_33_123_F0.rec");
    EXPECT_TRUE(HostFileExists(host("/var/ftp/HD/24_03_15_10_22_33_123_F0.rec")));
    EXPECT_TRUE(LeFichierExisteTil(chemin));

    // An ISO 8859-1 name reaches the disk in UTF-8 and is found again by its ISO form.
    char accent[] = "/var/ftp/HD/essai\xE9.rec";
    // Byte E9 alone is not valid UTF-8; on disk it becomes the pair C3 A9, while callers go on
    // using the one-byte form.
    ASSERT_EQ(creatnew_Floppy(accent, 0, &fd), 0);
    CLOSE_FLOPPY_SANS_SYNC(&fd);
    EXPECT_TRUE(HostFileExists(host("/var/ftp/HD/essai\xC3\xA9.rec")));
    EXPECT_TRUE(LeFichierExisteTil(accent));
    ASSERT_EQ(OPEN_FLOPPY(accent, O_RDONLY, &fd), 0);
    CLOSE_FLOPPY_SANS_SYNC(&fd);
}

TEST(FichiersNoms, CleaningAndConversionTable) {
    const struct {
        const char* name;
        char isoDos;
        const char* dos;   // after VERIF_NOM_DOS
        const char* carac; // after TEST_CARAC_FILE
    } cases[] = {
        {"/cle/r\xE9sultat\\a.rec", 0, "/cle/r-sultat-a.rec", "/cle/r\xE9sultat\\a.rec"},
        {"/cle/r\xE9sultat.rec", 1, "/cle/r\xE9sultat.rec", "/cle/r\xE9sultat.rec"},
        {"/var/ftp/HD/r\xE9s\\ul.rec", 0, "/var/ftp/HD/r\xE9s\\ul.rec", "/var/ftp/HD/r\xE9s\\ul.rec"},
        {"/cle/a\x9F\xA0.rec", 0, "/cle/a\x9F-.rec", "/cle/a\x9F\xA0.rec"},
        {"a*b:c\"d?e>f<g|h", 0, "a*b:c\"d?e>f<g|h", "a_b_c_d_e_f_g_h"},
        {"", 0, "", ""},
    };
    // The rows show that VERIF_NOM_DOS acts on the names under /cle when Valid_ISO_DOS is 0:
    // backslashes and bytes from A0 up become hyphens, 9F stays. TEST_CARAC_FILE ignores that
    // setting and puts underscores for * : " ? > < and |, leaving both kinds of slash.
    for (const auto& c : cases) {
        Valid_ISO_DOS = c.isoDos;
        char a[128], b[128];
        // Both functions rewrite their argument in place, so each gets its own copy of the name.
        std::snprintf(a, sizeof a, "%s", c.name);
        std::snprintf(b, sizeof b, "%s", c.name);
        VERIF_NOM_DOS(a);
        TEST_CARAC_FILE(b);
        EXPECT_STREQ(a, c.dos) << c.name;
        EXPECT_STREQ(b, c.carac) << c.name;
    }
    // The setting is global and this test has no fixture to restore it, so it is put back for the
    // tests that follow.
    Valid_ISO_DOS = 0;

    // Each byte from 80 up takes two bytes in UTF-8: E9 gives C3 A9 and B5 gives C2 B5, so a
    // converted name can be longer than its source.
    EXPECT_EQ(CONVERT_NOM_UTF_8("caf\xE9 \xB5s"), "caf\xC3\xA9 \xC2\xB5s");
    char iso[32];
    // The three bytes E2 82 AC form one character and give one underscore; the final C3 has no
    // continuation byte and gives another.
    CONVERT_NOM_ISO(iso, sizeof iso, "caf\xC3\xA9 \xE2\x82\xAC \xC3");
    EXPECT_STREQ(iso, "caf\xE9 _ _") << "a character outside ISO 8859-1 and a cut sequence";
    // A size of 4 leaves room for three characters and the terminating zero, so a long name is
    // cut, never written past the buffer.
    CONVERT_NOM_ISO(iso, 4, "abcdef");
    EXPECT_STREQ(iso, "abc");
    // Each conversion has its own string: two results live side by side.
    const std::string un = CONVERT_NOM_UTF_8("\xE9");
    const std::string deux = CONVERT_NOM_UTF_8("\xE8");
    EXPECT_NE(un, deux);

    EXPECT_EQ(strcmp_UPPER("test0010.rec", "TEST0010.REC"), 0);
    // With case ignored, the names first differ at the third digit, 0 against 1, so numbered names
    // sort in the order of their numbers.
    EXPECT_LT(strcmp_UPPER("TEST0003", "test0010"), 0);
}

// Writes len bytes through ECRIRE_FLOPPY on a descriptor; gives the count returned.
int64_t Ecrire(int fd, long len) {
    std::vector<char> buf(static_cast<size_t>(len), 'x');
    // ECRIRE_FLOPPY takes no descriptor: it writes to the global FichierREC, which stays set after
    // this helper returns.
    FichierREC = fd;
    // Status and byte counter are reset so that a failure from the previous case cannot be taken
    // for the result of this one.
    StatusFloppy = cStatusOK;
    CeQuonAEcrit = 0;
    return ECRIRE_FLOPPY(buf.data(), len);
}

TEST_F(FichiersTest, FailedWritesGiveTheirStatusAndNothingBeyondTheTrueCount) {
    // The medium is full.
    const int plein = open("/dev/full", O_WRONLY);
    ASSERT_GE(plein, 0);
    // The /dev/full device refuses each write with ENOSPC, which gives a full disk without filling
    // one.
    EXPECT_EQ(Ecrire(plein, 100), 0);
    EXPECT_EQ(StatusFloppy, cStatusDisquePlein);
    EXPECT_EQ(CeQuonAEcrit, 0);
    close(plein);

    // No recording file: nothing is written anywhere (descriptor 0 is not the standard input).
    EXPECT_EQ(Ecrire(0, 100), 0);
    EXPECT_EQ(StatusFloppy, cStatusErreurDisque);

    // A descriptor opened for reading: a disk error, not a full disk.
    ASSERT_TRUE(WriteHostFile(host("/var/ftp/HD/lecture.rec"), "abc"));
    const int lecture = open(host("/var/ftp/HD/lecture.rec").c_str(), O_RDONLY);
    ASSERT_GE(lecture, 0);
    EXPECT_EQ(Ecrire(lecture, 100), 0);
    EXPECT_EQ(StatusFloppy, cStatusErreurDisque);
    close(lecture);

    // Injected faults on the file: the medium refuses more, or fails.
    const struct {
        const char* name;
        int err;
        // Bytes the file accepts before the fault begins; with 1500 and a request of 4000, the
        // write is cut in its middle.
        long bytesOk;
        int64_t count;
        // The status depends on the progress made as well as on the error: EIO with nothing
        // written is a disk error, but EIO after 700 bytes is reported as a full disk.
        char status;
    } cases[] = {
        {"no space after 1500 bytes", ENOSPC, 1500, 1500, cStatusDisquePlein},
        {"quota reached at once", EDQUOT, 0, 0, cStatusDisquePlein},
        {"file too big", EFBIG, 10, 10, cStatusDisquePlein},
        {"input/output error at once", EIO, 0, 0, cStatusErreurDisque},
        {"input/output error after a part", EIO, 700, 700, cStatusDisquePlein},
    };
    int k = 0;
    for (const auto& c : cases) {
        // Rules stay active until cleared, so the previous case's rule is removed before the next
        // is added.
        ClearFaultRules();
        // A new name for each case is needed because creation refuses a file left by an earlier
        // one.
        const std::string nom = "/var/ftp/HD/faute" + std::to_string(k++) + ".rec";
        AddFaultRule(nom, FaultOp::Write, c.err, c.bytesOk);
        char chemin[64];
        std::snprintf(chemin, sizeof chemin, "%s", nom.c_str());
        int fd = 0;
        ASSERT_EQ(creatnew_Floppy(chemin, 0, &fd), 0) << c.name;
        EXPECT_EQ(Ecrire(fd, 4000), c.count) << c.name;
        EXPECT_EQ(CeQuonAEcrit, c.count) << c.name;
        EXPECT_EQ(StatusFloppy, c.status) << c.name;
        FichierREC = 0;
        CLOSE_FLOPPY_SANS_SYNC(&fd);
        // The size on disk is compared as well, which proves that the returned count is what the
        // file holds and not just what was asked.
        EXPECT_EQ(static_cast<int64_t>(std::filesystem::file_size(host(nom.c_str()))), c.count) << c.name;
    }
}

// A process whose files may not grow beyond 1,000 bytes writes 4,000: the write stops at the
// limit, the count is what reached the file and the status says the disk is full.
TEST_F(FichiersTest, FileSizeLimitStopsTheWriteAtTheTrueCount) {
    char chemin[] = "/var/ftp/HD/limite.rec";
    int fd = 0;
    ASSERT_EQ(creatnew_Floppy(chemin, 0, &fd), 0);
    int tube[2];
    ASSERT_EQ(pipe(tube), 0);
    // The limit applies to a whole process and a lowered hard limit cannot normally be raised
    // again, so a child takes it. The child inherits the open descriptor, and the parent can check
    // the file afterwards.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(tube[0]);
        // The default action of SIGXFSZ ends the process; once ignored, a write at the limit fails
        // with EFBIG and the wrapper can report it.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim = {1000, 1000};
        setrlimit(RLIMIT_FSIZE, &lim);
        const int64_t n = Ecrire(fd, 4000);
        // The child changes its own copy of the globals, so the status has to travel through the
        // pipe along with the count.
        const long long res[2] = {static_cast<long long>(n), StatusFloppy};
        const ssize_t w = write(tube[1], res, sizeof res);
        // Leaving by _exit skips the exit handlers and the flush of output buffers copied from the
        // parent, and keeps the child from running the remaining tests.
        _exit(w == sizeof res ? 0 : 1);
    }
    // The parent must drop its writing end: otherwise, if the child died before answering, the
    // read would wait forever instead of meeting the end of the pipe.
    close(tube[1]);
    long long res[2] = {-1, -1};
    ASSERT_EQ(read(tube[0], res, sizeof res), static_cast<ssize_t>(sizeof res));
    close(tube[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    EXPECT_EQ(res[0], 1000);
    EXPECT_EQ(res[1], cStatusDisquePlein);
    CLOSE_FLOPPY_SANS_SYNC(&fd);
    EXPECT_EQ(std::filesystem::file_size(host("/var/ftp/HD/limite.rec")), 1000u);
}

TEST_F(FichiersTest, FlushAfterEveryTenMillionBytesRequested) {
    SetSyncEnabled(false);  // counted, not done
    char chemin[] = "/var/ftp/HD/gros.rec";
    int fd = 0;
    ASSERT_EQ(creatnew_Floppy(chemin, 0, &fd), 0);
    FichierREC = fd;
    StatusFloppy = cStatusOK;
    std::vector<char> buf(10000000, 'a');
    // The counter is not assumed to start at 0, so the checks use differences from this value.
    const long base = SyncCount();
    // Reaching exactly 10,000,000 already triggers the flush.
    EXPECT_EQ(ECRIRE_FLOPPY(buf.data(), 10000000), 10000000);
    EXPECT_EQ(SyncCount() - base, 1);
    EXPECT_EQ(ECRIRE_FLOPPY(buf.data(), 10000000), 10000000);
    EXPECT_EQ(SyncCount() - base, 2);
    EXPECT_EQ(ECRIRE_FLOPPY(buf.data(), 5000000), 5000000);
    EXPECT_EQ(SyncCount() - base, 2);
    // This counter holds the bytes since the last flush: it restarted after each of the two large
    // writes, so only the last 5,000,000 remain.
    EXPECT_EQ(NomBreQuiaEteSauver, 5000000u);
    EXPECT_EQ(DemandeSync.load(), 0);
    FichierREC = 0;
    EXPECT_EQ(CLOSE_FLOPPY(&fd), 0);
    EXPECT_EQ(SyncCount() - base, 3) << "a close flushes";
    EXPECT_EQ(std::filesystem::file_size(host("/var/ftp/HD/gros.rec")), 25000000u);
}

TEST_F(FichiersTest, StatusTextsAndBoxesOfEachCode) {
    const struct {
        char code;
        const char* line;        // status-line text, null for none
        const tTabMessage* box;  // message box, null for none
    } cases[] = {
        {0, nullptr, nullptr},
        {1, nullptr, nullptr},
        {2, "Write Protect", &Tab_DisqueProtege},
        {3, "Disk Error", &Tab_ErreurFile},
        {4, "File already exist", &Tab_FichierExiste},
        {5, "Name error", &Tab_FichierNomFaux},
        {6, "Full File", &Tab_FichierPlein},
        {7, "Disk Full", &Tab_DisquePlein},
        {9, "Disk Full", nullptr},
    };
    for (const auto& c : cases) {
        const tMessage* m = MES_ERROR_FILE(c.code);
        if (c.line == nullptr)
            EXPECT_EQ(m, nullptr) << int(c.code);
        else
            EXPECT_STREQ(POS_MESS(m), c.line) << int(c.code);
        // Cleared first, so that a code without a box is seen to leave the pointer untouched; code
        // 9 is such a case, with the same line text as 7 but no box.
        TabMessage = nullptr;
        TAB_ERROR_FILE(c.code);
        EXPECT_EQ(TabMessage, c.box) << int(c.code);
    }
    EXPECT_EQ(Tab_DisquePlein.NombreDeLigne, 4);
    EXPECT_STREQ(POS_MESS_C(Tab_DisquePlein.Message, 1), "the hard disk is full");
    EXPECT_STREQ(POS_MESS_C(Tab_FichierExiste.Message, 1), "Replace ?");

    // The error window returns to the mode page and asks for the error sound.
    StatusFloppy = cStatusDisquePlein;
    TypeSon = 0;
    // The call log and the sound request are cleared so that the checks below count only what
    // AFF_ERREUR_FICHIER does.
    ClearCalls();
    AFF_ERREUR_FICHIER();
    EXPECT_EQ(TabMessage, &Tab_DisquePlein);
    EXPECT_EQ(Fonc_Return, &T_MODE);
    EXPECT_EQ(CallCount("FENETRE_CENTRE"), 1);
    EXPECT_EQ(TypeSon.load(), 4);
}

// Creating a recording on each kind of bad medium or name: its status, its box, and nothing
// lost or created.
TEST_F(FichiersTest, CreationFailuresGiveTheirStatusAndBox) {
    ASSERT_TRUE(WriteHostFile(host("/var/ftp/HD/EXISTE01.rec"), "garde"));
    // The rule gives only the beginning of the name REFUS001.rec used below, and that is enough
    // for it to match.
    AddFaultRule("/var/ftp/HD/REFUS", FaultOp::Create, EACCES);
    const struct {
        const char* name;
        char disk;
        long long free;   // free bytes of the internal disk
        const char* path;
        char status;
        const tTabMessage* box;
        const char* text;
    } cases[] = {
        {"created", 1, 1000000, "/var/ftp/HD/NOUVEAU1.rec", cStatusOK, nullptr, nullptr},
        {"absent medium", 0, 1000000, "/var/ftp/HD/ABSENT01.rec", cStatusErreurDisque,
         &Tab_ErreurFile, "Disk Error"},
        {"full medium", 1, 0, "/var/ftp/HD/PLEIN001.rec", cStatusDisquePlein, &Tab_DisquePlein,
         "Disk Full"},
        {"existing name", 1, 1000000, "/var/ftp/HD/EXISTE01.rec", cStatusExiste,
         &Tab_FichierExiste, "File already exist"},
        {"missing folder", 1, 1000000, "/var/ftp/HD/absent/X.rec", cStatusNomFaux,
         &Tab_FichierNomFaux, "Name error"},
        {"refused", 1, 1000000, "/var/ftp/HD/REFUS001.rec", cStatusErreurDisque, &Tab_ErreurFile,
         "Disk Error"},
    };
    Config.AppelDriveRECTempsReel = 0;
    for (const auto& c : cases) {
        PresenceDD = c.disk;
        SetFreeSpaceOverride("/var/ftp/HD", c.free);
        // OUVERTURE_FICHIER takes its path from this global and leaves its results in others:
        // StatusFloppy, EspaceLibre and FichierREC.
        std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "%s", c.path);
        FichierREC = 0;
        OUVERTURE_FICHIER(1);
        EXPECT_EQ(StatusFloppy, c.status) << c.name;
        // Without the disk the free space is -1, even though the override offers 1,000,000 bytes;
        // -1 therefore means unknown, distinct from the 0 of a full disk.
        EXPECT_EQ(EspaceLibre.load(), c.disk ? c.free : -1) << c.name;
        EXPECT_EQ(FichierREC != 0, c.status == cStatusOK) << c.name;
        // The existing-name case also expects a file, the one prepared at the start; the other
        // failures must leave none behind.
        EXPECT_EQ(HostFileExists(host(c.path)), c.status == cStatusOK || c.status == cStatusExiste)
            << c.name;
        TabMessage = nullptr;
        TAB_ERROR_FILE(StatusFloppy);
        EXPECT_EQ(TabMessage, c.box) << c.name;
        if (c.text != nullptr) { EXPECT_STREQ(POS_MESS(MES_ERROR_FILE(StatusFloppy)), c.text) << c.name; }
        // Failed cases come here too, with FichierREC at 0, so the close has to accept that value.
        CLOSE_FLOPPY_SANS_SYNC(&FichierREC);
    }
    EXPECT_EQ(ReadHostFile(host("/var/ftp/HD/EXISTE01.rec")), "garde");
}

TEST(FichiersTailles, SizeTexts) {
    const struct {
        int64_t count;
        const char* text;
    } cases[] = {{500, "0.500 k"}, {999999, "999.999 k"}, {1000000, "1.000 M"},
                 {2500000000LL, "2.500 G"}, {1000000000, "1000.000 M"}, {0, "0.000 k"}};
    // Units are decimal with three decimals. 1,000,000 already reads as 1.000 M, whereas
    // 1,000,000,000 still reads as 1000.000 M, so the change to G comes above that value.
    for (const auto& c : cases) {
        char t[32];
        ECR_LONGUEUR_FICHIER(t, c.count);
        EXPECT_STREQ(t, c.text) << c.count;
    }
}

}  // namespace
