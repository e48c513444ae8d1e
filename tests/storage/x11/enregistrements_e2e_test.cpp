// Recordings through the file manager of the running recorder: with no block in memory the
// memory key opens the recording chooser, whose "Load" reads a recording the recording code wrote
// back for review; the file passes the independent reader.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/varconfbase.h"
#include "support/memoire_ecran.h"
#include "support/status_lines.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "ui/display_links.h"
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
    ASSERT_TRUE(WaitUntil([&] { return Statut().find("fichier_revu=\n") == std::string::npos; }, 60000));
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
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (liste()) return true;
            xh::Click(Injector(), 880, 35);
            return WaitUntil(liste, 3000);
        },
        30000))
        << "no recording chooser";
    xvfb_.SaveScreen("enregistrements-chooser");
    EXPECT_EQ(prog_.Statut()["fichier_revu"], "") << "a recording under review already";
    ConfBase.Langue = 0;
    const std::string charger = POS_MESS_C(&M_Appel_Fichier, 0);
    const std::string confirmer = POS_MESS_C(&M_Confirmer, 0);
    // The row pressed until selected, then "Load" (its summary window then "Confirm") until the
    // recording is under review.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const StatusFile r = FindFile(root_, "essai.rec");
            if (r.Found() && Selection() == r.entry) return true;
            SendAndWaitRead(prog_, [&] { return r.Found() && xh::Click(Injector(), r.x + 100, r.CY()); });
            return WaitUntil(
                [&] {
                    const StatusFile s = FindFile(root_, "essai.rec");
                    return s.Found() && Selection() == s.entry;
                },
                5000);
        },
        60000));
    const auto revu = [&] { return prog_.Statut()["fichier_revu"] == "essai.rec"; };
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (revu()) return true;
            StatusCtl b = FindControl(root_, confirmer);
            if (!b.Found()) b = FindControl(root_, charger);
            if (b.Found()) SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), b.CX(), b.CY()); });
            return WaitUntil(revu, 10000);
        },
        60000))
        << "not reviewed: " << prog_.Statut()["fichier_revu"];
    EXPECT_TRUE(WaitStatus(prog_, "page_graphique", cPG_Sortie, 20000));
    int dents = 0;
    EXPECT_TRUE(DentsMontrees(&dents, 120000)) << dents;
    xvfb_.SaveScreen("enregistrements-reviewed");
    EXPECT_TRUE(ReadHostFile(dossier + "/essai.rec") == rec) << "the recording changed by its review";
}

}  // namespace
