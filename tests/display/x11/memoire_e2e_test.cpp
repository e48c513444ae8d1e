// The memory view of the running recorder (emulation, private Xvfb, sandbox root): a memory
// acquisition of the generator's sawtooth (channel 8, 1,751 samples a tooth), stopped by hand,
// is shown at once as one full page of its teeth; the base bar's memory key opens the output
// page with its keys and the chart, where two "Zoom +" leave a quarter of the teeth, the scroll
// bar under the chart moves the window to the start and to the middle, and "Pleine Page" brings
// every tooth back; with the time cursors on, presses on the output page's chart (opened from
// the main page) place the nearer cursor, a press midway taking cursor 2, the active line solid
// over the dashed other; a recording to file is read back onto the output page; without
// a block to show the memory key asks for a recording instead. Drags through XTest move cursor 2
// to the release column and the readout panel toward the far corner, where it stays on the
// screen left of the chart's edge. Coordinates come from the status
// file; the chart is read back with XGetImage, never on glyphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/type_7381_1.h"
#include "core/varconfbase.h"
#include "support/client_tcp.h"
#include "support/coherence_graphe.h"
#include "support/memoire_ecran.h"
#include "support/status_lines.h"
#include "support/temproot.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "xharness/xinput.h"

namespace {

class MemoireE2E : public MemoireEcranTest {
 protected:
    std::string RootTag() const override { return "vkr-memoire-e2e"; }
    void SetUp() override {
        MemoireEcranTest::SetUp();
        prog_.LogTextBoxes();
    }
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
    GrapheCoherent("arret");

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
    GrapheCoherent("page_sortie");

    // Time cursors on, then "Zoom +" twice around cursor 1: a quarter of the teeth.
    Controle curseur, zoom;
    ASSERT_TRUE(TrouverTouche("Curseur", &curseur));
    ASSERT_TRUE(ToucherJusqua(curseur.r,
                              [&] { return Nombre("validite_curseur") != 0; }));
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
    GrapheCoherent("zoom");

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
    ASSERT_TRUE(ClickUntil(b.x + 1, b.y + b.h / 2, [&] { return Reel("origine_fenetre") < 1e-3 * pleine; }))
        << Reel("origine_fenetre");
    const double centre = 0.5 * pleine - duree / 2;
    ASSERT_TRUE(ToucherJusqua(b,
                              [&] { return std::abs(Reel("origine_fenetre") - centre) < 0.01 * pleine; }))
        << Reel("origine_fenetre") << " for " << centre;
    EXPECT_NEAR(Reel("duree_fenetre"), duree, 1e-3 * pleine);
    ASSERT_TRUE(DentsMontrees(&dents)) << dents;
    xvfb_.SaveScreen("memoire_e2e_barre_milieu");
    GrapheCoherent("barre_milieu");

    // "Pleine Page": every tooth again.
    Controle pleinePage;
    ASSERT_TRUE(TrouverTouche("Pleine", &pleinePage));
    ASSERT_TRUE(ToucherJusqua(pleinePage.r,
                              [&] { return std::abs(Reel("duree_fenetre") - pleine) < 1e-3 * pleine; }));
    ASSERT_TRUE(DentsMontrees(&dents)) << dents;
    EXPECT_EQ(Nombre("nombre_ech_acq"), total);
    GrapheCoherent("retour_pleine_page");
    TextesSepares("memoire_pleine_page");
}

// A zoomed window of the memory view is kept in the set-up and is the window after a restart.
TEST_F(MemoireE2E, ZoomedWindowSurvivesARestart) {
    Reglage();
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    Acquerir();
    PageSortie();
    const double pleine = Reel("duree_fenetre");
    Controle curseur, zoom;
    ASSERT_TRUE(TrouverTouche("Curseur", &curseur));
    ASSERT_TRUE(ToucherJusqua(curseur.r,
                              [&] { return Nombre("validite_curseur") != 0; }));
    ASSERT_TRUE(TrouverTouche("Zoom +", &zoom));
    ASSERT_TRUE(ToucherJusqua(zoom.r,
                              [&] { return Reel("duree_fenetre") < 0.75 * pleine; }));
    const double origine = Reel("origine_fenetre"), duree = Reel("duree_fenetre");
    // The set-up file holds the window before the program is stopped.
    const std::string cnf = prog_.root() + "/root/vkr7395/conf_vkr7395.cnf";
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string f = ReadHostFile(cnf);
            const size_t o = offsetof(tConfig_7381_1, Zudazipourfutur);
            if (f.size() < o + 16) return false;
            double w[2];
            std::memcpy(w, f.data() + o, sizeof w);
            return std::abs(w[0] - origine) < 1 && std::abs(w[1] - duree) < 1;
        },
        20000))
        << "the window was not saved";
    prog_.Stop();
    std::remove((prog_.root() + "/var/log/vkr-status").c_str());
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    EXPECT_NEAR(Reel("duree_fenetre"), duree, 1);
    EXPECT_NEAR(Reel("origine_fenetre"), origine, 1);
    TextesSepares("memoire_relance");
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
    GrapheCoherent("fichier_relu");
    TextesSepares("memoire_fichier");
}

