// CAN/LIN settings and frame windows on a real X server: colours read on the screen at computed
// places (cell margins, pictures), and keypad touches through the control table's hit test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fenetres_x_fixture.h"
#include "buses/dbc.h"
#include "buses/candb.h"
#include "buses/canlin.h"
#include "buses/fenetres_can.h"
#include "app/boucle.h"
#include "support/xdisplay.h"
#include "ui/controles.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "core/varconfbase.h"
#include "ui/primitives.h"
#include "xharness/xcapture.h"

#include <X11/Xlib.h>

namespace {

int Annule = 0;
void OnAnnule() { ++Annule; }

class FenetresCanX : public FenetresXTest {
 protected:
  void SetUp() override {
    FenetresXTest::SetUp();
    std::memset(&ConfigCANLIN, 0, sizeof ConfigCANLIN);
    ConfigCANLIN.TensionCAN1 = ConfigCANLIN.TensionCAN2 = 5;
    T_FENETRE_CANTABTRAMEINIT();
    figertableau = 0;
    POS_DEROUL_CAN = 0;
  }
  static uint32_t C(uint32_t c) { return c & 0xFFFFFF; }
  // The cell and button fills carry a slight gradient: each channel within 6.
  static bool Proche(uint32_t a, uint32_t b) {
    for (int s = 0; s < 24; s += 8)
      if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 6) return false;
    return true;
  }
  void Touche(int x, int y) {
    PositionSourisX = static_cast<int16_t>(x);
    PositionSourisY = static_cast<int16_t>(y);
  }
};

TEST_F(FenetresCanX, MainWindowLayoutHeadersAndErrorRows) {
    // 20 frames, every fourth one an error frame; the newest is shown first.
    TRAMECAN t[20] = {};
    for (int k = 0; k < 20; ++k) {
        t[k].ID_Can = 0x100 + static_cast<uint32_t>(k);
        t[k].voieentree = static_cast<Voieentree>(k % 4);
        t[k].longdata = 2;
        t[k].horodatage = static_cast<uint32_t>(1000 + k);
        t[k].error = k % 4 == 3 ? 1 : 0;
    }
    T_FENETRE_CANTABTRAMEAJOUTTRAMESDEB(t, 20);
    T_FENETRE_CANLIN();
    const int X = MaxEcranX / 4 - 5, Y = FinStatusY, W = MaxEcranX - X, H = MaxEcranY - Y;
    auto px = [&](double k) { return X + static_cast<int>(k * W); };
    auto py = [&](double k) { return Y + static_cast<int>(k * H); };
    // Headers: light green, the first 0.021 W from the left edge.
    const int hc = HauteurCarac;
    EXPECT_TRUE(Proche(Ecran(px(0.021) + hc / 2, py(0.028 + 0.111) - 3), C(LIGHTGREEN)));
    EXPECT_TRUE(Proche(Ecran(px(0.021 + 0.124 + 0.093 + 0.381) + hc / 2, py(0.028 + 0.111) - 3), C(LIGHTGREEN)));
    // Right column: five buttons of 0.175 W x 0.083 H, 0.113 H apart.
    const int xb = X + W - static_cast<int>(0.175 * W) - static_cast<int>(0.021 * W);
    for (int k = 0; k < 5; ++k) {
        const int yb = py(0.04 + 0.113 * k);
        const uint32_t dedans = Ecran(xb + 3, yb + static_cast<int>(0.083 * H) / 2);
        EXPECT_NE(dedans, Ecran(xb - 3, yb + static_cast<int>(0.083 * H) / 2)) << k;
    }
    // Rows: newest first; frames 19, 15, 11, 7, 3 are errors, red in all four cells.
    const int hr = static_cast<int>(0.056 * H);
    const double bords[4] = {0.021, 0.021 + 0.124, 0.021 + 0.124 + 0.093, 0.021 + 0.124 + 0.093 + 0.381};
    for (int r = 0; r < 15; ++r) {
        const int n = 19 - r;
        const int y = py(0.139) + r * hr + 3;
        for (double b : bords)
            EXPECT_TRUE(Proche(Ecran(px(b) + hc / 2, y), C(n % 4 == 3 ? RED : WHITE))) << "row " << r << " " << b;
    }
    // Frozen: button 5 light grey.
    T_FENETRE_PAUSECAN();
    EXPECT_TRUE(Proche(Ecran(xb + hc / 2, py(0.04 + 0.113 * 4) + 3), C(LIGHTGRAY)));
    T_FENETRE_PAUSECAN();
}

