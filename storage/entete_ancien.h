// Recording headers of two older models, read and converted when such a recording is opened:
// the 52-byte t_Entete_REC7383 (channel set of 4 x 16 bits, channels 0..41) and the 96-byte
// t_Entete_REC592 (channel set of 8 x 32 bits and flag bytes, channels 0..243), with their
// channel-set records. Little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/type_7381_1.h"

constexpr int16_t cIdentificationREC7383 = 1096;
constexpr int16_t cIdentificationREC592 = 576;

// Channel set of the 52-byte header: bits 0..35 analogue inputs, 36..41 function channels.
struct tOnOff7383 {
    uint16_t A;
    uint16_t B;
    uint16_t C;
    uint16_t D;
};
static_assert(offsetof(tOnOff7383, A) == 0, "tOnOff7383.A");
static_assert(offsetof(tOnOff7383, B) == 2, "tOnOff7383.B");
static_assert(offsetof(tOnOff7383, C) == 4, "tOnOff7383.C");
static_assert(offsetof(tOnOff7383, D) == 6, "tOnOff7383.D");
static_assert(sizeof(tOnOff7383) == 8, "tOnOff7383 size");

// Channel set of the 96-byte header: bits 0..243, then the flag bytes.
struct tOnOffVKR592 {
    uint32_t A[8];
    char ValiditeFonction;
    char VarVoieSup;
    char Nb_Voie_logique;
    char BooBool;
};
static_assert(offsetof(tOnOffVKR592, A) == 0, "tOnOffVKR592.A");
static_assert(offsetof(tOnOffVKR592, ValiditeFonction) == 32, "tOnOffVKR592.ValiditeFonction");
static_assert(offsetof(tOnOffVKR592, VarVoieSup) == 33, "tOnOffVKR592.VarVoieSup");
static_assert(offsetof(tOnOffVKR592, Nb_Voie_logique) == 34, "tOnOffVKR592.Nb_Voie_logique");
static_assert(offsetof(tOnOffVKR592, BooBool) == 35, "tOnOffVKR592.BooBool");
static_assert(sizeof(tOnOffVKR592) == 36, "tOnOffVKR592 size");

struct t_Entete_REC7383 {
    int16_t Identification;       // 1096
    uint8_t VersionREC;
    uint8_t ReleaseREC;
    char NomAppareil[15];
    char TypeAppareil;
    uint32_t SauveEchant;         // period, whole microseconds
    int32_t PositionTrigger;
    tOnOff7383 OnOff7383;
    int16_t Cryptage;
    uint16_t DecalageEntete;      // bytes of the annotation table
    int16_t SauveMillisec;
    int16_t BourragePourLeShort;
    uint8_t SauveVoieLogique;
    uint8_t NombreVoieLogique;
    uint8_t SauveSeconde;
    uint8_t SauveMinute;
    uint8_t SauveHeure;
    uint8_t SauveJour;
    uint8_t SauveMois;
    uint8_t SauveAnnee;
};
static_assert(offsetof(t_Entete_REC7383, Identification) == 0, "t_Entete_REC7383.Identification");
static_assert(offsetof(t_Entete_REC7383, VersionREC) == 2, "t_Entete_REC7383.VersionREC");
static_assert(offsetof(t_Entete_REC7383, ReleaseREC) == 3, "t_Entete_REC7383.ReleaseREC");
static_assert(offsetof(t_Entete_REC7383, NomAppareil) == 4, "t_Entete_REC7383.NomAppareil");
static_assert(offsetof(t_Entete_REC7383, TypeAppareil) == 19, "t_Entete_REC7383.TypeAppareil");
static_assert(offsetof(t_Entete_REC7383, SauveEchant) == 20, "t_Entete_REC7383.SauveEchant");
static_assert(offsetof(t_Entete_REC7383, PositionTrigger) == 24, "t_Entete_REC7383.PositionTrigger");
static_assert(offsetof(t_Entete_REC7383, OnOff7383) == 28, "t_Entete_REC7383.OnOff7383");
static_assert(offsetof(t_Entete_REC7383, Cryptage) == 36, "t_Entete_REC7383.Cryptage");
static_assert(offsetof(t_Entete_REC7383, DecalageEntete) == 38, "t_Entete_REC7383.DecalageEntete");
static_assert(offsetof(t_Entete_REC7383, SauveMillisec) == 40, "t_Entete_REC7383.SauveMillisec");
static_assert(offsetof(t_Entete_REC7383, BourragePourLeShort) == 42, "t_Entete_REC7383.BourragePourLeShort");
static_assert(offsetof(t_Entete_REC7383, SauveVoieLogique) == 44, "t_Entete_REC7383.SauveVoieLogique");
static_assert(offsetof(t_Entete_REC7383, NombreVoieLogique) == 45, "t_Entete_REC7383.NombreVoieLogique");
static_assert(offsetof(t_Entete_REC7383, SauveSeconde) == 46, "t_Entete_REC7383.SauveSeconde");
static_assert(offsetof(t_Entete_REC7383, SauveMinute) == 47, "t_Entete_REC7383.SauveMinute");
static_assert(offsetof(t_Entete_REC7383, SauveHeure) == 48, "t_Entete_REC7383.SauveHeure");
static_assert(offsetof(t_Entete_REC7383, SauveJour) == 49, "t_Entete_REC7383.SauveJour");
static_assert(offsetof(t_Entete_REC7383, SauveMois) == 50, "t_Entete_REC7383.SauveMois");
static_assert(offsetof(t_Entete_REC7383, SauveAnnee) == 51, "t_Entete_REC7383.SauveAnnee");
static_assert(sizeof(t_Entete_REC7383) == 52, "t_Entete_REC7383 size");

