// Digit-by-digit number keys: drawing of the float (kind 17) and fixed-point (kind 18) rows with
// the digit under CursCoef lit, the digit steps of a float with its mantissa kept within four
// digits, the cursor rows, and the fine/coarse row. Main thread.
#include "settings/chiffres.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ui/souris.h"
#include "core/config_store.h"
#include "core/format_valeur.h"
#include "core/varconfbase.h"
#include "settings/services.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/menu_fi.h"
#include "ui/menu_float.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"

// Edits numbers one digit at a time, the digit being chosen by CursCoef, which float and
// fixed-point rows share. Drawing a float row as active publishes its address, mantissa and
// exponent in PosFloatIHM, MantisseIHM and ExpoIHM; INC_DEC_COEFF steps those and writes the float
// back, so a row must have been drawn active before it can be stepped. Fixed-point rows take their
// format from bits of ValeurMax. The fine/coarse row hides or shows the two arrow rows that move
// PositionReglage.
float* PosFloatIHM = nullptr;
int16_t MantisseIHM = 0;
signed char ExpoIHM = 0;
float ValFl = 0;

const tF_MENU_FAR Men_GrosFin = {SAUVE_REGLAGE, &Reglagefin, cEnum2, 2, &M_GrosFinTitre,
                                 &M_GROSFIN, nullptr, nullptr};
// Not const, unlike Men_GrosFin: SAUVE_REGLAGE changes the type flags of both arrow rows at run
// time.
tF_MENU_FAR Men_Float_Droite = {MOD_FLOAT_DROITE, nullptr, cValidIHM | cHorsResume, 1, &M_Droite,
                                nullptr, &PNG_godroite, nullptr};
tF_MENU_FAR Men_Float_Gauche = {MOD_FLOAT_GAUCHE, nullptr, cValidIHM | cHorsResume, 1, &M_Gauche,
                                nullptr, &PNG_gogauche, nullptr};

namespace {

constexpr uint16_t cBoutonGauche = 1001, cBoutonDroit = 1002;
// Cursor positions of a float row: 0 the sign, 1 to 4 the mantissa digits, 5 the exponent.
constexpr int cCurseurMaxCoef = 5;
constexpr int cExpoMax = 12;

// ValeurMax packs the format: bits 0-1 decimals, bits 2-5 digit count, bit 6 signed. 0x52 is a
// signed number of 4 digits, 2 of them decimals.
int Decimales(const tF_MENU_FAR* row) { return row->ValeurMax & 3; }
int Chiffres(const tF_MENU_FAR* row) { return (row->ValeurMax >> 2) & 15; }
bool SigneLigne(const tF_MENU_FAR* row) { return (row->ValeurMax & 0x40) != 0; }

// Draws text centred in the key at CurseurY, character `lit` in the digit colours (-1: none).
void DessinerAvecCurseur(const char* t, int lit) {
    const uint32_t texte = CoulCar;
    // A text wider than the key starts at its left edge instead of before it.
    const int debut = DebutToucheMenuTxt + std::max((LongueurDuMenu - LongMessX(t)) / 2, 0);
    CurseurX = static_cast<short>(debut);
    TexteSansFond = 1;
    for (int i = 0; t[i] != 0; ++i) {
        if (i == lit) {
            const char s[2] = {t[i], 0};
            CoulCar = texte;
            // The lit character gets a bar in the text colour and is then written over it in the
            // digit colour.
            bar(CurseurX, CurseurY, CurseurX + LongMessX(s) - 1, CurseurY + HauteurCarac - 1);
            CoulCar = cCoulMenuDigitOn;
        } else {
            CoulCar = texte;
        }
        Ecrire_Caractere(t[i]);
    }
    TexteSansFond = 0;
    CoulCar = texte;
}

// Brings a mantissa back within four digits, moving the exponent, and the exponent within its
// limits (a value past the top limit stays at the largest mantissa).
void Normaliser(long* m, int* e) {
    // 10500 with exponent 2 becomes 1050 with exponent 3. At exponent 12 the loop stops and the
    // clamp below holds the mantissa at 9999.
    while ((*m > 9999 || *m < -9999) && *e < cExpoMax) {
        *m = std::lround(static_cast<double>(*m) / 10);
        ++*e;
    }
    *m = std::clamp(*m, -9999L, 9999L);
    *e = std::clamp(*e, -cExpoMax, cExpoMax);
}

}  // namespace

