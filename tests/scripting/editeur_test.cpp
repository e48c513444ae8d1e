// Script editor text model with injected character widths (10 px each, a 200 px zone, so a
// line holds 19 characters): typing and carrying, moves, new lines, deletions, quoted names,
// renaming and leaving the editor.
#include <cstring>
#include <fstream>

#include "platform/calllog.h"
#include "remote/var_itf.h"
#include "script_fixture.h"
#include "scripting/editeur.h"
#include "scripting/services.h"
#include "settings/services.h"
#include "ui/fenetres.h"
#include "ui/liste_radio.h"
#include "ui/message_text.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"

namespace {

int Dix(char) { return 10; }

class EditeurTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        LargeurCaractereScript = Dix;
        LargeurZoneScript = 200;
        LongCarMax = 10;
        Entree_Courante = 72;
        ligne_active = 0;
        colonne_active = 0;
        std::memset(BufferNom, 0, sizeof BufferNom);
        CurseurNom = 0;
    }
    void TearDown() override {
        Entree_Courante = 0;
        ScriptTest::TearDown();
    }
    static void Taper(const char* t) {
        std::snprintf(BufferNom, sizeof BufferNom, "%s", t);
        TRANSVASE_BUFFER();
    }
    static std::string L(int l) { return Script[0][l]; }
};

TEST_F(EditeurTest, TypingPastAFullLineCarriesOnAndTheLastLineDropsTheRest) {
    Taper("abcdefghijklmnopqrsTUV");
    EXPECT_EQ(L(0), "abcdefghijklmnopqrs");
    EXPECT_EQ(L(1), "TUV");
    EXPECT_EQ(ligne_active, 1);
    EXPECT_EQ(colonne_active, 3);
    ligne_active = 11;
    colonne_active = 0;
    Taper("0123456789012345678XYZ");
    EXPECT_EQ(L(11), "0123456789012345678");
    EXPECT_EQ(ligne_active, 11);
}

TEST_F(EditeurTest, UpAndDownWrapBetweenTheFirstAndLastLines) {
    Ecrire(0, {"first", "", "", "", "", "", "", "", "", "", "", "the last"});
    ligne_active = 11;
    colonne_active = 2;
    MOV_DOWN();
    EXPECT_EQ(ligne_active, 0);
    EXPECT_EQ(colonne_active, 5);
    MOV_UP();
    EXPECT_EQ(ligne_active, 11);
    EXPECT_EQ(colonne_active, 8);
    // Between other lines the cursor keeps its x, or goes to the end of a shorter line.
    Ecrire(0, {"0123456789", "0123", "0123456789"});
    ligne_active = 0;
    colonne_active = 7;
    MOV_DOWN();
    EXPECT_EQ(colonne_active, 4);
    MOV_DOWN();
    EXPECT_EQ(colonne_active, 4);
}

TEST_F(EditeurTest, NewLines) {
    Ecrire(0, {"l0", "l1", "l2", "abcdef", "l4", "l5", "l6", "l7", "l8", "l9", "ten", "eleven"});
    // On the last line nothing happens.
    ligne_active = 11;
    colonne_active = 2;
    SAUT_LIGNE();
    EXPECT_EQ(ligne_active, 11);
    EXPECT_EQ(L(11), "eleven");
    // In the middle of line 3: the rest opens line 4, lines below move down, 10 and 11 join.
    ligne_active = 3;
    colonne_active = 3;
    SAUT_LIGNE();
    const char* attendu[12] = {"l0", "l1", "l2", "abc", "def", "l4", "l5", "l6", "l7", "l8", "l9", "teneleven"};
    for (int l = 0; l < 12; ++l) EXPECT_EQ(L(l), attendu[l]) << l;
    EXPECT_EQ(ligne_active, 4);
    EXPECT_EQ(colonne_active, 0);
    // When lines 10 and 11 do not fit together the text stays; the cursor moves on.
    Ecrire(0, {"abcdef", "", "", "", "", "", "", "", "", "", "0123456789", "0123456789"});
    ligne_active = 0;
    colonne_active = 3;
    SAUT_LIGNE();
    EXPECT_EQ(L(0), "abcdef");
    EXPECT_EQ(ligne_active, 1);
}

