// The file manager in the running recorder. The load page from the configuration page: folders,
// then set-ups newest first, then the other files; "Load" only for a set-up; a whole set-up
// loaded, a truncated one or one whose name the list cut refused. Folders entered and left by a
// double click, created from the save page under a cleaned name, the set-up folder kept through a
// kill. Deleted and marked files in the trash, the trash view. The save page: the name typed on
// the keyboard becomes the set-up file in the current folder, saved again over it with the old
// file in the trash. The main page's "Notice" opens the manual of the language in the viewer by
// an argument list; the option key offers the whole option file to the text dialog and takes its
// answer only when the dialog ends with status 0.
// Controls and list rows are found through the status file's ctl= and fic= lines, files are read
// on disk under the root, the viewer's start in the command journal.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/config_store.h"
#include "core/type_7381_1.h"
#include "core/varconfbase.h"
#include "support/recorder.h"
#include "support/reglage_image.h"
#include "support/status_lines.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace fs = std::filesystem;

namespace {

// A text of the catalogue in the recorder's language (French, the default of a fresh root).
std::string T(const tMessage* m) {
    ConfBase.Langue = 0;
    return POS_MESS_C(m, 0);
}

class GestionnaireE2E : public RecorderScreenTest {
 protected:
    std::string RootTag() const override { return "vkr-gestionnaire"; }

    void Demarrer(const std::vector<std::string>& env = {}) {
        ASSERT_TRUE(GiveSerialNumber(root_));
        ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", env));
        ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    }
    StatusCtl Trouver(const std::string& t) const { return FindControl(root_, t); }
    // Presses the control of text t until done() holds: each press at the place a status file
    // written after the previous press was read gives, so that a press never lands on the page
    // that press opened.
    bool Appuyer(const std::string& t, const std::function<bool()>& done) {
        return Appuyer([&] { return Trouver(t); }, done);
    }
    // The same for the control controle() gives.
    bool Appuyer(const std::function<StatusCtl()>& controle, const std::function<bool()>& done) {
        return ClickUntil(
            [&](int* x, int* y) {
                const StatusCtl c = controle();
                *x = c.CX(), *y = c.CY();
                return c.kind >= 0;
            },
            done, 60000);
    }
    // A press in the mark column of the row of nom until the row is marked.
    bool Marquer(const std::string& nom) {
        // A press again only when the mark has not come: a second one would take it off.
        return ClickUntil(
            [&](int* x, int* y) {
                const StatusFile r = FindFile(root_, nom);
                *x = r.x + 10, *y = r.CY();
                return r.Found();
            },
            [&] { return FindFile(root_, nom).marked == 1; }, 60000);
    }
    bool Page(int type) { return prog_.StatusNumber("type_ihm") == type; }
    // Main page by the base bar's key, then its "Config." button: the configuration page.
    void PageConfiguration() {
        ASSERT_TRUE(ClickUntil(1170, 35, [&] { return Page(cIHMMode) || Page(cIHMMenu); }))
            << prog_.Stderr();
        ASSERT_TRUE(Appuyer(T(&M_Menu), [&] { return Page(cIHMMenu) && Trouver(T(&M_Sauver)).kind >= 0; }));
    }
    // "Save" of the set-up box, the name typed, Return: the file appears (or a box opens).
    void Sauver(const std::string& nom, const std::function<bool()>& done) {
        ASSERT_TRUE(Appuyer(T(&M_Sauver), [&] {
            return Page(cIHMGestionFichier) && prog_.StatusNumber("contexte_touche") == cToucheNom;
        }));
        Taper(nom, done);
    }
    // The name typed on the open keyboard, then Return: done() must follow.
    void Taper(const std::string& nom, const std::function<bool()>& done) {
        // One key at a time, each waited for at the edit position the status file gives.
        for (size_t i = 0; i < nom.size(); ++i) {
            ASSERT_TRUE(xh::TypeText(Injector(), nom.substr(i, 1)));
            ASSERT_TRUE(WaitUntil([&] { return Curseur() == static_cast<int>(i + 1); }, 20000))
                << "key " << i << " of \"" << nom << "\" not taken";
        }
        ASSERT_TRUE(xh::TapKeysym(Injector(), XK_Return));
        ASSERT_TRUE(WaitUntil(done, 20000));
    }

    // ---- The list, as the status file gives it ----

