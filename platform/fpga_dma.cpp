// DMA reader record: System V attach on the recorder, a shared file mapping under a sandbox
// root, and the in-process reader stand-in. The reader thread looks at the record only when the
// program gives it a turn (one per poll), which keeps tests deterministic on the manual clock:
// the program's poll n is the reader's look n.
#include "platform/fpga_dma.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "acquisition/structure_partagee.h"
#include "platform/fil.h"
#include "platform/fpga_sim.h"
#include "platform/root.h"

namespace {

std::string RecordPath() { return RootDir() + "/var/run/lecdma-" + std::to_string(cCleMemoirePartagee); }

structure_partagee* MapFile(const std::string& path, bool create) {
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT | O_TRUNC : 0), 0600);
    if (fd < 0) return nullptr;
    struct stat st;
    if (create) {
        if (ftruncate(fd, sizeof(structure_partagee)) != 0) {
            close(fd);
            return nullptr;
        }
    } else if (fstat(fd, &st) != 0 || st.st_size != static_cast<off_t>(sizeof(structure_partagee))) {
        close(fd);
        return nullptr;
    }
    void* p = mmap(nullptr, sizeof(structure_partagee), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return p == MAP_FAILED ? nullptr : static_cast<structure_partagee*>(p);
}

struct Reader {
    std::mutex m;                  // guards the fields below
    std::condition_variable cv;
    unsigned long asked = 0, done = 0;
    bool stop = false;
    std::thread thread;
    structure_partagee* record = nullptr;
    SimFpga* device = nullptr;
    SimDmaMode mode = SimDmaMode::Normal;
    int slowLooks = 0;
    int looksAtRequest = 0;
    std::atomic<long> answered{0};
    std::atomic<long> looks{0};
};

std::mutex g_readerMutex;          // guards g_reader (start, stop, turns)
Reader* g_reader = nullptr;

void Look(Reader& r) {
    structure_partagee* rec = r.record;
    r.looks.fetch_add(1);
    if (rec->DemandeExterne != 1) return;
    ++r.looksAtRequest;
    if (r.mode == SimDmaMode::Never) return;
    if (r.mode == SimDmaMode::Slow && r.looksAtRequest < r.slowLooks) return;
    r.looksAtRequest = 0;
    int32_t n = rec->NombreDATA;
    if (n < 0) n = 0;
    if (n > cTailleDataDMA) n = cTailleDataDMA;
    r.device->CopyDdr(static_cast<uint32_t>(rec->PositionDMA), static_cast<uint32_t>(n),
                      const_cast<int32_t*>(rec->dataDMA));
    rec->NombreLectureBloc = rec->NombreLectureBloc + 1;
    rec->DemandeExterne = 0;
    std::atomic_thread_fence(std::memory_order_release);
    rec->DMAFini = 1;   // last
    r.answered.fetch_add(1);
}

void Run(Reader* r) {
    std::unique_lock<std::mutex> lock(r->m);
    for (;;) {
        r->cv.wait(lock, [r] { return r->stop || r->asked != r->done; });
        if (r->stop) return;
        const unsigned long turn = r->asked;
        lock.unlock();
        Look(*r);
        lock.lock();
        r->done = turn;
        r->cv.notify_all();
    }
}

void StopLocked() {
    if (!g_reader) return;
    {
        std::lock_guard<std::mutex> lock(g_reader->m);
        g_reader->stop = true;
    }
    g_reader->cv.notify_all();
    g_reader->thread.join();
    munmap(g_reader->record, sizeof(structure_partagee));
    delete g_reader;
    g_reader = nullptr;
}

}  // namespace

structure_partagee* AttachDmaRecord(int* id) {
    if (RootIsSystem()) {
        const int shm = shmget(cCleMemoirePartagee, sizeof(structure_partagee), 0444);
        if (id) *id = shm;
        if (shm < 0) return nullptr;
        void* p = shmat(shm, nullptr, 0);
        return p == reinterpret_cast<void*>(-1) ? nullptr : static_cast<structure_partagee*>(p);
    }
    structure_partagee* p = MapFile(RecordPath(), false);
    if (id) *id = p ? 0 : -1;
    return p;
}

void DetachDmaRecord(structure_partagee* record) {
    if (!record) return;
    if (RootIsSystem())
        shmdt(record);
    else
        munmap(record, sizeof(structure_partagee));
}

void DmaReaderTurn() {
    std::lock_guard<std::mutex> outer(g_readerMutex);
    Reader* r = g_reader;
    if (!r) return;
    std::unique_lock<std::mutex> lock(r->m);
    const unsigned long turn = ++r->asked;
    r->cv.notify_all();
    // Bounded in real time so that a stuck reader cannot hang the program.
    r->cv.wait_for(lock, std::chrono::seconds(2), [r, turn] { return r->stop || r->done >= turn; });
}

void StartSimDmaReader(SimFpga* device, SimDmaMode mode, int slowLooks) {
    std::lock_guard<std::mutex> outer(g_readerMutex);
    StopLocked();
    if (RootIsSystem()) return;
    const std::string path = RecordPath();
    if (mode == SimDmaMode::Absent || device == nullptr) {
        unlink(path.c_str());
        return;
    }
    mkdir((RootDir() + "/var").c_str(), 0755);
    mkdir((RootDir() + "/var/run").c_str(), 0755);
    structure_partagee* rec = MapFile(path, true);
    if (!rec) return;
    rec->Version = 1;
    Reader* r = new Reader;
    r->record = rec;
    r->device = device;
    r->mode = mode;
    r->slowLooks = slowLooks;
    r->thread = FIL([r] { Run(r); });
    g_reader = r;
}

void StopSimDmaReader() {
    std::lock_guard<std::mutex> outer(g_readerMutex);
    StopLocked();
}

bool SimDmaReaderRunning() {
    std::lock_guard<std::mutex> outer(g_readerMutex);
    return g_reader != nullptr;
}

long SimDmaAnswered() {
    std::lock_guard<std::mutex> outer(g_readerMutex);
    return g_reader ? g_reader->answered.load() : 0;
}

long SimDmaLooks() {
    std::lock_guard<std::mutex> outer(g_readerMutex);
    return g_reader ? g_reader->looks.load() : 0;
}
