// The display-settings form in the running recorder: opened from the live chart's key at its
// saved place, blended over the moving chart at its opacity, its slider and its move handle,
// closed by "Retour" with its place in the base image, and opened there again after a restart.
// Coordinates come from the frame rectangle the status file gives, never from glyph pixels.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/temps_base.h"
#include "core/type_7381_1.h"
#include "core/varconfbase.h"
#include "support/client_tcp.h"
#include "support/recorder.h"
#include "support/status_lines.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/selecteur_couleur.h"
#include "ui/texte.h"
#include "ui/zones.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

struct Rect {
    int x = 0, y = 0, l = 0, h = 0;
};

// A text of the catalogue in the recorder's language (French, the default of a fresh root).
std::string T(const tMessage* m) {
    ConfBase.Langue = 0;
    return POS_MESS_C(m, 0);
}

class FormReglagesE2E : public RecorderScreenTest {
 protected:
    std::string RootTag() const override { return "vkr-display-form"; }

    std::vector<std::string> Lignes(const std::string& cle) { return prog_.StatusLines(cle); }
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
    uint32_t FondGraphe() { return ChartBackgroundOfRoot(root_); }
    void Demarrer() {
        ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
        ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
        ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
    }
    // Presses the live chart's "Ecran / configuration" key until the form shows. A press that
    // reaches an open form closes it, so the key is pressed again only after a long wait: on a
    // loaded machine the page build can take seconds.
    void Ouvrir(Rect* f) {
        ASSERT_TRUE(ClickUntil(Centre("key", "Ecran"), [&] { return Forme(f); })) << "the form did not open";
    }
    // The centre of the control Controle(cle, texte) finds, for ClickUntil.
    std::function<bool(int*, int*)> Centre(const std::string& cle, const std::string& texte) {
        return [this, cle, texte](int* x, int* y) {
            Rect r;
            if (!Controle(cle, texte, &r)) return false;
            *x = r.x + r.l / 2, *y = r.y + r.h / 2;
            return true;
        };
    }
    // Presses (x, y) until the form's opacity reads `attendu`.
    bool Curseur(int x, int y, int attendu) {
        return ClickUntil(x, y, [&] { return Opacite() == attendu; });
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
    // A byte of the set-up file (-1 when it cannot be read).
    int OctetConfig(size_t offset) {
        const std::string c = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
        return offset < c.size() ? static_cast<unsigned char>(c[offset]) : -1;
    }
    // The tab at strip position p of the open form f, as the strip lays it out: four below at
    // the frame's left, the others above them from 3 character heights in.
    Rect Onglet(const Rect& f, int p, int nombre) {
        const int c = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
        const int l = nombre == 3 ? f.l / 3 : f.l / 4;
        if (p < 4) return {f.x + p * l, f.y + 2 * c + 4, l, 2 * c};
        return {f.x + 3 * c + (p - 4) * l, f.y + 4, l, 2 * c};
    }
    // Presses tab p until the status file reports it open with the content expected.
    bool OuvrirOnglet(const Rect& f, int p, int nombre, int contenu) {
        const std::string attendu = std::to_string(nombre) + "," + std::to_string(p) + "," + std::to_string(contenu);
        const Rect r = Onglet(f, p, nombre);
        return ClickUntil(r.x + r.l / 2, r.y + r.h / 2,
                          [&] { return !Lignes("onglet").empty() && Lignes("onglet").back() == attendu; });
    }
    // A point of the tab's face left of its centred label and below it.
    uint32_t FaceOnglet(const Rect& r) { return Ecran(r.x + 3, r.y + r.h - 3); }
    // Presses the control whose text starts with texte (its left square, a box or a radio) until
    // done() holds.
    bool Appuyer(const std::string& texte, const std::function<bool()>& done) {
        return ClickUntil(
            [&](int* x, int* y) {
                Rect r;
                if (!Controle("ctl", texte, &r)) return false;
                *x = r.x + 8, *y = r.y + r.h / 2;
                return true;
            },
            done);
    }
    // Presses "Retour" until the form is closed; the chart it gives back is then checked.
    bool Fermer() {
        const bool ferme = ClickUntil(Centre("ctl", T(&M_Retour)), [&] {
            Rect g;
            return !Forme(&g);
        });
        if (ferme) GrapheCoherent("forme_fermee");
        return ferme;
    }
    // The step control of kind cControleIncInteger at rank `rang` of the open form.
    bool Pas(int rang, Rect* r, std::string* valeur) {
        for (const std::string& l : Lignes("ctl")) {
            int k = 0, n = 0;
            if (std::sscanf(l.c_str(), "%d,%d,%d,%d,%d,%n", &k, &r->x, &r->y, &r->l, &r->h, &n) != 5) continue;
            if (k != cControleIncInteger || rang-- > 0) continue;
            *valeur = l.substr(static_cast<size_t>(n));
            return true;
        }
        return false;
    }
    // Presses the upper (sens +1) or lower square of step control `rang` until its value reads
    // `fin`, then once more: the value must stay `fin`.
    void PasJusqua(int rang, int sens, const std::string& fin) {
        Rect b;
        std::string v;
        auto carre = [&] { return sens > 0 ? b.x + b.l - b.h / 2 : b.x + b.l - 3 * b.h / 2; };
        // Each press once the one before has shown (or did nothing for a while: lost).
        ASSERT_TRUE(WaitUntil([&] {
            if (!Pas(rang, &b, &v)) return false;
            if (v == fin) return true;
            const std::string avant = v;
            if (SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), carre(), b.y + b.h / 2); }))
                WaitUntil([&] { return Pas(rang, &b, &v) && v != avant; }, 10000);
            return false;
        }, 240000)) << v << " for " << fin;
        ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), carre(), b.y + b.h / 2); }));
        EXPECT_FALSE(WaitUntil([&] { return Pas(rang, &b, &v) && v != fin; }, 2000)) << v;
    }
    // A 32-bit field of a set-up file.
    int32_t Mot(const std::string& fichier, size_t offset) {
        const std::string c = ReadHostFile(root_ + "/root/vkr7395/" + fichier);
        int32_t v = -1;
        if (c.size() >= offset + 4) std::memcpy(&v, c.data() + offset, 4);
        return v;
    }
    int OctetBase(size_t offset) {
        const std::string c = ReadHostFile(root_ + "/root/vkr7395/confbase.bin");
        return offset < c.size() ? static_cast<unsigned char>(c[offset]) : -1;
    }
    // The slider at its right end: the form drawn opaque, so its faces read their own colours.
    bool Opaque(const Rect& f) {
        const int c = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
        return Curseur(f.x + c + f.l - 8 * c - 1, f.y + f.h - 3 * c / 2 - 20 + 3 * c / 4 + 2, 255);
    }
};