TEST_F(MemoireE2E, MemoryKeyWithoutABlockAsksForARecording) {
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    // No bank was acquired: the memory key opens the recording chooser over the output page,
    // with its keys (pressed again while the main page is still there).
    PagePrincipale();
    EXPECT_TRUE(ClickUntil(
        [&](int* x, int* y) {
            *x = 880, *y = 35;
            return Nombre("type_ihm") == cIHMMode;
        },
        [&] { return Nombre("contexte_touche") == cToucheNom; }))
        << Nombre("contexte_touche");
    EXPECT_EQ(Nombre("page_graphique"), cPG_Sortie);
}

TEST_F(MemoireE2E, PressesOnTheChartPlaceTheNearerTimeCursorDrawnSolidOverTheDashedOne) {
    Reglage();
    {
        // Cursor lines in a colour of their own.
        const std::string cnf = root_ + "/root/vkr7395/conf_vkr7395.cnf";
        std::string c = ReadHostFile(cnf);
        ASSERT_GE(c.size(), sizeof(tConfig_7381_1));
        const int32_t magenta = 0xFF00FF;
        c.replace(offsetof(tConfig_7381_1, CoulCurseur), 4, reinterpret_cast<const char*>(&magenta), 4);
        ASSERT_TRUE(WriteHostFile(cnf, c));
    }
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    Acquerir();
    int dents = 0;
    ASSERT_TRUE(DentsMontrees(&dents)) << dents;
    PageSortie();
    ASSERT_TRUE(DentsMontrees(&dents)) << dents;

    // "Curseur Temps": two vertical lines, the active one solid, the other dashed 8 on, 8 off.
    Controle temps;
    ASSERT_TRUE(TrouverTouche("Curseur", &temps));
    ASSERT_TRUE(ToucherJusqua(temps.r,
                              [&] { return Nombre("validite_curseur") != 0; }));
    const Rect g = Graphe();
    // Rows of column x in the cursor colour over 64 rows of the chart's lower half (clear of the
    // readout panel at its top).
    auto Points = [&](int x) {
        int n = 0;
        for (uint32_t p : Zone({x, g.y + g.h / 2, 1, 64})) n += (p & 0xFFFFFF) == 0xFF00FF ? 1 : 0;
        return n;
    };
    auto Lignes = [&](int actif, int autre) {
        return WaitUntil(
            [&] {
                const std::vector<int> c = Entiers("curs_ret");
                if (c.size() != 4 || Nombre("curseur_actif") != actif) return false;
                const int pa = Points(g.x + c[static_cast<size_t>(actif)]);
                const int po = Points(g.x + c[static_cast<size_t>(autre)]);
                return pa == 64 && po >= 28 && po <= 36;
            },
            20000);
    };
    // Both start at the chart's left edge. A press takes the nearer cursor (cursor 2 on a tie):
    // cursor 2 to column 300, then cursor 1 to column 100.
    // A press on the chart at `colonne`, made again only when the program has read it and cursor
    // i is still elsewhere a long while after: a second press made while the first was still
    // waiting to be handled lands on the cursor the first one placed.
    auto Placer = [&](int i, int colonne) {
        auto place = [&] {
            const std::vector<int> w = Entiers("curs_ret");
            return w.size() == 4 && w[static_cast<size_t>(i)] == colonne;
        };
        return place() || ToucherJusqua(Rect{g.x + colonne, g.y + g.h / 2 + 40, 1, 1}, place);
    };
    ASSERT_TRUE(Placer(1, 300)) << Statut();
    ASSERT_TRUE(Placer(0, 100)) << Statut();
    ASSERT_TRUE(Lignes(0, 1)) << Statut();
    xvfb_.SaveScreen("memoire_e2e_curseurs");

    // A press exactly midway between the two lines takes cursor 2.
    const std::vector<int> c = Entiers("curs_ret");
    ASSERT_EQ(c.size(), 4u);
    ASSERT_EQ((c[0] + c[1]) % 2, 0) << "the test needs an even distance";
    ASSERT_TRUE(Placer(1, (c[0] + c[1]) / 2)) << Statut();
    EXPECT_EQ(Entiers("curs_ret")[0], c[0]);

    ASSERT_TRUE(Lignes(1, 0));
    xvfb_.SaveScreen("memoire_e2e_curseur_milieu");

    // A drag of cursor 2: pressed on its line, moved with the button held, released at column
    // 450; the solid line follows to the release column, cursor 1 stays where it was.
    const int y = g.y + g.h / 2 + 40;
    const int depart = Entiers("curs_ret")[1];
    ASSERT_TRUE(xh::MovePointer(Injector(), g.x + depart, y));
    ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::PressButton(Injector(), 1); }, 1));
    for (int colonne = depart + 50; colonne <= 450; colonne += 50) {
        ASSERT_TRUE(xh::MovePointer(Injector(), g.x + colonne, y));
        ASSERT_TRUE(WaitUntil([&] { return Entiers("curs_ret")[1] == colonne; }, 20000))
            << "held at column " << colonne << ": " << Statut();
    }
    ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::ReleaseButton(Injector(), 1); }, 1));
    EXPECT_EQ(Entiers("curs_ret")[1], 450);
    EXPECT_EQ(Entiers("curs_ret")[0], c[0]);
    ASSERT_TRUE(Lignes(1, 0)) << Statut();
    xvfb_.SaveScreen("memoire_e2e_curseur_glisse");

    // The readout panel dragged by its corner handle toward the screen's far corner: it stays on
    // the screen on its own background, ending at least 32 px left of the chart's right edge.
    std::vector<int> p = Entiers("rect_curseur");
    ASSERT_EQ(p.size(), 4u);
    ASSERT_GT(p[3], 0);
    const int x0 = p[0];
    ASSERT_TRUE(xh::MovePointer(Injector(), p[0] + 8, p[1] + 8));
    ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::PressButton(Injector(), 1); }, 1));
    for (int k = 1; k <= 4; ++k) {
        const int x = p[0] + 8 + (1275 - p[0]) * k / 4, y2 = p[1] + 8 + (795 - p[1]) * k / 4;
        SendAndWaitRead(prog_, [&] { return xh::MovePointer(Injector(), x, y2); }, 1, 5000);
    }
    EXPECT_TRUE(WaitUntil([&] { return Entiers("rect_curseur").size() == 4 && Entiers("rect_curseur")[0] > x0; }, 20000))
        << Statut();
    ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::ReleaseButton(Injector(), 1); }, 1));
    uint32_t fondLCD = 0;
    {
        const std::string c2 = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
        ASSERT_GE(c2.size(), sizeof(tConfig_7381_1));
        std::memcpy(&fondLCD, c2.data() + offsetof(tConfig_7381_1, CoulFondLCD), 4);
    }
    ASSERT_TRUE(WaitUntil(
        [&] {
            p = Entiers("rect_curseur");
            if (p.size() != 4 || p[3] <= 0) return false;
            const std::vector<uint32_t> fond = Zone({p[0] + p[2] - 4, p[1] + p[3] - 3, 1, 1});
            return !fond.empty() && (fond[0] & 0xFFFFFF) == (fondLCD & 0xFFFFFF);
        },
        20000))
        << Statut();
    EXPECT_GT(p[0], x0);
    EXPECT_GE(p[0], 0);
    EXPECT_GE(p[1], 0);
    EXPECT_LE(p[1] + p[3], 800);
    EXPECT_LE(p[0] + p[2], g.x + g.l - 32);
    xvfb_.SaveScreen("memoire_e2e_panneau_coin");
    GrapheCoherent("panneau_coin");
    TextesSepares("memoire_curseurs");
}

