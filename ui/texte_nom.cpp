// Text entry: soft-key name editing, the entry window over the keyboard with its text box and
// buttons, typing into the fixed-width field, the edit position and its keys. Drawn in the form
// zone and presented through the screen image. Main loop thread.
#include "remote/var_itf.h"
#include "ui/texte_nom.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ui/souris.h"
#include "app/coherence.h"
#include "core/varconfbase.h"
#include "platform/calllog.h"
#include "scripting/services.h"
#include "settings/services.h"
#include "storage/services.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/menu_fi.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Index into BufferNom of the character being edited. Longueur caps the field at 255 characters,
// so the last position, 254, fits in the one byte.
unsigned char CurseurNom = 0;
int LongBufferNom = 0;
char Ancien_Car_Ascii = ' ';
char* AdrMessageNom = nullptr;
char* Pt_MessageAModifier = nullptr;
int NbLigneModNom = 1;
int LongueurLigneTexte = 1;
tRectangle RectFenetreTexte = {};
tRectangle RectFondTexte = {};
char MessageExplicatifTexte[64] = {};
char DecalageClavier = 0;
char NomAvecRepertoire = 0;
// MOD_STRING fills this before it puts 255 in the line's own cursor, and MOD_NOM_RETOUR puts it
// back.
unsigned char SavCurseurFi = 255;

