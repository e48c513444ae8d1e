// The DOV/DIDO annotation form (its keypad and its three-digit number) and the copy of the
// recent recordings to the USB key: which files go, kept byte for byte with their mode and
// times, names no shell could take, a failed copy counted, no key, and nothing journalled.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/form_graphique.h"
#include "graphe_fixture.h"
#include "ui/controles.h"
#include "ui/fenetres.h"
#include "ui/pave_num.h"

namespace {

namespace fs = std::filesystem;

// SetUp gives each test a disk folder and a key folder. Fichier and Arbre fill the disk, the copy
// functions act on it, and SurLaCle reads back what reached the key. The form's globals outlive a
// test, so SetUp and TearDown both clear This_Form.
class DovDido : public GrapheTest {
 protected:
    void SetUp() override {
        GrapheTest::SetUp();
        This_Form = nullptr;
        FormCourante = nullptr;
        FormAnnot_Dov = {0, 0, 0, {0}};
        T_GRAPHIQUE();
        disque_ = host("/var/ftp/HD");
        cle_ = host("/cle");
        fs::create_directories(disque_);
        fs::create_directories(cle_);
    }
    void TearDown() override {
        This_Form = nullptr;
        ValiditeFenetreGlobal = 0;
        PresenceCLEUSB = 0;
        GrapheTest::TearDown();
    }
    // A file of the disk with its content, mode, modification time and access age in days.
    void Fichier(const std::string& relatif, const std::string& contenu, mode_t mode, time_t mtime, int ageJours) {
        const fs::path p = fs::path(disque_) / relatif;
        fs::create_directories(p.parent_path());
        // The order matters: writing changes the modification time and creation applies the umask,
        // so the mode and then the times are forced afterwards.
        std::ofstream(p, std::ios::binary) << contenu;
        ::chmod(p.c_str(), mode);
        // Entry 0 is the access time, entry 1 the modification time. An age of 11 days puts the
        // last access 11 x 86400 = 950400 s before now.
        const struct timespec t[2] = {{std::time(nullptr) - ageJours * 86400L, 0}, {mtime, 0}};
        ::utimensat(AT_FDCWD, p.c_str(), t, 0);
    }
    std::vector<std::string> SurLaCle() const {
        std::vector<std::string> v;
        for (const auto& e : fs::recursive_directory_iterator(cle_))
            if (e.is_regular_file()) v.push_back(fs::path(e.path()).lexically_relative(cle_).string());
        // Directory iteration has no fixed order; sorting lets whole lists be compared.
        std::sort(v.begin(), v.end());
        return v;
    }
    // Only the first two files are expected on the key. a.rec and old.rec share a modification
    // time, so the access age, 0 against 11 days, decides between them. The .Trash folder and the
    // .txt extension keep the last access of the other two from counting.
    void Arbre() {
        Fichier("a.rec", "alpha", 0640, 1600000000, 0);
        // The length is given because a plain literal would stop at the NUL; the 5 bytes show that
        // the copy is not cut there.
        Fichier("x/y/b c;'.rec", std::string("be\0ta", 5), 0604, 1500000000, 2);
        Fichier(".Trash/t.rec", "trash", 0644, 1600000000, 0);
        Fichier("old.rec", "old", 0644, 1600000000, 11);
        Fichier("notes.txt", "txt", 0644, 1600000000, 0);
    }
    std::string disque_, cle_;
};

TEST_F(DovDido, TheAnnotationFormTakesAtMostThreeDigitsOnItsKeypad) {
    FORM_ANNOT_DOV_DIDO();
    const int c = HauteurCarac;
    EXPECT_EQ(FenetreGlobal.X, 1);
    EXPECT_EQ(FenetreGlobal.Y, HautTouche);
    EXPECT_EQ(FenetreGlobal.L, 20 * c);
    EXPECT_EQ(FenetreGlobal.H, 20 * c);
    EXPECT_EQ(FormAnnot_Dov.Opacite, 178);
    EXPECT_EQ(FormCourante, &FormAnnot_Dov);
    EXPECT_EQ(This_Form, FORM_ANNOT_DOV_DIDO);
    std::vector<const tControle*> touches;
    const tControle* lancer = nullptr;
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
        const tControle& k = TAB_CONTROLE.Controle[i];
        if (k.Appuie == CLAVIER_NUMERIQUE) touches.push_back(&k);
        if (k.Appuie == APPEL_ANNOT_DOV_DIDO) lancer = &k;
    }
    ASSERT_EQ(touches.size(), 12u) << "no exponent keys";
    ASSERT_NE(lancer, nullptr);
    // "7" "8" on the first row, "4" below "7": 54-pixel keys 4 pixels apart.
    EXPECT_EQ(touches[0]->Rect.L, 54);
    EXPECT_EQ(touches[0]->Rect.H, 54);
    EXPECT_EQ(touches[1]->Rect.X - touches[0]->Rect.X, 58);
    EXPECT_EQ(touches[3]->Rect.Y - touches[0]->Rect.Y, 58);
    EXPECT_EQ(lancer->Rect.X, touches[0]->Rect.X + 174);
    EXPECT_STREQ(M_Resul_Num, "_");
    for (const char* k : {"4", "2", "7", "9"}) {
        // The callback takes no argument: the pressed key is passed in ControleAppuyer. Clearing
        // it first makes a missing label fail the assertion instead of typing the previous key
        // again.
        ControleAppuyer = nullptr;
        for (const tControle* t : touches)
            if (std::string(t->Message1) == k) ControleAppuyer = const_cast<tControle*>(t);
        ASSERT_NE(ControleAppuyer, nullptr);
        CLAVIER_NUMERIQUE();
    }
    // The digits start at the second character. 4, 2, 7 give 427, then 9 replaces the 7.
    EXPECT_STREQ(M_Resul_Num + 1, "429") << "the fourth digit takes the last place";
    // A redraw (a move) keeps the number typed.
    FORM_ANNOT_DOV_DIDO();
    EXPECT_STREQ(M_Resul_Num + 1, "429");
}

