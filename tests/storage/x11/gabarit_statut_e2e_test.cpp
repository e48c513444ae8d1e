// The go/no-go status line on the running recorder (emulation, private Xvfb, sandbox root): in
// the template mode the graph page's status line shows, in its right half, the go/no-go icon; the
// warning icon joins it when a template channel is not recorded or when no template channel is
// chosen. Each set-up is written into the set-up file and the recorder restarted; the icons are
// found by their colours in the status rectangle the status file gives, never on glyphs.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/onoff.h"
#include "core/type_7381_1.h"
#include "support/memoire_ecran.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"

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

}  // namespace
