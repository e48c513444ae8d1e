// Software update from an archive on a storage medium: a kernel patch ("patc...") or a program
// release ("Rele..."), a gzip-compressed tar unpacked over the root, with an optional script
// "modif" run once after unpacking. Main thread (version page, remote command).
#pragma once

#include <cstdint>
#include <dirent.h>

extern char TestVersOuPatch;        // 1 while patches are looked for, 0 for releases
extern char OnDoitPatcherLeNoyau;   // 1 while a patch is pending

// Sum of all bytes of a file modulo 65536, 0 when it cannot be opened.
uint16_t CHECKSUM_EXE(const char* path);
// Directory filter: records the last matching archive name in byte order; selects nothing.
int TEST_SORT_RELEASE(const struct dirent* entry);
// Looks for an archive on medium 0 (internal disk) or 1 (USB key): 0 found and its listing is
// sound, 1 none, 2 the listing could not start, 3 the archive is damaged.
uint8_t TESTER_SI_RELEASE(char medium);
// Unpacks the archive of the last TESTER_SI_RELEASE over the root and installs it; 1 when tar
// ran and ended with status 0, else 0. show: progress and messages on the screen.
uint8_t VALID_RELEASE_PRG(char show);
void VALID_RELEASE();
// Version page: look for an update on the key and ask for confirmation.
void CHANGE_RELEASE();
