// Bounded appends to the status text (core/texte_status.h). Main thread.
#include "core/texte_status.h"

#include <cstdarg>
#include <cstdio>

void AJOUT_STATUS(tTexteStatus& t, const char* format, ...) {
    if (t.Plein || t.Longueur + 1 >= t.Taille) {
        t.Plein = true;
        return;
    }
    va_list args;
    va_start(args, format);
    const int k = vsnprintf(t.Texte + t.Longueur, t.Taille - t.Longueur, format, args);
    va_end(args);
    if (k < 0 || static_cast<size_t>(k) >= t.Taille - t.Longueur) {
        t.Texte[t.Longueur] = '\0';
        t.Plein = true;
        return;
    }
    t.Longueur += static_cast<size_t>(k);
}
