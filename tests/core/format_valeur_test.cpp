// Value texts compared as ISO 8859-1 bytes: sign slot, digits, prefix or exponent, unit; the
// display-code front ends; texts never longer than their 24-byte buffer; the code conversions
// the front ends rely on; the numeric helpers.
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "settings/services.h"
#include "setup_fixture.h"
#include "storage/services.h"

namespace {

class FormatTest : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        ConfBase.Langue = 1;
        Config.ChoixConfigDIRI = 0;
        Voie(0, -5, 5, 0, 3);            // -5..5 V
        Voie(1, 0, 0.02f, -1, 2);        // 0..20 mV
        Voie(2, 0, 2e-5f, -2, 2);        // 0..20 uV
        Voie(72, -1e16f, 1e16f, 5, 3);   // function channel beyond tera
        std::memcpy(Config.UnitFonc[72], "Pa\0", 3);
        Voie(3, 0, 100, 0, 1);           // thermocouple in degrees C
        Config.TypeEntree[3] = 3;
        Config.TypeTemperature[3] = 0;
        Voie(4, 0, 10, 0, 0);            // counter
        Config.TypeEntree[4] = 6;
        Voie(5, -3e38f, 3e38f, 0, 3);    // limits wide enough for any float
    }
    void TearDown() override {
        std::memset(MinVoie, 0, sizeof MinVoie);
        std::memset(MaxVoie, 0, sizeof MaxVoie);
        std::memset(ExpoFormatage, 0, sizeof ExpoFormatage);
        std::memset(PositionPointFormatage, 0, sizeof PositionPointFormatage);
        std::memset(VraiFormatISO, 0, sizeof VraiFormatISO);
        SetupTest::TearDown();
    }
    static void Voie(int ch, float min, float max, int expo, int decimales) {
        MinVoie[ch] = min;
        MaxVoie[ch] = max;
        ExpoFormatage[ch] = static_cast<signed char>(expo);
        PositionPointFormatage[ch] = static_cast<char>(decimales);
        VraiFormatISO[ch] = cFormatNormal;
        if (ch < 72) {
            Config.TypeEntree[ch] = 0;
            Config.TypeFonction[ch] = 0;
            Config.Dc_Rms_DI[ch] = 0;
        }
    }
};

// Runs a formatter on a 24-byte buffer inside a larger one and checks nothing was written past
// the 24 bytes.
std::string Texte(const std::function<void(char*)>& f) {
    char zone[64];
    std::memset(zone, 0x5A, sizeof zone);
    f(zone);
    for (size_t i = cLongTexteValeur; i < sizeof zone; ++i)
        EXPECT_EQ(zone[i], 0x5A) << "byte " << i << " written past the text";
    EXPECT_LT(strnlen(zone, cLongTexteValeur), cLongTexteValeur) << "text not terminated";
    return std::string(zone, strnlen(zone, cLongTexteValeur));
}

TEST_F(FormatTest, ValueTextsAsBytes) {
    struct Cas {
        const char* quoi;
        std::function<void(char*)> f;
        std::string attendu;
    };
    auto msg = [](float v, char ch, char mode) { return [=](char* t) { CALCUL_MESSAGE(t, v, ch, mode); }; };
    const Cas cas[] = {
        {"-5..5 V", msg(1.5f, 0, 0), " 1.500 V"},
        {"negative", msg(-2.25f, 0, 0), "-2.250 V"},
        {"compressed", msg(1.5f, 0, 1), " 1.5 V"},
        {"compressed whole", msg(2.0f, 0, 1), " 2 V"},
        {"zero-padded", msg(1.5f, 0, 2), " 1.500 V"},
        {"millivolts", msg(0.0123f, 1, 0), " 12.30mV"},
        {"microvolts", msg(12.3e-6f, 2, 0), " 12.30\xB5V"},
        {"above the channel's maximum", msg(12345.6f, 0, 0), " 12.34kV"},
        {"exponent beyond the prefix table", msg(2e15f, 72, 0), " 2.000E+15Pa"},
        {"not a number", msg(std::nanf(""), 0, 0), " ----- V"},
        {"infinite", msg(INFINITY, 0, 0), " ----- V"},
        {"temperature above 1000", msg(1234.5f, 3, 0), " 1234  \xB0" "C"},
        {"counter beyond the int range", msg(1e12f, 4, 0), " 2147483647  "},
        {"code at the top", [](char* t) { MESSAGE_ENTREE_APRES_ETAL_BORNER(t, 0, 65535); }, "> 5.000 V"},
        {"code at the bottom", [](char* t) { MESSAGE_ENTREE_APRES_ETAL_BORNER(t, 0, 0); }, "<-5.000 V"},
        {"code inside", [](char* t) { MESSAGE_ENTREE_APRES_ETAL_BORNER(t, 0, 49152); }, "= 2.500 V"},
        {"compressed from a code", [](char* t) { MESSAGE_ENTREE_COMPRESSER_COMPLET(t, 0, 49152); }, "2.5V"},
        {"span of half the codes", [](char* t) { MESSAGE_CALIBRE(t, 0, 32768); }, " 5.000 V"},
        {"engineering form rounding up", [](char* t) {
             Entree_Courante = 0;
             CALCUL_MESS_BASE(t, 0.9999996f, 0);
         }, " 1.000 V"},
        {"engineering exponent text", [](char* t) { CALCUL_MESS_BASE(t, -0.00042f, 2); }, "-420.0E-6"},
        {"logarithmic text", [](char* t) { MESSAGE_LOGARITHME(t, 12345.0f, 72); }, "1.23E+4Pa"},
    };
    for (const Cas& c : cas) EXPECT_EQ(Texte(c.f), c.attendu) << c.quoi;
    // A value too long for the field is cut, never written past it.
    const std::string grand = Texte(msg(3e38f, 5, 0));
    EXPECT_EQ(grand.size(), cLongTexteValeur - 1);
    EXPECT_EQ(grand.substr(0, 4), " 300");
    EXPECT_EQ(Texte([](char* t) { MESSAGE_ENTREE_APRES_ETAL_BORNER(t, 5, 65535); }).size(), cLongTexteValeur - 1);
}