    std::vector<std::string> Noms() const {
        std::vector<std::string> v;
        for (const StatusFile& r : StatusFiles(root_)) v.push_back(r.name);
        return v;
    }
    std::string Valeur(const std::string& cle) const {
        const auto st = prog_.Statut();
        const auto it = st.find(cle);
        return it == st.end() ? std::string() : it->second;
    }
    // The folder caption of the list's header ("DD/essais/" on the disk in French).
    std::string Dossier() const { return Valeur("dossier"); }
    // The entry of the selected row, the scroll bar shown (-1 when nothing is listed).
    int Selection() const { return ListeSelection(); }
    int Barre() const {
        const auto v = prog_.StatusNumbers("liste_fichiers");
        return v.size() >= 9 ? v[8] : -1;
    }
    // The configuration page's "Load": the list of the set-up folder (the page kind stays the
    // configuration page's).
    void PageChargement() {
        PageConfiguration();
        ASSERT_TRUE(Appuyer(T(&M_Recuperer), [&] { return Selection() == 0 && FindFile(root_, "..").Found(); }));
    }
    // "Return" of the list (or of a box over it): back on the configuration page, the list gone.
    void RetourConfiguration() {
        ASSERT_TRUE(Appuyer(T(&M_Retour), [&] {
            return Page(cIHMMenu) && !FindFile(root_, "..").Found() &&
                   prog_.StatusNumber("contexte_touche") != cFenetreUnique && Trouver(T(&M_Sauver)).Found();
        }));
    }
    // The open message box (its text in the status file).
    bool Boite(const std::string& texte) const {
        return prog_.StatusNumber("contexte_touche") == cFenetreUnique &&
               Valeur("message").find(texte) != std::string::npos;
    }
    // A file under the root with its modification time.
    void Fichier(const std::string& chemin, const std::string& data, time_t mtime = 1000000) {
        fs::create_directories(fs::path(root_ + chemin).parent_path());
        ASSERT_TRUE(WriteHostFile(root_ + chemin, data));
        struct timeval t[2] = {{mtime, 0}, {mtime, 0}};
        ASSERT_EQ(utimes((root_ + chemin).c_str(), t), 0);
    }
    std::vector<std::string> Contenu(const std::string& dossier) const {
        std::vector<std::string> v;
        if (fs::is_directory(dossier))
            for (const auto& e : fs::directory_iterator(dossier)) v.push_back(e.path().filename());
        std::sort(v.begin(), v.end());
        return v;
    }
    std::string ConfigImage() const { return ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf"); }
    std::string ConfBaseImage() const { return ReadHostFile(root_ + "/root/vkr7395/confbase.bin"); }
    // The edit position of the name being typed (-1 when no name is edited).
    int Curseur() const {
        const auto st = prog_.Statut();
        const auto it = st.find("nom");
        return it == st.end() ? -1 : std::atoi(it->second.c_str());
    }
    std::string Disque(const std::string& chemin) const { return root_ + "/var/ftp/HD" + chemin; }
    void Cle() { ASSERT_TRUE(GiveUsbKey(root_)); }
    // A catalogue text without its leading and trailing blanks.
    static std::string Coupe(const std::string& s) {
        const size_t a = s.find_first_not_of(' ');
        return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
    }
    // "Copy" of the button column (the selection's, or the marked files' with the parent
    // selected), then "Validate" on the question: done() must follow.
    void Copier(const std::function<bool()>& done) {
        ASSERT_TRUE(Appuyer(T(&M_Copier_Fichier), [&] { return Trouver(T(&M_Valider)).Found(); }));
        ASSERT_TRUE(Appuyer(T(&M_Valider), done));
    }
};

TEST_F(GestionnaireE2E, ASetUpSavedUnderATypedNameAndAgainOverIt) {
    Demarrer();
    PageConfiguration();
    const std::string cnf = Disque("/my_setup.cnf");
    // Blanks inside the name become '_', trailing ones are dropped.
    Sauver("my setup  ", [&] { return fs::exists(cnf) && Trouver(T(&M_Retour)).kind >= 0; });
    xvfb_.SaveScreen("gestionnaire-saved");
    // The box stands over the set-up page its Return goes back to: outside the box the screen
    // is that page (it was a white veil over the closed file page, with the name box under it).
    std::vector<uint32_t> sousBoite, page;
    auto Rangees = [&](std::vector<uint32_t>* v) {
        v->clear();
        for (int y : {600, 690}) {
            std::vector<uint32_t> r;
            if (!xh::ReadRegion(Injector(), 340, y, 900, 1, &r)) return false;
            for (uint32_t p : r) v->push_back(p & 0xFFFFFF);
        }
        return true;
    };
    ASSERT_TRUE(Rangees(&sousBoite));
    const std::string fichier = ReadHostFile(cnf);
    EXPECT_EQ(fichier.size(), LONGUEUR_FICHIER_CNF);
    const std::string image = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
    ASSERT_EQ(image.size(), LONGUEUR_IMAGE_CONFIG);
    EXPECT_TRUE(fichier.substr(0, LONGUEUR_IMAGE_CONFIG) == image) << "the set-up image leads the file";
    ASSERT_TRUE(Appuyer(T(&M_Retour), [&] { return Page(cIHMMenu) && Trouver(T(&M_Retour)).kind < 0; }));
    EXPECT_TRUE(WaitUntil([&] { return Rangees(&page) && page == sousBoite; }, 20000))
        << "under the box was not the page its Return gives";

    // Again under the same name: the box says it exists; "Validate" writes it and the old file
    // goes to the disk's trash. The name box has its own "Validate", and the page its "Return":
    // each step waits for the box that step opens, by its text.
    const std::string existe = "/var/ftp/HD/my_setup.cnf";
    Sauver("my setup  ", [&] { return Boite(existe); });
    xvfb_.SaveScreen("gestionnaire-exists");
    ASSERT_TRUE(Appuyer(T(&M_Valider), [&] { return !Boite(existe) && Boite(T(&M_SauveFichier)); }));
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

// The set-up saved as text (the save page's "Text" box) is the set-up's printout: a direct trace
// that stops after 500 mm of paper (kept as 50 tens of millimetres) reads "500 mm" on its stop line.
TEST_F(GestionnaireE2E, ASetUpSavedAsTextGivesTheStopPaperLengthInMillimetres) {
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_NO_FATAL_FAILURE(ReglerAvantDepart([](ReglageImage& r) {
        r.Config(offsetof(tConfig_7381_1, ModeAcqui), char{0});
        r.Config(offsetof(tConfig_7381_1, TrigArret) + offsetof(tTrig_7381_1, Type), char{3});
        r.Config(offsetof(tConfig_7381_1, TrigArret) + offsetof(tTrig_7381_1, DeclLongueurPapier), uint8_t{50});
    }));
    Demarrer();
    PageConfiguration();
    ASSERT_TRUE(Appuyer(T(&M_Sauver), [&] {
        return Page(cIHMGestionFichier) && prog_.StatusNumber("contexte_touche") == cToucheNom;
    }));
    const int coches = prog_.StatusNumber("coches");
    ASSERT_TRUE(Appuyer(T(&M_Save_CSV_or_REC_0), [&] {
        return prog_.StatusNumber("coches") != coches && prog_.StatusNumber("contexte_touche") == cToucheNom;
    }));
    const std::string txt = Disque("/arret.txt");
    Taper("arret", [&] { return fs::exists(txt) && Trouver(T(&M_Retour)).kind >= 0; });
    const std::string page = ReadHostFile(txt);
    const size_t arret = page.find(std::string(T(&M_Arret)) + POS_MESS_C(&M_TriggerBegin, 3));
    ASSERT_NE(arret, std::string::npos) << page;
    const std::string ligne = page.substr(arret, page.find('\r', arret) - arret);
    EXPECT_NE(ligne.find("500 mm"), std::string::npos) << ligne;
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
    // The main page by the base bar's key, then its "Notice" key: true once that press was read.
    auto notice = [&] {
        if (!Page(cIHMMode)) {
            if (SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), 1170, 35); }))
                WaitUntil([&] { return Page(cIHMMode); }, 15000);
            return false;
        }
        return SendAndWaitRead(prog_, [&] {
            const StatusCtl n = Trouver(T(&M_Notice));
            return n.kind >= 0 && xh::Click(Injector(), n.CX(), n.CY());
        });
    };
    ASSERT_TRUE(PressUntilTaken(notice, [&] { return !lignes().empty(); }));
    ASSERT_EQ(lignes().size(), 1u);
    EXPECT_EQ(lignes()[0], ligne);
    // Without the French manual (French has no fallback): the notice box, no viewer.
    fs::remove(manuel);
    ASSERT_TRUE(PressUntilTaken(notice, [&] { return Trouver(T(&M_Retour)).kind >= 0; }));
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
        // Two key presses reach the program (the window takes no key releases); the keys are
        // typed again only when the dialog has not come a long while after they were read.
        ASSERT_TRUE(PressUntilTaken(
            [&] {
                return SendAndWaitRead(prog_, [&] {
                    return xh::KeyDown(Injector(), XK_Control_L) && xh::TapKeysym(Injector(), XK_n) &&
                           xh::KeyUp(Injector(), XK_Control_L);
                });
            },
            [&] { return dialogues().size() >= n; }));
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

