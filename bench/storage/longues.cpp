// The long operations an operator waits for, each beside the raw speed of the same disk in the
// same run. The root is a folder made under /tmp (the disk the build is on) and removed at the end.
// - DiskWrite: the raw figures: 128 MB (16 MB under VKR_BENCH_SMOKE=1) written in chunks of
//   4 MB and flushed once at the end (W bytes/s); the same file read back in chunks of 4 MB after
//   its pages were dropped from the cache (R bytes/s); and written with the flushes (Sync) the
//   save makes after every 10 MB and the copy after every 2 MB chunk, which are their steps.
// - SaveMemory/<text>/<words a row>/<M words>: a memory of M million words saved to a file from
//   the memory view's whole window, step after step as the main loop runs it, with the program's
//   flushes: the file's bytes per second S, and S / W (goals: 0.7 or more for the binary file,
//   0.25 or more for the text export), and S against the raw write flushed every 10 MB. Rows of 1, 7 (six inputs and the logic word) and 37 words
//   (36 inputs and the logic word); the 128 M cases only outside the smoke run.
// - OpenRecording: a recording of 1 GB (32 MB in the smoke run; six inputs and the logic word),
//   its pages dropped from the cache: the loading to its first page (goal 200 ms), a first, a
//   middle and a last page of the memory view (goal 50 ms each), and the loading to the view's
//   first drawing (goal 300 ms), with the bytes read against the file's size.
// - CopyRecording: a 256 MB recording (16 MB in the smoke run), its pages dropped from the cache,
//   copied to the key folder step after step as the housekeeping pass does it: C bytes/s and
//   C / W (goal 0.7 or more), and C against the raw write flushed every 2 MB.
// On a shared machine a pass is noisy: every figure is the median of three passes (one in the
// smoke run and for the text exports of 128 M words), and each share the median of the ratios of a raw pass and an operation pass made
// back to back, so that both figures of a ratio see the same load.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "acquisition/etat_partage.h"
#include "acquisition/mapping.h"
#include "../display/banc_ecran.h"   // root, assets, boards, factory set-up, headless screen
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/form_graphique.h"
#include "display/memoire_fenetre.h"
#include "display/memoire_vue.h"
#include "display/scroll.h"
#include "platform/root.h"
#include "platform/settle.h"
#include "platform/sysio.h"
#include "remote/var_itf.h"
#include "storage/enreg_direct.h"
#include "storage/entete.h"
#include "storage/fichier_utf.h"
#include "storage/fichiers.h"
#include "storage/lecture_rec.h"
#include "filemanager/liste_fichiers.h"
#include "storage/media.h"
#include "storage/noms.h"
#include "storage/sauve_memoire.h"
#include "storage/services.h"
#include "storage/transfert.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"

