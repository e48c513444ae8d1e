// Frame CSV recording: a save ring of 1,000,000 frames filled by the 5 ms tick (whole batches)
// and drained by the main loop into a semicolon-separated file, in batches of up to 20,000.
// mutexsavetrame protects the ring; the drain copies a batch out under it and writes the file
// after releasing it, so the frame path never waits for the disk (one drain at a time keeps
// the order).
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "buses/canlin.h"
#include "core/varconfbase.h"
#include "platform/sysio.h"
#include "ui/message_text.h"
#include "ui/messages.h"

// Queues received frames in memory and appends them to a CSV file as text. SAVE_TRAMECANLIN_INIT
// comes first because it builds the path the writer opens and raises the recording flag.
// CAN_BUF_SAVETRAME_REMP then queues frames, and an ordinary call of CAN_BUF_SAVETRAME_VIDE_SAVE
// moves at most one batch to SAVE_TRAMECANLIN_SAVE. SAVE_TRAMECANLIN_KILL lowers the flag and
// drains what is left. Where both locks are held, mutexdrain is taken before mutexsavetrame; the
// reverse order could deadlock.
int blocagecanlin = 0;
int compteursavecanlin = 0;
char chemincansave[1000];

namespace {

constexpr int kLotMax = 20000;
constexpr int kSeuil = 5000;
constexpr int kBloc = 1000;
// One line: bus, timestamp, identifier, 128 hex digits, type, error, separators.
constexpr size_t kLigneMax = 3 + 11 + 9 + 129 + 64 + 12 + 8;

// The n waiting frames start at pos and may wrap past the end, so the next free slot is (pos + n)
// % nmax.
struct canbuffersavetrame {
    std::unique_ptr<TRAMECAN[]> tabtrame;
    int n = 0;
    int pos = 0;
    int nmax = cCapaciteSaveTrame;
};

canbuffersavetrame buffersavetrame;
std::mutex mutexsavetrame;   // guards buffersavetrame and compteursavecanlin
std::mutex mutexdrain;       // guards the CSV file: one drain at a time

// Allocates the ring on first use, so no memory is taken until a frame is queued. The caller holds
// mutexsavetrame, which keeps two threads from both allocating.
TRAMECAN* Anneau() {
    if (!buffersavetrame.tabtrame) buffersavetrame.tabtrame.reset(new TRAMECAN[cCapaciteSaveTrame]);
    return buffersavetrame.tabtrame.get();
}

const char* NomBus(Voieentree v) {
    switch (v) {
    case canvoie1: return "C1";
    case canvoie2: return "C2";
    case linvoie1: return "L1";
    case linvoie2: return "L2";
    default: return "";
    }
}

// Builds the path by plain concatenation, so the configured folder must end with its own slash.
// Both texts are terminated first because they are read as C strings, and an empty name is
// replaced in the configuration itself. With both empty the result is /var/ftp/HD/default.csv.
void CheminCsv() {
    tConfig_7395_CANLIN& c = ConfigCANLIN;
    c.canlinnomfichier[sizeof c.canlinnomfichier - 1] = 0;
    c.cheminfichiercsvcanlin[sizeof c.cheminfichiercsvcanlin - 1] = 0;
    if (c.canlinnomfichier[0] == 0) std::snprintf(c.canlinnomfichier, sizeof c.canlinnomfichier, "%s", "default");
    const char* dossier = c.cheminfichiercsvcanlin[0] ? c.cheminfichiercsvcanlin : "/var/ftp/HD/";
    std::snprintf(chemincansave, sizeof chemincansave, "%.99s%.99s%s", dossier, c.canlinnomfichier, ".csv");
}

// The batch to write: min(n, 20000) from 5000 waiting, else everything after 100 idle calls.
int TailleLot() {
    canbuffersavetrame& b = buffersavetrame;
    if (b.n >= kSeuil) {
        compteursavecanlin = 0;
        return b.n < kLotMax ? b.n : kLotMax;
    }
    // The counter lets a small remainder wait for more frames: starting from 0, 100 calls return 0
    // and the next one returns everything. It also advances while the ring is empty, so after a
    // long quiet spell the first frames go out at once.
    if (compteursavecanlin <= 99 || b.n == 0) {
        ++compteursavecanlin;
        return 0;
    }
    compteursavecanlin = 0;
    return b.n;
}

}  // namespace

