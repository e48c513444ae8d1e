// On-screen script editor of a function channel: 12 lines of at most 199 characters edited in
// place in Script (slot Entree_Courante - 72), the keyboard buffer moved into the text by the
// periodic refresh, cursor moves, new lines, deletions, quoted channel names, and the renaming
// of a channel in every script. Main thread.
#pragma once

#include <cstdint>
#include <mutex>

#include "ui/rectangle.h"

// Text zone of the editor (computed from the screen and the editor font).
tRectangle CALCUL_REC_SAISIE();

// ---- Text model ----

// Cursor line and column.
extern int ligne_active;
extern int colonne_active;
// Pixel width of one character in the editor font; tests install their own.
extern int (*LargeurCaractereScript)(char c);
// Width the text may take (zone width); the widest character is LongCarMax (ui/texte.h).
extern int LargeurZoneScript;
// The quoted channel name under the cursor: columns of its first character and of its closing
// quote.
extern char SurbrillanceActive;
extern int colonne_gauche_selected, colonne_droite_selected;
// 1 after a name with "()", 2 after "function=;": the cursor steps back inside after the transfer.
extern char ModeFonction;

// Pixel width of line l of the edited script.
int LARGEUR_LIGNE(int l);
// Moves the keyboard buffer into the script at the cursor.
void TRANSVASE_BUFFER();
// Finds the quoted name around the cursor (SurbrillanceActive and its columns).
bool DANS_SIMPLE_QUOTE();
// Channel chosen in the editor's channel list: replaces the highlighted name, or puts the
// quoted name into the keyboard buffer.
void AFFICHE_VOIE_RETOUR_CANAL(int ch);
// Column of line l under pixel x from the zone's left edge (before the character that passes
// it), or the line's end.
int COLONNE_SOUS(int l, int x);
// Leaves the editor: scripts saved, back to the channel window (which compiles the script).
void quitscript();

// ---- Screen ----

// The text zone, the tool bar (six tools just below the status line) and the cursor's blink
// state (toggled every 250 script time units) and pixel position.
extern tRectangle Rec_Saisie;
extern tRectangle RecOutils;
extern char ModeCurseur;
extern uint32_t DernierClignotementCurseur;
extern short PositionCurseurX, PositionCurseurY;
// Last channel chosen in the channel list.
extern int scDerniereVoie;
// Guards the keyboard buffer between the deletion keys and the buffer transfer.
extern std::mutex verrou_buffer;   // guards BufferNom, CurseurNom and LongBufferNom

// Keyboard of the editor: buffer cleared (200 characters), Enter a new line, Del a backspace,
// the arrows the cursor moves.
void SAISIE_SCRIPT_CLAVIER();
// Touch in the text zone: the cursor to the line and character under the pointer.
void MODIF_POS_CURS();
// Operator keys: the character goes into the keyboard buffer.
void AJOUT_PLUS();
void AJOUT_MOINS();
void AJOUT_FOIS();
void AJOUT_DIV();
void AJOUT_EQU();
void AJOUT_PAR_OUV();
void AJOUT_PAR_FERM();
void AJOUT_SEMICOLON();
// Text zone redraw: background, the 12 lines, the quoted-name highlight and the cursor.
void DESSIN_ZONE_SCRIPT();
void DESSIN_TXT_SCRIPT();
void AFFICHE_SURBRILLANCE();
void DESSIN_CURSEUR();
// Tools and their list or confirmation returns (modal, UI context 30, back to the editor).
void AFFICHE_FONCTIONS_SCRIPT();
void AFFICHE_FONCTIONS_RETOUR();
void AFFICHE_VOIES_SCRIPT();
void AFFICHE_VOIE_RETOUR();
void AFFICHE_SCRIPT_COPIE();
void AFFICHE_SCRIPT_COPIE_RETOUR();
void COPIE_VOIES_FONCTIONS();
void TOUT_EFFACER();
void EFF_ALL();
void AFFICHE_EXEMPLES();
void AFFICHE_EXEMPLES_RETOUR();
void QUIT_FENETRE();
void QUIT_AFFICHE_VOIE();
