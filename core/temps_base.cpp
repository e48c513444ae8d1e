// Periods of the time-base codes. Pure functions, any thread.
#include "core/temps_base.h"

const float TabBaseDeTempsfloat[c1Heure - c1usec + 1] = {
    1,        2,        5,         10,        20,        50,        100,        200,
    500,      1000,     2000,      5000,      10000,     20000,     50000,      100000,
    200000,   500000,   1000000,   2000000,   5000000,   10000000,  20000000,   60000000,
    120000000, 300000000, 600000000, 1200000000, 1800000000, 3600000000.0f};

float CalculTempsBaseDeTemps(int code) {
    if (code < c1nanosec) code = c1nanosec;
    if (code > c1Heure) code = c1Heure;
    if (code >= c1usec) return TabBaseDeTempsfloat[IndexDansListe(code, c1usec)];
    return TabBaseDeTempsfloat[IndexDansListe(code, c1nanosec)] / 1000.0f;
}

int32_t Vrai_Base_De_Temps_Scope = c100msec;
