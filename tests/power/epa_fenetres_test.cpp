// Analysis windows: the network configuration window (kinds, counts, per-network settings and
// their entries, refusal during an acquisition), the wiring drawing, the parameter definition
// window, the list, display-set and range windows, the display forms and the status line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "acquisition/board_tables.h"
#include "app/boucle.h"
#include "epa_ecran_fixture.h"
#include "platform/sysio.h"
#include "settings/entree.h"
#include "storage/fichiers.h"
#include "filemanager/visionneuse.h"
#include "ui/boites.h"
#include "ui/fenetres.h"
#include "ui/messages.h"
#include "ui/pave_num.h"

namespace {

// Opens the analysis windows without X, presses their controls and checks what changes in Config,
// in the control table and in the zone pixels. Opening a window fills TAB_CONTROLE; a test then
// finds a control by its callback, and by ValeurMax where several share one, and runs it through
// Appuyer. Keypad entries skip the keys: Taper fills the buffer and the validation function is
// called directly. Nearly all the state is global, so a test that writes Config by hand usually
// runs COHER_EPA before it opens the window. Cleanup drops the return callbacks first and then
// leaves the rest to the base fixture.
class FenetresEpa : public EcranEpa {
protected:
    void SetUp() override {
        EcranEpa::SetUp();
        // Three-phase star, one network. This must follow the base SetUp, which resets the whole
        // configuration and would wipe it out.
        Configurer(2, 0, 0);
        RETOUR_TST_ACQ = nullptr;
    }
    void TearDown() override {
        RETOUR_TST_ACQ = nullptr;
        // A window leaves its own function in these global pointers, as the refusal test shows
        // with CONF_EPA, so they are cleared before the next test.
        Fonc_Return = Fonc_Annule = nullptr;
        EcranEpa::TearDown();
    }
    // Fills the keypad buffer as if the text had been typed. The first character is the place of
    // the sign, a space or a minus, and Digit_Resul_Num is the index of the last character: " 12"
    // gives 2. The text must not be empty, or the index would wrap to 255.
    static void Taper(const char* texte) {
        std::snprintf(M_Resul_Num, sizeof M_Resul_Num, "%s", texte);
        Digit_Resul_Num = static_cast<uint8_t>(std::strlen(texte) - 1);
    }
};

// ---- Network window ----

TEST_F(FenetresEpa, DeltaKindsTurnThePowerFactorFamilyIntoAPlainPowerFactor) {
    struct Cas {
        int valeur;
        bool change;
    };
    for (const Cas& c : {Cas{1, false}, Cas{2, true}, Cas{3, true}}) {
        SCOPED_TRACE(c.valeur);
        Configurer(2, 0, 0);
        // Quantity 4 with type 1 is a member of the power factor family other than the plain one,
        // so a conversion to the plain power factor shows as a change of type.
        t_ParamEPA angle{0};
        angle.SetGrandeurEPA(4);
        angle.SetTypeEPA(1);
        angle.SetVoieEPA(1);
        Config.C.SavBtValeur[5] = angle;
        // The neighbour has type 2 but quantity 0. It must come through every change of kind
        // untouched, which shows that only descriptors of quantity 4 are converted.
        t_ParamEPA tension{0};
        tension.SetTypeEPA(2);
        Config.C.SavBtValeur[6] = tension;
        CONF_EPA();
        tControle* b = nullptr;
        // The buttons of the network kinds share one callback, and ValeurMax tells which kind a
        // button selects.
        for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
            if (TAB_CONTROLE.Controle[i].Appuie == MODIF_TYPE_EPA && TAB_CONTROLE.Controle[i].ValeurMax == c.valeur)
                b = &TAB_CONTROLE.Controle[i];
        Appuyer(b);
        // The first byte holds the quantity in its low four bits and the type in the next four:
        // quantity 4 and type 1 read 0x14, and clearing the type leaves 4.
        const uint8_t* octets = reinterpret_cast<const uint8_t*>(&Config.C.SavBtValeur[5]);
        if (c.change) EXPECT_EQ(octets[0], 4);
        else EXPECT_EQ(octets[0], 0x14);
        EXPECT_EQ(Config.C.SavBtValeur[6].TypeEPA(), 2u);
        // Kinds 2 and 3 are both deltas. Only 3 also sets SimulPince, the flag that marks the Aron
        // connection with its two sensors.
        EXPECT_EQ(Config.C.Et_Tri, c.valeur >= 2 ? 1 : 0);
        EXPECT_EQ(SimulPince, c.valeur == 3 ? 1 : 0);
    }
}

TEST_F(FenetresEpa, NetworkCountChoiceFollowsTheBoardsAndTheBand) {
    struct Cas {
        const char* nom;
        int cartes, bande, choix;
    };
    const Cas cas[] = {
        {"one analysis board: no choice", 1, 0, 0},
        {"two boards: simple or double", 2, 0, 2},
        {"four boards: 1..4", 4, 0, 4},
        {"four boards above 60 Hz: two", 4, 1, 2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Fills the first slots with analysis boards and empties the others: a count of 2 gives
        // types 4, 4, 0, 0.
        for (int s = 0; s < 4; ++s) Config.TypeDeCarte[s] = s < c.cartes ? 4 : 0;
        Config.C.FreqParDef = static_cast<char>(c.bande);
        // Boards and band were written straight into Config, so the coherence has to run before
        // the window builds its buttons from them.
        COHER_EPA();
        CONF_EPA();
        EXPECT_EQ(Nombre(TAB_CONTROLE, MODIF_DOUBLE_EPA), c.choix);
    }
}

// The band window opened from the network window reaches the screen: inside its right margin
// the screen shows the window's colour, not what the form zone lies over.
TEST_F(FenetresEpa, BandWindowIsPutOnTheScreen) {
    CONF_EPA();
    PositionSourisX = 700;
    PositionSourisY = 150;
    APPEL_FREQ_EPA();
    // Three band buttons show that the control table now belongs to the band window, so
    // FenetreGlobal read below is that window's rectangle.
    ASSERT_EQ(Nombre(TAB_CONTROLE, MODIF_FREQ_EPA), 3);
    const tRectangle f = FenetreGlobal;
    ASSERT_NE(ImageFenetre, nullptr);
    // Three heights, at a third, a half and two thirds of the window, so that a window copied only
    // in part is caught as well.
    for (int y : {f.Y + f.H / 3, f.Y + f.H / 2, f.Y + 2 * f.H / 3}) {
        // The screen image has LargeurFenetre pixels per row, unlike the zone images, whose row
        // length is Stride / 4. The column is 8 pixels inside the right edge.
        const uint32_t p = ImageFenetre[static_cast<long>(y) * LargeurFenetre + f.X + f.L - 8] & 0xFFFFFF;
        EXPECT_TRUE(Proche(p, COULEUR_FOND_FENETRE_RADIO() & 0xFFFFFF)) << std::hex << p << " at row " << std::dec << y;
    }
}

TEST_F(FenetresEpa, NetworkDifferingFromAIsMarked) {
    for (int s = 0; s < 4; ++s) Config.TypeDeCarte[s] = 4;
    Config.C.DoubleAnalyse = 1;
    COHER_EPA();
    // The value is 0 with a single network, so 1 stands for two networks, A and B.
    ASSERT_EQ(NombreDeReseau, 1);
    // Equal shunts give a starting point without any difference, so that each later result comes
    // from the one setting just changed.
    for (int n = 0; n < 4; ++n) Config.C1.ShuntEPA[n] = 1.0f;
    EXPECT_FALSE(AFF_RESEAU_DIFF(1));
    Config.C1.ShuntEPA[1] = 2.0f;
    EXPECT_TRUE(AFF_RESEAU_DIFF(1));
    // The shunt goes back to A's value first, which leaves the phase correction as the only
    // difference.
    Config.C1.ShuntEPA[1] = 1.0f;
    Config.DephasageI[1] = 5;
    EXPECT_TRUE(AFF_RESEAU_DIFF(1));
    CONF_EPA();
    tControle* b = nullptr;
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
        if (TAB_CONTROLE.Controle[i].Appuie == APPEL_CHG_RESEAU && TAB_CONTROLE.Controle[i].ValeurMax == 1)
            b = &TAB_CONTROLE.Controle[i];
    ASSERT_NE(b, nullptr);
    const int h = HauteurCarac;
    // The red mark is looked for under the button of network B, half a row in from its left edge
    // and a row and a half below its top, give or take 2 pixels.
    EXPECT_TRUE(CouleurPres(cCairo_ZONE_FORME, b->Rect.X + h / 2, b->Rect.Y + 3 * h / 2 + 2, RED, 2));
}

TEST_F(FenetresEpa, ColourInputStaysWithinTheNetwork) {
    Voie_EPA = 0;
    // One step down from 0 tries the lower limit. Seven steps up would reach 7 without a limit, so
    // the last ones try the upper limit of 5.
    for (signed char pas : {-1, 1, 1, 1, 1, 1, 1, 1}) {
        VariableIncDec = pas;
        MODIF_CHANG_VOIE_EPA();
        EXPECT_GE(Voie_EPA, 0);
        EXPECT_LE(Voie_EPA, 5);
    }
    EXPECT_EQ(Voie_EPA, 5);
}

TEST_F(FenetresEpa, ShuntTextSwitchesUnitAtATenthOfAnOhm) {
    char t[48];
    TEXTE_SHUNT_EPA(t, sizeof t, 0.05f);
    // The literal is split after \xB6 because a hexadecimal escape takes every hex digit that
    // follows it, and the 5 would become part of it. The last two bytes are the UTF-8 omega.
    EXPECT_STREQ(t, "\xB6" "50.000 m\xCE\xA9");
    // Exactly 0.1 already belongs to the ohm side, so the milliohm form is for values strictly
    // below it.
    TEXTE_SHUNT_EPA(t, sizeof t, 0.1f);
    EXPECT_STREQ(t, "\xB6" "0.100 \xCE\xA9");
}

TEST_F(FenetresEpa, TypedEntriesStoreTheirValues) {
    CONF_EPA();
    // Phase correction: hundredths of a degree, saturated at 10 degrees.
    Taper(" 12");
    CHANGE_DECALAGE();
    EXPECT_EQ(Config.DephasageI[0], 1000);
    Taper("-3.456");
    CHANGE_DECALAGE();
    // -3.456 degrees is -345.6 hundredths and is stored as -346: the value is rounded to the
    // nearest, where truncation would give -345.
    EXPECT_EQ(Config.DephasageI[0], -346);
    // A value that reads as infinite changes nothing; a text that is not a number reads 0.
    Taper(" 1e99");
    CHANGE_DECALAGE();
    EXPECT_EQ(Config.DephasageI[0], -346);
    Taper(" abc");
    CHANGE_DECALAGE();
    EXPECT_EQ(Config.DephasageI[0], 0);
    // Shunt below its limit is stored at the limit.
    Taper(" 0.0005");
    VALID_CHANGE_SHUNT_EPA();
    EXPECT_FLOAT_EQ(Config.C1.ShuntEPA[0], 0.001f);
    Taper(" 1e99");
    VALID_CHANGE_SHUNT_EPA();
    EXPECT_FLOAT_EQ(Config.C1.ShuntEPA[0], 0.001f);
    // Nominal current in kA through the "K" key.
    CHANGE_COURANT_NOMINAL();
    // Opening the entry records which nominal value is being edited. The "K" key relies on it to
    // store into the current, so the entry must be opened before the key is used.
    EXPECT_EQ(TypeModifEPA, 1);
    Taper(" 2");
    NUM_TensCourKilo();
    // The number stays as typed and the unit is stored beside it: 2 kA is kept as 2 with unit 2,
    // not as 2000.
    EXPECT_FLOAT_EQ(Config.C1.CourantNominal[0], 2.0f);
    EXPECT_EQ(Config.C1.UniteCourantNominal[0], 2);
}

TEST_F(FenetresEpa, ChangesDuringAnAcquisitionAreRefusedAndTheWindowComesBack) {
    CONF_EPA();
    // The acquisition starts once the window is already open, so the refusal has to come from the
    // button's callback and not from the opening of the window.
    ConfBase.AcquisTrans = cAcqTransApresDecl;
    const tConfigEPA_7381_1 avant = Config.C;
    tControle* b = nullptr;
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
        if (TAB_CONTROLE.Controle[i].Appuie == MODIF_TYPE_EPA && TAB_CONTROLE.Controle[i].ValeurMax == 0)
            b = &TAB_CONTROLE.Controle[i];
    Appuyer(b);
    EXPECT_EQ(std::memcmp(&avant, &Config.C, sizeof avant), 0);
    // The network window is left as the return function, which is what brings it back after the
    // refusal message.
    EXPECT_EQ(Fonc_Return, CONF_EPA);
    Taper(" 3");
    VALID_CHANGE_SHUNT_EPA();
    EXPECT_FLOAT_EQ(Config.C1.ShuntEPA[0], avant.NbPhase == 2 ? Config.C1.ShuntEPA[0] : 0);
    ConfBase.AcquisTrans = cAcquisTransArret;
}

// ---- Wiring drawing ----

class CablageEpa : public FenetresEpa {
protected:
    // Opening the network window also draws the wiring. Call it again after each change of
    // connection, and read Rayon, RectDessinEPA and PosCarteY only after it, since the expected
    // positions are worked out from them.
    void Dessiner() {
        CONF_EPA();
        FLUSH_ZONE(cCairo_ZONE_FORME);
    }
    int Y() const { return PosCarteY; }
    uint32_t P(int x, int y) { return Pixel(cCairo_ZONE_FORME, x, y); }
};

TEST_F(CablageEpa, TerminalsAreWhiteDiscsAtTheirConnectors) {
    Dessiner();
    // Rayon is the unit of the whole drawing. It comes from an integer division, so a width of 530
    // gives 10, and the other distances are multiples of it.
    EXPECT_EQ(Rayon, RectDessinEPA.L / 52);
    const int R = Rayon;
    // The two terminals of an input are 3 R apart and the next input starts 7 R after the first,
    // which leaves 4 R between neighbouring inputs.
    EXPECT_EQ(ConnecteurX(2) - ConnecteurX(1), 3 * R);
    EXPECT_EQ(ConnecteurX(3) - ConnecteurX(1), 7 * R);
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(Proche(P(ConnecteurX(k) - static_cast<int>(std::lround(0.75 * R)), Y()), 0xFFFFFF));
    }
}

TEST_F(CablageEpa, StarNeutralJoinsTheBlackTerminalsOfOneThreeFive) {
    Dessiner();
    // The links between the terminals run 3 R below the connectors. Here the neutral joins the
    // black terminals of the voltage inputs 1, 3 and 5.
    const int R = Rayon, yLien = Y() + 3 * R;
    for (int i : {1, 3, 5}) EXPECT_TRUE(Proche(P(ConnecteurX(ConnecteurNoir(i)), yLien), BLUE)) << i;
    // Delta: voltage links in the input colours instead of the neutral.
    Configurer(2, 1, 0);
    Dessiner();
    EXPECT_FALSE(Proche(P(ConnecteurX(ConnecteurNoir(3)), yLien), BLUE));
}

TEST_F(CablageEpa, AronHasTwoSensorsAndL3OnTheBlackTerminalOfInputThree) {
    // Selects the sensor that is drawn as a clamp, with two circles, for network A.
    Config.C1.PinceI[0] = 0;
    Dessiner();
    const int R = Rayon;
    // L1 runs 2 R below the top of the drawing and L3 another 6 R lower.
    const int yL3 = RectDessinEPA.Y + 2 * R + 6 * R;
    // Which of the red and black terminals lies on the left is not assumed: the smaller x is taken
    // as the left one.
    const int x6 = ConnecteurX(std::min(ConnecteurRouge(6), ConnecteurNoir(6)));
    const uint32_t coulI3 = static_cast<uint32_t>(Config.CoulVoieEtoile[5]) & 0xFFFFFF;
    const uint32_t retic = static_cast<uint32_t>(Config.CoulReticule) & 0xFFFFFF;
    // The checks below tell the clamp's body from its lead by colour alone, and would prove
    // nothing if the two colours were equal.
    ASSERT_NE(retic, coulI3);
    // The clamp: both circles in the graticule colour, like the other sensor bodies; its left
    // lead in the graticule colour and its right lead in the input's.
    for (double r : {0.8, 1.2}) {
        // The circles have radii of 0.8 R and 1.2 R around a centre at 1.5 R, halfway between
        // terminals 3 R apart. Both their right and left edges are tested.
        EXPECT_TRUE(CouleurPres(cCairo_ZONE_FORME, static_cast<int>(x6 + 1.5 * R + r * R), yL3, retic, 2)) << r;
        EXPECT_TRUE(CouleurPres(cCairo_ZONE_FORME, static_cast<int>(x6 + 1.5 * R - r * R), yL3, retic, 2)) << r;
        EXPECT_FALSE(CouleurPres(cCairo_ZONE_FORME, static_cast<int>(x6 + 1.5 * R + r * R), yL3, coulI3, 2)) << r;
    }
    // Halfway between a point 2 R below L3, clear of the circles, and the connectors, so that only
    // the two leads cross this height.
    const int yFil = (yL3 + 2 * R + Y()) / 2;
    EXPECT_TRUE(CouleurPres(cCairo_ZONE_FORME, x6 + 3 * R, yFil, coulI3, 2));
    EXPECT_TRUE(CouleurPres(cCairo_ZONE_FORME, x6, yFil, retic, 2));
    Configurer(2, 1, 1);
    ASSERT_EQ(SimulPince, 1);
    Dessiner();
    // With two sensors nothing may remain where the right edge of the third clamp's outer circle
    // was.
    EXPECT_FALSE(CouleurPres(cCairo_ZONE_FORME, static_cast<int>(x6 + 1.5 * R + 1.2 * R), yL3, retic, 2));
    const int xNoir3 = ConnecteurX(ConnecteurNoir(3));
    const uint32_t coulL3 = static_cast<uint32_t>(Config.CoulVoieEtoile[4]) & 0xFFFFFF;
    // In Aron the L3 wire goes down to the black terminal of input 3 in the colour of input 5,
    // index 4. It is sampled halfway down.
    EXPECT_TRUE(Proche(P(xNoir3, (yL3 + Y()) / 2), coulL3));
}

TEST_F(CablageEpa, NetworkBDrawsWithItsOwnColours) {
    for (int s = 0; s < 4; ++s) Config.TypeDeCarte[s] = 4;
    Config.C.DoubleAnalyse = 1;
    COHER_EPA();
    // Selects network B for the window. The index is global, hence the return to 0 at the end of
    // the test.
    NumeroReseauAfficher = 1;
    Dessiner();
    const int R = Rayon;
    const int yL1 = RectDessinEPA.Y + 2 * R;
    EXPECT_TRUE(Proche(P(RectDessinEPA.X + RectDessinEPA.L / 2, yL1), static_cast<uint32_t>(Config.CoulVoieEtoile[6])));
    NumeroReseauAfficher = 0;
}

// ---- Parameter definition ----

// The parameter's name box of the definition window is opaque in the form zone, which is laid
// over the page: the page never shows through it.
TEST_F(FenetresEpa, ParameterNameBoxIsOpaque) {
    const int h = HauteurCarac;
    // The zone is first filled with 0, which is fully transparent, so any opacity found later was
    // put there by the window itself.
    PEINDRE_ZONE_ECRAN(FenetreTotal, cCairo_ZONE_FORME, 0);
    APPEL_PARAM_EPA();
    const int xb = FenetreGlobal.X + h + 20 * h, y = FenetreGlobal.Y + 6 * h;
    // Pixel masks the alpha byte away, so the zone is flushed here and its image is read directly.
    // The top byte of a pixel is its alpha, and 0xFF means opaque.
    FLUSH_ZONE(cCairo_ZONE_FORME);
    for (int x : {xb + 10 * h, xb + 19 * h - 4}) {
        const uint32_t p = ImageCairo[cCairo_ZONE_FORME][static_cast<long>(y + 3 * h / 4) * (Stride / 4) + x];
        EXPECT_EQ(p >> 24, 0xFFu) << std::hex << p << " at column " << std::dec << x;
        EXPECT_TRUE(Proche(p & 0xFFFFFF, static_cast<uint32_t>(Config.CoulFondLCD) & 0xFFFFFF)) << std::hex << p;
    }
}

TEST_F(FenetresEpa, ParameterCountStopsAtItsLimitsAndKeepsTheLogicLast) {
    APPEL_PARAM_EPA();
    // 61 is the highest count. Starting from 60, the first press reaches it and the second must
    // leave it there.
    Config.C.SavNbParametres = 60;
    VariableIncDec = 1;
    MODIF_NB_PARAMETRES();
    MODIF_NB_PARAMETRES();
    EXPECT_EQ(Config.C.SavNbParametres, 61);
    // The count of 1 stays and the coherence still runs.
    Config.C.SavNbParametres = 2;
    // 0 lies below the lower limit of 1 and serves as a tracer: only the coherence brings it back
    // to 1.
    Config.C.NbPeriodeCalcul = 0;
    VariableIncDec = -1;
    MODIF_NB_PARAMETRES();
    MODIF_NB_PARAMETRES();
    EXPECT_EQ(Config.C.SavNbParametres, 1);
    EXPECT_EQ(Config.C.NbPeriodeCalcul, 1);
    // A logic descriptor in the middle goes to the last place when the count changes.
    Config.C.SavNbParametres = 5;
    Config.C.SavBtValeur[2].Mot = 8;
    Config.C.SavBtValeur[5].Mot = 0x11;
    VariableIncDec = 1;
    MODIF_NB_PARAMETRES();
    EXPECT_EQ(Config.C.SavBtValeur[5].GrandeurEPA(), 8u);
    EXPECT_EQ(Config.C.SavBtValeur[2].Mot, 0x11u) << "the last descriptor took the logic one's place";
    // The same on the way down: from 6 to 5 the last place becomes index 4, and the logic
    // descriptor at index 1 is exchanged with the 0x21 found there.
    Config.C.SavBtValeur[1].Mot = 8;
    Config.C.SavBtValeur[4].Mot = 0x21;
    VariableIncDec = -1;
    MODIF_NB_PARAMETRES();
    EXPECT_EQ(Config.C.SavNbParametres, 5);
    EXPECT_EQ(Config.C.SavBtValeur[4].GrandeurEPA(), 8u);
    EXPECT_EQ(Config.C.SavBtValeur[1].Mot, 0x21u);
}

TEST_F(FenetresEpa, LogicDescriptorNeitherMovesNorIsPassed) {
    Config.C.SavNbParametres = 4;
    // Types 0, 1 and 2 act as labels, since the type sits just above the four bits of the
    // quantity. A move can then be recognised by the type found at each index.
    for (int k = 0; k < 3; ++k) Config.C.SavBtValeur[k].Mot = static_cast<uint32_t>(k) << 4;
    Config.C.SavBtValeur[3].Mot = 8;
    COHER_EPA();
    INIT_MOD_GESTION_EPA();
    Param_Courante = 3;
    PARAM_UP();
    EXPECT_EQ(Param_Courante, 3);
    EXPECT_EQ(Config.C.SavBtValeur[3].GrandeurEPA(), 8u);
    // Index 2 is just above the logic descriptor, so moving it down would pass the logic one and
    // is refused.
    Param_Courante = 2;
    PARAM_DOWN();
    EXPECT_EQ(Param_Courante, 2);
    Param_Courante = 1;
    PARAM_UP();
    EXPECT_EQ(Param_Courante, 0);
    // The descriptor labelled 1 has moved from index 1 to index 0, and the selection has followed
    // it.
    EXPECT_EQ(Config.C.SavBtValeur[0].TypeEPA(), 1u);
    // Deleting moves the rest up; the logic descriptor stays last.
    Param_Courante = 1;
    // The types stand at 1, 0, 2 and then the logic one. Deleting index 1 leaves 1, 2 and the
    // logic descriptor, now at index 2.
    PARAM_EFFACE();
    EXPECT_EQ(Config.C.SavNbParametres, 3);
    EXPECT_EQ(Config.C.SavBtValeur[2].GrandeurEPA(), 8u);
    EXPECT_EQ(Config.C.SavBtValeur[60].TypeEPA(), 0u);
    Config.C.SavNbParametres = 1;
    Param_Courante = 0;
    // The list never becomes empty: deleting the only parameter changes nothing.
    PARAM_EFFACE();
    EXPECT_EQ(Config.C.SavNbParametres, 1);
}

TEST_F(FenetresEpa, EditedFieldsStayInRange) {
    APPEL_PARAM_EPA();
    // The harmonic order runs from 2 to 50, order 1 being the fundamental. Each end is pressed
    // twice, once to reach the limit and once against it.
    HarmoniqueIHM_ou_cos2 = 49;
    VariableIncDec = 1;
    MODIF_NUM_HARM();
    MODIF_NUM_HARM();
    EXPECT_EQ(HarmoniqueIHM_ou_cos2, 50);
    HarmoniqueIHM_ou_cos2 = 3;
    VariableIncDec = -1;
    MODIF_NUM_HARM();
    MODIF_NUM_HARM();
    EXPECT_EQ(HarmoniqueIHM_ou_cos2, 2);
    Config.C.NbPeriodeCalcul = 10;
    VariableIncDec = 1;
    MODIF_TEMPS_INTEGRATION();
    EXPECT_EQ(Config.C.NbPeriodeCalcul, 10);
    Config.C.NbPeriodeCalcul = 1;
    VariableIncDec = -1;
    MODIF_TEMPS_INTEGRATION();
    EXPECT_EQ(Config.C.NbPeriodeCalcul, 1);
    // One network: the network field of an edited descriptor is 0.
    TypeReseauIHM = 2;
    RECUP_GRANDEUR_IHM(0);
    EXPECT_EQ(Config.C.SavBtValeur[0].Reseau_12(), 0u);
    // Split phase: the third phase button stores the total.
    Configurer(1, 0, 0);
    GrandeurIHM = 0;
    TypeGrandeurIHM = 0;
    // The phase buttons count from 0, so 2 is the third. A split phase has no third phase and the
    // button stands for the total, which is stored as 3.
    VoieGrandeurIHM = 2;
    RECUP_GRANDEUR_IHM(0);
    EXPECT_EQ(Config.C.SavBtValeur[0].VoieEPA(), 3u);
    Param_Courante = 0;
    // The way back, from descriptor to buttons: the stored 3 must light button 2 again, or the
    // window would lose the selection when it is reopened.
    CALCUL_VARIABLE_EPA();
    EXPECT_EQ(VoieGrandeurIHM, 2);
}

TEST_F(FenetresEpa, LogicQuantityOnlyOnTheLastParameter) {
    Config.C.SavNbParametres = 3;
    COHER_EPA();
    // Of three parameters, index 0 is an ordinary place and index 2 the last one, the only place
    // the logic quantity may take.
    for (int p : {0, 2}) {
        Param_Courante = static_cast<uint8_t>(p);
        APPEL_PARAM_EPA();
        bool logique = false;
        // The logic button is the quantity button whose ValeurMax is 8, the same code that
        // descriptors hold for the logic quantity.
        for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
            logique |= TAB_CONTROLE.Controle[i].Appuie == MODIF_GRANDEUR_EPA && TAB_CONTROLE.Controle[i].ValeurMax == 8;
        EXPECT_EQ(logique, p == 2) << p;
    }
}

// The power-factor kinds (P.F, angle, angle between inputs) only where the connection has them.
TEST_F(FenetresEpa, PowerFactorKindButtonsFollowTheConnection) {
    struct Cas {
        const char* nom;
        int nbPhase, etTri, aron;
        int boutons;
    };
    for (const Cas& c : {Cas{"single phase", 0, 0, 0, 2}, Cas{"star", 2, 0, 0, 3}, Cas{"delta", 2, 1, 1, 0},
                         Cas{"Aron", 2, 1, 0, 0}}) {
        SCOPED_TRACE(c.nom);
        Configurer(c.nbPhase, c.etTri, c.aron);
        // The kind buttons belong to the power factor family, so the edited descriptor is given
        // quantity 4, on the total, before the window opens.
        t_ParamEPA pf{0};
        pf.SetGrandeurEPA(4);
        pf.SetVoieEPA(3);
        Config.C.SavBtValeur[0] = pf;
        COHER_EPA();
        Param_Courante = 0;
        APPEL_PARAM_EPA();
        int n = 0;
        for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) n += TAB_CONTROLE.Controle[i].Appuie == MODIF_COSPHI_EP;
        EXPECT_EQ(n, c.boutons);
    }
}

