// Configuration page (the page itself opens through T_MENU_NEW). Main thread.
#pragma once

#include <string>

#include "core/type_7381_1.h"
#include "ui/controles.h"
#include "ui/rectangle.h"

// The page's panel: from the screen's left quarter less 5 pixels to the right edge, from the end
// of the status line to the bottom.
tRectangle RECT_PAGE_CONFIG();
// Draws the page: panel, boxes and their controls, put on the screen.
void T_MENU_NEW_1();
// Lays out and adds the boxes of the page.
void CALCUL_CONTROLE_MENU();
// 1 while the page drawn by T_MENU_NEW_1 is the one shown (its alarm box is then refreshed).
extern char PageConfigOuverte;

// ---- Rows and boxes of the page (x, y, right edge) ----

// The left box being laid out.
extern tRectangle RectInterne;
void LIGNE_LANGUE(int x, int y, int right);
void LIGNE_LUMIERE(int x, int y, int right);
void LIGNE_DATE(int x, int y, int right);
void LIGNE_RELEASE(int x, int y, int right);
void LIGNE_OPTION_SUPPLEMENTAIRE(int x, int y, int right);
void LIGNE_GRAPHIQUE_SUPPLEMENTAIRE(int x, int y, int right);
// The set-up file box (reset, save, load) right of the left box.
void FENETRE_FICHIER();

// ---- Language ----

// Highest language index the chooser offers.
extern unsigned char NombreDelangueIHM;
// Name of a language in the current language's catalogue (English for an unknown index).
const char* NOM_LANGUE(int langue);
// The chooser at the pointer; its radio buttons call MODIF_LANGUE.
void CHANGE_LANGUE();
char CHECK_LANGUE(tControle* c);
void MODIF_LANGUE();
// The operating system's locale file and keyboard layout for ConfBase.Langue (not in debug mode).
void CHANGER_KEYBOARD();
// text with the locale name after "LANG=" (and an optional quote) replaced; unchanged without it.
std::string LOCALE_REMPLACEE(const std::string& texte, const char* locale);

// ---- Screen-off delay, date and time, time source ----

void MODIF_LUMIERE();
void MOD_LUMIERE();
// Bounds of the date and time fields being edited; a step below 0 (255 as a byte) lands low.
void BORNER_DATE(tDate* d);
void BORNER_HEURE(tDate* d);
void MOD_DATE();
void MOD_HEURE();
void VALID_DATE();
void T_PAGE_MEN_HORL();
void MOD_FORMATDATE();
void CH_HEURENTP();
void MOD_TIMEZONE();
void MOD_HEURENTP();
// The date and time window (first opening).
void PREMIER_APPEL_DATE();

// ---- Set-up box and other actions ----

void CHOIX_INIT_CONFIG();
void VALID_INIT_CONFIG_NEW();
void FIN_INIT_CONFIG();
void T_ETALUSINE();
void T_ETALZERO();
void AFFICH_DATE_EEPROM();
void T_INITPRINTER();
void AFF_PAGEGARDE();
void T_GRAPHIQUE_PAR_TOUCHE();
// 1 when an input, the FPGA or the network server reports a fault.
char RECUP_ERREUR();
// The graphics options window.
void APPEL_FENETRE_GRAPHIQUE_OPTION();

void AFFICH_CYCLIQUE_CONFIG();
// Configuration menu page; main page.
void T_MENU_NEW();
