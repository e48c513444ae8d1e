// Graph page menus: which keys the column holds in each state, the time-base list and its
// return, and the limits of the oscilloscope trigger panel.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/etat_partage.h"
#include "acquisition/frequence.h"
#include "acquisition/inputs.h"
#include "acquisition/oscillo.h"
#include "core/onoff.h"
#include "core/temps_base.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "display/curseurs.h"
#include "display/curseurs_menu.h"
#include "display/form_graphique.h"
#include "display/memoire_fenetre.h"
#include "display/temps_textes.h"
#include "graphe_fixture.h"
#include "power/epa_tables.h"
#include "settings/reglages_temps.h"
#include "settings/services.h"
#include "storage/services.h"
#include "ui/capture.h"
#include "ui/controles.h"
#include "ui/liste_radio.h"
#include "ui/messages.h"
#include "ui/string_helpers.h"

namespace {

// Fixture that gives a test the F(t) page open at 100 ms/div, with expert mode off and no trace
// running. A test that needs another state writes the globals itself and then rebuilds the column
// or opens a list.
class Menus : public GrapheTest {
 protected:
    // The settings are written after the base set-up and before T_GRAPHIQUE, so the page opens on
    // them and not on whatever the base left.
    void SetUp() override {
        GrapheTest::SetUp();
        Config.ModeVisuLCD = cVisuFt;
        Config.BaseDeTempsScope = c100msec;
        Config.ModeAcqui = 0;
        ConfBase.ModeExpert = 0;
        ConfBase.EtatTracer = cTracer_Arret;
        T_GRAPHIQUE();
    }
    // gtest runs this even when an ASSERT has ended a test halfway, so a trace state set by a test
    // is back to stopped before the base fixture closes down.
    void TearDown() override {
        ConfBase.EtatTracer = cTracer_Arret;
        GrapheTest::TearDown();
    }
    // Rebuilds the key column from the current globals, then collects the press callbacks of its
    // keys. The set merges keys that share a callback, so count() gives 0 or 1, and a size of 0
    // means that the column holds no key at all.
    std::set<void (*)()> Touches() {
        MENU_GRAPHIQUE_GLOBAL();
        std::set<void (*)()> s;
        for (int i = 0; i < TAB_CONTROLE_GRAPHIQUE.CompteurControle; ++i)
            s.insert(TAB_CONTROLE_GRAPHIQUE.Controle[i].Appuie);
        return s;
    }
};

TEST_F(Menus, TheColumnShowsTheKeysOfTheState) {
    struct Cas {
        const char* nom;
        char gele, expert, complet;
        int tracer;
        int code;
        int mode;
        std::set<void (*)()> presentes, absentes;
    };
    // Callbacks of the trigger panel: channel, level up and down, pre-trigger up and down. The 50
    // ms/div row requires all five, while "idle" at 100 ms/div requires the channel key to be
    // absent.
    const std::set<void (*)()> panneau = {CHOIX_VOIE_DECL, MOD_POS_TRIG_TR_INC, MOD_POS_TRIG_TR_DEC,
                                          MOD_POS_PRE_TRIG_TR_INC, MOD_POS_PRE_TRIG_TR_DEC};
    // Both sets are partial: a key named in neither is not checked for that state. A row differs
    // from "idle" by a single setting, so a failure points at that setting.
    const Cas cas[] = {
        {"idle", 0, 0, 0, cTracer_Arret, c100msec, cVisuFt,
         {CREE_FICHIER_BMP, GRAPHIQUE_COMPLET, FORM_BORNE_T, MENU_ONOFF_GRA, MOD_FREEZE, CHANGER_BDT_TR,
          APPEL_AUTO_TRIGGER, FORM_ENTREE},
         {AFF_MENU_TRACER_MEM_DEP, CHOIX_VOIE_DECL, FORM_ANNOT_, CHANGE_VITESSE_PAPIER}},
        {"frozen", 1, 0, 0, cTracer_Arret, c100msec, cVisuFt, {MOD_FREEZE, AFF_MENU_TRACER_MEM_DEP},
         {CHANGER_BDT_TR, APPEL_AUTO_TRIGGER, FORM_ENTREE}},
        {"expert mode", 0, 1, 0, cTracer_Arret, c100msec, cVisuFt, {MOD_FREEZE, CHANGER_BDT_TR},
         {MENU_ONOFF_GRA, APPEL_AUTO_TRIGGER, FORM_ENTREE}},
        {"trace running", 0, 0, 0, cTracer_EnCours, c100msec, cVisuFt,
         {CHANGER_BDT_TR, FORM_ENTREE, FORM_ANNOT_, CHANGE_VITESSE_PAPIER},
         {APPEL_AUTO_TRIGGER, TRIGGER_MIXTE_IHM_DIRECT_NEW}},
        {"trace waiting", 0, 0, 0, cTracer_AttenteDeclenchement, c100msec, cVisuFt,
         {TRIGGER_MIXTE_IHM_DIRECT_NEW, CHANGE_VITESSE_PAPIER}, {FORM_ANNOT_}},
        {"50 ms/div", 0, 0, 0, cTracer_Arret, c50msec, cVisuFt, panneau, {FORM_ENTREE}},
        {"full screen", 0, 0, 1, cTracer_Arret, c100msec, cVisuFt, {}, {MOD_FREEZE, CREE_FICHIER_BMP}},
        {"text page", 0, 0, 0, cTracer_Arret, c100msec, cVisuTexte, {}, {MOD_FREEZE, CREE_FICHIER_BMP}},
        {"spectrum", 0, 0, 0, cTracer_Arret, c100msec, cVisuFFT, {}, {MOD_FREEZE, CREE_FICHIER_BMP}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ContexteGraphique.FreezeEcran = c.gele;
        ConfBase.ModeExpert = c.expert;
        GraphiqueComplet = c.complet;
        ConfBase.EtatTracer = static_cast<tTracer>(c.tracer);
        // The code in use is written directly, without going through the time-base list; this loop
        // leaves Config.BaseDeTempsScope alone, even for the 50 ms/div row.
        Vrai_Base_De_Temps_Scope = c.code;
        Config.ModeVisuLCD = static_cast<tModeVisuLCD>(c.mode);
        // The state has to be complete before this call, because the column is built here; the two
        // loops below only look at the resulting copy.
        const std::set<void (*)()> t = Touches();
        for (auto f : c.presentes) EXPECT_EQ(t.count(f), 1u);
        for (auto f : c.absentes) EXPECT_EQ(t.count(f), 0u);
        // The absent list can speak only for the keys it names. In these three states the size
        // check rules out every other key as well.
        if (c.complet || c.mode == cVisuTexte || c.mode == cVisuFFT) {
            EXPECT_EQ(t.size(), 0u) << "the column is empty";
        }
    }
    // The table ends in spectrum mode, so the display mode is put back by hand; the trace state is
    // left to TearDown.
    GraphiqueComplet = 0;
    ContexteGraphique.FreezeEcran = 0;
    ConfBase.ModeExpert = 0;
    Config.ModeVisuLCD = cVisuFt;
}

TEST_F(Menus, TheTimeBaseListStartsAtTheLowestAllowedCode) {
    struct Cas {
        const char* nom;
        int tracer;
        char emulation;
        // premierCode is the code expected for the first time base. entreePapier is 1 when the
        // paper row stands between Cancel and the time bases, which moves them down by one row.
        int premierCode, entreePapier;
    };
    for (const Cas& c : {Cas{"idle", cTracer_Arret, 0, c100usec, 0}, Cas{"tracing", cTracer_EnCours, 0, c100msec, 1},
                         Cas{"emulation", cTracer_Arret, 1, c20msec, 0}}) {
        SCOPED_TRACE(c.nom);
        ConfBase.EtatTracer = static_cast<tTracer>(c.tracer);
        Emulation = c.emulation;
        Vrai_Base_De_Temps_Scope = c100msec;
        CHANGER_BDT_TR();
        ASSERT_NE(Mess_Radio, nullptr);
        const int papier = c.entreePapier;
        // Cancel, the optional paper row, then the codes from the first one to c1Heure with both
        // ends counted, hence the final + 1. Testing c.tracer as a condition relies on
        // cTracer_Arret being 0. Emulation does not shorten the list.
        EXPECT_EQ(NombreRadio, 1 + papier + (c1Heure - (c.tracer ? c100msec : c100usec) + 1));
        EXPECT_STREQ(Mess_Radio, POS_MESS(&M_Annulation));
        if (papier) { EXPECT_STREQ(Mess_Radio + cLongItemRadio, "Vitesse papier"); }
        // The rows are fixed-width cells in one buffer, so row n starts at n * cLongItemRadio.
        // \xB5 is the one-byte Latin-1 micro sign; the escape ends at the s, which is not a
        // hexadecimal digit.
        EXPECT_STREQ(Mess_Radio + (1 + papier) * cLongItemRadio, c.tracer ? "100ms/div" : "100\xB5s/div");
        // The argument counts time bases, not rows: 1 gives c100msec while tracing, although row 1
        // is then the paper entry. In emulation the first time base keeps its 100 microsecond
        // label, but its code is raised to c20msec.
        EXPECT_EQ(CODE_BDT_LISTE(1), c.premierCode);
        EXPECT_EQ(ProcFINIHM, CHOIX_BDT_RETOUR);
        // Cancel changes nothing.
        const tTemps avant = Config.BaseDeTempsScope;
        // Row 0 is Cancel and -1 matches no row; both must leave the stored time base as it was.
        PositionRadio = 0;
        CHOIX_BDT_RETOUR();
        EXPECT_EQ(Config.BaseDeTempsScope, avant);
        PositionRadio = -1;
        CHOIX_BDT_RETOUR();
        EXPECT_EQ(Config.BaseDeTempsScope, avant);
        // Entry 3 of the time bases.
        PositionRadio = 3 + papier;
        CHOIX_BDT_RETOUR();
        // The third time base is offset 2 from the first code, whether it sits on row 3 or, with
        // the paper entry, on row 4. Emulation raises a lower code to c20msec; the 0 leaves the
        // other cases unchanged.
        const int attendu = std::max<int>(CodeDeListe(c.tracer ? c100msec : c100usec, 2), c.emulation ? c20msec : 0);
        EXPECT_EQ(Config.BaseDeTempsScope, attendu);
    }
    // With a trace, the paper entry makes the chart follow the paper.
    ConfBase.EtatTracer = cTracer_EnCours;
    // The loop ended on the emulation case, so the flag is cleared here. VitRetPapier is then set
    // to 0, so that the 1 found below must come from the choice.
    Emulation = 0;
    Config.VitRetPapier = 0;
    CHANGER_BDT_TR();
    PositionRadio = 1;
    CHOIX_BDT_RETOUR();
    EXPECT_EQ(Config.VitRetPapier, 1);
    EXPECT_EQ(BaseDeTempsExterne, 1);
    ConfBase.EtatTracer = cTracer_Arret;
}

TEST_F(Menus, TheTriggerPanelKeepsItsLimits) {
    // Each change restarts the scope with the new setting (the software path at 50 ms).
    ModeOscilloscope = 1;
    Vrai_Base_De_Temps_Scope = c50msec;
    Config.ValeurTriggerScope = 0;
    Config.PreDeclenchScope = 5;
    // Thirty presses are meant to run into the limit, so the level must stop at 100 and not pass
    // it. The way down covers 200 in as many presses: an integer step under 7 would not reach
    // -100.
    for (int k = 0; k < 30; ++k) MOD_POS_TRIG_TR_INC();
    EXPECT_EQ(Config.ValeurTriggerScope, 100);
    EXPECT_EQ(Vrai_ValeurTriggerScope, 100);
    for (int k = 0; k < 30; ++k) MOD_POS_TRIG_TR_DEC();
    EXPECT_EQ(Config.ValeurTriggerScope, -100);
    EXPECT_EQ(Vrai_ValeurTriggerScope, -100);
    for (int k = 0; k < 30; ++k) MOD_POS_PRE_TRIG_TR_INC();
    EXPECT_EQ(Config.PreDeclenchScope, 10);
    // The setting and the position run in opposite directions: a pre-trigger of 10 gives position
    // 1, not 0, and a pre-trigger of 0 gives cLongueurCyc.
    EXPECT_EQ(PosTriggerScope, 1);
    for (int k = 0; k < 30; ++k) MOD_POS_PRE_TRIG_TR_DEC();
    EXPECT_EQ(Config.PreDeclenchScope, 0);
    EXPECT_EQ(PosTriggerScope, cLongueurCyc);
    EXPECT_EQ(AppelOscilloscope.load(), cOscilloResetTrigger);
    ModeOscilloscope = 0;
    // The reset request left by the panel keys is withdrawn by hand, and the edge keys are then
    // tried with the oscilloscope mode off.
    AppelOscilloscope = cOscilloArret;
    CHOIX_FRONT_DECL_TR_1();
    EXPECT_EQ(Config.FrontTriggerScope, 1);
    CHOIX_FRONT_DECL_TR_0();
    EXPECT_EQ(Config.FrontTriggerScope, 0);
}

// The panel's channel key lists "Annulation" then the instrument's inputs (the FPGA compares
// only those), the trigger channel preselected; a choice is stored, Cancel keeps the channel.
TEST_F(Menus, TheTriggerChannelListHoldsTheInputs) {
    ModeOscilloscope = 1;
    Vrai_Base_De_Temps_Scope = c50msec;
    Config.VoieTriggerScope = 2;
    // Two extra channels are declared so that the count below can show they are left out: the list
    // stays at Cancel plus Entree_Maximum rows.
    NombreVoieFictive = 2;
    CHOIX_VOIE_DECL();
    ASSERT_NE(Mess_Radio, nullptr);
    EXPECT_EQ(NombreRadio, 1 + Entree_Maximum);
    EXPECT_STREQ(Mess_Radio, POS_MESS(&M_Annulation));
    // Cancel takes row 0, so channel n sits on row n + 1: channel 2 is preselected on row 3.
    EXPECT_EQ(PositionRadio, 3);
    EXPECT_EQ(ProcFINIHM, CHOIX_VOIE_DECL_RETOUR);
    PositionRadio = 0;
    CHOIX_VOIE_DECL_RETOUR();
    EXPECT_EQ(Config.VoieTriggerScope, 2);
    CHOIX_VOIE_DECL();
    PositionRadio = Entree_Maximum;   // the last input
    CHOIX_VOIE_DECL_RETOUR();
    EXPECT_EQ(Config.VoieTriggerScope, Entree_Maximum - 1);
    NombreVoieFictive = 0;
    ModeOscilloscope = 0;
    AppelOscilloscope = cOscilloArret;
}

}  // namespace

namespace {

// The XY column: its cursor key names the channel the cursor reads, and Reset clears the pulse
// counts along with the plot.
TEST_F(Menus, TheXyColumnNamesTheCursorChannelAndResetClearsThePulseCounts) {
    Config.ModeVisuLCD = cVisuXY;
    tOn_Off_7381_1* lcd = ONOFF_LCD_COURANT();
    VIDE_ONOFF(lcd);
    // Channels 3 and 5 are shown and X is channel 1, outside that list, so the cases can tell a
    // shown channel from the X channel.
    AJOUT_ONOFF(lcd, 3);
    AJOUT_ONOFF(lcd, 5);
    Config.EntreeX = 1;
    ValiditeCurseur = cCurseur_Avec;
    // Rebuilds the column and returns the label of the key whose callback is MOD_ENTREE_CURSEUR.
    // Without such a key, the fallback text makes the comparison fail with a readable message.
    auto cleCurseur = [&]() -> std::string {
        MENU_GRAPHIQUE_GLOBAL();
        for (int i = 0; i < TAB_CONTROLE_GRAPHIQUE.CompteurControle; ++i)
            if (TAB_CONTROLE_GRAPHIQUE.Controle[i].Appuie == MOD_ENTREE_CURSEUR)
                return TAB_CONTROLE_GRAPHIQUE.Controle[i].Message1;
        return "(no key)";
    };
    auto nom = [](int ch) {
        char n[40];
        CALCUL_NOM_VOIE(n, static_cast<uint8_t>(ch));
        return std::string(n);
    };
    struct Cas {
        int courante, attendue;
    } cas[] = {
        {5, 5},   // a shown channel is kept
        {1, 1},   // the X channel counts as shown
        {9, 1},   // not shown: the first shown one, here the X channel
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.courante);
        Param_Courante = static_cast<uint8_t>(c.courante);
        ParamVoieIHM = static_cast<char>(c.courante);
        // Building the column also corrects Param_Courante, so the label must be asked for before
        // the next check. Starting from 9, the key names channel 1 and Param_Courante becomes 1.
        EXPECT_EQ(cleCurseur(), nom(c.attendue));
        EXPECT_EQ(Param_Courante, c.attendue);
    }
    ValiditeCurseur = cCurseur_Sans;

