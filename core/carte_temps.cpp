// Time cards: detection, NTP reference set-up, synchronisation supervision and the IRIG test.
// INIT_CARTE_GPSIRIG and LANCEMENT_IRIGPS run on the TCP/IP thread during start-up;
// VERIF_SYNCHRO_IRIGPS on the slow thread (it may sleep a second); CAL_TEST_IRIG on the 5 ms
// tick. HeureOK and Valid_Millisec are shared atomics; Test_Irig and the log stream pass from
// the slow thread to the tick, which only writes lines.
#include "acquisition/etat_partage.h"
#include "core/carte_temps.h"

#include <cstring>
#include <ctime>

#include "acquisition/mapping.h"
#include "acquisition/pci_registres.h"
#include "core/date_heure.h"
#include "core/option_vars.h"
#include "core/fils.h"
#include "core/varconfbase.h"
#include "platform/clock.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "remote/services.h"

// Drives the time card through command-line tools and judges its state from the text they print.
// INIT_CARTE_GPSIRIG must run first, since the kind it leaves in CarteSupMbg decides whether
// LANCEMENT_IRIGPS starts anything. That start points the NTP daemon at the card and installs
// VERIF_SYNCHRO_IRIGPS as the slow thread's procedure. Each supervision pass then moves HeureOK
// between 1 (not yet confirmed) and 2 (confirmed), and switches Test_Irig, which gates the edge
// log written by CAL_TEST_IRIG.
char CarteSupMbg = 0;
// The position is the code number ("AFNOR NF S87-500" is 4), so an entry inserted in the middle
// would renumber those after it.
const char Codeirig[cNombreCodeIrig][30] = {
    "B002+B122", "B003+B123", "A002+A132", "A003+A133", "AFNOR NF S87-500", "IEEE1344", "B222 DCLS",
    "B223 DCLS", "B006+B126", "B007+B127", "G002+G142", "G006+G146", "C37.118"};

int AttenteSyncIriGps = 0;
int TempsSyncIRIG = 0;
char PremiereSyncIrig = 1;
int NombreDesynchro = 0;
uint16_t AncienTop = 0;
std::atomic<char> ValideTopSynchro{0};
std::atomic<char> Test_Irig{0};
uint16_t AncienneValeurIrig = 0;
std::atomic<FILE*> FicResIrig{nullptr};

namespace {

constexpr const char* cMbgStatus = "/usr/local/bin/mbgstatus";
constexpr int cMaxLignesStatut = 64;

struct tStatut {
    char lignes[cMaxLignesStatut][256];
    int n = 0;
};

// The card's status lines; false when the tool cannot be started.
bool LireStatut(tStatut* s) {
    // A line longer than 255 characters fills several entries, and reading stops at 64 entries.
    s->n = 0;
    FILE* f = Popen(cMbgStatus, "r");
    if (f == nullptr) return false;
    while (s->n < cMaxLignesStatut && std::fgets(s->lignes[s->n], sizeof s->lignes[0], f) != nullptr) ++s->n;
    Pclose(f);
    return true;
}

bool Contient(const tStatut& s, const char* mot) {
    for (int k = 0; k < s.n; ++k)
        if (std::strstr(s.lignes[k], mot) != nullptr) return true;
    return false;
}

// The format must hold exactly one %d, which receives the value.
int Commande(const char* format, int valeur) {
    char commande[96];
    std::snprintf(commande, sizeof commande, format, valeur);
    return System(commande);
}

void OuvrirLogTest() {
    // The log is opened once and then kept. The release store pairs with the acquire load in
    // CAL_TEST_IRIG, so the tick sees a fully opened stream; a failed opening is tried again at
    // the next synchronised reading.
    if (FicResIrig.load(std::memory_order_acquire) != nullptr) return;
    FILE* f = sys_fopen("/var/ftp/HD/TestIrig.txt", "a");
    if (f != nullptr) FicResIrig.store(f, std::memory_order_release);
}

}  // namespace

