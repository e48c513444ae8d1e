// Block definition tSauveDefBloc: how the codes of one memory bank or recording were acquired
// (per-channel packed input description, offset, gain, range, zero, screen position; channel
// set; trigger position; sample period; date). The 1876 bytes travel as they are to the
// remote client, so the layout is fixed and asserted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/type_7381_1.h"

// Packed input description of one channel (16 bits): bits 0-2 Type_Mem (input type), bits 3-7
// Calibre_Mem (range index), bits 8-10 Shunt_Therm_3fil (shunt, thermocouple or 3-wire option),
// bits 11-13 Dc_Rms_Comp (coupling or compensation); bits 14-15 are kept as they are.
struct tTypeCompactMem {
    uint16_t Mot;

    static constexpr uint16_t Field(uint16_t word, unsigned shift, unsigned width) {
        return static_cast<uint16_t>((word >> shift) & ((1u << width) - 1u));
    }
    static constexpr uint16_t Put(uint16_t word, unsigned shift, unsigned width, unsigned v) {
        const unsigned mask = ((1u << width) - 1u) << shift;
        return static_cast<uint16_t>((word & ~mask) | ((v << shift) & mask));
    }
    uint16_t Type_Mem() const { return Field(Mot, 0, 3); }
    void SetType_Mem(unsigned v) { Mot = Put(Mot, 0, 3, v); }
    uint16_t Calibre_Mem() const { return Field(Mot, 3, 5); }
    void SetCalibre_Mem(unsigned v) { Mot = Put(Mot, 3, 5, v); }
    uint16_t Shunt_Therm_3fil() const { return Field(Mot, 8, 3); }
    void SetShunt_Therm_3fil(unsigned v) { Mot = Put(Mot, 8, 3, v); }
    uint16_t Dc_Rms_Comp() const { return Field(Mot, 11, 3); }
    void SetDc_Rms_Comp(unsigned v) { Mot = Put(Mot, 11, 3, v); }
};
static_assert(offsetof(tTypeCompactMem, Mot) == 0, "tTypeCompactMem.Mot");
static_assert(sizeof(tTypeCompactMem) == 2, "tTypeCompactMem size");
static_assert(std::is_trivially_copyable<tTypeCompactMem>::value &&
                  std::is_standard_layout<tTypeCompactMem>::value,
              "tTypeCompactMem is copied as raw bytes");

// Per-channel arrays are indexed by channel number 0..95. 64-bit members sit on 4-byte
// boundaries (the layout a remote current-values download sends, 1,876 bytes).
// The block's trigger position until its trigger comes: the launch marks whether the
// acquisition started from rest or while another ran (a real position is never either).
constexpr int64_t cTriggerAttenduDepuisArret = 1234;
constexpr int64_t cTriggerAttenduEnCours = 5678;

#pragma pack(push, 4)
struct tSauveDefBloc {
    tTypeCompactMem SavTypCompactMem[96];
    float DecalCAN[96];           // converter offset of the channel's codes
    float CoeffCalibre[96];       // gain coefficient of the channel's codes
    float Range[96];
    float Zero[96];
    int8_t PositionEcran[96];     // screen position, -100..+100
    tOn_Off_7381_1 OnOffREC;      // channels recorded in the block
    int64_t PositionTrigger;      // trigger position in sample words (or a launch's mark below)
    int64_t SauveDepart;          // ring write address when the acquisition ended
    float SauveEchant;            // sample period in microseconds, 0 on the external clock
    tDate SauveDate;
    char Tour_Complet;            // 0 written once from its start, 1 ring wrapped, 2 start at trigger
    char BoolZuDazi;              // the logic word was recorded
    uint8_t _pad1874[2];
};
#pragma pack(pop)
static_assert(offsetof(tSauveDefBloc, SavTypCompactMem) == 0, "tSauveDefBloc.SavTypCompactMem");
static_assert(offsetof(tSauveDefBloc, DecalCAN) == 192, "tSauveDefBloc.DecalCAN");
static_assert(offsetof(tSauveDefBloc, CoeffCalibre) == 576, "tSauveDefBloc.CoeffCalibre");
static_assert(offsetof(tSauveDefBloc, Range) == 960, "tSauveDefBloc.Range");
static_assert(offsetof(tSauveDefBloc, Zero) == 1344, "tSauveDefBloc.Zero");
static_assert(offsetof(tSauveDefBloc, PositionEcran) == 1728, "tSauveDefBloc.PositionEcran");
static_assert(offsetof(tSauveDefBloc, OnOffREC) == 1824, "tSauveDefBloc.OnOffREC");
static_assert(offsetof(tSauveDefBloc, PositionTrigger) == 1844, "tSauveDefBloc.PositionTrigger");
static_assert(offsetof(tSauveDefBloc, SauveDepart) == 1852, "tSauveDefBloc.SauveDepart");
static_assert(offsetof(tSauveDefBloc, SauveEchant) == 1860, "tSauveDefBloc.SauveEchant");
static_assert(offsetof(tSauveDefBloc, SauveDate) == 1864, "tSauveDefBloc.SauveDate");
static_assert(offsetof(tSauveDefBloc, Tour_Complet) == 1872, "tSauveDefBloc.Tour_Complet");
static_assert(offsetof(tSauveDefBloc, BoolZuDazi) == 1873, "tSauveDefBloc.BoolZuDazi");
static_assert(offsetof(tSauveDefBloc, _pad1874) == 1874, "tSauveDefBloc._pad1874");
static_assert(sizeof(tSauveDefBloc) == 1876, "tSauveDefBloc size");
static_assert(std::is_trivially_copyable<tSauveDefBloc>::value &&
                  std::is_standard_layout<tSauveDefBloc>::value,
              "tSauveDefBloc is copied as raw bytes");

