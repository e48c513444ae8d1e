// Machine checks of the start-up (main thread, before any other thread): command-line letters,
// processor family from the cpuinfo probes, the start-script repair, the kernel string, the
// key-use marker of the previous run and the base-image length.
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/config_store.h"
#include "app/demarrage.h"
#include "core/startup_vars.h"
#include "platform/runner.h"
#include "platform/sysio.h"

const char* const MotsProcesseur[7] = {"N2600", "N2800", "D525", "E3825",
                                       "N2930", "E3845", "J1900"};

namespace {
const char FamilleDesMots[7] = {1, 2, 0, 3, 4, 4, 4};
}

tLettres LETTRES_COMMANDE(int argc, const char* const* argv) {
    tLettres l = {0, 3, 0, 0};
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) return l;
    for (const char* c = argv[1]; *c != '\0'; ++c) {
        switch (*c) {
            case '1': l.Forcer = '1'; break;
            case '6': l.Forcer = 'D'; break;
            case '8': l.Forcer = '8'; break;
            case 'A':
            case 'X': l.TypeEcr = 2; break;
            case 'D': l.Debug = 1; break;
            case 'E': l.EmulPapier = 1; break;
            case 'S': l.TypeEcr = 1; break;
            case 'U': l.TypeEcr = 4; break;
            case 'V':
                l.TypeEcr = 0;
                l.EmulPapier = 1;
                break;
            case 'W': l.TypeEcr = 3; break;
            default: break;   // any other character is ignored
        }
    }
    return l;
}

char FAMILLE_PROCESSEUR(unsigned hits) {
    char famille = 0;
    for (int k = 0; k < 7; ++k)
        if (hits & (1u << k)) famille = FamilleDesMots[k];
    return famille;
}

char DETECTION_PROCESSEUR() {
    unsigned hits = 0;
    for (int k = 0; k < 7; ++k) {
        char commande[64];
        snprintf(commande, sizeof commande, "less /proc/cpuinfo |grep %s", MotsProcesseur[k]);
        if (RECUP_GREP_System(commande, MotsProcesseur[k])) hits |= 1u << k;
    }
    return FAMILLE_PROCESSEUR(hits);
}

void REPARER_SCRIPT_DEMARRAGE(bool step7, char family) {
    if (RECUP_GREP_System(" less /etc/rc.d/rc.local |grep relance", "relance")) return;
    if (step7 && family == 4)
        System("cp /root/vkr7395/zudazi/rc.localvkr7396v2 /etc/rc.d/rc.local");
    else
        System("cp /root/vkr7395/zudazi/rc.local /etc/rc.d/rc.local");
}

void LECTURE_NOYAU() {
    struct utsname u;
    if (uname(&u) != 0) return;
    NoyauVirtuel = strstr(u.version, "Ubun") != nullptr ? 1 : 0;
}

void RESET_ONREVIENT_DUN_BUG() {
    OnAPeutEtreUnBug = sys_access("/root/OnAPeutEtreUnBug", F_OK) == 0 ? 1 : 0;
    sys_unlink("/root/OnAPeutEtreUnBug");
}

void CALCUL_LONGUEUR_CONFIG_NEW() {
    LongueurConfig = LongueurConfig0 = static_cast<int>(LONGUEUR_IMAGE_CONFBASE);
}
