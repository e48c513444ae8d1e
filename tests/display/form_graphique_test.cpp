// The display-settings form over the live chart: the frame's place and opacity kept on screen
// and within 178..255, the blend of the form onto the composed image, the slider and the drag,
// the single save at closing, and the tab strip of the time chart and of the XY page.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "app/boucle.h"
#include "core/config_store.h"
#include "core/option_vars.h"
#include "display/form_graphique.h"
#include "graphe_fixture.h"
#include "filemanager/form_annot.h"
#include "ui/controles.h"
#include "ui/touche.h"

namespace {

// The tests open the form with FORM_BORNE or an entry point, press it through Appuyer, then read
// the globals it leaves: FenetreGlobal for the frame, ConfBase.FormBorne for the saved place,
// TAB_CONTROLE for the controls. SetUp chooses the first tab, no saved place and the time chart
// before T_GRAPHIQUE draws; TearDown drops the form and any drag so that they do not reach the
// next test.
class FormGraphique : public GrapheTest {
 protected:
    void SetUp() override {
        GrapheTest::SetUp();
        This_Form = nullptr;
        FormCourante = nullptr;
        AvecLaZoneDeFin = 1;
        OngletCourant = 0;
        NumeroOnglet = 0;
        Vkr572 = 0;
        Touchescrolling = 0;
        ConfBase.FormBorne = {0, 0, 0, {0}};
        Config.ModeVisuLCD = cVisuFt;
        T_GRAPHIQUE();
    }
    void TearDown() override {
        This_Form = nullptr;
        FormCourante = nullptr;
        ValiditeFenetreGlobal = 0;
        Touchescrolling = 0;
        Vkr572 = 0;
        GrapheTest::TearDown();
    }
    // The controls of the open form whose callback is f.
    static int Compte(void (*f)()) {
        int n = 0;
        for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
            if (TAB_CONTROLE.Controle[i].Appuie == f) ++n;
        return n;
    }
    static const tControle* Premier(void (*f)()) {
        // The pointer leads into the live table, which closing the form empties, so callers read
        // Rect before the press.
        for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
            if (TAB_CONTROLE.Controle[i].Appuie == f) return &TAB_CONTROLE.Controle[i];
        return nullptr;
    }
    // A press at (x, y) on the open form's controls.
    static void Appuyer(int x, int y) {
        PositionSourisX = static_cast<int16_t>(x);
        PositionSourisY = static_cast<int16_t>(y);
        // The hit test takes the position from the two globals, so they must be set first.
        TESTER_SOUS_FENETRE();
    }
};

TEST_F(FormGraphique, TheFrameOpensOnScreenWithAnOpacityOfAtLeast178) {
    const int c = HauteurCarac;
    // The off-screen case expects the corner at the screen size less this size, which puts the
    // frame's right and bottom edges on the screen's.
    const int l = 27 * c, h = 34 * c;
    struct Cas {
        const char* nom;
        tFenetreIHMPosition saved;
        int x, y, opacite;
    } const cas[] = {
        {"never placed", {0, 0, 0, {0}}, 1, HautTouche, 178},
        {"opacity 0 is raised to the floor (0.7 x 255 rounded down)", {100, 100, 0, {0}}, 100, 100, 178},
        {"a kept opacity stays", {100, 100, 230, {0}}, 100, 100, 230},
        {"far off screen comes back inside", {30000, 30000, 255, {0}}, FenetreTotal.L - l, FenetreTotal.H - h, 255},
        {"above the status band goes below it", {50, 3, 200, {0}}, 50, HautTouche, 200},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        ConfBase.FormBorne = k.saved;
        FORM_BORNE();
        EXPECT_EQ(FenetreGlobal.X, k.x);
        EXPECT_EQ(FenetreGlobal.Y, k.y);
        EXPECT_EQ(FenetreGlobal.L, l);
        EXPECT_EQ(FenetreGlobal.H, std::min<int>(h, FenetreTotal.H));
        // The raised opacity is written back to the saved record, not just used for drawing: 0
        // becomes 178 there, and the factor 178 / 255 is about 0.698.
        EXPECT_EQ(ConfBase.FormBorne.Opacite, k.opacite);
        EXPECT_FLOAT_EQ(TransparenceFormeInterne, k.opacite / 255.0f);
        EXPECT_EQ(ValiditeFenetreGlobal, 1);
        EXPECT_EQ(FormCourante, &ConfBase.FormBorne);
        EXPECT_EQ(This_Form, FORM_BORNE);
        EXPECT_GE(FenetreGlobal.X + FenetreGlobal.L, 0);
        EXPECT_LE(FenetreGlobal.X + FenetreGlobal.L, FenetreTotal.L);
        EXPECT_LE(FenetreGlobal.Y + FenetreGlobal.H, FenetreTotal.H);
    }
}

TEST_F(FormGraphique, TheComposedImageBlendsTheFrameAtItsOpacity) {
    // A probe inside the frame, below the tab strip and right of the controls: the chart
    // background there is the set-up's, the frame 200 grey.
    ConfBase.FormBorne = {300, 100, 0, {0}};
    OngletCourant = cOngletCouleur;
    FORM_BORNE();
    const int c = HauteurCarac;
    const int x = FenetreGlobal.X + FenetreGlobal.L - c;
    const int y = FenetreGlobal.Y + FenetreGlobal.H / 2 + 6 * c;
    const uint32_t fond = static_cast<uint32_t>(Config.CoulFondLCD) & 0xFFFFFF;
    struct Cas {
        int opacite;
    } const cas[] = {{178}, {216}, {255}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.opacite);
        // Only the saved opacity changes between cases, so the frame is redrawn at the same place
        // and the probe point stays valid.
        ConfBase.FormBorne.Opacite = static_cast<uint8_t>(k.opacite);
        FORM_BORNE();
        const double a = k.opacite / 255.0;
        const uint32_t p = PixelFenetre(x, y);
        for (int s : {16, 8, 0}) {
            // At 178 a background component of 0 gives 0.698 x 200 = 139.6; at 255 the background
            // drops out and 200 remains. The tolerance of 2 leaves room for integer rounding.
            const double attendu = a * 200 + (1 - a) * ((fond >> s) & 0xFF);
            EXPECT_NEAR(static_cast<int>((p >> s) & 0xFF), attendu, 2.0) << "component " << s;
        }
    }
}