TEST_F(FormReglagesE2E, TheFormBlendsOverTheChartMovesAndKeepsItsPlaceAcrossARestart) {
    // A base image whose form record holds (1, 0) at opacity 0 (an X of 0 is replaced by the
    // start-up's repair of the base image; the form's own clamping of (0, 0) is checked in
    // the display unit tests).
    ReglerAvantDepart([](ReglageImage& r) {
        const tFenetreIHMPosition zero = {1, 0, 0, {0}};
        r.Base(offsetof(tConfBase, FormBorne), zero);
    });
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
    ASSERT_TRUE(ClickUntil(
        [&](int* x, int* y) {
            Rect retour;
            if (!Controle("ctl", "Retour", &retour) || !Forme(&f)) return false;
            *x = retour.x + retour.l / 2, *y = retour.y + retour.h / 2;
            return true;
        },
        [&] {
            Rect g;
            return !Forme(&g);
        }));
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

TEST_F(FormReglagesE2E, EachTabRedrawsTheFormWithItsContentAndTheXYPageOffersThree) {
    Demarrer();
    Rect f;
    Ouvrir(&f);
    ASSERT_TRUE(Opaque(f));
    // Strip position = content on the time chart; a control only that content draws ("" where
    // the content has no control of a fixed text). The selected tab's face joins the form body
    // (its grey), the others keep the lighter tab grey.
    const std::string general = T(&M_VisuaXY);
    const std::vector<std::pair<int, std::string>> cas = {
        {1, T(&M_CoulFond)}, {2, T(&M_EcranLogarithmique)}, {3, ""}, {4, T(&M_ValiditeFFT)},
        {5, ""},            {6, T(&M_Inv_Graphe)},         {0, general}};
    for (const auto& [p, texte] : cas) {
        SCOPED_TRACE(::testing::Message() << "tab " << p);
        ASSERT_TRUE(OuvrirOnglet(f, p, 7, p));
        Rect r;
        if (!texte.empty()) {
            EXPECT_TRUE(WaitUntil([&] { return Controle("ctl", texte, &r); }, 10000));
        }
        if (p != 0) {
            EXPECT_FALSE(Controle("ctl", general, &r)) << "the general content is still there";
        }
        const Rect autre = Onglet(f, p == 0 ? 1 : 0, 7);
        EXPECT_TRUE(WaitUntil([&] {
            return FaceOnglet(Onglet(f, p, 7)) == 0xC8C8C8u && FaceOnglet(autre) == 0xE6E6E6u;
        }, 10000)) << xh::FormatRgb(FaceOnglet(Onglet(f, p, 7))) << " " << xh::FormatRgb(FaceOnglet(autre));
    }
    xvfb_.SaveScreen("form-tabs-general");

    // F(t) -> XY closes the form and rebuilds the page in XY, kept in the set-up file.
    const size_t visu = offsetof(tConfig_7381_1, ModeVisuLCD);
    ASSERT_TRUE(Appuyer(general, [&] {
        Rect g;
        return !Forme(&g) && OctetConfig(visu) == cVisuXY;
    }));
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000));
    Ouvrir(&f);
    ASSERT_TRUE(Opaque(f));
    EXPECT_EQ(Lignes("onglet").back(), "3,0,0");
    // Three tabs across the frame: General, Colour, Option.
    ASSERT_TRUE(OuvrirOnglet(f, 2, 3, 6));
    Rect r;
    EXPECT_TRUE(WaitUntil([&] { return Controle("ctl", T(&M_Inv_Graphe), &r); }, 10000));
    EXPECT_TRUE(WaitUntil([&] {
        return FaceOnglet(Onglet(f, 2, 3)) == 0xC8C8C8u && FaceOnglet(Onglet(f, 0, 3)) == 0xE6E6E6u;
    }, 10000));
    ASSERT_TRUE(OuvrirOnglet(f, 1, 3, 1));
    EXPECT_TRUE(WaitUntil([&] { return Controle("ctl", T(&M_CoulFond), &r); }, 10000));
    xvfb_.SaveScreen("form-tabs-xy");
    ASSERT_TRUE(Fermer());
    EXPECT_EQ(OctetConfig(visu), cVisuXY);
}

