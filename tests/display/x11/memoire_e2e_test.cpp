// The memory view of the running recorder (emulation, private Xvfb, sandbox root): a memory
// acquisition of the generator's sawtooth (channel 8, 1,751 samples a tooth), stopped by hand,
// is shown at once as one full page of its teeth; the base bar's memory key opens the output
// page with its keys and the chart, where two "Zoom +" leave a quarter of the teeth, the scroll
// bar under the chart moves the window to the start and to the middle, and "Pleine Page" brings
// every tooth back; a recording to file is read back onto the output page; without
// a block to show the memory key asks for a recording instead. Coordinates come from the status
// file; the chart is read back with XGetImage, never on glyphs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/memoire_ecran.h"
#include "ui/contexte_ihm.h"
#include "ui/display_links.h"
#include "xharness/xinput.h"

namespace {

class MemoireE2E : public MemoireEcranTest {
 protected:
    std::string RootTag() const override { return "vkr-memoire-e2e"; }
};

TEST_F(MemoireE2E, StoppedAcquisitionIsOneFullPageThenOutputPageZoomAndFullPage) {
    Reglage();
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    Acquerir();

    // The bank, drawn from memory as one page: one drop per tooth of what was acquired.
    int dents = 0;
    ASSERT_TRUE(DentsMontrees(&dents)) << dents << " drops for " << Nombre("nombre_ech_acq") << " samples";
    EXPECT_EQ(Etat(), cAcquisTransArret);
    const long long total = Nombre("nombre_ech_acq");
    ASSERT_GT(total, 5 * kDent);
    const double pleine = Reel("duree_fenetre");
    xvfb_.SaveScreen("memoire_e2e_pleine_page");

    // The base bar's memory key: the output page with its keys painted and the chart drawn.
    PageSortie();
    Controle gestion;
    ASSERT_TRUE(TrouverTouche("Gestion", &gestion));
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The key's face is painted: its inside is not the column's background beside it.
            const std::vector<uint32_t> face = Zone({gestion.r.x + 4, gestion.r.y + gestion.r.h / 2, 1, 1});
            const std::vector<uint32_t> fond = Zone({gestion.r.x - 2, gestion.r.y + gestion.r.h / 2, 1, 1});
            return !face.empty() && !fond.empty() && face[0] != fond[0];
        },
        10000));
    ASSERT_TRUE(DentsMontrees(&dents)) << dents;
    EXPECT_EQ(Nombre("nombre_ech_acq"), total);
    xvfb_.SaveScreen("memoire_e2e_page_sortie");

    // Time cursors on, then "Zoom +" twice around cursor 1: a quarter of the teeth.
    Controle curseur, zoom;
    ASSERT_TRUE(TrouverTouche("Curseur", &curseur));
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (Nombre("validite_curseur") != 0) return true;
            Appuyer(curseur.r);
            return WaitUntil([&] { return Nombre("validite_curseur") != 0; }, 2000);
        },
        20000));
    ASSERT_TRUE(TrouverTouche("Zoom +", &zoom));
    for (int k = 1; k <= 2; ++k) {
        const double attendue = pleine / (1 << k);
        ASSERT_TRUE(WaitUntil(
            [&] {
                if (std::abs(Reel("duree_fenetre") - attendue) < 1e-3 * pleine) return true;
                if (std::abs(Reel("duree_fenetre") - attendue * 2) < 1e-3 * pleine) Appuyer(zoom.r);
                return WaitUntil([&] { return std::abs(Reel("duree_fenetre") - attendue) < 1e-3 * pleine; }, 2000);
            },
            20000))
            << "zoom " << k << ": " << Reel("duree_fenetre");
    }
    ASSERT_TRUE(DentsMontrees(&dents)) << dents;
    EXPECT_NEAR(dents, total / 4.0 / kDent, 1.01);
    xvfb_.SaveScreen("memoire_e2e_zoom");

    // The scroll bar lies under the chart, on the screen. A press at its left end brings the
    // window to the record's start, one at its middle centres it.
    const std::vector<int> barre = Entiers("scroll_bar");
    ASSERT_EQ(barre.size(), 5u);
    ASSERT_EQ(barre[0], 1);
    const Rect b = {barre[1], barre[2], barre[3], barre[4]};
    const Rect g = Graphe();
    EXPECT_GE(b.y, g.y + g.h);
    EXPECT_LE(b.y + b.h, 800);
    ASSERT_GT(b.h, 2);
    const double duree = Reel("duree_fenetre");
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (Reel("origine_fenetre") < 1e-3 * pleine) return true;
            xh::Click(Injector(), b.x + 1, b.y + b.h / 2);
            return WaitUntil([&] { return Reel("origine_fenetre") < 1e-3 * pleine; }, 2000);
        },
        20000))
        << Reel("origine_fenetre");
    const double centre = 0.5 * pleine - duree / 2;
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (std::abs(Reel("origine_fenetre") - centre) < 0.01 * pleine) return true;
            Appuyer(b);
            return WaitUntil([&] { return std::abs(Reel("origine_fenetre") - centre) < 0.01 * pleine; }, 2000);
        },
        20000))
        << Reel("origine_fenetre") << " for " << centre;
    EXPECT_NEAR(Reel("duree_fenetre"), duree, 1e-3 * pleine);
    ASSERT_TRUE(DentsMontrees(&dents)) << dents;
    xvfb_.SaveScreen("memoire_e2e_barre_milieu");

    // "Pleine Page": every tooth again.
    Controle pleinePage;
    ASSERT_TRUE(TrouverTouche("Pleine", &pleinePage));
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (std::abs(Reel("duree_fenetre") - pleine) < 1e-3 * pleine) return true;
            Appuyer(pleinePage.r);
            return WaitUntil([&] { return std::abs(Reel("duree_fenetre") - pleine) < 1e-3 * pleine; }, 2000);
        },
        20000));
    ASSERT_TRUE(DentsMontrees(&dents)) << dents;
    EXPECT_EQ(Nombre("nombre_ech_acq"), total);
}

