// Recordings through the file manager of the running recorder: with no block in memory the
// memory key opens the recording chooser, whose "Load" reads a recording the recording code wrote
// back for review; the file passes the independent reader.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <X11/keysym.h>

#include "core/type_7381_1.h"
#include "core/varconfbase.h"
#include "support/memoire_ecran.h"
#include "support/status_lines.h"
#include "support/temproot.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "xharness/xinput.h"

namespace fs = std::filesystem;

namespace {

class EnregistrementsE2E : public MemoireEcranTest {
 protected:
    std::string RootTag() const override { return "vkr-enregistrements-e2e"; }
    // The entry of the list's selected row (-1 when no list is shown).
    int Selection() const {
        const auto v = prog_.StatusNumbers("liste_fichiers");
        return v.size() >= 9 ? v[5] + v[7] : -1;
    }
};

TEST_F(EnregistrementsE2E, MemoryKeyWithoutABlockOpensTheChooserWhoseLoadReviewsARecording) {
    // A recording written by the recording code, kept under a name of the test's.
    Reglage(1);
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    Acquerir();
    ASSERT_TRUE(WaitStatus(prog_, "page_graphique", cPG_Sortie, 20000));
    ASSERT_TRUE(WaitUntil([&] { return !StatusText::OfRoot(root_).Value("fichier_revu").empty(); }, 60000));
    const std::string original = prog_.Statut()["fichier_revu"];
    ASSERT_GT(original.size(), 4u);
    kill(prog_.proc().pid, SIGKILL);
    ASSERT_TRUE(prog_.Wait(10000));
    std::string dossier;
    for (const auto& e : fs::recursive_directory_iterator(root_ + "/var/ftp/HD"))
        if (e.path().filename() == original) dossier = e.path().parent_path().string();
    ASSERT_FALSE(dossier.empty()) << original << " not on the disk";
    const std::string rec = ReadHostFile(dossier + "/" + original);
    ASSERT_GT(rec.size(), 1000u);
    ASSERT_EQ(std::rename((dossier + "/" + original).c_str(), (dossier + "/essai.rec").c_str()), 0);
    const char* src = std::getenv("VKR_SOURCE_DIR");
    const std::string lecteur = (src != nullptr ? std::string(src) + "/" : std::string()) + "tests/storage/rec_reader.py";
    const std::string cmd = "/usr/bin/python3 '" + lecteur + "' '" + dossier + "/essai.rec' > /dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "the independent reader refused the recording";

    // Started again the memory holds no block: the memory key opens the recording chooser.
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    PagePrincipale();
    const auto liste = [&] { return FindFile(root_, "essai.rec").accepted == 1; };
    ASSERT_TRUE(ClickUntil(880, 35, liste))
        << "no recording chooser";
    xvfb_.SaveScreen("enregistrements-chooser");
    EXPECT_EQ(prog_.Statut()["fichier_revu"], "") << "a recording under review already";
    ConfBase.Langue = 0;
    const std::string charger = POS_MESS_C(&M_Appel_Fichier, 0);
    const std::string confirmer = POS_MESS_C(&M_Confirmer, 0);
    // The row pressed until selected, then "Load" (its summary window then "Confirm") until the
    // recording is under review.
    ASSERT_TRUE(ChoisirFichier("essai.rec"));
    const auto revu = [&] { return prog_.Statut()["fichier_revu"] == "essai.rec"; };
    ASSERT_TRUE(ClickUntil(
        [&](int* x, int* y) {
            StatusCtl b = FindControl(root_, confirmer);
            if (!b.Found()) b = FindControl(root_, charger);
            *x = b.CX(), *y = b.CY();
            return b.Found();
        },
        revu, 60000))
        << "not reviewed: " << prog_.Statut()["fichier_revu"];
    EXPECT_TRUE(WaitStatus(prog_, "page_graphique", cPG_Sortie, 20000));
    int dents = 0;
    EXPECT_TRUE(DentsMontrees(&dents, 120000)) << dents;
    xvfb_.SaveScreen("enregistrements-reviewed");
    EXPECT_TRUE(ReadHostFile(dossier + "/essai.rec") == rec) << "the recording changed by its review";
}


// The memory view's file form: "Save data" opens the save page; its "binary" file type clears the
// set-up's text-file switch; the name typed on the keyboard becomes the recording, which the
// independent reader accepts. After "Write OK" the base bar answers again. Saved as text (CSV),
// the switch is on and the file a text of the samples. With the key test log on (option
// "TEST_KEY"), the end of the first save starts a new dated log and ends the test: the key checks
// after it write nothing more.
TEST_F(EnregistrementsE2E, MemorySavedUnderATypedNameFromTheFileForm) {
    Reglage(0);
    const std::string options = root_ + "/root/vkr7395/conf/option.dat";
    ASSERT_TRUE(WriteHostFile(options, ReadHostFile(options) + "\nTEST_KEY\n"));
    const auto journauxCle = [&] {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(root_ + "/var/ftp/HD")) {
            const std::string n = e.path().filename().string();
            if (n.rfind("USB", 0) == 0 && n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0) v.push_back(n);
        }
        std::sort(v.begin(), v.end());
        return v;
    };
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    int dents = 0;
    Acquerir();
    ASSERT_TRUE(DentsMontrees(&dents)) << dents;
    PageSortie();
    ASSERT_TRUE(DentsMontrees(&dents)) << dents;
    ConfBase.Langue = 0;
    const std::string sauver = POS_MESS_C(&M_SavDisk, 0);
    const auto page = [&] { return Nombre("contexte_touche") == cToucheNom && FindFile(root_, "..").Found(); };
    // "Gestion Fichiers" (the form), then its "Save data" until the save page is up.
    const auto ouvrir = [&] {
        // Each press waited for by its own effect: the form's save button, then the page.
        const auto bouton = [&] { Controle k; return TrouverControle(sauver, -1, &k, 0); };
        ASSERT_TRUE(WaitUntil(
            [&] {
                if (page()) return true;
                Controle k;
                if (TrouverControle(sauver, -1, &k, 0))
                    ToucherJusqua(k.r, page);
                else if (TrouverTouche("Gestion", &k, 0))
                    ToucherJusqua(k.r, [&] { return bouton() || page(); });
                return page();
            },
            120000))
            << "no save page";
    };
    ouvrir();
    xvfb_.SaveScreen("enregistrements-save-page");

