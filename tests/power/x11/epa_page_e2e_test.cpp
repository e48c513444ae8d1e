// The real-time analysis in the running recorder on the simulated FPGA, a star network of
// 230 V whose I1 (lagging 30 degrees) carries a 5th harmonic of 20 %: the harmonic bars, the
// four views and the phasor diagram on the page, the network window from the base bar and its
// side panel, the keyboard-lock key of the acquisition page and its chart of parameter rows.
// Coordinates come from the status file; pixels are read where no glyph lies.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/onoff.h"
#include "core/type.h"
#include "core/type_7381_1.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "power/epa_ecrans.h"
#include "power/epa_tables.h"
#include "power/services.h"
#include "storage/entete_rec.h"
#include "support/client_tcp.h"
#include "epa_semer.h"
#include "support/recorder.h"
#include "support/status_lines.h"
#include "support/temproot.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "core/varconfbase.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

const char kScene[] =
    "slot 0 kind 4\n"
    "ch 0 sine 230 50 0\n"
    "ch 1 sine 10 50 -30 h 5 20 0\n"
    "ch 2 sine 230 50 -120\n"
    "ch 3 sine 10 50 -150\n"
    "ch 4 sine 230 50 120\n"
    "ch 5 sine 10 50 90\n";

struct Cadre {
    int x = 0, y = 0, l = 0, h = 0, epais = 0, inter = 0;
};

class PageEpaE2E : public RecorderScreenTest {
 protected:
    std::string RootTag() const override { return "vkr-epa-page"; }
    void SetUp() override {
        RecorderScreenTest::SetUp();
        ASSERT_TRUE(GiveRestartMarks(root_));
        ASSERT_TRUE(GiveSerialNumber(root_));
        ASSERT_TRUE(GiveOwnPort(root_));
        ASSERT_TRUE(WriteHostFile(root_ + "/root/scene_epa", kScene));
        prog_.LogTextBoxes();
    }
    // Every test's last screen: no text on show over another, but the known faults: the lost
    // synchronisation's text over the status text and the recording page's scale labels drawn on
    // into the soft-key column.
    void TearDown() override {
        TextesSeparesALaFin({"\"IMPOSSIBLE DE SYNCHRONISER\"", "VA\" [1129,", "W\" [1129,", "\"0.667\"", "\" [1214,"});
        RecorderScreenTest::TearDown();
    }
    bool Demarrer(const std::vector<std::string>& plus = {}) {
        std::vector<std::string> env = {"VKR_FPGA=sim", "VKR_SIM_SCENE=/root/scene_epa"};
        env.insert(env.end(), plus.begin(), plus.end());
        return prog_.Start(DisplayName(), root_, Lettres(), env);
    }
    // The unit's letters: the plain unit on 1280 x 800 unless a fixture below says otherwise.
    virtual std::string Lettres() const { return "DW"; }
    // A first run writes the set-up; killed, it is seeded: analysis on, one star network of
    // 230 V and 10 A, the harmonic view alone with I1 on the automatic scale; `reglage` then
    // changes what a test needs.
    void Semer(const std::function<void()>& reglage = {}) {
        SemerEpa(prog_, root_, [this] { return Demarrer(); }, [&reglage] {
            Config.C.ValiditeVisuFFT = 1;
            Config.C.ValiditeVisuScope = 0;
            Config.C.ValiditeVisuParam = 0;
            Config.C.ValiditeVisuVecteur = 0;
            Config.C.CalibreFFT = 0;
            VIDE_ONOFF(&Config.OnOffEPA_FFT);
            AJOUT_ONOFF(&Config.OnOffEPA_FFT, 1);
            if (reglage) reglage();
        });
    }
    bool Frame(Cadre* f) {
        const std::vector<int> v = StatusLine(root_, "fft_epa");
        if (v.size() != 6) return false;
        *f = {v[0], v[1], v[2], v[3], v[4], v[5]};
        return f->l > 100 && f->h > 100;
    }
    uint32_t Ecran(int x, int y) {
        uint32_t rgb = 0;
        xh::ReadPixel(Injector(), x, y, &rgb);
        return rgb & 0xFFFFFF;
    }
    // A pixel of the colour within `d` pixels of (x, y).
    bool CouleurPres(int x, int y, uint32_t c, int d) {
        std::vector<uint32_t> v;
        if (!xh::ReadRegion(Injector(), x - d, y - d, 2 * d + 1, 2 * d + 1, &v)) return false;
        for (uint32_t p : v)
            if (Proche(p & 0xFFFFFF, c)) return true;
        return false;
    }
    // The network window from the base bar's leftmost key.
    void OuvrirReseau() {
        ASSERT_TRUE(ClickUntil(IconeMenu(0), [&] { return prog_.StatusNumber("type_ihm") == cIHM_Config_EPA; }))
            << "the network window did not open";
    }
    // The centre of the base bar's icon of that rank from the left, for ClickUntil.
    std::function<bool(int*, int*)> IconeMenu(size_t rang) const {
        return [this, rang](int* x, int* y) {
            std::vector<RecorderProcess::Place> icones;
            for (const std::string& l : prog_.StatusLines("menu")) {
                RecorderProcess::Place m;
                if (std::sscanf(l.c_str(), "%d,%d,%d,%d", &m.x, &m.y, &m.l, &m.h) == 4) icones.push_back(m);
            }
            std::sort(icones.begin(), icones.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
            if (icones.size() <= rang || icones[rang].l == 0) return false;
            *x = icones[rang].cx(), *y = icones[rang].cy();
            return true;
        };
    }

    // The definition window of the parameter under a touch on the network window's side panel.
    void OuvrirDefinition() {
        std::vector<int> r;
        ASSERT_TRUE(WaitUntil([&] {
            r = prog_.StatusNumbers("vue_epa_param");
            return r.size() == 4 && r[2] > 10 && r[3] > 10;
        }, 60000)) << "no side panel";
        ASSERT_TRUE(ClickUntil(r[0] + r[2] / 4, r[1] + r[3] / 4, [&] { return prog_.StatusNumber("form") == 1; }))
            << "the definition window did not open";
    }
    // A set-up of six parameters started, its network window and first definition window open.
    void DefinitionDeSixParametres() {
        Semer([] { Config.C.SavNbParametres = 6; });
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Demarrer());
        ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
        ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
        ASSERT_NO_FATAL_FAILURE(OuvrirReseau());
        ASSERT_NO_FATAL_FAILURE(OuvrirDefinition());
    }
    // The controls of the open window whose kind is `kind` (any when -1) and, unless empty,
    // whose first text is exactly `texte`, in table order.
    std::vector<RecorderProcess::Place> Controles(int kind, const std::string& texte) {
        std::vector<RecorderProcess::Place> v;
        for (const StatusCtl& c : StatusControls(root_))
            if ((kind < 0 || c.kind == kind) && (texte.empty() || c.text == texte)) v.push_back({c.x, c.y, c.l, c.h});
        return v;
    }
    // Presses the control of that exact text until `fait` holds.
    bool Presser(const std::string& texte, const std::function<bool()>& fait) {
        return ClickUntil(
            [&](int* x, int* y) {
                const std::vector<RecorderProcess::Place> c = Controles(-1, texte);
                if (c.empty()) return false;
                *x = c[0].cx(), *y = c[0].cy();
                return true;
            },
            fait);
    }
    // Parameter k's zoom limits (in 1/10000 of its range) in the set-up file; -1 before it is written.
    std::pair<int, int> Zoom(int k) {
        const std::string f = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
        const size_t c = offsetof(tConfig_7381_1, C);
        const size_t mn = c + offsetof(tConfigEPA_7381_1, ZoomEPAMin) + 2 * static_cast<size_t>(k);
        const size_t mx = c + offsetof(tConfigEPA_7381_1, ZoomEPAMax) + 2 * static_cast<size_t>(k);
        uint16_t a = 0, b = 0;
        if (mx + 2 > f.size()) return std::make_pair(-1, -1);
        std::memcpy(&a, f.data() + mn, 2);
        std::memcpy(&b, f.data() + mx, 2);
        return std::make_pair(static_cast<int>(a), static_cast<int>(b));
    }
    // Whether the chart's band row holding most pixels of `couleur` (below the band's text
    // lines) lies at `fraction` of the band from its bottom; that row and its pixel count in
    // *rang and *plein, the row expected in *attendu.
    bool TraceA(uint32_t couleur, double fraction, int* rang, int* plein, int* attendu) {
        *rang = -1, *plein = 0, *attendu = -1;
        const std::vector<int> f = prog_.StatusNumbers("fenetre_scroll"), b = prog_.StatusNumbers("bandes_lcd");
        const int hc = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
        if (f.size() != 4 || f[2] <= 100 || b.size() < 3 || b[2] <= 100 || hc <= 0) return false;
        const int haut = f[1] + b[1], h = b[2];
        *attendu = haut + static_cast<int>((65535 - fraction * 65536) * h / 65536);
        std::vector<uint32_t> v;
        const int y0 = haut + 4 * hc, n = h - 4 * hc;
        if (n <= 0 || !xh::ReadRegion(Injector(), f[0], y0, f[2], n, &v)) return false;
        for (int y = 0; y < n; ++y) {
            const int k = static_cast<int>(std::count_if(v.begin() + static_cast<long>(y) * f[2],
                                                         v.begin() + static_cast<long>(y + 1) * f[2],
                                                         [&](uint32_t p) { return Proche(p & 0xFFFFFF, couleur); }));
            if (k > *plein) *plein = k, *rang = y0 + y;
        }
        return *plein >= 20 && std::abs(*rang - *attendu) <= h / 50;
    }
    static bool Proche(uint32_t a, uint32_t b) {
        for (int s : {16, 8, 0})
            if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 12) return false;
        return true;
    }
};

// The harmonic view alone with I1 shown: the bar of the 5th harmonic stands at 0.4 of the
// view's inner height (automatic scale 50) in I1's colour, the 4th has none.
TEST_F(PageEpaE2E, FifthHarmonicBarOfI1StandsAtItsLevel) {
    Semer();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    Cadre f;
    ASSERT_TRUE(WaitUntil([&] { return Frame(&f); }, 90000)) << "no harmonic view";
    // I1's colour as the running program keeps it.
    const std::string c = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
    ASSERT_GE(c.size(), offsetof(tConfig_7381_1, CouleurVoie) + 8);
    int32_t coul = 0;
    std::memcpy(&coul, c.data() + offsetof(tConfig_7381_1, CouleurVoie) + 4, 4);
    const uint32_t i1 = static_cast<uint32_t>(coul) & 0xFFFFFF;
    // Bars from harmonic 2, one step of (bar + gap) tenths of a pixel each.
    const double pas = (f.epais + f.inter) / 10.0;
    const double x0 = (10.0 * f.x + f.inter) / 10.0;
    const int x5 = static_cast<int>(x0 + 3 * pas + f.epais / 20.0);
    const int x4 = static_cast<int>(x0 + 2 * pas + f.epais / 20.0);
    const int bas = f.y + f.h - 2;
    const double haut = 0.4 * (f.h - 4);
    // The first transform comes a window after the start: the bar is waited for, then read.
    EXPECT_TRUE(WaitUntil([&] {
        return Proche(Ecran(x5, bas), i1) && Proche(Ecran(x5, static_cast<int>(bas - haut + 3)), i1) &&
               !Proche(Ecran(x5, static_cast<int>(bas - haut - 3)), i1) && !Proche(Ecran(x4, bas - 5), i1);
    }, 60000)) << "5th bar: " << std::hex << Ecran(x5, bas) << " " << Ecran(x5, static_cast<int>(bas - haut + 3))
               << " " << Ecran(x5, static_cast<int>(bas - haut - 3)) << ", 4th: " << Ecran(x4, bas - 5)
               << ", I1 " << i1;
}

