// The tabs of the display-settings form: every step kept within its setting's range, the view
// switch, the colour inversion, the time offset typed on the keypad, the bands of the chart
// and the FFT settings, each change rebuilding the form on its tab.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "acquisition/flux_rapide.h"
#include "app/coherence.h"
#include "core/onoff.h"
#include "display/form_graphique.h"
#include "graphe_fixture.h"
#include "power/epa_tables.h"
#include "ui/capture.h"
#include "ui/contexte_graphique.h"
#include "ui/controles.h"
#include "ui/liste_radio.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/pave_num.h"
#include "ui/texte.h"

namespace {

// Calls the form's callbacks directly in place of key presses and checks what they leave in
// Config, ConfBase and the control table. A typical test sets the settings, builds the form with
// Ouvrir, steps or toggles through a callback, then reads the setting back and looks in
// TAB_CONTROLE for what the rebuilt form offers. The callbacks take no arguments: the tab, the
// step direction, the list position and the typed text reach them through globals, so these must
// be set before the call. Because those globals and the settings outlive a call, tests rewrite the
// start value before each case.
class FormOnglets : public GrapheTest {
 protected:
    // The base set-up runs first because it restores the factory configuration and clears the
    // window state; the view mode written before it could be lost. T_GRAPHIQUE comes last so that
    // the page opens with the view mode and tab already chosen.
    void SetUp() override {
        GrapheTest::SetUp();
        This_Form = nullptr;
        FormCourante = nullptr;
        OngletCourant = 0;
        ConfBase.FormBorne = {0, 0, 0, {0}};
        Config.ModeVisuLCD = cVisuFt;
        T_GRAPHIQUE();
    }
    // The form's globals are cleared before the base class releases the screen, so that no open
    // window or end procedure from one test is carried into the next.
    void TearDown() override {
        This_Form = nullptr;
        ValiditeFenetreGlobal = 0;
        ProcFINIHM = nullptr;
        GrapheTest::TearDown();
    }
    // FORM_BORNE has no parameter: the tab to build is taken from OngletCourant, which must
    // therefore be written first.
    static void Ouvrir(int onglet) {
        OngletCourant = static_cast<char>(onglet);
        FORM_BORNE();
    }
    // Steps a control's callback with the up (+1) or down (-1) half.
    static void Pas(void (*f)(), int sens) {
        // The direction stays in VariableIncDec after the call, so a callback called again on its
        // own repeats the last direction. The signed cast keeps -1 negative where plain char is
        // unsigned.
        VariableIncDec = static_cast<signed char>(sens);
        f();
    }
    // Finds a control by the callback it runs when pressed and gives the first match, or nullptr
    // when the form as last built has none. Tests use nullptr to mean that the setting is not
    // offered. The result points into the live table, so look the control up again after a
    // rebuild. A control shown without a callback cannot be found this way.
    static const tControle* Controle(void (*f)()) {
        for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
            if (TAB_CONTROLE.Controle[i].Appuie == f) return &TAB_CONTROLE.Controle[i];
        return nullptr;
    }
    // Only the channels in the list: the saved set is the paper set.
    static void Voies(std::initializer_list<int> voies) {
        // Both sets are emptied before the additions, otherwise the factory channels would stay
        // beside the requested ones. They receive the same list, so a test can use this helper
        // with power analysis on or off.
        Config.NumOnOff = 0;
        ContexteGraphique.PageGraphique = cPG_TR;
        VIDE_ONOFF(&Config.OnOffPap);
        VIDE_ONOFF(&Config.OnOffEPA_SCOPE);
        for (int v : voies) {
            AJOUT_ONOFF(&Config.OnOffPap, v);
            AJOUT_ONOFF(&Config.OnOffEPA_SCOPE, v);
        }
    }
};

// ---- General tab ----

TEST_F(FormOnglets, GeneralStepsAndTogglesStayInRange) {
    Ouvrir(cOngletGeneral);
    struct Cas {
        int depart, sens, attendu;
    } const polices[] = {{10, -1, 10}, {30, +1, 30}, {15, +1, 16}, {15, -1, 14}, {3, +1, 10}, {40, -1, 30}};
    // The range is 10 to 30 and the limit applies after the step. Inside it, 15 becomes 16 or 14;
    // at its ends 10 and 30 do not move. A stored value already outside is brought to the nearest
    // end: 3 with +1 gives 10, not 4, and 40 with -1 gives 30, not 39.
    for (const Cas& k : polices) {
        SCOPED_TRACE(k.depart);
        ConfBase.PoliceNomReticule = static_cast<char>(k.depart);
        Pas(MOD_CHOIX_POLICE_NOM, k.sens);
        EXPECT_EQ(ConfBase.PoliceNomReticule, k.attendu);
    }
    // Scale labels off also drop the names with them; the names need the labels on.
    Config.BorneLCD = 1;
    Config.BorneNameLCD = 1;
    MODIF_POS_BORNE();
    EXPECT_EQ(Config.BorneLCD, 0);
    EXPECT_EQ(Config.BorneNameLCD, 0);
    // The callback has already rebuilt the form, so the control for the names is gone without a
    // new call to Ouvrir. Turning the labels back on below brings it back.
    EXPECT_EQ(Controle(MODIF_POS_NOM_BORNE), nullptr);
    MODIF_POS_BORNE();
    EXPECT_NE(Controle(MODIF_POS_NOM_BORNE), nullptr);
    EXPECT_EQ(OngletCourant, cOngletGeneral);
    EXPECT_EQ(ValiditeFenetreGlobal, 1);
}

// Unlike the steps, which keep the form open, this switch closes it. The form has to be opened
// again before its controls can be checked, and it is then built for the XY view, with three tabs
// and a different choice of controls.
TEST_F(FormOnglets, SwitchingToXYClosesTheFormAndRebuildsThePageInXY) {
    ContexteGraphique.PageGraphique = cPG_TR;
    Ouvrir(cOngletGeneral);
    ASSERT_NE(Controle(CHANGE_GRAPHE_XY), nullptr);
    CHANGE_GRAPHE_XY();
    EXPECT_EQ(Config.ModeVisuLCD, cVisuXY);
    EXPECT_EQ(ValiditeFenetreGlobal, 0);
    EXPECT_EQ(This_Form, nullptr);
    Ouvrir(cOngletGeneral);
    EXPECT_EQ(NombreOnglet, 3);
    EXPECT_NE(Controle(CHANGE_DOTVECTEUR_1), nullptr);
    EXPECT_EQ(Controle(MODIF_VALID_CALCUL), nullptr);
}

TEST_F(FormOnglets, InvertingColoursTwiceRestoresThemWithoutTransparency) {
    // The two arrays run in parallel: entry l of the second is the number of colours at entry l of
    // the first. A size larger than its list would make the fill below write over neighbouring
    // settings.
    int32_t* listes[] = {Config.CouleurVoieLogique, &Config.CoulLogErreur, Config.CouleurVoie, &Config.CoulCurseur,
                         &Config.CoulReticule, &Config.CoulFondLCD, Config.CouleurParam};
    const int tailles[] = {32, 1, 96, 1, 1, 1, 61};
    int n = 0;
    for (int l = 0; l < 7; ++l)
        for (int i = 0; i < tailles[l]; ++i) listes[l][i] = static_cast<int32_t>(0x5A000000u | (0x10203u * ++n));
    // The 190 values are all different, so a colour swapped with another is noticed. The largest,
    // 0x10203 x 190 = 12,549,690, still fits in 24 bits and leaves the 0x5A top byte intact.
    ASSERT_EQ(n, 32 + 1 + 96 + 3 + 61);
    Ouvrir(cOngletCouleur);
    APPEL_INVERSE_COULEUR();
    // The background is the 132nd value filled: 32 + 1 + 96 colours, then the cursor, the grid and
    // itself. Its low 24 bits, 0x85098C, become 0x7AF673, and the top byte becomes 0.
    EXPECT_EQ(static_cast<uint32_t>(Config.CoulFondLCD), ~(0x5A000000u | 0x10203u * 132) & 0xFFFFFFu);
    // The second inversion restores the 24 colour bits but not the top byte. The first colour goes
    // from 0x5A010203 to 0x00FEFDFC and then to 0x00010203, which is why the expected values below
    // carry no 0x5A.
    APPEL_INVERSE_COULEUR();
    n = 0;
    for (int l = 0; l < 7; ++l)
        for (int i = 0; i < tailles[l]; ++i)
            EXPECT_EQ(static_cast<uint32_t>(listes[l][i]), (0x10203u * ++n) & 0xFFFFFFu) << "list " << l << " #" << i;
}

TEST_F(FormOnglets, TheWallpaperButtonIsFadedAndInertWhileAnAcquisitionRuns) {
    ConfBase.ReticulePNG = 1;
    Ouvrir(cOngletCouleur);
    EXPECT_NE(Controle(CHOIX_RETICULE_PNG), nullptr);
    EXPECT_NE(Controle(CREE_FICHIER_FONDECRAN), nullptr);
    EXPECT_NE(Controle(MOD_COULEUR_FondLCD), nullptr);
    EXPECT_NE(Controle(MOD_COULEUR_RETICULE), nullptr);
    EXPECT_NE(Controle(MOD_COULEUR_CURSEUR), nullptr);

    // The acquisition state is looked at while the form is being built, so the form is opened
    // again after the change. Relaxed order is enough here because the store and the rebuild run
    // in the same thread.
    __atomic_store_n(&ConfBase.AcquisTrans, cAcqTransAttenteDecl, __ATOMIC_RELAXED);
    Ouvrir(cOngletCouleur);
    EXPECT_EQ(Controle(CHOIX_RETICULE_PNG), nullptr);
    EXPECT_EQ(Controle(CREE_FICHIER_FONDECRAN), nullptr);
    bool fane = false;
    // The inert button has lost its callback, so Controle cannot find it. It is recognised instead
    // as a displayed button with no callback and a colour whose top byte is 150.
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
        const tControle& b = TAB_CONTROLE.Controle[i];
        if (b.type == cControleBouton && b.ValiditeAffichage == 1 && b.Appuie == nullptr &&
            (b.Rect.Couleur >> 24) == 150)
            fane = true;
    }
    EXPECT_TRUE(fane);
    // ConfBase is global, so the stopped state is put back for the code that runs after this test.
    __atomic_store_n(&ConfBase.AcquisTrans, cAcquisTransArret, __ATOMIC_RELAXED);
}

