// Configuration store, images and saving: maps "/root/vkr7395/confbase.bin" and
// "/root/vkr7395/conf_vkr7395.cnf" onto ConfBase and Config at start-up (TCP/IP thread),
// repairs files of the wrong length once, and writes back only the changed bytes.
// SAUVE_GLOBAL runs on the TCP/IP thread during the initialisation and on the main thread
// later; one mutex serialises it. The fast thread only stores AcquisTrans/EtatTracer
// (relaxed atomics) and raises the deferred-save flag.
#include "core/config_store.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "acquisition/board_slots.h"
#include "app/coherence.h"
#include "core/timing.h"
#include "core/type.h"
#include "core/variable.h"
#include "platform/sysio.h"

namespace {

std::mutex MutexSauveGlobal;   // guards SAUVE_GLOBAL, image (un)mapping, ZoneConfig, ZoneConfBase
tZoneSauvee ZoneConfig = {-1, -1};     // last spans written, under MutexSauveGlobal
tZoneSauvee ZoneConfBase = {-1, -1};

// Writes all of buf; false on an error or a short write.
bool EcrireTout(int fd, const void* buf, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(buf);
    while (n > 0) {
        ssize_t w = sys_write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Reads up to n bytes; number read (stops at end of file or error).
size_t LireTout(int fd, void* buf, size_t n) {
    uint8_t* p = static_cast<uint8_t*>(buf);
    size_t total = 0;
    while (total < n) {
        ssize_t r = sys_read(fd, p + total, n - total);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        total += static_cast<size_t>(r);
    }
    return total;
}

// Opens the image file read-write; when it is missing, creates it from the record first.
int OuvrirOuCreer(const char* path, const void* record, size_t size) {
    int fd = sys_open(path, O_RDWR);
    if (fd >= 0) return fd;
    int fc = sys_open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fc >= 0) {
        EcrireTout(fc, record, size);   // a short write shows as a wrong length below
        sys_close(fc);
    }
    return sys_open(path, O_RDWR);
}

enum class Chargement { Mappe, Erreur };

// Open, repair once, check the length right before mapping, map. keepRead: a file of the wrong
// length is read into the record before it is recreated from it (base image).
Chargement ChargerImage(const char* path, void* record, void* shadow, size_t size, bool keepRead,
                        uint8_t** mapping) {
    bool recree = false;
    for (;;) {
        int fd = OuvrirOuCreer(path, record, size);
        if (fd < 0) return Chargement::Erreur;
        struct stat st;
        if (sys_fstat(fd, &st) != 0) {
            sys_close(fd);
            return Chargement::Erreur;
        }
        if (static_cast<size_t>(st.st_size) != size) {
            if (recree) {   // short write or undeletable file: never map a short file
                sys_close(fd);
                return Chargement::Erreur;
            }
            if (keepRead) LireTout(fd, record, size);
            sys_close(fd);
            sys_unlink(path);   // a failed delete shows as a wrong length on the next pass
            recree = true;
            continue;
        }
        void* m = sys_mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        sys_close(fd);
        if (m == MAP_FAILED) return Chargement::Erreur;
        *mapping = static_cast<uint8_t*>(m);
        std::memcpy(shadow, m, size);
        std::memcpy(record, m, size);
        return Chargement::Mappe;
    }
}

// Reads a file of exactly `size` bytes into the record without opening it for writing; used
// when the image cannot be mapped, so the program still runs on the stored settings.
void LireSansMapper(const char* path, void* record, size_t size) {
    int fd = sys_open(path, O_RDONLY);
    if (fd < 0) return;
    struct stat st;
    if (sys_fstat(fd, &st) == 0 && static_cast<size_t>(st.st_size) == size) {
        std::vector<uint8_t> tampon(size);
        if (LireTout(fd, tampon.data(), size) == size) std::memcpy(record, tampon.data(), size);
    }
    sys_close(fd);
}

void Demapper(uint8_t*& mapping, size_t size) {
    if (mapping != nullptr) sys_munmap(mapping, size);
    mapping = nullptr;
}

// Copies the changed span of one image into its shadow and mapping and msyncs it (start
// rounded down to the page, length extended). True when anything changed.
bool SauverImage(const uint8_t* cur, uint8_t* shadow, uint8_t* mapping, size_t size,
                 tZoneSauvee* zone) {
    constexpr size_t BLOC = 64;   // compare in blocks, then byte by byte inside the block
    size_t first = 0;
    while (first + BLOC <= size && std::memcmp(cur + first, shadow + first, BLOC) == 0) first += BLOC;
    while (first < size && cur[first] == shadow[first]) ++first;
    if (first == size) return false;
    size_t end = size;   // one past the last changed byte
    while (end > first + BLOC && std::memcmp(cur + end - BLOC, shadow + end - BLOC, BLOC) == 0)
        end -= BLOC;
    size_t last = end - 1;
    while (last > first && cur[last] == shadow[last]) --last;
    const size_t n = last - first + 1;
    std::memcpy(shadow + first, cur + first, n);
    std::memcpy(mapping + first, cur + first, n);
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t start = first & ~(page - 1);
    sys_msync(mapping + start, last + 1 - start, MS_ASYNC);
    zone->Premier = static_cast<long>(first);
    zone->Dernier = static_cast<long>(last);
    return true;
}

// Snapshot of ConfBase with the two fields the fast thread writes read atomically.
void InstantaneConfBase(tConfBase* out) {
    std::memcpy(out, &ConfBase, sizeof *out);
    out->AcquisTrans = __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED);
    out->EtatTracer = __atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED);
}

}  // namespace

