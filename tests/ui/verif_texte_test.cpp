// The text check's log names the catalogue object a drawn text came from, even when several
// objects hold the same text. Each test runs in a process of its own (CTest), so the check is
// switched on here before the first text is handed out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/varconfbase.h"
#include "support/temproot.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/verif_texte.h"

namespace {

class VerifTexte : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    std::filesystem::create_directories(root() + "/var/log");
    setenv("VKR_TEXT_CHECK", "/var/log/textes.log", 1);
    ConfBase.Langue = 0;
    INIT_GLOBAL_UTF_8();
  }
  void TearDown() override {
    unsetenv("VKR_TEXT_CHECK");
    TempRootTest::TearDown();
  }
  // The objects the log names for the drawn text `texte` (UTF-8), in log order.
  std::multiset<std::string> Noms(const std::string& texte) const {
    std::multiset<std::string> out;
    std::ifstream in(root() + "/var/log/textes.log");
    for (std::string l; std::getline(in, l);) {
      const size_t a = l.find('\t'), b = l.find('\t', a + 1), c = l.find('\t', b + 1);
      if (c != std::string::npos && l.substr(b + 1, c - b - 1) == texte) out.insert(l.substr(0, a));
    }
    return out;
  }
};

// Three objects hold "Annuler" in French: a text drawn straight from one of them, a copy of
// another made for a control, and a text built from a third are each credited to their own.
TEST_F(VerifTexte, TheLogNamesTheObjectATextCameFromAmongObjectsOfEqualText) {
  ASSERT_TRUE(VERIF_TEXTE_ACTIVE());
  const char* annulation = POS_MESS(&M_Annulation);
  const char* annuler = POS_MESS(&M_Annuler);
  ASSERT_STREQ(annulation, annuler);
  ASSERT_NE(annulation, annuler) << "objects of equal text share their bytes";

  VERIF_TEXTE_LARGEUR(annulation, 50, 100);
  EXPECT_EQ(Noms("Annuler"), (std::multiset<std::string>{"M_Annulation:0"}));
  VERIF_TEXTE_LARGEUR(annuler, 50, 110);
  EXPECT_EQ(Noms("Annuler"), (std::multiset<std::string>{"M_Annulation:0", "M_Annuler:0"}));

  // A copy: the object that handed out the text since it was last drawn, and none other.
  char copie[32];
  std::snprintf(copie, sizeof copie, "%s", POS_MESS(&M_Abort));
  VERIF_TEXTE_LARGEUR(copie, 50, 120);
  EXPECT_EQ(Noms("Annuler"), (std::multiset<std::string>{"M_Annulation:0", "M_Annuler:0", "M_Abort:0"}));
  // Drawn again with nothing handed out since: the same object.
  VERIF_TEXTE_LARGEUR(copie, 50, 130);
  EXPECT_EQ(Noms("Annuler").count("M_Abort:0"), 2u);
  EXPECT_EQ(Noms("Annuler").size(), 4u);

  // A text built from an object and a figure names none.
  char compose[40];
  std::snprintf(compose, sizeof compose, "%s 2", POS_MESS(&M_Annuler));
  VERIF_TEXTE_LARGEUR(compose, 60, 100);
  EXPECT_EQ(Noms("Annuler 2"), (std::multiset<std::string>{"-"}));
}

}  // namespace
