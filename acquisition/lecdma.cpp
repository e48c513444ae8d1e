// DDR RAM reads: the general window protocol, requests to the DMA reader through its shared
// record, and the locked choice between them. Callers: the FFT, power-analysis, SENT and bus
// streams (fast thread), memory and file acquisition, the oscilloscope (main thread); all
// serialised by mutexdma.
#include "acquisition/lecdma.h"

#include <cstring>

#include "acquisition/mapping.h"
#include "core/startup_vars.h"
#include "platform/clock.h"
#include "platform/fpga_dma.h"

structure_partagee* Struct_part = nullptr;
int mem_ID = -1;
char PresenceDMA = 0;
std::atomic<char> LecDMA{0};
std::mutex mutexdma;   // guards the DDR window and Struct_part: one DDR fetch at a time
uint32_t NbTrans = 0;
int NbAT = 0;
long Err = 0;
long ErreurLectureDMA = 0;

namespace {

constexpr int kFenetre = DDRAM_GENERAL_WINDOW;

// One window transfer (mutexdma held). The order of the writes and reads is the protocol.
void Fenetre(int start, int n, int* dst) {
    uint32_t sink = 0;
    const int burst = n < 20 ? n : 20;
    if ((start & 1) == 0) {
        TRANS_DDRAM(kFenetre, start);
        TRANS_DDRAM(kFenetre + 1, burst);
        TRANS_DDRAM(kFenetre + 2, n);
        sink += LEC_PCI_DDRAM(kFenetre + 1);
        sink += LEC_PCI_DDRAM(kFenetre);
    } else {
        // Programmed one word early: the extra read drops the word at start - 1.
        TRANS_DDRAM(kFenetre, start - 1);
        TRANS_DDRAM(kFenetre + 1, burst);
        TRANS_DDRAM(kFenetre + 2, n);
        sink += LEC_PCI_DDRAM(kFenetre + 1);
        sink += LEC_PCI_DDRAM(kFenetre);
        sink += LEC_PCI_DDRAM(kFenetre);
    }
    for (int i = 0; i < n; ++i) dst[i] = static_cast<int>(LEC_PCI_DDRAM(kFenetre));
    NbTrans += sink;
}

void FenetreLongue(int start, int n, int* dst) {
    NbAT = n;
    if (n <= 0) return;
    int k = 0;
    if (n > cMaxMotsFenetre) {
        while (n - k > cMaxMotsFenetre - 1) {
            Fenetre(start + k, cMaxMotsFenetre, dst + k);
            k += cMaxMotsFenetre;
        }
    }
    Fenetre(start + k, n - k, dst + k);
}

// One request of at most cTailleDataDMA words to the reader (mutexdma held).
int Requete(int start, int n, int* dst) {
    structure_partagee* rec = Struct_part;
    if (rec == nullptr) return -1;
    const bool debug = Debug_VKR7395 != 0;
    if (!debug) LecDMA.store(1);
    rec->DMAFini = 0;
    rec->PositionDMA = start;
    rec->NombreDATA = n;
    std::atomic_thread_fence(std::memory_order_release);
    rec->DemandeExterne = 1;   // last: the reader may start
    bool fini = false;
    for (int poll = 0; poll < cAttentesDMA && !fini; ++poll) {
        SleepMicros(100);
        DmaReaderTurn();
        fini = rec->DMAFini != 0;
    }
    std::atomic_thread_fence(std::memory_order_acquire);
    if (!debug) LecDMA.store(0);
    if (!fini) {
        ++ErreurLectureDMA;   // the caller's buffer keeps what it held
        return -1;
    }
    memcpy(dst, const_cast<const int32_t*>(rec->dataDMA), sizeof(int32_t) * static_cast<size_t>(n));
    return n;
}

int Lecteur(int start, int n, int* dst) {
    int fait = 0;
    while (fait < n) {
        const int part = n - fait < cTailleDataDMA ? n - fait : cTailleDataDMA;
        if (Requete(start + fait, part, dst + fait) < 0) return -1;
        fait += part;
    }
    return fait;
}

}  // namespace

char init_recupdma() {
    std::lock_guard<std::mutex> lock(mutexdma);
    DetachDmaRecord(Struct_part);
    Struct_part = AttachDmaRecord(&mem_ID);
    if (Struct_part == nullptr) return 0;
    Struct_part->NombreErreurTotal = 0;
    Struct_part->NombreErreurConsecutive = 0;
    Struct_part->NombreBlocFaux = 0;
    return 1;
}

void RECUP_MEMOIRE_XILINX_Z1(int start, int n, int* dst) {
    std::lock_guard<std::mutex> lock(mutexdma);
    Fenetre(start, n, dst);
}

void RECUP_RAM_XIL_Z1(int start, int n, int* dst) {
    std::lock_guard<std::mutex> lock(mutexdma);
    FenetreLongue(start, n, dst);
}

int RECUP_RAM_XIL_DMA(int start, int n, int* dst) {
    std::lock_guard<std::mutex> lock(mutexdma);
    if (n <= 0) return 0;
    return Lecteur(start, n, dst);
}

void LIRE_DDRAM_SUR(int start, int n, int* dst) {
    std::lock_guard<std::mutex> lock(mutexdma);
    if (n <= 0) return;
    // A request the reader did not answer in time is read again through the window: the
    // memory's rows are never left as an older acquisition wrote them.
    if (Lecteur(start, n, dst) < 0) FenetreLongue(start, n, dst);
}

int RECUP_RAM_DMA_OU_RAM(int start, int n, int* dst) {
    std::lock_guard<std::mutex> lock(mutexdma);
    if (n <= 0) return 0;
    int r = n;
    if (n <= cSeuilLecteurDMA || PresenceDMA != 1 || Struct_part == nullptr)
        FenetreLongue(start, n, dst);
    else
        r = Lecteur(start, n, dst);
    if (Debug_VKR7395 == 1 && r > 0) {
        const uint16_t* mots = reinterpret_cast<const uint16_t*>(dst);
        for (int i = 3; i < 2 * n; i += 4)
            if (mots[i] != 0x8123) ++Err;
    }
    return r;
}

void GESTION_DMA_RAPIDE(char mode) {
    if (PresenceDMA != 1) return;
    const int32_t release = static_cast<int32_t>(LEC_REG_LEC(OFS_LEC(Release_Version)));
    std::lock_guard<std::mutex> lock(mutexdma);
    if (Struct_part == nullptr) return;
    if (release < 0)
        Struct_part->TypeTransfert = 2;
    else
        Struct_part->TypeTransfert = mode == 0 ? 1 : 0;
}
