// The go/no-go status line on the running recorder (emulation, private Xvfb, sandbox root): in
// the template mode the graph page's status line shows, in its right half, the go/no-go icon; the
// warning icon joins it when a template channel is not recorded or when no template channel is
// chosen. Each set-up is written into the set-up file and the recorder restarted; the icons are
// found by their colours in the status rectangle the status file gives, never on glyphs. The
// template mode chosen on the main page puts the template channels' button in the record set-up
// window; channel 14 and channel 3 (in no recording yet) chosen in its selection window and "AND"
// are in the set-up file at once and after a kill and a restart. The template editor, opened from the block and file form after an
// acquisition, takes channel 14 from its list, clamps Delta Y at 1 and 50, and saves a template of
// 1,000 rows whose rows outside Start..End are empty, drawn around channel 14's row; its colour
// button's picker makes a preset the template's colour, in the set-up file and on the envelope.
// On the simulated FPGA each block is compared with the template at its end: one inside is thrown
// away and the acquisition starts again by itself; the first one outside ends it and is shown.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/onoff.h"
#include "core/type_7381_1.h"
#include "support/memoire_ecran.h"
#include "support/temproot.h"
#include "core/varconfbase.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/selecteur_couleur.h"
#include "ui/texte.h"
#include "ui/zones.h"
#include "xharness/xinput.h"

namespace {

class GabaritStatutE2E : public MemoireEcranTest {
 protected:
    std::string RootTag() const override { return "vkr-gabarit-statut-e2e"; }

    // The template mode with template channels `gabarit` and recorded channels `pap`.
    void Gabarit(const std::vector<int>& gabarit, const std::vector<int>& pap) {
        const std::string cnf = root_ + "/root/vkr7395/conf_vkr7395.cnf";
        std::string c = ReadHostFile(cnf);
        ASSERT_GE(c.size(), sizeof(tConfig_7381_1));
        c[offsetof(tConfig_7381_1, ValidGabarit)] = 1;
        auto Ensemble = [&c](size_t ofs, const std::vector<int>& voies) {
            tOn_Off_7381_1 s = {};
            for (int v : voies) AJOUT_ONOFF(&s, v);
            c.replace(ofs, sizeof s, reinterpret_cast<const char*>(&s), sizeof s);
        };
        Ensemble(offsetof(tConfig_7381_1, OnOffGabarit), gabarit);
        Ensemble(offsetof(tConfig_7381_1, OnOffPap), pap);
        ASSERT_TRUE(WriteHostFile(cnf, c));
    }
    // Pixels of the right half of the status line in the go/no-go icon's green and in the warning
    // icon's amber.
    void Icones(int* vertes, int* ambrees) {
        *vertes = *ambrees = 0;
        const std::vector<int> s = Entiers("rect_status");
        if (s.size() != 4 || s[2] < 4 || s[3] < 4) return;
        for (uint32_t p : Zone({s[0] + s[2] / 2, s[1], s[2] / 2, s[3]})) {
            const int r = static_cast<int>((p >> 16) & 0xFF), v = static_cast<int>((p >> 8) & 0xFF),
                      b = static_cast<int>(p & 0xFF);
            *vertes += v > r + 60 && v > b + 30 ? 1 : 0;
            *ambrees += r > 200 && v > 120 && v < 220 && b < 80 ? 1 : 0;
        }
    }
};

TEST_F(GabaritStatutE2E, GoNoGoIconAndTheWarningWhenATemplateChannelIsNotRecordedOrNoneIsChosen) {
    Reglage();
    struct Cas {
        const char* nom;
        std::vector<int> gabarit, pap;
        bool attention;
    };
    const Cas cas[] = {
        {"gabarit_statut_enregistree", {kVoie}, {kVoie, 14}, false},
        {"gabarit_statut_non_enregistree", {kVoie, 14}, {kVoie}, true},
        {"gabarit_statut_sans_voie", {}, {kVoie}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Gabarit(c.gabarit, c.pap);
        ASSERT_TRUE(Demarrer());
        ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
        ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000));
        int vertes = 0, ambrees = 0;
        EXPECT_TRUE(WaitUntil(
            [&] {
                Icones(&vertes, &ambrees);
                return vertes >= 20 && (c.attention ? ambrees >= 20 : ambrees == 0);
            },
            30000))
            << vertes << " green and " << ambrees << " amber pixels";
        xvfb_.SaveScreen(c.nom);
        prog_.Stop();
    }
}