TEST_F(FormReglagesE2E, TheBandCountSteppedOnTheScreenTabIsSavedWhenTheFormCloses) {
    // Two channels shown (0 and 1) in the stored set-up.
    ReglerAvantDepart([](ReglageImage& r) {
        tOn_Off_7381_1 voies = {};
        voies.A[0] = 0x03;
        r.Config(offsetof(tConfig_7381_1, OnOffPap), voies);
    });
    Demarrer();
    const size_t champ = offsetof(tConfig_7381_1, ReticEcran) + offsetof(tReticEcran_7381_1, NombreDEcran);
    ASSERT_EQ(OctetConfig(champ), 1);
    Rect f;
    Ouvrir(&f);
    ASSERT_TRUE(OuvrirOnglet(f, 2, 7, 2));
    // The band count is the first increment field, or the second under the logic strip's.
    auto compte = [&](Rect* r, std::string* valeur) {
        int rang = Controle("ctl", T(&M_ReticuleVoieLogique), r) ? 1 : 0;
        for (const std::string& l : Lignes("ctl")) {
            int k = 0, n = 0;
            if (std::sscanf(l.c_str(), "%d,%d,%d,%d,%d,%n", &k, &r->x, &r->y, &r->l, &r->h, &n) != 5) continue;
            if (k != cControleIncInteger || rang-- > 0) continue;
            *valeur = l.substr(static_cast<size_t>(n));
            return true;
        }
        return false;
    };
    Rect b;
    std::string v;
    ASSERT_TRUE(WaitUntil([&] { return compte(&b, &v) && v == "1"; }, 10000)) << v;
    // Its lower square at 1 keeps 1; its upper square gives 2 bands.
    ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), b.x + b.l - 3 * b.h / 2, b.y + b.h / 2); }));
    ASSERT_TRUE(ClickUntil(
        [&](int* x, int* y) {
            if (!compte(&b, &v)) return false;
            *x = b.x + b.l - b.h / 2, *y = b.y + b.h / 2;
            return true;
        },
        [&] { return compte(&b, &v) && v != "1"; }))
        << v;
    EXPECT_EQ(v, "2");
    // Two channels: a further step up keeps 2.
    ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), b.x + b.l - b.h / 2, b.y + b.h / 2); }));
    EXPECT_FALSE(WaitUntil([&] { return compte(&b, &v) && v != "2"; }, 3000)) << v;
    // Band 1's top ("Haut", the step control after the band count and the band number) stepped
    // up to 0 and once more: it stays 0.
    PasJusqua(2, +1, "0");
    xvfb_.SaveScreen("form-two-bands");
    ASSERT_TRUE(Fermer());
    EXPECT_EQ(OctetConfig(champ), 2);
    // Two bands one above the other in the saved graticule.
    const std::string c = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
    tReticEcran_7381_1 ret = {};
    ASSERT_GE(c.size(), offsetof(tConfig_7381_1, ReticEcran) + sizeof ret);
    std::memcpy(&ret, c.data() + offsetof(tConfig_7381_1, ReticEcran), sizeof ret);
    EXPECT_EQ(ret.PosEcranMin[0], 0);
    EXPECT_LE(ret.PosEcranMax[0], ret.PosEcranMin[1]);
    EXPECT_LT(ret.PosEcranMin[0], ret.PosEcranMax[0]);
    EXPECT_LT(ret.PosEcranMin[1], ret.PosEcranMax[1]);

    // The chart draws both bands: each band's top and bottom rows, as the graticule places them,
    // are the graticule's dashed lines (two pixels on, two off) across the newly scrolled
    // columns, where the rows just inside hold only the division dots.
    const uint32_t grille = static_cast<uint32_t>(Mot("conf_vkr7395.cnf", offsetof(tConfig_7381_1, CoulReticule))) &
                            0xFFFFFF;
    std::vector<int> bandes, fs;
    ASSERT_TRUE(WaitUntil([&] {
        bandes = prog_.StatusNumbers("bandes_lcd");
        return bandes.size() == 5 && bandes[0] == 2;
    }, 10000));
    fs = prog_.StatusNumbers("fenetre_scroll");
    ASSERT_EQ(fs.size(), 4u);
    EXPECT_GE(bandes[3], bandes[1] + bandes[2]) << "the bands overlap";
    const std::vector<int> bords = {bandes[1], bandes[1] + bandes[2] - 1, bandes[3], bandes[3] + bandes[4] - 1};
    auto part = [&](int ligne) {
        int bons = 0, n = 0;
        for (int x = fs[0] + fs[2] / 2; x < fs[0] + fs[2] / 2 + 200; ++x, ++n)
            bons += Ecran(x, fs[1] + ligne) == grille ? 1 : 0;
        return static_cast<double>(bons) / n;
    };
    for (int ligne : bords) {
        SCOPED_TRACE(::testing::Message() << "border row " << ligne);
        EXPECT_TRUE(WaitUntil([&] { return part(ligne) >= 0.4; }, 30000)) << part(ligne);
    }
    EXPECT_LT(part(bandes[1] + 3), 0.1);
    EXPECT_LT(part(bandes[3] + 3), 0.1);
    xvfb_.SaveScreen("chart-two-bands");
}

TEST_F(FormReglagesE2E, TheGeneralTabKeepsTheFontWithin10To30AndScaleLabelsOffDropTheNames) {
    Demarrer();
    Rect f;
    Ouvrir(&f);
    ASSERT_TRUE(Opaque(f));
    ASSERT_TRUE(OuvrirOnglet(f, 0, 7, 0));
    // The name font: the general tab's only step control.
    PasJusqua(0, -1, "10");
    PasJusqua(0, +1, "30");
    // Names with the scale labels, then the labels off: the names go with them.
    const size_t borne = offsetof(tConfig_7381_1, BorneLCD), nom = offsetof(tConfig_7381_1, BorneNameLCD);
    ASSERT_TRUE(Appuyer(T(&M_AffBorne), [&] { return OctetConfig(borne) == 1; }));
    ASSERT_TRUE(Appuyer(T(&M_BorneAvecNom), [&] { return OctetConfig(nom) == 1; }));
    ASSERT_TRUE(Appuyer(T(&M_AffBorne), [&] { return OctetConfig(borne) == 0; }));
    EXPECT_EQ(OctetConfig(nom), 0);
    Rect r;
    EXPECT_TRUE(WaitUntil([&] { return !Controle("ctl", T(&M_BorneAvecNom), &r); }, 10000));
    xvfb_.SaveScreen("form-general");
    ASSERT_TRUE(Fermer());
    EXPECT_EQ(OctetBase(offsetof(tConfBase, PoliceNomReticule)), 30);
}

