// Remote transport over TCP (TCP/IP thread): the listening server (or the client connection to
// a GPIB-Ethernet adapter), the loop that accepts one client, reads what arrived into the receive
// ring and sends the replies and binary blocks the main loop queued, and the emulation check of
// the extra thread. The loop waits on its sockets and on the main loop's signal; while the
// received bytes cannot be taken (ring full, reset pending, the wait after a failed password) it
// looks again every 10 ms. The client is read in local mode too: the parser runs its common and
// argument-less commands (*REM among them) and ignores the others. Sockets are non-blocking; a
// send waits with poll() and gives up after 5 s without progress. Under a sandbox root the server
// listens on loopback only.
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "core/option_vars.h"
#include "core/reveils.h"
#include "core/startup_vars.h"
#include "app/threads.h"
#include "platform/fil.h"
#include "core/compteurs.h"
#include "core/timing.h"
#include "core/varconf.h"
#include "platform/clock.h"
#include "platform/root.h"
#include "platform/sysio.h"
#include "remote/reveil_tcpip.h"
#include "remote/tcpip_log.h"
#include "remote/var_itf.h"
#include "storage/usb.h"
#include "ui/zones.h"

int listenfd = -1;
int connfd = -1;
int Lecfd = -1;
std::atomic<char> Choixinterface{0};
std::atomic<char> AppelRem{0};
char TabRecupTCP[TAILLE_TAB_RECUP] = {};
int PointTabRecup = 0;
std::atomic<char> TabRecupBin{0};
char TabRecupValid = 0;
int MaxTabRecup = 0;
std::atomic<char> Cpt_tcpip{0};
int NombreReadTCPIP = 0;
int NombreTotalRecu = 0;

namespace {

constexpr int64_t DELAI_ENVOI_US = 5000000;   // a send without progress for this long gives up
std::atomic<bool> ArretBoucleTCPIP{false};
std::thread TacheSeule;
// Reply text taken from the main loop, sent by this thread.
char BufEnvoi[TAILLE_BUF_EMIS + 1];

char AdaptateurOuvert() { return __atomic_load_n(&AppelPrologixOK, __ATOMIC_RELAXED); }

// A reply (with the binary block it may carry) waits to be sent.
bool TcpipDue() { return UnMessageEstLa.load(std::memory_order_relaxed) != 0; }
tReveilFil FilTcpip{TcpipDue};

void FermerClient(const char* raison) {
    if (connfd >= 0) {
        char ligne[96];
        const int n = snprintf(ligne, sizeof ligne, "Connexion fermee: %s", raison);
        ECRIRE_TEST_TCPIP(ligne, n);
        close(connfd);
    }
    connfd = -1;
    Choixinterface = 0;
    __atomic_store_n(&AppelPrologixOK, 0, __ATOMIC_RELAXED);
}

void NonBloquant(int fd) {
    const int f = fcntl(fd, F_GETFL, 0);
    if (f >= 0) fcntl(fd, F_SETFL, f | O_NONBLOCK);
}

void Accepter() {
    if (AdaptateurOuvert() == 1 || listenfd < 0) return;
    const int fd = accept4(listenfd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    Lecfd = fd;
    if (fd < 0) return;
    // A new client replaces the previous one, whose descriptor is closed.
    if (connfd >= 0) close(connfd);
    connfd = fd;
    Choixinterface = 2;
    // A new client takes the control at once (or, under password protection, has to log in):
    // its first command is not parsed in the mode the previous client left.
    ModeRemote = __atomic_load_n(&ValidPassw, __ATOMIC_RELAXED) == 1 ? 0 : 1;
    DemandeRazReception.store(1, std::memory_order_release);
    AppelRem = 1;
    REVEIL_BOUCLE();
}

// The connection's bytes are taken now: a client or the adapter, in remote or local mode (a
// client in local mode must still be able to send *REM), and room in the ring.
bool LecturePossible() {
    const bool client = connfd >= 0 && Choixinterface.load() == 2;
    const bool adaptateur = connfd >= 0 && AdaptateurOuvert() == 1;
    // A full ring, or the wait after a failed password: TCP flow control holds the rest.
    return (client || adaptateur) && PLACE_LIBRE_RECEP() > 0 && !ATTENTE_PASSW();
}

// Until something comes on the sockets or the main loop queues something to send; every 10 ms
// while the connection has bytes this thread may not take yet.
void ATTENTE_TCPIP() {
    if (connfd >= 0 && (DemandeRazReception.load(std::memory_order_acquire) != 0 || !LecturePossible())) {
        ATTENDRE_FIL(FilTcpip, 10000, 10000);
        return;
    }
    const int entrees[2] = {connfd, AdaptateurOuvert() == 1 ? -1 : listenfd};
    ATTENDRE_FIL(FilTcpip, 10000, cAttenteMaxFil, entrees, 2);
}

void Lire() {
    if (!LecturePossible()) return;
    const bool passw = __atomic_load_n(&ValidPassw, __ATOMIC_RELAXED) == 1;
    int libre = PLACE_LIBRE_RECEP();
    if (libre > TAILLE_READ_TCPIP) libre = TAILLE_READ_TCPIP;
    const ssize_t n = read(connfd, BuffReadTCPIP, static_cast<size_t>(libre));
    if (n > 0) {
        // Only the adapter's traffic puts the recorder in remote mode; a client's read does not
        // (local mode holds until *REM, a right *PASSW or a new connection).
        if (!passw && AdaptateurOuvert() == 1) ModeRemote = 1;
        NombreReadTCPIP = static_cast<int>(n);
        NombreTotalRecu += static_cast<int>(n);
        BuffReadTCPIP[n] = '\0';
        ECRIRE_TEST_TCPIP(BuffReadTCPIP, static_cast<int>(n));
        COPIE_RECEPTION_TCPIP(BuffReadTCPIP, static_cast<int>(n));
        REVEIL_BOUCLE();
    } else if (n == 0) {
        FermerClient("fin de la connexion");
    } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        FermerClient("erreur de lecture");
    }
}

// A binary block goes with the reply that carries it: the main loop queues the block while it
// formats that reply, and the reply is whole only once UnMessageEstLa is set.
void Envoyer() {
    if (!UnMessageEstLa.load(std::memory_order_acquire)) return;
    bool bloc = false;
    const int n = PREND_EMISSION_TCPIP(BufEnvoi, sizeof BufEnvoi, &bloc);
    if (n > 0 && connfd >= 0) ENVOIE_TCPIP(BufEnvoi, n, 0);
    FIN_EMISSION_TCPIP();
    if (bloc) {
        int l = PointTabRecup;
        if (l > TAILLE_TAB_RECUP) l = TAILLE_TAB_RECUP;
        if (l > 0 && connfd >= 0) ENVOIE_TCPIP(TabRecupTCP, l, 1);
    }
}

}  // namespace

