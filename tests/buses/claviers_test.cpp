// CAN/LIN keypads without a screen: each keypad driven key by key through its callbacks, the
// result global and whether the validation callback ran, one table per keypad.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "buses/fenetres_can.h"

namespace {

// Presses the keys of four keypads by calling their callbacks directly, with no window involved.
// Each case sets the limit and callback globals, opens the keypad, then turns a string into key
// presses one character at a time, with '<' for SUPPR and '=' for VALIDER. The counters show
// whether the keypad accepted the entry; Valide is cleared for every case, so it reads 1 on
// acceptance and 0 on refusal.
int Valide = 0, Annule = 0;
void OnValide() { ++Valide; }
void OnAnnule() { ++Annule; }

// Returns the callback of one key. Digits map to 0..9 and lowercase letters to 10..15: 'c' gives
// 99 - 97 + 10 = 12. '<' has to be handled before the table, since it sorts after '9' and would
// give -27. Other characters, capitals included, have no entry.
void (*ToucheHexa(char c))() {
    static void (*const k[16])() = {
        T_FENETRE_CANCLAVIERHEXA_0, T_FENETRE_CANCLAVIERHEXA_1, T_FENETRE_CANCLAVIERHEXA_2, T_FENETRE_CANCLAVIERHEXA_3,
        T_FENETRE_CANCLAVIERHEXA_4, T_FENETRE_CANCLAVIERHEXA_5, T_FENETRE_CANCLAVIERHEXA_6, T_FENETRE_CANCLAVIERHEXA_7,
        T_FENETRE_CANCLAVIERHEXA_8, T_FENETRE_CANCLAVIERHEXA_9, T_FENETRE_CANCLAVIERHEXA_a, T_FENETRE_CANCLAVIERHEXA_b,
        T_FENETRE_CANCLAVIERHEXA_c, T_FENETRE_CANCLAVIERHEXA_d, T_FENETRE_CANCLAVIERHEXA_e, T_FENETRE_CANCLAVIERHEXA_f};
    if (c == '<') return T_FENETRE_CANCLAVIERHEXA_SUPPR;
    return k[c <= '9' ? c - '0' : c - 'a' + 10];
}

// keypad is 0 for frequency, 1 for decimal and anything else for percent. The special keys are
// tested before the digit lookup because c - '0' is a valid index only for '0' to '9': '-' would
// give -3.
void (*ToucheNum(char c, int keypad))() {
    static void (*const freq[10])() = {T_FENETRE_CANCLAVIERFREQ_0, T_FENETRE_CANCLAVIERFREQ_1, T_FENETRE_CANCLAVIERFREQ_2,
                                       T_FENETRE_CANCLAVIERFREQ_3, T_FENETRE_CANCLAVIERFREQ_4, T_FENETRE_CANCLAVIERFREQ_5,
                                       T_FENETRE_CANCLAVIERFREQ_6, T_FENETRE_CANCLAVIERFREQ_7, T_FENETRE_CANCLAVIERFREQ_8,
                                       T_FENETRE_CANCLAVIERFREQ_9};
    static void (*const dec[10])() = {T_FENETRE_CANCLAVIERDEC_0, T_FENETRE_CANCLAVIERDEC_1, T_FENETRE_CANCLAVIERDEC_2,
                                      T_FENETRE_CANCLAVIERDEC_3, T_FENETRE_CANCLAVIERDEC_4, T_FENETRE_CANCLAVIERDEC_5,
                                      T_FENETRE_CANCLAVIERDEC_6, T_FENETRE_CANCLAVIERDEC_7, T_FENETRE_CANCLAVIERDEC_8,
                                      T_FENETRE_CANCLAVIERDEC_9};
    static void (*const pct[10])() = {
        T_FENETRE_CANCLAVIERPOURCENT_0, T_FENETRE_CANCLAVIERPOURCENT_1, T_FENETRE_CANCLAVIERPOURCENT_2,
        T_FENETRE_CANCLAVIERPOURCENT_3, T_FENETRE_CANCLAVIERPOURCENT_4, T_FENETRE_CANCLAVIERPOURCENT_5,
        T_FENETRE_CANCLAVIERPOURCENT_6, T_FENETRE_CANCLAVIERPOURCENT_7, T_FENETRE_CANCLAVIERPOURCENT_8,
        T_FENETRE_CANCLAVIERPOURCENT_9};
    switch (keypad) {
        case 0:
            if (c == 'M') return T_FENETRE_CANCLAVIERFREQ_MHZ;
            if (c == 'k') return T_FENETRE_CANCLAVIERFREQ_KHZ;
            if (c == 'H') return T_FENETRE_CANCLAVIERFREQ_HZ;
            if (c == '<') return T_FENETRE_CANCLAVIERFREQ_SUPPR;
            return freq[c - '0'];
        case 1:
            if (c == '-') return T_FENETRE_CANCLAVIERDEC_SIGNE;
            if (c == '<') return T_FENETRE_CANCLAVIERDEC_SUPPR;
            if (c == '=') return T_FENETRE_CANCLAVIERDEC_VALIDER;
            return dec[c - '0'];
        default:
            if (c == '.') return T_FENETRE_CANCLAVIERPOURCENT_POINT;
            if (c == '<') return T_FENETRE_CANCLAVIERPOURCENT_SUPPR;
            if (c == '=') return T_FENETRE_CANCLAVIERPOURCENT_VALIDER;
            return pct[c - '0'];
    }
}

class Claviers : public ::testing::Test {
 protected:
  // The counters are globals, so a count left by an earlier test would spoil the expected 0 or 1.
  void SetUp() override { Valide = Annule = 0; }
};

TEST_F(Claviers, Hexadecimal) {
    struct Cas {
        // Greatest number of digits. Once it is reached a new digit overwrites the last one
        // instead of being ignored.
        int max;
        const char* touches;
        const char* texte;
    } const cas[] = {
        {8, "7ff", "7ff"},
        {8, "123456789", "12345679"},   // the ninth replaces the eighth
        {1, "7", "7"},
        {1, "70f", "f"},                 // each digit replaces the single one
        {8, "ab<c", "ac"},
        {8, "", ""},
        {8, "<<", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.touches);
        Valide = 0;
        MaxHexa = c.max;
        Fonc_Return_Clavierhexa = OnValide;
        Fonc_Annule_Clavierhexa = OnAnnule;
        T_FENETRE_CANCLAVIERHEXA();
        for (const char* p = c.touches; *p; ++p) ToucheHexa(*p)();
        T_FENETRE_CANCLAVIERHEXA_VALIDER();
        // An empty entry is valid here: no key at all, or SUPPR on an empty text, still runs the
        // validation callback and leaves an empty string.
        EXPECT_STREQ(Hexa8, c.texte);
        EXPECT_EQ(Valide, 1);
    }
    // Uses the cancel callback left in place by the last case; the count is 1 because the loop
    // never cancels.
    T_FENETRE_CANCLAVIERHEXA_ANNULER();
    EXPECT_EQ(Annule, 1);
}

// A unit key multiplies the digits and validates at once: 500 then k gives 500000. In "25<0k"
// SUPPR leaves 2, the 0 makes 20 and k gives 20000. 9999999 MHz is about 10^13, beyond a 32-bit
// int, and must be refused rather than wrap to a value under the maximum.
TEST_F(Claviers, FrequencyUnitKeysValidateWithinTheMaximum) {
    struct Cas {
        int max;
        const char* touches;
        bool accepte;
        int valeur;
    } const cas[] = {
        {8000000, "8M", true, 8000000},
        {8000000, "9M", false, 0},
        {8000000, "2M", true, 2000000},
        {8000000, "9999999M", false, 0},     // seven digits: the product is far too large
        {8000000, "500k", true, 500000},
        {20000, "19200H", true, 19200},
        {20000, "21k", false, 0},
        {8000000, "12345678H", true, 1234568},   // seven digits at most: the eighth replaces
        {8000000, "25<0k", true, 20000},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.touches);
        Valide = 0;
        Freqclaviermax = c.max;
        Fonc_Return_Clavierfreq = OnValide;
        T_FENETRE_CANCLAVIERFREQ();
        for (const char* p = c.touches; *p; ++p) ToucheNum(*p, 0)();
        EXPECT_EQ(Valide, c.accepte ? 1 : 0);
        // A refused entry leaves no result to check; the 0 in those rows is only a filler.
        if (c.accepte) {
            EXPECT_EQ(Freqclavier, c.valeur);
        }
    }
}

