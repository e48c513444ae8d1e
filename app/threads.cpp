// Threads of the recorder. Each thread polls FinProgramme and ends by itself; none is joined.
// Only the fast thread asks for a real-time policy, and only on the recorder (root "/"); the
// others run at the ordinary time-sharing priority. The fast thread waits on the real-time
// clock when it can open and program it, else on an absolute monotonic timer: it never spins.
// The slow, extra and IHM threads wait on their wake-up events (core/reveils.h) between the
// jobs that are due, which the fast thread signals after each of its passes.
#include "acquisition/mapping.h"
#include "app/threads.h"

#include <fcntl.h>
#include <linux/rtc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

#include "acquisition/board_tables.h"
#include "acquisition/etat_partage.h"
#include "acquisition/temps_reel.h"
#include "buses/services.h"
#include "app/boucle.h"
#include "app/demarrage.h"
#include "core/reveils.h"
#include "core/startup_vars.h"
#include "app/ticks.h"
#include "core/varconfbase.h"
#include "customer/dorire.h"
#include "customer/services.h"
#include "platform/bus.h"
#include "platform/clock.h"
#include "platform/fpga_regs.h"
#include "platform/root.h"
#include "platform/sysio.h"
#include "power/epa_calcul.h"
#include "power/services.h"
#include "remote/reseau.h"
#include "remote/services.h"
#include "scripting/services.h"
#include "storage/usb.h"
#include "ui/sauvegarde_backup.h"
#include "ui/sound.h"

std::atomic<long> War{0};
std::atomic<int> SourceTick{cTickTimer};
std::atomic<long> NbPassesRapides{0};
std::atomic<long> NbPeriodesSautees{0};

namespace {

int DescripteurRtc = -1;   // "/dev/rtc" while it serves as the tick source (fast thread)

bool Fin() { return FinProgramme.load(std::memory_order_relaxed) != 0; }

// Starts a detached thread at the ordinary priority.
void Lancer(void* (*corps)(void*), long argument) {
    pthread_t t;
    if (LANCER_FIL(&t, corps, reinterpret_cast<void*>(argument)) == 0)
        pthread_detach(t);
}

void* THREAD_RAPIDE(void* arg) {
    War.store(reinterpret_cast<long>(arg), std::memory_order_relaxed);
    int64_t prochain = MonoMicros() * 1000 + cPeriodeTickNs;
    while (!Fin()) {
        TestLecRap.store(0, std::memory_order_relaxed);
        bool attendu = false;
        if (SourceTick.load(std::memory_order_relaxed) == cTickRtc) {
            unsigned long donnee = 0;
            if (sys_read(DescripteurRtc, &donnee, sizeof donnee) > 0) {
                attendu = true;
            } else {
                // From the first failed read on, the timer takes over.
                SourceTick.store(cTickTimer, std::memory_order_relaxed);
                prochain = MonoMicros() * 1000 + cPeriodeTickNs;
            }
        }
        if (!attendu) {
            SleepUntilMono((prochain + 999) / 1000);
            long sautees = 0;
            prochain = PROCHAIN_REVEIL(prochain, MonoMicros() * 1000, &sautees);
            if (sautees > 0) NbPeriodesSautees.fetch_add(sautees, std::memory_order_relaxed);
        }
        if (Fin()) break;
        PROCESS_IT_RAPIDE();
        NbPassesRapides.fetch_add(1, std::memory_order_relaxed);
        REVEILLER_FILS_DUS();
    }
    FIN_THREAD_SCRIPT();
    return nullptr;
}

void* THREAD_TCPIP(void* arg) {
    War.store(reinterpret_cast<long>(arg), std::memory_order_relaxed);
    DEMAR_DEPART();
    BOUCLE_TCPIP();
    return nullptr;
}

void* THREAD_USB(void* arg) {
    War.store(reinterpret_cast<long>(arg), std::memory_order_relaxed);
    BOUCLE_USB();
    return nullptr;
}

// Slow thread: the armed slow procedure every 50 ms, the clock setting and the hotspot check
// when they are due.
bool LenteDue() {
    return AppelProcLente.load(std::memory_order_relaxed) == 1 ||
           (RemiseALheure.load(std::memory_order_relaxed) == 1 && HeureOK.load(std::memory_order_relaxed) == 0) ||
           (ConfEnSup.Hotspot != 0 && CptAttenteTestHotspot.load(std::memory_order_relaxed) == 0 &&
            __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) == cAcquisTransArret);
}
tReveilFil FilLente{LenteDue};

void* THREAD_LENTE(void* arg) {
    War.store(reinterpret_cast<long>(arg), std::memory_order_relaxed);
    INSCRIRE_FIL(FilLente);
    while (!Fin()) {
        REBOOT_WIFI_HOTSPOT();
        REMISE_A_L_HEURE();
        ATTENDRE_FIL(FilLente, 50000, cAttenteMaxFil);
        void (*proc)() = ProcLente;
        if (AppelProcLente.load(std::memory_order_relaxed) == 1 && proc != nullptr) proc();
    }
    return nullptr;
}

void* THREAD_MOLLE(void* arg) {
    War.store(reinterpret_cast<long>(arg), std::memory_order_relaxed);
    sys_mkdir("/folderServer", 0777);
    MOUNT_SAMBA();
    INIT_CROND(0);
    int passe = 0;
    while (!Fin()) {
        SleepMicros(500000);
        SEND_MAIL();
        SEND_SAMBA();
        AJOUT_SNIFFEUR();
        if (++passe % 11 == 0) TEST_NOUVELLECLEWIFI();
    }
    return nullptr;
}

