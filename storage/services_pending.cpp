// Storage services as far as this build goes: the globals, finding and stopping external
// programs, the entries that have no effect on this system, and pending bodies (each records
// its call and gives the neutral result) that the storage subsystem replaces. Main thread.
#include "storage/services.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/calllog.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "storage/entete.h"

char RepertoireBase[3][16] = {"/var/ftp/HD", "/cle", "/folderServer"};
char PresenceDD;
std::atomic<char> PresenceCLEUSB{0};

tSauveDefBloc BlocCourant;
tSauveDefBloc BlocReference;
tSauveDefBloc BlocFichierRecuperer;

char NomFichierCourantAvecDrive[1024];
char OnAppelFichierEnregistrer;
char ModeRecuperationFichierREC;
int64_t PtrFicRECUP;
char Bizaroidale;
char Annotmanuel;
char ModeFichierRef;
char AffReference;
char SupportFichier;

// ---- External programs ----

// Only plain program names reach the shell command line.
static bool NomProgrammeSur(const char* name) {
    if (name == nullptr || *name == '\0' || std::strlen(name) > 64) return false;
    for (const char* p = name; *p != '\0'; ++p) {
        const char c = *p;
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-' || c == '+' || c == '/';
        if (!ok) return false;
    }
    return true;
}

char RECUP_OU_FERMER_PROGRAMME(char kill, const char* name) {
    if (!NomProgrammeSur(name)) return 0;
    char commande[96];
    std::snprintf(commande, sizeof commande, "ps -eH |grep %s", name);
    FILE* f = Popen(commande, "r");
    if (f == nullptr) return 0;
    constexpr size_t cLongLigneMax = 200;  // only the start of a long line is examined
    char trouve = 0;
    char* ligne = nullptr;
    size_t taille = 0;
    ssize_t n;
    while ((n = getline(&ligne, &taille, f)) != -1) {
        if (static_cast<size_t>(n) > cLongLigneMax) ligne[cLongLigneMax] = '\0';
        if (std::strstr(ligne, "grep") != nullptr || std::strstr(ligne, name) == nullptr) continue;
        trouve = 1;
        if (kill != 1) continue;
        // The process number starts the line; nothing is stopped without a valid one.
        const char* p = ligne;
        while (*p == ' ' || *p == '\t') ++p;
        if (*p < '0' || *p > '9') continue;
        errno = 0;
        const long pid = std::strtol(p, nullptr, 10);
        if (errno != 0 || pid <= 1 || pid > INT_MAX || pid == static_cast<long>(getpid())) continue;
        char arret[32];
        std::snprintf(arret, sizeof arret, "kill -9 %ld", pid);
        System(arret);
    }
    std::free(ligne);
    Pclose(f);
    return trouve;
}

// ---- No effect on this system ----

void POSITION_USB2() {}
void POSITION_SANS_USB2() {}
void CALCUL_PTR_GABARIT() {}

// ---- Pending: the storage subsystem replaces these ----

void DEPART_POUBELLE() { NoteCall("DEPART_POUBELLE"); }
void RESET_BACKUP() { NoteCall("RESET_BACKUP"); }


void FERMER_FICHIER_LENT() { NoteCall("FERMER_FICHIER_LENT"); }

void SAVE_FILE_SERVEUR() { NoteCall("SAVE_FILE_SERVEUR"); }
void COM_TRANSFERDISQUE() { NoteCall("COM_TRANSFERDISQUE"); }
void WRITE_FICHIER_LENT() { NoteCall("WRITE_FICHIER_LENT"); }
void SAUVER_FICHIER_LENT() { NoteCall("SAUVER_FICHIER_LENT"); }
void TST_NEDIT() { NoteCall("TST_NEDIT"); }
void LIRE_REJOUE() { NoteCall("LIRE_REJOUE"); }
void REJOUE() { NoteCall("REJOUE"); }

void APPEL_FICHIER_REC() { NoteCall("APPEL_FICHIER_REC"); }
// Nothing is loaded yet: the load is reported as failed.
char RECUP_CONFIG_SCRIPT_REC(char) { NoteCall("RECUP_CONFIG_SCRIPT_REC"); return 0; }
void FORM_BLOC_FICHIER() { NoteCall("FORM_BLOC_FICHIER"); }


void OUVRIR_REFERENCE() { NoteCall("OUVRIR_REFERENCE"); }
char TEST_FICHIER_REFERENCE() { NoteCall("TEST_FICHIER_REFERENCE"); return 0; }
void CALCUL_REF_FICHIER() { NoteCall("CALCUL_REF_FICHIER"); }
void EFFACER_REFERENCE() { NoteCall("EFFACER_REFERENCE"); }

void COHER_GABARIT() { NoteCall("COHER_GABARIT"); }
void TEST_GABARIT() { NoteCall("TEST_GABARIT"); }
uint8_t TEST_VOIE_GABARIT() { NoteCall("TEST_VOIE_GABARIT"); return 0; }
// No template test is pending: the block is kept.
char TESTER_FIN_GABARIT() { NoteCall("TESTER_FIN_GABARIT"); return 1; }

void APPEL_FICHIER() { NoteCall("APPEL_FICHIER"); }
void SOURIS_FICHIER() { NoteCall("SOURIS_FICHIER"); }
void FREE_TABNOMFICHIER() { NoteCall("FREE_TABNOMFICHIER"); }
void MOD_NOM_FICHIER() { NoteCall("MOD_NOM_FICHIER"); }
void CHOIX_RECUP_CONFIG() { NoteCall("CHOIX_RECUP_CONFIG"); }
void CHOIX_SAUVE_CONFIG() { NoteCall("CHOIX_SAUVE_CONFIG"); }
void APPEL_FICHIER_PNG() { NoteCall("APPEL_FICHIER_PNG"); }

void T_FICPDF() { NoteCall("T_FICPDF"); }
void RETOUR_FIC_TEXTE() { NoteCall("RETOUR_FIC_TEXTE"); }
void FIC_TEXTE_PLUS() { NoteCall("FIC_TEXTE_PLUS"); }
void FIC_TEXTE_MOINS() { NoteCall("FIC_TEXTE_MOINS"); }
void FIC_TEXTE_GAUCHE() { NoteCall("FIC_TEXTE_GAUCHE"); }
void FIC_TEXTE_DROITE() { NoteCall("FIC_TEXTE_DROITE"); }
void APPEL_NAME_DAT() { NoteCall("APPEL_NAME_DAT"); }
void FERMER_NEDIT() { NoteCall("FERMER_NEDIT"); }