void RECUP_CONFBASE() {
    std::lock_guard<std::mutex> lock(MutexSauveGlobal);
    Demapper(ConfBaseFichier, LONGUEUR_IMAGE_CONFBASE);
    LongueurConfig = LongueurConfig0 = static_cast<int>(LONGUEUR_IMAGE_CONFBASE);
    if (ChargerImage(M_ConfBase, &ConfBase, &SavConfBase, LONGUEUR_IMAGE_CONFBASE, true,
                     &ConfBaseFichier) == Chargement::Erreur) {
        ErreurFichierConfig = 1;
        LireSansMapper(M_ConfBase, &ConfBase, LONGUEUR_IMAGE_CONFBASE);
    }
}

void RECUP_CONFIG_MAP() {
    Chargement r;
    {
        std::lock_guard<std::mutex> lock(MutexSauveGlobal);
        Demapper(ConfigFichier, LONGUEUR_IMAGE_CONFIG);
        // Saving is off for the run: touch no file, only take the stored set-up.
        r = ErreurFichierConfig == 1 ? Chargement::Erreur
                                     : ChargerImage(M_Config, &Config, &SavConfig,
                                                    LONGUEUR_IMAGE_CONFIG, false, &ConfigFichier);
        if (r == Chargement::Erreur) {
            ErreurFichierConfig = 1;
            LireSansMapper(M_Config, &Config, LONGUEUR_IMAGE_CONFIG);
        }
    }
    if (!VERIFICATION_CNF(&Config)) REINITIALISER_CONFIG();
}

void LIBERER_CONF_MAP() {
    std::lock_guard<std::mutex> lock(MutexSauveGlobal);
    Demapper(ConfigFichier, LONGUEUR_IMAGE_CONFIG);
    Demapper(ConfBaseFichier, LONGUEUR_IMAGE_CONFBASE);
}

void RECUP_CONF_TOTAL() {
    RECUP_CONFBASE();
    RECUP_CONFIG_MAP();
    if (DemandeReinitialisation.load()) REINITIALISER_CONFIG();
    ConfBase.DebConfbase = 'F';
    COHERENCE();
    // Taken after COHERENCE has brought the count into 1..24.
    NbVoieParCarte[7] = Config.NombreFonctionsActives;
}

