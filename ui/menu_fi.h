// Soft-key menus: a page is a grid of up to 30 lines of 11 keys (constant tF_MENU_FAR rows);
// the current line's keys are drawn in the right-hand column and every line is summarised in
// the centre list. Key kinds, menu state, the confirmation line, drawing and the actions the
// input dispatch calls (TOUCHE_MENU, INC_TOUCHE, UP_TOUCHE ...).
// Main loop thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/ihmvisu.h"
#include "ui/menu_fi_dessin.h"
#include "ui/message_types.h"

// Cursor state of one menu page.
struct tTypeLigne {
  unsigned char CursLigne;   // current line
  unsigned char CursFi[30];  // per line, the key holding the keyboard cursor (255 none)
};
// Per centre text row, menu line + 1 (0 none).
constexpr int cNbLigneCentre = 64;

// ---- Key kinds (low 6 bits of tF_MENU_FAR::type) and flags ----

enum : uint16_t {
  cEnumere = 0,          // byte index, every choice shown
  cEnumereS = 1,         // the same, not summarised
  cEnumSansLangue = 2,   // choices not per language
  cEnumere1 = 3,         // title and current choice only
  cEnum1SansLangue = 4,  // the same, not per language
  cEnum2 = 5,            // both choices side by side
  cTrigLogIHM = 6,       // logic trigger pattern (settings pages)
  cNombre16 = 7,         // unsigned 16-bit
  cNombre16Signed = 8,   // slot only
  cNombre8 = 9,          // unsigned byte
  cNombre8Signed = 10,   // signed byte
  cValidIHM = 11,        // function key
  cOnOffIHM = 12,        // channel in a channel set
  cEntIHM = 13,          // channel label and name
  cNomIHM = 14,          // fixed-width text
  cFloatRangeIHM = 15,   // channel range
  cFloatValIHM = 16,     // channel float (zero, position, threshold ...)
  cCoefIHM = 17,         // coefficient digits (settings pages)
  cGrandNombreIHM = 18,  // big number digits (settings pages)
  cVirguleIHM = 19,      // integer shown with a decimal point
  cIconeSeulIHM = 20,    // icon alone
  cValidAvecIcone = 21,  // tick, title and icon
  cValCoulIHM = 22,      // colour swatch
  cAvecIcone = 23,       // choice among icons
  cValidProcedure = 24,  // slot only
  cSansMenuIHM = 25,     // summary drawn by the row's function
};
constexpr uint16_t cMasqueTypeMenu = 0x3F;
constexpr uint16_t cToucheCachee = 0x40;   // takes no slot, not drawn
constexpr uint16_t cHorsResume = 0x80;     // left out of the centre summary
constexpr uint16_t cAvecFleches = 0x100;   // own up/down arrows

// Kind 19: ValeurMax bit 0x10 marks a 32-bit target (else a signed 16-bit word); bit 8 shows
// three decimals (else one).
constexpr uint8_t cVirgule32Bits = 0x10;
constexpr uint8_t cVirguleMillieme = 0x08;

// ---- Menu tables ----

constexpr int cNbToucheLigne = 11;
constexpr int cNbLigneMenu = 30;
constexpr int cNbEntreeMenuFi = 352;   // 32 lines x 11 keys; lines 0..29 are used
constexpr int cNbTitreMenu = 31;
extern const tF_MENU_FAR* Tab_Menu_Fi[cNbEntreeMenuFi];   // line x 11 + key; null = no key
extern const tMessage* pTabMesMenu[cNbTitreMenu];         // line titles; null = empty line
// Special line titles: a blank line, and a separator bar (catalogue object M_SeparCentre).
extern const tMessage NIL;
// Help topic of the Retour key.
extern const tMessage& Help_Return;

extern tTypeLigne CursIHMGraphique;   // default cursor record
extern unsigned char LigneMax;        // lines in use

// Per screen slot: key index drawn there, extra key heights and text lines of that key (255 =
// empty / none).
constexpr int cNbSlot = 11;
extern unsigned char Tab_Touche_Men[cNbSlot];
extern unsigned char Nb_Fi[cNbSlot];
extern unsigned char Nb_Lig[cNbSlot];
extern unsigned char OldToucheFi_Valid;
extern unsigned char NombreRectangle;   // extra key heights of the key being drawn

extern uint16_t TypeMenu_Courant;       // kind of the key last pressed, flags removed
extern unsigned char ToucheMenu_Courant;  // its slot
extern unsigned char PartieDeTouche;    // 0 body, 1 upper arrow half, 255 lower arrow half
extern unsigned char CursCoef;          // digit cursor of kinds 17 and 18

// Confirmation line.
extern const tF_MENU_FAR* SavTabMen1[cNbToucheLigne];
extern char MenuValidOn;
extern void (*Fonc_Valid)();
extern void (*Fonc_Retour)();
extern void (*Fonc_Abort)();
// Optional drawing hooks run after the key column and after the centre list.
extern void (*AffSupMenu)();
extern void (*AffSupEcran)();
// Cleared by APPEL_ABORT (the calibration page stops its coefficient refresh with it).
extern char ArretAffCoeff;

// ---- Standard rows ----

extern const tF_MENU_FAR Men_Valid;
extern const tF_MENU_FAR Men_Abort;
extern const tF_MENU_FAR Men_Retour;
extern const tF_MENU_FAR Men_RetourRemote;
extern const tF_MENU_FAR Men_Nom_Gauche;
extern const tF_MENU_FAR Men_Nom_Droite;

// ---- Geometry (recomputed from the screen size by CALCUL_GEOMETRIE_MENU) ----

