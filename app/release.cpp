// Software update (see release.h). Archive names reach the command lines single-quoted; the
// extraction runs GNU tar, which strips leading "/" and "../" from member names and delays
// symbolic links, so nothing lands outside the root it unpacks into.
#include "ui/page_version.h"
#include "app/release.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/threads.h"
#include "platform/noyau.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "remote/services.h"
#include "storage/services.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/fenetres.h"
#include "ui/garde_acquis.h"
#include "ui/menu_config.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Finds an update archive in the root of a medium, checks that tar can list it and unpacks it over
// the root. The search runs scandir with TEST_SORT_RELEASE as its filter, which leaves the chosen
// name in NomFichierCourantAvecDrive; this flag tells the filter which prefix to accept.
// VALID_RELEASE_PRG rebuilds the path from that name and g_medium, so it must follow a successful
// TESTER_SI_RELEASE with neither changed in between. CHANGE_RELEASE runs the test for the version
// page and leaves the unpacking to the confirmation window's callback.
char TestVersOuPatch = 0;
char OnDoitPatcherLeNoyau = 0;

namespace {

constexpr size_t cLongNomArchive = 250;
char g_medium = 1;                        // medium of the last search
const char* g_dossierTri = nullptr;       // folder the filter looks into

// Shows a one-line box with return to the configuration menu.
void Boite(const tTabMessage* box) {
    TabMessage = box;
    AFF_MESSAGE_RETOUR(T_MENU_NEW);
}

bool Fichier(const std::string& chemin) {
    struct stat st;
    return sys_stat(chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Racine(char medium) {
    // A medium outside 0..2 falls back to 1, which keeps the index within the three folders
    // accepted here.
    const int m = medium >= 0 && medium < 3 ? medium : 1;
    return RepertoireBase[m];
}

// The last matching name of the medium's root into NomFichierCourantAvecDrive ("" for none).
bool Chercher(char medium) {
    // Emptied first because the filter compares each candidate with this name: one left from an
    // earlier search could beat them all.
    NomFichierCourantAvecDrive[0] = '\0';
    const std::string dossier = Racine(medium);
    // Points into the local string, so it is valid only during the scan. It is set back to null
    // afterwards, and the filter then refuses every entry.
    g_dossierTri = dossier.c_str();
    struct dirent** liste = nullptr;
    const int n = sys_scandir(dossier.c_str(), &liste, TEST_SORT_RELEASE, nullptr);
    g_dossierTri = nullptr;
    if (n > 0) {
        for (int i = 0; i < n; ++i) free(liste[i]);
    }
    if (liste) free(liste);
    return NomFichierCourantAvecDrive[0] != '\0';
}

}  // namespace

uint16_t CHECKSUM_EXE(const char* path) {
    FILE* f = sys_fopen(path, "rb");
    if (f == nullptr) return 0;
    // A 32-bit sum may wrap on a very large file without harm, since 65536 divides 2^32 and the
    // low 16 bits stay right. For example, 300 bytes of 255 add up to 76500, which returns 10964.
    uint32_t somme = 0;
    unsigned char bloc[10000];
    size_t n;
    while ((n = std::fread(bloc, 1, sizeof bloc, f)) > 0)
        for (size_t i = 0; i < n; ++i) somme += bloc[i];
    sys_fclose(f);
    return static_cast<uint16_t>(somme & 0xFFFF);
}

// Works by side effect: scandir offers every entry, and a name replaces the recorded one only when
// it compares greater. The order is by bytes, not by number, so "Rele_2" wins over "Rele_10".
int TEST_SORT_RELEASE(const struct dirent* entry) {
    if (entry == nullptr || g_dossierTri == nullptr) return 0;
    const char* prefixe = TestVersOuPatch == 1 ? "patc" : "Rele";
    if (std::strncmp(entry->d_name, prefixe, 4) != 0) return 0;
    if (!Fichier(std::string(g_dossierTri) + "/" + entry->d_name)) return 0;   // folders skipped
    // The confirmation text prints at most 250 characters of the name, so an accepted name is
    // shown whole.
    if (std::strlen(entry->d_name) > cLongNomArchive) return 0;
    // Directory order is arbitrary: the last name in byte order wins.
    if (std::strcmp(entry->d_name, NomFichierCourantAvecDrive) > 0)
        std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "%s", entry->d_name);
    return 0;
}

uint8_t TESTER_SI_RELEASE(char medium) {
    g_medium = medium;
    TestVersOuPatch = 1;
    OnDoitPatcherLeNoyau = 0;
    if (Chercher(medium)) {
        const std::string noyau = ReleaseNoyau();
        // A patch is kept only when the sixth character of the kernel's release text is '7':
        // "4.19.72" qualifies, "4.19.80" does not. The size test comes first so that a short text
        // is not indexed past its end.
        if (noyau.size() > 5 && noyau[5] == '7') {
            OnDoitPatcherLeNoyau = 1;
        } else {
            TabMessage = &Tab_PatchInutile;
            AFF_MESSAGE();
            ATTENTE_X11();
            ATTENTE_MILLISEC(3000);
            REAFFICHE_WARNING();
        }
    }
    // Reached with no patch or with one that does not apply. The second search clears the name, so
    // a refused patch cannot be taken for a release.
    if (OnDoitPatcherLeNoyau == 0) {
        TestVersOuPatch = 0;
        if (!Chercher(medium)) return 1;
    }
    // tar's error output is merged into the pipe, since the "tar: Child" lines looked for below
    // arrive there.
    const std::string commande = "tar tzvf " + CITER_SHELL(Racine(medium) + "/" + NomFichierCourantAvecDrive) + " 2>&1";
    FILE* p = Popen(commande.c_str(), "r");
    if (p == nullptr) return 2;
    bool enfant = false;
    char ligne[1024];
    // Read to the end even after a match, so that tar can finish writing and Pclose returns its
    // own status.
    while (std::fgets(ligne, sizeof ligne, p) != nullptr)
        if (std::strstr(ligne, "tar: Child") != nullptr) enfant = true;
    const int statut = Pclose(p);
    return enfant || statut != 0 ? 3 : 0;
}

uint8_t VALID_RELEASE_PRG(char show) {
    const std::string commande = "tar xzvf " + CITER_SHELL(Racine(g_medium) + "/" + NomFichierCourantAvecDrive) + " -C /";
    FILE* p = Popen(commande.c_str(), "r");
    if (p == nullptr) {
        if (show) Boite(&Tab_PasdeFichierRelease);
        return 0;
    }
    if (show) {
        TabMessage = &Tab_PrinterWait;
        AFF_MESSAGE();
    }
    SystemArgv({"killall", "lecdma"});   // the DMA reader closes before its files are replaced
    int lignes = 0;
    char ligne[1024];
    // tar lists each member as it unpacks it, so reading the pipe both counts the progress and
    // keeps tar from blocking on a full pipe.
    while (std::fgets(ligne, sizeof ligne, p) != nullptr) {
        ++lignes;
        if (show) {
            char texte[48];
            std::snprintf(texte, sizeof texte, " extract file : %d    ", lignes);
            FENETRE_MESSAGE_RETOUR(cFenetreRien, texte);
        }
        // A 10 ms pause every tenth line: 1000 members add about one second.
        if (lignes % 10 == 0) ATTENTE_MILLISEC(10);
    }
    if (Pclose(p) != 0) {
        if (show) Boite(&Tab_PasdeFichierRelease);
        return 0;
    }
    if (Fichier("/modif")) {
        SystemArgv({"sh", "/modif"});
        // Removed after its run, so that a later archive without a script does not run this one
        // again.
        sys_unlink("/modif");
    }
    CHANGER_TIMEZONE();
    Sync();
    if (show) Boite(&Tab_Modif_Ethernet);
    return 1;
}

void VALID_RELEASE() { VALID_RELEASE_PRG(1); }

void CHANGE_RELEASE() {
    ContexteIHM.TypeIHM = cIHMMenu;
    if (TEST_ACQUIS()) return;
    TabMessage = &Tab_PrinterWait;
    AFF_MESSAGE();
    ATTENTE_X11();
    POSITION_USB2();
    REMOUNT_CLE_FDISK();
    REAFFICHE_WARNING();
    if (PresenceCLEUSB.load() != 1) {
        TabMessage = &Tab_PasdeDisque;
        AFF_MESSAGE_RETOUR(T_RELEASE_OPTION);
        return;
    }
    switch (TESTER_SI_RELEASE(1)) {
    case 0: {
        char texte[512];
        std::snprintf(texte, sizeof texte, "%s\n%32s\n%.250s", POS_MESS(&M_Recuprelease), "", NomFichierCourantAvecDrive);
        // Both callbacks are set before the window opens. This function then returns, and nothing
        // is unpacked until the user confirms.
        Fonc_Return = VALID_RELEASE;
        Fonc_Annule = T_MENU_NEW;
        FENETRE_MESSAGE_RETOUR(cFenetreAnnul_valide, texte);
        return;
    }
    case 1:
        // A script directly on the key is looked for only when the search yields no archive, so an
        // archive takes precedence.
        if (Fichier("/cle//modif")) {
            System("sh /cle//modif");
            Boite(&Tab_FichierModif);
        } else {
            Boite(&Tab_PasdeFichier);
        }
        return;
    case 2: Boite(&Tab_PasdeFichier); return;
    default: Boite(&Tab_PasdeFichierRelease); return;
    }
}
