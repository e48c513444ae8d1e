// Texts around the running recorder's live chart on the simulated device: the numeric panel,
// shown above the chart or written inside it, and the same page frozen with its "Figer" key (the
// frozen page is rebuilt with a whole redraw of the chart); the scale labels of a vertical chart;
// the XY chart's cursor key naming the channel its cursor reads.
// Places come from the status file; ink is counted in the channel's colour over a text's area,
// never read on one glyph's pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/type_7381_1.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

// One analogue board whose channels all read 0 V: every trace is a flat line in the middle of
// its band, clear of the text lines at the band's top.
const char kScene[] = "slot 0 kind 1\n";

const uint32_t kVert = 0x00C000;

struct Rect {
    int x = 0, y = 0, l = 0, h = 0;
};

class TextesGrapheE2E : public RecorderScreenTest {
 protected:
    std::string RootTag() const override { return "vkr-display-textes"; }
    void SetUp() override {
        RecorderScreenTest::SetUp();
        prog_.LogTextBoxes();
    }

    std::vector<std::string> Env() const {
        std::vector<std::string> env = {"VKR_FPGA=sim", "VKR_SIM_SCENE=/root/scene_panneau"};
        env.insert(env.end(), envPlus_.begin(), envPlus_.end());
        return env;
    }
    bool Demarrer() { return prog_.Start(DisplayName(), root_, "DW", Env()); }
    std::vector<std::string> envPlus_;
    // The set-up of a first start changed by `reglage`, then the program started on its graph
    // page.
    void Lancer(const std::function<void(std::string&)>& reglage) {
        ASSERT_TRUE(WriteHostFile(root_ + "/root/scene_panneau", kScene));
        ASSERT_NO_FATAL_FAILURE(ReglerAvantDepart(
            [&](ReglageImage& r) {
                reglage(r.config);
                // Channel A1 in a colour of its own: the graticule and the other texts are white or orange.
                r.Config(offsetof(tConfig_7381_1, CouleurVoie), static_cast<int32_t>(kVert));
            },
            "DW", Env()));
        ASSERT_TRUE(Demarrer());
        ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
        ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    }
    // The numeric panel on, above the chart (1) or inside it (0), and the names in the chart.
    static void Panneau(std::string& c, char dessus) {
        c[offsetof(tConfig_7381_1, Aff_Numerique)] = 1;
        c[offsetof(tConfig_7381_1, PosAff_Numerique)] = dessus;
        c[offsetof(tConfig_7381_1, NomDansReticule)] = 1;
    }
    static bool Proche(uint32_t a, uint32_t b) {
        for (int s : {16, 8, 0})
            if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 40) return false;
        return true;
    }
    // Pixels of channel 0's colour in r, and the rightmost column holding one (-1: none).
    int Encre(const Rect& r, int* droite = nullptr) {
        std::vector<uint32_t> v;
        if (droite) *droite = -1;
        if (r.l <= 0 || r.h <= 0 || !xh::ReadRegion(Injector(), r.x, r.y, r.l, r.h, &v)) return -1;
        int n = 0;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.l; ++x)
                if (Proche(v[static_cast<size_t>(y * r.l + x)] & 0xFFFFFF, kVert)) {
                    ++n;
                    if (droite) *droite = std::max(*droite, r.x + x);
                }
        return n;
    }
    // Band 0's first text line over the chart's left half (the chart's right edge and scale are
    // drawn in the channel's colour too); false until the chart is laid out.
    bool LigneBande(Rect* r) {
        const std::vector<int> f = prog_.StatusNumbers("fenetre_scroll");
        const std::vector<int> b = prog_.StatusNumbers("bandes_lcd");
        const int hc = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
        if (f.size() != 4 || f[2] < 100 || b.size() < 3 || b[2] <= 0 || hc <= 0) return false;
        *r = {f[0] + 1, f[1] + b[1], f[2] / 2, 3 * hc / 2};
        return true;
    }
    // Presses the graph page's "Figer" key until the page shows it frozen ("Relancer").
    bool Figer() {
        return ClickUntil(
            [&](int* x, int* y) {
                StatusKey k;
                if (!prog_.FindKey("Figer", &k)) return false;
                *x = k.cx(), *y = k.cy();
                return true;
            },
            [&] { return prog_.FindKey("Relancer"); });
    }
};