// Writes 2 * k digits, high half of the byte first (0xA5 gives "a5"), and no terminator; the
// caller advances its own length.
void tabhextotabchar(const uint8_t* bytes, char* text, int k) {
    static const char hex[] = "0123456789abcdef";
    for (int i = 0; i < k; ++i) {
        text[2 * i] = hex[bytes[i] >> 4];
        text[2 * i + 1] = hex[bytes[i] & 0xF];
    }
}

// Appends at a known length, so a long block is not rescanned for its end at each call. The
// terminator lands after the counted text, so the buffer needs one spare byte.
void strcat2(char* buffer, const char* text, int* length, int k) {
    std::memcpy(buffer + *length, text, static_cast<size_t>(k));
    buffer[*length + k] = 0;
    *length += k;
}

void SAVE_TRAMECANLIN_INIT() {
    if (blocagecanlin != 0 && ConfBase.AcquisTrans == cAcqTransApresDecl) {
        T_FENETRE_CANLIN_WARNINGACQUIANALOG();
        return;
    }
    CheminCsv();
    // Mode "r+" succeeds only on an existing file and leaves its content alone. The title line is
    // therefore written only when this open fails and "a" creates the file, and a later recording
    // to the same name continues below the old lines.
    FILE* f = sys_fopen(chemincansave, "r+");
    if (f == nullptr) {
        f = sys_fopen(chemincansave, "a");
        if (f != nullptr) {
            const tMessage* titres[6] = {&M_VOIECANLIN, &M_HORODATAGE, &M_ID, &M_DATA, &M_TYPETRAME, &M_Erreur};
            for (int i = 0; i < 6; ++i) {
                std::fputs(POS_MESS(titres[i]), f);
                std::fputc(i < 5 ? ';' : '\n', f);
            }
        }
    }
    if (f != nullptr) sys_fclose(f);
    ConfigCANLIN.CANLINSAVECSVPLAY = 1;
}

void SAVE_TRAMECANLIN_KILL() {
    // The flag is lowered before the flush so that ordinary drains stop; the flush itself ignores
    // the flag.
    ConfigCANLIN.CANLINSAVECSVPLAY = 0;
    CAN_BUF_SAVETRAME_VIDE_SAVE(1);
}

// Discards the waiting frames by resetting the indexes; the storage stays allocated for the next
// recording.
void CAN_BUF_SAVETRAME_RAZ() {
    std::lock_guard<std::mutex> g(mutexsavetrame);
    buffersavetrame.n = buffersavetrame.pos = 0;
    buffersavetrame.nmax = cCapaciteSaveTrame;
}

int CAN_BUF_SAVETRAME_N() {
    std::lock_guard<std::mutex> g(mutexsavetrame);
    return buffersavetrame.n;
}

void CAN_BUF_SAVETRAME_REMP(const TRAMECAN* frames, int k) {
    if (k <= 0) return;
    std::lock_guard<std::mutex> g(mutexsavetrame);
    canbuffersavetrame& b = buffersavetrame;
    if (b.n + k > b.nmax) return;   // the whole batch is dropped
    TRAMECAN* a = Anneau();
    // The copy is split where the ring ends. With nmax = 1,000,000, pos = 999,000, n = 500 and k =
    // 1,000, w is 999,500: 500 frames fill the end and the other 500 go to index 0. Without a wrap
    // the second copy has length zero.
    const int w = (b.n + b.pos) % b.nmax;
    const int premiers = k < b.nmax - w ? k : b.nmax - w;
    std::memcpy(a + w, frames, sizeof(TRAMECAN) * static_cast<size_t>(premiers));
    std::memcpy(a, frames + premiers, sizeof(TRAMECAN) * static_cast<size_t>(k - premiers));
    b.n += k;
}

