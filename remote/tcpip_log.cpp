// Traffic log of the remote interface. The file is created new (never overwritten) under the
// internal disk; times are taken from the monotonic clock since the log opened. TCP/IP thread
// and main loop, under verrouJournal.
#include "remote/tcpip_log.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <mutex>

#include "core/option_vars.h"
#include "platform/clock.h"
#include "platform/sysio.h"
#include "storage/services.h"

namespace {

std::mutex verrouJournal;   // guards FichierJournal and OrigineJournal
int FichierJournal = -1;
int64_t OrigineJournal = 0;

int CreerJournal(const char* chemin) {
    int fd = sys_open(chemin, O_WRONLY | O_CREAT | O_EXCL | O_APPEND, 0644);
    if (fd < 0 && errno == ENOENT) {
        sys_mkdir("/var/ftp", 0777);
        sys_mkdir("/var/ftp/HD", 0777);
        fd = sys_open(chemin, O_WRONLY | O_CREAT | O_EXCL | O_APPEND, 0644);
    }
    return fd;
}

}  // namespace

char MODE_TEST_TCPIP() { return __atomic_load_n(&ModeTestTCPIP, __ATOMIC_RELAXED); }

void MODIF_MODE_TEST_TCPIP(char on) { __atomic_store_n(&ModeTestTCPIP, on, __ATOMIC_RELAXED); }

void DEMARRAGE_ENVOIE_TCPIP() {
    if (MODE_TEST_TCPIP() != 1) return;
    std::lock_guard<std::mutex> verrou(verrouJournal);
    if (FichierJournal >= 0) return;
    char nom[128] = {};
    CALCUL_NOM_PAR_DATE(nom, 0, 0);
    nom[sizeof nom - 1] = '\0';
    if (nom[0] == '\0') {
        const time_t t = static_cast<time_t>(WallMicros() / 1000000);
        struct tm tmv;
        localtime_r(&t, &tmv);
        strftime(nom, sizeof nom, "%Y%m%d_%H%M%S", &tmv);
    }
    char chemin[256];
    snprintf(chemin, sizeof chemin, "/var/ftp/HD/REMOTE%s.txt", nom);
    FichierJournal = CreerJournal(chemin);
    for (int n = 1; FichierJournal < 0 && errno == EEXIST && n < 100; ++n) {
        snprintf(chemin, sizeof chemin, "/var/ftp/HD/REMOTE%s_%d.txt", nom, n);
        FichierJournal = CreerJournal(chemin);
    }
    OrigineJournal = MonoMicros();
}

void ECRIRE_TEST_TCPIP(const char* text, int length) {
    if (MODE_TEST_TCPIP() != 1 || length < 0) return;
    std::lock_guard<std::mutex> verrou(verrouJournal);
    if (FichierJournal < 0) return;
    const int64_t ms = (MonoMicros() - OrigineJournal) / 1000;
    char temps[32];
    const int n = snprintf(temps, sizeof temps, "%02d:%02d:%03d ", static_cast<int>(ms / 60000),
                           static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000));
    sys_write(FichierJournal, temps, static_cast<size_t>(n));
    if (length > 0) sys_write(FichierJournal, text, static_cast<size_t>(length));
    sys_write(FichierJournal, "\r\n", 2);
}

void FIN_ENVOIE_TCPIP() {
    std::lock_guard<std::mutex> verrou(verrouJournal);
    if (FichierJournal >= 0) sys_close(FichierJournal);
    FichierJournal = -1;
}