// The running page with all four views: each view's background reaches its bottom-right
// corner, and each phase current of the star network (lagging 30 degrees) points 30 degrees
// clockwise from its voltage, the tip at 0.9 of the arrow length in the current's colour.
TEST_F(PageEpaE2E, AllFourViewsFillTheirZonesAndCurrentsLagTheirVoltages) {
    Semer([] {
        Config.CoulFondLCD = 0x283C50;
        Config.C.ValiditeVisuScope = 1;
        Config.C.ValiditeVisuParam = 1;
        Config.C.ValiditeVisuVecteur = 1;
        Config.C.TypeFresnel = 0;
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    std::vector<int> fft, param, fresnel, centre;
    ASSERT_TRUE(WaitUntil([&] {
        fft = prog_.StatusNumbers("vue_epa_fft");
        param = prog_.StatusNumbers("vue_epa_param");
        fresnel = prog_.StatusNumbers("vue_epa_fresnel");
        centre = prog_.StatusNumbers("fresnel_epa");
        return fft.size() == 4 && param.size() == 4 && fresnel.size() == 4 && centre.size() == 3 && fft[2] > 2 &&
               param[2] > 2 && fresnel[2] > 2 && centre[2] > 10;
    }, 90000)) << "views not laid out";
    // Mask 15: the phasor 144 high at the top left.
    EXPECT_EQ(fresnel[3], 144);
    for (const auto* v : {&fft, &param, &fresnel}) {
        const std::vector<int>& r = *v;
        EXPECT_TRUE(WaitUntil([&] { return Proche(Ecran(r[0] + r[2] - 2, r[1] + r[3] - 2), 0x283C50); }, 60000))
            << r[0] << "," << r[1] << " " << r[2] << "x" << r[3] << ": " << std::hex
            << Ecran(r[0] + r[2] - 2, r[1] + r[3] - 2);
    }
    const std::string c = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
    ASSERT_GE(c.size(), offsetof(tConfig_7381_1, CoulVoieEtoile) + 24);
    // V1 is the reference (0 rad); V2 at -120, V3 at +120 degrees.
    const double volts[3] = {0.0, -120.0, 120.0};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        int32_t coul = 0;
        std::memcpy(&coul, c.data() + offsetof(tConfig_7381_1, CoulVoieEtoile) + 4 * (2 * p + 1), 4);
        const double a = (volts[p] - 30.0) * M_PI / 180.0;
        const int x = static_cast<int>(std::lround(centre[0] + 0.9 * centre[2] * std::cos(a)));
        const int y = static_cast<int>(std::lround(centre[1] - 0.9 * centre[2] * std::sin(a)));
        EXPECT_TRUE(WaitUntil([&] { return CouleurPres(x, y, static_cast<uint32_t>(coul) & 0xFFFFFF, 3); }, 90000))
            << "tip " << x << "," << y << " colour " << std::hex << coul;
    }
}

// The parameter panel alone, three parameters, the last the logic inputs, with four logic inputs
// configured: the panel's border is drawn in the graticule colour around it and no text crosses it;
// digits 1-4 of the logic row are in their logic channels' colours, digits 5-16 faded.
TEST_F(PageEpaE2E, ParameterPanelHasItsFrameAndItsLogicRowTheLogicColours) {
    static constexpr uint32_t kLogiques[4] = {0x3080F0, 0xF0A030, 0x30F0F0, 0xF030F0};
    Semer([] {
        Config.CoulFondLCD = 0x283C50;
        Config.CoulReticule = 0xC0C0C0;
        Config.C.ValiditeVisuFFT = 0;
        Config.C.ValiditeVisuParam = 1;
        Config.C.SavNbParametres = 3;
        t_ParamEPA logique{0};
        logique.SetGrandeurEPA(8);
        Config.C.SavBtValeur[2] = logique;
        for (int k = 0; k < 3; ++k) AJOUT_ONOFF(&Config.OnOffEPA, k);
        Config.OnOffPap.Nb_Voie_logique = 4;
        Config.ValiditeCouleurLogErreur = 0;
        for (int b = 0; b < 32; ++b) Config.CouleurVoieLogique[b] = static_cast<int32_t>(kLogiques[b % 4]);
    });
    if (HasFatalFailure()) return;
    prog_.LogTextBoxes();
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    std::vector<int> r;
    ASSERT_TRUE(WaitUntil([&] {
        r = prog_.StatusNumbers("vue_epa_param");
        return r.size() == 4 && r[2] > 100 && r[3] > 100;
    }, 90000)) << "no parameter panel";
    // The panel as last drawn, read on the screen: the frame (every pixel of the panel's border
    // in the graticule colour), the last drawing of each parameter's text and of the sixteen
    // digits of the logic row inside it, and the digits' colours (the channel's own on digits
    // 1-4; on 5-16 none of it, but the faded digit). Waited for: the first pages are drawn before
    // the panel's layout is settled.
    std::string ecart;
    auto juste = [&] {
        ecart.clear();
        const std::vector<DrawnBox> d = DrawnBoxes(root_);
        std::vector<DrawnBox> chiffres;
        for (auto it = d.rbegin(); it != d.rend() && chiffres.size() < 16; ++it)
            if (it->kind == 'T' && (it->text == "0" || it->text == "1")) chiffres.insert(chiffres.begin(), *it);
        if (chiffres.size() != 16) return ecart = "no logic row drawn", false;
        std::vector<uint32_t> v;
        if (!xh::ReadRegion(Injector(), r[0], r[1], r[2], r[3], &v)) return ecart = "no screen", false;
        for (int y = 0; y < r[3]; ++y)
            for (int x = 0; x < r[2]; ++x)
                if ((x == 0 || y == 0 || x == r[2] - 1 || y == r[3] - 1) &&
                    !Proche(v[static_cast<size_t>(y) * r[2] + x] & 0xFFFFFF, 0xC0C0C0))
                    return ecart = "border pixel " + std::to_string(x) + "," + std::to_string(y) + " not the frame's", false;
        const DrawnBox dedans{'T', 0, r[0] + 1, r[1] + 1, r[2] - 2, r[3] - 2, ""};
        std::vector<DrawnBox> textes = chiffres;
        for (const char* nom : {"U1rms:", "U2rms:"}) {
            const auto it = std::find_if(d.rbegin(), d.rend(),
                                         [&](const DrawnBox& b) { return b.kind == 'T' && b.text.rfind(nom, 0) == 0; });
            if (it == d.rend()) return ecart = std::string("no ") + nom, false;
            textes.push_back(*it);
        }
        for (const DrawnBox& b : textes)
            if (!b.Inside(dedans))
                return ecart = "\"" + b.text + "\" at " + std::to_string(b.x) + "," + std::to_string(b.y) +
                               " crosses the frame",
                       false;
        for (size_t b = 0; b < chiffres.size(); ++b) {
            const DrawnBox& c = chiffres[b];
            std::vector<uint32_t> q;
            if (!xh::ReadRegion(Injector(), c.x, c.y, c.w, c.h, &q)) return ecart = "no screen", false;
            const uint32_t coul = kLogiques[b % 4];
            int pleins = 0, traces = 0;
            for (uint32_t px : q) {
                pleins += Proche(px & 0xFFFFFF, coul);
                traces += !Proche(px & 0xFFFFFF, 0x283C50);
            }
            const bool bon = b < 4 ? pleins > 3 : pleins == 0 && traces > 3;
            if (!bon)
                return ecart = "digit " + std::to_string(b + 1) + ": " + std::to_string(pleins) + " pixels of its colour, " +
                               std::to_string(traces) + " drawn",
                       false;
        }
        return true;
    };
    EXPECT_TRUE(WaitUntil(juste, 30000)) << ecart;
    xvfb_.SaveScreen("epa-panneau-logique");
}

// The network window opened from the base bar's analysis icon: "Triangle" makes the
// power-factor-family descriptor a plain power factor in the set-up file; the side panel of
// the window, touched on its right half at half height, opens the parameter of that row of the
// second column in the definition window.
TEST_F(PageEpaE2E, NetworkWindowFromTheBaseBarAndItsSidePanel) {
    Semer([] {
        t_ParamEPA angle{0};
        angle.SetGrandeurEPA(4);
        angle.SetTypeEPA(1);
        angle.SetVoieEPA(1);
        Config.C.SavBtValeur[5] = angle;
        Config.C.SavNbParametres = 61;
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    const size_t champ = offsetof(tConfig_7381_1, C) + offsetof(tConfigEPA_7381_1, SavBtValeur) + 5 * 4;
    auto octet = [&] {
        const std::string f = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
        return champ < f.size() ? static_cast<unsigned char>(f[champ]) : -1;
    };
    ASSERT_EQ(octet(), 0x14);
    // The analysis icon is the leftmost of the base bar.
    ASSERT_NO_FATAL_FAILURE(OuvrirReseau());
    RecorderProcess::Place t;
    ASSERT_TRUE(WaitUntil([&] {
        return prog_.Control("ctl", "Triangle", &t) || prog_.Control("ctl", "Delta", &t);
    }, 10000));
    ASSERT_TRUE(ClickUntil(t.x + t.h / 2, t.cy(), [&] { return octet() == 4; })) << "descriptor byte " << octet();
    // The side panel: two columns of `lignes` rows.
    std::vector<int> r, grille;
    ASSERT_TRUE(WaitUntil([&] {
        r = prog_.StatusNumbers("vue_epa_param");
        grille = prog_.StatusNumbers("param_epa");
        return r.size() == 4 && grille.size() == 3 && r[2] > 10 && r[3] > 10 && grille[0] > 0 && grille[1] == 2;
    }, 60000)) << "no two-column side panel";
    const int lignes = grille[0];
    const int x = r[0] + 3 * r[2] / 4, y = r[1] + r[3] / 2;
    const int attendu = static_cast<int>(static_cast<float>(y - r[1]) / r[3] * lignes) + lignes;
    ASSERT_TRUE(ClickUntil(x, y, [&] { return prog_.StatusNumber("form") == 1; }))
        << "the definition window did not open";
    EXPECT_EQ(prog_.StatusNumbers("param_epa").at(2), attendu);
}

// The keypad of the network window's nominal voltage: its three unit keys and "Annuler" lie
// side by side, none over another, all on the screen.
TEST_F(PageEpaE2E, NominalVoltageKeypadShowsEveryKeyWhole) {
    Semer();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    ASSERT_NO_FATAL_FAILURE(OuvrirReseau());
    ASSERT_TRUE(ClickControlUntil([&] { return FindControl(root_, "230"); },
                                  [&] { return !Controles(-1, "mV").empty() && !Controles(-1, "Annuler").empty(); }))
        << "no keypad";
    const std::vector<StatusCtl> touches = StatusControls(root_);
    ASSERT_GE(touches.size(), 16u);
    for (size_t i = 0; i < touches.size(); ++i) {
        const StatusCtl& a = touches[i];
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.l <= 1280 && a.y + a.h <= 800) << a.text;
        for (size_t j = i + 1; j < touches.size(); ++j) {
            const StatusCtl& b = touches[j];
            const bool dessus = a.x < b.x + b.l && b.x < a.x + a.l && a.y < b.y + b.h && b.y < a.y + a.h;
            EXPECT_FALSE(dessus) << "\"" << a.text << "\" over \"" << b.text << "\"";
        }
    }
    // "Annuler" answers: the network window again.
    EXPECT_TRUE(ClickControlUntil([&] { return FindControl(root_, "Annuler"); },
                                  [&] { return Controles(-1, "mV").empty() && FindControl(root_, "230").Found(); }));
}

// A memory acquisition as above of one parameter, the network frequency (0..100 Hz) zoomed to
// 30..55 Hz, shown alone.
void FrequenceZoomee() {
    MemoireSansDeclencheur();
    t_ParamEPA frequence{0};
    frequence.SetGrandeurEPA(5);
    Config.C.SavBtValeur[0] = frequence;
    Config.C.FreqParDef = 0;
    Config.C.ZoomEPAMin[0] = 3000;
    Config.C.ZoomEPAMax[0] = 5500;
    VIDE_ONOFF(&Config.OnOffEPA);
    AJOUT_ONOFF(&Config.OnOffEPA, 0);
}

// The scope view beside the others: U1's trace in U1's analysis colour (the phasors' and the wiring's), not
// in the channel colour of the other pages, and its whole period inside the view: its highest
// and lowest rows lie off the view's edges.
TEST_F(PageEpaE2E, ScopeViewTracesTakeTheInputsColoursAndFitTheirZone) {
    constexpr uint32_t kFond = 0x102030, kU1 = 0xFF40C0, kVoie0 = 0x40FF40;
    Semer([] {
        Config.CoulFondLCD = static_cast<int32_t>(kFond);
        Config.C.ValiditeVisuScope = 1;
        Config.C.ValiditeVisuParam = 1;
        Config.CoulVoieEtoile[0] = static_cast<int32_t>(kU1);
        Config.CouleurVoie[0] = static_cast<int32_t>(kVoie0);
        VIDE_ONOFF(&Config.OnOffEPA_SCOPE);
        AJOUT_ONOFF(&Config.OnOffEPA_SCOPE, 0);
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    std::vector<int> z;
    ASSERT_TRUE(WaitUntil([&] {
        z = prog_.StatusNumbers("fenetre_scroll");
        return z.size() == 4 && z[2] > 100 && z[3] > 100;
    }, 60000));
    int haut = 1 << 30, bas = -1, autre = 0;
    ASSERT_TRUE(WaitUntil([&] {
        std::vector<uint32_t> v;
        if (!xh::ReadRegion(Injector(), z[0], z[1], z[2], z[3], &v)) return false;
        haut = 1 << 30, bas = -1, autre = 0;
        for (int y = 0; y < z[3]; ++y)
            for (int x = 0; x < z[2]; ++x) {
                const uint32_t p = v[static_cast<size_t>(y) * z[2] + x] & 0xFFFFFF;
                if (Proche(p, kU1)) haut = std::min(haut, y), bas = std::max(bas, y);
                if (Proche(p, kVoie0)) ++autre;
            }
        return bas > haut + z[3] / 4;
    }, 90000)) << "no U1 trace in its colour (" << autre << " pixels of the channel colour)";
    xvfb_.SaveScreen("epa_scope");
    EXPECT_EQ(autre, 0);
    EXPECT_GT(haut, 1) << "cut at the top";
    EXPECT_LT(bas, z[3] - 2) << "cut at the bottom";
}

// The four views with inputs of their own colours, on a known background and graticule.
constexpr uint32_t kFondVues = 0x102030, kRetic = 0xC0C0C0;
constexpr uint32_t kEntrees[6] = {0xFF4040, 0x40FF40, 0x4040FF, 0xFFFF40, 0xFF40FF, 0x40FFFF};
void QuatreVuesEnCouleurs() {
    Config.CoulFondLCD = static_cast<int32_t>(kFondVues);
    Config.CoulReticule = static_cast<int32_t>(kRetic);
    Config.C.ValiditeVisuScope = 1;
    Config.C.ValiditeVisuParam = 1;
    Config.C.ValiditeVisuVecteur = 1;
    for (int e = 0; e < 6; ++e) Config.CoulVoieEtoile[e] = static_cast<int32_t>(kEntrees[e]);
    VIDE_ONOFF(&Config.OnOffEPA_SCOPE);
    for (int e = 0; e < 6; ++e) AJOUT_ONOFF(&Config.OnOffEPA_SCOPE, e);
}

// The views' tests on the plain unit (1280 x 800) and on the wide one with its paper emulation
// (1480 x 800).
class VuesEpaE2E : public PageEpaE2E, public ::testing::WithParamInterface<const char*> {
 protected:
    std::string Lettres() const override { return GetParam(); }
    int ScreenW() const override { return std::string(GetParam()) == "DWE" ? 1480 : 1280; }
};

// The scope view beside the three others, before its display form, while it is open and after
// it closed: its traces start at its left edge and stay inside its zone on bands of its own
// height, its graticule shows between them, and the input names written in it while the form is
// open take the inputs' colours.
TEST_P(VuesEpaE2E, ScopeViewKeepsItsZoneAndItsInputsColoursAroundItsForm) {
    Semer(QuatreVuesEnCouleurs);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    std::vector<int> z;
    ASSERT_TRUE(WaitUntil([&] {
        z = prog_.StatusNumbers("fenetre_scroll");
        return z.size() == 4 && z[2] > 300 && z[3] > 100;
    }, 90000)) << "no scope view";
    std::string ecart;
    // The view as drawn: trace pixels in its first twentieth of columns, graticule pixels in the
    // middle half, no trace on its top or bottom rows, its bands no taller than the view.
    auto vue = [&] {
        ecart.clear();
        const std::vector<int> b = prog_.StatusNumbers("bandes_lcd");
        if (b.size() < 3 || b[1] + b[2] > z[3]) return ecart = "bands " + std::to_string(b.size() >= 3 ? b[1] + b[2] : -1) + " rows deep", false;
        std::vector<uint32_t> v;
        if (!xh::ReadRegion(Injector(), z[0], z[1], z[2], z[3], &v)) return ecart = "no screen", false;
        auto entree = [](uint32_t p) {
            for (uint32_t c : kEntrees)
                if (Proche(p & 0xFFFFFF, c)) return true;
            return false;
        };
        int gauche = 0, retic = 0, bords = 0;
        for (int y = 0; y < z[3]; ++y)
            for (int x = 0; x < z[2]; ++x) {
                const uint32_t p = v[static_cast<size_t>(y) * z[2] + x];
                if (x < z[2] / 20 && entree(p)) ++gauche;
                if (x > z[2] / 4 && x < 3 * z[2] / 4 && Proche(p & 0xFFFFFF, kRetic)) ++retic;
                if ((y == 0 || y == z[3] - 1) && entree(p)) ++bords;
            }
        ecart = std::to_string(gauche) + " trace pixels at the left edge, " + std::to_string(retic) +
                " graticule pixels, " + std::to_string(bords) + " trace pixels on the edge rows";
        return gauche > 20 && retic > 100 && bords == 0;
    };
    EXPECT_TRUE(WaitUntil(vue, 60000)) << "before the form: " << ecart;
    ASSERT_TRUE(ClickUntil(z[0] + z[2] / 2, z[1] + z[3] / 2, [&] {
        const std::vector<int> f = prog_.StatusNumbers("form");
        return f.size() == 5 && f[0] == 1;
    })) << "the display form did not open";
    const std::vector<int> f = prog_.StatusNumbers("form");
    // I1's name in the view, left of the form, in I1's colour.
    std::string nom;
    EXPECT_TRUE(WaitUntil([&] {
        const std::vector<DrawnBox> d = DrawnBoxes(root_);
        const auto it = std::find_if(d.rbegin(), d.rend(), [&](const DrawnBox& b) {
            const DrawnBox forme{'F', 0, f[1], f[2], f[3], f[4], ""};
            return b.kind == 'T' && b.text == "I1" && b.x >= z[0] && !b.Meets(forme);
        });
        if (it == d.rend()) return nom = "not drawn", false;
        std::vector<uint32_t> q;
        if (!xh::ReadRegion(Injector(), it->x, it->y, it->w, it->h, &q)) return false;
        const long n = std::count_if(q.begin(), q.end(), [](uint32_t p) { return Proche(p & 0xFFFFFF, kEntrees[1]); });
        nom = std::to_string(n) + " pixels of I1's colour";
        return n > 3;
    }, 30000)) << "I1's name: " << nom;
    // Closed by a touch beside it.
    ASSERT_TRUE(ClickUntil(z[0] + z[2] - 20, z[1] + 20, [&] {
        const std::vector<int> g = prog_.StatusNumbers("form");
        return g.size() == 5 && g[0] == 0;
    })) << "the display form did not close";
    EXPECT_TRUE(WaitUntil(vue, 60000)) << "after the form: " << ecart;
    xvfb_.SaveScreen("epa_scope_apres_forme");
}

// The phasor diagram of the four views stays inside the square it is centred in (rings, axes and
// arrows alike), and the harmonic view's title line takes the colour of the input it describes.
TEST_P(VuesEpaE2E, PhasorStaysInItsSquareAndTheHarmonicTitleTakesItsInputsColour) {
    Semer(QuatreVuesEnCouleurs);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    std::vector<int> zone, centre;
    ASSERT_TRUE(WaitUntil([&] {
        zone = prog_.StatusNumbers("vue_epa_fresnel");
        centre = prog_.StatusNumbers("fresnel_epa");
        return zone.size() == 4 && centre.size() == 3 && zone[3] == 144 && centre[2] > 10;
    }, 90000)) << "no phasor view";
    // The square of side 144 about the centre, inside the zone: nothing drawn beyond the outer
    // ring's pen (its radius and the margin kept for it), nothing on the square's edges.
    const int cx = centre[0], cy = centre[1], L = centre[2];
    const int x0 = std::max(cx - 72, zone[0]), y0 = std::max(cy - 72, zone[1]);
    const int cote = 144;
    std::string ecart;
    EXPECT_TRUE(WaitUntil([&] {
        std::vector<uint32_t> v;
        if (!xh::ReadRegion(Injector(), x0, y0, cote, cote, &v)) return ecart = "no screen", false;
        int dehors = 0, premier = -1;
        for (int y = 0; y < cote; ++y)
            for (int x = 0; x < cote; ++x) {
                const double r = std::hypot(x0 + x - cx, y0 + y - cy);
                const bool bord = x == 0 || y == 0 || x == cote - 1 || y == cote - 1;
                if ((r > L + kMargeEtoile || bord) && !Proche(v[static_cast<size_t>(y) * cote + x] & 0xFFFFFF, kFondVues)) {
                    if (dehors++ == 0) premier = y * cote + x;
                }
            }
        ecart = std::to_string(dehors) + " pixels drawn outside the ring, the first at " +
                std::to_string(x0 + premier % cote) + "," + std::to_string(y0 + premier / cote);
        return dehors == 0;
    }, 60000)) << ecart;
    // The views whose drawing follows the network on its own are listed as live in the status
    // file, as the channels' bars are.
    for (const char* cle : {"vue_epa_param", "vue_epa_fresnel", "vue_epa_fft"}) {
        const std::vector<int> r = prog_.StatusNumbers(cle);
        ASSERT_EQ(r.size(), 4u) << cle;
        const std::string attendu = "-1," + std::to_string(r[0]) + "," + std::to_string(r[1]) + "," +
                                    std::to_string(r[2]) + "," + std::to_string(r[3]);
        const std::vector<std::string> vivants = prog_.StatusLines("bar");
        EXPECT_NE(std::find(vivants.begin(), vivants.end(), attendu), vivants.end()) << cle << " not listed live";
    }
    // The title "I1 THD:..." in I1's colour, none of it in the graticule colour.
    std::string titre;
    EXPECT_TRUE(WaitUntil([&] {
        const std::vector<DrawnBox> d = DrawnBoxes(root_);
        const auto it = std::find_if(d.rbegin(), d.rend(),
                                     [](const DrawnBox& b) { return b.kind == 'T' && b.text.rfind("I1 THD:", 0) == 0; });
        if (it == d.rend()) return titre = "not drawn", false;
        std::vector<uint32_t> q;
        if (!xh::ReadRegion(Injector(), it->x, it->y, it->w, it->h, &q)) return false;
        const long a = std::count_if(q.begin(), q.end(), [](uint32_t p) { return Proche(p & 0xFFFFFF, kEntrees[1]); });
        const long b = std::count_if(q.begin(), q.end(), [](uint32_t p) { return Proche(p & 0xFFFFFF, kRetic); });
        titre = std::to_string(a) + " pixels of I1's colour, " + std::to_string(b) + " of the graticule's";
        return a > 20 && b == 0;
    }, 60000)) << titre;
}

// A recording of the analysis parameters started from the base bar's record key; a screen
// capture from the base bar, closed by its Retour: the recording page comes back with its stop
// key while the acquisition runs.
TEST_F(PageEpaE2E, TheRecordingPageKeepsItsStopKeyAfterAScreenCapture) {
    Semer(MemoireSansDeclencheur);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    ConfBase.Langue = 0;
    const std::string arret = POS_MESS(&M_ArretAcq1);
    auto cleArret = [&] {
        for (const std::string& l : prog_.StatusLines("key"))
            if (l.find(arret) != std::string::npos) return true;
        return false;
    };
    // The base bar of the analysis page, left to right: network, scope form, memory view, record,
    // screen capture.
    ASSERT_TRUE(ClickUntil(IconeMenu(3), [&] { return prog_.StatusNumber("acquis_trans") > 0; })) << "no recording";
    ASSERT_TRUE(WaitUntil(cleArret, 60000)) << "no stop key on the recording page";
    // The recording page's base bar: its rightmost icon before the main menu is the capture.
    std::vector<RecorderProcess::Place> icones;
    for (const std::string& l : prog_.StatusLines("menu")) {
        RecorderProcess::Place m;
        if (std::sscanf(l.c_str(), "%d,%d,%d,%d", &m.x, &m.y, &m.l, &m.h) == 4 && m.l > 0) icones.push_back(m);
    }
    ASSERT_FALSE(icones.empty());
    std::sort(icones.begin(), icones.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    const RecorderProcess::Place photo = icones.back();
    ASSERT_TRUE(ClickUntil(photo.cx(), photo.cy(), [&] { return prog_.Statut()["message"].find("PNG") != std::string::npos; }))
        << "no capture box";
    const std::vector<RecorderProcess::Place> retour = Controles(-1, "Retour");
    ASSERT_FALSE(retour.empty());
    // The box's white body left of its Retour.
    const int bx = retour[0].x - 30, by = retour[0].cy();
    ASSERT_TRUE(WaitUntil([&] { return Proche(Ecran(bx, by), 0xFFFFFF); }, 20000)) << std::hex << Ecran(bx, by);
    ASSERT_TRUE(Presser("Retour", [&] { return prog_.StatusNumber("contexte_touche") != cFenetreUnique; }));
    ASSERT_GT(prog_.StatusNumber("acquis_trans"), 0);
    EXPECT_TRUE(WaitUntil(cleArret, 60000)) << "no stop key while acquis_trans = " << prog_.StatusNumber("acquis_trans");
    EXPECT_TRUE(WaitUntil([&] { return !Proche(Ecran(bx, by), 0xFFFFFF); }, 20000)) << "the box stays on the chart";
    // Its body right of Retour lies over the scales beside the chart.
    const int dx = retour[0].x + retour[0].l + 8;
    EXPECT_TRUE(WaitUntil([&] { return !Proche(Ecran(dx, by), 0xFFFFFF); }, 20000)) << "the box stays beside the chart";
    xvfb_.SaveScreen("epa_enregistrement");
}

// With the option file's "KEY" and an unlocked keyboard, the acquisition page of a memory
// acquisition of the analysis holds the key button beside the picture key; the button's window
// answered with its return key ("Valider") locks the keyboard with 0x1234 in the global file.
TEST_F(PageEpaE2E, KeyButtonOfTheAcquisitionPageLocksTheKeyboard) {
    Semer(MemoireSansDeclencheur);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(GiveOwnPort(root_, "KEY\n"));
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    auto blocage = [&] {
        const std::string b = ReadHostFile(root_ + "/root/vkr7395/confbase.bin");
        int16_t v = 0;
        if (b.size() >= offsetof(tConfBase, BlocageClavier) + 2)
            std::memcpy(&v, b.data() + offsetof(tConfBase, BlocageClavier), 2);
        return v;
    };
    ASSERT_NE(blocage(), MOT_VALIDE);
    ClientTcp c;
    ASSERT_TRUE(c.Connect(PortOfRoot(root_), 60000));
    ASSERT_TRUE(c.Send("RECord ON"));
    ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") > 0; }, 90000)) << "no acquisition";
    // In remote mode the column's first key is "Local": pressed, the control is back and the
    // row's own keys return.
    StatusKey local;
    ASSERT_TRUE(WaitUntil([&] { return prog_.FindKey("Retour", &local); }, 90000)) << "no Local key in remote mode";
    ASSERT_TRUE(ClickUntil(local.cx(), local.cy(), [&] { return !prog_.FindKey("Retour"); }));
    // The two picture keys of the column's first row: the photo, then the key right of it.
    RecorderProcess::Place cle;
    ASSERT_TRUE(WaitUntil([&] {
        std::vector<RecorderProcess::Place> icones;
        for (const std::string& l : prog_.StatusLines("key")) {
            RecorderProcess::Place p;
            int n = 0;
            if (std::sscanf(l.c_str(), "%d,%d,%d,%d,%n", &p.x, &p.y, &p.l, &p.h, &n) == 4 &&
                static_cast<size_t>(n) == l.size())
                icones.push_back(p);
        }
        for (const auto& a : icones)
            for (const auto& b : icones)
                if (a.y == b.y && b.x > a.x + a.l / 2) {
                    cle = b;
                    return true;
                }
        return false;
    }, 90000)) << "no key button";
    std::vector<int> f;
    ASSERT_TRUE(ClickUntil(cle.cx(), cle.cy(), [&] {
        f = prog_.StatusNumbers("form");
        return f.size() == 5 && f[0] == 1;
    })) << "no lock window";
    // Its return key ("Valider"), right of the cancel key at the window's bottom right.
    const int hc = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    const int bx = f[1] + f[3] - (2 * hc + 200) + hc + 100 + 50;
    const int by = f[2] + f[4] - hc - 3 * hc / 2 + 3 * hc / 4;
    ASSERT_TRUE(ClickUntil(bx, by, [&] { return blocage() == MOT_VALIDE; })) << "keyboard not locked: " << blocage();
    c.Send("RECord OFF");
}

// The display form from the base bar (scope and harmonics shown): its harmonic box switches
// the view off (stored, the view a 2-pixel sliver); its file form's "Appel" appends one line to
// the analysis log, "Init" deletes it and "Visualiser" journals the viewer with the log's path.
TEST_F(PageEpaE2E, DisplayFormSwitchesAViewAndDrivesTheAnalysisLog) {
    Semer([] { Config.C.ValiditeVisuScope = 1; });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<int> r = prog_.StatusNumbers("vue_epa_fft");
        return r.size() == 4 && r[2] > 100;
    }, 90000)) << "no harmonic view";
    // The form's icon is the second from the left of the base bar.
    ASSERT_TRUE(ClickUntil(IconeMenu(1), [&] {
        RecorderProcess::Place b;
        return prog_.Control("ctl", "Affichage Harmonique", &b);
    })) << "the display form did not open";
    const size_t champ = offsetof(tConfig_7381_1, C) + offsetof(tConfigEPA_7381_1, ValiditeVisuFFT);
    auto octet = [&] {
        const std::string f = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
        return champ < f.size() ? static_cast<int>(f[champ]) : -1;
    };
    ASSERT_EQ(octet(), 1);
    ASSERT_TRUE(ClickUntil(
        [&](int* x, int* y) {
            RecorderProcess::Place b;
            if (!prog_.Control("ctl", "Affichage Harmonique", &b)) return false;
            *x = b.x + b.h / 2, *y = b.cy();
            return true;
        },
        [&] { return octet() == 0; }))
        << "the harmonic view is still on";
    EXPECT_TRUE(WaitUntil([&] {
        const std::vector<int> r = prog_.StatusNumbers("vue_epa_fft");
        return r.size() == 4 && r[2] == 2;
    }, 60000));
    // The file form: the square picture key without text.
    const int hc = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    ASSERT_TRUE(ClickUntil(
        [&](int* x, int* y) {
            for (const std::string& l : prog_.StatusLines("ctl")) {
                int k = 0, n = 0;
                RecorderProcess::Place p;
                if (std::sscanf(l.c_str(), "%d,%d,%d,%d,%d,%n", &k, &p.x, &p.y, &p.l, &p.h, &n) == 5 &&
                    static_cast<size_t>(n) == l.size() && p.l == 3 * hc && p.h == 3 * hc) {
                    *x = p.cx(), *y = p.cy();
                    return true;
                }
            }
            return false;
        },
        [&] {
            RecorderProcess::Place a;
            return prog_.Control("ctl", "Appel", &a);
        }))
        << "the file form did not open";
    const std::string log = root_ + "/var/ftp/HD/RT_Analyse.txt";
    auto lignes = [&] {
        const std::string t = ReadHostFile(log);
        return HostFileExists(log) ? static_cast<long>(std::count(t.begin(), t.end(), '\n')) : -1L;
    };
    // Each press once: a second "Appel" would append a second line.
    auto presser = [&](const char* texte, const std::function<bool()>& fait) {
        return ClickUntil(
            [&](int* x, int* y) {
                RecorderProcess::Place b;
                if (!prog_.Control("ctl", texte, &b)) return false;
                *x = b.cx(), *y = b.cy();
                return true;
            },
            fait);
    };
    ASSERT_TRUE(presser("Appel", [&] { return lignes() > 0; }));
    const long n = lignes();
    ASSERT_TRUE(presser("Appel", [&] { return lignes() == n + 1; })) << lignes() << " after " << n;
    ASSERT_TRUE(presser("Init", [&] { return lignes() == -1; }));
    ASSERT_TRUE(presser("Appel", [&] { return lignes() > 0; }));
    // "Visualiser": the log in the built-in text viewer, whose Return (the second key from the
    // right of its six: picture, return, page down and up, columns) comes back to the analysis page.
    ASSERT_TRUE(presser("Visualiser", [&] { return prog_.StatusNumber("type_ihm") == cIHM_TEXTE; }));
    EXPECT_EQ(ReadHostFile(root_ + "/var/log/commands.log").find("RT_Analyse.txt"), std::string::npos)
        << "an outside viewer was started";
    ASSERT_TRUE(WaitUntil([&] { return prog_.StatusLines("menu").size() == 6; }, 30000));
    ASSERT_TRUE(ClickUntil(IconeMenu(4), [&] { return prog_.StatusNumber("type_ihm") == cIHMGraphique; }))
        << "the viewer's Return did not come back to the analysis page: type_ihm="
        << prog_.StatusNumber("type_ihm");
}

// In expert mode the base bar's analysis icon opens no network window: a centred window of two
// lines ("Impossible", "Mode Expert") whose return key leads to the main page.
TEST_F(PageEpaE2E, ExpertModeRefusesTheNetworkWindow) {
    Semer();
    if (HasFatalFailure()) return;
    const std::string base = root_ + "/root/vkr7395/confbase.bin";
    std::string b = ReadHostFile(base);
    ASSERT_GE(b.size(), offsetof(tConfBase, ModeExpert) + 2);
    const int16_t expert = 1;
    b.replace(offsetof(tConfBase, ModeExpert), 2, reinterpret_cast<const char*>(&expert), 2);
    ASSERT_TRUE(WriteHostFile(base, b));
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    const int hc = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    std::vector<int> f;
    ASSERT_TRUE(ClickUntil(IconeMenu(0), [&] {
        f = prog_.StatusNumbers("form");
        return f.size() == 5 && f[4] == 7 * hc;
    })) << "no refusal window";
    EXPECT_NE(prog_.StatusNumber("type_ihm"), cIHM_Config_EPA);
    EXPECT_LE(std::abs(f[1] + f[3] / 2 - 640), 1);
    EXPECT_LE(std::abs(f[2] + f[4] / 2 - 400), 1);
    // Its return key, at the window's bottom right.
    const int bx = f[1] + f[3] - (2 * hc + 200) + hc + 100 + 50;
    const int by = f[2] + f[4] - hc - 3 * hc / 2 + 3 * hc / 4;
    EXPECT_TRUE(ClickUntil(bx, by, [&] { return prog_.StatusNumber("type_ihm") == cIHMMode; }))
        << "not on the main page";
}

// V1 driven far beyond its range: the status line's second text (the range overflow) is written
// red on black while no acquisition runs; within range the line has no black background.
TEST_F(PageEpaE2E, InputBeyondItsRangePutsTheOverflowTextOnTheStatusLine) {
    Semer();
    if (HasFatalFailure()) return;
    // Black pixels of the status line's second text line (its background, not its glyphs).
    auto noirs = [&] {
        const std::vector<int> r = prog_.StatusNumbers("rect_status");
        const int h = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
        if (r.size() != 4 || h < 5 || r[2] < 10) return -1;
        std::vector<uint32_t> v;
        if (!xh::ReadRegion(Injector(), r[0], r[1] + h + 1, r[2], h - 2, &v)) return -1;
        return static_cast<int>(std::count_if(v.begin(), v.end(), [](uint32_t p) { return (p & 0xFFFFFF) == 0; }));
    };
    auto enMarche = [&](const char* scene) {
        ASSERT_TRUE(WriteHostFile(root_ + "/root/scene_epa", scene));
        ASSERT_TRUE(Demarrer());
        ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
        ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    };
    ASSERT_NO_FATAL_FAILURE(enMarche(kScene));
    const int h = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    // Within range: the analysis runs (its harmonic view is up) and the line stays without black.
    Cadre f;
    ASSERT_TRUE(WaitUntil([&] { return Frame(&f); }, 90000)) << "no harmonic view";
    EXPECT_TRUE(WaitUntil([&] { return noirs() == 0; }, 60000)) << noirs();
    prog_.Stop();
    std::remove((root_ + "/var/log/vkr-status").c_str());
    std::string dehors = kScene;
    dehors.replace(dehors.find("ch 0 sine 230"), 13, "ch 0 sine 5000");
    ASSERT_NO_FATAL_FAILURE(enMarche(dehors.c_str()));
    // A text's background: at least five characters wide over the line's height.
    EXPECT_TRUE(WaitUntil([&] { return noirs() >= 5 * (h / 2) * (h - 2); }, 60000)) << noirs();
}

// The wiring drawing under the network window of the running recorder (star network): the
// twelve terminals white discs at their connector places (R = drawing width / 52), and the blue
// neutral joined to the black terminals of inputs 1, 3 and 5.
TEST_F(PageEpaE2E, WiringDrawingOfTheStarNetworkUnderTheNetworkWindow) {
    Semer();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    ASSERT_NO_FATAL_FAILURE(OuvrirReseau());
    // The drawing's rectangle: right of the soft keys, from two thirds of the height to half a
    // character height above the bottom, up to the base bar's keys.
    const int h = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    ASSERT_GT(h, 4);
    const int x = h + 1280 / 4 - 5, y = 2 * 800 / 3;
    const int l = (1280 - 220) - x - 1, haut = 800 - h / 2 - y;
    const int R = l / 52, carteY = y + haut - 4 * R;
    ASSERT_GT(R, 2);
    static const int kPlaces[13] = {4, 7, 11, 14, 18, 21, 25, 28, 32, 35, 39, 42, 46};
    auto connecteur = [&](int k) { return x + kPlaces[k - 1] * R; };
    auto noir = [](int i) { return 13 - 2 * i; };   // inputs numbered right to left
    auto dessin = [&] {
        for (int k = 1; k <= 12; ++k)
            if (!Proche(Ecran(connecteur(k) - static_cast<int>(std::lround(0.75 * R)), carteY), 0xFFFFFF)) return false;
        for (int i : {1, 3, 5})
            if (!Proche(Ecran(connecteur(noir(i)), carteY + 3 * R), 0x0000FF)) return false;
        return true;
    };
    EXPECT_TRUE(WaitUntil(dessin, 90000)) << std::hex << Ecran(connecteur(1) - static_cast<int>(std::lround(0.75 * R)), carteY)
                                          << " " << Ecran(connecteur(noir(1)), carteY + 3 * R);
}

// The parameter definition window of the running recorder, opened from the network window's side
// panel: the computation period's "+" square stops at 10 periods, its "-" square at 1; the
// parameter count's "+" stops at 61 and its "-" takes one off; each change is in the set-up file
// at once.
TEST_F(PageEpaE2E, ParameterDefinitionWindowKeepsItsCountsInTheirRanges) {
    Semer([] {
        Config.C.SavNbParametres = 61;
        Config.C.NbPeriodeCalcul = 9;
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    ASSERT_NO_FATAL_FAILURE(OuvrirReseau());
    std::vector<int> r, grille;
    ASSERT_TRUE(WaitUntil([&] {
        r = prog_.StatusNumbers("vue_epa_param");
        grille = prog_.StatusNumbers("param_epa");
        return r.size() == 4 && grille.size() == 3 && r[2] > 10 && r[3] > 10 && grille[0] > 0;
    }, 60000)) << "no side panel";
    ASSERT_TRUE(ClickUntil(r[0] + r[2] / 4, r[1] + r[3] / 4, [&] { return prog_.StatusNumber("form") == 1; }))
        << "the definition window did not open";
    const int h = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    const std::string cnf = root_ + "/root/vkr7395/conf_vkr7395.cnf";
    auto octet = [&](size_t champ) {
        const std::string f = ReadHostFile(cnf);
        const size_t o = offsetof(tConfig_7381_1, C) + champ;
        return o < f.size() ? static_cast<int>(static_cast<unsigned char>(f[o])) : -1;
    };
    const size_t periodes = offsetof(tConfigEPA_7381_1, NbPeriodeCalcul);
    const size_t nombre = offsetof(tConfigEPA_7381_1, SavNbParametres);
    // A square of an increment control found by its label: "+" the rightmost, "-" left of it.
    auto presser = [&](const std::string& libelle, bool plus, size_t champ, int attendu) {
        return ClickUntil(
            [&](int* x, int* y) {
                RecorderProcess::Place p;
                if (!prog_.Control("ctl", libelle, &p)) return false;
                const int carre = p.h;
                *x = p.x + p.l - carre / 2 - (plus ? 0 : carre), *y = p.cy();
                return true;
            },
            [&] { return octet(champ) == attendu; });
    };
    ASSERT_GT(h, 4);
    ASSERT_EQ(octet(periodes), 9);
    const std::string periode = "Nombre de p\xE9riode calcul";
    ASSERT_TRUE(presser(periode, true, periodes, 10)) << octet(periodes);
    // Further "+" presses leave 10: the label shows the stored count, read back after each.
    for (int k = 0; k < 2; ++k) {
        RecorderProcess::Place p;
        ASSERT_TRUE(prog_.Control("ctl", periode, &p));
        ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), p.x + p.l - p.h / 2, p.cy()); }));
    }
    ASSERT_TRUE(presser(periode, false, periodes, 9)) << octet(periodes);
    EXPECT_TRUE(WaitUntil([&] {
        RecorderProcess::Place p;
        return prog_.Control("ctl", periode + " : 9 ", &p);
    }, 10000));
    ASSERT_EQ(octet(nombre), 61);
    ASSERT_TRUE(presser("Nombre De Param", false, nombre, 60)) << octet(nombre);
    ASSERT_TRUE(presser("Nombre De Param", true, nombre, 61)) << octet(nombre);
}

