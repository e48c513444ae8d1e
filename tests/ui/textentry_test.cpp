// Text entry, on-screen keyboard and numeric keypad headless: typing into the fixed-width field,
// the entry window's lines and place, the keyboard rows, geometry and key codes, soft-key name
// editing with its write-back, the shared editor's functions, and the keypad's number text and
// layout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "remote/var_itf.h"
#include "softkey_fixture.h"
#include "app/boucle.h"
#include "core/varconfbase.h"
#include "scripting/services.h"
#include "ui/fenetres.h"
#include "ui/messages.h"

namespace {

// The editor's hooks are plain function pointers without arguments, so each handler below can only
// report through a file-level counter. SetUp clears the counters, so a count checked in one test
// never includes calls from another.
int g_retour = 0, g_annule = 0, g_del = 0, g_gauche = 0, g_droite = 0, g_bas = 0, g_return = 0;
void Retour() { ++g_retour; }
void Annule() { ++g_annule; }
void Del() { ++g_del; }
void Gauche() { ++g_gauche; }
void Droite() { ++g_droite; }
void Bas() { ++g_bas; }
void ToucheReturn() { ++g_return; }

// Fixture for the entry tests. A key is looked up in the live control tables by code or label and
// pressed at its middle through the real hit test, so most tests hold no key coordinates and keep
// working when a layout moves.
class textentryTest : public SoftkeyTest {
 protected:
  void SetUp() override {
    SoftkeyTest::SetUp();
    g_retour = g_annule = g_del = g_gauche = g_droite = g_bas = g_return = 0;
  }
  void TearDown() override {
    // Closes the keyboard even when a test stopped half way: the hooks and the keyboard flag are
    // globals and would otherwise reach the next test. It runs before the base teardown, while the
    // base fixture is still set up.
    EFFACER_CLAVIER();
    SoftkeyTest::TearDown();
  }
  static void Presser(int x, int y) {
    // Only places the pointer. Nothing is pressed until the caller runs a hit test or the
    // dispatch, which read these globals.
    PositionSourisX = static_cast<int16_t>(x);
    PositionSourisY = static_cast<int16_t>(y);
  }
  // Control of a table whose code (ValeurMax) or label matches.
  static const tControle* Controle(const tTABControle& t, int code, const char* label = nullptr) {
    for (int i = 0; i < t.CompteurControle; ++i) {
      const tControle& c = t.Controle[i];
      // With a label the code is ignored, which is why callers then pass 0. The result points into
      // the live table, so look a control up again after anything that rebuilds the table.
      if (label ? strcmp(c.Message1, label) == 0 : c.ValeurMax == code) return &c;
    }
    return nullptr;
  }
  // Presses the middle of a control through the pointer hit test of its table.
  static bool PresserClavier(int code) {
    const tControle* c = Controle(TAB_CLAVIER_CONTROLE, code);
    // False therefore has two meanings: no key has this code, or the hit test did not take the
    // press.
    if (!c) return false;
    Presser(c->Rect.X + c->Rect.L / 2, c->Rect.Y + c->Rect.H / 2);
    return CLAVIER_FICTIF();
  }
  static void PresserFenetre(const char* label) {
    const tControle* c = Controle(TAB_CONTROLE, 0, label);
    // A fatal assertion leaves only this helper, not the test that called it; the test goes on
    // after the failure is recorded.
    ASSERT_NE(c, nullptr) << label;
    Presser(c->Rect.X + c->Rect.L / 2, c->Rect.Y + c->Rect.H / 2);
    TESTER_SOUS_FENETRE();
  }
};

// ---- Typing ----

TEST_F(textentryTest, TypingOverwritesAndNeverChangesTheLength) {
  // The field keeps five characters whatever is typed. Backspace at 3 drops C at index 2, moves D
  // and E left and fills the end with a blank: "ABDE ", position 2. Position 9 is first brought
  // back to 4, the last index, so 'z' replaces E and the position stays there.
  struct Cas {
    const char* nom;
    uint16_t code;
    int avant;
    const char* texte;
    int apres;
  } const cas[] = {
      {"letter at 0", 'x', 0, "xBCDE", 1},
      {"letter in the last place stays there", 'y', 4, "ABCDy", 4},
      {"backspace at 0 removes the first", 8, 0, "BCDE ", 0},
      {"backspace at 3", 8, 3, "ABDE ", 2},
      {"bell ignored", 7, 2, "ABCDE", 2},
      {"unit separator ignored", 31, 2, "ABCDE", 2},
      {"delete code ignored", 127, 2, "ABCDE", 2},
      {"e acute stored", 233, 1, "A\xE9" "CDE", 2},
      {"key codes above 255 ignored", 2100, 1, "ABCDE", 1},
      {"position past the field is brought back", 'z', 9, "ABCDz", 4},
  };
  for (const Cas& c : cas) {
    // Clearing 256 bytes leaves a zero at index 5. The check of that byte at the end of the loop
    // then shows that no key wrote past the field.
    memset(BufferNom, 0, 256);
    memcpy(BufferNom, "ABCDE", 5);
    LongBufferNom = 5;
    CurseurNom = static_cast<unsigned char>(c.avant);
    APPEL_CARAC(c.code);
    EXPECT_STREQ(BufferNom, c.texte) << c.nom;
    EXPECT_EQ(CurseurNom, c.apres) << c.nom;
    EXPECT_EQ(BufferNom[5], 0) << c.nom;
  }
  // An empty field takes nothing.
  memset(BufferNom, 0, 256);
  LongBufferNom = 0;
  APPEL_CARAC('a');
  EXPECT_EQ(BufferNom[0], 0);
  // The field is made valid and stays terminated.
  LongBufferNom = 6;
  // The literal is split because C and D are hexadecimal digits and would be read as part of the
  // \x01 escape. The zero and the 1 at indexes 2 and 3 must both become blanks.
  memcpy(BufferNom, "AB\0\x01" "CD", 6);
  // Overwrites the place of the terminator. If COHER_BUFFER_NOM did not put the zero back, the
  // comparison would read on into the Z.
  BufferNom[6] = 'Z';
  COHER_BUFFER_NOM();
  EXPECT_STREQ(BufferNom, "AB  CD");
}

TEST_F(textentryTest, EditPositionKeysStayInTheField) {
  LongBufferNom = 10;
  // Up and down move by one line of 4 characters and are held to 0..9: from 6 up gives 2, from 2
  // up stops at 0, and from 7 down would be 11 and stops at 9.
  LongueurLigneTexte = 4;
  struct Cas {
    void (*f)();
    int avant, apres;
  } const cas[] = {
      {CURS_NOM_GAUCHE, 0, 0}, {CURS_NOM_GAUCHE, 3, 2}, {CURS_NOM_DROITE, 9, 9},
      {CURS_NOM_DROITE, 3, 4}, {UP_TOUCHE_NOM, 6, 2},   {UP_TOUCHE_NOM, 2, 0},
      {DOWN_TOUCHE_NOM, 2, 6}, {DOWN_TOUCHE_NOM, 7, 9}, {INC_TOUCHE_NOM, 1, 2},
      {DEC_TOUCHE_NOM, 1, 0},
  };
  for (const Cas& c : cas) {
    CurseurNom = static_cast<unsigned char>(c.avant);
    c.f();
    EXPECT_EQ(CurseurNom, c.apres) << c.avant;
  }
}

// ---- Entry window and the shared editor ----

TEST_F(textentryTest, LinesOfTheEntryWindow) {
  // At a character width of 24, 34 characters still fit on one line. A longer text is shared
  // evenly over its lines, rounded up: 35 gives 2 lines of 18, and 200 gives 6 lines of 34.
  struct Cas {
    int longueur, car, lignes, parLigne;
  } const cas[] = {
      {40, 24, 2, 20}, {124, 24, 4, 31}, {124, 6, 4, 31}, {20, 24, 1, 20},
      {34, 24, 1, 34}, {35, 24, 2, 18}, {200, 24, 6, 34}, {1, 24, 1, 1},
  };
  for (const Cas& c : cas) {
    int parLigne = 0;
    EXPECT_EQ(LIGNES_TEXTE(c.longueur, c.car, &parLigne), c.lignes) << c.longueur << "/" << c.car;
    EXPECT_EQ(parLigne, c.parLigne) << c.longueur << "/" << c.car;
  }
}

TEST_F(textentryTest, EntryWindowSitsAboveTheKeyboard) {
  memset(BufferNom, 'a', 124);
  LongBufferNom = 124;   // always 4 lines of 31
  AFF_CLAVIER_RECTANGLE();
  // Metrics of the fixed-width font the window uses.
  CHANGE_CAIRO(cCairo_ZONE_FORME);
  cairo_select_font_face(CR(), "Monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  CHANGE_POLICE(cPoliceNormale);
  // Copied at once because these metrics are globals that follow the current font; the switch back
  // to the other surface and font just below may change them.
  const int car = LongCarMax, blanc = LongBlanc, H = HauteurCarac;
  CHANGE_CAIRO(cCairo_0);
  CHANGE_POLICE(cPoliceNormale);
  int parLigne = 0;
  const int lignes = LIGNES_TEXTE(124, car, &parLigne);
  ASSERT_EQ(lignes, 4);
  EXPECT_EQ(NbLigneModNom, lignes);
  EXPECT_EQ(LongueurLigneTexte, parLigne);
  const int w = parLigne * car + 2 * blanc;
  const tRectangle f = RectFenetreTexte;
  EXPECT_EQ(f.L, std::max(w + 100, 300));
  EXPECT_EQ(f.H, H * (lignes + 6));
  // The bottom edge is fixed and the window grows upwards with its lines. On a screen 800 lines
  // high it ends at 560, clear of a keyboard that starts at 600.
  EXPECT_EQ(f.Y + f.H, MaxEcranY * 3 / 4 - 40);
  // Centred in the band between x 315 and 1280, which is 965 wide, the same band the keyboard
  // fills.
  EXPECT_EQ(f.X, 315 + (965 - f.L) / 2);
  EXPECT_EQ(RectFondTexte.L, w);
  EXPECT_EQ(RectFondTexte.Y, f.Y + 2 * H);
  // White window in the screen image and on the window.
  EXPECT_PRED2(Proche, Pixel(cCairo_ZONE_GRAPHIQUE, f.X + 5, f.Y + f.H / 2), 0xFFFFFFu);
  EXPECT_PRED2(Proche, PixelFenetre(f.X + 5, f.Y + f.H / 2), 0xFFFFFFu);
  EXPECT_EQ(ContexteIHM.Contexte_Touche, cToucheNom);
  EXPECT_EQ(ContexteIHM.ValiditeClavier, 1);
  // A press on the third cell of the second line moves the edit position there.
  const int y0 = RectFondTexte.Y + (RectFondTexte.H - lignes * H) / 2;
  // Left margin, two whole cells and half a cell reach the middle of the third cell; one and a
  // half line heights reach the middle of the second line. With 31 characters per line that is
  // position 31 + 2 = 33.
  Presser(RectFondTexte.X + blanc + 2 * car + car / 2, y0 + H + H / 2);
  SOURIS_CENTRE_NOM();
  EXPECT_EQ(CurseurNom, parLigne + 2);
  Presser(f.X + 2, f.Y + 2);   // in the window, outside the text box
  SOURIS_CENTRE_NOM();
  EXPECT_EQ(CurseurNom, parLigne + 2);
}

TEST_F(textentryTest, SharedEditorCallsTheCallersFunctions) {
  memcpy(BufferNom, "abcdef", 7);
  LongBufferNom = 6;
  Fonc_Return = Retour;
  Fonc_Annule = Annule;
  AFF_CLAVIER_RECTANGLE();
  Fonc_Del = Del;
  Fonc_Left = Gauche;
  Fonc_Right = Droite;
  Fonc_Down = Bas;
  ACTION_TOUCHE(2102);
  // Code 8 edits the field as well as calling Fonc_Del: 'a' goes, the rest moves left and a blank
  // fills the sixth place.
  ACTION_TOUCHE(8);
  ACTION_TOUCHE(2101);
  ACTION_TOUCHE(2103);
  EXPECT_EQ(g_droite, 1);
  EXPECT_EQ(g_del, 1);
  EXPECT_EQ(g_gauche, 1);
  EXPECT_EQ(g_bas, 1);
  EXPECT_STREQ(BufferNom, "bcdef ");
  PresserFenetre("Valider");
  EXPECT_EQ(g_retour, 1);
  PresserFenetre("Annuler");
  EXPECT_EQ(g_annule, 1);
  // The keyboard's Return key: its own function when set, else Fonc_Return.
  ASSERT_TRUE(PresserClavier(13));
  EXPECT_EQ(g_retour, 2);
  AppelToucheReturn = ToucheReturn;
  ASSERT_TRUE(PresserClavier(13));
  EXPECT_EQ(g_return, 1);
  // Still 2: AppelToucheReturn replaces Fonc_Return for this key and is not called in addition to
  // it.
  EXPECT_EQ(g_retour, 2);
  EFFACER_CLAVIER();
  EXPECT_EQ(Fonc_Del, nullptr);
  // The pointer still rests on the Return key just pressed, so the refusal comes from the closed
  // keyboard and not from a missed key.
  EXPECT_FALSE(CLAVIER_FICTIF());
}

// ---- Keyboard ----

TEST_F(textentryTest, KeyboardRowsFillTheirWidth) {
  for (int langue : {0, 1})
    for (char maj : {0, 1}) {
      const tdefTch* const* rangs = RANGS_CLAVIER(langue, maj);
      for (int r = 0; r < cRangsClavier; ++r) {
        int somme = 0;
        // A row has no stored length; it ends at the first entry whose Largeur is not positive.
        for (int i = 0; rangs[r][i].Largeur > 0; ++i) somme += rangs[r][i].Largeur;
        // Widths are in units of 1/58 of the keyboard width. The first four rows must use all 58;
        // the last row uses 56.
        EXPECT_EQ(somme, r < 4 ? 58 : 56) << langue << int(maj) << " row " << r;
      }
    }
  struct Cas {
    int langue;
    // 1 selects the lower-case rows and 0 the capitals, as the expected letters show.
    char maj;
    const char* lettre;   // second key of row 2
  } const cas[] = {{0, 1, "a"}, {0, 0, "A"}, {1, 1, "q"}, {1, 0, "Q"}, {6, 1, "q"}};
  for (const Cas& c : cas)
    EXPECT_STREQ(RANGS_CLAVIER(c.langue, c.maj)[1][1].Ptchar, c.lettre) << c.langue;
  EXPECT_EQ(RANGS_CLAVIER(0, 1)[0][1].NumeroDeLaTouche, 233);
}

TEST_F(textentryTest, KeyboardGeometryAndKeyCodes) {
  // Taken before the keyboard is drawn, at a point it will cover, to check at the end that closing
  // it restores what was underneath.
  const uint32_t avant = Pixel(cCairo_ZONE_GRAPHIQUE, 330, 700);
  ConfBase.Langue = 0;
  LongBufferNom = 5;
  AFF_CLAVIER();
  const tRectangle& k = RectSauveClavier;
  EXPECT_EQ(k.X, 315);
  EXPECT_EQ(k.Y, 600);
  EXPECT_EQ(k.L, 965);
  EXPECT_EQ(k.H, 200);
  EXPECT_FLOAT_EQ(LargeurTouche, 965.0f / 58);
  // Integer division: 196 / 5 gives rows 39 lines apart. The first starts at 602, so the row
  // holding 'a' starts at 641.
  EXPECT_EQ(PositionClavier, (200 - 4) / 5);
  // The keys tile each row from the left edge to the right edge.
  const tTABControle& t = TAB_CLAVIER_CONTROLE;
  ASSERT_GT(t.CompteurControle, 50);
  EXPECT_EQ(t.Controle[0].Rect.X, 315);
  EXPECT_EQ(t.Controle[0].Rect.Y, 602);
  const tControle* del = Controle(t, 8);
  ASSERT_NE(del, nullptr);
  // One pixel of tolerance because the unit width, about 16.64, is not a whole number and key
  // edges are rounded.
  EXPECT_NEAR(del->Rect.X + del->Rect.L, 1280, 1);
  EXPECT_EQ(Controle(t, 'a')->Rect.Y, 602 + PositionClavier);
  // White key faces left of their labels, reaching the screen image.
  EXPECT_PRED2(Proche, Pixel(cCairo_ZONE_GRAPHIQUE, del->Rect.X + 4, del->Rect.Y + del->Rect.H / 2),
               0xFFFFFFu);

  struct Cas {
    int code;
    int fictive;
  } const cas[] = {
      {cToucheTab, cToucheTab}, {8, 8}, {233, 233}, {2100, 2100}, {2101, 2101},
      {2102, 2102}, {2103, 2103}, {' ', ' '}, {'m', 'm'},
  };
  for (const Cas& c : cas) {
    // Cleared so that the code left by the previous key cannot satisfy the check.
    ToucheFictive = 0;
    EXPECT_TRUE(PresserClavier(c.code)) << c.code;
    EXPECT_EQ(ToucheFictive, c.fictive) << c.code;
  }
  // The case key redraws the rows; nothing is typed.
  ASSERT_TRUE(PresserClavier(cToucheMajMin));
  // The last key pressed left 'm' here, so 65535 shows that the case key put the value back to no
  // key.
  EXPECT_EQ(ToucheFictive, 65535);
  EXPECT_EQ(Majuscule, 0);
  EXPECT_NE(Controle(TAB_CLAVIER_CONTROLE, 'A'), nullptr);
  EXPECT_EQ(Controle(TAB_CLAVIER_CONTROLE, 'a'), nullptr);
  // Between two rows of keys nothing is pressed.
  Presser(700, 601);
  EXPECT_FALSE(CLAVIER_FICTIF());
  // The dispatch turns a press on a key into the key's code.
  memcpy(BufferNom, "     ", 6);
  CurseurNom = 0;
  // Looked up only now, because the case key refilled the table: 'W' was not in it before, and
  // pointers taken earlier may designate another key.
  const tControle* lettre = Controle(TAB_CLAVIER_CONTROLE, 'W');
  ASSERT_NE(lettre, nullptr);
  Presser(lettre->Rect.X + 5, lettre->Rect.Y + 5);
  Info_Touche = 1001;
  GERE_TOUCHE();
  EXPECT_EQ(BufferNom[0], 'W');
  // TAB: a name field takes characters 32..255 only, so nothing changes; the script editor
  // takes three blanks.
  const tControle* tab = Controle(TAB_CLAVIER_CONTROLE, cToucheTab);
  ASSERT_NE(tab, nullptr);
  auto tab_presse = [&] {
    Presser(tab->Rect.X + 5, tab->Rect.Y + 5);
    Action_Faite = 0;
    Info_Touche = 1001;
    GERE_TOUCHE();
  };
  memcpy(BufferNom, "ABCDE", 6);
  CurseurNom = 1;
  tab_presse();
  EXPECT_STREQ(BufferNom, "ABCDE");
  EXPECT_EQ(CurseurNom, 1);
  mode_saisie_script = 1;
  tab_presse();
  // The flag is global, so it is cleared right after the press; left set, later tests would get
  // blanks from TAB.
  mode_saisie_script = 0;
  // The three blanks overwrite B, C and D from position 1 and nothing is inserted, so E stays and
  // the position ends at 1 + 3 = 4.
  EXPECT_STREQ(BufferNom, "A   E");
  EXPECT_EQ(CurseurNom, 4);

  EFFACER_CLAVIER();
  EXPECT_EQ(ContexteIHM.ValiditeClavier, 0);
  EXPECT_EQ(Pixel(cCairo_ZONE_GRAPHIQUE, 330, 700) & 0xFFFFFF, avant & 0xFFFFFF);
  EXPECT_EQ(PixelFenetre(330, 700) & 0xFFFFFF, avant & 0xFFFFFF);
}

// ---- Soft-key name editing ----

char g_nom[20];

// Adds a soft-key page whose key 1 edits g_nom; the other keys are fillers. The page is kept as
// pointers, so a test can check by address that leaving the editor puts back the very same
// entries.
class textentryName : public textentryTest {
 protected:
  void SetUp() override {
    textentryTest::SetUp();
    // All 20 bytes are text and no terminator is stored, so g_nom must be read with an explicit
    // length.
    memcpy(g_nom, "ABCDEFGHIJKLMNOPQRST", 20);
    for (int k = 0; k < cNbToucheLigne; ++k) rows_[k] = {nullptr, nullptr, cValidIHM, 1,
                                                         Msg({"K"}), nullptr, nullptr, nullptr};
    // The low bits give the field width: the editor opens with LongBufferNom at 20, without the
    // 0x80 bit.
    rows_[1] = {APPEL_MOD_NAME_STRING, g_nom, cNomIHM, 20 | 0x80, Msg({"Nom"}), nullptr,
                nullptr, nullptr};
    for (int k = 0; k < cNbToucheLigne; ++k) page_[k] = &rows_[k];
    Ligne(0, {page_[0], page_[1], page_[2], page_[3], page_[4], page_[5], page_[6], page_[7],
              page_[8], page_[9], page_[10]});
    // A recognisable value: it reads 255 while the editor is open and must be 3 again after
    // Retour.
    Curseur() = 3;
    AFF_TOUCHE_MENU();
  }
  tF_MENU_FAR rows_[cNbToucheLigne];
  const tF_MENU_FAR* page_[cNbToucheLigne];
};

TEST_F(textentryName, PressOnTheNameKeyOpensTheEditorAndRetourWritesBack) {
  TOUCHE_MENU_OU_SOURIS(1, 0);
  EXPECT_EQ(ContexteIHM.Contexte_Touche, cToucheNom);
  EXPECT_EQ(ContexteIHM.ValiditeClavier, 1);
  EXPECT_EQ(LongBufferNom, 20);
  EXPECT_EQ(NomAvecRepertoire, 1);
  EXPECT_EQ(std::string(BufferNom), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(Tab_Menu_Fi[0], &Men_Retour);
  EXPECT_EQ(Tab_Menu_Fi[6], &Men_Nom_Gauche);
  EXPECT_EQ(Tab_Menu_Fi[7], &Men_Nom_Droite);
  for (int k : {1, 2, 3, 4, 5, 8, 9}) EXPECT_EQ(Tab_Menu_Fi[k], nullptr) << k;
  EXPECT_EQ(Tab_Menu_Fi[10], page_[10]);
  EXPECT_EQ(Curseur(), 255);
  EXPECT_EQ(Tab_Touche_Men[0], 0);   // the column was redrawn with the Retour key

  for (uint16_t c : {'T', 'e', 's', 't'}) ACTION_TOUCHE(c);
  EXPECT_EQ(CurseurNom, 4);
  TOUCHE_MENU_OU_SOURIS(0, 0);   // Retour
  EXPECT_EQ(std::string(g_nom, 20), "TestEFGHIJKLMNOPQRST");
  EXPECT_EQ(ContexteIHM.Contexte_Touche, cValidite_Ihm);
  EXPECT_EQ(ContexteIHM.ValiditeClavier, 0);
  for (int k = 0; k < cNbToucheLigne; ++k) EXPECT_EQ(Tab_Menu_Fi[k], page_[k]) << k;
  EXPECT_EQ(Curseur(), 3);
}

TEST_F(textentryName, ShortTextBecomesAFixedWidthFieldAndCancelWritesNothing) {
  memset(g_nom, 0, sizeof g_nom);
  memcpy(g_nom, "AB", 2);
  ConfBase.TypeDisque = 2;   // the network share: no folders in names
  Fonc_Annule = Annule;
  TOUCHE_MENU_OU_SOURIS(1, 0);
  EXPECT_EQ(NomAvecRepertoire, 0);
  EXPECT_EQ(std::string(BufferNom), "AB                  ");
  ACTION_TOUCHE('x');
  PresserFenetre("Annuler");
  EXPECT_EQ(g_annule, 1);
  // The explicit length lets the comparison include the zero at index 2. A write-back would have
  // put a blank there, and 'x' in place of A.
  EXPECT_EQ(std::string(g_nom, 3), std::string("AB\0", 3));
  // Retour then keeps the typed character, as fixed-width text.
  TOUCHE_MENU_OU_SOURIS(0, 0);
  EXPECT_EQ(std::string(g_nom, 20), "xB                  ");
}

TEST_F(textentryName, FileNameEditingAddsTheValidationKey) {
  Ligne(0, {page_[0], page_[1]});
  ToucheMenu_Courant = 0;   // not on the name key: the first name key of the line is taken
  MOD_STRING(0);
  EXPECT_EQ(Tab_Menu_Fi[1], &Men_Valid);
  EXPECT_EQ(Fonc_Valid, &MOD_NOM_FICHIER);
  ClearCalls();
  APPEL_VALID();
  EXPECT_EQ(CallCount("MOD_NOM_FICHIER"), 1);
  // A line without a name key does nothing.
  MOD_NOM_RETOUR();
  Ligne(0, {page_[0]});
  // Slot 1 is emptied so that no name key is left on the line for MOD_STRING to find.
  Tab_Menu_Fi[1] = nullptr;
  MOD_STRING(1);
  EXPECT_EQ(ContexteIHM.Contexte_Touche, cValidite_Ihm);
}

// ---- Numeric keypad ----

class textentryKeypad : public textentryTest {
 protected:
  void Ouvrir(int x, int y, char exposant = 1) {
    // The pointer comes first because the keypad is placed from it. The leading 1 below starts a
    // new entry, while 0 would keep the text already typed.
    Presser(x, y);
    Fonc_Annule = Annule;
    DEFINI_CLAVIER_NUMERIQUE(1, exposant);
  }
  static void Taper(const char* label) {
    const tControle* c = Controle(TAB_CONTROLE, 0, label);
    ASSERT_NE(c, nullptr) << label;
    Presser(c->Rect.X + c->Rect.L / 2, c->Rect.Y + c->Rect.H / 2);
    TESTER_SOUS_FENETRE();
  }
};

// Split after the first byte because E is a hexadecimal digit and would join the escape. The label
// is compared byte for byte with the key's own.
const char* const kSigneExposant = "\xB6" "E\xC2\xB1";

TEST_F(textentryKeypad, NumberTextKeyByKey) {
  // The first character is the sign, blank or minus, and does not count as a digit. With MaxDigit
  // 4 the fifth key replaces the 4, giving " 1235". A limit of 40 is held at 18: of the twenty
  // keys the 19th and 20th each overwrite the last place, which ends as 0.
  struct Cas {
    const char* nom;
    int maxDigit;
    std::vector<const char*> touches;
    const char* texte;
  } const cas[] = {
      {"exponent keys", 10, {"1", "E", "E", kSigneExposant, "5"}, " 1E-5"},
      {"no point after an exponent", 10, {"1", "E", kSigneExposant, "5", "."}, " 1E-5"},
      {"sign key", 10, {"1", "E", kSigneExposant, "5", "+-"}, "-1E-5"},
      {"sign key twice", 10, {"+-", "2", "+-"}, " 2"},
      {"one point only", 10, {"1", ".", "5", "."}, " 1.5"},
      {"exponent sign first", 10, {kSigneExposant, "3"}, " E-3"},
      {"past MaxDigit the last character is overwritten", 4, {"1", "2", "3", "4", "5"},
       " 1235"},
      {"MaxDigit above the buffer is held at 18", 40,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2", "3", "4", "5", "6", "7",
        "8", "9", "0"},
       " 123456789012345670"},
  };
  for (const Cas& c : cas) {
    MaxDigit = c.maxDigit;
    Ouvrir(200, 200);
    EXPECT_STREQ(M_Resul_Num, "__");
    EXPECT_EQ(Digit_Resul_Num, 255);
    for (const char* t : c.touches) Taper(t);
    EXPECT_STREQ(M_Resul_Num, c.texte) << c.nom;
    RECUP_ECRAN_AIDE();
  }
  // Opened again without a new entry the text is kept.
  Presser(200, 200);
  DEFINI_CLAVIER_NUMERIQUE(0, 1);
  EXPECT_STREQ(M_Resul_Num, " 123456789012345670");
  // The sign has its own place, so it can still change when all 18 digits are used.
  Taper("+-");
  EXPECT_STREQ(M_Resul_Num, "-123456789012345670");
}

TEST_F(textentryKeypad, WindowKeysAndCancel) {
  Ouvrir(1275, 795);
  const tRectangle f = FenetreGlobal;
  EXPECT_EQ(f.L, 2 * LongCarMax + 325);
  EXPECT_EQ(f.H, 4 * HauteurCarac + 232);
  EXPECT_EQ(f.X + f.L, MaxEcranX - 10);
  EXPECT_EQ(f.Y + f.H, MaxEcranY - 10);
  EXPECT_EQ(ContexteIHM.ValiditeControleFenetre, cFenetreBloque);
  // Ten digits, the point, the sign, two exponent keys and "Annuler". Opened without exponent keys
  // the window has the 13 others.
  EXPECT_EQ(TAB_CONTROLE.CompteurControle, 15);
  const tControle* sept = Controle(TAB_CONTROLE, 0, "7");
  const tControle* huit = Controle(TAB_CONTROLE, 0, "8");
  const tControle* quatre = Controle(TAB_CONTROLE, 0, "4");
  const tControle* annuler = Controle(TAB_CONTROLE, 0, POS_MESS(&M_Annuler));
  ASSERT_TRUE(sept && huit && quatre && annuler);
  EXPECT_EQ(sept->Rect.L, 54);
  EXPECT_EQ(sept->Rect.H, 54);
  // Keys of 54 pixels every 58 leave a gap of 4. "Annuler" lies 174 = 3 * 58 below the 7, in the
  // fourth row.
  EXPECT_EQ(huit->Rect.X - sept->Rect.X, 58);
  EXPECT_EQ(quatre->Rect.Y - sept->Rect.Y, 58);
  EXPECT_EQ(sept->Rect.X, Numkey.X);
  EXPECT_EQ(sept->Rect.Y, Numkey.Y + 3 * HauteurCarac);
  EXPECT_EQ(annuler->Rect.X, Numkey.X + 178);
  EXPECT_EQ(annuler->Rect.Y, sept->Rect.Y + 174);
  EXPECT_EQ(annuler->Rect.L, 120);
  EXPECT_EQ(annuler->Rect.H, 54);
  // The window is drawn on the screen; its display is white.
  EXPECT_PRED2(Proche, PixelFenetre(Numkey.X + Numkey.L - 4, Numkey.Y + 3), 0xFFFFFFu);
  // A press outside the keys is swallowed; "Annuler" calls the caller's function.
  Presser(f.X + 3, f.Y + f.H - 3);
  EXPECT_TRUE(TESTER_SOUS_FENETRE());
  EXPECT_EQ(g_annule, 0);
  Taper(POS_MESS(&M_Annuler));
  EXPECT_EQ(g_annule, 1);
  RECUP_ECRAN_AIDE();
  // High on the screen it stays below twice the status line; without exponent keys 13 controls.
  Ouvrir(10, 10, 0);
  EXPECT_EQ(FenetreGlobal.Y, 2 * FinStatusY);
  EXPECT_EQ(TAB_CONTROLE.CompteurControle, 13);
  EXPECT_EQ(Controle(TAB_CONTROLE, 0, "E"), nullptr);
  RECUP_ECRAN_AIDE();
}

}  // namespace
