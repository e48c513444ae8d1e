// Windows of recordings and annotations on a real X server (Xvfb), checked at computed
// coordinates: the annotation tab built in a test window with its text typed on the on-screen
// keyboard (cut at 119 characters and trimmed), its slot and height steps; the summary window
// of a secured recording, and over the file page of a form open on the graph.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "stockage_x_fixture.h"
#include "app/boucle.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/options.h"
#include "acquisition/board_tables.h"
#include "display/scroll.h"
#include "storage/annotations.h"
#include "storage/entete.h"
#include "filemanager/form_annot.h"
#include "storage/lecture_rec.h"
#include "storage/sauve_memoire.h"
#include "support/assets.h"
#include "support/boards.h"
#include "support/xdisplay.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/contexte_graphique.h"
#include "ui/controles.h"
#include "ui/menu_fi.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/touche.h"
#include "ui/zones.h"
#include "xharness/xcapture.h"

#include <X11/Xlib.h>

namespace {

class EnregX : public StockageXTest {
 protected:
    void SetUp() override {
        StockageXTest::SetUp();
        NumeroChoixAnnotation = 0;
    }
    void Defaire() override {
        ValiditeFenetreGlobal = 0;
        EFFACER_CLAVIER();
    }
    // Presses the middle of the first control of a table whose callback or key code matches.
    static bool Presser(const tTABControle& t, void (*f)(), int code = -1) {
        for (int i = 0; i < t.CompteurControle; ++i) {
            const tControle& c = t.Controle[i];
            if ((f != nullptr && c.Appuie == f) || (code >= 0 && c.ValeurMax == code)) {
                PositionSourisX = static_cast<int16_t>(c.Rect.X + c.Rect.L / 2);
                PositionSourisY = static_cast<int16_t>(c.Rect.Y + c.Rect.H / 2);
                return true;
            }
        }
        return false;
    }
    static bool PresserLabel(const tTABControle& t, const char* label) {
        for (int i = 0; i < t.CompteurControle; ++i) {
            const tControle& c = t.Controle[i];
            if (std::strcmp(c.Message1, label) == 0) {
                PositionSourisX = static_cast<int16_t>(c.Rect.X + c.Rect.L / 2);
                PositionSourisY = static_cast<int16_t>(c.Rect.Y + c.Rect.H / 2);
                return true;
            }
        }
        return false;
    }
    // A left press at the pointer through the input dispatch, as the main loop runs it.
    static void Cliquer() {
        Info_Touche = 1001;   // the left button's program key code
        Action_Faite = 0;
        ContexteIHM.Auto_Repeat = 0;
        GERE_TOUCHE();
    }
    // A recording of channels 1 and 6, 1234 samples each, secured, at `nom` on the internal disk.
    static void EcrireEnregistrement(const char* nom) {
        std::snprintf(TexteNomAppareil, sizeof TexteNomAppareil, "VKR7395");
        AJOUT_ONOFF(&Config.OnOffPap, 0);
        AJOUT_ONOFF(&Config.OnOffPap, 5);
        SAUVE_ENTETE();
        std::vector<char> buf(cTailleMaxEntete);
        const int32_t l = CALCUL_ENTETE_TOTAL(buf.data(), 0, 0);
        std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "%s", nom);
        ASSERT_EQ(creatnew_Floppy(NomFichierCourantAvecDrive, 0, &FichierREC), 0);
        StatusFloppy = cStatusOK;
        ASSERT_EQ(ECRIRE_FLOPPY(buf.data(), l), l);
        std::vector<uint16_t> mots(2 * 1234, 7);
        ASSERT_EQ(ECRIRE_FLOPPY(mots.data(), static_cast<long>(2 * mots.size())),
                  static_cast<int64_t>(2 * mots.size()));
        ASSERT_EQ(CHANGER_CRYPTAGE(), 0);
        StatusFloppy = 0;
    }
};

