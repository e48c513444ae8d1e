// Start page: the background picture (or the new-year picture), the logo, the translucent
// panel with the version and channel count, the error lines, and the countdown after which the
// graph page opens. Main thread.
#pragma once

#include <cstdint>

#include "ui/icones.h"
#include "ui/rectangle.h"

// The translucent panel: x = W/4, y = 2H/3 - 2 character heights, W/2 wide, H/3 tall.
tRectangle RECT_PANNEAU_PAGE_GARDE();
// The start page's background drawn on the composed image; the caller puts the screen.
void FOND_PAGE_GARDE();
void PAGEGARDE();
// The version and channel count; on the menu page (cIHMMenu) first the network lines, in the
// menu column.
void AFF_RESULTAT_PAGEGARDE();
// Network lines of the menu page: the Ethernet wait (red), the TCP/IP error, or the address
// (leased under DHCP, else fixed); the Diri remote presence when that mode is chosen, else empty.
struct tLignesReseauPageGarde {
    char Reseau[96];
    char Telecommande[96];
    bool Rouge;
};
tLignesReseauPageGarde LIGNES_RESEAU_PAGE_GARDE();
void ECR_ERREUR();
// Loads the icon; when it has a width, fills the screen with colour and draws it centred.
void CHARGE_ICONE_CENTRE(tPNG* icon, uint32_t colour);
// Housekeeping: counts the start page down to the graph page.
void TST_FIN_PAGE_GARDE();
// Monotonic microseconds at which the start page's countdown opened the graph page (-1: not yet).
extern int64_t FinPageGardeMono;
// Puts the whole composed image on the window.
void AFFICHE_ECRAN_COMPLET();