TEST_F(GabaritStatutE2E, TemplateChannelAndAndChosenInTheRecordWindowSurviveAKill) {
    Reglage();
    Gabarit({}, {kVoie, 14});
    {
        // Back to the direct mode, so that the main page's template key is what turns it on.
        const std::string cnf = root_ + "/root/vkr7395/conf_vkr7395.cnf";
        std::string c = ReadHostFile(cnf);
        c[offsetof(tConfig_7381_1, ValidGabarit)] = 0;
        ASSERT_TRUE(WriteHostFile(cnf, c));
    }
    ConfBase.Langue = 0;   // the catalogue's texts in the recorder's language (French)
    const std::string tGabarit = POS_MESS_C(&M_Gabarit, 0), tVoies = POS_MESS_C(&M_VoieGabarit, 0),
                      tEt = POS_MESS_C(&M_GONOGO_ORAND, 1), tRetour = POS_MESS_C(&M_Retour, 0),
                      tTout = POS_MESS_C(&M_SelectTout, 0), tAucun = POS_MESS_C(&M_DeselectTout, 0);
    auto Image = [&] { return ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf"); };
    auto Octet = [&](size_t o) {
        const std::string f = Image();
        return o < f.size() ? static_cast<int>(static_cast<unsigned char>(f[o])) : -1;
    };
    auto Gab = [&] {
        const std::string f = Image();
        tOn_Off_7381_1 g = {};
        if (f.size() >= sizeof(tConfig_7381_1)) std::memcpy(&g, f.data() + offsetof(tConfig_7381_1, OnOffGabarit), sizeof g);
        return g;
    };
    // Presses the control again until `fait` holds, each press given time to show its effect.
    auto PresserJusqua = [&](const std::string& texte, int kind, const std::function<bool()>& fait) {
        return WaitUntil(
            [&] {
                if (fait()) return true;
                Controle c;
                if (TrouverControle(texte, kind, &c, 0)) Toucher(c.r);
                return WaitUntil(fait, 5000);
            },
            60000);
    };
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    PagePrincipale();
    // The main page's template key: the template mode, and the record set-up window shows the
    // template channels' button in place of the stop section.
    Controle voies;
    ASSERT_TRUE(PresserJusqua(tGabarit, -1, [&] { return TrouverControle(tVoies, -1, &voies, 0); }))
        << Statut();
    EXPECT_EQ(Octet(offsetof(tConfig_7381_1, ValidGabarit)), 1);
    xvfb_.SaveScreen("gabarit_fenetre_enreg");

    // Its button: the selection window (a board's "select all" box, then its channels' boxes).
    auto Cases = [&] {
        std::vector<Controle> v;
        bool vu = false;
        for (const Controle& k : Controles()) {
            if (k.kind != cControleCheckBox) continue;
            if (k.texte == tTout || k.texte == tAucun) {
                vu = true;
                continue;
            }
            if (vu) v.push_back(k);
        }
        return v;
    };
    ASSERT_TRUE(PresserJusqua(tVoies, -1, [&] { return Cases().size() > 14; })) << Statut();
    xvfb_.SaveScreen("gabarit_selection");
    // Channel 14 (the boxes go channel after channel from the first), then "Retour".
    ASSERT_TRUE(WaitUntil(
        [&] {
            if ((Gab().A[0] >> 14) & 1u) return true;
            const std::vector<Controle> v = Cases();
            if (v.size() > 14) Toucher(v[14].r);
            return WaitUntil([&] { return ((Gab().A[0] >> 14) & 1u) != 0; }, 5000);
        },
        60000))
        << Statut();
    EXPECT_EQ(Gab().A[0], 1u << 14) << "channel 14 alone";
    // Channel 3, in no recording yet, is offered too: the template set is for the next recording.
    ASSERT_TRUE(WaitUntil(
        [&] {
            if ((Gab().A[0] >> 3) & 1u) return true;
            const std::vector<Controle> v = Cases();
            if (v.size() > 14) Toucher(v[3].r);
            return WaitUntil([&] { return ((Gab().A[0] >> 3) & 1u) != 0; }, 5000);
        },
        60000))
        << "channel 3 could not be chosen; " << Statut();
    const uint32_t choisis = (1u << 14) | (1u << 3);
    EXPECT_EQ(Gab().A[0], choisis);
    ASSERT_TRUE(PresserJusqua(tRetour, -1, [&] { return Cases().empty() && TrouverControle(tEt, -1, &voies, 0); }))
        << Statut();
    // "AND".
    ASSERT_TRUE(PresserJusqua(tEt, -1, [&] { return Octet(offsetof(tConfig_7381_1, AndGabarit)) == 1; }))
        << Statut();
    xvfb_.SaveScreen("gabarit_et");

    // Killed right after the screen showed it, then restarted: both kept.
    kill(prog_.proc().pid, SIGKILL);
    ASSERT_TRUE(prog_.Wait(10000));
    EXPECT_EQ(Gab().A[0], choisis);
    EXPECT_EQ(Octet(offsetof(tConfig_7381_1, AndGabarit)), 1);
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    EXPECT_EQ(Gab().A[0], choisis) << "lost at the restart";
    EXPECT_EQ(Octet(offsetof(tConfig_7381_1, AndGabarit)), 1);
    EXPECT_EQ(Octet(offsetof(tConfig_7381_1, ValidGabarit)), 1);
}

TEST_F(GabaritStatutE2E, TemplateEditorSavesTheEnvelopeOfTheChosenChannelBetweenStartAndEnd) {
    Reglage();
    Gabarit({14}, {kVoie, 14});
    constexpr uint32_t kEnveloppe = 0xF08000, kVoie14 = 0x2040F0;
    {
        const std::string cnf = root_ + "/root/vkr7395/conf_vkr7395.cnf";
        std::string c = ReadHostFile(cnf);
        const int32_t e = static_cast<int32_t>(kEnveloppe), v = static_cast<int32_t>(kVoie14);
        c.replace(offsetof(tConfig_7381_1, CouleurGabarit), 4, reinterpret_cast<const char*>(&e), 4);
        c.replace(offsetof(tConfig_7381_1, CouleurVoie) + 14 * 4, 4, reinterpret_cast<const char*>(&v), 4);
        ASSERT_TRUE(WriteHostFile(cnf, c));
    }
    ConfBase.Langue = 0;
    const std::string tModifier = POS_MESS_C(&M_VisuGabarit, 0), tSauver = POS_MESS_C(&M_SauveGab, 0);
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    Acquerir();
    PageSortie();

    // "Gestion Fichiers", then the template editor's key of the form.
    Controle gestion, modifier;
    ASSERT_TRUE(TrouverTouche("Gestion", &gestion));
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (TrouverControle(tModifier, -1, &modifier, 0)) return true;
            Appuyer(gestion.r);
            return TrouverControle(tModifier, -1, &modifier, 2000);
        },
        30000))
        << Statut();
    auto Champs = [&] {
        std::vector<Controle> c;
        for (const Controle& k : Controles())
            if (k.kind == cControleIncInteger) c.push_back(k);
        return c;
    };
    ASSERT_TRUE(ToucherJusqua([&](Rect* r) { return TrouverControle(tModifier, -1, &modifier, 0) && (*r = modifier.r, true); },
                              [&] { return Champs().size() == 4; }))
        << Statut();
    xvfb_.SaveScreen("gabarit_editeur");

    // The channel button (under the four fields) opens the channel list: "Annulation", then the
    // recorded channels 8 and 14; channel 14 is taken.
    auto Bouton = [&] {
        const std::vector<Controle> f = Champs();
        Controle b;
        for (const Controle& k : Controles())
            if (!f.empty() && k.r.y > f.back().r.y && k.r.l < 1280 && (b.kind < 0 || k.r.y < b.r.y)) b = k;
        return b;
    };
    auto Liste = [&] { return Entiers("liste_radio"); };
    ASSERT_TRUE(ToucherJusqua([&](Rect* r) { const Controle b = Bouton(); return b.kind >= 0 && (*r = b.r, true); },
                              [&] { return Liste().size() == 8; }))
        << Statut();
    {
        const std::vector<int> l = Liste();
        ASSERT_EQ(l[3], 3) << "Annulation and the two recorded channels";
        const int p = 2, col = p / l[1], rang = p % l[1];
        Toucher({l[4] + (2 * col + 1) * l[6] / (2 * l[0]), l[5] + rang * l[2] + l[2] / 2, 1, 1});
        ASSERT_TRUE(WaitUntil([&] { return Liste().size() != 8 && Champs().size() == 4; }, 30000)) << Statut();
    }

    // A step field's value once the form shows it; one press, then the value it shows.
    auto Valeur = [&](int i) {
        const std::vector<Controle> c = Champs();
        return c.size() == 4 ? std::atoi(c[static_cast<size_t>(i)].texte.c_str()) : -1;
    };
    auto Presser = [&](int i, bool plus, int attendu) {
        const std::vector<Controle> c = Champs();
        if (c.size() != 4) return false;
        // A quick click: a press held over a few passes repeats on these fields.
        return Tapoter(Fleche(c[static_cast<size_t>(i)], plus)) && WaitUntil([&] { return Valeur(i) == attendu; }, 60000);
    };
    ASSERT_EQ(Valeur(1), 1);
    EXPECT_TRUE(Presser(1, false, 1)) << "Delta Y below 1: " << Valeur(1);
    // Held "+": the value climbs and stops at 50.
    {
        const std::vector<Controle> c = Champs();
        const Rect plus = Fleche(c[1], true);
        ASSERT_TRUE(xh::MovePointer(Injector(), plus.x + plus.l / 2, plus.y + plus.h / 2));
        ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::PressButton(Injector(), 1); }, 1));
        EXPECT_TRUE(WaitUntil([&] { return Valeur(1) == 50; }, 60000)) << Valeur(1);
        ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::ReleaseButton(Injector(), 1); }, 1));
    }
    EXPECT_TRUE(Presser(1, true, 50)) << "Delta Y above 50: " << Valeur(1);
    // Start 10 and End 90, a press at a time toward the value (a press taken as held on a loaded
    // machine may step twice: the next press goes back).
    auto Vers = [&](int i, int cible) {
        return WaitUntil(
            [&] {
                const int v = Valeur(i);
                if (v == cible) return true;
                if (v > 0) Presser(i, v < cible, v < cible ? v + 1 : v - 1);
                return false;
            },
            120000);
    };
    ASSERT_TRUE(Vers(2, 10)) << Valeur(2);
    ASSERT_TRUE(Vers(3, 90)) << Valeur(3);
    ASSERT_EQ(Valeur(2), 10);
    ASSERT_EQ(Valeur(3), 90);

    // "Sauver": "Write OK" and the template file.
    Controle sauver;
    ASSERT_TRUE(TrouverControle(tSauver, -1, &sauver));
    ASSERT_TRUE(Toucher(sauver.r));
    ASSERT_TRUE(WaitUntil([&] { return prog_.Statut()["message"].find("Ecriture OK") != std::string::npos; }, 30000))
        << prog_.Statut()["message"];
    std::stringstream f(ReadHostFile(root_ + "/root/vkr7395/conf/GONOGO.csv"));
    std::vector<std::pair<long, long>> rangs;
    for (std::string l; std::getline(f, l);) {
        const size_t p = l.find(';');
        rangs.push_back({std::atol(l.c_str()), p == std::string::npos ? -1 : std::atol(l.c_str() + p + 1)});
    }
    ASSERT_EQ(rangs.size(), 1000u);
    // Channel 14 is a constant: one code c, lower c - 655 x 50 and upper c + 655 x 50 clamped.
    const long code = rangs[500].first + 655 * 50;
    for (size_t i = 0; i < rangs.size(); ++i) {
        const bool dehors = i < 100 || i > 900;
        const std::pair<long, long> attendu =
            dehors ? std::pair<long, long>{0, 0} : std::pair<long, long>{std::max(code - 32750, 0L), std::min(code + 32750, 65534L)};
        EXPECT_EQ(rangs[i], attendu) << "row " << i;
        if (rangs[i] != attendu) break;
    }
    EXPECT_GT(rangs[500].first, 0);

    // Back on the editor: the envelope in its colour above and below channel 14's row.
    Controle retour;
    ConfBase.Langue = 0;
    // The box's "Retour" reopens the editor, whose own "Retour" (which closes it) may then take
    // the same text: the box's is pressed again only while it is still where it was.
    ASSERT_TRUE(TrouverControle(POS_MESS_C(&M_Retour, 0), -1, &retour));
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (Champs().size() == 4) return true;
            Controle k;
            if (TrouverControle(POS_MESS_C(&M_Retour, 0), -1, &k, 0) && k.r.x == retour.r.x && k.r.y == retour.r.y)
                Toucher(retour.r);
            return WaitUntil([&] { return Champs().size() == 4; }, 5000);
        },
        30000))
        << "the editor reopened\n" << Statut();
    auto Enveloppe = [&](uint32_t couleur) {
        const Rect g = Graphe();
        const std::vector<uint32_t> e = Zone(g);
        if (g.l <= 0 || e.size() != static_cast<size_t>(g.l) * static_cast<size_t>(g.h)) return false;
        int haut14 = g.h, bas14 = -1, dessus = 0, dessous = 0;
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.l; ++x)
                if ((e[static_cast<size_t>(y * g.l + x)] & 0xFFFFFF) == kVoie14) {
                    haut14 = std::min(haut14, y);
                    bas14 = std::max(bas14, y);
                }
        if (bas14 < 0) return false;
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.l; ++x)
                if ((e[static_cast<size_t>(y * g.l + x)] & 0xFFFFFF) == couleur) {
                    dessus += y < haut14 ? 1 : 0;
                    dessous += y > bas14 ? 1 : 0;
                }
        return dessus > 100 && dessous > 100;
    };
    ASSERT_TRUE(WaitUntil([&] { return Enveloppe(kEnveloppe); }, 30000));
    xvfb_.SaveScreen("gabarit_enveloppe");

    // The colour button (above the four fields) opens the colour picker; a preset and its
    // "Retour" make it the template's colour: in the set-up file at once and on the envelope.
    MaxEcranX = 1280;
    MaxEcranY = 800;
    HauteurCarac = static_cast<short>(prog_.StatusNumber("hauteur_carac"));
    RectFenetreCouleur = {1280 / 2 - 300, 800 / 2 - 250, 600, 500, 0, 0, 0};
    const tGeometrieCouleur g = GEOMETRIE_COULEUR();
    auto PickerOuvert = [&] {
        Controle r;
        return TrouverControle(POS_MESS_C(&M_Retour, 0), -1, &r, 0) && r.r.x == g.Retour.X && r.r.y == g.Retour.Y;
    };
    auto BoutonCouleur = [&] {
        const std::vector<Controle> f = Champs();
        Controle b;
        for (const Controle& k : Controles())
            if (!f.empty() && k.r.y < f.front().r.y && std::abs(k.r.x - f.front().r.x) < 4 && (b.kind < 0 || k.r.y > b.r.y))
                b = k;
        return b;
    };
    ASSERT_TRUE(ToucherJusqua([&](Rect* r) { const Controle b = BoutonCouleur(); return b.kind >= 0 && (*r = b.r, true); },
                              PickerOuvert))
        << Statut();
    int preset = 0;
    for (;; ++preset) {
        const uint32_t c = COULEUR_PRESET(preset) & 0xFFFFFF;
        if (c != kEnveloppe && c != kVoie14 && c != kCouleurVoie && c != 0 && c != 0xFFFFFF) break;
    }
    const uint32_t choisie = COULEUR_PRESET(preset) & 0xFFFFFF;
    // The sample square shows the chosen colour (within one step of each component).
    auto Temoin = [&] {
        const std::vector<uint32_t> p = Zone({g.Temoin.X + g.Temoin.L / 2, g.Temoin.Y + g.Temoin.H / 2, 1, 1});
        const uint32_t t = p.empty() ? 0u : p[0];
        for (int k = 0; k < 24; k += 8)
            if (std::abs(static_cast<int>((t >> k) & 0xFF) - static_cast<int>((choisie >> k) & 0xFF)) > 1) return 0u;
        return choisie;
    };
    const Rect cadre = {g.Presets[preset].X, g.Presets[preset].Y, g.Presets[preset].L, g.Presets[preset].H};
    ASSERT_TRUE(ToucherJusqua(cadre, [&] { return Temoin() == choisie; }));
    xvfb_.SaveScreen("gabarit_couleur");
    const Rect rRetour = {g.Retour.X, g.Retour.Y, g.Retour.L, g.Retour.H};
    ASSERT_TRUE(ToucherJusqua(rRetour, [&] { return !PickerOuvert(); }));
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::string c = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
            if (c.size() < sizeof(tConfig_7381_1)) return false;
            uint32_t v = 0;
            std::memcpy(&v, c.data() + offsetof(tConfig_7381_1, CouleurGabarit), 4);
            return (v & 0xFFFFFF) == choisie;
        },
        10000));
    EXPECT_TRUE(WaitUntil([&] { return Enveloppe(choisie); }, 30000)) << "the envelope in the chosen colour";
    xvfb_.SaveScreen("gabarit_enveloppe_couleur");
}

}  // namespace