// The side panel's parameter list beside the parameter definition window: its values are drawn
// on the panel's own background, with no box of the window's colour behind them.
TEST_F(PageEpaE2E, SidePanelValuesKeepThePanelBackgroundBesideTheParameterWindow) {
    ASSERT_NO_FATAL_FAILURE(DefinitionDeSixParametres());
    std::vector<int> r, f;
    ASSERT_TRUE(WaitUntil([&] {
        r = prog_.StatusNumbers("vue_epa_param");
        f = prog_.StatusNumbers("form");
        return r.size() == 4 && r[2] > 10 && r[3] > 10 && f.size() == 5 && f[0] == 1 && f[3] > 10 && f[4] > 10;
    }, 60000));
    const uint32_t panneau = Ecran(r[0] + 2, r[1] + 2);
    // The panel refreshes on the loop's passes: some after the window opened.
    const long long p0 = prog_.StatusNumber("main_passes");
    ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("main_passes") > p0 + 50; }, 60000));
    // Glyphs leave short runs of one colour along a pixel row; a box behind a value is a run as
    // wide as the value.
    const int h = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    ASSERT_GT(h, 4);
    const int l = r[2] - 4;
    std::vector<uint32_t> v;
    ASSERT_TRUE(xh::ReadRegion(Injector(), r[0] + 2, r[1] + 2, l, r[3] - 4, &v));
    int encre = 0, plusLongue = 0;
    uint32_t couleur = 0;
    for (size_t y = 0; y + 1 < v.size() / static_cast<size_t>(l); ++y) {
        int suite = 0;
        for (int x = 0; x < l; ++x) {
            const uint32_t p = v[y * l + x] & 0xFFFFFF;
            encre += p != panneau;
            suite = p != panneau && x > 0 && p == (v[y * l + x - 1] & 0xFFFFFF) ? suite + 1 : 1;
            if (p != panneau && suite > plusLongue) plusLongue = suite, couleur = p;
        }
    }
    EXPECT_GT(encre, 0) << "no value drawn";
    EXPECT_LT(plusLongue, 3 * h) << "a box of " << xh::FormatRgb(couleur) << " behind the values";
}

