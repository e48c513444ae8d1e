// Entries of other subsystems that the file manager hands a chosen file to, declared with their
// final signatures; bodies in storage/fichier_links_pending.cpp until their owners define them.
// Main thread.
#pragma once

// CAN database window: takes the chosen ".dbc" (NomFichierCourantAvecDrive).
void T_FENETRE_CANDBCHARGEFICHIERCANDB_CHANGE();
// Reference curve from the chosen text file / recording.
void CHOIX_REFERENCE_TEXTE();
void CHOIX_FIC_REFERENCE();
// Follow-on set-up: takes the chosen ".cnf" (NomFichierCourantAvecDrive).
void DEMANDE_CNF_SUITE();
// Writes the set-up printout into the file open in FichierREC.
void SAUVE_FIC_CART();
// Opens a file in the external text editor and waits for it.
void APPEL_GEDIT(const char* path);
// Redraws the graph page with its graph and forms.
void REAFFICHAGE_TOTAL_FORM_GRAPHIQUE_ET_LCD();
// Internal-memory naming of a typed name.
void M_INTERNE();