// The status line's fill of a block that lasts hours moves while the operator watches: after the
// trigger its percentage grows by hundredths, not by whole percents that stand for minutes.
TEST_F(MemoireE2E, TheFillPercentageMovesAfterTheTrigger) {
    Reglage(0);
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    PagePrincipale();
    ASSERT_TRUE(ClickUntil(1060 - 70 - 35, 35, [&] { return Etat() >= cAcqTransAvantDecl && Etat() <= cAcqTransApresDecl; }));
    const Rect forcer = Rangee(3), arret = Rangee(2);
    ASSERT_TRUE(ClickUntil(forcer.x + forcer.l / 2, forcer.y + forcer.h / 2, [&] { return Etat() == cAcqTransApresDecl; }));
    // The percentage of the status text ("... 0.03%"), -1 when none.
    auto pourcent = [&] {
        const std::string t = prog_.Statut()["texte_status"];
        const size_t p = t.find('%');
        if (p == std::string::npos) return -1.0;
        size_t d = p;
        while (d > 0 && (std::isdigit(static_cast<unsigned char>(t[d - 1])) || t[d - 1] == '.')) --d;
        return d < p ? std::atof(t.substr(d, p - d).c_str()) : -1.0;
    };
    double premier = -1;
    ASSERT_TRUE(WaitUntil([&] { return (premier = pourcent()) > 0; }, 60000)) << prog_.Statut()["texte_status"];
    ASSERT_TRUE(WaitUntil([&] { return pourcent() > premier; }, 60000)) << prog_.Statut()["texte_status"];
    EXPECT_LT(pourcent(), 1.0) << prog_.Statut()["texte_status"];
    ASSERT_TRUE(ClickUntil(arret.x + arret.l / 2, arret.y + arret.h / 2, [&] { return Etat() == cAcquisTransArret; }));
    TextesSepares("memoire_remplissage");
}