// The wiring drawing of the two-wattmeter delta (Aron) under the network window of the running
// recorder: no current sensor over input 6 (the third current), and L3's voltage drop ends on
// the black terminal of input 3, in L3's colour.
TEST_F(PageEpaE2E, WiringDrawingOfTheAronConnection) {
    uint32_t coulL3 = 0, coulI3 = 0, coulI1 = 0, retic = 0;
    Semer([&] {
        Config.C.NbPhase = 2;
        Config.C.Et_Tri = 1;
        Config.C.ModeAaron = 0;   // two sensors
        coulL3 = static_cast<uint32_t>(Config.CoulVoieEtoile[4]) & 0xFFFFFF;
        coulI3 = static_cast<uint32_t>(Config.CoulVoieEtoile[5]) & 0xFFFFFF;
        coulI1 = static_cast<uint32_t>(Config.CoulVoieEtoile[1]) & 0xFFFFFF;
        retic = static_cast<uint32_t>(Config.CoulReticule) & 0xFFFFFF;
    });
    if (HasFatalFailure()) return;
    ASSERT_NE(coulL3, coulI3);
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    ASSERT_NO_FATAL_FAILURE(OuvrirReseau());
    const int h = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    ASSERT_GT(h, 4);
    const int x = h + 1280 / 4 - 5, y = 2 * 800 / 3;
    const int l = (1280 - 220) - x - 1, haut = 800 - h / 2 - y;
    const int R = l / 52, carteY = y + haut - 4 * R;
    ASSERT_GT(R, 2);
    static const int kPlaces[13] = {4, 7, 11, 14, 18, 21, 25, 28, 32, 35, 39, 42, 46};
    auto connecteur = [&](int k) { return x + kPlaces[k - 1] * R; };
    // Inputs numbered right to left: input i's black terminal is connector 13 - 2 i.
    const int yL3 = y + 2 * R + 6 * R;
    const int xNoir3 = connecteur(13 - 2 * 3), xCapteur6 = connecteur(13 - 2 * 6) + static_cast<int>(2.7 * R);
    EXPECT_TRUE(WaitUntil([&] { return CouleurPres(xNoir3, (yL3 + carteY) / 2, coulL3, 2); }, 90000))
        << std::hex << Ecran(xNoir3, (yL3 + carteY) / 2);
    // A clamp's circles are in the graticule colour, like the other sensor bodies.
    ASSERT_NE(retic, coulL3);
    EXPECT_FALSE(CouleurPres(xCapteur6, yL3, retic, 2)) << "a third sensor";
    // The first sensor, over input 2 on L1, is there at the same place of its input.
    EXPECT_TRUE(CouleurPres(connecteur(13 - 2 * 2) + static_cast<int>(2.7 * R), y + 2 * R, retic, 2));
    EXPECT_FALSE(CouleurPres(connecteur(13 - 2 * 2) + static_cast<int>(1.5 * R), y + 2 * R - static_cast<int>(1.2 * R),
                             coulI1, 1))
        << "the clamp in its input's colour";
}

