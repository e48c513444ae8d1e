// The display-settings form in the running recorder: opened from the live chart's key at its
// saved place, blended over the moving chart at its opacity, its slider and its move handle,
// closed by "Retour" with its place in the base image, and opened there again after a restart.
// Coordinates come from the frame rectangle the status file gives, never from glyph pixels.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/type_7381_1.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

struct Rect {
    int x = 0, y = 0, l = 0, h = 0;
};

class FormReglagesE2E : public RecorderScreenTest {
 protected:
    std::string RootTag() const override { return "vkr-display-form"; }

    std::vector<std::string> Lignes(const std::string& cle) {
        std::vector<std::string> v;
        std::ifstream f(root_ + "/var/log/vkr-status");
        std::string l;
        while (std::getline(f, l))
            if (l.rfind(cle + "=", 0) == 0) v.push_back(l.substr(cle.size() + 1));
        return v;
    }
    // "form=valid,x,y,l,h": the open form (valid false when closed).
    bool Forme(Rect* r) {
        const auto v = Lignes("form");
        if (v.empty()) return false;
        int ok = 0;
        if (std::sscanf(v.back().c_str(), "%d,%d,%d,%d,%d", &ok, &r->x, &r->y, &r->l, &r->h) != 5) return false;
        return ok == 1;
    }
    // A control of the form or a key of the page whose first text starts with text.
    bool Controle(const std::string& cle, const std::string& texte, Rect* r) {
        for (const std::string& l : Lignes(cle)) {
            int k = 0, n = 0;
            Rect c;
            if (cle == "ctl") {
                if (std::sscanf(l.c_str(), "%d,%d,%d,%d,%d,%n", &k, &c.x, &c.y, &c.l, &c.h, &n) != 5) continue;
            } else if (std::sscanf(l.c_str(), "%d,%d,%d,%d,%n", &c.x, &c.y, &c.l, &c.h, &n) != 4) {
                continue;
            }
            if (l.compare(static_cast<size_t>(n), texte.size(), texte) == 0) {
                *r = c;
                return true;
            }
        }
        return false;
    }
    int Opacite() { return static_cast<int>(prog_.StatusNumber("form_opacite")); }
    uint32_t Ecran(int x, int y) {
        uint32_t rgb = 0;
        xh::ReadPixel(Injector(), x, y, &rgb);
        return rgb & 0xFFFFFF;
    }
    tFenetreIHMPosition PlaceSurDisque() {
        const std::string b = ReadHostFile(root_ + "/root/vkr7395/confbase.bin");
        tFenetreIHMPosition p = {};
        if (b.size() >= offsetof(tConfBase, FormBorne) + sizeof p)
            std::memcpy(&p, b.data() + offsetof(tConfBase, FormBorne), sizeof p);
        return p;
    }
    uint32_t FondGraphe() {
        const std::string c = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
        int32_t v = 0;
        if (c.size() >= offsetof(tConfig_7381_1, CoulFondLCD) + 4)
            std::memcpy(&v, c.data() + offsetof(tConfig_7381_1, CoulFondLCD), 4);
        return static_cast<uint32_t>(v) & 0xFFFFFF;
    }
    void Demarrer() {
        ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
        ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
        ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
    }
    // Presses the live chart's "Ecran / configuration" key until the form shows.
    void Ouvrir(Rect* f) {
        ASSERT_TRUE(WaitUntil([&] {
            Rect k;
            if (!Controle("key", "Ecran", &k)) return false;
            xh::Click(Injector(), k.x + k.l / 2, k.y + k.h / 2);
            return WaitUntil([&] { return Forme(f); }, 1500);
        }, 30000)) << "the form did not open";
    }
    // Presses (x, y) until the form's opacity reads `attendu`.
    bool Curseur(int x, int y, int attendu) {
        return WaitUntil([&] {
            xh::Click(Injector(), x, y);
            return WaitUntil([&] { return Opacite() == attendu; }, 1500);
        }, 20000);
    }
    // The share of the probes reading the blend of 200 grey over the chart background at alpha
    // (a trace or a graticule dot may pass under some of them).
    double Part(const std::vector<std::pair<int, int>>& sondes, double a, uint32_t fond) {
        int bons = 0;
        for (auto [x, y] : sondes) {
            const uint32_t p = Ecran(x, y);
            bool ok = true;
            for (int s : {16, 8, 0}) {
                const double e = a * 200 + (1 - a) * ((fond >> s) & 0xFF);
                if (std::abs(static_cast<int>((p >> s) & 0xFF) - e) > 2.0) ok = false;
            }
            bons += ok ? 1 : 0;
        }
        return static_cast<double>(bons) / sondes.size();
    }
};