TEST_F(DovDido, RecentRecordingsAreCopiedWithTheirFoldersModesAndTimes) {
    Arbre();
    const std::string journal = host("/var/log/commands.log");
    const std::string avant = HostFileExists(journal) ? ReadHostFile(journal) : "";
    // Start values that the call must overwrite with 0 and an empty name, even when no copy fails.
    int echecs = -1;
    char premier[64] = "?";
    EXPECT_EQ(COPIE_DOV_DIDO(&echecs, premier, sizeof premier), 1);
    EXPECT_EQ(echecs, 0);
    EXPECT_STREQ(premier, "");
    EXPECT_EQ(SurLaCle(), (std::vector<std::string>{"a.rec", "x/y/b c;'.rec"}));
    for (const char* f : {"a.rec", "x/y/b c;'.rec"}) {
        SCOPED_TRACE(f);
        const fs::path s = fs::path(disque_) / f, d = fs::path(cle_) / f;
        EXPECT_EQ(ReadHostFile(d.string()), ReadHostFile(s.string()));
        struct stat a, b;
        ASSERT_EQ(::stat(s.c_str(), &a), 0);
        ASSERT_EQ(::stat(d.c_str(), &b), 0);
        // 07777 drops the file type. 0640 and 0604 differ from the usual 0644, so a copy made with
        // default rights would show.
        EXPECT_EQ(a.st_mode & 07777, b.st_mode & 07777);
        EXPECT_EQ(a.st_mtim.tv_sec, b.st_mtim.tv_sec);
    }
    EXPECT_EQ(HostFileExists(journal) ? ReadHostFile(journal) : "", avant) << "no command run";
}

TEST_F(DovDido, AFailedCopyIsCountedAndTheOthersStillGo) {
    Arbre();
    // A file named x blocks the creation of the folder x/y, so b c;'.rec fails whatever rights the
    // test runs with.
    std::ofstream(fs::path(cle_) / "x") << "a plain file where the folder must go";
    int echecs = 0;
    char premier[64] = "";
    // The result stays 1 despite the failure, so a caller must look at the count to learn of it.
    EXPECT_EQ(COPIE_DOV_DIDO(&echecs, premier, sizeof premier), 1);
    EXPECT_EQ(echecs, 1);
    EXPECT_STREQ(premier, "x/y/b c;'.rec");
    EXPECT_EQ(ReadHostFile(cle_ + "/a.rec"), "alpha");
}

TEST_F(DovDido, WithoutTheDiskNothingIsListed) {
    fs::remove_all(disque_);
    EXPECT_EQ(COPIE_DOV_DIDO(), 0);
}

TEST_F(DovDido, WithoutAKeyTheOperatorIsToldAndNothingIsCopied) {
    Arbre();
    // The key's folder still exists, so the refusal has to come from this flag and not from a
    // missing path.
    PresenceCLEUSB = 0;
    COPIE_FICHIER_DOV_DIDO();
    EXPECT_NE(std::string(DERNIER_MESSAGE_RETOUR()).find("Pas de clef USB"), std::string::npos);
    EXPECT_EQ(Fonc_Return, FIN_COPIE_DOV_DIDO);
    EXPECT_TRUE(SurLaCle().empty());
}

}  // namespace