// ---- Option tab ----

TEST_F(FormOnglets, ReferenceLookStepsClampAt1To9And1To32) {
    // Each row carries both the callback and the address of the setting it changes, which lets one
    // loop check two settings with different upper limits, 9 and 32.
    struct Cas {
        void (*f)();
        char* v;
        int depart, sens, attendu;
    } const cas[] = {
        {MODIF_COUL_REF, &Config.OpaqueReference, 9, +1, 9},   {MODIF_COUL_REF, &Config.OpaqueReference, 1, -1, 1},
        {MODIF_COUL_REF, &Config.OpaqueReference, 5, +1, 6},   {MODIF_EPAISS_REF, &Config.EpaisseurReference, 32, +1, 32},
        {MODIF_EPAISS_REF, &Config.EpaisseurReference, 1, -1, 1}, {MODIF_EPAISS_REF, &Config.EpaisseurReference, 7, -1, 6},
    };
    Ouvrir(cOngletOption);
    // The start value is written after the form was opened, so the callback has to step from the
    // setting itself and not from a value remembered when the form was built.
    for (const Cas& k : cas) {
        *k.v = static_cast<char>(k.depart);
        Pas(k.f, k.sens);
        EXPECT_EQ(*k.v, k.attendu) << k.depart << " " << k.sens;
    }
}