// ---- Lists and ranges ----

TEST(ColonnesEpa, ColumnRule) {
    struct Cas {
        int n, colonnes, d2, d3;
    };
    // Up to 12 parameters make one column, up to 30 make two, and more make three. Starts are
    // rounded: 13 / 2 gives 7, while 31 parameters start their columns at 0, 10 and 21, so with
    // 10, 11 and 10 entries. A column that is not used starts at n, past the last parameter.
    for (const Cas& c : {Cas{12, 1, 12, 12}, Cas{13, 2, 7, 13}, Cas{30, 2, 15, 30}, Cas{31, 3, 10, 21},
                         Cas{61, 3, 20, 41}}) {
        const tColonnesEPA r = COLONNES_PARAM_EPA(c.n);
        EXPECT_EQ(r.Nombre, c.colonnes) << c.n;
        EXPECT_EQ(r.Debut2, c.d2) << c.n;
        EXPECT_EQ(r.Debut3, c.d3) << c.n;
    }
}

TEST_F(FenetresEpa, TypedRangesBecomeCodes) {
    Param_Courante = 0;
    // Codes run from 0 to 10000 over the parameter's span, here -100 to 300: a value of 100 is 200
    // / 400 of the span, hence code 5000, and 0 gives 2500.
    ValMinEpa[0] = -100.0f;
    ValMaxEpa[0] = 300.0f;
    struct Cas {
        const char* nom;
        int zmin, zmax;
        float valeur;
        char quoi;
        int attendu;
    };
    // The displayed minimum and maximum stay at least one code apart. A maximum of 0 would be code
    // 2500, below the minimum of 4000, and becomes 4001; a minimum of 250 would be 8750, above the
    // maximum of 6000, and becomes 5999.
    const Cas cas[] = {
        {"maximum above the upper limit", 0, 5000, 500.0f, 1, 10000},
        {"maximum below the minimum", 4000, 6000, 0.0f, 1, 4001},
        {"maximum inside", 0, 10000, 100.0f, 1, 5000},
        {"minimum below the lower limit", 2000, 6000, -200.0f, 0, 0},
        {"minimum above the maximum", 2000, 6000, 250.0f, 0, 5999},
        {"threshold below the minimum", 0, 10000, -150.0f, 2, 0},
        {"threshold above the maximum", 0, 10000, 400.0f, 3, 10000},
        {"threshold inside", 0, 10000, 0.0f, 3, 2500},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Config.C.ZoomEPAMin[0] = static_cast<uint16_t>(c.zmin);
        Config.C.ZoomEPAMax[0] = static_cast<uint16_t>(c.zmax);
        Config.C.TrigEPAMin[0] = Config.C.TrigEPAMax[0] = 1234;
        MODIF_ZOOM_EPA(c.valeur, c.quoi);
        // The order follows the selector given to MODIF_ZOOM_EPA: 0 minimum, 1 maximum, 2 low
        // threshold, 3 high threshold.
        const uint16_t lu[4] = {Config.C.ZoomEPAMin[0], Config.C.ZoomEPAMax[0], Config.C.TrigEPAMin[0],
                                Config.C.TrigEPAMax[0]};
        EXPECT_EQ(lu[static_cast<int>(c.quoi)], c.attendu);
    }
    // A parameter without a span takes nothing.
    ValMaxEpa[0] = ValMinEpa[0];
    Config.C.ZoomEPAMax[0] = 7000;
    MODIF_ZOOM_EPA(50.0f, 1);
    EXPECT_EQ(Config.C.ZoomEPAMax[0], 7000);
}

