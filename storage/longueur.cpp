// Size texts of files and the file-length rule of the pre-trigger. Main thread.
#include "storage/longueur.h"

#include <cstdio>

#include "core/varconf.h"
#include "storage/services.h"

void ECR_LONGUEUR_FICHIER(char* out, int64_t bytes) {
    if (out == nullptr) return;
    double v = static_cast<double>(bytes) / 1000.0;
    char unite = 'k';
    if (v >= 1000.0) {
        v /= 1000.0;
        unite = 'M';
        if (v > 1000.0) {
            v /= 1000.0;
            unite = 'G';
        }
    }
    std::snprintf(out, 32, "%5.3f %c", v, unite);
}

bool PRE_TRIGGER_TROP_GRAND() {
    return Config.TrigDepart.Type == 1 && Config.UniteLimitFile == 0 &&
           static_cast<double>(Config.PreTriggerFile) >= 10.0 * static_cast<double>(Config.LongLimitFile);
}