// The keypad text is in milliseconds while DecalageRef holds microseconds: 1.5 typed is stored as
// 1500, and -2 as -2000. With no digit typed, the earlier 700 must survive validation and not turn
// into 0.
TEST_F(FormOnglets, TheTimeOffsetIsTypedInMillisecondsAndKeptWhenNothingWasTyped) {
    Ouvrir(cOngletOption);
    struct Cas {
        const char* nom;
        const char* tape;   // nullptr: validated without any key
        float avant, apres;
    } const cas[] = {
        {"1.5 ms", " 1.5", 0, 1500},
        {"negative", "-2", 0, -2000},
        {"nothing typed", nullptr, 700, 700},
        {"the sign alone", "-", 700, 700},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        ConfBase.DecalageRef = k.avant;
        CHANGE_DECALAGE_REF();
        EXPECT_EQ(MaxDigit, 6);
        // Stands in for the key presses. The first character is the sign place, a space or a
        // minus, and Digit_Resul_Num is the index of the last character: 3 for " 1.5" but 0 for a
        // lone minus, which therefore counts as nothing typed. With nullptr the keypad state stays
        // as the opening call left it.
        if (k.tape != nullptr) {
            std::snprintf(M_Resul_Num, sizeof M_Resul_Num, "%s", k.tape);
            Digit_Resul_Num = static_cast<uint8_t>(std::strlen(k.tape) - 1);
        }
        VALID_DECALAGE_REF();
        EXPECT_FLOAT_EQ(ConfBase.DecalageRef, k.apres);
    }
    struct Texte {
        float us;
        const char* attendu;
    } const textes[] = {{1500, "1.5 ms"}, {0, "0 ms"}, {-250, "-0.25 ms"}, {12000, "12 ms"}};
    // The reverse conversion, from microseconds to text, drops useless decimals: 12000 is shown as
    // "12 ms" and -250 as "-0.25 ms".
    for (const Texte& t : textes) {
        char s[24];
        TEXTE_DECALAGE_REF(s, t.us);
        EXPECT_STREQ(s, t.attendu);
    }
}