// The live page's status line names the acquisition and its state in file mode too, before a
// recording is started and after it was stopped (the file's own status covers it only while the
// recording runs).
TEST_F(MemoireE2E, TheLivePageNamesTheStateInFileMode) {
    Reglage(1);
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 60000));
    // "Acquisition:" and the stopped state's text (Latin-1, as the status line holds it).
    const std::string arret = "Arr\xEAt";
    auto montre = [&](const std::string& etat) {
        const std::string t = prog_.Statut()["texte_status"];
        return t.rfind("Acquisition:", 0) == 0 && t.find(etat) != std::string::npos;
    };
    EXPECT_TRUE(WaitUntil([&] { return montre(arret); }, 30000)) << prog_.Statut()["texte_status"];
    // Recorded, stopped, and back on the live page: the stopped state again.
    Acquerir();
    PagePrincipale();
    ASSERT_TRUE(ClickUntil(810, 35, [&] { return Nombre("type_ihm") == cIHMGraphique && Nombre("page_graphique") != cPG_Sortie; }));
    EXPECT_TRUE(WaitUntil([&] { return montre(arret); }, 30000)) << prog_.Statut()["texte_status"];
    TextesSepares("memoire_direct_fichier");
}


// The template editor from the memory view's file-block form ("Gestion", then "Modifier"): its
// form lies whole on the screen left of the soft keys at its first drawing, and a tap on an arrow
// of Delta X or Delta Y steps the value by one.
TEST_F(MemoireE2E, TheTemplateEditorOpensWholeAndItsArrowsStepByOne) {
    Reglage();
    ModifierReglage([&](std::string& c) {
        c[offsetof(tConfig_7381_1, ValidGabarit)] = 1;
    });
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    Acquerir();
    PageSortie();
    auto forme = [&](Rect* f) {
        const std::vector<int> v = Entiers("form");
        if (v.size() != 5 || v[0] != 1) return false;
        *f = {v[1], v[2], v[3], v[4]};
        return true;
    };
    Rect f;
    ASSERT_TRUE(ToucherJusqua([&](Rect* r) { Controle k; return TrouverTouche("Gestion", &k, 2000) && (*r = k.r, true); },
                              [&] { return forme(&f); }))
        << Statut();
    ConfBase.Langue = 0;
    const std::string modifier = POS_MESS(&M_VisuGabarit);
    ASSERT_TRUE(ToucherJusqua([&](Rect* r) { Controle k; return TrouverControle(modifier, -1, &k, 2000) && (*r = k.r, true); },
                              [&] { return Nombre("page_graphique") == cPG_VISU_GABARIT && forme(&f); }))
        << Statut();
    // The editor's form, whole: inside the screen, left of the soft-key column.
    int colonne = 1280;
    for (const Controle& k : Touches()) colonne = std::min(colonne, k.r.x);
    xvfb_.SaveScreen("memoire_e2e_gabarit");
    EXPECT_GE(f.x, 0);
    EXPECT_LE(f.x + f.l, colonne) << "the form runs under the soft keys";
    EXPECT_LE(f.y + f.h, 800) << "the form runs off the screen's bottom";
    for (const Controle& k : Controles()) {
        if (k.r.l < 1280 && k.kind != 0) {
            EXPECT_LE(k.r.x + k.r.l, colonne) << k.texte;
        }
    }
    // Drawn whole: its frame's fill near its bottom-left corner as at its middle.
    const int c = static_cast<int>(Nombre("hauteur_carac"));
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::vector<uint32_t> bas = Zone({f.x + c / 2, f.y + f.h - c / 2, 1, 1});
            const std::vector<uint32_t> milieu = Zone({f.x + c / 2, f.y + f.h / 2, 1, 1});
            return bas.size() == 1 && milieu.size() == 1 && (bas[0] & 0xFFFFFF) == (milieu[0] & 0xFFFFFF);
        },
        20000))
        << "the form's bottom is not drawn";
    // The increment fields top to bottom: Delta X, Delta Y, start, end.
    auto champs = [&] {
        std::vector<Controle> v;
        for (const Controle& k : Controles())
            if (k.kind == 4) v.push_back(k);
        std::sort(v.begin(), v.end(), [](const Controle& a, const Controle& b) { return a.r.y < b.r.y; });
        return v;
    };
    ASSERT_EQ(champs().size(), 4u) << Statut();
    for (size_t i : {0u, 1u}) {
        const int avant = std::atoi(champs()[i].texte.c_str());
        // A tap, its press and release sent together: a press held until the program has read
        // it is held past the repeat delay on a loaded machine, and a held arrow repeats.
        const Rect a = Fleche(champs()[i], true);
        ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), a.x + a.l / 2, a.y + a.h / 2); }, 2));
        ASSERT_TRUE(WaitUntil([&] { return champs().size() == 4 && std::atoi(champs()[i].texte.c_str()) != avant; },
                              20000))
            << "field " << i << " stays at " << avant;
        // The program's passes after the release read: the value stays one step up.
        const long passe = std::atol(prog_.Statut()["main_passes"].c_str());
        ASSERT_TRUE(WaitUntil([&] { return std::atol(prog_.Statut()["main_passes"].c_str()) >= passe + 3; }, 20000));
        EXPECT_EQ(std::atoi(champs()[i].texte.c_str()), avant + 1) << "field " << i;
    }
}