TEST_F(FormReglagesE2E, TheColourTabInvertsEveryColourAndTwiceGivesThemBack) {
    Demarrer();
    Rect f;
    Ouvrir(&f);
    ASSERT_TRUE(Opaque(f));
    ASSERT_TRUE(OuvrirOnglet(f, 1, 7, 1));
    const int c = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    const size_t fondc = offsetof(tConfig_7381_1, CoulFondLCD);
    const size_t voie = offsetof(tConfig_7381_1, CouleurVoie);
    const int32_t fond = Mot("conf_vkr7395.cnf", fondc), trace = Mot("conf_vkr7395.cnf", voie);
    // The chart right of the form: probes over its background.
    const std::vector<int> fs = prog_.StatusNumbers("fenetre_scroll");
    ASSERT_EQ(fs.size(), 4u);
    std::vector<std::pair<int, int>> sondes;
    for (int i = 0; i < 12; ++i) sondes.push_back({fs[0] + fs[2] - 40 - 23 * i, fs[1] + fs[3] / 3 + 7 * i});
    auto part = [&](uint32_t rgb) {
        int bons = 0;
        for (auto [x, y] : sondes) bons += Ecran(x, y) == (rgb & 0xFFFFFF) ? 1 : 0;
        return static_cast<double>(bons) / sondes.size();
    };
    // The inversion button: the icon button 2 x 4.5 character heights.
    auto inverser = [&](int32_t attendu) {
        return ClickUntil(
            [&](int* x, int* y) {
                for (const std::string& l : Lignes("ctl")) {
                    int k = 0;
                    Rect r;
                    if (std::sscanf(l.c_str(), "%d,%d,%d,%d,%d", &k, &r.x, &r.y, &r.l, &r.h) != 5) continue;
                    if (r.l != 2 * c || r.h != 9 * c / 2) continue;
                    *x = r.x + r.l / 2, *y = r.y + r.h / 2;
                    return true;
                }
                return false;
            },
            [&] { return Mot("conf_vkr7395.cnf", fondc) == attendu; });
    };
    const int32_t inverse = static_cast<int32_t>(~static_cast<uint32_t>(fond) & 0xFFFFFFu);
    ASSERT_TRUE(inverser(inverse));
    EXPECT_EQ(Mot("conf_vkr7395.cnf", voie), static_cast<int32_t>(~static_cast<uint32_t>(trace) & 0xFFFFFFu));
    EXPECT_TRUE(WaitUntil([&] { return part(static_cast<uint32_t>(inverse)) >= 0.5; }, 20000))
        << "the chart is not drawn on the inverted background";
    xvfb_.SaveScreen("form-colours-inverted");
    // Twice: every colour back, the transparency byte cleared.
    ASSERT_TRUE(inverser(static_cast<int32_t>(static_cast<uint32_t>(fond) & 0xFFFFFFu)));
    EXPECT_EQ(Mot("conf_vkr7395.cnf", voie), static_cast<int32_t>(static_cast<uint32_t>(trace) & 0xFFFFFFu));
    EXPECT_TRUE(WaitUntil([&] { return part(static_cast<uint32_t>(fond)) >= 0.5; }, 20000));

    ASSERT_TRUE(Fermer());
}

TEST_F(FormReglagesE2E, ThePaletteButtonsOpenThePickerOnTheirOwnColourAndTheChoiceIsSaved) {
    Demarrer();
    Rect f;
    Ouvrir(&f);
    ASSERT_TRUE(Opaque(f));
    ASSERT_TRUE(OuvrirOnglet(f, 1, 7, 1));
    // The picker's parts as it lays them out, centred on the 1280 x 800 screen.
    MaxEcranX = 1280;
    MaxEcranY = 800;
    HauteurCarac = static_cast<short>(prog_.StatusNumber("hauteur_carac"));
    RectFenetreCouleur = {1280 / 2 - 300, 800 / 2 - 250, 600, 500, 0, 0, 0};
    const tGeometrieCouleur g = GEOMETRIE_COULEUR();
    auto proche = [](uint32_t a, uint32_t b) {
        for (int k = 0; k < 24; k += 8)
            if (std::abs(static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF)) > 1) return false;
        return true;
    };
    auto temoin = [&] { return Ecran(g.Temoin.X + g.Temoin.L / 2, g.Temoin.Y + g.Temoin.H / 2); };
    // The picker is open when its "Retour" is the live control at its place.
    auto ouvert = [&] {
        Rect r;
        return Controle("ctl", T(&M_Retour), &r) && r.x == g.Retour.X && r.y == g.Retour.Y;
    };
    const size_t fondc = offsetof(tConfig_7381_1, CoulFondLCD), grillec = offsetof(tConfig_7381_1, CoulReticule);
    const uint32_t fond = static_cast<uint32_t>(Mot("conf_vkr7395.cnf", fondc)) & 0xFFFFFF;
    const uint32_t grille = static_cast<uint32_t>(Mot("conf_vkr7395.cnf", grillec)) & 0xFFFFFF;
    auto clic = [&](const tRectangle& r, const std::function<bool()>& fait) {
        return ClickUntil(r.X + r.L / 2, r.Y + r.H / 2, fait);
    };

    struct Cas {
        const tMessage* bouton;
        size_t champ;
        uint32_t couleur;
    } const cas[] = {{&M_CoulFond, fondc, fond}, {&M_CoulReticule, grillec, grille}};
    int preset = 0;
    for (const Cas& k : cas) {
        SCOPED_TRACE(T(k.bouton));
        const uint32_t avant = static_cast<uint32_t>(Mot("conf_vkr7395.cnf", k.champ == fondc ? grillec : fondc)) & 0xFFFFFF;
        ASSERT_TRUE(Appuyer(T(k.bouton), ouvert));
        EXPECT_TRUE(WaitUntil([&] { return proche(temoin(), k.couleur); }, 10000))
            << xh::FormatRgb(temoin()) << " for " << xh::FormatRgb(k.couleur);
        // A preset unlike both colours, then "Retour": that colour goes to this setting only.
        while ((COULEUR_PRESET(preset) & 0xFFFFFF) == fond || (COULEUR_PRESET(preset) & 0xFFFFFF) == grille) ++preset;
        const uint32_t choisie = COULEUR_PRESET(preset) & 0xFFFFFF;
        ASSERT_TRUE(clic(g.Presets[preset], [&] { return proche(temoin(), choisie); }));
        xvfb_.SaveScreen(k.champ == fondc ? "picker-background" : "picker-grid");
        ASSERT_TRUE(clic(g.Retour, [&] { return !ouvert(); }));
        EXPECT_TRUE(WaitUntil([&] {
            return (static_cast<uint32_t>(Mot("conf_vkr7395.cnf", k.champ)) & 0xFFFFFF) == choisie;
        }, 10000));
        const size_t autre = k.champ == fondc ? grillec : fondc;
        EXPECT_EQ(static_cast<uint32_t>(Mot("conf_vkr7395.cnf", autre)) & 0xFFFFFF, avant) << "the other colour moved";
        // Back on the form's colour tab.
        EXPECT_TRUE(WaitUntil([&] { Rect r; return Forme(&r) && Controle("ctl", T(&M_CoulFond), &r); }, 10000));
        EXPECT_EQ(Lignes("onglet").back(), "7,1,1");
        ++preset;
    }
    // The chart right of the form is drawn on the chosen background.
    const uint32_t nouveau = static_cast<uint32_t>(Mot("conf_vkr7395.cnf", fondc)) & 0xFFFFFF;
    const std::vector<int> fs = prog_.StatusNumbers("fenetre_scroll");
    ASSERT_EQ(fs.size(), 4u);
    EXPECT_TRUE(WaitUntil([&] {
        int bons = 0;
        for (int i = 0; i < 12; ++i) bons += Ecran(fs[0] + fs[2] - 40 - 23 * i, fs[1] + fs[3] / 3 + 7 * i) == nouveau;
        return bons >= 6;
    }, 20000));
    ASSERT_TRUE(Fermer());
}

