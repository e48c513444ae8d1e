// Option and identity files: "name.dat" (firm, model name, e-mail address) and "option.dat"
// (keywords) in "/root/vkr7395/conf/". Reading them sets the flags of core/option_vars.h and the
// identity texts, and lists the keywords found in MessOption for the version text.
// Main thread (start-up and after an edit of the options).
#pragma once

#include <cstddef>

#include "ui/message_types.h"

constexpr const char* M_FichierName = "/root/vkr7395/conf/name.dat";
constexpr const char* M_FichierOption = "/root/vkr7395/conf/option.dat";
// Bytes of each file taken into account.
constexpr size_t cLongLectureOption = 100;

// Identity texts written by the reader (firm 15 characters, model 15, e-mail 31, each with its
// NUL), each followed by seven zero bytes so that every language slot of the message object
// that wraps it (M_Firme, M_NomAppareil, M_Email) shows the same text.
extern char TexteFirme[16 + 7];
extern char TexteNomAppareil[16 + 7];
extern char TexteEmail[32 + 7];
extern const tMessage M_Firme;
extern const tMessage M_NomAppareil;
extern const tMessage M_Email;

// Active option keywords, each after an underscore or a dash (bounded, NUL-terminated).
constexpr size_t cLongMessOption = 512;
extern char MessOption[cLongMessOption];

// Reads both files and sets the flags; without "name.dat" only the resets happen.
void LECTURE_OPTION();
// Start-up entry: LECTURE_OPTION.
void LECTURE_MESSAGE();
// "%d.%d" of the version and release, ".c" for a secondary release character, then MessOption;
// into text of n bytes.
void CALCUL_VERSION_N(char* text, size_t n);
template <size_t N>
void CALCUL_VERSION(char (&text)[N]) {
    CALCUL_VERSION_N(text, N);
}
// "<firm> <model> Version " and the version text.
void CALCUL_TITRE_VERSION_N(char* text, size_t n);
template <size_t N>
void CALCUL_TITRE_VERSION(char (&text)[N]) {
    CALCUL_TITRE_VERSION_N(text, N);
}
