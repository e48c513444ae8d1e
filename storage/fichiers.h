// File access functions: every subsystem reaches files through these wrappers. They convert
// names (ISO 8859-1 inside the program) to UTF-8, keep running byte counts, tell the
// acquisition-rate disk writer when a flush is in progress, and report failures as system
// error codes, never as negative values. On top: the file status code StatusFloppy with its
// texts and boxes, the writer of the current recording file, and the rate check of the medium.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <sys/stat.h>

#include "ui/message_types.h"

// ---- Globals (main thread unless noted) ----

// Descriptor of the last file opened or created.
extern int32_t Descripteur;
// Descriptor of the current recording file, 0 when none.
extern int32_t FichierREC;
// Bytes read by READ_FLOPPY / written by ECRIRE_FLOPPY since a caller last reset them.
extern int64_t ReadTotal;
extern int64_t CeQuonAEcrit;
// Bytes requested from ECRIRE_FLOPPY since its last periodic flush.
extern uint32_t NomBreQuiaEteSauver;
// 1 while a flush, a close with flush, an ECRIRE_FLOPPY write or a page read of a recording is
// in progress; read by the acquisition-rate disk writer on the fast thread.
extern std::atomic<char> DemandeSync;
// 1 when names on the USB key may keep 8-bit characters (0: VERIF_NOM_DOS replaces them).
extern char Valid_ISO_DOS;
// Result of the last existence test.
extern struct stat statfic;
// Status of the current file operation (codes below).
extern char StatusFloppy;
// Data-rate limits in words per second by medium (0 internal disk, 1 USB key, 2 share).
extern const uint32_t TabTauxTransfertMin[3];
extern const uint32_t TabTauxTransfertMinDirect[3];
// Direct-recording ring (freed by FREE_FIC).
extern uint16_t* TabMemFichier;

// StatusFloppy codes.
enum : char {
    cStatusRien = 0,            // no file operation
    cStatusOK = 1,              // file open, operation going well
    cStatusProtege = 2,         // write protected
    cStatusErreurDisque = 3,    // disk error
    cStatusExiste = 4,          // file already exists
    cStatusNomFaux = 5,         // bad name or missing folder
    cStatusFichierPlein = 6,    // the recording reached its length limit
    cStatusDisquePlein = 7,     // disk full (and above)
    cStatusCryptage = 8,        // reading: wrong checksum of a secured file
    cStatusAutreMode = 9,       // reading: recording of the other acquisition mode
    cStatusEnteteInconnu = 10,  // reading: unrecognised header
};

// ---- Names ----

// UTF-8 form of an ISO 8859-1 name (its own string: nothing shared between calls).
std::string CONVERT_NOM_UTF_8(const char* iso);
// ISO 8859-1 form of a UTF-8 name into dst (size bytes, NUL-terminated); characters outside
// ISO 8859-1 and invalid sequences become '_'.
void CONVERT_NOM_ISO(char* dst, size_t size, const char* utf8);
// The name as the file system gets it: UTF-8 when FichierUTF is 1, else the name itself after
// VERIF_NOM_DOS (in place).
std::string NOM_SYSTEME(char* name);
// On the USB key ("/c..." paths) without Valid_ISO_DOS: every byte above 159 and every '\'
// becomes '-', in place.
void VERIF_NOM_DOS(char* name);
// Each of * : " ? > < | becomes '_', in place.
void TEST_CARAC_FILE(char* name);
// Upper-cases in place; compares upper-cased copies of at most 128 characters.
void CONVERT_UPPER(char* s);
int strcmp_UPPER(const char* a, const char* b);

// ---- Wrappers (results are 0 or a system error code) ----

int OPEN_FLOPPY(char* name, unsigned flags, int* fd);
int creatnew_Floppy(char* name, int flags, int* fd);
// One read; *count = bytes read (0 at the end of the file, with result 0).
int READ_FLOPPY(int fd, void* buf, unsigned len, unsigned* count);
// Writes until every byte is down or a call fails; *count = bytes really written, the result
// is the errno of the failing call.
int WRITE_FLOPPY(int fd, const void* buf, unsigned len, unsigned* count);
// Every call is counted in NombreSeekFloppy.
int64_t SEEK_FLOPPY64(int fd, int64_t offset, int whence);
extern int64_t NombreSeekFloppy;
// Length of the file; the position is 0 afterwards.
int64_t filelength64(int fd);
// Close with flush (nothing when *fd is 0); *fd = 0. Result 0, or the close's error code.
int CLOSE_FLOPPY(int* fd);
int CLOSE_FLOPPY_SANS_SYNC(int* fd);
int CHANGE_DIR(char* path);
bool LeFichierExisteTil(char* name);
// Writes len bytes to FichierREC; returns the bytes that reached the file (added to
// CeQuonAEcrit). Flushes after every 10,000,000 bytes requested. A failure sets StatusFloppy:
// 7 when the medium takes no more (ENOSPC, EDQUOT, EFBIG, or a short write), else 3.
int64_t ECRIRE_FLOPPY(const void* buf, long len);
void FREE_FIC();

// Creates the file named NomFichierCourantAvecDrive into FichierREC after measuring the free
// space of its medium (the real-time medium when for_recording is 1, else the medium of the
// current kind of file) into EspaceLibre. StatusFloppy: 1 created; 3 medium absent or any other
// failure; 7 no free space; 5 missing folder or bad name; 4 the name exists.
void OUVERTURE_FICHIER(char for_recording);

// ---- Status texts and boxes ----

// Status-line text of a code (null for 0 and 1; codes above 7 read as 7).
const tMessage* MES_ERROR_FILE(char code);
// Puts the message box of a code in TabMessage (none for 0, 1 and 8-10).
void TAB_ERROR_FILE(char code);
// The box of StatusFloppy in a centred window whose button returns to the mode page; error
// sound.
void AFF_ERREUR_FICHIER();
void SON_ERREUR_DISQUE();

// ---- Rate of the recording medium ----

uint32_t TAUX_MAX_FLOPPY();
