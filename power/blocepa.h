// Power-analysis block of a recording: the analysis set-up and the 61 parameter descriptions
// written behind the main header of a power-analysis recording and read back with it.
// File format: every offset and size is asserted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/type_7381_1.h"

// One recorded parameter: descriptor, value of one code step, display span, name and unit.
struct tBlocEPAParam {
    uint32_t BitValeur_Mem;    // t_ParamEPA word of the parameter
    float Coef_Ep_Mem;         // physical value of one code step
    float ValMinEp_Mem;        // displayed minimum
    float ValMaxEp_Mem;        // displayed maximum
    char Mes_Param[14];        // name
    char UniteEpa[6];          // unit
};
static_assert(offsetof(tBlocEPAParam, BitValeur_Mem) == 0, "tBlocEPAParam.BitValeur_Mem");
static_assert(offsetof(tBlocEPAParam, Coef_Ep_Mem) == 4, "tBlocEPAParam.Coef_Ep_Mem");
static_assert(offsetof(tBlocEPAParam, ValMinEp_Mem) == 8, "tBlocEPAParam.ValMinEp_Mem");
static_assert(offsetof(tBlocEPAParam, ValMaxEp_Mem) == 12, "tBlocEPAParam.ValMaxEp_Mem");
static_assert(offsetof(tBlocEPAParam, Mes_Param) == 16, "tBlocEPAParam.Mes_Param");
static_assert(offsetof(tBlocEPAParam, UniteEpa) == 30, "tBlocEPAParam.UniteEpa");
static_assert(sizeof(tBlocEPAParam) == 36, "tBlocEPAParam size");

// The whole block (2232 bytes). Byte 3, NombreParametres, is the parameter count shown on the
// power-analysis pages of a recording.
struct tBlocEPASup {
    uint8_t DC_AC_EPA;
    uint8_t NbPhase;
    uint8_t Et_Tri;
    uint8_t NombreParametres;
    uint8_t DoubleAnalyse;
    uint8_t UniteTensionNominal;
    uint8_t UniteCourantNominal;
    uint8_t BooleanSup;
    float TensionNominal;
    float CourantNominal;
    tOn_Off_7381_1 OnOffEPASup;    // input channels used by the plain-input parameters
    tBlocEPAParam Param[61];
};
static_assert(offsetof(tBlocEPASup, DC_AC_EPA) == 0, "tBlocEPASup.DC_AC_EPA");
static_assert(offsetof(tBlocEPASup, NbPhase) == 1, "tBlocEPASup.NbPhase");
static_assert(offsetof(tBlocEPASup, Et_Tri) == 2, "tBlocEPASup.Et_Tri");
static_assert(offsetof(tBlocEPASup, NombreParametres) == 3, "tBlocEPASup.NombreParametres");
static_assert(offsetof(tBlocEPASup, DoubleAnalyse) == 4, "tBlocEPASup.DoubleAnalyse");
static_assert(offsetof(tBlocEPASup, UniteTensionNominal) == 5, "tBlocEPASup.UniteTensionNominal");
static_assert(offsetof(tBlocEPASup, UniteCourantNominal) == 6, "tBlocEPASup.UniteCourantNominal");
static_assert(offsetof(tBlocEPASup, BooleanSup) == 7, "tBlocEPASup.BooleanSup");
static_assert(offsetof(tBlocEPASup, TensionNominal) == 8, "tBlocEPASup.TensionNominal");
static_assert(offsetof(tBlocEPASup, CourantNominal) == 12, "tBlocEPASup.CourantNominal");
static_assert(offsetof(tBlocEPASup, OnOffEPASup) == 16, "tBlocEPASup.OnOffEPASup");
static_assert(offsetof(tBlocEPASup, Param) == 36, "tBlocEPASup.Param");
static_assert(sizeof(tBlocEPASup) == 2232, "tBlocEPASup size");
static_assert(std::is_trivially_copyable<tBlocEPASup>::value && std::is_standard_layout<tBlocEPASup>::value,
              "tBlocEPASup is copied as raw bytes");
