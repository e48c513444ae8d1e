// Services of power-network analysis used by the rest of the recorder: configuration and input
// numbering, parameter values and texts, the real-time page, the acquisition page menu and the
// memory display modes. The run-time tables are in power/epa_tables.h.
#pragma once

#include "core/type_7381_1.h"
#include "power/epa_tables.h"

// ---- Configuration, coherence and inputs ----

// Repairs the power-analysis settings and derives the run-time globals.
void COHER_EPA();
// Power-analysis defaults of a set-up reset.
void RESET_CONFIG_EPA_TOTAL();
void INIT_COEF_EPA_PARTIEL();
// True when board slot 0 holds a board that carries analysis inputs (kind 1 or 4); otherwise
// switches the analysis off and returns false.
bool TST_VALIDITE_EPA();
// Number of inputs the analysis takes (0 when it is off); ordinary channels start after them.
char NOMBRE_VOIE_EPA();
// Number of inputs (0 .. Entree_Maximum - 1) left free by the analysis.
uint8_t NOMBRE_VOIE_RESTANTE_EPA();
// 1 when input ch is free for ordinary use, 0 when the analysis wiring takes it.
char VALID_VOIE_EPA(char ch);
// Network of analysis input ch (six inputs per network).
char RESEAU(char ch);
// 1 for a voltage input (even), 0 for a current input (odd).
char ENTREE_EPA_TENSION(char ch);
// Input carrying the voltage or the current of a phase of a network.
char NUM_EPA_TENSION(char phase, char network);
char NUM_EPA_COURANT(char phase, char network);
// Non-zero while the analysis configuration forbids changes (an acquisition runs).
char TEST_CONF_EPA();
// Opens or reopens the network configuration window.
void CONF_EPA();
// Recomputes the nominal voltage and current texts of the analysis settings.
void MOD_TENSION_NOM();

// ---- Per-sample chain, harmonics and files ----

// Per-sample accumulation of the analysis.
void CHARGE_EPA();
// Harmonic computation step of the extra thread.
void FFT_EPA();
// 5 ms step of the harmonic file.
void TRANS_FICHIER_HARM();
// Harmonic file beside the recording being started (its name with "_h.txt" for the extension),
// and its close when the recording closes.
void APPEL_FIC_HARMONIQUE();
void FIN_FIC_HARMONIQUE();
// Clears the energies (energy reset button).
void INIT_ENERGIE_NEW();

// ---- Analysis log RT_Analyse.txt ----

// Appends one row of every parameter (and every harmonic with the harmonic option).
void ECR_FILE_EPA();
// Deletes and recreates the log with its header line.
void RESET_FILE_EPA();
// Deletes the log (the next row recreates it).
void EFFACE_FILE_EPA();
// Shows the log in the outside text viewer.
void VISU_FICHIER_EPA();
// Copies the log to the USB key and shows the outcome.
void COPIER_FILE_EPA();
// Writes the scope test recording (template recording followed by the fast ring's start).
void CREATE_FILESCOPE();
// Appends a tab.
void AJOUT_TAB(char* s);
// Keeps the harmonic view's input choice in range.
void CALCUL_VOIE_FFT_FIC();

// ---- Parameter values and texts ----

// Computes the code of parameter k into Valeur_Epa[k].
void CALCUL_INST_EPA(char k);
// Displayed bounds of parameter k (those of its input for a plain-input parameter).
void CALCUL_MINMAX_EPA(float* min, float* max, char k);
// Display code (0..65535 across the displayed bounds) of a signed code of parameter k.
unsigned short CAL_VAL_EPA(char k, unsigned short code);
// Name of parameter k into buf (cut to 13 characters unless full is not 0).
void CALCUL_NOM_PARAM(char* buf, char k, char warning, char full);
// Name, value and unit of parameter k.
void CAL_MESSAGE_INST_EPA(char* buf, char k);
// Value text of parameter k with its unit, without it, and compacted.
void MESSAGE_INS_EPA(char* buf, char k, float value, char format);
void MESSAGE_INS_EPA_SANSUNITE(char* buf, char k, float value, char format);
void MESSAGE_EPA_COMPRESSER(char* buf, char k, float value, char format);
// Sets the displayed minimum (which 0) or maximum (1) of the current parameter.
void MODIF_ZOOM_EPA(float value, char which);
// True when the analysis is on and the current parameter is computed; for a plain-input
// parameter sets Entree_Courante to its input and returns false.
bool Recup_Vrai_Voie_Courante();

// ---- Real-time analysis page ----

// Page background and graph context set-up at page build.
void DEMARRE_FOND_EPA();
void INIT_DEMARR_GRA_EPA();
// Periodic refresh of the real-time page.
void AFF_GRA_EPA();
// Side panel (parameters, phasors, bargraph) in place of the channel bargraph.
void AFF_BAR_GRAPHE_EPA();
// Status line of the analysis.
void AFF_STATUS_EPA();
// Soft-key columns of the real-time page and the page itself.
void MENU_EPA_TEMPS_REEL();
void MENU_GRAPHIQUE_EPA();
// Opens the analysis display form.
void FORM_SCOPE_EPA();
// Press on the side panel.
void TESTER_SOURIS_BARGRA_EPA();
// Channels shown by the fast analysis scope.
tOn_Off_7381_1 RECUP_ONOFF_SCOPE_EPA();
// Channel names and values may always be written inside the chart.
bool VALIDITE_RETICULE_EPA();

// ---- Acquisition page menu and memory display modes ----

// Button column of the acquisition page.
void MENU_ACQUISITION();
// Starts the acquisition page.
void ACQUIS_EPA();
// Positions the memory view on the data acquired so far.
void AFFICH_GRAPH_EPA();
// Back to the scrolling chart.
void CHANGE_AFFMEM_FT();
// Redraws the memory acquisition display.
void REAFFICH_ACQ_MEM();
// True when it restarted the XY view of the acquisition page.
bool RELANCE_XY_ACQ();
// 2 when an acquisition to file is too fast to read the file back meanwhile, else 0.
char TESTER_DMA_PAS_RAPIDE();
// The same rule for a sample period (microseconds) and a number of recorded channels:
// 0 unless Config.ModeFichier is 1; then 2 above 6000 kS/s over all channels, or above 1000
// kS/s when Config.AppelDriveRECTempsReel is set; else 0.
char TESTER_DMA_PAS_RAPIDE(double periode_us, int nb_voies);
// 2 when the memory holds no acquisition; else 1 when its analysis set-up differs from the
// present one, 0 when it matches or the analysis is off.
char TEST_BlocEPA();
// Keypad on the displayed minimum (which 0) or maximum (1) of the current parameter.
void ZOOM_EPA_MIN_MAX_BASE(char which);
