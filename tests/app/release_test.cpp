// Software update from an archive: the checksum of the program file, the choice between a kernel
// patch and a release, the listing and the extraction with GNU tar under the root (journal,
// "modif" script, damaged and hostile archives), and the option text edit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/options.h"
#include "core/option_vars.h"
#include "app/release.h"
#include "platform/calllog.h"
#include "platform/clock.h"
#include "storage/services.h"
#include "support/temproot.h"

namespace fs = std::filesystem;

namespace {

// Drives a software update end to end on a temporary root: a test plants gzip tar archives, lets
// TESTER_SI_RELEASE choose and check one, then has VALID_RELEASE_PRG install it. The argument of
// the first call selects the folder, 1 for /cle and 0 for /var/ftp/HD, and its choice is left in
// globals, so the install must follow a successful check. Results are read back from the files
// under the root, the command journal and the call log.
class ReleaseTest : public TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        // On the manual clock a sleep is recorded instead of waited for, which lets a test measure
        // the 3 s message without taking 3 s.
        InstallManualClock(0, 1718452800LL * 1000000);
        fs::create_directories(host("/cle"));
        fs::create_directories(host("/var/ftp/HD"));
        ClearCalls();
    }
    // A gzip tar made by GNU tar of the files (relative to a scratch folder) into host path.
    void Archive(const std::string& cible, const std::vector<std::pair<std::string, std::string>>& fichiers) {
        // The scratch folder lies beside the root, so the source files cannot be mistaken for
        // extracted ones; it carries the root's own name to keep different roots apart.
        const std::string tmp = root() + "/../" + fs::path(root()).filename().string() + "-src";
        fs::remove_all(tmp);
        std::string membres;
        for (const auto& [nom, contenu] : fichiers) {
            fs::create_directories(fs::path(tmp + "/" + nom).parent_path());
            WriteHostFile(tmp + "/" + nom, contenu);
            // Members keep the order of the vector. The damaged-archive test relies on this to put
            // a small file after a big one.
            membres += " '" + nom + "'";
        }
        const std::string cmd = "tar czf '" + cible + "' -C '" + tmp + "'" + membres;
        // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        fs::remove_all(tmp);
    }
    std::string Journal() { return ReadHostFile(host("/var/log/commands.log")); }
    // Plants the canned kernel name that decides between patch and release.
    void Noyau(const char* r) {
        fs::create_directories(root() + "/platform/canned");
        WriteHostFile(root() + "/platform/canned/uname-r", std::string(r) + "\n");
    }
};

TEST_F(ReleaseTest, ChecksumIsTheByteSumModulo65536) {
    std::string data(25000, '\0');
    uint32_t somme = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>((i * 7 + 3) & 0xFF);
        // Bytes above 127 must be added as positive values. The 97 full cycles of 256 bytes alone
        // add 3,166,080, far beyond 65536, so the modulo really matters.
        somme += static_cast<unsigned char>(data[i]);
    }
    WriteHostFile(host("/root/NEWVKR"), data);
    EXPECT_EQ(CHECKSUM_EXE("/root/NEWVKR"), somme % 65536);
    EXPECT_EQ(CHECKSUM_EXE("/root/absent"), 0);
}

TEST_F(ReleaseTest, PatchOnlyForItsKernelThenTheLatestRelease) {
    Archive(host("/cle/patc1.tar.gz"), {{"a.txt", "patch"}});
    Archive(host("/cle/Rele1.tar.gz"), {{"a.txt", "one"}});
    Archive(host("/cle/Rele2.tar.gz"), {{"a.txt", "two"}});
    fs::create_directories(host("/cle/Rele_dir"));   // a folder named like an archive
    const struct {
        const char* noyau;
        const char* nom;
        char patch;
    } cas[] = {{"3.10.7-x", "patc1.tar.gz", 1}, {"3.10.0-x", "Rele2.tar.gz", 0}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.noyau);
        Noyau(c.noyau);
        // Without this, the sleeps of the first case would be added to the total of the second.
        ClearManualSleeps();
        EXPECT_EQ(TESTER_SI_RELEASE(1), 0);
        EXPECT_STREQ(NomFichierCourantAvecDrive, c.nom);
        EXPECT_EQ(OnDoitPatcherLeNoyau, c.patch);
        // "Patch not necessary" stays 3 s before the release is offered.
        int64_t attente = 0;
        for (int64_t s : ManualSleeps()) attente += s;
        EXPECT_EQ(attente, c.patch ? 0 : 3000000);
    }
    fs::remove(host("/cle/patc1.tar.gz"));
    fs::remove(host("/cle/Rele1.tar.gz"));
    fs::remove(host("/cle/Rele2.tar.gz"));
    // With the kernel still 3.10.0-x, 1 means that nothing can be offered, unlike 3 for a damaged
    // archive.
    EXPECT_EQ(TESTER_SI_RELEASE(1), 1);   // only the folder is left
}

