// What the input dispatch, the pop-ups and the base menu bar call of the pages built on top of
// them: the main page guards, the soft-key menus, the choice lists and scroll bars, the name
// editor and on-screen keyboard, and the configuration page.
#pragma once

#include <cstdint>

// ---- Main page and mode choice ----

// A trace or an acquisition runs.
bool ERREUR_ACQUIS();
// The same, showing why; with a continuation the message gets a "Retour" button calling it.
bool TEST_ACQUIS();
bool TEST_ACQUIS(void (*continuation)());
// TEST_ACQUIS with a continuation, under its other name.
bool TEST_ACQUIS_(void (*back)());
// In expert mode: shows why the key is refused, with a return to the main page; true then.
bool TESTER_MODE_EXPERT();
// TabMessage = the notice of the current acquisition mode.
void CALCUL_MESSAGE_ACQUIS();
// Paper feed key.
void T_AVANCE_PAPIER();

// ---- Soft-key menus ----

// Cursor state of one menu page.
struct tTypeLigne {
  unsigned char CursLigne;   // current line
  unsigned char CursFi[30];  // per line, the key holding the keyboard cursor (255 none)
};
extern tTypeLigne* PtrLigneIHM;   // the current page's record
// Per centre text row, menu line + 1 (0 none).
constexpr int cNbLigneCentre = 64;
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
void AFF_MENU();

// ---- Choice lists and scroll bars ----

void TESTER_CONTROLE_RADIO();
void TESTER_DEROULE_VER();
void TESTER_DEROULE_HOR();

// ---- Name editor and on-screen keyboards ----

extern unsigned char CurseurNom;  // edit position
extern int LongBufferNom;         // field width in characters
// True when a key of the on-screen keyboard is under the pointer (its code in ToucheFictive).
bool CLAVIER_FICTIF();
void APPEL_CARAC(uint16_t code);
void UP_TOUCHE_NOM();
void CURS_NOM_GAUCHE();
void CURS_NOM_DROITE();
void DOWN_TOUCHE_NOM();
void INC_TOUCHE_NOM();
void DEC_TOUCHE_NOM();
void METTRE_CAR_ON();
void SOURIS_CENTRE_NOM();
void SOURIS_SIMULCLAVIER();
void APPEL_DEL();
void APPEL_LEFT();
void APPEL_RIGHT();

// ---- Configuration page ----

void T_COMPLET();
// Expert-mode password window; a trace or acquisition runs (showing the stop-first box).
void APPEL_MODE_EXPERT();
bool TEST_ACQU();
// The options window of the configuration page (its network lines open the network windows).
void APPEL_FENETRE_OPTION();
