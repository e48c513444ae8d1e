// Soft-key menus headless: the first press, increment and decrement of every key kind, the
// value texts, the slots of the key column, the confirmation line, line changes, the digit
// cursor, and pixels of the column, the centre list and the lock banner at computed places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "display/graphe_page.h"
#include "softkey_fixture.h"
#include "ui/menu_base.h"
#include "ui/menu_fi.h"
#include "ui/texte.h"
#include "remote/services.h"
#include "ui/menu_couleur.h"
#include "ui/menu_couleur_fi.h"
#include "core/type.h"
#include "ui/icones.h"
#include "ui/messages.h"
#include "ui/zones.h"

namespace {

// Drives the soft-key menu code headless: test rows are put into Tab_Menu_Fi, the press,
// increment, decrement and line-change routines are called directly, and the edited value, cursor,
// slot tables and pixels are read back. Row functions and the redraw hook AffSupMenu are plain
// function pointers, so global counters record how often they ran, and the tests that read a
// counter zero it first. The menu state is global too; the base fixture resets it around each
// test, and looped cases set up again what they depend on. Slot tables must be filled, by
// AFF_TOUCHE_MENU or by hand, before a slot can be pressed.
int g_appuis = 0;
int g_redessins = 0;
void Compter() { ++g_appuis; }
void Redessin() { ++g_redessins; }

// The byte, word or long a row edits, whatever the case needs.
union Valeur {
  uint8_t u8;
  int8_t i8;
  uint16_t u16;
  int16_t i16;
  int32_t i32;
};
// A row stores only the address of what it edits, so one global serves rows of every width, and
// the kind decides which member is meant.
Valeur g_valeur;

// Premier is a press on the key's slot; Plus and Moins are INC_TOUCHE and DEC_TOUCHE on the key
// that already has the cursor.
enum Action { Premier, Plus, Moins };

// Reads the value at the width of the kind.
long Lire(uint16_t type, uint8_t vm) {
  // Flags such as cHorsResume can be ORed onto the kind, so they are masked off before the kind
  // picks the width.
  switch (type & cMasqueTypeMenu) {
    case cNombre16: return g_valeur.u16;
    case cNombre8Signed: return g_valeur.i8;
    // Only the point kind takes its width from vm: cVirgule32Bits selects the long, otherwise the
    // signed word is used.
    case cVirguleIHM: return (vm & cVirgule32Bits) ? g_valeur.i32 : g_valeur.i16;
    default: return g_valeur.u8;
  }
}

// Each case writes the member that Lire reads back for the same type and vm, so the two switches
// must change together. The casts narrow the table's long, so a value must fit its kind: 65535 for
// the unsigned word, -128 for the signed byte.
void Ecrire(uint16_t type, uint8_t vm, long v) {
  g_valeur = {};
  switch (type & cMasqueTypeMenu) {
    case cNombre16: g_valeur.u16 = static_cast<uint16_t>(v); break;
    case cNombre8Signed: g_valeur.i8 = static_cast<int8_t>(v); break;
    case cVirguleIHM:
      if (vm & cVirgule32Bits) g_valeur.i32 = static_cast<int32_t>(v);
      else g_valeur.i16 = static_cast<int16_t>(v);
      break;
    default: g_valeur.u8 = static_cast<uint8_t>(v); break;
  }
}

class softkeyKinds : public SoftkeyTest {
 protected:
  void SetUp() override {
    SoftkeyTest::SetUp();
    g_appuis = g_redessins = 0;
    // Set after the base SetUp, and put back to null by the base TearDown.
    AffSupMenu = Redessin;
  }
};

// Each case performs one action on key 0 of a two-key line. The cursor position, the value and the
// two counters together tell a kind that acts at once from one that only takes the cursor.
TEST_F(softkeyKinds, FirstPressIncrementAndDecrementByKind) {
  const tMessage* choix4 = Msg({"Un", "Deux", "Trois", "Quatre"});
  struct Cas {
    const char* nom;
    uint16_t type;
    // The meaning depends on the kind: the number of choices for an enumeration, the field width
    // for a number, flags for a number with a point.
    uint8_t vm;
    Action action;
    // Copied to Cpte_Repeat, the size of one increment or decrement.
    short pas;
    long avant, apres;   // value before and after (kinds without a value: 0, 0)
    int appuis;
    int curseur;         // cursor key after the action (1: it stayed on the other key)
    int redessins;
  };
  // With four choices, 3 + 1 gives 0 and 0 - 1 gives 3, but overshooting from the middle is held
  // at the end: 1 + 5 gives 3 and 1 - 5 gives 0. Numbers wrap at their own width instead, as in
  // 65535 + 1 = 0 and 127 + 1 = -128.
  const Cas cas[] = {
      {"enumeration: last + 1 wraps to 0", cEnumere, 4, Plus, 1, 3, 0, 1, 0, 1},
      {"enumeration: 0 - 1 wraps to the last", cEnumere, 4, Moins, 1, 0, 3, 1, 0, 1},
      {"enumeration: + step held at the last", cEnumere, 4, Plus, 5, 1, 3, 1, 0, 1},
      {"enumeration: - step below 0 gives 0", cEnumere, 4, Moins, 5, 1, 0, 1, 0, 1},
      {"enumeration: first press takes the cursor", cEnumere1, 4, Premier, 1, 2, 2, 0, 0, 1},
      {"two choices: first press toggles", cEnum2, 2, Premier, 1, 0, 1, 1, 1, 1},
      {"two choices: increment keeps, cursor moves on", cEnumere, 2, Plus, 1, 1, 1, 1, 1, 1},
      {"two choices: decrement keeps, cursor moves on", cEnumere, 2, Moins, 1, 0, 0, 1, 1, 1},
      {"16-bit word wraps", cNombre16, 5, Plus, 1, 65535, 0, 1, 0, 1},
      {"16-bit word - step", cNombre16, 5, Moins, 3, 10, 7, 1, 0, 1},
      {"byte wraps", cNombre8, 3, Plus, 1, 255, 0, 1, 0, 1},
      {"signed byte wraps up", cNombre8Signed, 3, Plus, 1, 127, -128, 1, 0, 1},
      {"signed byte wraps down", cNombre8Signed, 3, Moins, 1, -128, 127, 1, 0, 1},
      {"number: first press takes the cursor", cNombre8, 3, Premier, 1, 9, 9, 0, 0, 1},
      {"point on 16 bits wraps", cVirguleIHM, 0, Plus, 1, 32767, -32768, 1, 0, 1},
      {"point on 32 bits: -1 + 1", cVirguleIHM, cVirgule32Bits, Plus, 1, -1, 0, 1, 0, 1},
      {"point on 32 bits: + step", cVirguleIHM, cVirgule32Bits, Plus, 3, 70000, 70003, 1, 0, 1},
      {"icons: increment is the function only", cAvecIcone, 3, Plus, 1, 2, 2, 1, 0, 1},
      {"icons: decrement wraps", cAvecIcone, 3, Moins, 1, 0, 2, 1, 0, 1},
      {"function key: first press", cValidIHM, 1, Premier, 1, 0, 0, 1, 1, 0},
      // A validation key's increment leaves the drawing to its function; its decrement redraws.
      {"function key: increment acts, no redraw", cValidIHM, 1, Plus, 1, 0, 0, 1, 0, 0},
      {"function key: decrement acts and redraws", cValidIHM, 1, Moins, 1, 0, 0, 1, 0, 1},
      {"channel set key: cursor then function", cOnOffIHM, 0, Premier, 1, 0, 0, 1, 0, 0},
      {"channel key: cursor then function", cEntIHM, 0, Premier, 1, 0, 0, 1, 0, 0},
      {"name key: function only", cNomIHM, 20, Premier, 1, 0, 0, 1, 1, 0},
      {"icon key: function only", cIconeSeulIHM, 0, Premier, 1, 0, 0, 1, 1, 0},
      {"tick key: function and redraw", cValidAvecIcone, 1, Premier, 1, 0, 0, 1, 1, 1},
      {"colour key: function only", cValCoulIHM, 0, Premier, 1, 0, 0, 1, 1, 0},
      {"float key: first press takes the cursor", cFloatValIHM, 0, Premier, 1, 0, 0, 0, 0, 1},
      {"big number: increment is the function", cGrandNombreIHM, 2, Plus, 1, 0, 0, 1, 0, 1},
      // Left out of the summary, where its function would draw.
      {"drawing row: increment redraws only", cSansMenuIHM | cHorsResume, 0, Plus, 1, 0, 0, 0, 0,
       1},
      {"drawing row: decrement redraws only", cSansMenuIHM | cHorsResume, 0, Moins, 1, 0, 0, 0, 0,
       1},
      {"logic pattern: first press does nothing", cTrigLogIHM, 0, Premier, 1, 0, 0, 0, 1, 0},
      {"slot-only word: first press does nothing", cNombre16Signed, 0, Premier, 1, 0, 0, 0, 1, 0},
      {"procedure slot: first press does nothing", cValidProcedure, 0, Premier, 1, 0, 0, 0, 1, 0},
      {"drawing row: first press does nothing", cSansMenuIHM, 0, Premier, 1, 0, 0, 0, 1, 0},
  };
  // The second key gives the cursor somewhere else to be. Its function is null, so a count in
  // g_appuis can only come from the row under test.
  const tF_MENU_FAR autre = {nullptr, nullptr, cValidIHM, 1, Msg({"Autre"}), nullptr, nullptr,
                             nullptr};
  for (const Cas& c : cas) {
    const uint16_t g = c.type & cMasqueTypeMenu;
    // Kinds outside this list get a null value pointer, so their case covers only the function,
    // the cursor and the redraw. The comparison with cEnum2 relies on the enumeration kinds having
    // the lowest numbers.
    const bool avecValeur = g <= cEnum2 || g == cNombre16 || g == cNombre8 ||
                            g == cNombre8Signed || g == cVirguleIHM || g == cAvecIcone;
    // The sixth field holds the choice texts for an enumeration; for a number the same field holds
    // the unit, as in ShownTexts.
    const tF_MENU_FAR row = {Compter, avecValeur ? &g_valeur : nullptr, c.type, c.vm,
                             Msg({"Titre"}), g <= cEnum2 ? choix4 : nullptr, nullptr, nullptr};
    // The reset must come before the row, cursor and step are set, because it clears the menu
    // tables and puts Cpte_Repeat back to 1.
    ResetMenuGlobals();
    AffSupMenu = Redessin;
    Ligne(0, {&row, &autre});
    // Nothing is drawn here, so the slot-to-key table is filled by hand; the reset left 255 in it,
    // which marks an empty slot.
    Tab_Touche_Men[0] = 0;
    Tab_Touche_Men[1] = 1;
    Ecrire(c.type, c.vm, c.avant);
    ContexteIHM.Cpte_Repeat = c.pas;
    // Zeroed last, so that calls made while setting up the case are not counted.
    g_appuis = g_redessins = 0;
    if (c.action == Premier) {
      // With the cursor on key 1, pressing slot 0 is a first press for the row under test.
      Curseur() = 1;
      TOUCHE_MENU_OU_SOURIS(0, 0);
      // The press must record the bare kind, without the row's flags.
      EXPECT_EQ(TypeMenu_Courant, g) << c.nom;
    } else {
      // Stands in for an earlier press: the cursor is on the key and its kind is the current one.
      Curseur() = 0;
      TypeMenu_Courant = g;
      if (c.action == Plus) INC_TOUCHE();
      else DEC_TOUCHE();
    }
    if (avecValeur) {
      EXPECT_EQ(Lire(c.type, c.vm), c.apres) << c.nom;
    }
    EXPECT_EQ(g_appuis, c.appuis) << c.nom;
    EXPECT_EQ(Curseur(), c.curseur) << c.nom;
    EXPECT_EQ(g_redessins, c.redessins) << c.nom;
  }
}

// A key with arrows does not spend its first press on taking the cursor. From 10, the upper arrow
// gives 11 and the lower one 9, while a press to the right of the arrows increments even in the
// lower half.
TEST_F(softkeyKinds, ArrowsApplyTheHalfPressedEvenOnTheFirstPress) {
  const tF_MENU_FAR row = {Compter, &g_valeur, cNombre8 | cAvecFleches | cHorsResume, 3,
                           Msg({"Fleches"}), nullptr, nullptr, nullptr};
  Ligne(0, {&row});
  // Drawing fills Tab_Touche_Men, through which the press on slot 0 finds its key.
  AFF_TOUCHE_MENU();
  ASSERT_EQ(Tab_Touche_Men[0], 0);
  const int K = HAUTEUR_TOUCHE_MENU();
  struct Cas {
    const char* nom;
    int x, y;          // press, relative to the key's top-left corner (cDebToucheMenu, K)
    int apres;
    unsigned char partie;
  } const cas[] = {
      {"upper arrow", 10, K / 4, 11, 1},
      {"lower arrow", 10, 3 * K / 4, 9, 255},
      {"key body", K / 2 + 20, 3 * K / 4, 11, 0},
  };
  for (const Cas& c : cas) {
    g_valeur.u8 = 10;
    // 255 means that no key has the cursor, so the next press is a first press.
    Curseur() = 255;
    g_appuis = 0;
    PositionSourisX = static_cast<int16_t>(cDebToucheMenu + c.x);
    // The column starts one key height down the screen, so the top of slot 0 is at y = K.
    PositionSourisY = static_cast<int16_t>(K + c.y);
    TOUCHE_MENU_OU_SOURIS(0, 0);
    EXPECT_EQ(g_valeur.u8, c.apres) << c.nom;
    EXPECT_EQ(Curseur(), 0) << c.nom;
    EXPECT_EQ(g_appuis, 1) << c.nom;
    EXPECT_EQ(TypeMenu_Courant, cNombre8) << c.nom;
    // A second press goes straight to the halves.
    TOUCHE_MENU_OU_SOURIS(0, 0);
    // The second press moves the same way as the first: 10 becomes 12 after two upper presses and
    // 8 after two lower ones.
    EXPECT_EQ(g_valeur.u8, 10 + 2 * (c.apres - 10)) << c.nom;
  }
}

// A line change must not let the kind pressed on another line decide the width written.
TEST_F(softkeyKinds, IncrementWritesAtTheWidthOfTheCursorKey) {
  const tF_MENU_FAR enumere = {nullptr, &g_valeur, cEnumere, 4, Msg({"E"}),
                               Msg({"a", "b", "c", "d"}), nullptr, nullptr};
  // 500 is far outside the four choices of the other row, so reaching 501 shows that the row under
  // the cursor chose the arithmetic, not TypeMenu_Courant.
  uint16_t mot = 500;
  const tF_MENU_FAR nombre = {nullptr, &mot, cNombre16, 5, Msg({"N"}), nullptr, nullptr, nullptr};
  Ligne(0, {&enumere});
  Ligne(1, {&nombre});
  g_valeur.u8 = 1;
  Curseur(0) = 0;
  // Every line keeps its own cursor key; CursLigne says which line's cursor the increment uses.
  Curseur(1) = 0;
  TypeMenu_Courant = cEnumere;   // the key pressed last was on line 0
  CursIHMGraphique.CursLigne = 1;
  INC_TOUCHE();
  EXPECT_EQ(mot, 501);
  EXPECT_EQ(g_valeur.u8, 1);
}

// Calls the text functions directly on a row, with nothing drawn. The leading blanks in the
// expected texts are part of the result: 42 in a field of 5 gives three blanks and two digits.
TEST_F(softkeyKinds, ShownTexts) {
  const tMessage* volts = Msg({"V"});
  struct Cas {
    const char* nom;
    uint16_t type;
    uint8_t vm;
    long valeur;
    // Nonzero asks for the summary form, where only the low 4 bits of vm are the width: 0x23 gives
    // 3, hence one blank before 42.
    char resume;
    const tMessage* unite;
    const char* texte;
  } const cas[] = {
      {"point, thousandths", cVirguleIHM, cVirguleMillieme, 12345, 0, nullptr, "12.345"},
      {"point, tenths", cVirguleIHM, 0, 12345, 0, nullptr, "1234.5"},
      {"point, negative tenths", cVirguleIHM, 0, -5, 0, nullptr, "-0.5"},
      {"point on 32 bits", cVirguleIHM, cVirgule32Bits | cVirguleMillieme, 123456, 0, volts,
       "123.456 V"},
      {"word in its field", cNombre16, 5, 42, 0, volts, "   42 V"},
      {"summary width: low 4 bits", cNombre16, 0x23, 42, 1, nullptr, " 42"},
      {"unit only", cNombre8, 128, 42, 0, volts, "V"},
      {"signed byte", cNombre8Signed, 4, -7, 0, nullptr, "  -7"},
  };
  for (const Cas& c : cas) {
    const tF_MENU_FAR row = {nullptr, &g_valeur, c.type, c.vm, nullptr, c.unite, nullptr,
                             nullptr};
    // The raw value is an integer and the point is placed in the text: 12345 gives 12.345 with
    // cVirguleMillieme and 1234.5 without. The sign must survive a zero integer part, as in -5
    // giving -0.5.
    Ecrire(c.type, c.vm, c.valeur);
    char t[48];
    VALEUR_TOUCHE_NOMBRE(&row, c.resume, t, sizeof t);
    EXPECT_STREQ(t, c.texte) << c.nom;
  }
  // Here the low bits of vm count the decimals and 0x40 makes the word signed. Without that bit,
  // -1234 is read as 65536 - 1234 = 64302 and shown as 643.02.
  struct CasGrand {
    uint8_t vm;
    int16_t valeur;
    const char* texte;
  } const grands[] = {
      {2, 1234, "12.34"}, {0x42, -1234, "-12.34"}, {2, -1234, "643.02"}, {0x40, -5, "-5"},
      {3, 7, "0.007"},
  };
  for (const CasGrand& c : grands) {
    g_valeur.i16 = c.valeur;
    const tF_MENU_FAR row = {nullptr, &g_valeur, cGrandNombreIHM, c.vm, nullptr, nullptr,
                             nullptr, nullptr};
    char t[48];
    VALEUR_GRAND_NOMBRE(&row, t, sizeof t);
    // The cast makes vm print as a number; a uint8_t would be streamed as a character.
    EXPECT_STREQ(t, c.texte) << int(c.vm) << " " << c.valeur;
  }
  // An enumeration value outside its choices shows choice 0.
  const tF_MENU_FAR e = {nullptr, &g_valeur, cEnumere, 4, nullptr, nullptr, nullptr, nullptr};
  // With four choices the valid values are 0 to 3, so 7 falls back to 0 while 3, the last one, is
  // shown as it is.
  g_valeur.u8 = 7;
  EXPECT_EQ(CHOIX_AFFICHE(&e), 0);
  g_valeur.u8 = 3;
  EXPECT_EQ(CHOIX_AFFICHE(&e), 3);
}

// ---- Slots, confirmation line, lines and digit cursor ----

class softkeySlots : public SoftkeyTest {};

TEST_F(softkeySlots, MenuResetStartsInTheNormalFontWithTheWindowRefreshHeld) {
  // The font and the flag are first set to something else, so the checks fail unless the reset
  // really writes both.
  CHANGE_POLICE(cPoliceNormale + 6);
  Blocage_Fenetre_Cyclique = 0;
  RESET_MENU_TOTAL();
  EXPECT_EQ(PoliceCourante, cPoliceNormale);
  EXPECT_EQ(Blocage_Fenetre_Cyclique, 1);
  EXPECT_EQ(TAB_CONTROLE.CompteurControle, 0);
  Blocage_Fenetre_Cyclique = 0;
}

// Follows keys into slots: the tall key takes slots 0 to 2, the hidden key takes none, the number
// key lands in slot 3 and the null entry leaves the rest empty.
TEST_F(softkeySlots, HiddenAndTallKeysAndEmptySlots) {
  uint8_t choix = 0;
  uint16_t mot = 1;
  const tMessage* longs = Msg({"Premier choix assez long", "Deuxieme choix assez long",
                               "Troisieme choix assez long", "Quatrieme choix assez long",
                               "Cinquieme choix assez long", "Sixieme choix assez long"});
  const tF_MENU_FAR haute = {nullptr, &choix, cEnumere, 6, Msg({"Haute"}), longs, nullptr,
                             nullptr};
  const tF_MENU_FAR cachee = {Compter, nullptr, cValidIHM | cToucheCachee, 1, Msg({"X"}),
                              nullptr, nullptr, nullptr};
  const tF_MENU_FAR nombre = {nullptr, &mot, cNombre16, 5, Msg({"N"}), nullptr, nullptr,
                              nullptr};
  Ligne(0, {&haute, &cachee, &nombre, nullptr});
  Curseur() = 255;
  AFF_TOUCHE_MENU();
  // Each slot covered by a tall key repeats that key's number, so a press anywhere on it finds the
  // key. Nb_Fi holds the extra slots, so 2 means three slots in all.
  const unsigned char touches[cNbSlot] = {0, 0, 0, 2, 255, 255, 255, 255, 255, 255, 255};
  const unsigned char hauteurs[cNbSlot] = {2, 2, 2, 0, 255, 255, 255, 255, 255, 255, 255};
  for (int s = 0; s < cNbSlot; ++s) {
    EXPECT_EQ(Tab_Touche_Men[s], touches[s]) << "slot " << s;
    EXPECT_EQ(Nb_Fi[s], hauteurs[s]) << "slot " << s;
  }
  EXPECT_GT(Nb_Lig[0], 4);
  EXPECT_EQ(Nb_Lig[1], Nb_Lig[0]);
  EXPECT_EQ(Nb_Lig[3], 2);

  g_appuis = 0;
  // Slot and key numbers differ here: slot 3 leads to key 2, because the tall key used two more
  // slots and the hidden key none.
  TOUCHE_MENU_OU_SOURIS(3, 0);   // the number key drawn there
  EXPECT_EQ(Curseur(), 2);
  TOUCHE_MENU_OU_SOURIS(4, 0);   // empty slot
  EXPECT_EQ(Curseur(), 2);
  // Compter belongs to the hidden key, so a zero count shows that no press reached it.
  EXPECT_EQ(g_appuis, 0);
  TOUCHE_MENU(10);
  TOUCHE_MENU(11);               // past the column
  TOUCHE_MENU_OU_SOURIS(-1, 0);
  EXPECT_EQ(Curseur(), 2);
}

// Nine single keys leave slots 9 and 10 for a key that needs three. It must fill just those two,
// since a write for a third slot would run past the tables.
TEST_F(softkeySlots, TallKeyAtTheColumnBottomStopsAtTheLastSlot) {
  uint8_t choix = 0;
  const tMessage* longs = Msg({"Premier choix assez long", "Deuxieme choix assez long",
                               "Troisieme choix assez long", "Quatrieme choix assez long",
                               "Cinquieme choix assez long", "Sixieme choix assez long"});
  const tF_MENU_FAR un = {nullptr, nullptr, cValidIHM, 1, Msg({"K"}), nullptr, nullptr, nullptr};
  const tF_MENU_FAR haute = {nullptr, &choix, cEnumere, 6, Msg({"Haute"}), longs, nullptr,
                             nullptr};
  Ligne(0, {&un, &un, &un, &un, &un, &un, &un, &un, &un, &haute});
  AFF_TOUCHE_MENU();   // the address sanitizer watches the slot tables
  for (int s = 0; s < 9; ++s) EXPECT_EQ(Tab_Touche_Men[s], s);
  EXPECT_EQ(Tab_Touche_Men[9], 9);
  EXPECT_EQ(Tab_Touche_Men[10], 9);
  // The key keeps its full extra height of 2 in the table although only two of its three slots
  // exist.
  EXPECT_EQ(Nb_Fi[10], 2);
}

// Shares the counter with Compter, so the expected counts below add up over both functions.
void Abandon() { ++g_appuis; }

// The confirmation keys take over the page's line, so the page's own pointers must be saved and
// given back on every way out: REVENIR_VALID, or Annuler with or without an abort function.
TEST_F(softkeySlots, ConfirmationLineSavesAndGivesBackTheLine) {
  const tF_MENU_FAR* touches[cNbToucheLigne];
  for (int k = 0; k < cNbToucheLigne; ++k) {
    // Static, so one array serves all passes of the loop and its rows outlive it. Each key has its
    // own row, which lets the checks notice restored keys in the wrong order.
    static tF_MENU_FAR rows[cNbToucheLigne];
    rows[k] = {nullptr, nullptr, cValidIHM, 1, Msg({"K"}), nullptr, nullptr, nullptr};
    touches[k] = &rows[k];
    Tab_Menu_Fi[k] = touches[k];
  }
  LigneMax = 1;
  Curseur() = 3;
  // The second argument chooses the keys shown: 1 gives Men_Abort and Men_Valid, 0 only Men_Valid,
  // and further down 5 gives Men_Retour and 2 gives Men_RetourRemote.
  AFFICH_VALID(Compter, 1);
  EXPECT_EQ(Tab_Menu_Fi[0], &Men_Abort);
  EXPECT_EQ(Tab_Menu_Fi[1], &Men_Valid);
  for (int k = 2; k < cNbToucheLigne; ++k) EXPECT_EQ(Tab_Menu_Fi[k], nullptr);
  EXPECT_EQ(Curseur(), 255);
  EXPECT_EQ(Fonc_Valid, Compter);
  // A second confirmation over the first keeps the page's keys saved.
  AFFICH_VALID(nullptr, 0);
  EXPECT_EQ(Tab_Menu_Fi[0], &Men_Valid);
  // If the second call had saved the line again, this would give back Men_Abort in place of the
  // page's first key.
  REVENIR_VALID();
  for (int k = 0; k < cNbToucheLigne; ++k) EXPECT_EQ(Tab_Menu_Fi[k], touches[k]) << k;
  EXPECT_EQ(MenuValidOn, 0);

  g_appuis = 0;
  // Passing null leaves Fonc_Valid as it was: the count of 1 after APPEL_VALID comes from Compter,
  // set by the first AFFICH_VALID of this test.
  AFFICH_VALID(nullptr, 1);
  APPEL_VALID();
  EXPECT_EQ(g_appuis, 1);
  Fonc_Abort = Abandon;
  // Set to nonzero so that the check below can see the abort clear it.
  ArretAffCoeff = 1;
  APPEL_ABORT();
  for (int k = 0; k < cNbToucheLigne; ++k) EXPECT_EQ(Tab_Menu_Fi[k], touches[k]) << k;
  EXPECT_EQ(g_appuis, 2);
  // The abort function is forgotten once it has run, so a second Annuler leaves the count at 2.
  EXPECT_EQ(Fonc_Abort, nullptr);
  EXPECT_EQ(ArretAffCoeff, 0);
  APPEL_ABORT();   // nothing left to call
  EXPECT_EQ(g_appuis, 2);
  // Annuler without an abort function still gives the page its keys back.
  AFFICH_VALID(nullptr, 1);
  APPEL_ABORT();
  for (int k = 0; k < cNbToucheLigne; ++k) EXPECT_EQ(Tab_Menu_Fi[k], touches[k]) << k;
  EXPECT_EQ(MenuValidOn, 0);

  AFFICH_VALID(nullptr, 5);
  EXPECT_EQ(Tab_Menu_Fi[0], &Men_Retour);
  // Opened over the previous confirmation without going back first; the page's line must still be
  // the one saved.
  AFFICH_VALID(nullptr, 2);
  EXPECT_EQ(Tab_Menu_Fi[0], &Men_RetourRemote);
  REVENIR_VALID();
  EXPECT_EQ(Tab_Menu_Fi[0], touches[0]);
}

TEST_F(softkeySlots, LineKeysSkipBlankLinesAndStopAtTheEnds) {
  const tF_MENU_FAR k = {nullptr, nullptr, cValidIHM, 1, Msg({"K"}), nullptr, nullptr, nullptr};
  Ligne(0, {&k});
  Ligne(2, {&k});
  Ligne(3, {&k}, &NIL);
  Ligne(4, {&k}, &M_SeparCentre);
  Ligne(5, {&k});
  pTabMesMenu[1] = nullptr;
  struct Cas {
    const char* nom;
    int depart;
    bool bas;
    char contexte;
    int arrivee;
  } const cas[] = {
      {"down skips a null line", 0, true, cValidite_Ihm, 2},
      {"down skips blank and separator", 2, true, cValidite_Ihm, 5},
      {"down on the last line stays", 5, true, cValidite_Ihm, 5},
      {"up skips blank and separator", 5, false, cValidite_Ihm, 2},
      {"up skips a null line", 2, false, cValidite_Ihm, 0},
      {"up on line 0 stays", 0, false, cValidite_Ihm, 0},
      {"down outside the menu context", 0, true, cToucheNom, 0},
  };
  // Going down from 2 passes 3 and 4 and lands on 5. From 5 it stays, since LigneMax is 6, and
  // from 0 it stays going up. Outside the menu context the line keys change nothing.
  for (const Cas& c : cas) {
    CursIHMGraphique.CursLigne = static_cast<unsigned char>(c.depart);
    ContexteIHM.Contexte_Touche = static_cast<tContexte_Touche>(c.contexte);
    if (c.bas) DOWN_TOUCHE();
    else UP_TOUCHE();
    EXPECT_EQ(CursIHMGraphique.CursLigne, c.arrivee) << c.nom;
  }
  // A confirmation line is given back when the line changes.
  ContexteIHM.Contexte_Touche = cValidite_Ihm;
  CursIHMGraphique.CursLigne = 0;
  AFFICH_VALID(nullptr, 0);
  DOWN_TOUCHE();
  EXPECT_EQ(MenuValidOn, 0);
  EXPECT_EQ(Tab_Menu_Fi[0], &k);
}

// Nine presses are more than either key has positions, so they test the stops: 5 for the
// coefficient and 3 for this big number. A plain number has no digit cursor, so CursCoef keeps its
// 2.
TEST_F(softkeySlots, DigitCursorOfCoefficientAndBigNumberKeys) {
  float coef = 1.0f;
  int16_t grand = 0;
  const tF_MENU_FAR c17 = {nullptr, &coef, cCoefIHM, 0, Msg({"C"}), nullptr, nullptr, nullptr};
  const tF_MENU_FAR c18 = {nullptr, &grand, cGrandNombreIHM, 18, Msg({"G"}), nullptr, nullptr,
                           nullptr};
  const tF_MENU_FAR c7 = {nullptr, &grand, cNombre16, 3, Msg({"N"}), nullptr, nullptr, nullptr};
  Ligne(0, {&c17, &c18, &c7});
  struct Cas {
    int touche;
    int depart;
    bool droite;
    int pressions;
    int arrivee;
  } const cas[] = {
      {0, 0, true, 9, 5}, {0, 5, false, 9, 0}, {1, 0, true, 9, 3}, {1, 2, false, 1, 1},
      {2, 2, true, 3, 2}, {2, 2, false, 3, 2},
  };
  for (const Cas& c : cas) {
    Curseur() = static_cast<unsigned char>(c.touche);
    // One digit cursor is shared by all keys, so each case sets its own start.
    CursCoef = static_cast<unsigned char>(c.depart);
    for (int i = 0; i < c.pressions; ++i) c.droite ? TOUCHE_DROITE() : TOUCHE_GAUCHE();
    EXPECT_EQ(CursCoef, c.arrivee) << "key " << c.touche;
  }
}

// ---- Pixels ----

class softkeyDessin : public SoftkeyTest {
 protected:
  // The top byte is dropped, so that only the colour is compared.
  static uint32_t Rgb(int zone, int x, int y) { return Pixel(zone, x, y) & 0xFFFFFF; }
};

TEST_F(softkeyDessin, GeometryOfTheColumnAndItsFrames) {
  CALCUL_GEOMETRIE_MENU();
  const int K = HAUTEUR_TOUCHE_MENU();
  // The fixed numbers below hold only for this screen size, so the test stops here if it differs.
  // The column starts at 1060, its frames at 1064, and 1064 + 216 reaches the right edge at 1280.
  ASSERT_EQ(MaxEcranX, 1280);
  ASSERT_EQ(MaxEcranY, 800);
  EXPECT_EQ(K, 72);
  EXPECT_EQ(cDebToucheMenu, 1060);
  EXPECT_EQ(VraiDebToucheMenu, 1064);
  EXPECT_EQ(LongueurDuMenu, 216);

  uint8_t v = 0;
  const tF_MENU_FAR un = {nullptr, nullptr, cValidIHM, 1, Msg({"K"}), nullptr, nullptr, nullptr};
  const tF_MENU_FAR deux = {nullptr, &v, cEnumere, 6, Msg({"Haute"}),
                            Msg({"Premier choix assez long", "Deuxieme choix assez long",
                                 "Troisieme choix assez long", "Quatrieme choix assez long",
                                 "Cinquieme choix assez long", "Sixieme choix assez long"}),
                            nullptr, nullptr};
  // The null entry leaves slot 1 empty, the tall key takes slots 2 to 4, and the last key falls in
  // slot 5.
  Ligne(0, {&un, nullptr, &deux, &un});
  AFF_TOUCHE_MENU();
  struct Cadre {
    int slot, extra;
  } const cadres[] = {{0, 0}, {2, 2}, {5, 0}};
  for (const Cadre& c : cadres) {
    // A frame lies 2 pixels inside its slots at top and bottom. For the tall key with K = 72, y0
    // is 3 x 72 + 2 = 218 and h is 3 x 72 - 4 = 212.
    const int y0 = (c.slot + 1) * K + 2, h = K * (c.extra + 1) - 4;
    for (int zone : {cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE}) {
      // Left and right strips inside the frame carry no text.
      EXPECT_EQ(Rgb(zone, 1066, y0 + h / 2), 0xF0F0F0u) << "slot " << c.slot;
      EXPECT_EQ(Rgb(zone, 1273, y0 + 10), 0xF0F0F0u) << "slot " << c.slot;
      // Close to the bottom of the frame: for the tall key this lies in its third slot, which
      // shows that one frame covers them all.
      EXPECT_EQ(Rgb(zone, 1066, y0 + h - 8), 0xF0F0F0u) << "slot " << c.slot;
    }
    // Just outside the frame: the column background.
    EXPECT_NE(Rgb(cCairo_ZONE_VECTEUR, 1062, y0 + h / 2), 0xF0F0F0u);
  }
  // The empty slot 1 has no frame.
  EXPECT_NE(Rgb(cCairo_ZONE_VECTEUR, 1066, 2 * K + K / 2), 0xF0F0F0u);
  // The column reached the window.
  EXPECT_EQ(PixelFenetre(1066, K + K / 2) & 0xFFFFFF, 0xF0F0F0u);
}

TEST_F(softkeyDessin, CentreRowsCurrentLineAndSeparator) {
  const tF_MENU_FAR k = {nullptr, nullptr, cValidIHM, 1, Msg({"K"}), nullptr, nullptr, nullptr};
  Ligne(0, {&k}, Msg({"A"}));
  Ligne(1, {&k}, &M_SeparCentre);
  Ligne(2, {&k}, Msg({"B"}));
  Ligne(3, {&k}, &NIL);
  Ligne(4, {&k}, Msg({"C"}));
  // The current line is drawn dark blue and the other lines light blue, so rows 2, 0 and 4 are
  // compared below.
  CursIHMGraphique.CursLigne = 2;
  AFF_MENU();
  const int H = HauteurCarac;
  // Close to the right end of the rows, clear of these one-letter titles, so the sample is pure
  // background.
  const int x = cDebToucheMenu - 10;
  // Rows of real lines are recorded for the pointer; blank and separator rows are not.
  const unsigned char attendu[6] = {1, 0, 3, 0, 5, 0};
  // The table holds the line number plus 1, which leaves 0 free for "no line here": rows 0, 2 and
  // 4 hold 1, 3 and 5.
  for (int r = 0; r < 6; ++r) EXPECT_EQ(Tab_Ligne_Centre[r], attendu[r]) << "row " << r;
  EXPECT_EQ(Y_LIGNE_CENTRE(0), HautTouche + 3 * H);
  for (int zone : {cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE}) {
    EXPECT_EQ(Rgb(zone, x, Y_LIGNE_CENTRE(2) + H / 2), 0x0000AAu);
    EXPECT_EQ(Rgb(zone, x, Y_LIGNE_CENTRE(0) + H / 2), 0x7F7FFFu);
    EXPECT_EQ(Rgb(zone, x, Y_LIGNE_CENTRE(4) + H / 2), 0x7F7FFFu);
  }
  // The separator: a bar 10 pixels high from MaxEcranX/4 + 15 to cDebToucheMenu - 21.
  const int yb = Y_LIGNE_CENTRE(1) + (H - 10) / 2;
  // 1280 / 4 + 15 = 335 and 1060 - 21 = 1039 are the bar's outermost columns, so 334 and 1040 must
  // already differ, as must the pixel rows just above and below its 10.
  const uint32_t barre = Rgb(cCairo_ZONE_VECTEUR, 335, yb);
  EXPECT_EQ(barre, Rgb(cCairo_ZONE_VECTEUR, 1039, yb + 9));
  EXPECT_NE(barre, Rgb(cCairo_ZONE_VECTEUR, 334, yb));
  EXPECT_NE(barre, Rgb(cCairo_ZONE_VECTEUR, 1040, yb));
  EXPECT_NE(barre, Rgb(cCairo_ZONE_VECTEUR, 700, yb - 1));
  EXPECT_NE(barre, Rgb(cCairo_ZONE_VECTEUR, 700, yb + 10));

  // A press in a row selects that row's line (the dispatch's row formula).
  PositionSourisX = 600;
  PositionSourisY = static_cast<int16_t>(Y_LIGNE_CENTRE(4) + H / 2);
  SOURIS_CENTRE();
  EXPECT_EQ(CursIHMGraphique.CursLigne, 4);
}

// A row starts with its line's title; a key's summary leaves out a title that says the same again.
TEST_F(softkeyDessin, KeySummaryLeavesOutTheTitleItsLineAlreadyShows) {
  uint8_t v = 0;
  const tMessage* titre = Msg({"WWWWWWWW"});
  const tMessage* choix = Msg({"a"});
  const tF_MENU_FAR meme = {nullptr, &v, cEnumere, 1, titre, choix, nullptr, nullptr};
  // The colon alone makes this a different title, so row 1 must show both the line's title and the
  // key's.
  const tF_MENU_FAR autre = {nullptr, &v, cEnumere, 1, Msg({"WWWWWWWW:"}), choix, nullptr, nullptr};
  const tF_MENU_FAR k = {nullptr, nullptr, cValidIHM, 1, Msg({"K"}), nullptr, nullptr, nullptr};
  Ligne(0, {&meme}, titre);
  Ligne(1, {&autre}, titre);
  Ligne(2, {&k}, Msg({"B"}));
  // The current line is kept away from rows 0 and 1, so both have the same plain background to
  // compare against.
  CursIHMGraphique.CursLigne = 2;
  AFF_MENU();
  // The widths measured below are those of the normal font, so it is selected again after the
  // drawing.
  CHANGE_POLICE(cPoliceNormale);
  const int H = HauteurCarac;
  const uint32_t fond = Rgb(cCairo_ZONE_VECTEUR, cDebToucheMenu - 10, Y_LIGNE_CENTRE(0) + H / 2);
  // Rightmost pixel of row r that is not the row's background.
  auto finEncre = [&](int r) {
    // Stays at -1 for a row without ink. Proche keeps cairo's one-step rounding of the background
    // from counting as ink.
    int fin = -1;
    for (int y = Y_LIGNE_CENTRE(r); y < Y_LIGNE_CENTRE(r) + H; ++y)
      for (int x = MaxEcranX / 4; x < cDebToucheMenu - 5; ++x)
        if (!Proche(Rgb(cCairo_ZONE_VECTEUR, x, y), fond)) fin = std::max(fin, x);
    return fin;
  };
  const int debut = MaxEcranX / 4 + 2;
  const int w = LongMessX(POS_MESS(titre));
  // A title wider than four blanks leaves room between the two limits below, about one title width
  // for row 0 and more than two for row 1.
  ASSERT_GT(w, 4 * LongBlanc);
  EXPECT_LT(finEncre(0), debut + w + 2 * LongBlanc + LongMessX("a") + 4) << "the title once, then the choice";
  EXPECT_GT(finEncre(1), debut + 2 * w) << "another title is kept";
}

TEST_F(softkeyDessin, RowsPastTheScreenBottomAreNeitherDrawnNorRecorded) {
  // 31 lines whose summaries wrap: more rows than the screen holds.
  uint16_t mot = 12345;
  const tF_MENU_FAR n = {nullptr, &mot, cNombre16, 5,
                         Msg({"Un titre de valeur assez long pour remplir la ligne : "}), nullptr,
                         nullptr, nullptr};
  // Titles are given to the whole title table, but keys only to the lines below cNbLigneMenu, the
  // same limit that LigneMax gets.
  for (int l = 0; l < cNbTitreMenu; ++l) {
    pTabMesMenu[l] = Msg({"Ligne"});
    for (int k = 0; k < 6; ++k)
      Tab_Menu_Fi[l * cNbToucheLigne + k] = l < cNbLigneMenu ? &n : nullptr;
  }
  LigneMax = cNbLigneMenu;
  AFF_MENU_TOT();   // the address sanitizer watches Tab_Ligne_Centre
  const int H = HauteurCarac;
  int derniere = -1;
  for (int r = 0; r < cNbLigneCentre; ++r) {
    if (Tab_Ligne_Centre[r] != 0) derniere = r;
    // A row starting below MaxEcranY - H would not fit whole on the screen, so it must have no
    // line recorded.
    if (Y_LIGNE_CENTRE(r) > MaxEcranY - H) { EXPECT_EQ(Tab_Ligne_Centre[r], 0) << "row " << r; }
  }
  // Makes sure that many rows were recorded; an almost empty table would satisfy the check in the
  // loop as well.
  ASSERT_GT(derniere, 20);
  // The last recorded row still fits and the next one would not, so recording stops exactly at the
  // edge, neither early nor late.
  EXPECT_LE(Y_LIGNE_CENTRE(derniere), MaxEcranY - H);
  EXPECT_GT(Y_LIGNE_CENTRE(derniere + 1), MaxEcranY - H);
}

TEST_F(softkeyDessin, KeyboardLockShowsOnlyTheBanner) {
  const tF_MENU_FAR k = {nullptr, nullptr, cValidIHM, 1, Msg({"K"}), nullptr, nullptr, nullptr};
  Ligne(0, {&k, &k, &k});
  // This value turns the lock on; the base TearDown sets it back to 0, so later tests get their
  // keys.
  ConfBase.BlocageClavier = MOT_VALIDE;
  AFF_TOUCHE_MENU();
  const int K = HAUTEUR_TOUCHE_MENU();
  const int H = HauteurCarac;
  for (int s = 0; s < cNbSlot; ++s) {
    // Slot 10 starts at 11 x 72 = 792, so its middle, 828, is off the 800-row screen and the
    // sample is taken at 798.
    const int y = std::min((s + 1) * K + K / 2, MaxEcranY - 2);   // slot 10 is cut at the bottom
    EXPECT_NE(Rgb(cCairo_ZONE_GRAPHIQUE, 1066, y), 0xF0F0F0u) << "slot " << s;
    EXPECT_NE(Rgb(cCairo_ZONE_GRAPHIQUE, 1273, y), 0xF0F0F0u) << "slot " << s;
  }
  EXPECT_EQ(Tab_Menu_Fi[0], nullptr);   // the page's menu is reset
  // The banner sits in the band above slot 0, which starts only at y = K.
  EXPECT_EQ(Rgb(cCairo_ZONE_GRAPHIQUE, 1270, H / 2), 0xF0F0F0u);
  EXPECT_EQ(PixelFenetre(1270, H / 2) & 0xFFFFFF, 0xF0F0F0u);
  // The key icon one line lower, centred in the column.
  CHARGER_ICONE(&XIconecle);
  ASSERT_GT(XIconecle.L, 0);
  const int xi = cDebToucheMenu + (MaxEcranX - cDebToucheMenu - XIconecle.L) / 2;
  const uint32_t* px =
      reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(XIconecle.ximage));
  // Cairo gives the stride in bytes and may pad the rows, so it is divided by the 4 bytes of a
  // pixel rather than replaced by the icon's width.
  const int pas = cairo_image_surface_get_stride(XIconecle.ximage) / 4;
  int opaques = 0;
  for (int j = 0; j < XIconecle.H; ++j)
    for (int i = 0; i < XIconecle.L; ++i) {
      const uint32_t p = px[j * pas + i];
      // Only fully opaque pixels reach the screen unchanged; the others mix with the background
      // and have no fixed colour to compare.
      if ((p >> 24) != 0xFF) continue;
      ++opaques;
      ASSERT_EQ(Rgb(cCairo_ZONE_GRAPHIQUE, xi + i, H + j), p & 0xFFFFFF) << i << "," << j;
    }
  // Guards against a pass without any comparison, as with a fully transparent icon.
  EXPECT_GT(opaques, 50);
}