namespace {

// Copies the changed bytes of both records into their mappings (the caller holds
// MutexSauveGlobal); true when anything changed. What is in the mappings survives the end of the
// process; only a file-system flush makes it survive a power cut.
bool EcrireImages() {
    if (ErreurFichierConfig == 1) return false;
    if (ConfigFichier == nullptr || ConfBaseFichier == nullptr) return false;   // not loaded yet
    const bool config = SauverImage(reinterpret_cast<const uint8_t*>(&Config),
                                    reinterpret_cast<uint8_t*>(&SavConfig), ConfigFichier,
                                    LONGUEUR_IMAGE_CONFIG, &ZoneConfig);
    if (config) ConfBase.ValidNomConfigCourante = 0;   // no longer the named set-up file
    tConfBase snap;
    InstantaneConfBase(&snap);
    const bool base = SauverImage(reinterpret_cast<const uint8_t*>(&snap), reinterpret_cast<uint8_t*>(&SavConfBase),
                                  ConfBaseFichier, LONGUEUR_IMAGE_CONFBASE, &ZoneConfBase);
    // A state that SAV_AcquisTrans stored into the mapping while the snapshot was copied is not
    // taken back to the snapshot's older one.
    __atomic_store_n(reinterpret_cast<tAcquisTrans*>(ConfBaseFichier + offsetof(tConfBase, AcquisTrans)),
                     __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED), __ATOMIC_RELAXED);
    return config || base;
}

}  // namespace

void SAUVE_GLOBAL() {
    std::lock_guard<std::mutex> lock(MutexSauveGlobal);
    if (ErreurFichierConfig == 1) return;
    if (ConfigFichier == nullptr || ConfBaseFichier == nullptr) return;   // not loaded yet
    EcrireImages();
    // The changed bytes are in the mappings; the flush to the disk goes on beside the caller.
    SyncBeside();
}

void SAUVE_IMAGES() {
    std::lock_guard<std::mutex> lock(MutexSauveGlobal);
    EcrireImages();
}

tZoneSauvee DerniereZoneConfig() {
    std::lock_guard<std::mutex> lock(MutexSauveGlobal);
    return ZoneConfig;
}

tZoneSauvee DerniereZoneConfBase() {
    std::lock_guard<std::mutex> lock(MutexSauveGlobal);
    return ZoneConfBase;
}

void AUXIL_SAUVE_GLOBAL() {
    if (Appel_Auxil_Sauve_Global.exchange(0) != 0) SAUVE_GLOBAL();
}

void SAV_AcquisTrans(tAcquisTrans state) {
    const tAcquisTrans ancien = __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED);
    if (ancien == cAcquisTransArret && state == cAcqTransApresDecl) {
        // Straight from stopped to triggered: refused, counted, still saved.
        NbErrSav.fetch_add(1);
        AJOUT_NOM_FICHIER(0.0f);
    } else {
        __atomic_store_n(&ConfBase.AcquisTrans, state, __ATOMIC_RELAXED);
    }
    // The state goes into its file's mapping at once (a store, no system call: the fast thread
    // calls this at the trigger): left to the deferred save, a kill before it ran (a busy disk
    // holds the housekeeping up) left the state before the trigger in the file, and the resume
    // waited for a trigger the recording had already had. The deferred save still flushes it.
    uint8_t* fichier = ConfBaseFichier;
    if (fichier != nullptr && ErreurFichierConfig != 1)
        __atomic_store_n(reinterpret_cast<tAcquisTrans*>(fichier + offsetof(tConfBase, AcquisTrans)),
                         __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED), __ATOMIC_RELAXED);
    Appel_Auxil_Sauve_Global.store(1);
}

void SAV_EtatTracer(tTracer state) {
    __atomic_store_n(&ConfBase.EtatTracer, state, __ATOMIC_RELAXED);
    Appel_Auxil_Sauve_Global.store(1);
}

void SAUVE_CONFIG(const void* /*field*/, size_t /*size*/) {}

bool VERIF_VARCONF() { return false; }
