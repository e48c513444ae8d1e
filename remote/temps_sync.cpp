// Time zone and time synchronisation: the time-zone files of the operating system, the NTP
// daemon's configuration, the NTP and PTP daemons, and the clock state the rest of the program
// reads (HeureOK, Valid_Millisec).
// Threads: HeureOK and Valid_Millisec are written by the NTP thread, the main thread (PTP check,
// configuration changes), the TCP/IP thread (start-up) and the time-card supervision on the slow
// thread, hence atomics; a reader may see the previous value. CompteurTempsNTP is counted down
// by the 5 ms tick and RemiseALheure tested by the slow thread. The two threads started here
// sleep through the clock in slices of at most 1 s and end when FinProgramme is set.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>

#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "platform/fil.h"
#include "core/compteurs.h"
#include "core/varconfbase.h"
#include "platform/calllog.h"
#include "platform/clock.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "remote/services.h"

std::atomic<char> HeureOK{0};
signed char TimeZoneTR = 0;
char DayLight = 0;
std::atomic<int> CompteurTempsNTP{0};
std::atomic<char> RemiseALheure{0};
char ptpconf = 0;
char PtpLancer = 0;
std::atomic<char> OnVaVerifierPtp{0};

namespace {

constexpr const char* cLogPtp = "/var/ftp/HD/.PTPD2/ptpd2.status.log";

void EtatHorloge(char heure, char millisec) {
    HeureOK.store(heure, std::memory_order_relaxed);
    Valid_Millisec.store(millisec, std::memory_order_relaxed);
}

// First output line of a command (line feed removed); false when it printed nothing or could
// not start.
bool PremiereLigne(const char* commande, char* ligne, int taille) {
    ligne[0] = '\0';
    FILE* f = Popen(commande, "r");
    if (f == nullptr) return false;
    const bool lu = std::fgets(ligne, taille, f) != nullptr;
    Pclose(f);
    if (!lu) return false;
    ligne[std::strcspn(ligne, "\n")] = '\0';
    return true;
}

// Sleeps n seconds in slices of 1 s; false when the program ends meanwhile.
bool Dormir(int secondes) {
    for (int k = 0; k < secondes; ++k) {
        if (FinProgramme.load(std::memory_order_relaxed) != 0) return false;
        SleepMicros(1000000);
    }
    return FinProgramme.load(std::memory_order_relaxed) == 0;
}

void LancerThread(void* (*corps)(void*)) {
    pthread_t t;
    if (LANCER_FIL(&t, corps, nullptr) == 0) pthread_detach(t);
}

}  // namespace

void LIRE_TIMEZONE() {
    char ligne[64];
    TimeZoneTR = 0;
    DayLight = 0;
    if (!PremiereLigne("cat /root/HEURE", ligne, sizeof ligne)) return;
    TimeZoneTR = static_cast<signed char>(-std::atoi(ligne));
    if (PremiereLigne("cat /root/DAIL", ligne, sizeof ligne)) DayLight = static_cast<char>(std::atoi(ligne) & 1);
}

void CHANGER_TIMEZONE() {
    VKR_PROBE("CHANGER_TIMEZONE");   // noted for the checks of its callers
    char commande[128];
    System("rm -f /root/configdate");
    System("rm -f /etc/environment");
    std::snprintf(commande, sizeof commande, "echo %d >/root/HEURE", -TimeZoneTR);
    System(commande);
    std::snprintf(commande, sizeof commande, "echo %d >/root/DAIL", DayLight);
    System(commande);
    char tz[40];
    std::snprintf(tz, sizeof tz, " export TZ=GMT%+d ", -(TimeZoneTR + DayLight));
    std::snprintf(commande, sizeof commande, "echo %s >> /etc/environment", tz);
    std::printf("%s\n", commande);
    System(commande);
    std::snprintf(commande, sizeof commande, "echo %s >>/root/configdate", tz);
    System(commande);
    System("echo /sbin/hwclock --hctosys --utc >>/root/configdate");
    System("chmod 777 /root/configdate");
    Sync();
}

void CHANGE_HEURE_V17() {
    if (RECUP_GREP_System(" less /root/configdate |grep MET", "MET")) CHANGER_TIMEZONE();
}

void PTP_MAITRE() {
    if (ptpold)
        System("/root/ptpd -s 1  -b eth0");
    else
        System(" /sbin/ptpd2 -c /etc/ptp2master.conf");
}

void PTP_CLIENT() {
    if (ptpold) {
        System("/root/ptpd -g -b eth0 -D -f /var/ftp/HD/.PTPD2/ptpd2.status.log");
    } else {
        System(" /sbin/ptpd2 -c /etc/ptp2client.conf");
        System(" /sbin/ptpd2 -c /etc/ptp2clientwifi.conf");
    }
}

