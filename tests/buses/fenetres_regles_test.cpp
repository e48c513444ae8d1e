// CAN/LIN windows without a screen: the row and position rules as tables, and the edits the
// windows make through their callbacks (touch point set by hand), checked in the record, in
// ConfCANLIN.bin and in the packets the simulated device took.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "buses/fenetres_can.h"
#include "canlin_fixture.h"
#include "app/boucle.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "remote/var_itf.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

namespace {

class FenetresRegles : public CanLinTest {
 protected:
  void SetUp() override {
    CanLinTest::SetUp();
    // No window is opened, so the screen geometry that the callbacks read is set by hand. The
    // touch points in the tests are multiples of these values and must change with them.
    MaxEcranX = 1280;
    MaxEcranY = 800;
    FinStatusY = HautTouche = 40;
    HauteurCarac = 16;
    Demarrer();
    // Edits are refused while an acquisition runs, so the tests start from the stopped state.
    ConfBase.AcquisTrans = cAcquisTransArret;
  }
  // The callbacks take no arguments and read the touch from these globals, so a test has to set it
  // before each call that depends on the position.
  void Touche(int x, int y) {
    PositionSourisX = static_cast<int16_t>(x);
    PositionSourisY = static_cast<int16_t>(y);
  }
  // Reads the file again at every call, so a test sees what is on disk and not the record in
  // memory. A missing file gives an empty vector.
  std::vector<char> Fichier() {
    std::ifstream f(host("/root/vkr7395/zudazi/ConfCANLIN.bin"), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(f), {});
  }
  // Left edge from which the tests measure their touches: 1280 / 4 - 5 = 315.
  int X() const { return MaxEcranX / 4 - 5; }
  // Middle of the area right of X(): 315 + 965 / 2 = 797 in integers. A touch left or right of it
  // picks the first or the second bus.
  int Centre() const { return X() + (MaxEcranX - X()) / 2; }
};

TEST(FenetresReglesPures, FirstFramePositionAndScroll) {
    // Frames count from 1, and 0.95 is the end of the travel. Fifteen frames fit at once, so 1000
    // frames scroll to 986 at most. Halfway, 115 frames give 1 + 100 * 0.475 / 0.95 = 51.
    struct Cas {
        int n;
        float pos;
        int premiere;
    } const cas[] = {{10, 0.5f, 1}, {15, 0.95f, 1}, {1000, 0.95f, 986}, {1000, 0.0f, 1}, {16, 0.95f, 2}, {115, 0.475f, 51}};
    for (const Cas& c : cas) EXPECT_EQ(CAN_PREMIERE_POSITION(c.n, c.pos), c.premiere) << c.n << " " << c.pos;
    // In these cases a result from 3 moves the position up by 0.01 and one from 2 to below 3 moves
    // it down by as much. A smaller result is the new position itself. The outcome stays between 0
    // and 0.95, so 1.5 gives 0.95.
    struct Pas {
        float pos, resultat, apres;
    } const pas[] = {{0.5f, 3.0f, 0.51f}, {0.95f, 3.5f, 0.95f}, {0.5f, 2.0f, 0.49f}, {0.0f, 2.5f, 0.0f},
                     {0.2f, 0.7f, 0.7f},  {0.2f, 1.5f, 0.95f}};
    for (const Pas& p : pas) EXPECT_NEAR(CAN_DEROULE(p.pos, p.resultat), p.apres, 1e-6) << p.pos << " " << p.resultat;
}

TEST(FenetresReglesPures, LinListAndDecodedChannelRows) {
    // LIN has 64 identifiers, so a first one of 0x36 (54) leaves the last ten, up to 0x3F, on
    // show. Between the ends the value is rounded: 54 * 0.02 / 0.95 = 1.14 gives 1, and 0.03 gives
    // 1.71, hence 2.
    EXPECT_EQ(LIN_PREMIER_ID(0.95f), 0x36);
    EXPECT_EQ(LIN_PREMIER_ID(0.0f), 0);
    // One arrow touch moves by 0.01: the first identifier changes only every one or two touches.
    EXPECT_EQ(LIN_PREMIER_ID(0.01f), 1);
    EXPECT_EQ(LIN_PREMIER_ID(0.02f), 1);
    EXPECT_EQ(LIN_PREMIER_ID(0.03f), 2);
    // The spacing is the same on both pages for 18 channels. With 4 channels the rows are twice as
    // far apart, 149.6 against 74.8 for the same height.
    EXPECT_NEAR(VISU_PAS_RANGEE(18, page1, 1000), 74.8, 1e-9);
    EXPECT_NEAR(VISU_PAS_RANGEE(18, page2, 1000), 74.8, 1e-9);
    EXPECT_NEAR(VISU_PAS_RANGEE(4, page1, 1000), 149.6, 1e-9);
    const int h = 16;
    struct Cas {
        int t;
        int32_t v;
    } const cas[] = {{5 * h, 125000}, {6 * h + 1, 250000}, {17 * h / 2 + 1, 500000}, {11 * h + 1, 1000000}};
    // The heights scale with the character: with h = 16 the touches are at 80, 97, 137 and 177.
    for (const Cas& c : cas) EXPECT_EQ(CAN_VITESSE_PAR_HAUTEUR(c.t, h), c.v) << c.t;
}

TEST(FenetresReglesPures, DbcListRowsAndChannelPopupTouches) {
    // Rows count from 0 here. Up to 14 rows there is nothing to scroll; beyond that the last first
    // row is n - 13, so 27 rows give 14. Halfway through 20013 rows, 20000 * 0.5 / 0.95 = 10526.3
    // gives 10526.
    EXPECT_EQ(CANDB_PREMIERE_RANGEE(0, 0.95f), 0);
    EXPECT_EQ(CANDB_PREMIERE_RANGEE(14, 0.95f), 0);
    EXPECT_EQ(CANDB_PREMIERE_RANGEE(27, 0.95f), 14);
    EXPECT_EQ(CANDB_PREMIERE_RANGEE(27, 0.0f), 0);
    EXPECT_EQ(CANDB_PREMIERE_RANGEE(20013, 0.5f), 10526);
    // The pop-up has three columns of six channels, each row two character heights tall, starting
    // one height down. The channel is column * 6 + row: the second column's last row gives 6 + 5 =
    // 11. The value 18 is one past the last channel and means none.
    const int h = 16, haut = 16 * h;
    struct Cas {
        int dx, dy, voie;
    } const cas[] = {
        {2 * h, h / 2, 0},            // above the first row: row 0
        {2 * h, 3 * h + 1, 1},
        {14 * h, 3 * h + 1, 13},      // third column, second row
        {8 * h, 11 * h + 1, 11},      // second column, last row
        {7 * h, h + 1, 6},
        {13 * h, h + 1, 12},
        {2 * h, haut - 3 * h, 18},    // the bottom three character heights: no channel
    };
    for (const Cas& c : cas) EXPECT_EQ(CANDB_VOIE_PAR_TOUCHE(c.dx, c.dy, haut, h), c.voie) << c.dx << "," << c.dy;
}

TEST(FenetresReglesPures, FilterColumnsMatchTheButtons) {
    const int h = 16, x0 = 100;
    for (int c = 0; c < 8; ++c) {
        // Buttons are 5.3 heights wide and repeat every 5.8, which leaves a gap between them. With
        // h = 16 the middle of button 1 is 100 + 92.8 + 42.4, cut to 235.
        const int milieu = x0 + static_cast<int>(c * 5.8 * h + 5.3 * h / 2);
        EXPECT_EQ(FILTRE_COLONNE_HEXA(milieu, x0, h), c);
    }
    // Each digit covers four bits, so a bit takes a quarter of the button's width.
    const double q = 5.3 * h / 4;
    // A 29-bit identifier has one bit in its top digit and four in each of the other seven.
    for (int c = 0; c < 29; ++c) {
        // Column 0 is the last quarter of digit 0, lined up with the lowest bit of that digit.
        // From column 1 on, (c - 1) / 4 + 1 is the digit and (c - 1) % 4 the quarter: column 4
        // gives digit 1, quarter 3. The touch is then placed in the middle of the bit, away from
        // its edges.
        const double gauche = c == 0 ? x0 + 3 * q : x0 + ((c - 1) / 4 + 1) * 5.8 * h + ((c - 1) % 4) * q;
        EXPECT_EQ(FILTRE_COLONNE_BIT(static_cast<int>(gauche + q / 2), x0, h), c) << c;
    }
}

TEST(FenetresReglesPures, OutputFrameDataText) {
    struct Cas {
        const char* texte;
        int n;
        std::vector<uint8_t> octets;
    } const cas[] = {
        {"123", 2, {0x12, 0x30}},
        {"", 0, {}},
        {"  12", 0, {}},
        {"AbCdEf", 3, {0xab, 0xcd, 0xef}},
        {"zz1g", 2, {0x00, 0x10}},                       // non-hexadecimal characters count 0
        {"1234  5678", 2, {0x12, 0x34}},                 // a pair of blanks ends the data
        {"01234567890123456789", 10, {}},                // 20 digits: 10 bytes
    };
    for (const Cas& c : cas) {
        uint8_t o[64] = {};
        EXPECT_EQ(CAN_LIRE_TEXTE_TRAME(c.texte, o), c.n) << c.texte;
        for (size_t k = 0; k < c.octets.size(); ++k) EXPECT_EQ(o[k], c.octets[k]) << c.texte << " " << k;
    }
    // 160 digits would make 80 bytes. Reading has to stop at 64, the size of the buffer given.
    std::string longue(160, 'f');
    uint8_t o[64];
    EXPECT_EQ(CAN_LIRE_TEXTE_TRAME(longue.c_str(), o), 64);
    // Above 8 bytes, CAN FD allows only certain lengths, so 9, 10, 13 and 33 are refused although
    // they are below the maximum of 64.
    for (int n : {0, 1, 8, 12, 16, 20, 24, 32, 48, 64}) EXPECT_TRUE(CAN_LONGUEUR_TRAME_VALIDE(n)) << n;
    for (int n : {9, 10, 13, 33, 65, -1}) EXPECT_FALSE(CAN_LONGUEUR_TRAME_VALIDE(n)) << n;
    canvoiesortie s = {};
    s.longtrame = 64;
    // Each byte holds its own index, so the text shows which ones were kept.
    for (int k = 0; k < 64; ++k) s.trame[k] = static_cast<uint8_t>(k);
    char t[160];
    CAN_TEXTE_DATA_SORTIE(t, sizeof t, s);
    // A long frame is shortened to its first eight and last eight bytes, here 0 to 7 and 56 to 63
    // (0x38 to 0x3f), with "//" between them.
    EXPECT_STREQ(t, "0001020304050607//38393a3b3c3d3e3f");
    s.longtrame = 0;
    CAN_TEXTE_DATA_SORTIE(t, sizeof t, s);
    EXPECT_STREQ(t, "");
}

TEST_F(FenetresRegles, OutputDataEditorStoresValidLengthsOnly) {
    Touche(X() + 100, FinStatusY + 8 * HauteurCarac + 4);   // row 0
    T_FENETRE_CANCHANGETRAME();
    // Leaves room for the 128 digits of a 64-byte frame.
    EXPECT_EQ(LongBufferNom, 129);
    // The text is padded with blanks to the editor's full length. The first pair of blanks marks
    // the end of the data, so 24 digits are read as 12 bytes.
    std::snprintf(BufferNom, sizeof BufferNom, "%-129s", "112233445566778899aabbcc");
    T_FENETRE_CANCHANGETRAME_RETURN();
    const canvoiesortie& s = ConfigCANLIN.voiecansortie[0];
    EXPECT_EQ(s.longtrame, 12);
    EXPECT_EQ(s.trame[11], 0xcc);
    // Reads the length straight from the file, at byte 4 of the first output's record. A change in
    // the layout of that structure breaks this check.
    EXPECT_EQ(Fichier()[offsetof(tConfig_7395_CANLIN, voiecansortie) + 4], 12);
    const std::vector<char> avant = Fichier();
    Touche(X() + 100, FinStatusY + 8 * HauteurCarac + 4);
    T_FENETRE_CANCHANGETRAME();
    // Twenty digits make 10 bytes, which is not a valid length. The whole edit is dropped: the
    // previous 12 bytes stay, and the file is not altered.
    std::snprintf(BufferNom, sizeof BufferNom, "%-129s", "0102030405060708090a");
    T_FENETRE_CANCHANGETRAME_RETURN();
    EXPECT_EQ(ConfigCANLIN.voiecansortie[0].longtrame, 12);
    EXPECT_EQ(Fichier(), avant);
    // Row 1 is the one under the touch more than 10 character heights down.
    Touche(X() + 100, FinStatusY + 10 * HauteurCarac + 4);
    T_FENETRE_CANCHANGETRAME();
    // The third digit is followed by a blank, and that pair still counts, as 0x30. Two bytes is a
    // valid length, so the row is stored.
    std::snprintf(BufferNom, sizeof BufferNom, "%-129s", "123");
    T_FENETRE_CANCHANGETRAME_RETURN();
    EXPECT_EQ(ConfigCANLIN.voiecansortie[1].longtrame, 2);
    EXPECT_EQ(ConfigCANLIN.voiecansortie[1].trame[1], 0x30);
}

TEST_F(FenetresRegles, FilterValueDigitAndBitEdits) {
    // Just right of the centre, so the second bus is chosen (index 1), and the edits below go to
    // row 1 of the filter arrays.
    Touche(Centre() + 10, FinStatusY + 100);
    T_FENETRE_PARAMFILTRECAN();
    EXPECT_EQ(voieentree2, 1);
    Touche(Centre(), FinStatusY + 9 * HauteurCarac);   // the first filter of the page
    T_FENETRE_CHANGEHEXFILTRETOUT();
    // Eight f digits make 0xFFFFFFFF, but an identifier has 29 bits, so 0x1FFFFFFF is stored.
    for (int k = 0; k < 8; ++k) T_FENETRE_CANCLAVIERHEXA_f();
    T_FENETRE_CANCLAVIERHEXA_VALIDER();
    EXPECT_EQ(ConfigCANLIN.Filtrecan.filtre[1][0], 0x1FFFFFFFu);
    uint32_t enregistre;
    // Within Filtrecan, 8 bytes precede the filter values, and 4 * 4 skips the four values of the
    // first bus. The bytes are copied out because the address may not be aligned for a 32-bit
    // read.
    std::memcpy(&enregistre, Fichier().data() + offsetof(tConfig_7395_CANLIN, Filtrecan) + 8 + 4 * 4, 4);
    EXPECT_EQ(enregistre, 0x1FFFFFFFu);
    // Top digit (column 0): "0" clears bit 28, "7" sets it back.
    const int x0 = X() + 3 * HauteurCarac;
    Touche(x0 + 5, FinStatusY + 9 * HauteurCarac);
    T_FENETRE_CHANGEHEXFILTRE();
    T_FENETRE_CANCLAVIERHEXA_0();
    T_FENETRE_CANCLAVIERHEXA_VALIDER();
    EXPECT_EQ(ConfigCANLIN.Filtrecan.filtre[1][0], 0x0FFFFFFFu);
    Touche(x0 + 5, FinStatusY + 9 * HauteurCarac);
    T_FENETRE_CHANGEHEXFILTRE();
    // Of the three bits set in 7, just the lowest falls within the 29 bits, as bit 28. The other
    // two are dropped, and the value returns to 0x1FFFFFFF.
    T_FENETRE_CANCLAVIERHEXA_7();
    T_FENETRE_CANCLAVIERHEXA_VALIDER();
    EXPECT_EQ(ConfigCANLIN.Filtrecan.filtre[1][0], 0x1FFFFFFFu);
    // Bit 24 is column 4, the last quarter of digit 1.
    const double q = 5.3 * HauteurCarac / 4;
    // 3.5 quarters is the middle of the digit's fourth bit. The mask line lies two character
    // heights below the filter line touched above.
    Touche(static_cast<int>(x0 + 5.8 * HauteurCarac + 3.5 * q), FinStatusY + 11 * HauteurCarac);
    T_FENETRE_CHANGEBINAIREMASQUE();
    EXPECT_EQ(ConfigCANLIN.Filtrecan.masque[1][0], 1u << 24);
    // Page 2, lower half of the window: filter 4 (index 3).
    pagefiltrecan = 1;
    // The second page shows the filters of index 2 and 3, and a touch near the bottom of the
    // screen falls on the lower one.
    Touche(x0 + 5, MaxEcranY - 60);
    T_FENETRE_CHANGEACTIVATIONFILTRE();
    EXPECT_EQ(ConfigCANLIN.Filtrecan.activationfiltre[1][3], 1);
    EXPECT_EQ(numfiltre, 3);
    // The page number is a global, so it is put back for the tests that follow.
    pagefiltrecan = 0;
}

// The filter line greys the digits and bits its mask ignores (a mask of 0 greys them all); an
// inactive filter greys its filter and mask lines alike.
TEST_F(FenetresRegles, FilterLineGreyedWhereItsMaskIgnoresIt) {
    // The controls of one action in table order: filter 1's line comes before filter 2's.
    auto grises = [](void (*a)(), size_t n) {
      // Gives one character per control bound to the action, 'g' if its text is light grey.
      // Stopping after n keeps to filter 1. If the table has fewer controls, the string is shorter
      // and the comparison fails.
      std::string g;
      for (int i = 0; i < TAB_CONTROLE.CompteurControle && g.size() < n; ++i)
        if (TAB_CONTROLE.Controle[i].Appuie == a) g += TAB_CONTROLE.Controle[i].CouleurTexte == LIGHTGRAY ? 'g' : '.';
      return g;
    };
    filtrecan& f = ConfigCANLIN.Filtrecan;
    struct Cas {
        char actif;
        // A digit goes grey when none of its four bits is in the mask. With 0x01000000 only bit 24
        // counts, so digit 1 and bit column 4 stay lit while the rest is grey.
        uint32_t masque;
        const char* chiffres;   // the eight digits, top first
        const char* bits;       // the 29 bits, bit 28 first
        const char* masqueChiffres;
    } const cas[] = {
        {1, 0u, "gggggggg", "ggggggggggggggggggggggggggggg", "........"},
        {1, 0x1FFFFFFFu, "........", ".............................", "........"},
        {1, 0x0000000Fu, "ggggggg.", "ggggggggggggggggggggggggg....", "........"},
        {1, 0x01000000u, "g.gggggg", "gggg.gggggggggggggggggggggggg", "........"},
        {0, 0x1FFFFFFFu, "gggggggg", "ggggggggggggggggggggggggggggg", "gggggggg"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.masque);
        f.activationfiltre[0][0] = c.actif;
        f.masque[0][0] = c.masque;
        Touche(X() + 10, FinStatusY + 100);   // bus 1
        // Opening the window lays out the controls again with their colours, so the record must be
        // changed before this call.
        T_FENETRE_PARAMFILTRECAN();
        EXPECT_EQ(grises(T_FENETRE_CHANGEHEXFILTRE, 8), c.chiffres);
        EXPECT_EQ(grises(T_FENETRE_CHANGEBINAIREFILTRE, 29), c.bits);
        // The mask line does not depend on the mask's own value: it stays lit with a mask of 0 and
        // goes grey when the filter is inactive.
        EXPECT_EQ(grises(T_FENETRE_CHANGEHEXMASQUE, 8), c.masqueChiffres);
    }
}

// One guarded control of each window: refused while an acquisition runs, nothing written.
TEST_F(FenetresRegles, EveryWindowRefusesEditsDuringAnAcquisition) {
    struct Cas {
        const char* nom;
        void (*appel)();
    } const cas[] = {
        {"CAN supply", T_FENETRE_CANCHANGEALIM},
        {"CAN bus", MODIF_VALIDITE_VOIE1_CAN},
        {"rate pop-up", T_FENETRE_CANCHOIXFREQUENCE},
        {"LIN bus", T_FENETRE_LINCHANGEVALIDITEVOIE},
        {"LIN checksum", T_FENETRE_LINCHANGECRC},
        {"filter activation", T_FENETRE_CHANGEACTIVATIONFILTRE},
        {"filter bit", T_FENETRE_CHANGEBINAIREFILTRE},
        {"output retransmissions", T_FENETRE_CANCHANGERETRANSATEM},
        {"output data", static_cast<void (*)()>(T_FENETRE_CANCHANGETRAME)},
        {"decoded channel bus", T_FENETRE_CANCHANGEVOIECAN},
        {"decoded channel name", T_FENETRE_CANCHANGENAMEVOIEVISU},
        {"CSV selection", T_FENETRE_CANLINCHANGESAVECSV},
        {"CSV name", T_FENETRE_CANLINNOMFICHIERCSV},
    };
    ConfBase.AcquisTrans = static_cast<tAcquisTrans>(1);
    const std::vector<char> avant = Fichier();
    // A copy of the whole record, so a change to any setting is noticed and not just the one a
    // control is meant to edit.
    const tConfig_7395_CANLIN record = ConfigCANLIN;
    for (const Cas& c : cas) {
        Touche(Centre() - 20, FinStatusY + 200);
        // An editor leaves its return callback here. Clearing it before each call keeps a value
        // left by an earlier one from being taken for a newly opened editor.
        Fonc_Return = nullptr;
        c.appel();
        EXPECT_EQ(std::memcmp(&record, &ConfigCANLIN, sizeof record), 0) << c.nom;
        EXPECT_EQ(Fichier(), avant) << c.nom;
        EXPECT_EQ(Fonc_Return, nullptr) << c.nom;   // no editor opened
    }
    ConfBase.AcquisTrans = cAcquisTransArret;
}

TEST_F(FenetresRegles, CsvNameIsCutRepairedAndSavedAtOnce) {
    T_FENETRE_CANLINNOMFICHIERCSV();
    EXPECT_EQ(LongBufferNom, 26);
    std::snprintf(BufferNom, sizeof BufferNom, "%s", "  ab/cd..efghijklmnopqrstuv");   // 26 + 1
    T_FENETRE_CANLINNOMFICHIERCSVCHANGE();
    const std::string nom = ConfigCANLIN.canlinnomfichier;
    EXPECT_EQ(nom.size(), 23u);   // 25 kept, the two leading blanks removed
    // A slash would turn the name into a path with a directory.
    EXPECT_EQ(nom.find('/'), std::string::npos);
    // Compared on disk before any other action, since validating the name has to save it by
    // itself. Building the string from the file stops at the null that ends the name.
    EXPECT_EQ(std::string(Fichier().data() + offsetof(tConfig_7395_CANLIN, canlinnomfichier)), nom);
    T_FENETRE_CANLINCHANGESAVECSV();
    // Byte 52 of the file holds the CSV selection, which one touch turned on.
    EXPECT_EQ(Fichier()[52], 1);
}

TEST_F(FenetresRegles, FrameTableFilters) {
    // Asks for the filter in force as the table would. The type follows from which of the two
    // criteria, identifier and bus, are set. The bus returned is not checked here.
    auto type = []() {
        cantypefiltretabaff t;
        uint32_t id;
        Voieentree bus;
        T_FENETRE_CANTABTRAMEPARAMFILTRE(&t, &id, &bus);
        return std::make_pair(t, id);
    };
    T_FENETRE_CANCHANGEIDCANTABLEAUAFFICHAGE();
    T_FENETRE_CANCLAVIERHEXA_2();
    T_FENETRE_CANCLAVIERHEXA_1();
    T_FENETRE_CANCLAVIERHEXA_VALIDER();
    EXPECT_STREQ(IDCANTABLEAUAFFICHAGE, "21");
    // The digits are read as hexadecimal, so "21" is 0x21, or 33.
    EXPECT_EQ(type().first, filtreidcan);
    EXPECT_EQ(type().second, 0x21u);
    T_FENETRE_CANCHANGELIN1();
    // Choosing a bus keeps the identifier already entered, and both criteria now apply together.
    EXPECT_EQ(type().first, doublefiltre);
    EXPECT_STREQ(VOIEENTREETABLEAUAFFICHAGE, "LIN voie 1");
    T_FENETRE_CANCHANGEIDCANTABLEAUAFFICHAGE();
    // Cancel does not bring back the earlier "21": it removes the identifier criterion and leaves
    // the bus one in place.
    T_FENETRE_CANCLAVIERHEXA_ANNULER();
    EXPECT_EQ(type().first, filtrevoieentree);
    EXPECT_STREQ(IDCANTABLEAUAFFICHAGE, "");
    // Validating with no digit removes the identifier filter as cancel does.
    T_FENETRE_CANCHANGEIDCANTABLEAUAFFICHAGE();
    T_FENETRE_CANCLAVIERHEXA_VALIDER();
    EXPECT_EQ(type().first, filtrevoieentree);
    // The identifier is already empty, so removing the bus leaves no criterion and the filter is
    // off.
    T_FENETRE_CANCHANGEAUCUNEVOIE();
    EXPECT_EQ(type().first, filtreoff);
    EXPECT_STREQ(VOIEENTREETABLEAUAFFICHAGE, "");
}

TEST_F(FenetresRegles, DecodedChannelStartBitAndName) {
    ConfigCANLIN.NVoieVisu = 18;
    T_FENETRE_CANLINVISUVOIE_RECUP(2);
    EXPECT_EQ(retourfenetrevisuvoie, 2);
    // Channels count from 1 here, while the arrays count from 0: channel 1 is StartBit[0] and
    // namevoie[0].
    nvoie = 1;
    Touche(0, 0);
    T_FENETRE_CANCHANGEDEBTRAME();
    EXPECT_EQ(nmaxdec, 568);
    T_FENETRE_CANCLAVIERDEC_5();
    T_FENETRE_CANCLAVIERDEC_4();
    T_FENETRE_CANCLAVIERDEC_0();
    T_FENETRE_CANCLAVIERDEC_VALIDER();
    // The entry 540 is below the pad's limit of 568 but beyond bit 511, the last of a 64-byte
    // frame. The start bit stays at 0.
    EXPECT_EQ(ConfigCANLIN.VisuVoieCan.StartBit[0], 0);
    T_FENETRE_CANCHANGENAMEVOIEVISU();
    // The editor's text has blanks on both sides, two in front and padding up to 26 characters.
    // The stored name has neither.
    std::snprintf(BufferNom, sizeof BufferNom, "%-26s", "  Moteur");
    T_FENETRE_CANCHANGENAMEVOIEVISU_VALIDER();
    EXPECT_STREQ(ConfigCANLIN.VisuVoieCan.namevoie[0], "Moteur");
    int trouve = 0;
    // The name must also appear once in the general configuration's channel names. Comparing 7
    // characters takes in the terminating null, so a longer name such as "Moteur2" would not
    // count.
    for (const auto& nom : Config.NomVoie) trouve += std::strncmp(nom, "Moteur", 7) == 0;
    EXPECT_EQ(trouve, 1);
}

}  // namespace
