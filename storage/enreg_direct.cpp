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