TEST_F(FormOnglets, TheReferenceSectionNeedsAShownReferenceOfAFileRecordingOnTheChart) {
    ModeFichierRef = 1;
    AffReference = 1;
    Config.ModeFichier = 1;
    Config.Valid_Epa_1000 = 0;
    Config.ModeVisuLCD = cVisuFt;
    EXPECT_TRUE(AVEC_SECTION_REFERENCE());
    Ouvrir(cOngletOption);
    EXPECT_NE(Controle(CHANGE_DECALAGE_REF), nullptr);
    struct Cas {
        const char* nom;
        char* champ;
        char valeur;
    } const cas[] = {{"no reference file", &ModeFichierRef, 0},
                     {"reference hidden", &AffReference, 0},
                     {"memory recording", &Config.ModeFichier, 0},
                     {"power analysis", &Config.Valid_Epa_1000, 1}};
    // All the conditions hold before the loop. Each case breaks one and then puts it back, so a
    // false result can be traced to that condition alone.
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        const char sav = *k.champ;
        *k.champ = k.valeur;
        EXPECT_FALSE(AVEC_SECTION_REFERENCE());
        *k.champ = sav;
    }
    // The view mode is not a char, so it cannot go through the char pointers of the table and is
    // checked separately.
    Config.ModeVisuLCD = cVisuXY;
    EXPECT_FALSE(AVEC_SECTION_REFERENCE());
    Config.ModeVisuLCD = cVisuFt;
    ModeFichierRef = 0;
    AffReference = 0;
}

// ---- Screen tab ----

TEST_F(FormOnglets, TheBandCountStaysWithinTheSavedChannels) {
    // Two saved channels allow two bands at most. Starting from one band, the steps below are
    // refused downwards, accepted once upwards, then refused again.
    Voies({0, 1});
    Config.ReticEcran.NombreDEcran = 1;
    Ouvrir(cOngletEcran);
    Pas(MOD_NOMBRE_ECRAN_, -1);
    EXPECT_EQ(Config.ReticEcran.NombreDEcran, 1);
    Pas(MOD_NOMBRE_ECRAN_, +1);
    EXPECT_EQ(Config.ReticEcran.NombreDEcran, 2);
    // Two bands: each channel in its own band, the second starting below the first.
    EXPECT_NE(Config.ReticEcran.VoieSpecEcran[0], Config.ReticEcran.VoieSpecEcran[1]);
    // Positions grow downwards: PosEcranMin is the top of a band and PosEcranMax its bottom.
    // Equality is allowed, so bands may touch but not overlap.
    EXPECT_LE(Config.ReticEcran.PosEcranMax[0], Config.ReticEcran.PosEcranMin[1]);
    Pas(MOD_NOMBRE_ECRAN_, +1);
    EXPECT_EQ(Config.ReticEcran.NombreDEcran, 2);
    EXPECT_EQ(OngletCourant, cOngletEcran);
    EXPECT_EQ(ValiditeFenetreGlobal, 1);
}