int INIT_CARTE_GPSIRIG() {
    if (!RECUP_GREP_System("lspci |grep einb", "einb")) return -1;
    FILE* f = Popen("insmod /lib/modules/$(uname -r)/extra/mbgclock.ko", "r");
    if (f == nullptr) return -1;
    char ligne[256];
    const bool erreur = std::fgets(ligne, sizeof ligne, f) != nullptr;
    Pclose(f);
    if (erreur) return -1;
    tStatut statut;
    // An unreadable status still returns 0, but CarteSupMbg stays 0 and LANCEMENT_IRIGPS then
    // starts nothing.
    if (!LireStatut(&statut)) return 0;
    for (int k = 0; k < statut.n; ++k) {
        // The first line naming either kind settles it, and TCR wins if a line holds both.
        if (std::strstr(statut.lignes[k], "TCR") != nullptr) {
            CarteSupMbg = 1;
            Commande("/usr/local/sbin/mbgirigcfg -o %d", ConfEnSup.OffsetIrig);
            Commande("/usr/local/sbin/mbgirigcfg -r %d", ConfEnSup.Formatirig);
            break;
        }
        if (std::strstr(statut.lignes[k], "GPS") != nullptr) {
            Commande("/usr/local/sbin/mbgctrl ANT_CABLE_LEN=%d", ConfEnSup.LongueurCable);
            CarteSupMbg = 2;
            break;
        }
    }
    return 0;
}

int RECREE_CONF_IRIGPS(char kind) {
    // Opening with "w" discards the previous configuration. The server line selects NTP's
    // shared-memory clock driver, unit 0, polled every 2^4 = 16 s.
    FILE* f = sys_fopen("/etc/ntp.conf", "w");
    if (f == nullptr) return -1;
    std::fputs("server 127.127.28.0 minpoll 4 maxpoll 4 iburst\n", f);
    if (kind == 1) std::fputs("fudge 127.127.28.0 refid TCRs\n", f);
    if (kind == 2) std::fputs("fudge 127.127.28.0 refid GPSs\n", f);
    std::fputs("driftfile /var/lib/ntp/drift\n", f);
    return sys_fclose(f);
}

int START_IRIGPS(char kind) {
    // Many IRIG codes carry the day of the year without the year, so an IRIG card is given the
    // date from the system clock.
    if (kind == 1) {
        const time_t t = static_cast<time_t>(WallMicros() / 1000000);
        struct tm local;
        localtime_r(&t, &local);
        char commande[96];
        std::snprintf(commande, sizeof commande, "/usr/local/sbin/mbgctrl DATE=%d-%d-%d", local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday);
        System(commande);
    }
    System("service ntpd stop");
    RECREE_CONF_IRIGPS(kind);
    // The process list is searched so that a second copy of the card's daemon is not started.
    FILE* f = Popen("ps -ax", "r");
    if (f == nullptr) return -1;
    bool service = false;
    char ligne[512];
    while (std::fgets(ligne, sizeof ligne, f) != nullptr)
        if (std::strstr(ligne, "/usr/local/sbin/mbgsvcd") != nullptr) service = true;
    Pclose(f);
    if (!service) System("/usr/local/sbin/mbgsvcd");
    System("service ntpd restart");
    if (ConfBase.Type_PTP_MAITRE == 1) PTP_MAITRE();
    return 0;
}

void LANCEMENT_IRIGPS() {
    if (CarteSupMbg != 1 && CarteSupMbg != 2) return;
    if (ConfEnSup.Heurentp != 2 && ConfEnSup.Heurentp != 3) return;
    if (START_IRIGPS(CarteSupMbg) != 0) return;
    // Supervision starts from the unconfirmed state; VERIF_SYNCHRO_IRIGPS raises it to 2.
    HeureOK.store(1, std::memory_order_relaxed);
    ProcLente = VERIF_SYNCHRO_IRIGPS;
    AppelProcLente.store(1, std::memory_order_relaxed);
}

uint16_t LEC_COMPTEUR_IRIG() {
    const uint32_t a = LEC_REG_LEC(OFS_LEC(Cpt_IRIG));
    const uint32_t b = LEC_REG_LEC(OFS_LEC(Cpt_IRIG));
    // The third reading is taken as it is, without another comparison. Keeping 16 bits is what
    // lets the caller's subtraction survive the wrap.
    if (a == b) return static_cast<uint16_t>(b);
    return static_cast<uint16_t>(LEC_REG_LEC(OFS_LEC(Cpt_IRIG)));
}