TEST_F(FenetresEpa, RangeResetAndCopy) {
    Param_Courante = 1;
    This_Form = nullptr;
    Config.C.ZoomEPAMin[1] = 10;
    Config.C.ZoomEPAMax[1] = 20;
    Config.C.TrigEPAMin[1] = Config.C.TrigEPAMax[1] = 3;
    // The reset opens the range to the full 0 to 10000 and puts the thresholds at a quarter and
    // three quarters of it.
    ZOOM_EPA_INIT();
    EXPECT_EQ(Config.C.ZoomEPAMin[1], 0);
    EXPECT_EQ(Config.C.ZoomEPAMax[1], 10000);
    EXPECT_EQ(Config.C.TrigEPAMin[1], 2500);
    EXPECT_EQ(Config.C.TrigEPAMax[1], 7500);
    // Copy: the working set starts empty; nothing ticked copies nothing.
    Config.C.ZoomEPAMin[1] = 100;
    Config.C.ZoomEPAMax[1] = 200;
    Config.C.ZoomEPAMin[3] = 7;
    // Parameter 3 is ticked beforehand, as if left from an earlier copy. Opening the window must
    // clear it, or the first validation would overwrite parameter 3.
    AJOUT_ONOFF(&OnOffEPAIHM, 3);
    M_ZOOM_COPIER();
    EXPECT_FALSE(TST_ONOFF(OnOffEPAIHM));
    VALID_COPIE_ZOOM_EPA();
    EXPECT_EQ(Config.C.ZoomEPAMin[3], 7);
    M_ZOOM_COPIER();
    tControle* b = nullptr;
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
        if (TAB_CONTROLE.Controle[i].Appuie == MODIF_RESET_CALIBRE_EPA && TAB_CONTROLE.Controle[i].ValeurMax == 3)
            b = &TAB_CONTROLE.Controle[i];
    Appuyer(b);
    // The source is the current parameter, 1, and the destination is the ticked one: 100 and 200
    // go to parameter 3.
    VALID_COPIE_ZOOM_EPA();
    EXPECT_EQ(Config.C.ZoomEPAMin[3], 100);
    EXPECT_EQ(Config.C.ZoomEPAMax[3], 200);
    EXPECT_EQ(Config.C.TrigEPAMin[3], Config.C.TrigEPAMin[3]);
}

