// Annotation record tTabAnnotMem: 152 bytes, the same layout in memory and at the end of a
// recording file (the table the main header's LongueurAnnotFinFichier measures). Little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Kinds of annotation (TypeAnnot).
enum _cTypeAnnot : int32_t {
    cAncienneAnnot = 0,  // kept from older files
    cNouvelleAnnot = 1,  // user, alarm, remote command or numeric result
    cAnnotTitre = 2,     // the file title (position 2000, never drawn)
    cAnnotFichier = 3,   // link to another recording, made at a trigger
};

struct tTabAnnotMem {
    int64_t PositionAnnot;  // 16-bit sample words from the start of the sample area
    int32_t TypeAnnot;      // _cTypeAnnot
    uint32_t Couleur;       // 0xRRGGBB in the low 24 bits
    int32_t ZuDazi;         // reserved
    int16_t PositionY;      // label place across the chart, thousandths of its extent
    char Vertical;          // 1: line across the chart, 0: "+" mark at PositionY
    char Message[126];      // NUL-terminated, at most 120 characters (124 for a title)
    uint8_t _pad149[3];
};
static_assert(offsetof(tTabAnnotMem, PositionAnnot) == 0, "tTabAnnotMem.PositionAnnot");
static_assert(offsetof(tTabAnnotMem, TypeAnnot) == 8, "tTabAnnotMem.TypeAnnot");
static_assert(offsetof(tTabAnnotMem, Couleur) == 12, "tTabAnnotMem.Couleur");
static_assert(offsetof(tTabAnnotMem, ZuDazi) == 16, "tTabAnnotMem.ZuDazi");
static_assert(offsetof(tTabAnnotMem, PositionY) == 20, "tTabAnnotMem.PositionY");
static_assert(offsetof(tTabAnnotMem, Vertical) == 22, "tTabAnnotMem.Vertical");
static_assert(offsetof(tTabAnnotMem, Message) == 23, "tTabAnnotMem.Message");
static_assert(offsetof(tTabAnnotMem, _pad149) == 149, "tTabAnnotMem._pad149");
static_assert(sizeof(tTabAnnotMem) == 152, "tTabAnnotMem size");
static_assert(std::is_trivially_copyable<tTabAnnotMem>::value &&
                  std::is_standard_layout<tTabAnnotMem>::value,
              "tTabAnnotMem is copied as raw bytes");