// The load page from the configuration page: folders first, then set-ups newest first, then the
// other files (a recording greyed, a text not); "Load" only once a set-up is selected; a whole
// set-up is loaded into the set-up file, a truncated one and one whose name was cut for the list
// are refused with the set-up file unchanged; the scroll bar from a page of 24 entries.
TEST_F(GestionnaireE2E, LoadPageListsSetupsNewestFirstAndLoadsOnlyAWholeOne) {
    fs::create_directories(Disque("/essais"));
    fs::create_directories(Disque("/zz"));
    // In listing order the recording comes before the text: the text stays out of the dated range.
    Fichier("/var/ftp/HD/z.rec", "rec", 3000000);
    Fichier("/var/ftp/HD/notes.txt", "txt", 3000000);
    Demarrer();
    // Set-ups made from the program's own image: one with channel 4 renamed, one cut short, one
    // whole under a 40-character name.
    std::string image = ConfigImage();
    ASSERT_EQ(image.size(), LONGUEUR_IMAGE_CONFIG);
    const size_t champ = offsetof(tConfig_7381_1, NomVoie) + 3 * sizeof Config.NomVoie[3];
    std::string nomVoie = "PRESSURE";
    nomVoie.resize(sizeof Config.NomVoie[3] - 1, ' ');
    nomVoie += '\0';
    const std::string ancien = image;
    image.replace(champ, nomVoie.size(), nomVoie);
    const std::string longNom = std::string(36, 'n') + ".cnf";
    Fichier("/var/ftp/HD/good.cnf", image, 2000000);
    Fichier("/var/ftp/HD/cut.cnf", image.substr(0, 1000), 1500000);
    Fichier("/var/ftp/HD/" + longNom, image, 1200000);
    Fichier("/var/ftp/HD/old.cnf", ancien, 1000000);

    PageChargement();
    xvfb_.SaveScreen("gestionnaire-load-list");
    const int H = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    const auto liste = prog_.StatusNumbers("liste_fichiers");
    ASSERT_GE(liste.size(), 9u);
    EXPECT_EQ(liste[0], 1280 / 4 - 5 + H) << "the window from x = 315";
    EXPECT_EQ(liste[1], 70 + 2 * H) << "the rows under the header";
    EXPECT_EQ(Dossier(), T(&M_TypeDisque1) + "/");
    EXPECT_GT(prog_.StatusNumber("espace_libre"), 0);
    std::vector<std::string> noms = Noms();
    ASSERT_EQ(noms.size(), 10u) << testing::PrintToString(noms);
    // The recording folder the program makes at start is listed with the others.
    const std::vector<std::string> tete = {"..", "FolderREC", "essais", "zz", "good.cnf", "cut.cnf", longNom, "old.cnf"};
    EXPECT_EQ(std::vector<std::string>(noms.begin(), noms.begin() + 8), tete);
    std::sort(noms.begin() + 8, noms.end());
    EXPECT_EQ(noms[8], "notes.txt");
    EXPECT_EQ(noms[9], "z.rec");
    EXPECT_EQ(FindFile(root_, "good.cnf").accepted, 1);
    EXPECT_EQ(FindFile(root_, "z.rec").accepted, 0) << "a recording is greyed";
    EXPECT_EQ(FindFile(root_, "notes.txt").accepted, 2) << "a text is shown, not greyed";
    EXPECT_EQ(Barre(), 0);

    // No "Load" for the parent or a folder; a selected row is drawn inverted.
    EXPECT_FALSE(Trouver(T(&M_Appel_Fichier)).Found());
    ASSERT_TRUE(ChoisirFichier("essais"));
    EXPECT_FALSE(Trouver(T(&M_Appel_Fichier)).Found());
    const StatusFile essais = FindFile(root_, "essais");
    const int xVide = essais.x + essais.l * 3 / 4;   // folder rows draw nothing there
    uint32_t rgb = 0;
    const auto pixel = [&](uint32_t attendu) {
        if (!xh::ReadPixel(Injector(), xVide, essais.CY(), &rgb)) return false;
        for (int k = 0; k < 3; ++k)
            if (std::abs(static_cast<int>((rgb >> (8 * k)) & 0xFF) - static_cast<int>((attendu >> (8 * k)) & 0xFF)) > 3)
                return false;
        return true;
    };
    ASSERT_TRUE(WaitUntil([&] { return pixel(0x000000); }, 20000)) << std::hex << rgb;
    ASSERT_TRUE(ChoisirFichier("good.cnf"));
    ASSERT_TRUE(WaitUntil([&] { return Trouver(T(&M_Appel_Fichier)).Found(); }, 20000));
    const uint32_t fond = essais.entry % 2 == 1 ? 0xF0F0F0 : 0xFFFFFF;   // odd rows grey
    ASSERT_TRUE(WaitUntil([&] { return pixel(fond); }, 20000)) << std::hex << rgb;

    ASSERT_TRUE(Appuyer(T(&M_Appel_Fichier), [&] { return ConfigImage().compare(champ, nomVoie.size(), nomVoie) == 0; }));
    ASSERT_TRUE(WaitUntil([&] { return Page(cIHMMenu) && !FindFile(root_, "..").Found(); }, 20000));
    const std::string charge = ConfigImage();

    // Refused: a set-up cut short, and a whole one whose name the list had to cut.
    for (const std::string& refuse : {std::string("cut.cnf"), longNom}) {
        SCOPED_TRACE(refuse);
        PageChargement();
        ASSERT_TRUE(ChoisirFichier(refuse));
        ASSERT_TRUE(Appuyer(T(&M_Appel_Fichier), [&] { return Boite(T(&M_Erreur_FileName)); }));
        xvfb_.SaveScreen("gestionnaire-load-refused");
        EXPECT_TRUE(ConfigImage() == charge) << "the set-up file changed";
        RetourConfiguration();
    }
    EXPECT_TRUE(ConfigImage() == charge);

    // 24 entries with the parent: the scroll bar shows.
    for (int i = 0; i < 14; ++i) Fichier("/var/ftp/HD/f" + std::to_string(100 + i) + ".cnf", ancien);
    PageChargement();
    EXPECT_EQ(prog_.StatusNumbers("liste_fichiers")[6], 24);
    EXPECT_EQ(Barre(), 1);
}