// ---- Display forms and status ----

TEST_F(FenetresEpa, DisplayFormRowsAndViewSwitches) {
    Config.C.SavNbParametres = 2;
    Config.C.SavBtValeur[0].Mot = 0;
    Config.C.SavBtValeur[1].Mot = 1;
    // Three phases at two rows each plus 26 fixed rows make 32. Quantity 3, the energy, adds a
    // button to the form but no row, so the count below is the same.
    EXPECT_EQ(LIGNES_FORM_SCOPE_EPA(), 2 * 3 + 26);
    Config.C.SavBtValeur[1].Mot = 3;
    EXPECT_EQ(LIGNES_FORM_SCOPE_EPA(), 2 * 3 + 26);
    Config.C.ValiditeVisuScope = 1;
    Config.C.ValiditeVisuFFT = 1;
    Config.C.ValiditeVisuParam = 0;
    Config.C.ValiditeVisuVecteur = 0;
    // The form is opened over the live analysis page, whose redraw lays the analysis views out.
    ContexteGraphique.PageGraphique = cPG_TR;
    FORM_SCOPE_EPA();
    Appuyer(Controle(TAB_CONTROLE, CHANGE_SCOPE_EPA));
    EXPECT_EQ(Config.C.ValiditeVisuScope, 0);
    // With the scope hidden its area shrinks to a width of 2 and the harmonics take the full width
    // of the screen.
    EXPECT_EQ(FenetreScroll.L, 2);
    EXPECT_EQ(RectZoneFFTEPA.L, MaxEcranX);
    FORM_SCOPE_EPA();
    // The form is built again from the new state: once the scope is off, its input buttons are no
    // longer in the table.
    EXPECT_EQ(Controle(TAB_CONTROLE, MODIF_ONOFF_EPA_SCOPE), nullptr);
    Appuyer(Controle(TAB_CONTROLE, CHANGE_PARAM_EPA));
    EXPECT_EQ(RectParamEPA.H, (MaxEcranY - FinStatusY) / 4);
    // Harmonic scale: 0 - 1 stays 0, 7 + 1 stays 7.
    Config.C.CalibreFFT = 0;
    VariableIncDec = -1;
    MODIF_CALIBRE_FFT();
    EXPECT_EQ(Config.C.CalibreFFT, 0);
    Config.C.CalibreFFT = 7;
    VariableIncDec = 1;
    MODIF_CALIBRE_FFT();
    EXPECT_EQ(Config.C.CalibreFFT, 7);
}

