// Supplementary settings record: the operating-system side settings (time source, NTP server,
// text-export format, time-code card, access point), stored byte for byte as
// "/root/vkr7395/conf/confnsup". File format: every offset and the size are asserted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct tConfEnSup {
    char Vers;                 // format version, 13 on every write, ignored on read
    char Heurentp;             // time source: 0 manual, 1 NTP/PTP, 2 and 3 time-code card
    char Usb1;                 // reserved, carried as read
    char NomServeurNTP[32];    // NUL-terminated NTP server name or address
    char DelimiteurCSV;        // text exports: 1 semicolon, any other value tab
    char FormatNombre;         // text exports: 0 decimal comma, 1 decimal point
    char Formatirig;           // time-code format of the GPS/IRIG card
    int16_t LongueurCable;     // antenna cable length given to the GPS/IRIG card
    int8_t OffsetIrig;         // hour offset applied to the time code, -12..+12
    char Hotspot;              // 1: Wi-Fi access point started at boot and supervised
};
// The file has no gaps; LongueurCable falls on offset 38, already 2-aligned, so the natural
// layout matches it without packing.
static_assert(offsetof(tConfEnSup, Vers) == 0, "tConfEnSup.Vers");
static_assert(offsetof(tConfEnSup, Heurentp) == 1, "tConfEnSup.Heurentp");
static_assert(offsetof(tConfEnSup, Usb1) == 2, "tConfEnSup.Usb1");
static_assert(offsetof(tConfEnSup, NomServeurNTP) == 3, "tConfEnSup.NomServeurNTP");
static_assert(offsetof(tConfEnSup, DelimiteurCSV) == 35, "tConfEnSup.DelimiteurCSV");
static_assert(offsetof(tConfEnSup, FormatNombre) == 36, "tConfEnSup.FormatNombre");
static_assert(offsetof(tConfEnSup, Formatirig) == 37, "tConfEnSup.Formatirig");
static_assert(offsetof(tConfEnSup, LongueurCable) == 38, "tConfEnSup.LongueurCable");
static_assert(offsetof(tConfEnSup, OffsetIrig) == 40, "tConfEnSup.OffsetIrig");
static_assert(offsetof(tConfEnSup, Hotspot) == 41, "tConfEnSup.Hotspot");
static_assert(sizeof(tConfEnSup) == 42, "tConfEnSup size");
static_assert(std::is_trivially_copyable<tConfEnSup>::value && std::is_standard_layout<tConfEnSup>::value,
              "tConfEnSup is copied as raw bytes");