// The save dialog's information panel with three boards, function and logic channels: eight
// text lines and its frame's three, the channel list ending above the row count.
TEST_F(EnregX, SavePanelIsTallEnoughForThreeBoardsFunctionsAndLogic) {
    SetBoards({cCarteRapide, cCarteRapide, cCarteRapide});
    std::memset(&Config.OnOffPap, 0, sizeof Config.OnOffPap);
    for (int c = 0; c < 18; ++c) AJOUT_ONOFF(&Config.OnOffPap, c);
    Config.NombreFonctionsActives = 8;
    for (int c = 72; c < 80; ++c) AJOUT_ONOFF(&Config.OnOffPap, c);
    Config.OnOffPap.ValiditeFonction = 1;
    Config.OnOffPap.VarVoieSup = 1;
    Config.OnOffPap.Nb_Voie_logique = 16;
    ContexteGraphique.TypeGraphe = cGrapheNormal;
    ASSERT_EQ(PANNEAU_SAUVEGARDE(0).NbLignes, 8);
    AFF_FILE_SAUVEGARDE(0);
    xvfb_.SaveScreen("save-panel");
    const int H = HauteurCarac;
    const int x = MaxEcranX / 4, y = FinStatusY + H;
    const int l = cDebToucheMenu - x - H, h = 11 * H;
    const uint32_t fond = COULEUR_FOND_MESSAGE() & 0xFFFFFF;
    for (int yy = y + H; yy < y + h - H; yy += 3) EXPECT_TRUE(Proche(Ecran(x + l - 4, yy), fond)) << yy;
    EXPECT_FALSE(Proche(Ecran(x + l - 4, y + h + 3), fond)) << "the panel runs past its eleven lines";
    // The text line above the row count is clear of the list.
    for (int xx = x + H / 2; xx < x + l - H; ++xx)
        ASSERT_TRUE(Proche(Ecran(xx, y + h - 2 * H - 1), fond)) << "the list runs into the row count at " << xx;
    SetBoards({});
}

TEST_F(EnregX, AnnotationTabTakesItsTextFromTheKeyboard) {
    Config.CoulFondLCD = 0x000000;
    RectFormAnnot = {400, 100, 600, 560, 0, 0, 0};
    FORM_ANNOT_SEULE();
    // The tab's area is painted in the form colour, nothing outside it.
    EXPECT_TRUE(Proche(Ecran(RectFormAnnot.X + 3, RectFormAnnot.Y + RectFormAnnot.H - 3), cCoulFondCentre & 0xFFFFFF))
        << std::hex << Ecran(RectFormAnnot.X + 3, RectFormAnnot.Y + RectFormAnnot.H - 3);
    EXPECT_TRUE(Proche(Ecran(RectFormAnnot.X - 2, RectFormAnnot.Y + 10), kFond));

    // The keyboard button opens the on-screen keyboard on the slot's text.
    ASSERT_TRUE(Presser(TAB_CONTROLE, MOD_ANNOTATION_NEW));
    Cliquer();
    EXPECT_EQ(LongBufferNom, cLongAnnot);
    EXPECT_STREQ(MessageExplicatifTexte, "120 characters maximum");
    ASSERT_GT(TAB_CLAVIER_CONTROLE.CompteurControle, 0);
    // Three blanks, then 'a' up to the field's end: 120 characters.
    for (int i = 0; i < cLongAnnot; ++i) {
        ASSERT_TRUE(Presser(TAB_CLAVIER_CONTROLE, nullptr, i < 3 ? ' ' : 'a')) << i;
        Cliquer();
    }
    ASSERT_TRUE(PresserLabel(TAB_CONTROLE, "Validate"));
    Cliquer();
    EXPECT_EQ(std::string(Config.Tab_Annot[0].MessageAnnot), std::string(116, 'a'))
        << "cut at 119 characters, blanks removed at both ends";
    // The form is built again with the slot's text drawn in its colour.
    EXPECT_TRUE(Presser(TAB_CONTROLE, MOD_ANNOTATION_NEW));
}

TEST_F(EnregX, SlotAndHeightSteps) {
    RectFormAnnot = {400, 100, 600, 560, 0, 0, 0};
    const struct {
        int slot, pas, attendu;
    } slots[] = {{0, -1, 4}, {4, 1, 4}, {2, 1, 3}, {1, -1, 0}};
    for (const auto& c : slots) {
        NumeroChoixAnnotation = static_cast<char>(c.slot);
        VariableIncDec = static_cast<signed char>(c.pas);
        MOD_CHANGE_ANNOT();
        EXPECT_EQ(NumeroChoixAnnotation, c.attendu) << c.slot << " " << c.pas;
    }
    NumeroChoixAnnotation = 1;
    const struct {
        int avant, pas, apres;
    } hauteurs[] = {{2, -1, 2}, {3, -1, 2}, {100, 1, 100}, {50, 1, 51}, {0, 1, 2}};
    for (const auto& c : hauteurs) {
        Config.Tab_Annot[1].Hauteur = static_cast<uint8_t>(c.avant);
        VariableIncDec = static_cast<signed char>(c.pas);
        MOD_HAUTEUR_ANNOT();
        EXPECT_EQ(Config.Tab_Annot[1].Hauteur, c.apres) << c.avant << " " << c.pas;
    }
    EXPECT_EQ(ContexteIHM.Auto_Repeat, 1);
    // The height field shows only for a horizontal label.
    Config.Tab_Annot[1].Vertical = 1;
    FORM_ANNOT_SEULE();
    EXPECT_FALSE(Presser(TAB_CONTROLE, MOD_HAUTEUR_ANNOT));
    MOD_ANNOT_HORIZONTAL();
    EXPECT_EQ(Config.Tab_Annot[1].Vertical, 0);
    EXPECT_TRUE(Presser(TAB_CONTROLE, MOD_HAUTEUR_ANNOT));
}