TEST_F(FormOnglets, BandLimitsAndTheLogicStripStayInTheirRanges) {
    Voies({0, 1, 2, 96});
    Config.ReticEcran.NombreDEcran = 3;
    // Deliberately out of range: opening the tab has to bring the selected band back within the
    // three that exist, before any step uses it as an index.
    NumeroEcran = 50;
    Ouvrir(cOngletEcran);
    EXPECT_EQ(NumeroEcran, 3) << "brought within the bands";
    // Gives the bands known limits with a gap of 30 between them: 30 to 1000, 1030 to 2000 and
    // 2030 to 3000.
    for (int b = 0; b < 3; ++b) {
        Config.ReticEcran.PosEcranMin[b] = static_cast<uint16_t>(1000 * b + 30);
        Config.ReticEcran.PosEcranMax[b] = static_cast<uint16_t>(1000 * b + 1000);
    }
    // The band number counts from 1 while the arrays count from 0, so band 1 is entry 0.
    NumeroEcran = 1;
    // The up key moves the top towards 0, so the stored 30 decreases to the limit 0 while the
    // bottom stays at 1000.
    Pas(MOD_POSITION_HAUT_ECRAN, +1);
    EXPECT_EQ(Config.ReticEcran.PosEcranMin[0], 0);
    EXPECT_EQ(Config.ReticEcran.PosEcranMax[0], 1000);
    // The bottom of the first band moved below the second's top is pulled back to it.
    VariableIncDec = -1;
    for (int i = 0; i < 3; ++i) MOD_POSITION_BAS_ECRAN();
    EXPECT_EQ(Config.ReticEcran.PosEcranMax[0], Config.ReticEcran.PosEcranMin[1]) << "record repaired";
    // The logic strip: total / 100 per step, times the repeat count, within [minimum, total].
    const int total = HautReticPapierTotalmm;
    // The step is an integer division by 100. A total under 100 would give a step of 0, and the
    // cases below would no longer show any movement.
    ASSERT_GT(total, 100);
    EXPECT_NE(Controle(MOD_HAUTEUR_VL), nullptr);
    struct Cas {
        int depart, sens, repetition, attendu;
    } const cas[] = {
        {total / 2, +1, 1, total / 2 + total / 100},
        {total / 2, -1, 3, total / 2 - 3 * (total / 100)},
        {total - 1, +1, 5, total},
        {MinHautVoieLogique, -1, 1, MinHautVoieLogique},
    };
    // The repeat count multiplies the step before the limits apply: from total - 1, five steps up
    // would pass the total, so the result is the total itself. At the minimum, a step down changes
    // nothing.
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.depart);
        Config.HautVoieLogique = static_cast<uint16_t>(k.depart);
        ContexteIHM.Cpte_Repeat = static_cast<short>(k.repetition);
        Pas(MOD_HAUTEUR_VL, k.sens);
        EXPECT_EQ(Config.HautVoieLogique, k.attendu);
    }
    ContexteIHM.Cpte_Repeat = 1;
}

TEST_F(FormOnglets, DivisionsAreChosenFromTheirListAndAnOutOfRangeCountShowsWithin0To20) {
    Voies({0, 1});
    Config.ReticEcran.NombreDEcran = 1;
    NumeroEcran = 1;
    // A stored count above the limit is shown as 20, but opening the form or the list does not
    // rewrite it: 40 remains until an entry is chosen.
    Config.ReticEcran.NombreDivision[0] = 40;
    Ouvrir(cOngletEcran);
    const tControle* b = Controle(MOD_NOMBREDIVISION);
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->Message1, "20");
    MOD_NOMBREDIVISION();
    // The list has a leading entry that changes nothing, then the 21 counts from 0 to 20. Position
    // p therefore means p - 1 divisions, and the 40 shown as 20 is preselected at position 21.
    EXPECT_EQ(NombreRadio, 22);
    EXPECT_EQ(PositionRadio, 21);
    struct Cas {
        int choix, attendu;
    } const cas[] = {{0, 40}, {1, 0}, {6, 5}, {21, 20}, {-1, 40}};
    // The position is written by hand in place of a press on the list. Position 6 stores 5 and
    // position 21 stores 20, while position 0 and -1, no choice, both keep the 40.
    for (const Cas& k : cas) {
        Config.ReticEcran.NombreDivision[0] = 40;
        MOD_NOMBREDIVISION();
        PositionRadio = k.choix;
        RETOUR_NOMBREDIVISION();
        EXPECT_EQ(Config.ReticEcran.NombreDivision[0], k.attendu) << k.choix;
        EXPECT_EQ(ValiditeFenetreGlobal, 1);
    }
}

TEST_F(FormOnglets, PowerAnalysisSixChannelsInTwoBandsAlternate) {
    // Must be set before the form is opened: power analysis keeps its bands in a separate record,
    // ConfReticEPA, and the same step callback then has to change that one.
    Config.Valid_Epa_1000 = 1;
    Voies({0, 1, 2, 3, 4, 5});
    Config.C.ConfReticEPA.NombreDEcran = 1;
    Ouvrir(cOngletEcran);
    Pas(MOD_NOMBRE_ECRAN_, +1);
    EXPECT_EQ(Config.C.ConfReticEPA.NombreDEcran, 2);
    // Band numbers in VoieSpecEcran count from 1. With six channels in two bands, channels 0, 2
    // and 4 go to band 1 and channels 1, 3 and 5 to band 2.
    const char attendu[6] = {1, 2, 1, 2, 1, 2};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(Config.C.ConfReticEPA.VoieSpecEcran[c], attendu[c]) << c;
    Config.Valid_Epa_1000 = 0;
}