    const auto octet = [&] {
        const std::string c = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
        const size_t o = offsetof(tConfig_7381_1, SaveFileTexte);
        return o < c.size() ? static_cast<int>(c[o]) : -1;
    };
    // A file-type radio button, pressed once the program has read it (a press on a radio button
    // that is already on changes nothing, so it may be sent again).
    const auto radio = [&](const tMessage* m) {
        const std::string t = POS_MESS_C(m, 0);
        ASSERT_TRUE(WaitUntil(
            [&] {
                const StatusCtl c = FindControl(root_, t);
                return c.Found() && SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), c.CX(), c.CY()); });
            },
            30000))
            << t;
    };
    // The name, one key at a time, then Return.
    const auto taper = [&](const std::string& nom) {
        for (size_t i = 0; i < nom.size(); ++i) {
            ASSERT_TRUE(xh::TypeText(Injector(), nom.substr(i, 1)));
            ASSERT_TRUE(WaitUntil([&] { return Nombre("nom") == static_cast<long long>(i + 1); }, 20000))
                << "key " << i << " not taken";
        }
        ASSERT_TRUE(xh::TapKeysym(Injector(), XK_Return));
    };
    const auto trouver = [&](const std::string& nom) {
        std::string chemin;
        for (const auto& e : fs::recursive_directory_iterator(root_ + "/var/ftp/HD"))
            if (e.path().filename().string().rfind(nom + ".", 0) == 0) chemin = e.path().string();
        return chemin;
    };

    // Binary: the set-up's text-file switch off, the recording a ".rec" the reader accepts.
    radio(&M_Save_CSV_or_REC_1);
    EXPECT_TRUE(WaitUntil([&] { return octet() == 0; }, 20000));
    const std::vector<std::string> avant = journauxCle();
    EXPECT_FALSE(avant.empty()) << "no key test log from the start";
    taper("mesure");
    const auto complet = [&] {
        const std::string chemin = trouver("mesure");
        if (chemin.size() < 4 || chemin.compare(chemin.size() - 4, 4, ".rec") != 0) return false;
        const char* src = std::getenv("VKR_SOURCE_DIR");
        const std::string lecteur =
            (src != nullptr ? std::string(src) + "/" : std::string()) + "tests/storage/rec_reader.py";
        const std::string cmd = "/usr/bin/python3 '" + lecteur + "' '" + chemin + "' > /dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    };
    EXPECT_TRUE(WaitUntil(complet, 120000)) << "no mesure.rec the independent reader accepts: " << trouver("mesure");
    xvfb_.SaveScreen("enregistrements-saved");

    // "Write OK", its Return, and the page behind it takes the main-page key again.
    std::string ecrit = POS_MESS_C(&M_WriteOK, 0);
    ecrit = ecrit.substr(ecrit.find_first_not_of(' '));
    ecrit.resize(ecrit.find_last_not_of(' ') + 1);
    const std::string retour = POS_MESS_C(&M_Retour, 0);
    const auto boiteOk = [&] {
        return Nombre("contexte_touche") == cFenetreUnique && Statut().find(ecrit) != std::string::npos;
    };
    const auto fermer = [&] {
        ASSERT_TRUE(WaitUntil(boiteOk, 60000)) << "no Write OK";
        Controle b;
        ASSERT_TRUE(TrouverControle(retour, -1, &b));
        ASSERT_TRUE(ToucherJusqua(b.r,
                                  [&] { return Nombre("contexte_touche") != cFenetreUnique; }));
        // The memory output the save came from, not the live chart.
        EXPECT_TRUE(WaitUntil([&] { return Nombre("type_ihm") == cIHMGraphique; }, 20000));
        EXPECT_EQ(Nombre("page_graphique"), cPG_Sortie);
        PagePrincipale();
    };
    fermer();
    std::vector<std::string> nouveaux;
    for (const std::string& n : journauxCle())
        if (std::find(avant.begin(), avant.end(), n) == avant.end()) nouveaux.push_back(n);
    ASSERT_EQ(nouveaux.size(), 1u) << "a new dated key test log at the end of the save";
    const std::string journal = ReadHostFile(root_ + "/var/ftp/HD/" + nouveaux[0]);

    // Text (CSV): the switch on, the memory written as a text file of the name typed.
    PageSortie();
    ouvrir();
    radio(&M_Save_CSV_or_REC_0);
    taper("tableau");
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::string chemin = trouver("tableau");
            return chemin.size() > 4 && chemin.compare(chemin.size() - 4, 4, ".txt") == 0 && boiteOk();
        },
        120000))
        << "no tableau.txt: " << trouver("tableau");
    xvfb_.SaveScreen("enregistrements-saved-text");
    EXPECT_TRUE(WaitUntil([&] { return octet() == 1; }, 20000)) << "the text-file switch is off";
    const std::string texte = ReadHostFile(trouver("tableau"));
    EXPECT_GT(std::count(texte.begin(), texte.end(), '\n'), 100) << "the text file holds no sample lines";
    fermer();
    // The key checks of the second save's page wrote nothing: the test log ended.
    EXPECT_EQ(ReadHostFile(root_ + "/var/ftp/HD/" + nouveaux[0]), journal);
    EXPECT_EQ(journauxCle().size(), avant.size() + 1);
}

}  // namespace