// ---- Float rows ----

void TEXTE_COEF(float valeur, char* text, size_t size, int* mantissa, int* exponent) {
    // Infinities and NaN are shown as zero; they would otherwise upset the scaling loops below.
    double v = std::isfinite(valeur) ? valeur : 0.0;
    int signe = 1;
    if (v < 0) {
        signe = -1;
        v = -v;
    }
    int e = 0;
    if (FLOAT_EGAL(static_cast<float>(v), 0.0f)) {
        v = 0;
    } else {
        while (v - 10 >= 0) {
            v /= 10;
            ++e;
        }
        // The tolerance keeps a value a hair under 1, such as 0.9999999, from being scaled up
        // again; it rounds to 1.000 below.
        while (1 - v > 0.000001) {
            v *= 10;
            --e;
        }
    }
    long m = std::lround(1000 * v);
    // Rounding can reach a fifth digit: 9.9996 gives 10000, which is rewritten as 1.000 with the
    // exponent one higher.
    if (m == 10000) {
        m = 1000;
        ++e;
    }
    // The mantissa always takes six characters, as in "+1.234 E+2"; CARACTERE_CURSEUR_COEF relies
    // on these fixed positions.
    std::snprintf(text, size, "%+6.3f %s%d", signe * static_cast<double>(m) / 1000,
                  e < 0 ? "E-" : "E+", e < 0 ? -e : e);
    if (mantissa) *mantissa = signe * static_cast<int>(m);
    if (exponent) *exponent = e;
}

int CARACTERE_CURSEUR_COEF(int cursor) {
    if (cursor <= 1) return cursor;
    if (cursor <= 4) return cursor + 1;  // the decimal point is skipped
    return 9;                            // the exponent's first digit
}

void AFF_MENU_COEF(char active, tF_MENU_FAR* row) {
    if (row == nullptr || row->AddrData == nullptr) return;
    float* f = static_cast<float*>(row->AddrData);
    char t[32];
    int m = 0, e = 0;
    TEXTE_COEF(*f, t, sizeof t, &m, &e);
    if (!active) {
        DessinerAvecCurseur(t, -1);
        return;
    }
    // The cursor may come from a fixed-point row with more positions.
    if (CursCoef > cCurseurMaxCoef) CursCoef = cCurseurMaxCoef;
    PosFloatIHM = f;
    MantisseIHM = static_cast<int16_t>(m);
    ExpoIHM = static_cast<signed char>(e);
    ValFl = *f;
    DessinerAvecCurseur(t, CARACTERE_CURSEUR_COEF(CursCoef));
}

// The left and right keys only move the cursor and are handled first, so they work even when the
// acquisition state blocks changes of value.
void INC_DEC_COEFF(int8_t step) {
    if (Info_Touche == cBoutonGauche) {
        if (CursCoef > 0) --CursCoef;
        return;
    }
    if (Info_Touche == cBoutonDroit) {
        if (CursCoef < cCurseurMaxCoef) ++CursCoef;
        return;
    }
    if (__atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) != cAcquisTransArret) return;
    if (PosFloatIHM == nullptr) return;
    // A held key multiplies the step: at cursor 3 a repeat count of 5 adds 50 to the mantissa,
    // shown as 0.050. The sign and the exponent ignore the count.
    const long r = std::max<long>(ContexteIHM.Cpte_Repeat, 1);
    long m = MantisseIHM;
    int e = ExpoIHM;
    switch (CursCoef) {
    case 0: m = -m; break;
    case 1: m += step * r * 1000; break;
    case 2: m += step * r * 100; break;
    case 3: m += step * r * 10; break;
    case 4: m += step * r; break;
    default: e = std::clamp(e + step, -cExpoMax, cExpoMax); break;
    }
    // Must precede the narrowing to int16_t: a large repeat count can take the mantissa past
    // 32767.
    Normaliser(&m, &e);
    MantisseIHM = static_cast<int16_t>(m);
    ExpoIHM = static_cast<signed char>(e);
    *PosFloatIHM = static_cast<float>(static_cast<double>(m) * std::pow(10.0, e - 3));
    ValFl = *PosFloatIHM;
    SAUVE_CONFIG(PosFloatIHM, sizeof(float));
    SAUVE_GLOBAL();
}