TEST_F(ReleaseTest, UpdateUnpacksUnderTheRootRunsModifOnceAndReappliesTheTimeZone) {
    Archive(host("/var/ftp/HD/Rele_2026.tar.gz"), {{"root/vkr7395/nouveau.txt", "new"}, {"modif", "echo hi\n"}});
    ASSERT_EQ(TESTER_SI_RELEASE(0), 0);
    EXPECT_STREQ(NomFichierCourantAvecDrive, "Rele_2026.tar.gz");
    EXPECT_EQ(VALID_RELEASE_PRG(0), 1);
    EXPECT_EQ(ReadHostFile(host("/root/vkr7395/nouveau.txt")), "new");
    EXPECT_FALSE(HostFileExists(host("/modif")));
    const std::string j = Journal();
    EXPECT_NE(j.find("killall lecdma"), std::string::npos) << j;
    EXPECT_NE(j.find("sh /modif"), std::string::npos) << j;
    EXPECT_EQ(CallCount("CHANGER_TIMEZONE"), 1);
}

TEST_F(ReleaseTest, DamagedOrHostileArchivesInstallNothingOutsideTheRoot) {
    Archive(host("/cle/Rele9.tar.gz"), {{"root/gros.bin", std::string(20000, 'x')}, {"root/b.txt", "b"}});
    const std::string entier = ReadHostFile(host("/cle/Rele9.tar.gz"));
    // Half of a gzip stream has lost its end, so the archive cannot be read through even though
    // its name still matches.
    WriteHostFile(host("/cle/Rele9.tar.gz"), entier.substr(0, entier.size() / 2));
    Noyau("3.10.0-x");
    EXPECT_EQ(TESTER_SI_RELEASE(1), 3);
    EXPECT_FALSE(HostFileExists(host("/root/b.txt")));

    // Members climbing out of the root and an absolute symbolic link (made by Python's tarfile).
    const std::string dehors = root() + "-outside";   // the link's target, beside the root
    // The target must exist, otherwise a write through the link would fail for lack of a folder
    // and the last check would prove nothing.
    fs::create_directories(dehors);
    const std::string script =
        "import io, tarfile, sys\n"
        "t = tarfile.open(sys.argv[1], 'w:gz')\n"
        "def f(n, d):\n"
        "    i = tarfile.TarInfo(n); i.size = len(d); t.addfile(i, io.BytesIO(d))\n"
        "f('../../escape', b'x')\n"
        "l = tarfile.TarInfo('lien'); l.type = tarfile.SYMTYPE; l.linkname = sys.argv[2]; t.addfile(l)\n"
        "f('lien/pwned', b'y')\n"
        "t.close()\n";
    WriteHostFile(root() + "/../mk.py", script);
    fs::remove(host("/cle/Rele9.tar.gz"));
    const std::string cmd = "/usr/bin/python3 '" + root() + "/../mk.py' '" + host("/cle/Rele9.tar.gz") + "' '" + dehors + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    fs::remove(root() + "/../mk.py");
    // The archive is well formed, so the check accepts it; staying inside the root is up to the
    // extraction.
    ASSERT_EQ(TESTER_SI_RELEASE(1), 0);
    VALID_RELEASE_PRG(0);
    // Two places are checked because ../../escape ends in the grandparent when unpacked at the
    // root, but in the parent when unpacked one folder deeper.
    EXPECT_FALSE(fs::exists(fs::path(root()).parent_path() / "escape"));
    EXPECT_FALSE(fs::exists(fs::path(root()).parent_path().parent_path() / "escape"));
    EXPECT_FALSE(fs::exists(fs::path(dehors) / "pwned"));
    fs::remove_all(dehors);
}

}  // namespace