// The status line holds what it draws: while a recording is written to file (its picture and
// texts), and on the output page of the block then read back (the block's header line), every
// text and picture drawn from inside the status rectangle ends inside it, short of the base
// bar's buttons on its right and whole from its top; with the time cursors on, the readout
// panel of the output page (its header row of cursor times first) lies below those buttons.
TEST_F(MemoireE2E, TheStatusLineHoldsItsTextsAndPicturesWholeWhileRecordingAndOnTheOutputPage) {
    env_ = {"VKR_TEXT_CHECK=/var/log/textes.log", "VKR_TEXT_BOXES=1"};
    Reglage(1);
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    // The drawings since `depuis` that start inside the status rectangle and leave it.
    auto horsStatus = [&](size_t depuis, bool* image) {
        const std::vector<int> r = Entiers("rect_status");
        std::vector<std::string> out;
        *image = false;
        if (r.size() != 4) return std::vector<std::string>{"no rect_status"};
        for (const DrawnBox& b : DrawnBoxes(root_, depuis)) {
            if (b.kind == 'F' || b.x < r[0] || b.x >= r[0] + r[2] || b.y + b.h <= r[1] || b.y >= r[1] + r[3]) continue;
            *image = *image || b.kind == 'I';
            if (b.y < r[1] || b.x + b.w > r[0] + r[2] || b.y + b.h > r[1] + r[3])
                out.push_back(std::string(1, b.kind) + " \"" + b.text + "\" [" + std::to_string(b.x) + "," +
                              std::to_string(b.y) + "," + std::to_string(b.w) + "," + std::to_string(b.h) + "] in [" +
                              std::to_string(r[0]) + "," + std::to_string(r[1]) + "," + std::to_string(r[2]) + "," +
                              std::to_string(r[3]) + "]");
        }
        return out;
    };
    size_t depuis = 0;
    std::vector<std::string> fautes;
    bool image = false;
    Acquerir([&] {
        // The status line is redrawn while the recording runs: its file picture drawn anew.
        depuis = DrawnBoxLines(root_);
        ASSERT_TRUE(WaitUntil([&] { return (fautes = horsStatus(depuis, &image)), image; }, 20000))
            << "no picture in the status line while recording";
        xvfb_.SaveScreen("memoire_e2e_statut_enregistrement");
        for (const std::string& f : fautes) ADD_FAILURE() << "while recording: " << f;
    });
    if (HasFatalFailure()) return;
    // The recording read back on the output page: its header line and the readout panel.
    ASSERT_TRUE(WaitStatus(prog_, "page_graphique", cPG_Sortie, 20000));
    int dents = 0;
    ASSERT_TRUE(DentsMontrees(&dents, 120000)) << dents;
    Controle curseur;
    ASSERT_TRUE(TrouverTouche("Curseur", &curseur));
    ASSERT_TRUE(ToucherJusqua(curseur.r,
                              [&] { return Nombre("validite_curseur") != 0; }));
    depuis = DrawnBoxLines(root_);
    ASSERT_TRUE(WaitUntil([&] { return (fautes = horsStatus(depuis, &image)), image; }, 20000))
        << "no picture in the output page's status line";
    xvfb_.SaveScreen("memoire_e2e_statut_sortie");
    for (const std::string& f : fautes) ADD_FAILURE() << "output page: " << f;
    // The base bar's buttons: 70 high from the top, from the status line's right end.
    const std::vector<int> st = Entiers("rect_status"), panneau = Entiers("rect_curseur");
    ASSERT_EQ(st.size(), 4u);
    ASSERT_EQ(panneau.size(), 4u);
    ASSERT_GT(panneau[3], 0) << "no readout panel";
    if (panneau[0] + panneau[2] > st[0] + st[2]) {
        EXPECT_GE(panneau[1], 70) << "the readout panel runs under the buttons";
    }
    EXPECT_GE(panneau[1], st[1] + st[3]) << "the readout panel is over the status line";
}