TEST_F(FenetresCanX, SupplyConflictPictureOnlyAtDifferentVoltages) {
    const int h = HauteurCarac;
    const tRectangle f = CAN_ZONE_DROITE();
    INIT_PNG(&XIconeattention);
    const int x = f.X + f.L / 2 - 10 * h + XIconeattention.L / 2;
    const int y = f.Y + f.H - 4 * h - h / 4 - XIconeattention.H / 2;
    ConfigCANLIN.AlimCAN1 = ConfigCANLIN.AlimCAN2 = 1;
    ConfigCANLIN.TensionCAN2 = 12;
    T_FENETRE_PARAMCAN();
    const uint32_t avec = Ecran(x, y);
    ConfigCANLIN.TensionCAN2 = 5;
    T_FENETRE_PARAMCAN();
    const uint32_t sans = Ecran(x, y);
    EXPECT_NE(avec, sans);
    EXPECT_EQ(sans, Ecran(x - XIconeattention.L, y));   // the bare window around it
}

// The supply-conflict line is drawn in the window, over no control, in every language: the
// pixels that change when bus 2's supply goes from 5 V to 12 V lie outside every control but
// bus 2's voltage key (the line once ran over bus 2's delay compensation keys).
TEST_F(FenetresCanX, SupplyConflictLineCoversNoControlInAnyLanguage) {
    const tRectangle f = CAN_ZONE_DROITE();
    ConfigCANLIN.AlimCAN1 = ConfigCANLIN.AlimCAN2 = 1;
    ConfigCANLIN.ValiditeVoie1Can = ConfigCANLIN.ValiditeVoie2Can = 1;
    const char sauve = ConfBase.Langue;
    for (int langue = 0; langue < cNbLangue; ++langue) {
        SCOPED_TRACE(langue);
        ConfBase.Langue = static_cast<char>(langue);
        INIT_GLOBAL_UTF_8();
        std::vector<uint32_t> sans, avec;
        ConfigCANLIN.TensionCAN2 = 5;
        T_FENETRE_PARAMCAN();
        XSync(DisplayX11, False);
        ASSERT_TRUE(xh::ReadRegion(xvfb_.Injector(), 0, 0, MaxEcranX, MaxEcranY, &sans));
        ConfigCANLIN.TensionCAN2 = 12;
        T_FENETRE_PARAMCAN();
        XSync(DisplayX11, False);
        ASSERT_TRUE(xh::ReadRegion(xvfb_.Injector(), 0, 0, MaxEcranX, MaxEcranY, &avec));
        // Bus 2's voltage key shows the new voltage: the second key of that action.
        std::vector<tRectangle> controles;
        tRectangle tension{};
        int vues = 0;
        for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
            const tControle& c = TAB_CONTROLE.Controle[i];
            if (c.ValiditeAffichage != 1) continue;
            if (c.Appuie == T_FENETRE_CANCHANGETENSIONALIM && ++vues == 2) tension = c.Rect;
            else controles.push_back(c.Rect);
        }
        ASSERT_EQ(vues, 2);
        auto dans = [](const tRectangle& r, int x, int y) {
            return x >= r.X && x < r.X + r.L && y >= r.Y && y < r.Y + r.H;
        };
        int change = 0;
        for (int y = 0; y < MaxEcranY; ++y)
            for (int x = 0; x < MaxEcranX; ++x) {
                const size_t k = static_cast<size_t>(y) * static_cast<size_t>(MaxEcranX) + static_cast<size_t>(x);
                if (((sans[k] ^ avec[k]) & 0xFFFFFF) == 0 || dans(tension, x, y)) continue;
                ++change;
                ASSERT_TRUE(dans(f, x, y)) << "conflict line outside the window at " << x << "," << y;
                for (const tRectangle& r : controles)
                    ASSERT_FALSE(dans(r, x, y)) << "conflict line over the control at " << r.X << "," << r.Y << " ("
                                                << r.L << " x " << r.H << "), pixel " << x << "," << y;
            }
        EXPECT_GT(change, 200) << "no conflict line drawn";
    }
    ConfBase.Langue = sauve;
    INIT_GLOBAL_UTF_8();
}

