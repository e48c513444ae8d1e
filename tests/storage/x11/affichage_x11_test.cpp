// Drawing on a real X server (Xvfb), checked at computed coordinates: the medium icon of a
// recording in the status rectangle (and nothing in the full-screen graph key context), and
// the summary panel of the record set-up window with its warning when the rate is too fast.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "stockage_x_fixture.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/varconfbase.h"
#include "display/ligne_status.h"
#include "display/scroll.h"
#include "support/assets.h"
#include "support/xdisplay.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/texte.h"
#include "ui/zones.h"
#include "storage/resume_memoire.h"
#include "xharness/xcapture.h"

#include <X11/Xlib.h>

namespace {

class AffichageX : public StockageXTest {
 protected:
    void Defaire() override { SauvegardeFloppyEnCours = 0; }

    // An opaque pixel of an icon's file whose colour is far from the background: its place in
    // the icon and its colour.
    bool PixelOpaque(const tPNG& icone, int* px, int* py, uint32_t* rgb) {
        char chemin[256];
        CHEMIN_ICONE(&icone, chemin, sizeof chemin);
        cairo_surface_t* s = cairo_image_surface_create_from_png(host(chemin).c_str());
        bool trouve = false;
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(s);
            const uint32_t* d = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
            const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
            const int stride = cairo_image_surface_get_stride(s) / 4;
            for (int y = 0; y < h && !trouve; ++y)
                for (int x = 0; x < w && !trouve; ++x) {
                    const uint32_t p = d[y * stride + x];
                    if ((p >> 24) == 0xFF && !Proche(p & 0xFFFFFF, kFond, 60)) {
                        *px = x;
                        *py = y;
                        *rgb = p & 0xFFFFFF;
                        trouve = true;
                    }
                }
        }
        cairo_surface_destroy(s);
        return trouve;
    }

    // Every opaque pixel of an icon's file drawn at (x, y) shows its own colour on the screen:
    // nothing was drawn over the picture. The first pixel that differs is reported.
    bool IconeIntacte(const tPNG& icone, int x, int y, std::string* ecart) {
        char chemin[256];
        CHEMIN_ICONE(&icone, chemin, sizeof chemin);
        cairo_surface_t* s = cairo_image_surface_create_from_png(host(chemin).c_str());
        bool intacte = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
        if (intacte) {
            cairo_surface_flush(s);
            const uint32_t* d = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
            const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
            const int stride = cairo_image_surface_get_stride(s) / 4;
            for (int py = 0; py < h && intacte; ++py)
                for (int px = 0; px < w && intacte; ++px) {
                    const uint32_t p = d[py * stride + px];
                    if ((p >> 24) != 0xFF) continue;
                    const uint32_t vu = Ecran(x + px, y + py);
                    if (!Proche(vu, p & 0xFFFFFF, 8)) {
                        intacte = false;
                        char t[96];
                        std::snprintf(t, sizeof t, "(%d,%d) %06x instead of %06x", x + px, y + py, vu, p & 0xFFFFFF);
                        *ecart = t;
                    }
                }
        }
        cairo_surface_destroy(s);
        return intacte;
    }
};

TEST_F(AffichageX, RecordingOnTheKeyShowsTheKeyIconAtTheStatusRectangle) {
    RectStatus = {316, 0, 700, HautTouche, 0, cCoulFondStatus, cCoulFondStatus};
    Config.ModeFichier = 1;
    Config.AppelDriveRECTempsReel = 1;
    SauvegardeFloppyEnCours = 2;
    StatusFloppy = cStatusOK;
    std::snprintf(NomFichierCourant, sizeof NomFichierCourant, "TEST0001");
    int px = 0, py = 0;
    uint32_t couleur = 0;
    ASSERT_TRUE(PixelOpaque(XIconecle, &px, &py, &couleur));

    ContexteIHM.Contexte_Touche = cTch_GraphiqueTotal;
    AFF_STAT_FICHIER(0);
    EXPECT_TRUE(Proche(Ecran(RectStatus.X + px, RectStatus.Y + py), kFond)) << "nothing drawn";

    ContexteIHM.Contexte_Touche = cTch_Graphique;
    AFF_STAT_FICHIER(0);
    EXPECT_TRUE(Proche(Ecran(RectStatus.X + px, RectStatus.Y + py), couleur))
        << std::hex << Ecran(RectStatus.X + px, RectStatus.Y + py) << " vs " << couleur;

    // Without file mode the icon sits 30 pixels in and two text lines down.
    PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(FenetreTotal, cCairo_ZONE_GRAPHIQUE, kFond);
    AFFICH_IMAGE_ZONE(&FenetreTotal);
    Config.ModeFichier = 0;
    AFF_STAT_FICHIER(0);
    EXPECT_TRUE(Proche(Ecran(RectStatus.X + 30 + px, RectStatus.Y + 2 * HauteurCarac + py), couleur));
}