TEST_F(FormGraphique, TheSliderMapsItsEndsAndMiddleTo178To255) {
    FORM_BORNE();
    const tRectangle piste = RECT_TRANSPARENCE();
    ASSERT_GT(piste.L, 0);
    struct Cas {
        const char* nom;
        int x;
        int opacite;
    } const cas[] = {
        {"left end", piste.X + 1, 178},
        {"middle", piste.X + piste.L / 2, 216},
        {"right end", piste.X + piste.L - 1, 255},
        {"past the right end", piste.X + piste.L + 3, 255},
        {"before the left end", piste.X - 3, 178},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        PositionSourisX = static_cast<int16_t>(k.x);
        PositionSourisY = static_cast<int16_t>(piste.Y + 2);
        // Called directly so that positions beyond the track's ends reach it too; they are held at
        // 178 and 255. The middle is (178 + 255) / 2 = 216.5, cut to 216.
        CHOIX_TRANSPARENCE();
        EXPECT_EQ(ConfBase.FormBorne.Opacite, k.opacite);
        EXPECT_FLOAT_EQ(TransparenceFormeInterne, ConfBase.FormBorne.Opacite / 255.0f);
    }
    // The press reaches the slider through the form's own hit test.
    Appuyer(piste.X + piste.L - 1, piste.Y + 2);
    // The last case above left 178, so 255 can only come from this press.
    EXPECT_EQ(ConfBase.FormBorne.Opacite, 255);
}

TEST_F(FormGraphique, ADragPastTheRightEdgeKeepsTheFrameOnScreen) {
    FORM_BORNE();
    const tControle* poignee = Premier(FORM_DEPLACE);
    ASSERT_NE(poignee, nullptr);
    // The press on the handle starts the drag; each ONAUnScrolling then handles the current
    // position, and ARRET_SCROLLING ends it.
    Appuyer(poignee->Rect.X + 5, poignee->Rect.Y + 5);
    ASSERT_EQ(Touchescrolling, 1);
    for (int x : {400, 900, 1270}) {
        PositionSourisX = static_cast<int16_t>(x);
        PositionSourisY = 100;
        ONAUnScrolling();
    }
    ARRET_SCROLLING();
    // The frame is held with its right edge on the screen's, and the saved X is the held one, not
    // the pointer's 1270.
    EXPECT_EQ(FenetreGlobal.X + FenetreGlobal.L, FenetreTotal.L);
    EXPECT_EQ(ConfBase.FormBorne.X, FenetreGlobal.X);
    EXPECT_EQ(FenetreGlobal.Y, 100);
    EXPECT_EQ(ValiditeFenetreGlobal, 1);
}