// Scale labels of a logarithmic sensor: 10^((v - A) / D + top decade), compressed, without
// unit, then the mantissa's trailing zeros trimmed.
TEST_F(FormatTest, LogarithmicLabelsLoseTheirMantissaZeros) {
    Voie(6, 0, 10, 0, 2);
    Config.TypeFonction[6] = cACapteurLog;
    Config.CoeffFoncA[6] = 0;
    Config.CoeffFoncD[6] = 1;
    Config.PosLogarithmeHaut[6] = 0;
    struct Cas {
        float valeur;
        const char* attendu;
    } cas[] = {
        {2.0f, "1.E+2"},                     // 100: both zeros go
        {std::log10(150.0f), "1.5E+2"},      // one zero
        {std::log10(1234.0f), "1.23E+3"},    // none
        {-3.0f, "1.E-3"},
        {std::log10(2.5e-5f), "2.5E-5"},
        {std::log10(3.0e12f), "3.E+12"},     // two-digit exponent kept
    };
    AffSansUnite = 1;
    for (const Cas& c : cas) {
        char t[cLongTexteValeur + 8];
        CALCUL_MESSAGE(t, c.valeur, 6, 1);
        ENLEVE_ZERO_LOGARITHME(t, 6);
        EXPECT_STREQ(t, c.attendu) << c.valeur;
    }
    AffSansUnite = 0;
    // A channel that is not logarithmic is left alone.
    char t[16] = "1.00E+2";
    ENLEVE_ZERO_LOGARITHME(t, 0);
    EXPECT_STREQ(t, "1.00E+2");
}

TEST_F(FormatTest, MicroSignAndFlagsAroundACall) {
    ConfBase.Langue = 6;
    EXPECT_EQ(Texte([](char* t) { CALCUL_MESSAGE(t, 12.3e-6f, 2, 0); }), " 12.30uV");
    ConfBase.Langue = 7;
    EXPECT_EQ(RET_MICRO_LANGUE(), 'u');
    ConfBase.Langue = 0;
    EXPECT_EQ(CalTab_Format(2), '\xB5');
    EXPECT_EQ(CalTab_Format(9), ' ');
    EXPECT_EQ(CalTab_Format(-1), ' ');
    {
        ScopeFormatTexte f(0, 1, 1);   // prefix without unit, one more digit
        EXPECT_EQ(Texte([](char* t) { CALCUL_MESSAGE(t, 1.5f, 0, 0); }), " 1.5000 ");
        ScopeFormatTexte g(1, 0, 0);
        EXPECT_EQ(Texte([](char* t) { CALCUL_MESSAGE(t, 1.5f, 0, 0); }), " 1.500");
    }
    EXPECT_EQ(AffSansUnite, 0);
    EXPECT_EQ(SansUnite, 0);
    EXPECT_EQ(NombreDigit6, 0);
    EXPECT_EQ(Texte([](char* t) { CALCUL_MESSAGE(t, 1.5f, 0, 0); }), " 1.500 V");
}

