// The script editor on a private Xvfb, opened from the channel window of FA and driven by XTest
// presses and key taps through the main loop's input path: the page's zone and tool bar at
// their computed places, typing moved into the script by the periodic refresh, a touch placing
// the cursor, the function, channel, example and copy tools with their lists and
// confirmations, erase all, and leaving (scripts saved, the script built).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../../ui/x11/xvfb_dispatch_fixture.h"
#include "acquisition/board_tables.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/reticule.h"
#include "remote/var_itf.h"
#include "scripting/editeur.h"
#include "scripting/etat_scripts.h"
#include "scripting/moteur.h"
#include "scripting/services.h"
#include "settings/services.h"
#include "support/boards.h"
#include "support/xdisplay.h"
#include "ui/contexte_ihm.h"
#include "ui/fenetres.h"
#include "ui/liste_radio.h"
#include "ui/texte.h"
#include "xharness/xcapture.h"
#include "platform/calllog.h"
#include "xharness/xinput.h"

namespace {

bool Proche(uint32_t a, uint32_t b) {
    for (int k : {0, 8, 16}) {
        const int d = static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF);
        if (d < -1 || d > 1) return false;
    }
    return true;
}

class EditeurXvfb : public XvfbDispatchTest {
protected:
    void SetUp() override {
        XvfbDispatchTest::SetUp();
        ConfBase.Langue = 1;
        ConfBase.AcquisTrans = cAcquisTransArret;
        SetBoards({cCarteRapide, cCarteRapide});
        std::memset(Script, 0, sizeof Script);
        for (int c = 0; c < 96; ++c) {
            Config.RangVoie[c] = 10;
            Config.CoeffFoncA[c] = 1;
            Config.CoeffFoncD[c] = 1;
            Config.EpaisseurLCD[c] = 1;
            std::memset(Config.NomVoie[c], ' ', 26);
            MinVoie[c] = 0;
            MaxVoie[c] = c < 72 ? 65536.0f : 10.0f;
        }
        Nommer(0, "In1");
        Nommer(1, "In2");
        Nommer(2, "Temp 1");
        for (int k = 0; k < 24; ++k) {
            char n[8];
            std::snprintf(n, sizeof n, "F %c", 'A' + k);
            Nommer(72 + k, n);
        }
        Config.OnOffPap.ValiditeFonction = 1;
        Config.NombreFonctionsActives = 3;
        Config.ReticEcran.NombreDEcran = 1;
        ConfRetic = &Config.ReticEcran;
        for (int c = 0; c < 16; ++c) MOD_TOTAL_ENTREE(static_cast<char>(c));
        DernierScriptVisite = -1;
        Entree_Courante = 72;
        FENETRE_ENTREE();
        Pump(50);
        Presser("Modify");
        ASSERT_EQ(ContexteIHM.TypeIHM, cIHMScript);
    }
    void TearDown() override {
        xvfb_.SaveScreenIfFailed();
        mode_saisie_script = 0;
        DernierScriptVisite = -1;
        for (int i = 0; i < 24; ++i) {
            std::lock_guard<std::mutex> l(verrou);
            quit_moteur_script(static_cast<char>(i));
        }
        std::free(erreur_compilation);
        erreur_compilation = nullptr;
        ConfBase.AcquisTrans = cAcquisTransArret;
        SetBoards({});
        XvfbDispatchTest::TearDown();
    }
    static void Nommer(int ch, const char* nom) { std::memcpy(Config.NomVoie[ch], nom, std::strlen(nom)); }
    static std::string L(int slot, int l) { return Script[slot][l]; }
    static void Ecrire(int slot, const char* ligne0) {
        std::memset(Script[slot], 0, sizeof Script[slot]);
        std::snprintf(Script[slot][0], 200, "%s", ligne0);
    }

