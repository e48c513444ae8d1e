// Storage services' shared state and the entries that have no effect on this system. Main
// thread.
#include "storage/services.h"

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
// The copy to the network share runs whole in DEMARRE_SAUVE_SERVEUR: no step is left for the
// loop.
void SAVE_FILE_SERVEUR() {}
// Nothing sets the replay mode on this system: the generator always fills the ring.
char Rejoue = 0;
void LIRE_REJOUE() {}
void REJOUE() {}
