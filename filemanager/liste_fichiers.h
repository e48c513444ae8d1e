// File list of the file manager: the table of the current folder's entries (folders first, then
// the files the calling window accepts, newest first, then the others), the kind of a file from
// its extension, the acceptance of a kind by the calling window, the rows drawn in the list
// window and the selection moves. Main thread.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "core/texte_status.h"
#include "ui/icones.h"
#include "ui/rectangle.h"

// Kind of an entry, from the text after the last "." of its name.
enum tEnumAtt : int32_t {
    cAttCNF = 0,      // ".cnf"
    cAttREC = 1,      // ".rec"
    cAttRECEPA = 2,   // ".Rec" (network-analysis recording)
    cAttLST = 3,      // ".txt"
    cAttTXT = 4,      // never produced by the scan; windows still test it
    cAttBMP = 5,      // ".bmp"
    cAttPNG = 6,      // ".png"
    cAttDIR = 7,      // a folder
    cAttpps = 8,      // ".pps"
    cAttcsv = 9,      // ".csv"
    cAttCandb = 10,   // ".dbc"
    cAttInconnu = 11  // anything else, a name without ".", a symbolic link
};

// Cut mark ending a display name that was too long.
constexpr char cMarqueCoupure = 0x01;
// Display names keep at most this many characters (the cut mark included).
constexpr int cLongNomAffiche = 26;

// One listed entry (entry 0 is always the parent entry "..").
struct tStructFichier {
    char NomFic[256];          // display name (extension removed, cut at 26)
    char VraiNomFichier[512];  // full name as stored (ISO 8859-1), empty for the parent entry
    char Marquage;             // 1: marked for a group delete or copy
    char Lien;                 // 1: a symbolic link (listed, never entered, opened or copied)
    tEnumAtt TypeFichier;
    time_t date;               // modification time
    int64_t LongFic;           // size in bytes
};

// ---- List state ----

extern tStructFichier* TabNomFichier;  // the table (null when freed)
extern int NombreFichierTotal;         // entries, the parent entry included
extern int DebutChoixFichier;          // first entry shown
extern signed char PositionDansTableau;  // row of the selection within the page
extern signed char NumeroChoixFichier;   // pending move of the selection
extern int NbFichierAfficherTotal;     // page size: 24 load pages, 14 save pages
extern char OnADejaLesFichiers;        // 1: the table matches the folder
extern int DernierRepertoire;          // folder entries, the parent entry included
extern char TypeDeFichierDemande;      // requested kind: 0 any, 1 set-up, 2 recording, 3 image, 4 png
extern char AttributCalcul;            // copy of TypeDeFichierDemande taken at each scan
extern char ModeSauvegardeFichier;     // 1 in save windows
extern char TypeFichierCourant;        // kind of the entry last opened
extern short HautCaracFichier;         // row height
// The list window and the whole file window (laid out by the file-manager page).
extern tRectangle FenetreFichier;
extern tRectangle FenetreFichierInterne;
// Redraw operation of the calling window, run after every change.
extern void (*LaPremiereDemande)();
// Presentation program installed (".pps" shown with its icon and opened).
bool PRESENTATION_INSTALLEE();

// ---- Table ----

// Builds the table of the current folder (nothing while OnADejaLesFichiers is 1 and a table
// exists).
void RECUP_NOM_FICHIER();
// Selection and first row to 0, pending move 0, no entries, table freed.
void INIT_TABLEAU_DE_FICHIER();
// Kind of a file name.
tEnumAtt CAL_TYPE_FIC(const char* name);
// 1 accepted by the calling window, 2 shown but not opened as the requested kind, 0 refused.
char VALIDITE_ATTRIBUT(char kind);
// The selected entry, or null.
tStructFichier* FICHIER_SELECTIONNE();
int NUMERO_SELECTIONNE();

// ---- Texts ----

// Free space of the current medium into EspaceLibre, as a size text and "bytes free space".
void ECRITURE_ESPACE_LIBRE(char* out);
// Path of the selected entry (base folder when withBase is 1, relative folder, full name) into
// out (1024 bytes); sets TypeFichierCourant; true only for the parent entry.
bool NOM_FICHIER_EXTERNE(char* out, char withBase);

// ---- Drawing and selection ----

// Clears a 32-pixel cell at the text cursor, draws the kind's icon and moves on 32 pixels.
void RECUP_FIC_ICONE(char kind, uint32_t background);
tPNG* ICONE_TYPE_FICHIER(char kind);
// True when the list shows its scroll bar.
bool LISTE_AVEC_DEROULE();
// The visible rows of the list window.
void AFF_NUM_FICHIER();
// Applies NumeroChoixFichier to the selection, then redraws through LaPremiereDemande.
void CHOIX_FICHIER();
// The scroll bar's action.
void PAGE_FICHIER_DEROUL();

// ---- Status ----

// True while the list is on screen (its touch zone in the open page's table).
bool LISTE_FICHIERS_AFFICHEE();

// Appends the list as the status file gives it, for scenarios that press a row by its entry:
// "liste_fichiers=x,y,width,height,row height,first entry,entries,selected row,scroll bar",
// "dossier=<caption>", "espace_libre=<bytes free>" and one "fic=entry,x,y,width,height,kind,accepted,marked,name" per visible
// row (the parent entry named ".."). Nothing when the list is not on screen.
void LIGNES_STATUT_FICHIERS(tTexteStatus& t);
