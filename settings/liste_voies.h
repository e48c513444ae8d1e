// Channel list page: up to twelve channels of one board (or of the external or function
// channels) in two tables of six columns, the board keys and the function panel. Main thread.
#pragma once

#include <cstddef>

// Page state (the board and blocks shown are in settings/services.h).
extern char OnEstHorsFonction;
extern int PremiereVoie;
extern int NombreDeLigneListe, NombreDeLigneListeTotale, NombreDeColonneListe;
extern int LargeurColonneListe, LongueurListe, ListeDepartX, ListeDepartY;
extern char TypeVoieList;
extern int DecalageLigne;

// One table: position 0 upper (1/4 of the height), 1 middle, 2 lower (3/4), first channel,
// channel columns.
struct tTableListe {
    int Position, Premiere, Colonnes;
};
// Tables of the board shown (NumeroCarte, the blocks); their count (0..2).
int PLAN_LISTE(tTableListe* tables);
// Input type text of channel ch.
void CALCUL_TYPE_VOIE(char* text, size_t size, int ch);
// Splits a name over two lines of width pixels: the longest prefix that fits, then the rest;
// false (first = the name, second empty) when it fits on one line.
bool NOM_DEUX_LIGNES(const char* name, int width, char* first, char* second, size_t size);
// Channel of a press at x in a row zone starting at zoneX, zoneL wide, over k columns.
int RECHERCHE_ENTREE(int first, int k, int x, int zoneX, int zoneL);

// Keys and cell actions.
void APPEL_CARTE_LISTE();
void APPEL_CARTE_EXTERNE();
void APPEL_CARTE_EXTERNE_2();
void AFF_FONCTION_CHOIX();
void CHANGE_BLOC_ACTIF_0();
void CHANGE_BLOC_ACTIF_1();
void T_MODIFFONC();
void IncFonctions();
void DecFonctions();
void APPEL_VOIE();
void APPEL_NOM();
void APPEL_VOIE_ONOFF();
void RETOUR_CHG_LIST();
void APPEL_LIST_REECRIRE();