void VERIF_SYNCHRO_IRIGPS() {
    tStatut statut;
    // Without a status nothing is concluded: the synchronisation state and the counters keep their
    // values.
    if (!LireStatut(&statut)) return;

    // About 5000 pulses (ms) between two readings; the counter wraps at 65536.
    const uint16_t top = LEC_COMPTEUR_IRIG();
    // The 16-bit cast absorbs the wrap: from 63000 to 2464 gives 5000.
    const uint16_t ecart = static_cast<uint16_t>(top - AncienTop);
    if (ecart > 4000 && ecart < 6000) ValideTopSynchro.store(1, std::memory_order_relaxed);
    AncienTop = top;

    // Copied before the update below, so the system clock is set at the earliest on the pass after
    // HeureOK reaches 2, and a loss is counted only if the time had been confirmed.
    const char heure = HeureOK.load(std::memory_order_relaxed);
    // The system clock is set at the first confirmed pass, then again once more than 1200 passes
    // have gone by, about 100 minutes at 5 s each. The hardware clock is written the first time
    // only.
    if (CarteSupMbg != 0 && heure == 2 && (TempsSyncIRIG > 1200 || PremiereSyncIrig == 1)) {
        System("/usr/local/sbin/mbgsetsystime");
        if (PremiereSyncIrig == 1) System("/sbin/hwclock -w ");
        PremiereSyncIrig = 0;
        TempsSyncIRIG = 0;
    } else {
        ++TempsSyncIRIG;
    }

    const char* mot = CarteSupMbg == 2 ? "Time is synchronized" : "Clock is synchronized";
    if (Contient(statut, mot)) {
        // The 501st consecutive good reading confirms the time, about 42 minutes at 5 s each.
        // Holding the count at 500 makes each later good reading pass the test again without the
        // counter growing.
        if (++AttenteSyncIriGps > 500) {
            AttenteSyncIriGps = 500;
            HeureOK.store(2, std::memory_order_relaxed);
        }
        OuvrirLogTest();
        Test_Irig.store(1, std::memory_order_relaxed);
        // Milliseconds count as valid from the first good reading, without waiting for the 500.
        Valid_Millisec.store(1, std::memory_order_relaxed);
        return;
    }
    Test_Irig.store(0, std::memory_order_relaxed);
    // One bad reading is enough to start the whole count again.
    AttenteSyncIriGps = 0;
    if (heure == 2) ++NombreDesynchro;
    HeureOK.store(1, std::memory_order_relaxed);
    Valid_Millisec.store(0, std::memory_order_relaxed);
    SleepMicros(1000000);
}

void INIT_TEST_IRIG() {}

void CAL_TEST_IRIG() {
    if (Test_Irig.load(std::memory_order_relaxed) == 0 || PtrLecLogique == nullptr) return;
    const uint16_t niveau = static_cast<uint16_t>(*PtrLecLogique & 1);
    const bool montant = niveau == 1 && AncienneValeurIrig == 0;
    // Updated before the log is checked, so an edge seen without an open log is dropped, not
    // written later. Levels 0, 1, 1, 0, 1 give two rising edges.
    AncienneValeurIrig = niveau;
    FILE* f = FicResIrig.load(std::memory_order_acquire);
    if (!montant || f == nullptr) return;
    RECUP_DATE_TEMPS_REEL(&DateTrig);
    char heure[sizeof timebuf];
    char date[sizeof datebuf];
    CALCUL_DATE(&DateTrig, heure, date, 1);
    char secondes[48];
    std::snprintf(secondes, sizeof secondes, "%16.6f",
                  static_cast<double>(tvHT.tv_sec.load(std::memory_order_relaxed)) +
                      tvHT.tv_usec.load(std::memory_order_relaxed) / 1e6);
    // Decimal comma: 5 s and 250000 microseconds are written as 5,250000.
    if (char* point = std::strchr(secondes, '.')) *point = ',';
    std::fprintf(f, "%s\t%s\t%s\t%s", secondes, heure, date,
                 HeureOK.load(std::memory_order_relaxed) == 2 ? "\r\n" : "");
    // Flushed at each edge, so an entry does not wait in the stream's buffer.
    std::fflush(f);
}

void SUPPR_SAUT(char* text, int n) {
    for (int k = 0; k < n && text[k] != '\0'; ++k)
        if (text[k] == '\n') text[k] = ' ';
}