// ---- Colour line and remote mode ----

int g_retours = 0;
void RetourPage() { ++g_retours; }

// Clears what these tests set before the base TearDown runs.
class softkeyCouleur : public SoftkeyTest {
 protected:
  void TearDown() override {
    LeRetourMenu = nullptr;
    // Pointed at a local variable of the test, so it must not be left in place once the test has
    // ended.
    SavCoulIHM = nullptr;
    CouleurIHM = nullptr;
    // Left on, remote mode would make later tests draw a single key instead of their own line.
    ModeRemote = 0;
    SoftkeyTest::TearDown();
  }
};

// The keys work on CouleurIHMCourante and the destination changes only on Retour. Annuler and
// Retour both run the page's return function, so g_retours goes to 1 and then 2.
TEST_F(softkeyCouleur, ColourLineEditsACopyWrittenBackOnRetour) {
  uint32_t destination = 0x00FF0000;
  SavCoulIHM = &destination;
  LeRetourMenu = RetourPage;
  g_retours = 0;
  Ligne(0, {});
  APPEL_COULEUR(0);
  EXPECT_EQ(Tab_Menu_Fi[0], &Men_AbortCoul);
  EXPECT_EQ(Tab_Menu_Fi[1], &Men_RetourCouleur);
  EXPECT_EQ(Tab_Menu_Fi[2], &Men_Bleu);
  EXPECT_EQ(Tab_Menu_Fi[3], &Men_Vert);
  EXPECT_EQ(Tab_Menu_Fi[4], &Men_Rouge);
  EXPECT_EQ(Tab_Menu_Fi[5], &Men_CouleurVoie);
  // The destination's red byte is 0xFF and its blue byte 0, which the keys show as 100 and 0
  // percent.
  EXPECT_EQ(PourCentRouge, 100);
  EXPECT_EQ(PourCentBleu, 0);
  // The blue key's upper arrow steps the percent; the working copy changes, not the destination.
  const int K = HAUTEUR_TOUCHE_MENU();
  PositionSourisX = static_cast<int16_t>(cDebToucheMenu + 10);
  // Slot s starts at HautTouche + s x K, so this is a quarter of the way down slot 2, in its upper
  // half.
  PositionSourisY = static_cast<int16_t>(HautTouche + 2 * K + K / 4);
  ContexteIHM.Cpte_Repeat = 50;
  TOUCHE_MENU_OU_SOURIS(2, 0);
  EXPECT_EQ(PourCentBleu, 50);
  // 50 percent of 255 is 127.5, cut to 127.
  EXPECT_EQ(RECUP_COULEUR_BLEU(CouleurIHMCourante), 127u);
  EXPECT_EQ(destination, 0x00FF0000u);
  // A step below 0 comes back to 0.
  PositionSourisY = static_cast<int16_t>(HautTouche + 2 * K + 3 * K / 4);
  // 50 - 60 would be -10, so this step goes past the lower limit.
  ContexteIHM.Cpte_Repeat = 60;
  TOUCHE_MENU_OU_SOURIS(2, 0);
  EXPECT_EQ(PourCentBleu, 0);
  // Brings blue back to 50, so the working copy differs from the destination; otherwise Annuler
  // and Retour could not be told apart.
  ContexteIHM.Cpte_Repeat = 50;
  PositionSourisY = static_cast<int16_t>(HautTouche + 2 * K + K / 4);
  TOUCHE_MENU_OU_SOURIS(2, 0);
  TOUCHE_MENU_OU_SOURIS(0, 0);   // Annuler
  EXPECT_EQ(destination, 0x00FF0000u);
  EXPECT_EQ(g_retours, 1);
  // RetourPage does nothing to the menu, so the colour keys are still in place and Retour can be
  // tried after Annuler.
  TOUCHE_MENU_OU_SOURIS(1, 0);   // Retour
  EXPECT_EQ(destination, CouleurIHMCourante);
  EXPECT_EQ(RECUP_COULEUR_BLEU(destination), 127u);
  EXPECT_EQ(g_retours, 2);
  // With first key 0 the line also gets its title.
  CALCUL_IHM_COULEUR(1, 0);
  EXPECT_EQ(pTabMesMenu[1], &M_Couleur);
  EXPECT_EQ(Tab_Menu_Fi[cNbToucheLigne], &Men_Bleu);
}

