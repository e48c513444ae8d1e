// Paper menu settings: the soft-key rows of the record and paper pages (paper mode, output,
// speed and unit or external clock, text period, grid, thickness, band) with their handlers,
// the speed rule, and the small display lines of the paper pages. Main thread.
#pragma once

#include <cstdint>

#include "core/type_7381_1.h"
#include "ui/ihmvisu.h"

// ---- Menu state ----

extern char VitesseSansUnite;   // value key 0..4 ("1", "2", "5", "10", "20")
extern char UniteVitesse;       // 0 mm/h, 1 mm/min, 2 mm/s
extern uint16_t MinReticule;    // band entry of the channel line being edited
extern uint16_t MaxReticule;    // thickness entry (shown 1..8)
extern uint8_t CursTabRetEcran; // channel line being edited
extern char M_VitText[16];      // text of the text-mode period
extern int PosCalReticule;      // menu line whose slots take the grid rows
extern char OnEstDansPagePapier; // screen view + 1 before the paper grid was shown (0 none)

// ---- Rows ----

extern const tF_MENU_FAR Men_ModePapierDir;
extern const tF_MENU_FAR Men_VitExt;
extern const tF_MENU_FAR Men_Vitesse;
extern const tF_MENU_FAR Men_Unit_Vit;
extern const tF_MENU_FAR Men_ImpulsionExt;
extern const tF_MENU_FAR Men_Coef_Gauche;
extern const tF_MENU_FAR Men_Coef_Droite;
extern const tF_MENU_FAR Men_VitTexte;
extern const tF_MENU_FAR Men_AFF_MODE_TRACER_DIRECT;
extern const tF_MENU_FAR Men_ReticuleSans;
extern const tF_MENU_FAR Men_Reticule5;
extern const tF_MENU_FAR Men_Reticule10;
extern const tF_MENU_FAR Men_ReticuleDIV;
extern const tF_MENU_FAR Men_Reticulefin;
extern const tF_MENU_FAR Men_Changebmp;

// ---- Row loaders ----

// First line of the record page: mode, speed rows, the mode display in slot 8.
void CALCUL_PREMIERE_LIGNE_DECLEN();
// Speed rows from slot k of the first line (clock, then value and unit or pulses and arrows).
void CHARGER_MEN_VIT(int k);
// Text-mode rows from slot k (clock, then the period with the internal clock).
void CHARGER_MEN_VIT_TEXTE(int k);
// Grid rows at the line PosCalReticule.
void CAL_RETICULE();

// ---- Handlers ----

void MOD_MODEPAPIER();
void MOD_SORTIE_PAPIER();
void MOD_MODEFT();
void CHANGE_PAP(char v);
void MOD_SORTIE_FT();
void MOD_SORTIE_XY();
void MOD_VITEXT();
void MOD_VITESSE();
void MOD_VITESSE_UNITE();
// Speed from the remote commands and the Diri mode (paper mode only).
void MOD_VITESSE_LOG(int code);
// The speed rule: bounds, refusals during a trace, store and re-pacing.
void MOD_VIT_ET_CHARG(char fromRemote, int code);
void MOD_IMPULSEXT();
// Scale of the external paper clock from Config.CptPapierExt.
void INIT_IMPULSEXT();
void MOD_VITTEXTE();
// Period text of a text-mode code: "1 s" .. "30 min", "1 H" (text of 16 bytes at least).
void CALCUL_VITESSE_TEXTE(char* text, int code);
void MOD_TYPE_ANNOT();
void MOD_BMPDirect();
void MOD_ANNOTATION();
void MOD_ANNOT_LONG();
void MOD_ANNOT_ALARME();
void MOD_ANNOT_DEP();
void MOD_ANNOT_SANS();
void MOD_RETIC_Sans();
void MOD_RETIC_5();
void MOD_RETIC_10();
void MOD_RETIC_DIV();
void MOD_RETIC();
// Re-initialises the graticules (not on the graph page) and reloads the grid rows.
void MOD_RETICULE();
void MOD_EPAISSEUR();
void MOD_NUMVOIE();
void NORME_MINMAX_RETIC(short* v);
void MOD_RETICULE_LCD_PAPIER();
void MODIF_NOMTRACER();

// ---- Display lines (at the text cursor of the current zone) ----

void AFF_MODEPAPIERMEM();
void AFF_MODE_TRACER_DIRECT();
void AFF_BMPDirect();
void AFFICH_NOM_FICHIERbmp();
// Folder and name of the paper bitmap in at most width characters; " ? " when none is set.
void CALCUL_NOM_BMP(char* text, int width);
// Two-colour bevel inside a rectangle.
void OMBRE_RET(int x1, int y1, int x2, int y2);

// Power-analysis restrictions of a paper trace.
void CO_EPA();
