// The go/no-go status line on the running recorder (emulation, private Xvfb, sandbox root): in
// the template mode the graph page's status line shows, in its right half, the go/no-go icon; the
// warning icon joins it when a template channel is not recorded or when no template channel is
// chosen. Each set-up is written into the set-up file and the recorder restarted; the icons are
// found by their colours in the status rectangle the status file gives, never on glyphs. The
// template mode chosen on the main page puts the template channels' button in the record set-up
// window; channel 14 chosen in its selection window and "AND" are in the set-up file at once and
// after a kill and a restart.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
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
    ASSERT_TRUE(PresserJusqua(tRetour, -1, [&] { return Cases().empty() && TrouverControle(tEt, -1, &voies, 0); }))
        << Statut();
    // "AND".
    ASSERT_TRUE(PresserJusqua(tEt, -1, [&] { return Octet(offsetof(tConfig_7381_1, AndGabarit)) == 1; }))
        << Statut();
    xvfb_.SaveScreen("gabarit_et");

    // Killed right after the screen showed it, then restarted: both kept.
    kill(prog_.proc().pid, SIGKILL);
    ASSERT_TRUE(prog_.Wait(10000));
    EXPECT_EQ(Gab().A[0], 1u << 14);
    EXPECT_EQ(Octet(offsetof(tConfig_7381_1, AndGabarit)), 1);
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    EXPECT_EQ(Gab().A[0], 1u << 14) << "lost at the restart";
    EXPECT_EQ(Octet(offsetof(tConfig_7381_1, AndGabarit)), 1);
    EXPECT_EQ(Octet(offsetof(tConfig_7381_1, ValidGabarit)), 1);
}

}  // namespace