// Folders: entered and left by a double click, the parent at the top stays there; new folders
// from the save page under a cleaned name, ".." refused; the set-up folder kept through a kill.
TEST_F(GestionnaireE2E, FoldersAreEnteredLeftAndCreatedUnderCleanedNames) {
    fs::create_directories(Disque("/essais"));
    Demarrer();
    PageChargement();
    const std::string disque = T(&M_TypeDisque1) + "/";
    ASSERT_EQ(Dossier(), disque);
    ASSERT_TRUE(OuvrirFichier("essais", [&] { return Dossier() == disque + "essais/"; }));
    xvfb_.SaveScreen("gestionnaire-folder-entered");
    EXPECT_EQ(Noms(), std::vector<std::string>{".."});
    ASSERT_TRUE(OuvrirFichier("..", [&] { return Dossier() == disque; }));
    // The parent at the top: two presses read, still at the top.
    const StatusFile parent = FindFile(root_, "..");
    ASSERT_TRUE(parent.Found());
    for (int k = 0; k < 2; ++k)
        ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), parent.x + 100, parent.CY()); }));
    ASSERT_TRUE(WaitUntil([&] { return Selection() == 0; }, 20000));
    EXPECT_EQ(Dossier(), disque);
    RetourConfiguration();

    // The save page can add folders.
    ASSERT_TRUE(Appuyer(T(&M_Sauver), [&] {
        return Page(cIHMGestionFichier) && prog_.StatusNumber("contexte_touche") == cToucheNom && Selection() == 0;
    }));
    const auto ajouter = [&] {
        ASSERT_TRUE(Appuyer(T(&M_AjouterRep), [&] {
            return Selection() < 0 && prog_.StatusNumber("contexte_touche") == cToucheNom && Curseur() == 0;
        }));
    };
    ajouter();
    Taper("  my test  ", [&] { return fs::is_directory(Disque("/__my_test")) && Selection() >= 0; });
    const std::vector<std::string> dossiers = Contenu(Disque(""));
    ajouter();
    Taper("..", [&] { return Selection() >= 0; });
    EXPECT_EQ(Contenu(Disque("")), dossiers);
    EXPECT_EQ(Contenu(root_ + "/var/ftp"), std::vector<std::string>{"HD"});

    ASSERT_TRUE(OuvrirFichier("essais", [&] { return Dossier() == disque + "essais/"; }));
    const auto dossierCnf = [&] {
        const std::string b = ConfBaseImage();
        return b.size() < offsetof(tConfBase, DirectoryCNF) + 9 ? std::string()
                                                                  : b.substr(offsetof(tConfBase, DirectoryCNF), 9);
    };
    const std::string attendu("/essais/\0", 9);
    ASSERT_TRUE(WaitUntil([&] { return dossierCnf() == attendu; }, 20000));
    xvfb_.SaveScreen("gestionnaire-save-folder");
    kill(prog_.proc().pid, SIGKILL);
    ASSERT_TRUE(prog_.Wait(10000));
    EXPECT_EQ(dossierCnf(), attendu) << "not in the file after the kill";
    Demarrer();
    EXPECT_EQ(dossierCnf(), attendu) << "lost at the restart";
    PageChargement();
    EXPECT_EQ(Dossier(), disque + "essais/");
}

// The trash: a deleted file goes into the hidden trash, a second of the same name under a dated
// name; marking all twice unmarks all, the parent's mark column marks nothing, the marked files go
// to the trash together; the trash view shows the trash as a visible folder in which a deletion
// destroys, and after a kill and a restart the trash is hidden again.
TEST_F(GestionnaireE2E, DeletedAndMarkedFilesGoToTheTrashThatCanBeLookedInto) {
    Fichier("/var/ftp/HD/x.cnf", "first", 1300000);
    Fichier("/var/ftp/HD/a.cnf", "a", 1100000);
    Fichier("/var/ftp/HD/b.cnf", "b", 1200000);
    Demarrer();
    const auto effacer = [&](const std::string& nom) {
        ASSERT_TRUE(ChoisirFichier(nom));
        ASSERT_TRUE(Appuyer(T(&M_Efface_Rep0), [&] { return prog_.StatusNumber("contexte_touche") == cFenetreUnique; }));
        ASSERT_TRUE(Appuyer(T(&M_Valider), [&] {
            return prog_.StatusNumber("contexte_touche") != cFenetreUnique && Selection() >= 0 &&
                   !FindFile(root_, nom).Found();
        }));
    };
    const std::string trash = Disque("/.Trash");
    PageChargement();
    effacer("x.cnf");
    EXPECT_FALSE(fs::exists(Disque("/x.cnf")));
    EXPECT_EQ(ReadHostFile(trash + "/x.cnf"), "first");
    RetourConfiguration();
    Fichier("/var/ftp/HD/x.cnf", "second", 1300000);
    PageChargement();
    effacer("x.cnf");
    std::vector<std::string> corbeille = Contenu(trash);
    ASSERT_EQ(corbeille.size(), 2u);
    const std::string date = corbeille[0] == "x.cnf" ? corbeille[1] : corbeille[0];
    EXPECT_NE(date, "x.cnf");
    EXPECT_EQ(date.substr(date.size() - 4), ".cnf");
    EXPECT_EQ(ReadHostFile(trash + "/" + date), "second");

    // Marks.
    const auto marques = [&] {
        int n = 0;
        for (const StatusFile& r : StatusFiles(root_)) n += r.marked;
        return n;
    };
    ASSERT_EQ(Noms(), (std::vector<std::string>{"..", "FolderREC", "b.cnf", "a.cnf"}));
    ASSERT_TRUE(Appuyer(T(&M_MarquerFichier), [&] { return marques() == 3; }));
    EXPECT_EQ(FindFile(root_, "..").marked, 0);
    ASSERT_TRUE(Appuyer(T(&M_MarquerFichier), [&] { return marques() == 0 && Selection() >= 0; }));
    const StatusFile parent = FindFile(root_, "..");
    ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), parent.x + 10, parent.CY()); }));
    ASSERT_TRUE(WaitUntil([&] { return Selection() == 0; }, 20000));
    EXPECT_EQ(marques(), 0) << "the parent was marked";
    // All marked, then the folder's mark taken off in its mark column, the parent selected again.
    ASSERT_TRUE(Appuyer(T(&M_MarquerFichier), [&] { return marques() == 3; }));
    const StatusFile dossier = FindFile(root_, "FolderREC");
    ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), dossier.x + 10, dossier.CY()); }));
    ASSERT_TRUE(WaitUntil([&] { return marques() == 2 && FindFile(root_, "FolderREC").marked == 0; }, 20000));
    ASSERT_TRUE(ChoisirFichier(".."));
    xvfb_.SaveScreen("gestionnaire-marked");
    // With the parent selected, the only "Erase" is the marked files' one.
    ASSERT_TRUE(Appuyer(T(&M_EffacerMarquer), [&] { return prog_.StatusNumber("contexte_touche") == cFenetreUnique; }));
    ASSERT_TRUE(Appuyer(T(&M_Valider), [&] { return !fs::exists(Disque("/a.cnf")) && !fs::exists(Disque("/b.cnf")); }));
    EXPECT_EQ(ReadHostFile(trash + "/a.cnf"), "a");
    EXPECT_EQ(ReadHostFile(trash + "/b.cnf"), "b");
    ASSERT_TRUE(WaitUntil([&] { return Noms() == std::vector<std::string>{"..", "FolderREC"}; }, 20000));

    // The trash view: the parent selected, "Recycled bin", with its key column drawn before any
    // row is touched: "Retour" looks as it did on the page before.
    const StatusCtl retour = FindControl(root_, T(&M_Retour));
    ASSERT_TRUE(retour.Found());
    const auto pixel = [&](int x, int y) {
        uint32_t p = 0;
        xh::ReadPixel(Injector(), x, y, &p);
        return p & 0xFFFFFF;
    };
    const std::vector<std::pair<int, int>> bords = {{retour.x + 4, retour.CY()}, {retour.x + retour.l - 4, retour.CY()},
                                                    {retour.CX(), retour.y + 3}};
    std::vector<uint32_t> avant;
    for (auto [x, y] : bords) avant.push_back(pixel(x, y));
    ASSERT_TRUE(Appuyer(T(&M_VisuRecyled), [&] { return Dossier() == T(&M_TypeDisque1) + "/Recycled/"; }));
    EXPECT_TRUE(WaitUntil([&] {
        for (size_t i = 0; i < bords.size(); ++i)
            if (pixel(bords[i].first, bords[i].second) != avant[i]) return false;
        return FindControl(root_, T(&M_Retour)).x == retour.x;
    }, 20000)) << "the trash view's keys are not drawn";
    xvfb_.SaveScreen("gestionnaire-trash-view");
    EXPECT_FALSE(fs::exists(trash));
    const std::string vue = Disque("/Recycled");
    ASSERT_EQ(Contenu(vue).size(), 4u);
    ASSERT_TRUE(WaitUntil([&] { return Noms().size() == 5u; }, 20000)) << testing::PrintToString(Noms());
    effacer("a.cnf");
    EXPECT_FALSE(fs::exists(vue + "/a.cnf")) << "a deletion in the trash view destroys";
    EXPECT_EQ(Contenu(vue).size(), 3u);
    EXPECT_FALSE(fs::exists(trash));

    kill(prog_.proc().pid, SIGKILL);
    ASSERT_TRUE(prog_.Wait(10000));
    Demarrer();
    ASSERT_TRUE(WaitUntil([&] { return fs::is_directory(trash) && !fs::exists(vue); }, 20000));
    EXPECT_EQ(Contenu(trash).size(), 3u);
}

