// The transport thread over loopback, with the main-loop side pumped by the test: a client is
// answered, a second client replaces the first (whose connection is closed), and a client that
// shuts its side down is closed in turn; line ends and acquisition commands from a client; a
// client in local mode, whichever way it came there, is still read and takes the control back
// with *REM; failed passwords hold the client's input for a growing wait.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "acquisition/etat_partage.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "display/memoire_fenetre.h"
#include "app/ticks.h"
#include "platform/clock.h"
#include "remote/blocs.h"
#include "remote/var_itf.h"
#include "remote_fixture.h"
#include "support/recorder.h"

namespace {

class RemoteTcpip : public RemoteTest {
 protected:
    void SetUp() override {
        RemoteTest::SetUp();
        ModeRemote = 0;
        Prologix = 0;
        MaSocket = FreeTcpPort();
        LANCER_TACHE_TCPIP_SEULE();
    }
    void TearDown() override {
        ARRET_TACHE_TCPIP_SEULE();
        RemoteTest::TearDown();
    }

    int Connecter() {
        for (int essai = 0; essai < 200; ++essai) {
            const int s = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a = {};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<uint16_t>(MaSocket));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return s;
            close(s);
            usleep(20000);
        }
        return -1;
    }

    // Sends `octets` and pumps the main-loop side until the transport has read them and the
    // parser has taken them (`reste`: bytes of an incomplete command left in the ring).
    void Traiter(int s, const char* octets, int reste = 0) {
        const int avant = pEcrBufRecep.load();
        const int n = static_cast<int>(strlen(octets));
        ASSERT_EQ(send(s, octets, n, 0), n);
        for (int i = 0; i < 2000; ++i) {
            TRAIT_MESSAGE_INTERF();
            APPEL_PROC_REMOTE();
            if (pEcrBufRecep.load() == avant + n && pLecBufRecep.load() == avant + n - reste &&
                NbMessageInterf.load() == 0)
                return;
            poll(nullptr, 0, 5);
        }
        ADD_FAILURE() << "not parsed: " << octets;
    }

    // Pumps the main-loop side until the client has a whole line (or the peer closed: "EOF").
    std::string Lire(int s, int ms = 3000) {
        std::string recu;
        for (int t = 0; t < ms; t += 5) {
            TRAIT_MESSAGE_INTERF();
            APPEL_PROC_REMOTE();
            pollfd p = {s, POLLIN, 0};
            if (poll(&p, 1, 5) == 1) {
                char c[256];
                const ssize_t n = recv(s, c, sizeof c, 0);
                if (n <= 0) return recu.empty() ? "EOF" : recu;
                recu.append(c, static_cast<size_t>(n));
                if (recu.back() == '\n') return recu;
            }
        }
        return recu;
    }
};

TEST_F(RemoteTcpip, ClientsAreAnsweredReplacedAndClosed) {
    const int a = Connecter();
    ASSERT_GE(a, 0);
    ASSERT_EQ(send(a, "*ESE 5;*ESE?\n", 13, 0), 13);
    EXPECT_EQ(Lire(a), "   5\n");
    EXPECT_EQ(ModeRemote.load(), 1);
    // A second client: the first connection is closed, the second is answered.
    const int b = Connecter();
    ASSERT_GE(b, 0);
    ASSERT_EQ(send(b, "*ESE?\n", 6, 0), 6);
    EXPECT_EQ(Lire(b), "   5\n");
    EXPECT_EQ(Lire(a, 1000), "EOF");
    close(a);
    // A client that ends its side is closed by the recorder.
    shutdown(b, SHUT_WR);
    EXPECT_EQ(Lire(b, 2000), "EOF");
    close(b);
}

// LF, CR and CR LF line ends from a client: a message ended by CR alone reaches the parser at
// once (CR is part of its header there, so it is a command error), a CR LF pair gives one error
// only, and the second count of the pair, with nothing left to read, does nothing.
TEST_F(RemoteTcpip, LineEndsLfCrAndCrLf) {
    const int a = Connecter();
    ASSERT_GE(a, 0);
    ASSERT_EQ(send(a, "*ESE 5\n*ESE?\n", 14, 0), 14);
    EXPECT_EQ(Lire(a), "   5\n");
    auto Traite = [&](const char* octets, int reste = 0) { Traiter(a, octets, reste); };
    const std::string erreur = "  32\n";
    const std::string rien = "   0\n";
    Traite("*ESE?\r");
    ASSERT_EQ(send(a, "*ESR?\n", 6, 0), 6);
    EXPECT_EQ(Lire(a), erreur);
    Traite("*ESE?\r\n");
    ASSERT_EQ(send(a, "*ESR?\n", 6, 0), 6);
    EXPECT_EQ(Lire(a), erreur);
    ASSERT_EQ(send(a, "*ESR?\n", 6, 0), 6);
    EXPECT_EQ(Lire(a), rien);
    // A CR LF pair followed by the start of the next command: that command waits for its end.
    Traite("*ESE?\r\n*ES", 3);
    ASSERT_EQ(send(a, "E?\n", 3, 0), 3);
    EXPECT_EQ(Lire(a), "   5\n");
    ASSERT_EQ(send(a, "*ESR?\n", 6, 0), 6);
    EXPECT_EQ(Lire(a), erreur);
    close(a);
}