TEST_F(FormatTest, CodeConversionsOfTheFrontEnds) {
    // Stream code -> physical (x = (code - 32768) / 8192) -> function A x + B -> display code
    // over -5..11.
    Voie(0, -5, 11, 0, 3);
    DecalCANDirect[0] = 32768;
    CoefGainDirect[0] = 1.0f / 8192;
    EXPECT_EQ(CALC_CONS_DIRECT(0, 40960), 24576);   // x = 1 without a function
    Config.TypeFonction[0] = cAXpB;
    Config.CoeffFoncA[0] = 2;
    Config.CoeffFoncB[0] = 1;
    EXPECT_FLOAT_EQ(CAL_FONCTION(0, 1.0f), 3.0f);
    EXPECT_EQ(CALC_CONS_DIRECT(0, 40960), 32768);   // y = 3
    EXPECT_EQ(CALC_CONS_DIRECT(0, 0), 0);           // below the minimum
    std::memcpy(Config.UnitFonc[0], "bar\0", 4);    // a channel with a function shows its own unit
    EXPECT_EQ(Texte([](char* t) { MESS_ENT_NORMAL(0, 40960, t); }), "= 3.000 bar");
    Config.CoeffFoncB[0] = 100;
    EXPECT_EQ(CALC_CONS_DIRECT(0, 40960), 65535);   // above the maximum
    Config.CoeffFoncB[0] = 1;

    // Memory codes use the frozen coefficients; the display code is kept in ConsPap.
    DecalCANMem[0] = 0;
    CoefGainMem[0] = 1.0f / 4096;   // code 4096 -> x = 1 -> y = 3
    EXPECT_EQ(Texte([](char* t) { MESSAGE_VALEUR_ENTREE(t, 0, 4096, 1); }), "= 3.000 bar");
    EXPECT_EQ(ConsPap, 32768);

    // Reference curves: 65535 is the empty marker; a computed 65535 becomes 65534.
    const tSauveDefBloc reference = BlocReference;
    BlocReference.DecalCAN[0] = 0;
    BlocReference.CoeffCalibre[0] = 1.0f;
    EXPECT_EQ(CALC_CONS_DMODE(0, 65535, 2), 65535);
    EXPECT_EQ(CALC_CONS_DMODE(0, 60000, 2), 65534);
    BlocReference = reference;

    // Function channels take the live coefficients without a function.
    Voie(73, 0, 16, 0, 3);
    DecalCANDirect[73] = 0;
    CoefGainDirect[73] = 1.0f / 4096;
    EXPECT_EQ(CALC_CONS_DMODE(73, 4096, 1), 4096);

    // Display-code value of a counter is a whole number.
    Voie(4, 0, 10, 0, 0);
    Config.TypeEntree[4] = 6;
    EXPECT_FLOAT_EQ(RECUP_FLOAT(45000, 4), 7.0f);
}

TEST_F(FormatTest, NumericHelpers) {
    EXPECT_FALSE(F1_SUP_F2(1.0f, 1.0f));
    EXPECT_TRUE(F1_SUPEGAL_F2(1.0f, 1.0f));
    EXPECT_TRUE(FLOAT_EGAL(1e-21f, 0.0f));
    EXPECT_FALSE(FLOAT_EGAL(1e-6f, 0.0f));
    EXPECT_TRUE(F1_DIFF_F2(1e-6f, 0.0f));
    EXPECT_TRUE(DOUBLE_EGAL(1e-21, 0.0));

    struct Entier {
        long valeur;
        char largeur;
        const char* attendu;
    };
    const Entier entiers[] = {
        {7, 3, " 07"}, {-42, 5, "-0042"}, {12345, 3, " 45"}, {LONG_MIN, 4, "-808"}, {5, 1, " "},
    };
    for (const Entier& e : entiers)
        EXPECT_EQ(Texte([&](char* t) { MES_INTEGER(e.valeur, e.largeur, t); }), e.attendu) << e.valeur;
    EXPECT_EQ(Texte([](char* t) { MES_INTEGER(1, 60, t); }).size(), cLongTexteValeur - 1);

    long long mot = 0;
    SET_Bitlonglong(&mot, 63, 1);
    SET_Bitlonglong(&mot, 64, 1);
    SET_Bitlonglong(&mot, -1, 1);
    EXPECT_TRUE(TestBitlonglong(mot, 63));
    EXPECT_FALSE(TestBitlonglong(mot, 64));
    EXPECT_EQ(static_cast<unsigned long long>(mot), 1ULL << 63);
    SET_Bitlonglong(&mot, 63, 0);
    EXPECT_EQ(mot, 0);
}

}  // namespace
