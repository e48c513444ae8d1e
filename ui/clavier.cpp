// On-screen keyboard: the twenty key rows, the layout over the keyboard area, drawing in the
// form zone over a saved copy of the screen, the hit test the input dispatch calls for pointer
// presses and the key functions. Main loop thread.
#include "ui/clavier.h"

#include "core/varconfbase.h"
#include "platform/calllog.h"
#include "scripting/services.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/touche.h"
#include "ui/zones.h"

namespace {

// Turns presses on drawn keys into key codes. AJOUT_CLAVIER picks five rows by language and case,
// turns each key into a button of TAB_CLAVIER_CONTROLE and stores the key's code in the button's
// ValeurMax. CLAVIER_FICTIF tests those buttons against the pointer, and their shared function
// APPUIE_CONTROLE_CLAVIER either leaves the code in ToucheFictive or runs an action at once.
// GEOMETRY_CLAVIER has to run before any key rectangle is computed. EFFACER_CLAVIER ends the
// editing: it puts the screen back and drops the editor functions, so each new editing has to set
// its own.
constexpr uint16_t C(const char* s) { return static_cast<unsigned char>(s[0]); }
constexpr uint16_t cHaut = 2100, cGauche = 2101, cDroite = 2102, cBas = 2103;

}  // namespace

// A plain key is 4 units wide and its label's first byte is also its code. C goes through unsigned
// char, so "\xE9" gives 233; a sign-extended char would give 65513.
#define T4(s) {s, 4, C(s)}
// The width 0 is what stops the loops over a row, so a row without this end mark would be read
// past its end.
#define FIN {nullptr, 0, 0}
// These labels are not drawn: AJOUT_CLAVIER replaces them with the arrow pictures found from the
// codes.
#define FLECHES {"<-", 6, cGauche}, {"->", 6, cDroite}, {"^", 6, cHaut}, {"v", 6, cBas}

// The widths of a row may not add up to more than cUnitesClavier, or its last keys leave the
// keyboard area. Here 12 keys of 4 plus DEL of 10 make 58.
const tdefTch LigneAzerty_Maj1[] = {T4("1"), T4("2"), T4("3"), T4("4"), T4("5"), T4("6"),
                                    T4("7"), T4("8"), T4("9"), T4("0"), T4("-"), T4("+"),
                                    {"DEL", 10, 8}, FIN};
const tdefTch LigneAzerty_Maj2[] = {{"TAB", 6, cToucheTab}, T4("A"), T4("Z"), T4("E"), T4("R"),
                                    T4("T"), T4("Y"), T4("U"), T4("I"), T4("O"), T4("P"),
                                    T4("^"), T4("$"), T4("#"), FIN};
const tdefTch LigneAzerty_Maj3[] = {{"MAJ/min", 7, cToucheMajMin}, T4("Q"), T4("S"), T4("D"),
                                    T4("F"), T4("G"), T4("H"), T4("J"), T4("K"), T4("L"),
                                    T4("M"), {"Return", 11, 13}, FIN};
const tdefTch LigneAzerty_Maj4[] = {{"<", 5, '<'}, {">", 5, '>'}, T4("W"), T4("X"), T4("C"),
                                    T4("V"), T4("B"), T4("N"), T4("?"), T4("."), T4(":"),
                                    T4("!"), T4("/"), T4("\\"), FIN};
// This row adds up to 56 units (3 + 3 + 4 + 22 + 4 x 6), so a strip of two units stays free at its
// right end.
const tdefTch LigneAzerty_Maj5[] = {{"\xBC", 3, 0xBC}, {"\xBD", 3, 0xBD}, T4("\xB1"),
                                    {" ", 22, 32}, FLECHES, FIN};

// The lower-case top row holds signs and accented letters; digits are found only in the `Maj`
// rows, after a press on the case key.
const tdefTch LigneAzerty_min1[] = {T4("&"), T4("\xE9"), T4("\""), T4("'"), T4("("), T4("|"),
                                    T4("\xE8"), T4("_"), T4("\xE7"), T4("\xE0"), T4(")"),
                                    T4("="), {"DEL", 10, 8}, FIN};