// V1 without signal: the analysis cannot synchronise, and the status line's second text is
// written red on black and stays while the flag stays (it is not taken like the overflow's).
// On a loaded machine the analysis may also read out-of-range codes: the overflow's text then
// takes the line for a refresh (red on black too), so the text is followed write after write
// of the status file rather than looked at once after a fixed time.
// The analysis page's status line holds one status text: the memory line of the acquisition
// was written over the analysis's own ("Acquisition: (20ms) ;quisition:Arret").
TEST_F(PageEpaE2E, TheStatusLineHoldsOneStatusText) {
    Semer();
    if (HasFatalFailure()) return;
    prog_.LogTextBoxes();
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    // A few refreshes of the line drawn.
    long long ecrit = prog_.StatusNumber("mono_ns");
    for (int k = 0; k < 5; ++k) {
        ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("mono_ns") != ecrit; }, 30000));
        ecrit = prog_.StatusNumber("mono_ns");
    }
    const std::vector<int> r = prog_.StatusNumbers("rect_status");
    ASSERT_EQ(r.size(), 4u);
    // The log read between the line's fill and its texts shows it bare: read it until its texts are on it.
    std::vector<DrawnBox> textes;
    ASSERT_TRUE(WaitUntil([&] {
        textes.clear();
        for (const DrawnBox& b : BoxesOnShow(DrawnBoxes(root_)))
            if (b.kind == 'T' && b.y < r[1] + r[3] && b.x < r[0] + r[2] && !b.text.empty()) textes.push_back(b);
        return !textes.empty();
    }, 30000)) << "no text on the status line";
    for (size_t i = 0; i < textes.size(); ++i)
        for (size_t j = i + 1; j < textes.size(); ++j)
            EXPECT_FALSE(textes[i].Meets(textes[j]))
                << "\"" << textes[i].text << "\" at " << textes[i].x << "," << textes[i].y << " and \"" << textes[j].text
                << "\" at " << textes[j].x << "," << textes[j].y;
}

