// The script store file and the conversion of older formula channels into scripts.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/onoff.h"
#include "platform/calllog.h"
#include "script_fixture.h"
#include "storage/lecture_rec.h"

namespace {

std::string Sortie(const std::string& commande) {
    std::string r;
    FILE* p = ::popen(commande.c_str(), "r");
    if (p == nullptr) return r;
    char b[512];
    while (std::fgets(b, sizeof b, p) != nullptr) r += b;
    EXPECT_EQ(::pclose(p), 0) << commande << "\n" << r;
    return r;
}

std::string Octets(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

class StoreTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        NbVoieParCarte[0] = NbVoieParCarte[1] = NbVoieParCarte[2] = 8;
        NbVoieParCarte[6] = 3;   // external channels get no record
        NbVoieParCarte[7] = 4;
        for (int i = 0; i < 24; ++i)
            for (int l = 0; l < 12; ++l) std::snprintf(Script[i][l], 200, "// F%c line %d", 'A' + i, l);
    }
    std::string Fichier() const { return host("/root/vkr7395/scripts.sc"); }
};

TEST_F(StoreTest, ScriptsAreWrittenAfterTheChannelRecordsAndReadBackByteForByte) {
    Nommer(9, "Pression");
    SAUVEGARDE_SCRIPT();
    std::ifstream f(Fichier(), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    const std::string contenu = s.str();
    ASSERT_EQ(contenu.size(), 58499u);
    EXPECT_EQ(contenu.substr(899), Octets(Script, sizeof Script));

    const std::string layout = Sortie("/usr/bin/python3 " VKR_SOURCE_DIR "/tests/tools/check_scripts_sc.py " + Fichier());
    std::vector<std::string> l;
    std::istringstream lignes(layout);
    for (std::string x; std::getline(lignes, x);) l.push_back(x);
    ASSERT_GE(l.size(), 30u) << layout;
    EXPECT_EQ(l[0], "28");
    EXPECT_EQ(l[1], "In1|In1");
    EXPECT_EQ(l[1 + 9], "Pres|Pression");   // the identifier's first four bytes
    EXPECT_EQ(l[1 + 24], "FA|F A");         // function channels after the 24 inputs
    EXPECT_EQ(l[1 + 28], "0:// FA line 0");

    const std::string avant = Octets(Script, sizeof Script);
    std::memset(Script, 0, sizeof Script);
    CHARGEMENT_FICHIER_SCRIPT();
    EXPECT_EQ(Octets(Script, sizeof Script), avant);
}

TEST_F(StoreTest, AnEmptyDesignationDoesNotShiftTheScripts) {
    Nommer(5, "");
    SAUVEGARDE_SCRIPT();
    // The writer fell back to the short name...
    const std::string layout = Sortie("/usr/bin/python3 " VKR_SOURCE_DIR "/tests/tools/check_scripts_sc.py " + Fichier());
    EXPECT_NE(layout.find("\nA6|\n"), std::string::npos) << layout;
    // ...and a file an older writer cut short with a zero record still reads right.
    std::fstream f(Fichier(), std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(5 * 31);
    f.write("\0\0\0\0", 4);
    f.close();
    const std::string avant = Octets(Script, sizeof Script);
    std::memset(Script, 'z', sizeof Script);
    CHARGEMENT_FICHIER_SCRIPT();
    EXPECT_EQ(Octets(Script, sizeof Script), avant);
}

TEST_F(StoreTest, MissingShortAndAnalysisCases) {
    // Missing file: 24 empty scripts.
    CHARGEMENT_FICHIER_SCRIPT();
    EXPECT_EQ(Octets(Script, sizeof Script), std::string(sizeof Script, '\0'));

    // Short file: the rest of the scripts is left as it was.
    std::string court(31, '\0');
    court += std::string(300, 'q');
    ASSERT_TRUE(WriteHostFile(Fichier(), court));
    std::memset(Script, 'k', sizeof Script);
    CHARGEMENT_FICHIER_SCRIPT();
    EXPECT_EQ(Script[0][0][0], 'q');
    EXPECT_EQ(Script[0][0][199], '\0');   // lines are cut at 199 characters
    EXPECT_EQ(Script[0][1][99], 'q');
    EXPECT_EQ(Script[0][1][100], 'k');

    // Nothing is written in power-analysis mode.
    Config.Valid_Epa_1000 = 1;
    SAUVEGARDE_SCRIPT();
    EXPECT_EQ(ReadHostFile(Fichier()), court);
}

TEST_F(ScriptTest, OlderFormulaChannelsBecomeOneLineScripts) {
    NbVoieParCarte[0] = 12;
    Nommer(10, "X");
    Nommer(11, "Y");
    struct Cas {
        float ka;
        char oper;
        float kc;
        float kb;
        int x, y;
        const char* attendu;
        bool construit;
    };
    const Cas cas[] = {
        {2, 1, 1, 0.5f, 0, 1, "function=2 * 'In1' - 'In2' + 0.5;", true},
        {1, 0, 0, 0, 10, 11, "function='X';", true},
        // The forced Y term of a formula without X term: written as the older model held it.
        {0, 2, 0, 0, 10, 11, "function= *'Y';", false},
        {0, 0, 0, 0, 10, 11, "function=0;", true},
        {2.5f, 3, 4, 10, 10, 11, "function=2.5 * 'X' /'Y' + 10;", true},
        {1, 0, 3, 0, 10, 11, "function='X' + 3 * 'Y';", true},
        {1, 7, 1, 0, 10, 11, "function='X' + 'Y';", true},
    };
    AncienAppareil = 0;
    for (const Cas& c : cas) {
        Config.CoeffFoncA[72] = c.ka;
        Config.CoeffFoncB[72] = c.kb;
        Config.CoeffFoncC[72] = c.kc;
        Config.OperArit[0] = c.oper;
        Config.FXY_CHX[0] = static_cast<char>(c.x);
        Config.FXY_CHY[0] = static_cast<char>(c.y);
        CONVERT_FONCTION_F(72);
        EXPECT_STREQ(Script[0][0], c.attendu);
        // Every converted line builds.
        Config.NombreFonctionsActives = 1;
        Entree_Script = 72;
        Init_Moteur(0);
        EXPECT_EQ(erreur_compilation == nullptr, c.construit) << c.attendu << ": " << (erreur_compilation ? erreur_compilation : "");
        std::free(erreur_compilation);
        erreur_compilation = nullptr;
    }
    // With the model 72 the Y term of * and / is not forced.
    AncienAppareil = 72;
    Config.CoeffFoncA[72] = 1;
    Config.CoeffFoncC[72] = 0;
    Config.OperArit[0] = 2;
    CONVERT_FONCTION_F(72);
    EXPECT_STREQ(Script[0][0], "function='X';");

    // Channels above 77 are left empty; the count follows the highest channel on paper.
    AncienAppareil = 0;
    for (int ch = 72; ch < 96; ++ch) {
        Config.CoeffFoncA[ch] = 1;
        Config.FXY_CHX[ch - 72] = 0;
    }
    AJOUT_ONOFF(&Config.OnOffPap, 74);
    AJOUT_ONOFF(&Config.OnOffPap, 78);
    CONVERT_ANCIENNES_FONCTIONS();
    EXPECT_STREQ(Script[5][0], "function='In1';");
    EXPECT_EQ(Script[6][0][0], '\0');
    EXPECT_EQ(Config.NombreFonctionsActives, 7);
    VIDE_ONOFF(&Config.OnOffPap);
    CONVERT_ANCIENNES_FONCTIONS();
    EXPECT_EQ(Config.NombreFonctionsActives, 0);
}

}  // namespace