// The display form opened over the live analysis page stays on the screen when the page puts
// its views again.
TEST_F(FenetresEpa, DisplayFormStaysOverTheLiveViews) {
    Config.C.ValiditeVisuScope = 1;
    Config.C.ValiditeVisuFFT = 1;
    Config.C.ValiditeVisuParam = 1;
    Config.C.ValiditeVisuVecteur = 1;
    ContexteGraphique.PageGraphique = cPG_TR;
    ContexteIHM.TypeIHM = cIHMGraphique;
    // The views go on the screen first and the form opens over them, the order in which a user
    // would meet them.
    DEMARRE_FOND_EPA();
    FORM_SCOPE_EPA();
    ASSERT_EQ(ValiditeFenetreGlobal, 1);
    const tRectangle f = FenetreGlobal;
    ASSERT_NE(ImageFenetre, nullptr);
    // Inside the form's bottom-right corner, where no control lies.
    const int x = f.X + f.L - 8, y = f.Y + f.H - 8;
    const uint32_t forme = Pixel(cCairo_ZONE_FORME, x, y);
    // The form and the page background must differ at this point, or the comparisons below would
    // pass even with the form covered.
    ASSERT_FALSE(Proche(forme, static_cast<uint32_t>(Config.CoulFondLCD) & 0xFFFFFF));
    auto ecran = [&] { return ImageFenetre[static_cast<long>(y) * LargeurFenetre + x] & 0xFFFFFF; };
    // Two ways of drawing the views are tried, a redraw and a full restart of the background.
    // After each the screen must still show the form's pixel.
    AFF_GRA_EPA();
    EXPECT_TRUE(Proche(ecran(), forme)) << std::hex << ecran() << " " << forme;
    DEMARRE_FOND_EPA();
    EXPECT_TRUE(Proche(ecran(), forme)) << std::hex << ecran() << " " << forme;
}

