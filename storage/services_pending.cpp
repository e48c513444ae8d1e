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



void SAVE_FILE_SERVEUR() { NoteCall("SAVE_FILE_SERVEUR"); }
void LIRE_REJOUE() { NoteCall("LIRE_REJOUE"); }
void REJOUE() { NoteCall("REJOUE"); }