void MOD_COEFF_GAUCHE() {
    if (CursCoef > 0) --CursCoef;
    REDESSINER_MENU();
}

void MOD_COEFF_DROITE() {
    if (CursCoef < cCurseurMaxCoef) ++CursCoef;
    REDESSINER_MENU();
}

// ---- Fixed-point rows ----

int CURSEUR_MAX_GRAND_NOMBRE(const tF_MENU_FAR* row) {
    // A sign takes one cursor position of its own: four digits with a sign give positions 0 to 4.
    if (row == nullptr) return 0;
    return std::max(Chiffres(row) + (SigneLigne(row) ? 1 : 0) - 1, 0);
}

// Skips the decimal point: in "+12.34" cursor 3 is character 4, the digit 3. The row must not be
// null here.
int CARACTERE_CURSEUR_GRAND_NOMBRE(const tF_MENU_FAR* row, int cursor) {
    const int d = Decimales(row);
    const int entiers = Chiffres(row) - d + (SigneLigne(row) ? 1 : 0);
    return d > 0 && cursor >= entiers ? cursor + 1 : cursor;
}

void TEXTE_GRAND_NOMBRE(const tF_MENU_FAR* row, char* text, size_t size) {
    if (size == 0) return;
    text[0] = 0;
    if (row == nullptr || row->AddrData == nullptr) return;
    const int d = Decimales(row);
    const int n = Chiffres(row);
    const long v = SigneLigne(row) ? *static_cast<const int16_t*>(row->AddrData)
                              : *static_cast<const uint16_t*>(row->AddrData);
    char nombre[40];
    if (d > 0) {
        char signe[2] = {0, 0};
        // The sign is printed apart from the absolute value so that the zero padding keeps every
        // digit in its place: -34 with 4 digits and 2 decimals gives "-00.34".
        if (SigneLigne(row)) signe[0] = v < 0 ? '-' : '+';
        std::snprintf(nombre, sizeof nombre, "%s%0*.*f ", signe, n + 1, d,
                      static_cast<double>(std::labs(v)) / std::pow(10.0, d));
    } else {
        std::snprintf(nombre, sizeof nombre, "%04lu ",
                      static_cast<unsigned long>(*static_cast<const uint16_t*>(row->AddrData)));
    }
    const tMessage* unite = static_cast<const tMessage*>(row->TabMes2);
    std::snprintf(text, size, "%s%s", nombre, unite != nullptr ? POS_MESS(unite) : "");
}

void AFF_MENU_GRAND_NOMBRE(char active, tF_MENU_FAR* row) {
    if (row == nullptr || row->AddrData == nullptr) return;
    char t[64];
    TEXTE_GRAND_NOMBRE(row, t, sizeof t);
    if (!active) {
        DessinerAvecCurseur(t, -1);
        return;
    }
    const int max = CURSEUR_MAX_GRAND_NOMBRE(row);
    if (CursCoef > max) CursCoef = static_cast<unsigned char>(max);
    DessinerAvecCurseur(t, CARACTERE_CURSEUR_GRAND_NOMBRE(row, CursCoef));
}

// ---- Fine/coarse and the float editor's arrows ----

void SAUVE_REGLAGE() {
    // Fine mode hides the arrow rows, any other value shows them; the flag is set or cleared
    // without touching the other type bits.
    if (Reglagefin == 1) {
        Men_Float_Droite.type |= cToucheCachee;
        Men_Float_Gauche.type |= cToucheCachee;
    } else {
        Men_Float_Droite.type &= static_cast<uint16_t>(~cToucheCachee);
        Men_Float_Gauche.type &= static_cast<uint16_t>(~cToucheCachee);
    }
    SAUVE_GLOBAL();
}

void MOD_FLOAT_GAUCHE() {
    if (PositionReglage > 0) --PositionReglage;
    REDESSINER_MENU();
}

void MOD_FLOAT_DROITE() {
    if (PositionReglage < static_cast<uint8_t>(MaxPositionReglage)) ++PositionReglage;
    REDESSINER_MENU();
}