TEST_F(FormReglagesE2E, TheFftTabStepsItsOpacityWithin100To255AndComesBackOnItsTab) {
    Demarrer();
    Rect f;
    Ouvrir(&f);
    ASSERT_TRUE(Opaque(f));
    ASSERT_TRUE(OuvrirOnglet(f, 4, 7, 4));
    const size_t valide = offsetof(tConfig_7381_1, ValiditeFFT), opacite = offsetof(tConfig_7381_1, OpaciteFFT);
    // The check box turns the spectrum on; the form comes back on the FFT tab with its settings.
    ASSERT_TRUE(Appuyer(T(&M_ValiditeFFT), [&] { return OctetConfig(valide) == 1; }));
    Rect r;
    ASSERT_TRUE(WaitUntil([&] { return Controle("ctl", T(&M_FenetreFFT_Hann), &r); }, 10000));
    EXPECT_EQ(Lignes("onglet").back(), "7,4,4");
    // The opacity is the tab's first step control: by tens, within 100..255.
    PasJusqua(0, +1, "255");
    PasJusqua(0, -1, "100");
    EXPECT_EQ(OctetConfig(opacite), 100);
    EXPECT_EQ(Lignes("onglet").back(), "7,4,4");
    // Points 512 << 0..6, divisions 2..10.
    PasJusqua(1, +1, " 32768 ");
    PasJusqua(1, -1, " 512 ");
    EXPECT_EQ(OctetConfig(offsetof(tConfig_7381_1, NombreEchantillonFFT)), 0);
    PasJusqua(2, +1, " 10 ");
    PasJusqua(2, -1, " 2 ");
    EXPECT_EQ(OctetConfig(offsetof(tConfig_7381_1, NombreDivisionFFT)), 2);
    // The period list: "Annulation", then the codes from 1 us; the cancel entry keeps the code.
    const size_t periode = offsetof(tConfig_7381_1, EchantFFT);
    auto bouton = [&](Rect* b) {
        for (const std::string& l : Lignes("ctl")) {
            int k = 0, n = 0;
            if (std::sscanf(l.c_str(), "%d,%d,%d,%d,%d,%n", &k, &b->x, &b->y, &b->l, &b->h, &n) != 5) continue;
            const std::string t = l.substr(static_cast<size_t>(n));
            if (k == cControleBouton && !t.empty() && t != T(&M_Retour)) return true;
        }
        return false;
    };
    auto liste = [&] { return prog_.StatusNumbers("liste_radio"); };
    auto ouvrir = [&] {
        return ClickUntil(
            [&](int* x, int* y) {
                Rect b;
                if (!bouton(&b)) return false;
                *x = b.x + b.l / 2, *y = b.y + b.h / 2;
                return true;
            },
            [&] { return liste().size() == 8; });
    };
    auto choisir = [&](int p) { return ChooseListItem(p); };
    const int32_t avant = Mot("conf_vkr7395.cnf", periode);
    const int cible = avant == c5usec ? c10usec : c5usec;
    ASSERT_TRUE(ouvrir());
    ASSERT_TRUE(choisir(IndexDansListe(cible, c1usec) + 1));
    EXPECT_TRUE(WaitUntil([&] { return Mot("conf_vkr7395.cnf", periode) == cible; }, 10000));
    ASSERT_TRUE(WaitUntil([&] { return !Lignes("onglet").empty() && Lignes("onglet").back() == "7,4,4"; }, 10000));
    // Opened again and cancelled: the code stays, the form comes back on the FFT tab.
    Rect b;
    ASSERT_TRUE(ouvrir());
    ASSERT_TRUE(choisir(0));
    EXPECT_EQ(Mot("conf_vkr7395.cnf", periode), cible);
    EXPECT_TRUE(WaitUntil([&] { return Lignes("onglet").back() == "7,4,4" && bouton(&b); }, 10000));
    xvfb_.SaveScreen("form-fft");
    ASSERT_TRUE(Appuyer(T(&M_ValiditeFFT), [&] { return OctetConfig(valide) == 0; }));
    EXPECT_TRUE(WaitUntil([&] { return !Controle("ctl", T(&M_FenetreFFT_Hann), &r); }, 10000));
    ASSERT_TRUE(Fermer());
}

