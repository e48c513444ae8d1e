// Status file writer (main thread only): the writer's mechanics (throttle, one bounded text,
// temporary file and rename, so a reader never sees a half-written file), core's own keys, and
// the table of the folders' key providers.
#include "app/status_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "acquisition/status_keys.h"
#include "app/boucle.h"
#include "core/date_heure.h"
#include "ui/page_garde.h"
#include "app/redessin_test.h"
#include "core/startup_vars.h"
#include "app/threads.h"
#include "app/ticks.h"
#include "core/varconfbase.h"
#include "display/status_keys.h"
#include "filemanager/status_keys.h"
#include "paper/status_keys.h"
#include "platform/clock.h"
#include "platform/settle.h"
#include "platform/sysio.h"
#include "power/status_keys.h"
#include "scripting/status_keys.h"
#include "settings/status_keys.h"
#include "ui/status_keys.h"

namespace {

int64_t DerniereEcriture = -1;   // monotonic us of the last write
char Reprise[16] = "none";
char AppelsReprise[96] = "";

// The fast thread's counters as one set. A reader compares them in pairs (stepped samples with
// 5 ms ticks, drained records with print-head ticks), and this thread may be preempted between
// two loads while the fast thread steps on: the set is read again until neither the stepped nor
// the drained count moved meanwhile, so each pair agrees to within the sample in progress.
struct CompteursRapides {
    long long pas = 0, ticks5ms = 0, traites = 0;
    unsigned long long ticks625 = 0;
};

CompteursRapides LireCompteursRapides() {
    CompteursRapides c;
    for (int essai = 0; essai < 1000; ++essai) {
        const int64_t pas = SauveCompteurIT_200.load(std::memory_order_acquire);
        const int64_t traites = CompteurEnregTraites.load(std::memory_order_acquire);
        c.ticks5ms = static_cast<long long>(TempsTotal_DepuisDepart.load(std::memory_order_acquire));
        c.ticks625 = static_cast<unsigned long long>(Compteur_IT625.load(std::memory_order_acquire));
        c.pas = static_cast<long long>(SauveCompteurIT_200.load(std::memory_order_acquire));
        c.traites = static_cast<long long>(CompteurEnregTraites.load(std::memory_order_acquire));
        if (c.pas == pas && c.traites == traites) break;
    }
    return c;
}

// Core's keys: start-up, the fast and main loops' counters, run state, resume, date and the
// start's timing (for the start-up benchmark).
void STATUS_CLES_CORE(tTexteStatus& t) {
    const CompteursRapides rapides = LireCompteursRapides();
    AJOUT_STATUS(t, "fin_demarrage=%d\ncpt_demarr=%d\n", FinDemarrage.load(), Cpt_Demarr_.load());
    AJOUT_STATUS(t, "stepped=%lld\nticks5ms=%lld\nticks625=%llu\ndrained=%lld\nmax_per_pass=%lld\n", rapides.pas,
                 rapides.ticks5ms, rapides.ticks625, rapides.traites, static_cast<long long>(MaxNbFoisInc200.load()));
    AJOUT_STATUS(t, "tick_source=%s\nfast_passes=%ld\nfast_skipped=%ld\nmain_passes=%ld\nmain_idle_sleeps=%ld\n"
                 "x11_events=%ld\n",
                 SourceTick.load() == cTickRtc ? "rtc" : "timer", NbPassesRapides.load(), NbPeriodesSautees.load(),
                 NbPassesBoucle.load(), NbSommeilsBoucle.load(), NbEvenementsX11.load());
    AJOUT_STATUS(t, "acquis_trans=%d\netat_tracer=%d\nresume=%s\nresume_calls=%s\nerreur_tcpip=%d\n",
                 static_cast<int>(__atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED)),
                 static_cast<int>(__atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED)), Reprise, AppelsReprise,
                 __atomic_load_n(&ErrorTCPIP, __ATOMIC_RELAXED));
    const tDate& d = DateCourante;
    AJOUT_STATUS(t, "date_courante=%04d-%02d-%02d %02d:%02d:%02d\n", 2000 + d.Annee, d.Mois + 1, d.Jour, d.Heure,
                 d.Minute, d.Seconde);
    AJOUT_STATUS(t, "fin_page_garde_ns=%lld\nattentes_reglage_us=%lld\n",
                 static_cast<long long>(FinPageGardeMono >= 0 ? FinPageGardeMono * 1000 : -1),
                 static_cast<long long>(SettleTotalMicros()));
    STATUS_REDESSIN(t);
}

// The providers, in the file's order. The screen's first: it waits until the server has read
// the last chart put, so that the file never describes a screen ahead of the one shown.
const tFournisseurStatus Fournisseurs[] = {
    STATUS_CLES_IHM,         STATUS_CLES_CORE,     STATUS_CLES_REGLAGES, STATUS_CLES_AFFICHAGE,
    STATUS_CLES_ACQUISITION, STATUS_CLES_STOCKAGE, STATUS_CLES_PAPIER,   STATUS_CLES_EPA,
    STATUS_CLES_SCRIPTS,
};

char TexteStatus[128 * 1024];   // the file being composed (the controls' lines alone reach ~50 kB)

}  // namespace

void STATUS_REPRISE(const char* result, const char* calls) {
    snprintf(Reprise, sizeof Reprise, "%s", result ? result : "none");
    snprintf(AppelsReprise, sizeof AppelsReprise, "%s", calls ? calls : "");
}

void ECRIRE_FICHIER_STATUS(bool force) {
    const char* chemin = getenv("VKR_STATUS_FILE");
    if (chemin == nullptr || chemin[0] != '/') return;
    const int64_t maintenant = MonoMicros();
    if (!force && DerniereEcriture >= 0 && maintenant - DerniereEcriture < 200000) return;
    DerniereEcriture = maintenant;

    tTexteStatus t{TexteStatus, sizeof TexteStatus, 0, false};
    TexteStatus[0] = '\0';
    AJOUT_STATUS(t, "mono_ns=%lld\n", static_cast<long long>(maintenant) * 1000);
    for (const tFournisseurStatus f : Fournisseurs) f(t);
    if (t.Plein) {   // a line cut short is left out
        const char* fin = static_cast<const char*>(memrchr(t.Texte, '\n', t.Longueur));
        t.Longueur = fin != nullptr ? static_cast<size_t>(fin - t.Texte) + 1 : 0;
    }

    char temporaire[PATH_MAX];
    snprintf(temporaire, sizeof temporaire, "%s.tmp", chemin);
    const int fd = sys_open(temporaire, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const bool ok = sys_write(fd, t.Texte, t.Longueur) == static_cast<ssize_t>(t.Longueur);
    sys_close(fd);
    if (ok) sys_rename(temporaire, chemin);
}
