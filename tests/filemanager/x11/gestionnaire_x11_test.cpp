// The file manager and the text viewer drawn on a real X server (Xvfb), checked at computed
// coordinates: the load page's window, rows and selection, the pointer on the list (select,
// double click into a folder), the scroll bar from a page of entries; the text page's number
// column and its scroll bar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/boucle.h"
#include "storage/x11/stockage_x_fixture.h"
#include "core/option_vars.h"
#include "display/scroll.h"
#include "filemanager/dialogues_fichier.h"
#include "filemanager/gestionnaire.h"
#include "filemanager/liste_fichiers.h"
#include "storage/poubelle.h"
#include "storage/services.h"
#include "filemanager/visionneuse.h"
#include "support/assets.h"
#include "support/xdisplay.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/texte.h"
#include "ui/zones.h"
#include "xharness/xcapture.h"

#include <X11/Xlib.h>

namespace fs = std::filesystem;

namespace {

class GestionnaireX : public StockageXTest {
 protected:
    void SetUp() override {
        StockageXTest::SetUp();
        fs::create_directories(host("/var/ftp/HD"));
        std::snprintf(ConfBase.DirectoryCNF, sizeof ConfBase.DirectoryCNF, "/");
        std::snprintf(M_Corbeille, sizeof M_Corbeille, "/var/ftp/HD/.Trash");
        Doubleclick = 0;
    }
    void AvantEcran() override {
        DisqueSpacieux();
        SetSyncEnabled(false);
    }
    void Defaire() override {
        INIT_TABLEAU_DE_FICHIER();
        FERM_FIC_TEXT();
        SetSyncEnabled(true);
    }
    void Fichier(const std::string& sys, const std::string& data = "x") {
        fs::create_directories(fs::path(host(sys.c_str())).parent_path());
        ASSERT_TRUE(WriteHostFile(host(sys.c_str()), data));
    }
    // Middle of a list row, on the right half where folder rows draw nothing.
    int RangY(int r) const { return FenetreFichierInterne.Y + r * HautCaracFichier + HautCaracFichier / 2; }
    int VideX() const { return FenetreFichierInterne.X + FenetreFichierInterne.L * 3 / 4; }
    void Toucher(int r) {
        PositionSourisX = static_cast<int16_t>(FenetreFichierInterne.X + 100);
        PositionSourisY = static_cast<int16_t>(RangY(r));
        SOURIS_FICHIER();
    }
};

TEST_F(GestionnaireX, LoadPageRowsSelectionAndFolderByDoubleClick) {
    fs::create_directories(host("/var/ftp/HD/essais"));
    fs::create_directories(host("/var/ftp/HD/zz"));
    Fichier("/var/ftp/HD/a.cnf");
    Fichier("/var/ftp/HD/b.rec");
    CHOIX_RECUP_CONFIG();
    EXPECT_EQ(FenetreFichier.X, 1280 / 4 - 5);
    EXPECT_EQ(NbFichierAfficherTotal, 24);
    EXPECT_EQ(NombreFichierTotal, 5);
    // Row 0 ("..") selected: colours exchanged; row 1 grey; row 2 the list's white.
    EXPECT_TRUE(Proche(Ecran(VideX(), RangY(0)), 0x000000)) << std::hex << Ecran(VideX(), RangY(0));
    EXPECT_TRUE(Proche(Ecran(VideX(), RangY(1)), 0xF0F0F0)) << std::hex << Ecran(VideX(), RangY(1));
    EXPECT_TRUE(Proche(Ecran(VideX(), RangY(2)), 0xFFFFFF)) << std::hex << Ecran(VideX(), RangY(2));
    // Rows past the table are cleared; no scroll bar under a page of entries.
    EXPECT_TRUE(Proche(Ecran(VideX(), RangY(12)), 0xFFFFFF));
    const int xBarre = FenetreFichierInterne.X + FenetreFichierInterne.L + 18;
    EXPECT_TRUE(Proche(Ecran(xBarre, RangY(10)), 0xE6E6E6)) << std::hex << Ecran(xBarre, RangY(10));

    // A press on row 1 selects it (drawn inverted), a second press with a double click enters it.
    Toucher(1);
    EXPECT_TRUE(Proche(Ecran(VideX(), RangY(1)), 0x000000));
    EXPECT_TRUE(Proche(Ecran(VideX(), RangY(0)), 0xFFFFFF));
    Doubleclick = 1;
    Toucher(1);
    Doubleclick = 0;
    EXPECT_STREQ(ConfBase.DirectoryCNF, "/essais/");
    EXPECT_EQ(NombreFichierTotal, 1);
}

// The list opened over a page that left a black text background (the chart's values): the
// header's folder caption and free space are drawn on the frame's light colour at once.
TEST_F(GestionnaireX, TheHeaderIgnoresTheTextBackgroundThePageBelowLeft) {
    Fichier("/var/ftp/HD/a.rec");
    CoulFond = 0x000000;
    TexteSansFond = 0;
    APPEL_FICHIER_REC();
    ASSERT_GT(FenetreFichierInterne.L, 0);
    const int h = HautCaracFichier;
    const int x0 = FenetreFichierInterne.X + 2 * h, x1 = FenetreFichierInterne.X + FenetreFichierInterne.L - 4;
    const int y0 = FenetreFichier.Y + h / 2 + 2, y1 = FenetreFichier.Y + h / 2 + h - 2;
    XSync(DisplayX11, False);
    std::vector<uint32_t> px;
    ASSERT_TRUE(xh::ReadRegion(xvfb_.Injector(), x0, y0, x1 - x0, y1 - y0, &px));
    int noirs = 0;
    for (uint32_t p : px) noirs += (p & 0xFFFFFF) < 0x202020 ? 1 : 0;
    EXPECT_LT(noirs * 3, static_cast<int>(px.size())) << noirs << " of " << px.size() << " pixels black";
}

TEST_F(GestionnaireX, ScrollBarFromAPageOfEntries) {
    for (int i = 0; i < 23; ++i) Fichier("/var/ftp/HD/f" + std::to_string(100 + i) + ".cnf");
    CHOIX_RECUP_CONFIG();
    ASSERT_EQ(NombreFichierTotal, 24);
    const int xBarre = FenetreFichierInterne.X + FenetreFichierInterne.L + 18;
    EXPECT_FALSE(Proche(Ecran(xBarre, RangY(10)), 0xE6E6E6, 2)) << std::hex << Ecran(xBarre, RangY(10));
}

TEST_F(GestionnaireX, TextPageNumbersLinesInAWhiteColumnAndScrollsLongFiles) {
    Fichier("/var/ftp/HD/cinq.txt", "one\r\ntwo\tcol2\tcol3\r\n" + std::string(2000, 'w') + "\r\nfour\r\nfive\r\n");
    LIRE_FICHIER_TEXTE("/var/ftp/HD/cinq.txt");
    EXPECT_EQ(ContexteIHM.TypeIHM, cIHM_TEXTE);
    EXPECT_EQ(NombreDeLigneTXT, 5);
    const int H = HauteurCarac;  // the page font was put back: recompute from the page
    (void)H;
    const tRectangle& in = Fenetre_PAGE_Interne;
    const int yVide = in.Y + in.H - 40;  // below the five lines
    EXPECT_TRUE(Proche(Ecran(in.X + 4, yVide), 0xFFFFFF)) << std::hex << Ecran(in.X + 4, yVide);
    EXPECT_TRUE(Proche(Ecran(in.X + in.L / 2, yVide), 0xFAFAFA)) << std::hex << Ecran(in.X + in.L / 2, yVide);
    // No scroll bar: the inner window reaches the page's right edge.
    EXPECT_EQ(in.L, Fenetre_PAGE.L);

    std::string longue;
    for (int i = 0; i < 200; ++i) longue += "line " + std::to_string(i) + "\n";
    Fichier("/var/ftp/HD/long.txt", longue);
    LIRE_FICHIER_TEXTE("/var/ftp/HD/long.txt");
    EXPECT_LT(Fenetre_PAGE_Interne.L, Fenetre_PAGE.L);
    const int xBarre = Fenetre_PAGE_Interne.X + Fenetre_PAGE_Interne.L + 4;
    EXPECT_FALSE(Proche(Ecran(xBarre, Fenetre_PAGE_Interne.Y + Fenetre_PAGE_Interne.H / 2), 0xFAFAFA, 2));

    Fichier("/var/ftp/HD/vide.txt", "");
    EFFACER_MESSAGES_RETOUR();
    LIRE_FICHIER_TEXTE("/var/ftp/HD/vide.txt");
    EXPECT_STREQ(DERNIER_MESSAGE_RETOUR(), "Not possible");
}

}  // namespace