TEST_F(FormReglagesE2E, StoredValuesOutOfRangeOpenWithinRange) {
    // A form place far off screen at opacity 0, and a band's division count of 40.
    ReglerAvantDepart([](ReglageImage& r) {
        const tFenetreIHMPosition loin = {30000, 30000, 0, {0}};
        r.Base(offsetof(tConfBase, FormBorne), loin);
        const char quarante = 40;
        r.Config(offsetof(tConfig_7381_1, ReticEcran) + offsetof(tReticEcran_7381_1, NombreDivision), quarante);
    });
    Demarrer();
    Rect f;
    Ouvrir(&f);
    EXPECT_GE(f.x, 0);
    EXPECT_GE(f.y, 0);
    EXPECT_LE(f.x + f.l, 1280);
    EXPECT_LE(f.y + f.h, 800);
    EXPECT_EQ(Opacite(), 178);
    ASSERT_TRUE(Opaque(f));
    ASSERT_TRUE(OuvrirOnglet(f, 2, 7, 2));
    // The division count shows as 20, the nearest valid count.
    Rect d;
    EXPECT_TRUE(WaitUntil([&] {
        for (const std::string& l : Lignes("ctl")) {
            int k = 0, n = 0;
            if (std::sscanf(l.c_str(), "%d,%d,%d,%d,%d,%n", &k, &d.x, &d.y, &d.l, &d.h, &n) == 5 &&
                k == cControleBouton && l.substr(static_cast<size_t>(n)) == "20")
                return true;
        }
        return false;
    }, 10000));
    xvfb_.SaveScreen("form-out-of-range");
    ASSERT_TRUE(Fermer());
}

TEST_F(FormReglagesE2E, TheSmallModelLeavesTheFftTabBlank) {
    // The small model, named so in the identity file, has no spectrum.
    ASSERT_TRUE(GiveOwnPort(root_));
    ASSERT_TRUE(WriteHostFile(root_ + "/root/vkr7395/conf/name.dat", "QNRX\nVKR572\n"));
    Demarrer();
    Rect f;
    Ouvrir(&f);
    ASSERT_TRUE(Opaque(f));
    // The other tabs are drawn with their faces, the FFT tab's place is the form's body.
    ASSERT_TRUE(OuvrirOnglet(f, 5, 7, 5));
    EXPECT_TRUE(WaitUntil([&] { return FaceOnglet(Onglet(f, 6, 7)) == 0xE6E6E6u; }, 10000));
    EXPECT_NE(FaceOnglet(Onglet(f, 4, 7)), 0xE6E6E6u);
    // A press there opens nothing.
    const Rect o = Onglet(f, 4, 7);
    ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), o.x + o.l / 2, o.y + o.h / 2); }));
    EXPECT_FALSE(WaitUntil([&] { return Lignes("onglet").back() != "7,5,5"; }, 2000)) << Lignes("onglet").back();
    xvfb_.SaveScreen("form-small-model");
    ASSERT_TRUE(Fermer());
}

TEST_F(FormReglagesE2E, WhileARecordingRunsTheWallpaperFileButtonIsFadedAndCreationIsGone) {
    ASSERT_TRUE(GiveOwnPort(root_));
    Demarrer();
    Rect f;
    Ouvrir(&f);
    ASSERT_TRUE(Opaque(f));
    ASSERT_TRUE(OuvrirOnglet(f, 1, 7, 1));
    // The wallpaper box on: its file button ("Fichier" without a picture) and "Création" shown.
    const std::string fichier = T(&M_Fichier), creation = T(&M_CreerFichier);
    Rect b, r;
    ASSERT_TRUE(Appuyer(T(&M_FondEcran), [&] { return Controle("ctl", fichier, &b); }));
    EXPECT_TRUE(Controle("ctl", creation, &r));
    auto face = [&](const Rect& k) { return Ecran(k.x + 4, k.y + k.h - 4); };
    uint32_t clair = 0;
    ASSERT_TRUE(WaitUntil([&] { return Controle("ctl", fichier, &b) && (clair = face(b)) != 0; }, 10000));
    ASSERT_TRUE(Fermer());

    // A file recording started from the remote port.
    ClientTcp tcp;
    ASSERT_TRUE(tcp.Connect(PortOfRoot(root_), 20000));
    ASSERT_TRUE(tcp.Send("MODE FILE"));
    ASSERT_EQ(tcp.Ask("MODE ?"), ":MODE FILE");
    ASSERT_TRUE(tcp.Send("RECORD ON"));
    ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") > 0; }, 20000));
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 20000));
    Ouvrir(&f);
    ASSERT_TRUE(Opaque(f));
    ASSERT_TRUE(OuvrirOnglet(f, 1, 7, 1));
    ASSERT_TRUE(WaitUntil([&] { return Controle("ctl", fichier, &b); }, 10000));
    EXPECT_FALSE(Controle("ctl", creation, &r)) << "Creation offered during a recording";
    // Faded: its face lighter than the same button drawn before the recording.
    EXPECT_TRUE(WaitUntil([&] { return Controle("ctl", fichier, &b) && face(b) != clair; }, 10000))
        << xh::FormatRgb(face(b)) << " " << xh::FormatRgb(clair);
    xvfb_.SaveScreen("form-wallpaper-recording");
    ASSERT_TRUE(Fermer());
    ASSERT_TRUE(tcp.Send("RECORD OFF"));
    EXPECT_TRUE(WaitStatus(prog_, "acquis_trans", 0, 30000));
}