const tdefTch LigneAzerty_min2[] = {{"TAB", 6, cToucheTab}, T4("a"), T4("z"), T4("e"), T4("r"),
                                    T4("t"), T4("y"), T4("u"), T4("i"), T4("o"), T4("p"),
                                    T4("["), T4("]"), T4("@"), FIN};
const tdefTch LigneAzerty_min3[] = {{"MAJ/min", 7, cToucheMajMin}, T4("q"), T4("s"), T4("d"),
                                    T4("f"), T4("g"), T4("h"), T4("j"), T4("k"), T4("l"),
                                    T4("m"), {"Return", 11, 13}, FIN};
const tdefTch LigneAzerty_min4[] = {{"<", 5, '<'}, {">", 5, '>'}, T4("w"), T4("x"), T4("c"),
                                    T4("v"), T4("b"), T4("n"), T4("{"), T4("}"), T4("%"),
                                    T4("\xB5"), T4("!"), T4("~"), FIN};
const tdefTch LigneAzerty_min5[] = {{"\xB0", 3, 0xB0}, {";", 3, ';'}, T4("\xDF"),
                                    {" ", 22, 32}, FLECHES, FIN};

const tdefTch LigneQwerty_Maj1[] = {T4("1"), T4("2"), T4("3"), T4("4"), T4("5"), T4("6"),
                                    T4("7"), T4("8"), T4("9"), T4("0"), T4("-"), T4("+"),
                                    {"DEL", 10, 8}, FIN};
const tdefTch LigneQwerty_Maj2[] = {{"TAB", 6, cToucheTab}, T4("Q"), T4("W"), T4("E"), T4("R"),
                                    T4("T"), T4("Y"), T4("U"), T4("I"), T4("O"), T4("P"),
                                    T4("^"), T4("$"), T4("#"), FIN};
const tdefTch LigneQwerty_Maj3[] = {{"Shift", 7, cToucheMajMin}, T4("A"), T4("S"), T4("D"),
                                    T4("F"), T4("G"), T4("H"), T4("J"), T4("K"), T4("L"),
                                    T4("?"), {"Return", 11, 13}, FIN};
const tdefTch LigneQwerty_Maj4[] = {{"<", 5, '<'}, {">", 5, '>'}, T4("Z"), T4("X"), T4("C"),
                                    T4("V"), T4("B"), T4("N"), T4("M"), T4("."), T4(":"),
                                    T4("!"), T4("/"), T4("\\"), FIN};
const tdefTch LigneQwerty_Maj5[] = {{"\xBC", 3, 0xBC}, {"\xBD", 3, 0xBD}, T4("\xB1"),
                                    {" ", 22, 32}, FLECHES, FIN};

const tdefTch LigneQwerty_min1[] = {T4("&"), T4("\xE9"), T4("\""), T4("'"), T4("("), T4("|"),
                                    T4("\xE8"), T4("_"), T4("\xE7"), T4("\xE0"), T4(")"),
                                    T4("="), {"DEL", 10, 8}, FIN};
const tdefTch LigneQwerty_min2[] = {{"TAB", 6, cToucheTab}, T4("q"), T4("w"), T4("e"), T4("r"),
                                    T4("t"), T4("y"), T4("u"), T4("i"), T4("o"), T4("p"),
                                    T4("["), T4("]"), T4("@"), FIN};
const tdefTch LigneQwerty_min3[] = {{"Shift", 7, cToucheMajMin}, T4("a"), T4("s"), T4("d"),
                                    T4("f"), T4("g"), T4("h"), T4("j"), T4("k"), T4("l"),
                                    T4("{"), {"Return", 11, 13}, FIN};
const tdefTch LigneQwerty_min4[] = {{"<", 5, '<'}, {">", 5, '>'}, T4("z"), T4("x"), T4("c"),
                                    T4("v"), T4("b"), T4("n"), T4("m"), T4("}"), T4("%"),
                                    T4("\xB5"), T4("!"), T4("~"), FIN};
const tdefTch LigneQwerty_min5[] = {{"\xB0", 3, 0xB0}, {";", 3, ';'}, T4("\xDF"),
                                    {" ", 22, 32}, FLECHES, FIN};

#undef T4
#undef FIN
#undef FLECHES