// Extra thread: the power analysis's transform and the tones when asked for; the space warning
// and the emulation check count its 5 ms periods, and keep that pace while free space is short
// or no print-head tick has come.
constexpr int64_t cPeriodeZudazi = 5000;
bool ZudaziDue() {
    return (Debug_VKR7395 == 0 && TypeSon.load(std::memory_order_relaxed) != 0) ||
           AppelCalculFFT.load(std::memory_order_relaxed) == 1 ||
           OnAToujoursPasDePlace.load(std::memory_order_relaxed) != 0 ||
           Compteur_IT625.load(std::memory_order_relaxed) == 0;
}
tReveilFil FilZudazi{ZudaziDue};

void* THREAD_ZUDAZI(void* arg) {
    War.store(reinterpret_cast<long>(arg), std::memory_order_relaxed);
    INSCRIRE_FIL(FilZudazi);
    int64_t finPasse = MonoMicros();
    while (!Fin()) {
        ATTENDRE_FIL(FilZudazi, cPeriodeZudazi, cAttenteMaxFil);
        FFT_EPA();
        // One count per 5 ms period gone by since the pass before.
        const int64_t maintenant = MonoMicros();
        const int64_t periodes = std::max<int64_t>(1, std::min<int64_t>((maintenant - finPasse) / cPeriodeZudazi, 1000));
        for (int64_t k = 0; k < periodes; ++k) {
            SON_DORIRE();
            TST_EMUL();
        }
        if (Debug_VKR7395 == 0) APPEL_SON();
        finPasse = MonoMicros();
    }
    return nullptr;
}

// IHM thread: its procedure once per flag.
bool IhmDue() { return AppelProcIHM.load(std::memory_order_relaxed) == 1; }
tReveilFil FilIhm{IhmDue};

void* THREAD_IHM(void* arg) {
    War.store(reinterpret_cast<long>(arg), std::memory_order_relaxed);
    INSCRIRE_FIL(FilIhm);
    while (!Fin()) {
        ATTENDRE_FIL(FilIhm, 30000, cAttenteMaxFil);
        if (AppelProcIHM.load(std::memory_order_relaxed) == 1) {
            void (*proc)() = ProcIHM;
            if (proc != nullptr) proc();
            AppelProcIHM.store(0, std::memory_order_relaxed);
        }
    }
    return nullptr;
}

}  // namespace

int64_t PROCHAIN_REVEIL(int64_t dueNs, int64_t nowNs, long* skipped) {
    if (skipped != nullptr) *skipped = 0;
    const int64_t retard = nowNs - dueNs;
    if (retard <= cPeriodeTickNs) return dueNs + cPeriodeTickNs;
    // Late: resynchronise on the next boundary instead of firing the missed passes.
    const int64_t periodes = retard / cPeriodeTickNs;
    if (skipped != nullptr) *skipped = static_cast<long>(periodes);
    return dueNs + (periodes + 1) * cPeriodeTickNs;
}

void LANCE_THREAD_RAPIDE() {
    SourceTick.store(cTickTimer);
    const int fd = sys_open("/dev/rtc", O_RDONLY);
    if (fd >= 0) {
        if (ioctl(fd, RTC_IRQP_SET, 256UL) == 0 && ioctl(fd, RTC_PIE_ON, 0) == 0) {
            DescripteurRtc = fd;
            SourceTick.store(cTickRtc);
        } else {
            sys_close(fd);
        }
    }
    pthread_t t;
    if (LANCER_FIL(&t, THREAD_RAPIDE, nullptr) != 0) return;
    if (RootIsSystem()) {
        struct sched_param p = {};
        p.sched_priority = sched_get_priority_max(SCHED_FIFO);
        pthread_setschedparam(t, SCHED_FIFO, &p);   // a refusal is ignored
    }
    pthread_detach(t);
}

void OUVERTURE_TACHE_TCPIP() {
    Lancer(THREAD_TCPIP, 0);
    Lancer(THREAD_USB, 0);
}

void OUVERTURE_TACHE_LENTE() {
    Lancer(THREAD_LENTE, 0);
    Lancer(THREAD_MOLLE, 0);
    Lancer(THREAD_ZUDAZI, 0);
}

std::atomic<char> TacheDeFondDemarree{0};

void OUVERTURE_TACHE_IHM() { Lancer(THREAD_IHM, 0); }

void BOUCLE_TACHE_DE_FOND() {
    if (Mal_IT200 != nullptr)
        for (int s = 0; s < 6; ++s) Mal_IT200->CartePresente[s] = PresenceCarte[s];
    ARMER_REVEIL_BOUCLE();
    LANCE_THREAD_RAPIDE();
    OUVERTURE_TACHE_LENTE();
    OUVERTURE_TACHE_IHM();
    TACHE_DORIRE();
    INIT_LEC_TEMPS_REEL();
    TacheDeFondDemarree.store(1);
    CANLIN_INIT();
    LECTURECONFMAIL();
    if (Mal_IT200 != nullptr) Mal_IT200->DemarrageIT.store(1, std::memory_order_release);
    while (!Fin()) BOUCLE();
}

void RELANCE_AUXIL() { AppelAuxil.store(0, std::memory_order_relaxed); }