namespace {

constexpr int cLargeurLigneMax = 832;
constexpr int cTailleBuffer = 256;

// Metrics of the text box as last drawn (for the pointer).
struct tCellules {
  // Top-left corner of the first character cell, then the cell's width and height in pixels.
  // AFF_BUFFER_NOM writes them and SOURIS_CENTRE_NOM divides by them, so the zeros before the
  // first drawing mean that presses are ignored.
  int X0, Y0, L, H;
};
tCellules Cellules = {0, 0, 0, 0};

// The field's length, kept inside the buffer.
int Longueur() { return std::clamp(LongBufferNom, 0, cTailleBuffer - 1); }

// Callers switch to the form zone first, and read HauteurCarac and LongCarMax only after this
// call, because the cell layout depends on the fixed-width metrics.
void PoliceFixe() {
  cairo_select_font_face(CR(), "Monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  CHANGE_POLICE(cPoliceNormale);
}

void PoliceNormale() {
  cairo_select_font_face(CR(), FontDeBase, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  CHANGE_POLICE(cPoliceNormale);
}

// What is drawn in the form zone reaches the screen by way of the graphic zone, so the copy has to
// come before the display.
void Presenter(const tRectangle& r) {
  COPY_ZONE_GRAPHIQUE(r, cCairo_ZONE_FORME, cCairo_ZONE_GRAPHIQUE);
  AFFICH_IMAGE_ZONE(&r);
}

// The cNomIHM key to edit: the pressed one, else the first of the line.
const tF_MENU_FAR* CleNom(int* key) {
  const int pressee = ToucheMenu_Courant < cNbSlot ? Tab_Touche_Men[ToucheMenu_Courant] : 255;
  const tF_MENU_FAR* r = ROW_LIGNE(pressee);
  if (r && (r->type & cMasqueTypeMenu) == cNomIHM) {
    *key = pressee;
    return r;
  }
  // The pressed key is not a name key, so the line is scanned from its first key and the lowest
  // match wins.
  for (int k = 0; k < cNbToucheLigne; ++k) {
    r = ROW_LIGNE(k);
    if (r && (r->type & cMasqueTypeMenu) == cNomIHM) {
      *key = k;
      return r;
    }
  }
  return nullptr;
}

tTypeLigne& LigneIHM() { return PtrLigneIHM ? *PtrLigneIHM : CursIHMGraphique; }

}  // namespace

// Tries growing line counts until the rounded-up share of characters fits. With 200 characters of
// 10 pixels, 2 lines need 1000 pixels, while 3 lines need 67 characters or 670 pixels, so the
// result is 3 with *perLine at 67.
int LIGNES_TEXTE(int length, int charWidth, int* perLine) {
  int n = 1;
  // This length skips the width test: it gives 4 lines of 31 characters whatever the font.
  if (length == 124) {
    n = 4;
  } else if (length * charWidth > cLargeurLigneMax) {
    for (n = 2; n < length; ++n)
      if ((length + n - 1) / n * charWidth < cLargeurLigneMax + 1) break;
  }
  if (n < 1) n = 1;
  // An empty field would give 0 here; the floor of 1 lets callers divide by the result.
  if (perLine) *perLine = std::max((length + n - 1) / n, 1);
  return n;
}

// ---- Soft-key name editing ----

void MOD_STRING(char isPlainText) {
  int key = 255;
  const tF_MENU_FAR* row = CleNom(&key);
  // Leaves before any state changes when the line has no name key or the key has no value to edit.
  if (!row || !row->AddrData) return;
  CurseurNom = 0;
  AdrMessageNom = static_cast<char*>(row->AddrData);
  tTypeLigne& ligne = LigneIHM();
  const int l = ligne.CursLigne < cNbLigneMenu ? ligne.CursLigne : 0;
  const int base = l * cNbToucheLigne;
  // The keys are saved only on the first entry. Saving again while the editing keys are in place
  // would lose the line's real keys.
  if (MenuValidOn == 0)
    for (int k = 0; k < cNbToucheLigne; ++k) SavTabMen1[k] = Tab_Menu_Fi[base + k];
  MenuValidOn = 1;
  for (int k = 0; k < 10; ++k) Tab_Menu_Fi[base + k] = nullptr;
  Fonc_Retour = MOD_NOM_RETOUR;
  // Hooks left by an earlier editor would otherwise run on the arrows and on backspace.
  Fonc_Del = Fonc_Left = Fonc_Right = Fonc_Down = nullptr;
  Tab_Menu_Fi[base] = &Men_Retour;
  Tab_Menu_Fi[base + 6] = &Men_Nom_Gauche;
  Tab_Menu_Fi[base + 7] = &Men_Nom_Droite;
  // ValeurMax packs two values: the top bit allows a folder and the low seven bits give the field
  // length. For example 0x94 means a folder is allowed and 20 characters. Disk type 2 cancels the
  // folder permission.
  NomAvecRepertoire = (row->ValeurMax & 0x80) && ConfBase.TypeDisque != 2 ? 1 : 0;
  if (isPlainText == 0) {
    Fonc_Valid = MOD_NOM_FICHIER;
    Tab_Menu_Fi[base + 1] = &Men_Valid;
  }
  LongBufferNom = row->ValeurMax & 127;
  const int n = Longueur();
  // Copies the full width without looking for a terminator, so the key's value must have at least
  // that many bytes.
  memcpy(BufferNom, AdrMessageNom, static_cast<size_t>(n));
  BufferNom[n] = 0;
  SavCurseurFi = ligne.CursFi[l];
  ligne.CursFi[l] = 255;
  CALCUL_Fi();
  AFF_TOUCHE_MENU();
  AFF_CHG_TEXTE();
  AFF_CLAVIER();
}

void APPEL_MOD_NAME_STRING() { MOD_STRING(1); }
void APPEL_MOD_NAME_FICHIER() { MOD_STRING(0); }

// Undoes MOD_STRING in order: the text is cleaned and stored, the line's keys and cursor come
// back, then the keyboard and window give way to the page background and menu. The terminator is
// not copied to the key's value, only the field's characters.
void MOD_NOM_RETOUR() {
  COHER_BUFFER_NOM();
  // The typed text goes back to the key's value (the field keeps its width).
  if (AdrMessageNom) memcpy(AdrMessageNom, BufferNom, static_cast<size_t>(Longueur()));
  // With the pointer cleared, a later call cannot write the buffer over this value again.
  AdrMessageNom = nullptr;
  if (MenuValidOn) {
    REMETTRE_LIGNE();
    tTypeLigne& ligne = LigneIHM();
    if (ligne.CursLigne < cNbLigneMenu) ligne.CursFi[ligne.CursLigne] = SavCurseurFi;
  }
  ContexteIHM.Contexte_Touche = cValidite_Ihm;
  EFFACER_CLAVIER();
  INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
  ContexteIHM.ValiditeControleFenetre = cControleInactive;
  CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
  // Width and height are written as the far edge minus the origin, so the area ends 9 pixels
  // before the menu keys and 9 pixels above the screen bottom.
  const tRectangle centre = {static_cast<short>(MaxEcranX / 4 + 3),
                             static_cast<short>(HautTouche + 100),
                             static_cast<short>(cDebToucheMenu - 9 - (MaxEcranX / 4 + 3)),
                             static_cast<short>(MaxEcranY - 9 - (HautTouche + 100)), 0, 0, 0};
  PEINDRE_ZONE_ECRAN(centre, cCairo_ZONE_VECTEUR, cCoulFondCentre);
  COPY_ZONE_GRAPHIQUE(centre, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
  if (ContexteIHM.TypeIHM == cIHMEntree_New) AFF_FOND_SUP_ENTREE();
  else if (ContexteIHM.TypeIHM == cIHMEntLogique) AFF_FOND_SUP_LOGIQUE();
  REDESSINER_MENU();
  if (ContexteIHM.TypeIHM == cIHMDeclench) MOD_DECLENCHEMENT();
}

// ---- Entry window ----

void AFF_CHG_TEXTE() {
  // The control table is reset before AFF_CHG_TEXTE_DE_BASE adds the two buttons to it.
  INIT_CONTROLE_IHM(&TAB_CONTROLE);
  ContexteIHM.ValiditeControleFenetre = cControleActive;
  AFF_CHG_TEXTE_DE_BASE();
  CHANGE_CAIRO(cCairo_ZONE_FORME);
  CHANGE_POLICE(cPoliceNormale);
  AFF_TOUS_CONTROLES(&TAB_CONTROLE);
  // The buttons are drawn just above, so the complete window can be presented only now.
  Presenter(RectFenetreTexte);
  CHANGE_CAIRO(cCairo_0);
}

void AFF_CHG_TEXTE_DE_BASE() {
  CHANGE_CAIRO(cCairo_ZONE_FORME);
  // Must come before RectSauveClavier is read below, since the window is placed from the
  // keyboard's rectangle.
  GEOMETRY_CLAVIER();
  PoliceFixe();
  const int H = HauteurCarac;
  const int n = Longueur();
  int parLigne = 1;
  NbLigneModNom = LIGNES_TEXTE(n, LongCarMax, &parLigne);
  LongueurLigneTexte = parLigne;
  // With H 20, LongCarMax and LongBlanc 10 and a 20-character field, the text box is 220 wide, the
  // window 320 wide and 140 high.
  const int w = parLigne * LongCarMax + 2 * LongBlanc;
  const int W = std::max(w + 100, 300);
  const int hauteur = H * (NbLigneModNom + 6);
  const tRectangle& k = RectSauveClavier;
  const int x = DecalageClavier == 1 ? k.X + H : k.X + (k.L - W) / 2;
  // The window's bottom edge stays 40 pixels above the keyboard, however many lines the field
  // takes.
  const int y = k.Y - 40 - hauteur;
  RectFenetreTexte = {static_cast<short>(x), static_cast<short>(y), static_cast<short>(W),
                      static_cast<short>(hauteur), 10, 0xFFFFFF, BLACK};
  AFF_RECTANGLE(RectFenetreTexte);
  if (MessageExplicatifTexte[0]) {
    char t[sizeof MessageExplicatifTexte];
    // Works on a copy whose last byte is forced to zero, so a prompt that fills the whole array
    // still ends.
    memcpy(t, MessageExplicatifTexte, sizeof t);
    t[sizeof t - 1] = 0;
    PoliceNormale();
    CurseurX = static_cast<short>(x + 3 * LongBlanc);
    CurseurY = static_cast<short>(y + H / 2);
    CoulCar = BLACK;
    TexteSansFond = 1;
    ECR_TEXTE(t);
    TexteSansFond = 0;
    PoliceFixe();
  }
  RectFondTexte = {static_cast<short>(x + (W - w) / 2), static_cast<short>(y + 2 * H),
                   static_cast<short>(w), static_cast<short>(H * (NbLigneModNom + 1) + H / 2), 3,
                   0xFFFFFF, BLACK};
  AFF_RECTANGLE(RectFondTexte);
  PoliceNormale();
  // Equal gaps around two buttons of 100 pixels: a 320-pixel window gives 40, so they start at 40
  // and 180 and the second ends at 280.
  const int g = (W - 200) / 3;
  const int by = y + hauteur - 2 * H;
  const int bh = H * 3 / 2;
  // The current table is set aside so that both buttons go into TAB_CONTROLE, the one
  // AFF_CHG_TEXTE draws, and is put back afterwards.
  tTABControle* cible = Ptr_TAB_CONTROLE;
  Ptr_TAB_CONTROLE = &TAB_CONTROLE;
  AJOUT_BUTTON(x + g, by, 100, bh, POS_MESS(&M_Annuler), ANNULER_TEXTE);
  AJOUT_BUTTON(x + g + g + 100, by, 100, bh, POS_MESS(&M_Valider), VALIDER_TEXTE);
  Ptr_TAB_CONTROLE = cible;
  COHER_BUFFER_NOM();
  AFF_BUFFER_NOM();
}

void AFF_BUFFER_NOM() {
  // The text box has no size until the window has been laid out, so an earlier call draws nothing.
  if (RectFondTexte.L <= 0 || RectFondTexte.H <= 0) return;
  // Remembered because typing can call this from any zone; the caller's zone is selected again at
  // the end.
  const int zone = Cairo_Courant;
  CHANGE_CAIRO(cCairo_ZONE_FORME);
  PoliceFixe();
  const int H = HauteurCarac;
  const tRectangle& b = RectFondTexte;
  AFF_RECTANGLE(b);
  const int n = Longueur();
  const int parLigne = std::max(LongueurLigneTexte, 1);
  const int lignes = (n + parLigne - 1) / parLigne;
  // The lines are centred in the box height: one 20-pixel line in a 50-pixel box starts 15 pixels
  // down.
  Cellules = {b.X + LongBlanc, b.Y + (b.H - lignes * H) / 2, LongCarMax, H};
  TexteSansFond = 1;
  for (int i = 0; i < n; ++i) {
    const int cx = Cellules.X0 + (i % parLigne) * Cellules.L;
    const int cy = Cellules.Y0 + (i / parLigne) * H;
    const char c = BufferNom[i] ? BufferNom[i] : ' ';
    const char s[2] = {c, 0};
    const bool courant = i == CurseurNom;
    // The edit position is shown in reverse: the cell is filled with the text colour, then the
    // character is written in the background colour.
    if (courant) {
      CoulCar = cCoulBufferNomTxt;
      bar(cx, cy, cx + Cellules.L - 1, cy + H - 1);
    }
    CurseurX = static_cast<short>(cx + (Cellules.L - LongMessX(s)) / 2);
    CurseurY = static_cast<short>(cy);
    CoulCar = courant ? cCoulBufferNomFond : cCoulBufferNomTxt;
    ECR_TEXTE(s);
  }
  TexteSansFond = 0;
  PoliceNormale();
  Presenter(b);
  CHANGE_CAIRO(zone);
}

void AFF_FEN_GLOBAL_TRANSPARENT() {
  // White goes down first, so the form zone is blended with white and not with the previous image.
  PEINDRE_ZONE_ECRAN(FenetreGlobal, cCairo_ZONE_GRAPHIQUE, WHITE);
  COPY_ZONE_CAIRO_TRANSPARENCE(FenetreGlobal, cCairo_ZONE_FORME, cCairo_ZONE_GRAPHIQUE, 0.5f);
  AFFICH_IMAGE_ZONE(&FenetreGlobal);
}

void COHER_BUFFER_NOM() {
  const int n = Longueur();
  // Runs over the whole width, blanks included, and changes characters in place, so the edit
  // position stays valid.
  for (int i = 0; i < n; ++i) BufferNom[i] = COHER_CARACTERE(BufferNom[i]);
  // The field stays a terminated text (the whole buffer would otherwise lose its end).
  BufferNom[n] = 0;
  BufferNom[cTailleBuffer - 1] = 0;
}

void ANNULER_TEXTE() {
  if (Fonc_Annule) Fonc_Annule();
}

void VALIDER_TEXTE() {
  if (Fonc_Return) Fonc_Return();
}

void AFF_CLAVIER_RECTANGLE() {
  AFF_CHG_TEXTE();
  AFF_CLAVIER();
}

namespace {

// The field's length kept inside BufferNom (with its terminator).
int LongueurEditee(int longueur) { return std::min(longueur, static_cast<int>(sizeof BufferNom) - 1); }

// Opens the editor on the BufferNom already filled, longueur characters long.
void OuvrirEditeur(int longueur, void (*ok)(), void (*annule)()) {
  // The callers have already limited longueur to one less than the buffer size, which leaves room
  // for this terminator.
  BufferNom[longueur] = '\0';
  LongBufferNom = longueur;
  std::snprintf(MessageExplicatifTexte, sizeof MessageExplicatifTexte, "%d %s", longueur, POS_MESS(&M_MaxCaractere));
  OUBLIER_FENETRE_FERMEE();
  Fonc_Return = ok;
  Fonc_Annule = annule;
  AFF_CLAVIER_RECTANGLE();
}

}  // namespace

// "ABC" with longueur 8 becomes "ABC" and five blanks, with the terminator at index 8. A longer
// text is cut at longueur.
void EDITEUR_TEXTE(const char* valeur, int longueur, void (*ok)(), void (*annule)()) {
  longueur = LongueurEditee(longueur);
  std::memset(BufferNom, ' ', sizeof BufferNom);
  std::memcpy(BufferNom, valeur, strnlen(valeur, static_cast<size_t>(longueur)));
  OuvrirEditeur(longueur, ok, annule);
}

void EDITEUR_CHAMP(const char* champ, size_t taille, int longueur, void (*ok)(), void (*annule)()) {
  longueur = LongueurEditee(longueur);
  std::memset(BufferNom, ' ', sizeof BufferNom);
  std::memcpy(BufferNom, champ, std::min(taille, static_cast<size_t>(longueur)));
  // A NUL inside the field does not end it: the bytes "A", NUL, "B" are edited as "A B", where
  // EDITEUR_TEXTE would keep only "A".
  for (int i = 0; i < longueur; ++i)
    if (BufferNom[i] == '\0') BufferNom[i] = ' ';
  OuvrirEditeur(longueur, ok, annule);
}

// ---- Typing and the edit position ----

namespace {

void MettreCarOn() {
  // In script entry mode the text box is not redrawn, but the character under the position is
  // still recorded.
  if (mode_saisie_script != 1) AFF_BUFFER_NOM();
  Ancien_Car_Ascii = CurseurNom < cTailleBuffer ? BufferNom[CurseurNom] : ' ';
}

// The hook runs even when the position is already 0 and does not move.
void Gauche() {
  if (CurseurNom > 0) --CurseurNom;
  MettreCarOn();
  if (mode_saisie_script != 1 && Fonc_Left) Fonc_Left();
}

void Droite() {
  // Stops on the last character, never on the terminator; an empty field does not move at all.
  if (CurseurNom + 1 < Longueur()) ++CurseurNom;
  MettreCarOn();
  if (mode_saisie_script != 1 && Fonc_Right) Fonc_Right();
}

}  // namespace

// The editor entries the input dispatch calls note their call for the dispatch checks.
void APPEL_CARAC(uint16_t code) {
  VKR_PROBE("APPEL_CARAC");
  const int n = Longueur();
  if (n <= 0) return;
  // The position may remain from a longer field, so it is brought back inside before it is used as
  // an index.
  if (CurseurNom >= n) CurseurNom = static_cast<unsigned char>(n - 1);
  if (code == 8) {
    // In this mode TOUCHE_SAISIE_SCRIPT handles code 8.
    if (mode_saisie_script == 1) return;
    // "ABCD" at position 2 becomes "ACD " at position 1. At position 0 there is nothing to the
    // left, so the first character itself goes. The blank added at the end keeps the width
    // constant.
    if (CurseurNom > 0) --CurseurNom;
    for (int i = CurseurNom; i < n - 1; ++i) BufferNom[i] = BufferNom[i + 1];
    BufferNom[n - 1] = ' ';
    MettreCarOn();
    if (Fonc_Del) Fonc_Del();
    return;
  }
  // ACTION_TOUCHE passes every code here in the name context, so pointer codes such as 1001 and
  // function keys from 2000 must be dropped. Code 127 is left to TOUCHE_NOM.
  if (code < 32 || code > 255 || code == 127) return;
  BufferNom[CurseurNom] = static_cast<char>(code);
  // At the last position it stays put, so further typing keeps replacing the last character.
  if (CurseurNom < n - 1) ++CurseurNom;
  MettreCarOn();
}

void METTRE_CAR_ON() {
  VKR_PROBE("METTRE_CAR_ON");
  MettreCarOn();
}

void CURS_NOM_GAUCHE() {
  VKR_PROBE("CURS_NOM_GAUCHE");
  Gauche();
}

void CURS_NOM_DROITE() {
  Droite();
}

void UP_TOUCHE_NOM() {
  VKR_PROBE("UP_TOUCHE_NOM");
  const int pas = std::max(LongueurLigneTexte, 1);
  // Computed as int, then floored at 0, because a negative result would wrap in the unsigned byte.
  // With 31 characters per line, 40 goes to 9 and 9 goes to 0.
  CurseurNom = static_cast<unsigned char>(std::max(CurseurNom - pas, 0));
  MettreCarOn();
}

void DOWN_TOUCHE_NOM() {
  const int pas = std::max(LongueurLigneTexte, 1);
  const int n = Longueur();
  // A step past the end lands on the last character: in a 124-character field with 31 per line,
  // 100 goes to 123.
  if (n > 0) CurseurNom = static_cast<unsigned char>(std::min(CurseurNom + pas, n - 1));
  MettreCarOn();
  if (mode_saisie_script != 1 && Fonc_Down) Fonc_Down();
}

void INC_TOUCHE_NOM() {
  Droite();
}

void DEC_TOUCHE_NOM() {
  Gauche();
}

// Turns a pointer position into an edit position using the cells of the last drawing. With 10 by
// 20 cells and 31 characters per line, a press 25 right and 45 below the first cell's corner gives
// column 2, row 2, position 64.
void SOURIS_CENTRE_NOM() {
  VKR_PROBE("SOURIS_CENTRE_NOM");
  const int x = PositionSourisX, y = PositionSourisY;
  const tRectangle& b = RectFondTexte;
  if (b.L <= 0 || Cellules.L <= 0 || Cellules.H <= 0) return;
  if (!(x > b.X && x < b.X + b.L && y > b.Y && y < b.Y + b.H)) return;
  // Tested before dividing, since integer division would round a small negative offset to column
  // or row 0.
  if (x < Cellules.X0 || y < Cellules.Y0) return;
  const int col = (x - Cellules.X0) / Cellules.L;
  const int rang = (y - Cellules.Y0) / Cellules.H;
  const int parLigne = std::max(LongueurLigneTexte, 1);
  // A press in the right margin would otherwise select a character of the next line.
  if (col >= parLigne) return;
  const int pos = rang * parLigne + col;
  // Rejects the blank cells after the end of a last line that is not full.
  if (pos < 0 || pos >= Longueur()) return;
  CurseurNom = static_cast<unsigned char>(pos);
  MettreCarOn();
}

// Only notes the call; the edited text and position are untouched.
void SOURIS_SIMULCLAVIER() { VKR_PROBE("SOURIS_SIMULCLAVIER"); }
