// The catalogue compiler: refusals with file and line, and the Polish/Russian filling rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "xharness/process.h"

namespace {

// Runs the catalogue compiler as a separate process on small CSV files and checks its exit status,
// its error text and the C++ source it generates. Ecrire writes an input into the test's temporary
// directory, Lancer runs the program on the inputs, and Sortie reads back the generated source
// after a successful run. The directory is made anew for each test and removed afterwards, so
// tests can reuse file names.
class Msgc : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the six X characters, so this must be a writable array
    // and not a pointer to a literal.
    char modele[] = "/tmp/vkr_msgc_XXXXXX";
    ASSERT_NE(mkdtemp(modele), nullptr);
    dir_ = modele;
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }

  std::string Ecrire(const std::string& nom, const std::string& texte) {
    const std::string p = dir_ + "/" + nom;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before msgc opens it. Binary mode keeps the bytes as given, which the line numbers and
    // the invalid UTF-8 case rely on.
    std::ofstream(p, std::ios::binary) << texte;
    return p;
  }
  // Runs msgc; returns its status, its standard error in *err.
  int Lancer(const std::vector<std::string>& fichiers, std::string* err) {
    // Both output names are fixed, so a second successful run in the same test replaces the first
    // one's files.
    std::vector<std::string> argv = {VKR_MSGC, "--header", dir_ + "/out.h", "--source",
                                     dir_ + "/out.cpp"};
    argv.insert(argv.end(), fichiers.begin(), fichiers.end());
    // Leak detection is switched off so that, in an AddressSanitizer build, a leak at exit cannot
    // change the status the tests compare.
    return xh::RunCapture(argv, {"ASAN_OPTIONS=detect_leaks=0"}, 30000, nullptr, err);
  }
  std::string Sortie() {
    std::ifstream in(dir_ + "/out.cpp", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string dir_;
};

const char kEntete[] = "name,line,fr,en,de,es,it,sv,pl,ru\n";

TEST_F(Msgc, RefusesBadCataloguesNamingFileAndLine) {
  struct {
    const char* nom;
    std::string messages, lists, boxes;
    int ligne;
    const char* raison;
  } cas[] = {
      {"character outside the Russian set", std::string(kEntete) + "# comment\nM_A,0,a,b,,,,,,\xC3\xA8\n", "", "", 3, "U+00E8"},
      {"character outside Latin-1", std::string(kEntete) + "M_A,0,\xE2\x82\xAC,b,,,,,,\n", "", "", 2, "U+20AC"},
      {"text starting with ^", std::string(kEntete) + "M_A,0,a,^b,,,,,,\n", "", "", 2, "'^'"},
      {"duplicate name", std::string(kEntete) + "M_A,0,a,b,,,,,,\nM_B,0,a,b,,,,,,\nM_A,0,c,d,,,,,,\n", "", "", 4, "duplicate name"},
      {"name without M_", std::string(kEntete) + "Retour,0,a,b,,,,,,\n", "", "", 2, "identifier"},
      {"name not an identifier", std::string(kEntete) + "M_a-b,0,a,b,,,,,,\n", "", "", 2, "identifier"},
      {"missing line", std::string(kEntete) + "M_A,0,a,b,,,,,,\nM_A,2,c,d,,,,,,\n", "", "", 3, "expected line 1"},
      {"first line not 0", std::string(kEntete) + "M_A,1,a,b,,,,,,\n", "", "", 2, "expected line 0"},
      {"invalid UTF-8", std::string(kEntete) + "M_A,0,a\xE9,b,,,,,,\n", "", "", 2, "invalid UTF-8"},
      {"quoted field over two lines", std::string(kEntete) + "M_A,0,\"a\nb\",b,,,,,,\nM_A,0,x,y,,,,,,\n", "", "", 4, "expected line 1"},
      {"box naming an unknown object", std::string(kEntete) + "M_A,0,a,b,,,,,,\n", "", "name,lines,start_row,object\nTab_X,1,0,M_Z\n", 2, "unknown object"},
      {"box with more lines than its object", std::string(kEntete) + "M_A,0,a,b,,,,,,\nM_A,1,c,d,,,,,,\n", "", "name,lines,start_row,object\n\nTab_X,3,0,M_A\n", 3, "has 2"},
      {"box name without Tab_", std::string(kEntete) + "M_A,0,a,b,,,,,,\n", "", "name,lines,start_row,object\nM_X,1,0,M_A\n", 2, "Tab_"},
      {"list item out of order", "", "name,item,text\nM_L,0,a\nM_L,0,b\n", "", 3, "expected item 1"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<std::string> args;
    // Ends up as the last input passed. Box cases also pass a valid messages.csv, and the error
    // must name boxes.csv.
    std::string fautif;
    if (!c.messages.empty()) {
      args.insert(args.end(), {"--messages", Ecrire("messages.csv", c.messages)});
      fautif = dir_ + "/messages.csv";
    }
    if (!c.lists.empty()) {
      args.insert(args.end(), {"--lists", Ecrire("lists.csv", c.lists)});
      fautif = dir_ + "/lists.csv";
    }
    if (!c.boxes.empty()) {
      args.insert(args.end(), {"--boxes", Ecrire("boxes.csv", c.boxes)});
      fautif = dir_ + "/boxes.csv";
    }
    std::string err;
    EXPECT_EQ(Lancer(args, &err), 1);
    // Searching backwards from position 0 can match just at the start, so the error text has to
    // begin with "path:line: ".
    EXPECT_EQ(err.rfind(fautif + ":" + std::to_string(c.ligne) + ": ", 0), 0u) << err;
    EXPECT_NE(err.find(c.raison), std::string::npos) << err;
  }
}

TEST_F(Msgc, FillsPolishAndRussianFromEnglishThenFrench) {
  // The first row leaves pl and ru empty with English present, the second has "?" for English and
  // so falls to French, and the third has its own texts, which must not be replaced.
  const std::string m = std::string(kEntete) +
                        "M_DeLAnglais,0,Fran\xC3\xA7" "ais,English,,,,,,\n"
                        "M_DuFrancais,0,Oui,?,,,,,?,\n"
                        "M_Ecrit,0,Oui,Yes,,,,,Tak,\xD0\x94\xD0\xB0\n"
                        "M_Zhe,0,a,b,,,,,,\xD0\x96\xD1\x83\xD1\x80\xD0\xBD\xD0\xB0\xD0\xBB\n";
  std::string err;
  ASSERT_EQ(Lancer({"--messages", Ecrire("m.csv", m)}, &err), 0) << err;
  const std::string out = Sortie();
  // The three strings in a row are the pl slot, the ru slot and the empty text that closes the
  // object.
  EXPECT_NE(out.find("\"English\\000\"\n    \"English\\000\"\n    \"\\000\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"Oui\\000\"\n    \"Oui\\000\"\n    \"\\000\""), std::string::npos) << out;
  // The Russian cell is D0 94 D0 B0 in UTF-8. It becomes the ISO 8859-5 bytes B4 D0, written in
  // octal as 264 and 320.
  EXPECT_NE(out.find("\"Tak\\000\"\n    \"\\264\\320\\000\""), std::string::npos) << out;
  // A Russian text starting with Zhe (byte 0xB6, the UTF-8 marker) stays UTF-8 behind it.
  EXPECT_NE(out.find("\"\\266\\320\\226\\321\\203"), std::string::npos) << out;

  // French that the Russian set cannot hold, with no English: the author must write the slot.
  const std::string refus = std::string(kEntete) + "M_Refus,0,d\xC3\xA9j\xC3\xA0,?,,,,,,\n";
  // Slot pl is the one named because it comes before ru and already fails: ISO 8859-2 has e-acute
  // but no a-grave.
  ASSERT_EQ(Lancer({"--messages", Ecrire("r.csv", refus)}, &err), 1);
  EXPECT_NE(err.find(":2: M_Refus: slot pl"), std::string::npos) << err;
  EXPECT_NE(err.find("filled from fr"), std::string::npos) << err;
}

TEST_F(Msgc, AllLanguagesRefusesGapsAndForeignCharacters) {
  const std::string plein = "Oui,Yes,Ja,S\xC3\xAD,S\xC3\xAC,Ja,Tak,\xD0\x94\xD0\xB0\n";
  // A row with all its slots empty is accepted, while a single gap is refused. The degree sign
  // exists in the Latin sets but not in ISO 8859-5, so just slot ru fails. The last two cases have
  // the same cells: "?" is refused on its own and accepted under a comment line.
  struct {
    const char* nom;
    std::string lignes;  // rows after the header
    int ligne;           // 0: accepted
    const char* raison;
  } cas[] = {
      {"every slot written", "M_A,0," + plein + "M_Vide,0,,,,,,,,\n", 0, ""},
      {"empty Swedish cell", "M_A,0," + plein + "M_B,0,Oui,Yes,Ja,S\xC3\xAD,S\xC3\xAC,,Tak,\xD0\x94\xD0\xB0\n", 3,
       "M_B: slot sv is empty"},
      {"guillemet in a Russian cell", "M_C,0,Oui,Yes,Ja,S\xC3\xAD,S\xC3\xAC,Ja,Tak,\xC2\xAB\xD0\x94\xD0\xB0\xC2\xBB\n", 2,
       "M_C: slot ru: character U+00AB"},
      {"degree sign in a Russian cell", "M_D,0,1 \xC2\xB0,1 \xC2\xB0,1 \xC2\xB0,1 \xC2\xB0,1 \xC2\xB0,1 \xC2\xB0,1 \xC2\xB0,1 \xC2\xB0\n", 2,
       "M_D: slot ru: character U+00B0"},
      {"untranslated without a reason", "M_E,0,Oui,Yes,?,?,?,?,?,?\n", 2, "M_E: slot de is untranslated"},
      {"untranslated below its reason", "# a name the operator types as is\nM_F,0,Oui,Yes,?,?,?,?,?,?\n", 0, ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string f = Ecrire("m.csv", std::string(kEntete) + c.lignes);
    std::string err;
    const int r = Lancer({"--messages", f, "--all-languages"}, &err);
    // Accepted cases have no line or reason to look for, so the checks on the error text are
    // skipped.
    if (c.ligne == 0) {
      EXPECT_EQ(r, 0) << err;
      continue;
    }
    EXPECT_EQ(r, 1);
    EXPECT_EQ(err.rfind(f + ":" + std::to_string(c.ligne) + ": ", 0), 0u) << err;
    EXPECT_NE(err.find(c.raison), std::string::npos) << err;
  }
  // Without the option a gap still falls back at run time (older fixtures).
  std::string err;
  EXPECT_EQ(Lancer({"--messages", Ecrire("g.csv", std::string(kEntete) + "M_G,0,Oui,Yes,,,,,,\n")}, &err), 0) << err;
}

}  // namespace
