// The transport's hand-over functions over one read buffer: message counting (LF, ';' and CR,
// upload headers ended by a blank) and its independence of how the bytes are split into reads,
// the free-space limit of the receive ring and its overflow, the
// reply with its line feed, a binary block sent with the reply that carries it, and the reset of a
// new connection.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/option_vars.h"
#include "app/ticks.h"
#include "platform/clock.h"
#include "core/varconf.h"
#include "remote/blocs.h"
#include "remote/table_itf.h"
#include "remote/var_itf.h"
#include "remote_fixture.h"

namespace {

class RemoteTransport : public RemoteTest {};

TEST_F(RemoteTransport, CountsMessageEnds) {
    std::string binaire(5001, 'A');
    binaire[100] = '\0';
    binaire[200] = '\n';
    binaire[300] = '\n';
    std::string texte5001(5001, 'A');
    texte5001[10] = '\n';
    texte5001[20] = ';';
    std::string texte5000(5000, 'A');
    texte5000[10] = '\n';
    texte5000[4999] = '\n';
    std::string court(300, '\0');
    court[0] = '\n';
    struct Cas {
        const char* nom;
        std::string octets;
        int64_t messages;
    };
    for (const Cas& c : {Cas{"*IDN? LF", "*IDN?\n", 1}, Cas{"two joined by ';'", "*STB?;*ESE?\n", 2},
                         Cas{"CR LF", "*IDN?\r\n", 1}, Cas{"CR alone", "*IDN?\r", 1},
                         Cas{"CR then LF", "*ESE 1\r*IDN?\n", 2}, Cas{"CR LF CR LF", "A\r\nB\r\n", 2},
                         Cas{"5001-byte read with a NUL", binaire, 2}, Cas{"5001 text bytes", texte5001, 2},
                         Cas{"exactly 5000 bytes", texte5000, 2}, Cas{"short read with NULs", court, 1},
                         // An upload header whose word ends with a blank: its block follows at once.
                         Cas{"upload header and a blank", "SENDSETUP ", 1}, Cas{"short form", "sendset   ", 1},
                         Cas{"picture header", ":PRINT_P ", 1}, Cas{"after a command", "*CLS;PRINT_PICT ", 2},
                         Cas{"header and LF", "SENDSETUP\n", 1}, Cas{"not a header", "SENDSETUPX ", 0},
                         Cas{"header word not first", "*ESE SENDSETUP ", 0}, Cas{"too short a form", "SENDSE ", 0}}) {
        RAZ_ETAT_REMOTE_TEST();
        EXPECT_EQ(COPIE_RECEPTION_TCPIP(c.octets.data(), static_cast<int>(c.octets.size())),
                  static_cast<int>(c.octets.size()))
            << c.nom;
        EXPECT_EQ(NbMessageInterf.load(), c.messages) << c.nom;
    }
}

// The replies a byte stream gets when it arrives in the given reads, each read followed by the
// main-loop passes it makes due.
std::vector<std::string> Reponses(const std::string& flux, const std::vector<size_t>& coupures) {
    RAZ_ETAT_REMOTE_TEST();
    CARTES_6_12_12();
    TypeRecevoir = 0;
    NombreOctet = 0;
    RESET_TabRecup();
    std::vector<std::string> r;
    size_t debut = 0;
    for (size_t k = 0; k <= coupures.size(); ++k) {
        const size_t fin = k < coupures.size() ? coupures[k] : flux.size();
        size_t fait = debut;
        while (fait < fin)
            fait += static_cast<size_t>(COPIE_RECEPTION_TCPIP(flux.data() + fait, static_cast<int>(fin - fait)));
        // Passes while messages wait, and a few while an upload waits for its bytes.
        int attente = 0;
        for (int passes = 0; passes < 100000; ++passes) {
            if (TypeRecevoir == 0 && NbMessageInterf.load() <= 0) break;
            if (TypeRecevoir != 0 && ++attente > 2) break;
            TRAIT_MESSAGE_INTERF();
            const std::string rep = PrendreReponse();
            if (!rep.empty()) r.push_back(rep);
        }
        debut = fin;
    }
    return r;
}

// Any split of the same bytes into reads gives the same replies in the same order: long reads
// holding NUL bytes and line ends, a malformed line of more than 5000 bytes, a binary block after
// its header, queries before and after them.
TEST_F(RemoteTransport, AnySplitIntoReadsGivesTheSameRepliesInOrder) {
    std::string longue = "FOO ";
    for (int i = 0; i < 6000; ++i) longue += static_cast<char>(i % 7 == 0 ? '\0' : 'a' + i % 26);
    std::string flux = "*ESE 4\n*ESE?\n" + longue + "\n*ESE?;*ESE 8\n*ESE?\n";
    flux += std::string(7000, '\0') + "\n*ESR?\n" + std::string("\0\0\n", 3) + "*ESE 16;*ESE?\n";
    for (int i = 0; i < 50; ++i) flux += "*ESE " + std::to_string(i) + ";*ESE?\n";
    const std::vector<std::string> entier = Reponses(flux, {});
    ASSERT_EQ(entier.size(), 55u);
    EXPECT_EQ(entier[0], "   4\n");
    EXPECT_EQ(entier[1], "   4\n");
    EXPECT_EQ(entier[2], "   8\n");
    EXPECT_EQ(entier[3], "  32\n");
    EXPECT_EQ(entier[4], "  16\n");
    EXPECT_EQ(entier[54], "  49\n");
    // A set-up upload: its block (the recorder's own, holding line ends) after its header.
    std::memcpy(Config.NomVoie[3], "x\ny;z\r", 7);
    Executer("READSETUP ?\n");
    ASSERT_EQ(TabRecupBin.load(), 1);
    const std::string setup(TabRecupTCP, static_cast<size_t>(PointTabRecup));
    ASSERT_EQ(setup.size(), 74606u);
    ASSERT_NE(setup.find('\n', 6), std::string::npos);
    const std::string envoi = "SENDSETUP\n" + setup + "*ESE 32;*ESE?\n";
    std::mt19937 alea(60);
    for (int essai = 0; essai < 30; ++essai) {
        std::vector<size_t> coupures;
        const size_t n = 1 + alea() % 12;
        for (size_t k = 0; k < n; ++k) coupures.push_back(1 + alea() % (flux.size() - 1));
        std::sort(coupures.begin(), coupures.end());
        coupures.erase(std::unique(coupures.begin(), coupures.end()), coupures.end());
        ASSERT_EQ(Reponses(flux, coupures), entier) << "try " << essai;
        if (essai % 5 != 0) continue;
        // The upload: any split up to its block's end; what follows the block comes in a read
        // of its own (what shares the block's last read is dropped with the upload).
        const size_t finBloc = envoi.size() - std::strlen("*ESE 32;*ESE?\n");
        std::vector<size_t> c2 = {1 + alea() % (finBloc - 1), finBloc};
        if (c2[0] > c2[1]) std::swap(c2[0], c2[1]);
        if (c2[0] == c2[1]) c2.pop_back();
        const std::vector<std::string> r = Reponses(envoi, c2);
        ASSERT_EQ(r.size(), 1u) << "try " << essai;
        EXPECT_EQ(r[0], "  32\n") << "try " << essai;
        EXPECT_EQ(Erreur_Itf_Preced, 0) << "try " << essai;
    }
}

TEST_F(RemoteTransport, TakesOnlyTheFreeSpaceAndReportsAFullRing) {
    const std::string bloc(150000, 'x');
    EXPECT_EQ(COPIE_RECEPTION_TCPIP(bloc.data(), 150000), 150000);
    EXPECT_EQ(PLACE_LIBRE_RECEP(), TAILLE_BUF_RECEP - 1 - 150000);
    // Only what is free is taken; the ring holds no terminator, so it counts as one message.
    EXPECT_EQ(COPIE_RECEPTION_TCPIP(bloc.data(), 150000), TAILLE_BUF_RECEP - 1 - 150000);
    EXPECT_EQ(PLACE_LIBRE_RECEP(), 0);
    EXPECT_TRUE(BufRecepPlein.load());
    EXPECT_EQ(NbMessageInterf.load(), 1);
    // The parser reports the overflow and drains the ring.
    TRAIT_MESSAGE_INTERF();
    EXPECT_EQ(Erreur_Itf, 7);
    EXPECT_EQ(NbMessageInterf.load(), 0);
    EXPECT_EQ(PLACE_LIBRE_RECEP(), TAILLE_BUF_RECEP - 1);
    EXPECT_FALSE(BufRecepPlein.load());
    EXPECT_EQ(RegEtatStd.load() & 32, 32);
}

TEST_F(RemoteTransport, NothingIsOverwrittenByABurst) {
    // Many more commands than the ring holds: each is run once, in order.
    std::string rafale;
    for (int i = 0; i < 40000; ++i) rafale += "*ESE " + std::to_string(i % 200) + "\n";
    rafale += "*ESE 77;*ESE?\n";
    EXPECT_EQ(Executer(rafale), 40002);
    EXPECT_EQ(PrendreReponse(), "  77\n");
    EXPECT_EQ(Question("*ESR?\n"), "   0\n");
    // 299 commands and a query in one read.
    std::string un;
    for (int i = 0; i < 299; ++i) un += "*ESE 8\n";
    un += "*ESE?\n";
    EXPECT_EQ(COPIE_RECEPTION_TCPIP(un.data(), static_cast<int>(un.size())), static_cast<int>(un.size()));
    EXPECT_EQ(NbMessageInterf.load(), 300);
    Executer("");
    EXPECT_EQ(PrendreReponse(), "   8\n");
}

TEST_F(RemoteTransport, PartialCommandWaitsForItsLineFeed) {
    Config.ModeAcqui = 1;
    Executer("FOO\r\nMODE DI");
    EXPECT_EQ(Erreur_Itf, 1);
    EXPECT_EQ(Config.ModeAcqui, 1);
    EXPECT_EQ(NbMessageInterf.load(), 0);
    Executer("RECT\n");
    EXPECT_EQ(Question("MODE ?\n"), ":MODE DIRect\n");
    EXPECT_EQ(Question("ERR ?\n"), ":ERROR  0\n");
}

TEST_F(RemoteTransport, ReplyGetsOneLineFeed) {
    {
        std::lock_guard<std::mutex> verrou(verrouEmission);
        std::memcpy(BufEmisInterf, "ABC", 3);
        pEcrBufEmis = 3;
        UnMessageEstLa = 1;
    }
    EXPECT_EQ(PrendreReponse(), "ABC\n");
    {
        std::lock_guard<std::mutex> verrou(verrouEmission);
        std::memcpy(BufEmisInterf, "ABC\n", 4);
        pEcrBufEmis = 4;
        UnMessageEstLa = 1;
    }
    EXPECT_EQ(PrendreReponse(), "ABC\n");
    EXPECT_EQ(PrendreReponse(), "");
}

TEST_F(RemoteTransport, NewConnectionEmptiesRingAndRepliesAndStartsUnauthenticated) {
    const std::string reste = "*ESE 5\n*ESE?\n";
    COPIE_RECEPTION_TCPIP(reste.data(), static_cast<int>(reste.size()));
    TRAIT_MESSAGE_INTERF();
    Executer("*STB?\n", 1);
    EXPECT_EQ(RegEtatSTB.load() & 16, 16);
    ValidPassw = 1;
    DemandeRazReception = 1;
    TRAIT_MESSAGE_INTERF();
    EXPECT_EQ(DemandeRazReception.load(), 0);
    EXPECT_EQ(NbMessageInterf.load(), 0);
    EXPECT_EQ(PLACE_LIBRE_RECEP(), TAILLE_BUF_RECEP - 1);
    EXPECT_EQ(PrendreReponse(), "");
    EXPECT_EQ(RegEtatSTB.load() & 16, 0);
    EXPECT_EQ(ModeRemote.load(), 0);
    // The remote mode comes back with the next connection only without password protection.
    ValidPassw = 0;
    AppelRem = 1;
    APPEL_PROC_REMOTE();
    EXPECT_EQ(ModeRemote.load(), 1);
    EXPECT_EQ(AppelRem.load(), 0);
}

// Local mode chosen right after a connection, before the housekeeping pass has taken the
// connection's entry into remote mode: by *LOC, the "Local" key's action or an upload cut by its
// time-out. That pass then leaves the recorder in local mode.
TEST_F(RemoteTransport, LocalModeRightAfterAConnectionIsNotUndone) {
    for (int chemin = 0; chemin < 3; ++chemin) {
        SCOPED_TRACE(chemin);
        RAZ_ETAT_REMOTE_TEST();
        ModeRemote = 1;
        AppelRem = 1;
        if (chemin == 0) {
            Executer("*LOC\n");
        } else if (chemin == 1) {
            RECEP_LOC();
        } else {
            AttenteTCPIP = cAttenteEnvoiBin;
            Executer("SENDSETUP\n");
            ASSERT_EQ(TypeRecevoir, 1);
            AttenteTCPIP = 0;
            for (int p = 0; p < 10 && TypeRecevoir != 0; ++p) TRAIT_MESSAGE_INTERF();
            ASSERT_EQ(TypeRecevoir, 0);
        }
        EXPECT_EQ(ModeRemote.load(), 0);
        APPEL_PROC_REMOTE();
        EXPECT_EQ(ModeRemote.load(), 0);
    }
}

// The reply of a block query: the block is queued while the reply is formed, and the TCP/IP
// thread passes right then, as it may at any moment.
void BlocVuParUnePasse() {
    NbMessReponse = 0;
    ENVOIE_BINAIRE_TCPIP("abcdef", 6);
    BOUCLE_TCPIP_PASSE();
}

TEST_F(RemoteTransport, ABlockLeavesWithItsWholeReplyAndNothingAfterIt) {
    int paire[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, paire), 0);
    fcntl(paire[0], F_SETFL, O_NONBLOCK);
    fcntl(paire[1], F_SETFL, O_NONBLOCK);
    connfd = paire[0];
    const tMessage_Interf requete = {{35, 0, 0}, 0, nullptr, 130, nullptr, BlocVuParUnePasse};
    EMISSION_REPONSE(&requete);
    BOUCLE_TCPIP_PASSE();
    // The client reads the block by its length: a byte after it would be read as the next reply.
    std::string recu;
    char tampon[256];
    ssize_t n;
    while ((n = read(paire[1], tampon, sizeof tampon)) > 0) recu.append(tampon, static_cast<size_t>(n));
    // Length 12, sum 597 of the payload bytes, payload.
    EXPECT_EQ(recu, std::string("\x0c\0\0\0\x55\x02" "abcdef", 12));
    connfd = -1;
    close(paire[0]);
    close(paire[1]);
}

TEST_F(RemoteTransport, SendGivesUpAfterFiveSecondsWithoutProgressAndClosesTheClient) {
    // A client that never reads: the send waits for room, then gives the connection up.
    int paire[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, paire), 0);
    const int petit = 4096;
    setsockopt(paire[0], SOL_SOCKET, SO_SNDBUF, &petit, sizeof petit);
    fcntl(paire[0], F_SETFL, O_NONBLOCK);
    connfd = paire[0];
    const std::string bloc(1 << 20, 'x');
    const int64_t debut = MonoMicros();
    EXPECT_EQ(ENVOIE_TCPIP(bloc.data(), static_cast<int>(bloc.size()), 0), -1);
    const int64_t duree = MonoMicros() - debut;
    EXPECT_GE(duree, 4900000);
    EXPECT_LT(duree, 9000000);
    EXPECT_EQ(connfd, -1);
    // The client sees the end of the connection after what was sent.
    char tampon[65536];
    ssize_t n;
    while ((n = read(paire[1], tampon, sizeof tampon)) > 0) {
    }
    EXPECT_EQ(n, 0);
    close(paire[1]);
}

}  // namespace
