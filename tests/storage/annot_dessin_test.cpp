// Annotations drawn on a headless screen and checked at computed columns: the line of a record
// at the middle of the window on the horizontal and the vertical chart, titles and records
// outside the window not drawn, the display switched off, the scroll-bar marks; the pointer on
// a link and the choice list that opens the linked recording.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../ui/ecran_fixture.h"
#include "acquisition/etat_partage.h"
#include "app/boucle.h"
#include "app/threads.h"
#include "display/annot_dessin.h"
#include "display/memoire_fenetre.h"
#include "display/memoire_vue.h"
#include "storage/annotations.h"
#include "storage/entete_rec.h"
#include "storage/enreg_direct.h"
#include "storage/fichiers.h"
#include "storage/media.h"
#include "storage/lecture_rec.h"
#include "storage/services.h"
#include "ui/liste_radio.h"

namespace {

constexpr uint32_t kFond = 0x000000;
constexpr uint32_t kRouge = 0xFF0000;

class AnnotDessinTest : public EcranTest {
 protected:
    void SetUp() override {
        EcranTest::SetUp();
        FenetreScroll = {100, 100, 600, 400, 0, 0, 0};
        VerticScroll = 0;
        Nb_Voie_Enreg = 3;
        VraiDepartTracer = 0;
        PositionDepAcqFichier = 0;
        NombreEchAcq = 1000;
        Longueur_Acquisition = 1000;
        ConfBase.PoliceNomReticule = 2;
        ConfBase.Langue = 1;   // English texts
        RESET_ANNOT_MEM();
        CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
        PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(FenetreTotal, cCairo_ZONE_GRAPHIQUE, kFond);
    }
    void TearDown() override {
        RESET_ANNOT_MEM();
        EcranTest::TearDown();
    }
    // A record at row `row` of the window.
    static void Record(int64_t row, int32_t type, char vertical, uint32_t colour, const char* text,
                       int16_t y = 0) {
        NombreDisqueSauverTotal = 3 * row;
        LANCE_ANNOTMEM_NORMAL(text);
        tTabAnnotMem& r = TabAnnotMem[CptAnnotMem - 1];
        r.TypeAnnot = type;
        r.Vertical = vertical;
        r.Couleur = colour | 0xAB000000u;   // the top byte is cleared when drawn
        r.PositionY = y;
    }
    static uint32_t Rgb(int x, int y) { return Pixel(cCairo_ZONE_GRAPHIQUE, x, y) & 0xFFFFFF; }
    // Red through cairo's 8-bit rounding (one step darker at most).
    static bool Rouge(int x, int y) {
        const uint32_t c = Rgb(x, y);
        return (c >> 16) >= 0xFE && (c & 0xFFFF) == 0;
    }
};

TEST_F(AnnotDessinTest, LineAtTheRecordsPlaceOnTheHorizontalChart) {
    Record(500, cNouvelleAnnot, 1, kRouge, "half");           // f = 0.5: x = 100 + 300
    Record(750, cAnnotTitre, 1, kRouge, "title");              // never drawn
    Record(1500, cNouvelleAnnot, 1, kRouge, "after the window");
    AJOUT_ANNOT_IMAGE();
    for (int y : {110, 200, 300, 450, 499}) {
        EXPECT_TRUE(Rouge(400, y)) << y;
        EXPECT_EQ(Rgb(398, y), kFond) << y;
    }
    for (int y : {110, 300, 499}) EXPECT_EQ(Rgb(550, y), kFond) << "title column " << y;
    EXPECT_EQ(Rgb(400, 99), kFond) << "above the chart";
    EXPECT_EQ(TabAnnotMem[0].Couleur, kRouge) << "top byte cleared and stored back";
}

TEST_F(AnnotDessinTest, LineAcrossTheVerticalChartAndNothingWhenSwitchedOff) {
    VerticScroll = 1;
    Record(250, cNouvelleAnnot, 1, kRouge, "quarter");   // y = 100 + (1 - 0.25) x 400
    AJOUT_ANNOT_IMAGE();
    for (int x : {110, 400, 699}) EXPECT_TRUE(Rouge(x, 400)) << x;
    EXPECT_EQ(Rgb(400, 402), kFond);

    PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(FenetreTotal, cCairo_ZONE_GRAPHIQUE, kFond);
    ConfBase.Arret_Affichage_Annot = 1;
    AJOUT_ANNOT_IMAGE();
    AFF_ANNOT_SUR_SCROLLBAR(100, 600, 600, 20);
    EXPECT_EQ(Rgb(400, 400), kFond);
    EXPECT_EQ(Rgb(250, 600), kFond);
}

TEST_F(AnnotDessinTest, ScrollBarMarksTwoFullAndEightHalfLines) {
    Record(500, cNouvelleAnnot, 1, kRouge, "half");   // f = 0.5: x = 100 + 300
    AFF_ANNOT_SUR_SCROLLBAR(100, 600, 600, 20);
    for (int x : {400, 401}) {
        EXPECT_TRUE(Rouge(x, 592)) << x;
        EXPECT_TRUE(Rouge(x, 611)) << x;
        EXPECT_EQ(Rgb(x, 612), kFond) << x;
        EXPECT_EQ(Rgb(x, 591), kFond) << x;
    }
    for (int x = 402; x < 410; ++x) {
        EXPECT_TRUE(Rouge(x, 593)) << x;
        EXPECT_TRUE(Rouge(x, 602)) << x;
        EXPECT_EQ(Rgb(x, 603), kFond) << x;
        EXPECT_EQ(Rgb(x, 592), kFond) << x;
    }
    EXPECT_EQ(Rgb(410, 595), kFond);
    EXPECT_EQ(Rgb(399, 595), kFond);
}

TEST_F(AnnotDessinTest, PressOnALinkOffersItsRecordingAndOpensIt) {
    // A recording to link to, in the current folder.
    ConfBase.TypeDisque = 2;
    ConfBase.ValidRep = cValidRep;
    char dossier[cLongCheminTotal];
    CALCUL_DIRECTORY_TOTAL(dossier);
    Record(500, cAnnotFichier, 1, kRouge, "Trigger NOFILE01");
    Record(250, cAnnotFichier, 1, kRouge, "Trigger LINKED01");
    // A recording of input 0, 10 rows, written from the layout.
    const std::string lie = std::string(dossier) + "LINKED01.rec";
    t_Entete_REC7381 e{};
    e.Identification = 29792;
    e.VersionREC = 4;
    e.SauveEchant = 200.0f;
    e.OnOff.A[0] = 1;
    e.LongueurEnteteTotal = 80 + 72;
    std::string data(reinterpret_cast<const char*>(&e), sizeof e);
    data.append(72, '\0');
    data.append(20, '\x07');
    ASSERT_TRUE(WriteHostFile(host(lie.c_str()), data));

    const int h = HauteurCarac;
    PositionSourisX = 400 + 2;        // inside [x, x + 1.5 character heights] of the first link
    PositionSourisY = 500 - 2;        // within three character heights above the bottom
    CHANGE_POLICE(ConfBase.PoliceNomReticule);
    EXPECT_EQ(RECHERCHE_POSITION_ANNOT_IMAGE(), 0);
    PositionSourisY = 500 - 4 * HauteurCarac;
    EXPECT_EQ(RECHERCHE_POSITION_ANNOT_IMAGE(), -1);
    (void)h;

    ContexteIHM.Auto_Repeat = 0;
    PositionSourisX = 402;
    PositionSourisY = 498;
    ASSERT_TRUE(RECUPERATION_ANNOT_CLIQUER());
    EXPECT_EQ(NumeroFicAnnot, 0);
    ASSERT_NE(Mess_Radio, nullptr);
    EXPECT_STREQ(Mess_Radio, "Cancel");
    EXPECT_STREQ(Mess_Radio + cLongItemRadio, "Launch file NOFILE01 ???");
    PositionRadio = 1;
    FIN_FORM_APPEL_ANNOT();
    EXPECT_EQ(ModeRecuperationFichierREC, 0) << "a missing file opens nothing";

    PositionSourisX = 100 + 150 + 2;
    ASSERT_TRUE(RECUPERATION_ANNOT_CLIQUER());
    EXPECT_EQ(NumeroFicAnnot, 1);
    EXPECT_STREQ(Mess_Radio + cLongItemRadio, "Launch file LINKED01.rec");
    EXPECT_EQ(ProcFINIHM, &FIN_FORM_APPEL_ANNOT);
    PositionRadio = 1;
    ClearCalls();
    FIN_FORM_APPEL_ANNOT();
    EXPECT_EQ(std::string(NomFichierCourantAvecDrive), lie);
    EXPECT_EQ(std::string(DernierFichierREC), lie);
    EXPECT_EQ(StatusFloppy, 0);
    EXPECT_EQ(ModeRecuperationFichierREC, 1) << "the linked recording is in the memory view";
    EXPECT_EQ(PtrFicRECUP, 10);
    EXPECT_EQ(CallCount("INIT_MEM"), 1);
    ModeRecuperationFichierREC = 0;
    if (HandleFicRECUP != 0) CLOSE_FLOPPY_SANS_SYNC(&HandleFicRECUP);
}

}  // namespace
