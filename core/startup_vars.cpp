// Start-up globals: command-line letters, machine checks, run flags, start-page state.
#include "core/startup_vars.h"

char Debug_VKR7395 = 0;
char TypeEcr = 3;
char EmulPapier = 0;
char TypeMicro = 0;
char NoyauVirtuel = 0;
char OnEstDansGnome = 0;
uid_t uidcourant = 0;
char ReperCourant[PATH_MAX] = "/";
char Possible_ntp = 0;

std::atomic<char> FinProgramme{0};
std::atomic<char> FinDemarrage{0};
std::atomic<char> Cpt_Demarr_{0};
char MiseSousTension = 0;
char OnDemandeLeReset = 0;
char OnAPeutEtreUnBug = 0;
int OnAAppuyerSurF7PuisF3 = 0;
char PageRelease = 0;

unsigned int FinPageGarde = 0;
char AppelVersionTotal = 0;
char ErreurManqueFichier = 0;
int ErrorTCPIP = 0;
char UsbEthernet = 0;
char MaxPositionReglage = 3;
