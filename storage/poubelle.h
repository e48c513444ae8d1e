// Trash of the internal disk: the trash folder, deletions into it or outright, its size limits
// and the trash view. Main thread.
#pragma once

// Current trash folder: "/var/ftp/HD/.Trash", or "/var/ftp/HD/Recycled" once the trash view was
// opened in this run.
extern char M_Corbeille[32];
// Result of the last move or removal (0 done).
extern int Reto;
// Last size check: disk size (10^6 bytes), free part of the disk and trash part (per cent),
// trash size (mebibytes).
extern float MaxDisqueDur;
extern float PourCentReste;
extern int NbMega;
extern float PourCentPoubelle;
// Trash entries destroyed by the size checks since the start (counted for checks).
extern int NombreSuppressionsPoubelle;

// Makes the current trash folder exist.
void CREER_POUBELLE();
// Moves one entry (absolute path, ISO 8859-1) into the trash, under a dated name on a clash.
void COPIER_DANS_POUBELLE(char* path, char isFolder);
// Destroys trash entries, oldest first, while the trash is too large or the disk too full (at
// most 100 per call).
void MAX_POUBELLE();
// Destroys the oldest trash entry (a whole folder included); false when the trash is empty.
bool EFFACER_POUBELLE_EN_TROP();
// Opens the trash view in the file manager (the trash becomes visible for the rest of the run).
void RECUP_POUBELLE();
// Removes a file, a link or a whole folder tree (system path), never following a link; 0 when
// everything went.
int SUPPRIMER_ARBRE(const char* path);

// Deletes one file or folder given by its absolute path: into the trash folder of the internal
// disk, destroyed outright on the USB key, the network share or inside the trash view.
void METTRE_DANS_POUBELLE(char* path, char isFolder, char batch);
// Before a save renames its new file over an old one (absolute path, ISO 8859-1): keeps the old
// file in the trash as a second link to it (a copy where the disk refuses links), so that the
// name holds a whole file at every moment; nothing is kept on the USB key, the network share or
// inside the trash view, where the rename over the name destroys the old file. Then the trash
// limits, as after a deletion.
void GARDER_ANCIEN_DANS_POUBELLE(char* path);
// 1 when the last deletion destroyed the entry instead of moving it.
extern char EffacementTotal;
