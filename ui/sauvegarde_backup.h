// Daily backup settings: a scheduler job running the user-editable script "/root/backup", the
// marker "/root/valid_cron" that switches it on, the settings window and the editor launch
// (RESET_BACKUP in storage/services.h). Main thread; INIT_CROND(0) also from the soft thread at start.
#pragma once

#include "ui/controles.h"

// The marker of the daily run, the script and its templates (system paths).
extern const char Valid_CRON[];

// The settings window, centred right of the screen's left quarter.
void APPEL_BACKUP();
// One line of another settings page: icon, title and a "Modif." button ending at right.
void LIGNE_BACKUP(int x, int y, int right);
// The daily run is on (the marker exists); the check box state.
bool TEST_SI_BACKUP();
char CHECK_BACKUP(tControle* c);
// Toggles the daily run, applies it to the scheduler and redraws the window.
void MODIF_BACKUP();
// Runs the script in a terminal, then the configuration page.
void APPEL_BACKUP_MANUEL();
// Edits the script, then the configuration page.
void APPEL_GEDIT_BACKUP();
// The network share is writable: the test script creates "/root/tstb" within a second.
bool TESTER_SI_FOLDER_OK();
// 1 in debug mode, otherwise 1 when the network share is mounted and answering.
char Validite_Backup(char x);

// Soft-thread start: scheduled jobs (0 = start-up).
void INIT_CROND(char mode);
// Opens a file in the external text editor and waits for it.
void APPEL_GEDIT(const char* path);