TEST_F(FormReglagesE2E, TheFormBlendsOverTheChartMovesAndKeepsItsPlaceAcrossARestart) {
    // A base image whose form record holds (1, 0) at opacity 0 (an X of 0 is replaced by the
    // start-up's repair of the base image; the form's own clamping of (0, 0) is checked in
    // the display unit tests).
    Demarrer();
    prog_.Stop();
    {
        std::fstream b(root_ + "/root/vkr7395/confbase.bin", std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(b.good());
        const tFenetreIHMPosition zero = {1, 0, 0, {0}};
        b.seekp(static_cast<std::streamoff>(offsetof(tConfBase, FormBorne)));
        b.write(reinterpret_cast<const char*>(&zero), sizeof zero);
    }
    Demarrer();
    Rect f;
    Ouvrir(&f);
    const int c = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    const int haut = static_cast<int>(prog_.StatusNumber("fin_status_y"));
    ASSERT_GT(c, 0);
    EXPECT_EQ(f.x, 1);
    EXPECT_EQ(f.y, haut);
    EXPECT_EQ(f.l, 27 * c);
    EXPECT_EQ(f.h, 34 * c);
    EXPECT_EQ(Opacite(), 178);
    EXPECT_EQ(Lignes("onglet").back(), "7,0,0");

    // Probes in the frame's bottom strip, under the slider and left of "Retour", over the chart.
    std::vector<std::pair<int, int>> sondes;
    for (int i = 0; i < 12; ++i) sondes.push_back({f.x + 2 * c + i * c, f.y + f.h - c / 2});
    const uint32_t fond = FondGraphe();
    EXPECT_TRUE(WaitUntil([&] { return Part(sondes, 178 / 255.0, fond) >= 0.5; }, 10000));
    // The chart keeps scrolling outside the frame: the status line's counters move on.
    const long long lignes = prog_.StatusNumber("ecr");
    EXPECT_TRUE(WaitUntil([&] { return prog_.StatusNumber("ecr") != lignes; }, 10000));

    // The slider: track from x + c, frame width - 8c wide.
    const int px = f.x + c, pl = f.l - 8 * c;
    const int py = f.y + f.h - 3 * c / 2 - 20 + 3 * c / 4 + 2;
    ASSERT_TRUE(Curseur(px + pl - 1, py, 255));
    EXPECT_TRUE(WaitUntil([&] { return Part(sondes, 1.0, fond) >= 0.5; }, 10000));
    EXPECT_EQ(Ecran(sondes[0].first, sondes[0].second), 0xC8C8C8u);
    ASSERT_TRUE(Curseur(px + 1, py, 178));
    ASSERT_TRUE(Curseur(px + pl / 2, py, 216));

    // The handle dragged past the right edge: the frame stays on screen.
    xh::MovePointer(Injector(), f.x + 6, f.y + 6);
    ASSERT_TRUE(xh::PressButton(Injector(), 1));
    for (int x : {300, 800, 1270}) {
        xh::MovePointer(Injector(), x, 100);
        WaitUntil([&] { Rect g; return Forme(&g) && g.y == 100; }, 3000);
    }
    EXPECT_TRUE(WaitUntil([&] { Rect g; return Forme(&g) && g.x + g.l == 1280; }, 10000));
    ASSERT_TRUE(xh::ReleaseButton(Injector(), 1));
    ASSERT_TRUE(Forme(&f));
    EXPECT_EQ(f.x + f.l, 1280);

    // "Retour" closes it and the base image holds the place and the opacity.
    // The button's place is read again before each press: the status file may still hold the
    // place from before the drag's last move.
    // The frame's place is taken as the form shows it at the press (the redraw that ends the
    // drag lays the form out once more).
    ASSERT_TRUE(WaitUntil([&] {
        Rect retour;
        if (!Controle("ctl", "Retour", &retour) || !Forme(&f)) return false;
        xh::Click(Injector(), retour.x + retour.l / 2, retour.y + retour.h / 2);
        return WaitUntil([&] { Rect g; return !Forme(&g); }, 1500);
    }, 30000));
    EXPECT_EQ(f.x + f.l, 1280);
    EXPECT_GE(f.y, 100);
    const tFenetreIHMPosition p = PlaceSurDisque();
    EXPECT_EQ(p.X, f.x);
    EXPECT_EQ(p.Y, f.y);
    EXPECT_EQ(p.Opacite, 216);

    prog_.Stop();
    Demarrer();
    Rect g;
    Ouvrir(&g);
    EXPECT_EQ(g.x, f.x);
    EXPECT_EQ(g.y, f.y);
    EXPECT_EQ(Opacite(), 216);
}

}  // namespace
