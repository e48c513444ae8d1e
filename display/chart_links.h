// What the live chart and its page use of parts built elsewhere: the acquisition state, the
// oscilloscope mode and the autoset, the memory and record view, cursors, bargraph, numeric and
// text panels, spectrum, XY plot and the display forms.
#pragma once

#include <atomic>
#include <cstdint>

#include "acquisition/oscillo.h"
#include "core/type_7381_1.h"

// ---- Acquisition engine ----

// 1 while the slow acquisition is shown progressively on the chart.
extern char AfficherAcquisLente;
// Template pointer of the go/no-go test, advanced once per display row.
void AVANCE_GABARIT();
// Memory acquisition write index (its start is Adr_Debut_Acquisition, acquisition/
// acquisition_vars.h), rows left after the trigger, pre-trigger share in per cent, bank shown,
// and whether the memory holds a valid block.
extern std::atomic<int64_t> Ptr_Acquisition;
extern std::atomic<int64_t> NombreApresTrigger;
extern char VraiDeclench;
extern int NbBanqueSortie;

// ---- Oscilloscope mode and autoset ----

// The scope state, its draw request and the FPGA capture flag, RESET_SCOPE, ATTENTE_SCOPE,
// DEMANDE_TRACESCOPE and FREEZE_SCOPE are in acquisition/oscillo.h.
// 1 while the autoset runs (the feed only folds).
extern char AutoSet;

// ---- Memory and record view (the window and cursors are in display/memoire_fenetre.h) ----

// Step state of the memory-chart computation (0 idle).
extern char DemandeAffAuxilMem;
void CALCUL_GRAPH_FT_MEM();
void LANCER_CALCUL_MEM();
void AFF_POS_TRIG();
// "%d/%d" of a bank (empty in power analysis); dst of at least 16 bytes.
void AFF_NUMERO_BLOC(char* dst, int bank);
// Shows the window of the block in view (zoom view of a running acquisition).
void AFF_FENETRE_BLOC();

// ---- Cursors, bargraph, panels, spectrum, XY, forms ----

// Cursor block of the graph menus at `place` (display/curseurs_menu.h).
struct tRectangle;
// Redraws the channel selection of the bargraph view.
void AFF_ONOFF_GRAPHE();
// Per function channel (FA..FX): its script failed to compile.
void MENU_GRAPHE_SORTIE();
void RECALCUL_PNG_FFT();
// Paper graticule layout of the bands (paper recorder).
void VALID_INIT_RET();
// Battery gauge of the status line.
void CALCUL_BATTERIE_VER();
// Channel list of the oscilloscope trigger (returns through CHOIX_VOIE_DECL_RETOUR).
void CHOIX_VOIE_DECL();

// ---- Pages of other parts refreshed by the periodic display ----

void AFFICH_CYCLIQUE_CONFIG();
void REFRESH_LED_IRIG();
// Page resets.
void RESET_IHM();
void RAZ_MEM();
