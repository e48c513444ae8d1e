// Frame shared by the network windows: a window of l x h character heights with a title band,
// centred in the right three quarters of the screen below the status line, its "Retour" button
// and the touch zones around it. Main thread.
#pragma once

#include <cstddef>

#include "ui/rectangle.h"

// Opens the window (controls reset, window drawn with its title) and returns its rectangle.
const tRectangle& OUVRIR_FENETRE_RESEAU(int l, int h, const char* titre);
// Text at (x, y) of the window zone without a background.
void TEXTE_FENETRE_RESEAU(int x, int y, const char* texte);
// The edited text (BufferNom ended at its length) without any blank.
void TEXTE_SANS_BLANC(char* out, size_t size);
// Ends the window: "Retour" at the bottom right bound to retour, a touch inside on no control
// does nothing, a touch outside calls dehors; then everything is drawn.
void FINIR_FENETRE_RESEAU(void (*retour)(), void (*dehors)());