// Above the chart: the panel holds channel A1's value on the live page and again on the frozen
// page, whose rebuild cleared the chart area and drew the chart whole; A1's name stays written
// at the top of its band.
TEST_F(TextesGrapheE2E, ThePanelAboveTheChartStaysOnTheFrozenPage) {
    Lancer([](std::string& c) { Panneau(c, 1); });
    if (HasFatalFailure()) return;
    std::vector<int> n;
    Rect ligne;
    ASSERT_TRUE(WaitUntil([&] {
        n = prog_.StatusNumbers("numerique");
        return n.size() == 5 && n[0] == 1 && n[4] > 4 && LigneBande(&ligne);
    }, 60000)) << "no panel above the chart";
    // Inside the panel's rounded frame.
    const Rect panneau{n[1] + 2, n[2] + 2, n[3] - 4, n[4] - 4};
    ASSERT_TRUE(WaitUntil([&] { return Encre(panneau) > 20 && Encre(ligne) > 20; }, 60000))
        << Encre(panneau) << " " << Encre(ligne);
    ASSERT_TRUE(Figer());
    EXPECT_TRUE(WaitUntil([&] { return Encre(panneau) > 20 && Encre(ligne) > 20; }, 60000))
        << Encre(panneau) << " " << Encre(ligne);
    GrapheCoherent("panneau_fige");
    TextesSepares("panneau_dessus");
}

// Inside the chart: the live page writes "name = value" at the top of A1's band; frozen, the
// name alone is left there.
TEST_F(TextesGrapheE2E, InsideTheChartTheFrozenPageKeepsTheNamesAndDropsTheValues) {
    Lancer([](std::string& c) { Panneau(c, 0); });
    if (HasFatalFailure()) return;
    Rect ligne;
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<int> n = prog_.StatusNumbers("numerique");
        return n.size() == 5 && n[0] == 2 && LigneBande(&ligne);
    }, 60000)) << "no values inside the chart";
    const int hc = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    int vif = -1;
    ASSERT_TRUE(WaitUntil([&] { return Encre(ligne, &vif) > 20; }, 60000)) << Encre(ligne);
    ASSERT_TRUE(Figer());
    int fige = -1;
    EXPECT_TRUE(WaitUntil([&] { return Encre(ligne, &fige) > 20 && fige < vif - 2 * hc; }, 60000))
        << "live text ends at " << vif << ", frozen at " << fige;
    GrapheCoherent("noms_fige");
    TextesSepares("dans_graphe");
}

// A vertical chart carries its scale labels in the strip above it, turned: the band's top value
// at its left end and its bottom value at its right end, nothing right of the chart.
TEST_F(TextesGrapheE2E, AVerticalChartHasItsScaleLabelsAboveIt) {
    Lancer([](std::string& c) {
        c[offsetof(tConfig_7381_1, Vertical)] = 1;
        c[offsetof(tConfig_7381_1, Aff_Numerique)] = 0;
        c[offsetof(tConfig_7381_1, NomDansReticule)] = 0;
    });
    if (HasFatalFailure()) return;
    std::vector<int> f, b;
    const int hc = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    const int haut = static_cast<int>(prog_.StatusNumber("fin_status_y"));
    ASSERT_TRUE(WaitUntil([&] {
        f = prog_.StatusNumbers("fenetre_scroll");
        b = prog_.StatusNumbers("bandes_lcd");
        return f.size() == 4 && f[2] > 100 && f[3] > 100 && b.size() >= 3 && b[2] > 6 * hc && f[1] > haut + hc;
    }, 60000)) << "no vertical chart below a strip";
    ASSERT_GT(hc, 0);
    // The strip between the status line and the chart, at each end of band 0.
    const int y0 = haut, h = f[1] - haut;
    const Rect gauche{f[0] + b[1], y0, 3 * hc, h};
    const Rect droite{f[0] + b[1] + b[2] - 3 * hc, y0, 3 * hc, h};
    EXPECT_TRUE(WaitUntil([&] { return Encre(gauche) > 10 && Encre(droite) > 10; }, 60000))
        << Encre(gauche) << " " << Encre(droite);
    // Right of the chart, down to the bottom of the screen.
    const Rect cote{f[0] + f[2] + 1, f[1], 1280 - f[0] - f[2] - 1, f[3]};
    EXPECT_EQ(Encre(cote), 0);
    TextesSepares("vertical");
}

