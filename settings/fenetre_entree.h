// Channel window (settings/fenetre_entree.cpp), its input section and input-kind window
// (settings/type_entree.cpp) and its scale summary (settings/resume_entree.cpp): the callbacks
// bound to the controls and the geometry shared by the sections. Main thread.
#pragma once

#include <cstdint>

#include "ui/rectangle.h"

// ---- Window ----

extern char PrecedenteEntree;          // channel shown before a script error took over
extern tRectangle RectFenetreEntree;   // the whole window
extern int YSectionEntree;             // top of the next section while the window is built

void MOD_NB_PIXEL();
void MOD_COULEUR_ENTREE();
void MODIF_NOMFENETRE_ENTREE_NEW();
void VALIDER_TEXTE_ENTREE_NEW();
void RETOUR_TEXTE_ENTREE_NEW();
void MOD_POSITION_ECRAN_();
void MOD_POSITION_ECRAN_AUTO();
void RETOUR_POSITION_ECRAN_AUTO();
void MODIF_TRIG_0();
void MODIF_TRIG_1();
void CHANGE_INTERPOLATION();
void MOD_RAZ_INTEGRATION();
void FENETRE_TR_MIN();
void MOD_NOMBRE_DECADE();
void MOD_POS_LOG_HAUT();
void MOD_POSANNOT_VOIE();
void CHOIX_POSANNOT_VOIE();

// ---- Input section and input-kind window ----

// Kinds offered on the channel's board, in radio order (at most 10), and how many.
extern char TabTypeEntree[10];
int CALCUL_TAB_TYPE_ENTREE(int ch);
// Lowest and highest filter offered (-1: no filter window at all).
signed char MINIMUM_FILTRE(char ch);
signed char MAXIMUM_FILTRE(char ch);
// Name of a channel's filter for the input section ("" where no filter applies).
void TEXTE_FILTRE_VOIE(char* text, int size, int ch);
// One-line summary of the channel's kind at the text cursor, and the same as text.
void AFFICH_TYPE_VOIE(char ch);
void TEXTE_TYPE_VOIE(char* text, int size, int ch);
// The input section at YSectionEntree (four character heights).
void CALCUL_FENETRE_TYPE_ENTREE();
void INIT_JAUGE_OU_INTEGRE();
void FENETRE_TYPE();
void AFF_FENETRE_TYPE();
void FENETRE_FILTRAGE();

// ---- Scale summary ----

extern short AffEntSup[2];   // threshold rows last drawn (65535 none)
extern char AffEntSup3;      // 1 while the out-of-range warning is shown, 255 after a redraw
extern tRectangle RectEntree;
// Places RectEntree at the bottom of the window.
void RECT_RESUME_ENTREE();
void AFF_SUP_ENTREE();
void AJOUT_LIGNE_ENT(int row);
// Gauge zeroing window (current channel, all valid channels, cancel).
void INIT_CAPTEUR_JAUGE();
// Filter codes the pop-up lists for a channel ("Without" first; 100 the digital cut-off keypad).
int LISTE_FILTRES(int ch, int* codes, int max);
// What is in force for the open channel: its input kind and thermocouple type (radio buttons of
// the type window), and entry i of the open filter pop-up.
char CHECK_TYPEENTREE(struct tControle* k);
char CHECK_TYPE_THERMO(struct tControle* k);
char CHECK_FILTRE(int i);