// Text files from the file lists: a double click opens the paged viewer; five lines give five
// numbers in the white number column and no scroll bar; "Return" opens the recording chooser; a
// long file shows the scroll bar and a page down moves by a page less one line; an empty file
// cannot be shown.
TEST_F(GestionnaireE2E, TextFilesOpenInThePagedViewer) {
    std::string longue;
    for (int i = 0; i < 200; ++i) longue += "line " + std::to_string(i) + "\tcol\n";
    // In the set-up folder and in the recording folder, where each chooser opens.
    for (const std::string dossier : {"/var/ftp/HD/", "/var/ftp/HD/FolderREC/"}) {
        Fichier(dossier + "cinq.txt", "one\r\ntwo\tcol2\tcol3\r\n" + std::string(2000, 'w') + "\r\nfour\r\nfive\r\n");
        Fichier(dossier + "long.txt", longue);
        Fichier(dossier + "vide.txt", "");
        Fichier(dossier + "z.rec", "rec");
    }
    Demarrer();
    PageChargement();
    // page_texte = x, y, width, height of the inner window, page width, first line, lines,
    // lines per page, hidden columns.
    const auto page = [&] { return prog_.StatusNumbers("page_texte"); };
    ASSERT_TRUE(OuvrirFichier("cinq.txt", [&] { return Page(cIHM_TEXTE) && page().size() == 9; }));
    xvfb_.SaveScreen("gestionnaire-text-page");
    std::vector<int> t = page();
    EXPECT_EQ(t[6], 5);
    EXPECT_EQ(t[2], t[4]) << "a scroll bar for five lines";
    // The number column: white, and five separate runs of inked rows, one per line number.
    const int x0 = t[0] + 2, largeur = 2 * static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    std::vector<uint32_t> zone;
    int traits = -1;
    uint32_t bas = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (!xh::ReadRegion(Injector(), x0, t[1], largeur, t[3], &zone) ||
                zone.size() < static_cast<size_t>(largeur * t[3]))
                return false;
            traits = 0;
            bool avant = false;
            for (int y = 0; y < t[3]; ++y) {
                bool encre = false;
                for (int x = 0; x < largeur && !encre; ++x) encre = (zone[y * largeur + x] & 0xFF) < 0x80;
                if (encre && !avant) ++traits;
                avant = encre;
            }
            bas = zone[(t[3] - 10) * largeur] & 0xFFFFFF;
            return traits == 5 && (bas & 0xF8F8F8) == 0xF8F8F8;   // white (the server rounds to fefefe)
        },
        20000))
        << traits << " numbers, " << std::hex << bas << " below them";

    // The viewer's keys on the base bar, right to left: picture, return, page down, page up, ...
    const auto touche = [&](size_t i) {
        std::vector<std::vector<int>> v;
        for (const std::string& m : prog_.StatusLines("menu")) {
            std::vector<int> n;
            std::istringstream s(m);
            std::string champ;
            while (std::getline(s, champ, ',')) n.push_back(std::atoi(champ.c_str()));
            if (n.size() == 4 && n[0] + n[2] <= 1280 - 220) v.push_back(n);
        }
        std::sort(v.begin(), v.end(), [](const std::vector<int>& a, const std::vector<int>& b) { return a[0] > b[0]; });
        return i < v.size() ? v[i] : std::vector<int>{};
    };
    const auto appuyerTouche = [&](size_t i, const std::function<bool()>& done) {
        return ClickUntil(
            [&](int* x, int* y) {
                const std::vector<int> k = touche(i);
                if (k.empty()) return false;
                *x = k[0] + k[2] / 2, *y = k[1] + k[3] / 2;
                return true;
            },
            done, 30000);
    };
    // Return: the recording chooser (a recording accepted there).
    ASSERT_TRUE(appuyerTouche(1, [&] { return FindFile(root_, "z.rec").accepted == 1; }));
    xvfb_.SaveScreen("gestionnaire-text-return");

    ASSERT_TRUE(OuvrirFichier("long.txt", [&] { return Page(cIHM_TEXTE) && page().size() == 9 && page()[6] == 200; }));
    t = page();
    EXPECT_LT(t[2], t[4]) << "no scroll bar for 200 lines";
    EXPECT_EQ(t[5], 0);
    ASSERT_TRUE(appuyerTouche(2, [&] { return page().size() == 9 && page()[5] > 0; }));
    // A press taken as held on a loaded machine repeats the key: whole steps only.
    EXPECT_EQ(page()[5] % (t[7] - 1), 0) << page()[5] << ": a page down moves by a page less one line";
    xvfb_.SaveScreen("gestionnaire-text-page-down");

    ASSERT_TRUE(appuyerTouche(1, [&] { return FindFile(root_, "z.rec").accepted == 1; }));
    ASSERT_TRUE(OuvrirFichier("vide.txt", [&] { return Boite(T(&M_PasdEffacement)); }));
    xvfb_.SaveScreen("gestionnaire-text-empty");
}

