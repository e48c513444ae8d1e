// Storage services as far as this build goes: the globals, the entries that have no effect on
// this system, and pending bodies (each records its call and gives the neutral result) that the
// storage subsystem replaces. Main thread.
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

// ---- No effect on this system ----

void POSITION_USB2() {}
void POSITION_SANS_USB2() {}
void CALCUL_PTR_GABARIT() {}

// ---- Pending: the storage subsystem replaces these ----


void FERMER_FICHIER_LENT() { NoteCall("FERMER_FICHIER_LENT"); }

void SAVE_FILE_SERVEUR() { NoteCall("SAVE_FILE_SERVEUR"); }
void WRITE_FICHIER_LENT() { NoteCall("WRITE_FICHIER_LENT"); }
void SAUVER_FICHIER_LENT() { NoteCall("SAUVER_FICHIER_LENT"); }
void LIRE_REJOUE() { NoteCall("LIRE_REJOUE"); }
void REJOUE() { NoteCall("REJOUE"); }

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