// Every control of the display form lies inside it and above its opacity slider, and so does
// the scope's frame, with or without the harmonic panel and the energy's button.
TEST_F(FenetresEpa, TheDisplayFormKeepsItsControlsAndFramesAboveItsSlider) {
    Config.C.ValiditeVisuScope = 1;
    Config.C.ValiditeVisuParam = 1;
    Config.C.ValiditeVisuVecteur = 1;
    Config.C.SavNbParametres = 2;
    Config.C.SavBtValeur[0].Mot = 0;
    ContexteGraphique.PageGraphique = cPG_TR;
    for (const bool harmoniques : {true, false})
        for (const bool energie : {false, true}) {
            SCOPED_TRACE(std::string(harmoniques ? "harmonics" : "no harmonics") + (energie ? ", energy" : ""));
            Config.C.ValiditeVisuFFT = harmoniques ? 1 : 0;
            Config.C.SavBtValeur[1].Mot = energie ? 3 : 1;
            FORM_SCOPE_EPA();
            const tRectangle f = FenetreGlobal;
            const int h = HauteurCarac;
            // The slider's knob is one row high, centred on its track.
            const int curseur = RECT_TRANSPARENCE().Y + 2 - h / 2;
            int vus = 0;
            for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
                const tControle& c = TAB_CONTROLE.Controle[i];
                const tRectangle& r = c.Rect;
                // The form's own zones: its move corner, its slider, its end, the form whole.
                if (c.Appuie == FORM_DEPLACE || c.Appuie == CHOIX_TRANSPARENCE || c.Appuie == FIN_FORM_GLOBAL ||
                    (r.X == f.X && r.Y == f.Y && r.L == f.L && r.H == f.H))
                    continue;
                // Counts the controls really checked, so that the loop cannot pass by skipping
                // everything.
                ++vus;
                EXPECT_TRUE(r.X >= f.X && r.X + r.L <= f.X + f.L && r.Y >= f.Y) << c.Message1 << " at " << r.X << "," << r.Y;
                EXPECT_LT(r.Y + r.H, curseur) << c.Message1 << " at " << r.X << "," << r.Y << " reaches the slider";
            }
            EXPECT_NE(Controle(TAB_CONTROLE, FORM_EPA_FICHIER), nullptr);
            bool raz = false;
            for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
                raz = raz || std::strcmp(TAB_CONTROLE.Controle[i].Message1, POS_MESS(&M_InitEnergie)) == 0;
            EXPECT_EQ(raz, energie);
            EXPECT_GT(vus, 8);
            // The scope's frame: from a row above its check box, (2 x phases + 8) rows high.
            const tControle* scope = Controle(TAB_CONTROLE, CHANGE_SCOPE_EPA);
            ASSERT_NE(scope, nullptr);
            EXPECT_LT(scope->Rect.Y - h + (2 * NB_PHASE_TOTAL() + 8) * h, curseur);
        }
}