// Every language: no two controls of the screen tab overlap, each stays inside the form, and the
// label written left of each step control has its room free of other controls (the band number's
// keys once covered the "Top" label beside them).
TEST_F(FormOnglets, ScreenTabLabelsAndKeysKeepClearOfEachOtherInEveryLanguage) {
    Voies({0, 1, 2, 96});
    Config.ReticEcran.NombreDEcran = 3;
    Config.ModeAcqui = 0;
    NumeroEcran = 2;
    const char sauve = ConfBase.Langue;
    // Pairs a control with the message written to its left. The labels are not looked up in the
    // control table, so their place has to be worked out from the control and the text.
    struct Libelle {
        void (*f)();
        const tMessage* m;
    } const libelles[] = {{MOD_NUMERO_ECRAN, &M_NumeroEcran},
                          {MOD_POSITION_HAUT_ECRAN, &M_MARGE_Haut},
                          {MOD_POSITION_BAS_ECRAN, &M_MARGE_Bas},
                          {MOD_NOMBREDIVISION, &M_NombreDivision},
                          {MOD_HAUTEUR_VL, &M_HauteurVL}};
    // Tells whether two rectangles share some area. The comparisons are strict, so touching edges
    // do not count: a box from 0 to 10 and another starting at 10 are clear of each other. The
    // second one is passed as plain numbers so that callers can enlarge it or describe a label.
    auto croise = [](const tRectangle& a, int x, int y, int l, int h) {
        return a.X < x + l && x < a.X + a.L && a.Y < y + h && y < a.Y + a.H;
    };
    for (int langue = 0; langue < cNbLangue; ++langue) {
        SCOPED_TRACE(langue);
        ConfBase.Langue = static_cast<char>(langue);
        // The message tables are prepared again after the language change and before the form is
        // opened, so that both the layout and the widths measured below use the new texts.
        INIT_GLOBAL_UTF_8();
        Ouvrir(cOngletEcran);
        const tRectangle& f = FenetreGlobal;
        const int n = TAB_CONTROLE.CompteurControle;
        for (int i = 0; i < n; ++i) {
            const tRectangle& a = TAB_CONTROLE.Controle[i].Rect;
            if (TAB_CONTROLE.Controle[i].ValiditeAffichage != 1) continue;
            EXPECT_TRUE(a.X >= f.X && a.X + a.L <= f.X + f.L && a.Y >= f.Y && a.Y + a.H <= f.Y + f.H) << i;
            // Starting after i compares each pair once and keeps a control from being compared
            // with itself.
            for (int j = i + 1; j < n; ++j) {
                if (TAB_CONTROLE.Controle[j].ValiditeAffichage != 1) continue;
                EXPECT_FALSE(croise(a, TAB_CONTROLE.Controle[j].Rect.X, TAB_CONTROLE.Controle[j].Rect.Y,
                                    TAB_CONTROLE.Controle[j].Rect.L, TAB_CONTROLE.Controle[j].Rect.H))
                    << i << " and " << j;
            }
        }
        // A step control's keys are pressed in quick succession: a quarter line of gap keeps them
        // apart from every other control (the band's top and bottom once touched each other).
        for (void (*pas)() : {MOD_NUMERO_ECRAN, MOD_POSITION_HAUT_ECRAN, MOD_POSITION_BAS_ECRAN, MOD_HAUTEUR_VL}) {
            const tControle* c = Controle(pas);
            ASSERT_NE(c, nullptr);
            const int g = HauteurCarac / 4;
            for (int i = 0; i < n; ++i) {
                const tControle& o = TAB_CONTROLE.Controle[i];
                if (&o == c || o.ValiditeAffichage != 1) continue;
                // The step control's box is widened by g on all four sides, hence the 2 x g on its
                // width and height. Any displayed control meeting the wider box is closer than the
                // gap allows.
                EXPECT_FALSE(croise(o.Rect, c->Rect.X - g, c->Rect.Y - g, c->Rect.L + 2 * g, c->Rect.H + 2 * g))
                    << "step " << c->Message2 << " and control " << i << " \"" << o.Message1 << o.Message2 << "\"";
            }
        }
        for (const Libelle& k : libelles) {
            const tControle* c = Controle(k.f);
            ASSERT_NE(c, nullptr);
            // The label's room is the text width plus one blank, and it ends at the left edge of
            // the control. Its start must not fall left of the form, and no other displayed
            // control may enter it.
            const int l = LongMessX(POS_MESS(k.m)) + LongBlanc;
            const int x = c->Rect.X - l;
            EXPECT_GE(x, f.X) << POS_MESS(k.m);
            for (int i = 0; i < n; ++i) {
                if (&TAB_CONTROLE.Controle[i] == c || TAB_CONTROLE.Controle[i].ValiditeAffichage != 1) continue;
                EXPECT_FALSE(croise(TAB_CONTROLE.Controle[i].Rect, x, c->Rect.Y, l, c->Rect.H))
                    << "\"" << POS_MESS(k.m) << "\" covered by control " << i << " \"" << TAB_CONTROLE.Controle[i].Message1
                    << TAB_CONTROLE.Controle[i].Message2 << "\"";
            }
        }
    }
    // The language and the message tables go back together; restoring the language alone would
    // leave the texts of the last one tried.
    ConfBase.Langue = sauve;
    INIT_GLOBAL_UTF_8();
}

