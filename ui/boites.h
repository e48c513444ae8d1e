// Notice boxes drawn straight on the window over the current page, the screen area saved under
// them (zone 8) and put back when they go, and the status copy of the box texts. Main loop
// thread only.
#pragma once

#include "ui/message_types.h"
#include "ui/rectangle.h"

// 0 no box, 2 a notice box is shown.
extern char ModeAide;
// Copy of TabMessage while its box is shown.
extern const tTabMessage* TabAide;
// 1 when the area under the box was saved and must be put back.
extern char AffMessageMalloc;
// Legacy saved-area buffer (unused; freed by EFFACER_ECRAN_AIDE).
extern void* SavImageAide;

// RectAide = (x - 1, y - 1, l + 2, h + 2); that window area goes to zone 8; FenetreInterne = 1.
void SAUVER_ECRAN_AIDE(int x, int y, int l, int h);
// The same from a rectangle, with a 50-pixel margin on the script radio page.
void SAUVER_ECRAN_AIDE(const tRectangle& rect);
// Saves the current RectAide into zone 8; FenetreInterne = 1.
void SAUVER_ECRAN_AIDE_();
// Puts zone 8 back over RectAide when an area is saved (FenetreInterne 1); then RectAide.X = 0
// and FenetreInterne = 0.
void RECUP_ECRAN_AIDE();
void ARRET_AIDE();
// Window area to zone 2 and back (on-screen keyboard).
void SAUVE_RECTANGLE(const tRectangle& rect);
void EFFACE_RECTANGLE(const tRectangle& rect);
void EFFACER_ECRAN_AIDE();

// Shows the box TabMessage on the window; save = 1 keeps the area under it in zone 8.
void VRAI_AFF_MESSAGE(char save);
void AFF_MESS_SANS_MALLOC();
// TabMessage as a centred pop-up without buttons.
void AFF_MESSAGE();
// Removes a shown box (putting the saved area back when there is one).
void REAFFICHE_WARNING();
// Fills MessageStat from TabMessage (empty when none): whole lines while they fit.
void CALCUL_TABMESSAGE();
