// Services of the script subsystem used by the rest of the recorder.
#pragma once

#include <mutex>

// ---- Script engines (one per function channel 72..95) ----

// Serialises script runs on a sample row against engine releases and rebuilds.
extern std::mutex verrou;

// Releases the engine of script slot i (0..23); callers hold verrou.
void quit_moteur_script(char i);
// Builds and starts the engines of all active script slots.
void LANCEMENT_TOUS_SCRIPTS();

// ---- Script store ----

// Writes the scripts back to the script file.
void SAUVEGARDE_SCRIPT();

// ---- Older set-ups ----

// Turns the older function-channel definitions of the set-up into scripts.
void CONVERT_ANCIENNES_FONCTIONS();