void MODIF_CONF_NTP() {
    switch (ConfEnSup.Heurentp) {
        case 1: {
            char serveur[sizeof ConfEnSup.NomServeurNTP];
            std::memcpy(serveur, ConfEnSup.NomServeurNTP, sizeof serveur);
            serveur[sizeof serveur - 1] = '\0';
            char texte[160];
            const int n = std::snprintf(texte, sizeof texte,
                                        "server %s prefer\ndriftfile /var/lib/ntp/drift\n"
                                        "broadcastdelay\t0.008\nkeys\t\t/etc/ntp/keys\n",
                                        serveur);
            sys_unlink("/etc/ntp.conf");
            const int fd = sys_open("/etc/ntp.conf", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd >= 0) {
                if (n > 0) {
                    const ssize_t w = sys_write(fd, texte, static_cast<size_t>(n));
                    (void)w;
                }
                sys_close(fd);
            }
            EtatHorloge(1, 0);
            System("service ntpd restart");
            break;
        }
        case 2:
        case 3: System("service ntpd stop"); break;
        default:
            EtatHorloge(0, 0);
            System("service ntpd stop");
            break;
    }
}

void TEST_NTP_OU_HEURE() {
    if (CompteurTempsNTP.load(std::memory_order_relaxed) <= 0) return;
    if (CompteurTempsNTP.fetch_sub(1, std::memory_order_relaxed) == 1) RemiseALheure.store(1, std::memory_order_relaxed);
}

void REMISE_A_L_HEURE() {
    if (HeureOK.load(std::memory_order_relaxed) != 0 || RemiseALheure.load(std::memory_order_relaxed) != 1) return;
    RemiseALheure.store(0, std::memory_order_relaxed);
    CompteurTempsNTP.store(360000, std::memory_order_relaxed);
    System("/sbin/hwclock -s ");
}

void VERIFIE_VALIDITE_PTP() {
    if (OnVaVerifierPtp.load(std::memory_order_relaxed) != 1 || AttentePtp.load(std::memory_order_relaxed) != 0)
        return;
    AttentePtp.store(600, std::memory_order_relaxed);
    char commande[128];
    const char* mot = ptpold ? "slv," : "PTP_SLAVE";
    std::snprintf(commande, sizeof commande, "less %s |grep %s", cLogPtp, mot);
    if (RECUP_GREP_System(commande, ptpold ? "slv" : "PTP_SLAVE")) {
        HeureOK.store(2, std::memory_order_relaxed);
        PtpLancer = 1;
        OnVaVerifierPtp.store(0, std::memory_order_relaxed);
        return;
    }
    HeureOK.store(1, std::memory_order_relaxed);
    if (PtpLancer == 0 && !RECUP_GREP_System("ps -e |grep ptpd", "ptpd")) PTP_CLIENT();
}

bool ETAPE_NTP() {
    if (ConfEnSup.Heurentp != 1) return true;
    FILE* f = Popen("ntpstat", "r");
    if (f == nullptr) {
        EtatHorloge(1, 0);
        return false;
    }
    char ligne[201];
    const bool fin = !Dormir(2);
    const bool lu = std::fgets(ligne, sizeof ligne, f) != nullptr;
    Pclose(f);
    if (fin) return false;
    // No line at all is no proof of synchronisation.
    if (!lu || ligne[0] == '\n' || ligne[0] == '\0' || std::strstr(ligne, "unsynchronised") != nullptr ||
        std::strstr(ligne, "unspecified") != nullptr)
        EtatHorloge(1, 0);
    else
        EtatHorloge(2, 1);
    return true;
}

void* THREAD_NTP(void*) {
    while (FinProgramme.load(std::memory_order_relaxed) == 0) {
        if (!ETAPE_NTP()) break;
        if (!Dormir(30)) break;
    }
    return nullptr;
}

void* THREAD_LOG_NTP(void*) {
    if (LOGNTP != 1) return nullptr;
    const time_t t = static_cast<time_t>(WallMicros() / 1000000);
    struct tm local;
    localtime_r(&t, &local);
    char date[96];
    if (std::strftime(date, sizeof date, "%A%d%B%Y-%X", &local) == 0) date[0] = '\0';
    char commande[192];
    std::snprintf(commande, sizeof commande, "tshark -i eth0 -f 'udp port 123' -w /var/ftp/HD/logNTP%s.pcap", date);
    System(commande);
    return nullptr;
}

void INIT_NTP() {
    if (EmuleXilinx) HeureOK.store(0, std::memory_order_relaxed);
    LIRE_TIMEZONE();
    const char source = ConfEnSup.Heurentp;
    if (source == 1) {
        System("service ntpd start");
    } else if (source == 0 || source >= 4) {
        HeureOK.store(0, std::memory_order_relaxed);
        CompteurTempsNTP.store(2000, std::memory_order_relaxed);
    }
    if (ConfBase.NTP_OU_PTP != 0) {
        if (ConfBase.Type_PTP_MAITRE == 1) {
            PTP_MAITRE();
            HeureOK.store(2, std::memory_order_relaxed);
        } else {
            PTP_CLIENT();
            SleepMicros(1000000);
            OnVaVerifierPtp.store(1, std::memory_order_relaxed);
            HeureOK.store(1, std::memory_order_relaxed);
        }
        Valid_Millisec.store(1, std::memory_order_relaxed);
    }
    VERIFIE_VALIDITE_PTP();
    LancerThread(THREAD_NTP);
    LancerThread(THREAD_LOG_NTP);
}