TEST_F(FenetresCanX, KeypadPlacedInsideTheScreenAndTouchesBetweenKeysDoNothing) {
    const int h = HauteurCarac;
    Annule = 0;
    Fonc_Annule_Clavierhexa = OnAnnule;
    T_FENETRE_CANLIN();
    Touche(MaxEcranX - 5, MaxEcranY - 5);
    T_FENETRE_CANCLAVIERHEXA();
    // Moved left and up by its size (16.5 h x 17.5 h).
    EXPECT_EQ(FenetreGlobal.X, MaxEcranX - 5 - 33 * h / 2);
    EXPECT_EQ(FenetreGlobal.Y, MaxEcranY - 5 - 35 * h / 2);
    const int x0 = FenetreGlobal.X, y0 = FenetreGlobal.Y;
    // Between the "1" and "2" keys: inert.
    Touche(x0 + h + 5 * h / 2 + h / 4, y0 + 5 * h + h);
    EXPECT_TRUE(TESTER_SOUS_FENETRE());
    EXPECT_EQ(Annule, 0);
    EXPECT_EQ(PosHexa8, 0);
    // On the "1" key.
    Touche(x0 + h + h, y0 + 5 * h + h);
    TESTER_SOUS_FENETRE();
    EXPECT_EQ(PosHexa8, 1);
    // The keypad's white display field holds the digit typed; the screen shows the keypad.
    EXPECT_TRUE(Proche(Ecran(x0 + 2 * h + h / 2, y0 + h + 2), C(WHITE)));
    // Outside the keypad in the area: cancel.
    Touche(x0 - 3 * h, y0 + h);
    TESTER_SOUS_FENETRE();
    EXPECT_EQ(Annule, 1);
}

TEST_F(FenetresCanX, LinSupplyPictureFollowsTheDevice) {
    const int h = HauteurCarac;
    ALIM_LIN1.store(false);
    T_FENETRE_CONFLIN();
    const tRectangle f = CAN_ZONE_DROITE();
    INIT_PNG(&XIconeCANalimoff);
    const int x = f.X + h + XIconeCANalimoff.L / 2, y = f.Y + 6 * h + XIconeCANalimoff.H / 2;
    const uint32_t eteint = Ecran(x, y);
    CYC_LIN_MENUCONF();   // just drawn: nothing to do
    ALIM_LIN1.store(true);
    CYC_LIN_MENUCONF();
    const uint32_t allume = Ecran(x, y);
    EXPECT_NE(allume, eteint);
    // The "on" picture is green, the "off" one grey.
    EXPECT_GT((allume >> 8) & 0xFF, ((allume >> 16) & 0xFF) + 40);
    EXPECT_LT(std::abs(static_cast<int>((eteint >> 8) & 0xFF) - static_cast<int>((eteint >> 16) & 0xFF)), 20);
    ALIM_LIN1.store(false);
}