// The chart of a recording page gives the time base in force on its label, its key and its
// drawing (columns x row time = ten divisions), whatever page came before.
::testing::AssertionResult BaseDeTempsEnVigueur(const std::map<std::string, std::string>& st) {
    const std::string etiquette = st.count("graphe_bdt") ? st.at("graphe_bdt") : "";   // as drawn
    const std::string touche = st.count("m_bdt") ? st.at("m_bdt") : "";
    double us = 0;
    if (touche.size() < 5 || !TempsTexte(touche.substr(0, touche.size() - 4), &us) || !(us > 0))
        return ::testing::AssertionFailure() << "key \"" << touche << "\"";
    const double pixel = st.count("bdt_pixel_us") ? std::atof(st.at("bdt_pixel_us").c_str()) : 0;
    const double colonnes = st.count("nb_ligne_retic") ? std::atof(st.at("nb_ligne_retic").c_str()) : 0;
    if (etiquette != touche || std::fabs(pixel * colonnes - 10 * us) > 0.01 * 10 * us)
        return ::testing::AssertionFailure() << "label \"" << etiquette << "\", key \"" << touche << "\", "
                                             << pixel << " us a column over " << colonnes << " columns";
    return ::testing::AssertionSuccess();
}

// A FILE recording started after the memory view: the chart scrolls at the key's time base, not
// at the memory's row time, before and after the time base is changed over the remote.
TEST_F(MemoireE2E, AFileRecordingAfterTheMemoryViewScrollsAtTheTimeBaseInForce) {
    Reglage();
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    Acquerir();
    PageSortie();
    ASSERT_TRUE(WaitUntil([&] { return Nombre("demande_aff_auxil_mem") == 0; }, 60000));
    // The main page's FILE key, until the set-up file holds the file mode.
    PagePrincipale();
    const std::string cnf = prog_.root() + "/root/vkr7395/conf_vkr7395.cnf";
    auto modeFichier = [&] {
        const std::string f = ReadHostFile(cnf);
        return f.size() > offsetof(tConfig_7381_1, ModeFichier) && f[offsetof(tConfig_7381_1, ModeFichier)] == 1;
    };
    Controle fichier;
    ASSERT_TRUE(TrouverControle("FICHIER", -1, &fichier));
    ASSERT_TRUE(ToucherJusqua(fichier.r, modeFichier));
    // The record key: the file recording's page.
    ASSERT_TRUE(ClickUntil(1060 - 70 - 35, 35, [&] { return Etat() != cAcquisTransArret; }));
    ASSERT_TRUE(WaitUntil([&] { return Nombre("page_graphique") == cPG_Acqu && !prog_.Statut()["graphe_bdt"].empty(); },
                          30000));
    EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(BaseDeTempsEnVigueur(prog_.Statut())); }, 20000))
        << BaseDeTempsEnVigueur(prog_.Statut()).message();
    ClientTcp c;
    ASSERT_TRUE(c.Connect(PortOfRoot(root_), 30000));
    ASSERT_TRUE(c.Send("SCREEN:TIMEBASE 1,SEC"));
    ASSERT_EQ(c.Ask("SCREEN:TIMEBASE ?").rfind(":SCREEN:TIMEBASE", 0), 0u);
    EXPECT_TRUE(WaitUntil([&] { return prog_.Statut()["m_bdt"] == "1s/div" &&
                                       static_cast<bool>(BaseDeTempsEnVigueur(prog_.Statut())); }, 20000))
        << BaseDeTempsEnVigueur(prog_.Statut()).message();
    xvfb_.SaveScreen("memoire_e2e_fichier_apres_sortie");
    // The page's time-base list lies whole below the base bar ("Cancel" went under it).
    ConfBase.Langue = 0;
    Controle bdt;
    ASSERT_TRUE(TrouverTouche(POS_MESS(&M_BaseDeTemps), &bdt));
    ASSERT_TRUE(ToucherJusqua(bdt.r, [&] { return Entiers("liste_radio").size() == 8; }));
    const std::vector<int> liste = Entiers("liste_radio");
    EXPECT_GE(liste[5], 71) << "the list's top under the base bar";
    EXPECT_LE(liste[5] + liste[7], 800);
    xvfb_.SaveScreen("memoire_e2e_fichier_liste_bdt");
}