TEST_F(PageEpaE2E, LostSynchronisationKeepsItsTextOnTheStatusLine) {
    Semer();
    if (HasFatalFailure()) return;
    std::string sans = kScene;
    sans.replace(sans.find("ch 0 sine 230"), 13, "ch 0 sine 0");
    ASSERT_TRUE(WriteHostFile(root_ + "/root/scene_epa", sans));
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    const int h = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    ASSERT_GT(h, 4);
    // Black pixels of the status line's second text line (its background, not its glyphs).
    auto noirs = [&] {
        const std::vector<int> r = prog_.StatusNumbers("rect_status");
        if (r.size() != 4 || r[2] < 10) return -1;
        std::vector<uint32_t> v;
        if (!xh::ReadRegion(Injector(), r[0], r[1] + h + 1, r[2], h - 2, &v)) return -1;
        return static_cast<int>(std::count_if(v.begin(), v.end(), [](uint32_t p) { return (p & 0xFFFFFF) == 0; }));
    };
    const int seuil = 5 * (h / 2) * (h - 2);
    // The status line's second text as last composed: the synchronisation's or an overflow's.
    auto second = [&] {
        const std::string t = prog_.Statut()["texte_status"];
        const size_t p = t.find(" | ");
        return p == std::string::npos ? std::string("?") : t.substr(p + 3);
    };
    auto synchro = [&](const std::string& t) { return t == "IMPOSSIBLE DE SYNCHRONISER"; };
    auto rouge = [&](const std::string& t) { return synchro(t) || t.find("passement Calibre") != std::string::npos; };
    ASSERT_TRUE(WaitUntil([&] { return rouge(second()) && noirs() >= seuil; }, 60000))
        << second() << " " << noirs();
    // Ten further writes of the status file: the line holds a red text at each.
    long long ecrit = prog_.StatusNumber("mono_ns");
    for (int k = 0; k < 10; ++k) {
        ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("mono_ns") != ecrit; }, 30000)) << "no status write";
        ecrit = prog_.StatusNumber("mono_ns");
        const std::string t = second();
        EXPECT_TRUE(rouge(t)) << "write " << k << ": [" << t << "]";
    }
    // Drawn: the red text's black background on the line (polled: a refresh may be under way).
    EXPECT_TRUE(WaitUntil([&] { return rouge(second()) && noirs() >= seuil; }, 30000)) << second() << " " << noirs();
}

// The parameter list window of the running recorder, from the definition window's "Gestion"
// key: the first parameter touched and moved down changes places with the second in the
// set-up file; deleted, the count falls by one and the third comes up.
TEST_F(PageEpaE2E, ParameterListMovesAndDeletesAParameter) {
    ASSERT_NO_FATAL_FAILURE(DefinitionDeSixParametres());
    const int h = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    ASSERT_GT(h, 4);
    const std::string cnf = root_ + "/root/vkr7395/conf_vkr7395.cnf";
    const size_t base = offsetof(tConfig_7381_1, C) + offsetof(tConfigEPA_7381_1, SavBtValeur);
    auto record = [&](int k) {
        const std::string f = ReadHostFile(cnf);
        const size_t o = base + static_cast<size_t>(k) * sizeof(t_ParamEPA);
        return o + sizeof(t_ParamEPA) <= f.size() ? f.substr(o, sizeof(t_ParamEPA)) : std::string();
    };
    auto nombre = [&] {
        const std::string f = ReadHostFile(cnf);
        const size_t o = offsetof(tConfig_7381_1, C) + offsetof(tConfigEPA_7381_1, SavNbParametres);
        return o < f.size() ? static_cast<int>(f[o]) : -1;
    };
    const std::string p0 = record(0), p1 = record(1), p2 = record(2);
    ASSERT_FALSE(p0.empty());
    ASSERT_NE(p0, p1);
    ASSERT_NE(p1, p2);
    ASSERT_EQ(nombre(), 6);
    std::vector<int> f;
    ASSERT_TRUE(ClickUntil(
        [&](int* x, int* y) {
            RecorderProcess::Place g;
            if (!prog_.Control("ctl", "Gestion", &g)) return false;
            *x = g.cx(), *y = g.cy();
            return true;
        },
        [&] {
            f = prog_.StatusNumbers("form");
            RecorderProcess::Place q;
            return f.size() == 5 && !prog_.Control("ctl", "Gestion", &q) && prog_.Control("ctl", "Retour", &q);
        }))
        << "no list window";
    // The first parameter's name, top left of the list, then the arrow keys at the right. A
    // press is sent once the loop has read the last input and made again only while the list
    // is still up without the press's effect: a press after the list reacted would land on the
    // window behind it.
    auto listeOuverte = [&] {
        RecorderProcess::Place q;
        return !prog_.Control("ctl", "Gestion", &q) && prog_.Control("ctl", "Retour", &q);
    };
    auto presser = [&](int x, int y, const std::function<bool()>& fait) {
        return ClickUntilTaken(
            prog_, Injector(),
            [&](int* px, int* py) {
                *px = x, *py = y;
                return listeOuverte();
            },
            fait, 120000, 30000);
    };
    const int xd = f[1] + f[3] - 3 * h + h;
    // Touched, the first name's button turns black (its top margin, above the text).
    ASSERT_TRUE(presser(f[1] + 2 * h, f[2] + 2 * h + h / 2, [&] { return Ecran(f[1] + 3 * h, f[2] + 2 * h + 2) == 0; }))
        << std::hex << Ecran(f[1] + 3 * h, f[2] + 2 * h + 2);
    ASSERT_TRUE(presser(xd, f[2] + 5 * h + h, [&] { return record(1) == p0; })) << "not moved down";
    EXPECT_EQ(record(0), p1);
    // The moved parameter stays the current one: deleted, the third comes up behind the second.
    ASSERT_TRUE(presser(xd, f[2] + 8 * h + h, [&] { return nombre() == 5; })) << "not deleted";
    EXPECT_EQ(record(0), p1);
    EXPECT_EQ(record(1), p2);
}

// Network B's wiring drawing under the network window of the running recorder (two analysis
// boards, two star networks): the phase lines drawn in A's input colours are drawn in B's once
// B is chosen.
TEST_F(PageEpaE2E, WiringDrawingOfNetworkB) {
    ASSERT_TRUE(WriteHostFile(root_ + "/root/scene_epa", std::string(kScene) + "slot 1 kind 4\n"));
    const uint32_t coulB[3] = {0xFF8000, 0x00C080, 0x8060FF};
    uint32_t coulA[3] = {};
    Semer([&] {
        Config.C.NbPhase = 2;
        Config.C.Et_Tri = 0;
        Config.C.DoubleAnalyse = 1;
        for (int p = 0; p < 3; ++p) {
            Config.CoulVoieEtoile[6 + 2 * p] = static_cast<int32_t>(coulB[p]);
            coulA[p] = static_cast<uint32_t>(Config.CoulVoieEtoile[2 * p]) & 0xFFFFFF;
        }
    });
    if (HasFatalFailure()) return;
    for (int p = 0; p < 3; ++p) ASSERT_FALSE(Proche(coulA[p], coulB[p])) << p;
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    ASSERT_NO_FATAL_FAILURE(OuvrirReseau());
    const int h = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    ASSERT_GT(h, 4);
    const int x = h + 1280 / 4 - 5, y = 2 * 800 / 3;
    const int l = (1280 - 220) - x - 1;
    const int R = l / 52;
    ASSERT_GT(R, 2);
    // Each phase line right of the last connector pair, clear of sensors and drops.
    auto lignes = [&](const uint32_t* coul) {
        for (int p = 0; p < 3; ++p)
            if (!CouleurPres(x + 48 * R, y + 2 * R + 3 * R * p, coul[p], 1)) return false;
        return true;
    };
    ASSERT_TRUE(WaitUntil([&] { return lignes(coulA); }, 90000)) << std::hex << Ecran(x + 48 * R, y + 2 * R);
    ASSERT_TRUE(Presser("B", [&] { return lignes(coulB); })) << std::hex << Ecran(x + 48 * R, y + 2 * R);
}