// The starting value shows the lower-case rows. EFFACER_CLAVIER leaves it alone, so the case
// chosen last carries over to the next keyboard.
char Majuscule = 1;
float LargeurTouche = 1.0f;
tRectangle RectSauveClavier = {};
int PositionClavier = 0;
tControle ControleClavier = {};
// AJOUT_CLAVIER clears this, so a page that wants its own Return function must set it after the
// keyboard is drawn.
void (*AppelToucheReturn)() = nullptr;
void (*Fonc_Del)() = nullptr;
void (*Fonc_Left)() = nullptr;
void (*Fonc_Right)() = nullptr;
void (*Fonc_Down)() = nullptr;

namespace {

const tdefTch* const kAzertyMaj[cRangsClavier] = {LigneAzerty_Maj1, LigneAzerty_Maj2,
                                                   LigneAzerty_Maj3, LigneAzerty_Maj4,
                                                   LigneAzerty_Maj5};
const tdefTch* const kAzertyMin[cRangsClavier] = {LigneAzerty_min1, LigneAzerty_min2,
                                                   LigneAzerty_min3, LigneAzerty_min4,
                                                   LigneAzerty_min5};
const tdefTch* const kQwertyMaj[cRangsClavier] = {LigneQwerty_Maj1, LigneQwerty_Maj2,
                                                   LigneQwerty_Maj3, LigneQwerty_Maj4,
                                                   LigneQwerty_Maj5};
const tdefTch* const kQwertyMin[cRangsClavier] = {LigneQwerty_min1, LigneQwerty_min2,
                                                   LigneQwerty_min3, LigneQwerty_min4,
                                                   LigneQwerty_min5};

// A null result marks a key that shows its text label; AJOUT_CLAVIER relies on this to tell the
// two kinds of key apart.
tPNG* Fleche(uint16_t code) {
  switch (code) {
    case cHaut: return &PNG_gohaut;
    case cGauche: return &PNG_gogauche;
    case cDroite: return &PNG_godroite;
    case cBas: return &PNG_gobas;
    default: return nullptr;
  }
}

}  // namespace

// Language 0 gets AZERTY and every other value QWERTY, so a new language needs no entry here. A
// case value other than 1 counts as upper case.
const tdefTch* const* RANGS_CLAVIER(int langue, char majuscule) {
  if (langue == 0) return majuscule == 1 ? kAzertyMin : kAzertyMaj;
  return majuscule == 1 ? kQwertyMin : kQwertyMaj;
}

void GEOMETRY_CLAVIER() {
  RectSauveClavier.X = static_cast<short>(MaxEcranX / 4 - 5);
  RectSauveClavier.Y = static_cast<short>(MaxEcranY * 3 / 4);
  RectSauveClavier.L = static_cast<short>(MaxEcranX - MaxEcranX / 4 + 5);
  RectSauveClavier.H = static_cast<short>(MaxEcranY - RectSauveClavier.Y);
  RectSauveClavier.Rondeur = 0;
  RectSauveClavier.Couleur = cCoulClavierFond;
  RectSauveClavier.CouleurLigne = cCoulClavierFond;
  LargeurTouche = static_cast<float>(RectSauveClavier.L) / cUnitesClavier;
  PositionClavier = (RectSauveClavier.H - 4) / cRangsClavier;
}

tRectangle RECT_TOUCHE_CLAVIER(const tdefTch* row, int rowIndex, int index) {
  int unites = 0;
  // Units are added up first and scaled once, so rounding does not build up along the row. At
  // 13.33 pixels per unit the key after twelve plain ones starts at 48 units = 639 pixels, where
  // twelve truncated widths of 53 would give 636.
  for (int i = 0; i < index && row[i].Largeur > 0; ++i) unites += row[i].Largeur;
  tRectangle r = {};
  r.X = static_cast<short>(RectSauveClavier.X + static_cast<int>(unites * LargeurTouche));
  // The 2 pixels are the top margin; the 4 taken off the height in GEOMETRY_CLAVIER leave at least
  // as much under the last row.
  r.Y = static_cast<short>(RectSauveClavier.Y + 2 + rowIndex * PositionClavier);
  r.L = static_cast<short>(static_cast<int>(row[index].Largeur * LargeurTouche));
  r.H = static_cast<short>(PositionClavier);
  return r;
}