// A display command during a file recording redraws the recording's page with its keys (the
// stop key among them), also after "Local"; the base bar's record key during the acquisition
// shows that page again and leaves the acquisition running, its page's stop key stops it.
TEST_F(MemoireE2E, ARemoteDisplayCommandKeepsTheRecordingPageWithItsStopKey) {
    Reglage(1);
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ConfBase.Langue = 0;
    const std::string arret = POS_MESS(&M_ArretAcq1);
    Controle k;
    Acquerir([&] {
        ASSERT_TRUE(TrouverTouche(arret, &k));
        ClientTcp c;
        ASSERT_TRUE(c.Connect(PortOfRoot(root_), 30000));
        ASSERT_TRUE(c.Send("SCREEN:TIMEBASE 200,MIL"));
        ASSERT_EQ(c.Ask("SCREEN:TIMEBASE ?").rfind(":SCREEN:TIMEBASE", 0), 0u);
        ASSERT_TRUE(WaitUntil([&] { return prog_.Statut()["m_bdt"] == "200ms/div"; }, 20000))
            << prog_.Statut()["m_bdt"];
        EXPECT_EQ(Nombre("page_graphique"), cPG_Acqu);
        EXPECT_TRUE(TrouverTouche(arret, &k, 5000)) << "the recording page's stop key is gone";
        // "Local" (the main-page key in remote mode) gives the control back: still the recording's page.
        ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), 1230, 35); }));
        EXPECT_EQ(Nombre("page_graphique"), cPG_Acqu);
        EXPECT_TRUE(TrouverTouche(arret, &k, 5000)) << "the stop key is gone after Local";
        EXPECT_EQ(Etat(), cAcqTransApresDecl);
        // The record key: the recording's page again, the recording still running.
        ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), 1060 - 70 - 35, 35); }));
        EXPECT_TRUE(TrouverTouche(arret, &k, 5000)) << "the stop key is gone after the record key";
        EXPECT_EQ(Nombre("page_graphique"), cPG_Acqu);
        EXPECT_EQ(Etat(), cAcqTransApresDecl) << "the record key stopped the acquisition";
    });
}