void REVEIL_TCPIP() { REVEILLER_FIL(FilTcpip); }

void Demarrage_socket() {
    ErrorTCPIP = 0;
    if (Prologix == 1) {
        DemarragePrologix();
        return;
    }
    __atomic_store_n(&AppelPrologixOK, 0, __ATOMIC_RELAXED);
    if (listenfd >= 0) close(listenfd);
    listenfd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenfd < 0) {
        ErrorTCPIP = 1;
        return;
    }
    const int oui = 1;
    setsockopt(listenfd, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
    sockaddr_in adresse = {};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(static_cast<uint16_t>(MaSocket));
    adresse.sin_addr.s_addr = htonl(RootIsSystem() ? INADDR_ANY : INADDR_LOOPBACK);
    // A socket that failed to bind is closed at once: listen() on it would bind it implicitly
    // to a random port on every interface, a listener nobody serves.
    if (bind(listenfd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) < 0) {
        ErrorTCPIP = 2;
        close(listenfd);
        listenfd = -1;
        return;
    }
    if (listen(listenfd, 5) < 0) {
        ErrorTCPIP = 3;
        close(listenfd);
        listenfd = -1;
        return;
    }
    NonBloquant(listenfd);
}

void DemarragePrologix() {
    if (AdaptateurOuvert() == 1) return;
    __atomic_store_n(&AppelPrologixOK, 1, __ATOMIC_RELAXED);
    if (connfd >= 0) close(connfd);
    connfd = -1;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        ErrorTCPIP = 1;
        __atomic_store_n(&AppelPrologixOK, 0, __ATOMIC_RELAXED);
        return;
    }
    sockaddr_in adresse = {};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(PORT_PROLOGIX);
    char texte[sizeof AdressePrologix];
    snprintf(texte, sizeof texte, "%s", AdressePrologix);
    if (inet_pton(AF_INET, texte, &adresse.sin_addr) != 1) {
        ErrorTCPIP = 2;
        close(fd);
        __atomic_store_n(&AppelPrologixOK, 0, __ATOMIC_RELAXED);
        return;
    }
    // Connect without blocking the thread for long on an unreachable adapter: at most 3 s.
    NonBloquant(fd);
    int r = connect(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
    if (r < 0 && errno == EINPROGRESS) {
        pollfd p = {fd, POLLOUT, 0};
        int erreur = 0;
        socklen_t l = sizeof erreur;
        r = (poll(&p, 1, 3000) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &erreur, &l) == 0 && erreur == 0) ? 0 : -1;
    }
    if (r < 0) {
        ErrorTCPIP = 3;
        close(fd);
        __atomic_store_n(&AppelPrologixOK, 0, __ATOMIC_RELAXED);
        return;
    }
    connfd = fd;
}

