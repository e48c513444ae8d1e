// The file manager in the running recorder: the configuration page's "Save" opens the save page,
// the name typed on the keyboard becomes the set-up file in the disk's current folder (the set-up
// image then the scripts), saved again under the same name after "Validate" on the box that says
// it exists, the old file kept in the trash; the main page's "Notice" opens the manual of the
// language in the viewer by an argument list, and without that manual only the notice box shows;
// the option key offers the whole option file to the text dialog and takes its answer only when
// the dialog ends with status 0.
// Controls are found through the status file's ctl= lines, files are read on disk under the root,
// the viewer's start in the command journal.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/config_store.h"
#include "core/varconfbase.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace fs = std::filesystem;

namespace {

struct Ctl {
    int kind = -1, x = 0, y = 0, l = 0, h = 0;
    std::string text;
    int CX() const { return x + l / 2; }
    int CY() const { return y + h / 2; }
};

// A text of the catalogue in the recorder's language (French, the default of a fresh root).
std::string T(const tMessage* m) {
    ConfBase.Langue = 0;
    return POS_MESS_C(m, 0);
}

class GestionnaireE2E : public RecorderScreenTest {
 protected:
    std::string RootTag() const override { return "vkr-gestionnaire"; }

    void Demarrer() {
        ASSERT_TRUE(GiveSerialNumber(root_));
        ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
        ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    }
    std::vector<Ctl> Controles() const {
        std::vector<Ctl> v;
        std::ifstream f(root_ + "/var/log/vkr-status");
        std::string line;
        while (std::getline(f, line)) {
            if (line.rfind("ctl=", 0) != 0) continue;
            std::istringstream s(line.substr(4));
            Ctl c;
            char sep = 0;
            s >> c.kind >> sep >> c.x >> sep >> c.y >> sep >> c.l >> sep >> c.h >> sep;
            std::getline(s, c.text);
            v.push_back(c);
        }
        return v;
    }
    Ctl Trouver(const std::string& t) const {
        for (const Ctl& c : Controles())
            if (c.text.rfind(t, 0) == 0) return c;
        return {};
    }
    // Presses the control of text t until done() holds.
    bool Appuyer(const std::string& t, const std::function<bool()>& done) {
        return WaitUntil(
            [&] {
                if (done()) return true;
                const Ctl c = Trouver(t);
                if (c.kind >= 0) xh::Click(Injector(), c.CX(), c.CY());
                return WaitUntil(done, 1500);
            },
            30000);
    }
    bool Page(int type) { return prog_.StatusNumber("type_ihm") == type; }
    // Main page by the base bar's key, then its "Config." button: the configuration page.
    void PageConfiguration() {
        ASSERT_TRUE(WaitUntil(
            [&] {
                if (Page(cIHMMode) || Page(cIHMMenu)) return true;
                xh::Click(Injector(), 1170, 35);
                return WaitStatus(prog_, "type_ihm", cIHMMode, 1500);
            },
            30000))
            << prog_.Stderr();
        ASSERT_TRUE(Appuyer(T(&M_Menu), [&] { return Page(cIHMMenu) && Trouver(T(&M_Sauver)).kind >= 0; }));
    }
    // "Save" of the set-up box, the name typed, Return: the file appears (or a box opens).
    void Sauver(const std::string& nom, const std::function<bool()>& done) {
        ASSERT_TRUE(Appuyer(T(&M_Sauver), [&] {
            return Page(cIHMGestionFichier) && prog_.StatusNumber("contexte_touche") == cToucheNom;
        }));
        // One key at a time, each waited for at the edit position the status file gives.
        for (size_t i = 0; i < nom.size(); ++i) {
            ASSERT_TRUE(xh::TypeText(Injector(), nom.substr(i, 1)));
            ASSERT_TRUE(WaitUntil([&] { return Curseur() == static_cast<int>(i + 1); }, 20000))
                << "key " << i << " of \"" << nom << "\" not taken";
        }
        ASSERT_TRUE(xh::TapKeysym(Injector(), XK_Return));
        ASSERT_TRUE(WaitUntil(done, 20000));
    }
    // The edit position of the name being typed (-1 when no name is edited).
    int Curseur() const {
        const auto st = prog_.Statut();
        const auto it = st.find("nom");
        return it == st.end() ? -1 : std::atoi(it->second.c_str());
    }
    std::string Disque(const std::string& chemin) const { return root_ + "/var/ftp/HD" + chemin; }
};

TEST_F(GestionnaireE2E, ASetUpSavedUnderATypedNameAndAgainOverIt) {
    Demarrer();
    PageConfiguration();
    const std::string cnf = Disque("/my_setup.cnf");
    // Blanks inside the name become '_', trailing ones are dropped.
    Sauver("my setup  ", [&] { return fs::exists(cnf) && Trouver(T(&M_Retour)).kind >= 0; });
    xvfb_.SaveScreen("gestionnaire-saved");
    const std::string fichier = ReadHostFile(cnf);
    EXPECT_EQ(fichier.size(), LONGUEUR_FICHIER_CNF);
    const std::string image = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
    ASSERT_EQ(image.size(), LONGUEUR_IMAGE_CONFIG);
    EXPECT_TRUE(fichier.substr(0, LONGUEUR_IMAGE_CONFIG) == image) << "the set-up image leads the file";
    ASSERT_TRUE(Appuyer(T(&M_Retour), [&] { return Page(cIHMMenu) && Trouver(T(&M_Retour)).kind < 0; }));

    // Again under the same name: the box says it exists; "Validate" writes it and the old file
    // goes to the disk's trash.
    Sauver("my setup  ", [&] { return Trouver(T(&M_Valider)).kind >= 0; });
    xvfb_.SaveScreen("gestionnaire-exists");
    // Done when the box saying it was saved shows.
    ASSERT_TRUE(Appuyer(T(&M_Valider), [&] { return Trouver(T(&M_Retour)).kind >= 0; }));
    ASSERT_TRUE(fs::exists(Disque("/.Trash")));
    std::vector<std::string> corbeille;
    for (const auto& e : fs::directory_iterator(Disque("/.Trash"))) corbeille.push_back(e.path().filename());
    ASSERT_EQ(corbeille.size(), 1u);
    EXPECT_EQ(corbeille[0].substr(corbeille[0].size() - 4), ".cnf");
    EXPECT_TRUE(ReadHostFile(Disque("/.Trash/" + corbeille[0])) == fichier) << "the old file whole in the trash";
    EXPECT_EQ(ReadHostFile(cnf).size(), LONGUEUR_FICHIER_CNF);
    // No temporary file left beside it.
    for (const auto& e : fs::directory_iterator(Disque(""))) {
        if (e.is_regular_file()) {
            EXPECT_EQ(e.path().filename().string(), "my_setup.cnf") << e.path();
        }
    }
}

TEST_F(GestionnaireE2E, NoticeOpensTheManualOfTheLanguageInTheViewerByItsArguments) {
    const std::string manuel = root_ + "/root/vkr7395/zudazi/notVKR7395fra.pdf";
    fs::create_directories(root_ + "/root/vkr7395/zudazi");
    ASSERT_TRUE(WriteHostFile(manuel, "%PDF-1.4\n"));
    Demarrer();
    const std::string ligne = "evince /root/vkr7395/zudazi/notVKR7395fra.pdf";
    auto lignes = [&] {
        std::vector<std::string> v;
        std::ifstream f(root_ + "/var/log/commands.log");
        std::string l;
        while (std::getline(f, l)) {
            const std::string c = l.substr(l.find('\t') + 1);
            if (c.rfind("evince ", 0) == 0 || c.rfind("xpdf ", 0) == 0) v.push_back(c);
        }
        return v;
    };
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (!lignes().empty()) return true;
            if (!Page(cIHMMode)) xh::Click(Injector(), 1170, 35);
            else if (const Ctl n = Trouver(T(&M_Notice)); n.kind >= 0) xh::Click(Injector(), n.CX(), n.CY());
            return WaitUntil([&] { return !lignes().empty(); }, 1500);
        },
        30000));
    ASSERT_EQ(lignes().size(), 1u);
    EXPECT_EQ(lignes()[0], ligne);
    // Without the French manual (French has no fallback): the notice box, no viewer.
    fs::remove(manuel);
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (Trouver(T(&M_Retour)).kind >= 0) return true;
            if (!Page(cIHMMode)) xh::Click(Injector(), 1170, 35);
            else if (const Ctl n = Trouver(T(&M_Notice)); n.kind >= 0) xh::Click(Injector(), n.CX(), n.CY());
            return WaitUntil([&] { return Trouver(T(&M_Retour)).kind >= 0; }, 1500);
        },
        30000));
    xvfb_.SaveScreen("gestionnaire-notice-missing");
    EXPECT_EQ(lignes().size(), 1u) << "a viewer started without its manual";
}