// Acquisition commands from a socket client: OUTBloc picks the memory view's bank and its window
// and reads them back; a file recording is a memory mode for the stop conditions, so a length
// stop is refused with error 3 and STOP ? answers AUTO.
TEST_F(RemoteTcpip, MemoryViewAndStopConditionsFromAClient) {
    const int a = Connecter();
    ASSERT_GE(a, 0);
    DerniereBanque = 7;   // a memory of eight banks
    ASSERT_EQ(send(a, "OUTBLOC 3,25,50\nOUTBLOC ?\n", 26, 0), 26);
    EXPECT_EQ(Lire(a), ":OUTBLOC   3,+2.500E+01,+5.000E+01\n");
    EXPECT_EQ(NbBanqueSortie, 2);
    EXPECT_DOUBLE_EQ(Origine_Fenetre, 0.25 * cMaxFenetre);
    EXPECT_DOUBLE_EQ(Duree_Fenetre, 0.5 * cMaxFenetre);
    Config.ModeAcqui = 1;
    Config.ModeFichier = 1;
    Traiter(a, "STOP:LENGTH 9\n");
    EXPECT_EQ(Erreur_Itf, 3);
    ASSERT_EQ(send(a, "STOP ?\n", 7, 0), 7);
    EXPECT_EQ(Lire(a), ":STOP:AUTO\n");
    close(a);
}

// The three ways to local mode: *LOC, the "Local" key (its action) and an upload cut by its
// time-out. The client is still read: its common commands are answered, its commands with
// arguments (queries included) are read and ignored, and *REM, sent in a read of its own, gives
// it the control back. Each command goes in a read of its own.
TEST_F(RemoteTcpip, ALocalClientIsReadAndTakesTheControlBackWithRem) {
    enum { cLoc, cToucheLocal, cEnvoiCoupe };
    for (const int chemin : {cLoc, cToucheLocal, cEnvoiCoupe}) {
        SCOPED_TRACE(chemin);
        Config.ModeAcqui = 0;
        const int a = Connecter();
        ASSERT_GE(a, 0);
        ASSERT_EQ(send(a, "MODE ?\n", 7, 0), 7);
        ASSERT_EQ(Lire(a), ":MODE DIRect\n");
        if (chemin == cLoc) {
            Traiter(a, "*LOC\n");
        } else if (chemin == cToucheLocal) {
            RECEP_LOC();
        } else {
            // A set-up block announced whole (74606 bytes) of which 100 come.
            std::string envoi = "SENDSETUP ";
            const uint32_t l = cLongBlocSetup;
            for (int i = 0; i < 4; ++i) envoi += static_cast<char>((l >> (8 * i)) & 0xFF);
            envoi += std::string(2 + 100, 'x');
            const int avant = pEcrBufRecep.load();
            ASSERT_EQ(send(a, envoi.data(), envoi.size(), 0), static_cast<ssize_t>(envoi.size()));
            for (int i = 0; i < 2000 && !(TypeRecevoir != 0 && pEcrBufRecep.load() == avant + static_cast<int>(envoi.size())); ++i) {
                TRAIT_MESSAGE_INTERF();
                poll(nullptr, 0, 5);
            }
            ASSERT_NE(TypeRecevoir, 0);
            AttenteTCPIP = 0;   // the upload's time-out has run out
            for (int i = 0; i < 100 && TypeRecevoir != 0; ++i) TRAIT_MESSAGE_INTERF();
            ASSERT_EQ(TypeRecevoir, 0);
            EXPECT_EQ(Erreur_Itf, 19);
        }
        EXPECT_EQ(ModeRemote.load(), 0);
        // Local mode: read and ignored, no reply to the query; the identity is answered (it
        // comes first, so the query before it made no reply).
        Traiter(a, "MODE MEMORY\n");
        Traiter(a, "MODE ?\n");
        ASSERT_EQ(send(a, "*IDN?\n", 6, 0), 6);
        EXPECT_NE(Lire(a).find(" (N:"), std::string::npos);
        EXPECT_EQ(ModeRemote.load(), 0);   // reading does not end local mode
        EXPECT_EQ(Config.ModeAcqui, 0);
        Traiter(a, "*REM\n");
        EXPECT_EQ(ModeRemote.load(), 1);
        ASSERT_EQ(send(a, "MODE ?\n", 7, 0), 7);
        EXPECT_EQ(Lire(a), ":MODE DIRect\n");
        ASSERT_EQ(send(a, "MODE MEMORY\n", 12, 0), 12);
        ASSERT_EQ(send(a, "MODE ?\n", 7, 0), 7);
        EXPECT_EQ(Lire(a), ":MODE MEMory\n");
        close(a);
    }
}

// Failed password attempts hold the connection's input for a wait that doubles at each failure in
// a row (0.5, 1, 2 s ...): three wrong passwords and a query in one write are answered in order,
// not before the three waits have passed; a right password is then taken and clears the count.
TEST_F(RemoteTcpip, FailedPasswordsHoldTheInputForAGrowingWait) {
    ValidPassw = 1;
    WriteHostFile(host("/root/passvnc2"), "fc683cd9ed1990ca2ea10b84e5e6fba048c24929  /root/passvnc1\n");   // "secret" and LF
    const int a = Connecter();
    ASSERT_GE(a, 0);
    const int64_t debut = MonoMicros();
    const char essais[] = "*PASSW 'a'\n*PASSW 'b'\n*PASSW 'c'\n*PASSW ?\n";
    ASSERT_EQ(send(a, essais, sizeof essais - 1, 0), static_cast<ssize_t>(sizeof essais - 1));
    EXPECT_EQ(Lire(a, 30000), " 'Error'\n");
    EXPECT_GE(MonoMicros() - debut, 3500000);
    EXPECT_EQ(EchecsPassw.load(), 3);
    ASSERT_EQ(send(a, "*PASSW 'secret'\n*PASSW ?\n", 25, 0), 25);
    EXPECT_EQ(Lire(a, 30000), " 'OK'\n");
    EXPECT_EQ(EchecsPassw.load(), 0);
    EXPECT_EQ(ModeRemote.load(), 1);
    close(a);
}

}  // namespace