    // A press at (x, y); waits until the dispatch took it (a control or a list closing).
    void Clic(int x, int y) {
        OnVientDappuyerSurLeControle = cAucunControle;
        ClearCalls();
        ASSERT_TRUE(xh::Click(Injector(), x, y));
        for (int i = 0; i < 400 && OnVientDappuyerSurLeControle == cAucunControle &&
                        CallCount("TESTER_CONTROLE_RADIO") == 0;
             ++i)
            Pump(25);
        Pump(25);
    }
    const tControle* Controle(const std::string& libelle) {
        for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
            if (libelle == TAB_CONTROLE.Controle[i].Message1) return &TAB_CONTROLE.Controle[i];
        return nullptr;
    }
    void Presser(const std::string& libelle) {
        const tControle* c = Controle(libelle);
        ASSERT_NE(c, nullptr) << libelle;
        Clic(c->Rect.X + c->Rect.L / 2, c->Rect.Y + c->Rect.H / 2);
    }
    // Tool k of the bar (0 functions .. 5 quit) at its computed place.
    void Outil(int k) {
        const int l = RecOutils.L / 6;
        Clic(RecOutils.X + k * l + l / 2, RecOutils.Y + RecOutils.H / 2);
    }
    // Item i of the open list.
    void Choisir(int i) {
        ASSERT_EQ(ContexteIHM.ControleRadio, cControleListe);
        ASSERT_EQ(ContexteIHM.TypeIHM, cIHM_Script_Radio);
        const tRectangle& a = RadioRectInterne;
        Clic(a.X + a.L / 2, a.Y + i * HautPoliceRadio + HautPoliceRadio / 2);
    }
    // The periodic refresh of the page, as the periodic display runs it.
    void Rafraichir() {
        Pump(25);
        AFF_SCRIPT_CYCLIQUE();
    }
    uint32_t Pixel(int x, int y) {
        std::vector<uint32_t> p;
        XSync(DisplayX11, False);
        EXPECT_TRUE(xh::ReadRegion(Injector(), x, y, 1, 1, &p));
        return p.empty() ? 0 : p[0] & 0xFFFFFF;
    }
    void Taper(const std::string& t) {
        // One key at a time: the input path takes one key per pass.
        for (size_t k = 0; k < t.size(); ++k) {
            ASSERT_TRUE(xh::TypeText(Injector(), t.substr(k, 1)));
            for (int i = 0; i < 400 && strnlen(BufferNom, sizeof BufferNom) <= k; ++i) Pump(25);
        }
        ASSERT_EQ(std::string(BufferNom), t);
        Rafraichir();
    }
};

TEST_F(EditeurXvfb, PageTypingTouchAndFunctionAndChannelTools) {
    xvfb_.SaveScreen("editor");
    EXPECT_EQ(mode_saisie_script, 1);
    EXPECT_EQ(DernierScriptVisite, 0);
    const int h = HauteurPolice(cPoliceCurseur);
    const tRectangle z = Rec_Saisie;
    EXPECT_EQ(z.X, MaxEcranX / 4 - 5 + 3 * h);
    EXPECT_EQ(z.H, 25 * h);
    // Zone background, a tool button's face (between icon and label... its right end), and the
    // black column of the line numbers.
    EXPECT_TRUE(Proche(Pixel(z.X + z.L - 3, z.Y + 2 * h * 11 + 2), 0xFAFEE4));
    EXPECT_TRUE(Proche(Pixel(RecOutils.X + RecOutils.L / 6 - 5, RecOutils.Y + 2), 0xDCDCDC));
    EXPECT_TRUE(Proche(Pixel(z.X - 2 * h + 1, z.Y + 1), 0x000000));

    // Typed keys wait in the buffer until the refresh moves them into line 0.
    Taper("x=2;");
    EXPECT_EQ(L(0, 0), "x=2;");
    EXPECT_EQ(colonne_active, 4);
    // The cursor is drawn at the end of the text, one pixel wide.
    EXPECT_EQ(PositionCurseurX, z.X + LARGEUR_LIGNE(0));

    // A touch on line 2 far right puts the cursor at that line's end (an empty line).
    Clic(z.X + z.L - 10, z.Y + 2 * (2 * h) + h);
    EXPECT_EQ(ligne_active, 2);
    EXPECT_EQ(colonne_active, 0);
    // A touch inside "x=2;" on line 0: before the character under the pointer.
    Clic(z.X + LargeurCaractereScript('x') + 1, z.Y + h);
    EXPECT_EQ(ligne_active, 0);
    EXPECT_EQ(colonne_active, 1);

    // Functions list: "function" puts "function=;" with the cursor before ";".
    Clic(z.X + z.L - 10, z.Y + 2 * (2 * h) + h);
    Outil(0);
    Choisir(1);
    EXPECT_EQ(ContexteIHM.TypeIHM, cIHMScript);
    Rafraichir();
    EXPECT_EQ(L(0, 2), "function=;");
    EXPECT_EQ(colonne_active, 9);
    // "sqrt" (item 11) inserts "sqrt()" with the cursor between the parentheses.
    Outil(0);
    Choisir(11);
    Rafraichir();
    EXPECT_EQ(L(0, 2), "function=sqrt();");
    EXPECT_EQ(colonne_active, 14);
    // Channels list: the quoted name goes in at the cursor; choosing again inside it replaces it.
    Outil(1);
    Choisir(2);
    Rafraichir();
    EXPECT_EQ(L(0, 2), "function=sqrt('Temp 1');");
    colonne_active = 17;   // inside 'Temp 1'
    Outil(1);
    Choisir(1);
    Rafraichir();
    EXPECT_EQ(L(0, 2), "function=sqrt('In2');");
    // The cancel entry of the function list changes nothing.
    Outil(0);
    Choisir(0);
    Rafraichir();
    EXPECT_EQ(L(0, 2), "function=sqrt('In2');");
    EXPECT_EQ(std::string(BufferNom), "");
    // The screen capture closes an open list as if nothing was chosen.
    Outil(1);
    ASSERT_EQ(ContexteIHM.ControleRadio, cControleListe);
    FERMER_LISTE_RADIO_SCRIPT();
    EXPECT_EQ(ContexteIHM.ControleRadio, cSansControle);
    EXPECT_EQ(Mess_Radio, nullptr);
    EXPECT_EQ(ContexteIHM.TypeIHM, cIHMScript);
    Rafraichir();
    EXPECT_EQ(L(0, 2), "function=sqrt('In2');");
}

