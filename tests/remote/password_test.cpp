// The access password check: the in-process digest agrees with coreutils sha1sum over the same
// bytes (the password and a line feed), a missing or short reference fails, and hostile texts
// run nothing and write nothing; a failed attempt holds the next commands for a wait that doubles
// at each failure in a row.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "remote/password.h"
#include "remote/var_itf.h"
#include "remote_fixture.h"
#include "support/canned.h"

namespace {

// sha1sum of a file holding the text and a line feed (the host's coreutils, on a temp file).
std::string Sha1sum(const std::string& dossier, const std::string& texte) {
    const std::string chemin = dossier + "/sha1sum-entree";
    WriteHostFile(chemin, texte + "\n");
    FILE* p = popen(("/usr/bin/sha1sum '" + chemin + "'").c_str(), "r");
    if (p == nullptr) return "";
    char ligne[256] = {};
    const bool lu = fgets(ligne, sizeof ligne, p) != nullptr;
    pclose(p);
    return lu ? std::string(ligne, 40) : "";
}

class RemotePassword : public RemoteTest {};

TEST_F(RemotePassword, DigestAgreesWithSha1sum) {
    for (const char* texte : {"secret", "", "abc123XYZ", "a b", "$(touch PWNED)", "'\";|&"}) {
        char calcul[41];
        CALCUL_SHA1_LIGNE(texte, calcul);
        EXPECT_EQ(std::string(calcul), Sha1sum(root(), texte)) << texte;
    }
}

TEST_F(RemotePassword, ComparesWithTheReferenceLine) {
    snprintf(BufferNom, sizeof BufferNom, "secret");
    EXPECT_NE(TEST_PASSWORD(), 0);   // no reference yet
    WriteHostFile(host("/root/passvnc2"), Sha1sum(root(), "secret") + "  /root/passvnc1\n");
    EXPECT_EQ(TEST_PASSWORD(), 0);
    for (const char* faux : {"Secret", "secret ", "wrong", ""}) {
        snprintf(BufferNom, sizeof BufferNom, "%s", faux);
        EXPECT_NE(TEST_PASSWORD(), 0) << faux;
    }
    WriteHostFile(host("/root/passvnc2"), Sha1sum(root(), "secret").substr(0, 39));
    snprintf(BufferNom, sizeof BufferNom, "secret");
    EXPECT_NE(TEST_PASSWORD(), 0);
}

TEST_F(RemotePassword, HostileTextsRunNothing) {
    WriteHostFile(host("/root/passvnc2"), Sha1sum(root(), "secret") + "  /root/passvnc1\n");
    ModeRemote = 0;
    Executer("*PASSW '$(touch PWNED)'\n");
    FinAttentePassw = 0;   // the wait after the failure has passed
    Executer("*PASSW '`touch PWNED`;echo x >/root/passvnc1'\n");
    EXPECT_EQ(ModeRemote.load(), 0);
    EXPECT_FALSE(HostFileExists(root() + "/PWNED"));
    EXPECT_FALSE(HostFileExists("PWNED"));
    EXPECT_FALSE(HostFileExists(host("/root/passvnc1")));
    EXPECT_TRUE(ReadJournal().empty());
    // Held by the wait after a failure, then taken once it has passed.
    Executer("*PASSW 'wrong'\n");
    EXPECT_TRUE(ATTENTE_PASSW());
    Executer("*PASSW 'secret'\n", 10);
    EXPECT_EQ(ModeRemote.load(), 0);
    FinAttentePassw = 0;
    Executer("");
    EXPECT_EQ(ModeRemote.load(), 1);
    EXPECT_EQ(EchecsPassw.load(), 0);
    EXPECT_EQ(Question("*PASSW ?\n"), " 'OK'\n");
}

// The wait after the n-th failed attempt in a row: doubled each time from 0.5 s, at most 16 s.
TEST_F(RemotePassword, WaitAfterAFailureDoublesUpToSixteenSeconds) {
    const int64_t attendu[] = {0, 500000, 1000000, 2000000, 4000000, 8000000, 16000000, 16000000};
    for (int n = 0; n < 8; ++n) EXPECT_EQ(DELAI_ECHEC_PASSW(n), attendu[n]) << n;
    EXPECT_EQ(DELAI_ECHEC_PASSW(1000), 16000000);
}

}  // namespace
