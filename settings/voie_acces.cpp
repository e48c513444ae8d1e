// Bounded access to a channel's input fields and to the blank-padded text fields of Config.
// The input arrays (TypeEntree, TypeFonction, TabFiltre, Dc_Rms_DI ...) have 72 entries while
// the channel window also shows function channels up to 95: every read for an arbitrary channel
// goes through here. Main thread.
#include <cstring>

#include "acquisition/board_tables.h"
#include "app/coherence.h"
#include "core/type.h"
#include "core/varconf.h"
#include "settings/entree.h"

namespace {

template <typename T, size_t N>
char Lire(const T (&tableau)[N], int ch) {
    return ch >= 0 && static_cast<size_t>(ch) < N ? static_cast<char>(tableau[ch]) : 0;
}

}  // namespace

bool VOIE_ANALOGIQUE(int ch) { return ch >= 0 && ch < NB_VOIE_ANALOGIQUE; }
char TYPE_ENTREE_VOIE(int ch) { return Lire(Config.TypeEntree, ch); }
char TYPE_FONCTION_VOIE(int ch) { return Lire(Config.TypeFonction, ch); }
char TAB_FILTRE_VOIE(int ch) { return Lire(Config.TabFiltre, ch); }
char DC_RMS_VOIE(int ch) { return Lire(Config.Dc_Rms_DI, ch); }

char CARTE_VOIE(int ch) {
    if (!VOIE_ANALOGIQUE(ch)) return 0;
    const uint8_t carte = CARTE_ENTREE(static_cast<uint8_t>(ch));
    return carte < sizeof PresenceCarte ? PresenceCarte[carte] : 0;
}

void ECRIRE_CHAMP_TEXTE(char* field, size_t size, const char* text) {
    if (size == 0) return;
    std::memset(field, ' ', size);
    const size_t l = text != nullptr ? strnlen(text, size - 1) : 0;
    std::memcpy(field, text, l);
    field[size - 1] = 0;
}

void LIRE_CHAMP_TEXTE(char* out, const char* field, size_t size) {
    if (size == 0) return;
    size_t l = strnlen(field, size - 1);
    while (l > 0 && field[l - 1] == ' ') --l;
    std::memcpy(out, field, l);
    out[l] = 0;
}

void LIRE_CHAMP_SANS_BLANC(char* out, const char* field, size_t size) {
    if (size == 0) return;
    const size_t l = strnlen(field, size - 1);
    size_t n = 0;
    for (size_t i = 0; i < l; ++i)
        if (field[i] != ' ') out[n++] = field[i];
    out[n] = 0;
}
