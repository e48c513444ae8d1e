// Time texts of the time strip and the scale labels beside the chart: units and rounding, the
// sampling rates, the name and classic label styles, cut labels, and the strip's limits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display/temps_textes.h"
#include "graphe_fixture.h"
#include "settings/reglages_temps.h"
#include "ui/message_text.h"

namespace {

// Calls the text and label functions directly and reads their results back from a buffer or from
// shared globals such as PtrBorneImpLCD, BorneLCDImp and NbEtiquettesTemps. The set-up starts with
// no channel switched on; TroisVoies then fills the configuration and builds the chart from it.
// Label tests zero PtrBorneImpLCD after that and before drawing, so that the count they read
// belongs to one drawing.
class Textes : public GrapheTest {
 protected:
    void SetUp() override {
        GrapheTest::SetUp();
        VIDE_ONOFF(&Config.OnOffPap);
        ContexteIHM.TypeIHM = cIHMGraphique;
        ContexteGraphique.PageGraphique = cPG_TR;
    }
    void Langue(int l) {
        ConfBase.Langue = static_cast<char>(l);
        INIT_GLOBAL_UTF_8();
    }
    // Three channels of band 1, their ranges, then the chart built.
    void TroisVoies(bool memeEchelle, char nomStyle) {
        tReticEcran_7381_1& r = Config.ReticEcran;
        r.NombreDEcran = 1;
        r.PosEcranMin[0] = 0;
        r.PosEcranMax[0] = 10000;
        r.NombreDivision[0] = 4;
        for (int ch : {0, 1, 2}) {
            AJOUT_ONOFF(&Config.OnOffPap, ch);
            r.VoieSpecEcran[ch] = 1;
            // Shared: 10 for the three channels. Mixed: 10, 20 and 30, so no two channels can use
            // the same value column.
            Config.RangVoie[ch] = memeEchelle ? 10.0f : 10.0f * (ch + 1);
            Config.ZerPosVoie[ch] = 0;
            COPIER_RANGE(static_cast<char>(ch));
            CALCUL_FLOAT(static_cast<char>(ch));
        }
        Config.BorneLCD = 1;
        Config.BorneNameLCD = nomStyle;
        // Comes after the channels, ranges and label style are set, because the chart is built
        // from them; a second call of the helper builds it again for the new ranges.
        INIT_SCROLLING();
    }
    static int Etiquettes() { return PtrBorneImpLCD; }
};

TEST_F(Textes, DurationsTakeTheirUnitAndRounding) {
    struct Cas {
        double us;
        int langue;
        const char* attendu;
    };
    // From the minute up, the digits after the point are the next smaller unit, not a decimal
    // fraction: 90 s is 1 min 30 s, "1.30min", and 36 h is one day and 12 h, "1.12J". Below that
    // they are decimals: 1500 us is "1.5ms". Languages 6 and 7 write a plain u for the micro sign.
    const Cas cas[] = {
        {0, 0, "0s"},
        {90e6, 0, "1.30min"},
        {1500, 0, "1.5ms"},
        {2, 0, "2\xB5s"},
        {2, 1, "2\xB5s"},
        {2, 6, "2us"},
        {2, 7, "2us"},
        {5400e6, 0, "1.30h"},
        {36 * 3600e6, 0, "1.12J"},
        {-90e6, 0, "-1.30min"},
        {123.4567, 0, "123.457\xB5s"},
    };
    for (const Cas& c : cas) {
        Langue(c.langue);
        char t[cLongTexteTemps];
        CALCUL_VRAI_TEMPS(t, c.us);
        EXPECT_STREQ(t, c.attendu) << c.us << " us in language " << c.langue;
    }
    Langue(0);
    struct CasHz {
        int code;
        const char* attendu;
    };
    // The frequency is the inverse of the period, 1 / 200 us = 5 kHz; the 2 s row expects the
    // period alone.
    for (const CasHz& c : {CasHz{17, "200\xB5s (5kHz)"}, CasHz{28, "1s (1Hz)"}, CasHz{29, "2s"},
                           CasHz{10, "1\xB5s (1MHz)"}}) {
        char t[cLongTexteTemps];
        CALCUL_VRAI_TEMPS_HZ(t, c.code);
        EXPECT_STREQ(t, c.attendu) << "code " << c.code;
    }
    // The time-base key text.
    Vrai_Base_De_Temps_Scope = c100msec;
    CAL_M_BDT();
    EXPECT_STREQ(M_BDT, "100ms/div");
}

TEST_F(Textes, NameStyleGivesOneValueColumnPerRangeAndAVerticalNamePerChannel) {
    TroisVoies(true, 1);
    const int hc = HauteurPolice(cPoliceTimeBase);
    PtrBorneImpLCD = 0;
    CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
    CHANGE_POLICE(cPoliceTimeBase);
    const int une = AFF_BORNE(0, 1);
    // Four divisions have five bounds, hence five values in the one shared column, plus a name for
    // each channel: 8.
    EXPECT_EQ(Etiquettes(), 5 + 3) << "five values and three names";
    TroisVoies(false, 1);
    PtrBorneImpLCD = 0;
    CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
    CHANGE_POLICE(cPoliceTimeBase);
    const int trois = AFF_BORNE(0, 1);
    EXPECT_EQ(Etiquettes(), 3 * (5 + 1));
    // Two more value columns must widen the strip by more than one text height.
    EXPECT_GT(trois, une + hc);
}

TEST_F(Textes, ClassicStyleShowsOnlyEndLabelsForMixedRanges) {
    TroisVoies(true, 0);
    PtrBorneImpLCD = 0;
    AFF_BORNE_LCD(1, 0);
    // Shared range: end labels of the three channels, three inner labels, the channel list.
    EXPECT_EQ(Etiquettes(), 3 * 2 + 3 + 3);
    TroisVoies(false, 0);
    PtrBorneImpLCD = 0;
    AFF_BORNE_LCD(1, 0);
    // 9 instead of 12: the three inner labels go, since one value cannot suit three ranges.
    EXPECT_EQ(Etiquettes(), 3 * 2 + 3);
    // End labels carry the channel number.
    bool numero = false;
    char n[40];
    CALCUL_NUMERO_VOIE(n, 1);
    for (int i = 0; i < PtrBorneImpLCD; ++i)
        if (std::strncmp(BorneLCDImp[i].Message, n, std::strlen(n)) == 0) numero = true;
    EXPECT_TRUE(numero);
}

TEST_F(Textes, LabelsWiderThanTheStripAreCutFromTheirEnd) {
    TroisVoies(false, 0);
    std::snprintf(Config.NomVoie[0], sizeof Config.NomVoie[0], "%s", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    Config.BorneNameLCD = 0;
    // The width is forced by hand and the drawing called directly, so a long label has to be cut
    // instead of widening the strip.
    LongueurBorne = 30;
    PtrBorneImpLCD = 0;
    CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
    CHANGE_POLICE(cPoliceTimeBase);
    AFF_BORNE_LCD_7383(1, 0);
    ASSERT_GT(PtrBorneImpLCD, 0);
    // 26 is the forced width of 30 less 4. The assertion above keeps this loop from passing on an
    // empty table.
    for (int i = 0; i < PtrBorneImpLCD; ++i)
        EXPECT_LE(LongMessX(BorneLCDImp[i].Message), 26) << BorneLCDImp[i].Message;
    // Measured, the strip never takes more than half the screen.
    for (int ch = 0; ch < 72; ++ch) {
        AJOUT_ONOFF(&Config.OnOffPap, ch);
        Config.ReticEcran.VoieSpecEcran[ch] = 1;
        Config.BorneNameLCD = 1;
        Config.NomVoie[ch][0] = 'W';
    }
    // The displayed set is worked out again because the loop has just changed the channels it
    // depends on.
    OnOffGraOk = CALCUL_VRAI_ONOFF_LCD();
    EXPECT_LE(AFF_BORNE_LCD(0, 0), MaxEcranX / 2);
}

TEST_F(Textes, TheTimeStripDrawsAtMostTenThousandLabels) {
    TroisVoies(true, 0);
    ContexteGraphique.TypeGraphe = cGrapheMem;
    BlocCourant.SauveEchant = 200;
    // 1000 lines with 1.0 / 0.05 = 20 labels each would need 20000, twice the limit, so the count
    // must stop at exactly 10000.
    NbLigneReticScroll = 1000;
    BDT_Pixel = 1.0;
    BDT_Division = 0.05f;   // 20 labels per pixel line
    AFFICH_TIME_BASE_COMPLET();
    EXPECT_EQ(NbEtiquettesTemps, 10000);
    // The live chart has no division labels, only its time-base text.
    ContexteGraphique.TypeGraphe = cGrapheNormal;
    AFFICH_TIME_BASE_COMPLET();
    // Also shows that the 10000 left by the previous drawing is cleared, not kept.
    EXPECT_EQ(NbEtiquettesTemps, 0);
}

}  // namespace