void AJOUT_CLAVIER() {
  CHANGE_CAIRO(cCairo_ZONE_FORME);
  CHANGE_POLICE(cPoliceNormale);
  GEOMETRY_CLAVIER();
  AppelToucheReturn = nullptr;
  // Only the first draw saves the screen. On a redraw, as after a case change, the area already
  // shows the keyboard, and saving it would make EFFACER_CLAVIER put back a keyboard instead of
  // the page.
  if (ContexteIHM.ValiditeClavier == 0) SAUVE_RECTANGLE(RectSauveClavier);
  INIT_CONTROLE_IHM_BASE(&TAB_CLAVIER_CONTROLE);
  ContexteIHM.ValiditeClavier = 1;
  const tdefTch* const* rangs = RANGS_CLAVIER(ConfBase.Langue, Majuscule);
  // AJOUT_BUTTON and CONTROLE_COURANT take no table argument, so the current table is switched to
  // the keyboard's while the keys are added and given back afterwards; otherwise the page's later
  // controls would land among the keys.
  tTABControle* cible = Ptr_TAB_CONTROLE;
  Ptr_TAB_CONTROLE = &TAB_CLAVIER_CONTROLE;
  for (int r = 0; r < cRangsClavier; ++r) {
    const tdefTch* row = rangs[r];
    for (int i = 0; row[i].Largeur > 0; ++i) {
      const tRectangle k = RECT_TOUCHE_CLAVIER(row, r, i);
      tPNG* fleche = Fleche(row[i].NumeroDeLaTouche);
      AJOUT_BUTTON(k.X, k.Y, k.L, k.H, fleche ? "" : row[i].Ptchar, APPUIE_CONTROLE_CLAVIER);
      tControle* c = CONTROLE_COURANT();
      c->ZuDazi = fleche;   // drawn scaled to the key after the keys
      // The code travels in a signed 16-bit field. The highest one, 30003, fits below 32767; a
      // larger code must stay under that limit too.
      c->ValeurMax = static_cast<int16_t>(row[i].NumeroDeLaTouche);
      c->Rect.Rondeur = 3;
      c->Rect.Couleur = 0xFFFFFF;
    }
  }
  Ptr_TAB_CONTROLE = cible;
  PEINDRE_ZONE_ECRAN(RectSauveClavier, cCairo_ZONE_FORME, cCoulClavierFond);
  AFF_TOUS_CONTROLES(&TAB_CLAVIER_CONTROLE);
  // The pictures come in a second pass because drawing the key faces would cover them.
  for (int i = 0; i < TAB_CLAVIER_CONTROLE.CompteurControle; ++i) {
    const tControle& c = TAB_CLAVIER_CONTROLE.Controle[i];
    tPNG* fleche = static_cast<tPNG*>(c.ZuDazi);
    if (!fleche) continue;
    // The picture is loaded before its width is tested, and one that still has no width is
    // skipped, leaving a blank key.
    CHARGER_ICONE(fleche);
    // The picture is a square 3 pixels inside the top and bottom edges and centred across the key:
    // a key 79 wide and 37 high gets a 31-pixel picture, 24 pixels from its left edge.
    const int h = c.Rect.H - 6;
    if (fleche->L <= 0 || h <= 0) continue;
    CurseurX = static_cast<short>(c.Rect.X + (c.Rect.L - h) / 2);
    CurseurY = static_cast<short>(c.Rect.Y + 3);
    AFF_PNG_ZOOM(fleche, h, h, 1);
  }
  // Everything was drawn in the form zone; only this copy brings the finished keyboard into the
  // screen image, which is then shown in one go.
  COPY_ZONE_GRAPHIQUE(RectSauveClavier, cCairo_ZONE_FORME, cCairo_ZONE_GRAPHIQUE);
  AFFICH_IMAGE_ZONE(&RectSauveClavier);
  CHANGE_CAIRO(cCairo_0);
}

void AFF_CLAVIER() {
  ContexteIHM.Contexte_Touche = cToucheNom;
  CurseurNom = 0;
  AJOUT_CLAVIER();
}