// ---- FFT tab ----

TEST_F(FormOnglets, FftStepsStayInRangeAndReopenTheFftTab) {
    Config.ValiditeFFT = 1;
    Ouvrir(cOngletFFT);
    struct Cas {
        const char* nom;
        void (*f)();
        int sens, depart, attendu;
        int (*lire)();
        void (*ecrire)(int);
    } const cas[] = {
        {"opacity top", MODIF_OPACITE_FFT, +1, 250, 255, [] { return int{Config.OpaciteFFT}; },
         [](int v) { Config.OpaciteFFT = static_cast<uint8_t>(v); }},
        {"opacity floor", MODIF_OPACITE_FFT, -1, 105, 100, [] { return int{Config.OpaciteFFT}; },
         [](int v) { Config.OpaciteFFT = static_cast<uint8_t>(v); }},
        {"opacity step", MODIF_OPACITE_FFT, -1, 200, 190, [] { return int{Config.OpaciteFFT}; },
         [](int v) { Config.OpaciteFFT = static_cast<uint8_t>(v); }},
        {"points top", MODIF_NB_ECHANTFFT, +1, 6, 6, [] { return int{Config.NombreEchantillonFFT}; },
         [](int v) { Config.NombreEchantillonFFT = static_cast<char>(v); }},
        {"points bottom", MODIF_NB_ECHANTFFT, -1, 0, 0, [] { return int{Config.NombreEchantillonFFT}; },
         [](int v) { Config.NombreEchantillonFFT = static_cast<char>(v); }},
        {"divisions top", MODIF_NB_RETCULEFFT, +1, 10, 10, [] { return int{Config.NombreDivisionFFT}; },
         [](int v) { Config.NombreDivisionFFT = static_cast<char>(v); }},
        {"divisions bottom", MODIF_NB_RETCULEFFT, -1, 2, 2, [] { return int{Config.NombreDivisionFFT}; },
         [](int v) { Config.NombreDivisionFFT = static_cast<char>(v); }},
    };
    // The settings have different types, so each case reads and writes its own through small
    // functions that work in int. Opacity moves by 10 within 100 to 255: 250 up stops at 255, 105
    // down stops at 100, and 200 down gives 190. An 8-bit field cannot hold 260, so the limit has
    // to apply before the value is stored.
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        k.ecrire(k.depart);
        // Another tab and a non-zero clock flag are set on purpose. The checks after the step then
        // prove that the callback itself selected the FFT tab and cleared the flag, even when the
        // setting was already at its limit.
        OngletCourant = cOngletGeneral;
        HorlogeFFT_Rapide.store(1);
        ClearCalls();
        Pas(k.f, k.sens);
        EXPECT_EQ(k.lire(), k.attendu);
        EXPECT_EQ(OngletCourant, cOngletFFT);
        EXPECT_EQ(HorlogeFFT_Rapide.load(), 0);
        EXPECT_EQ(ValiditeFenetreGlobal, 1);
    }
}