extern short VraiDebToucheMenu;     // cDebToucheMenu + 4: left edge of the key frames
extern short VraiDebToucheMenuTxt;  // cDebToucheMenu + 8
extern short DebutToucheMenuTxt;    // text start of the key being drawn
extern short LongueurDuMenu;        // text area width of the key being drawn
extern short MaxPosXTouche;         // MaxEcranX - 4: right edge of the key frames
extern short MaxPosXToucheTxt;      // MaxEcranX - 8
void CALCUL_GEOMETRIE_MENU();
// Key height K = (MaxEcranY - 72) / 10.
int HAUTEUR_TOUCHE_MENU();
// Top of the text box of centre row r (row 0 is the first recorded row).
int Y_LIGNE_CENTRE(int row);

// ---- Drawing ----

// AFF_MENU (ui/menu_fi_dessin.h) without its call note, for the menu code itself.
void REDESSINER_MENU();
void AFF_TOUCHE_MENU();
void AFF_MENU_DROITE();
void AFF_Fi(int key, int* slot);
void AFF_MENU_TOT();
// Frame of the key drawn at slot (extra heights, text lines, highlighted, left icon).
void AFF_TOUCHE_RECTANGLE(int slot, int extra, int lines, char on, tPNG* icon);
void RECTANGLE_3D_Menu(int x, int y, int h);
// The two arrow buttons of a key with arrows at slot.
void AJOUT_INC_DEC_INTERNE(int slot);
// Keyboard-lock banner in place of the key column.
void AFFICHE_BLOCAGE_CLAVIER();

// ---- Text placement in keys and in the centre list ----

// Line `line` of the message, cut to 31 characters and to the key's text width, centred in
// the key's text area at CurseurY.
void CENTRE_MENU(const tMessage* message, int line);
void CENTRE_MESS_MENU(const char* text);
void EFFACE_LIGNE_CENTRE(int row);
// Next centre row (indented, recording the current line).
void LIGNE_MENU_SUIV();
void EcrFinEcranBlanc();   // erase to cDebToucheMenu - 5
void EcrFinMenuBlanc();    // erase to MaxPosXToucheTxt
// flag 1: colour is the background of this text only; else the text colour.
void ECR_TEXTE_FOND(const char* text, uint32_t colour, char flag);
void VIDEO_INVERSE();
// Integer with a decimal point: flags bit 8 -> value / 1000 with "%03d" decimals, else value
// / 10 with one decimal.
void CAL_VIRGULE(uint8_t flags, long value, char* buffer, size_t size);
template <size_t N>
void CAL_VIRGULE(uint8_t flags, long value, char (&buffer)[N]) {
  CAL_VIRGULE(flags, value, buffer, N);
}
// Number and unit of a number key (kinds 7, 9, 10, 19): the key's field of ValeurMax
// characters, or with summary 1 the low 4 bits of it; ValeurMax 128 shows the unit only.
void VALEUR_TOUCHE_NOMBRE(const tF_MENU_FAR* row, char summary, char* text, size_t size);
// Big-number summary (kind 18): value / 10^(ValeurMax & 3), signed with bit 0x40, and unit.
void VALEUR_GRAND_NOMBRE(const tF_MENU_FAR* row, char* text, size_t size);
// Choice an enumeration key shows: its value, or 0 when the value is not below ValeurMax.
int CHOIX_AFFICHE(const tF_MENU_FAR* row);
// value / 10^decimals ("12.34"), for the big-number summary.
void CAL_DECIMALES(long value, int decimals, char* buffer, size_t size);

// ---- Table set-up ----

void RESET_MENU_TOTAL();
void RESET_TAB_MENU_ALL();
void RESET_TAB_MENU();
void RESET_TAB_LIGNE(int line);
// Saves the current line's 11 entries into SavTabMen1, empties it (cursor 255), MenuValidOn = 1.
void SAUVE_LIGNE();
// Confirmation line: mode 0 Valider; 1 Annuler + Valider; 2 Retour/Local; 5 Retour.
void AFFICH_VALID(void (*function)(), char mode);
// Stop line of a long job: the Annuler key alone, whose press restores the line, then runs
// `function` (Fonc_Abort).
void AFFICH_ABORT(void (*function)());
// REVENIR_VALID without its call note, for the menu code itself.
void REMETTRE_LIGNE();
void REVENIR_BLOCAGE();

// ---- Actions ----

void INCDEC_TOUCHE();
// Two-choice enumeration of key `key` of the current line: 0 <-> 1, then Appuie. The new value,
// -1 when the key has no byte.
int INC_ENUM2(int key);
void APPEL_VALID();
void RETOUR();
void APPEL_ABORT();
// Row of key `key` of the current line (null when none).
const tF_MENU_FAR* ROW_LIGNE(int key);

extern tTypeLigne* PtrLigneIHM;   // the current page's record
extern unsigned char Tab_Ligne_Centre[cNbLigneCentre];
extern char ReecrireTotal;          // redraw the whole menu
extern unsigned char ToucheFi_Valid; // slot + 1 of the highlighted key, 255 none
void TOUCHE_MENU(int slot);
// Press on a soft-key slot; direction 0 increments, other values decrement.
void TOUCHE_MENU_OU_SOURIS(int slot, char direction);
void INC_TOUCHE();
void DEC_TOUCHE();
void UP_TOUCHE();
void DOWN_TOUCHE();
void TOUCHE_GAUCHE();
void TOUCHE_DROITE();
void REVENIR_VALID();
void CALCUL_Fi();
