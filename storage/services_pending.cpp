// Storage services awaiting their real bodies: globals and pending entries of the
// storage subsystem that other subsystems link against.
#include "storage/services.h"

#include "platform/calllog.h"

char RepertoireBase[3][16] = {"/var/ftp/HD", "/cle", "/folderServer"};

void ALLER_VER() { NoteCall("ALLER_VER"); }

void RESET_BACKUP() { NoteCall("RESET_BACKUP"); }
