// The field check: texts measured against fields on screen (cairo "Sans") and on paper (one
// paper-font cell per character of the text's own set).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "xharness/process.h"

namespace {

class Msgfit : public ::testing::Test {
 protected:
  void SetUp() override {
    char modele[] = "/tmp/vkr_msgfit_XXXXXX";
    ASSERT_NE(mkdtemp(modele), nullptr);
    dir_ = modele;
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }

  // Runs msgfit on a catalogue and a field list; returns its status, its output in *out.
  int Lancer(const std::string& messages, const std::string& fields, std::string* out) {
    const std::string m = dir_ + "/messages.csv", f = dir_ + "/fields.csv";
    std::ofstream(m, std::ios::binary) << "name,line,fr,en,de,es,it,sv,pl,ru\n" << messages;
    std::ofstream(f, std::ios::binary) << "name,line,width,font\n" << fields;
    std::string err;
    const int r = xh::RunCapture({VKR_MSGFIT, "--messages", m, "--fields", f}, {"ASAN_OPTIONS=detect_leaks=0"},
                                 30000, out, &err);
    *out += err;
    return r;
  }

  std::string dir_;
};

// Ten characters in every slot: Polish and Russian letters take two UTF-8 bytes but one paper cell.
const char kDix[] =
    "M_Dix,0,D\xC3\xA9j\xC3\xA0 vu 12,Seen 12345,\xC3\x9C" "ber 12345,Visto 1234,Visto 1234,S\xC3\xA5g 123456,"
    "\xC5\x9A\xC4\x85\xC4\x87 123456,\xD0\x94\xD0\xB0\xD1\x82\xD0\xB0 12345\n";

TEST_F(Msgfit, PaperRoomCountsCharactersOfTheTextsSet) {
  struct {
    const char* nom;
    std::string messages, fields;
    int statut;
    const char* sortie;  // expected in the output ("" : nothing particular)
  } cas[] = {
      {"every slot exactly fills its room", kDix, "M_Dix,0,10,paper\n", 0, "8 texts measured, 0 overflow"},
      {"one column short: every slot overflows", kDix, "M_Dix,*,9,paper\n", 1, "8 overflow"},
      {"the overflow names the slot, width and room", "M_Long,0,Court,Short,Kurz,Corto,Corto,Kort,Kr\xC3\xB3tki,"
       "\xD0\x9A\xD0\xBE\xD1\x80\xD0\xBE\xD1\x82\xD0\xBA\xD0\xB8\xD0\xB9\n", "M_Long,0,6,paper\n", 1,
       "M_Long:0: ru: width 8 > room 6"},
      {"a text kept as UTF-8 counts its bytes", "M_U,0,abc,abc,abc,abc,abc,abc,abc,\xC2\xB6\xD0\x96\xD0\xB4\n",
       "M_U,0,3,paper\n", 1, "M_U:0: ru: width 4 > room 3"},
      {"the paper width is not a pixel width", "M_P,0,WWWWWWWWWW,WWWWWWWWWW,?,?,?,?,?,?\n", "M_P,0,10,paper\n", 0,
       "2 texts measured, 0 overflow"},
      {"the same text overflows a screen field", "M_P,0,WWWWWWWWWW,WWWWWWWWWW,?,?,?,?,?,?\n", "M_P,0,5,20\n", 1,
       "M_P:0: fr: width"},
      {"a font that is neither a step nor paper", kDix, "M_Dix,0,10,papier\n", 2, "bad width or font"},
      {"a width that is not a number", kDix, "M_Dix,0,ten,paper\n", 2, "bad width or font"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::string out;
    EXPECT_EQ(Lancer(c.messages, c.fields, &out), c.statut) << out;
    EXPECT_NE(out.find(c.sortie), std::string::npos) << out;
  }
}

}  // namespace
