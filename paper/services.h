// Paper recorder and printing services used by the other subsystems: print-head engine and
// paper motor ticks, trace start and stop, paper texts and positions, memory and XY traces,
// paper pages and printers.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/type_7381_1.h"
#include "paper/dot_line.h"
#include "ui/rectangle.h"

enum tCairo_ : int;  // drawing zone number (the screen toolkit owns it)
typedef struct _cairo cairo_t;

// ---- Print-head engine (fast thread, head tick) ----

// Next composed head line and its text layer.
extern tPapier Mot_Tete;
extern tPapier Mot_Texte;
// One-shot mark ORed into every word of the next composed line, then cleared by the head tick.
extern std::atomic<uint32_t> Mot_Declenchement;
// Row of the paper grid, 0..79.
extern uint16_t Point_Reticule;
// Content lines since RESET_COMPTEUR (also the end-of-trace feed counter).
extern std::atomic<uint32_t> Compteur_Point;
// The dot line being built starts a new content line.
extern bool Inc_Point;
// Print-head, motor and external-advance work of one head tick.
void GESTION_TETE();
void INC_MOTEUR();
void TEST_AVANCE_EXT();
// Re-initialises the print-head variables and texts.
void INIT_VAR_TETE();
// Re-initialises the print-head data of one channel.
void INIT_DATA_TETE_VOIE(uint8_t channel);
// Resets the paper counters at arming.
void RESET_COMPTEUR();
// Draws the print-head lines not yet shown in the paper emulation picture.
void ECR_TETE_VISU();
// Print-head emulation and paper-motor start-up.
void INIT_EMUL_TETE();
void INITIALISE_MOTEUR();

// ---- Paper motor ----

// Head ticks per motor micro-step event for each paper speed code (18 is not stepped).
extern uint16_t TabNombreITParMicroPas[19];
// Paper-feed key; end of the feed (housekeeping).
void AVANCE_MOTEUR();
void AVANCE_MOTEUR_AUXIL();
// Applies a new paper speed to the running trace.
void CHANGER_VITESSE_EN_COURS();

// ---- Trace state ----

// Kind of trace the head builds (0 feeds, 1 F(t), 2 XY, 3 text, 4 set-up printout, 5 bounds).
extern std::atomic<uint8_t> TypeTracerEnCours;
// Points of the whole memory trace.
extern int32_t LongPapier;
// Centimetres printed since the texts restarted; paper written in centimetres.
extern uint32_t Compteur_cm;
extern std::atomic<uint32_t> LongueurTotalPapierEcrit;
// Rebuild requests of the annotations (2 on a periodic restart) and of the title (5 ms tick).
extern std::atomic<char> CalculAnnot;
extern std::atomic<char> CalculTitre;
// Paper geometry in 1/40 mm (set at start-up): character height, grid height, units per mm.
extern uint16_t HautCaracPapmm;
extern uint16_t VraiHautReticPap;
extern uint16_t RapportPapiermm;
// Millimetre of the edge ruler.
extern uint16_t PosTraceImp;
// Total height of the paper graticule; screen bands and the logic strip are scaled from it.
extern uint16_t HautReticPapierTotalmm;
// The record/trace key.
void T_TRACER();
// Starts a paper trace of the kind in TypeTracerEnCours.
void LANCE_TRACER();
// Stops the paper trace.
void ARRET_TRACER();
// Ends a trace with the paper fed to the tear-off position.
void AVANCE_PAPIER_FIN_TRACE();
// Housekeeping steps; return at once when idle.
void TRACER_MEMOIRE_AUXIL();
void ARRET_TRACER_PAR_AUXIL();
void FIN_CARTOUCHE_AUXIL();
// 5 ms steps of the paper trace: texts, text mode, relative clock.
void CALC_CHAINES_TETE();
void TEST_DECL_TEXTE();
void INC_HORLOGE_RELATIVE();
// Requests the automatic memory trace at the end of an acquisition.
void DEMANDE_TRACER_MEM_AUTO(char automatique);

// ---- Paper texts and positions ----

// Name of a paper speed code (style 0 paper, 1 and 2 screens).
void CALCUL_VITESSE(tVitessePapier code, char* text, char style);
// Short name of a channel or of a power-analysis parameter.
void MESS_NUM_PARAM(char* text, char channel);
// Paper-font code of one character; a whole text converted in place (with its UTF-8 runs).
unsigned char TEST_CARAC_TEXTE_DOS(char c);
void CALCUL_TEXTE_DOS(char* text);
// The UTF-8 runs behind the byte 0xB6 of a text in place as codes of the language's set.
void TEXTE_JEU_PAPIER(char* text);
// Positions of the logic tracks on paper.
void INIT_POS_VOIES_LOG();
// Positions of the paper annotations and of the traced channels (0 after a set change).
void INIT_POSITION_ANNOT(char mode);
// A memory-trace text printed across the paper from the current dot line (at most len - 1
// characters).
void AFFICH_MESS_MEMOIRE(const char* text, int len);
// A text printed across the paper at once (direct annotation), at most len characters.
void ECRITURE_MESSAGE(const char* text, int len);
// Header marker of a direct trace: its text, its place (0..250 across the paper), armed by
// ENVOIE_TEXTE_HOR_TETE.
extern char MessMarqueur_Diri[124];
extern int PosMarqueurDiri3;
void ENVOIE_TEXTE_HOR_TETE();

// ---- XY trace ----

// Height of the XY paper plot.
void CAL_HAUT_XY();
// Traces the XY point held in TabEntGraphe into the paper XY bitmap.
void TRACE_XY();

// ---- Pages and printers ----

// Paper settings page; mechanical adjustment page.
void T_PAPIER_NEW();
// Paper speed of a trace: in a live trace the main speed (13 on the external paper clock).
uint8_t CHOIX_VITESSE_TRACER_FT();
void T_MECA();
// Memory paper-trace set-up menu.
void AFF_MENU_TRACER_MEM_DEP();
// External printer state (periodic refresh).
void AFF_SYSTEM_PRINTER();
// Back from the printer configuration tool started from the print page.
void REVENIR_CHANGE_IMPRIMANTE();
// False after showing the error when the logo is not valid.
bool AFFICH_ERREUR_BMP();
// Writes a screen rectangle of a zone to the printer picture "/root/PNG.png".
void CREATION_FICHIER_PRINTER_RECT(tRectangle r, tCairo_ zone);
// cairo status of the last printer picture write, 0 = written.
extern int CImprimante;
// The print drawing context, and a zone's rectangle painted into it at the same place (nothing
// without a context).
extern cairo_t* crScript;
void COPY_ZONE_POST(tRectangle r, tCairo_ zone);