// A file recording waiting for its trigger: its two-line notice stands left of the warning
// picture at the status line's right end, whichever of its lines is the longer, in every language.
TEST_F(AffichageX, TheWaitingNoticeStaysLeftOfItsPictureInEveryLanguage) {
    Config.ModeAcqui = 0;
    Config.ModeFichier = 1;
    INIT_RECTANGLE_STATUS(1);
    ASSERT_EQ(RectStatus.X, 0);
    Config.AppelDriveRECTempsReel = 0;
    SauvegardeFloppyEnCours = 2;
    StatusFloppy = cStatusOK;
    ConfBase.AcquisTrans = cAcqTransAvantDecl;
    std::snprintf(NomFichierCourant, sizeof NomFichierCourant, "TEST0001");
    INIT_PNG(&XIconepetitattention);
    ASSERT_GT(XIconepetitattention.L, 0);
    const int xa = RectStatus.X + RectStatus.L - XIconepetitattention.L - 2;
    for (int langue = 0; langue < cNbLangue; ++langue) {
        SCOPED_TRACE(langue);
        ConfBase.Langue = static_cast<char>(langue);
        INIT_GLOBAL_UTF_8();
        PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(FenetreTotal, cCairo_ZONE_GRAPHIQUE, kFond);
        AFFICH_IMAGE_ZONE(&FenetreTotal);
        AFF_STAT_FICHIER(0);
        std::string ecart;
        EXPECT_TRUE(IconeIntacte(XIconepetitattention, xa, RectStatus.Y, &ecart))
            << "the notice runs over its picture: " << ecart;
    }
    ConfBase.Langue = 0;
    INIT_GLOBAL_UTF_8();
    ConfBase.AcquisTrans = cAcquisTransArret;
}

TEST_F(AffichageX, SummaryPanelIsFramedAtTheBottomAndWarnsWhenTheRateIsTooFast) {
    Config.ModeAcqui = 1;
    Config.ModeFichier = 1;
    Config.EchantREC = c10usec;
    VraiEchantRec = c10usec;
    ConfBase.TypeDisque = 1;
    for (int c = 0; c < 4; ++c) AJOUT_ONOFF(&Config.OnOffPap, c);
    int px = 0, py = 0;
    uint32_t couleur = 0;
    ASSERT_TRUE(PixelOpaque(XIconeattention, &px, &py, &couleur));
    INIT_PNG(&XIconeattention);
    ASSERT_GT(XIconeattention.L, 0);

    AFF_SUP_DECLEN_MIXTE();
    const int x0 = MaxEcranX / 4 - 5;
    const int h = 8 * HauteurCarac;
    const int y0 = MaxEcranY - h;
    EXPECT_EQ(Fenetre_Memoire.X, x0);
    EXPECT_EQ(Fenetre_Memoire.Y, y0);
    EXPECT_EQ(Fenetre_Memoire.X + Fenetre_Memoire.L, MaxEcranX);
    const uint32_t cadre = cCoulCentreTxtLigne & 0xFFFFFF;
    EXPECT_TRUE(Proche(Ecran(x0, y0 + h / 2), cadre)) << std::hex << Ecran(x0, y0 + h / 2);
    EXPECT_TRUE(Proche(Ecran(MaxEcranX - 1, y0 + h / 2), cadre));
    EXPECT_TRUE(Proche(Ecran(x0 + Fenetre_Memoire.L / 2, y0), cadre));
    EXPECT_TRUE(Proche(Ecran(x0 - 1, y0 + h / 2), kFond)) << "nothing left of the panel";
    EXPECT_TRUE(Proche(Ecran(x0 + 10, y0 - 1), kFond)) << "nothing above the panel";
    // Four channels at 10 us on the internal disk: the rate suits, no warning.
    const int xi = x0 + Fenetre_Memoire.L - 6 - XIconeattention.L;
    const int yi = y0 + h - 6 - XIconeattention.H;
    EXPECT_TRUE(Proche(Ecran(xi + px, yi + py), cCoulFondCentre & 0xFFFFFF));

    // Forty channels and the logic word at 10 us: too fast in file mode, the warning shows.
    for (int c = 0; c < 40; ++c) AJOUT_ONOFF(&Config.OnOffPap, c);
    Config.OnOffPap.VarVoieSup = 1;
    AFF_SUP_DECLEN_MIXTE();
    EXPECT_TRUE(Proche(Ecran(xi + px, yi + py), couleur))
        << std::hex << Ecran(xi + px, yi + py) << " vs " << couleur;
}

}  // namespace
