// Options windows of the configuration page: supplementary options, graphics options, expert
// mode, keyboard lock, text-export format, internal disk. Main thread, except the keyboard-lock
// countdown (5 ms tick).
#pragma once

#include <atomic>

// Keyboard lock: countdown in 5 ms ticks (fast thread) and the lock due (main thread applies it).
extern std::atomic<int> AttenteBlocageClavier;
extern std::atomic<char> Appel_Blocage_AUXIL;
// Result text of the last disk write-speed test.
extern char TexteVitesseDisque[160];

// Rows of the options window (x, y, right edge).
void LIGNE_VNC(int x, int y, int right);
void LIGNE_MODE_EXPERT(int x, int y, int right);
void LIGNE_BLOCAGE_CLAVIER(int x, int y, int right);
void LIGNE_ETALONNAGE(int x, int y, int right);
void LIGNE_EMAIL(int x, int y, int right);
void LIGNE_DELIMITEUR_TEXTE(int x, int y, int right);
void LIGNE_FORMATAGE_DISQUE(int x, int y, int right);
void LIGNE_SERVEUR_SAMBA(int x, int y, int right);

// Toggles of the two windows; each reopens its window.
void MODIF_INVERSION_BARGRAPHE();
void MODIF_INVERSION_BARGRAPHE_GRAPHIQUE();
void MODIF_NOMDEFICHIER();
void MODIF_INVERSIONGRAPHIQUE();
void MODIF_VALEUR_SUIT_CURSEUR();
void MODIF_TRANSPARENCE_VALEUR_CURSEUR();
void MODIF_COULEUR_DEPASSEMENT();
// Colour picker on the overrun colour; its end reopens the page and the graphics window.
void CHANGE_COULEUR_DEPASSEMENT();
void RETOUR_MODIF_TITRE();

void VALIDER_MODE_EXPERT();

void APPEL_BLOCAGE_CLAVIER();
void VALID_BLOCAGE_CLAVIER();

void APPEL_DELIMITEUR_TEXTE();
void MODIF_FORMAT_NOMBRE_0();
void MODIF_FORMAT_NOMBRE_1();
void MODIF_FORMAT_DELIMITEUR_0();
void MODIF_FORMAT_DELIMITEUR_1();

void APPEL_ADREESSE_EMAIL();

void APPEL_FORMATAGE_DISQUE();
void FORMATAGE_DISQUE_INTERNE();
void TEST_VITESSE_DISQUE();
// The result text of a speed test: t seconds for 1000 MB, or the write error after `ecrits` bytes.
void TEXTE_TEST_VITESSE(double t, int erreur, long ecrits);

// Keyboard-lock banner; its 5 ms countdown and its housekeeping step.
void APPEL_ATTENTE_BLOCAGE_CLAVIER();
void APPEl_AUXIL_BLOCAGE_CLAVIER();
// Expert-mode password window; a trace or acquisition runs (showing the stop-first box).
void APPEL_MODE_EXPERT();
// The options window of the configuration page (its network lines open the network windows).
void APPEL_FENETRE_OPTION();