    // Index 4 is neither a shown channel nor X, so a count of 0 after Reset shows that clearing is
    // not limited to the plotted channels.
    CompteurImpuls[4] = 1234;
    RESET_XY();
    EXPECT_EQ(CompteurImpuls[4], 0u);
    Config.ModeVisuLCD = cVisuFt;
}

}  // namespace

namespace {

// The XY "Channel X" list: on the live page every input and the active function channels; on a
// memory chart the channels the memory shown recorded (an input left out of the recording is not
// offered). Each listed item sets X to its channel.
TEST_F(Menus, TheXChannelListHoldsTheInputsLiveAndTheRecordedSetOnTheMemory) {
    Config.ModeVisuLCD = cVisuXY;
    Config.NombreFonctionsActives = 2;
    Config.EntreeX = 0;
    // The block is saved whole because ouvrir overwrites its recorded set; the copy goes back at
    // the end of the test.
    const tSauveDefBloc bloc = BlocCourant;
    // The memory shown recorded inputs 0, 2 and 5 (the page's redraw after a choice reloads the
    // block: set again before each list).
    auto ouvrir = [] {
        VIDE_ONOFF(&BlocCourant.OnOffREC);
        for (int ch : {0, 2, 5}) AJOUT_ONOFF(&BlocCourant.OnOffREC, ch);
        BlocCourant.OnOffREC.ValiditeFonction = 0;
        MOD_ENTREEX();
    };
    std::vector<int> live;
    // Expected live order: the inputs first, then two function channels numbered from
    // PREMIERE_VOIE_FONCTION, two because NombreFonctionsActives is 2.
    for (int ch = 0; ch < Entree_Maximum; ++ch) live.push_back(ch);
    live.push_back(PREMIERE_VOIE_FONCTION);
    live.push_back(PREMIERE_VOIE_FONCTION + 1);
    struct Cas {
        const char* nom;
        char type;
        std::vector<int> voies;
    } cas[] = {{"live", cGrapheNormal, live}, {"memory", cGrapheMem, {0, 2, 5}}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ContexteGraphique.TypeGraphe = c.type;
        ouvrir();
        ASSERT_NE(Mess_Radio, nullptr);
        // Fatal on purpose of the loop below, which reads one row per expected channel and would
        // run past a shorter list.
        ASSERT_EQ(NombreRadio, 1 + static_cast<int>(c.voies.size()));
        for (size_t i = 0; i < c.voies.size(); ++i) {
            char nom[64] = {};
            CALCUL_NOMVOIE_TOT(nom, c.voies[i]);
            ELIM_BLANC_TOTAL(nom);
            EXPECT_STREQ(Mess_Radio + (i + 1) * cLongItemRadio, nom) << i;
            // The list is opened again so that the choice acts on a fresh recorded set. On the
            // memory chart row 3 must give channel 5; taking the row number minus one would give
            // 2.
            ouvrir();
            PositionRadio = static_cast<int>(i + 1);
            M_ENTREEX_RETOUR();
            EXPECT_EQ(Config.EntreeX, c.voies[i]) << i;
        }
    }
    BlocCourant = bloc;
    Config.NombreFonctionsActives = 0;
    Config.EntreeX = 0;
    ContexteGraphique.TypeGraphe = cGrapheNormal;
    Config.ModeVisuLCD = cVisuFt;
}

TEST_F(Menus, TheMemoryViewMenuFollowsTheSourceAndTheCustomerCopy) {
    struct Cas {
        const char* nom;
        char fichier, dov;
        std::set<void (*)()> presentes, absentes;
    };
    // The two source flags are tried one at a time: each brings its own key, and the key of the
    // other must stay away.
    const Cas cas[] = {
        {"memory", 0, 0, {FORM_BLOC_FICHIER, CREE_FICHIER_BMP, AFF_MENU_TRACER_MEM_DEP, FORM_BORNE_T, MENU_ONOFF_GRA},
         {RECUP_CONFIG_REC, COPIE_FICHIER_DOV_DIDO}},
        {"recording", 1, 0, {FORM_BLOC_FICHIER, RECUP_CONFIG_REC}, {COPIE_FICHIER_DOV_DIDO}},
        {"customer copy", 0, 1, {FORM_BLOC_FICHIER, COPIE_FICHIER_DOV_DIDO}, {RECUP_CONFIG_REC}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ModeRecuperationFichierREC = c.fichier;
        DOV_Dido = c.dov;
        Valid_Bloc = 1;
        ContexteGraphique.PageGraphique = cPG_Sortie;
        ContexteGraphique.TypeGraphe = cGrapheMem;
        const std::set<void (*)()> t = Touches();
        for (auto f : c.presentes) EXPECT_EQ(t.count(f), 1u);
        for (auto f : c.absentes) EXPECT_EQ(t.count(f), 0u);
        for (int i = 0; i < TAB_CONTROLE_GRAPHIQUE.CompteurControle; ++i) {
            const auto& k = TAB_CONTROLE_GRAPHIQUE.Controle[i];
            // The position is checked only when the key is found; its presence is already required
            // by the "customer copy" row. The sum reaching MaxEcranY means that one key gap is
            // left below it.
            if (k.Appuie == COPIE_FICHIER_DOV_DIDO) {
                EXPECT_EQ(k.Rect.Y + k.Rect.H + InterTouche, MaxEcranY) << "the copy is the column's last row";
            }
        }
    }
    ModeRecuperationFichierREC = 0;
    DOV_Dido = 0;
    ContexteGraphique.PageGraphique = cPG_TR;
    ContexteGraphique.TypeGraphe = cGrapheNormal;
}

}  // namespace