int ENVOIE_TCPIP(const char* data, int length, char binary) {
    int envoye = 0;
    int64_t progres = MonoMicros();
    while (envoye < length) {
        if (connfd < 0) return -1;
        const ssize_t w = send(connfd, data + envoye, static_cast<size_t>(length - envoye), MSG_NOSIGNAL);
        if (w > 0) {
            if (binary) {
                char ligne[48];
                const int n = snprintf(ligne, sizeof ligne, "Envoie Bin %d", static_cast<int>(w));
                ECRIRE_TEST_TCPIP(ligne, n);
            } else {
                ECRIRE_TEST_TCPIP(data + envoye, w > 1000 ? 1000 : static_cast<int>(w));
            }
            envoye += static_cast<int>(w);
            progres = MonoMicros();
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int64_t reste = DELAI_ENVOI_US - (MonoMicros() - progres);
            if (reste <= 0) {
                FermerClient("envoi bloque depuis 5 s");
                return -1;
            }
            pollfd p = {connfd, POLLOUT, 0};
            poll(&p, 1, static_cast<int>(reste / 1000) + 1);
            continue;
        }
        char ligne[64];
        const int n = snprintf(ligne, sizeof ligne, "Erreur d'envoi %d", errno);
        ECRIRE_TEST_TCPIP(ligne, n);
        FermerClient("erreur d'envoi");
        return -1;
    }
    return envoye;
}

void BOUCLE_TCPIP_PASSE() {
    Accepter();
    Cpt_tcpip = 5;
    if (DemandeRazReception.load(std::memory_order_acquire) == 0) {
        Lire();
        Envoyer();
    }
    Cpt_tcpip = 0;
}

void BOUCLE_TCPIP() {
    TriggerREMOTE = &Config.TrigDepart.Trigger;
    DecalNombreVoie = 72;
    Demarrage_socket();
    DEMARRAGE_ENVOIE_TCPIP();
    DEMARRAGE_ENVOIE_USB();
    DEMARRAGE_TEST_TEMPS_FICHIER();
    if (ErrorTCPIP != 0) return;
    INSCRIRE_FIL(FilTcpip);
    while (FinProgramme.load(std::memory_order_relaxed) == 0 && !ArretBoucleTCPIP.load()) {
        ATTENTE_TCPIP();
        BOUCLE_TCPIP_PASSE();
    }
}

void DEMARRE_TCPIP() { OUVERTURE_TACHE_TCPIP(); }

void FIN_TCPIP() {
    ArretBoucleTCPIP = true;
    if (listenfd >= 0) {
        shutdown(listenfd, SHUT_RDWR);
        close(listenfd);
    }
    if (connfd >= 0) close(connfd);
    listenfd = -1;
    connfd = -1;
}

void LANCER_TACHE_TCPIP_SEULE() {
    ArretBoucleTCPIP = false;
    TacheSeule = FIL(BOUCLE_TCPIP);
}

void ARRET_TACHE_TCPIP_SEULE() {
    ArretBoucleTCPIP = true;
    REVEIL_TCPIP();
    if (TacheSeule.joinable()) TacheSeule.join();
    FIN_TCPIP();
}

void TST_EMUL() {
    static uint16_t compte = 0;
    ++compte;
    if (compte > 999 && Compteur_IT625.load(std::memory_order_relaxed) == 0) Emulation = 1;
}