// The display set and the range copy of the parameter list in the running recorder, from the
// definition window: a parameter's tick box toggles its bit of the shown set in the set-up file;
// the copy window validated with no box ticked changes no range, validated with two boxes ticked
// gives both the range of the parameter being defined, and no other.
TEST_F(PageEpaE2E, ParameterTickBoxesAndRangeCopy) {
    Semer([] {
        Config.C.SavNbParametres = 6;
        for (int k = 0; k < 6; ++k) {
            Config.C.ZoomEPAMin[k] = static_cast<uint16_t>(1000 + 100 * k);
            Config.C.ZoomEPAMax[k] = static_cast<uint16_t>(9000 - 100 * k);
        }
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    ASSERT_NO_FATAL_FAILURE(OuvrirReseau());
    ASSERT_NO_FATAL_FAILURE(OuvrirDefinition());
    const int p = prog_.StatusNumbers("param_epa").at(2);
    ASSERT_TRUE(p >= 0 && p < 6) << p;
    const std::string cnf = root_ + "/root/vkr7395/conf_vkr7395.cnf";
    auto montre = [&] {
        const std::string f = ReadHostFile(cnf);
        uint32_t a = 0;
        const size_t o = offsetof(tConfig_7381_1, OnOffEPA);
        if (o + 4 <= f.size()) std::memcpy(&a, f.data() + o, 4);
        return a;
    };
    std::pair<int, int> avant[6];
    for (int k = 0; k < 6; ++k) avant[k] = Zoom(k);
    ASSERT_EQ(avant[1], std::make_pair(1100, 8900));
    const int q = (p + 1) % 6, a = (p + 2) % 6, b = (p + 3) % 6;
    auto cases = [&] { return Controles(1, ""); };
    // The display set: its tick box of q toggles q's bit only.
    ASSERT_TRUE(Presser("Affichage", [&] { return cases().size() == 6 && !Controles(-1, "Retour").empty(); }))
        << "no display-set window";
    const uint32_t bits = montre();
    ASSERT_TRUE(ClickUntil(
        [&](int* x, int* y) {
            const RecorderProcess::Place c = cases().at(static_cast<size_t>(q));
            *x = c.x + c.h / 2, *y = c.cy();
            return true;
        },
        [&] { return montre() != bits; }))
        << "tick box not taken";
    EXPECT_EQ(montre(), bits ^ (1u << q));
    ASSERT_TRUE(Presser("Retour", [&] { return !Controles(-1, "Copier").empty(); })) << "no definition window";
    // The copy validated with nothing ticked, then with a and b ticked.
    ASSERT_TRUE(Presser("Copier", [&] { return cases().size() == 6 && !Controles(-1, "Valider").empty(); }))
        << "no copy window";
    ASSERT_TRUE(Presser("Valider", [&] { return !Controles(-1, "Copier").empty(); }));
    ASSERT_TRUE(Presser("Copier", [&] { return cases().size() == 6 && !Controles(-1, "Valider").empty(); }));
    for (int k : {a, b}) {
        std::vector<uint32_t> vide;
        ASSERT_TRUE(ClickUntil(
            [&](int* x, int* y) {
                const RecorderProcess::Place c = cases().at(static_cast<size_t>(k));
                if (vide.empty()) xh::ReadRegion(Injector(), c.x, c.y, c.h, c.h, &vide);
                *x = c.x + c.h / 2, *y = c.cy();
                return true;
            },
            [&] {
                const RecorderProcess::Place d = cases().at(static_cast<size_t>(k));
                std::vector<uint32_t> v;
                return !vide.empty() && xh::ReadRegion(Injector(), d.x, d.y, d.h, d.h, &v) && v != vide;
            }))
            << "box " << k << " not ticked";
    }
    ASSERT_TRUE(Presser("Valider", [&] { return Zoom(a) == avant[p] && Zoom(b) == avant[p]; }))
        << Zoom(a).first << "," << Zoom(a).second << " from " << avant[p].first << "," << avant[p].second;
    for (int k = 0; k < 6; ++k) {
        if (k == a || k == b) continue;
        EXPECT_EQ(Zoom(k), avant[k]) << k;
    }
}

// A memory acquisition of the analysis started by remote: its chart draws the network frequency
// (50 Hz) on the parameter's zoomed bounds, 30..55 Hz of the 0..100 Hz range, at 0.8 of its band
// from the bottom, and not where its raw code (50 / 0.005 = 10000 of 65536) would lie.
TEST_F(PageEpaE2E, AcquisitionChartDrawsAParameterOnItsZoomedBounds) {
    const uint32_t vert = 0x00C000;
    Semer([&] {
        FrequenceZoomee();
        // The acquisition chart draws row k in parameter k's colour, as the memory chart does
        // (never in the colour of the input of that number).
        Config.CouleurParam[0] = static_cast<int32_t>(vert);
        Config.CouleurVoie[0] = static_cast<int32_t>(0xC000C0);
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    ClientTcp c;
    ASSERT_TRUE(c.Connect(PortOfRoot(root_), 60000));
    ASSERT_TRUE(c.Send("RECord ON"));
    ASSERT_TRUE(WaitUntil([&] {
        return prog_.StatusNumber("acquis_trans") > 0 && prog_.StatusNumber("page_graphique") == cPG_Acqu;
    }, 90000)) << "no acquisition chart";
    int rang = -1, plein = 0, attendu = -1;
    const bool vu = WaitUntil([&] { return TraceA(vert, 0.8, &rang, &plein, &attendu); }, 90000);
    int brut = -1, r = 0, p = 0;
    TraceA(vert, 10000.0 / 65536, &r, &p, &brut);
    EXPECT_TRUE(vu) << "row " << rang << " (" << plein << " pixels), expected " << attendu << ", the raw code's "
                    << brut;
    c.Send("RECord OFF");
}

// The acquisition page's range key on a parameter of the analysis (the network frequency zoomed
// to 30..55 Hz of 0..100 Hz) opens the quick form whose Position Max/Min keys show those limits.
TEST_F(PageEpaE2E, RangeFormOfAParameterShowsItsZoomLimits) {
    Semer(FrequenceZoomee);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    ClientTcp c;
    ASSERT_TRUE(c.Connect(PortOfRoot(root_), 60000));
    ASSERT_TRUE(c.Send("RECord ON"));
    ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") > 0; }, 90000)) << "no acquisition";
    ConfBase.Langue = 0;
    const std::string calibre = POS_MESS_C(&M_CalibreManuel, 0), max = POS_MESS(&M_PositionMaxEpa),
                      min = POS_MESS(&M_PositionMinEpa);
    auto texte = [&](const std::string& debut) {
        for (const StatusCtl& k : StatusControls(root_))
            if (k.text.rfind(debut, 0) == 0) return k.text;
        return std::string();
    };
    ASSERT_TRUE(ClickUntil(
        [&](int* x, int* y) {
            for (const StatusCtl& k : StatusKeys(root_))
                if (k.text.rfind(calibre, 0) == 0) {
                    *x = k.CX(), *y = k.CY();
                    return true;
                }
            return false;
        },
        [&] { return !texte(max).empty(); }))
        << "no range form";
    const std::string haut = texte(max), bas = texte(min);
    EXPECT_NE(haut.find("55"), std::string::npos) << haut;
    EXPECT_NE(bas.find("30"), std::string::npos) << bas;
    c.Send("RECord OFF");
}

// The value cursors of the memory view of an analysis recording (the network frequency zoomed
// to 30..55 Hz of 0..100 Hz): "Calibre"/"Origine" gives the parameter its whole range back, in
// the set-up file and on the chart, where 50 Hz moves from 0.8 of its band to its middle.
TEST_F(PageEpaE2E, RangeRecallOfTheValueCursorsRestoresAParametersWholeRange) {
    const uint32_t vert = 0x00C000;
    Semer([&] {
        FrequenceZoomee();
        Config.CouleurParam[0] = static_cast<int32_t>(vert);   // the acquisition and memory charts' colour
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Demarrer({"VKR_TEXT_CHECK=/var/log/textes.log"}));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    ASSERT_EQ(Zoom(0), std::make_pair(3000, 5500));
    // A recording of some samples, stopped: the memory view shows it.
    ClientTcp c;
    ASSERT_TRUE(c.Connect(PortOfRoot(root_), 60000));
    ASSERT_TRUE(c.Send("RECord ON"));
    int rang = -1, plein = 0, attendu = -1;
    ASSERT_TRUE(WaitUntil([&] {
        return prog_.StatusNumber("acquis_trans") > 0 && prog_.StatusNumber("page_graphique") == cPG_Acqu &&
               TraceA(vert, 0.8, &rang, &plein, &attendu);
    }, 90000)) << "no trace on the acquisition chart: row " << rang << " (" << plein << " pixels), expected " << attendu;
    // Its trigger forced, then stopped: the memory view shows the recording.
    ASSERT_TRUE(c.Send("RECord TRIG"));
    ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") == cAcqTransApresDecl; }, 90000))
        << "not triggered: " << prog_.StatusNumber("acquis_trans");
    ASSERT_TRUE(c.Send("RECord OFF"));
    ASSERT_TRUE(WaitUntil([&] {
        return prog_.StatusNumber("acquis_trans") == 0 && prog_.StatusNumber("page_graphique") == cPG_Sortie &&
               prog_.StatusNumber("type_ihm") == cIHMGraphique && prog_.StatusNumber("nombre_ech_acq") > 0;
    }, 90000)) << "no memory view";
    // The chart's trace: the green pixels of the band's row at `fraction` of it from the bottom
    // (and the two rows beside), and the highest fraction the trace reaches below the band's text lines.
    auto trace = [&](double fraction, int* pixels, double* plusHaut) {
        *pixels = 0, *plusHaut = -1;
        const std::vector<int> f = prog_.StatusNumbers("fenetre_scroll"), b = prog_.StatusNumbers("bandes_lcd");
        const int hc = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
        if (f.size() != 4 || b.size() < 3 || b[2] <= 100 || hc <= 0) return;
        const int haut = f[1] + b[1], h = b[2], y0 = haut + 4 * hc, n = h - 4 * hc;
        const int ligne = haut + static_cast<int>((65535 - fraction * 65536) * h / 65536) - y0;
        std::vector<uint32_t> v;
        if (n <= 0 || !xh::ReadRegion(Injector(), f[0], y0, f[2], n, &v)) return;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < f[2]; ++x)
                if (Proche(v[static_cast<size_t>(y) * f[2] + x] & 0xFFFFFF, vert)) {
                    if (std::abs(y - ligne) <= 1) ++*pixels;
                    *plusHaut = std::max(*plusHaut, (haut + h - 1 - (y0 + y)) / static_cast<double>(h));
                }
    };
    int pixels = 0;
    double plusHaut = -1;
    // Zoomed, the network's 50 Hz lies at 0.8 of the band.
    EXPECT_TRUE(WaitUntil([&] {
        trace(0.8, &pixels, &plusHaut);
        return pixels >= 20;
    }, 90000)) << "not on the zoomed bounds: " << pixels << " pixels at 0.8, the trace up to " << plusHaut;
    ConfBase.Langue = 0;
    const std::string curseur = POS_MESS(&M_Curseur), zoomEntre = POS_MESS(&M_ZoomEntre),
                      calibre = POS_MESS_C(&M_CalibreOrigine, 0);
    // The soft key of that text; of two side by side, the right one.
    auto touche = [&](const std::string& texte, StatusKey* k) {
        bool vu = false;
        for (const StatusKey& t : prog_.Keys())
            if (t.text.rfind(texte, 0) == 0 && (!vu || t.x > k->x)) *k = t, vu = true;
        return vu;
    };
    // The value cursors: the right one of the two cursor keys.
    ASSERT_TRUE(ClickUntil(
        [&](int* x, int* y) {
            StatusKey k;
            if (!touche(curseur, &k)) return false;
            *x = k.cx(), *y = k.cy();
            return true;
        },
        [&] { return prog_.StatusNumber("validite_curseur") != 0 && prog_.StatusNumber("curseur_actif") >= 2; }))
        << "no value cursors";
    // The value of the last text of cursor 1 ("V1=<value> Hz") among those drawn after the first `deja`.
    size_t deja = 0;
    auto valeurV1 = [&](double* v) {
        const std::vector<std::string> t = DrawnTexts(root_);
        for (size_t k = t.size(); k > deja; --k)
            if (t[k - 1].rfind("V1=", 0) == 0 && t[k - 1].find("Hz") != std::string::npos)
                return std::sscanf(t[k - 1].c_str() + 3, "%lf", v) == 1;
        return false;
    };
    // Cursor 1's value on the band (the chart's height, its top the maximum) of a lo..hi window.
    auto sousCurseur = [&](double lo, double hi) {
        const std::vector<int> c = prog_.StatusNumbers("curs_ret"), f = prog_.StatusNumbers("fenetre_scroll");
        if (c.size() != 4 || f.size() != 4 || f[3] <= 0) return -1.0;
        const int p = 65536 - static_cast<int>(static_cast<int64_t>(c[2]) * 65536 / f[3]);
        return lo + (hi - lo) * p / 65536.0;
    };
    double v1 = -1;
    ASSERT_TRUE(WaitUntil([&] { return valeurV1(&v1) && std::abs(v1 - sousCurseur(30, 55)) < 0.05; }, 30000))
        << "V1 " << v1 << " for " << sousCurseur(30, 55) << " on 30..55 Hz";
    deja = DrawnTexts(root_).size();
    // "Calibre"/"Origine": right of "Zoom entre" (the full-width "Calibre" under them is the manual range).
    ASSERT_TRUE(ClickUntil(
        [&](int* x, int* y) {
            StatusKey z, k;
            if (!touche(zoomEntre, &z) || !touche(calibre, &k) || k.y != z.y) return false;
            *x = k.cx(), *y = k.cy();
            return true;
        },
        [&] { return Zoom(0) == std::make_pair(0, 10000); }))
        << "range kept at " << Zoom(0).first << ".." << Zoom(0).second;
    // The readout gives the value under cursor 1 on the whole range, not its place on the zoomed one.
    EXPECT_TRUE(WaitUntil([&] { return valeurV1(&v1) && std::abs(v1 - sousCurseur(0, 100)) < 0.05; }, 30000))
        << "V1 " << v1 << " for " << sousCurseur(0, 100) << " on 0..100 Hz";
    // On the whole range 50 Hz lies at the middle, and no sample (none reaches 70 Hz) in the band's upper part.
    EXPECT_TRUE(WaitUntil([&] {
        trace(0.5, &pixels, &plusHaut);
        return pixels >= 20 && plusHaut < 0.7;
    }, 90000)) << "not on the whole range: " << pixels << " pixels at 0.5, the trace up to " << plusHaut;
}


// The default parameter list of the star network (twenty parameters, the network frequency among
// them) recorded at 20 ms, the frequency alone shown in `couleur` on the charts; its rank in *rang.
void VingtParametres(uint32_t couleur, int* rang) {
    MemoireSansDeclencheur();
    Config.EchantREC_EPA = c20msec;
    *rang = -1;
    for (int k = 0; k < Config.C.SavNbParametres; ++k)
        if (Config.C.SavBtValeur[k].GrandeurEPA() == 5) *rang = k;
    if (*rang < 0) return;
    VIDE_ONOFF(&Config.OnOffEPA);
    AJOUT_ONOFF(&Config.OnOffEPA, *rang);
    Config.CouleurVoie[*rang] = static_cast<int32_t>(couleur);
    Config.CouleurParam[*rang] = static_cast<int32_t>(couleur);
}

// The memory view of a recording of twenty parameters: its samples per channel are the file's
// rows, its time axis spans rows x period, and the network frequency (50 Hz of 0..100 Hz) is a
// line at the middle of its band, not a fill of the other parameters' codes read as its own.
TEST_F(PageEpaE2E, TheMemoryViewOfATwentyParameterRecordingFollowsItsRows) {
    const uint32_t vert = 0x00C000;
    int rang = -1, nombre = 0;
    Semer([&] {
        VingtParametres(vert, &rang);
        nombre = Config.C.SavNbParametres;
    });
    if (HasFatalFailure()) return;
    ASSERT_EQ(nombre, 20);
    ASSERT_GE(rang, 0) << "no frequency parameter in the default list";
    ASSERT_TRUE(Demarrer({"VKR_TEXT_CHECK=/var/log/textes.log"}));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    ClientTcp c;
    ASSERT_TRUE(c.Connect(PortOfRoot(root_), 60000));
    ASSERT_TRUE(c.Send("RECord ON"));
    ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") > 0; }, 90000)) << "no recording";
    ASSERT_TRUE(c.Send("RECord TRIG"));
    // The recording file and its rows: (bytes - header - annotations) / (2 x parameters).
    struct Enregistrement {
        std::string chemin;
        t_Entete_REC7381 entete{};
        long long lignes = -1;
    };
    auto lire = [&] {
        Enregistrement e;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const std::string n = it->path().filename().string();
            if (it->is_regular_file() && n.size() > 4 && n.compare(n.size() - 4, 4, ".Rec") == 0)
                e.chemin = it->path().string();
        }
        if (e.chemin.empty()) return e;
        const std::string f = ReadHostFile(e.chemin);
        if (f.size() < sizeof e.entete) return e;
        std::memcpy(&e.entete, f.data(), sizeof e.entete);
        const long long octets = static_cast<long long>(f.size()) - e.entete.LongueurEnteteTotal -
                                 e.entete.LongueurAnnotFinFichier;
        if (e.entete.LongueurEnteteTotal > 0 && octets >= 0) e.lignes = octets / (2 * nombre);
        return e;
    };
    ASSERT_TRUE(WaitUntil([&] { return lire().lignes >= 200; }, 120000)) << "the recording does not grow";
    ASSERT_TRUE(c.Send("RECord OFF"));
    ASSERT_TRUE(WaitUntil([&] {
        return prog_.StatusNumber("acquis_trans") == 0 && prog_.StatusNumber("page_graphique") == cPG_Sortie &&
               prog_.StatusNumber("type_ihm") == cIHMGraphique && prog_.StatusNumber("nombre_ech_acq") > 0 &&
               prog_.StatusNumber("demande_aff_auxil_mem") == 0;
    }, 90000)) << "no memory view";
    const Enregistrement e = lire();
    ASSERT_GT(e.lignes, 0) << e.chemin;
    ASSERT_EQ(e.entete.TypeAppareil, 'E');
    ASSERT_GT(e.entete.SauveEchant, 0);
    xvfb_.SaveScreen("epa_memoire_vingt");

    // The status line: the rows as the samples per channel.
    ConfBase.Langue = 0;
    const std::string attendu = std::to_string(e.lignes) + POS_MESS(&M_Nb_Mots);
    EXPECT_TRUE(WaitUntil([&] { return prog_.Statut()["texte_status"].find(attendu) != std::string::npos; }, 30000))
        << "\"" << prog_.Statut()["texte_status"] << "\", expected \"" << attendu << "\"";

    // The chart spans the recording: rows x period, and its axis agrees with itself.
    const double duree = static_cast<double>(e.lignes) * e.entete.SauveEchant;
    CoherenceGraphe g;
    EXPECT_TRUE(WaitUntil([&] {
        g = VerifierGraphe(root_, Injector());
        return std::abs(g.porteeUs - duree) <= 0.01 * duree;
    }, 30000)) << "span " << g.porteeUs << " us for " << e.lignes << " rows of " << e.entete.SauveEchant << " us";
    GrapheCoherent("epa_memoire");

    // The scale beside the chart is the frequency's own, 0..100 Hz, not that of an input.
    EXPECT_TRUE(WaitUntil([&] {
        const std::vector<std::string> t = DrawnTexts(root_);
        return std::count(t.begin(), t.end(), "100 Hz") > 0 && std::count(t.begin(), t.end(), "0 Hz") > 0;
    }, 30000)) << "no label 0 Hz and 100 Hz beside the chart";
    for (const std::string& t : DrawnTexts(root_)) EXPECT_EQ(t.find(" V"), std::string::npos) << t;

    // The frequency's rows: those crossed by its colour over a quarter of the chart's width lie
    // around the band's middle, a line and not a fill.
    int haut = -1, bas = -1, milieu = -1;
    EXPECT_TRUE(WaitUntil([&] {
        const std::vector<int> f = prog_.StatusNumbers("fenetre_scroll"), b = prog_.StatusNumbers("bandes_lcd");
        const int hc = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
        if (f.size() != 4 || f[2] <= 100 || b.size() < 3 || b[2] <= 100 || hc <= 0) return false;
        const int y0 = f[1] + b[1], h = b[2];
        milieu = y0 + h / 2;
        std::vector<uint32_t> v;
        if (!xh::ReadRegion(Injector(), f[0], y0, f[2], h, &v)) return false;
        haut = bas = -1;
        for (int y = 0; y < h; ++y) {
            const long n = std::count_if(v.begin() + static_cast<long>(y) * f[2], v.begin() + static_cast<long>(y + 1) * f[2],
                                         [&](uint32_t p) { return Proche(p & 0xFFFFFF, vert); });
            if (n < f[2] / 4) continue;
            if (haut < 0) haut = y0 + y;
            bas = y0 + y;
        }
        return haut >= 0 && bas - haut <= h / 25 && haut <= milieu + h / 50 && bas >= milieu - h / 50;
    }, 30000)) << "the frequency's rows " << haut << ".." << bas << ", its middle " << milieu;
    c.Send("RECord OFF");
}


// A recording of the analysis parameters to a file, triggered: its scrolling chart names and
// colours each scale by its parameters (U2rms's colour, never the colour of the input of the
// same number), as the memory view does.
TEST_F(PageEpaE2E, TheRecordingChartColoursItsScalesByTheirParameters) {
    constexpr uint32_t kParamU2 = 0x40FF40, kVoie1 = 0xFF40C0;
    Semer([] {
        MemoireSansDeclencheur();
        Config.ModeFichier = 1;
        Config.CouleurParam[1] = static_cast<int32_t>(kParamU2);
        Config.CouleurVoie[1] = static_cast<int32_t>(kVoie1);
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    ASSERT_TRUE(ClickUntil(IconeMenu(3), [&] { return prog_.StatusNumber("acquis_trans") > 0; })) << "no recording";
    StatusKey forcage;
    ASSERT_TRUE(WaitUntil([&] { return prog_.FindKey("For", &forcage); }, 60000));
    ASSERT_TRUE(ClickUntil(forcage.cx(), forcage.cy(), [&] { return prog_.StatusNumber("acquis_trans") >= 3; }));
    StatusKey ecran;
    ASSERT_TRUE(WaitUntil([&] { return prog_.FindKey("Ecran", &ecran); }, 60000));
    // The scales right of the chart, left of the key column.
    std::vector<int> f;
    ASSERT_TRUE(WaitUntil([&] {
        f = prog_.StatusNumbers("fenetre_scroll");
        return f.size() == 4 && f[2] > 100 && f[0] + f[2] + 20 < ecran.x;
    }, 60000));
    const int x0 = f[0] + f[2], l = ecran.x - x0;
    int param = 0, voie = 0;
    EXPECT_TRUE(WaitUntil([&] {
        std::vector<uint32_t> v;
        if (!xh::ReadRegion(Injector(), x0, f[1], l, f[3], &v)) return false;
        param = 0, voie = 0;
        for (uint32_t p : v) {
            if (Proche(p & 0xFFFFFF, kParamU2)) ++param;
            if (Proche(p & 0xFFFFFF, kVoie1)) ++voie;
        }
        return param >= 8 && voie == 0;
    }, 60000)) << param << " pixels of U2rms's colour, " << voie << " of input 2's";
    xvfb_.SaveScreen("epa_enregistrement_echelles");
}

// A recording of the analysis parameters started from the live page's record key, with the
// channel values set to show inside the chart: the parameters' values are listed clear of the
// recording's chart, in the panel above it, which the status file lists as live.
TEST_P(VuesEpaE2E, TheRecordingChartKeepsItsValueListClearOfItsTraces) {
    Semer([] {
        MemoireSansDeclencheur();
        Config.Aff_Numerique = 1;
        Config.PosAff_Numerique = 0;
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    ASSERT_TRUE(ClickUntil(IconeMenu(3), [&] { return prog_.StatusNumber("acquis_trans") > 0; })) << "no recording";
    StatusKey forcage;
    ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") >= 3 || prog_.FindKey("For", &forcage); }, 60000));
    if (prog_.StatusNumber("acquis_trans") < 3)
        ASSERT_TRUE(ClickUntil(forcage.cx(), forcage.cy(), [&] { return prog_.StatusNumber("acquis_trans") >= 3; }));
    std::vector<int> f, n;
    std::string ecart;
    EXPECT_TRUE(WaitUntil([&] {
        f = prog_.StatusNumbers("fenetre_scroll");
        n = prog_.StatusNumbers("numerique");
        if (f.size() != 4 || f[2] < 100 || prog_.StatusNumber("page_graphique") != cPG_Acqu) return ecart = "no chart", false;
        const DrawnBox graphe{'F', 0, f[0], f[1], f[2], f[3], ""};
        const std::vector<DrawnBox> d = DrawnBoxes(root_);
        const auto it = std::find_if(d.rbegin(), d.rend(),
                                     [](const DrawnBox& b) { return b.kind == 'T' && b.text.rfind("U1rms:", 0) == 0; });
        if (it == d.rend()) return ecart = "no value of U1rms drawn", false;
        ecart = "\"" + it->text + "\" at " + std::to_string(it->x) + "," + std::to_string(it->y) + ", the chart at " +
                std::to_string(f[0]) + "," + std::to_string(f[1]);
        if (it->Meets(graphe)) return false;
        const DrawnBox panneau{'F', 0, n.size() == 5 ? n[1] : 0, n.size() == 5 ? n[2] : 0, n.size() == 5 ? n[3] : 0,
                               n.size() == 5 ? n[4] : 0, ""};
        return n.size() == 5 && n[0] == 1 && it->Inside(panneau);
    }, 90000)) << ecart;
    xvfb_.SaveScreen("epa_enregistrement_valeurs");
}

// During a recording of the analysis parameters: the network window, its chart icon (the live
// analysis page, its harmonic view), then the record key: the recording's page again with its
// stop key and its own chart, the harmonic view gone.
TEST_F(PageEpaE2E, TheRecordKeyFromTheLivePageGivesTheRecordingPageBack) {
    constexpr uint32_t jaune = 0xFFFF00;
    Semer([] {
        MemoireSansDeclencheur();
        Config.ModeFichier = 1;
        Config.CoulVoieEtoile[1] = static_cast<int32_t>(jaune);
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    ConfBase.Langue = 0;
    const std::string arret = POS_MESS(&M_ArretAcq1);
    StatusKey cle;
    ASSERT_TRUE(ClickUntil(IconeMenu(3), [&] { return prog_.StatusNumber("acquis_trans") > 0; })) << "no recording";
    ASSERT_TRUE(WaitUntil([&] { return prog_.FindKey("For", &cle); }, 60000));
    ASSERT_TRUE(ClickUntil(cle.cx(), cle.cy(), [&] { return prog_.StatusNumber("acquis_trans") >= 3; }));
    ASSERT_TRUE(WaitUntil([&] { return prog_.FindKey(arret, &cle); }, 60000));
    const std::vector<int> graphe = prog_.StatusNumbers("fenetre_scroll");
    ASSERT_EQ(graphe.size(), 4u);

    ASSERT_NO_FATAL_FAILURE(OuvrirReseau());
    ASSERT_TRUE(ClickUntil(IconeMenu(0), [&] { return prog_.StatusNumber("type_ihm") == cIHMGraphique; }));
    // The live page's harmonic view: I1's 5th harmonic bar, a yellow column.
    Cadre c;
    ASSERT_TRUE(WaitUntil([&] { return Frame(&c); }, 60000));
    std::vector<int> colonne;
    ASSERT_TRUE(WaitUntil([&] {
        colonne.clear();
        for (int x = c.x; x < c.x + c.l / 4; ++x)
            if (Proche(Ecran(x, c.y + c.h - 20), jaune) && Proche(Ecran(x, c.y + c.h - 60), jaune)) colonne.push_back(x);
        return !colonne.empty();
    }, 60000)) << "no harmonic bar";
    const int bx = colonne[colonne.size() / 2];

    ASSERT_TRUE(ClickUntil(IconeMenu(3), [&] { return prog_.FindKey(arret, &cle); })) << "no stop key";
    EXPECT_EQ(prog_.StatusNumbers("fenetre_scroll"), graphe);
    int reste = 0;
    EXPECT_TRUE(WaitUntil([&] {
        reste = 0;
        for (int y = c.y + c.h - 100; y < c.y + c.h - 10; y += 5) reste += Proche(Ecran(bx, y), jaune) ? 1 : 0;
        return reste <= 2;
    }, 60000)) << "the harmonic bar stays under the recording's chart (" << reste << " of 18 points)";
    // The recording's status line.
    EXPECT_TRUE(WaitUntil([&] { return prog_.Statut()["texte_status"].find("File_Record") != std::string::npos; },
                          60000))
        << prog_.Statut()["texte_status"];
    xvfb_.SaveScreen("epa_enregistrement_retour");
}

INSTANTIATE_TEST_SUITE_P(Unites, VuesEpaE2E, ::testing::Values("DW", "DWE"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
