// Board and channel tables, with the values emulation gives before discovery runs.
#include "acquisition/board_tables.h"

#include "core/type.h"

char PresenceCarte[8] = {cCarteRapide, 0, 0, 0, 0, 0, 0, cCarteFonction};
uint8_t NumeroPremiereVoie[8] = {0, 6, 6, 6, 6, 6, 6, PREMIERE_VOIE_FONCTION};
uint8_t NoVoieMaxParCarte[8] = {6, 6, 6, 6, 6, 6, 6, NB_VOIE_ANALOGIQUE};
uint8_t NombreVoieFictive = 0;
uint8_t EntreeTotal = 30;
char PresencePt200[8] = {};
char Validite_PT1000 = 1;
char cVoieLogMax = 16;
char ValidFiltreTrigger = 0;
tConfApp ConfApp = {0xFFFF, 0, 0, 0, 0, 0};