TEST_F(FormReglagesE2E, TheAnnotationTabIsDrawnInTheFormAndItsSlotChangeRebuildsTheWholeForm) {
    Demarrer();
    Rect f;
    Ouvrir(&f);
    ASSERT_TRUE(Opaque(f));
    ASSERT_TRUE(OuvrirOnglet(f, 5, 7, 5));
    // The annotation content inside the frame, under the tab strip.
    Rect boite, un, trois, retour;
    ASSERT_TRUE(WaitUntil([&] { return Controle("ctl", T(&M_Aff_Annotation), &boite); }, 10000));
    ASSERT_TRUE(Controle("ctl", " 1", &un));
    ASSERT_TRUE(Controle("ctl", " 3", &trois));
    for (const Rect& r : {boite, un, trois}) {
        EXPECT_GE(r.x, f.x);
        EXPECT_LE(r.x + r.l, f.x + f.l);
        EXPECT_GE(r.y, Onglet(f, 0, 7).y + Onglet(f, 0, 7).h);
        EXPECT_LE(r.y + r.h, f.y + f.h);
    }
    // Slot 1 chosen, slot 3 not: their radio icons (24 pixels from the control's corner).
    auto centre = [&](const Rect& r) { return Ecran(r.x + 12, r.y + 12); };
    const uint32_t choisi = centre(un), libre = centre(trois);
    ASSERT_NE(choisi, libre);
    ASSERT_TRUE(ClickUntil(trois.x + 8, trois.y + trois.h / 2, [&] { return centre(trois) == choisi; }));
    EXPECT_EQ(centre(un), libre);
    // The whole form was laid out again: its frame controls and tabs are live with the content.
    EXPECT_TRUE(WaitUntil([&] { return Controle("ctl", T(&M_Retour), &retour); }, 10000))
        << "only the annotation content was redrawn";
    EXPECT_EQ(Lignes("onglet").back(), "7,5,5");
    EXPECT_TRUE(WaitUntil([&] {
        return FaceOnglet(Onglet(f, 5, 7)) == 0xC8C8C8u && FaceOnglet(Onglet(f, 0, 7)) == 0xE6E6E6u;
    }, 10000));
    xvfb_.SaveScreen("form-annotation");
    ASSERT_TRUE(OuvrirOnglet(f, 0, 7, 0));
    ASSERT_TRUE(Fermer());
}

// The colour tab's wallpaper: switched on, its file button opens the file page of pictures; the
// picture chosen there ("Load") is named in the set-up (folder and name without ".png") and drawn
// on the chart.
TEST_F(FormReglagesE2E, TheWallpaperPictureIsChosenInTheFilePage) {
    std::filesystem::create_directories(root_ + "/var/ftp/HD/FolderPNG");
    const std::string png = root_ + "/var/ftp/HD/FolderPNG/fond.png";
    ASSERT_EQ(std::system(("ppmmake rgb:ff/00/ff 1280 800 | pnmtopng > '" + png + "' 2>/dev/null").c_str()), 0);
    Demarrer();
    Rect f;
    Ouvrir(&f);
    ASSERT_TRUE(OuvrirOnglet(f, 1, 7, 1));
    const size_t champ = offsetof(tConfBase, ReticulePNG);
    auto base = [&] { return ReadHostFile(root_ + "/root/vkr7395/confbase.bin"); };
    ASSERT_TRUE(Appuyer(T(&M_FondEcran), [&] {
        const std::string b = base();
        Rect r;
        return b.size() > champ && b[champ] == 1 && Controle("ctl", T(&M_Fichier), &r);
    })) << "the wallpaper switch";
    // The file button, then the picture's row, then "Load".
    ASSERT_TRUE(WaitUntil([&] {
        if (FindFile(root_, "fond.png").Found()) return true;
        Rect r;
        if (Controle("ctl", T(&M_Fichier), &r))
            SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), r.x + r.l / 2, r.y + r.h / 2); });
        if (FindFile(root_, "FolderPNG").Found()) {
            const StatusFile d = FindFile(root_, "FolderPNG");
            for (int k = 0; k < 2; ++k)
                SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), d.x + 100, d.CY()); });
        }
        return WaitUntil([&] { return FindFile(root_, "fond.png").Found(); }, 10000);
    }, 60000)) << "the picture is not listed";
    xvfb_.SaveScreen("form-wallpaper-chooser");
    const auto nomme = [&] {
        const std::string b = base();
        const size_t d = offsetof(tConfBase, DirectoryPNG), n = offsetof(tConfBase, NomfichierPNG);
        return b.size() > n + 5 && std::string(b.c_str() + n) == "fond" &&
               std::string(b.c_str() + d).find("FolderPNG/") != std::string::npos;
    };
    const std::string charger = T(&M_Appel_Fichier);
    ASSERT_TRUE(WaitUntil([&] {
        if (nomme()) return true;
        const StatusFile r = FindFile(root_, "fond.png");
        const auto v = prog_.StatusNumbers("liste_fichiers");
        if (r.Found() && (v.size() < 9 || v[5] + v[7] != r.entry)) {
            SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), r.x + 100, r.CY()); });
        } else {
            const StatusCtl c = FindControl(root_, charger);
            if (c.Found()) SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), c.CX(), c.CY()); });
        }
        return WaitUntil(nomme, 10000);
    }, 120000)) << "the picture is not named in the set-up";
    // The chart shows the picture's colour.
    const std::vector<int> fs = prog_.StatusNumbers("fenetre_scroll");
    ASSERT_EQ(fs.size(), 4u);
    EXPECT_TRUE(WaitUntil([&] {
        int n = 0;
        for (int i = 0; i < 12; ++i) n += Ecran(fs[0] + fs[2] - 40 - 23 * i, fs[1] + fs[3] / 3 + 7 * i) == 0xFF00FFu;
        return n >= 6;
    }, 20000)) << "the picture is not drawn";
    xvfb_.SaveScreen("form-wallpaper-drawn");
}

