// Scanner of the DBC reader: keywords, identifiers, quoted strings, numbers, doubles and single
// characters over a file held in memory. The longest match wins; among equal lengths a keyword
// wins over an identifier. Main thread only.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "buses/dbc_internal.h"

// Splits DBC text into tokens, one for each call of suivant, which skips blanks and // comments,
// chooses a rule from the first character, fills jeton and moves p past the token. Tokens point
// into the scanned buffer, so it must outlive them. The keyword array is indexed by tMotCleDbc and
// must keep the same order as that enum. dbc_scanner_texte runs the same scanner to the end and
// copies each token into its own string.
const char* const MotsClesDbc[kNombreMotsCles] = {
    "VERSION", "BO_", "BS_", "BU_", "SG_", "EV_", "SIG_VALTYPE_", "NS_", "INT", "FLOAT", "NAN", "STRING",
    "ENUM", "HEX", "NS_DESC_", "CM_", "BA_DEF_", "BA_", "VAL_", "CAT_DEF_", "CAT_", "FILTER", "BA_DEF_DEF_",
    "EV_DATA_", "ENVVAR_DATA_", "SGTYPE_", "SGTYPE_VAL_", "BA_DEF_SGTYPE_", "BA_SGTYPE_", "SIG_TYPE_REF_",
    "VAL_TABLE_", "SIG_GROUP_", "SIGTYPE_VALTYPE_", "BO_TX_BU_", "BA_DEF_REL_", "BA_REL_",
    "BA_DEF_DEF_REL_", "BU_SG_REL_", "BU_EV_REL_", "BU_BO_REL_", "SG_MUL_VAL_",
};

