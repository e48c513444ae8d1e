// Script engine with the packaged library: the editor's examples and a converted formula build
// and compute, the preprocessor's rewriting, the channel type's arithmetic, writes and
// comparisons, and channel names that are not identifiers.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/onoff.h"
#include "platform/calllog.h"
#include "script_fixture.h"

namespace {

// FA's code for value v on its 0..10 span; the top of the span is the largest code (a cast of
// 65536 to 16 bits would be undefined).
uint16_t CodeFA(double v) { return static_cast<uint16_t>(std::min(65535.0, std::floor(v * 65536.0 / 10.0))); }

TEST_F(ScriptTest, PackagedLibraryCallsNatively) {
    // The Fonc registrations are native only: a library built for the generic convention alone
    // would refuse them.
    EXPECT_EQ(std::strstr(asGetLibraryOptions(), "AS_MAX_PORTABILITY"), nullptr) << asGetLibraryOptions();
    asIScriptEngine* e = asCreateScriptEngine(ANGELSCRIPT_VERSION);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(definition_fonctions(e), 0);
    e->ShutDownAndRelease();
}

TEST_F(ScriptTest, EditorExamplesAndAConvertedFormulaBuildAndCompute) {
    Ligne[0] = 1;   // In1
    Ligne[1] = 6;   // In2
    Ligne[2] = 2;   // Temp 1
    const double fraction = 0.5 * 1 + static_cast<double>(5.0f * std::cos(6.0f)) /
                                          static_cast<double>(std::pow(2.0f, static_cast<float>(1.0 / 3)));
    const double a = 5 + static_cast<double>(std::cos(3.14f)) + static_cast<double>(std::sqrt(2.0f));
    struct Cas {
        const char* quoi;
        std::vector<std::string> lignes;
        double attendu;
    };
    const Cas cas[] = {
        {"addition", {"/*Ceci est la syntaxe d'un commentaire*/", "// channels", "function='In1'+'In2'+'Temp 1';"}, 9},
        {"addition with functions",
         {"/*Ceci est la syntaxe d'un commentaire*/", "", "function=1/2*'In1'+5*cos('In2')/pow('Temp 1', 1/3);"},
         fraction},
        {"variables",
         {"/*Ceci est la syntaxe d'un commentaire*/", "", "var a=5+cos(3.14)+sqrt(2);", "var b=a/2;",
          "function=a+b+'In1';"},
         a + a / 2 + 1},
        {"conditions",
         {"/*Ceci est la syntaxe d'un commentaire*/", "var Diff = 'In1' - 2.5 ; ", "if( Diff>0 ) {",
          "  function=1; }", "else {", "   function=0; }"},
         0},
        {"converted formula", {"function=2 * 'In1' - 'In2' + 5.5;"}, 1.5},
    };
    for (const Cas& c : cas) {
        ASSERT_EQ(Construire(0, c.lignes), "") << c.quoi;
        Ligne[72] = 12345;
        const uint16_t code = Executer();
        EXPECT_NEAR(code, CodeFA(c.attendu), 1) << c.quoi;
    }
    // The condition's other branch.
    ASSERT_EQ(Construire(0, cas[3].lignes), "");
    Ligne[0] = 3;
    EXPECT_EQ(Executer(), CodeFA(1));
}

TEST_F(ScriptTest, PreprocessorRewritesDivisionsAndQuotedNames) {
    CALCUL_NOMS_SCRIPT();
    struct Cas {
        const char* texte;
        const char* attendu;
        bool temp1Source;
    };
    const Cas cas[] = {
        {"a/b", "a*1.00/1.0/b", false},
        {"x // comment", "x // comment", false},
        {"/* block */ y", "/* block */ y", false},
        {"x /= 2;", "x /= 2;", false},
        {"function='Temp 1'*2;", "function=Temp1*2;", true},
        {"function=Temp1*2;", "function=Temp1*2;", false},
        {"'In1'/'In2'", "In1*1.00/1.0/In2", false},
    };
    for (const Cas& c : cas) {
        tOn_Off_7381_1 sources{};
        EXPECT_EQ(Script_Preprocesseur(c.texte, 0, &sources), c.attendu) << c.texte;
        EXPECT_EQ(TST_B_ONOFF(sources, 2), c.temp1Source) << c.texte;
    }
    // Only the quoted form makes the channel a recorded source of the built script.
    ASSERT_EQ(Construire(0, {"function='Temp 1'+Temp1;"}), "");
    EXPECT_TRUE(TST_B_ONOFF(EnregistrementScript[0], 2));
    ASSERT_EQ(Construire(0, {"function=Temp1;"}), "");
    EXPECT_FALSE(TST_B_ONOFF(EnregistrementScript[0], 2));
}

TEST_F(ScriptTest, WritesAreClampedAndRefusedWhereNothingCanBeWritten) {
    Ligne[0] = 2;
    struct Cas {
        const char* ligne;
        uint16_t fa;   // FA after the run, FA starting at 1234
        uint16_t in1;
    };
    const Cas cas[] = {
        {"function=1e9;", 65535, 2},
        {"function=-5;", 0, 2},
        {"function=sqrt(-1);", 1234, 2},
        {"In1=5; function=In1;", CodeFA(2), 2},
        {"function=In1.opDiv(0)*1e-308;", CodeFA(1.7976931348623157), 2},
        {"function=In1.opDiv_r(0)*1e-308;", CodeFA(0), 2},
        {"function=In1;", CodeFA(2), 2},
    };
    for (const Cas& c : cas) {
        ASSERT_EQ(Construire(0, {c.ligne}), "") << c.ligne;
        Ligne[72] = 1234;
        Ligne[0] = 2;
        EXPECT_EQ(Executer(), c.fa) << c.ligne;
        EXPECT_EQ(Ligne[0], c.in1) << c.ligne;
    }
    // An empty span writes nothing either.
    MaxVoie[72] = MinVoie[72];
    ASSERT_EQ(Construire(0, {"function=3;"}), "");
    Ligne[72] = 1234;
    EXPECT_EQ(Executer(), 1234);
}

TEST_F(ScriptTest, ComparisonsWithAnIntegerUseTheirTolerances) {
    // FA = 5 + opCmp + (opEquals ? 2 : 0)
    ASSERT_EQ(Construire(0, {"var e = 0; if (In1 == 2) e = 2;", "function = 5 + In1.opCmp(2) + e;"}), "");
    struct Cas {
        float min;
        double fa;
    };
    const Cas cas[] = {{2.0f, 7}, {2.0005f, 8}, {1.9995f, 6}, {2.002f, 6}, {1.998f, 4}};
    for (const Cas& c : cas) {
        MinVoie[0] = c.min;
        MaxVoie[0] = c.min + 1;
        Ligne[0] = 0;
        EXPECT_EQ(Executer(), CodeFA(c.fa)) << c.min;
    }
}

TEST_F(ScriptTest, OddChannelNamesLeaveEveryScriptBuilding) {
    Nommer(2, "U-bat");
    Nommer(3, "cos");
    Nommer(1, "In1");   // repeats channel 0's name
    Ligne[0] = 1;
    Ligne[1] = 2;
    Ligne[2] = 3;
    Ligne[3] = 4;
    CALCUL_NOMS_SCRIPT();
    EXPECT_STREQ(NOM_SCRIPT_VOIE(0), "In1");
    EXPECT_STREQ(NOM_SCRIPT_VOIE(1), "A2");
    EXPECT_STREQ(NOM_SCRIPT_VOIE(2), "A3");
    EXPECT_STREQ(NOM_SCRIPT_VOIE(3), "A4");
    EXPECT_EQ(Construire(0, {"function='U-bat' + 'cos' + cos(0) + A2;"}), "");
    EXPECT_EQ(Executer(), CodeFA(3 + 4 + 1 + 2));
    EXPECT_EQ(Construire(1, {"function=In1;"}), "");
    // Default names work quoted too.
    Nommer(3, "Voie A 4");
    EXPECT_EQ(Construire(2, {"function='Voie A 4';"}), "");
    Executer();
    EXPECT_EQ(Ligne[74], CodeFA(4));
}

TEST_F(ScriptTest, NothingRunsWhileTheFunctionChannelsAreOff) {
    ASSERT_EQ(Construire(0, {"function=5;"}), "");
    Config.OnOffPap.ValiditeFonction = 0;
    Ligne[72] = 77;
    EXPECT_EQ(Executer(), 77);
    Config.OnOffPap.ValiditeFonction = 1;
    Config.NombreFonctionsActives = 0;
    EXPECT_EQ(Executer(), 77);
    // And nothing is built.
    ClearCalls();
    LANCEMENT_TOUS_SCRIPTS();
    EXPECT_EQ(moteur[1], nullptr);
}

}  // namespace
