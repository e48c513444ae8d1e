// Instrument record "/root/vkr7395/zudazi/recappnew" (serial number, paper-motor and head
// adjustments) and the calibration-date check of "/root/ficcal". Start-up and main thread.
#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "acquisition/vareepr.h"
#include "platform/clock.h"
#include "platform/runner.h"
#include "platform/sysio.h"

namespace {

constexpr const char* kFichier = "/root/vkr7395/zudazi/recappnew";
constexpr const char* kTemporaire = "/root/vkr7395/zudazi/recappnew.tmp";

}  // namespace

void COHER_COEFF_MECA() {
    if (ConfApp.ReglageTeteThermique > 25) ConfApp.ReglageTeteThermique = 25;
    if (ConfApp.ReglageTeteThermique < -25) ConfApp.ReglageTeteThermique = -25;
    if (ConfApp.ReglageMoteur > 300) ConfApp.ReglageMoteur = 300;
    if (ConfApp.ReglageMoteur < -300) ConfApp.ReglageMoteur = -300;
}

void RECUP_CONF_APPAREIL() {
    ConfApp = tConfApp{};
    ConfApp.NumSerieAppareil = 0xFFFF;
    const int fd = sys_open(kFichier, O_RDONLY);
    if (fd >= 0) {
        tConfApp lu;
        size_t total = 0;
        while (total < sizeof lu) {
            const ssize_t r = sys_read(fd, reinterpret_cast<char*>(&lu) + total, sizeof lu - total);
            if (r <= 0) break;
            total += static_cast<size_t>(r);
        }
        sys_close(fd);
        if (total == sizeof lu) ConfApp = lu;   // a short file reads as missing
    }
    COHER_COEFF_MECA();
}

// Written beside the old file, flushed, then renamed over it: a failed write keeps the old one.
void SAUVE_CONF_APPAREIL() {
    const int fd = sys_open(kTemporaire, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    const bool ok = sys_write(fd, &ConfApp, sizeof ConfApp) == static_cast<ssize_t>(sizeof ConfApp) &&
                    sys_fsync(fd) == 0;
    if (sys_close(fd) != 0 || !ok) {
        sys_unlink(kTemporaire);
        return;
    }
    if (sys_rename(kTemporaire, kFichier) != 0) sys_unlink(kTemporaire);
}

bool TEST_DATE_MAX_FICCAL() {
    FILE* f = Popen("less /root/ficcal ", "r");
    if (f == nullptr) return false;
    long long max = 0;
    bool trouve = false;
    char ligne[128];
    while (fgets(ligne, sizeof ligne, f) != nullptr) {
        char* fin = nullptr;
        const long long v = strtoll(ligne, &fin, 10);
        if (fin == ligne) continue;   // not a number
        if (!trouve || v > max) max = v;
        trouve = true;
    }
    Pclose(f);
    return trouve && max > WallMicros() / 1000000;
}
