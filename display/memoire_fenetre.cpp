// Window over a finished record and the cursor positions. See display/memoire_fenetre.h.
#include "display/memoire_fenetre.h"

int64_t DepartTracer;
int64_t VraiDepartTracer;
int64_t LongueurAcq = 1;
int64_t NombreEchAcq;
int64_t LongueurTracer;
uint16_t CursRetX[4];
char CurseurActif;
