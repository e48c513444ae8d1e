// Pop-up windows: a centred window with the warning icon, the lines of a message object or of a
// run-time text, and up to two buttons whose callbacks the caller sets. While one with buttons
// is open it holds the input (cFenetreUnique). Main loop thread only.
#pragma once

#include <cstdint>

enum tTypeDeFenetre_t : int {
  cFenetreAnnul_valide = 0,  // "Annuler" (when Fonc_Annule is set) and "Valider"
  cFenetreRetour = 1,        // "Retour"
  cFenetreAnnul = 2,         // one button bound to Fonc_Return
  cFenetreRien = 3           // no button, no change of context or controls
};
// Button callbacks: Fonc_Return the right-hand button, Fonc_Annule the "Annuler" button.
extern void (*Fonc_Return)();
extern void (*Fonc_Annule)();

// Shows TabMessage (nothing when it is null); RectAide covers the window above its buttons.
void FENETRE_CENTRE(tTypeDeFenetre_t kind);
// Shows a text; every line feed ends a line. The caller's text is not changed (a copy of at
// most 1999 bytes is split).
void FENETRE_MESSAGE_RETOUR(tTypeDeFenetre_t kind, const char* text);
// The same window without buttons and with the hourglass: a wait the user cannot cut short.
void FENETRE_ATTENTE(const char* text);
// Fonc_Annule cleared, Fonc_Return = function, then FENETRE_CENTRE(cFenetreRetour).
void AFF_MESSAGE_RETOUR(void (*function)());

// Geometry of a pop-up of n lines whose widest line is w pixels wide (H = HauteurCarac).
struct tGeometrieFenetre {
  int X, Y, L, H;      // the window
  int Bouton1X;        // left edge of the first button slot
  int Bouton2X;        // left edge of the second button slot
  int BoutonY;         // top of the buttons
  int BoutonL, BoutonH;
};
tGeometrieFenetre GEOMETRIE_FENETRE(int n, int w);

// Takes a window that stays laid over every presentation (a text window with buttons) off the
// form zone, so that the page drawn next covers it whole: a window shown while it was still laid
// (the save's "Write OK" after its progress window) kept the first one's frame around its own.
void FERMER_FENETRE_TEXTE();

// A window's Return and Cancel functions end with it: once its buttons have left the window
// table, the ones it left in Fonc_Return and Fonc_Annule are cleared (a later page's keyboard
// Return called them). Functions set since by a page or an editor of its own stay.
void OUBLIER_FENETRE_FERMEE();

// Last text handed to FENETRE_MESSAGE_RETOUR or FENETRE_ATTENTE (kept for checks).
const char* DERNIER_MESSAGE_RETOUR();
void EFFACER_MESSAGES_RETOUR();
// A message framed by a page of its own (the bus windows' refusals) kept as the last one.
void NOTER_MESSAGE_RETOUR(const char* text);