TEST_F(GestionnaireE2E, OptionKeyEditsTheWholeOptionFileInTheTextDialog) {
    Demarrer();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
    // An option file of 1500 bytes, offered whole to the dialog.
    const std::string option = root_ + "/root/vkr7395/conf/option.dat";
    std::string texte;
    while (texte.size() < 1490) texte += "#option line of the test\n";
    texte.resize(1490);
    texte += "\nLAST=1500";
    ASSERT_EQ(texte.size(), 1500u);
    fs::create_directories(root_ + "/root/vkr7395/conf");
    ASSERT_TRUE(WriteHostFile(option, texte));
    fs::create_directories(root_ + "/platform/canned");
    auto dialogues = [&] {
        std::vector<std::string> v;
        std::ifstream f(root_ + "/var/log/commands.log");
        std::string l;
        while (std::getline(f, l))
            if (l.find("\tkdialog ") != std::string::npos) v.push_back(l);
        return v;
    };
    // Ctrl-N gives the code 14 on the graph page; pressed until the dialog is journalled.
    auto touche = [&](size_t n) {
        ASSERT_TRUE(WaitUntil(
            [&] {
                if (dialogues().size() >= n) return true;
                xh::KeyDown(Injector(), XK_Control_L);
                xh::TapKeysym(Injector(), XK_n);
                xh::KeyUp(Injector(), XK_Control_L);
                return WaitUntil([&] { return dialogues().size() >= n; }, 3000);
            },
            30000));
        ASSERT_EQ(dialogues().size(), n);
    };
    // Answer with status 0: the file becomes the answer.
    ASSERT_TRUE(WriteHostFile(root_ + "/platform/canned/kdialog", "--- status=0 kdialog\nNEWOPTION=1\n"));
    touche(1);
    EXPECT_NE(dialogues()[0].find("--textinputbox"), std::string::npos);
    EXPECT_NE(dialogues()[0].find("LAST=1500"), std::string::npos) << "the file was not offered whole";
    EXPECT_TRUE(WaitUntil([&] { return ReadHostFile(option).rfind("NEWOPTION=1", 0) == 0; }, 10000))
        << ReadHostFile(option).substr(0, 40);
    EXPECT_FALSE(fs::exists(option + "1"));
    // Status 1 (the dialog cancelled): the file stays as it is.
    const std::string avant = ReadHostFile(option);
    ASSERT_TRUE(WriteHostFile(root_ + "/platform/canned/kdialog", "--- status=1 kdialog\nOTHER=2\n"));
    touche(2);
    EXPECT_FALSE(WaitUntil([&] { return ReadHostFile(option) != avant; }, 2000));
}

}  // namespace
