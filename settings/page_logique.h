// Logic channels page: live state, names, colours and count of the logic lines, the look of a
// line at state 1, and the logic texts and pattern cells other pages use. Main thread.
#pragma once

#include <cstdint>

#include "core/type_7381_1.h"
#include "ui/rectangle.h"

// Line under the pattern cursor of a logic trigger editor, and the trigger it edits.
extern char CurseurTriggerLog;
extern tTrigger_7381_1* TriggerIHM;
// Connector pin of each line (lines 17..32: 0).
extern const char TabPositionLOG[32];

// Live-state area of the page (set when the page is drawn).
extern tRectangle RectValeurLogique;
// Text origin of line n (1..cVoieLogMax) in an area, with h the character height, and its
// press rectangle.
struct tLigneLogique {
    int X, Y;
    tRectangle Zone;
};
tLigneLogique POSITION_LIGNE_LOGIQUE(const tRectangle& area, int n, int lines, int h);
// Draws the live-state area; the line under the pointer, 255 when none.
uint8_t AFFICHE_VALEUR_LOGIQUE();
void APPEL_VOIE_LOGIQUE();
// Marker strips of the logic traces beside the page (one per line).
void AFF_MARQUES_LOGIQUE();

// Current logic state as cVoieLogMax characters '0'/'1', line 1 first.
void CAL_MESS_LOGIQUE(char* text);
void MOD_LOGIQUE();
// Page actions.
void MOD_NUMERO_VOIE_LOGIQUE();
void MOD_NOMBRE_DE_VOIE();
void MOD_VALID_LOGIQUE();
void CHANGE_DOUBLE_EPAISSEUR();
void CHANGE_COULEUR_LOGIQUE_ON();
void MOD_COULEUR_LOGIQUE();
void MOD_COULEUR_LOGIQUE_ERREUR();
void MODIF_NOMFENETRE_LOGIQUE();
void VALIDER_TEXTE_LOG();
void RETOUR_TEXTE_LOG();
// Pattern cells of a logic trigger editor at CurseurTriggerLog of *TriggerIHM.
void MOD_LOG_V0();
void MOD_LOG_V1();
void MOD_LOG_VX();
void MOD_LOG_ANDOR();