// The FFT tab's channel button lists the shown inputs alone: with inputs 1 and 2 and the first
// function channel shown, its list holds "Annulation" and the two inputs; the second input
// chosen there is the spectrum's channel, and the form comes back on the FFT tab.
TEST_F(FormReglagesE2E, TheFftChannelListLeavesOutTheFunctionChannels) {
    ReglerAvantDepart([](ReglageImage& r) {
        tOn_Off_7381_1 voies = {};
        voies.A[0] = 0x03;
        voies.A[2] = 0x100;   // channel 72, the first function channel
        voies.ValiditeFonction = 1;
        r.Config(offsetof(tConfig_7381_1, OnOffPap), voies);
        const char une = 1, zero = 0;
        r.Config(offsetof(tConfig_7381_1, NombreFonctionsActives), une);
        r.Config(offsetof(tConfig_7381_1, VoieFFT), zero);
    });
    Demarrer();
    Rect f;
    Ouvrir(&f);
    ASSERT_TRUE(Opaque(f));
    ASSERT_TRUE(OuvrirOnglet(f, 4, 7, 4));
    ASSERT_TRUE(Appuyer(T(&M_ValiditeFFT), [&] { Rect r; return Controle("ctl", T(&M_FenetreFFT_Hann), &r); }));
    // The channel button: the tab's lowest button with a text, "Retour" aside.
    auto bouton = [&](Rect* b) {
        bool vu = false;
        for (const std::string& l : Lignes("ctl")) {
            int k = 0, n = 0;
            Rect r;
            if (std::sscanf(l.c_str(), "%d,%d,%d,%d,%d,%n", &k, &r.x, &r.y, &r.l, &r.h, &n) != 5) continue;
            const std::string t = l.substr(static_cast<size_t>(n));
            if (k == cControleBouton && !t.empty() && t != T(&M_Retour) && (!vu || r.y > b->y)) *b = r, vu = true;
        }
        return vu;
    };
    auto liste = [&] { return prog_.StatusNumbers("liste_radio"); };
    ASSERT_TRUE(ClickUntil(
        [&](int* x, int* y) {
            Rect b;
            if (!bouton(&b)) return false;
            *x = b.x + b.l / 2, *y = b.y + b.h / 2;
            return true;
        },
        [&] { return liste().size() == 8; }));
    xvfb_.SaveScreen("form-fft-channels");
    EXPECT_EQ(liste()[3], 3) << "the function channel is listed";
    // Item 2: the second input.
    ASSERT_TRUE(ChooseListItem(2));
    EXPECT_TRUE(WaitUntil([&] { return !Lignes("onglet").empty() && Lignes("onglet").back() == "7,4,4"; }, 10000));
    ASSERT_TRUE(Fermer());
    EXPECT_EQ(OctetConfig(offsetof(tConfig_7381_1, VoieFFT)), 1);
}

// The logic strip's height on the screen tab, held down on its "+" then on its "-": the steps
// grow with the repeat and stop at the whole chart height (100 %) and at the strip's floor
// (120 of 10000, shown as 1 %); the floor is what the set-up file holds after the form closes.
TEST_F(FormReglagesE2E, TheLogicStripHeightHeldDownStopsAtTheChartHeightAndAtItsFloor) {
    ReglerAvantDepart([](ReglageImage& r) {
        tOn_Off_7381_1 voies = {};
        voies.A[0] = 0x01;
        voies.A[3] = 0x01;   // the logic channels' strip
        r.Config(offsetof(tConfig_7381_1, OnOffPap), voies);
    });
    Demarrer();
    Rect f;
    Ouvrir(&f);
    ASSERT_TRUE(OuvrirOnglet(f, 2, 7, 2));
    Rect r;
    ASSERT_TRUE(WaitUntil([&] { return Controle("ctl", T(&M_ReticuleVoieLogique), &r); }, 10000));
    // The strip's height: the tab's first step control.
    auto tenir = [&](int sens, const std::string& fin) {
        Rect b;
        std::string v;
        ASSERT_TRUE(WaitUntil([&] { return Pas(0, &b, &v); }, 10000));
        const int x = sens > 0 ? b.x + b.l - b.h / 2 : b.x + b.l - 3 * b.h / 2;
        xh::MovePointer(Injector(), x, b.y + b.h / 2);
        ASSERT_TRUE(xh::PressButton(Injector(), 1));
        const bool atteint = WaitUntil([&] { return Pas(0, &b, &v) && v == fin; }, 90000);
        ASSERT_TRUE(xh::ReleaseButton(Injector(), 1));
        ASSERT_TRUE(atteint) << v << " for " << fin;
    };
    tenir(+1, " 100% ");
    PasJusqua(0, +1, " 100% ");
    tenir(-1, "  1% ");
    PasJusqua(0, -1, "  1% ");
    xvfb_.SaveScreen("form-logic-strip");
    ASSERT_TRUE(Fermer());
    const std::string c = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
    uint16_t h = 0;
    ASSERT_GE(c.size(), offsetof(tConfig_7381_1, HautVoieLogique) + sizeof h);
    std::memcpy(&h, c.data() + offsetof(tConfig_7381_1, HautVoieLogique), sizeof h);
    EXPECT_EQ(h, 120);
}

}  // namespace
