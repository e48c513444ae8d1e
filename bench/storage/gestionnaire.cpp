// File manager speeds, on a root under /dev/shm (tmpfs) when it exists:
// - Scan: the scan and sort of a folder of 10,000 entries (999 accepted set-up files and 9,001
//   others); goal 100 ms or less.
// - TransferStep: one step of a copy, 2,000,000 bytes read and written, flushes disabled; goal
//   10 ms or less, so the screen stays live at one step per housekeeping pass.
// - TextPage: the line walk of a text page at line 999,000 of a 1,000,000-line file (the lines
//   of a page copied as the page draws them); goal 100 ms or less.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/root.h"
#include "platform/sysio.h"
#include "storage/fichier_utf.h"
#include "storage/fichiers.h"
#include "filemanager/liste_fichiers.h"
#include "storage/media.h"
#include "storage/services.h"
#include "storage/transfert.h"
#include "filemanager/visionneuse.h"

namespace {

void Racine() {
    static bool fait = false;
    if (fait) return;
    fait = true;
    struct stat st;
    std::string base = stat("/dev/shm", &st) == 0 ? "/dev/shm" : "/tmp";
    char modele[256];
    std::snprintf(modele, sizeof modele, "%s/vkr-bench-fm-XXXXXX", base.c_str());
    const char* d = mkdtemp(modele);
    if (d == nullptr) std::abort();
    static std::string racine = d;
    // The root is the benchmark's own: removed at the end.
    std::atexit([] { std::filesystem::remove_all(racine); });
    SetRootDir(racine);
    PrepareRoot();
    SetSyncEnabled(false);
    sys_mkdir("/var", 0755);
    sys_mkdir("/var/ftp", 0755);
    sys_mkdir("/var/ftp/HD", 0755);
    sys_mkdir("/cle", 0755);
    PresenceDD = 1;
    FichierUTF = 1;
    ConfBase.ValidRep = cValidRep;
}

void Ecrire(const char* path, const std::string& data) {
    const int fd = sys_open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    if (!data.empty() && sys_write(fd, data.data(), data.size()) < 0) std::perror(path);
    sys_close(fd);
}

void Scan(benchmark::State& state) {
    Racine();
    sys_mkdir("/var/ftp/HD/scan", 0755);
    char nom[128];
    for (int i = 0; i < 10000; ++i) {
        std::snprintf(nom, sizeof nom, "/var/ftp/HD/scan/f%05d.%s", i, i < 999 ? "cnf" : "dat");
        Ecrire(nom, "");
    }
    ConfBase.TypeDisque = 0;
    ConfBase.AppelDriveCNF = 0;
    std::snprintf(ConfBase.DirectoryCNF, sizeof ConfBase.DirectoryCNF, "/scan/");
    TypeDeFichierDemande = 1;
    ModeSauvegardeFichier = 0;
    for (auto _ : state) {
        FREE_TABNOMFICHIER();
        RECUP_NOM_FICHIER();
        benchmark::DoNotOptimize(TabNomFichier);
    }
    state.counters["entries"] = NombreFichierTotal;
    INIT_TABLEAU_DE_FICHIER();
}
BENCHMARK(Scan)->Unit(benchmark::kMillisecond);

void TransferStep(benchmark::State& state) {
    Racine();
    Ecrire("/var/ftp/HD/big.bin", std::string(20000000, 'b'));
    std::snprintf(ConfBase.DirectoryCNF, sizeof ConfBase.DirectoryCNF, "/");
    ConfBase.TypeDisque = 0;
    TypeDeFichierDemande = 0;
    LaPremiereDemande = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        sys_unlink("/cle/big.bin");
        INIT_TABLEAU_DE_FICHIER();
        RECUP_NOM_FICHIER();
        for (int i = 1; i < NombreFichierTotal; ++i)
            if (std::string(TabNomFichier[i].VraiNomFichier) == "big.bin") PositionDansTableau = static_cast<signed char>(i);
        TransferSurUsb = 1;
        MultiMarque = 0;
        TRANSFERT_DRIVE();
        COM_TRANSFERDISQUE();  // opens and copies the first chunk
        state.ResumeTiming();
        COM_TRANSFERDISQUE();  // one more chunk: the measured step
        state.PauseTiming();
        RETOUR_COPY();
        while (CommandeTransfertDisque != 0) COM_TRANSFERDISQUE();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * cTailleBlocTransfert);
    INIT_TABLEAU_DE_FICHIER();
}
BENCHMARK(TransferStep)->Unit(benchmark::kMillisecond);

void TextPage(benchmark::State& state) {
    Racine();
    std::string texte;
    texte.reserve(12000000);
    for (int i = 0; i < 1000000; ++i) texte += "line\t" + std::to_string(i) + "\n";
    Ecrire("/var/ftp/HD/million.txt", texte);
    if (!OUVRE_FIC_TEXT("/var/ftp/HD/million.txt")) {
        state.SkipWithError("text file not read");
        return;
    }
    static char ligne[1000];
    for (auto _ : state) {
        const char* fin = TabFicMMAP + LongueurFichierTXT;
        const char* p = TabFicMMAP + DEBUT_LIGNE_TEXTE(999000);
        for (int k = 0; k < 50 && p < fin; ++k) p += COPY_LIGNE(ligne, p, fin);
        benchmark::DoNotOptimize(ligne);
    }
    FERM_FIC_TEXT();
}
BENCHMARK(TextPage)->Unit(benchmark::kMillisecond);

}  // namespace
