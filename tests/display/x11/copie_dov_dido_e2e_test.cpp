// The customer mode's copy of the recent recordings to the USB key, from the memory view of the
// running recorder: without a key the operator is told and nothing is copied; with one, every
// recording of the internal disk accessed within ten days goes to the key in its own folder,
// byte-equal with its mode and modification time, with no shell command run; a copy that fails
// is counted in the closing message while the others still go.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/varconfbase.h"
#include "support/memoire_ecran.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "xharness/xinput.h"

namespace {

namespace fs = std::filesystem;

std::string T(const tMessage* m, int line = 0) {
    ConfBase.Langue = 0;
    return POS_MESS_C(m, line);
}

class CopieDovDidoE2E : public MemoireEcranTest {
 protected:
    std::string RootTag() const override { return "vkr-dov-dido-e2e"; }

    std::string Disque() const { return root_ + "/var/ftp/HD"; }
    std::string Cle() const { return root_ + "/cle"; }
    // A recording of the disk with its content, mode, modification time and access age in days.
    void Fichier(const std::string& relatif, const std::string& contenu, mode_t mode, time_t mtime, int ageJours) {
        const fs::path p = fs::path(Disque()) / relatif;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << contenu;
        ::chmod(p.c_str(), mode);
        const struct timespec t[2] = {{std::time(nullptr) - ageJours * 86400L, 0}, {mtime, 0}};
        ::utimensat(AT_FDCWD, p.c_str(), t, 0);
    }
    std::vector<std::string> SurLaCle() const {
        std::vector<std::string> v;
        if (!fs::exists(Cle())) return v;
        for (const auto& e : fs::recursive_directory_iterator(Cle()))
            if (e.is_regular_file()) v.push_back(fs::path(e.path()).lexically_relative(Cle()).string());
        std::sort(v.begin(), v.end());
        return v;
    }
    std::string Message() const {
        return StatusText::OfRoot(root_).Value("message");
    }
    // Presses the memory view's copy key until the message window reads texte.
    bool Copier(const std::string& texte) {
        return ToucherJusqua([&](Rect* r) { Controle k; return TrouverTouche(T(&M_CopieDovDido), &k, 5000) && (*r = k.r, true); },
                             [&] { return Message().find(texte) != std::string::npos; });
    }
    // The message window's button, when the window is open (the memory view lists no control
    // of its own).
    bool Bouton(Controle* b) const {
        for (const Controle& c : Controles())
            if (c.kind == cControleBouton) *b = c;
        return b->kind >= 0;
    }
    // Closes the message window by its button until the window is gone.
    bool Fermer() {
        return ToucherJusqua([&](Rect* r) { Controle b; return Bouton(&b) && (*r = b.r, true); },
                             [&] { Controle c; return !Bouton(&c); });
    }
};

TEST_F(CopieDovDidoE2E, RecentRecordingsGoToTheKeyInTheirFoldersAndAFailedCopyIsCounted) {
    ASSERT_TRUE(GiveOwnPort(root_, "DOV_DIDO\n"));
    Reglage();
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    Acquerir();
    PageSortie();
    Fichier("a.rec", "alpha", 0640, 1600000000, 0);
    Fichier("x/y/b c;'.rec", std::string("be\0ta", 5), 0604, 1500000000, 2);
    Fichier(".Trash/t.rec", "trash", 0644, 1600000000, 0);
    Fichier("old.rec", "old", 0644, 1600000000, 11);

    // No key mounted: told so, nothing copied, and the message's button goes back to the view.
    ASSERT_TRUE(Copier(T(&M_PasDeCleUSB))) << Message();
    xvfb_.SaveScreen("dov-dido-no-key");
    EXPECT_TRUE(SurLaCle().empty());
    ASSERT_TRUE(Fermer());

    // A key mounted on /cle.
    ASSERT_TRUE(WriteHostFile(root_ + "/etc/mtab", "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /cle vfat rw 0 0\n"));
    ASSERT_TRUE(WriteHostFile(root_ + "/platform/canned/fdisk", "---\n/dev/sdb1 * 2048 4194303 4192256 2G c FAT32\n"));
    // The key's file system covers the mount point, and with it the folder that marks /cle as
    // not mounted.
    fs::remove_all(Cle());
    fs::create_directories(Cle());
    const std::vector<std::string> attendus = {"a.rec", "x/y/b c;'.rec"};
    ASSERT_TRUE(ToucherJusqua([&](Rect* r) { Controle k; return TrouverTouche(T(&M_CopieDovDido), &k, 5000) && (*r = k.r, true); },
                              [&] { return SurLaCle() == attendus; }))
        << ::testing::PrintToString(SurLaCle()) << " " << Message();
    for (const std::string& f : attendus) {
        SCOPED_TRACE(f);
        struct stat a{}, b{};
        ASSERT_EQ(::stat((Disque() + "/" + f).c_str(), &a), 0);
        ASSERT_EQ(::stat((Cle() + "/" + f).c_str(), &b), 0);
        EXPECT_EQ(ReadHostFile(Disque() + "/" + f), ReadHostFile(Cle() + "/" + f));
        EXPECT_EQ(a.st_mode & 07777, b.st_mode & 07777);
        EXPECT_EQ(a.st_mtim.tv_sec, b.st_mtim.tv_sec);
    }
    // Back on the memory view, and no command naming a recording went to the command runner.
    EXPECT_TRUE(WaitUntil([&] { Controle k; return TrouverTouche(T(&M_CopieDovDido), &k, 500); }, 30000));
    std::istringstream journal(ReadHostFile(root_ + "/var/log/commands.log"));
    for (std::string l; std::getline(journal, l);) EXPECT_EQ(l.find(".rec"), std::string::npos) << l;
    xvfb_.SaveScreen("dov-dido-copied");

    // A plain file where the folder x must go: one failure reported, the other file copied.
    fs::remove_all(Cle());
    fs::create_directories(Cle());
    ASSERT_TRUE(WriteHostFile(Cle() + "/x", "not a folder"));
    ASSERT_TRUE(Copier(T(&M_EchecCopie) + " : 1")) << Message();
    EXPECT_NE(Message().find("b c;'.rec"), std::string::npos) << Message();
    EXPECT_EQ(ReadHostFile(Cle() + "/a.rec"), "alpha");
    EXPECT_EQ(ReadHostFile(Cle() + "/x"), "not a folder");
    xvfb_.SaveScreen("dov-dido-failed");
    ASSERT_TRUE(Fermer());
}

TEST_F(CopieDovDidoE2E, TheAnnotationNumberFormTakesThreeDigitsAndLaunchClosesIt) {
    ASSERT_TRUE(GiveOwnPort(root_, "DOV_DIDO\n"));
    Reglage(1);
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    // A file recording under way, its trigger forced.
    PagePrincipale();
    auto lancee = [&] { return Etat() >= cAcqTransAvantDecl && Etat() <= cAcqTransApresDecl; };
    ASSERT_TRUE(ClickUntil(1060 - 70 - 35, 35, lancee));
    ASSERT_TRUE(ToucherJusqua(Rangee(3),
                              [&] { return Etat() == cAcqTransApresDecl; }));
    // The acquisition menu's numbered annotation key: the upper of its two "Annotation" keys.
    auto touche = [&](Controle* k) {
        bool trouvee = false;
        for (const Controle& t : Touches())
            if (t.texte.rfind(T(&M_Annotation), 0) == 0 && (!trouvee || t.r.y < k->r.y)) *k = t, trouvee = true;
        return trouvee;
    };
    auto forme = [&](std::vector<int>* f) {
        *f = Entiers("form");
        return f->size() == 5 && (*f)[0] == 1;
    };
    std::vector<int> f;
    ASSERT_TRUE(ToucherJusqua([&](Rect* r) { Controle k; return touche(&k) && (*r = k.r, true); },
                              [&] { return forme(&f); }));
    const int c = static_cast<int>(Nombre("hauteur_carac"));
    EXPECT_EQ(f[1], 1);
    // Under the first soft key's row (keys 70 high).
    EXPECT_EQ(f[2], 70);
    EXPECT_EQ(f[3], 20 * c);
    EXPECT_EQ(f[4], 20 * c);
    // Keys of 54 pixels, 4 apart, inside the frame.
    auto cle = [&](const std::string& t) {
        for (const Controle& k : Controles())
            if (k.texte == t) return k;
        return Controle{};
    };
    const Controle sept = cle("7"), huit = cle("8"), quatre = cle("4");
    ASSERT_GE(sept.kind, 0);
    EXPECT_EQ(sept.r.l, 54);
    EXPECT_EQ(sept.r.h, 54);
    EXPECT_EQ(huit.r.x - sept.r.x, 58);
    EXPECT_EQ(quatre.r.y - sept.r.y, 58);
    EXPECT_GE(sept.r.x, f[1]);
    EXPECT_LE(quatre.r.y + quatre.r.h, f[2] + f[4]);
    // At most three digits: a fourth takes the last place.
    auto saisie = [&] {
        std::string v = StatusText::OfRoot(root_).Value("resul_num");   // "[text]"
        if (v.size() < 2) return std::string();
        v = v.substr(1, v.size() - 2);
        v.erase(0, v.find_first_not_of(' '));
        return v;
    };
    for (const auto& [k, attendu] : std::vector<std::pair<std::string, std::string>>{
             {"9", "9"}, {"0", "90"}, {"7", "907"}, {"5", "905"}}) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(Toucher(cle(k).r));
        EXPECT_TRUE(WaitUntil([&] { return saisie() == attendu; }, 20000)) << saisie();
    }
    xvfb_.SaveScreen("dov-dido-annotation-form");
    // "Lancement / Annot" closes the form.
    ASSERT_TRUE(ToucherJusqua([&](Rect* r) { const Controle l = cle(T(&M_LancementAnnotDov)); return l.kind >= 0 && (*r = l.r, true); },
                              [&] { return !forme(&f); }));
}

}  // namespace
