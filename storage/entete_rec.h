// Recording file ".rec"/".Rec": the 80-byte main header and the 72-byte channel header. The
// file is: main header, power-analysis block (2232 bytes, device type 'E' only), channel
// headers, logic-channel names (20 bytes each), the 17,000-byte set-up image, the 57,600-byte
// scripts block, the 16-bit sample rows, the annotation table. Little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/type_7381_1.h"
#include "storage/defbloc.h"

struct t_Entete_REC7381 {
    int16_t Identification;          // 29792 plain, 29793 secured
    uint8_t VersionREC;              // 4
    uint8_t ReleaseREC;              // 0
    char NomAppareil[15];            // model "_" serial, at most 14 characters and a NUL
    char TypeAppareil;               // 0, or 'E' for a power-analysis recording
    float SauveEchant;               // sample period, microseconds (0: external clock)
    tOn_Off_7381_1 OnOff;            // channel set of the file
    int32_t LongueurAnnotFinFichier; // bytes of the annotation table ending the file
    int32_t LongueurEnteteTotal;     // offset of the first sample word
    tDate SauveDate;                 // trigger (or start) date
    int16_t Cryptage;                // 16-bit byte sum from offset 80 (secured file), else 0
    char ZuDaziPourlasuite[4];       // reserved, 0
    uint16_t CheckSumCNFScript;      // byte sum of the set-up image and scripts, mod 65536
    int32_t PositionScripts;         // offset of the scripts block
    int64_t PositionTrigger;         // trigger row, from the first row of the sample area
};
static_assert(offsetof(t_Entete_REC7381, Identification) == 0, "t_Entete_REC7381.Identification");
static_assert(offsetof(t_Entete_REC7381, VersionREC) == 2, "t_Entete_REC7381.VersionREC");
static_assert(offsetof(t_Entete_REC7381, ReleaseREC) == 3, "t_Entete_REC7381.ReleaseREC");
static_assert(offsetof(t_Entete_REC7381, NomAppareil) == 4, "t_Entete_REC7381.NomAppareil");
static_assert(offsetof(t_Entete_REC7381, TypeAppareil) == 19, "t_Entete_REC7381.TypeAppareil");
static_assert(offsetof(t_Entete_REC7381, SauveEchant) == 20, "t_Entete_REC7381.SauveEchant");
static_assert(offsetof(t_Entete_REC7381, OnOff) == 24, "t_Entete_REC7381.OnOff");
static_assert(offsetof(t_Entete_REC7381, LongueurAnnotFinFichier) == 44,
              "t_Entete_REC7381.LongueurAnnotFinFichier");
static_assert(offsetof(t_Entete_REC7381, LongueurEnteteTotal) == 48, "t_Entete_REC7381.LongueurEnteteTotal");
static_assert(offsetof(t_Entete_REC7381, SauveDate) == 52, "t_Entete_REC7381.SauveDate");
static_assert(offsetof(t_Entete_REC7381, Cryptage) == 60, "t_Entete_REC7381.Cryptage");
static_assert(offsetof(t_Entete_REC7381, ZuDaziPourlasuite) == 62, "t_Entete_REC7381.ZuDaziPourlasuite");
static_assert(offsetof(t_Entete_REC7381, CheckSumCNFScript) == 66, "t_Entete_REC7381.CheckSumCNFScript");
static_assert(offsetof(t_Entete_REC7381, PositionScripts) == 68, "t_Entete_REC7381.PositionScripts");
static_assert(offsetof(t_Entete_REC7381, PositionTrigger) == 72, "t_Entete_REC7381.PositionTrigger");
static_assert(sizeof(t_Entete_REC7381) == 80, "t_Entete_REC7381 size");
static_assert(std::is_trivially_copyable<t_Entete_REC7381>::value &&
                  std::is_standard_layout<t_Entete_REC7381>::value,
              "t_Entete_REC7381 is copied as raw bytes");

struct tEntete_VoieREC {
    float DecalCAN;                    // converter offset (inputs), 0 for function channels
    float CoeffCalibre;                // gain coefficient (inputs), 0 for function channels
    float Range;
    float Zero;
    float CoeffFonc[4];                // function coefficients A..D
    char NomVoie[26];
    char UnitFonc[6];                  // blank-padded, no NUL
    tTypeCompactMem SavTypCompactMem;  // packed input description (inputs), else 0
    uint8_t Formatage;                 // display format (inputs), else 0
    uint8_t TypeFonction;              // transfer function (inputs), else 0
    int8_t PositionEcran;
    uint8_t OperArith;                 // function channels only
    uint8_t FXY_CHX;                   // function channels only
    uint8_t FXY_CHY;                   // function channels only
};
static_assert(offsetof(tEntete_VoieREC, DecalCAN) == 0, "tEntete_VoieREC.DecalCAN");
static_assert(offsetof(tEntete_VoieREC, CoeffCalibre) == 4, "tEntete_VoieREC.CoeffCalibre");
static_assert(offsetof(tEntete_VoieREC, Range) == 8, "tEntete_VoieREC.Range");
static_assert(offsetof(tEntete_VoieREC, Zero) == 12, "tEntete_VoieREC.Zero");
static_assert(offsetof(tEntete_VoieREC, CoeffFonc) == 16, "tEntete_VoieREC.CoeffFonc");
static_assert(offsetof(tEntete_VoieREC, NomVoie) == 32, "tEntete_VoieREC.NomVoie");
static_assert(offsetof(tEntete_VoieREC, UnitFonc) == 58, "tEntete_VoieREC.UnitFonc");
static_assert(offsetof(tEntete_VoieREC, SavTypCompactMem) == 64, "tEntete_VoieREC.SavTypCompactMem");
static_assert(offsetof(tEntete_VoieREC, Formatage) == 66, "tEntete_VoieREC.Formatage");
static_assert(offsetof(tEntete_VoieREC, TypeFonction) == 67, "tEntete_VoieREC.TypeFonction");
static_assert(offsetof(tEntete_VoieREC, PositionEcran) == 68, "tEntete_VoieREC.PositionEcran");
static_assert(offsetof(tEntete_VoieREC, OperArith) == 69, "tEntete_VoieREC.OperArith");
static_assert(offsetof(tEntete_VoieREC, FXY_CHX) == 70, "tEntete_VoieREC.FXY_CHX");
static_assert(offsetof(tEntete_VoieREC, FXY_CHY) == 71, "tEntete_VoieREC.FXY_CHY");
static_assert(sizeof(tEntete_VoieREC) == 72, "tEntete_VoieREC size");
static_assert(std::is_trivially_copyable<tEntete_VoieREC>::value &&
                  std::is_standard_layout<tEntete_VoieREC>::value,
              "tEntete_VoieREC is copied as raw bytes");
