// Storage media and base folders: the three media (internal disk, USB key, network share),
// which medium and relative folder serve each kind of file, the repair of a stored folder that
// no longer exists, the folder caption, free space, new folders and the start-up disk check.
// Main thread, except ESPACE_LIBRE, which may run on the USB thread through the key check.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "ui/icones.h"

// ConfBase.ValidRep once the stored folders were checked.
constexpr int16_t cValidRep = 9876;
// Characters of a folder component that are compared (and of a name in a path).
constexpr int cLongComposant = 26;
// Buffer size for an absolute folder (base folder + relative folder).
constexpr size_t cLongCheminTotal = 16 + 256 + 4;

// Visible name of the trash folder ("Recycled"); a path holding "/" + it is inside the trash view.
extern char M_Recycled[9];
// Caption of the current folder as shown in save and load windows (CAL_MESS_REPERTOIRE).
extern char M_ReperCalcul[128];
// 1 when the kernel log shows a SATA disk.
extern char PresenceSATA;
// Media present among the internal disk and the USB key.
extern char NombreDisqueTotal;
// Free bytes left on the recording medium; -1 when the medium is absent. The acquisition engine
// decrements it (fast thread) as it stores words.
extern std::atomic<int64_t> EspaceLibre;

// Drive byte (0 disk, 1 key, 2 share) and relative folder of the current ConfBase.TypeDisque.
char APPEL_DRIVE();
char* APPEL_DIRECTORY();
// Base folder of the current drive; out holds at least 16 bytes.
void CALCUL_DIRECTORY_BASE(char* out);
// Checks the current folder, then base + relative folder (ends with "/"); out holds at least
// cLongCheminTotal bytes.
void CALCUL_DIRECTORY_TOTAL(char* out);
// Repairs one relative folder (256 bytes, ISO 8859-1) in place against a drive: it exists
// under the base folder afterwards, or was cut back to its deepest existing ancestor ("/" at
// worst). Sets ConfBase.ValidRep. Leaves the working directory in the last folder checked.
void COHER_REPERT(char* folder, char drive);
// Caption of the current folder: drive caption then folder, cut to width - 2 characters
// (drive caption, "..", end of the folder) when it would not fit; out holds width + 1 bytes
// and at least as many as the caption and folder.
void MESSAGE_REPERTOIRE(char* out, char width);
// Small icon of the current drive.
tPNG* RET_ICONE_DISQUE();
// Small icon of a drive (anything but 1 and 2 is the internal disk).
tPNG* ICONE_DRIVE(char drive);
// Creates the folder typed in BufferNom inside the current folder (nothing under the trash).
void CREATE_REPER_NEW();