// Names that look like shell text, and a link out of the disk: all listed; the link is neither
// entered nor opened; the folder and the file are deleted into the trash under their own names;
// no command line carries them and nothing runs them.
TEST_F(GestionnaireE2E, ShellLikeNamesAndALinkOutOfTheDiskStayPlainEntries) {
    fs::create_directories(Disque("/$(touch x)"));
    Fichier("/var/ftp/HD/$(touch x)/in.cnf", "in");
    Fichier("/var/ftp/HD/a;rm -rf b.txt", "a");
    Fichier("/var/ftp/HD/b.txt", "b");
    fs::create_directory_symlink("/etc", Disque("/evil"));
    Demarrer();
    PageChargement();
    for (const char* nom : {"$(touch x)", "a;rm -rf b.txt", "evil"})
        EXPECT_TRUE(FindFile(root_, nom).Found()) << nom << " not listed";
    EXPECT_EQ(FindFile(root_, "evil").kind, 11) << "a link is an unknown file";
    const std::string disque = T(&M_TypeDisque1) + "/";
    // A double click on the link: read, and still at the top folder.
    ASSERT_TRUE(ChoisirFichier("evil"));
    const StatusFile lien = FindFile(root_, "evil");
    for (int k = 0; k < 2; ++k)
        ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), lien.x + 100, lien.CY()); }));
    ASSERT_TRUE(ChoisirFichier(".."));
    EXPECT_EQ(Dossier(), disque);
    EXPECT_TRUE(FindFile(root_, "b.txt").Found());

    // The folder is entered, then deleted whole; the file is deleted.
    ASSERT_TRUE(OuvrirFichier("$(touch x)", [&] { return Dossier() == disque + "$(touch x)/"; }));
    EXPECT_TRUE(FindFile(root_, "in.cnf").Found());
    ASSERT_TRUE(OuvrirFichier("..", [&] { return Dossier() == disque; }));
    for (const std::string nom : {"$(touch x)", "a;rm -rf b.txt"}) {
        ASSERT_TRUE(ChoisirFichier(nom));
        ASSERT_TRUE(Appuyer(T(&M_Efface_Rep0), [&] { return prog_.StatusNumber("contexte_touche") == cFenetreUnique; }));
        ASSERT_TRUE(Appuyer(T(&M_Valider), [&] {
            return prog_.StatusNumber("contexte_touche") != cFenetreUnique && Selection() >= 0 &&
                   !FindFile(root_, nom).Found();
        }));
    }
    xvfb_.SaveScreen("gestionnaire-shell-names");
    EXPECT_EQ(ReadHostFile(Disque("/.Trash/$(touch x)/in.cnf")), "in");
    EXPECT_EQ(ReadHostFile(Disque("/.Trash/a;rm -rf b.txt")), "a");
    EXPECT_EQ(ReadHostFile(Disque("/b.txt")), "b");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Disque("/evil"))));
    // No command line names them, and no "x" was made where a shell would have made it.
    std::ifstream journal(root_ + "/var/log/commands.log");
    for (std::string l; std::getline(journal, l);) {
        EXPECT_EQ(l.find("touch x"), std::string::npos) << l;
        EXPECT_EQ(l.find("rm -rf b"), std::string::npos) << l;
    }
    for (const std::string& ici : {root_ + "/x", root_ + "/var/ftp/HD/x", root_ + "/root/vkr7395/x"})
        EXPECT_FALSE(fs::exists(ici)) << ici;
}

