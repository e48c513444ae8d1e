// Services of function-channel scripting and cursor measurements used by the rest of the
// recorder: the script engines, the script store, the script editor keys and the automatic
// measurements. The script texts themselves (Script) are declared in core/varconf.h.
#pragma once

#include <cstdint>
#include <mutex>

// ---- Script engines (one per function channel 72..95) ----

// Serialises script runs on a sample row against engine releases and rebuilds.
extern std::mutex verrou;   // guards the engine slots and the rows' parked work

// Runs the function-channel scripts over one row of channel codes, under verrou, then
// SUITE_SCRIPTS.
void CAL_VALFONC_ALL(uint16_t* row);
// Row handed to the scripts by CAL_VALFONC_ALL (null outside a run).
extern uint16_t* TableauTravail;
// Runs all scripts over the row published in TableauTravail; callers hold verrou.
void execute_script();
// Called by execute_script with TableauTravail until the script engine exists (tests install
// one to write the function-channel words of the row).
extern void (*CrochetScript)(uint16_t* row);
// After a row has let verrou go: writes what the row had to log and releases the slots it
// stopped (called by CAL_VALFONC_ALL).
void SUITE_SCRIPTS();
// Called by every thread that ran scripts before it ends.
void FIN_THREAD_SCRIPT();
// Releases the engine of script slot i (0..23); callers hold verrou.
void quit_moteur_script(char i);
// Function channel (72..95) of the slot being built, and the error text of an interactive build
// (malloc'd, freed by whoever shows it; null when none).
extern char Entree_Script;
extern char* erreur_compilation;
// Builds the slot of Entree_Script: mode 0 interactive, 1 batch.
void Init_Moteur(char mode);
// Builds and starts the engines of all active script slots.
void LANCEMENT_TOUS_SCRIPTS();
// Rebuilds the script of Entree_Courante in a window, then runs RET_COMPILATION.
void FENETRE_COMPILATION();
// Shows the time-out and the compile-error notices of the function channels.
void AFFICHE_TIME_OUT();
void AFFICHE_VOIES_ERREURS();

// ---- Script store ----

// Loads "/root/vkr7395/scripts.sc" into Script.
void CHARGEMENT_FICHIER_SCRIPT();
// Writes the scripts back to the script file.
void SAUVEGARDE_SCRIPT();
// Cuts every script line at 199 characters (scripts read from files).
void BORNER_LIGNES_SCRIPT();

// ---- Older set-ups ----

// Turns the older function-channel definitions of the set-up into scripts.
void CONVERT_ANCIENNES_FONCTIONS();
// Rewrites the script of function channel ch (72..77) from its older formula.
void CONVERT_FONCTION_F(char ch);

// ---- Script editor ----

// Function channel whose script window was visited last, negative when none.
extern signed char DernierScriptVisite;
// 1 while the script editor takes the on-screen keyboard.
extern int mode_saisie_script;

// Editor keys while mode_saisie_script is 1: delete at the cursor, tab, new line, up, down.
void TOUCHE_SUPPR();
void AJOUT_TAB();
void SAUT_LIGNE();
void MOV_UP();
void MOV_DOWN();
// Backspace and the left and right moves of the script editor.
void SUPPR_CARAC();
void MOV_LEFT();
void MOV_RIGHT();
// Replaces 'old' by 'new' (quoted channel names) in every script line.
void CHANGE_NOM_VOIE_SCRIPT(const char* old, const char* nouveau);
// The same in the script of one slot (0..23).
void CHANGE_NOM_VOIE_SCRIPT(const char* old, const char* nouveau, int slot);
// Periodic refresh of the script editor page.
void AFF_SCRIPT_CYCLIQUE();

// ---- Automatic measurements ----

// Number of measurement lines shown (0 when off or outside the time chart).
extern char Valid_Option_Math;
// Height of the measurement band above the chart.
extern int HauteurMath;
// Results of the six measurement lines as numbers (used by external channels).
extern float ResulFlCalcul[6];

// Start-up of the measurement blocks.
void INIT_MATH();
// Recomputes Valid_Option_Math.
void VALID_CALCUL_MATH();
// Measures line p over the chart points.
void CALCUL_MATH(char p);
// The texts of line p: channel designation, short function name, 13-character value.
void CALCUL_PARA(char* label, char* fname, char* value, char p);
// Recomputes and redraws all measurement lines.
void ACTUALISATION_MATH();
// End of a drag of the measurement window: refreshes the results.
void ONREACTUALISE_MATH();
// Copies the measurement panel onto the screen image when it is shown on the graph page.
void ECR_ZONE_MATH();
// True when a pointer press was taken by the measurement window.
bool SOURIS_MATH();
// Appends the measurement log line with the results shown now.
void SAUVE_MATH_FILE();
// End of a memory acquisition: its log line waits until the chart's table holds the acquisition
// (ECRIRE_MATH_FILE_EN_ATTENTE), dated with the end. A line still waiting is written first.
void DEMANDE_SAUVE_MATH_FILE();
// Measures the chart's table and writes the waiting log line, if any.
void ECRIRE_MATH_FILE_EN_ATTENTE();
bool MATH_FILE_EN_ATTENTE();

// Run when the compile window is left without error (set by whoever opens it).
extern void (*RET_COMPILATION)();
// Continuations after the compile: memory view, time chart, paper trace.
void RETOUR_COMP_SORTIE();
void RETOUR_COMP_FT();
void RETOUR_COMP_TRACE();
// Page redraws used as return procedures.
void DESSINE_IHM();
// Closes the open script radio list (selection 0, area restored, end procedure, texts freed).
void FERMER_LISTE_RADIO_SCRIPT();