struct t_Entete_REC592 {
    int16_t Identification;       // 576
    uint8_t VersionREC;
    uint8_t ReleaseREC;
    char NomAppareil[15];
    char TypeAppareil;
    float SauveEchant;
    tOnOffVKR592 OnOff;
    int32_t LongueurAnnotFinFichier;
    int32_t LongueurEnteteTotal;
    tDate SauveDate;
    int16_t Cryptage;
    char ZuDaziPourlasuite[4];
    uint16_t CheckSumCNFScript;
    int32_t PositionScripts;
    int64_t PositionTrigger;
};
static_assert(offsetof(t_Entete_REC592, Identification) == 0, "t_Entete_REC592.Identification");
static_assert(offsetof(t_Entete_REC592, VersionREC) == 2, "t_Entete_REC592.VersionREC");
static_assert(offsetof(t_Entete_REC592, ReleaseREC) == 3, "t_Entete_REC592.ReleaseREC");
static_assert(offsetof(t_Entete_REC592, NomAppareil) == 4, "t_Entete_REC592.NomAppareil");
static_assert(offsetof(t_Entete_REC592, TypeAppareil) == 19, "t_Entete_REC592.TypeAppareil");
static_assert(offsetof(t_Entete_REC592, SauveEchant) == 20, "t_Entete_REC592.SauveEchant");
static_assert(offsetof(t_Entete_REC592, OnOff) == 24, "t_Entete_REC592.OnOff");
static_assert(offsetof(t_Entete_REC592, LongueurAnnotFinFichier) == 60, "t_Entete_REC592.LongueurAnnotFinFichier");
static_assert(offsetof(t_Entete_REC592, LongueurEnteteTotal) == 64, "t_Entete_REC592.LongueurEnteteTotal");
static_assert(offsetof(t_Entete_REC592, SauveDate) == 68, "t_Entete_REC592.SauveDate");
static_assert(offsetof(t_Entete_REC592, Cryptage) == 76, "t_Entete_REC592.Cryptage");
static_assert(offsetof(t_Entete_REC592, ZuDaziPourlasuite) == 78, "t_Entete_REC592.ZuDaziPourlasuite");
static_assert(offsetof(t_Entete_REC592, CheckSumCNFScript) == 82, "t_Entete_REC592.CheckSumCNFScript");
static_assert(offsetof(t_Entete_REC592, PositionScripts) == 84, "t_Entete_REC592.PositionScripts");
static_assert(offsetof(t_Entete_REC592, PositionTrigger) == 88, "t_Entete_REC592.PositionTrigger");
static_assert(sizeof(t_Entete_REC592) == 96, "t_Entete_REC592 size");
static_assert(std::is_trivially_copyable<t_Entete_REC592>::value &&
                  std::is_trivially_copyable<t_Entete_REC7383>::value,
              "older headers are copied as raw bytes");