TEST_F(EditeurXvfb, ExamplesEraseCopyAndQuit) {
    // Examples: "Conditions" after its confirmation replaces the whole script.
    Ecrire(0, "function=1;");
    Outil(4);
    Choisir(4);
    ASSERT_NE(Controle("Validate"), nullptr);
    Presser("Validate");
    EXPECT_EQ(L(0, 0), "/*This is the syntax of a comment*/");
    EXPECT_EQ(L(0, 1), "var Diff = 'In1' - 2.5 ; ");
    EXPECT_EQ(L(0, 2), "if( Diff>0 ) {");
    EXPECT_EQ(L(0, 5), "   function=0; }");
    EXPECT_EQ(ContexteIHM.TypeIHM, cIHMScript);

    // Copy to FC: the script, the range and the unit go over and FC is built.
    Config.RangVoie[72] = 7.5f;
    std::memcpy(Config.UnitFonc[72], "Volt  ", 6);
    Outil(2);
    Choisir(2);   // "Annulation", FB, FC
    ASSERT_NE(Controle("Validate"), nullptr);
    Presser("Validate");
    for (int l = 0; l < 12; ++l) EXPECT_EQ(L(2, l), L(0, l)) << l;
    EXPECT_EQ(Config.RangVoie[74], 7.5f);
    EXPECT_EQ(std::string(Config.UnitFonc[74], 6), "Volt  ");
    EXPECT_EQ(EtatScript[2], 1);
    EXPECT_EQ(ContexteIHM.TypeIHM, cIHMScript);

    // Erase all: "Cancel" keeps the script, "Validate" clears it.
    Outil(3);
    Presser("Cancel");
    EXPECT_EQ(L(0, 2), "if( Diff>0 ) {");
    Outil(3);
    Presser("Validate");
    for (int l = 0; l < 12; ++l) EXPECT_EQ(L(0, l), "") << l;

    // Leaving: the scripts are saved and FA built from its script.
    Ecrire(0, "function='In1'*2;");
    Outil(5);
    EXPECT_EQ(mode_saisie_script, 0);
    std::ifstream f(root() + "/root/vkr7395/scripts.sc", std::ios::binary);
    ASSERT_TRUE(f.good());
    const std::string contenu((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(contenu.find("function='In1'*2;"), std::string::npos);
    EXPECT_EQ(EtatScript[0], 1);
    EXPECT_NE(ContexteIHM.TypeIHM, cIHMScript);
}

}  // namespace
