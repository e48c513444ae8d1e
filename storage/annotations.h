// Annotations: short texts tied to a position of a recording, kept in two growable tables (the
// recording file and the memory view; the slow-acquisition file), written as a table of
// 152-byte records at the end of a recording, read back with it, printed on paper while memory
// is traced. Records are made on the main thread; the paper step reads them on the fast
// thread while OnVaLireLesAnnot is 0. The entries other subsystems call (APPEL_ANNOTATION,
// RECUP_ANNOT_TITRE, RESET_ANNOT_MEM, LANCE_ANNOTMEM_LENT ...) are in storage/services.h.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "storage/annot_rec.h"

// Table of the recording file and the memory view, and its record count.
extern tTabAnnotMem* TabAnnotMem;
extern int32_t CptAnnotMem;
// Table of the slow-acquisition file.
extern tTabAnnotMem* TabAnnotMemLent;
extern int32_t CptAnnotMemLent;
// Next record to print on paper (65535 when none is left).
extern std::atomic<uint16_t> AppelAnnotMem;
// 1 while a file's table is being read (the paper step keeps away).
extern std::atomic<char> OnVaLireLesAnnot;
// Index of the link record under the pointer.
extern int NumeroFicAnnot;
// Chosen annotation slot of Config.Tab_Annot (0..4).
extern char NumeroChoixAnnotation;
// Growth of the tables (realloc); tests replace it to make a growth fail.
extern void* (*ReallocTableAnnot)(void* block, size_t bytes);

// Reads n bytes at off whole (short reads and interruptions retried); 0, or the error
// (EIO at the end of the file).
int LireTout(int fd, void* buf, size_t n, int64_t off);

// Limits of the tables.
constexpr int32_t cMaxAnnotAlarme = 100;   // an alarm adds a record while the count is at most this
constexpr int32_t cMaxAnnotTexte = 5000;   // remote texts and the slow table
constexpr int cLongAnnot = 120;            // characters of a record's text
constexpr int cLongTitre = 124;            // characters of a title record's text

// Record kinds of APPEL_ANNOTATION.
enum : char {
    cAnnotLancement = 0,   // the user fires the chosen slot during a recording
    cAnnotAlarme = 1,      // an alarm
    cAnnotResultat = 2,    // the number typed on the numeric keypad
    cAnnotCurseur = 3,     // at the memory view's cursor after the acquisition
};

// Slow table emptied.
void RESET_ANNOT_MEM_LENT();
// Form entries: kind 0, kind 3, then the form is closed.
void APPEL_ANNOT_1();
void APPEL_ANNOT_APRES_ACQ();
// A remote text (at most 5000 records).
void LANCE_ANNOTMEM_NORMAL(const char* text);
// Fires the chosen slot while a paper trace runs (paper mode).
void APPEL_ANNOT_DIRECT();
// Appends the title record when Config.Titre_Fichier is set.
void AJOUT_TITRE_DANS_FICHIER();
void AJOUT_TITRE_DANS_FICHIER_LENT();

// Writes TabAnnotMem at the end of NomFichierCourantAvecDrive (after appending the title when
// `title` is 1); only in file mode and with records. The records replace any earlier table; the
// header's LongueurAnnotFinFichier is written only after every record is down. A secured file
// is refused ("Not possible") and left as it is. On a failure the file keeps its samples and no
// table, and the file error box is shown. Returns true when a table was written.
bool AJOUT_ANNOT_FICHIER(char title);
// The form's save button: AJOUT_ANNOT_FICHIER(0), sound 1, form closed.
void AJOUT_ANNOT_DANS_FICHIER();
// Writes TabAnnotMemLent at the end of the slow file, then empties the slow table.
void AJOUT_ANNOT_FICHIER_LENT();
// The table of the recording being opened for review (HandleFicRECUP, EnteteRECTotal) into
// TabAnnotMem: at most the header's LongueurAnnotFinFichier bytes, read from the file's end.
void RECUP_ANNOT_FICHIER();
// Text of the first record that is not a title and lies at `position` (16-bit words), or null.
const char* CALCUL_TEXTE_ANNOT(int64_t position);
// Paper step of a memory trace: prints the text of the record due on this dot line and marks
// the line and the next one.
void APPEL_FT_ANNOT_FICHIER();
// Recording named by the link record NumeroFicAnnot: folder + the text after its last blank +
// ".rec" (".Rec" in power analysis); empty when the text has no blank. dst holds size bytes.
void CALCUL_NOM_FICHIER_ANNOT(char* dst, size_t size);
