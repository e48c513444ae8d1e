// DBC reader: the accepted language and its edge cases, the scanner's token rules, the load
// report of malformed files, large files, and a fuzz run over mutated fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "buses/candb.h"
#include "buses/dbc.h"
#include "support/fuzz.h"
#include "support/temproot.h"

namespace {

const char* kEntete = "VERSION \"\"\nNS_ :\nBS_:\nBU_: N\n";

// The variable read at run time takes precedence over the path compiled in. Binary mode keeps line
// ends and odd bytes as stored. A file that cannot be opened gives an empty string and no error,
// so a caller has to test for that.
std::string Fixture(const std::string& name) {
    const char* src = std::getenv("VKR_SOURCE_DIR");
    std::ifstream f(std::string(src ? src : VKR_SOURCE_DIR) + "/tests/buses/dbc/" + name, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class DbcTest : public TempRootTest {
 protected:
    // The table and the filter are globals that outlive a test, so both are put back before the
    // base class takes down the root. A filter left set would carry over into the next test.
    void TearDown() override {
        libereCandb();
        FiltreCandb = filtrecandb{};
        TempRootTest::TearDown();
    }
    // Writes the text as a file of the root and reads it; stderr kept in erreurs.
    dbc_t* Lire(const std::string& texte, const char* nom = "/f.dbc") {
        // The file is written at its host path, but the reader gets the name relative to the test
        // root. The caller owns the returned model and must hand it to dbc_free; the tests do so
        // for a null result as well.
        WriteHostFile(root() + nom, texte);
        testing::internal::CaptureStderr();
        dbc_t* m = dbc_read_file(nom);
        // This ends the capture begun two lines up; the two calls must stay paired, with no return
        // between them. The text replaces that of the previous load, so a test has to check it
        // before it reads another file.
        erreurs = testing::internal::GetCapturedStderr();
        return m;
    }
    // Goes through lectcandb, which fills the global table (ptfirstcandb, ncandb) instead of
    // returning a model. The caller has nothing to free, because TearDown releases the table.
    bool Table(const std::string& texte) {
        WriteHostFile(root() + "/t.dbc", texte);
        testing::internal::CaptureStderr();
        const bool ok = lectcandb("/t.dbc");
        erreurs = testing::internal::GetCapturedStderr();
        return ok;
    }
    std::string erreurs;
};

// Walks the list from rank 0, in file order. With rang = 1 the loop follows one link and stops. A
// rank past the end, or an empty list, gives null.
const message_t* Message(const dbc_t* m, int rang) {
    const message_list_t* l = m->message_list;
    while (l && rang-- > 0) l = l->next;
    return l ? l->item : nullptr;
}
// The same walk over the signals of one message. msg is dereferenced at once and must not be null,
// so the message has to exist before its signals are asked for.
const signal_t* Signal(const message_t* msg, int rang) {
    const signal_list_t* l = msg->signal_list;
    while (l && rang-- > 0) l = l->next;
    return l ? l->item : nullptr;
}

struct CasLecture {
    const char* nom;
    std::string texte;
    bool charge;                // a model comes back
    const char* diagnostic;     // text expected on standard error ("" = none)
    // Called only when a model came back, so the refused cases leave it null.
    std::function<void(const dbc_t*)> verifie;
};

TEST_F(DbcTest, EdgeCasesOfTheLanguage) {
    const std::vector<CasLecture> cas = {
        {"minimal file", "VERSION \"\"\nNS_ :\nBS_:\nBU_:\n", true, "",
         [](const dbc_t* m) {
             EXPECT_EQ(m->version, nullptr);
             EXPECT_EQ(m->message_list, nullptr);
             EXPECT_EQ(m->node_list, nullptr);
             // The network object exists even when the file sets no attribute, which lets the
             // attribute cases below go straight to m->network->attribute_list.
             ASSERT_NE(m->network, nullptr);
             EXPECT_STREQ(m->filename, "/f.dbc");
         }},
        {"bit timing after BS_", "VERSION \"\"\nNS_ :\nBS_: 500\nBU_:\n", false,
         "Error in line 3 'syntax error', symbol '500'", nullptr},
        {"comment before a message", std::string(kEntete) + "CM_ \"x\";\nBO_ 1 M: 8 N\n", false,
         "Error in line 6 'syntax error', symbol 'BO_'", nullptr},
        {"multiplexor and multiplexed",
         std::string(kEntete) + "BO_ 1 M: 8 N\n SG_ S M : 0|4@1+ (1,0) [0|15] \"\" N\n"
                                " SG_ T m12 : 8|8@1+ (1,0) [0|255] \"\" N\n SG_ U : 16|8@1+ (1,0) [0|1] \"\" N\n",
         true, "",
         [](const dbc_t* m) {
             // The mark after the name decides the type: "M" makes the multiplexor, "m12" a signal
             // present when the multiplexor is 12, and no mark a plain signal. The rank follows
             // the order of the SG_ lines.
             const message_t* msg = Message(m, 0);
             EXPECT_EQ(Signal(msg, 0)->mux_type, m_multiplexor);
             EXPECT_EQ(Signal(msg, 0)->mux_value, 0u);
             EXPECT_EQ(Signal(msg, 1)->mux_type, m_multiplexed);
             EXPECT_EQ(Signal(msg, 1)->mux_value, 12u);
             EXPECT_EQ(Signal(msg, 2)->mux_type, m_signal);
         }},
        {"extended identifier keeps bit 31",
         std::string(kEntete) + "BO_ 2147484672 E: 8 N\n", true, "",
         [](const dbc_t* m) { EXPECT_EQ(Message(m, 0)->id, 0x80000400u); }},
        {"two comments joined",
         std::string(kEntete) + "BO_ 7 M: 8 N\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" N\n"
                                "CM_ SG_ 7 S \"ab\";\nCM_ SG_ 7 S \"cd\";\n",
         true, "", [](const dbc_t* m) { EXPECT_STREQ(Signal(Message(m, 0), 0)->comment, "abcd"); }},
        {"attribute of an unknown message",
         std::string(kEntete) + "BO_ 7 M: 8 N\nBA_DEF_ BO_ \"C\" INT 0 9;\nBA_ \"C\" BO_ 99 1;\nBA_ \"C\" BO_ 7 2;\n",
         true, "error: message 99 not found",
         [](const dbc_t* m) {
             // The value for message 99 is reported and dropped without ending the load. Message 7
             // must then hold a single attribute, its own value 2, which shows that the dropped 1
             // was not attached to it.
             const attribute_list_t* a = Message(m, 0)->attribute_list;
             ASSERT_NE(a, nullptr);
             EXPECT_EQ(a->item->value->value.int_val, 2);
             EXPECT_EQ(a->next, nullptr);
         }},
        {"relation with an unknown node",
         std::string(kEntete) + "BO_ 7 M: 8 N\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" N\n"
                                "BA_DEF_REL_ BU_SG_REL_ \"R\" STRING ;\nBA_REL_ \"R\" BU_SG_REL_ Ghost SG_ 7 S \"v\";\n",
         true, "", [](const dbc_t* m) { EXPECT_EQ(m->attribute_rel_list, nullptr); }},
        {"signal at bit 300 of a CAN FD message",
         std::string(kEntete) + "BO_ 9 F: 64 N\n SG_ S : 300|12@1+ (1,0) [0|4095] \"\" N\n", true, "",
         [](const dbc_t* m) {
             // A 64-byte message has 512 bits, so bits 300 to 311 fit. The start bit is above 255
             // and would come back as 44 if it were kept in eight bits.
             EXPECT_EQ(Message(m, 0)->len, 64);
             EXPECT_EQ(Signal(Message(m, 0), 0)->bit_start, 300);
         }},
        {"float value for an integer attribute is rounded",
         std::string(kEntete) + "BA_DEF_ \"I\" INT 0 9;\nBA_ \"I\" 2.5;\n", true, "",
         [](const dbc_t* m) {
             // 2.5 becomes 3: halves go away from zero here. Truncation, or rounding halves to
             // even, would give 2. The stored type is that of the definition, not that of the
             // value read.
             EXPECT_EQ(m->network->attribute_list->item->value->value_type, vt_integer);
             EXPECT_EQ(m->network->attribute_list->item->value->value.int_val, 3);
         }},
        {"string for an integer attribute is kept",
         std::string(kEntete) + "BA_DEF_ \"I\" INT 0 9;\nBA_ \"I\" \"x\";\n", true,
         "error: unhandled type conversion: 2->0",
         [](const dbc_t* m) { EXPECT_EQ(m->network->attribute_list->item->value->value_type, vt_string); }},
    };
    for (const CasLecture& c : cas) {
        SCOPED_TRACE(c.nom);
        dbc_t* m = Lire(c.texte);
        EXPECT_EQ(m != nullptr, c.charge);
        // A case without a diagnostic demands complete silence on standard error, so a new warning
        // in the reader fails it. The others look for their text anywhere in the output.
        if (*c.diagnostic) EXPECT_NE(erreurs.find(c.diagnostic), std::string::npos) << erreurs;
        else EXPECT_EQ(erreurs, "");
        if (m && c.verifie) c.verifie(m);
        // Freed after the checks, since the messages, signals and strings they look at belong to
        // the model.
        dbc_free(m);
    }
}

TEST_F(DbcTest, LineNumbersRestartWithEachFile) {
    dbc_free(Lire("VERSION \"\"\nNS_ :\nBS_:\nBU_:\n\n\n\n\nBO_ x"));
    EXPECT_NE(erreurs.find("Error in line 9 "), std::string::npos) << erreurs;
    dbc_free(Lire("VERSION \"\"\nNS_ ;\n", "/g.dbc"));
    EXPECT_NE(erreurs.find("Error in line 2 'syntax error', symbol ';'"), std::string::npos) << erreurs;
    EXPECT_EQ(RapportDbc.ligne, 2);
}

TEST_F(DbcTest, ScannerTokens) {
    struct Cas {
        const char* texte;
        // The expected tokens leave out the closing jdFin, which the loop checks apart.
        std::vector<std::pair<tJetonDbc, std::string>> jetons;
    };
    // Keywords are case-sensitive and matched whole: "NAN" is one, "nan" is a name, and BO_X is
    // not BO_ followed by X. The hexadecimal prefix needs a small x, so "0X1A" splits in two. A
    // point needs digits on both sides to belong to a number. A string keeps its backslashes as
    // written, and a quote that is never closed comes back as a single character.
    const std::vector<Cas> cas = {
        {"nan", {{jdIdent, "nan"}}},
        {"NAN", {{jdMotCle, "NAN"}}},
        {"0X1A", {{jdNombre, "0"}, {jdIdent, "X1A"}}},
        {"1.", {{jdNombre, "1"}, {jdCaractere, "."}}},
        {".5", {{jdCaractere, "."}, {jdNombre, "5"}}},
        {"1E-5", {{jdReel, "1E-5"}}},
        {"-2.5e3", {{jdReel, "-2.5e3"}}},
        {"0x1f", {{jdNombre, "0x1f"}}},
        {"BO_TX_BU_ BO_X", {{jdMotCle, "BO_TX_BU_"}, {jdIdent, "BO_X"}}},
        {"DUMMY_NODE_VECTOR3 DUMMY_NODE_VECTOR4", {{jdAcces, "DUMMY_NODE_VECTOR3"}, {jdIdent, "DUMMY_NODE_VECTOR4"}}},
        {"1+ -", {{jdNombre, "1"}, {jdCaractere, "+"}, {jdCaractere, "-"}}},
        {"\"a\\\"b\" \"\"", {{jdChaine, "a\\\"b"}, {jdChaine, ""}}},
        {"\"open", {{jdCaractere, "\""}, {jdIdent, "open"}}},
        {"// note\nx", {{jdIdent, "x"}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        const std::vector<tJetonLu> lus = dbc_scanner_texte(c.texte);
        // One more than the table lists, for jdFin. A wrong count has to stop the test here,
        // because the loop indexes both lists.
        ASSERT_EQ(lus.size(), c.jetons.size() + 1);
        for (size_t i = 0; i < c.jetons.size(); ++i) {
            EXPECT_EQ(lus[i].type, c.jetons[i].first) << i;
            EXPECT_EQ(lus[i].texte, c.jetons[i].second) << i;
        }
        EXPECT_EQ(lus.back().type, jdFin);
    }
    // Values: hexadecimal saturates at the 32-bit signed maximum; decimals are 64-bit.
    EXPECT_EQ(dbc_scanner_texte("0x80000000")[0].nombre, 0x7FFFFFFF);
    // The largest value that is not clamped. Together with the check above it places the limit
    // exactly: one more gives the same result.
    EXPECT_EQ(dbc_scanner_texte("0x7FFFFFFF")[0].nombre, 0x7FFFFFFF);
    // This is minus 2 to the power 32, which does not fit in 32 bits, so the sign and the full
    // width are both tested.
    EXPECT_EQ(dbc_scanner_texte("-4294967296")[0].nombre, -4294967296LL);
    EXPECT_DOUBLE_EQ(dbc_scanner_texte("1E-5")[0].reel, 1e-5);
    EXPECT_TRUE(dbc_scanner_texte("\"\"")[0].nul);
    // A string spanning lines counts its line feeds.
    EXPECT_EQ(dbc_scanner_texte("\"a\nb\"\nx")[1].ligne, 3);
}

// Constructs outside the accepted language end the load with their line.
TEST_F(DbcTest, ConstructsOutsideTheLanguageEndTheLoad) {
    const std::string message = std::string(kEntete) + "BO_ 1 M: 8 N\n SG_ S m1 : 0|8@1+ (1,0) [0|255] \"\" N\n";
    struct Cas {
        const char* nom;
        std::string texte;
        int ligne;
    };
    const std::vector<Cas> cas = {
        {"byte-order mark", "\xEF\xBB\xBF" + std::string(kEntete), 1},
        {"SG_MUL_VAL_", message + "SG_MUL_VAL_ 1 S M 1-1;\n", 7},
        {"BA_REL_ with BU_BO_REL_", message + "BA_REL_ \"R\" BU_BO_REL_ N 1 \"x\";\n", 7},
        {"keyword as a name", std::string(kEntete) + "BO_ 1 INT: 8 N\n", 5},
        {"environment attribute value", message + "BA_ \"A\" EV_ X 1;\n", 7},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        dbc_t* m = Lire(c.texte);
        EXPECT_EQ(m, nullptr);
        // Does real work only if a case loads against expectation; the model is then released and
        // the loop goes on to the next row.
        dbc_free(m);
        EXPECT_EQ(RapportDbc.etat, rapportDbcSyntaxe);
        // The line is checked in the report and in the printed message, which must agree.
        EXPECT_EQ(RapportDbc.ligne, c.ligne);
        EXPECT_NE(erreurs.find("Error in line " + std::to_string(c.ligne) + " 'syntax error'"), std::string::npos)
            << erreurs;
    }
}

TEST_F(DbcTest, MalformedFilesGiveAClearOutcome) {
    struct Cas {
        const char* nom;
        std::string texte;
        tEtatRapportDbc etat;
        int ligne;
    };
    std::string nul = std::string(kEntete) + "BO_ 1 M";
    // The zero byte is added as a single character. Inside a C literal it would end the text
    // there, and the rest of the line would never reach the file.
    nul += '\0';
    nul += ": 8 N\n";
    const std::vector<Cas> cas = {
        {"empty file", "", rapportDbcSyntaxe, 1},
        {"truncated inside a string", std::string(kEntete) + "BO_ 1 M: 8 N\nCM_ BO_ 1 \"never\nclosed", rapportDbcSyntaxe, 6},
        {"binary bytes", std::string("\x01\x02\xff\xfe VERSION"), rapportDbcSyntaxe, 1},
        {"NUL byte", nul, rapportDbcSyntaxe, 5},
        {"identifier of 1 MB", std::string(kEntete) + "BO_ 1 " + std::string(1 << 20, 'a') + " 8 N\n",
         rapportDbcSyntaxe, 5},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        dbc_t* m = Lire(c.texte);
        EXPECT_EQ(m, nullptr);
        EXPECT_EQ(RapportDbc.etat, c.etat);
        EXPECT_EQ(RapportDbc.ligne, c.ligne);
        EXPECT_STREQ(RapportDbc.texte, "syntax error");
        EXPECT_NE(erreurs.find("Error in line " + std::to_string(c.ligne)), std::string::npos);
    }
    // A file that cannot be opened.
    testing::internal::CaptureStderr();
    // A failed opening has a state of its own and a message without a line number. Both name the
    // path as the caller gave it, not the host path under the test root.
    EXPECT_EQ(dbc_read_file("/absent.dbc"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: can't open the dbc file '/absent.dbc' for reading\n");
    EXPECT_EQ(RapportDbc.etat, rapportDbcOuverture);
    EXPECT_STREQ(RapportDbc.fichier, "/absent.dbc");
}

TEST_F(DbcTest, LongNamesAreCutAndRowsPastTheMessageRefused) {
    // Both lengths exceed what a table row keeps: 99 characters and the terminating null.
    const std::string nom(150, 'n'), unite(120, 'u');
    ASSERT_TRUE(Table(std::string(kEntete) + "BO_ 1 " + nom + ": 8 N\n SG_ " + nom + " : 0|8@1+ (1,0) [0|1] \"" +
                      unite + "\" N\n SG_ Past : 60|8@1+ (1,0) [0|1] \"\" N\n"));
    // The refused signal still takes a row, so the count is 2 and the load succeeds. The count is
    // checked first because the lines below index both rows.
    ASSERT_EQ(ncandb, 2);
    EXPECT_EQ(std::string(ptfirstcandb[0].dataname), nom.substr(0, 99));
    EXPECT_EQ(std::string(ptfirstcandb[0].nodename), nom.substr(0, 99));
    EXPECT_EQ(std::string(ptfirstcandb[0].unit), unite.substr(0, 99));
    EXPECT_EQ(ptfirstcandb[0].refus, refusAucun);
    // Past covers bits 60 to 67, while an 8-byte message ends at bit 63.
    EXPECT_EQ(ptfirstcandb[1].refus, refusHorsMessage);
}

// Lists are not limited by a parser stack: one message of 5,000 signals and 10,000 messages.
TEST_F(DbcTest, LargeFilesLoad) {
    std::string texte = kEntete;
    texte += "BO_ 1 Wide: 64 N\n";
    for (int i = 0; i < 5000; ++i) texte += " SG_ S" + std::to_string(i) + " : 0|1@1+ (1,0) [0|1] \"\" N\n";
    for (int i = 0; i < 10000; ++i)
        texte += "BO_ " + std::to_string(100 + i) + " M" + std::to_string(i) + ": 8 N\n SG_ A : 0|8@1+ (1,0) [0|255] \"\" N\n";
    ASSERT_TRUE(Table(texte)) << erreurs;
    // The table has one row per signal: 5,000 from Wide and one from each of the 10,000 messages.
    EXPECT_EQ(ncandb, 15000);
    // The last row comes from the last message of the file, so the order was kept throughout.
    EXPECT_STREQ(ptfirstcandb[14999].nodename, "M9999");
}

// Mutated fixtures: every load either succeeds or reports a line, and the table is the new one
// or the previous one whole.
TEST_F(DbcTest, FuzzedFilesNeverHalfLoad) {
    const std::vector<std::string> fixtures = {Fixture("vehicle.dbc"), Fixture("attributes.dbc"),
                                               Fixture("comments.dbc"), Fixture("mux.dbc")};
    // Fixture gives an empty text when a file is missing. The test stops here, before it uses this
    // one as the reference table.
    ASSERT_FALSE(fixtures[0].empty());
    // The seed is fixed, so a failing try comes back at the same point of the next run.
    std::mt19937 alea(4321);
    ASSERT_TRUE(Table(fixtures[0]));
    const int lignesVehicule = ncandb;
    int charges = 0, refuses = 0;
    const long essais = FuzzCount(2000);   // VKR_FUZZ_COUNT runs it longer
    for (long essai = 0; essai < essais; ++essai) {
        std::string t = fixtures[alea() % fixtures.size()];
        std::vector<std::string> lignes;
        std::stringstream ss(t);
        for (std::string l; std::getline(ss, l);) lignes.push_back(l);
        switch (alea() % 3) {
        case 0:   // flipped bytes
            // Each pass flips one bit of one byte. The text may stay valid, for instance when the
            // bit falls inside a name, which is one way a mutated file still loads.
            for (int k = 0; k < 3; ++k) t[alea() % t.size()] ^= static_cast<char>(1 << (alea() % 8));
            break;
        case 1: {   // a line cut short
            std::string& l = lignes[alea() % lignes.size()];
            // The guard avoids a remainder by zero on an empty line. Otherwise the new length is
            // below the old one, so at least one character goes.
            l = l.substr(0, l.empty() ? 0 : alea() % l.size());
            t.clear();
            for (const std::string& x : lignes) t += x + "\n";
            break;
        }
        default: {   // two lines swapped
            // The two draws may pick the same line, which leaves the text as it was; such a try
            // has to load.
            std::swap(lignes[alea() % lignes.size()], lignes[alea() % lignes.size()]);
            t.clear();
            for (const std::string& x : lignes) t += x + "\n";
        }
        }
        // Reference table: the vehicle fixture, before each try.
        if (ncandb != lignesVehicule || std::strcmp(ptfirstcandb[0].dataname, "EngineSpeed") != 0) {
            ASSERT_TRUE(Table(fixtures[0]));
        }
        // The length is given because the rows contain zero bytes. The copy is of raw memory, so a
        // refused load must leave the table untouched, not merely equal field by field.
        const std::string avant(reinterpret_cast<const char*>(ptfirstcandb), sizeof(datacandb) * static_cast<size_t>(ncandb));
        if (Table(t)) {
            ++charges;
            EXPECT_EQ(RapportDbc.etat, rapportDbcOk);
        } else {
            ++refuses;
            ASSERT_EQ(RapportDbc.etat, rapportDbcSyntaxe) << t;
            EXPECT_GE(RapportDbc.ligne, 1);
            EXPECT_NE(erreurs.find("Error in line " + std::to_string(RapportDbc.ligne) + " "), std::string::npos);
            // Checked before the comparison, which reads as many bytes as the old table had; a
            // shorter table would be read past its end.
            ASSERT_EQ(ncandb, lignesVehicule);
            EXPECT_EQ(std::memcmp(avant.data(), ptfirstcandb, avant.size()), 0);
        }
    }
    // Without both outcomes, one branch above would have gone untested and the test would pass
    // without proving anything about it.
    EXPECT_GT(charges, 0);
    EXPECT_GT(refuses, 0);
}

}  // namespace
