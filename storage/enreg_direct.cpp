// State of the recording being written while the acquisition runs. See storage/enreg_direct.h.
#include "storage/enreg_direct.h"

tOn_Off_7381_1 OnOffFichier;
char VarVoieSupFichier;
char LogValid;
uint8_t NombreVoieFloppy = 1;
std::atomic<int64_t> NombreDisqueSauverTotal{0};
int64_t MaxNombreDisqueSauverTotal;
std::atomic<char> SauvegardeFloppyEnCours{0};
int32_t PositionTriggerFichier;
tHorloge DateTrigDecl;
std::atomic<char> ErreurFloppy{0};
char FichierLentOuvert = 0;
char NomFichierLentAvecDrive[1024];
int32_t PositionFichierLent = 0;

std::atomic<char> ValiditeAcquDirectDisque{0};
char EnregFichierRapide = 0;
std::atomic<char> AcquFichierEnCours{0};
int32_t MaxTabMemFichier = 0;
int32_t MaxTabMemFichierImpose = 0;
std::atomic<int32_t> PointFlopEcr{0};
std::atomic<int32_t> PointFlopLec{0};
std::atomic<char> UnTourMemFichier{0};
std::atomic<int32_t> NombreFlopASauver{0};
int32_t TransfertMax = 1;
std::atomic<char> DemandeSauvegardeDataFichier{0};
int32_t NombreMaxFinFichier = 0;
std::atomic<char> OnEstPresDelafin{0};
int64_t CeQuonAenvoyerSurLeFichier = 0;
std::atomic<int64_t> NombreLignesPerdues{0};
int32_t PositionDepartFichier = 0;
int32_t PositionPtrAcq = 0;
int32_t PositionDepAcqFichier = 0;
int32_t SavPointFlopEcr = 0;
int32_t SavPointFlopEcrTrig = 0;
int32_t ErreurTrigXil = 0;
std::atomic<char> AttenteTriggerFichier{0};
uint8_t NombreDeTestMaxFic = 0;
std::atomic<int32_t> NombrePosTrigger{0};
char AutorisationFermerOuvrir = 0;
char MicroRapide = 0;
char DernierFichierREC[1024];
