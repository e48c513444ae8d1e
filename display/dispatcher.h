// Periodic display pass: every 20 ms the main loop refreshes what the current page kind shows
// (one data table: page kind -> refresh steps, and whether the common tail follows), the clock
// of the base bar, the status line every fifth page refresh, and on the graph page the chart of
// the current display mode. Main thread.
#pragma once

#include <cstdint>

// Page refreshes counted for the status line (refreshed on every fifth).
extern uint8_t Cpt_Status;
// Last eighth character of the clock text (the last digit of the seconds).
extern char oldtime;

// One pass.
void AFF_CYCLIQUE();
// Common refresh of ordinary pages.
void AFF_CYC_NORMAL();
// Clock texts; the base bar redrawn once per second.
void AFF_TEMPS();
void AFF_ECRAN_TEMPS();
// After every chart refresh: automatic measurements, memory position.
void FIN_AFFICH_GRAPHIQUE();

// One row of the page-refresh table.
constexpr int cNbEtapesPage = 4;
struct tRafraichissementPage {
    void (*Etapes[cNbEtapesPage])();  // run in order, null-terminated
    bool Queue;                       // then the common tail
};
// The row of a page kind (kinds above 40 take the tail-only row).
const tRafraichissementPage& RAFRAICHISSEMENT_PAGE(int kind);
