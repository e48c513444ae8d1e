// File-manager pages and dialogs that recordings, saves and annotations return to (defined by
// storage/gestionnaire.cpp, storage/dialogues_fichier.cpp and storage/poubelle.cpp). Main
// thread.
#pragma once

// Back to the file list as it was before a refused opening.
void RETOUR_ANNUL_EFFACE();
// The load page of set-ups and recordings.
void AFFICHAGE_RECUP_CONFIG();
// The save choice of a recording (the graph page's save key).
void CHOIX_SAUVE_REC();
// Deletes one file or folder given by its absolute path: into the trash folder of the internal
// disk, destroyed outright on the USB key, the network share or inside the trash view.
void METTRE_DANS_POUBELLE(char* path, char isFolder, char batch);
// 1 when the last deletion destroyed the entry instead of moving it.
extern char EffacementTotal;
