// Compile diagnostics in the user's language, the interactive error text, the failed-scripts
// notice after a batch build and the time-out notices.
#include "platform/calllog.h"
#include "script_fixture.h"
#include "ui/contexte_ihm.h"
#include "ui/fenetres.h"

namespace {

// A coded diagnostic is a digit, a space and the quoted token. The translation picks the sentence
// from the digit, the language from ConfBase.Langue (0 French, 1 English), and copies the token. A
// text without a code, such as "Unexpected end of file", comes back unchanged in both languages.
TEST_F(ScriptTest, DiagnosticsAreTranslatedFromTheirCodes) {
    struct Cas {
        const char* texte;
        const char* francais;   // ISO 8859-1
        const char* anglais;
    };
    // The French literals are split after \xe9 because a hexadecimal escape takes in every
    // hexadecimal digit that follows, and "c" and "e" are such digits.
    const Cas cas[] = {
        {"6 'x'", " 'x' n'est pas d\xe9" "clar\xe9" "e", " 'x' is not declared"},
        {"1 'a'", " 'a' est d\xe9j\xe0 d\xe9" "clar\xe9" "e", " 'a' is already declared"},
        {"4 ';'", " ';' attendu", " ';' expected"},
        {"7 'v'", " 'v' n'est pas initialis\xe9" "e", " 'v' is not initialized"},
        {"8", "Aucune valeur de retour trouv\xe9" "e", "Must return a value"},
        {"Unexpected end of file", "Unexpected end of file", "Unexpected end of file"},
    };
    for (const Cas& c : cas) {
        ConfBase.Langue = 0;
        EXPECT_EQ(TRADUCTION_MESSAGE_ERREUR(c.texte), c.francais) << c.texte;
        ConfBase.Langue = 1;
        EXPECT_EQ(TRADUCTION_MESSAGE_ERREUR(c.texte), c.anglais) << c.texte;
    }
    // Both engine versions' wordings reach the coded kinds.
    const std::pair<const char*, const char*> codes[] = {
        {"'x' is not declared", "6 'x'"},
        {"No matching symbol 'x'", "6 'x'"},
        {"'a' is already declared", "1 'a'"},
        {"Expected ';'", "4 ';'"},
        {"Expected ';' or ','", "4 ';' or ','"},
        {"'v' is not initialized.", "7 'v'"},
        {"Both expressions must have the same type", "2"},
        {"Can't find unambiguous implicit conversion to make both expressions have the same type", "2"},
        {"If with empty statement", "5"},
        {"Else with empty statement", "3"},
        {"Must return a value", "8"},
        {"Unexpected end of file", "Unexpected end of file"},
    };
    // The token is kept whole, even in "4 ';' or ','". A wording without a code must come out
    // unchanged, since the translation above passes it through as it is.
    for (const auto& c : codes) EXPECT_EQ(CODE_DIAGNOSTIC(c.first), c.second) << c.first;
}

TEST_F(ScriptTest, AnInteractiveBuildShowsItsLastErrorWithTheScriptLine) {
    ConfBase.Langue = 1;
    // Lines are counted from 0. The two spaces after the colon are the prefix's own and the one
    // that opens the translated sentence.
    EXPECT_EQ(Construire(0, {"function=x;"}), "Ligne 0 :  'x' is not declared");
    EXPECT_EQ(EtatScript[0], 0);
    EXPECT_EQ(Construire(0, {"function=1;", "function=x;", "", "function=y;"}), "Ligne 3 :  'y' is not declared");
    // A warning fails the build as an error does, and is the text shown.
    const std::string avertissement = Construire(0, {"int k = 3.7; function=k;"});
    // rfind with position 0 tests the prefix only. The warning's wording is left open, but the
    // next check requires some text after the prefix.
    EXPECT_EQ(avertissement.rfind("Ligne 0 : ", 0), 0u) << avertissement;
    EXPECT_GT(avertissement.size(), std::string("Ligne 0 : ").size());
    EXPECT_EQ(EtatScript[0], 0);
    // Started without the user, it is listed as failed.
    Config.NombreFonctionsActives = 1;
    Ecrire(0, {"int k = 3.7; function=k;"});
    LANCEMENT_TOUS_SCRIPTS();
    EXPECT_EQ(Script_ErreurCompilation[0].load(), 1);
    EXPECT_EQ(EtatScript[0], 0);
    ConfBase.Langue = 0;
}

TEST_F(ScriptTest, ScriptsFailingAtStartUpAreListedInOneNotice) {
    Config.NombreFonctionsActives = 8;
    NbVoieParCarte[7] = 8;
    for (int i = 0; i < 8; ++i) Ecrire(i, {"function='In1';"});
    // Replaces three of the valid scripts with an undeclared name. Indexes 0, 2 and 7 give the
    // letters A, C and H in the notice, and cover both ends of the range.
    for (int i : {0, 2, 7}) Ecrire(i, {"function=nope;"});
    LANCEMENT_TOUS_SCRIPTS();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(EtatScript[i], (i == 0 || i == 2 || i == 7) ? 0 : 1) << i;
    ContexteIHM.Contexte_Touche = cContexteRien;
    AFFICHE_VOIES_ERREURS();
    const std::string texte = DERNIER_MESSAGE_RETOUR();
    ASSERT_NE(texte.find('\n'), std::string::npos) << texte;
    // Only the text after the first line break is compared, so the heading can change. Each name
    // is followed by a space, the last one too.
    EXPECT_EQ(texte.substr(texte.find('\n') + 1), "FA FC FH ");
    // Shown once.
    ClearCalls();
    AFFICHE_VOIES_ERREURS();
    EXPECT_EQ(CallCount("FENETRE_MESSAGE_RETOUR"), 0);
}

TEST_F(ScriptTest, TwoTimeOutsGiveTwoSuccessiveNotices) {
    // The flags are set by hand, with no script running. Index 0 is reported before index 3, one
    // channel per notice.
    Aborted[0].store(1);
    Aborted[3].store(1);
    ContexteIHM.Contexte_Touche = cContexteRien;
    AFFICHE_TIME_OUT();
    std::string texte = DERNIER_MESSAGE_RETOUR();
    EXPECT_EQ(texte.substr(texte.find('\n') + 1), "FA");
    // The second waits while the first is open.
    ClearCalls();
    AFFICHE_TIME_OUT();
    EXPECT_EQ(CallCount("FENETRE_MESSAGE_RETOUR"), 0);
    // Stands for the user closing the first notice. Until the context is free again, the flag of
    // channel 3 has to stay pending.
    ContexteIHM.Contexte_Touche = cContexteRien;
    AFFICHE_TIME_OUT();
    texte = DERNIER_MESSAGE_RETOUR();
    EXPECT_EQ(texte.substr(texte.find('\n') + 1), "FD");
    // Showing a notice clears its flag, otherwise the same time-out would be announced again.
    EXPECT_EQ(Aborted[3].load(), 0);
}

}  // namespace