TEST_F(EditeurTest, BackspaceAtALineStartJoinsOnlyWhenBothFit) {
    Ecrire(0, {"", "", "", "", "short", "tail", "next"});
    ligne_active = 5;
    colonne_active = 0;
    SUPPR_CARAC();
    EXPECT_EQ(L(4), "shorttail");
    EXPECT_EQ(L(5), "next");
    EXPECT_EQ(ligne_active, 4);
    EXPECT_EQ(colonne_active, 5);
    Ecrire(0, {"", "", "", "", "0123456789abc", "0123456789"});
    ligne_active = 5;
    colonne_active = 0;
    SUPPR_CARAC();
    EXPECT_EQ(L(4), "0123456789abc");
    EXPECT_EQ(L(5), "0123456789");
    EXPECT_EQ(ligne_active, 5);
    // Inside a line the character before the cursor goes.
    colonne_active = 3;
    SUPPR_CARAC();
    EXPECT_EQ(L(5), "013456789");
}

TEST_F(EditeurTest, QuotedNamesAreReplacedAndRenamed) {
    Ecrire(0, {"function='Old'*2;"});
    ligne_active = 0;
    colonne_active = 11;   // inside 'Old'
    ASSERT_TRUE(DANS_SIMPLE_QUOTE());
    AFFICHE_VOIE_RETOUR_CANAL(1);   // In2
    EXPECT_EQ(L(0), "function='In2'*2;");
    // Outside quotes the quoted name goes into the keyboard buffer.
    colonne_active = 0;
    AFFICHE_VOIE_RETOUR_CANAL(0);
    EXPECT_STREQ(BufferNom, "'In1'");

    Ecrire(0, {"function='A1'+A1;", "var x='A1';"});
    Ecrire(5, {"", "", "'A1'"});
    CHANGE_NOM_VOIE_SCRIPT("A1", "Temp");
    EXPECT_EQ(L(0), "function='Temp'+A1;");
    EXPECT_EQ(L(1), "var x='Temp';");
    EXPECT_STREQ(Script[5][2], "'Temp'");
}

TEST_F(EditeurTest, LeavingSavesTheScriptsAndReturnsToTheChannelWindow) {
    mode_saisie_script = 1;
    Ecrire(0, {"function='In1';"});
    ClearCalls();
    quitscript();
    EXPECT_EQ(mode_saisie_script, 0);
    EXPECT_TRUE(HostFileExists(host("/root/vkr7395/scripts.sc")));
    EXPECT_EQ(CallCount("FENETRE_ENTREE"), 1);
}

// The editor's examples, as the program writes them in every language, build without any
// diagnostic (a warning would fail them). Loaded over a script, an example asks first whether
// the script may be lost; into an empty script it is written at once.
TEST_F(EditeurTest, EveryExampleBuildsWithoutADiagnosticInEveryLanguage) {
    NbVoieParCarte[0] = 3;
    Nommer(0, "In1");
    Nommer(1, "In2");
    Nommer(2, "Temp 1");
    for (int langue = 0; langue < cNbLangue; ++langue) {
        ConfBase.Langue = static_cast<char>(langue);
        for (int exemple = 1; exemple <= 4; ++exemple) {
            const bool vide = exemple == 1;
            if (vide) std::memset(Script[0], 0, sizeof Script[0]);
            Fonc_Return = nullptr;
            PositionRadio = exemple;
            AFFICHE_EXEMPLES_RETOUR();
            if (vide) {
                EXPECT_EQ(Fonc_Return, nullptr) << "asked before writing into an empty script";
            } else {
                ASSERT_NE(Fonc_Return, nullptr) << "not asked before writing over a script";
                Fonc_Return();   // the confirmation's Validate writes the example
            }
            ASSERT_NE(std::string(Script[0][0]), "") << exemple;
            Entree_Script = 72;
            Init_Moteur(0);
            EXPECT_EQ(erreur_compilation, nullptr)
                << "example " << exemple << ", language " << langue << ": " << erreur_compilation;
            std::free(erreur_compilation);
            erreur_compilation = nullptr;
        }
    }
    ConfBase.Langue = 0;
}

}  // namespace