TEST_F(EnregX, SummaryWindowOfASecuredRecording) {
    EcrireEnregistrement("/var/ftp/HD/SUMMARY1.rec");
    if (HasFatalFailure()) return;

    RECUP_MEM_EXTERNE();
    ASSERT_EQ(StatusFloppy, 0);
    ASSERT_EQ(NbLignesRecap, 4);
    EXPECT_STREQ(LignesRecap[0], "Saved channels:");
    EXPECT_STREQ(LignesRecap[1], "1234 sample/channel");
    EXPECT_STREQ(LignesRecap[2], "File: SUMMARY1.rec");
    EXPECT_STREQ(LignesRecap[3], "File: secure");
    EXPECT_EQ(ContexteIHM.Contexte_Touche, cFenetreUnique);
    // The window: from a quarter of the width + 18, four text lines below the status bar, to 39
    // pixels before the soft keys.
    const int x0 = MaxEcranX / 4 + 18;
    const int y0 = FinStatusY + 4 * HauteurCarac;
    const int x1 = cDebToucheMenu - 39;
    const int y1 = y0 + 17 * HauteurCarac;
    const uint32_t fond = cCoulFondCentre & 0xFFFFFF;
    EXPECT_TRUE(Proche(Ecran(x0 + HauteurCarac, y1 - HauteurCarac / 3), fond)) << std::hex << Ecran(x0 + HauteurCarac, y1 - HauteurCarac / 3);
    EXPECT_TRUE(Proche(Ecran(x1 - HauteurCarac, y0 + 3), fond));
    EXPECT_TRUE(Proche(Ecran(x0 - 3, y0 + 40), kFond)) << "nothing left of the window";
    EXPECT_TRUE(Proche(Ecran(x1 + 3, y0 + 40), kFond)) << "nothing right of the window";
    // Its three controls: "Recover setup", Abort, Confirm.
    EXPECT_TRUE(Presser(TAB_CONTROLE, RECUP_SETUPFILE));
    EXPECT_TRUE(Presser(TAB_CONTROLE, LANCER_RECUP_MEM_EXTERNE));
    ConfBase.RecupSetupRec = 0;
    RECUP_SETUPFILE();
    EXPECT_EQ(ConfBase.RecupSetupRec, 1);
    EXPECT_EQ(SavRecupSetupRec, 1);
    ConfBase.RecupSetupRec = 0;
}

// Opened from the file page of a form open on the graph: the page lies in the form zone, which
// every presentation blends over the composed image while the form is open. The summary is on
// the screen over the page, and stays there when the graph is presented again.
TEST_F(EnregX, SummaryOverTheFilePageOfAFormOnTheGraph) {
    EcrireEnregistrement("/var/ftp/HD/SUMMARY2.rec");
    if (HasFatalFailure()) return;
    constexpr uint32_t kPage = 0xC0C0A0;
    FenetreGlobal = {static_cast<short>(MaxEcranX / 4 - 5), HautTouche,
                     static_cast<short>(MaxEcranX - MaxEcranX / 4 + 5),
                     static_cast<short>(MaxEcranY - HautTouche), 0, 0, 0};
    PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(FenetreGlobal, cCairo_ZONE_FORME, kPage);
    ValiditeFenetreGlobal = 1;
    TransparenceFormeInterne = 1.0f;
    COPY_ZONE_GRAPHIQUE(FenetreGlobal, cCairo_ZONE_FORME, cCairo_0);
    const int x0 = MaxEcranX / 4 + 18;
    const int y0 = FinStatusY + 4 * HauteurCarac;
    ASSERT_TRUE(Proche(Ecran(x0 + 40, y0 + 3 * HauteurCarac / 2 + 40), kPage)) << "no file page";

    RECUP_MEM_EXTERNE();
    ASSERT_EQ(NbLignesRecap, 4);
    const uint32_t fond = cCoulFondCentre & 0xFFFFFF;
    // Inside the window, below its channel list and away from its texts and controls.
    const int xf = cDebToucheMenu - 39 - HauteurCarac, yf = y0 + 3;
    EXPECT_TRUE(Proche(Ecran(xf, yf), fond)) << std::hex << Ecran(xf, yf);
    EXPECT_TRUE(Proche(Ecran(x0 - 3, yf), kPage)) << "the page beside the window";
    AFFICH_IMAGE_ZONE(&FenetreTotal);
    EXPECT_TRUE(Proche(Ecran(xf, yf), fond)) << "the graph presented again: " << std::hex << Ecran(xf, yf);
}

}  // namespace