TEST_F(softkeyCouleur, RemoteModeShowsOnlyTheLocalKeyAndGivesBackTheLine) {
  const tF_MENU_FAR k = {nullptr, nullptr, cValidIHM, 1, Msg({"K"}), nullptr, nullptr, nullptr};
  Ligne(0, {&k, &k, &k});
  // A confirmation line is left open on purpose: drawing in remote mode has to close it and give
  // back the page's keys.
  AFFICH_VALID(nullptr, 0);
  ModeRemote = 1;
  AFF_TOUCHE_MENU();
  EXPECT_EQ(MenuValidOn, 0);
  EXPECT_EQ(Tab_Menu_Fi[0], &k);
  // The page's line keeps its own keys, yet only slot 0 is in use, so the key shown there is not
  // taken from the line.
  EXPECT_EQ(Tab_Touche_Men[0], 0);
  for (int s = 1; s < cNbSlot; ++s) EXPECT_EQ(Tab_Touche_Men[s], 255) << s;
  const int K = HAUTEUR_TOUCHE_MENU();
  // Samples the middle of slot 0, which has a frame, and then of slot 1, which must have none.
  EXPECT_EQ(Pixel(cCairo_ZONE_VECTEUR, 1273, K + K / 2) & 0xFFFFFF, 0xF0F0F0u);
  EXPECT_NE(Pixel(cCairo_ZONE_VECTEUR, 1273, 2 * K + K / 2) & 0xFFFFFF, 0xF0F0F0u);
}

}  // namespace