TEST_F(FenetresCanX, DbcWindowEmptyListAndUnreadableFileReport) {
    const int h = HauteurCarac;
    T_FENETRE_CANDB();
    const tRectangle f = CAN_ZONE_DROITE();
    // Fourteen blank white rows under the headers (signal column: 1 + 12 + 6 character heights in).
    const int xs = f.X + 19 * h + h / 2;
    for (int r = 0; r < 14; ++r) EXPECT_TRUE(Proche(Ecran(xs, f.Y + 11 * h / 2 + r * 2 * h + 3), C(WHITE))) << r;
    EXPECT_EQ(numcandb, 0);
    // The last row ends above the bottom buttons.
    int basRangees = 0, hautBoutons = MaxEcranY;
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
        const tControle& c = TAB_CONTROLE.Controle[i];
        if (c.Appuie == &T_FENETRE_CANDBCHANGEVOIEVISU) basRangees = std::max(basRangees, c.Rect.Y + c.Rect.H);
        if (c.Appuie == &T_FENETRE_PARAMCAN) hautBoutons = std::min<int>(hautBoutons, c.Rect.Y);
    }
    ASSERT_GT(basRangees, 0);
    EXPECT_LE(basRangees, hautBoutons);
    // A file that cannot be read: the report window, 20 x 4 character heights in the middle.
    T_FENETRE_CANDBCHARGEFICHIERCANDB_CHANGE();
    ASSERT_NE(RapportDbc.etat, rapportDbcOk);
    const int x0 = (MaxEcranX - 20 * h) / 2, y0 = (MaxEcranY - 4 * h) / 2;
    const uint32_t fond = Ecran(x0 + h, y0 + 3 * h + h / 2 + 2);
    EXPECT_EQ(Ecran(x0 + 19 * h, y0 + 3 * h + h / 2 + 2), fond);
    EXPECT_NE(Ecran(x0 - h, y0 + 3 * h + h / 2 + 2), fond);
    // A touch anywhere in the area returns to the list.
    ASSERT_GE(TAB_CONTROLE.CompteurControle, 1);
    EXPECT_EQ(TAB_CONTROLE.Controle[TAB_CONTROLE.CompteurControle - 1].Appuie, &T_FENETRE_CANDB);
}

}  // namespace

namespace {

// Every control of each CAN/LIN window lies inside the area right of the soft keys (nothing cut
// at its edge), with both buses and every option shown.
TEST_F(FenetresCanX, EveryWindowKeepsItsControlsInsideTheArea) {
    ConfigCANLIN.ValiditeVoie1Can = ConfigCANLIN.ValiditeVoie2Can = 1;
    ConfigCANLIN.ValiditeVoie1Lin = ConfigCANLIN.ValiditeVoie2Lin = 1;
    ConfigCANLIN.ValiditeVoie1CanFD = ConfigCANLIN.ValiditeVoie2CanFD = 1;
    ConfigCANLIN.NVoieVisu = 18;
    const tRectangle f = CAN_ZONE_DROITE();
    struct Fenetre {
        const char* nom;
        void (*ouvrir)();
    } const fenetres[] = {
        {"frames", T_FENETRE_CANLIN},
        {"CAN input", [] {
             PositionSourisX = 0;
             T_FENETRE_PARAMCAN();
         }},
        {"CAN output", [] {
             PositionSourisX = static_cast<int16_t>(MaxEcranX - 1);
             T_FENETRE_CANCHANGEPAGE();
             PositionSourisX = 0;
         }},
        {"filters of bus 2", [] {
             PositionSourisX = static_cast<int16_t>(MaxEcranX - 1);
             T_FENETRE_PARAMFILTRECAN();
         }},
        {"LIN", T_FENETRE_CONFLIN},
        {"DBC", T_FENETRE_CANDB},
        {"decoded channels", [] { T_FENETRE_CANLINVISUVOIE_RECUP(0); }},
    };
    for (const Fenetre& w : fenetres) {
        SCOPED_TRACE(w.nom);
        w.ouvrir();
        ASSERT_GT(TAB_CONTROLE.CompteurControle, 3);
        for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
            const tRectangle& r = TAB_CONTROLE.Controle[i].Rect;
            EXPECT_TRUE(r.X >= f.X && r.Y >= f.Y && r.X + r.L <= f.X + f.L && r.Y + r.H <= f.Y + f.H)
                << i << " \"" << TAB_CONTROLE.Controle[i].Message1 << "\" " << r.X << "," << r.Y << " " << r.L << "x"
                << r.H << " in " << f.X << "," << f.Y << " " << f.L << "x" << f.H;
        }
    }
    // Back to the input page for the next test.
    PositionSourisX = 0;
    T_FENETRE_CANCHANGEPAGE();
}

}  // namespace
