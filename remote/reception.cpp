// The hand-over between the TCP/IP thread and the main loop: the receive ring with its message
// count, and the reply buffer. The TCP/IP thread copies received bytes in (COPIE_RECEPTION_TCPIP)
// and takes queued replies out (PREND_EMISSION_TCPIP); the main loop parses and empties the ring
// and queues replies. The ring's write position is published with release after the bytes, the
// count after the position; the reply buffer moves under verrouEmission.
//
// Every line end a read brings is counted, whatever the read's length or bytes, so that each
// command is parsed once and each query answered in its turn. Line ends inside an upload's block
// never reach the parser: it owns the ring from the upload's header to its end, which drops the
// count. The header itself is counted when its word ends with a blank (the block follows at
// once, without a line end).
#include <cstring>
#include <mutex>

#include "core/option_vars.h"
#include "remote/table_itf.h"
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
std::mutex verrouReception;   // guards a copy into the ring against the drop of its content

char BufEmisInterf[TAILLE_BUF_EMIS] = {};
int pEcrBufEmis = 0;
bool BufEmisPlein = false;
std::atomic<char> UnMessageEstLa{0};
std::mutex verrouEmission;   // guards BufEmisInterf, pEcrBufEmis, BufEmisPlein
char Emission_Bloquee = 0;
char TypeBufEmis_Itf = 0;

namespace {

// Where the transport stands in the message being received, to find an upload header whose word
// ends with a blank: the message start (blanks and one ':' skipped), inside its first word, or
// past it. Written by the TCP/IP thread; reset with the ring by RAZ_RECEPTION_ITF, which runs
// while that thread does not copy.
enum class tPosMessage { Debut, DebutApresDeuxPoints, Mot, Reste };
tPosMessage PosMessage = tPosMessage::Debut;
char MotEntete[12];
int LongMotEntete = 0;

// The first word read is the header of an upload (SENDSETup, PRINT_Pict, short or long form).
bool MotEnvoi() {
    if (LongMotEntete <= 0 || LongMotEntete >= static_cast<int>(sizeof MotEntete)) return false;
    MotEntete[LongMotEntete] = '\0';
    for (const int n : {static_cast<int>(cMessSENDSETup), static_cast<int>(cMessPRINT_Pict)}) {
        int position = 0;
        if (COMPAR_MOT(DicMotCle[Liste_Message_Itf[n]->NumMotCle[0]], MotEntete, position, 0) == 0) return true;
    }
    return false;
}

// One received byte through the header finder: true when it ends an upload header's word with a
// blank (one more message to count).
bool FinEnteteEnvoi(char c) {
    if (c == '\n' || c == ';' || c == '\r') {
        PosMessage = tPosMessage::Debut;
        return false;
    }
    switch (PosMessage) {
        case tPosMessage::Debut:
        case tPosMessage::DebutApresDeuxPoints:
            if (c == ' ') return false;
            if (c == ':' && PosMessage == tPosMessage::Debut) {
                PosMessage = tPosMessage::DebutApresDeuxPoints;
                return false;
            }
            PosMessage = tPosMessage::Mot;
            LongMotEntete = 0;
            MotEntete[LongMotEntete++] = c;
            return false;
        case tPosMessage::Mot:
            if (c == ' ') {
                PosMessage = tPosMessage::Reste;
                return MotEnvoi();
            }
            if (LongMotEntete < static_cast<int>(sizeof MotEntete)) MotEntete[LongMotEntete++] = c;
            return false;
        case tPosMessage::Reste: return false;
    }
    return false;
}

}  // namespace

int PLACE_LIBRE_RECEP() {
    const int lec = pLecBufRecep.load(std::memory_order_acquire);
    const int ecr = pEcrBufRecep.load(std::memory_order_acquire);
    const int occupe = (ecr - lec + TAILLE_BUF_RECEP) % TAILLE_BUF_RECEP;
    return TAILLE_BUF_RECEP - 1 - occupe;
}

int COPIE_RECEPTION_TCPIP(const char* data, int length) {
    if (length <= 0) return 0;
    std::lock_guard<std::mutex> verrou(verrouReception);
    const int libre = PLACE_LIBRE_RECEP();
    const int pris = length < libre ? length : libre;
    // Message ends: LF, ';' and CR, so that a client ending its lines with CR alone is served at
    // once (the parser still reads CR as an ordinary byte). A CR followed by LF in the same read
    // counts once: counted twice, the spare count would hand the parser the next, still
    // incomplete command. (A CR ending a read counts; the LF that opens the next one then counts
    // as an empty command.) NUL bytes are ordinary bytes.
    int ecr = pEcrBufRecep.load(std::memory_order_relaxed);
    int64_t messages = 0;
    for (int i = 0; i < pris; ++i) {
        const char c = data[i];
        BufRecepInterf[ecr] = c;
        if (c == '\n' || c == ';') ++messages;
        else if (c == '\r' && (i + 1 == pris || data[i + 1] != '\n')) ++messages;
        if (FinEnteteEnvoi(c)) ++messages;
        ecr = (ecr + 1 == TAILLE_BUF_RECEP) ? 0 : ecr + 1;
    }
    pEcrBufRecep.store(ecr, std::memory_order_release);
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

void ABANDONNER_RECEPTION() {
    std::lock_guard<std::mutex> verrou(verrouReception);
    pLecBufRecep.store(pEcrBufRecep.load(std::memory_order_acquire), std::memory_order_release);
    NbMessageInterf = 0;
    BufRecepPlein = false;
}

void RAZ_RECEPTION_ITF() {
    ABANDONNER_RECEPTION();
    PosMessage = tPosMessage::Debut;
    TraitMessage = 0;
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
