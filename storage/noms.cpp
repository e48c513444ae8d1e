// Automatic recording names: dated names, the highest existing numbered name of a folder, the
// next name and the full path with its extension. Main thread (the folder scan keeps its state
// in file-local variables between the selector calls).
#include "storage/noms.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>

#include "app/coherence.h"
#include "core/date_heure.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/sysio.h"
#include "storage/fichier_utf.h"
#include "storage/fichiers.h"
#include "storage/media.h"
#include "storage/services.h"

char NomFichierCourant[256];
char NomFichierSuivant[32];
char BitRechercheNomDiffere;
char AppelFileTexte;
uint8_t CouleurErreurEPA = 255;

namespace {

// State of one folder scan, read by the selectors.
std::string g_dossierScan;   // folder scanned (system form)
size_t g_prefixe = 0;        // characters of NomFichierCourant an entry must share
bool g_scanTexte = false;    // the recording is a text file

constexpr size_t cLongBaseGardee = 22;  // characters of a base name kept

// Base name of the kind: Config.NomFicAuto or Config.NomFicZuDazi, cut to 22 characters.
char* BaseDuType(char slow) {
    char* base = slow == 1 ? Config.NomFicZuDazi : Config.NomFicAuto;
    base[cLongBaseGardee] = '\0';
    return base;
}

bool EstDossier(const struct dirent* e) {
    if (e->d_type == DT_DIR) return true;
    if (e->d_type != DT_UNKNOWN) return false;
    struct stat st;
    const std::string chemin = g_dossierScan + e->d_name;
    return sys_stat(chemin.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Keeps NomFichierCourant as the greater of itself and the entry's name without extension when
// the entry is a file of the kind that shares the name's prefix.
void Selection(const struct dirent* e) {
    char nom[256];
    if (FichierUTF == 1)
        CONVERT_NOM_ISO(nom, sizeof nom, e->d_name);
    else
        std::snprintf(nom, sizeof nom, "%s", e->d_name);
    const size_t lc = std::strlen(NomFichierCourant);
    const size_t ln = std::strlen(nom);
    if (ln != lc + 4 || EstDossier(e)) return;
    if (strcmp_UPPER(nom + lc, g_scanTexte ? ".TXT" : ".REC") != 0) return;
    if (std::strncmp(nom, NomFichierCourant, g_prefixe) != 0) return;
    nom[lc] = '\0';
    if (std::strcmp(nom, NomFichierCourant) > 0) std::memcpy(NomFichierCourant, nom, lc + 1);
}

// Scans the folder of the current medium in alphabetical order through the selector.
void ScannerDossier(size_t prefixe, int (*selecteur)(const struct dirent*)) {
    char dossier[cLongCheminTotal];
    CALCUL_DIRECTORY_TOTAL(dossier);
    g_dossierScan = FichierUTF == 1 ? CONVERT_NOM_UTF_8(dossier) : std::string(dossier);
    g_prefixe = prefixe;
    g_scanTexte = AppelFileTexte == 1;
    struct dirent** liste = nullptr;
    const int n = sys_scandir(g_dossierScan.c_str(), &liste, selecteur, alphasort);
    for (int i = 0; i < n; ++i) std::free(liste[i]);
    std::free(liste);
}

// Highest existing name of a kind (slow 0 recordings, 1 slow files) into NomFichierCourant.
void RechercheNom(char slow) {
    const bool date = ConfBase.NomParDate == 1;
    size_t prefixe;
    if (date) {
        CALCUL_NOM_PAR_DATE(NomFichierCourant, 0, slow);
        prefixe = 21;
    } else {
        const char* base = BaseDuType(slow);
        std::snprintf(NomFichierCourant, sizeof NomFichierCourant, "%.23s0000", base);
        prefixe = std::strlen(base);
    }
    for (size_t i = 0; i < cLongBaseGardee && NomFichierCourant[i] != '\0'; ++i)
        NomFichierCourant[i] = COHER_CAR_DOS(NomFichierCourant[i]);
    ScannerDossier(prefixe, slow == 1 ? TEST_SORT_FIC_REC_lent : TEST_SORT_FIC_REC);
}

}  // namespace

int TEST_SORT_FIC_REC(const struct dirent* e) {
    if (e != nullptr) Selection(e);
    return 0;
}

int TEST_SORT_FIC_REC_lent(const struct dirent* e) {
    if (e != nullptr) Selection(e);
    return 0;
}

void CALCUL_NOM_PAR_DATE(char* out, char bare, char slow) {
    if (out == nullptr) return;
    tHorloge h{};
    RECUP_DATE_TEMPS_REEL(&h);
    const struct tm& t = h.tmTR;
    char texte[96];
    std::snprintf(texte, sizeof texte, "%02d_%02d_%02d:%02d:%02d:%02d:%03d%s", (t.tm_year - 100) % 100,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, VraiMilli % 1000,
                  bare == 1 ? "" : (slow == 1 ? "_S0" : "_F0"));
    std::snprintf(out, 32, "%.31s", texte);
    // The name, the path and the file on disk agree: the creation would replace the colons.
    TEST_CARAC_FILE(out);
}

void RECHERCHE_NOM_AUTOMAT() { RechercheNom(0); }

void RECHERCHE_NOM_AUTOMAT_LENT() { RechercheNom(1); }

void RECHERCHE_NOM_AUTO() {
    if (Config.ModeAcqui == 0 && ConfBase.EtatTracer != 0) return;
    if (Config.ModeAcqui == 1 && ConfBase.AcquisTrans != 0) return;
    ConfBase.TypeDisque = 1;
    AppelFileTexte = Config.SaveFileTexte == 1 && Config.Valid_Epa_1000 != 1 ? 1 : 0;
    if (VALIDITE_ECHANT_FLOPPY() == 0 && (Config.ChoixSauveSurDisque == 1 || Config.ModeFichier == 1))
        RECHERCHE_NOM_AUTOMAT();
}

void CALCUL_NOM_SUIVANT(char slow) {
    std::snprintf(NomFichierSuivant, sizeof NomFichierSuivant, "%.31s", NomFichierCourant);
    char* base = BaseDuType(slow);
    const size_t p = std::strlen(base);
    if (p + 4 >= sizeof NomFichierSuivant) return;
    long numero = std::strtol(NomFichierSuivant + p, nullptr, 10) + 1;
    if (numero > 9999) {
        if (p > 0) {
            // Next character code for the last character of the base; a character a file name
            // cannot hold becomes '_', and '_' or a blank becomes '0'.
            const char ancien = base[p - 1];
            char c = ancien;
            do {
                c = static_cast<char>(static_cast<unsigned char>(c) + 1);
                if (c == '\0' || COHER_CAR_DOS(c) != c) c = '_';
                if (c == '_' || c == ' ') c = '0';
            } while (c == ancien);
            base[p - 1] = c;
        }
        // The highest name of the new base on the medium; NomFichierCourant keeps the name used.
        char garde[sizeof NomFichierCourant];
        std::memcpy(garde, NomFichierCourant, sizeof garde);
        RechercheNom(slow);
        std::snprintf(NomFichierSuivant, sizeof NomFichierSuivant, "%.31s", NomFichierCourant);
        std::memcpy(NomFichierCourant, garde, sizeof garde);
        numero = std::strtol(NomFichierSuivant + p, nullptr, 10);
        if (numero < 0 || numero > 9999) numero = 0;
    }
    std::snprintf(NomFichierSuivant + p, sizeof NomFichierSuivant - p, "%4.4ld", numero);
}

const char* EXTENSION_FICHIER() {
    if (AppelFileTexte == 1) return ".txt";
    return Config.Valid_Epa_1000 == 1 ? ".Rec" : ".rec";
}

void CALCUL_NOM_DU_FICHIER(char slow) {
    if (ConfBase.NomParDate != 1) {
        // A next name prepared for another base name (the base was changed since, on the
        // screen or by a remote client) is dropped: the medium is searched for the new base.
        const char* base = BaseDuType(slow);
        const size_t p = std::strlen(base);
        if (BitRechercheNomDiffere == 1 &&
            (std::strncmp(NomFichierSuivant, base, p) != 0 || std::strlen(NomFichierSuivant) != p + 4)) {
            RechercheNom(slow);
            BitRechercheNomDiffere = 0;
        }
        if (BitRechercheNomDiffere != 1) CALCUL_NOM_SUIVANT(slow);
        BitRechercheNomDiffere = 1;
        std::snprintf(NomFichierCourant, sizeof NomFichierCourant, "%s", NomFichierSuivant);
    }
    char chemin[cLongCheminTotal + cLongNomChemin + 8];
    CALCUL_DIRECTORY_TOTAL(chemin);
    const size_t n = std::strlen(chemin);
    std::snprintf(chemin + n, sizeof chemin - n, "%.26s", NomFichierCourant);
    VERIF_NOM_DOS(chemin);
    std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "%s%s", chemin,
                  EXTENSION_FICHIER());
}