// The XY chart's cursor: turned on by its key, the small key under it names the channel the
// cursor reads. With B1 and C1 shown over A1 as X, the cursor of a fresh start reads A1: the X
// channel counts as shown, so the key holds A1's name, written in A1's colour.
TEST_F(TextesGrapheE2E, TheXyCursorKeyNamesTheXChannel) {
    Lancer([](std::string& c) {
        c[offsetof(tConfig_7381_1, Aff_Numerique)] = 0;
        c[offsetof(tConfig_7381_1, NomDansReticule)] = 0;
        const int32_t xy = cVisuXY;
        std::memcpy(&c[offsetof(tConfig_7381_1, ModeVisuLCD)], &xy, 4);
        c[offsetof(tConfig_7381_1, EntreeX)] = 0;
        c[offsetof(tConfig_7381_1, NumOnOff)] = 0;
        tOn_Off_7381_1 voies = {};
        voies.A[0] = 0x06;   // B1 and C1
        std::memcpy(&c[offsetof(tConfig_7381_1, OnOffPap)], &voies, sizeof voies);
        char nom[27] = {};
        std::snprintf(nom, sizeof nom, "%-26s", "AXEX");
        std::memcpy(&c[offsetof(tConfig_7381_1, NomVoie)], nom, 26);
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitUntil([&] { return prog_.FindKey("Curseur"); }, 60000)) << "no XY column";
    EXPECT_FALSE(prog_.FindKey("AXEX")) << "a cursor key before the cursor is on";
    // The cursor key, pressed once the page is drawn; the press is read before the wait.
    StatusKey k, nom;
    ASSERT_TRUE(prog_.FindKey("Curseur", &k));
    ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), k.cx(), k.cy()); }));
    ASSERT_TRUE(WaitUntil([&] { return prog_.FindKey("AXEX", &nom); }, 60000))
        << "the cursor key does not name the X channel";
    StatusKey curseur;
    ASSERT_TRUE(prog_.FindKey("Curseur", &curseur));
    EXPECT_GT(nom.y, curseur.y) << "the name key lies under the cursor key";
    EXPECT_TRUE(WaitUntil([&] { return Encre({nom.x, nom.y, nom.l, nom.h}) > 3; }, 30000))
        << "the key's text is not in A1's colour: " << Encre({nom.x, nom.y, nom.l, nom.h});
    TextesSepares("xy");
    // Again through the main page's XY key, as the operator comes to it: the XY plot has no time
    // axis, no time per division is drawn on the page.
    const size_t depuis = DrawnBoxLines(root_);
    ASSERT_TRUE(ClickUntil(1230, 35, [&] { return prog_.StatusNumber("type_ihm") == cIHMMode; }));
    ASSERT_TRUE(ClickControlUntil([&] { return FindControl(root_, "XY"); },
                                  [&] { return prog_.StatusNumber("type_ihm") == cIHMGraphique; }));
    ASSERT_TRUE(WaitUntil([&] { return prog_.FindKey("Curseur"); }, 60000)) << "no XY column";
    for (const DrawnBox& b : DrawnBoxes(root_, depuis))
        if (b.kind == 'T' && b.text.size() > 4 && b.text.compare(b.text.size() - 4, 4, "/div") == 0)
            ADD_FAILURE() << "\"" << b.text << "\" drawn on the XY page at " << b.x << "," << b.y;
}

