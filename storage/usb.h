// USB-key mounting: the key is mounted on "/cle" by the program with "fdisk", "mount" and
// "umount" whenever a function needs it; a marker folder "/cle/CLENONMONTE" lives in the bare
// mount point. The manual mount runs on the USB thread and can be stopped with a soft key.
// Also the line reader of command outputs and the optional test log of the key handling.
#pragma once

#include <atomic>
#include <cstdio>

#include "ui/contexte_ihm.h"
#include "ui/message_types.h"

// "/etc/mtab" shows a mount on "/cle"; drive letter of that mount (eighth character of its
// line); drive letter of the FAT or NTFS partition "fdisk" shows.
extern char LacleEstDejaMonte;
extern char EndroitOuElleestMonte;
extern char EndroitOuElleEst;
// Manual mount requested (main thread sets, USB thread clears); the user pressed the stop key.
extern std::atomic<char> MontageManuel;
extern std::atomic<char> ArretMontageManuel;
// Key context restored by the stop key.
extern tContexte_Touche SavContexte_Touche;
// Test log: its file, screen markers, and progress marker of the manual mount (0, 1, 2,
// 3 success, 18 failure).
extern FILE* FicUSB;
extern char AffErrUsb;
extern std::atomic<char> PosDebugUsb;
// Box the USB thread asks the main thread to show (shown by AFF_BOITE_USB).
extern std::atomic<const tTabMessage*> BoiteUSB;
// Set by the USB thread when a manual mount ended unstopped: the main thread restores the menu.
extern std::atomic<char> RetourMenuUSB;

// Marker of the bare mount point.
constexpr const char* M_CLENONMONTE = "/cle/CLENONMONTE";

// True when a key is mounted and the marker is hidden.
bool USB_PRESENTE();
// UI side of the manual mount: request, and the stop key's action.
void APPEL_MONTAGE_MANUELLE();
void ARRET_USB();
// The manual mount itself (USB thread); waits in 20 ms steps, true when the user stopped.
void MONTAGE_MANUELLE();
bool BOUCLE_ATTENTE_USB(int microseconds);
// Main thread: shows the box the USB thread asked for, if any.
void AFF_BOITE_USB();

// Next line of a stream without its line feed, in a block the caller frees; null at the end
// or when memory runs out. Lines of any length; a last line without line feed as it is.
char* get_next_line(FILE* stream);

// Test log (only while ModeTestUSB is 1).
void DEMARRAGE_ENVOIE_USB();
void ECRIRE_TEST_USB(const char* text, int length);
void AFF_DMESG(char keep);
void ECR_TST(const char* text);

// Body of the USB thread: serves manual USB-key mount requests every 20 ms until the end.
void BOUCLE_USB();
