// File-manager page: the window in which a medium is browsed, folders entered, created, marked
// and deleted, copies started and a file opened by its kind. Every file dialog is this page with
// its request variables set (filemanager/dialogues_fichier.cpp). Main thread.
#pragma once

// ---- Request variables set by the window that opens the page ----

extern char CreationDirPossible;     // 1: the folder-creation button
extern char Valid_Marquage;          // 1: marking on
extern char ChoixFichierSecondaire;  // 1: the chosen recording or text becomes a reference curve
extern char changepngreticule;       // 1: a chosen ".png" becomes the graticule picture
extern char ArretEcranXY;            // set by the folder chooser

// ---- Page ----

// Scans, draws the frame and rows, adds the list's pointer control (nothing during a save or an
// acquisition).
void RECUP_FILE_EXTERNE();
// Internal-memory page of the recorder (not a medium of this page).
void RECUP_FILE_INTERNE();
void AFFICH_CADRE_FICHIER();
// Opens the selected entry by its kind.
void APPEL_FICHIER_EXTERNE();
// Enters the selected folder or goes to the parent; CHANGER_REPERTOIRE repairs and redraws.
void CHANGE_REPERTOIRE();
void CHANGER_REPERTOIRE();
// Drive byte of the current kind of file (0 disk, 1 key, 2 share), kept in the set-up images.
void FIXER_DRIVE(char drive);
// Medium of the current kind; the three buttons.
void CHOIX_DISQUE(char drive);
void CHOIX_HDD();
void CHOIX_USB();
void CHOIX_RESEAU();
// True when a USB key is present; otherwise the missing-key box.
bool VALID_DISQUE_USB();
// New folder: name entry, OK and cancel.
void AJOUT_REPERTOIRE();
void RETOUR_AJOUT_REPERTOIRE_OK();
void RETOUR_AJOUT_REPERTOIRE();
// Marks all entries, or unmarks all when all are marked.
void APPEL_MARQUAGE();
// Confirmations and deletions.
void DEMANDE_EFFACEMENT_FIC();
void DEMANDE_EFFACEMENT_TOTAL();
void DEMANDE_VIDAGE_REP();
void EFFACER_FICHIER_MARQUER();
void EFFACE_TOTAL(char recreate);
void EFFACE_TOTAL_();
void VIDAGE_TOTAL();
void EFFACE_FIC_MARQUER();
void ERASE_FICHIER_MARQUER();
// "Return" runs LeRetourMenu.
void RETOUR_MENU_FILE();
// Leaves the file manager for the graph page when a table exists.
void TRANSFERT_SI_TABNOMFICHIER();

// Which buttons the page shows for the current request and selection.
struct tBoutonsFichier {
    bool Media;           // medium choice
    bool DeuxMedia;       // two half-width medium buttons (share mounted)
    bool AjoutDossier;
    bool EffaceDossier;   // "Erase" and "Empty" a folder
    bool Corbeille;       // trash view
    bool EffaceFichier;
    bool CopieUSB;
    bool CopieReseau;
    bool Marquer;
    bool EffaceMarques;
    bool CopieMarques;
    bool Charger;         // "Load"
};
tBoutonsFichier BOUTONS_FICHIER();

// Back to the file list as it was before a refused opening.
void RETOUR_ANNUL_EFFACE();
