// Text entry: a fixed-width text (BufferNom, LongBufferNom characters) edited in an entry
// window above the on-screen keyboard, from a soft key of kind cNomIHM (MOD_STRING) or from any
// page (AFF_CLAVIER_RECTANGLE). Typing overwrites, backspace shifts left, the length never
// changes. Main loop thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/rectangle.h"

// The edited name is BufferNom (remote/var_itf.h), shared with the remote name arguments.
extern char Ancien_Car_Ascii;           // character under the edit position
extern char* AdrMessageNom;             // the edited text in its owner (soft-key editing)
extern char* Pt_MessageAModifier;       // optional target set by pages
extern int NbLigneModNom;               // lines shown
extern int LongueurLigneTexte;          // characters per line
extern tRectangle RectFenetreTexte;     // the entry window
extern tRectangle RectFondTexte;        // its text box
extern char MessageExplicatifTexte[64]; // prompt shown in the window
extern char DecalageClavier;            // 1: window at the keyboard's left, else centred on it
extern char NomAvecRepertoire;          // the name may hold a folder
extern unsigned char SavCurseurFi;      // soft-key cursor saved while editing

// Lines needed by a field of `length` characters of `charWidth` pixels: one when it fits in
// 832 pixels, else the fewest lines of fewer than 833 pixels (a 124-character field always 4);
// *perLine gets the characters per line.
int LIGNES_TEXTE(int length, int charWidth, int* perLine);

// Starts editing the cNomIHM key of the current line: 1 plain text, 0 a file name.
void MOD_STRING(char isPlainText);
void APPEL_MOD_NAME_STRING();
void APPEL_MOD_NAME_FICHIER();
// Ends soft-key editing: the text is made valid and written back to the key's value, the line's
// keys come back and the page is redrawn.
void MOD_NOM_RETOUR();

// Entry window and its Annuler / Valider buttons (TAB_CONTROLE).
void AFF_CHG_TEXTE();
void AFF_CHG_TEXTE_DE_BASE();
void AFF_BUFFER_NOM();
void AFF_FEN_GLOBAL_TRANSPARENT();
// Every character of the field replaced by its allowed form; the field stays terminated.
void COHER_BUFFER_NOM();
void ANNULER_TEXTE();
void VALIDER_TEXTE();
// The shared text editor: entry window and keyboard over the caller's BufferNom and
// LongBufferNom; Valider calls Fonc_Return, Annuler Fonc_Annule.
void AFF_CLAVIER_RECTANGLE();
// Opens the text editor on `valeur`: BufferNom holds its text (up to its end, longueur characters
// at most) blank-padded to longueur and terminated there, with the hint "<longueur> caractères
// maximum"; Valider calls ok, Annuler annule.
void EDITEUR_TEXTE(const char* valeur, int longueur, void (*ok)(), void (*annule)());
// The same on a fixed field of `taille` bytes, whose NULs show as blanks.
void EDITEUR_CHAMP(const char* champ, size_t taille, int longueur, void (*ok)(), void (*annule)());

extern unsigned char CurseurNom;  // edit position
extern int LongBufferNom;         // field width in characters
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
