// Text export: a recording or a save from memory written as a text file a spreadsheet reads
// (header lines, then one line per row: time, physical values, logic bits), and the separator,
// decimal-mark and line-end helpers other CSV writers reuse. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/type_7381_1.h"

// Index of the next row relative to the trigger; codes of the current row by channel number
// (72..95 filled by the function-channel scripts; two spare words for the scripts' row).
extern int64_t NbEchantFileTxt;
extern uint16_t TabFileTexte[98];

// Largest text of one row (time, 96 values, 32 logic bits, line end).
constexpr size_t cLongLigneTexte = 4096;

// A row text of cLongLigneTexte bytes being appended to, its length kept: a writer of many rows
// builds each with the overloads below, so that no field searches for the end of the row.
struct tLigneTexte {
    char* s;
    size_t n;
    explicit tLigneTexte(char* t) : s(t), n(std::strlen(t)) {}
    // An empty row at t.
    tLigneTexte(char* t, std::nullptr_t) : s(t), n(0) { t[0] = '\0'; }
    // Bounded: what does not fit is left out.
    void Ajoute(const char* t, size_t l) {
        if (n + 1 >= cLongLigneTexte) return;
        if (l > cLongLigneTexte - 1 - n) l = cLongLigneTexte - 1 - n;
        std::memcpy(s + n, t, l);
        n += l;
        s[n] = '\0';
    }
    void Ajoute(const char* t) { Ajoute(t, std::strlen(t)); }
    void Car(char c) { Ajoute(&c, 1); }
};

// ';' when ConfEnSup.DelimiteurCSV is 1, else TAB.
char Tabulation();
// Appends the separator / CR LF; with FormatNombre 0 the first '.' becomes ','. Texts of at
// least cLongLigneTexte bytes.
void AJOUT_TABULATION(char* s);
void POINT_VIRGULE(char* s);
void FIN_DE_LIGNE(char* s);
// The date moved by a duration (whole seconds, calendar arithmetic, no time zone).
tDate AddTimeTotDate(tDate date, double microseconds);
// Computes the file set as the recording header does, sets the first row index and writes
// the header lines into out (at least 8192 bytes); returns their length.
int32_t ENTETE_TEXTE(char* out, char relative_to_window);
// Appends the time field of the next row and advances NbEchantFileTxt.
void TEXTE_ECHANT(char* s);
void TEXTE_ECHANT(tLigneTexte& ligne);
// Appends the value fields of the row held in TabFileTexte.
void CALCUL_FILE_TEXTE(char* s);
void CALCUL_FILE_TEXTE(tLigneTexte& ligne);
// While on, the value fields of the inputs and function channels are kept by channel and code and
// a code seen before gets its field again without being formatted: for a writer of many rows whose
// set-up cannot change meanwhile (a save, under its progress window). Off frees them.
void CACHE_CHAMPS_TEXTE(bool on);
// Appends `count` logic bits of a word (bit 0 first, "1" or "0", each with the separator).
void CALCUL_BITS_LOGIQUES(char* s, uint16_t word, int count);
void CALCUL_BITS_LOGIQUES(tLigneTexte& ligne, uint16_t word, int count);
