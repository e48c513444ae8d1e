// Pending bodies of the script services: each records its call until the
// script engine and store replace it.
#include "scripting/services.h"

#include "platform/calllog.h"

std::mutex verrou;

void quit_moteur_script(char) { NoteCall("quit_moteur_script"); }
void LANCEMENT_TOUS_SCRIPTS() { NoteCall("LANCEMENT_TOUS_SCRIPTS"); }
void SAUVEGARDE_SCRIPT() { NoteCall("SAUVEGARDE_SCRIPT"); }
void CONVERT_ANCIENNES_FONCTIONS() { NoteCall("CONVERT_ANCIENNES_FONCTIONS"); }