void EFFACER_CLAVIER() {
  // A call without a keyboard on screen skips the copy, since no saved picture belongs to it, but
  // still clears the state below. The copy uses the current RectSauveClavier, which must be the
  // area that was saved.
  if (ContexteIHM.ValiditeClavier == 1) {
    // The screen saved under the keyboard (in the vector zone) goes back into the screen image.
    COPY_ZONE_GRAPHIQUE(RectSauveClavier, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
    EFFACE_RECTANGLE(RectSauveClavier);
  }
  ContexteIHM.ValiditeClavier = 0;
  ContexteIHM.ControleDerouleVER = 0;
  ContexteIHM.ControleDerouleHOR = 0;
  INIT_CONTROLE_IHM_BASE(&TAB_CLAVIER_CONTROLE);
  // The editor functions belong to the editing that ends here.
  Fonc_Del = Fonc_Left = Fonc_Right = Fonc_Down = nullptr;
  AppelToucheReturn = nullptr;
}

void CAPS_LOCK() {
  Majuscule = Majuscule == 1 ? 0 : 1;
  // A full redraw is needed because the labels and codes sit in the control table, which has to be
  // refilled from the other rows.
  if (ContexteIHM.ValiditeClavier == 1) AJOUT_CLAVIER();
}

bool CLAVIER_FICTIF() {
  if (ContexteIHM.ValiditeClavier == 0) return false;
  tTABControle& t = TAB_CLAVIER_CONTROLE;
  // Cleared first, because a control left from an earlier press would end the loop at once and
  // report a key that was not touched.
  OnVientDappuyerSurLeControle = cAucunControle;
  // The count is capped at cNbControleMax so that the loop index stays within that limit whatever
  // the counter holds.
  const int n = t.CompteurControle <= cNbControleMax ? t.CompteurControle : cNbControleMax;
  for (int i = 0; i < n && OnVientDappuyerSurLeControle == cAucunControle; ++i) {
    t.NumeroControle = static_cast<uint16_t>(i);
    TESTER_CONTROLE(&t);
  }
  return OnVientDappuyerSurLeControle != cAucunControle;
}

void APPUIE_CONTROLE_CLAVIER() {
  // This value stays when the key was dealt with here (case change, Return, DEL in a script) or
  // when there is no pressed control.
  ToucheFictive = 65535;
  if (!ControleAppuyer) return;
  // The code is copied before the switch because the case key refills the control table through
  // CAPS_LOCK.
  const uint16_t code = static_cast<uint16_t>(ControleAppuyer->ValeurMax);
  switch (code) {
    case cToucheMajMin:
      CAPS_LOCK();
      break;
    case cToucheRien:
      break;
    case cToucheTab:
      // The code is passed on in both modes; APPEL_TAB adds its spaces only while a script is
      // being edited.
      ToucheFictive = cToucheTab;
      APPEL_TAB();
      break;
    case 8:
      // A script editor deletes through its own function at once, while other editing gets code 8
      // through ToucheFictive.
      if (mode_saisie_script == 1) APPEL_DEL();
      else ToucheFictive = 8;
      break;
    case 13:
      APPEL_TOUCHE_RETURN();
      break;
    default:
      // Characters and the arrow codes 2100 to 2103 pass through unchanged.
      ToucheFictive = code;
      break;
  }
}

void APPEL_TOUCHE_RETURN() {
  OUBLIER_FENETRE_FERMEE();
  // The keyboard's own function goes before the window's; with neither set, Return does nothing.
  if (AppelToucheReturn) AppelToucheReturn();
  else if (Fonc_Return) Fonc_Return();
}

void APPEL_TAB() {
  if (mode_saisie_script != 1) return;
  // A tab in a script is written as three spaces, so no tab character enters the text.
  for (int i = 0; i < 3; ++i) APPEL_CARAC(' ');
}

void APPEL_DEL() {
  VKR_PROBE("APPEL_DEL");
  // Null when the current editing has no such function; the key then has no effect, as with the
  // left and right arrows.
  if (Fonc_Del) Fonc_Del();
}

void APPEL_LEFT() {
  VKR_PROBE("APPEL_LEFT");
  if (Fonc_Left) Fonc_Left();
}

void APPEL_RIGHT() {
  if (Fonc_Right) Fonc_Right();
}
