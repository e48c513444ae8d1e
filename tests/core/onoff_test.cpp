// Channel sets: tests and changes with out-of-range channels, the 96-channel masks, the toggle
// with its effects, and the sets the graph page draws and saves.
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "core/onoff.h"
#include "core/varconf.h"
#include "display/reticule_papier.h"
#include "display/scroll.h"
#include "platform/calllog.h"
#include "power/services.h"
#include "setup_fixture.h"
#include "storage/services.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"

namespace {

using OnOffTest = SetupTest;

tOn_Off_7381_1 Ens(std::initializer_list<int> voies, char validiteFonction = 0) {
    tOn_Off_7381_1 s = {};
    for (int v : voies) s.A[v / 32] |= 1u << (v % 32);
    s.ValiditeFonction = validiteFonction;
    return s;
}

std::vector<int> Membres(const tOn_Off_7381_1& s) {
    std::vector<int> m;
    for (int ch = 0; ch < 128; ++ch)
        if ((s.A[ch / 32] >> (ch % 32)) & 1u) m.push_back(ch);
    return m;
}

TEST_F(OnOffTest, TestsAndCountsOfASet) {
    struct Cas {
        const char* quoi;
        int obtenu;
        int attendu;
    };
    const tOn_Off_7381_1 s379 = Ens({3, 7, 9});
    Config.OnOffPap.ValiditeFonction = 0;
    const Cas cas[] = {
        {"member of rank 1", RECHERCHE_NUMERO_ONOFF(s379, 1), 7},
        {"rank past the members", RECHERCHE_NUMERO_ONOFF(s379, 3), 0},
        {"logic group ranks last", RECHERCHE_NUMERO_ONOFF(Ens({5, 96, 100}), 1), 96},
        {"empty set: no channel", VERIFIER_SI_ENTREE_ON(Ens({}), 5), 255},
        {"member asked", VERIFIER_SI_ENTREE_ON(s379, 7), 7},
        {"not a member: the lowest", VERIFIER_SI_ENTREE_ON(s379, 5), 3},
        {"channel past 96: the lowest", VERIFIER_SI_ENTREE_ON(Ens({96, 110}), 110), 96},
        {"function channel not counted without functions", NB_ONOFF_TOTAL(Ens({80})), 0},
        {"function channel counted with functions", NB_ONOFF_TOTAL(Ens({1, 80}, 1)), 2},
        {"inputs only", NB_ONOFF_ENTREE(Ens({1, 71, 72, 96})), 2},
        {"function channels off globally", VRAI_NB_ONOFF_TOTAL(Ens({1, 80}, 1)), 1},
        {"logic group answers", TST_B_ONOFF(Ens({96}), 96), 1},
        {"channel 97 never answers", TST_B_ONOFF(Ens({97}), 97), 0},
        {"negative channel", TST_B_ONOFF(Ens({0}), -1), 0},
        {"function channel while functions are off", VRAI_TST_B_ONOFF(Ens({75}), 75), 0},
        {"any bit, even above 96", TST_ONOFF(Ens({127})), 1},
        {"no bit", TST_ONOFF(Ens({})), 0},
    };
    for (const Cas& c : cas) EXPECT_EQ(c.obtenu, c.attendu) << c.quoi;
}

TEST_F(OnOffTest, ChangesIgnoreChannelsOutsideTheSet) {
    tOn_Off_7381_1 s = Ens({1}, 1);
    s.Nb_Voie_logique = 7;
    const tOn_Off_7381_1 avant = s;
    AJOUT_ONOFF(&s, 200);
    AJOUT_ONOFF(&s, 128);
    AJOUT_ONOFF(&s, -1);
    ENLEVE_ONOFF(&s, -33);
    EXPECT_EQ(Membres(s), Membres(avant));
    AJOUT_ONOFF(&s, 127);
    EXPECT_EQ(Membres(s), (std::vector<int>{1, 127}));
    VIDE_ONOFF(&s);
    EXPECT_TRUE(Membres(s).empty());
    EXPECT_EQ(s.ValiditeFonction, 1);   // flags kept
    EXPECT_EQ(s.Nb_Voie_logique, 7);

    int_96 m;
    INIT_96(&m);
    AJOUT_96(&m, 96);
    AJOUT_96(&m, -1);
    EXPECT_EQ(m.A | m.B | m.C, 0u);
    AJOUT_96(&m, 40);
    AJOUT_96(&m, 95);
    EXPECT_EQ(m.B, 1u << 8);
    EXPECT_EQ(m.C, 1u << 31);
    EXPECT_TRUE(TST_96(m, 40));
    EXPECT_FALSE(TST_96(m, 96));
}

TEST_F(OnOffTest, FullAndRepairedSetsKeepOnlyFittedChannels) {
    tOn_Off_7381_1 s = {};
    PLEIN_ONOFF(&s);   // one six-channel board
    EXPECT_EQ(Membres(s), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    tOn_Off_7381_1 r = Ens({0, 5, 6, 71, 72, 95, 96, 97, 127});
    COHER_ONOFF(&r);
    EXPECT_EQ(Membres(r), (std::vector<int>{0, 5, 72, 95, 96}));

    Config.NombreFonctionsActives = 2;
    tOn_Off_7381_1 f = Ens({1, 72, 73, 74, 95});
    ENLEVE_FONCTION_INUTILE(&f);
    EXPECT_EQ(Membres(f), (std::vector<int>{1, 72, 73}));
    Config.OnOffPap.ValiditeFonction = 0;
    ENLEVE_FONC_ONOFF(&f);
    EXPECT_EQ(Membres(f), (std::vector<int>{1}));
}

TEST_F(OnOffTest, ToggleAChannelOfThePaperOrTheScreenSet) {
    Config.OnOffPap = Ens({0});
    Config.OnOffLCD[1] = Ens({});
    Config.NumOnOff = 2;
    ONOFF_M(3, 0);
    EXPECT_EQ(Membres(Config.OnOffPap), (std::vector<int>{0, 3}));
    ONOFF_M(3, 1);
    EXPECT_EQ(Membres(Config.OnOffLCD[1]), (std::vector<int>{3}));
    ONOFF_M(96, 1);   // not a channel that can be toggled
    ONOFF_M(-2, 1);
    EXPECT_EQ(Membres(Config.OnOffLCD[1]), (std::vector<int>{3}));
    EXPECT_EQ(CallCount("INIT_POSITION_ANNOT"), 2);
    EXPECT_EQ(CallCount("RETIC_VEZEZIVO"), 2);
    EXPECT_EQ(CallCount("AFF_COEFFICIENT"), 0);
    ContexteIHM.TypeIHM = cIHMEtalonnage;
    ONOFF_M(4, 1);
    ContexteIHM.TypeIHM = cIHMRien;
    EXPECT_EQ(CallCount("AFF_COEFFICIENT"), 1);

    Config.NumOnOff = 9;   // out of range: the paper set
    EXPECT_EQ(ONOFF_LCD_COURANT(), &Config.OnOffPap);
}

TEST_F(OnOffTest, SetsDrawnAndSavedByTheGraphPage) {
    const tContexteGraphique contexte = ContexteGraphique;
    const tSauveDefBloc bloc = BlocCourant;
    Config.Valid_Epa_1000 = 0;
    Config.NumOnOff = 1;
    Config.NombreFonctionsActives = 2;
    Config.OnOffLCD[0] = Ens({0, 1, 2, 72, 73, 74});
    Config.OnOffPap = Ens({0, 1, 2, 3, 72, 73, 74}, 1);
    BlocCourant.OnOffREC = Ens({1, 2, 72, 73, 74});

    ContexteGraphique.PageGraphique = cPG_Sortie;   // a recording in view
    EXPECT_EQ(Membres(CALCUL_VRAI_ONOFF_LCD()), (std::vector<int>{1, 2, 72, 73}));
    EXPECT_EQ(Membres(CALCUL_SAVONOFF()), (std::vector<int>{1, 2, 72, 73, 74}));
    ContexteGraphique.PageGraphique = cPG_TR;
    EXPECT_EQ(Membres(CALCUL_VRAI_ONOFF_LCD()), (std::vector<int>{0, 1, 2, 72, 73}));
    EXPECT_EQ(Membres(CALCUL_SAVONOFF()), (std::vector<int>{0, 1, 2, 72, 73, 74}));

    // Power analysis: the parameters that are not the logic word, within the analysis set.
    Config.Valid_Epa_1000 = 1;
    Config.C.SavNbParametres = 4;
    const t_ParamEPA sav[4] = {BitValeur[0], BitValeur[1], BitValeur[2], BitValeur[3]};
    for (int p = 0; p < 4; ++p) BitValeur[p].Mot = p == 2 ? 8 : 1;
    Config.OnOffEPA = Ens({0, 2, 3, 10});
    Config.OnOffPap.Nb_Voie_logique = 9;
    ContexteGraphique.PageGraphique = cPG_Sortie;
    ContexteGraphique.TypeGraphe = cGrapheMem;
    EXPECT_EQ(Membres(CALCUL_VRAI_ONOFF_LCD()), (std::vector<int>{0, 3}));
    EXPECT_EQ(Config.OnOffEPA.Nb_Voie_logique, 9);
    EXPECT_EQ(Membres(CALCUL_SAVONOFF()), (std::vector<int>{0, 3}));
    // Live: the inputs of the analysis scope.
    ContexteGraphique.TypeGraphe = cGrapheNormal;
    Config.OnOffEPA_SCOPE = Ens({1, 4});
    EXPECT_EQ(Membres(CALCUL_SAVONOFF()), (std::vector<int>{1, 4}));
    for (int p = 0; p < 4; ++p) BitValeur[p] = sav[p];
    ContexteGraphique = contexte;
    BlocCourant = bloc;
}

}  // namespace