// Both limits are included: -64 passes and -65 does not. The range is applied when VALIDER is
// pressed, so "10002" may be typed with a maximum of 1000 and corrected to 1000 before validating.
// No digits at all counts as 0.
TEST_F(Claviers, DecimalRangeAndSign) {
    struct Cas {
        // Goes to actifneg; it is 1 in the cases that use the sign key.
        char neg;
        int min, max;
        const char* touches;
        bool accepte;
        int valeur;
    } const cas[] = {
        {1, -64, 63, "-64=", true, -64},
        {1, -64, 63, "-65=", false, 0},
        {1, -64, 63, "63=", true, 63},
        {1, -64, 63, "--64=", false, 0},     // the sign toggles back: +64 is above 63
        {0, 0, 8, "9=", false, 0},
        {0, 0, 8, "0=", true, 0},
        {0, 0, 8, "=", true, 0},
        {0, 0, 568, "540=", true, 540},
        {0, 0, 1000, "1001=", false, 0},
        {0, 0, 1000, "10002<=", true, 1000},   // SUPPR drops the last digit
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.touches);
        Valide = 0;
        actifneg = c.neg;
        nmindec = c.min;
        nmaxdec = c.max;
        Fonc_Return_Clavierdec = OnValide;
        T_FENETRE_CANCLAVIERDEC();
        for (const char* p = c.touches; *p; ++p) ToucheNum(*p, 1)();
        EXPECT_EQ(Valide, c.accepte ? 1 : 0);
        if (c.accepte) {
            EXPECT_EQ(Dec, c.valeur);
        }
    }
}

// No entry is refused here: extra digits overwrite the last one instead. In "12.345" the 3 and 4
// fill the two decimals and the 5 replaces the 4, giving 12.35; in ".123" the 3 replaces the 2,
// giving 13.
TEST_F(Claviers, PercentWithDecimalPoint) {
    struct Cas {
        const char* touches;
        double valeur;
    } const cas[] = {
        {"87.5=", 87.5},
        {"80=", 80.0},
        {"8.=", 8.0},
        {"1234=", 124.0},     // three digits without a point: the fourth replaces the third
        {".123=", 13.0},      // a point first leaves no point but limits the entry to two digits
        {"12.345=", 12.35},   // two decimals at most
        {"87.<5=", 875.0},    // SUPPR right after the point removes it
        {"87.5<=", 87.0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.touches);
        Valide = 0;
        Fonc_Return_Clavierpourcent = OnValide;
        T_FENETRE_CANCLAVIERPOURCENT();
        for (const char* p = c.touches; *p; ++p) ToucheNum(*p, 2)();
        EXPECT_EQ(Valide, 1);
        // Compared with a tolerance because a value such as 12.35 has no exact binary form.
        EXPECT_NEAR(pourcent, c.valeur, 1e-9);
    }
}

}  // namespace