namespace {

// The go/no-go test at the end of each block, on the simulated FPGA: 10 us, the channels of
// 0-7 the device has, a memory of 128 blocks, template channel 0, an automatic start and the
// block's end as the stop.
class GabaritFinBlocE2E : public MemoireEcranTest {
 protected:
    std::string RootTag() const override { return "vkr-gabarit-fin-bloc-e2e"; }
    void SetUp() override {
        MemoireEcranTest::SetUp();
        ASSERT_TRUE(GiveRestartMarks(root_));
        ASSERT_TRUE(GiveSerialNumber(root_));
    }
    bool DemarrerSim() { return prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim"}); }
    void Semer() {
        Reglage(0, 7);
        const std::string cnf = root_ + "/root/vkr7395/conf_vkr7395.cnf";
        std::string c = ReadHostFile(cnf);
        ASSERT_GE(c.size(), sizeof(tConfig_7381_1));
        c[offsetof(tConfig_7381_1, ValidGabarit)] = 1;
        c[offsetof(tConfig_7381_1, AndGabarit)] = 0;
        c[offsetof(tConfig_7381_1, TrigDepart) + offsetof(tTrig_7381_1, Type)] = 3;
        const int32_t echant = c10usec;
        c.replace(offsetof(tConfig_7381_1, EchantREC), 4, reinterpret_cast<const char*>(&echant), 4);
        tOn_Off_7381_1 voies = {}, gabarit = {};
        for (int v = 0; v < 8; ++v) AJOUT_ONOFF(&voies, v);
        AJOUT_ONOFF(&gabarit, 0);
        c.replace(offsetof(tConfig_7381_1, OnOffPap), sizeof voies, reinterpret_cast<const char*>(&voies), sizeof voies);
        c.replace(offsetof(tConfig_7381_1, OnOffGabarit), sizeof gabarit, reinterpret_cast<const char*>(&gabarit),
                  sizeof gabarit);
        ASSERT_TRUE(WriteHostFile(cnf, c));
    }
    // Every row of the template from `bas` to 65534.
    void Modele(int bas) {
        std::string t;
        for (int i = 0; i < 1000; ++i) t += std::to_string(bas) + ";65534\n";
        ASSERT_TRUE(WriteHostFile(root_ + "/root/vkr7395/conf/GONOGO.csv", t));
    }
    // The main page's record key, until the acquisition runs. A start after a run stopped while
    // it recorded may take the acquisition up again by itself (the power-loss resume): then the
    // main page's key is refused and there is nothing to press.
    void Enregistrer() {
        auto Lancee = [&] { return Etat() != cAcquisTransArret; };
        ASSERT_TRUE(ClickUntil(1170, 35, [&] { return Lancee() || Nombre("type_ihm") == cIHMMode; }))
            << Nombre("type_ihm");
        ASSERT_TRUE(ClickUntil(1060 - 70 - 35, 35, Lancee))
            << Etat();
    }
};

TEST_F(GabaritFinBlocE2E, ABlockInsideTheTemplateIsThrownAwayAndTheFirstOutsideEndsTheAcquisition) {
    ASSERT_NO_FATAL_FAILURE(Semer());
    // Every code inside: each block is thrown away and the acquisition starts again by itself
    // (the same set-up below ends at its first block once the limits exclude the curve).
    ASSERT_NO_FATAL_FAILURE(Modele(1));
    ASSERT_TRUE(DemarrerSim());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_NO_FATAL_FAILURE(Enregistrer());
    // A block thrown away is followed by a relaunch in the same bank, which the status file
    // counts: the stopped state and the new block's first states pass between two writes of the
    // file. A kept block would end the acquisition and count no relaunch.
    const long long lancements = Nombre("lancements_acq");
    ASSERT_GE(lancements, 1);
    EXPECT_TRUE(WaitUntil([&] { return Nombre("lancements_acq") > lancements; }, 180000))
        << "no block was thrown away: state " << Etat() << ", " << Nombre("lancements_acq") << " launches";
    xvfb_.SaveScreen("gabarit_fin_bloc_dedans");
    prog_.Stop();

    // Codes below 65000 leave the template: the first block is kept and the acquisition ends on
    // the memory view of block 1.
    ASSERT_NO_FATAL_FAILURE(Modele(65000));
    ASSERT_TRUE(DemarrerSim());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_NO_FATAL_FAILURE(Enregistrer());
    ASSERT_TRUE(WaitUntil([&] { return Etat() == cAcquisTransArret; }, 60000)) << Etat();
    PageSortie();
    EXPECT_TRUE(WaitUntil([&] { return Nombre("demande_aff_auxil_mem") == 0; }, 120000));
    EXPECT_EQ(Nombre("banque_sort"), 0);
    // The status line gives the kept block's samples per channel: the whole bank, which the full
    // page shows (its count may fall one short of the bank's by rounding).
    long long montre = -1;
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::string t = prog_.Statut()["texte_status"];
            const size_t p = t.find("chant/voie");
            const size_t d = p == std::string::npos ? p : t.rfind("  ", p);
            if (d == std::string::npos) return false;
            montre = std::atoll(t.c_str() + d);
            return std::llabs(montre - Nombre("nombre_ech_acq")) <= 1;
        },
        120000))
        << prog_.Statut()["texte_status"] << " " << Nombre("nombre_ech_acq");
    EXPECT_GT(montre, 1000);
    xvfb_.SaveScreen("gabarit_fin_bloc_dehors");
}

}  // namespace