// In every language the opacity keys end inside the form and each window's label keeps half a
// height clear of the next window's box.
TEST_F(FormOnglets, TheFftTabKeepsItsKeysInsideTheFormAndItsWindowLabelsApart) {
    Config.ValiditeFFT = 1;
    const char langue = ConfBase.Langue;
    for (int l = 0; l < 8; ++l) {
        SCOPED_TRACE(l);
        ConfBase.Langue = static_cast<char>(l);
        Ouvrir(cOngletFFT);
        const int c = HauteurCarac;
        // The right limit for the keys and windows is half a character height inside the edge of
        // the form.
        const int bord = FenetreGlobal.X + FenetreGlobal.L - c / 2;
        const tControle* opacite = Controle(MODIF_OPACITE_FFT);
        ASSERT_NE(opacite, nullptr);
        EXPECT_LE(opacite->Rect.X + opacite->Rect.L, bord);
        void (*const fenetres[4])() = {CHANGE_FENETRE_FFT_SANS, CHANGE_FENETRE_FFT_HANN, CHANGE_FENETRE_FFT_HAMMING,
                                       CHANGE_FENETRE_FFT_BLACK};
        const tControle* avant = nullptr;
        // The array must follow the order of the windows from left to right, because each gap is
        // measured from the right edge of the one before. The first has nothing to be compared
        // with.
        for (auto f : fenetres) {
            const tControle* r = Controle(f);
            ASSERT_NE(r, nullptr);
            if (avant != nullptr) {
                EXPECT_GE(r->Rect.X - (avant->Rect.X + avant->Rect.L), c / 2);
            }
            avant = r;
        }
        // After the loop, avant is the last window of the row, so this check covers the right end
        // of the whole row.
        EXPECT_LE(avant->Rect.X + avant->Rect.L, bord);
    }
    ConfBase.Langue = langue;
}

TEST_F(FormOnglets, ThePeriodListMapsPositionsToCodes10To17) {
    ContexteGraphique.PageGraphique = cPG_TR;
    Config.ValiditeFFT = 1;
    Config.EchantFFT = c5usec;
    Ouvrir(cOngletFFT);
    EXPECT_NE(Controle(CHANGE_HORLOGE_FFT), nullptr);
    struct Cas {
        int choix, attendu;
    } const cas[] = {{0, c5usec}, {1, c1usec}, {8, c200usec}, {-1, c5usec}};
    // Nine entries: position 0 keeps the current period and positions 1 to 8 select one, with
    // c1usec at 1, c5usec at 3 and c200usec at 8. The current c5usec is thus preselected at 3, and
    // -1, no choice, leaves it unchanged.
    for (const Cas& k : cas) {
        Config.EchantFFT = c5usec;
        CHANGE_HORLOGE_FFT();
        EXPECT_EQ(NombreRadio, 9);
        EXPECT_EQ(PositionRadio, 3);
        PositionRadio = k.choix;
        RETOUR_HORLOGE_FFT();
        EXPECT_EQ(static_cast<int>(Config.EchantFFT), k.attendu) << k.choix;
        EXPECT_EQ(OngletCourant, cOngletFFT);
    }
}

TEST_F(FormOnglets, TheFftChannelListLeavesOutFunctionChannels) {
    Config.ValiditeFFT = 1;
    OnOffGraOk = {};
    // Five channels are shown, but 72, 80 and 95 must not be offered, even with the function flag
    // of the set switched on.
    for (int c : {0, 3, 72, 80, 95}) AJOUT_ONOFF(&OnOffGraOk, c);
    OnOffGraOk.ValiditeFonction = 1;
    Ouvrir(cOngletFFT);
    MOD_ENTREE_FFT();
    EXPECT_EQ(NombreRadio, 3) << "Annulation, channels 0 and 3";
    // The position counts the entries of the list and not the channels: after the cancelling entry
    // at 0, channel 0 is at 1 and channel 3 at 2.
    PositionRadio = 2;
    FIN_MOD_ENTREE_FFT();
    EXPECT_EQ(Config.VoieFFT, 3);
}

TEST_F(FormOnglets, TheFftCheckBoxStartsTheStream) {
    Config.ValiditeFFT = 0;
    Ouvrir(cOngletFFT);
    EXPECT_EQ(Controle(MODIF_OPACITE_FFT), nullptr) << "the settings only while the FFT is shown";
    // One press has to change both the saved setting and the chart's own flag, and rebuild the tab
    // so that the opacity control appears without the form being opened again. The second press
    // below takes the chart's flag back to 0.
    CHANGE_VALIDITE_FFT();
    EXPECT_EQ(Config.ValiditeFFT, 1);
    EXPECT_EQ(ContexteGraphique.ValiditeFFT, 1);
    EXPECT_NE(Controle(MODIF_OPACITE_FFT), nullptr);
    CHANGE_VALIDITE_FFT();
    EXPECT_EQ(ContexteGraphique.ValiditeFFT, 0);
}

}  // namespace
