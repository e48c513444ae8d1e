// The status text a provider appends its folder's keys to (app/status_file.h writes the file
// and lists the keys). Main thread only.
#pragma once

#include <cstddef>

// The status text being composed (main thread only).
struct tTexteStatus {
    char* Texte;           // the lines so far, NUL-terminated
    size_t Taille;         // bytes of Texte
    size_t Longueur;       // bytes used, without the NUL
    bool Plein;            // an append did not fit: it and every later one were dropped
};
// Appends printf-style text, bounded by the buffer: a piece that does not fit is dropped with
// everything after it (the writer then ends the file at its last whole line).
void AJOUT_STATUS(tTexteStatus& t, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A provider: appends the keys of its folder's state.
using tFournisseurStatus = void (*)(tTexteStatus&);