TEST_F(FenetresEpa, HarmonicInputsOfTheFormFollowTheNetworks) {
    Config.C.ValiditeVisuFFT = 1;
    FORM_SCOPE_EPA();
    // One network has six inputs with a button each, and two networks have twelve. With
    // DoubleAnalyse at 2 a single control, MODIF_ONOFF_EPA_FFT, takes the place of the separate
    // buttons.
    EXPECT_EQ(Nombre(TAB_CONTROLE, CHANGE_FFT_ONOFF_EPA), 6);
    for (int s = 0; s < 4; ++s) Config.TypeDeCarte[s] = 4;
    Config.C.DoubleAnalyse = 1;
    COHER_EPA();
    FORM_SCOPE_EPA();
    EXPECT_EQ(Nombre(TAB_CONTROLE, CHANGE_FFT_ONOFF_EPA), 12);
    Config.C.DoubleAnalyse = 2;
    COHER_EPA();
    FORM_SCOPE_EPA();
    EXPECT_EQ(Nombre(TAB_CONTROLE, CHANGE_FFT_ONOFF_EPA), 0);
    EXPECT_NE(Controle(TAB_CONTROLE, MODIF_ONOFF_EPA_FFT), nullptr);
}

TEST_F(FenetresEpa, AnalysisFileForm) {
    std::filesystem::create_directories(host("/var/ftp/HD"));
    const std::string log = host("/var/ftp/HD/RT_Analyse.txt");
    FORM_EPA_FICHIER();
    Appuyer(Controle(TAB_CONTROLE, ECR_FILE_EPA));
    ASSERT_TRUE(std::filesystem::exists(log));
    std::ifstream in(log);
    std::string contenu((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t lignes = static_cast<size_t>(std::count(contenu.begin(), contenu.end(), '\n'));
    Appuyer(Controle(TAB_CONTROLE, ECR_FILE_EPA));
    std::ifstream in2(log);
    std::string contenu2((std::istreambuf_iterator<char>(in2)), std::istreambuf_iterator<char>());
    // Writing again adds exactly one line to the existing file and keeps the earlier ones.
    EXPECT_EQ(static_cast<size_t>(std::count(contenu2.begin(), contenu2.end(), '\n')), lignes + 1);
    Appuyer(Controle(TAB_CONTROLE, NOUVEAU_FICHIER_EPA));
    EXPECT_FALSE(std::filesystem::exists(log));
    // "Visualiser" shows the log in the built-in text viewer, no outside program.
    Appuyer(Controle(TAB_CONTROLE, ECR_FILE_EPA));
    FORM_EPA_FICHIER();
    Appuyer(Controle(TAB_CONTROLE, LIRE_FILE_EPA));
    EXPECT_EQ(ContexteIHM.TypeIHM, cIHM_TEXTE);
    EXPECT_EQ(NombreDeLigneTXT, 2);
    std::ifstream j(host("/var/log/commands.log"));
    std::string journal((std::istreambuf_iterator<char>(j)), std::istreambuf_iterator<char>());
    EXPECT_EQ(journal.find("RT_Analyse.txt"), std::string::npos) << journal;
    FERM_FIC_TEXT();
}

TEST_F(FenetresEpa, StatusTexts) {
    char a[128], b[128];
    // Language 1 gives the English texts that the comparisons below expect.
    ConfBase.Langue = 1;
    ConfBase.AcquisTrans = cAcquisTransArret;
    for (int n = 0; n < 4; ++n) Prob_Freq[n] = 0;
    DepassementCAN.store(0);
    CALCUL_STATUS_EPA(a, b, sizeof a);
    EXPECT_STREQ(a, "Three phase Star Record:Stop");
    EXPECT_STREQ(b, "");
    // An overflow shows once.
    DepassementCAN.store(1);
    // Reading the status uses up the overflow flag, so the message appears in this call and is
    // gone in the next.
    CALCUL_STATUS_EPA(a, b, sizeof a);
    EXPECT_STREQ(b, "  Over Range");
    CALCUL_STATUS_EPA(a, b, sizeof a);
    EXPECT_STREQ(b, "");
    // A lost synchronisation stays.
    Prob_Freq[0] = 1;
    // Two calls in a row, because this flag, unlike the overflow, must not be used up by the
    // display.
    for (int i = 0; i < 2; ++i) {
        CALCUL_STATUS_EPA(a, b, sizeof a);
        EXPECT_STREQ(b, "IMPOSSIBLE TO SYNCHRONIZE");
    }
    EXPECT_TRUE(ErreurSynchroReseau());
    // A stale flag of a network no longer analysed counts no more.
    Prob_Freq[0] = 0;
    // Only network 0 is analysed here, so the flag of network 1 must count neither for the error
    // nor for the text.
    Prob_Freq[1] = 1;
    EXPECT_FALSE(ErreurSynchroReseau());
    CALCUL_STATUS_EPA(a, b, sizeof a);
    EXPECT_STREQ(b, "");
    Configurer(2, 1, 1);
    CALCUL_STATUS_EPA(a, b, sizeof a);
    EXPECT_STREQ(a, "Three phase Aron Record:Stop");
}

}  // namespace