namespace {

// Built on first use. The keys are views of the string literals, which live as long as the
// program, and each value is the keyword's position, hence its tMotCleDbc.
const std::unordered_map<std::string_view, int>& tableMotsCles() {
    static const std::unordered_map<std::string_view, int> table = [] {
        std::unordered_map<std::string_view, int> t;
        for (int i = 0; i < kNombreMotsCles; ++i) t.emplace(MotsClesDbc[i], i);
        return t;
    }();
    return table;
}

// These tests cover plain ASCII only, so an accented byte outside a string becomes a
// single-character token.
bool chiffre(char c) { return c >= '0' && c <= '9'; }
bool lettre(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool hexa(char c) { return chiffre(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Length of "[eE][+-]?digits" at q, 0 when there is none.
size_t exposant(const char* q, const char* fin) {
    if (q >= fin || (*q != 'e' && *q != 'E')) return 0;
    const char* r = q + 1;
    if (r < fin && (*r == '+' || *r == '-')) ++r;
    // A bare "e" or "e+" is no exponent: "12e" gives the number 12, then the identifier e.
    if (r >= fin || !chiffre(*r)) return 0;
    while (r < fin && chiffre(*r)) ++r;
    return static_cast<size_t>(r - q);
}

}  // namespace

void tScannerDbc::suivant() {
    for (;;) {
        if (p >= fin) {
            // p stays at the end, so further calls keep returning the end token.
            jeton = tJetonBrut{jdFin, 0, p, 0, 0, 0.0};
            return;
        }
        const char c = *p;
        if (c == ' ' || c == '\t' || c == '\r') { ++p; continue; }
        if (c == '\n') { ++p; ++ligne; continue; }
        if (c == '/' && p + 1 < fin && p[1] == '/') {
            while (p < fin && *p != '\n') ++p;
            continue;
        }
        break;
    }
    const char* debut = p;
    const char c = *p;

    if (lettre(c)) {
        // The whole word is read before the keyword lookup, so BO_TX_BU_ is not cut at BO_ and
        // BO_x is an identifier.
        const char* q = p + 1;
        while (q < fin && (lettre(*q) || chiffre(*q))) ++q;
        const size_t n = static_cast<size_t>(q - p);
        p = q;
        const auto& mots = tableMotsCles();
        const auto it = mots.find(std::string_view(debut, n));
        if (it != mots.end()) {
            jeton = tJetonBrut{jdMotCle, it->second, debut, n, 0, 0.0};
        } else if (n == 18 && std::memcmp(debut, "DUMMY_NODE_VECTOR", 17) == 0 && debut[17] >= '0' &&
                   debut[17] <= '3') {
            jeton = tJetonBrut{jdAcces, 0, debut, n, debut[17] - '0', 0.0};
        } else {
            jeton = tJetonBrut{jdIdent, 0, debut, n, 0, 0.0};
        }
        return;
    }

    if (c == '"') {
        const char* q = p + 1;
        int lignes = 0;
        while (q < fin && *q != '"') {
            // A backslash carries the next character with it, so \" does not close the string.
            // Both characters stay in the token text.
            if (*q == '\\') {
                if (q + 1 >= fin) { q = fin; break; }
                if (q[1] == '\n') ++lignes;
                q += 2;
                continue;
            }
            if (*q == '\n') ++lignes;
            ++q;
        }
        if (q < fin) {
            p = q + 1;
            // Line breaks are added only once the closing quote is found. Otherwise scanning
            // resumes just after the opening quote and meets the same breaks again, which would
            // count them twice.
            ligne += lignes;
            jeton = tJetonBrut{jdChaine, 0, debut, static_cast<size_t>(p - debut), 0, 0.0};
            return;
        }
        // No closing quote: the quote is a character of its own.
        ++p;
        jeton = tJetonBrut{jdCaractere, 0, debut, 1, 0, 0.0};
        return;
    }

    // Numbers: optional sign and decimal digits; "0x" and hexadecimal digits; doubles.
    const char* q = p;
    // A sign joins the number only when a digit follows. It also moves q off p, which rules out
    // the hexadecimal branch: "-0x10" gives the number 0, then the identifier x10.
    if ((c == '+' || c == '-') && q + 1 < fin && chiffre(q[1])) ++q;
    if (q < fin && chiffre(*q)) {
        if (q == p && c == '0' && q + 2 < fin && q[1] == 'x' && hexa(q[2])) {
            const char* r = q + 2;
            uint64_t v = 0;
            while (r < fin && hexa(*r)) {
                const int h = chiffre(*r) ? *r - '0' : (*r | 0x20) - 'a' + 10;
                // Accumulation stops once v exceeds 0x7FFFFFFF, so a long digit run cannot
                // overflow v, while the loop still consumes its digits. The value is then capped:
                // 0x12 gives 18 and 0xFFFFFFFF gives 0x7FFFFFFF.
                if (v <= 0x7FFFFFFFu) v = v * 16 + static_cast<uint64_t>(h);
                ++r;
            }
            p = r;
            const number_t valeur = v > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<number_t>(v);
            jeton = tJetonBrut{jdNombre, 0, debut, static_cast<size_t>(p - debut), valeur, 0.0};
            return;
        }
        while (q < fin && chiffre(*q)) ++q;
        const char* finEntier = q;
        size_t reste = 0;
        // The point needs a digit after it, so "1." is the number 1 and then a point. In "1.5e3"
        // reste is 2 for ".5" plus 2 for "e3"; a nonzero reste makes the token a double.
        if (q + 1 < fin && *q == '.' && chiffre(q[1])) {
            const char* r = q + 1;
            while (r < fin && chiffre(*r)) ++r;
            reste = static_cast<size_t>(r - q) + exposant(r, fin);
        } else {
            reste = exposant(q, fin);
        }
        if (reste > 0) {
            p = finEntier + reste;
            // The copy gives strtod a terminated text; the buffer itself may continue with
            // characters that do not belong to the token.
            const std::string texte(debut, p);
            jeton = tJetonBrut{jdReel, 0, debut, texte.size(), 0, std::strtod(texte.c_str(), nullptr)};
            return;
        }
        p = finEntier;
        const std::string texte(debut, p);
        errno = 0;
        // Values beyond the 64-bit range saturate at its limits.
        const long long v = std::strtoll(texte.c_str(), nullptr, 10);
        jeton = tJetonBrut{jdNombre, 0, debut, texte.size(), static_cast<number_t>(v), 0.0};
        return;
    }

    ++p;
    jeton = tJetonBrut{jdCaractere, 0, debut, 1, 0, 0.0};
}

std::vector<tJetonLu> dbc_scanner_texte(const std::string& texte) {
    std::vector<tJetonLu> jetons;
    tScannerDbc s(texte.data(), texte.size());
    do {
        s.suivant();
        tJetonLu j{s.jeton.type, std::string(s.jeton.debut, s.jeton.longueur), false, s.jeton.nombre,
                   s.jeton.reel, s.ligne};
        if (s.jeton.type == jdChaine) {
            // A string token has at least its two quotes, so the length cannot go below zero; an
            // empty string is marked by nul.
            j.texte = j.texte.substr(1, j.texte.size() - 2);
            j.nul = j.texte.empty();
        }
        jetons.push_back(std::move(j));
    } while (s.jeton.type != jdFin);
    return jetons;
}