TEST_F(MemoireE2E, RecordingToFileIsReloadedOnTheOutputPage) {
    Reglage(1);
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    Acquerir();
    // The recording just written is read back and shown on the output page.
    ASSERT_TRUE(WaitStatus(prog_, "page_graphique", cPG_Sortie, 20000));
    int dents = 0;
    // A recording read back is computed column by column first: a generous wait.
    ASSERT_TRUE(DentsMontrees(&dents, 120000)) << dents << " drops for " << Nombre("nombre_ech_acq") << " samples";
    // The output page's status line names the recording: its rectangle is not bare background.
    const int hauteur = static_cast<int>(Nombre("fin_status_y"));
    ASSERT_GT(hauteur, 4);
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::vector<uint32_t> ligne = Zone({0, 0, 700, hauteur});
            size_t autres = 0;
            for (uint32_t p : ligne) autres += (p & 0xFFFFFF) != (ligne[0] & 0xFFFFFF);
            return autres > 50;
        },
        10000));
    xvfb_.SaveScreen("memoire_e2e_fichier_relu");
}

TEST_F(MemoireE2E, MemoryKeyWithoutABlockAsksForARecording) {
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    // No bank was acquired: the memory key opens the recording chooser over the output page,
    // with its keys (pressed again while the main page is still there).
    PagePrincipale();
    EXPECT_TRUE(WaitUntil(
        [&] {
            if (Nombre("contexte_touche") == cToucheNom) return true;
            if (Nombre("type_ihm") == cIHMMode) xh::Click(Injector(), 880, 35);
            return WaitStatus(prog_, "contexte_touche", cToucheNom, 2000);
        },
        60000))
        << Nombre("contexte_touche");
    EXPECT_EQ(Nombre("page_graphique"), cPG_Sortie);
}

}  // namespace