// Copies to the USB key from the load page: a file of three chunks arrives whole with the
// source's modification time and the "Write OK" box; copied again, "already exist" and the copy
// untouched; a folder tree is recreated on the key (a file that is not executable included: it is
// copied too, the box says "Write OK"), the files already there kept.
TEST_F(GestionnaireE2E, FilesAndFoldersAreCopiedToTheKeyWhole) {
    Cle();
    std::string data(5000001, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 5000);
    Fichier("/var/ftp/HD/big.rec", data, 1234567);
    Fichier("/var/ftp/HD/tree/a.rec", "A");
    Fichier("/var/ftp/HD/tree/sub/b.txt", "B");
    ASSERT_EQ(chmod(Disque("/tree/sub/b.txt").c_str(), 0644), 0);
    Fichier("/var/ftp/HD/tree/sub/deep/c.cnf", "C");
    Fichier("/cle/tree/a.rec", "already");
    Demarrer();
    PageChargement();
    const std::string ok = Coupe(T(&M_EcritureFloppyOK));
    ASSERT_TRUE(ChoisirFichier("big.rec"));
    Copier([&] { return Boite(ok); });
    xvfb_.SaveScreen("gestionnaire-copied");
    EXPECT_TRUE(ReadHostFile(root_ + "/cle/big.rec") == data) << "the copy differs";
    struct stat st;
    ASSERT_EQ(stat((root_ + "/cle/big.rec").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1234567);
    ASSERT_TRUE(Appuyer(T(&M_Retour), [&] { return !Boite(ok) && FindFile(root_, "big.rec").Found(); }));

    // Again: the key has it; nothing is written.
    struct timeval t[2] = {{2000000, 0}, {2000000, 0}};
    ASSERT_EQ(utimes((root_ + "/cle/big.rec").c_str(), t), 0);
    ASSERT_TRUE(ChoisirFichier("big.rec"));
    Copier([&] { return Boite(T(&M_BoxFichierExiste)); });
    xvfb_.SaveScreen("gestionnaire-copy-exists");
    ASSERT_EQ(stat((root_ + "/cle/big.rec").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 2000000) << "the copy on the key was written again";
    EXPECT_EQ(static_cast<size_t>(st.st_size), data.size());
    ASSERT_TRUE(Appuyer(T(&M_Retour), [&] { return !Boite(T(&M_BoxFichierExiste)) && FindFile(root_, "tree").Found(); }));

    ASSERT_TRUE(ChoisirFichier("tree"));
    Copier([&] { return Boite(ok); });
    EXPECT_EQ(ReadHostFile(root_ + "/cle/tree/a.rec"), "already");
    EXPECT_EQ(ReadHostFile(root_ + "/cle/tree/sub/b.txt"), "B");
    EXPECT_EQ(ReadHostFile(root_ + "/cle/tree/sub/deep/c.cnf"), "C");
    EXPECT_TRUE(data == ReadHostFile(Disque("/big.rec"))) << "the source changed";
}

// The key pulled during a copy of the marked files (writes under /cle fail after 4,000,000
// bytes of a file): the first file fails in its third chunk, the second, small, goes through;
// the box reports the disk error, the failed target is gone, the files already on the key and
// the sources are unchanged, and the page answers the next touch.
TEST_F(GestionnaireE2E, KeyPulledDuringACopyLeavesNoPartialFileAndReportsTheError) {
    Cle();
    prog_.SetProgram("tests/storage/vkr7395_cle_defaillante");
    // Set-ups are listed newest first: b.cnf is copied before a.cnf.
    Fichier("/var/ftp/HD/b.cnf", std::string(6000000, 'b'), 300);
    Fichier("/var/ftp/HD/a.cnf", "A", 200);
    Fichier("/cle/old.rec", "kept");
    Demarrer({"VKR_TEST_CLE=retiree"});
    PageChargement();
    ASSERT_EQ(Noms(), (std::vector<std::string>{"..", "FolderREC", "b.cnf", "a.cnf"}));
    // Marks on the two files only (their mark column), then the parent selected: the only "Copy"
    // is the marked files'.
    for (const std::string nom : {"b.cnf", "a.cnf"}) ASSERT_TRUE(Marquer(nom)) << nom;
    ASSERT_TRUE(ChoisirFichier(".."));
    Copier([&] { return Boite(T(&M_BoxErreurFile)); });
    xvfb_.SaveScreen("gestionnaire-key-pulled");
    EXPECT_EQ(Valeur("message"), T(&M_BoxErreurFile)) << "the box's first line, alone";
    EXPECT_FALSE(fs::exists(root_ + "/cle/b.cnf")) << "a partial copy was left";
    EXPECT_EQ(ReadHostFile(root_ + "/cle/a.cnf"), "A");
    EXPECT_EQ(ReadHostFile(root_ + "/cle/old.rec"), "kept");
    EXPECT_EQ(fs::file_size(Disque("/b.cnf")), 6000000u);
    EXPECT_EQ(Contenu(root_ + "/cle"), (std::vector<std::string>{"a.cnf", "old.rec"}));
    ASSERT_TRUE(Appuyer(T(&M_Retour), [&] {
        return !Boite(T(&M_BoxErreurFile)) && prog_.StatusNumber("contexte_touche") != cFenetreUnique &&
               FindFile(root_, "b.cnf").Found();
    }));
    ASSERT_TRUE(ChoisirFichier("a.cnf"));
}

// A copy of the marked files whose last one is already on the key: the others are copied, that
// target is left untouched, and the end box holds the one line "File already exist" (not a
// disk error, nor the box's second line "Replace ?", which a one-button box cannot answer).
TEST_F(GestionnaireE2E, MarkedCopyWhoseLastTargetExistsSaysFileAlreadyExist) {
    Cle();
    Fichier("/var/ftp/HD/b.cnf", "B", 300);
    Fichier("/var/ftp/HD/a.cnf", "A", 200);
    Fichier("/cle/a.cnf", "on the key", 100);
    Demarrer();
    PageChargement();
    ASSERT_EQ(Noms(), (std::vector<std::string>{"..", "FolderREC", "b.cnf", "a.cnf"}));
    for (const std::string nom : {"b.cnf", "a.cnf"}) ASSERT_TRUE(Marquer(nom)) << nom;
    ASSERT_TRUE(ChoisirFichier(".."));
    const std::string existe = T(&M_BoxFichierExiste);
    Copier([&] { return Boite(existe); });
    xvfb_.SaveScreen("gestionnaire-marked-exists");
    EXPECT_EQ(Valeur("message"), existe) << "one line only";
    EXPECT_EQ(ReadHostFile(root_ + "/cle/b.cnf"), "B");
    EXPECT_EQ(ReadHostFile(root_ + "/cle/a.cnf"), "on the key");
    struct stat st;
    ASSERT_EQ(stat((root_ + "/cle/a.cnf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 100) << "the existing target was written";
    ASSERT_TRUE(Appuyer(T(&M_Retour), [&] {
        return !Boite(existe) && prog_.StatusNumber("contexte_touche") != cFenetreUnique &&
               FindFile(root_, "b.cnf").Found();
    }));
}

// A set-up saved over one on a nearly full key (writes under /cle fail with "no space" after
// 20,000 bytes though the free space said enough): the disk-full box, the old file whole, no
// temporary file left.
TEST_F(GestionnaireE2E, SetupSavedOverOneOnAFullKeyKeepsTheOldFile) {
    Cle();
    prog_.SetProgram("tests/storage/vkr7395_cle_defaillante");
    const std::string ancien(LONGUEUR_FICHIER_CNF, 'K');
    Fichier("/cle/my_setup.cnf", ancien);
    Demarrer({"VKR_TEST_CLE=pleine"});
    PageConfiguration();
    ASSERT_TRUE(Appuyer(T(&M_Sauver), [&] {
        return Page(cIHMGestionFichier) && prog_.StatusNumber("contexte_touche") == cToucheNom;
    }));
    // The key's button: half width beside the share's when the share is offered.
    const std::string cle = Trouver(T(&M_Cle_USB1)).Found() ? T(&M_Cle_USB1) : T(&M_Cle_USB);
    ASSERT_TRUE(Appuyer(cle, [&] { return FindFile(root_, "my_setup.cnf").Found(); }));
    xvfb_.SaveScreen("gestionnaire-key-save-page");
    ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("contexte_touche") == cToucheNom; }, 20000));
    const auto plein = [&] {
        return Boite(T(&M_BoxDisquePlein)) && Valeur("message").find(POS_MESS_C(&M_BoxDisquePlein, 1)) != std::string::npos;
    };
    Taper("my setup", [&] { return plein() || Trouver(T(&M_Valider)).Found(); });
    if (!plein()) {
        ASSERT_TRUE(Appuyer(T(&M_Valider), plein));
    }
    xvfb_.SaveScreen("gestionnaire-key-full");
    EXPECT_TRUE(ReadHostFile(root_ + "/cle/my_setup.cnf") == ancien) << "the old set-up changed";
    EXPECT_EQ(Contenu(root_ + "/cle"), std::vector<std::string>{"my_setup.cnf"});
}

}  // namespace

// A copy to the key at the test's pace (each chunk after a file's first, and each file's end,
// waits for a step the test gives): the progress window shows each of the three chunks of a
// 5,000,001-byte file on screen, then "Write OK" and the copy whole. A copy of two marked files
// stopped during the first: that file's partial target goes, the second is copied.
TEST_F(GestionnaireE2E, ACopyShowsItsProgressAndItsStopKeyEndsOnlyTheFileInProgress) {
    Cle();
    prog_.SetProgram("tests/storage/vkr7395_cle_defaillante");
    std::string data(5000001, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 13 + i / 7000);
    Fichier("/var/ftp/HD/big.rec", data, 1234567);
    Fichier("/var/ftp/HD/b.cnf", data, 300);
    Fichier("/var/ftp/HD/a.cnf", "A", 200);
    const std::string jeton = root_ + "/tmp/pas";
    fs::create_directories(root_ + "/tmp");
    Demarrer({"VKR_TEST_CLE=pas"});
    PageChargement();
    ASSERT_EQ(Noms(), (std::vector<std::string>{"..", "FolderREC", "b.cnf", "a.cnf", "big.rec"}));

    const std::string encours = Coupe(T(&M_CopieEnCours));
    // The percentage of the progress window of the file nom (-1 when it is not shown).
    const auto pourcent = [&](const std::string& nom) {
        const std::string m = Valeur("message");
        if (prog_.StatusNumber("contexte_touche") != cFenetreUnique || m.find(encours) == std::string::npos ||
            m.find(" | " + nom + " | ") == std::string::npos)
            return -1;
        return std::atoi(m.substr(m.rfind(" | ") + 3).c_str());
    };
    // The window's frame: a dark line right of its stop key, over the list's empty white rows.
    const auto cadre = [&] {
        const StatusCtl stop = Trouver(T(&M_Annuler));
        std::vector<uint32_t> ligne;
        if (!stop.Found() || !xh::ReadRegion(Injector(), stop.x + stop.l + 2, stop.CY(), 80, 1, &ligne)) return false;
        return std::any_of(ligne.begin(), ligne.end(), [](uint32_t p) { return (p & 0x808080) == 0; });
    };
    // One step of the copy: given, then taken.
    const auto pas = [&] {
        ASSERT_TRUE(WriteHostFile(jeton, ""));
        ASSERT_TRUE(WaitUntil([&] { return !fs::exists(jeton); }, 30000)) << "the step was not taken";
    };

    ASSERT_TRUE(ChoisirFichier("big.rec"));
    Copier([&] { return pourcent("big.rec") == 40; });
    for (const int attendu : {40, 80, 100}) {
        ASSERT_TRUE(WaitUntil([&] { return pourcent("big.rec") == attendu; }, 30000)) << attendu;
        EXPECT_TRUE(WaitUntil(cadre, 20000)) << "no progress window on screen at " << attendu << " %";
        xvfb_.SaveScreen("gestionnaire-copy-progress-" + std::to_string(attendu));
        EXPECT_FALSE(fs::exists(jeton));
        pas();
    }
    const std::string ok = Coupe(T(&M_EcritureFloppyOK));
    ASSERT_TRUE(WaitUntil([&] { return Boite(ok); }, 30000));
    EXPECT_TRUE(ReadHostFile(root_ + "/cle/big.rec") == data) << "the copy differs";
    struct stat st;
    ASSERT_EQ(stat((root_ + "/cle/big.rec").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1234567);
    ASSERT_TRUE(Appuyer(T(&M_Retour), [&] { return !Boite(ok) && FindFile(root_, "b.cnf").Found(); }));

    // The two set-ups marked (their mark column), the parent selected: the marked files' copy.
    for (const std::string nom : {"b.cnf", "a.cnf"}) ASSERT_TRUE(Marquer(nom)) << nom;
    ASSERT_TRUE(ChoisirFichier(".."));
    Copier([&] { return pourcent("b.cnf") == 40; });
    EXPECT_TRUE(WaitUntil(cadre, 20000));
    EXPECT_EQ(fs::file_size(root_ + "/cle/b.cnf"), 2000000u) << "the first chunk is on the key";
    xvfb_.SaveScreen("gestionnaire-copy-before-stop");
    // Stop: the file in progress ends and its partial target goes at once.
    ASSERT_TRUE(Appuyer(T(&M_Annuler), [&] { return !fs::exists(root_ + "/cle/b.cnf"); }));
    // Its end: the next marked file, copied whole in its first step; then that file's end.
    pas();
    ASSERT_TRUE(WaitUntil([&] { return pourcent("a.cnf") == 100; }, 30000)) << Valeur("message");
    pas();
    ASSERT_TRUE(WaitUntil([&] { return Boite(ok); }, 30000)) << Valeur("message");
    xvfb_.SaveScreen("gestionnaire-copy-stopped");
    EXPECT_EQ(Contenu(root_ + "/cle"), (std::vector<std::string>{"a.cnf", "big.rec"}));
    EXPECT_EQ(ReadHostFile(root_ + "/cle/a.cnf"), "A");
    EXPECT_TRUE(ReadHostFile(Disque("/b.cnf")) == data) << "the source changed";
}

// The record set-up window's folder button opens the folder page: the folder entered there is
// the recording folder, in the set-up file when the window is back and after a kill. The
// follow-on "change set-up" opens the set-up chooser on the disk: the set-up chosen there is the
// next one (its folder and name), the window back.
TEST_F(GestionnaireE2E, TheRecordWindowTakesItsFolderAndTheNextSetUpFromTheFilePage) {
    Fichier("/var/ftp/HD/essais/config1.cnf", std::string(LONGUEUR_FICHIER_CNF, 'c'));
    Demarrer();
    const std::string disque = T(&M_TypeDisque1);
    const auto champ = [&](size_t offset, size_t n) {
        const std::string c = ConfigImage();
        return c.size() >= offset + n ? std::string(c.c_str() + offset) : std::string();
    };
    const size_t rec = offsetof(tConfig_7381_1, DirectoryRECTempsReel);
    // Main page, then one of its mode buttons: the record set-up window in that mode.
    const auto fenetre = [&](const tMessage* mode, const std::function<bool()>& pret) {
        ASSERT_TRUE(ClickUntil(1170, 35, [&] { return Page(cIHMMode) || Page(cIHMDeclench); }))
            << prog_.Stderr();
        ASSERT_TRUE(Appuyer(T(mode), [&] { return Page(cIHMDeclench) && pret(); }));
    };
    // File mode: the file frame's folder button, captioned with the disk and its folder.
    const auto dossierRec = [&](const std::string& d) {
        const StatusCtl b = Trouver(disque);
        return b.Found() && b.text.find(d) != std::string::npos;
    };
    fenetre(&M_Fichier, [&] { return dossierRec("/"); });
    ASSERT_TRUE(Appuyer(disque, [&] { return FindFile(root_, "essais").Found(); }));
    xvfb_.SaveScreen("gestionnaire-record-folder-page");
    ASSERT_TRUE(OuvrirFichier("essais", [&] { return Dossier() == disque + "/essais/"; }));
    ASSERT_TRUE(Appuyer(T(&M_Retour), [&] { return Page(cIHMDeclench) && dossierRec("essais"); }));
    xvfb_.SaveScreen("gestionnaire-record-folder");
    EXPECT_EQ(champ(rec, 9), "/essais/");
    kill(prog_.proc().pid, SIGKILL);
    ASSERT_TRUE(prog_.Wait(10000));
    EXPECT_EQ(champ(rec, 9), "/essais/") << "lost by the kill";

    // Memory mode: the follow-on strip's "Modify", the "change set-up" choice, its "Modify".
    Demarrer();
    const auto modifier = [&] {
        StatusCtl m;
        for (const StatusCtl& c : StatusControls(root_))
            if (c.kind == cControleBouton && c.text == T(&M_Modif)) m = c;
        return m;
    };
    fenetre(&M_ModeMemoire, [&] { return modifier().Found(); });
    const std::string changer = Coupe(POS_MESS_C(&M_ContMenu, 2));
    ASSERT_TRUE(Appuyer(modifier, [&] { return Trouver(changer).Found(); }));
    const size_t rearme = offsetof(tConfig_7381_1, DeclRearme);
    ASSERT_TRUE(Appuyer(changer, [&] {
        const std::string c = ConfigImage();
        return c.size() > rearme && c[rearme] == 2 && modifier().Found();
    }));
    ASSERT_TRUE(Appuyer(modifier, [&] { return FindFile(root_, "essais").Found(); }));
    EXPECT_EQ(Dossier(), disque + "/");
    xvfb_.SaveScreen("gestionnaire-next-setup-chooser");
    ASSERT_TRUE(OuvrirFichier("essais", [&] { return FindFile(root_, "config1.cnf").Found(); }));
    ASSERT_TRUE(ChoisirFichier("config1.cnf"));
    const size_t dir = offsetof(tConfig_7381_1, DirectoryConfigSuiv), nom = offsetof(tConfig_7381_1, NomConfigSuiv);
    ASSERT_TRUE(Appuyer(T(&M_Appel_Fichier), [&] {
        return Page(cIHMDeclench) && !FindFile(root_, "..").Found() && champ(nom, 8) == "config1";
    }));
    xvfb_.SaveScreen("gestionnaire-next-setup");
    EXPECT_EQ(champ(dir, 9), "/essais/");
    EXPECT_EQ(champ(nom, 8), "config1");
    EXPECT_EQ(champ(rec, 9), "/essais/");
}
