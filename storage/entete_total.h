// A recording's header as held in memory while it is read back (t_EnteteRECTotal, 7632 bytes):
// the main header, room for 96 channel headers (read from byte 80), then 32 logic-channel
// names of 20 bytes (read from byte 6992).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "storage/entete_rec.h"

struct t_EnteteRECTotal {
    t_Entete_REC7381 Entete;
    tEntete_VoieREC Voie[96];
    char NomLogique[32][20];
};
static_assert(offsetof(t_EnteteRECTotal, Entete) == 0, "t_EnteteRECTotal.Entete");
static_assert(offsetof(t_EnteteRECTotal, Voie) == 80, "t_EnteteRECTotal.Voie");
static_assert(offsetof(t_EnteteRECTotal, NomLogique) == 6992, "t_EnteteRECTotal.NomLogique");
static_assert(sizeof(t_EnteteRECTotal) == 7632, "t_EnteteRECTotal size");
static_assert(std::is_trivially_copyable<t_EnteteRECTotal>::value &&
                  std::is_standard_layout<t_EnteteRECTotal>::value,
              "t_EnteteRECTotal is copied as raw bytes");
