// On-screen script editor of a function channel: 12 lines of at most 199 characters edited in
// place in Script (slot Entree_Courante - 72), the keyboard buffer moved into the text by the
// periodic refresh, cursor moves, new lines, deletions, quoted channel names, and the renaming
// of a channel in every script. Main thread.
#pragma once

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
void MOV_LEFT();
void MOV_RIGHT();
// Backspace.
void SUPPR_CARAC();
// Finds the quoted name around the cursor (SurbrillanceActive and its columns).
bool DANS_SIMPLE_QUOTE();
// Channel chosen in the editor's channel list: replaces the highlighted name, or puts the
// quoted name into the keyboard buffer.
void AFFICHE_VOIE_RETOUR_CANAL(int ch);
// Leaves the editor: scripts saved, back to the channel window (which compiles the script).
void quitscript();
