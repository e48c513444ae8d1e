// Time-base codes (tTemps) and their named conversions: the period of a code, the FPGA clock
// word of a sample-period code and of a chart time per division, and the place of a code in a
// list of consecutive codes. Every comparison or count on a speed code goes through these
// names, never through the code's number. Pure functions, any thread.
#pragma once

#include <cstdint>

#include "core/type_7381_1.h"

// Periods in microseconds of the codes c1usec (1 us) to c1Heure (1 h).
extern const float TabBaseDeTempsfloat[c1Heure - c1usec + 1];

// Period in microseconds of a speed code: from c1usec on the table; the nanosecond codes
// c1nanosec..c500nanosec the table's first nine values / 1000. Codes below c1nanosec read as
// c1nanosec, codes above c1Heure as c1Heure.
float CalculTempsBaseDeTemps(int code);

// The FPGA's sample clock word: 0 for c1usec, one step per code from there.
constexpr uint32_t HorlogeFpgaDuCode(int code) { return static_cast<uint32_t>(code - c1usec); }
// Sample-period code of an FPGA clock word (the inverse of HorlogeFpgaDuCode).
constexpr int CodeDeHorlogeFpga(uint32_t horloge) { return static_cast<int>(horloge) + c1usec; }

// The scope takes 100 samples a division: its sample period is two decades (six codes of the
// 1-2-5 sequence) below its time per division, and c100usec a division is clock word 0.
constexpr uint32_t HorlogeFpgaScope(int codeParDivision) {
    return static_cast<uint32_t>(codeParDivision - c100usec);
}

// Place of a code in a list of consecutive codes starting at `premier`, and the code at a
// place of such a list.
constexpr int IndexDansListe(int code, tTemps premier) { return code - premier; }
constexpr tTemps CodeDeListe(tTemps premier, int index) { return static_cast<tTemps>(premier + index); }
// Number of codes from `premier` to `dernier` inclusive.
constexpr int NombreDeCodes(tTemps premier, tTemps dernier) { return dernier - premier + 1; }

// Time base in force of the live chart (and of the scope acquisition that feeds it): the set-up's
// BaseDeTempsScope within what the chart can take now. Written only by the time base's setter and
// its derivation (settings/reglages_temps.h), on the main thread; the fast thread reads it under
// the chart's pause.
extern int32_t Vrai_Base_De_Temps_Scope;