void CAN_BUF_SAVETRAME_VIDE_SAVE(char flush) {
    std::lock_guard<std::mutex> drain(mutexdrain);
    if (flush == 1) {
        std::lock_guard<std::mutex> g(mutexsavetrame);
        // A count of 100 is past the waiting limit of TailleLot, so even a single frame is
        // written.
        compteursavecanlin = 100;
    } else if (CANLIN != 1 || ConfigCANLIN.CANLINSAVECSVPLAY != 1) {
        return;
    }
    // Kept between calls to reuse its memory; mutexdrain protects it, since it is still read after
    // the ring lock is released.
    static std::vector<TRAMECAN> lot;
    do {
        {
            std::lock_guard<std::mutex> g(mutexsavetrame);
            canbuffersavetrame& b = buffersavetrame;
            const int k = TailleLot();
            if (k == 0) return;
            TRAMECAN* a = Anneau();
            lot.resize(static_cast<size_t>(k));
            const int premiers = k < b.nmax - b.pos ? k : b.nmax - b.pos;
            std::memcpy(lot.data(), a + b.pos, sizeof(TRAMECAN) * static_cast<size_t>(premiers));
            std::memcpy(lot.data() + premiers, a, sizeof(TRAMECAN) * static_cast<size_t>(k - premiers));
            b.pos = (b.pos + k) % b.nmax;
            b.n -= k;
            // TailleLot has just reset the counter, which would hold back a remainder under 5,000.
            // A flush of 23,000 frames takes 20,000, then 3,000 thanks to this line, then gets 0
            // and returns.
            if (flush == 1) compteursavecanlin = 100;
        }
        SAVE_TRAMECANLIN_SAVE(lot.data(), static_cast<int>(lot.size()));
    } while (flush == 1);
}

// Formats the frames in blocks of kBloc lines, one fwrite per block: 2,500 frames give 1,000,
// 1,000 and 500. The static block is shared between calls, so calls must not overlap; the drain
// ensures this by holding mutexdrain.
void SAVE_TRAMECANLIN_SAVE(const TRAMECAN* frames, int k) {
    FILE* f = sys_fopen(chemincansave, "a");
    if (f == nullptr) {
        std::printf("fichier sauvegarde trame can inexistant\n");
        return;
    }
    static std::vector<char> bloc(kBloc * kLigneMax + 1);
    const char* remote = POS_MESS(&M_REMOTE);
    const char* donnee = POS_MESS(&M_DONNEE);
    for (int debut = 0; debut < k; debut += kBloc) {
        const int fin = debut + kBloc < k ? debut + kBloc : k;
        int longueur = 0;
        for (int i = debut; i < fin; ++i) {
            const TRAMECAN& t = frames[i];
            char tete[40];
            const int n = std::snprintf(tete, sizeof tete, "%s;%u;%x;", NomBus(t.voieentree), t.horodatage, t.ID_Can);
            strcat2(bloc.data(), tete, &longueur, n);
            // Caps the data at 64 bytes, the 128 digits that kLigneMax allows for.
            const int l = t.longdata > 64 ? 64 : static_cast<int>(t.longdata);
            tabhextotabchar(t.datacan, bloc.data() + longueur, l);
            longueur += 2 * l;
            char queue[100];
            const int q = std::snprintf(queue, sizeof queue, ";%.60s;%u\n", t.typetrame == trameremote ? remote : donnee,
                                        static_cast<unsigned>(t.error));
            // snprintf returns the length the full text would have had, so the count is limited to
            // what queue really holds.
            strcat2(bloc.data(), queue, &longueur, q < static_cast<int>(sizeof queue) ? q : static_cast<int>(sizeof queue) - 1);
        }
        std::fwrite(bloc.data(), 1, static_cast<size_t>(longueur), f);
    }
    sys_fclose(f);
}
