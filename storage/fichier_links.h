// Entries of other subsystems that the file manager hands a chosen file to, declared with their
// final signatures; bodies in storage/fichier_links_pending.cpp until their owners define them.
// Main thread.
#pragma once

// Follow-on set-up: takes the chosen ".cnf" (NomFichierCourantAvecDrive).
void DEMANDE_CNF_SUITE();
// Opens a file in the external text editor and waits for it.
void APPEL_GEDIT(const char* path);
// Internal-memory naming of a typed name.
void M_INTERNE();
