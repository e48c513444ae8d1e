// Power-analysis run-time tables (written by the analysis, read everywhere).
#include "power/epa_tables.h"

// Defines storage for the shared power-analysis tables, network globals and fast-stream sizes; the
// plain arrays and counters hold zero until other code writes them.
uint16_t Valeur_Epa[cTailleValeurEpa];
t_ParamEPA BitValeur[NB_PARAM_EPA];
char UniteEpa[NB_PARAM_EPA][6];
float ValMinEpa[NB_PARAM_EPA];
float ValMaxEpa[NB_PARAM_EPA];
uint8_t Param_Courante = 0;

tBlocEPASup BlocEPACourant;

float Freq_Epa[NB_RESEAU_EPA];
char Cal_EPA_Volt[6];
char Cal_EPA_Amp[6];

char NombreDeReseau = 0;
char SimulPince = 0;

int PeriodeBase_EPA = 0;
int NbVoieEPARap = 0;
int MaxTabEPA_Rapide = 0;
