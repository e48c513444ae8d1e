// The hand-over between the TCP/IP thread and the main loop: the receive ring with its message
// count, and the reply buffer. The TCP/IP thread copies received bytes in (COPIE_RECEPTION_TCPIP)
// and takes queued replies out (PREND_EMISSION_TCPIP); the main loop parses and empties the ring
// and queues replies. The ring's write position is published with release after the bytes, the
// count after the position; the reply buffer moves under verrouEmission.
#include <cstring>

#include "core/option_vars.h"
#include "remote/var_itf.h"

std::atomic<char> ModeRemote{0};
char BuffReadTCPIP[TAILLE_READ_TCPIP + 1] = {};
char BufRecepInterf[TAILLE_BUF_RECEP] = {};
std::atomic<int> pEcrBufRecep{0};
std::atomic<int> pLecBufRecep{0};
std::atomic<int64_t> NbMessageInterf{0};
std::atomic<bool> TraiterMessageInterf{false};
std::atomic<char> TraitMessage{0};
std::atomic<bool> BufRecepPlein{false};
std::atomic<char> DemandeRazReception{0};

char BufEmisInterf[TAILLE_BUF_EMIS] = {};
int pEcrBufEmis = 0;
bool BufEmisPlein = false;
std::atomic<char> UnMessageEstLa{0};
std::mutex verrouEmission;
char Emission_Bloquee = 0;
char TypeBufEmis_Itf = 0;

int PLACE_LIBRE_RECEP() {
    const int lec = pLecBufRecep.load(std::memory_order_acquire);
    const int ecr = pEcrBufRecep.load(std::memory_order_acquire);
    const int occupe = (ecr - lec + TAILLE_BUF_RECEP) % TAILLE_BUF_RECEP;
    return TAILLE_BUF_RECEP - 1 - occupe;
}

int COPIE_RECEPTION_TCPIP(const char* data, int length) {
    if (length <= 0) return 0;
    const int libre = PLACE_LIBRE_RECEP();
    const int pris = length < libre ? length : libre;
    // A long read holding a NUL byte is a binary upload block: one message, whatever bytes it
    // holds. Any other read counts its message ends: LF, ';' and CR, so that a client ending its
    // lines with CR alone is served at once (the parser still reads CR as an ordinary byte).
    // A CR followed by LF in the same read counts once: counted twice, the spare count would hand
    // the parser the next, still incomplete command. (A CR ending a read counts; the LF that
    // opens the next one then counts as an empty command.)
    const bool binaire = length > SEUIL_LECTURE_BINAIRE && std::memchr(data, 0, static_cast<size_t>(length)) != nullptr;
    int ecr = pEcrBufRecep.load(std::memory_order_relaxed);
    int64_t messages = 0;
    for (int i = 0; i < pris; ++i) {
        const char c = data[i];
        BufRecepInterf[ecr] = c;
        if (c == '\n' || c == ';') ++messages;
        else if (c == '\r' && (i + 1 == pris || data[i + 1] != '\n')) ++messages;
        ecr = (ecr + 1 == TAILLE_BUF_RECEP) ? 0 : ecr + 1;
    }
    pEcrBufRecep.store(ecr, std::memory_order_release);
    if (binaire) messages = 1;
    if (messages > 0) {
        NbMessageInterf.fetch_add(messages);
        TraiterMessageInterf = true;
    }
    const int reste = PLACE_LIBRE_RECEP();
    if (reste < LIBRE_MIN_RECEP) BufRecepPlein = true;
    // A full ring without a terminator: one message, so that the parser reports the overflow
    // (error 7) and drains it.
    if (reste == 0 && NbMessageInterf.load() == 0) {
        NbMessageInterf.fetch_add(1);
        TraiterMessageInterf = true;
    }
    return pris;
}

void RAZ_RECEPTION_ITF() {
    pLecBufRecep.store(pEcrBufRecep.load(std::memory_order_acquire), std::memory_order_release);
    NbMessageInterf = 0;
    TraitMessage = 0;
    BufRecepPlein = false;
    Noeud_Itf = 0;
    {
        std::lock_guard<std::mutex> verrou(verrouEmission);
        pEcrBufEmis = 0;
        BufEmisPlein = false;
        UnMessageEstLa = 0;
        TabRecupBin = 0;
        CLR_SRQ_STB(16);
    }
    // Every connection starts unauthenticated under password protection.
    if (ValidPassw == 1) ModeRemote = 0;
    DemandeRazReception.store(0, std::memory_order_release);
}

int PREND_EMISSION_TCPIP(char* out, int size, bool* bloc) {
    std::lock_guard<std::mutex> verrou(verrouEmission);
    if (!UnMessageEstLa.load()) return 0;
    UnMessageEstLa = 0;
    if (bloc != nullptr) {
        *bloc = TabRecupBin.load() == 1;
        TabRecupBin = 0;
    }
    int n = pEcrBufEmis;
    if (n > size - 1) n = size - 1;
    if (n > 0) {
        std::memcpy(out, BufEmisInterf, static_cast<size_t>(n));
        if (out[n - 1] != '\n') out[n++] = '\n';
    }
    pEcrBufEmis = 0;
    BufEmisPlein = false;
    return n;
}

void FIN_EMISSION_TCPIP() {
    std::lock_guard<std::mutex> verrou(verrouEmission);
    if (!UnMessageEstLa.load() && pEcrBufEmis == 0) CLR_SRQ_STB(16);
}
