// Storage services used by the other subsystems: medium roots, current folders, backup
// settings, free space, set-up block records.
#pragma once

// ---- media and folders ----
// Base folders of the three media, 16-byte slots: [0] "/var/ftp/HD" internal disk,
// [1] "/cle" USB key, [2] "/folderServer" network share.
extern char RepertoireBase[3][16];
// Makes the folders of the medium selected by ConfBase.TypeDisque exist and current.
void ALLER_VER();

// ---- backup settings ----
// Clears the saved backup settings (set-up wipe).
void RESET_BACKUP();
