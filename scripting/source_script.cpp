// The text handed to a slot's engine: the identifiers scripts know the channels by, the
// declarations of the input and external channels, the preprocessor that turns quoted channel
// names into identifiers and makes every division double, and the whole source of a slot.
// Main thread or the start-up thread, while a build runs (no lock: only builds use it).
#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "acquisition/board_slots.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "paper/nom_voie.h"
#include "scripting/etat_scripts.h"
#include "scripting/moteur.h"

namespace {

std::string NomsScript[NB_VOIE];

// Words a channel identifier may not take: the language's keywords and what the engines register.
const std::set<std::string>& MotsReserves() {
    static const std::set<std::string> mots = {
        "and", "abstract", "auto", "bool", "break", "case", "cast", "catch", "class", "const", "continue",
        "default", "do", "double", "else", "enum", "explicit", "external", "false", "final", "float", "for",
        "from", "funcdef", "function", "get", "if", "import", "in", "inout", "int", "interface", "int8",
        "int16", "int32", "int64", "is", "mixin", "namespace", "not", "null", "or", "out", "override",
        "private", "property", "protected", "return", "set", "shared", "super", "switch", "this", "true",
        "try", "typedef", "uint", "uint8", "uint16", "uint32", "uint64", "void", "while", "xor", "var",
        "Fonc", "main", "exp", "cos", "sin", "tan", "acos", "asin", "atan", "atan2", "cosh", "sinh", "tanh",
        "log", "log10", "pow", "sqrt", "ceil", "abs", "floor", "fraction"};
    return mots;
}

bool Identifiant(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return MotsReserves().count(s) == 0;
}

std::string SansBlancs(const char* s) {
    std::string r;
    for (; *s != '\0'; ++s)
        if (*s != ' ') r += *s;
    return r;
}

// Channel name as shown, trailing blanks removed.
std::string NomAffiche(int ch) {
    char t[64];
    TR_NOM_VOIE(t, static_cast<uint8_t>(ch));
    std::string s = t;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Channels of the declaration order: board slots 0..5, then slot 6 (external channels).
template <typename F>
void PourChaqueEntree(F f) {
    int ch = 0;
    for (int s = 0; s <= 6; ++s)
        for (int k = 0; k < static_cast<uint8_t>(NbVoieParCarte[s]) && ch < NB_VOIE_ANALOGIQUE; ++k)
            f(ch++);
}

void Remplace(std::string& t, size_t pos, size_t longueur, const std::string& par) { t.replace(pos, longueur, par); }

}  // namespace

void ELIM_ESPACE(char* s) {
    if (s == nullptr) return;
    char* d = s;
    for (const char* p = s; *p != '\0'; ++p)
        if (*p != ' ') *d++ = *p;
    *d = '\0';
}

void CALCUL_NOMS_SCRIPT() {
    std::set<std::string> pris;
    auto nommer = [&](int ch) {
        std::string n = SansBlancs(NomAffiche(ch).c_str());
        if (!Identifiant(n) || pris.count(n) != 0) {
            char court[16];
            Mess_Voie(court, static_cast<char>(ch));
            n = SansBlancs(court);
            if (pris.count(n) != 0) n += "_" + std::to_string(ch);
        }
        pris.insert(n);
        NomsScript[ch] = n;
    };
    for (std::string& n : NomsScript) n.clear();
    PourChaqueEntree(nommer);
    for (int ch = PREMIERE_VOIE_FONCTION; ch < NB_VOIE; ++ch) nommer(ch);
}

const char* NOM_SCRIPT_VOIE(int ch) {
    if (ch < 0 || ch >= NB_VOIE) return "";
    return NomsScript[ch].c_str();
}

std::string DECLARE_VOIE() {
    std::string out;
    PourChaqueEntree([&](int ch) {
        char d[96];
        std::snprintf(d, sizeof d, "Fonc %s(%d); ", NomsScript[ch].c_str(), ch - 71);
        out += d;
    });
    return out;
}

std::string Script_Preprocesseur(const std::string& text, int slot, tOn_Off_7381_1* sources) {
    std::string t = text;
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) ENLEVE_ONOFF(sources, ch);

    // Quoted channel names: every occurrence becomes the identifier and makes the channel a
    // recorded source of the function.
    auto quotes = [&](int ch) {
        const std::string nom = NomAffiche(ch);
        if (nom.empty()) return;
        const std::string motif = "'" + nom + "'";
        const std::string& ident = NomsScript[ch];
        size_t pos = 0;
        while ((pos = t.find(motif, pos)) != std::string::npos) {
            AJOUT_ONOFF(sources, ch);
            Remplace(t, pos, motif.size(), ident);
            pos += ident.size();
        }
    };
    PourChaqueEntree(quotes);
    for (int k = 0;
         k < static_cast<uint8_t>(NbVoieParCarte[7]) && PREMIERE_VOIE_FONCTION + k < NB_VOIE; ++k)
        quotes(PREMIERE_VOIE_FONCTION + k);
    (void)slot;

    // Divisions in double precision; comment marks and "/=" stay as they are.
    const std::string division = "*1.00/1.0/";
    size_t pos = 0;
    while ((pos = t.find('/', pos)) != std::string::npos) {
        const char suivant = pos + 1 < t.size() ? t[pos + 1] : '\0';
        if (suivant == '/' || suivant == '*') {
            pos += 2;
            continue;
        }
        if ((pos > 0 && t[pos - 1] == '*') || suivant == '=') {
            pos += 1;
            continue;
        }
        Remplace(t, pos, 1, division);
        pos += division.size();
    }
    return t;
}

std::string SOURCE_SCRIPT(int slot) {
    char entete[64];
    std::snprintf(entete, sizeof entete, "typedef double var;Fonc function(%d);", slot + 1);
    std::string source = entete;
    source += DECLARE_VOIE();
    source += " void main() {";
    for (int l = 0; l < 12; ++l) {
        if (l > 0) source += '\n';
        source.append(Script[slot][l], strnlen(Script[slot][l], 199));
    }
    return source;
}