// Inside the chart each value is written after its channel's name in its channel's unit, for
// every input kind of the board; a function channel left in the recorded set while function
// channels are off is not written (it showed as a nameless "<-500.0pA").
TEST_F(TextesGrapheE2E, EachValueInsideTheChartCarriesItsChannelsUnit) {
    const struct Cas {
        int voie;
        char type;
        const char* unite;
    } cas[] = {
        {0, cTension, "V"}, {1, cShunt, "A"}, {2, cThermocouple, "\xC2\xB0" "C"}, {3, cFrequence, "Hz"},
    };
    envPlus_ = {"VKR_TEXT_CHECK=/var/log/textes.log"};
    Lancer([&](std::string& c) {
        Panneau(c, 0);
        tOn_Off_7381_1 voies;
        std::memcpy(&voies, &c[offsetof(tConfig_7381_1, OnOffPap)], sizeof voies);
        for (const Cas& k : cas) {
            AJOUT_ONOFF(&voies, k.voie);
            c[offsetof(tConfig_7381_1, TypeEntree) + static_cast<size_t>(k.voie)] = k.type;
        }
        AJOUT_ONOFF(&voies, 72);
        voies.ValiditeFonction = 0;
        std::memcpy(&c[offsetof(tConfig_7381_1, OnOffPap)], &voies, sizeof voies);
    });
    if (HasFatalFailure()) return;
    // The drawn texts of the log (third column).
    auto textes = [&] { return DrawnTexts(root_); };
    // A value of channel A<n>: its name (no blank) ends in "A<n>", then " =", " <" or " >".
    auto valeurs = [&](int voie) {
        std::vector<std::string> v;
        const std::string nom = "A" + std::to_string(voie + 1) + " ";
        for (const std::string& t : textes()) {
            const size_t p = t.find(nom);
            if (p == std::string::npos || t.find(' ') < p + nom.size() - 1 || p + nom.size() >= t.size()) continue;
            const char c = t[p + nom.size()];
            if (c == '=' || c == '<' || c == '>') v.push_back(t);
        }
        return v;
    };
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const Cas& k : cas)
                if (valeurs(k.voie).empty()) return false;
            return true;
        },
        60000))
        << ReadHostFile(root_ + "/var/log/textes.log");
    xvfb_.SaveScreen("valeurs-unites");
    for (const Cas& k : cas)
        for (const std::string& t : valeurs(k.voie)) {
            const std::string u = k.unite;
            ASSERT_GT(t.size(), u.size() + 1) << t;
            EXPECT_EQ(t.substr(t.size() - u.size()), u) << "A" << k.voie + 1 << ": " << t;
            // Just before the unit: a blank or one prefix letter (or the micro sign) after a
            // digit and at most one blank.
            std::string avant = t.substr(0, t.size() - u.size());
            if (avant.size() >= 2 && avant.compare(avant.size() - 2, 2, "\xC2\xB5") == 0)
                avant.resize(avant.size() - 2);
            else if (!avant.empty() && std::string(" pnumkMGT").find(avant.back()) != std::string::npos)
                avant.pop_back();
            else
                ADD_FAILURE() << "no prefix slot before the unit: " << t;
            if (!avant.empty() && avant.back() == ' ') avant.pop_back();
            EXPECT_TRUE(!avant.empty() && std::isdigit(static_cast<unsigned char>(avant.back()))) << t;
        }
    for (const std::string& t : textes()) {
        const size_t p = t.find_first_not_of(' ');
        EXPECT_FALSE(p != std::string::npos && std::string("=<>").find(t[p]) != std::string::npos)
            << "a value without a name: \"" << t << "\"";
    }
    GrapheCoherent("valeurs_unites");
    TextesSepares("unites");
}

}  // namespace