namespace {

// The hardware's settling waits (the inputs set up again at a save's start) keep their length and
// order in virtual time, as in the program's other benchmarks: what is measured is the work
// around them; their total is given apart.
[[maybe_unused]] const bool AttentesVirtuelles = (SetVirtualSettle(true), true);

using horloge = std::chrono::steady_clock;
constexpr double cMo = 1e6;

bool Smoke() {
    const char* s = std::getenv("VKR_BENCH_SMOKE");
    return s != nullptr && s[0] == '1';
}
int Passes() { return Smoke() ? 1 : 3; }
int64_t OctetsBruts() { return Smoke() ? 16000000 : 128000000; }

double Secondes(horloge::time_point t0) {
    return std::chrono::duration<double>(horloge::now() - t0).count();
}

double Mediane(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Banc : BancEcran {
    Banc() {
        if (!OuvrirEcran("longues")) return;
        SetSyncEnabled(true);   // the operations flush as the program does
        sys_mkdir("/var", 0755);
        sys_mkdir("/var/ftp", 0755);
        sys_mkdir("/var/ftp/HD", 0755);
        sys_mkdir("/cle", 0755);
        PresenceDD = 1;
        PresenceCLEUSB = 1;
        FichierUTF = 1;
        ConfBase.Langue = 1;
        SetFreeSpaceOverride("/var/ftp/HD", 40LL << 30, 80LL << 30);
        SetFreeSpaceOverride("/cle", 40LL << 30, 80LL << 30);
        pret = true;
    }
};
Banc& LeBanc() {
    static Banc b;
    return b;
}

std::string Hote(const char* chemin) { return HostPath(chemin); }

// Drops a file's pages from the cache (written back first), so that the next read goes to the disk.
void Froid(const std::string& hote) {
    const int fd = open(hote.c_str(), O_RDONLY);
    if (fd < 0) return;
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}

// Raw sequential write of `total` bytes: bytes/s, flushed once at the end; with a cadence, also
// flushed as the program flushes (Sync) after every `cadence` bytes.
double EcritureBrute(int64_t total, const char* chemin = "/var/ftp/HD/brut.bin", int64_t cadence = 0) {
    static std::vector<char> source;
    if (source.empty()) {
        source.resize(32u << 20);
        for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>(i * 2654435761u >> 24);
    }
    const int64_t cMorceau = cadence > 0 ? std::min<int64_t>(cadence, 4 << 20) : 4 << 20;
    const std::string h = Hote(chemin);
    unlink(h.c_str());
    const auto t0 = horloge::now();
    const int fd = open(h.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0) return 0;
    bool bon = true;
    for (int64_t fait = 0; fait < total && bon;) {
        const int64_t k = std::min(cMorceau, total - fait);
        bon = write(fd, source.data() + fait % static_cast<int64_t>(source.size() - cMorceau), static_cast<size_t>(k)) == k;
        if (cadence > 0 && (fait + k) / cadence != fait / cadence) Sync();
        fait += k;
    }
    bon = bon && fsync(fd) == 0;
    close(fd);
    const double s = Secondes(t0);
    return bon ? static_cast<double>(total) / s : 0;
}

// Raw sequential read of a whole file from the disk: bytes/s.
double LectureBrute(const std::string& hote) {
    Froid(hote);
    static std::vector<char> tampon(4u << 20);
    const auto t0 = horloge::now();
    const int fd = open(hote.c_str(), O_RDONLY);
    if (fd < 0) return 0;
    int64_t total = 0;
    ssize_t n;
    while ((n = read(fd, tampon.data(), tampon.size())) > 0) total += n;
    close(fd);
    return static_cast<double>(total) / Secondes(t0);
}

void DiskWrite(benchmark::State& state) {
    if (!LeBanc().pret) return state.SkipWithError("no root");
    std::vector<double> w, r, w10, w2;
    for (auto _ : state)
        for (int p = 0; p < Passes(); ++p) {
            w.push_back(EcritureBrute(OctetsBruts()));
            r.push_back(LectureBrute(Hote("/var/ftp/HD/brut.bin")));
            w10.push_back(EcritureBrute(OctetsBruts(), "/var/ftp/HD/brut.bin", 10000000));
            w2.push_back(EcritureBrute(OctetsBruts(), "/var/ftp/HD/brut.bin", 2000000));
            unlink(Hote("/var/ftp/HD/brut.bin").c_str());
        }
    state.counters["W_MB_s"] = Mediane(w) / cMo;
    state.counters["R_MB_s"] = Mediane(r) / cMo;
    // The flush cadences of the save (every 10 MB) and of the copy (every 2 MB chunk).
    state.counters["W_flush10MB_MB_s"] = Mediane(w10) / cMo;
    state.counters["W_flush2MB_MB_s"] = Mediane(w2) / cMo;
}
BENCHMARK(DiskWrite)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- Save of the memory ----

// A memory of `mots` words, rows of `largeur` words: inputs 0 .. n - 1 and, from 2 words up,
// the logic word; a slow sine on each input, a count on the logic word. The view's window is
// the whole memory.
std::vector<uint16_t> g_memoire;

void Memoire(int64_t mots, int largeur) {
    const int entrees = largeur > 1 ? largeur - 1 : 1;
    VIDE_ONOFF(&Config.OnOffPap);
    for (int c = 0; c < entrees; ++c) AJOUT_ONOFF(&Config.OnOffPap, c);
    Config.OnOffPap.VarVoieSup = largeur > 1 ? 1 : 0;
    Config.OnOffPap.Nb_Voie_logique = largeur > 1 ? 8 : 0;
    const int64_t lignes = mots / largeur;
    mots = lignes * largeur;
    if (static_cast<int64_t>(g_memoire.size()) != mots) {
        g_memoire.assign(static_cast<size_t>(mots), 0);
        g_memoire.shrink_to_fit();
    }
    for (int64_t r = 0; r < lignes; ++r) {
        uint16_t* l = g_memoire.data() + r * largeur;
        for (int c = 0; c < entrees; ++c)
            l[c] = static_cast<uint16_t>(32768 + 30000 * std::sin(static_cast<double>(r) * 1e-4 * (c + 1)));
        if (largeur > 1) l[entrees] = static_cast<uint16_t>(r);
    }
    TabMemoireRAM = g_memoire.data();
    TabMemLecture = TabMemoireRAM;
    Total_Acquisition_IHM = mots;
    Adr_Debut_Acquisition = 0;
    Adr_Fin_Acquisition = mots;
    Nb_Voie_Enreg = largeur;
    Longueur_Acquisition = lignes;
    ModeRecuperationFichierREC = 0;
    Config.ModeAcqui = 1;
    SAUVE_ENTETE();
    BlocCourant.OnOffREC = Config.OnOffPap;
    BlocCourant.Tour_Complet = 1;
    BlocCourant.SauveDepart = 0;
    BlocCourant.PositionTrigger = 0;
    BlocCourant.SauveEchant = 200.0f;
    Origine_Fenetre = 0;
    Duree_Fenetre = cMaxFenetre;
    ContexteGraphique.TypeGraphe = cGrapheMem;
}

// CPU time of the calling thread, s.
double CpuFil() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One save to "/var/ftp/HD/sauve.rec|txt": bytes of the file per second, 0 when it failed; the
// save's CPU time in *cpu.
double UneSauvegarde(bool texte, int64_t* octets, double* cpu) {
    std::snprintf(BufferNom, sizeof BufferNom, "%-26s", "sauve");
    ConfBase.TypeDisque = 2;
    ConfBase.AppelDriveREC = 0;
    std::snprintf(ConfBase.DirectoryREC, sizeof ConfBase.DirectoryREC, "/");
    Config.SaveFileTexte = texte ? 1 : 0;
    const std::string h = Hote(texte ? "/var/ftp/HD/sauve.txt" : "/var/ftp/HD/sauve.rec");
    unlink(h.c_str());
    const auto t0 = horloge::now();
    const double c0 = CpuFil();
    SAVE_FICHIER(0);
    while (DemandeSauveFileAuxil != 0) SAVE_FILE_AUXIL();
    const double s = Secondes(t0);
    *cpu = CpuFil() - c0;
    struct stat st;
    *octets = stat(h.c_str(), &st) == 0 ? st.st_size : 0;
    unlink(h.c_str());
    return StatusDerniereSauve == cStatusOK && *octets > 0 ? static_cast<double>(*octets) / s : 0;
}

void SaveMemory(benchmark::State& state) {
    if (!LeBanc().pret) return state.SkipWithError("no root");
    const bool texte = state.range(0) != 0;
    const int largeur = static_cast<int>(state.range(1));
    const int64_t mots = state.range(2) * 1000000;
    Memoire(mots, largeur);
    std::vector<double> s, rapports, rapports10, cpu;
    int64_t octets = 0;
    const int64_t attentes = SettleTotalMicros();
    // A text export of 128 M words writes 1 to 2.5 GB: one pass.
    const int passes = texte && mots > 16000000 ? 1 : Passes();
    for (auto _ : state)
        for (int p = 0; p < passes; ++p) {
            const double w = EcritureBrute(OctetsBruts());
            const double w10 = EcritureBrute(OctetsBruts(), "/var/ftp/HD/brut.bin", 10000000);
            unlink(Hote("/var/ftp/HD/brut.bin").c_str());
            double c = 0;
            const double d = UneSauvegarde(texte, &octets, &c);
            if (d <= 0) return state.SkipWithError("the save failed");
            s.push_back(d);
            cpu.push_back(c);
            if (w > 0) rapports.push_back(d / w);
            if (w10 > 0) rapports10.push_back(d / w10);
        }
    state.counters["S_MB_s"] = Mediane(s) / cMo;
    state.counters["S_over_W"] = Mediane(rapports);
    state.counters["S_over_Wflush10MB"] = Mediane(rapports10);
    state.counters["file_MB"] = static_cast<double>(octets) / cMo;
    // The save's own CPU time against its file: what a loaded machine slows down in proportion.
    state.counters["cpu_s"] = Mediane(cpu);
    state.counters["cpu_MB_s"] = Mediane(cpu) > 0 ? static_cast<double>(octets) / Mediane(cpu) / cMo : 0;
    state.counters["settle_ms"] = static_cast<double>(SettleTotalMicros() - attentes) / 1000 / passes;
}

void ArgsSave(benchmark::internal::Benchmark* b) {
    for (int texte : {0, 1})
        for (int largeur : {1, 7, 37}) {
            b->Args({texte, largeur, Smoke() ? 1 : 16});
            if (!Smoke()) b->Args({texte, largeur, 128});
        }
    b->ArgNames({"text", "words", "Mwords"});
}
BENCHMARK(SaveMemory)->Apply(ArgsSave)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- Opening a recording ----

// A recording of about `octets` bytes at "/var/ftp/HD/grand.rec": header, then rows of six inputs
// and the logic word; its host path.
std::string Enregistrement(int64_t octets) {
    const std::string h = Hote("/var/ftp/HD/grand.rec");
    struct stat st;
    if (stat(h.c_str(), &st) == 0 && st.st_size >= octets) return h;
    Memoire(7 * 1000, 7);
    AppelFileTexte = 0;   // a binary header
    SAUVE_ENTETE();
    std::vector<char> entete(cTailleMaxEntete);
    const int32_t l = CALCUL_ENTETE_TOTAL(entete.data(), 0, 0);
    const int fd = open(h.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0) return std::string();
    bool bon = write(fd, entete.data(), static_cast<size_t>(l)) == l;
    std::vector<uint16_t> bloc(7u << 20);   // a whole number of rows
    for (size_t i = 0; i < bloc.size(); ++i) bloc[i] = static_cast<uint16_t>(i * 40503u >> 3);
    for (int64_t fait = 0; fait < octets && bon; fait += static_cast<int64_t>(2 * bloc.size()))
        bon = write(fd, bloc.data(), 2 * bloc.size()) == static_cast<ssize_t>(2 * bloc.size());
    close(fd);
    return bon ? h : std::string();
}

double Ms(horloge::time_point t0) { return 1000 * Secondes(t0); }

void OpenRecording(benchmark::State& state) {
    if (!LeBanc().pret) return state.SkipWithError("no root");
    const std::string h = Enregistrement(Smoke() ? 32000000 : 1000000000);
    if (h.empty()) return state.SkipWithError("cannot write the recording");
    struct stat st;
    stat(h.c_str(), &st);
    std::vector<double> premiere, pages[3], dessin, r;
    double lusDessin = 0;
    for (auto _ : state)
        for (int p = 0; p < Passes(); ++p) {
            r.push_back(LectureBrute(h));
            // Loading and its first page.
            Froid(h);
            std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "/var/ftp/HD/grand.rec");
            This_Form = nullptr;
            ConfBase.RecupSetupRec = 0;
            auto t0 = horloge::now();
            LANCER_RECUP_MEM_EXTERNE_2();
            if (ModeRecuperationFichierREC != 1) {
                const std::string e = "the recording was refused: " + std::to_string(StatusFloppy);
                return state.SkipWithError(e.c_str());
            }
            benchmark::DoNotOptimize(RECUP_VAL_FIC(0));
            premiere.push_back(Ms(t0));
            // A first, middle and last page of the view, each from the disk.
            const int64_t derniere = PtrFicRECUP - 1;
            const int64_t mots[3] = {1 << 14, derniere / 2, derniere};
            for (int k = 0; k < 3; ++k) {
                Froid(h);
                VraiPageFichier = -1;
                t0 = horloge::now();
                benchmark::DoNotOptimize(RECUP_VAL_FIC(mots[k]));
                pages[k].push_back(Ms(t0));
            }
            // The loading to the view's first drawing.
            Froid(h);
            ContexteIHM.TypeIHM = cIHMGraphique;
            ContexteGraphique.PageGraphique = cPG_Sortie;
            Config.ModeVisuLCD = cVisuFt;
            t0 = horloge::now();
            LANCER_RECUP_MEM_EXTERNE_2();
            const int64_t lus0 = ReadTotal;
            ContexteGraphique.TypeGraphe = cGrapheMem;
            ContexteGraphique.ValiditeAffichage = 0;
            CALCUL_GRAPHIQUE_MEM();
            AFFICH_GRAPH_FT(1);
            dessin.push_back(Ms(t0));
            lusDessin = static_cast<double>(ReadTotal - lus0);
            RESET_TAB_RECUP_REC();
            CLOSE_FLOPPY_SANS_SYNC(&HandleFicRECUP);
        }
    unlink(h.c_str());
    state.counters["R_MB_s"] = Mediane(r) / cMo;
    state.counters["file_MB"] = static_cast<double>(st.st_size) / cMo;
    state.counters["first_page_ms"] = Mediane(premiere);
    state.counters["page_first_ms"] = Mediane(pages[0]);
    state.counters["page_middle_ms"] = Mediane(pages[1]);
    state.counters["page_last_ms"] = Mediane(pages[2]);
    state.counters["first_drawing_ms"] = Mediane(dessin);
    state.counters["drawing_read_MB"] = lusDessin / cMo;
}
BENCHMARK(OpenRecording)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- Copy of a recording ----

double UneCopie(const std::string& source) {
    unlink(Hote("/cle/copie.rec").c_str());
    Froid(source);
    ConfBase.TypeDisque = 0;
    ConfBase.AppelDriveCNF = 0;
    std::snprintf(ConfBase.DirectoryCNF, sizeof ConfBase.DirectoryCNF, "/");
    TypeDeFichierDemande = 0;
    ModeSauvegardeFichier = 0;
    LaPremiereDemande = nullptr;
    INIT_TABLEAU_DE_FICHIER();
    RECUP_NOM_FICHIER();
    PositionDansTableau = -1;
    DebutChoixFichier = 0;
    for (int i = 1; i < NombreFichierTotal; ++i)
        if (std::string(TabNomFichier[i].VraiNomFichier) == "copie.rec") PositionDansTableau = static_cast<signed char>(i);
    if (PositionDansTableau < 0) return 0;
    struct stat st;
    stat(source.c_str(), &st);
    const auto t0 = horloge::now();
    COPIE_SUR_USB();
    while (CommandeTransfertDisque != 0) COM_TRANSFERDISQUE();
    const double s = Secondes(t0);
    const bool bon = StatusFloppy == cStatusOK;
    unlink(Hote("/cle/copie.rec").c_str());
    INIT_TABLEAU_DE_FICHIER();
    return bon ? static_cast<double>(st.st_size) / s : 0;
}

void CopyRecording(benchmark::State& state) {
    if (!LeBanc().pret) return state.SkipWithError("no root");
    const int64_t octets = Smoke() ? 16000000 : 256000000;
    // The source alone in its folder, so that the list holds only it.
    const std::string source = Hote("/var/ftp/HD/copie.rec");
    if (EcritureBrute(octets, "/var/ftp/HD/copie.rec") <= 0) return state.SkipWithError("cannot write the source");
    std::vector<double> c, rapports, rapports2;
    for (auto _ : state)
        for (int p = 0; p < Passes(); ++p) {
            const double w = EcritureBrute(OctetsBruts());
            const double w2 = EcritureBrute(OctetsBruts(), "/var/ftp/HD/brut.bin", 2000000);
            unlink(Hote("/var/ftp/HD/brut.bin").c_str());
            const double d = UneCopie(source);
            if (d <= 0) return state.SkipWithError("the copy failed");
            c.push_back(d);
            if (w > 0) rapports.push_back(d / w);
            if (w2 > 0) rapports2.push_back(d / w2);
        }
    unlink(source.c_str());
    state.counters["C_MB_s"] = Mediane(c) / cMo;
    state.counters["C_over_W"] = Mediane(rapports);
    state.counters["C_over_Wflush2MB"] = Mediane(rapports2);
}
BENCHMARK(CopyRecording)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
