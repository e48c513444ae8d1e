// Configuration store: the set-up image Config and the base image ConfBase mapped onto their
// files, change-only saving, .cnf export and import, the scripts carried with a set-up, and
// the set-up wipe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

#include "core/type_7381_1.h"
#include "core/varconf.h"
#include "core/varconfbase.h"

// ---- Files and sizes
constexpr const char* M_Config = "/root/vkr7395/conf_vkr7395.cnf";
constexpr const char* M_ConfBase = "/root/vkr7395/confbase.bin";
constexpr const char* FICHIER_SETUP_ERREUR = "/var/ftp/HD/SETUP_ERROR.cnf";
constexpr size_t LONGUEUR_IMAGE_CONFIG = sizeof(tConfig_7381_1);     // 17000
constexpr size_t LONGUEUR_IMAGE_CONFBASE = sizeof(tConfBase);        // 1140
constexpr size_t LONGUEUR_SCRIPTS = sizeof(Script);                  // 57600
constexpr size_t LONGUEUR_FICHIER_CNF = LONGUEUR_IMAGE_CONFIG + LONGUEUR_SCRIPTS;   // 74600
// Import buffer: large enough for an older model's image followed by its scripts.
constexpr size_t LONGUEUR_BUFFER_IMPORT = 111608;

// ---- Loading (start-up, TCP/IP thread)
// Loads both images: base, set-up, factory set-up on request, coherence, function-channel count.
void RECUP_CONF_TOTAL();
// Opens, repairs (one recreation), checks and maps the base image file. When it cannot be
// mapped (ErreurFichierConfig = 1), a readable file of the right length is still read.
void RECUP_CONFBASE();
// Opens, repairs (one recreation), checks and maps the set-up image file; with saving off
// (ErreurFichierConfig = 1) it only reads a file of the right length and changes no file.
void RECUP_CONFIG_MAP();
// Unmaps both files (saving is then a no-op until the next load).
void LIBERER_CONF_MAP();

// ---- Saving (main thread; TCP/IP thread during the initialisation)
// Writes the changed bytes of both images into their mappings and msyncs the changed spans.
void SAUVE_GLOBAL();
// The changed bytes of both records into their mapped files (they survive the end of the
// process and reach the disk with the kernel's write-back), without the file-system flush of
// SAUVE_GLOBAL, which would hold up the input on a busy disk.
void SAUVE_IMAGES();
// Housekeeping: takes the deferred-save flag and saves when it was set.
void AUXIL_SAUVE_GLOBAL();
// Fast thread: records the acquisition state and asks for a deferred save; 0 -> 3 is refused.
void SAV_AcquisTrans(tAcquisTrans state);
// Records the paper trace state and asks for a deferred save.
void SAV_EtatTracer(tTracer state);
// Kept for callers naming the field they changed: no file access (SAUVE_GLOBAL does the work).
void SAUVE_CONFIG(const void* field, size_t size);
// First and last offsets changed by the last SAUVE_GLOBAL that wrote the image (-1 when none).
struct tZoneSauvee {
    long Premier;
    long Dernier;
};
tZoneSauvee DerniereZoneConfig();
tZoneSauvee DerniereZoneConfBase();
// Always false: the layout is checked at compile time.
bool VERIF_VARCONF();

// ---- .cnf set-up files
// Writes Config then Script to path (system path) through ".~<name>" beside it: written,
// fsync'ed, then renamed over the old file, so that a crash at any moment leaves the old file or
// the new one, whole. 0, or the errno of the failure (the old file untouched, the temporary file
// removed).
int SAUVE_FICHIER_CNF(const char* path);
// The same, with avantRemplacement run once the new file is safe on disk and before it replaces
// the old one (the on-screen save keeps the old file in the trash there).
int SAUVE_FICHIER_CNF_SUR(const char* path, const std::function<void()>& avantRemplacement);
// SAUVE_FICHIER_CNF(FICHIER_SETUP_ERREUR).
int SAUVE_CONFIG_ERREUR();
// Imports a set-up file: 0 when applied, 1 when the file cannot be read or holds no known image
// (then nothing changes: Config, scripts, name, flag and files).
int RECUP_CONF_EXTERNE(const char* path);
// Applies an image held in memory (length bytes): 0 when applied, 1 when refused (unchanged).
int RECUP_FICHIER_MEM(const uint8_t* image, size_t length);
// Imports the follow-on set-up named in Config (folder and name under the internal disk).
void RECUP_FILE_REARM();

// ---- Scripts carried with a set-up
// Stops every script engine under verrou, starts them all again, updates the function count.
void RELANCER_SCRIPT();
// Takes a 57600-byte script block and restarts the scripts.
void RECUPERER_SCRIPT(const uint8_t* block);
// After an import: internal disk selected, folders, save, re-application to the hardware.
void RECUP_ALLER_VER();

// ---- Names and wipe
// Base name of path without folder and last extension into dest (at most n - 1 characters);
// empty when path holds no '/'.
void SAV_NOMFICHIER_N(char* dest, size_t n, const char* path);
template <size_t N>
void SAV_NOMFICHIER(char (&dest)[N], const char* path) {
    SAV_NOMFICHIER_N(dest, N, path);
}
// Set-up wipe of the corner-touch reset: deletes the set-up files, backup and network settings.
void ON_EFFACE_LES_FICHIER();

// Length of a text field that may lack its terminator.
template <size_t N>
size_t LONGUEUR_CHAMP(const char (&field)[N]) {
    return strnlen(field, N);
}
