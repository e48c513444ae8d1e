// Documents and external programs: the user manual and presentations in external viewers
// (argument lists, no shell), the built-in paged text viewer, finding and stopping programs by
// name, external text boxes and the option-file dialog. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/rectangle.h"

// ---- Text viewer state ----

extern char Mess_FichierTexte[256];    // path of the file shown
extern char* TabFicMMAP;               // the file's bytes (a heap copy)
extern int LongueurFichierTXT;
extern int NombreDeLigneTXT;           // line feeds in the file
extern int PositionLigneALire;         // first line shown
extern char NbDeligneAfficher;         // lines that fit on the page
extern unsigned char DecalageFicTexte; // columns hidden after the first
extern tRectangle Fenetre_PAGE, Fenetre_PAGE_Interne;
// Largest text file the viewer takes.
constexpr int64_t cTailleMaxTexte = 256LL * 1024 * 1024;

// ---- Manuals and presentations ----

// Path of the user manual for a language (ConfBase.Langue numbering).
void CHEMIN_NOTICE(char* out, size_t size, int langue);
// 0 (nothing done) when the presentation program is not installed.
char APPEL_FICHIER_PPS(const char* path);

// ---- Text viewer ----

void LIRE_FICHIER_TEXTE(const char* path);
// The same, its Return running `retour` (null: back to the file list).
void LIRE_FICHIER_TEXTE(const char* path, void (*retour)());
bool OUVRE_FIC_TEXT(const char* path);
void FERM_FIC_TEXT();
void NOMBRE_DE_LIGNE();
// Copies one line (at most 999 characters, CR before LF dropped); bytes consumed, LF included.
int COPY_LIGNE(char* out, const char* in, const char* end);
void AFF_LIGNE_TEXTE(const char* line);
void AFFICHER_LA_PAGE();
void DEROULE_TEXTE();
void DEROUL_SCROLLING_TEXTE();
// Lines per page of the current page window.
int LIGNES_PAR_PAGE_TEXTE();
// Offset of the first byte of a line (the file's length past its last line).
int64_t DEBUT_LIGNE_TEXTE(int line);

// ---- External programs ----

// Stops every process of that name, five passes.
void FERMER_PROGRAMME_TOTAL(const char* name);
char RECUP_OU_FERMER_PROC_NEDIT(char kill);
void REVENIR_NEDIT();

// 1 while an external text box or editor opened by the system is (or was just) on screen.
extern char EditionEnCours;
