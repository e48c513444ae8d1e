// Definitions of the set-up and base images, their shadows and the save state.
#include "core/varconf.h"
#include "core/varconfbase.h"

tConfig_7381_1 Config;
tConfig_7381_1 SavConfig;
uint8_t* ConfigFichier = nullptr;
char Script[NB_SCRIPT][NB_LIGNE_SCRIPT][LONG_LIGNE_SCRIPT];
char ErreurFichierConfig = 0;
std::atomic<char> Appel_Auxil_Sauve_Global{0};
std::atomic<int> NbErrSav{0};

tConfBase ConfBase;
tConfBase SavConfBase;
uint8_t* ConfBaseFichier = nullptr;
int LongueurConfig = sizeof(tConfBase);
int LongueurConfig0 = sizeof(tConfBase);