// "Printing failed" over the memory view closes whole at the next press on the page: the print
// form it opens shows where the box was, and later the file list takes its first tap.
TEST_F(MemoireE2E, APrintFailureBoxClosesWholeAndTheFileListAnswersItsFirstTap) {
    Reglage();
    // A folder on the disk: a second row in the list.
    ASSERT_EQ(std::system(("mkdir -p '" + root_ + "/var/ftp/HD/essais'").c_str()), 0);
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    Acquerir();
    PageSortie();
    ConfBase.Langue = 0;
    const std::string trace = POS_MESS_C(&M_ConfigTrace, 0), externe = POS_MESS(&M_ImprimanteExterne),
                      lancer = POS_MESS(&M_Lance_Trace), echec = POS_MESS_C(&M_ErreurImpression, 0);
    Controle k, c;
    ASSERT_TRUE(TrouverTouche(trace, &k));
    ASSERT_TRUE(ToucherJusqua(k.r, [&] { return TrouverControle(externe, -1, &c, 500); }));
    ASSERT_TRUE(ToucherJusqua(c.r, [&] { Controle l; return TrouverControle(lancer, -1, &l, 500); }));
    ASSERT_TRUE(TrouverControle(lancer, -1, &c));
    // No printing service under the root: the start fails and says so.
    ASSERT_TRUE(ToucherJusqua(c.r, [&] { return prog_.Statut()["warning"] == echec; })) << prog_.Statut()["warning"];
    xvfb_.SaveScreen("memoire_e2e_impression_echec");
    // The print form again: the box is gone, its place shows the form's printer frame.
    ASSERT_TRUE(ToucherJusqua(k.r, [&] { return TrouverControle(externe, -1, &c, 500); }));
    EXPECT_TRUE(WaitUntil([&] { return prog_.Statut()["warning"].empty(); }, 10000)) << prog_.Statut()["warning"];
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::vector<uint32_t> ligne = Zone({560, 320, 260, 1}), fond = Zone({1000, 320, 1, 1});
            if (ligne.empty() || fond.empty()) return false;
            return std::all_of(ligne.begin(), ligne.end(), [&](uint32_t p) { return (p & 0xFFFFFF) == (fond[0] & 0xFFFFFF); });
        },
        10000))
        << "the box's place does not show the form";
    xvfb_.SaveScreen("memoire_e2e_impression_forme");
    // The file form's "Load File": one tap on a row of the list selects it.
    Controle gestion, charger;
    ASSERT_TRUE(TrouverTouche("Gestion", &gestion));
    ASSERT_TRUE(ToucherJusqua(gestion.r, [&] { return TrouverControle(POS_MESS(&M_Recup_Floppy), -1, &charger, 500); }));
    ASSERT_TRUE(ToucherJusqua(charger.r, [&] { return FindFile(root_, "essais").Found(); }));
    const StatusFile dossier = FindFile(root_, "essais");
    ASSERT_NE(ListeSelection(), dossier.entry);
    ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), dossier.x + 100, dossier.CY()); }));
    EXPECT_TRUE(WaitUntil([&] { return ListeSelection() == dossier.entry; }, 10000))
        << "the first tap was not taken: selection " << ListeSelection();
}

// In remote mode the chart page's first soft key is the "Local" key ("Retour" / "Local") as on
// the soft-key menus; pressed, it gives the control back and the column's own first key returns.
TEST_F(MemoireE2E, InRemoteModeTheFirstSoftKeyOfTheChartPageIsLocal) {
    Reglage();
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 60000));
    ConfBase.Langue = 0;
    const std::string retour = POS_MESS(&M_Retour);
    Controle k;
    ASSERT_FALSE(TrouverTouche(retour, &k, 0));
    ClientTcp c;
    ASSERT_TRUE(c.Connect(PortOfRoot(root_), 30000));
    ASSERT_EQ(c.Ask("SCREEN:TIMEBASE ?").rfind(":SCREEN:TIMEBASE", 0), 0u);
    ASSERT_TRUE(TrouverTouche(retour, &k, 30000)) << "no Local key in remote mode";
    EXPECT_EQ(k.r.y, Rangee(0).y) << "the Local key is not the first soft key";
    xvfb_.SaveScreen("memoire_e2e_touche_locale");
    ASSERT_TRUE(ToucherJusqua(k.r, [&] { Controle l; return !TrouverTouche(retour, &l, 0); }));
}

// A recording under review with a long name: its header line gives the samples per channel
// whole inside the status line (the text ran under the base bar's keys, cut to "sample/c").
TEST_F(MemoireE2E, TheReviewHeaderGivesTheLengthWholeWithALongName) {
    env_ = {"VKR_TEXT_CHECK=/var/log/textes.log", "VKR_TEXT_BOXES=1"};
    Reglage(1);
    ModifierReglage([](std::string& c) {
        char nom[24] = "Enregistrement_longue";
        std::memcpy(&c[offsetof(tConfig_7381_1, NomFicAuto)], nom, 22);
    });
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    Acquerir();
    ASSERT_TRUE(WaitStatus(prog_, "page_graphique", cPG_Sortie, 20000));
    int dents = 0;
    ASSERT_TRUE(DentsMontrees(&dents, 120000)) << dents;
    std::string vu;
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::vector<int> r = Entiers("rect_status");
            if (r.size() != 4) return false;
            for (const DrawnBox& b : BoxesOnShow(DrawnBoxes(root_))) {
                if (b.kind != 'T' || b.text.empty() || std::isdigit(static_cast<unsigned char>(b.text[0])) == 0) continue;
                vu = b.text;
                if (b.text.size() > 5 && b.text.compare(b.text.size() - 5, 5, "/voie") == 0 && b.x + b.w <= r[0] + r[2] &&
                    b.y + b.h <= r[1] + r[3] && b.y >= r[1])
                    return true;
            }
            return false;
        },
        30000))
        << "the length reads \"" << vu << "\"";
    xvfb_.SaveScreen("memoire_e2e_entete_long");
}

}  // namespace