TEST_F(FormGraphique, ClosingKeepsThePlaceAndGivesBackTheGraphKeys) {
    ConfBase.FormBorne = {120, 140, 200, {0}};
    FORM_BORNE();
    // Set to the value the annotation tab leaves, so that the check below shows closing puts
    // FORM_ANNOT_SEULE back.
    ReaffichageFormAnnot = FORM_BORNE;
    const tControle* retour = Premier(FIN_FORM_GLOBAL);
    ASSERT_NE(retour, nullptr);
    ClearCalls();
    Appuyer(retour->Rect.X + 3, retour->Rect.Y + 3);
    EXPECT_EQ(ValiditeFenetreGlobal, 0);
    EXPECT_EQ(This_Form, nullptr);
    EXPECT_EQ(ReaffichageFormAnnot, FORM_ANNOT_SEULE);
    EXPECT_EQ(TAB_CONTROLE.CompteurControle, 0);
    // The place kept in the base image (written to its file by the save; the running
    // recorder's test reads it back there).
    EXPECT_EQ(ConfBase.FormBorne.X, 120);
    // Compared with the frame and not with 140, since a tall frame can be pushed up to fit the
    // screen.
    EXPECT_EQ(ConfBase.FormBorne.Y, FenetreGlobal.Y);
    EXPECT_EQ(ConfBase.FormBorne.Opacite, 200);
    // A press outside the frame closes it too.
    FORM_BORNE();
    Appuyer(FenetreGlobal.X + FenetreGlobal.L + 10, FenetreGlobal.Y + 10);
    EXPECT_EQ(ValiditeFenetreGlobal, 0);
}

TEST_F(FormGraphique, TheStripOffersSevenTabsOnTheChartAndThreeOnTheXYPage) {
    FORM_BORNE();
    EXPECT_EQ(NombreOnglet, 7);
    EXPECT_EQ(Compte(APPEL_ONGLET), 7);
    // Four below, three above from 3c in.
    const int c = HauteurCarac;
    // Tabs 0 to 3 form the lower row and 4 to 6 the upper one, 2c higher: with c = 16, they start
    // 36 and 4 pixels below the frame's top.
    EXPECT_EQ(RECT_ONGLET(0).Y, FenetreGlobal.Y + 2 * c + 4);
    EXPECT_EQ(RECT_ONGLET(4).Y, FenetreGlobal.Y + 4);
    EXPECT_EQ(RECT_ONGLET(4).X, FenetreGlobal.X + 3 * c);
    for (int p = 0; p < 7; ++p) {
        SCOPED_TRACE(p);
        const tRectangle r = RECT_ONGLET(p);
        Appuyer(r.X + r.L / 2, r.Y + r.H / 2);
        // On the chart the position in the strip equals the content number; the XY page below
        // needs the attendu table to go from one to the other.
        EXPECT_EQ(NumeroOnglet, p);
        EXPECT_EQ(OngletCourant, p);
        EXPECT_EQ(ValiditeFenetreGlobal, 1);
    }

    Vkr572 = 1;
    FORM_BORNE();
    EXPECT_EQ(Compte(APPEL_ONGLET), 6) << "no FFT tab on that model";

    Vkr572 = 0;
    Config.ModeVisuLCD = cVisuXY;
    OngletCourant = cOngletEcran;   // not offered on the XY page: the general tab instead
    FORM_BORNE();
    EXPECT_EQ(NombreOnglet, 3);
    EXPECT_EQ(Compte(APPEL_ONGLET), 3);
    EXPECT_EQ(OngletCourant, cOngletGeneral);
    const char attendu[3] = {cOngletGeneral, cOngletCouleur, cOngletOption};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const tRectangle r = RECT_ONGLET(p);
        Appuyer(r.X + r.L / 2, r.Y + r.H / 2);
        EXPECT_EQ(OngletCourant, attendu[p]);
    }
}

TEST_F(FormGraphique, EntryPointsOpenTheirTabAndAContentAbove6ShowsTheGeneralTab) {
    struct Cas {
        void (*entree)();
        int onglet;
    } const cas[] = {{FORM_FFT, cOngletFFT}, {FORM_CURSEUR, cOngletCurseur}, {FORM_ANNOT_, cOngletAnnotation}};
    // Each entry point after the first is called with the form still open. The annotation one must
    // stay last, as the check after the loop reads what it leaves.
    for (const Cas& k : cas) {
        k.entree();
        EXPECT_EQ(OngletCourant, k.onglet);
        EXPECT_EQ(NumeroOnglet, k.onglet);
        EXPECT_EQ(ValiditeFenetreGlobal, 1);
    }
    // The annotation tab redraws the whole form while it is open.
    EXPECT_EQ(ReaffichageFormAnnot, FORM_BORNE);
    // Contents run from 0 to 6, so 9 is out of range. Falling back to the general tab also takes
    // the redraw callback away from the annotation tab.
    OngletCourant = 9;
    FORM_BORNE();
    EXPECT_EQ(OngletCourant, cOngletGeneral);
    EXPECT_EQ(NumeroOnglet, 0);
    EXPECT_EQ(ReaffichageFormAnnot, FORM_ANNOT_SEULE);
}

}  // namespace
